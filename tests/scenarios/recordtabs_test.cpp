/*
 * Drives the shell with presses and typed text against the demo server and checks what the job
 * record shows once the user moves between tabs, records or jobs. The first two tests go through
 * the named steps of Workday, logIn, openJob and accept in that order, before touching a tab; the
 * third opens its job through the Driver. After nearly every press a test waits for things to
 * settle, so that each check sees the finished state. Results are read from the widgets, from the
 * server's tables or from its list of received calls.
 */
#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "jobrecord/productsearch.h"
#include "support/driver.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/searchpopup.h"
#include "workday.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::Driver;

namespace {

struct ShownAgain : ::testing::TestWithParam<bool> {
    // The name is static and outlives the Driver, which is local to the test body, so it is
    // cleared before the next mode logs in.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// An unknown step name gives false, so a misspelt one fails the caller's ASSERT instead of
// dereferencing null.
bool run(const Workday& day, const char* step) {
    const scenario::Step* s = day.step(QString::fromLatin1(step));
    return s && s->run();
}

} // namespace

// A form tab is saved, another tab is opened and the form tab again: it shows what was saved, and the
// next Save adds to that instead of replacing it with only what was typed since.
TEST_P(ShownAgain, AFormTabShowsWhatWasSaved) {
    const bool online = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, online);
    for (const char* step : {"logIn", "openJob", "accept"})
        ASSERT_TRUE(run(day, step)) << step;
    const QString area = QStringLiteral("workPerformed.workPTextArea");
    // The save button is the sign of an unsaved edit: it has to appear before it can be pressed,
    // and a save counts as done when the driver is idle and the button has gone. A message on
    // screen fails the save even then.
    const auto save = [&] {
        return Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
               d.press(QStringLiteral("HeaderMc.saveBtn")) &&
               Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
               d.quiet() && !day.messageShown();
    };
    const auto shown = [&] { return d.get<QPlainTextEdit>(area)->toPlainText(); };

    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && day.settle());
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb2")) && day.settle());
    ASSERT_TRUE(d.type(area, QStringLiteral("A")));
    ASSERT_TRUE(save());
    // Read back from the field, so the later comparisons hold whatever else the text area contains
    // besides the A.
    const QString saved = shown();
    ASSERT_TRUE(saved.contains(u'A'));

    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb3")) && day.settle()) << "the Time tab";
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb2")) && day.settle());
    EXPECT_EQ(shown(), saved);

    // The whole text is typed again with its addition: if "A" was saved, the field gets "A + C",
    // and a form that had lost the saved text would show up here and on the server.
    ASSERT_TRUE(d.type(area, shown() + QStringLiteral(" + C")));
    ASSERT_TRUE(save());
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb4")) && day.settle()) << "the Parts tab";
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb2")) && day.settle());
    EXPECT_EQ(shown(), saved + QStringLiteral(" + C"));
    if (online) {
        EXPECT_EQ(day.onServer(QStringLiteral("select Workperf from ServCard where ServCardID = %1").arg(dayJob)),
                  saved + QStringLiteral(" + C"));
    }

    // The Job tab the same way, with the Customer tab between.
    auto* name = d.shell().jobScreens().record().frame().job->detail1->controlAs<QLineEdit>(QStringLiteral("jobName"));
    // The pointer is kept across the tab changes below, so the last comparison reads the very
    // field that was typed in.
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb1")) && day.settle());
    ASSERT_TRUE(d.press(QStringLiteral("jobTabs.tb2")) && day.settle());
    ASSERT_TRUE(d.press(QStringLiteral("d1")));
    ASSERT_TRUE(name->isVisible());
    // Worked out before typing, while the field still holds the old name.
    const QString named = name->text() + QStringLiteral(" in a hurry");
    name->setFocus();
    // End puts the cursor behind the existing name; otherwise the keys would go in wherever the
    // cursor stood.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral(" in a hurry"));
    ASSERT_TRUE(save());
    ASSERT_TRUE(d.press(QStringLiteral("jobTabs.tb1")) && day.settle());
    ASSERT_TRUE(d.press(QStringLiteral("jobTabs.tb2")) && day.settle());
    ASSERT_TRUE(d.press(QStringLiteral("d1")));
    EXPECT_EQ(name->text(), named);
    if (online) {
        EXPECT_EQ(day.onServer(QStringLiteral("select JobName from ServCard where ServCardID = %1").arg(dayJob)),
                  named);
    }
}

// Bool() yields false and true, so the test runs once as Offline and once as Online.
INSTANTIATE_TEST_SUITE_P(Modes, ShownAgain, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "Online" : "Offline"; });

