/*
 * Runs a ListRecordTab through its whole cycle: layouts make the columns, rows fill a grid and a
 * compact list, and opening a row swaps the grid for the record with the compact list beside it.
 * The key in Seq ties the views together, so the tests compare keys and not row numbers. The
 * fixture gives both layouts before the rows and shares one EditMode with the tab, through which
 * an edit reaches it. The later tests cover when rows must be read again and which record a delete
 * would name.
 */
#include "core/xml.h"
#include "editing/editmode.h"
#include "editing/listrecordtab.h"
#include "widgets/grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using editing::ListRecordTab;

namespace {

core::Rows rowsOf(const QString& myres) {
    return *core::xml::parseRows(QStringLiteral("<data>") + myres + QStringLiteral("</data>"));
}

// The keys 5, 9 and 2 are in neither rising nor falling order while names and dates both rise, so
// a mix-up of key, position and sort order shows in the results.
core::Rows threeEntries() {
    return rowsOf(QStringLiteral("<myres><Seq>5</Seq><EmployeeID>ANNA</EmployeeID><Date>01-Mar-2026</Date></myres>"
                                 "<myres><Seq>9</Seq><EmployeeID>BEN</EmployeeID><Date>02-Mar-2026</Date></myres>"
                                 "<myres><Seq>2</Seq><EmployeeID>CARL</EmployeeID><Date>03-Mar-2026</Date></myres>"));
}

// Visibility stays text and is not turned into a bool, because its letter case matters to the
// grid.
core::Layout layout(std::initializer_list<std::pair<const char*, const char*>> rows) {
    core::Layout l;
    for (const auto& [column, visibility] : rows)
        l.append({QString::fromUtf8(column), QString::fromUtf8(visibility)});
    return l;
}

// Reads the model and not the header view, so a column that was merely hidden in the table would
// still be listed here.
QStringList headers(const widgets::Grid* grid) {
    QStringList shown;
    const QTableView* table = grid->table();
    for (int c = 0; c < table->model()->columnCount(); ++c)
        shown << table->model()->headerData(c, Qt::Horizontal).toString();
    return shown;
}

struct ListRecordTabTest : ::testing::Test {
    // Declared before the tab, which holds its address, so that it is destroyed after the tab. Its
    // callbacks are empty, and a change still starts an edit without them.
    editing::EditMode edit{{}, {}};
    QLabel* form = new QLabel(QStringLiteral("form"));
    std::unique_ptr<ListRecordTab> tab;

    void SetUp() override {
        ListRecordTab::Options o;
        o.name = QStringLiteral("timeTab");
        o.gridName = QStringLiteral("timeDG");
        o.upArrowName = QStringLiteral("upArrow_Time");
        o.downArrowName = QStringLiteral("downArrow_Time");
        o.recordName = QStringLiteral("timeDetails");
        o.gridFields = {{QStringLiteral("Employee"), QStringLiteral("EmployeeID"), QStringLiteral("Employee cap")},
                        {QStringLiteral("Date"), QStringLiteral("Date"), QStringLiteral("Date cap")},
                        {QStringLiteral("Job no"), QStringLiteral("ServcardID"), QStringLiteral("Job cap")}};
        // The arrows need more rows than this: three entries show the up arrow, two hide it.
        o.arrowsAbove = 2;
        tab = std::make_unique<ListRecordTab>(nullptr, o, form, &edit);
        tab->resize(900, 500);
        // A child of a hidden parent reports isVisible() as false, so without this the visibility
        // checks in the tests would fail.
        tab->show();
        tab->setGridLayout(layout({{"Employee", "True"}, {"Date", "True"}}));
        // The mixed case is deliberate data: the compact list takes "true" and "TRUE" alike, while
        // the grid shows a column for "True" and not for "true".
        tab->setCompactLayout(layout({{"Employee", "true"}, {"Date", "TRUE"}}));
        tab->setRows(threeEntries());
    }
};

} // namespace

