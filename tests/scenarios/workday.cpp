/*
 * Plays a technician's working day through the widgets of the running app, as named steps that
 * press, type, pick and wait. A step is one chain of && that stops at its first failed action and
 * returns false, leaving the screen as it stood. Steps share the app's state through the Driver,
 * which must outlive both classes, and several start on the tab that an earlier one opened, so
 * they are run in the order of the constructor's list, logIn first. Alongside, Boxes records what
 * the confirm boxes say, so that a failed step can be explained by the texts nobody answered.
 */
#include "workday.h"

#include "app/screens.h"
#include "app/shell.h"
#include "dbLayer/sqlite.h"
#include "frame/boxes.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace scenario {

using testsupport::Driver;

// Takes the first row of the results, so the product text must be specific enough to bring the
// wanted product to the top. Each wait gives the app 10 seconds to become idle: the first lets the
// results arrive before row 0 is clicked, the second lets the choice take effect before the caller
// goes on.
bool pickProduct(Driver& d, const QString& searchButton, const QString& product) {
    const auto settled = [&] { return Driver::waitFor([&] { return d.idle(); }, 10000); };
    return d.press(searchButton) && d.type(QStringLiteral("searchP.input"), product) &&
           d.press(QStringLiteral("searchP.searchBtn")) && settled() && d.clickRow(QStringLiteral("searchP"), 0) &&
           d.press(QStringLiteral("searchP.productSele")) && settled();
}

// The slots capture this, so they are connected with m_listening as their context: destroying that
// object disconnects them, though the boxes themselves belong to the app.
Boxes::Boxes(Driver& driver) : d(driver) {
    const app::Screens& s = d.shell().screens();
    for (frame::ConfirmBox* box : {s.confirm_main, s.confirm_main_message, s.confirm_complete}) {
        QObject::connect(box, &frame::ConfirmBox::asked, m_listening.get(), [this, box](const QString& text) {
            m_told.append({box, text});
        });
        // As the finger comes down: what its answer brings up is told after it.
        const auto answered = [this, box] {
            // Marks every text this box has told so far, not just the latest. If the box told A
            // and the press on OK leads it to tell B, A is marked at the press and B, appended
            // afterwards, stays unanswered.
            for (Told& told : m_told)
                if (told.box == box)
                    told.answered = true;
        };
        // pressed comes before clicked, which is what keeps the order above. A box may lack one of
        // the two buttons, hence the null check.
        for (QPushButton* button : {box->okButton(), box->cancelButton()})
            if (button)
                QObject::connect(button, &QPushButton::pressed, m_listening.get(), answered);
    }
}

Boxes::~Boxes() = default;

// Texts come in the order they were told, and one told twice without an answer is listed twice.
QStringList Boxes::unanswered() const {
    QStringList texts;
    for (const Told& told : m_told)
        if (!told.answered)
            texts.append(told.text);
    return texts;
}

// Waits up to ms for a first unanswered text, then until no more arrive. Running out of time is no
// error: the list is then empty, unless a text comes during the last wait.
QStringList Boxes::afterFailure(int ms) {
    Driver::waitFor([this] { return !unanswered().isEmpty(); }, ms);
    // A second box would come from a call that the first one's failure cut short, or one queued behind it.
    qsizetype count = -1;
    // Ends after a full round that adds nothing. Starting from -1 forces at least one round: with
    // one text told at entry and a second during the first wait, count goes -1, 1, 2 and the
    // second round ends it.
    while (count != m_told.size()) {
        count = m_told.size();
        d.quiet();
        QTest::qWait(300);
    }
    return unanswered();
}

// Presses one box per call, the first visible in this order, and returns false when none is up. A
// caller expecting several boxes has to call again.
bool Boxes::acknowledge() {
    for (const char* ok :
         {"confirm_main_message.confirm_ok_message", "confirm_main.confirm_ok", "confirm_complete.confirm_ok"})
        if (d.visible(QString::fromLatin1(ok)))
            return d.press(QString::fromLatin1(ok));
    return false;
}

// The names are the keys that step() looks up. The lambdas hold this, so a copied Workday would
// carry steps that still drive the original.
Workday::Workday(Driver& driver, bool online) : d(driver), m_online(online) {
    m_steps = {{"logIn", [this] { return logIn(); }},
               {"openJob", [this] { return openJob(); }},
               {"accept", [this] { return accept(); }},
               {"travel", [this] { return travel(); }},
               {"workPerformed", [this] { return workPerformed(); }},
               {"timeEntry", [this] { return timeEntry(); }},
               {"partLine", [this] { return partLine(); }},
               {"equipment", [this] { return equipment(); }},
               {"checklist", [this] { return checklist(); }},
               {"document", [this] { return document(); }},
               {"payment", [this] { return payment(); }},
               {"signature", [this] { return signature(); }},
               {"complete", [this] { return complete(); }}};
}

