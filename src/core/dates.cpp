/*
 * Converts dates between their text forms by splitting on hyphens and joining the parts in another
 * order; the conversions themselves do not check that the day exists. Storage texts pass through
 * datePart() and hoursMinutes(), display texts through splitDisplay(). Typed day-first texts go
 * through dayFirstDate(), which applies the pattern and then the calendar. "Today" is read from
 * the Clock passed in.
 */
#include "core/dates.h"

#include <algorithm>
#include <array>
#include <optional>

namespace core {

namespace {

// Fixed English abbreviations, whatever the locale. The list counts from 0, so monthName() takes
// one off and monthNumber() adds one.
const std::array<QString, 12>& monthNames() {
    static const std::array<QString, 12> names{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                               QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                               QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                               QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return names;
}

QString twoDigits(const QString& number) {
    return number.size() < 2 ? number.rightJustified(2, u'0') : number;
}

// The date of a storage value: a longer text counts only up to its time part.
QString datePart(const QString& storage) {
    // Ten characters are a full yyyy-MM-dd, so a text up to that length has no time part to cut.
    if (storage.size() <= 10) {
        return storage;
    }
    qsizetype end = storage.indexOf(u'T');
    const qsizetype blank = storage.indexOf(u' ');
    // Whichever of "T" and blank comes first ends the date; with neither, the whole text is kept.
    if (end < 0 || (blank >= 0 && blank < end)) {
        end = blank;
    }
    return end < 0 ? storage : storage.left(end);
}

// Hours and minutes of a storage date-time; "" when it has no time part.
QString hoursMinutes(const QString& storage) {
    // Only "T" marks a time here: 2024-03-05T09:07:00 has it at index 10, and the five characters
    // after it are 09:07.
    const qsizetype t = storage.indexOf(u'T');
    return t < 0 ? QString() : storage.mid(t + 1, 5);
}

// Day, month and year of a display date, or nothing when the text is not three hyphen-joined parts.
struct DisplayParts {
    QString day;
    QString month; // two digits, or "" for an unknown abbreviation
    QString year;
};

std::optional<DisplayParts> splitDisplay(const QString& display) {
    const QStringList parts = display.split(u'-');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    // An unknown month does not fail the split but leaves the month empty, so dateFormatYYMMDD()
    // turns 05-Foo-2024 into 2024--05.
    return DisplayParts{parts[0], monthNumber(parts[1]), parts[2]};
}

} // namespace

QString monthName(int month) {
    return month >= 1 && month <= 12 ? monthNames()[month - 1] : QString();
}

QString monthNumber(QStringView name) {
    for (int i = 0; i < 12; ++i) {
        if (monthNames()[i] == name) {
            return QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'));
        }
    }
    return {};
}

QString displayDate(QDate date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QChar(u'0'))
        .arg(monthName(date.month()))
        .arg(date.year(), 4, 10, QChar(u'0'));
}

QString dateFormat(const QString& storage) {
    const QStringList parts = datePart(storage).split(u'-');
    if (parts.size() != 3) {
        return storage;
    }
    // A changed task or assignment is sent with its dates day first, and a server may keep them so: read
    // back, such a date is shown as the day it names, never as "2026-Dec-26".
    if (parts[0].size() <= 2 && parts[2].size() == 4) {
        return parts[0] + u'-' + monthName(parts[1].toInt()) + u'-' + parts[2];
    }
    // toInt() reads "03" as 3, which gives Mar. A month that is no number reads as 0, and its name
    // is then empty: 2024-xx-05 gives 05--2024.
    return parts[2] + u'-' + monthName(parts[1].toInt()) + u'-' + parts[0];
}

QString dateFormatminusYear(const QString& storage) {
    const QStringList parts = datePart(storage).split(u'-');
    if (parts.size() != 3) {
        return storage;
    }
    return parts[2] + u'-' + monthName(parts[1].toInt());
}

QString dateFormat2(const QString& zeroBasedMonth) {
    const QStringList parts = zeroBasedMonth.split(u'-');
    if (parts.size() != 3) {
        return zeroBasedMonth;
    }
    // The month counts from 0, so 2024-2-5 looks up month 3 and gives 05-Mar-2024.
    return twoDigits(parts[2]) + u'-' + monthName(parts[1].toInt() + 1) + u'-' + parts[0];
}

QString jobDateFormat(const QString& storage) {
    const QString time = hoursMinutes(storage);
    const QString date = dateFormat(storage);
    return time.isEmpty() ? date : date + QStringLiteral("  ") + time;
}

QString timeFormat(const QString& storage) {
    const QString time = hoursMinutes(storage);
    return time.isEmpty() ? QStringLiteral(" ") : QStringLiteral("  ") + time;
}

QString dateFormatminusEtime(const QString& storage) {
    // Without a "+", indexOf() gives -1 and left(-1) returns the whole text, so a text without a
    // zone needs no case of its own.
    const QString withoutZone = storage.left(storage.indexOf(u'+'));
    const qsizetype t = withoutZone.indexOf(u'T');
    if (t < 0) {
        return dateFormatDDMMYY2(withoutZone);
    }
    // The zone is dropped, not applied, and the seconds stay: 2024-03-05T09:07:00+01:00 gives
    // 05-03-2024, two blanks and 09:07:00.
    return dateFormatDDMMYY2(withoutZone.left(t)) + QStringLiteral("  ") + withoutZone.mid(t + 1);
}

QString dateFormatDDMMYY2(const QString& text) {
    QStringList parts = text.split(u'-');
    std::reverse(parts.begin(), parts.end());
    return parts.join(u'-');
}

QString dateFormatYYMMDD(const QString& display) {
    const auto parts = splitDisplay(display);
    return parts ? parts->year + u'-' + parts->month + u'-' + twoDigits(parts->day) : QString();
}

QString dateFormatDDMMYY(const QString& display) {
    const auto parts = splitDisplay(display);
    return parts ? parts->day + u'-' + parts->month + u'-' + parts->year : QString();
}

QString dateFormatDDMMYY1(const QString& display) {
    const auto parts = splitDisplay(display);
    return parts ? parts->day + u'/' + parts->month + u'/' + parts->year : QString();
}

QString dateFormatYYMMDDSort(const QString& storage) {
    if (storage.isEmpty()) {
        return {};
    }
    QString time = hoursMinutes(storage).remove(u':');
    if (time.isEmpty()) {
        time = QStringLiteral("0000");
    }
    // 2024-03-05T09:07:00 gives 20240305 and 0907. The keys sort rightly only while months and
    // days have two digits, since 2024-3-5 would give a shorter number.
    return datePart(storage).remove(u'-') + time;
}

QString datesort(const QString& dateTime) {
    if (dateTime.isEmpty()) {
        return {};
    }
    QString key = dateTime;
    // Seconds stay in this key: a full date-time gives 14 digits and a date alone 8, unlike the
    // even length of dateFormatYYMMDDSort().
    key.remove(u'-').remove(u'T').remove(u':');
    return key;
}

QString currentDate(const Clock& clock, bool onQuickTimeTab) {
    return onQuickTimeTab ? current_Date(clock) : displayDate(clock.now().date());
}

QString current_Date(const Clock& clock) {
    return clock.now().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString current_Date1(const Clock& clock) {
    return clock.now().date().toString(QStringLiteral("dd-MM-yyyy"));
}

int getHours(const QString& storage) {
    // The hour stands at indexes 11 and 12, so 13 characters are the least that hold it; text
    // there that is no number also gives 0.
    return storage.size() >= 13 ? storage.mid(11, 2).toInt() : 0;
}

int getMinute(const QString& storage) {
    return storage.size() >= 16 ? storage.mid(14, 2).toInt() : 0;
}

const QRegularExpression& ukDate() {
    // anchoredPattern() makes the whole text match, so a date with words after it fails. The \2
    // repeats the separator found first, so 05-03/2024 fails too.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(0?[1-9]|[12][0-9]|3[01])([./ -]{1})(0?[1-9]|1[012])\\2([1-9][0-9]{3})")));
    return pattern;
}

namespace {
// The one check behind validDate() and dayFirstToDisplay(). typedDay is written only on success
// and keeps the day's digits as typed, which the QDate would lose.
std::optional<QDate> dayFirstDate(const QString& dayFirst, QString* typedDay = nullptr) {
    const QRegularExpressionMatch match = ukDate().match(dayFirst);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Group 2 is the separator, so year, month and day are groups 4, 3 and 1. The pattern lets
    // 31-02-2024 through; isValid() is what turns it down.
    const QDate date(match.captured(4).toInt(), match.captured(3).toInt(), match.captured(1).toInt());
    if (!date.isValid()) {
        return std::nullopt;
    }
    if (typedDay) {
        *typedDay = match.captured(1);
    }
    return date;
}
} // namespace

bool validDate(const QString& dayFirst) {
    return dayFirstDate(dayFirst).has_value();
}

bool validDisplayDate(const QString& display) {
    // A text that is not three parts arrives as "", and an unknown month as 05--2024; neither
    // matches the pattern, so both are invalid.
    return validDate(dateFormatDDMMYY(display));
}

QString dayFirstToDisplay(const QString& dayFirst) {
    QString day;
    const auto date = dayFirstDate(dayFirst, &day);
    if (!date) {
        return {};
    }
    // The day is not padded and the separator becomes a hyphen: 5/3/2024 gives 5-Mar-2024.
    return day + u'-' + monthName(date->month()) + u'-' + QString::number(date->year());
}

} // namespace core
