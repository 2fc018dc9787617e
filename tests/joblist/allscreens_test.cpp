/*
 * Drives the assignments and tasks screens through a real shell against a demo server, and
 * compares what the widgets show, what the list model holds and what the server's database stores.
 * A test picks a list with module(), usually opens a record with openRow(), edits or deletes it
 * through the header's buttons, and reads the result back with server(). Answers arrive through
 * the event loop, so a signal spy is created before the action it watches, and states without a
 * signal are polled with Driver::waitFor. Refusals and lost logins are staged by scripting the
 * demo server just before the step that meets them.
 */
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/allassignments.h"
#include "joblist/alltasks.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/assignmentform.h"
#include "jobrecord/picker.h"
#include "jobrecord/taskform.h"
#include "remote/recordqueue.h"
#include "support/demoserver.h"
#include "support/driver.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include <QPushButton>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

// TECH1 online with the list of a module on screen.
struct ListScreens : ::testing::Test {
    // googletest builds a new fixture for each test, so every test has its own Driver, and centre
    // stays null until SetUp has logged in.
    Driver d;
    joblist::JobCentre* centre = nullptr;

    // The list belongs to the logged-in shell, so centre is fetched after logIn, and the wait lets
    // its first rows arrive. A failed ASSERT in SetUp keeps the test body from running, so tests
    // may use centre without a null check.
    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
        centre = &d.shell().jobScreens().centre();
        ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }));
    }
    // The user name is a static that outlives this fixture's Driver; resetting it lets the next
    // test log in from a state without a user.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    const joblist::EquipmentScreens& screens() { return d.shell().jobScreens().equipmentScreens(); }
    // Switches the list as a user does. Qt emits activated for a user's choice but not for
    // setCurrentIndex, so the signal is sent by hand after the index is set. The tests use index 1
    // for assignments and 2 for tasks.
    void module(int index) {
        QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
        QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
        modules->setCurrentIndex(index);
        Q_EMIT modules->activated(index);
        // QSignalSpy::wait reports emissions made while it runs, so this relies on the list being
        // built after activated() has returned to the test.
        ASSERT_TRUE(built.wait(10000));
        // At least two rows are needed, since tests open the row at position 0 and then switch to
        // the one at position 1.
        ASSERT_GT(centre->model().rowCount(), 1);
        // The grid shows the module's own rows, not those of the list it showed before.
        ASSERT_TRUE(Driver::waitFor([&] {
            // The view follows the model with a delay. Its first key being known to the model
            // shows that it has caught up; a key left over from the previous module would not be
            // found.
            const widgets::RowsView* view = centre->grid()->view();
            return view->rowCount() > 1 && centre->model().find(view->keyAt(0));
        }));
    }
    // Opens the list row of that position, as Enter does.
    QString openRow(int position) {
        // The position counts rows of the view, which need not stand in the model's order, so the
        // row is looked up by key. The returned Seq is the number under which the server knows the
        // record.
        const QString key = centre->grid()->view()->keyAt(position);
        const core::Row* row = centre->model().find(key);
        // EXPECT is used because the ASSERT macros need a function returning void. With no row the
        // test is marked failed and an empty Seq is returned.
        EXPECT_NE(row, nullptr) << "no row at " << position;
        const QString seq = row ? row->value(u"Seq") : QString();
        centre->grid()->selectKey(key);
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
        return seq;
    }
    // A value the demo server holds.
    QString server(const QString& sql) {
        // Opens its own connection to the demo server's database file, so the answer is what is
        // stored there and not what the client remembers. It gives the first column of the first
        // row, or an empty string when the query finds none.
        db::Connection server(d.server().databasePath());
        db::Statement statement(server, sql);
        statement.bind({});
        return statement.step() ? statement.text(0) : QString();
    }
};

} // namespace

