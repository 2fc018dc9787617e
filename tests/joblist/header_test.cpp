// The header as a finger leaves it: rows tapped, records saved and cancelled, the list shown again.

#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "editing/recordscreen.h"
#include "frame/headerbar.h"
#include "joblist/alltasks.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

struct Header : ::testing::Test {
    Driver d;
    joblist::JobCentre* centre = nullptr;
    frame::HeaderBar* h = nullptr;

    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        centre = &d.shell().jobScreens().centre();
        h = d.shell().screens().HeaderMc;
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // TECH1 at the job list; offline with the jobs the first offline login took down.
    void logIn(bool online = true) {
        if (online) {
            d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
        } else {
            ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
        }
        // The session of the login made its own screens.
        centre = &d.shell().jobScreens().centre();
        h = d.shell().screens().HeaderMc;
        ASSERT_TRUE(Driver::waitFor(
            [&] { return centre->model().rowCount() > 0 && d.idle() && !d.shell().synchronisation().running(); },
            20000));
    }
    void moduleScreensKeepTheirHeader(bool online);
    // The module chosen from the header's list, as a finger chooses it.
    void module(const QString& name) {
        QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), name));
        if (built.isEmpty()) {
            ASSERT_TRUE(built.wait(10000));
        }
        ASSERT_GT(centre->model().rowCount(), 1);
    }
    // Taps the list row of that key, once the list shows it and takes a finger: on a slow machine the
    // list can still be settling after the module's rows came in.
    bool tap(const QString& key) {
        return Driver::waitFor(
            [&] { return d.clickRow(QStringLiteral("main_grid.jobListDg"), centre->grid()->view()->viewRowOf(key)); });
    }
    QString firstKey(const std::function<bool(const core::Row&)>& wanted) const {
        for (const core::Row& row : centre->model().rows())
            if (wanted(row))
                return row.value(u"Key");
        return {};
    }
    // The record buttons shown, left to right.
    std::string buttons() const {
        QList<QPushButton*> shown;
        for (QPushButton* b :
             {h->viewBtn, h->addBtn, h->deleteBtn, h->saveBtn, h->cancelBtn, h->refreshBtn, h->listView})
            if (b->isVisible())
                shown << b;
        std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) {
            return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
        });
        QStringList names;
        for (QPushButton* b : shown)
            names << b->objectName();
        return names.join(u' ').toStdString();
    }
    void onServer(const QString& sql) {
        db::Connection server(d.server().databasePath());
        db::Statement statement(server, sql);
        statement.step();
    }
};

} // namespace

// A tapped row sets Add and the open-job button as the arrow keys do: a press makes the row current
// before it selects it.
TEST_F(Header, ATappedRowSetsTheButtonsForItself) {
    // One of TECH1's assignments belongs to no job.
    onServer(QStringLiteral("update Assignment set ServCardID = 0 where Seq = (select min(Seq) from Assignment "
                            "where EmployeeID = 'TECH1' and coalesce(Stage, 0) = 0)"));
    logIn();
    const QString job = firstKey([](const core::Row& r) { return r.value(u"Key").endsWith(u"/0/0"); });
    const QString stage = firstKey([](const core::Row& r) { return !r.value(u"Key").endsWith(u"/0/0"); });
    ASSERT_FALSE(job.isEmpty());
    ASSERT_FALSE(stage.isEmpty()) << "the list holds a stage or a variation";
    ASSERT_TRUE(centre->grid()->selectKey(job));
    ASSERT_TRUE(h->addBtn->isVisible());
    ASSERT_TRUE(tap(stage));
    EXPECT_FALSE(h->addBtn->isVisible()) << "a stage's row starts no job";
    EXPECT_TRUE(h->viewBtn->isVisible());
    ASSERT_TRUE(tap(job));
    EXPECT_TRUE(h->addBtn->isVisible());

    module(QStringLiteral("Assignments"));
    const QString alone = firstKey([](const core::Row& r) { return r.value(u"JobNo") == u"0"; });
    const QString withJob = firstKey([](const core::Row& r) { return r.value(u"JobNo").toLongLong() > 0; });
    ASSERT_FALSE(alone.isEmpty());
    ASSERT_FALSE(withJob.isEmpty());
    ASSERT_TRUE(centre->grid()->selectKey(alone));
    ASSERT_FALSE(h->open_Job->isVisible());
    ASSERT_TRUE(tap(withJob));
    ASSERT_TRUE(h->open_Job->isVisible()) << "the tapped assignment's job can be opened";
    ASSERT_TRUE(tap(alone));
    EXPECT_FALSE(h->open_Job->isVisible());
    ASSERT_TRUE(tap(withJob));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.open_Job")));
    const QString number = centre->model().find(withJob)->value(u"JobNo");
    EXPECT_TRUE(Driver::waitFor([&] {
        return d.visible(QStringLiteral("HeaderMc.jobNum")) && h->jobNum->text() == number;
    })) << "opened "
        << h->jobNum->text().toStdString() << ", not " << number.toStdString();
}

