/*
 * Drives the calendar widget as a user would, by taps and keys, and reads the result from its
 * signals, its shown month and the rectangles of its days. Each test builds its own DatePicker on
 * a clock fixed at 5 March 2024, so the month it opens on does not depend on the day the tests
 * run.
 */
#include "DatePicker/datepicker.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using datepicker::DatePicker;

namespace {

const core::ManualClock fifthOfMarch(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));

void tap(QWidget* widget, QPoint where) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, where);
}

QToolButton* arrow(DatePicker& calendar, const char* name) {
    return calendar.findChild<QToolButton*>(QString::fromUtf8(name));
}

} // namespace

TEST(Calendar, MonthsHaveTheirDaysAndWeeksBeginOnMonday) {
    struct Case {
        int month;
        int year;
        int days;
    };
    DatePicker calendar(nullptr, fifthOfMarch);
    // The century years tell the full leap year rule from the short one: 2000 divides by 400 and
    // has 29 days, while 2100 and 1900 divide by 100 alone and have 28.
    for (const Case& c : {Case{2, 2024, 29}, Case{2, 2000, 29}, Case{2, 2100, 28}, Case{2, 1900, 28}, Case{4, 2024, 30},
                          Case{12, 2024, 31}}) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        calendar.setDatum(1, c.month, c.year);
        EXPECT_FALSE(calendar.dayRect(c.days).isEmpty());
        // A day the month lacks gives an empty rectangle, which is how the length of the month is
        // read here.
        EXPECT_TRUE(calendar.dayRect(c.days + 1).isEmpty());
    }
    // September 2024 begins on a Sunday: the 1st alone at the end of the first row, six rows in all.
    calendar.setDatum(1, 9, 2024);
    const QRect first = calendar.dayRect(1);
    const QRect second = calendar.dayRect(2);
    EXPECT_EQ(second.top(), first.bottom() + 1);
    // Sunday is the seventh column, six cell widths to the right of Monday the 2nd.
    EXPECT_EQ(first.left(), second.left() + 6 * second.width());
    // Six blank cells come before the 1st, so the 30th is cell 36, the first of the sixth row and
    // five rows below the 1st.
    EXPECT_EQ(calendar.dayRect(30).top(), first.top() + 5 * first.height());
    EXPECT_TRUE(calendar.rect().contains(calendar.dayRect(30)));
}

TEST(Calendar, ArrowsStepAcrossTheYearAndTheMonthShownStays) {
    DatePicker calendar(nullptr, fifthOfMarch);
    EXPECT_EQ(calendar.shownMonth(), 3);
    // No arrow has been used yet, so this date still moves the calendar from March to January.
    calendar.setDatum(15, 1, 2025);
    EXPECT_EQ(calendar.shownMonth(), 1);
    tap(arrow(calendar, "previousMonth"), {10, 10});
    EXPECT_EQ(std::pair(calendar.shownMonth(), calendar.shownYear()), std::pair(12, 2024));
    tap(arrow(calendar, "nextMonth"), {10, 10});
    tap(arrow(calendar, "nextMonth"), {10, 10});
    EXPECT_EQ(std::pair(calendar.shownMonth(), calendar.shownYear()), std::pair(2, 2025));
    calendar.setDatum(1, 7, 2030); // once a month was chosen, marking a date does not move the calendar
    EXPECT_EQ(calendar.shownMonth(), 2);
    calendar.setLang(QStringLiteral("de"));
    EXPECT_EQ(calendar.accessibleDescription(), QStringLiteral("Februar 2025"));
}

TEST(Calendar, ATapOnADayPicksItInDisplayForm) {
    DatePicker calendar(nullptr, fifthOfMarch);
    QSignalSpy selected(&calendar, &DatePicker::selected);
    tap(&calendar, calendar.dayRect(9).center());
    tap(&calendar, calendar.dayRect(10).center());
    ASSERT_EQ(selected.count(), 2);
    EXPECT_EQ(selected[0][0].toString(), QStringLiteral("09-Mar-2024"));
    EXPECT_EQ(selected[1][0].toString(), QStringLiteral("10-Mar-2024"));
    EXPECT_EQ(calendar.getDatum(), QStringLiteral("10-Mar-2024"));

    // A finger that slides from one day to another picks neither.
    QTest::mousePress(&calendar, Qt::LeftButton, Qt::NoModifier, calendar.dayRect(11).center());
    // Press and release fall on different days; the tap that follows lands in the corner, away
    // from the days. The count therefore stays at two.
    QTest::mouseRelease(&calendar, Qt::LeftButton, Qt::NoModifier, calendar.dayRect(12).center());
    tap(&calendar, calendar.rect().topLeft() + QPoint(2, 2));
    EXPECT_EQ(selected.count(), 2);
}

TEST(Calendar, TheKeyboardWalksAcrossMonthsAndPicks) {
    DatePicker calendar(nullptr, fifthOfMarch);
    QSignalSpy selected(&calendar, &DatePicker::selected);
    QSignalSpy dismissed(&calendar, &DatePicker::dismissed);
    calendar.setDatum(31, 1, 2024);
    // From 31 January one day on is 1 February, so the shown month follows the marked day.
    QTest::keyClick(&calendar, Qt::Key_Right);
    EXPECT_EQ(calendar.shownMonth(), 2);
    QTest::keyClick(&calendar, Qt::Key_PageDown); // 1 February to 1 March
    // Down adds a week: 1 March becomes 8 March, the date Return then picks.
    QTest::keyClick(&calendar, Qt::Key_Down);
    QTest::keyClick(&calendar, Qt::Key_Return);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toString(), QStringLiteral("08-Mar-2024"));
    QTest::keyClick(&calendar, Qt::Key_Escape);
    EXPECT_EQ(dismissed.count(), 1);
}
