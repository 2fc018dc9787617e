/*
 * Drives the client's screens through a Driver, which brings its own server, and reads the results
 * back from the widgets, the local database and the server's list of calls. A run logs in as
 * TECH1, selects a row in the job list and opens it with Return, then goes back with the header's
 * list button or saves from the header. Online steps wait for a condition or a signal because
 * answers come later; offline most results are checked at once. The logged-in user name is global
 * state, so it is cleared after each test.
 */
#include "app/screens.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "joblist/allassignments.h"
#include "joblist/jobscreens.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/assignmentform.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "support/driver.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
// The window as the user sees it once its layouts have settled.
void shot(const Driver& d, const QString& name) {
    // A resize or a change of page posts its layout requests for later. Delivering them here gives
    // the picture the new geometry rather than the one before.
    QCoreApplication::sendPostedEvents();
    d.screenshot(name);
}

struct Scenario : ::testing::Test {
    // The name is static and outlives the Driver, which is local to the test body and already gone
    // when this runs. Left set, it would carry the user into the next test.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};
} // namespace

TEST_F(Scenario, TechnicianSeesTheJobsOnlineAndOpensOne) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid.jobListDg")));
    shot(d, QStringLiteral("joblist-online"));

    const QString key = centre.grid()->currentKey();
    // A key has the job number first and two more parts after it: 500/0/0 gives 500 as section 0.
    // With both other parts zero the row stands for the job itself.
    ASSERT_TRUE(key.endsWith(u"/0/0"));
    const QString job = key.section(u'/', 0, 0);
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text(), job);
    joblist::RecordView& record = d.shell().jobScreens().record();
    EXPECT_EQ(record.package().key.job.value, job.toLongLong());
    EXPECT_FALSE(record.frame().customer->customerCont->value(QStringLiteral("ipCompany")).isEmpty());
    // The printed reports a job offers, its default chosen.
    QComboBox* reports = d.get<QComboBox>(QStringLiteral("HeaderMc.reportTypeCB"));
    ASSERT_TRUE(Driver::waitFor([&] { return reports->count() > 0; }));
    EXPECT_EQ(reports->currentText(), QStringLiteral("Job Card"));
    shot(d, QStringLiteral("record-customer"));
    // The same record at a smaller and a larger size, for the pictures. The window is then set to
    // 1280 by 800 so that the later shots share one size.
    d.client().window().resize(1024, 600);
    shot(d, QStringLiteral("record-customer-1024"));
    d.client().window().resize(1920, 1080);
    shot(d, QStringLiteral("record-customer-1920"));
    d.client().window().resize(1280, 800);

    record.frame().jobTabs->button(1)->click();
    EXPECT_EQ(record.frame().innerTab(), QStringLiteral("Job"));
    EXPECT_FALSE(record.frame().job->detail1->value(QStringLiteral("jobName")).isEmpty());
    shot(d, QStringLiteral("record-job"));
    record.frame().job->d1->click();
    shot(d, QStringLiteral("record-job-details"));

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid.jobListDg")));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.jobNum")));

    // The other lists, each with its own layout and filters.
    QComboBox* modules = d.get<QComboBox>(QStringLiteral("HeaderMc.InventoryCB"));
    for (const auto& [index, name] : {std::pair{1, "assignments"}, std::pair{2, "tasks"}, std::pair{3, "quotes"}}) {
        QSignalSpy built(&centre, &joblist::JobCentre::listBuilt);
        modules->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user, so the test emits it to have the list built.
        Q_EMIT modules->activated(index);
        ASSERT_TRUE(built.wait(5000));
        EXPECT_GT(centre.model().rowCount(), 0) << name;
        // Quotes, index 3, are the one list of these three without the todaysOnly filter.
        EXPECT_EQ(d.visible(QStringLiteral("HeaderMc.todaysOnly")), index != 3) << name;
        shot(d, QStringLiteral("joblist-") + QLatin1String(name));
    }
}

