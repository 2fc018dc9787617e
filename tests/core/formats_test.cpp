/*
 * Pins down how dates and amounts are turned into text, mostly through tables of an input and its
 * expected output. Plain text-to-text functions share one table type and one loop; those that need
 * a clock, a number or several results have loops of their own. Many rows hold odd or broken
 * input, so the tables also fix what happens when there is nothing sensible to convert.
 */
#include "core/amounts.h"
#include "core/dates.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace core;

namespace {

// The function pointer takes one text and returns one, so functions with a clock or a number do
// not fit this table.
struct TextCase {
    const char* name;
    QString (*convert)(const QString&);
    const char* in;
    const char* out;
};

void expectAll(std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) {
        // A failure is labelled with the call, such as dateFormat("2024-3-5"), since all rows fail
        // at the same line.
        SCOPED_TRACE(std::string(c.name) + "(\"" + c.in + "\")");
        // Comparing as std::string makes a null and an empty QString equal, so a test that cares
        // about null has to ask for it separately.
        EXPECT_EQ(c.convert(QString::fromUtf8(c.in)).toStdString(), std::string(c.out));
    }
}

} // namespace

// The day keeps the digits it came with in dateFormat, so 2024-3-5 gives 5-Mar-2024, and an offset
// such as +10:00 is dropped without shifting the time. A day-first date is recognised too.
// dateFormat2 counts months from zero and pads the day: 2024-2-5 is 05-Mar-2024 and month 11 is
// December.
TEST(Dates, StorageToScreenForms) {
    // timeFormat begins with two blanks before a time but returns a single blank when there is
    // none, even for empty input. dateFormatDDMMYY2 swaps the outer parts, so it turns 2024-03-05
    // into 05-03-2024 and back again.
    expectAll({
        {"dateFormat", dateFormat, "2024-03-05T09:07:00", "05-Mar-2024"},
        {"dateFormat", dateFormat, "2024-03-05", "05-Mar-2024"},
        {"dateFormat", dateFormat, "2024-3-5", "5-Mar-2024"},
        {"dateFormat", dateFormat, "2024-12-31T23:59:59+10:00", "31-Dec-2024"},
        {"dateFormat", dateFormat, "2024-03-05 09:07:00", "05-Mar-2024"},
        {"dateFormat", dateFormat, "", ""},
        {"dateFormat", dateFormat, "26-12-2026T12:00:00", "26-Dec-2026"},
        {"dateFormatminusYear", dateFormatminusYear, "2024-03-05T09:07:00", "05-Mar"},
        {"dateFormatminusYear", dateFormatminusYear, "", ""},
        {"dateFormat2", dateFormat2, "2024-2-5", "05-Mar-2024"},
        {"dateFormat2", dateFormat2, "2024-0-31", "31-Jan-2024"},
        {"dateFormat2", dateFormat2, "2024-11-25", "25-Dec-2024"},
        {"dateFormat2", dateFormat2, "", ""},
        {"jobDateFormat", jobDateFormat, "2024-03-05T09:07:00", "05-Mar-2024  09:07"},
        {"jobDateFormat", jobDateFormat, "2024-03-05", "05-Mar-2024"},
        {"jobDateFormat", jobDateFormat, "", ""},
        {"timeFormat", timeFormat, "2024-03-05T09:07:00", "  09:07"},
        {"timeFormat", timeFormat, "2024-03-05T00:00:00", "  00:00"},
        {"timeFormat", timeFormat, "2024-03-05", " "},
        {"timeFormat", timeFormat, "", " "},
        {"dateFormatminusEtime", dateFormatminusEtime, "2024-03-05T09:07:00+10:00", "05-03-2024  09:07:00"},
        {"dateFormatminusEtime", dateFormatminusEtime, "2024-03-05T09:07:00", "05-03-2024  09:07:00"},
        {"dateFormatminusEtime", dateFormatminusEtime, "", ""},
        {"dateFormatDDMMYY2", dateFormatDDMMYY2, "2024-03-05", "05-03-2024"},
        {"dateFormatDDMMYY2", dateFormatDDMMYY2, "05-03-2024", "2024-03-05"},
        {"dateFormatDDMMYY2", dateFormatDDMMYY2, "", ""},
    });
}

