#pragma once

#include "core/row.h"
#include "dbLayer/pricerules.h"

#include <QString>

#include <optional>

namespace dbLayer {

class Runner;

// The offline price of a part line and its purchase-order reference. Reads throw db::Error.
class Pricing {
public:
    explicit Pricing(Runner& runner) : m_runner(runner) {}

    struct PartPrice {
        double price = 0; // before discount
        double cost = 0;
        QString description;
        double discount = 0;
        QString costCentre;
    };
    // The product's price for the job's customer and priority. today (yyyy-mm-dd) decides which
    // special prices have expired.
    PartPrice SetPriceEtc(const QString& productId, const QString& customerId, const QString& priority,
                          const QString& today);

    static double PriceCalculate(double price, double discount) { return pricing::PriceCalculate(price, discount); }
    static double partTotal(double quantity, double price) { return pricing::partTotal(quantity, price); }

    struct OrderRef {
        QString reference;
        // Set when a new reference was made from the next order number (0 when none is stored): the
        // number that the part line's save advances.
        std::optional<qint64> miNextOrder;
    };
    // The supplier's earliest order reference on any part line; else, when the line has none yet,
    // a new one: the user's name followed by the next order number; else the line's own.
    OrderRef GetOrderRef(const QString& supplier, const QString& userName, const QString& currentReference);

private:
    std::optional<pricing::SpecialPrice> specialPrice(const QString& customerId, const QString& productId,
                                                      const core::Row& product, const QString& today);
    Runner& m_runner;
};

} // namespace dbLayer
