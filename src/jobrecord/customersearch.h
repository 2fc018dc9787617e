#pragma once

#include "core/row.h"
#include "jobrecord/services.h"
#include "remote/currentrecord.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace frame {
class Cover;
}
namespace platform {
class LinkOpener;
}
namespace remote {
struct RowRef;
class webService;
} // namespace remote
namespace widgets {
class SearchPopup;
}

namespace jobrecord {

class CustomerPage;
class SearchLayouts;

// The Customer tab's choice of the job's customer and site: the two search pop-ups, the ids typed into
// the panels, and the panels filled from what was chosen. Online a choice is written into the server's
// record of the job, whose rule completes it and sends it back; offline the panel is filled from the
// local customer row, and nothing is kept until the tab is saved.
class CustomerSearch : public QObject {
    Q_OBJECT
public:
    struct Context {
        std::function<remote::RowRef()> jobRow; // the job's row on the server: the open job, or the one being added
        std::function<bool()> quotes;           // the header's module is Quotes
        platform::LinkOpener* opener = nullptr; // phone, message and mail addresses
        QComboBox* status = nullptr;            // the Job tab's status, which a chosen customer may set
    };

    CustomerSearch(Services& services, CustomerPage& page, SearchLayouts& layouts, Context context,
                   QObject* parent = nullptr);

    widgets::SearchPopup* bgSearch() const { return m_customer; }
    widgets::SearchPopup* bgsiteId() const { return m_site; }

    // The pop-ups, opened with the panel's id as the search text.
    void searchHandler();
    void searchSiteID();
    // The customer or site of that id made the job's, as a choice in the pop-up.
    void customerUpdate(const QString& customerId);
    void siteUpdate(const QString& siteId);
    // A job's row filled the panels: the ids are remembered, so that closing a search empties nothing.
    void rememberIds();
    // Another record opened: a search still shown belongs to the one left, and goes.
    void closeSearches();

    // The panels filled from the server's record of the job (online) or a local customer row.
    void CustIdDefault(const core::Row& row, bool online);
    void SiteIdDefault(const core::Row& row, bool online);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    widgets::SearchPopup* makePopup(bool site);
    void customerSearch();
    void customerShowAll();
    void siteSearch();
    void siteShowAll();
    void fillCustomers(const core::Rows& rows);
    void fillSites(const core::Rows& rows);
    void chooseCustomer(const core::Row& row);
    void chooseSite(const core::Row& row);
    void closeSearchHandler();
    void closeSiteIDSearch();
    void blankCustomerId();
    void blank_Site();
    void customerIdEntered();
    void siteIdEntered();
    // Sends a query whose rows go to `then`; a failed query only hides the busy mark.
    void query(QPointer<remote::webService>& slot, const QString& sql, std::function<void(const core::Rows&)> then);
    // A customer or site made the job's online: its row's query, the write and rule that follow in the
    // same turn of the job's record, and what fills the panel from the record read back.
    struct Applying {
        remote::LookUpNext next;
        std::function<void(const core::Row&)> fill;
    };
    Applying applyCustomer(const QString& customerId);
    Applying applySite(const QString& siteId);
    void apply(Applying applying);
    // A typed id looked up on the server, in the turn of the job's record; `then` names what it brings.
    // `failed` is the field's mark that its id was not taken.
    void lookUp(const QString& sql, bool& failed, std::function<std::optional<Applying>(const core::Rows&)> then);
    // The end of a choice written online: the record the server completed fills the panel.
    remote::CurrentRecord::Refilled refilled(std::function<void(const core::Row&)> fill);
    // Runs a local read; a failure of the database shows its text and gives no rows.
    core::Rows local(const std::function<core::Rows()>& read);
    // The device's row of a customer or site; an empty row when there is none.
    core::Row localCustomer(const QString& id);
    bool mayEdit();
    void openAddress(const QString& scheme, const QString& text);
    QString area() const;
    QLineEdit* customerId() const;
    QLineEdit* siteId() const;

    Services& m_s;
    CustomerPage& m_page;
    SearchLayouts& m_layouts;
    Context m_c;
    QPointer<QLineEdit> m_customerId; // the panels' id fields, which may go before this does
    QPointer<QLineEdit> m_siteId;
    frame::Cover* m_cover = nullptr; // the search cover: nothing else takes input while a pop-up is open
    widgets::SearchPopup* m_customer = nullptr;
    widgets::SearchPopup* m_site = nullptr;
    QString m_copyCusID;  // the customer id before the current change
    QString m_copySiteId; // the site id before the current change
    QString m_copyCust;   // the field's text when it last gained focus
    QString m_copySite;
    bool m_customerTyped = false; // the user typed into the field since it gained focus
    bool m_siteTyped = false;
    // The field's last id looked up was not taken: the same id typed again is looked up again.
    bool m_customerLookUpFailed = false;
    bool m_siteLookUpFailed = false;
    QPointer<remote::webService> m_customerCall;
    QPointer<remote::webService> m_siteCall;
    QPointer<remote::webService> m_companyCall;
};

} // namespace jobrecord
