/*
 * Finds a supplier through a search popup laid over the record panel, and works out the order
 * reference for a supplier. open() shows the popup and starts the first search; each search goes
 * through run(), which asks the device's database offline or sends a query to the server online,
 * and both answers reach the popup by way of show(). m_asked numbers the searches so that a late
 * answer cannot replace a newer list. orderReference() does not use the popup: it hands its result
 * to `done`, or leaves `done` uncalled when the lookup fails.
 */
#include "timematerials/suppliersearch.h"

#include "core/xml.h"
#include "dbLayer/customers.h"
#include "dbLayer/pricing.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "jobrecord/customerqueries.h"
#include "jobrecord/jobframe.h"
#include "remote/answers.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/searchpopup.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace timematerials {

namespace {

// Each run of white space, line breaks included, becomes one space. The ends are not trimmed: "
// Smith \n Ltd" becomes " Smith Ltd".
QString collapsed(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return QString(text).replace(runs, QStringLiteral(" "));
}

} // namespace

SupplierSearch::SupplierSearch(QWidget* cover, jobrecord::Services& services, QObject* parent)
    : QObject(parent), m_s(services), m_cover(cover) {
    widgets::SearchPopup::Options o;
    o.name = QStringLiteral("splir");
    o.title = tr("Supplier search");
    o.columns = jobrecord::searchColumns();
    o.defaultColumn = jobrecord::customerIdColumn;
    o.containsTicked = false;
    o.chooseName = QStringLiteral("siSearch");
    o.upArrowName = QStringLiteral("upArrow_Supp");
    o.downArrowName = QStringLiteral("downArrow_Supp");
    o.arrowsAbove = 5;
    o.fields = widgets::customerSearchFields();
    m_popup = new widgets::SearchPopup(cover, o);
    m_popup->hide();
    connect(m_popup, &widgets::SearchPopup::searchRequested, this, &SupplierSearch::search);
    connect(m_popup, &widgets::SearchPopup::showAllRequested, this, &SupplierSearch::showAll);
    // run() filters and sorts by m_column, so it has to follow the column picked in the popup.
    connect(m_popup, &widgets::SearchPopup::columnChanged, this, [this](const QString& column) { m_column = column; });
    connect(m_popup, &widgets::SearchPopup::closeRequested, this, &SupplierSearch::close);
    connect(m_popup, &widgets::SearchPopup::chosen, this, [this](const core::Row& row) {
        // Closed first, so that whoever receives the supplier finds the cover and the popup
        // already gone.
        close();
        Q_EMIT chosen(row.value(u"CustId"));
    });
}

// Rows from the device and from the server both pass through here, so both must carry these
// lower-case names. The names set are the ones the popup's rows are read by, as CustId is when a
// row is chosen.
core::Row SupplierSearch::resultRow(const core::Row& a) {
    core::Row r;
    r.set(QStringLiteral("CustId"), a.value(u"customerid"));
    r.set(QStringLiteral("Address"), a.value(u"address"));
    r.set(QStringLiteral("Company"), collapsed(a.value(u"orgname")));
    r.set(QStringLiteral("LastName"), a.value(u"lastname"));
    r.set(QStringLiteral("WorkPhone"), a.value(u"workphone"));
    r.set(QStringLiteral("HomePhone"), a.value(u"phonenum"));
    r.set(QStringLiteral("Suburb"), a.value(u"city"));
    r.set(QStringLiteral("ContName"), a.value(u"contname"));
    return r;
}

void SupplierSearch::open(const QString& supplier) {
    // Each opening starts again from the customer id, whatever column the last search used.
    m_column = QStringLiteral("customerid");
    m_popup->open(supplier);
    // Over the whole record panel, tabs included, and under the header, whose buttons stay in reach.
    if (auto* cover = qobject_cast<frame::Cover*>(m_cover))
        cover->liftOver(jobrecord::frameAround(m_cover->parentWidget()));
    m_cover->show();
    m_cover->raise();
    m_popup->raise();
    // Comes last because run() reads the popup's text and m_column, which must both be set by
    // then.
    search();
}

void SupplierSearch::close() {
    m_popup->hide();
    m_cover->hide();
}

void SupplierSearch::search() {
    run(false);
}

void SupplierSearch::showAll() {
    run(true);
}

