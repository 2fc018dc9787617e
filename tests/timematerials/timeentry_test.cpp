/*
 * Checks the rules that turn a time entry into list text and into the fields a save sends, plus
 * one habit of the form's hours box. The rules are plain functions called with literal values, so
 * those tests need neither server nor window. Amounts are cut to two decimals for display but sent
 * in full, and dates are turned from numeric to named months and back again.
 */
#include "screenfixture.h"
#include "timematerials/recordlist.h"
#include "timematerials/timeentry.h"
#include "timematerials/timepage.h"

#include <QLineEdit>
#include <QTest>

namespace te = timematerials::timeentry;

TEST(TimeEntryRules, TheListShowsDatesAndCutAmounts) {
    // Amounts are cut, not rounded: 1.239 becomes 1.23 where rounding would give 1.24. An empty
    // amount counts as zero and shows as .00, with no digit before the point. The keys come in
    // lower case and go out under the grid's column names.
    const core::Row shown = te::listRow(tmtest::row({{"seq", "7"},
                                                     {"date", "05-03-2024"},
                                                     {"hours", "1.239"},
                                                     {"bill", ""},
                                                     {"rate", "95.5"},
                                                     {"total", "118.3245"}}));
    EXPECT_EQ(shown.value(u"Seq"), u"7");
    EXPECT_EQ(shown.value(u"Date"), u"05-Mar-2024") << "the device's day-first date";
    EXPECT_EQ(shown.value(u"Hours"), u"1.23");
    EXPECT_EQ(shown.value(u"Bill"), u".00");
    EXPECT_EQ(shown.value(u"Rate"), u"95.50");
    EXPECT_EQ(shown.value(u"Total"), u"118.32");
    EXPECT_EQ(te::listRow(tmtest::row({{"hours", "01.50"}})).value(u"Hours"), u"1.50") << "as the device works it out";
    EXPECT_EQ(te::listRow(tmtest::row({{"hours", "1.5"}})).value(u"Hours"), u"1.50") << "as the server stores it";
    EXPECT_EQ(te::displayDate(QStringLiteral("2024-03-05T00:00:00")), u"05-Mar-2024");
    EXPECT_EQ(te::displayDate({}), QString());
}

TEST(TimeEntryRules, HiddenPricesGoByTheColumnsName) {
    const core::Layout layout{{QStringLiteral("Employee"), QStringLiteral("True"), 1},
                              {QStringLiteral("Rate -Hourly"), QStringLiteral("True"), 2},
                              {QStringLiteral("TOTAL"), QStringLiteral("true"), 3}};
    EXPECT_EQ(timematerials::withoutColumns(layout, {}).size(), 3);
    // Letter case is ignored, so total hides TOTAL, and Rate hides Rate -Hourly although the
    // column's title goes on after the name.
    const core::Layout hidden =
        timematerials::withoutColumns(layout, {QStringLiteral("Rate"), QStringLiteral("total")});
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(hidden.first().column, u"Employee");
}

TEST(TimeEntryRules, SavesWriteTheirFieldsInOrder) {
    // The values go in by position, so a member moved in Entry or Owner would shift them. The
    // total is 1.5 hours at 0.125, which is 0.1875; a rate of three decimals shows whether it gets
    // cut on the way out.
    te::Entry e{"TECH1", "05-Mar-2024", "08:30", "10:00", "1.5", "1.5", "0.125", "0.1875", "NORMAL", "CC1", "x", 12};
    te::Owner o{{records::JobId{10412}, records::StageSeq{3}, {}}, 2, 0, "GST", "10", "51.5", "-0.1"};
    const remote::FieldList added = te::newFields(e, o);
    QStringList names;
    for (const auto& [column, value] : added.fields())
        names << column;
    // The order is part of what is checked, as is the mixed case of the names. A new entry sends
    // 24 fields, an edit 20.
    EXPECT_EQ(names.join(u','), u"employeeid,hours,start,finish,bill,date,account,rate,total,taxcode,taxrate,"
                                "servcardid,Type,stageseq,varseq,Cost,Stage,Varno,tscomment,lat_s,long_s,lat_e,"
                                "esiseq,long_e");
    // The named month shown on the form goes back to digits, day first.
    EXPECT_EQ(added.value(u"date"), u"05-03-2024");
    EXPECT_EQ(added.value(u"rate"), u"0.125") << "the full rate, not as shown";
    EXPECT_EQ(added.value(u"lat_e"), u"51.5");
    EXPECT_EQ(added.value(u"stageseq"), u"3");
    EXPECT_EQ(added.value(u"Cost"), u"0");

    const remote::FieldList edited = te::editFields(e, o);
    EXPECT_EQ(edited.size(), 20);
    EXPECT_EQ(edited.fields()[17].first, u"esiseq");
    EXPECT_EQ(edited.value(u"lat_s"), QString()) << "an edit keeps where the entry was made";
    e.date.clear();
    // An entry without a date sends an empty one; no other date is put in its place.
    EXPECT_EQ(te::editFields(e, o).value(u"date"), QString());
}

TEST(TimeEntryRules, TypedAmountsAndFallbacks) {
    EXPECT_EQ(te::typedTotal(QStringLiteral("2"), QStringLiteral("55.5")), u"111.00");
    // 1.5 times 33.333 is 49.9995, cut to 49.99 where rounding would give 50.00. A lone point is
    // no number and gives an empty total, not zero.
    EXPECT_EQ(te::typedTotal(QStringLiteral("1.5"), QStringLiteral("33.333")), u"49.99");
    EXPECT_EQ(te::typedTotal(QStringLiteral("."), QStringLiteral("3")), QString());
    // The first candidate that is not empty wins, in the order given: here the first is empty, so
    // B is taken before C and D.
    EXPECT_EQ(te::costCentre({}, QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")), u"B");
    EXPECT_EQ(te::costCentre(QStringLiteral("E"), QStringLiteral("B"), QStringLiteral("C"), {}), u"E");
    EXPECT_EQ(te::costCentre({}, {}, {}, {}), QString());
    EXPECT_EQ(te::offeredType(QStringLiteral("OT"), QStringLiteral("TRUE"), QStringLiteral("N")), u"OT");
    EXPECT_EQ(te::offeredType({}, QStringLiteral("true"), QStringLiteral("N")), u"N");
}

TEST(TimeEntryForm, HoursTakeTheCaretAtTheEndOfTheirText) {
    QWidget window;
    auto* page = new timematerials::TimePage(&window);
    window.show();
    page->hourTxt->setText(QStringLiteral("12.50"));
    // setText leaves the caret at the end, so it is moved away first; otherwise the check would
    // pass without the focus doing anything.
    page->hourTxt->setCursorPosition(2);
    page->billTxt->setFocus();
    page->hourTxt->setFocus();
    // Position 5 is the end of 12.50. The move may come only once events have run, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->hourTxt->cursorPosition() == 5; }, 1000));
    EXPECT_FALSE(page->hourTxt->hasSelectedText());
}
