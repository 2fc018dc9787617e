#include "app/screens.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "core/texts.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "remote/session.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "workday.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <vector>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

// What the client does with an operation's broken answer.
enum class Reading {
    Verdict,  // a yes or no on what was sent: anything else is a refusal the user is told of
    Told,     // rows, a package or a state, whose broken form the user is told of
    Shown,    // rows to show: none are shown, and nothing need be said
    Quiet,    // left unread, or taken as "busy": nothing is said and the work goes on
    Progress, // an upload's progress: the empty answer is "busy", any other broken one an error told
};

enum class Where { Server, Device };

struct Case {
    const char* step;      // the step that sends the operation
    const char* operation; // its first call in that step is answered with each hostile text in turn
    Reading reading;
    // What a broken answer must leave as it was: on the server's tables or in the device's database.
    const char* probe = nullptr;
    Where where = Where::Server;
    bool online = true;
    const char* cut = nullptr; // the answer cut off, when not the start of a document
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
    {"partLine", "QOR_ProductID_LostFocus", Reading::Verdict, "select count(*) from SevDetl where Servcardid = %1"},
    {"document", "QOR_LinkDoc", Reading::Quiet},
    {"signature", "QOR_SIGNATURE", Reading::Quiet},
    {"complete", "JobComplete", Reading::Verdict, "select StatusCode from ServCard where ServCardID = %1"},
    {"logIn", "Login", Reading::Told},
    {"refreshList", "GetJobCenterData", Reading::Shown},
    {"openJob", "GetJobData", Reading::Told},
    {"openJob", "QOR_Seek", Reading::Verdict},
    {"sync", "UpdateQOR", Reading::Told, "select count(*) from SevChkList where ServCardID = %1 and ChkResult = 'Yes'",
     Where::Device, false, "1"},
    {"sync", "CheckUpdateProgressQORData", Reading::Progress, nullptr, Where::Device, false, "1"},
    {"sync", "GetQORData", Reading::Told, nullptr, Where::Device, false, "Tr"},
    {"sync", "CheckProgressQORData", Reading::Quiet, nullptr, Where::Device, false, "10"},
    {"sync", "GetFinalQORData", Reading::Told, nullptr, Where::Device, false},
};

// An empty answer, one cut off halfway, and one of markup, a very long text and values of the wrong type.
QList<QPair<const char*, QString>> hostileTexts(const Case& c) {
    const QString cut = c.cut                           ? QString::fromLatin1(c.cut)
                        : c.reading == Reading::Verdict ? QStringLiteral("tr")
                                                        : QStringLiteral("<NewDataSet><Table><servcardid>104");
    const QString hostile = QStringLiteral("<b onclick=\"x\">") + QString(60000, u'W') +
                            QStringLiteral("</b><data><myres><seq>abc</seq><qty>1e999</qty><servcardid>-x-</servcardid>"
                                           "</myres></data>xmlseprator<html>");
    return {{"empty", QString()}, {"cut off", cut}, {"hostile", hostile}};
}

// Steps of the hostile day beside the workday's own, each run after the workday step named.
struct Extra {
    const char* name;
    const char* after;
    std::function<bool(Driver&, Workday&)> run;
};

const QList<Extra>& extras() {
    static const QList<Extra> all = {
        {"refreshList", "logIn",
         [](Driver& d, Workday& day) { return d.press(QStringLiteral("HeaderMc.refreshBtn")) && day.settle(); }},
        // Work written on the device, when it still holds the job, then the header's Sync from the job
        // list: the work goes up, the jobs come down again.
        {"sync", "accept",
         [](Driver& d, Workday& day) {
             const QString list = QStringLiteral("HeaderMc.listView");
             const auto asked = [&] {
                 return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty() ||
                        !d.server().calls(QStringLiteral("GetQORData")).isEmpty();
             };
             const bool worked =
                 !day.step(QStringLiteral("openJob"))->run() ||
                 (d.press(QStringLiteral("tabMc.tb2")) && day.step(QStringLiteral("workPerformed"))->run());
             return worked && (!d.visible(list) || d.press(list)) &&
                    d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
                    d.press(QStringLiteral("Syn_main.Yes")) && Driver::waitFor(asked, 15000) &&
                    Driver::waitFor([&] { return !d.shell().synchronisation().running() && d.idle(); }, 30000);
         }},
    };
    return all;
}