// On an assignment's own screen, a tap on another row of its compact list moves the open-job button with it:
// Open job opens the job of the assignment shown, not of the one opened first.
TEST_F(Header, OpenJobFollowsTheAssignmentTappedOnItsScreen) {
    onServer(QStringLiteral("update Assignment set ServCardID = 0 where Seq = (select min(Seq) from Assignment "
                            "where EmployeeID = 'TECH1' and coalesce(Stage, 0) = 0)"));
    logIn();
    module(QStringLiteral("Assignments"));
    const QString alone = firstKey([](const core::Row& r) { return r.value(u"JobNo") == u"0"; });
    const QString withJob = firstKey([](const core::Row& r) { return r.value(u"JobNo").toLongLong() > 0; });
    ASSERT_FALSE(alone.isEmpty());
    ASSERT_FALSE(withJob.isEmpty());
    ASSERT_TRUE(tap(alone));
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("allAsScreen")) && d.idle() && d.quiet(); }));
    EXPECT_FALSE(h->open_Job->isVisible());
    auto* compact = d.get<widgets::Grid>(QStringLiteral("allAsScreen.smallGrid"));
    ASSERT_TRUE(compact);
    ASSERT_TRUE(d.clickRow(QStringLiteral("allAsScreen.smallGrid"), compact->view()->viewRowOf(withJob)));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && d.quiet(); }));
    ASSERT_TRUE(h->open_Job->isVisible()) << "the tapped assignment's job can be opened";
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.open_Job")));
    const QString number = centre->model().find(withJob)->value(u"JobNo");
    EXPECT_TRUE(Driver::waitFor([&] {
        return d.visible(QStringLiteral("HeaderMc.jobNum")) && h->jobNum->text() == number;
    })) << "opened "
        << h->jobNum->text().toStdString() << ", not " << number.toStdString();
}

// In the Assignments and Tasks modules the module's screen decides the header, whatever tab of a job was
// open last and after a Save or a Cancel; on their list, chosen in the module list or come back to, View
// goes, and after a new task the list shows no job number.
void Header::moduleScreensKeepTheirHeader(bool online) {
    d.client().window().resize(1024, 600); // a small tablet
    logIn(online);
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")) && d.idle(); }));
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")));
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb3"))); // Time: a tab with a list
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")));

    struct Case {
        const char* module;
        const char* screen;
        const char* field;
    };
    for (const Case c : {Case{"Assignments", "allAsScreen", "reff"}, Case{"Tasks", "allTask", "sub"}}) {
        SCOPED_TRACE(c.module);
        module(QString::fromLatin1(c.module));
        EXPECT_EQ(buttons(), "addBtn deleteBtn refreshBtn") << "chosen in the module list";
        d.screenshot(QStringLiteral("list-of-") + QLatin1String(c.module));
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
        ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QString::fromLatin1(c.screen)) && d.idle() && d.quiet(); }));
        EXPECT_EQ(buttons(), "listView");
        ASSERT_TRUE(d.type(QStringLiteral("%1.%2").arg(QLatin1String(c.screen), QLatin1String(c.field)),
                           QStringLiteral("Checked")));
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
        ASSERT_TRUE(d.quiet());
        EXPECT_EQ(buttons(), "listView") << "not the last job tab's";
        d.screenshot(QStringLiteral("saved-on-") + QLatin1String(c.screen));
        // A Cancel reads the list behind the screen again, and leaves the screen its header.
        const bool numberShown = h->jobNum->isVisible();
        ASSERT_TRUE(d.type(QStringLiteral("%1.%2").arg(QLatin1String(c.screen), QLatin1String(c.field)),
                           QStringLiteral(" again")));
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn")));
        ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.cancelBtn")); }));
        ASSERT_TRUE(d.quiet());
        EXPECT_EQ(buttons(), "listView") << "after Cancel";
        for (QWidget* hidden : {h->todaysOnly, h->incompletedOnly})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString() << " after Cancel";
        EXPECT_EQ(h->jobNum->isVisible(), numberShown) << "after Cancel";
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")));
        EXPECT_EQ(buttons(), "addBtn deleteBtn refreshBtn") << "View goes";
    }

    // A new task, saved: the list it goes back to names no job.
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.type(QStringLiteral("allTask.sub"), QStringLiteral("New from the list")));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("main_grid.jobListDg")); }));
    ASSERT_TRUE(d.quiet());
    EXPECT_FALSE(h->jobNum->isVisible()) << h->jobNum->text().toStdString();
    EXPECT_FALSE(h->label_job->isVisible());
    EXPECT_TRUE(h->InventoryCB->isVisible());
    for (QPushButton* shown : {h->addBtn, h->deleteBtn, h->refreshBtn})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString() << " on the list";
    EXPECT_FALSE(h->listView->isVisible()) << "on the list";
    d.screenshot(QStringLiteral("tasks-after-a-new-task"));
}

