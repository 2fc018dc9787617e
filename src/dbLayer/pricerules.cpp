/*
 * Works out a part's unit price and discount from values already read, without touching the
 * database. A special price row is tried first, then the customer's own markup, then the plain
 * list price. The discount is returned beside the price, not taken off it; PriceCalculate does
 * that as a separate step.
 */
#include "dbLayer/pricerules.h"

#include <QStringList>

namespace dbLayer::pricing {

namespace {

// A cost of 80 with a markup of 25 gives 1.25 * 80 = 100.
double withMarkup(double cost, double markup) {
    return (1 + markup / 100) * cost;
}

// The price of a line that has a special price row; discount starts as the row's discount.
Priced specialRowPrice(const PriceInputs& in, const SpecialPrice& row) {
    Priced out{in.listPrice, row.discount};
    if (row.price != 0) {
        out.price = row.price;
        // The row's own discount wins. With a fixed price of 40, no row discount and a customer
        // markup of 5, the result is 40 at 5% off.
        if (in.customer.markup != 0 && out.discount == 0)
            out.discount = in.customer.markup;
    } else if (out.discount == 0 && row.markup != 0) {
        // Cost plus markup replaces the list price only when the row has neither a fixed price nor
        // a discount.
        out.price = withMarkup(in.cost, row.markup);
        if (in.customer.markupKind == 1 && in.customer.markup != 0)
            out.discount = in.customer.markup;
    }
    return out;
}

} // namespace

Priced price(const PriceInputs& in) {
    const Priced list{in.listPrice, 0};
    if (!in.specialPricing || !in.specialsExist)
        return list;
    // Once a special row is found, the customer's cost markup of kind 2 is no longer applied.
    if (in.special)
        return specialRowPrice(in, *in.special);
    if (in.customer.markup == 0)
        return list;
    if (in.customer.markupKind == 2)
        return {withMarkup(in.cost, in.customer.markup), 0};
    if (in.customer.markupKind == 1)
        return {in.listPrice, in.customer.markup};
    return list;
}

bool specialPricingApplies(const std::optional<QString>& chargeParts) {
    return !chargeParts || *chargeParts == u"true" || *chargeParts == u"false";
}

QString priceColumn(QStringView priceCode) {
    static const QStringList codes{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                   QStringLiteral("5")};
    return codes.contains(priceCode) ? QStringLiteral("Price") + priceCode.toString() : QString();
}

// A price of 200 at a discount of 10 gives 200 * 0.9 = 180.
double PriceCalculate(double price, double discount) {
    return price * (1 - discount / 100);
}

double partTotal(double quantity, double price) {
    return quantity * price;
}

} // namespace dbLayer::pricing
