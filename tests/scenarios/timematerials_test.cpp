#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobscreens.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
struct TimeMaterialsScenario : ::testing::Test {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};
} // namespace

TEST_F(TimeMaterialsScenario, AVisitStartedOnQuickTimeComesBackAndTheTimeAndPartsTabsList) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("QuickTime"));
    QWidget* quick = frame.container(QStringLiteral("QuickTime"));
    auto* start = quick->findChild<QPushButton*>(QStringLiteral("ttlsTime"));
    auto* startTime = quick->findChild<QLineEdit*>(QStringLiteral("startTime1"));
    ASSERT_TRUE(start && startTime);
    const int packages = d.server().calls(QStringLiteral("GetJobData")).size();
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("AddQuickTime")).size() == 1; }));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() > packages; }))
        << "the job is read again";
    ASSERT_TRUE(Driver::waitFor([&] { return !startTime->text().isEmpty(); })) << "the running timer comes back";
    EXPECT_EQ(frame.innerTab(), QStringLiteral("QuickTime"));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("XMLS_UpdFields_work")).size() == 1; }))
        << "the first quick time commences the job";
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    d.screenshot(QStringLiteral("timematerials-quicktime"));

    QTest::mouseClick(frame.jobDetailTabs->button(2), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Time"));
    auto* timeGrid = frame.container(QStringLiteral("Time"))->findChild<widgets::Grid*>(QStringLiteral("timeDG"));
    ASSERT_TRUE(timeGrid);
    ASSERT_TRUE(Driver::waitFor([&] { return timeGrid->isVisible() && timeGrid->view()->columnCount() > 1; }));
    d.screenshot(QStringLiteral("timematerials-time"));

    QTest::mouseClick(frame.jobDetailTabs->button(3), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Parts"));
    auto* partGrid = frame.container(QStringLiteral("Parts"))->findChild<widgets::Grid*>(QStringLiteral("partDG"));
    ASSERT_TRUE(partGrid);
    ASSERT_TRUE(Driver::waitFor([&] { return partGrid->isVisible() && partGrid->view()->columnCount() > 1; }));
    d.screenshot(QStringLiteral("timematerials-parts"));
}
