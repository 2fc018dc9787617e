/*
 * Drives the list, form and tab widgets with simulated mouse, key and touch input. In the grid
 * tests a RowsModel holds the rows and the Grid shows them through a sorted and searched view, so
 * a row number says nothing lasting and rows are told apart by their key. The form test checks
 * that loading a row counts as no edit while typing does. The tab test checks that a hidden tab
 * does not shift the numbers of the others.
 */
#include "core/texts.h"
#include "core/xml.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;

namespace {

// The keys come in the order 3, 1, 2. Two rows share the name Alarm, which shows how a sort treats
// equals, and the totals 9, 10 and 100 would sort as 10, 100, 9 if taken as text. The literal must
// stay well formed, because the parse result is dereferenced at once.
core::Rows jobs() {
    return *core::xml::parseRows(
        QStringLiteral("<data><myres><seq>3</seq><name>Boiler</name><total>9</total></myres>"
                       "<myres><seq>1</seq><name>Alarm</name><total>10</total></myres>"
                       "<myres><seq>2</seq><name>Alarm</name><total>100</total></myres></data>"));
}

struct GridTest : ::testing::Test {
    // Declared before the grid, which is given a pointer to it, so that the grid is destroyed
    // first.
    RowsModel model;
    std::unique_ptr<Grid> grid;
    void SetUp() override {
        // The key field need not be a column: seq is shown nowhere, yet selectKey(), currentKey()
        // and keyAt() speak in its values.
        model.setKeyField(QStringLiteral("seq"));
        model.setColumns({{QStringLiteral("name"), QStringLiteral("Name")},
                          {QStringLiteral("total"), QStringLiteral("Total"), true, -1, {}, Column::Sort::Number}});
        model.setRows(jobs());
        grid = std::make_unique<Grid>(nullptr, &model,
                                      Grid::Options{QStringLiteral("EqDg"), QStringLiteral("upArrowEQ"),
                                                    QStringLiteral("downArrowEQ"), 180, 2, 30});
        grid->resize(600, 400);
        // isVisible() is false for a child of a window not shown, so the arrow checks depend on
        // this.
        grid->show();
    }
};

} // namespace

TEST_F(GridTest, SelectionFollowsTheKeyThroughSortAndSearch) {
    ASSERT_TRUE(grid->selectKey(QStringLiteral("2")));
    // The click lands on the header of column 1, Total, five pixels in from its left edge, and
    // sorts it ascending: totals 9, 10, 100 belong to keys 3, 1, 2.
    QTest::mouseClick(grid->table()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->table()->columnViewportPosition(1) + 5, 5));
    EXPECT_EQ(grid->currentKey(), QStringLiteral("2"));
    EXPECT_EQ(grid->view()->keyAt(0), QStringLiteral("3")) << "9 sorts before 10 and 100 as a number";
    EXPECT_EQ(grid->view()->keyAt(2), QStringLiteral("2"));
    // Sorting by name keeps equal names in their earlier order.
    grid->view()->sort(0, Qt::AscendingOrder);
    // The two Alarm rows, 1 and 2, now come ahead of Boiler, 3, in the order the sort by total
    // gave them.
    EXPECT_EQ(grid->view()->keyAt(0), QStringLiteral("1"));
    EXPECT_EQ(grid->view()->keyAt(1), QStringLiteral("2"));
    // The search ignores case and matches part of a value: "boil" leaves only the Boiler row, key
    // 3.
    grid->view()->setSearch(QStringLiteral("boil"));
    EXPECT_EQ(grid->view()->rowCount(), 1);
    EXPECT_FALSE(grid->selectKey(QStringLiteral("2"))) << "a hidden row cannot be selected";
}