// After the commit of a new record (a part line, a time entry, an equipment item, an assignment) the form waits for the
// record the server made: no other record of the list is opened meanwhile (its seek and its read would go out, and what
// is typed then would be replaced).
TEST(NewRecord, ACommittedRecordOpensAndNoOtherIsVisitedOnTheWay) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const char* step : {"logIn", "openJob", "accept"})
        ASSERT_TRUE(run(day, step)) << step;
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && day.settle());
    // An assignment, typed on the job's Assignments tab.
    const auto assignment = [&] {
        return d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb4")) && day.settle() &&
               d.press(QStringLiteral("HeaderMc.addBtn")) && day.settle() && d.press(QStringLiteral("d1")) &&
               d.type(QStringLiteral("assignmentForm.reff"), QStringLiteral("In a hurry")) && day.save();
    };
    // A row without its own function runs the Workday step of that name. The assignment moves to
    // tabMc.tb1 by itself and comes last, so no other case has to start from there.
    const struct {
        const char* step;
        const char* table;
        std::function<bool()> add = {};
    } cases[] = {{"partLine", "SevDetl"},
                 {"timeEntry", "Time"},
                 {"equipment", "SevItems"},
                 {"assignment", "Assignment", assignment}};
    for (const auto& c : cases) {
        // The highest Seq of the job stands for the record just added; the first add must leave
        // one, or there is nothing to compare with.
        const auto newest = [&] {
            return day.onServer(
                QStringLiteral("select max(Seq) from %1 where ServCardID = %2").arg(QLatin1String(c.table), dayJob));
        };
        const auto add = [&] { return c.add ? c.add() : run(day, c.step); };
        ASSERT_TRUE(add()) << c.step;
        const QString first = newest();
        ASSERT_FALSE(first.isEmpty()) << c.step;
        // Marks the end of the first add. That add puts a neighbour in the list which the form
        // could wrongly visit during the second.
        const int before = d.server().calls().last().index;
        ASSERT_TRUE(add()) << c.step << ", a second one";
        const QString second = newest();
        ASSERT_NE(second, first) << c.step;
        // Whole expressions are compared: if the two adds made 7 and 8, the seeks after the mark
        // must include 8 and not 7, and a 17 would not count as 7.
        QStringList seeks;
        for (const testsupport::DemoCall& call : d.server().calls(QStringLiteral("QOR_Seek")))
            if (call.index > before)
                seeks << call.value(QStringLiteral("eExpression"));
        EXPECT_FALSE(seeks.contains(first)) << c.step << ": " << seeks.join(u' ').toStdString();
        // Without this, the check above would also pass when no seek went out at all.
        EXPECT_TRUE(seeks.contains(second)) << c.step << ": " << seeks.join(u' ').toStdString();
    }
}

// A product id the server does not know, typed and saved at once, opens the product search while the item
// is committed; the search belongs to that job and is gone when the next job opens on the same tab.
TEST(SearchLeftOpen, GoesWhenAnotherJobOpens) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    auto* equipment = qobject_cast<jobrecord::EquipmentTab*>(frame.screen(QStringLiteral("Job Equipment")));
    ASSERT_NE(equipment, nullptr);
    ASSERT_TRUE(d.press(QStringLiteral("jobTabs.tb3")) && d.quiet());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && d.quiet());
    ASSERT_TRUE(d.type(QStringLiteral("datafields.productId"), QStringLiteral("NO-SUCH-PART")));
    // Pressed with no wait after the typing, so the save overtakes the lookup of the product id.
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    widgets::SearchPopup* search = equipment->products->popup();
    ASSERT_TRUE(Driver::waitFor([&] { return search->isVisible(); }));
    ASSERT_TRUE(d.quiet());
    // Taken while the first job is open, to tell later when another has replaced it.
    const QString job = d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text();

    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")));
    ASSERT_TRUE(Driver::waitFor([&] { return centre.grid()->isVisible(); }));
    // Rows count from 0, so this is the second job of the list; if the click fails, the row is
    // selected by its key.
    ASSERT_TRUE(d.clickRow(QStringLiteral("jobcentre"), 1) || centre.grid()->selectKey(centre.model().keyAt(1)));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    // The label alone is not enough, since it could still show the previous job's number.
    ASSERT_TRUE(Driver::waitFor([&] {
        return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
               d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() != job;
    }));
    ASSERT_TRUE(d.quiet());
    // The same inner tab must still be open, or the search might have gone merely because its tab
    // was left.
    EXPECT_EQ(frame.innerTab(), QStringLiteral("Job Equipment"));
    // isHidden asks whether the popup itself was hidden; isVisible would also be false under a
    // hidden parent.
    EXPECT_TRUE(search->isHidden());
    EXPECT_FALSE(d.visible(QStringLiteral("searchCover")));
}