TEST_F(ListScreens, AnAssignmentOpensIsSwitchedByKeyAndItsSaveUpdatesItsListRow) {
    module(1);
    joblist::AllAssignmentsScreen* all = screens().allAssignments;
    QSignalSpy loaded(all, &joblist::AllAssignmentsScreen::recordLoaded);
    const QString first = openRow(0);
    ASSERT_TRUE(loaded.wait(10000));
    // recordLoaded carries the record's Seq as its first argument; matching it with the list row's
    // Seq shows that the row chosen is the one loaded.
    EXPECT_EQ(loaded.last().first().toString(), first);
    EXPECT_EQ(d.shell().screens().content->currentWidget(), d.shell().screens().allAsScreen);
    EXPECT_EQ(all->smallGrid->view()->rowCount(), centre->model().rowCount());
    const QString cell = all->smallGrid->view()->index(0, 0).data().toString();
    // Three line breaks make four lines, one for each field of the layout.
    EXPECT_EQ(cell.count(u'\n'), 3) << "one line for each field of the compact layout, and no empty one: "
                                    << cell.toStdString();

    // The compact list picks the second assignment by its key, whatever its place.
    const QString secondKey = centre->model().keyAt(1);
    const QString second = centre->model().find(secondKey)->value(u"Seq");
    ASSERT_TRUE(all->smallGrid->selectKey(secondKey));
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(all->seq(), second);
    // The job choice is filled again for this record when its list answers.
    const QString own = centre->model().find(secondKey)->value(u"JobNo");
    EXPECT_TRUE(Driver::waitFor([&] { return all->form->picker->chosen().jobNum == own; }))
        << "the record shows its own job, not " << all->form->picker->chosen().jobNum.toStdString();

    // The angle brackets in the reference would be taken for markup if they travelled unescaped;
    // the server check below expects them back exactly as typed.
    all->form->duration->setText(QStringLiteral("2.25"));
    all->form->reff->setText(QStringLiteral("REF <1>"));
    QSignalSpy saved(all, &editing::RecordScreen::saveEnded);
    d.shell().screens().HeaderMc->saveBtn->click(); // the header's Save reaches the screen
    ASSERT_TRUE(saved.wait(10000));
    // The first argument of saveEnded tells whether the save succeeded; the signal alone only says
    // that it is over.
    EXPECT_TRUE(saved.last().first().toBool());
    EXPECT_EQ(server(QStringLiteral("select reference from Assignment where seq = %1").arg(second)), u"REF <1>");
    EXPECT_EQ(server(QStringLiteral("select servcardid from Assignment where seq = %1").arg(second)), own)
        << "an untouched job choice keeps the assignment on its job";
    // The row is found by key again after the save, and must show the new duration without the
    // module being chosen again.
    EXPECT_EQ(centre->model().find(secondKey)->value(u"Duration"), u"2.25");
    d.screenshot(QStringLiteral("all-assignments"));
}