// The pointer leads into m_steps and is valid as long as this Workday; an unknown name gives
// nullptr.
const Step* Workday::step(const QString& name) const {
    for (const Step& s : m_steps)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

// True means idle and nothing more: a message box may still be up, which is why steps also ask
// messageShown().
bool Workday::settle(int ms) const {
    return Driver::waitFor([this] { return d.idle(); }, ms);
}

bool Workday::messageShown() const {
    return d.visible(QStringLiteral("confirm_main")) || d.visible(QStringLiteral("confirm_main_message")) ||
           d.visible(QStringLiteral("confirm_complete"));
}

// Clears the way after a step that failed. The three rounds cover boxes that follow one another,
// yet a box that keeps coming back cannot hold the run forever. An edit still open is then
// cancelled, and failures here are ignored.
void Workday::dismiss() {
    for (int i = 0; i < 3 && messageShown(); ++i)
        for (const char* ok :
             {"confirm_main_message.confirm_ok_message", "confirm_main.confirm_ok", "confirm_complete.confirm_ok"})
            if (d.visible(QString::fromLatin1(ok)))
                d.press(QString::fromLatin1(ok));
    if (d.press(QStringLiteral("HeaderMc.cancelBtn")))
        Driver::waitFor([this] { return !d.visible(QStringLiteral("HeaderMc.cancelBtn")); }, 5000);
    settle();
}

// Opens its own connection to the server's database file for one query and gives the first column
// of the first row. No row gives a null string, which toInt() turns into 0.
QString Workday::onServer(const QString& sql) const {
    db::Connection server(d.server().databasePath());
    db::Statement statement(server, sql);
    return statement.step() ? statement.text(0) : QString();
}

// Save of the header, ended when the edit has closed and nothing is busy.
bool Workday::save() {
    // The visible save button stands for an open edit. It is checked again after quiet(), so an
    // edit that reopens fails the save, as does any message box.
    return d.press(QStringLiteral("HeaderMc.saveBtn")) &&
           Driver::waitFor([this] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); },
                           m_patienceMs) &&
           d.quiet() && !d.visible(QStringLiteral("HeaderMc.saveBtn")) && !messageShown();
}

bool Workday::logIn() {
    // Rows alone are not enough, since the list may fill while work is still going on; a
    // technician without jobs would fail here.
    auto listed = [this] {
        return Driver::waitFor([this] { return d.shell().jobScreens().centre().model().rowCount() > 0 && d.idle(); },
                               20000);
    };
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    if (!listed())
        return false;
    if (m_online)
        return true;
    // The device takes the technician's jobs down at the first offline login after an online one.
    QSignalSpy restarted(&d.client(), &app::MainController::sessionStarted);
    // The spy exists before the press, but wait() counts only signals emitted after it is called,
    // so the session has to start after the press has returned.
    if (!d.press(QStringLiteral("HeaderMc.logoutBtn")) || !restarted.wait(5000))
        return false;
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    // Jobs can be listed while the synchronisation is still running, so its end is awaited
    // separately.
    return listed() && Driver::waitFor([this] { return !d.shell().synchronisation().running(); }, 20000) && settle();
}

bool Workday::openJob() {
    if (!d.type(QStringLiteral("HeaderMc.searchjob"), dayJob))
        return false;
    QTest::keyClick(d.find(QStringLiteral("HeaderMc.searchjob")), Qt::Key_Return);
    // Comparing the number matters because the header may still show a job opened before.
    return Driver::waitFor([this] {
               return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
                      d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == dayJob;
           }) &&
           settle();
}

// The default answers are saved first, and acceptance is pressed once that edit has closed.
bool Workday::accept() {
    if (!d.press(QStringLiteral("jobTabs.tb6")) || !settle() || !d.press(QStringLiteral("acceptReject.allDefault")) ||
        !Driver::waitFor([this] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) || !save())
        return false;
    // The other tabs open once the job, read again, is accepted.
    return d.press(QStringLiteral("acceptReject.acceptBtn")) &&
           Driver::waitFor([this] { return !d.visible(QStringLiteral("disableTab")) && d.idle(); }) && !messageShown();
}

bool Workday::travel() {
    // This field tells the two presses apart: it fills when travel starts and empties when it
    // finishes.
    auto* start = d.get<QLineEdit>(QStringLiteral("quickTime.startTime1"));
    return d.press(QStringLiteral("tabMc.tb2")) && d.quiet() && d.press(QStringLiteral("quickTime.ttlsTime")) &&
           Driver::waitFor([&] { return d.idle() && !start->text().isEmpty(); }) && d.quiet() &&
           d.press(QStringLiteral("quickTime.ttlfTime")) &&
           Driver::waitFor([&] { return d.idle() && start->text().isEmpty(); }) && d.quiet() && !messageShown();
}