// A layout's caption comes from the server: one of a megabyte heads its column with its start only.
TEST_F(GridTest, ALongCaptionHeadsItsColumnInPart) {
    // Five characters repeated 200,000 times make a million.
    const QString caption = QStringLiteral("Name ").repeated(200'000);
    model.setColumns({{QStringLiteral("name"), caption}, {QStringLiteral("total"), QStringLiteral("Total")}});
    const QString shown = model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Name Name"))) << shown.left(20).toStdString();
    EXPECT_TRUE(shown.endsWith(core::lineCutText));
    // The bound is the cut start plus the mark that ends it; comparing with the start's length
    // alone would fail.
    EXPECT_LE(shown.size(), RowsModel::shownCaptionCharacters + core::lineCutText.size());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Total"));
}

TEST_F(GridTest, HoldingARowOpensItAndArrowsShowAboveTheThreshold) {
    QSignalSpy opened(grid.get(), &Grid::rowOpened);
    const QRect second = grid->table()->visualRect(grid->view()->index(1, 0));
    // visualRect() answers in the viewport's coordinates, so the events go to the viewport and not
    // to the table. The button stays down until the row has opened: the hold opens it, not the
    // release.
    QTest::mousePress(grid->table()->viewport(), Qt::LeftButton, {}, second.center());
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, 1000);
    EXPECT_EQ(opened.first().first().toString(), grid->view()->keyAt(1));
    QTest::mouseRelease(grid->table()->viewport(), Qt::LeftButton, {}, second.center());

    EXPECT_TRUE(grid->upArrow()->isVisible()) << "three rows, more than two";
    // Replacing the rows has to update the arrows as well, with no call to the grid itself.
    model.setRows(jobs().mid(0, 2));
    EXPECT_FALSE(grid->downArrow()->isVisible()) << "as many rows as the threshold hides the arrows";
}

// A finger drags the list and flicks it on without opening the row it started on; a touch stops the
// glide, and a tap still chooses its row.
TEST_F(GridTest, AFingerScrollsTheListAndATapChoosesARow) {
    core::Rows many;
    // A hundred rows are far more than a grid 400 pixels high can show, which leaves room to
    // scroll and to glide.
    for (int i = 0; i < 100; ++i) {
        core::Row row;
        row.set(QStringLiteral("seq"), QString::number(i + 1));
        row.set(QStringLiteral("name"), QStringLiteral("Job %1").arg(i + 1));
        many.append(row);
    }
    model.setRows(many);
    QSignalSpy opened(grid.get(), &Grid::rowOpened);
    QWidget* viewport = grid->table()->viewport();
    QPointingDevice* finger = QTest::createTouchDevice();
    // Starts near the bottom edge, since the finger moves up from here.
    const QPoint start(100, viewport->height() - 20);
    QTest::touchEvent(viewport, finger).press(0, start);
    // Ten moves of 25 pixels make 250. The waits spread them over time, so the scroller sees a
    // finger moving at a speed it can carry on as a glide. The check below asks for just over 150,
    // as a drag has to cover some distance before the list begins to follow.
    for (int step = 1; step <= 10; ++step) {
        QTest::qWait(16);
        QTest::touchEvent(viewport, finger).move(0, start - QPoint(0, step * 25));
    }
    const int dragged = grid->table()->verticalScrollBar()->value();
    EXPECT_GT(dragged, 150) << "the list follows the finger";
    QTest::qWait(200); // longer than a held press
    QTest::touchEvent(viewport, finger).release(0, start - QPoint(0, 250));
    // A flick glides on.
    QTRY_VERIFY_WITH_TIMEOUT(grid->table()->verticalScrollBar()->value() > dragged, 1000);
    EXPECT_EQ(opened.count(), 0) << "a drag is no held press";

    // A touch on the gliding list stops it and chooses nothing; the next tap chooses its row. The glide is
    // made long, so that a slow machine still finds it under way.
    QScroller* scroller = QScroller::scroller(viewport);
    scroller->scrollTo(QPointF(0, grid->table()->verticalScrollBar()->maximum()), 5000);
    // The glide must be under way before the touch; on a list at rest the same touch would be a
    // tap and choose a row.
    QTRY_COMPARE_WITH_TIMEOUT(scroller->state(), QScroller::Scrolling, 1000);
    // Kept to compare with twice: the touch that stops the glide must leave this key, the tap
    // after it must change it.
    const QString chosen = grid->currentKey();
    const QPoint tap(50, 50);
    QTest::touchEvent(viewport, finger).press(0, tap);
    QTest::touchEvent(viewport, finger).release(0, tap);
    EXPECT_EQ(scroller->state(), QScroller::Inactive);
    EXPECT_EQ(grid->currentKey(), chosen);
    QTest::touchEvent(viewport, finger).press(0, tap);
    QTest::touchEvent(viewport, finger).release(0, tap);
    // The row under the finger is looked up only now, because the scrolling decided which one lies
    // at that point.
    EXPECT_EQ(grid->currentKey(), grid->view()->keyAt(grid->table()->indexAt(tap).row()));
    EXPECT_NE(grid->currentKey(), chosen);
    EXPECT_EQ(opened.count(), 0);
}

