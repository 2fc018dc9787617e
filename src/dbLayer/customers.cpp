/*
 * Looks up rows of Customer, where type 1 marks customers and sites and type 2 suppliers. Each
 * search checks the column name against one shared list, turns the text into a like pattern and
 * sorts by the searched column. The column name goes into the SQL text because a name cannot be
 * bound, while the pattern and the area are bound as values. Customer and site searches return
 * nothing for an empty text, whereas the supplier search then drops its condition.
 */
#include "dbLayer/customers.h"

#include "dbLayer/runner.h"
#include "dbLayer/search.h"

namespace dbLayer {

namespace {

const QString kCustomerColumns =
    QStringLiteral("customerid, area, orgname, lastname, city, phonenum, workphone, address, contname, postalcode");
const QString kSiteColumns = QStringLiteral("contname, mobile, workphone, map_ref, address, note, customerid, area, "
                                            "orgname, lastname, city, phonenum, postalcode");

// The names a search may put into its SQL; a new search column must be added here first.
const QStringList& searchColumns() {
    static const QStringList columns{
        QStringLiteral("city"),     QStringLiteral("orgname"),  QStringLiteral("customerid"), QStringLiteral("address"),
        QStringLiteral("phonenum"), QStringLiteral("lastname"), QStringLiteral("workphone")};
    return columns;
}

search::Match matchOf(bool contains) {
    return contains ? search::Match::Contains : search::Match::BeginsWith;
}

} // namespace

core::Rows Customers::CustomerRetrieve(const QString& customerId) {
    return m_runner.getData(QStringLiteral("select * from Customer where customerid = ?"), {customerId});
}

core::Rows Customers::customerSearch(bool contains, const QString& area, const QString& column, const QString& text,
                                     bool custBySvcArea) {
    // Comes before the column check, so an empty text gives an empty result whatever the column
    // is.
    if (text.isEmpty())
        return {};
    const QString by = search::column(searchColumns(), column);
    db::Values values{search::wildcardPattern(text, matchOf(contains))};
    QString areaCondition;
    // The extra placeholder and its value are added together, the area after the pattern, because
    // values are bound in the order of the placeholders. Without the switch both are left out and
    // area is ignored.
    if (custBySvcArea) {
        areaCondition = QStringLiteral(" and Area = ?");
        values.append(area);
    }
    // %2 stands for the column in both the condition and the order, and %3 follows the placeholder
    // directly because areaCondition brings its own leading space. Rows with equal values fall
    // back to rowid, which keeps their order stable.
    return m_runner.getData(
        QStringLiteral("select %1 from Customer where type = 1 and %2 like ?%3 order by %2 collate anycase, rowid")
            .arg(kCustomerColumns, by, areaCondition),
        values);
}

core::Rows Customers::customerSearchAll() {
    return m_runner.getData(QStringLiteral("select %1 from Customer where type = 1").arg(kCustomerColumns));
}

core::Rows Customers::siteSearch(bool contains, const QString& column, const QString& text) {
    if (text.isEmpty())
        return {};
    const QString by = search::column(searchColumns(), column);
    return m_runner.getData(
        QStringLiteral("select %1 from Customer where type = 1 and %2 like ? order by %2 collate anycase, rowid")
            .arg(kSiteColumns, by),
        {search::wildcardPattern(text, matchOf(contains))});
}

core::Rows Customers::supplierSearch(const QString& column, const QString& text, bool contains) {
    // Needed even without a text, since the column also sets the order; an unlisted column is
    // therefore refused here in every case.
    const QString by = search::column(searchColumns(), column);
    // No text is no condition: "like '%'" would leave out the suppliers whose column is empty (NULL).
    QString condition;
    db::Values values;
    if (!text.isEmpty()) {
        condition = QStringLiteral(" and %1 like ?").arg(by);
        values.append(search::wildcardPattern(text, matchOf(contains)));
    }
    return m_runner.getData(
        QStringLiteral("select %1 from Customer where type = 2%2 order by %3 collate anycase, rowid")
            .arg(kCustomerColumns, condition, by),
        values);
}

} // namespace dbLayer
