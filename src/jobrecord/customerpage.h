#pragma once

#include "core/row.h"
#include "jobrecord/package.h"

#include <QHash>
#include <QWidget>

#include <utility>

class QBoxLayout;
class QPlainTextEdit;
class QPushButton;

namespace state {
struct LoginConfig;
}
namespace widgets {
class Form;
}

namespace jobrecord {

// The Customer tab: the job's customer beside its site, each with its address or its notes.
class CustomerPage : public QWidget {
    Q_OBJECT
public:
    // upperAsTyped: the desktop turns the customer and site ids upper case as they are typed; other
    // devices keep them as typed, and their lookup compares them in capitals.
    CustomerPage(QWidget* parent, bool upperAsTyped);

    widgets::Form* customerCont = nullptr; // customer id, company, phone
    widgets::Form* textArea1 = nullptr;    // the customer's address
    QPlainTextEdit* textAreaNote = nullptr;
    widgets::Form* siteContainer = nullptr; // site id, contact, phones, mail
    widgets::Form* textArea2 = nullptr;     // the site's address, company, suburb, state, code, map reference
    QPlainTextEdit* textAreaNote2 = nullptr;
    QPushButton* address_lbl = nullptr;
    QPushButton* notes_lbl = nullptr;
    QPushButton* address_site_lbl = nullptr;
    QPushButton* sitenotes_lbl = nullptr;
    QPushButton* cusSearch = nullptr;    // opens the customer search
    QPushButton* siteIdSearch = nullptr; // opens the site search
    QPushButton* call_customer = nullptr;
    QPushButton* sms_customer = nullptr;
    QPushButton* call_site_mob = nullptr;
    QPushButton* sms_site_mob = nullptr;
    QPushButton* call_site_wphone = nullptr;
    QPushButton* sms_site_wphone = nullptr;
    QPushButton* email_site_cus = nullptr;
    QWidget* hidecusandsite = nullptr;  // locks the customer when the configuration says so
    QWidget* hidecusandsite1 = nullptr; // ... and the site

    // Shows the job row and returns the context it gives the other tabs. siteCompany is the site's
    // company as the package names it (the local look-up offline).
    JobContext DisplayRowDetails(const core::Row& row, bool online, const QString& siteCompany);
    // The server's captions of the tab, in the order of its labels.
    void applyCaptions(const QStringList& captions);
    // The configuration's locks and read-only notes.
    void applyConfiguration(const state::LoginConfig& config, bool online);
    // The configuration's lock of a named customer and site, with their searches hidden.
    void Hide_Cust_Site() { lockCustomerAndSite(); }
    // The site address can be changed only while no site is named.
    void toUpperCaseSite();

    // The customer note was edited by the user since it was last sent.
    bool custChange_Flag = false;

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The user changed a field of the tab.
    void edited();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int sideBySideWidth() const;
    void showCustomerNotes(bool notes);
    void showSiteNotes(bool notes);
    void lockCustomerAndSite();
    // The company's caption of a switch for the look it has now, chosen or not.
    void showStateCaption(QPushButton* b);

    QBoxLayout* m_columns = nullptr;
    QList<QWidget*> m_boxes; // the customer's and the site's
    bool m_lockCustomerAndSite = false;
    QHash<QPushButton*, std::pair<QString, QString>> m_stateCaptions; // chosen, other
};

} // namespace jobrecord