void SupplierSearch::run(bool all) {
    // Upper case matches the upper() around the column in the server's query. For All the text is
    // dropped, even if something is typed.
    const QString text = all ? QString() : m_popup->text().toUpper();
    const bool contains = m_popup->contains();
    // Counted for offline searches too, so an online answer still on its way cannot overwrite what
    // the device found.
    const quint64 asked = ++m_asked;
    // The old rows go at once and do not stand under the new search while its answer is awaited.
    m_popup->clearRows();
    if (!m_s.session.online()) {
        // Offline a search without a text finds nothing; All lists every supplier.
        if (text.isEmpty() && !all)
            return;
        core::Rows rows;
        // All lists by the key, as Search does, save that an address key lists by customer id.
        const QString column = all && m_column == u"address" ? QStringLiteral("customerid") : m_column;
        if (SqlliteMgr* db = m_s.db ? m_s.db() : nullptr) {
            try {
                rows = db->customers().supplierSearch(column, text, contains);
            } catch (const std::exception&) {
                // A search the database cannot answer finds nothing.
            }
        }
        show(rows);
        return;
    }
    QString sql = QStringLiteral("SELECT customerid, area, orgname, lastname, city, phonenum, workphone, address, "
                                 "contname, postalcode FROM customer WHERE type = 2");
    // With column orgname and the text "smi" this adds upper(orgname) LIKE 'SMI%', or '%SMI%' when
    // the popup asks for a match anywhere. arg() is applied to the first piece alone, before the
    // typed text is joined on, so a "%1" in that text is left as it is.
    if (!text.isEmpty())
        sql += QStringLiteral(" AND upper(%1) LIKE ").arg(m_column) +
               remote::quoted((contains ? QStringLiteral("%") : QString()) + text + u'%');
    // Online an address key sorts by customer id for a search as well as for All; the filter above
    // still looks in the address.
    sql += QStringLiteral(" ORDER BY ") + (m_column == u"address" ? QStringLiteral("customerID") : m_column);
    m_s.tabPreloader.show();
    auto* call = remote::QORQuery(m_s.remote, sql, this);
    connect(call, &remote::webService::onDataLoad, this, [this, call, asked] {
        // The indicator is hidden for an outdated answer too; only its rows are dropped. If search
        // 2 starts before search 1 is answered, answer 1 finds m_asked at 2 and shows nothing.
        m_s.tabPreloader.hide();
        if (asked == m_asked)
            show(call->rows().value_or(core::Rows()));
    });
    connect(call, &remote::webService::unanswered, this, [this] { m_s.tabPreloader.hide(); });
}

void SupplierSearch::show(const core::Rows& rows) {
    core::Rows results;
    for (const core::Row& row : rows)
        results.append(resultRow(row));
    m_popup->setRows(results);
}

// Offline `done` runs before this returns, online only when the answer arrives, so a caller must
// not count on either order. `current` is used offline only.
void SupplierSearch::orderReference(const QString& supplier, const QString& current,
                                    std::function<void(const QString&, qint64)> done) {
    const QString user = m_s.session.varUserNam;
    if (!m_s.session.online()) {
        SqlliteMgr* db = m_s.db ? m_s.db() : nullptr;
        if (!db)
            return;
        try {
            const dbLayer::Pricing::OrderRef ref = db->pricing().GetOrderRef(supplier, user, current);
            // A missing next number is passed on as 0.
            done(ref.reference, ref.miNextOrder.value_or(0));
        } catch (const std::exception&) {
            // Without the stored numbers the reference stays as typed.
        }
        return;
    }
    const QString device = m_s.deviceId ? m_s.deviceId() : QString();
    m_refCall = new remote::webService(m_s.remote, QStringLiteral("orderRef"), {supplier, user, device}, this,
                                       remote::webService::Resend::Always);
    // The handler keeps its own pointer, because m_refCall may already stand for a later request
    // when this answer comes.
    remote::webService* call = m_refCall;
    connect(call, &remote::webService::onDataLoad, this, [this, call, user, done] {
        const QString answer = call->output();
        const qsizetype comma = answer.indexOf(u',');
        if (comma < 0) {
            // A reference always comes with its comma; a text without one is the server's error, and taking it
            // would file the part under that text. The reference stays as typed.
            m_s.message.ask(remote::failedAnswerText(answer));
            return;
        }
        // The text before the comma is a finished reference and is passed on with the number 0.
        // When it is empty, the rows after the comma give the next number instead: for user "ann"
        // and nextorder 41, `done` gets "ann41" and 41.
        const QString reference = answer.left(comma);
        if (!reference.isEmpty()) {
            done(reference, 0);
            return;
        }
        const core::Rows rows = core::xml::parseRows(answer.mid(comma + 1)).value_or(core::Rows());
        // Rows that are absent or cannot be parsed leave the number empty, so the reference is the
        // user name alone and the number is 0.
        const QString number = rows.isEmpty() ? QString() : rows.first().value(u"nextorder");
        done(user + number, number.toLongLong());
    });
}

} // namespace timematerials