struct HostileAnswers : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// The user is told something: in a box, on the login panel or in the synchronisation's dialog.
bool told(Driver& d) {
    const app::Screens& s = d.shell().screens();
    for (const frame::ConfirmBox* box : {s.confirm_main, s.confirm_main_message, s.confirm_complete})
        if (box->isVisible() && !box->myTxt()->text().trimmed().isEmpty())
            return true;
    const auto* loginError = d.get<QLabel>(QStringLiteral("login_mc.errorMessage"));
    return (loginError && loginError->isVisible() && !loginError->text().trimmed().isEmpty()) ||
           d.visible(QStringLiteral("syn_mc.synClose"));
}

} // namespace

// Each answer the day reads, replaced by a broken one: the client stays usable, nothing stays busy, a
// broken verdict is a refusal the user is told of, never a save, and nothing is half-written.
TEST_P(HostileAnswers, NeitherCrashNorStayBusyNorClaimASave) {
    const Case& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, c.online);
    const Extra* extra = nullptr;
    for (const Extra& e : extras())
        if (QLatin1String(e.name) == QLatin1String(c.step))
            extra = &e;
    for (const scenario::Step& step : day.steps()) {
        if (!extra && QLatin1String(step.name) == QLatin1String(c.step))
            break;
        ASSERT_TRUE(step.run()) << step.name;
        if (extra && QLatin1String(step.name) == QLatin1String(extra->after))
            break;
    }
    day.setPatience(2000);
    const scenario::Step* step = day.step(QString::fromLatin1(c.step));
    const std::function<bool()> run = extra ? std::function<bool()>([&] { return extra->run(d, day); }) : step->run;
    ASSERT_TRUE(run);
    const auto device = [&](const QString& sql) {
        SqlliteMgr* local = d.shell().sqlLiteObj();
        return local ? local->getData1(sql) : QStringLiteral("no database");
    };
    const auto probe = [&] {
        if (!c.probe)
            return QString();
        const QString sql = QString::fromLatin1(c.probe).arg(dayJob);
        return c.where == Where::Server ? day.onServer(sql) : device(sql);
    };
    const QString jobsOnDevice = QStringLiteral("select count(*) from ServCard");
    const QString jobsBefore = c.online ? QString() : device(jobsOnDevice);

    for (const auto& [kind, text] : hostileTexts(c)) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(d.quiet());
        const QString before = probe();
        DemoBehaviour answer;
        answer.answer = text;
        ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), answer));
        run();
        EXPECT_TRUE(d.quiet()) << "a busy indicator stays";
        EXPECT_FALSE(d.server().calls(QString::fromLatin1(c.operation)).isEmpty()) << "the step never asked";
        QCoreApplication::sendPostedEvents();
        d.screenshot(QStringLiteral("hostile-%1-%2-%3")
                         .arg(QLatin1String(c.step), QLatin1String(c.operation), QLatin1String(kind)));
        const bool busy = c.reading == Reading::Quiet || (c.reading == Reading::Progress && text.isEmpty());
        if (busy) {
            EXPECT_FALSE(told(d)) << "an answer left unread, or taken as busy, says nothing";
        } else if (c.reading != Reading::Shown) {
            EXPECT_TRUE(told(d)) << "a broken answer is told";
        }
        EXPECT_EQ(probe().toStdString(), before.toStdString()) << "nothing was saved or half-written";
        day.dismiss();
        if (d.visible(QStringLiteral("syn_mc.synClose")))
            d.press(QStringLiteral("syn_mc.synClose"));
        ASSERT_TRUE(d.quiet());
        // An answer the step never asked for is not left for the next one.
        ASSERT_TRUE(d.server().reset());
    }
    if (c.where == Where::Device) {
        // Nothing a broken answer left behind holds up the next synchronisation, which brings the jobs back.
        ASSERT_TRUE(run());
        EXPECT_EQ(device(jobsOnDevice).toStdString(), jobsBefore.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Day, HostileAnswers, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.step) + "_" + param.param.operation;
                         });

