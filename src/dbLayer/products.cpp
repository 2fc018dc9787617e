/*
 * Looks up one product by its id, or builds a product search from whichever criteria are filled
 * in. Each criterion adds a condition and its bound values together, and the conditions are joined
 * with "and". The two lists must therefore grow in the same order, as the placeholders are matched
 * by position.
 */
#include "dbLayer/products.h"

#include "dbLayer/runner.h"
#include "dbLayer/search.h"

namespace dbLayer {

core::Rows Products::ProductRetrieve(const QString& productId) {
    return m_runner.getData(QStringLiteral("select * from Product where productid = ?"), {productId});
}

core::Rows Products::Productsearch(const QString& productId, const QString& column, const QString& value, bool contains,
                                   const QString& productType, const QString& category, bool search) {
    const QString select = QStringLiteral("select productid, descrip, manuf, model, alternate, defsup, prodtype from "
                                          "Product p");
    // The criteria are ignored altogether here, even if some are filled in.
    if (!search)
        return m_runner.getData(select);
    QStringList conditions;
    db::Values values;
    if (!productId.isEmpty()) {
        conditions.append(QStringLiteral("p.ProductID = ?"));
        values.append(productId);
    }
    if (!value.isEmpty()) {
        static const QStringList columns{QStringLiteral("descrip"), QStringLiteral("manuf"), QStringLiteral("model"),
                                         QStringLiteral("productid"), QStringLiteral("prodtype")};
        // A column name cannot be a bound value and goes into the SQL text, so it is picked by way
        // of the fixed list.
        const QString by = search::column(columns, column);
        const QString pattern = search::pattern(value, contains ? search::Match::Contains : search::Match::BeginsWith);
        if (by == u"model") {
            // The extra models are searched once for the whole list, not once per product.
            conditions.append(QStringLiteral("(p.model like ? escape '\\' or p.ProductID in (select productid from "
                                             "Model where model like ? escape '\\'))"));
            // The model condition has two placeholders and needs the pattern twice. Model "ab"
            // with a product type "P" binds pattern, pattern, "P".
            values.append({pattern, pattern});
        } else {
            conditions.append(QStringLiteral("p.%1 like ? escape '\\'").arg(by));
            values.append(pattern);
        }
    }
    if (!productType.isEmpty()) {
        conditions.append(QStringLiteral("p.ProdType = ?"));
        values.append(productType);
    }
    if (!category.isEmpty()) {
        conditions.append(QStringLiteral("p.Spare = ?"));
        values.append(category);
    }
    // With nothing to filter on, the "where" must be left out too, or the statement would not
    // parse.
    if (conditions.isEmpty())
        return m_runner.getData(select);
    return m_runner.getData(select + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")), values);
}

} // namespace dbLayer