TEST_F(ListRecordTabTest, LayoutCaptionsAndVisibilityMakeTheColumns) {
    // Text after the dash replaces the caption: "Job no -Job #" gives "Job #". "Date - " has
    // nothing after it and "Employee" has no dash, so both fall back to the captions in
    // gridFields. The columns follow the order of this layout, not that of gridFields.
    tab->setGridLayout(layout({{"Job no -Job #", "True"},
                               {"Employee", "True"},
                               {"Date - ", "True"},
                               {"Stage", "True"},
                               {"Job no - hidden", "true"}}));
    // The unknown name makes no column; "true" in lower case hides its column in the grid.
    EXPECT_EQ(headers(tab->grid()),
              (QStringList{QStringLiteral("Job #"), QStringLiteral("Employee cap"), QStringLiteral("Date cap")}));
}

TEST_F(ListRecordTabTest, GridAndCompactListAreOneModelByKey) {
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("5")); // the first row, chosen at once
    tab->grid()->table()->sortByColumn(0, Qt::DescendingOrder);
    // Made after the first automatic choice and the sort, so it counts just the selection below.
    QSignalSpy chosen(tab.get(), &ListRecordTab::rowChosen);
    tab->grid()->table()->selectRow(1); // BEN, whatever its position
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("9"));
    EXPECT_EQ(chosen.size(), 1);

    QSignalSpy opened(tab.get(), &ListRecordTab::recordOpened);
    QTest::keyClick(tab->grid()->table(), Qt::Key_Return);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("9"));
    EXPECT_TRUE(tab->recordShown());
    EXPECT_TRUE(tab->compactList()->isVisible());
    EXPECT_EQ(tab->compactList()->currentKey(), QStringLiteral("9"));
    const QModelIndex cell = tab->compactList()->table()->currentIndex();
    // A compact cell joins the values of the visible columns with a line break, in layout order:
    // Employee, then Date.
    EXPECT_EQ(cell.data().toString(), QStringLiteral("BEN\n02-Mar-2026"));

    // A pick in the compact list switches the record and is what Delete acts on.
    QSignalSpy switched(tab.get(), &ListRecordTab::recordSwitched);
    // The table selects by view row, which depends on sorting, so the key is turned into a row
    // first.
    const int carl = tab->compactList()->view()->viewRowOf(QStringLiteral("2"));
    tab->compactList()->table()->selectRow(carl);
    ASSERT_EQ(switched.size(), 1);
    EXPECT_EQ(switched.at(0).at(0).toString(), QStringLiteral("2"));
    EXPECT_EQ(tab->openKey(), QStringLiteral("2"));
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("2"));
    // The choice travels back to the hidden grid too, which is why the row is still chosen there
    // after the return below.
    EXPECT_EQ(tab->grid()->currentKey(), QStringLiteral("2"));

    // A double click on the compact list goes back to the grid, the row still chosen.
    const QRect rect = tab->compactList()->table()->visualRect(tab->compactList()->table()->currentIndex());
    QWidget* viewport = tab->compactList()->table()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(tab->recordShown());
    EXPECT_EQ(tab->grid()->currentKey(), QStringLiteral("2"));
    EXPECT_TRUE(tab->openKey().isEmpty());
}

