/*
 * Gathers the stored inputs for a part's price and hands them to the pure rules in pricing::price,
 * and chooses the order reference for a part line. SetPriceEtc reads the customer's terms, the
 * priority's charging flag and the product, and looks for a special price only when those allow
 * one. Nothing here writes: a new order number is only reported to the caller.
 */
#include "dbLayer/pricing.h"

#include "dbLayer/runner.h"

namespace dbLayer {

std::optional<pricing::SpecialPrice> Pricing::specialPrice(const QString& customerId, const QString& productId,
                                                           const core::Row& product, const QString& today) {
    // The expiry test is strict, so a price whose Expiry equals today no longer applies. Both
    // dates must be in yyyy-mm-dd form to compare in date order.
    const QString base = QStringLiteral("select price, discount, markup from CustProdX where customerid = ? and "
                                        "(Expiry is null or Expiry > ?) and ");
    // A row for a type or category may also name a product. It then counts for that product only,
    // and a row naming another product is passed over.
    const QString forProduct = QStringLiteral(" and (productid = ? or productid is null or productid = '')");
    struct Lookup {
        QString condition;
        db::Values values;
    };
    // Most specific first: the product itself, its sub-type, its type, its category.
    const Lookup lookups[] = {
        {QStringLiteral("productid = ?"), {productId}},
        {QStringLiteral("type = 'Product Sub Type' and prodtype = ?") + forProduct,
         {product.value(u"prodsubtyp"), productId}},
        {QStringLiteral("type = 'Product Type' and prodtype = ?") + forProduct,
         {product.value(u"prodtype"), productId}},
        {QStringLiteral("type = ?") + forProduct, {product.value(u"spare"), productId}},
    };
    for (const Lookup& lookup : lookups) {
        // The values must follow the order of the placeholders: the two of the base text first,
        // then those of the lookup's condition.
        db::Values values{customerId, today};
        values.append(lookup.values);
        const core::Rows rows = m_runner.getData(base + lookup.condition + QStringLiteral(" limit 1"), values);
        // The first lookup with a row ends the search, even if that row's price, discount and
        // markup are all 0. A wider match is then never tried.
        if (!rows.isEmpty()) {
            const core::Row& row = rows.first();
            return pricing::SpecialPrice{row.value(u"price").toDouble(), row.value(u"discount").toDouble(),
                                         row.value(u"markup").toDouble()};
        }
    }
    return std::nullopt;
}

Pricing::PartPrice Pricing::SetPriceEtc(const QString& productId, const QString& customerId, const QString& priority,
                                        const QString& today) {
    pricing::PriceInputs in;
    in.specialsExist = m_runner.getData1(QStringLiteral("select count(*) as count from CustProdX")).toLongLong() > 0;

    const core::Rows customer = m_runner.getData(
        QStringLiteral("select Code, markup, discmarkup from Customer where customerid = ? limit 1"), {customerId});
    // Without a customer row the defaults stay, so price code "1" picks Price1. A row that is
    // found replaces the code even when its own is blank.
    if (!customer.isEmpty()) {
        in.customer.priceCode = customer.first().value(u"code");
        in.customer.markup = customer.first().value(u"markup").toDouble();
        in.customer.markupKind = int(customer.first().value(u"discmarkup").toDouble());
    }

    const core::Rows charge = m_runner.getData(
        QStringLiteral("select charge_p from Code where type = 'Priority Code' and CodeID = ? limit 1"), {priority});
    // No row and a row with an empty flag differ: the first passes nullopt and lets special prices
    // apply, the second does not.
    in.specialPricing = pricing::specialPricingApplies(
        charge.isEmpty() ? std::nullopt : std::optional<QString>(charge.first().value(u"charge_p")));

    const core::Rows products = m_runner.getData(
        QStringLiteral("select Cost, Descrip, costcentre, Price1, Price2, Price3, Price4, Price5, ProdType, "
                       "ProdSubTyp, spare from Product where ProductID = ? limit 1"),
        {productId});
    // An unknown product becomes an empty row rather than an error.
    const core::Row product = products.isEmpty() ? core::Row() : products.first();
    const QString listColumn = pricing::priceColumn(in.customer.priceCode);
    // A price code outside 1 to 5 has no column, and the list price is then 0.
    in.listPrice = listColumn.isEmpty() ? 0 : product.value(listColumn).toDouble();
    in.cost = product.value(u"cost").toDouble();

    if (in.specialPricing && in.specialsExist)
        in.special = specialPrice(customerId, productId, product, today);
    const pricing::Priced priced = pricing::price(in);
    return {priced.price, in.cost, product.value(u"descrip"), priced.discount, product.value(u"costcentre")};
}

Pricing::OrderRef Pricing::GetOrderRef(const QString& supplier, const QString& userName,
                                       const QString& currentReference) {
    // The reference that sorts first is taken, which need not be the one made first. Using it
    // again puts the supplier's lines under one reference.
    const QString earliest = m_runner.getData1(
        QStringLiteral("select OrderRef from SevDetl where Supplier = ? and OrderRef is not null and OrderRef <> '' "
                       "order by OrderRef limit 1"),
        {supplier});
    if (!earliest.isEmpty())
        return {earliest, std::nullopt};
    if (!currentReference.isEmpty())
        return {currentReference, std::nullopt};
    const QString next = m_runner.getData1(QStringLiteral("select NextOrder from NextOrder limit 1"));
    // With user name "ann" and a stored number 57 the reference is "ann57" and miNextOrder is 57.
    // Asking again before the stored number is advanced gives the same reference.
    return {userName + next, next.toLongLong()};
}

} // namespace dbLayer
