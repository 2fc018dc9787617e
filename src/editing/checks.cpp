#include "editing/checks.h"

#include "core/dates.h"

#include <QRegularExpression>

#include <algorithm>

namespace editing {

DateEntry dateEntry(const QString& shown) {
    const QString text = shown.trimmed();
    if (text.isEmpty() || text == u"Select Date")
        return DateEntry::Empty;
    return core::validDisplayDate(text) ? DateEntry::Valid : DateEntry::Invalid;
}

bool datesPass(std::initializer_list<QString> shown) {
    return std::ranges::none_of(shown, [](const QString& date) { return dateEntry(date) == DateEntry::Invalid; });
}

bool amountEntryOk(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    // Digits with one point at most, as a technician types an amount; a loaded credit keeps its sign.
    // A number the reader would also take in another form ("1e3", "+5", "inf") is no amount typed.
    static const QRegularExpression amount(QStringLiteral("^-?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    return amount.match(text).hasMatch();
}

bool amountsPass(std::initializer_list<QString> typed) {
    return std::ranges::all_of(typed, amountEntryOk);
}

} // namespace editing
