#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "widgets/grid.h"

#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
struct Scenario : ::testing::Test {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};
} // namespace

TEST_F(Scenario, TechnicianSeesTheJobsOnline) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid.jobListDg")));
    d.screenshot(QStringLiteral("joblist-online"));
}