namespace {

// The calls a server refuses with "Authentication Required" after every login.
struct Refusal {
    const char* name;
    std::vector<const char*> operations;
};

const Refusal refusals[] = {
    // Every call after the login.
    {"every call",
     {"GetFiles", "ConfigListFileGet", "ConfigListFileGet_eq", "ConfigListFileGet_as", "ConfigListFileGet_pa",
      "ConfigListFileGet_ti", "ConfigCompactFileGet", "GetJobCenterData", "QORQuery", "LastError", "session_ping",
      "update_emp_location", "UpdateQOR", "GetQORData"}},
    // Nodes that share no sessions: the node of the login answers the support files and layouts, the job list
    // comes from another every time.
    {"the job list", {"GetJobCenterData"}},
};

struct RefusedSessions : ::testing::TestWithParam<Refusal> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// A server that forgets every session at once (nodes that share none, a proxy that drops the cookie): the
// client logs in again a few times, then stops and says so on the login panel, with the name and password
// as they were typed and nothing left busy.
TEST_P(RefusedSessions, AFewNewLoginsThenTheTechnicianIsTold) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    DemoBehaviour refused;
    refused.answer = QStringLiteral("Authentication Required");
    refused.times = -1;
    for (const char* operation : GetParam().operations)
        ASSERT_TRUE(d.server().script(QString::fromLatin1(operation), refused));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    const auto* error = d.get<QLabel>(QStringLiteral("login_mc.errorMessage"));
    ASSERT_TRUE(error);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("login_mc")) && error->isVisible(); }, 20000))
        << d.server().calls(QStringLiteral("Login")).size() << " logins";
    const qsizetype logins = d.server().calls(QStringLiteral("Login")).size();
    EXPECT_LE(logins, 1 + remote::Session::maxRenewals);
    EXPECT_EQ(error->text().toStdString(), remote::sessionRefusedText.toStdString());
    EXPECT_TRUE(d.idle()) << "a busy indicator stays";
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("login_mc.user_txt"))->text(), QStringLiteral("TECH1"));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("login_mc.password_txt"))->text(), QStringLiteral("demo"));
    d.screenshot(QStringLiteral("refused-sessions"));
    // Nothing more is tried behind the technician's back.
    EXPECT_FALSE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Login")).size() > logins; }, 3000));

    // Once the server keeps sessions again, the Login button gets the technician in.
    ASSERT_TRUE(d.server().reset());
    ASSERT_TRUE(d.press(QStringLiteral("login_mc.enter_btn")));
    EXPECT_TRUE(Driver::waitFor(
        [&] {
            return !d.visible(QStringLiteral("login_mc")) && d.shell().jobScreens().centre().model().rowCount() > 0;
        },
        20000));
}

INSTANTIATE_TEST_SUITE_P(Server, RefusedSessions, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<Refusal>& param) {
                             QString name = QString::fromLatin1(param.param.name);
                             return name.replace(u' ', u'_').toStdString();
                         });

namespace {

struct LongMessage {
    const char* step;      // the workday's step whose answer is the long message
    const char* operation; // the call answered with it
    const char* before;    // what the answer holds before the message
    const char* shownIn;   // the label that shows it
};

const LongMessage longMessages[] = {
    {"logIn", "Login", "", "login_mc.errorMessage"},
    {"openJob", "GetJobData", "", "myTxt"},
    {"timeEntry", "QOR_SaveTime", "false,", "myTxt"},
};

struct LongMessages : ::testing::TestWithParam<LongMessage> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// The label that shows the message: the login panel's error line, or the text of the box shown; null when
// none shows.
QLabel* shownLabel(Driver& d, const QString& name) {
    if (name != u"myTxt") {
        auto* label = d.get<QLabel>(name);
        return label && label->isVisible() ? label : nullptr;
    }
    const app::Screens& s = d.shell().screens();
    for (const frame::ConfirmBox* box : {s.confirm_main, s.confirm_main_message, s.confirm_complete})
        if (box->isVisible())
            return box->myTxt();
    return nullptr;
}

} // namespace

// A message of megabytes from the server is shown in part, said to be cut, and the window keeps answering.
TEST_P(LongMessages, ShowAPartAndKeepTheWindowAnswering) {
    const LongMessage& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const scenario::Step& step : day.steps()) {
        if (QLatin1String(step.name) == QLatin1String(c.step))
            break;
        ASSERT_TRUE(step.run()) << step.name;
    }
    day.setPatience(2000);
    QString message;
    message.reserve(3'000'000);
    while (message.size() < 3'000'000)
        message += QStringLiteral("The server could not do this. ");
    DemoBehaviour answer;
    answer.answer = QString::fromLatin1(c.before) + message;
    ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), answer));

    // The longest the event loop is held between two ticks of a timer, as a finger would find it.
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    clock.start();
    tick.start();
    day.step(QString::fromLatin1(c.step))->run();
    ASSERT_TRUE(Driver::waitFor([&] { return shownLabel(d, QString::fromLatin1(c.shownIn)) != nullptr; }, 20000));
    QCoreApplication::processEvents();
    tick.stop();
    const QString shown = shownLabel(d, QString::fromLatin1(c.shownIn))->text();
    d.screenshot(QStringLiteral("long-message-%1").arg(QLatin1String(c.step)));
    // Whole, such a message held the window for ten seconds and more; the sanitizers' build needs a second.
    EXPECT_LT(longest, 3000) << "the window stopped answering for " << longest << " ms";
    EXPECT_LT(shown.size(), 1000);
    EXPECT_TRUE(shown.startsWith(u"The server could not do this.")) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.endsWith(core::messageCutText)) << "the message does not say that it was cut";
}