// TECH1's assignment on the second stage of a staged job has no variation, though that stage has one:
// saved untouched online, it stays on its stage and gains no variation.
TEST_F(ListScreens, AnUntouchedJobChoiceKeepsTheAssignmentsStageAndVariation) {
    module(1);
    // Looks for the first row whose assignment has no variation while its stage has one. The join
    // yields a line for each variation of the stage, so the answer "1" takes a stage with a single
    // variation and passes over one with two.
    QString key;
    for (int i = 0; i < centre->model().rowCount() && key.isEmpty(); ++i) {
        const core::Row* row = centre->model().find(centre->model().keyAt(i));
        const QString seq = row->value(u"Seq");
        if (server(QStringLiteral("select count(*) from Assignment a join Variatio v on v.stageseq = a.stageseq "
                                  "where a.seq = %1 and coalesce(a.varseq, 0) = 0")
                       .arg(seq)) == u"1")
            key = centre->model().keyAt(i);
    }
    ASSERT_FALSE(key.isEmpty()) << "the demo has such an assignment";
    const QString seq = centre->model().find(key)->value(u"Seq");
    // Stage and variation are joined into one text: stage 12 without a variation reads "12/0". The
    // coalesce calls are needed because SQLite's || gives null as soon as one side is null.
    const QString keys = QStringLiteral("select coalesce(stageseq, 0) || '/' || coalesce(varseq, 0) from Assignment "
                                        "where seq = %1")
                             .arg(seq);
    const QString before = server(keys);

    joblist::AllAssignmentsScreen* all = screens().allAssignments;
    // The picker announces its own filling, and the stage and variation checked below depend on
    // that, so this signal is awaited instead of recordLoaded.
    QSignalSpy filled(all->form->picker, &jobrecord::Picker::filled);
    centre->grid()->selectKey(key);
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_EQ(all->form->picker->stageKey(), before.section(u'/', 0, 0)) << "the record's own stage";
    EXPECT_EQ(all->form->variation->currentText(), u"0") << "no variation, though its stage has one";
    d.screenshot(QStringLiteral("all-assignments-on-a-stage"));

    // Changing the reference alone gives the Save something to write while job, stage and
    // variation stay as the record filled them.
    all->form->reff->setText(QStringLiteral("kept"));
    QSignalSpy saved(all, &editing::RecordScreen::saveEnded);
    d.shell().screens().HeaderMc->saveBtn->click();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_TRUE(saved.last().first().toBool());
    EXPECT_EQ(server(QStringLiteral("select reference from Assignment where seq = %1").arg(seq)), u"kept");
    // One comparison covers both ways to fail: a changed stage, or a variation picked up from the
    // stage.
    EXPECT_EQ(server(keys), before);
}

TEST_F(ListScreens, ATaskSavesWithItsDueDateAndItsListRowFollows) {
    module(2);
    joblist::AllTasksScreen* tasks = screens().allTasks;
    QSignalSpy loaded(tasks, &joblist::AllTasksScreen::recordLoaded);
    const QString seq = openRow(0);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(d.shell().screens().content->currentWidget(), d.shell().screens().allTask);
    // This is the screen's own openRow(), which returns the list row of the open task, and not the
    // fixture's helper of the same name.
    const core::Row* listed = tasks->openRow();
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(tasks->form->sub->toPlainText(), listed->value(u"Subject")) << "the task's own values are on the form";
    // The task's place in the compact list may differ from its place in the main list, so
    // viewRowOf turns its key into a view row.
    const QString cell = tasks->smallGrid->view()
                             ->index(tasks->smallGrid->view()->viewRowOf(listed->value(u"Key")), 0)
                             .data()
                             .toString();
    EXPECT_TRUE(cell.startsWith(listed->value(u"JobNo") + u'\n' + listed->value(u"Subject")))
        << "the compact layout's fields are the task's: " << cell.toStdString();
    EXPECT_EQ(widgets::comboValue(tasks->form->empId), u"TECH1");
    // The job choices come with an answer of their own; the edit starts once they are there.
    ASSERT_TRUE(Driver::waitFor([&] { return tasks->form->job_No->count() > 0; }));

    tasks->form->dateTxt->setText(QStringLiteral("07-Mar-2024"));
    // Index 9 here and index 49 in the next combo come out as 09:45, so the position in the second
    // combo is not the minute itself.
    tasks->form->Time0->setCurrentIndex(9);
    tasks->form->Time1->setCurrentIndex(49);
    tasks->form->note->setPlainText(QStringLiteral("two\nlines"));
    QSignalSpy saved(tasks, &editing::RecordScreen::saveEnded);
    d.shell().screens().HeaderMc->saveBtn->click();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_TRUE(saved.last().first().toBool());
    const QString due = server(QStringLiteral("select due from Daily where seq = %1").arg(seq));
    // A changed task's due date goes day first, as the server takes it for an edit.
    EXPECT_EQ(due, u"07-03-2024T09:45:00");
    // The row is fetched again after the save, so that the checks do not rest on the pointer taken
    // before it.
    const core::Row* row = tasks->openRow();
    ASSERT_NE(row, nullptr);
    // The list row holds the note on one line: the line break typed into the form has become a
    // space.
    EXPECT_EQ(row->value(u"Comments"), u"two lines");
    // The same moment in the list's form, year first and digits alone: 07-Mar-2024 09:45 gives
    // 202403070945. Written so, the order of the texts is the order in time.
    EXPECT_EQ(row->value(u"Duu"), u"202403070945");
    d.screenshot(QStringLiteral("all-tasks"));
}

