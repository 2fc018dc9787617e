#pragma once

#include <QString>

// Amounts, prices, quantities, rates and durations are shown with two decimals, cut and never
// rounded. A computed number is first written without its binary noise, so that 15 x 8.20 shows
// 123.00 and not 122.99.
namespace core {

// The text of a computed number: rounded at the 8th decimal, trailing zeros dropped, never an
// exponent (1000000 gives "1000000", 0.1 + 0.2 gives "0.3"). "" for a value that is not finite.
QString numberText(double value);

// The text of a number brought to two decimals by cutting: "12" gives "12.00", "12.5" gives "12.50",
// "12.349" gives "12.34", "-2.999" gives "-2.99"; "" gives ".00" and "." gives "". A text in
// exponent form is read as its number first; any other text that is no number comes back unchanged.
QString converterPoint(const QString& number);

// A computed amount as it is shown and saved: converterPoint(numberText(value)).
QString amountText(double value);

} // namespace core