TEST(Form, OnlyTheUsersChangesStartTheEdit) {
    Form form(nullptr, QStringLiteral("detail1"),
              {{QStringLiteral("jobName"), QStringLiteral("Job name"), QStringLiteral("jobname")},
               {QStringLiteral("status"), QStringLiteral("Status"), QStringLiteral("statuscode"), Field::Kind::Combo},
               {QStringLiteral("notes"), QStringLiteral("Notes"), QStringLiteral("notes"), Field::Kind::Memo}});
    auto* status = form.controlAs<QComboBox>(QStringLiteral("status"));
    // The choices have to be in the combo before load(), which selects by an item's data: "C"
    // finds Closed.
    status->addItem(QStringLiteral("Open"), QStringLiteral("O"));
    status->addItem(QStringLiteral("Closed"), QStringLiteral("C"));
    QSignalSpy edited(&form, &Form::edited);
    core::Row row;
    row.set(QStringLiteral("jobname"), QStringLiteral("Boiler service"));
    row.set(QStringLiteral("statuscode"), QStringLiteral("C"));
    row.set(QStringLiteral("notes"), QStringLiteral("Gate code 1234"));
    form.load(row);
    // Loading sets all three controls from code, and none of that may pass for an edit or a
    // changed column.
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(form.value(QStringLiteral("status")), QStringLiteral("C"));
    EXPECT_TRUE(form.changedColumns().isEmpty());

    auto* name = form.controlAs<QLineEdit>(QStringLiteral("jobName"));
    // End puts the cursor after the last letter, so the "!" is appended. Moving the cursor is no
    // edit: the count below is one, for the character alone.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("!"));
    EXPECT_EQ(edited.count(), 1);
    // Changes are reported by the row's column, "jobname", not by the control's name, "jobName".
    EXPECT_EQ(form.changedColumns(), QStringList{QStringLiteral("jobname")});
    EXPECT_EQ(form.values().value(u"jobname"), QStringLiteral("Boiler service!"));
    // Names and captions pair up by position, and "notes_lbl" reaches the label of the field
    // "notes". The second name has no caption and no field here, which covers lists of unequal
    // length.
    form.applyCaptions({QStringLiteral("notes_lbl"), QStringLiteral("nothing")}, {QStringLiteral("Site notes")});
    EXPECT_EQ(form.label(QStringLiteral("notes"))->text(), QStringLiteral("Site notes"));
}

TEST(TabGroup, HiddenButtonsKeepTheIndexesOfTheOthers) {
    TabGroup tabs(nullptr, QStringLiteral("jobTb"),
                  {{QStringLiteral("tb1"), QStringLiteral("Customer"), QStringLiteral("job_contain1")},
                   {QStringLiteral("tb2"), QStringLiteral("Job"), QStringLiteral("job_contain2")},
                   {QStringLiteral("tb3"), QStringLiteral("Equipment"), QStringLiteral("job_contain3")}});
    // Without this isVisible() would be false for the containers whatever tab was chosen.
    tabs.show();
    // Hides the middle tab; Equipment keeps index 2 in button(), in the signal and in container(),
    // and does not move up to 1.
    tabs.setTabVisible(1, false);
    QSignalSpy clicked(&tabs, &TabGroup::tabClicked);
    QTest::mouseClick(tabs.button(2), Qt::LeftButton);
    QTest::mouseClick(tabs.button(2), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 2) << "the tab shown still answers a click";
    EXPECT_EQ(clicked.last().first().toInt(), 2);
    EXPECT_TRUE(tabs.container(2)->isVisible());
    // Showing one container hides the others, so a click on the third leaves the first out of
    // sight.
    EXPECT_FALSE(tabs.container(0)->isVisible());
}