// Opening the screen again keeps the compact layout; an Add reads it again.
TEST_F(ListScreens, AnAddReadsTheCompactLayoutAgain) {
    module(2);
    joblist::AllTasksScreen* tasks = screens().allTasks;
    QSignalSpy loaded(tasks, &joblist::AllTasksScreen::recordLoaded);
    openRow(0);
    ASSERT_TRUE(loaded.wait(10000));
    // Counts the layout requests in the server's call log each time it is called, so the checks
    // compare growth since `before` and do not need an empty log.
    const auto layouts = [&] { return d.server().calls(QStringLiteral("ConfigCompactFileGet")).size(); };
    const auto before = layouts();
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    openRow(1);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(layouts(), before) << "a second opening keeps the layout";
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return layouts() == before + 1; }));
    EXPECT_TRUE(tasks->form->sub->toPlainText().isEmpty()) << "the form is the new task's";
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
}

// Each login reads the compact job layout again: another server or user may list other fields.
TEST_F(ListScreens, EveryLoginReadsTheCompactJobLayoutAgain) {
    // SetUp's login asks for the layout without any record being opened, hence the first count of
    // 1. The log is not reset in this test, so the second login brings it to 2.
    const auto layouts = [&] { return d.server().calls(QStringLiteral("ConfigCompactFileGet")).size(); };
    ASSERT_TRUE(Driver::waitFor([&] { return layouts() == 1; }));
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    // The logout leads to a new session, and the next login is made once that session has started.
    ASSERT_TRUE(started.wait(5000));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    EXPECT_TRUE(Driver::waitFor([&] { return layouts() == 2; }));
}

// Delete on the Assignments and Tasks lists asks, then removes the chosen row from the server and lists
// the module again.
TEST_F(ListScreens, DeleteOnTheAssignmentsAndTasksListsRemovesTheChosenRow) {
    struct Case {
        int module;
        const char* table;
    };
    for (const Case c : {Case{1, "assignment"}, Case{2, "Daily"}}) {
        SCOPED_TRACE(c.table);
        module(c.module);
        // The list's view follows its rows a moment after they are built, on a slow machine.
        QString key;
        ASSERT_TRUE(Driver::waitFor([&] {
            key = centre->grid()->view()->keyAt(1);
            return centre->grid()->selectKey(key);
        }));
        // The Seq is read while the row still exists; the count built from it must stay 1 after
        // the refused delete and become 0 after the accepted one.
        const QString seq = centre->model().find(key)->value(u"Seq");
        const QString count = QStringLiteral("select count(*) from %1 where seq = %2").arg(QLatin1String(c.table), seq);
        ASSERT_EQ(server(count), QStringLiteral("1"));

        frame::ConfirmBox* question = d.shell().screens().confirm_main;
        // A delete the server refuses without a word keeps the row and still says that it did not go.
        DemoBehaviour refused;
        // The bare "false" carries no reason, so the client has to supply its general error text.
        // The scripted answer serves one call: the second Delete below is carried out.
        refused.answer = QStringLiteral("false");
        ASSERT_TRUE(d.server().script(QStringLiteral("QOR_Delete"), refused));
        d.shell().screens().HeaderMc->deleteBtn->click();
        ASSERT_TRUE(question->isVisible());
        question->okButton()->click();
        frame::ConfirmBox* message = d.shell().screens().confirm_main_message;
        ASSERT_TRUE(Driver::waitFor([&] { return message->isVisible(); }));
        EXPECT_EQ(message->text(), remote::anErrorHasOccuredText);
        EXPECT_EQ(server(count), QStringLiteral("1"));
        // The message is put away before the second attempt, so that no box of the first one is
        // left on screen.
        message->hide();

        d.shell().screens().HeaderMc->deleteBtn->click();
        ASSERT_TRUE(question->isVisible());
        EXPECT_EQ(question->text(), QStringLiteral("Are you sure you want to delete"));
        // Created after the refused attempt and before the Yes, so that the list built is the one
        // read after the deletion.
        QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
        question->okButton()->click();
        ASSERT_TRUE(built.wait(10000));
        EXPECT_EQ(server(count), QStringLiteral("0"));
        EXPECT_EQ(centre->model().find(key), nullptr) << "the list is read again without the row";
    }
}

