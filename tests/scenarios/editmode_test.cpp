/*
 * Drives the whole application through its widgets to check how an edit of a job starts, what it
 * locks and how it ends. Each scenario logs in through a Driver with its own server, changes a job
 * by typing or with Add, and leaves by Cancel, by the automatic save or by logout. The results are
 * read from the visible header buttons, from the calls the server received and, offline, from the
 * device's database.
 */
#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/editmode.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "joblist/jobscreens.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "support/driver.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
struct EditScenario : ::testing::Test {
    // The user name is static and outlives the Driver, so without this reset the next test would
    // start with the previous test's user.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// Logs in online and opens the first job of the list on its Job tab.
joblist::RecordView& openFirstJob(Driver& d) {
    // EXPECT and not ASSERT, because GoogleTest's fatal checks return without a value and this
    // function must return a reference. After a failure here the test runs on.
    EXPECT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    joblist::RecordView& record = d.shell().jobScreens().record();
    record.frame().jobTabs->button(1)->click();
    return record;
}

QLineEdit* jobName(joblist::RecordView& record) {
    return record.frame().job->detail1->controlAs<QLineEdit>(QStringLiteral("jobName"));
}
} // namespace

TEST_F(EditScenario, TypingStartsOneEditThatKeepsToItsTabAndCancelRevertsIt) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    joblist::RecordView& record = openFirstJob(d);
    jobrecord::JobFrame& frame = record.frame();
    ASSERT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    // The server may already have been pinged before the edit, so later checks count from this
    // number.
    const int pingsBefore = d.server().calls(QStringLiteral("session_ping")).size();

    QTest::keyClicks(jobName(record), QStringLiteral("x"));
    QTest::keyClicks(jobName(record), QStringLiteral("y"));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.cancelBtn")));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.addBtn")));
    EXPECT_FALSE(record.smallGrid()->isEnabled());
    // Two keys were typed but just one ping is expected: the first key opens the edit and the
    // second falls within it.
    ASSERT_TRUE(Driver::waitFor(
        [&] { return d.server().calls(QStringLiteral("session_ping")).size() == pingsBefore + 1; }, 5000));
    // Delivers events still queued, such as layout requests, so that the screenshot shows the
    // finished state.
    QCoreApplication::sendPostedEvents();
    d.screenshot(QStringLiteral("edit-job-tab"));

    // The other tabs do not open while the edit is open; Customer shares the Job tab's Save.
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    EXPECT_EQ(frame.selctedMainTab(), QStringLiteral("Job"));
    QTest::mouseClick(frame.jobTabs->button(2), Qt::LeftButton);
    EXPECT_EQ(frame.innerTab(), QStringLiteral("Job"));
    QTest::mouseClick(frame.jobTabs->button(0), Qt::LeftButton);
    EXPECT_EQ(frame.innerTab(), QStringLiteral("Customer"));
    // Moving to Customer stays within the same edit, so it must not have caused a second ping.
    EXPECT_EQ(d.server().calls(QStringLiteral("session_ping")).size(), pingsBefore + 1);

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.saveBtn")); }, 5000));
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_TableRevert")).size(), 1);
    EXPECT_TRUE(record.smallGrid()->isEnabled());
    // The same click that was refused during the edit now works, which shows that Cancel released
    // the tabs as well as the list.
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    EXPECT_EQ(frame.selctedMainTab(), QStringLiteral("Job Details"));
}

TEST_F(EditScenario, AWarnedEditIsSavedByItselfAfterTheWarningIsDismissed) {
    Driver d(QStringLiteral("Linux"), 150);
    ASSERT_TRUE(d.server().started());
    joblist::RecordView& record = openFirstJob(d);
    frame::ConfirmBox* box = d.get<frame::ConfirmBox>(QStringLiteral("confirm_main"));
    ASSERT_TRUE(box);

    QTest::keyClicks(jobName(record), QStringLiteral("z"));
    ASSERT_TRUE(Driver::waitFor([&] { return box->isVisible(); }, 3000));
    EXPECT_EQ(box->text(), frame::ConfirmDispatch::unsavedWarning);
    // The box is shared with other questions. Its button reads Save only for this warning and must
    // be back to Yes once the edit has ended, as checked at the end.
    EXPECT_EQ(box->okButton()->text(), QStringLiteral("Save"));
    QCoreApplication::sendPostedEvents();
    d.screenshot(QStringLiteral("edit-warning"));

    // The other button closes the box and the edit stays open, until the automatic save.
    QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(d.shell().edit().editing());
    // Nothing is clicked from here on, so only the automatic save can end the edit.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().edit().editing(); }, 3000));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_EQ(box->okButton()->text(), QStringLiteral("Yes"));
}

TEST_F(EditScenario, ANewJobOfflineIsOnTheDeviceUntilCancelOrLogoutTakesItAway) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    // Watches from before the first login. The wait after logout returns only for a signal emitted
    // during that wait, so the first session's start cannot satisfy it.
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }));
    // Online, Add makes the server's new job; Cancel reverts it.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("QOR_AddJob")).size() == 1; }, 5000));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_EQ(d.shell().jobScreens().record().frame().innerTab(), QStringLiteral("Customer"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.saveBtn")); }, 5000));
    const auto reverts = d.server().calls(QStringLiteral("QOR_TableRevert"));
    ASSERT_EQ(reverts.size(), 1);

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    // The next login must not begin before the new session has started after the logout.
    ASSERT_TRUE(started.wait(5000));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }, 20000));
    // Jobs created on the device carry a negative ServCardID, so this counts only those the server
    // has not numbered.
    const auto deviceJobs = [&] {
        return d.shell().sqlLiteObj()->getData1(QStringLiteral("select count(*) from ServCard where ServCardID < 0"));
    };
    // The device may already hold such jobs, so the checks compare with this count and not with
    // zero.
    const QString before = deviceJobs();

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_EQ(deviceJobs().toInt(), before.toInt() + 1) << "the new job is on the device at once";
    QCoreApplication::sendPostedEvents();
    d.screenshot(QStringLiteral("new-job-offline"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    // Read straight after the click with no waiting: offline, Cancel removes the job before the
    // click returns, whereas online the test had to wait for the server.
    EXPECT_EQ(deviceJobs(), before);
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid"))) << "a cancelled new job leaves nothing to show";

    // An Add left open at logout goes with the session.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    EXPECT_EQ(deviceJobs().toInt(), before.toInt() + 1);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    // Logging out removes the unfinished job just as Cancel does, again within the click, so the
    // count is back at its starting value.
    EXPECT_EQ(deviceJobs(), before);
}
