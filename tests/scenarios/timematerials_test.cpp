/*
 * Drives the Quick Time, Time and Parts tabs of a job record and checks the widgets together with
 * the calls the demo server received. A Driver made in the test body gives each test its own
 * client and call log, so the expected call counts start from that test's login. The client works
 * asynchronously: a call in the log shows that a request was made, not that its answer has reached
 * the screen, so the tests wait for the call first and then for the field, grid or idle state that
 * depends on it. Where a test scripts a slow or refusing answer, it does so just before the tap
 * that should meet it.
 */
#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobscreens.h"
#include "jobrecord/jobframe.h"
#include "signatures/recordsignaturepage.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "support/driver.h"
#include "timematerials/quicktimepage.h"
#include "timematerials/timescreen.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
struct TimeMaterialsScenario : ::testing::Test {
    // The user name is static and outlives the Driver, so without the reset it would carry over
    // into the next test.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};
} // namespace

TEST_F(TimeMaterialsScenario, AVisitStartedOnQuickTimeComesBackAndTheTimeAndPartsTabsList) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("QuickTime"));
    QWidget* quick = frame.container(QStringLiteral("QuickTime"));
    auto* start = quick->findChild<QPushButton*>(QStringLiteral("ttlsTime"));
    auto* startTime = quick->findChild<QLineEdit*>(QStringLiteral("startTime1"));
    ASSERT_TRUE(start && startTime);
    // Counted before the tap, because opening the job may already have fetched it; only a call
    // beyond this number proves that Start had the job read again.
    const int packages = d.server().calls(QStringLiteral("GetJobData")).size();
    QTest::mouseClick(start, Qt::LeftButton);
    // Start sets off a chain: the leg is saved, the job is read again and the tab is refilled from
    // it. Waiting for the stages one by one shows which of them failed.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("AddQuickTime")).size() == 1; }));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() > packages; }))
        << "the job is read again";
    ASSERT_TRUE(Driver::waitFor([&] { return !startTime->text().isEmpty(); })) << "the running timer comes back";
    EXPECT_EQ(frame.innerTab(), QStringLiteral("QuickTime"));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("XMLS_UpdFields_work")).size() == 1; }))
        << "the first quick time commences the job";
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    d.screenshot(QStringLiteral("timematerials-quicktime"));
    // The tabs take taps again once the commence's save has answered.
    ASSERT_TRUE(d.quiet());

    // These buttons count from 0, so 2 is the Time tab and 3 the Parts tab, which the driver's
    // control names call tb3 and tb4.
    QTest::mouseClick(frame.jobDetailTabs->button(2), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Time"));
    auto* timeGrid = frame.container(QStringLiteral("Time"))->findChild<widgets::Grid*>(QStringLiteral("timeDG"));
    ASSERT_TRUE(timeGrid);
    // A visible grid is not enough, since it can show before its columns are there; more than one
    // column is taken as the sign that the layout has been applied.
    ASSERT_TRUE(Driver::waitFor([&] { return timeGrid->isVisible() && timeGrid->view()->columnCount() > 1; }));
    d.screenshot(QStringLiteral("timematerials-time"));

    QTest::mouseClick(frame.jobDetailTabs->button(3), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Parts"));
    auto* partGrid = frame.container(QStringLiteral("Parts"))->findChild<widgets::Grid*>(QStringLiteral("partDG"));
    ASSERT_TRUE(partGrid);
    ASSERT_TRUE(Driver::waitFor([&] { return partGrid->isVisible() && partGrid->view()->columnCount() > 1; }));
    d.screenshot(QStringLiteral("timematerials-parts"));

    // The header's Refresh reads the open tab's column layout again, so that the office's change shows.
    const QString layout = QStringLiteral("ConfigListFileGet_pa");
    // Opening the tab may already have asked for the layout, so Refresh is judged by a call beyond
    // this count and not by the mere presence of one.
    const qsizetype asked = d.server().calls(layout).size();
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(layout).size() > asked; }));
    ASSERT_TRUE(Driver::waitFor([&] { return partGrid->isVisible() && partGrid->view()->columnCount() > 1; }));
}