// A row the server will not put its record on is not opened: its message shows and the user stays
// where they were, on the list or on the record open before.
TEST_F(ListScreens, ARefusedOpeningShowsWhyAndStaysWhereTheUserWas) {
    struct Case {
        int module;
        QWidget* screen;
        joblist::AllRecordsScreen* all;
    };
    auto& sc = d.shell().screens();
    // The scripted answer has three parts parted by commas, "false,Line is locked,by TECH2", and
    // the box is expected to show the middle one alone.
    const auto refusalShown = [&] {
        return Driver::waitFor([&] {
            return sc.confirm_main_message->isVisible() && sc.confirm_main_message->text() == u"Line is locked";
        });
    };
    for (const Case c : {Case{1, sc.allAsScreen, screens().allAssignments}, Case{2, sc.allTask, screens().allTasks}}) {
        SCOPED_TRACE(c.module);
        module(c.module);
        testsupport::DemoBehaviour locked;
        locked.answer = QStringLiteral("false,Line is locked,by TECH2");
        ASSERT_TRUE(d.server().script(QStringLiteral("QOR_Seek"), locked));
        QSignalSpy loaded(c.all, &joblist::AllRecordsScreen::recordLoaded);
        openRow(0);
        ASSERT_TRUE(refusalShown());
        EXPECT_NE(sc.content->currentWidget(), c.screen) << "the list stays";
        EXPECT_EQ(loaded.count(), 0);
        // The box must be closed between attempts, or the next refusalShown() would be satisfied
        // by the message of the last one.
        sc.confirm_main_message->okButton()->click();

        // The script was used up by the first attempt, so this opening succeeds; it is set again
        // below for the switch inside the compact list.
        const QString first = openRow(0);
        ASSERT_TRUE(loaded.wait(10000));
        ASSERT_TRUE(d.server().script(QStringLiteral("QOR_Seek"), locked));
        ASSERT_TRUE(c.all->smallGrid->selectKey(centre->grid()->view()->keyAt(1)));
        ASSERT_TRUE(refusalShown());
        EXPECT_EQ(c.all->seq(), first) << "the record open before stays open";
        // selectKey had already moved the compact list to the second row, so the refusal has to
        // move the selection back.
        EXPECT_EQ(c.all->smallGrid->currentKey(), centre->grid()->view()->keyAt(0)) << "and the compact list shows it";
        sc.confirm_main_message->okButton()->click();
        ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    }
}