TEST_F(Header, OnlineTheAssignmentAndTaskScreensKeepTheirOwnHeader) {
    moduleScreensKeepTheirHeader(true);
}

TEST_F(Header, OfflineTheAssignmentAndTaskScreensKeepTheirOwnHeader) {
    moduleScreensKeepTheirHeader(false);
}

// Cancel on the Complete tab closes the invoice panel and reads neither the list nor the job again.
TEST_F(Header, CancelOnTheCompleteTabOnlyClosesThePanel) {
    logIn();
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")) && d.idle(); }));
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb3")));
    ASSERT_TRUE(d.press(QStringLiteral("equipmentTabs.tb3")));
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.press(QStringLiteral("eidtCom")));
    ASSERT_TRUE(d.type(QStringLiteral("delivery"), QStringLiteral("12.50")));
    ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.cancelBtn")));
    ASSERT_TRUE(d.quiet());
    const auto before = d.server().calls().size();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.cancelBtn")); }));
    ASSERT_TRUE(d.quiet());
    EXPECT_FALSE(d.visible(QStringLiteral("EdictGridC")));
    QStringList sent;
    for (const testsupport::DemoCall& call : d.server().calls().mid(before))
        sent << call.operation;
    EXPECT_EQ(sent.join(u' ').toStdString(), "QOR_TableRevert") << "the revert alone";
}

// Sync chosen from the Assignments list empties the lists at once and lays the header out for the jobs
// the synchronisation lists afterwards.
TEST_F(Header, ASyncFromTheAssignmentsListShowsTheJobsHeader) {
    d.client().window().resize(1024, 600);
    logIn(false);
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Assignments")));
    ASSERT_GT(centre->model().rowCount(), 0);
    ASSERT_TRUE(h->todaysOnly->isVisible());
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")));
    ASSERT_TRUE(d.press(QStringLiteral("Syn_main.Yes")));
    const auto jobsHeader = [&] {
        EXPECT_EQ(h->InventoryCB->currentText().toStdString(), "Jobs");
        for (QWidget* shown : {static_cast<QWidget*>(h->FilterCB), static_cast<QWidget*>(h->FilterTimeCB),
                               static_cast<QWidget*>(h->searchField), static_cast<QWidget*>(h->filterByLabel)})
            EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
        for (QWidget* hidden : {static_cast<QWidget*>(h->todaysOnly), static_cast<QWidget*>(h->incompletedOnly),
                                static_cast<QWidget*>(h->deleteBtn)})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    };
    EXPECT_EQ(centre->model().rowCount(), 0) << "the old rows do not stay behind the dialog";
    EXPECT_EQ(h->jobtotal->text().toStdString(), "00");
    jobsHeader();
    d.screenshot(QStringLiteral("sync-from-assignments"));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running() && d.idle(); }, 30000));
    ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }));
    jobsHeader();
    d.screenshot(QStringLiteral("jobs-after-sync"));
    EXPECT_FALSE(centre->model().find(centre->model().keyAt(0))->value(u"ServiceCardID").isEmpty())
        << "the jobs are listed";
}