INSTANTIATE_TEST_SUITE_P(Day, LongMessages, ::testing::ValuesIn(longMessages),
                         [](const ::testing::TestParamInfo<LongMessage>& param) {
                             return std::string(param.param.step) + "_" + param.param.operation;
                         });

namespace {

// A list tab whose layout the server answers with an error text.
struct BrokenLayout {
    const char* name;
    const char* group; // the tab group the tab lies in, pressed first
    const char* tab;
    const char* away; // another tab of the same group
    const char* operation;
};

const BrokenLayout brokenLayouts[] = {
    {"time", "tabMc.tb2", "jobDetailTabs.tb3", "jobDetailTabs.tb2", "ConfigListFileGet_ti"},
    {"parts", "tabMc.tb2", "jobDetailTabs.tb4", "jobDetailTabs.tb2", "ConfigListFileGet_pa"},
    {"equipment", "tabMc.tb1", "jobTabs.tb3", "jobTabs.tb2", "ConfigListFileGet_eq"},
    {"assignments", "tabMc.tb1", "jobTabs.tb4", "jobTabs.tb2", "ConfigListFileGet_as"},
};

struct BrokenLayouts : ::testing::TestWithParam<BrokenLayout> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// An error text in place of a list's layout is the server's error, told as such; it is not kept as a layout
// of no columns for the rest of the login, and the next showing of the tab asks for the layout again.
TEST_P(BrokenLayouts, AreToldAndAskedForAgain) {
    const BrokenLayout& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const scenario::Step& step : day.steps()) {
        if (QLatin1String(step.name) == QLatin1String("travel"))
            break;
        ASSERT_TRUE(step.run()) << step.name;
    }
    const QString operation = QString::fromLatin1(c.operation);
    const QString error = QStringLiteral("Timeout expired. The layout file is locked.");
    testsupport::DemoBehaviour broken;
    broken.answer = error;
    ASSERT_TRUE(d.server().script(operation, broken));
    const qsizetype asked = d.server().calls(operation).size();
    scenario::Boxes boxes(d);
    ASSERT_TRUE(d.press(QString::fromLatin1(c.group)));
    ASSERT_TRUE(d.press(QString::fromLatin1(c.tab)));
    EXPECT_EQ(boxes.afterFailure().join(u'|').toStdString(), error.toStdString());
    EXPECT_TRUE(d.idle()) << "a busy indicator stays";
    d.screenshot(QStringLiteral("broken-layout-") + QString::fromLatin1(c.name));
    EXPECT_EQ(d.server().calls(operation).size(), asked + 1);
    ASSERT_TRUE(boxes.acknowledge());

    ASSERT_TRUE(d.press(QString::fromLatin1(c.away)));
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.press(QString::fromLatin1(c.tab)));
    EXPECT_TRUE(Driver::waitFor([&] { return d.server().calls(operation).size() == asked + 2 && d.idle(); }))
        << "the layout is not asked for again";
    EXPECT_TRUE(boxes.afterFailure(2000).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Day, BrokenLayouts, ::testing::ValuesIn(brokenLayouts),
                         [](const ::testing::TestParamInfo<BrokenLayout>& param) { return param.param.name; });

// A download answered with the server's error text, whose letters happen to be Base64, is no document:
// it is told and nothing is written in the documents folder.
TEST(Documents, AnErrorTextIsNotKeptAsTheDocument) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const scenario::Step& step : day.steps()) {
        ASSERT_TRUE(step.run()) << step.name;
        if (QLatin1String(step.name) == QLatin1String("document"))
            break;
    }
    const QString file = d.paths().documents + QStringLiteral("/zone-valve.png");
    ASSERT_TRUE(QFile::remove(file));
    testsupport::DemoBehaviour broken;
    broken.answer = QStringLiteral("FileNotFound");
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_XferFile"), broken));
    scenario::Boxes boxes(d);
    ASSERT_TRUE(d.clickRow(QStringLiteral("Document.documentGD"), 0));
    ASSERT_TRUE(d.press(QStringLiteral("Document.download_doc")));
    EXPECT_EQ(boxes.afterFailure().size(), 1);
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_XferFile")).size(), 1);
    EXPECT_FALSE(QFile::exists(file)) << "the error text was kept as the picture";
    EXPECT_TRUE(d.idle());
}