// Month names are matched with their case: mar and Mrz find no month and leave a gap, as in
// 2024--05. Only the year-first form pads the day, so 5-Mar-2024 becomes 2024-03-05 while
// 5-Dec-2024 becomes 5-12-2024. The prompt Select Date counts as no date there and gives an empty
// text.
TEST(Dates, DisplayToSavedForms) {
    expectAll({
        {"dateFormatYYMMDD", dateFormatYYMMDD, "05-Mar-2024", "2024-03-05"},
        {"dateFormatYYMMDD", dateFormatYYMMDD, "5-Mar-2024", "2024-03-05"},
        {"dateFormatYYMMDD", dateFormatYYMMDD, "05-mar-2024", "2024--05"},
        {"dateFormatYYMMDD", dateFormatYYMMDD, "Select Date", ""},
        {"dateFormatYYMMDD", dateFormatYYMMDD, "", ""},
        {"dateFormatDDMMYY", dateFormatDDMMYY, "05-Mar-2024", "05-03-2024"},
        {"dateFormatDDMMYY", dateFormatDDMMYY, "5-Dec-2024", "5-12-2024"},
        {"dateFormatDDMMYY", dateFormatDDMMYY, "05-Mrz-2024", "05--2024"},
        {"dateFormatDDMMYY", dateFormatDDMMYY, "", ""},
        {"dateFormatDDMMYY1", dateFormatDDMMYY1, "05-Mar-2024", "05/03/2024"},
        {"dateFormatDDMMYY1", dateFormatDDMMYY1, "", ""},
    });
}

TEST(Dates, SortKeysCompareAsNumbers) {
    EXPECT_EQ(dateFormatYYMMDDSort(QStringLiteral("2024-03-05T09:07:00")), QStringLiteral("202403050907"));
    // A date without a time gets 0000, which keeps every key at twelve digits; a shorter key would
    // sort as a smaller number whatever its date.
    EXPECT_EQ(dateFormatYYMMDDSort(QStringLiteral("2024-03-05")), QStringLiteral("202403050000"));
    EXPECT_EQ(dateFormatYYMMDDSort(QString()), QString());
    // Twelve digits do not fit into a 32-bit integer, hence the conversion to a long long.
    EXPECT_GT(dateFormatYYMMDDSort(QStringLiteral("2024-03-05T09:07:00")).toLongLong(),
              dateFormatYYMMDDSort(QStringLiteral("2024-03-04T23:59:00")).toLongLong());
    // This key carries the seconds as well and so has fourteen digits; the two kinds cannot be
    // compared with each other.
    EXPECT_EQ(datesort(QStringLiteral("2024-03-05T09:07:00")), QStringLiteral("20240305090700"));
    EXPECT_TRUE(datesort(QString()).isNull());
}

// A missing time reads as hour 0 and minute 0, the same as midnight, so a caller cannot tell the
// two apart by these results.
TEST(Dates, HoursAndMinutesOfADateTime) {
    struct Case {
        const char* in;
        int hour;
        int minute;
    };
    for (const Case& c : {Case{"2024-03-05T09:07:00", 9, 7}, Case{"2024-03-05T23:59:00", 23, 59},
                          Case{"2024-03-05T00:00:00", 0, 0}, Case{"2024-03-05", 0, 0}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(getHours(QString::fromUtf8(c.in)), c.hour);
        EXPECT_EQ(getMinute(QString::fromUtf8(c.in)), c.minute);
    }
}

TEST(Dates, TodayComesFromTheClockInEachForm) {
    ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(currentDate(clock, false), QStringLiteral("05-Mar-2024"));
    EXPECT_EQ(currentDate(clock, true), QStringLiteral("2024-03-05"));
    EXPECT_EQ(current_Date(clock), QStringLiteral("2024-03-05"));
    EXPECT_EQ(current_Date1(clock), QStringLiteral("05-03-2024"));
    // One second past 23:59:59 is the next day, which shows that the date is read from the clock
    // at each call.
    clock.advanceSecs(1);
    EXPECT_EQ(currentDate(clock, false), QStringLiteral("06-Mar-2024"));
}

// The pattern checks only the form: day up to 31, month up to 12, the same separator twice and a
// four-digit year. Whether the day exists is decided afterwards, so 31-02-2024 matches but is not
// valid. 29 February passes in 2000, which is divisible by 400, and fails in 1900. The trailing
// line break has to be refused, though a plain dollar anchor would let it through.
TEST(Dates, TypedDatePatternAndRealDays) {
    struct Case {
        const char* typed;
        bool matchesPattern;
        bool valid;
    };
    for (const Case& c : {
             Case{"05-03-2024", true, true},
             Case{"1.2.2024", true, true},
             Case{"1 2 2024", true, true},
             Case{"29/02/2024", true, true},
             Case{"31-02-2024", true, false},
             Case{"29-02-2023", true, false},
             Case{"31-04-2024", true, false},
             Case{"29-02-2000", true, true},
             Case{"29-02-1900", true, false},
             Case{"00-03-2024", false, false},
             Case{"05-13-2024", false, false},
             Case{"32-01-2024", false, false},
             Case{"1-2/2024", false, false},
             Case{"01-02-24", false, false},
             Case{"05-03-0999", false, false},
             Case{"05-03-2024\n", false, false},
         }) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ukDate().match(QString::fromUtf8(c.typed)).hasMatch(), c.matchesPattern);
        EXPECT_EQ(validDate(QString::fromUtf8(c.typed)), c.valid);
    }
}

