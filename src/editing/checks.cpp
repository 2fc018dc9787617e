#include "editing/checks.h"

#include "core/dates.h"

namespace editing {

DateEntry dateEntry(const QString& shown) {
    const QString text = shown.trimmed();
    if (text.isEmpty() || text == u"Select Date")
        return DateEntry::Empty;
    return core::validDisplayDate(text) ? DateEntry::Valid : DateEntry::Invalid;
}

bool amountEntryOk(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

} // namespace editing
