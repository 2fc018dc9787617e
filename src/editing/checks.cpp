#include "editing/checks.h"

#include "core/dates.h"

#include <algorithm>
#include <cmath>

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
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

bool amountsPass(std::initializer_list<QString> typed) {
    return std::ranges::all_of(typed, amountEntryOk);
}

} // namespace editing
