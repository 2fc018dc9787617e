#pragma once

#include "support/driver.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace scenario {

// The demo company's job for TECH1 that nobody has accepted yet: no heating or hot water in block B.
inline const QString dayJob = QStringLiteral("10416");

// Finds a product by its id in the product search that the button opens, and picks it.
bool pickProduct(testsupport::Driver& d, const QString& searchButton, const QString& product);

// Every text the window's boxes (the confirm box, the message box and the completion's box) are asked to
// show, in order, from its making on: a box whose text is replaced while it shows counts twice.
class Boxes {
public:
    explicit Boxes(testsupport::Driver& d);
    ~Boxes();

    // Waits for a box, then until the calls it brought have ended and no other box has come for a while;
    // what was told and not answered yet, a question the technician answered on the way not among it.
    QStringList afterFailure(int ms = 15000);
    // Answers the one box shown with its OK, as the technician who read it; false when none showed.
    bool acknowledge();

private:
    struct Told {
        const QObject* box;
        QString text;
        bool answered = false;
    };
    QStringList unanswered() const;

    testsupport::Driver& d;
    QList<Told> m_told;
    std::unique_ptr<QObject> m_listening = std::make_unique<QObject>();
};

// One thing a technician does in the day, through the window's own controls.
struct Step {
    const char* name;
    std::function<bool()> run;
};

// A technician's visit to the day's job, from the login to its completion, in the mode chosen at the
// login; offline the device first holds the jobs of an online login.
class Workday {
public:
    Workday(testsupport::Driver& d, bool online);

    // In order: log in, find and open the job, answer its safety questions and accept it, travel,
    // write the work performed, a time entry, a part line, an equipment item, the job's checklist, a
    // picture, a payment, the customer's signature and the completion.
    const QList<Step>& steps() const { return m_steps; }
    // The step of that name, or null.
    const Step* step(const QString& name) const;

    // How long a save is waited for; a day whose answers are broken expects refusals, not slow saves.
    void setPatience(int ms) { m_patienceMs = ms; }

    // Every busy indicator has gone.
    bool settle(int ms = 10000) const;
    // A box shows a message for the user.
    bool messageShown() const;
    // Answers a shown box and leaves an open edit as the technician would: Cancel.
    void dismiss();
    // The first value of a query on the server's own tables.
    QString onServer(const QString& sql) const;
    // Save of the header, ended when the edit has closed, nothing is busy and no message shows.
    bool save();

private:
    bool logIn();
    bool openJob();
    bool accept();
    bool travel();
    bool workPerformed();
    bool timeEntry();
    bool partLine();
    bool equipment();
    bool checklist();
    bool document();
    bool payment();
    bool signature();
    bool complete();

    testsupport::Driver& d;
    bool m_online;
    int m_patienceMs = 10000;
    QList<Step> m_steps;
};

} // namespace scenario