// A time entry's signature: drawn while the entry is added, it is stored under the new entry once the
// server made it; drawn on an entry that exists, it is stored with the entry's save.
TEST_F(TimeMaterialsScenario, ATimeEntrysSignatureIsStoredUnderItsOwnEntry) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QTest::mouseClick(frame.jobDetailTabs->button(2), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Time"));
    // The cast gives null when the screen is of another type, which the assertion below turns into
    // a failure instead of a crash.
    auto* screen = qobject_cast<timematerials::TimeScreen*>(frame.screen(QStringLiteral("Time")));
    QWidget* container = frame.container(QStringLiteral("Time"));
    ASSERT_TRUE(screen && container);
    auto* time1 = container->findChild<QRadioButton*>(QStringLiteral("time1"));
    auto* time3 = container->findChild<QRadioButton*>(QStringLiteral("time3"));
    auto* finishHour = container->findChild<QComboBox*>(QStringLiteral("Time2"));
    auto* pad = container->findChild<signatures::RecordSignaturePage*>();
    ASSERT_TRUE(time1 && time3 && finishHour && pad);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    // One stroke from (30, 30) to (140, 70), sent straight to the pad. The button has to go down
    // before the move for the pad to take it as drawing.
    auto draw = [&] {
        QTest::mousePress(pad->panel()->pad(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseMove(pad->panel()->pad(), QPoint(140, 70));
        QTest::mouseRelease(pad->panel()->pad(), Qt::LeftButton, {}, QPoint(140, 70));
    };
    // Typed keys are added to what the field holds, so without the clear a second signer would
    // read "Site ManagerDuty Engineer".
    auto name = [&](const QString& signer) {
        pad->panel()->nameField()->clear();
        QTest::keyClicks(pad->panel()->nameField(), signer);
    };
    auto signatures = [&] { return d.server().calls(QStringLiteral("QOR_SIGNATURE")); };

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    ASSERT_FALSE(d.server().calls(QStringLiteral("QOR_Append")).isEmpty());
    // The technician is checked by position, as the fourth parameter of the call. A call with
    // fewer parameters gives an empty value here, so the check fails without reading out of range.
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_Append")).last().parameters.value(3).second, QStringLiteral("TECH1"))
        << "the new entry is the logged-in technician's";
    // Setting the index from code does not emit activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand to make the screen react as it does to a tap.
    finishHour->setCurrentIndex(1);
    Q_EMIT finishHour->activated(1);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    QTest::mouseClick(time3, Qt::LeftButton);
    ASSERT_TRUE(pad->isVisible());
    draw();
    // Leaves the signature page and comes back, as a technician would to correct a field before
    // saving.
    QTest::mouseClick(time1, Qt::LeftButton);
    QTest::mouseClick(time3, Qt::LeftButton);
    EXPECT_TRUE(pad->panel()->pad()->hasStrokes()) << "the drawing stays over the new entry's pages";
    name(QStringLiteral("Site Manager"));
    d.screenshot(QStringLiteral("timematerials-time-signature"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    // The new entry opens once its signature is stored too.
    ASSERT_TRUE(Driver::waitFor([&] { return !signatures().isEmpty() && !screen->adding(); }));
    // Read only after adding() has turned false, when the screen has opened the stored entry. The
    // later signatures are compared with this same key, which shows that editing the entry does
    // not move them to another one.
    const QString added = screen->openKey();
    ASSERT_FALSE(added.isEmpty());
    EXPECT_FALSE(d.server().calls(QStringLiteral("QOR_SaveTime")).isEmpty()) << "the entry was made first";
    EXPECT_EQ(signatures().last().value(QStringLiteral("cType")), QStringLiteral("TIME"));
    EXPECT_EQ(signatures().last().value(QStringLiteral("nKey")), added);
    EXPECT_EQ(signatures().last().value(QStringLiteral("cSignedBy")), QStringLiteral("Site Manager"));

    // The entry's page shows what was stored; a new signature goes with the entry's next save.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    QTest::mouseClick(time3, Qt::LeftButton);
    // The stored name is waited for because the page is filled after it opens. Drawing before that
    // could let the late answer overwrite the new signature.
    ASSERT_TRUE(Driver::waitFor([&] { return pad->panel()->nameField()->text() == u"Site Manager"; }));
    EXPECT_TRUE(pad->panel()->pad()->showsPicture());
    d.screenshot(QStringLiteral("timematerials-time-signature-stored"));
    draw();
    name(QStringLiteral("Duty Engineer"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return signatures().size() == 2; }));
    EXPECT_EQ(signatures().last().value(QStringLiteral("nKey")), added);
    EXPECT_EQ(signatures().last().value(QStringLiteral("cSignedBy")), QStringLiteral("Duty Engineer"));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("QOR_SaveTime")).size() == 2; }));
    // A copy of the log at this point, and the baseline for the refused save below. The table name
    // is compared with its case, since "TIME" and "Time" are what tell the added entry's write
    // from the edited one's.
    const QList<testsupport::DemoCall> writes = d.server().calls(QStringLiteral("XMLS_UpdFields"));
    ASSERT_GE(writes.size(), 2);
    EXPECT_EQ(writes.first().value(QStringLiteral("TableName")), QStringLiteral("TIME")) << "the new entry";
    EXPECT_EQ(writes.last().value(QStringLiteral("TableName")), QStringLiteral("Time")) << "the edited entry";

    // The signature is part of the entry's Save: a refused save stores none, but the customer need not
    // sign again, since the drawing and the name stay for the next Save.
    testsupport::DemoBehaviour refuse;
    // The steps below count on the refusal not lasting: nothing withdraws it, yet the next Save
    // has to go through.
    refuse.answer = QStringLiteral("false,The job is closed");
    ASSERT_TRUE(d.server().script(QStringLiteral("XMLS_UpdFields"), refuse));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    draw();
    name(QStringLiteral("Night Porter"));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    // Shows that the refused write did reach the server: with two writes so far, the third is
    // awaited. Without this the missing signature could just mean that Save had not run yet.
    ASSERT_TRUE(Driver::waitFor(
        [&] { return d.server().calls(QStringLiteral("XMLS_UpdFields")).size() == writes.size() + 1; }));
    // The client has to come to rest before an absence is checked; a signature still on its way
    // would otherwise be missed and the count of 2 would pass too early.
    ASSERT_TRUE(d.quiet());
    EXPECT_EQ(signatures().size(), 2) << "a signature went with a refused save";
    EXPECT_TRUE(pad->changed());
    EXPECT_EQ(pad->panel()->signer(), QStringLiteral("Night Porter"));
    // The refusal may be told in either of two boxes, so whichever is visible is answered. An open
    // box could keep the next press from reaching Save.
    for (const char* ok : {"confirm_main_message.confirm_ok_message", "confirm_main.confirm_ok"}) {
        if (d.visible(QString::fromLatin1(ok))) {
            ASSERT_TRUE(d.press(QString::fromLatin1(ok)));
        }
    }
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return signatures().size() == 3; }));
    EXPECT_EQ(signatures().last().value(QStringLiteral("nKey")), added);
    EXPECT_EQ(signatures().last().value(QStringLiteral("cSignedBy")), QStringLiteral("Night Porter"));
    // The wait above ends as soon as the third signature arrives. Counting again once the client
    // is at rest catches a duplicate sent after it.
    ASSERT_TRUE(d.quiet());
    EXPECT_EQ(signatures().size(), 3) << "stored once";
}

