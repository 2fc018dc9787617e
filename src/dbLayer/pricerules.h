#pragma once

#include <QString>

#include <optional>

// The part pricing rules that the device applies offline as the server does online. Pure
// functions; the Pricing topic reads their inputs.
namespace dbLayer::pricing {

// A customer's pricing terms from its customer row; a customer without a row has these.
struct CustomerTerms {
    QString priceCode = QStringLiteral("1"); // which of the product's five list prices applies
    double markup = 0;                       // a percentage
    int markupKind = 0;                      // 1: a discount on the list price; 2: added to cost
};

// A special price of the customer for the product or for its class of products.
struct SpecialPrice {
    double price = 0; // a fixed price; 0 for none
    double discount = 0;
    double markup = 0; // a percentage added to cost
};

struct Priced {
    double price = 0; // the unit price before discount
    double discount = 0;
};

struct PriceInputs {
    double listPrice = 0;
    double cost = 0;
    bool specialPricing = false; // the job's priority lets special prices apply
    bool specialsExist = false;  // any special price is stored at all
    std::optional<SpecialPrice> special;
    CustomerTerms customer;
};

Priced price(const PriceInputs& in);

// Whether a priority's parts charging flag lets special prices apply: a priority without a row,
// and one whose flag is "true" or "false", do.
bool specialPricingApplies(const std::optional<QString>& chargeParts);

// The product's list price column for a price code, "" when the code names none.
QString priceColumn(QStringView priceCode);

double PriceCalculate(double price, double discount);
double partTotal(double quantity, double price);

} // namespace dbLayer::pricing