bool Workday::workPerformed() {
    return d.press(QStringLiteral("jobDetailTabs.tb2")) && settle() &&
           d.type(QStringLiteral("workPerformed.workPTextArea"),
                  QStringLiteral("Replaced the zone valve; heating and hot water back.")) &&
           Driver::waitFor([this] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) && save();
}

// Sets 10 and 30 in Time2 and Time3, then 09 in Time0; Time1 is left as the form gives it.
bool Workday::timeEntry() {
    // The finish first, so that the start is never after it.
    return d.press(QStringLiteral("jobDetailTabs.tb3")) && settle() && d.press(QStringLiteral("HeaderMc.addBtn")) &&
           settle() && d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settle() &&
           d.choose(QStringLiteral("timeDetails.Time3"), QStringLiteral("30")) && settle() &&
           d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settle() &&
           d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settle() && save();
}

bool Workday::partLine() {
    return d.press(QStringLiteral("jobDetailTabs.tb4")) && settle() && d.press(QStringLiteral("HeaderMc.addBtn")) &&
           settle() && pickProduct(d, QStringLiteral("partDetails.productS"), QStringLiteral("FLT-200")) && d.quiet() &&
           d.type(QStringLiteral("partDetails.txt"), QStringLiteral("2")) && d.quiet() && save();
}

// Moves to tabMc.tb1, where checklist() carries on without pressing it again.
bool Workday::equipment() {
    return d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb3")) && settle() &&
           d.press(QStringLiteral("HeaderMc.addBtn")) && settle() &&
           pickProduct(d, QStringLiteral("datafields.productSearch"), QStringLiteral("UNIT-BLR30")) &&
           d.type(QStringLiteral("datafields.serialTxt"), QStringLiteral("SN-BLOCKB-01")) &&
           d.type(QStringLiteral("datafields.location"), QStringLiteral("Block B plant room")) && save();
}

// Row 3 is the fourth, as rows count from 0. It is answered after the defaults, so that they do
// not replace the 12.
bool Workday::checklist() {
    // Defaults answer the listed questions; the temperature is read off the unit.
    return d.press(QStringLiteral("jobTabs.tb5")) && settle() && d.press(QStringLiteral("allDefault")) &&
           Driver::waitFor([this] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
           d.clickRow(QStringLiteral("checkDG"), 3) && d.type(QStringLiteral("typeAnsTxt"), QStringLiteral("12")) &&
           save();
}

bool Workday::document() {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = d.paths().documents + QStringLiteral("/zone-valve.png");
    if (!picture.save(file) || !d.press(QStringLiteral("tabMc.tb2")) || !d.press(QStringLiteral("jobDetailTabs.tb5")) ||
        !settle())
        return false;
    auto* rows = d.get<widgets::Grid>(QStringLiteral("Document.documentGD"));
    // With 2 documents before, the step ends at 3. The -1 is never compared, because a missing
    // grid stops the chain first.
    const int before = rows ? rows->view()->rowCount() : -1;
    return rows && d.press(QStringLiteral("Document.photo")) && d.pickFile(file) &&
           Driver::waitFor([&] { return d.idle() && rows->view()->rowCount() == before + 1; }) && !messageShown();
}

bool Workday::payment() {
    return d.press(QStringLiteral("tabMc.tb3")) && settle() && d.press(QStringLiteral("equipmentTabs.tb1")) &&
           settle() && d.type(QStringLiteral("paymentTab.aPaid"), QStringLiteral("50")) && save();
}

bool Workday::signature() {
    return d.press(QStringLiteral("equipmentTabs.tb2")) && settle() &&
           d.draw(QStringLiteral("signatureTab.signature")) &&
           d.type(QStringLiteral("signatureTab.nameTxt"), QStringLiteral("Helen Stroud")) && save();
}

// confirm_complete is expected here and answered, then counts as a failure if it is still visible
// at the end.
bool Workday::complete() {
    return d.press(QStringLiteral("equipmentTabs.tb3")) && settle() && d.press(QStringLiteral("jComplete")) &&
           Driver::waitFor([this] { return d.visible(QStringLiteral("confirm_complete")); }) &&
           d.press(QStringLiteral("confirm_complete.confirm_ok")) && Driver::waitFor([this] {
               return d.idle() && d.get<QLabel>(QStringLiteral("jStatus"))->text() == u"COMPLETE";
           }) &&
           !messageShown();
}

} // namespace scenario