// Offline a finished leg is written on the device, and the job list is read again to show it.
TEST_F(TimeMaterialsScenario, OfflineAQuickTimeSaveReadsTheJobListAgain) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("QuickTime"));
    QWidget* quick = frame.container(QStringLiteral("QuickTime"));
    auto* start = quick->findChild<QPushButton*>(QStringLiteral("ttlsTime"));
    auto* startTime = quick->findChild<QLineEdit*>(QStringLiteral("startTime1"));
    ASSERT_TRUE(start && startTime);
    // The spy is made after the job is opened and before the tap, so that the list built at login
    // is not counted and the one built by this save cannot be missed.
    QSignalSpy listed(&centre, &joblist::JobCentre::listBuilt);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(Driver::waitFor([&] { return !listed.isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !startTime->text().isEmpty(); })) << "the running timer comes back";
    EXPECT_EQ(frame.innerTab(), QStringLiteral("QuickTime"));
    d.screenshot(QStringLiteral("timematerials-quicktime-offline"));
}

// A Finish pressed while the job is still being read again after its Start is not lost: it is done once
// the tab is filled again, and the leg becomes a time entry.
TEST_F(TimeMaterialsScenario, AFinishPressedWhileTheJobIsReadAgainIsKept) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QWidget* quick = frame.container(QStringLiteral("QuickTime"));
    // This test uses the second pair of buttons, whose start shows in startTime2; the other tests
    // use ttlsTime, which fills startTime1.
    auto* start = quick->findChild<QPushButton*>(QStringLiteral("olsTime"));
    auto* finish = quick->findChild<QPushButton*>(QStringLiteral("olfTime"));
    auto* startTime = quick->findChild<QLineEdit*>(QStringLiteral("startTime2"));
    ASSERT_TRUE(start && finish && startTime);
    // Opening the job must be over before the calls are counted, or a late GetJobData from the
    // opening would pass for the one that follows Start.
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }));

    const auto packages = d.server().calls(QStringLiteral("GetJobData")).size();
    // Holding the answer back for 1500 ms leaves time to press Finish while the job is still being
    // read. It is scripted after the opening, so that the delay falls on the read that Start
    // causes.
    testsupport::DemoBehaviour slow;
    slow.delayMs = 1500;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), slow));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() > packages; }))
        << "the job is being read again";
    d.screenshot(QStringLiteral("timematerials-quicktime-reloading"));
    QTest::mouseClick(finish, Qt::LeftButton);
    // The first of the two calls is Start's and the second is Finish's, so a lost tap would leave
    // the count at 1 until the wait runs out.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("AddQuickTime")).size() == 2; }))
        << "the Finish is saved";
    const testsupport::DemoCall last = d.server().calls(QStringLiteral("AddQuickTime")).last();
    EXPECT_TRUE(last.value(QStringLiteral("cXML")).contains(QStringLiteral("Time"))) << "the leg is finished";
    // The entry and the count are checked only at rest, since the Finish has the job read once
    // more and a repeated save would come late.
    ASSERT_TRUE(Driver::waitFor([&] { return d.quiet() && d.idle(); }));
    EXPECT_TRUE(startTime->text().isEmpty()) << "a finished leg is an entry now";
    EXPECT_EQ(d.server().calls(QStringLiteral("AddQuickTime")).size(), 2) << "saved once";
}

