/*
 * Checks the functions that fill combo boxes from rows and select a value in them. Each test fills
 * a real QComboBox and then reads back the choice, through comboValue() or comboTime() where the
 * value differs from the text shown. Combos are filled again within a test, since a fill has to
 * replace what the one before left. The fills differ in how they treat a value they cannot find:
 * some append it, others fall back to the blank.
 */
#include "widgets/combofill.h"

#include <QComboBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// The rows share one column list, and values meet their columns by position, so each inner list
// must follow the order of the columns.
core::Rows rows(const QStringList& columns, const QList<QStringList>& values) {
    const auto shared = std::make_shared<const QStringList>(columns);
    core::Rows result;
    for (const QStringList& v : values) {
        core::Row row(shared);
        for (const QString& value : v) {
            row.appendValue(value);
        }
        result.append(row);
    }
    return result;
}

// Given out of order by text (open, Closed, hold), so a fill that did not sort would show.
core::Rows codes() {
    return rows({QStringLiteral("codeid"), QStringLiteral("codetext"), QStringLiteral("codeval2")},
                {{QStringLiteral("ABC"), QStringLiteral("open"), QStringLiteral("1")},
                 {QStringLiteral("CL"), QStringLiteral("Closed"), QStringLiteral("2")},
                 {QStringLiteral("HD"), QStringLiteral("hold"), QStringLiteral("3")}});
}

QStringList labels(const QComboBox& combo) {
    QStringList result;
    for (int i = 0; i < combo.count(); ++i) {
        result << combo.itemText(i);
    }
    return result;
}

} // namespace

TEST(CodeCombo, ShowsCodeAndIdSortedAfterABlankAndSelectsTheValueInAnyCase) {
    QComboBox combo;
    QSignalSpy activated(&combo, &QComboBox::activated);
    struct Case {
        QString value;
        QString selected;
    };
    // The value may be the bare id or the whole label, in either case of letters: "HOLD | hd"
    // finds the item "hold | HD".
    for (const Case& c : {Case{QStringLiteral("CL"), QStringLiteral("Closed | CL")},
                          Case{QStringLiteral("abc"), QStringLiteral("open | ABC")},
                          Case{QStringLiteral("HOLD | hd"), QStringLiteral("hold | HD")}}) {
        SCOPED_TRACE(c.value.toStdString());
        // An item left in before each fill shows that the fill clears the combo; otherwise
        // labels() would begin with it or with the items of the last round.
        combo.addItem(QStringLiteral("left over"));
        myDropDown(codes(), &combo, c.value);
        EXPECT_EQ(labels(combo), (QStringList{QString(), QStringLiteral("Closed | CL"), QStringLiteral("hold | HD"),
                                              QStringLiteral("open | ABC")}));
        EXPECT_EQ(combo.currentText(), c.selected);
    }
    // The last round asked for "HOLD | hd"; what is read back is the id alone, spelled as the list
    // has it.
    EXPECT_EQ(comboValue(&combo), QStringLiteral("HD"));
    EXPECT_EQ(combo.maxVisibleItems(), 20);
    // QComboBox emits activated() for a user's choice only, so selecting from code has to leave
    // the count at zero.
    EXPECT_EQ(activated.count(), 0);
}

TEST(CodeCombo, AValueMissingFromTheListIsKeptAsAnItemOfItsOwn) {
    QComboBox combo;
    myDropDown(codes(), &combo, QStringLiteral("OLD"));
    // The blank, three codes and the added value make five. OLD lands at index 4, after the sorted
    // items, though by text it would stand before "open".
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_EQ(combo.currentText(), QStringLiteral("OLD"));
    EXPECT_EQ(comboValue(&combo), QStringLiteral("OLD"));

    // An empty value is not matched to the blank at index 0: it too gets an item of its own,
    // selected at index 4.
    myDropDown(codes(), &combo, QString());
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.currentIndex(), 4);
    EXPECT_EQ(comboValue(&combo), QString());

    myDropDown(core::Rows{}, &combo, QStringLiteral("X"));
    EXPECT_EQ(labels(combo), (QStringList{QString(), QStringLiteral("X")}));
}