// A lost server login brings back the assignment or task that was open, not the job opened before it.
TEST_F(ListScreens, ALostLoginReopensTheAssignmentOrTaskThatWasOpen) {
    struct Case {
        int module;
        QWidget* screen;
        joblist::AllRecordsScreen* all;
        const char* table;
    };
    auto& sc = d.shell().screens();
    joblist::RecordView& job = d.shell().jobScreens().record();
    // A job is opened and left first, to give the lost login an earlier record that could wrongly
    // be brought back.
    openRow(0);
    ASSERT_TRUE(Driver::waitFor([&] { return job.isOpen() && d.visible(QStringLiteral("HeaderMc.jobNum")); }));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    for (const Case c : {Case{1, sc.allAsScreen, screens().allAssignments, "assignment"},
                         Case{2, sc.allTask, screens().allTasks, "Daily"}}) {
        SCOPED_TRACE(c.module);
        module(c.module);
        QSignalSpy loaded(c.all, &joblist::AllRecordsScreen::recordLoaded);
        const QString first = openRow(0);
        ASSERT_TRUE(loaded.wait(10000));
        // The opening must seek the record by its Seq in the table of its module, as the last seek
        // in the log shows.
        const testsupport::DemoCall seek = d.server().calls(QStringLiteral("QOR_Seek")).last();
        EXPECT_EQ(seek.value(QStringLiteral("TableAlias")), QLatin1String(c.table));
        EXPECT_EQ(seek.value(QStringLiteral("TagName")), QStringLiteral("Seq"));
        EXPECT_EQ(seek.value(QStringLiteral("eExpression")), first);

        // The switch to the second record finds the login gone, so the first one stays the record open.
        ASSERT_TRUE(d.server().dropLogins());
        // Counted before the switch, so that the client's new login shows as a rise.
        const qsizetype logins = d.server().calls(QStringLiteral("Login")).size();
        // Emptied so that any later entry stands for the record loaded after the login was lost.
        loaded.clear();
        ASSERT_TRUE(c.all->smallGrid->selectKey(centre->grid()->view()->keyAt(1)));
        ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Login")).size() > logins; }));
        ASSERT_TRUE(Driver::waitFor([&] { return !loaded.isEmpty() && sc.content->currentWidget() == c.screen; }));
        EXPECT_EQ(loaded.last().first().toString(), first);
        EXPECT_FALSE(job.isOpen()) << "the job opened earlier stays closed";
        // The box may or may not be up here; if it is, it is answered before the list button is
        // clicked.
        if (sc.confirm_main->isVisible())
            sc.confirm_main->okButton()->click();
        ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    }
}

// While an assignment is edited its compact list is inert; after a Cancel it shows the open record.
TEST_F(ListScreens, TheCompactListRestsWhileARecordIsEdited) {
    module(1);
    joblist::AllAssignmentsScreen* all = screens().allAssignments;
    QSignalSpy loaded(all, &joblist::AllAssignmentsScreen::recordLoaded);
    const QString first = openRow(0);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(all->smallGrid->isEnabled());
    QTest::keyClicks(all->form->reff, QStringLiteral("x"));
    ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "typing starts the edit";
    EXPECT_FALSE(all->smallGrid->isEnabled());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    // The compact list is enabled again some time after the click on Cancel, so the state is
    // polled.
    ASSERT_TRUE(Driver::waitFor([&] { return all->smallGrid->isEnabled(); }));
    EXPECT_EQ(all->seq(), first);
    EXPECT_EQ(all->smallGrid->currentKey(), centre->grid()->view()->keyAt(0));
}

// With no row chosen on the list, Delete still asks, and a Yes removes nothing.
TEST_F(ListScreens, DeleteWithNoRowChosenRemovesNothing) {
    module(1);
    centre->grid()->clearSelection();
    ASSERT_TRUE(centre->grid()->currentKey().isEmpty());
    const int rows = centre->model().rowCount();
    // Empties the call log, so that any seek or delete found below was caused by this Delete.
    d.server().reset();
    frame::ConfirmBox* question = d.shell().screens().confirm_main;
    d.shell().screens().HeaderMc->deleteBtn->click();
    ASSERT_TRUE(question->isVisible());
    question->okButton()->click();
    // Here the wait is expected to run out: nothing may be logged during the full 1500 ms, which
    // is the price of showing that a request never comes.
    EXPECT_FALSE(Driver::waitFor(
        [&] {
            return !d.server().calls(QStringLiteral("QOR_Seek")).isEmpty() ||
                   !d.server().calls(QStringLiteral("QOR_Delete")).isEmpty();
        },
        1500))
        << "nothing is sent";
    EXPECT_EQ(centre->model().rowCount(), rows);
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "no edit is begun";
}