// The typed day is not padded, so 5.12.2024 gives 5-Dec-2024, whereas displayDate writes 09 for
// the ninth. An impossible day gives an empty text, not a neighbouring date.
TEST(Dates, ValidTypedDateBecomesDisplayForm) {
    EXPECT_EQ(dayFirstToDisplay(QStringLiteral("05-03-2024")), QStringLiteral("05-Mar-2024"));
    EXPECT_EQ(dayFirstToDisplay(QStringLiteral("5.12.2024")), QStringLiteral("5-Dec-2024"));
    EXPECT_EQ(dayFirstToDisplay(QStringLiteral("31-02-2024")), QString());
    EXPECT_TRUE(validDisplayDate(QStringLiteral("29-Feb-2024")));
    EXPECT_FALSE(validDisplayDate(QStringLiteral("31-Feb-2024")));
    EXPECT_FALSE(validDisplayDate(QStringLiteral("05-mar-2024")));
    EXPECT_FALSE(validDisplayDate(QStringLiteral("Select Date")));
    EXPECT_EQ(displayDate(QDate(2024, 3, 9)), QStringLiteral("09-Mar-2024"));
}

TEST(Amounts, CutToTwoDecimalsNeverRounded) {
    expectAll({
        {"converterPoint", converterPoint, "12", "12.00"},
        {"converterPoint", converterPoint, "7", "7.00"},
        {"converterPoint", converterPoint, "12.5", "12.50"},
        {"converterPoint", converterPoint, "7.10", "7.10"},
        {"converterPoint", converterPoint, "12.34", "12.34"},
        {"converterPoint", converterPoint, "12.", "12."},
        {"converterPoint", converterPoint, "12.349", "12.34"},
        {"converterPoint", converterPoint, "0.999", "0.99"},
        {"converterPoint", converterPoint, "2.999", "2.99"},
        {"converterPoint", converterPoint, "-2.999", "-2.99"},
        {"converterPoint", converterPoint, "-1.239", "-1.23"},
        {"converterPoint", converterPoint, "-12.5", "-12.50"},
        {"converterPoint", converterPoint, "0.30000000000000004", "0.30"},
        {"converterPoint", converterPoint, "1e+06", "1000000.00"},
        {"converterPoint", converterPoint, "", ".00"},
        {"converterPoint", converterPoint, ".", ""},
        {"converterPoint", converterPoint, "7..5", "7..5"},
        {"converterPoint", converterPoint, "1.2.3", "1.2.3"},
        {"converterPoint", converterPoint, "1,5", "1,5"},
        {"converterPoint", converterPoint, "abc", "abc"},
    });
}

// Noise is removed before the cut. 15 * 8.20 is stored slightly below 123, and cutting it directly
// would give 122.99; numberText first makes it 123, and the amount is then 123.00. Eight decimals
// survive, so 2.0 / 3.0 reads 0.66666667 and is cut to 0.66. A tiny negative value becomes 0
// without a minus sign, and a value that is not a number gives an empty text.
TEST(Amounts, ComputedNumbersLoseTheirBinaryNoiseButAreStillCut) {
    struct Case {
        double value;
        const char* text;
        const char* amount;
    };
    for (const Case& c : {
             Case{15 * 8.20, "123", "123.00"},         // 122.99999999999999 in binary
             Case{0.1 * 3, "0.3", "0.30"},             // 0.30000000000000004
             Case{1.15 * 100, "115", "115.00"},        // 114.99999999999999
             Case{3 * 1.1, "3.3", "3.30"},             // 3.3000000000000003
             Case{1000000.0, "1000000", "1000000.00"}, // QString::number writes 1e+06
             Case{123456789.0, "123456789", "123456789.00"},
             Case{2.0 / 3.0, "0.66666667", "0.66"}, // a real third digit is cut, not rounded
             Case{12.349, "12.349", "12.34"},
             Case{-2.999, "-2.999", "-2.99"},
             Case{-0.0001 * 1e-6, "0", "0.00"},
             Case{0.00000001, "0.00000001", "0.00"},
             Case{std::nan(""), "", ".00"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value).toStdString(), c.text);
        EXPECT_EQ(amountText(c.value).toStdString(), c.amount);
    }
}
