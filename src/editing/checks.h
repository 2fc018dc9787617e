#pragma once

#include <QString>

#include <initializer_list>

// The checks every Save makes of the values it writes, before anything is sent or stored: a date that
// is neither empty nor valid, or an amount that is not a number, is refused with the save's own message
// and never written as garbage or blanked.
namespace editing {

inline const QString invalidDateText = QStringLiteral("Please enter valid date");
inline const QString invalidAmountText = QStringLiteral("Please enter valid amount");
// A record that must be someone's, saved with no employee chosen.
inline const QString noEmployeeText = QStringLiteral("You must select a employee ID");

enum class DateEntry { Empty, Valid, Invalid };
// A date as its field shows it (dd-Mon-yyyy); "" and the placeholder "Select Date" count as empty.
DateEntry dateEntry(const QString& shown);
// No date of a Save is typed and invalid: each is empty or a day that exists. Whatever else a form
// asks of its dates, this holds for every date a Save writes, online and offline.
bool datesPass(std::initializer_list<QString> shown);
// An amount as typed: empty, ".00" and digits with one point at most pass, a minus before them too;
// other text ("1,5", "1.2.3", "abc", "1e3") does not.
bool amountEntryOk(const QString& typed);
// Every amount of a Save passes.
bool amountsPass(std::initializer_list<QString> typed);

} // namespace editing
