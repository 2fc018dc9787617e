#include "core/myglobal.h"
#include "support/driver.h"
#include "workday.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

// How the client takes an operation's answer.
enum class Reading {
    Verdict, // a yes or no on what was sent: anything else is a refusal the user is told of
    Data,    // rows or a package to show
};

struct Case {
    const char* step;      // the step of the day that sends the operation
    const char* operation; // its first call in that step is answered with each hostile text in turn
    Reading reading;
    const char* probe; // for a verdict: what the server holds of the step's table, unchanged by a refusal
};

const Case cases[] = {
    {"accept", "Update_Checklists", Reading::Verdict,
     "select count(*) from SevChkList where ServCardID = %1 and ChkResult = 'Yes'"},
    {"workPerformed", "QOR_SaveJob", Reading::Verdict,
     "select coalesce(Workperf, '') from ServCard where ServCardID = %1"},
    {"timeEntry", "QOR_SaveTime", Reading::Verdict, "select count(*) from Time where Servcardid = %1"},
    {"partLine", "QOR_TableUpdate", Reading::Verdict, "select count(*) from SevDetl where Servcardid = %1"},
    {"equipment", "QOR_TableUpdate", Reading::Verdict, "select count(*) from SevItems where ServCardID = %1"},
    {"checklist", "Update_Checklists", Reading::Verdict,
     "select count(*) from SevChkList where ServCardID = %1 and coalesce(ChkResult, '') <> ''"},
    {"payment", "QOR_TableUpdate", Reading::Verdict, "select count(*) from Payment where servcardid = %1"},
};

// An empty answer, one cut off halfway, and one of markup, a very long text and values of the wrong type.
QList<QPair<const char*, QString>> hostileTexts(Reading reading) {
    const QString cut =
        reading == Reading::Verdict ? QStringLiteral("tr") : QStringLiteral("<NewDataSet><Table><servcardid>104");
    const QString hostile = QStringLiteral("<b onclick=\"x\">") + QString(60000, u'W') +
                            QStringLiteral("</b><data><myres><seq>abc</seq><qty>1e999</qty><servcardid>-x-</servcardid>"
                                           "</myres></data>xmlseprator<html>");
    return {{"empty", QString()}, {"cut off", cut}, {"hostile", hostile}};
}

struct HostileAnswers : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// Each answer the day reads, replaced by a broken one: the client stays usable, nothing stays busy, and a
// broken verdict is a refusal the user is told of, never a save.
TEST_P(HostileAnswers, NeitherCrashNorStayBusyNorClaimASave) {
    const Case& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const scenario::Step& step : day.steps()) {
        if (QLatin1String(step.name) == QLatin1String(c.step))
            break;
        ASSERT_TRUE(step.run()) << step.name;
    }
    day.setPatience(2000);
    const scenario::Step* step = day.step(QString::fromLatin1(c.step));
    ASSERT_TRUE(step);
    const auto probe = [&] { return c.probe ? day.onServer(QString::fromLatin1(c.probe).arg(dayJob)) : QString(); };

    for (const auto& [kind, text] : hostileTexts(c.reading)) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(d.quiet());
        const QString before = probe();
        DemoBehaviour answer;
        answer.answer = text;
        ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), answer));
        step->run();
        EXPECT_TRUE(d.quiet()) << "a busy indicator stays";
        QCoreApplication::sendPostedEvents();
        d.screenshot(QStringLiteral("hostile-%1-%2-%3")
                         .arg(QLatin1String(c.step), QLatin1String(c.operation), QLatin1String(kind)));
        if (c.reading == Reading::Verdict) {
            EXPECT_TRUE(day.messageShown()) << "a refusal is told";
            EXPECT_EQ(probe().toStdString(), before.toStdString()) << "nothing was saved";
        }
        day.dismiss();
        ASSERT_TRUE(d.quiet());
        // An answer the step never asked for is not left for the next one.
        ASSERT_TRUE(d.server().reset());
    }
}

INSTANTIATE_TEST_SUITE_P(Day, HostileAnswers, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.step) + "_" + param.param.operation;
                         });
