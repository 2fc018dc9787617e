/*
 * Builds the text of the SQL statements that search, list and look up customers and sites in the
 * customer table; nothing is sent from here. Small helpers turn a CustomerQuery into fragments,
 * some of them empty when their option is off, and the search functions join those by position.
 * The column name is checked against the pop-up's list before it goes in, and ids, areas and
 * search text go through remote::quoted.
 */
#include "jobrecord/customerqueries.h"

#include "remote/query.h"
#include "widgets/searchpopup.h"

#include <QStringList>

#include <algorithm>

namespace jobrecord {

const QList<widgets::Choice>& searchColumns() {
    // The order counts: customerIdColumn is 2 and must go on pointing at "Customer ID", the third
    // entry. The list is built at the first call and lives on, so the reference stays valid.
    static const QList<widgets::Choice> columns{
        {QStringLiteral("City"), QStringLiteral("city")},
        {QStringLiteral("Company"), QStringLiteral("orgname")},
        {QStringLiteral("Customer ID"), QStringLiteral("customerid")},
        {QStringLiteral("Address"), QStringLiteral("address")},
        {QStringLiteral("Home Phone"), QStringLiteral("phonenum")},
        {QStringLiteral("Last Name"), QStringLiteral("lastname")},
        {QStringLiteral("Work Phone"), QStringLiteral("workphone")},
    };
    return columns;
}

} // namespace jobrecord

namespace jobrecord::customerSql {

namespace {

const QString kCustomerColumns = QStringLiteral(
    "customerid, area, orgname, lastname, city, phonenum, workphone, address, contname, postalcode, seq");
const QString kSiteColumns =
    QStringLiteral("contname, mobile, workphone, map_ref, address, note, customerid, area, orgname, lastname, city, "
                   "phonenum, workphone, address, contname, postalcode, seq");

// A column outside the list is never put into a statement; the id column stands in for it.
QString safeColumn(const QString& column) {
    return isSearchColumn(column) ? column : QStringLiteral("customerid");
}

// The column is upper-cased, so q.text must already be in capitals to match. For lastname and SMI
// the pattern is %SMI% with contains, else SMI%. Both parts go in by one arg call, so a %1 typed
// by the user stays text.
QString like(const CustomerQuery& q) {
    const QString pattern = (q.contains ? QStringLiteral("%") : QString()) + q.text + QStringLiteral("%");
    return QStringLiteral("upper(%1) like %2").arg(safeColumn(q.column), remote::quoted(pattern));
}

// Ends in "and " because it stands before another condition, while pilot() begins with " and "
// because it follows one.
QString areaCondition(const CustomerQuery& q) {
    return !q.byArea ? QString() : QStringLiteral("Area = %1 and ").arg(remote::quoted(q.area));
}

// The address column is ordered by the id on the server, as the search has always listed it.
QString searchOrder(const CustomerQuery& q) {
    const QString column = safeColumn(q.column);
    return column == u"address" ? QStringLiteral("customerID") : column;
}

QString top(const CustomerQuery& q) {
    return QStringLiteral("top %1 ").arg(rowLimit(q.rowLimit));
}

QString pilot(const CustomerQuery& q) {
    return q.pilotOnly ? QStringLiteral(" and pilot = .t.") : QString();
}

} // namespace

bool isSearchColumn(const QString& column) {
    const QList<widgets::Choice>& columns = searchColumns();
    return std::any_of(columns.begin(), columns.end(), [&](const widgets::Choice& c) { return c.value == column; });
}

// " 25 " gives 25; "0", "-5" and "abc" give 10.
int rowLimit(const QString& setting) {
    bool ok = false;
    const int limit = setting.trimmed().toInt(&ok);
    return ok && limit > 0 ? limit : 10;
}

QString customerSearch(const CustomerQuery& q) {
    return QStringLiteral("select %1 from customer where %2type = 1 and %3 order by %4")
        .arg(kCustomerColumns, areaCondition(q), like(q), searchOrder(q));
}

// Orders by the chosen column itself, address included, where the searches go through searchOrder.
// The '%' in the text is no place marker, as no digit follows it.
QString customerShowAll(const CustomerQuery& q) {
    return QStringLiteral("select %1%2 from customer where %3type = 1%4 and %5 like '%' order by %5")
        .arg(top(q), kCustomerColumns, areaCondition(q), pilot(q), safeColumn(q.column));
}

// Takes no notice of byArea and area; unlike customerSearch it is cut off at the row limit.
QString siteSearch(const CustomerQuery& q) {
    return QStringLiteral("select %1%2 from customer where type = 1 and %3 order by %4")
        .arg(top(q), kSiteColumns, like(q), searchOrder(q));
}

QString siteShowAll(const CustomerQuery& q) {
    return QStringLiteral("select %1%2 from customer where type = 1%3 and %4 like '%' order by %4")
        .arg(top(q), kSiteColumns, pilot(q), safeColumn(q.column));
}

QString customerRow(const QString& customerId) {
    return QStringLiteral("select * from customer where customerid = %1").arg(remote::quoted(customerId));
}

QString companyOf(const QString& customerId) {
    return QStringLiteral("select orgname from customer where customerid = %1").arg(remote::quoted(customerId));
}

// Offline the same text is run on the device's database, so it has to stay SQL that both sides
// take. The same goes for siteIdLookup.
QString customerIdLookup(const QString& id) {
    return QStringLiteral("select customerid, area, orgname, lastname, city, phonenum, workphone, address, contname, "
                          "postalcode from customer where type = 1 and customerid like %1 order by customerid")
        .arg(remote::quoted(id));
}

QString siteIdLookup(const QString& id) {
    return QStringLiteral("select contname, mobile, workphone, map_ref, email, address, note, customerid, area, "
                          "orgname, lastname, city, phonenum, workphone, address, contname, postalcode from customer "
                          "where type = 1 and upper(customerid) like %1 order by customerid")
        .arg(remote::quoted(id));
}

} // namespace jobrecord::customerSql