// A double tap on Finish: the first tap finishes the leg; the second, kept while the job is read again,
// would otherwise be done on the emptied leg and mark its start as missing.
TEST_F(TimeMaterialsScenario, ADoubleTapOnFinishFinishesTheLegOnce) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QWidget* quick = frame.container(QStringLiteral("QuickTime"));
    auto* start = quick->findChild<QPushButton*>(QStringLiteral("ttlsTime"));
    auto* finish = quick->findChild<QPushButton*>(QStringLiteral("ttlfTime"));
    auto* startTime = quick->findChild<QLineEdit*>(QStringLiteral("startTime1"));
    ASSERT_TRUE(start && finish && startTime);
    // Waits for the client to be idle and then for its busy indicators to go, so that the next tap
    // is not made during leftover work.
    const auto settled = [&] { return Driver::waitFor([&] { return d.idle(); }) && d.quiet(); };
    ASSERT_TRUE(settled());
    QTest::mouseClick(start, Qt::LeftButton);
    // Start is completed with prompt answers before the slow one is scripted, so the delay falls
    // on the read that follows Finish.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("AddQuickTime")).size() == 1; }));
    ASSERT_TRUE(settled());
    // The start has to be filled in here, or finding it empty at the end would prove nothing about
    // the Finish.
    ASSERT_FALSE(startTime->text().isEmpty());

    testsupport::DemoBehaviour slow;
    slow.delayMs = 1000;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), slow));
    d.holdTaps();
    QTest::mouseClick(finish, Qt::LeftButton, {}, finish->rect().center());
    d.passTaps(150);
    // The pause is much shorter than the 1000 ms delay on GetJobData, so the second tap comes
    // while the job is still being read after the first.
    QTest::qWait(150);
    QTest::mouseClick(finish, Qt::LeftButton, {}, finish->rect().center());
    d.holdTaps(false);
    ASSERT_TRUE(settled());
    // One call for Start and one for Finish; a third would mean that the second tap had saved as
    // well.
    EXPECT_EQ(d.server().calls(QStringLiteral("AddQuickTime")).size(), 2) << "the leg is finished once";
    EXPECT_TRUE(startTime->text().isEmpty()) << "a finished leg is an entry now";
    EXPECT_FALSE(timematerials::QuickTimePage::isMissing(startTime)) << "no second Finish on the emptied leg";
    // The second tap must also pass without a message, since the technician did nothing that needs
    // correcting.
    EXPECT_FALSE(d.visible(QStringLiteral("confirm_main_message")));
}
