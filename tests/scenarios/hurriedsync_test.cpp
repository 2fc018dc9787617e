#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "frame/cover.h"
#include "frame/tapguard.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "workday.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::Driver;

namespace {

// Offline, a time entry waits on the device for the header's Sync.
struct HurriedSync : ::testing::Test {
    Driver d;
    Workday day{d, false};
    std::unique_ptr<QSignalSpy> sessions;

    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        for (const char* step : {"logIn", "openJob", "accept", "travel", "timeEntry"})
            ASSERT_TRUE(day.step(QString::fromLatin1(step))->run()) << step;
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")) && day.settle());
        sessions = std::make_unique<QSignalSpy>(&d.client(), &app::MainController::sessionStarted);
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    bool askSync() {
        return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
               Driver::waitFor([this] { return d.visible(QStringLiteral("Syn_main.Yes")); });
    }
    bool syncEnded() {
        return Driver::waitFor([this] { return !d.shell().synchronisation().running() && d.idle(); }, 30000) &&
               d.quiet();
    }
    int entriesOnServer() const {
        return day
            .onServer(QStringLiteral("select count(*) from Time where Servcardid = %1 and Type = 'NORMAL'").arg(dayJob))
            .toInt();
    }
    // The session goes on, and a second Sync finds nothing left to send again.
    void expectTakenOnce() {
        EXPECT_EQ(sessions->count(), 0) << "no logout";
        EXPECT_FALSE(d.visible(QStringLiteral("login_mc")));
        EXPECT_EQ(entriesOnServer(), 1);
        const auto uploads = d.server().calls(QStringLiteral("UpdateQOR")).size();
        ASSERT_TRUE(askSync() && d.press(QStringLiteral("Syn_main.Yes")) && syncEnded());
        EXPECT_EQ(d.server().calls(QStringLiteral("UpdateQOR")).size(), uploads) << "nothing waits any more";
        EXPECT_EQ(entriesOnServer(), 1) << "the server holds the entry once";
    }
};

} // namespace

// The progress box's Logout comes up where "Sync jobs" was: the second half of the double tap is no logout.
TEST_F(HurriedSync, ADoubleTapOnSyncJobsIsNoLogout) {
    ASSERT_TRUE(askSync());
    auto* yes = d.get<QPushButton>(QStringLiteral("Syn_main.Yes"));
    QWidget& window = d.client().window();
    const QPoint spot = yes->mapTo(&window, yes->rect().center());
    d.holdTaps();
    QTest::mouseClick(yes, Qt::LeftButton, {}, yes->rect().center());
    ASSERT_TRUE(d.visible(QStringLiteral("syn_mc.synLogout")));
    ASSERT_EQ(window.childAt(spot), d.find(QStringLiteral("syn_mc.synLogout"))) << "Logout is where Sync jobs was";
    d.passTaps(150);
    QTest::qWait(150);
    if (QWidget* there = window.childAt(spot))
        QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
    d.holdTaps(false);
    ASSERT_TRUE(syncEnded());
    expectTakenOnce();
}

// A deliberate tap on Logout while the server has the rows but has not said it took them waits: the
// device would keep rows the server holds and send them again.
TEST_F(HurriedSync, LogoutWaitsWhileTheUploadIsOut) {
    testsupport::DemoBehaviour slow;
    slow.delayMs = 1500;
    ASSERT_TRUE(d.server().script(QStringLiteral("UpdateQOR"), slow));
    ASSERT_TRUE(askSync() && d.press(QStringLiteral("Syn_main.Yes")));
    auto* logout = d.get<QPushButton>(QStringLiteral("syn_mc.synLogout"));
    ASSERT_TRUE(logout && logout->isVisible());
    d.holdTaps();
    d.passTaps(2 * frame::TapGuard::settleMs);
    QTest::mouseClick(logout, Qt::LeftButton, {}, logout->rect().center());
    d.holdTaps(false);
    ASSERT_TRUE(syncEnded());
    expectTakenOnce();
}

// The next online login uploads the entry while the job list loads: the list's busy mark stays beneath the
// progress pop-up, whose text is read and whose Logout is in reach until the server has taken the entry.
TEST_F(HurriedSync, AnOnlineLoginsUploadStaysInSightWhileTheListLoads) {
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.logoutBtn")) && sessions->wait(5000));
    testsupport::DemoBehaviour slowUpload;
    slowUpload.delayMs = 4000;
    testsupport::DemoBehaviour slowList;
    slowList.delayMs = 1500;
    ASSERT_TRUE(d.server().script(QStringLiteral("UpdateQOR"), slowUpload));
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobCenterData"), slowList));
    const auto lists = d.server().calls(QStringLiteral("GetJobCenterData")).size();
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(
        Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobCenterData")).size() > lists; }, 15000));
    ASSERT_TRUE(d.visible(QStringLiteral("preloader_mc"))) << "the list is loading";
    ASSERT_TRUE(d.visible(QStringLiteral("syn_mc.synMsg"))) << "the upload is under way";
    d.screenshot(QStringLiteral("online-login-upload-while-the-list-loads"));
    QWidget& window = d.client().window();
    for (const char* path : {"syn_mc.synMsg", "syn_mc.synLogout"}) {
        QWidget* w = d.find(QString::fromLatin1(path));
        QWidget* shown = window.childAt(w->mapTo(&window, w->rect().center()));
        EXPECT_TRUE(shown == w || (shown && w->isAncestorOf(shown)))
            << path << " lies under " << (shown ? shown->objectName().toStdString() : "nothing");
    }
    EXPECT_FALSE(frame::Cover::blocks(d.find(QStringLiteral("syn_mc.synLogout")))) << "the keyboard reaches Logout";
    ASSERT_TRUE(syncEnded());
    EXPECT_EQ(entriesOnServer(), 1);
}