TEST_F(ListRecordTabTest, NewRowAfterAnAddOpensByKeyNotPosition) {
    tab->showNewRecord();
    EXPECT_TRUE(tab->recordShown());
    EXPECT_TRUE(tab->adding());
    EXPECT_TRUE(tab->compactList()->currentKey().isEmpty());
    // A list that answers late, as the job read again after a Cancel does, leaves the new record shown.
    tab->setRows(threeEntries());
    EXPECT_TRUE(tab->recordShown());
    EXPECT_TRUE(tab->adding());
    EXPECT_TRUE(tab->compactList()->currentKey().isEmpty());

    QSignalSpy opened(tab.get(), &ListRecordTab::recordOpened);
    // Must come before the setRows it applies to. Of the keys that then arrive, 12 is the one not
    // among 5, 9 and 2, so it is opened although it stands second.
    tab->expectNewRow();
    // The query orders by date: the new entry is not the last row.
    tab->setRows(rowsOf(QStringLiteral("<myres><Seq>5</Seq><EmployeeID>ANNA</EmployeeID></myres>"
                                       "<myres><Seq>12</Seq><EmployeeID>DORA</EmployeeID></myres>"
                                       "<myres><Seq>9</Seq><EmployeeID>BEN</EmployeeID></myres>"
                                       "<myres><Seq>2</Seq><EmployeeID>CARL</EmployeeID></myres>")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("12"));
    EXPECT_EQ(tab->openKey(), QStringLiteral("12"));
    EXPECT_FALSE(tab->adding());

    // A list read again with no new row shows the grid.
    tab->expectNewRow();
    // The same rows left the new record open earlier, when no new row was expected. Here one is
    // expected and none comes, so the record gives way to the grid.
    tab->setRows(threeEntries());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(tab->recordShown());
}

// The keyboard focus moving onto the compact list (as it does when the form's field it was in goes
// away at a Save) opens no row: only a tap or the arrow keys do.
TEST_F(ListRecordTabTest, TheFocusLandingOnTheCompactListOpensNoRow) {
    // A widget has the keyboard focus only in the active window, so without this wait the
    // hasFocus() check below could fail.
    tab->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab.get()));
    tab->showNewRecord();
    QSignalSpy switched(tab.get(), &ListRecordTab::recordSwitched);
    QTableView* compact = tab->compactList()->table();
    compact->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(compact->hasFocus());
    EXPECT_EQ(switched.size(), 0);
    EXPECT_TRUE(tab->adding());
    EXPECT_TRUE(tab->openKey().isEmpty());

    QTest::keyClick(compact, Qt::Key_Down);
    ASSERT_EQ(switched.size(), 1) << "the arrow keys are the user's choice";
    // The row that the Down key reaches is not fixed here; its key is taken from the signal and
    // compared with the open record.
    const QString byKey = switched.at(0).at(0).toString();
    EXPECT_EQ(tab->openKey(), byKey);

    // Picks a row that is surely not the current one, so that the tap is a change: the row of key
    // 2, or that of key 5 if the arrow key already landed on 2.
    const int other = tab->compactList()->view()->viewRowOf(QStringLiteral("2")) == compact->currentIndex().row()
                          ? tab->compactList()->view()->viewRowOf(QStringLiteral("5"))
                          : tab->compactList()->view()->viewRowOf(QStringLiteral("2"));
    const QRect rect = compact->visualRect(tab->compactList()->view()->index(other, 0));
    QTest::mouseClick(compact->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(switched.size(), 2) << "and so is a tap";
    EXPECT_EQ(tab->openKey(), tab->compactList()->view()->keyAt(other));
}

TEST_F(ListRecordTabTest, ChosenRowSurvivesARefillAndAnotherJobStartsAtTheTop) {
    tab->grid()->selectKey(QStringLiteral("9"));
    tab->setRows(threeEntries());
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("9"));
    EXPECT_TRUE(tab->grid()->upArrow()->isVisible()); // three rows, more than two

    // The chosen key 9 is missing from these rows, so the choice falls to the first, 40.
    tab->setRows(rowsOf(QStringLiteral("<myres><Seq>40</Seq></myres><myres><Seq>41</Seq></myres>")));
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("40"));
    EXPECT_FALSE(tab->grid()->upArrow()->isVisible());

    tab->setRows({});
    EXPECT_TRUE(tab->selectedKey().isEmpty());
    QSignalSpy opened(tab.get(), &ListRecordTab::recordOpened);
    // With an empty list nothing is chosen, and the call must neither emit the signal nor leave
    // the grid.
    tab->openSelected();
    EXPECT_EQ(opened.size(), 0);
    EXPECT_FALSE(tab->recordShown());
}

