/*
 * Checks that a job's saved work text survives a change of tabs and that a later save extends it.
 * The one scenario runs twice, with the parameter choosing an online or an offline Workday, whose
 * named steps log in, open the job and accept it. Saves and tab changes are waited out before the
 * text is compared.
 */
#include "core/myglobal.h"
#include "support/driver.h"
#include "workday.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::Driver;

namespace {

struct ShownAgain : ::testing::TestWithParam<bool> {
    // The user name is static and outlives the test's Driver, so the offline run would otherwise
    // start with the online run's name.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// An unknown step name gives a null step, which counts as a failed step rather than being
// dereferenced.
bool run(const Workday& day, const char* step) {
    const scenario::Step* s = day.step(QString::fromLatin1(step));
    return s && s->run();
}

} // namespace

// The work performed is saved, another tab is opened and the Work Performed tab again: it shows what was
// saved, and the next Save adds to that text instead of replacing it with only what was typed since.
TEST_P(ShownAgain, TheWorkPerformedTabShowsWhatWasSaved) {
    const bool online = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, online);
    for (const char* step : {"logIn", "openJob", "accept"})
        ASSERT_TRUE(run(day, step)) << step;
    const QString area = QStringLiteral("workPerformed.workPTextArea");
    // The Save button going away while the client is idle marks the end of a save. A message left
    // on screen makes it fail, so a refused save is not taken for a stored one.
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
    const QString saved = shown();
    ASSERT_TRUE(saved.contains(u'A'));

    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb3")) && day.settle()) << "the Time tab";
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb2")) && day.settle());
    EXPECT_EQ(shown(), saved);

    // The whole text is typed, not just the addition: with "A" saved, the field gets "A + C".
    ASSERT_TRUE(d.type(area, shown() + QStringLiteral(" + C")));
    ASSERT_TRUE(save());
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb4")) && day.settle()) << "the Parts tab";
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb2")) && day.settle());
    EXPECT_EQ(shown(), saved + QStringLiteral(" + C"));
    if (online) {
        EXPECT_EQ(day.onServer(QStringLiteral("select Workperf from ServCard where ServCardID = %1").arg(dayJob)),
                  saved + QStringLiteral(" + C"));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShownAgain, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "Online" : "Offline"; });