TEST(EmployeeCombo, OffersGroupMembersAndTheJobsEmployeeOnceEach) {
    const QStringList columns{QStringLiteral("employeeid"), QStringLiteral("name")};
    EmployeeChoices choices;
    choices.employees =
        rows(columns, {{QStringLiteral("E1"), QStringLiteral("Ann")}, {QStringLiteral("E2"), QStringLiteral("bob")}});
    // The group overlaps on purpose of the test's name: E2 is already an employee, E3 comes twice,
    // and E9 is also the job's employee.
    choices.group = rows(columns, {{QStringLiteral("E2"), QStringLiteral("bob")},
                                   {QStringLiteral("E3"), QStringLiteral("Cy")},
                                   {QStringLiteral("E9"), QStringLiteral("Zed")},
                                   {QStringLiteral("E3"), QStringLiteral("Cy")}});
    choices.jobEmpId = QStringLiteral("E9");
    choices.jobEmpName = QStringLiteral("Zed Outside");
    QComboBox combo;
    myDropDown(choices, &combo, QStringLiteral("e9"));
    // E9 appears under the job's name for it, "Zed Outside", not the group's "Zed". "bob" stands
    // between Ann and Cy, so the order ignores case.
    EXPECT_EQ(labels(combo), (QStringList{QString(), QStringLiteral("Ann | E1"), QStringLiteral("bob | E2"),
                                          QStringLiteral("Cy | E3"), QStringLiteral("Zed Outside | E9")}));
    EXPECT_EQ(comboValue(&combo), QStringLiteral("E9"));

    choices.jobEmpId = QStringLiteral("E1");
    myDropDown(choices, &combo, QStringLiteral("E1"));
    EXPECT_EQ(combo.count(), 5); // Zed is a group member again, the job's employee is listed already
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ann | E1"));
}

TEST(PaymentTypeCombo, KeepsTheCodeval2AndLeavesTheBlankWhenNotFound) {
    QComboBox combo;
    // Payment types show the text without the id, yet are found by the id: "cl" selects "Closed".
    myDropDown_pType(codes(), &combo, QStringLiteral("cl"));
    EXPECT_EQ(labels(combo),
              (QStringList{QString(), QStringLiteral("Closed"), QStringLiteral("hold"), QStringLiteral("open")}));
    EXPECT_EQ(comboValue(&combo), QStringLiteral("CL"));
    // The second value has a role of its own, so comboValue() still answers with the id.
    EXPECT_EQ(combo.currentData(comboCodeval2Role).toString(), QStringLiteral("2"));
    // Unlike myDropDown(), this fill adds nothing for a value it cannot find: the four items stay
    // and the blank is selected.
    myDropDown_pType(codes(), &combo, QStringLiteral("OLD"));
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(PhraseCombo, MatchesPhraseNamesOnlyAndNeverAppends) {
    const auto phrases = rows({QStringLiteral("script"), QStringLiteral("scriptmemo")},
                              {{QStringLiteral("Leak"), QStringLiteral("Checked for leaks.")},
                               {QStringLiteral("access"), QStringLiteral("No access to site.")}});
    QComboBox combo;
    allServiceReq(phrases, &combo, QStringLiteral("LEAK"));
    EXPECT_EQ(labels(combo), (QStringList{QString(), QStringLiteral("access"), QStringLiteral("Leak")}));
    // The item shows the phrase's name but holds its memo text as the value.
    EXPECT_EQ(comboValue(&combo), QStringLiteral("Checked for leaks."));
    // The memo text is no way to find a phrase; asking for it selects the blank.
    allServiceReq(phrases, &combo, QStringLiteral("No access to site."));
    EXPECT_EQ(combo.currentIndex(), 0);
    allServiceReq(phrases, &combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(HourMinuteCombos, SelectTheExactMinuteNeverAQuarter) {
    QComboBox hour;
    QComboBox minute;
    workpMonthHourMinute(&hour, 9, &minute, 5);
    EXPECT_EQ(hour.count(), 24);
    // Four quarters stand ahead of the sixty minutes, which makes 64. Minute m is at index 4 + m:
    // 5 at 9, and 0 at 4.
    EXPECT_EQ(minute.count(), 64);
    EXPECT_EQ(hour.currentText(), QStringLiteral("09"));
    EXPECT_EQ(minute.currentIndex(), 9);
    EXPECT_EQ(comboTime(&hour, &minute), QStringLiteral("09:05"));
    EXPECT_EQ(hour.itemText(23), QStringLiteral("23"));
    // A quarter carries its number, 2, as data and not its minutes, so the data alone does not
    // give the time.
    EXPECT_EQ(minute.itemData(2).toString(), QStringLiteral("2"));

    workpMonthHourMinute(&hour, 0, &minute, 0);
    EXPECT_EQ(minute.currentIndex(), 4);
    minute.setCurrentIndex(2); // the quarter "30" reads as the minute 30
    EXPECT_EQ(comboTime(&hour, &minute), QStringLiteral("00:30"));
}
