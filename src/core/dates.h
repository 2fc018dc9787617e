#pragma once

#include "core/clock.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>

// The text forms of dates and times. Dates travel as text between the server, the local database
// and the screens in four forms:
//   display    05-Mar-2024          what every date field and list column shows
//   storage    2024-03-05           what the server and the local database hold; a date-time adds
//              2024-03-05T09:07:00  "T" and the time, sometimes followed by a zone beginning "+"
//   day-first  05-03-2024           what a typed date is checked in; some saves write it
//   slash      05/03/2024           the date of a hazard assessment as the server takes it
// Every helper takes text and gives text, keeps no state, and gives an empty (or blank) result
// for an empty text. Malformed input never fails: it gives a best-effort or empty text.
namespace core {

// "Jan" to "Dec" for 1 to 12; "" for any other number.
QString monthName(int month);
// "01" to "12" for an abbreviation matched exactly, case included; "" when none matches.
QString monthNumber(QStringView name);
// A date in display form: two-digit day, English month abbreviation, four-digit year.
QString displayDate(QDate date);

// Storage date or date-time to display form; the day is written as it comes (2024-3-5 gives 5-Mar-2024).
// A date kept day first (26-12-2026) is read as such.
QString dateFormat(const QString& storage);
// Storage date or date-time to day and month abbreviation (05-Mar).
QString dateFormatminusYear(const QString& storage);
// Year, 0-based month and day as a clock gives them (2024-2-5) to display form (05-Mar-2024).
QString dateFormat2(const QString& zeroBasedMonth);
// Storage date-time to display form, two blanks, hours:minutes.
QString jobDateFormat(const QString& storage);
// Storage date-time to two blanks and hours:minutes; one blank when there is no time.
QString timeFormat(const QString& storage);
// Storage date-time, with or without a "+" zone, to day-first date, two blanks and the time as it comes.
QString dateFormatminusEtime(const QString& storage);
// The hyphen-joined parts in reverse order: 2024-03-05 gives 05-03-2024 and back.
QString dateFormatDDMMYY2(const QString& text);
// Display form to storage date, the day padded to two digits; an unknown month leaves the month empty.
QString dateFormatYYMMDD(const QString& display);
// Display form to day-first form, the day as it comes.
QString dateFormatDDMMYY(const QString& display);
// Display form to slash form, the day as it comes.
QString dateFormatDDMMYY1(const QString& display);
// Storage date-time to a 12-digit key (yyyyMMddhhmm) that sorts as a number; a date alone sorts at midnight.
QString dateFormatYYMMDDSort(const QString& storage);
// The text without its "-", "T" and ":"; a null text (no key) for an empty one.
QString datesort(const QString& dateTime);

// Today in display form, or in storage form while the QuickTime tab is open.
QString currentDate(const Clock& clock, bool onQuickTimeTab);
// Today in storage form.
QString current_Date(const Clock& clock);
// Today in day-first form.
QString current_Date1(const Clock& clock);

// The hour (characters 12 and 13) and minute (15 and 16) of a storage date-time; 0 when too short.
int getHours(const QString& storage);
int getMinute(const QString& storage);

// The pattern a typed day-first date must match: day 1-31, one of ". / -" or a blank, month 1-12,
// the same separator, a year 1000-9999. It does not look at the length of the month.
const QRegularExpression& ukDate();
// A day-first text that matches the pattern and names a day that exists (31-02-2024 does not).
bool validDate(const QString& dayFirst);
// The same check for a field's display text, as a save makes it before writing the date.
bool validDisplayDate(const QString& display);
// A valid day-first text in display form (05-03-2024 gives 05-Mar-2024); "" when it is not valid.
QString dayFirstToDisplay(const QString& dayFirst);

} // namespace core