TEST_F(ListRecordTabTest, CompactLayoutIsAskedForAndMayHideTheList) {
    // Without a layout, opening a row asks for one by signal and shows the record at once; the
    // compact list stays hidden until the layout arrives.
    tab->dropCompactLayout();
    QSignalSpy wanted(tab.get(), &ListRecordTab::compactLayoutWanted);
    ASSERT_TRUE(tab->openRow(QStringLiteral("5")));
    EXPECT_EQ(wanted.size(), 1);
    EXPECT_FALSE(tab->compactList()->isVisible());
    // The layout arrives while the record is open and takes effect immediately. With Date off, one
    // column is left and the cell is just "ANNA", with no line break.
    tab->setCompactLayout(layout({{"Employee", "True"}, {"Date", "False"}}));
    EXPECT_TRUE(tab->compactList()->isVisible());
    EXPECT_EQ(tab->compactList()->table()->currentIndex().data().toString(), QStringLiteral("ANNA"));

    // This leaves no visible column, so the list goes away while the record stays.
    tab->setCompactLayout(layout({{"Employee", "no"}}));
    EXPECT_FALSE(tab->compactList()->isVisible());
    EXPECT_TRUE(tab->record()->isVisible());
}

TEST_F(ListRecordTabTest, EditingMakesTheCompactListInert) {
    tab->openRow(QStringLiteral("9"));
    // The tab is not called here; it learns of the edit through the EditMode it was given.
    edit.userChanged();
    EXPECT_FALSE(tab->compactList()->isEnabled());
    edit.leave();
    EXPECT_TRUE(tab->compactList()->isEnabled());
}

TEST_F(ListRecordTabTest, RowsAreReadAgainForAnotherRecordOrARefreshOnly) {
    // The steps depend on their order, since needsRows compares with the call before it and
    // remembers what it was given. Record 10/4/0 is read when it first comes, again on a refresh,
    // and not on the plain repeat after that.
    const struct {
        const char* job;
        const char* record;
        bool refresh;
        bool reads;
    } steps[] = {
        {"10", "10/0/0", false, true}, {"10", "10/0/0", false, false}, {"10", "10/4/0", false, true},
        {"10", "10/4/0", true, true},  {"10", "10/4/0", false, false}, {"11", "11/0/0", false, true},
    };
    for (const auto& s : steps)
        EXPECT_EQ(tab->needsRows(QString::fromUtf8(s.job), QString::fromUtf8(s.record), s.refresh), s.reads)
            << s.record << s.refresh;
    tab->forgetRows();
    // Job and record equal those of the last step, so the answer would be false if the rows had
    // not been forgotten.
    EXPECT_TRUE(tab->needsRows(QStringLiteral("11"), QStringLiteral("11/0/0"), false));

    // The chosen row stays for the stage of the same job and goes with another job.
    tab->needsRows(QStringLiteral("11"), QStringLiteral("11/0/0"), false);
    tab->grid()->selectKey(QStringLiteral("9"));
    // The record changes from 11/0/0 to 11/2/0 but the job stays 11, so the choice of 9 is kept
    // for the next rows.
    tab->needsRows(QStringLiteral("11"), QStringLiteral("11/2/0"), false);
    tab->setRows(threeEntries());
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("9"));
    // Key 9 is in the new rows as well, so it is the change of job, not a missing row, that moves
    // the choice to the first one, 5.
    tab->needsRows(QStringLiteral("12"), QStringLiteral("12/0/0"), false);
    tab->setRows(threeEntries());
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("5"));
}

TEST_F(ListRecordTabTest, DeleteNamesTheOpenRecordOrTheChosenRowAndNothingWhileAdding) {
    using Kind = editing::DeleteCheck::Kind;
    EXPECT_EQ(tab->deleteCheck().kind, Kind::Ask);
    EXPECT_EQ(tab->deleteCheck().key, QStringLiteral("5"));
    // The key now comes from the open record; before this, with the grid shown, it was that of the
    // row chosen automatically.
    ASSERT_TRUE(tab->openRow(QStringLiteral("9")));
    EXPECT_EQ(tab->deleteCheck().key, QStringLiteral("9"));
    tab->showNewRecord();
    EXPECT_EQ(tab->deleteCheck().kind, Kind::NoRecord) << "a record being added is in no list yet";
    // Ends the adding state first, so that the last check rests on the empty list alone.
    tab->showGrid();
    tab->setRows({});
    EXPECT_EQ(tab->deleteCheck().kind, Kind::NoRecord);
}
