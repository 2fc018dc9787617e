/*
 * Runs the search for a job's customer and site, from the search buttons or from an id typed into
 * the page, and fills the page with what is taken. Online, a taken id goes through the current
 * record's queue: the customer's row is read, a rule request for the job follows, and the job
 * record read back fills the fields. Offline, the device's own customer row fills them directly.
 * The two pop-ups share one cover and are never open together. Copies of the ids, taken when a
 * field gets the focus or a job is shown, decide later whether an id was changed.
 */
#include "jobrecord/customersearch.h"

#include "core/texts.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "frame/headerbar.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/customerqueries.h"
#include "jobrecord/searchlayouts.h"
#include "platform/linkopener.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/memo.h"
#include "widgets/searchpopup.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

namespace jobrecord {

namespace {

// Shown by mayEdit when a choice is refused.
const QString kDenied = QStringLiteral("User do not have permission to edit job");

// Renames a customer row's columns to those of the pop-up's grid. CustId is the one that
// chooseCustomer and chooseSite read back, so the name must be the same there.
core::Row gridRow(const core::Row& r, bool site) {
    core::Row row;
    row.set(QStringLiteral("CustId"), r.value(u"customerid"));
    // A site's company is shown as it stands; a customer's on one line.
    row.set(QStringLiteral("Company"), site ? r.value(u"orgname") : core::tidyForRow(r.value(u"orgname")));
    row.set(QStringLiteral("Address"), r.value(u"address"));
    row.set(QStringLiteral("LastName"), r.value(u"lastname"));
    // The site query names the work phone twice; the server calls the repeat workphone_a, the device not.
    row.set(QStringLiteral("WorkPhone"),
            site && r.has(u"workphone_a") ? r.value(u"workphone_a") : r.value(u"workphone"));
    row.set(QStringLiteral("HomePhone"), r.value(u"phonenum"));
    row.set(QStringLiteral("Suburb"), r.value(u"city"));
    return row;
}

core::Rows gridRows(const core::Rows& rows, bool site) {
    core::Rows out;
    out.reserve(rows.size());
    for (const core::Row& r : rows)
        out.append(gridRow(r, site));
    return out;
}

// Empty columns keep their place: "1 High St", "", "NSW" gives four spaces between the street and
// the state.
QString joined(const core::Row& row, std::initializer_list<const char16_t*> columns) {
    QStringList parts;
    for (const char16_t* c : columns)
        parts.append(row.value(QStringView(c)));
    return parts.join(QStringLiteral("  "));
}

// The note's signals are blocked while it is filled, so that text set by the program does not pass
// for the user's editing.
void setNote(QPlainTextEdit* note, const QString& text) {
    const QSignalBlocker quiet(note);
    widgets::setMemo(note, text);
}

} // namespace

CustomerSearch::CustomerSearch(Services& services, CustomerPage& page, SearchLayouts& layouts, Context context,
                               QObject* parent)
    : QObject(parent), m_s(services), m_page(page), m_layouts(layouts), m_c(std::move(context)) {
    connect(m_page.cusSearch, &QPushButton::clicked, this, &CustomerSearch::searchHandler);
    connect(m_page.siteIdSearch, &QPushButton::clicked, this, &CustomerSearch::searchSiteID);
    // The field is read at the click, not here, so the button takes the number or mail that the
    // form holds by then. Only the pointers to scheme and field are kept, which is why they must
    // be string literals.
    const auto phone = [this](QPushButton* b, const char* scheme, widgets::Form* form, const char* field) {
        connect(b, &QPushButton::clicked, this, [this, scheme, form, field] {
            openAddress(QString::fromLatin1(scheme), form->value(QString::fromLatin1(field)));
        });
    };
    phone(m_page.call_customer, "tel:", m_page.customerCont, "ipPhone");
    phone(m_page.sms_customer, "sms:", m_page.customerCont, "ipPhone");
    phone(m_page.call_site_mob, "tel:", m_page.siteContainer, "ipMobile");
    phone(m_page.sms_site_mob, "sms:", m_page.siteContainer, "ipMobile");
    phone(m_page.call_site_wphone, "tel:", m_page.siteContainer, "ipWPhone");
    phone(m_page.sms_site_wphone, "sms:", m_page.siteContainer, "ipWPhone");
    phone(m_page.email_site_cus, "mailto:", m_page.siteContainer, "ipEmail");
    // The page must have built both forms by now, as the two fields are used at once. The filter
    // set on them gives eventFilter their focus changes, which start the look-up of a typed id.
    m_customerId = m_page.customerCont->controlAs<QLineEdit>(QStringLiteral("ipCustomer"));
    m_siteId = m_page.siteContainer->controlAs<QLineEdit>(QStringLiteral("ipSiteId"));
    m_customerId->installEventFilter(this);
    m_siteId->installEventFilter(this);
    // Only the user's typing is a change of the id; a job or a choice filling the field is not.
    connect(m_customerId, &QLineEdit::textEdited, this, [this] { m_customerTyped = true; });
    connect(m_siteId, &QLineEdit::textEdited, this, [this] { m_siteTyped = true; });
}

QLineEdit* CustomerSearch::customerId() const {
    return m_customerId;
}

QLineEdit* CustomerSearch::siteId() const {
    return m_siteId;
}

QString CustomerSearch::area() const {
    return m_s.session.ownEmployee().value(u"area");
}

// The + and @ stay as they are, since numbers and mail addresses need them; a space does not: "07
// 3000" with "tel:" becomes tel:07%203000.
void CustomerSearch::openAddress(const QString& scheme, const QString& text) {
    // The typed text goes into the address percent-encoded, so it can only ever be the number or mail.
    if (m_c.opener)
        m_c.opener->openUrl(QUrl::fromEncoded(scheme.toLatin1() + QUrl::toPercentEncoding(text, "+@")));
}

// Asked after the pop-up has closed and before startEdit, so a refused choice leaves the job's
// fields and its edit state untouched.
bool CustomerSearch::mayEdit() {
    if (!state::off(m_s.session.config.CheckEditJob))
        return true;
    m_s.tabPreloader.hide();
    m_s.message.ask(kDenied);
    return false;
}

// Called once for each kind of pop-up, at its first opening, so its signals are connected once.
// The cover is made by whichever comes first and is the parent of both, so hiding it takes away
// either one.
widgets::SearchPopup* CustomerSearch::makePopup(bool site) {
    if (!m_cover)
        m_cover = new frame::Cover(m_page.window(), widgets::theme::cover);
    widgets::SearchPopup::Options o;
    o.name = site ? QStringLiteral("bgsiteId") : QStringLiteral("bgSearch");
    o.title = site ? tr("Find a site") : tr("Find a customer");
    o.columns = searchColumns();
    o.defaultColumn = customerIdColumn;
    o.containsTicked = true;
    o.chooseName = site ? QStringLiteral("siSearch") : QStringLiteral("cuSelect");
    o.upArrowName = site ? QStringLiteral("upArrow_site") : QStringLiteral("upArrow_cus");
    o.downArrowName = site ? QStringLiteral("downArrow_site") : QStringLiteral("downArrow_cus");
    o.fields = widgets::customerSearchFields();
    auto* popup = new widgets::SearchPopup(m_cover, o);
    popup->hide();
    // Only attaches the pop-up to the layout file; searchHandler and searchSiteID load that file
    // at each opening.
    m_layouts.attach(SearchLayouts::File::CustomerSiteSupplier, popup);
    if (site) {
        connect(popup, &widgets::SearchPopup::searchRequested, this, &CustomerSearch::siteSearch);
        connect(popup, &widgets::SearchPopup::showAllRequested, this, &CustomerSearch::siteShowAll);
        connect(popup, &widgets::SearchPopup::chosen, this, &CustomerSearch::chooseSite);
        connect(popup, &widgets::SearchPopup::closeRequested, this, &CustomerSearch::closeSiteIDSearch);
    } else {
        connect(popup, &widgets::SearchPopup::searchRequested, this, &CustomerSearch::customerSearch);
        connect(popup, &widgets::SearchPopup::showAllRequested, this, &CustomerSearch::customerShowAll);
        connect(popup, &widgets::SearchPopup::chosen, this, &CustomerSearch::chooseCustomer);
        connect(popup, &widgets::SearchPopup::closeRequested, this, &CustomerSearch::closeSearchHandler);
    }
    return popup;
}

// m_copyCust and m_copySite are compared when a field loses the focus, m_copyCusID and
// m_copySiteId when a pop-up is closed without a choice. The failure marks belong to the job shown
// before and are cleared with them.
void CustomerSearch::rememberIds() {
    // A job shown while an id field has the focus is not a change of that field.
    m_copyCust = m_copyCusID = customerId()->text();
    m_copySite = m_copySiteId = siteId()->text();
    m_customerLookUpFailed = m_siteLookUpFailed = false;
}

void CustomerSearch::searchHandler() {
    // Taken only when empty, because after a typed id that was not found the copy must still be
    // the id from before the typing. With "A1" at focus and "B2" typed, closing the pop-up finds
    // "B2" unlike "A1" and blanks the old customer's details.
    if (m_copyCusID.isEmpty())
        m_copyCusID = customerId()->text();
    if (!m_customer)
        m_customer = makePopup(false);
    // Both pop-ups lie on the same cover, so the other one has to go first.
    if (m_site)
        m_site->hide();
    // customerSearch takes its column and text from the pop-up, so the pop-up must exist and be
    // opened with the id before the search at the end.
    m_customer->open(customerId()->text());
    m_cover->show();
    m_layouts.load(SearchLayouts::File::CustomerSiteSupplier);
    customerSearch();
}

// Works as searchHandler does, but its search also asks the server when the id is empty, so the
// pop-up then starts with the first rows up to the limit.
void CustomerSearch::searchSiteID() {
    if (m_copySiteId.isEmpty())
        m_copySiteId = siteId()->text();
    if (!m_site)
        m_site = makePopup(true);
    if (m_customer)
        m_customer->hide();
    m_site->open(siteId()->text());
    m_cover->show();
    m_layouts.load(SearchLayouts::File::CustomerSiteSupplier);
    siteSearch();
}

// The search and the show-all of one pop-up use the same slot, so the later of the two wins
// whichever would be answered first. Customer and site have slots of their own and do not disturb
// each other.
void CustomerSearch::query(QPointer<remote::webService>& slot, const QString& sql,
                           std::function<void(const core::Rows&)> then) {
    m_s.tabPreloader.show();
    // Only the latest question of its kind is answered; an older answer is dropped with its call.
    delete slot.data();
    // The call is a child of this object and the answer is connected with this object as context,
    // so no answer arrives after its end.
    auto* call = remote::QORQuery(m_s.remote, sql, this);
    slot = call;
    connect(call, &remote::webService::onDataLoad, this, [this, call, then] {
        m_s.tabPreloader.hide();
        then(call->rows().value_or(core::Rows()));
    });
    // Without an answer only the preloader goes; the grid stays as it was.
    connect(call, &remote::webService::unanswered, this, [this] { m_s.tabPreloader.hide(); });
}

// First asks whether the typed id exists; then() either gives the steps that apply it or nothing,
// which ends the turn. The reference failed is kept as a pointer until the outcome is known, so it
// must be a member and not a local of the caller.
void CustomerSearch::lookUp(const QString& sql, bool& failed,
                            std::function<std::optional<Applying>(const core::Rows&)> then) {
    // In the queue's turn, and what the id brings in the same turn, so that a Save pressed meanwhile
    // waits for the rule and writes what it filled in.
    failed = false;
    m_s.tabPreloader.show();
    // Shared by the two callbacks below: the first stores the fill once the id is accepted, the
    // second tells from it whether there were further steps. Still empty at the end, it means that
    // the id was not found or the look-up itself failed.
    auto fill = std::make_shared<std::function<void(const core::Row&)>>();
    m_s.currentRecord().lookUp(
        sql, this,
        [this, then, fill](const core::Rows& rows) -> remote::LookUpNext {
            // Hidden before then(), which may open a search pop-up, and shown again only if more
            // steps follow.
            m_s.tabPreloader.hide();
            std::optional<Applying> applying = then(rows);
            if (!applying)
                return std::nullopt;
            m_s.tabPreloader.show();
            *fill = std::move(applying->fill);
            return std::move(applying->next);
        },
        [this, fill, failed = &failed](const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
            // The typed id stays; not taken, it is looked up again when typed again.
            *failed = !outcome.ok();
            // The id was accepted, so this outcome is that of the later steps, and refilled shows
            // its message and fills the page.
            if (*fill)
                return refilled(*fill)(outcome, record);
            if (outcome.ok())
                return;
            m_s.tabPreloader.hide();
            // The server's error in place of the id's rows: nothing was looked up.
            if (!outcome.message.isEmpty())
                m_s.message.ask(outcome.message);
        });
}

// For an id that needs no look-up first, such as a choice from the grid. It enters the same queue
// as lookUp, at the step that reads the customer's row.
void CustomerSearch::apply(Applying applying) {
    m_s.tabPreloader.show();
    m_s.currentRecord().lookUp(applying.next.sql, this, applying.next.decide, refilled(std::move(applying.fill)));
}

// Gives no rows both when nothing was found and when the database is absent or fails, so callers
// treat the two alike. read runs only once the database is known to be there, which is why the
// callers' lambdas use m_s.db() unchecked.
core::Rows CustomerSearch::local(const std::function<core::Rows()>& read) {
    SqlliteMgr* db = m_s.db ? m_s.db() : nullptr;
    if (!db)
        return {};
    try {
        return read();
    } catch (const db::Error& e) {
        m_s.message.ask(QStringLiteral("An error has occured\n") + QString::fromUtf8(e.what()));
        return {};
    }
}

core::Row CustomerSearch::localCustomer(const QString& id) {
    const core::Rows rows = local([&] { return m_s.db()->customers().CustomerRetrieve(id); });
    return rows.isEmpty() ? core::Row() : rows.first();
}

void CustomerSearch::customerSearch() {
    CustomerQuery q;
    q.column = m_customer->column();
    // "  smith   st " becomes "SMITH ST"; the server's statement compares it with the upper-cased
    // column.
    q.text = m_customer->text().simplified().toUpper();
    q.contains = m_customer->contains();
    q.byArea = state::on(m_s.session.config.CustBySvcArea_config);
    q.area = area();
    // Cleared before the question, so that rows of the last search cannot be chosen while the new
    // answer is awaited.
    m_customer->clearRows();
    if (!m_s.session.online()) {
        fillCustomers(local(
            [&] { return m_s.db()->customers().customerSearch(q.contains, q.area, q.column, q.text, q.byArea); }));
        return;
    }
    // Online an empty text asks nothing and leaves the grid empty; offline it has already gone to
    // the device's search above.
    if (q.text.isEmpty())
        return;
    query(m_customerCall, customerSql::customerSearch(q), [this](const core::Rows& rows) { fillCustomers(rows); });
}

// Offline this lists the device's customers without area or row limit; online the area, the limit
// and the pilot condition apply.
void CustomerSearch::customerShowAll() {
    if (!m_s.session.online()) {
        fillCustomers(local([this] { return m_s.db()->customers().customerSearchAll(); }));
        return;
    }
    CustomerQuery q;
    q.column = m_customer->column();
    q.byArea = state::on(m_s.session.config.CustBySvcArea_config);
    q.area = area();
    q.rowLimit = m_s.session.config.CusSerNoRows;
    // Compared as text, so only the exact "true" narrows the list.
    q.pilotOnly = m_s.session.config.CusResToPDA == u"true";
    query(m_customerCall, customerSql::customerShowAll(q), [this](const core::Rows& rows) { fillCustomers(rows); });
}

// Sites are not limited to the user's area, so q.byArea stays false.
void CustomerSearch::siteSearch() {
    CustomerQuery q;
    q.column = m_site->column();
    q.text = m_site->text().simplified().toUpper();
    q.contains = m_site->contains();
    q.rowLimit = m_s.session.config.CusSerNoRows;
    m_site->clearRows();
    if (!m_s.session.online()) {
        fillSites(local([&] { return m_s.db()->customers().siteSearch(q.contains, q.column, q.text); }));
        return;
    }
    query(m_siteCall, customerSql::siteSearch(q), [this](const core::Rows& rows) { fillSites(rows); });
}

// Offline the read is the same as for customers, as sites come from the same table.
void CustomerSearch::siteShowAll() {
    if (!m_s.session.online()) {
        fillSites(local([this] { return m_s.db()->customers().customerSearchAll(); }));
        return;
    }
    CustomerQuery q;
    q.column = m_site->column();
    q.rowLimit = m_s.session.config.CusSerNoRows;
    q.pilotOnly = m_s.session.config.CusResToPDA == u"true";
    query(m_siteCall, customerSql::siteShowAll(q), [this](const core::Rows& rows) { fillSites(rows); });
}

// The grid holds only gridRow's columns, with no note, state or postcode, so a chosen customer is
// read again by its id.
void CustomerSearch::fillCustomers(const core::Rows& rows) {
    m_customer->setRows(gridRows(rows, false));
    m_s.tabPreloader.hide();
}

void CustomerSearch::fillSites(const core::Rows& rows) {
    m_site->setRows(gridRows(rows, true));
    m_s.tabPreloader.hide();
}

void CustomerSearch::chooseCustomer(const core::Row& row) {
    m_customer->hide();
    m_cover->hide();
    if (!mayEdit())
        return;
    // The job goes into editing before any field is filled, and only once the choice is allowed.
    m_s.startEdit();
    customerUpdate(row.value(u"CustId"));
}

void CustomerSearch::chooseSite(const core::Row& row) {
    m_site->hide();
    m_cover->hide();
    if (!mayEdit())
        return;
    m_s.startEdit();
    // A named site brings its own address, so the address is locked before the fields are filled.
    m_page.textArea2->setLocked(QStringLiteral("billing"), true);
    siteUpdate(row.value(u"CustId"));
}

// Takes a chosen id, one found after typing, or the emptied field. Filling the field by setText
// does not count as typing, because only textEdited sets m_customerTyped.
void CustomerSearch::customerUpdate(const QString& customerSeraServ) {
    m_customerLookUpFailed = false;
    if (!m_s.session.online()) {
        const core::Row row = localCustomer(customerSeraServ);
        customerId()->setText(row.value(u"customerid"));
        return CustIdDefault(row, false);
    }
    apply(applyCustomer(customerSeraServ));
}

// Gives the two steps and the filling, but starts nothing; apply or lookUp puts them into the
// queue.
CustomerSearch::Applying CustomerSearch::applyCustomer(const QString& customerSeraServ) {
    // Read now and kept, so the rule goes to the job that was current when the id was taken, even
    // if another is shown before the row arrives.
    const remote::RowRef job = m_c.jobRow();
    return {remote::LookUpNext::query(
                customerSql::customerRow(customerSeraServ),
                [this, job](const core::Rows& rows) -> remote::LookUpNext {
                    // The id in the server's row counts, not the one asked for. Without a row the
                    // field is emptied and the rule gets an empty id.
                    const QString id = rows.isEmpty() ? QString() : rows.first().value(u"customerid");
                    customerId()->setText(id);
                    return remote::RuleRequest{job, remote::Rule::Customer, {{QStringLiteral("Customerid"), id}}};
                }),
            [this](const core::Row& row) { CustIdDefault(row, true); }};
}

void CustomerSearch::siteUpdate(const QString& siteidSearchid) {
    m_siteLookUpFailed = false;
    if (!m_s.session.online()) {
        const core::Row row = localCustomer(siteidSearchid);
        siteId()->setText(row.value(u"customerid"));
        return SiteIdDefault(row, false);
    }
    apply(applySite(siteidSearchid));
}

// Unlike applyCustomer it starts a call at once, for the company name. That call runs outside the
// queue, so its answer can come before or after the job's record. SiteIdDefault therefore leaves
// the company alone online.
CustomerSearch::Applying CustomerSearch::applySite(const QString& siteidSearchid) {
    // The site's company name comes with its own question; a quote keeps the company it has.
    delete m_companyCall.data();
    m_companyCall = remote::QORQuery(m_s.remote, customerSql::companyOf(siteidSearchid), this);
    connect(m_companyCall, &remote::webService::onDataLoad, this, [this, call = m_companyCall.data()] {
        // Asked when the answer arrives, not when the question is sent.
        if (m_c.quotes && m_c.quotes())
            return;
        const core::Rows rows = call->rows().value_or(core::Rows());
        m_page.textArea2->setValue(QStringLiteral("siteCompany"),
                                   rows.isEmpty() ? QString() : rows.first().value(u"orgname"));
    });
    const remote::RowRef job = m_c.jobRow();
    return {remote::LookUpNext::query(customerSql::customerRow(siteidSearchid),
                                      [this, job, siteidSearchid](const core::Rows& rows) -> remote::LookUpNext {
                                          // The field takes the id asked for, whether or not a row
                                          // came; only the mail depends on the row.
                                          siteId()->setText(siteidSearchid);
                                          const QString email =
                                              rows.isEmpty() ? QString() : rows.first().value(u"email");
                                          return remote::RuleRequest{job,
                                                                     remote::Rule::Site,
                                                                     {{QStringLiteral("Siteid"), siteidSearchid},
                                                                      {QStringLiteral("email"), email}}};
                                      }),
            [this](const core::Row& row) { SiteIdDefault(row, true); }};
}

// Ends the applying of an id, for both customer and site. A message is shown even with a good
// outcome, and a record that came back fills the page even with a bad one.
remote::CurrentRecord::Refilled CustomerSearch::refilled(std::function<void(const core::Row&)> fill) {
    return [this, fill](const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
        m_s.tabPreloader.hide();
        if (!outcome.message.isEmpty())
            m_s.message.ask(outcome.message);
        if (!outcome.ok())
            m_s.startEdit();
        // Only the job's record fills the panel; another table's answer leaves it as it is.
        if (record && record->holds(u"servcard"))
            fill(record->values);
    };
}

// The row is the job's record online and the device's customer row offline, hence the two sets of
// column names, such as company against orgname. A row without a customer id fills nothing and
// opens the search instead.
void CustomerSearch::CustIdDefault(const core::Row& row, bool online) {
    m_s.tabPreloader.hide();
    const QString id = row.value(u"customerid");
    if (id.isEmpty()) {
        searchHandler();
        return;
    }
    widgets::Form* c = m_page.customerCont;
    c->setValue(QStringLiteral("ipCustomer"), id);
    c->setValue(QStringLiteral("ipCompany"), row.value(online ? u"company" : u"orgname"));
    c->setValue(QStringLiteral("ipPhone"), row.value(online ? u"phone" : u"phonenum"));
    setNote(m_page.textAreaNote, row.value(online ? u"custnote" : u"note"));
    m_page.textArea1->setValue(QStringLiteral("billing"),
                               online ? joined(row, {u"billing", u"sitesub", u"sitestate", u"sitepcode"})
                                      : joined(row, {u"address", u"city", u"state", u"postalcode"}));
    // The setting has two uses: online it only decides whether the record's status is shown,
    // offline it is itself the status shown.
    const QString newJobStatus = m_s.session.config.NewJobStatus;
    if (!newJobStatus.isEmpty() && m_c.status)
        widgets::myDropDown(m_s.session.codes.list(QStringLiteral("Status Code")), m_c.status,
                            online ? row.value(u"statuscode") : newJobStatus);
    // The filled id becomes the one to compare with, so closing a later search without a choice
    // does not blank this customer.
    m_copyCusID = id;
    m_page.Hide_Cust_Site();
}

// Online the row is the job's record, offline the device's customer row, and pick takes the column
// name that fits. Unlike CustIdDefault it does not stop at an empty id; the fields then take
// whatever the row holds.
void CustomerSearch::SiteIdDefault(const core::Row& row, bool online) {
    widgets::Form* s = m_page.siteContainer;
    widgets::Form* a = m_page.textArea2;
    const auto pick = [&](const char16_t* server, const char16_t* device) {
        return row.value(QStringView(online ? server : device));
    };
    s->setValue(QStringLiteral("ipSiteId"), pick(u"siteid", u"customerid"));
    // Two controls are called ipEmail: the one in textArea2 holds the map reference, the one in
    // siteContainer the mail address.
    a->setValue(QStringLiteral("ipEmail"), row.value(u"map_ref"));
    setNote(m_page.textAreaNote2, row.value(u"sitenote"));
    a->setValue(QStringLiteral("siteSub"), pick(u"sitesub", u"city"));
    a->setValue(QStringLiteral("billing"), pick(u"billing", u"address"));
    s->setValue(QStringLiteral("ipContact2"), pick(u"contact", u"contname"));
    s->setValue(QStringLiteral("ipMobile"), row.value(u"mobile"));
    s->setValue(QStringLiteral("ipWPhone"), row.value(u"workphone"));
    a->setValue(QStringLiteral("sPCode"), pick(u"sitepcode", u"postalcode"));
    a->setValue(QStringLiteral("siteState"), pick(u"sitestate", u"state"));
    s->setValue(QStringLiteral("ipEmail"), row.value(u"email"));
    // Online the company comes from the separate question in applySite.
    if (!online)
        a->setValue(QStringLiteral("siteCompany"), row.value(u"orgname"));
    m_copySiteId = siteId()->text();
    // Depends on whether a site is named, so the id must be in its field by now.
    m_page.toUpperCaseSite();
    m_page.Hide_Cust_Site();
    m_s.tabPreloader.hide();
}

// Only hides: the ids are not compared and no details are blanked, unlike when the user closes a
// pop-up.
void CustomerSearch::closeSearches() {
    // The pop-ups and their cover are made at the first search.
    if (!m_cover)
        return;
    for (widgets::SearchPopup* popup : {m_customer, m_site})
        if (popup)
            popup->hide();
    m_cover->hide();
}

void CustomerSearch::closeSearchHandler() {
    m_customer->hide();
    m_customer->clearRows();
    m_cover->hide();
    // The id in the field is no longer the one that the details belong to, so they are emptied.
    if (customerId()->text() != m_copyCusID)
        blankCustomerId();
}

// The rows may stay in the grid, since siteSearch clears them at the next opening.
void CustomerSearch::closeSiteIDSearch() {
    m_site->hide();
    m_cover->hide();
    if (siteId()->text() != m_copySiteId)
        blank_Site();
}

// The id field itself is left alone, so the typed text stays for the user to correct.
void CustomerSearch::blankCustomerId() {
    for (const char* name : {"ipCompany", "ipPhone"})
        m_page.customerCont->setValue(QString::fromLatin1(name), {});
    setNote(m_page.textAreaNote, {});
    m_page.textArea1->setValue(QStringLiteral("billing"), {});
}

void CustomerSearch::blank_Site() {
    for (const char* name : {"ipEmail", "ipMobile", "ipWPhone", "ipContact2"})
        m_page.siteContainer->setValue(QString::fromLatin1(name), {});
    // The ipEmail here is the map reference; the mail address was emptied above.
    for (const char* name : {"siteCompany", "ipEmail", "billing", "siteSub", "siteState", "sPCode"})
        m_page.textArea2->setValue(QString::fromLatin1(name), {});
    setNote(m_page.textAreaNote2, {});
}

// Watches without taking the event: the base class gets it in each case, so the fields behave as
// usual.
bool CustomerSearch::eventFilter(QObject* watched, QEvent* event) {
    // Only focus matters here. A field being destroyed still loses its focus, but is no line edit by then.
    if ((event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) || !qobject_cast<QLineEdit*>(watched))
        return QObject::eventFilter(watched, event);
    const bool customer = watched == m_customerId;
    if (customer || (watched == m_siteId && m_siteId)) {
        if (event->type() == QEvent::FocusIn) {
            if (customer) {
                // Taken on entering the field, so that leaving it can tell whether the user has
                // changed the id.
                m_copyCust = m_copyCusID = customerId()->text();
                m_customerTyped = false;
            } else {
                m_copySite = m_copySiteId = siteId()->text();
                m_siteTyped = false;
            }
        } else if (event->type() == QEvent::FocusOut && !state::off(m_s.session.config.CheckEditJob)) {
            // Reached only if CheckEditJob is not off; otherwise a typed id is left without a
            // look-up and without mayEdit's message.
            if (customer)
                customerIdEntered();
            else
                siteIdEntered();
        }
    }
    return QObject::eventFilter(watched, event);
}

// Runs when the field loses the focus. An emptied id is applied directly, one that is found is
// applied through the rule, and for the rest the search opens.
void CustomerSearch::customerIdEntered() {
    const QString text = customerId()->text();
    // The mark is cleared in any case, so one typing leads to one look-up at most. Text typed back
    // to what it was asks nothing, unless the last look-up failed: "AB1" typed again after a
    // failure is asked again.
    if (!std::exchange(m_customerTyped, false) || (text == m_copyCust && !m_customerLookUpFailed))
        return;
    m_copyCust = text;
    const QString typed = text.toUpper();
    // Found means a single row whose id is exactly the typed one in capitals. Several rows, or
    // none, open the search, as typed is not empty where this is used.
    const auto found = [typed](const core::Rows& rows) {
        return rows.size() <= 1 && (rows.isEmpty() ? QString() : rows.first().value(u"customerid")) == typed;
    };
    if (typed.isEmpty()) {
        m_s.tabPreloader.hide();
        customerUpdate(typed);
    } else if (m_s.session.online()) {
        lookUp(customerSql::customerIdLookup(typed), m_customerLookUpFailed,
               [this, typed, found](const core::Rows& rows) {
                   // Left empty when the search opens, which tells lookUp that nothing more
                   // follows in this turn.
                   std::optional<Applying> applying;
                   if (found(rows))
                       applying = applyCustomer(typed);
                   else
                       searchHandler();
                   return applying;
               });
    } else if (found(local([&] { return m_s.db()->getData(customerSql::customerIdLookup(typed)); }))) {
        customerUpdate(typed);
    } else {
        searchHandler();
    }
}

// An emptied site id is ignored here, whereas an emptied customer id is applied.
void CustomerSearch::siteIdEntered() {
    const QString text = siteId()->text();
    if (!std::exchange(m_siteTyped, false) || text.isEmpty() || (text == m_copySite && !m_siteLookUpFailed))
        return;
    m_copySite = text;
    const QString typed = text.toUpper();
    const auto lockAddress = [this] { m_page.textArea2->setLocked(QStringLiteral("billing"), true); };
    if (m_s.session.online()) {
        lookUp(customerSql::siteIdLookup(typed), m_siteLookUpFailed, [this, lockAddress](const core::Rows& rows) {
            std::optional<Applying> applying;
            // One row is enough; its id is then used as stored, not as typed, so "ab1" in the
            // table is found by AB1 and stays "ab1".
            if (rows.size() != 1) {
                searchSiteID();
                return applying;
            }
            applying = applySite(rows.first().value(u"customerid"));
            lockAddress();
            return applying;
        });
        return;
    }
    const core::Rows rows = local([&] { return m_s.db()->getData(customerSql::siteIdLookup(typed)); });
    // No row, several rows and a failed read all lead to the search.
    if (rows.size() != 1)
        return searchSiteID();
    siteUpdate(rows.first().value(u"customerid"));
    lockAddress();
}

} // namespace jobrecord
