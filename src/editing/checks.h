#pragma once

#include <QString>

// The checks every Save makes of the values it writes, before anything is sent or stored: a date that
// is neither empty nor valid, or an amount that is not a number, is refused with the save's own message
// and never written as garbage or blanked.
namespace editing {

inline const QString invalidDateText = QStringLiteral("Please enter valid date");

enum class DateEntry { Empty, Valid, Invalid };
// A date as its field shows it (dd-Mon-yyyy); "" and the placeholder "Select Date" count as empty.
DateEntry dateEntry(const QString& shown);
// An amount as typed: empty, ".00" and any number pass; other text does not.
bool amountEntryOk(const QString& typed);

} // namespace editing
