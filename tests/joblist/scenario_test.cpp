#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobscreens.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "support/driver.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
// The window as the user sees it once its layouts have settled.
void shot(const Driver& d, const QString& name) {
    QCoreApplication::sendPostedEvents();
    d.screenshot(name);
}

struct Scenario : ::testing::Test {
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
    ASSERT_TRUE(key.endsWith(u"/0/0"));
    const QString job = key.section(u'/', 0, 0);
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text(), job);
    joblist::RecordView& record = d.shell().jobScreens().record();
    EXPECT_EQ(record.package().key.job.value, job.toLongLong());
    EXPECT_FALSE(record.frame().customer->customerCont->value(QStringLiteral("ipCompany")).isEmpty());
    shot(d, QStringLiteral("record-customer"));

    record.frame().jobTabs->button(1)->click();
    EXPECT_EQ(record.frame().innerTab(), QStringLiteral("Job"));
    EXPECT_FALSE(record.frame().job->detail1->value(QStringLiteral("jobName")).isEmpty());
    shot(d, QStringLiteral("record-job"));
    record.frame().job->d1->click();
    shot(d, QStringLiteral("record-job-details"));

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid.jobListDg")));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.jobNum")));
}