TEST_F(Scenario, TheSameOfflineOnceTheLocalDatabaseHoldsJobs) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    // The offline login after an online one first downloads the technician's jobs into the local database.
    ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.modeVal"))->text(), QStringLiteral("Offline"));
    // The login has already used this server, so it is reset here. The checks below that
    // GetJobData and GetJobCenterData were not called then speak for the offline work alone.
    ASSERT_TRUE(d.server().reset());
    QString key;
    // Takes the first row that has a company and zeros in the last two key parts; once key is set,
    // the first condition passes over the rest. The company must not be empty because it is
    // compared with the record's below, where two blanks would prove nothing.
    for (const core::Row& row : centre.model().rows())
        if (key.isEmpty() && row.value(u"Key").endsWith(u"/0/0") && !row.value(u"Company").isEmpty())
            key = row.value(u"Key");
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(centre.grid()->selectKey(key));
    shot(d, QStringLiteral("joblist-offline"));

    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(record.isOpen()) << "offline the record opens at once";
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text(), key.section(u'/', 0, 0));
    EXPECT_EQ(record.frame().customer->customerCont->value(QStringLiteral("ipCompany")),
              centre.model().find(key)->value(u"Company"));
    EXPECT_TRUE(record.frame().customer->textAreaNote->isReadOnly()) << "offline the customer note is kept nowhere";
    EXPECT_TRUE(record.frame().jobTabs->button(6)->isHidden()) << "no hazard assessments offline";
    EXPECT_FALSE(record.package().slot(jobrecord::JobPackage::Equipment).isEmpty());
    // The Job tab offers every member of the technician's groups, as the local database holds them.
    auto* employee = record.frame().job->detail1->controlAs<QComboBox>(QStringLiteral("EmId"));
    // APPR1 is not the user logged in, so finding this entry shows that the choice goes beyond
    // TECH1. findText() gives -1 when no entry ends with the text.
    EXPECT_NE(employee->findText(QStringLiteral(" | APPR1"), Qt::MatchEndsWith), -1);
    shot(d, QStringLiteral("record-offline"));
    EXPECT_TRUE(d.server().calls(QStringLiteral("GetJobData")).isEmpty());

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    QComboBox* modules = d.get<QComboBox>(QStringLiteral("HeaderMc.InventoryCB"));
    for (const auto& [index, name] : {std::pair{1, "assignments"}, std::pair{2, "tasks"}, std::pair{3, "quotes"}}) {
        modules->setCurrentIndex(index);
        Q_EMIT modules->activated(index); // offline the list is read at once
        EXPECT_GT(centre.model().rowCount(), 0) << name;
        shot(d, QStringLiteral("joblist-offline-") + QLatin1String(name));
    }
    EXPECT_TRUE(d.server().calls(QStringLiteral("GetJobCenterData")).isEmpty());
}

// Offline, an assignment's date typed impossible or in part is refused by the header's Save with the
// screen's message, stays as typed, and the device keeps the date it held.
TEST_F(Scenario, OfflineAnAssignmentsDateTypedWrongIsRefusedAndNeverStored) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    QComboBox* modules = d.get<QComboBox>(QStringLiteral("HeaderMc.InventoryCB"));
    modules->setCurrentIndex(1);
    Q_EMIT modules->activated(1);
    ASSERT_GT(centre.model().rowCount(), 0);
    const QString key = centre.grid()->view()->keyAt(0);
    centre.grid()->selectKey(key);
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::AllAssignmentsScreen* all = d.shell().jobScreens().equipmentScreens().allAssignments;
    // Waits until the screen holds the selected row's Seq. The query below is built from seq(), so
    // reading it earlier could aim at another assignment.
    ASSERT_TRUE(Driver::waitFor([&] { return all->seq() == centre.model().find(key)->value(u"Seq"); }));
    SqlliteMgr& db = *d.shell().sqlLiteObj();
    const QString stored = QStringLiteral("select JobDate from Assignment where Seq = %1").arg(all->seq());
    const QString before = db.getData1(stored);
    QLineEdit* date = all->form->dateTxt->textField();
    // The first text is complete, but February has no 31st; the second stops one digit short of
    // its year.
    for (const char* typed : {"31-02-2024", "05-03-202"}) {
        date->clear();
        QTest::keyClicks(date, QString::fromLatin1(typed));
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn"))) << typed;
        EXPECT_EQ(d.shell().screens().confirm_main_message->text(), jobrecord::assignment::enterValidDateText) << typed;
        EXPECT_EQ(date->text(), QString::fromLatin1(typed));
        EXPECT_EQ(db.getData1(stored), before) << typed;
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit stays open";
        ASSERT_TRUE(d.press(QStringLiteral("confirm_main_message.confirm_ok_message")));
    }
    date->clear();
    QTest::keyClicks(date, QStringLiteral("05-03-2024"));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    // The typed day comes first, so 05-03-2024 is 5 March and is stored as 2024-03-05. The time
    // after the T is left out of the comparison.
    EXPECT_TRUE(db.getData1(stored).startsWith(u"2024-03-05T")) << db.getData1(stored).toStdString();
}
