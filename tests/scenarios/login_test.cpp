/*
 * Runs the client against a demo server and checks how a login starts, is refused, ends and is
 * renewed. Each test builds its own Driver, scripts the server's answer to a named operation where
 * it wants a failure, then logs in and reads the widgets, the stored settings and the server's
 * record of calls. A script has to be in place before the step that triggers its call. Most
 * outcomes arrive through the event loop, so they are awaited with Driver::waitFor before the
 * exact checks. The user name is static state shared by the tests, so the fixtures clear it.
 */
#include "app/loginpanel.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "workday.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {
struct Login : ::testing::Test {
    // myUserName outlives the Driver, so without the reset the next test in the same process would
    // start with this test's user.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};
} // namespace

TEST_F(Login, TechnicianLogsInOnlineOutAndBackOfflineWithThatPasswordOnly) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.screenshot(QStringLiteral("login-panel"));

    // A login whose connection closes unanswered says so, once.
    testsupport::DemoBehaviour drop;
    // Nothing clears this script later, yet the next login expects a real refusal: the test relies
    // on the drop using itself up on one call.
    drop.drop = testsupport::DemoBehaviour::Drop::Before;
    ASSERT_TRUE(d.server().script(QStringLiteral("Login"), drop));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("login_mc.errorMessage")); }));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("login_mc.errorMessage"))->text(),
              QStringLiteral("Unable to connect to Varnock server"));
    EXPECT_EQ(d.server().calls(QStringLiteral("Login")).size(), 1) << "a login is never sent twice";

    d.logIn(QStringLiteral("TECH1"), QStringLiteral("wrong"), true);
    // The label may still hold the earlier message, so waiting for it to be visible could pass too
    // soon; a changed text shows that the new answer has arrived.
    ASSERT_TRUE(Driver::waitFor([&] {
        return d.get<QLabel>(QStringLiteral("login_mc.errorMessage"))->text() != u"Unable to connect to Varnock server";
    }));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("login_mc.errorMessage"))->text(),
              QStringLiteral("The user name or password is incorrect"));
    d.screenshot(QStringLiteral("login-refused"));

    // The spy has to exist before the login, as it counts only signals emitted after its
    // construction.
    QSignalSpy jobCentre(&d.shell(), &app::Shell::jobCentreRequested);
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(Driver::waitFor([&] { return jobCentre.count() == 1; }));
    EXPECT_TRUE(d.shell().session().sessionStart);
    EXPECT_FALSE(d.visible(QStringLiteral("login_mc")));
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid")));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.loginName"))->text(), QStringLiteral("TECH1"));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.modeVal"))->text(), QStringLiteral("Online"));
    d.screenshot(QStringLiteral("job-centre"));
    const QString stored = d.shell().offlineSettings().text();
    EXPECT_TRUE(stored.contains(u"<username>TECH1</username>"));
    // The angle brackets make this look for the password as the whole text of an element.
    EXPECT_FALSE(stored.contains(u">demo<")) << "config.xml holds no password";
    // The dropped login, the refused one and the accepted one make three; the support files are
    // fetched for the accepted one alone.
    EXPECT_EQ(d.server().calls(QStringLiteral("Login")).size(), 3);
    EXPECT_EQ(d.server().calls(QStringLiteral("GetFiles")).size(), 1);

    QSignalSpy restarted(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return restarted.count() == 1; }));
    // The new session and the server's record of the logout are awaited separately, so the test
    // assumes no order between them.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("Logout")).isEmpty(); }));
    EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("login_mc.user_txt"))->text(), QStringLiteral("TECH1"));

    QSignalSpy offline(&d.shell(), &app::Shell::offlineSessionStarting);
    d.screenshot(QStringLiteral("after-logout"));
    // Offline the password is checked within the call, so the message and the signal below are
    // read without waiting.
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("wrong"), false);
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("login_mc.errorMessage"))->text(),
              QStringLiteral("Invalid username / password. Re-enter or go online to update"));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    EXPECT_EQ(offline.count(), 1);
    EXPECT_FALSE(d.visible(QStringLiteral("login_mc")));
    // The last session was online: the server's data comes down before the offline session starts.
    d.screenshot(QStringLiteral("offline-start"));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("GetFinalQORData")).isEmpty(); }));
    // The ServCard rows are counted only after the preloader has gone, since the first data
    // request alone does not mean the tables are filled.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("preloader_mc")); }));
    EXPECT_GT(d.shell().sqlLiteObj()->getData(QStringLiteral("SELECT servcardid FROM ServCard")).size(), 10);

    // Offline the module choice offers Sync and Backup; Sync asks, and "Sync all" brings the data down again.
    auto* modules = d.get<QComboBox>(QStringLiteral("HeaderMc.InventoryCB"));
    ASSERT_EQ(modules->count(), 6);
    modules->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the test
    // emits it by hand.
    Q_EMIT modules->activated(4);
    ASSERT_TRUE(d.visible(QStringLiteral("Syn_main")));
    d.screenshot(QStringLiteral("sync-question"));
    ASSERT_TRUE(d.click(QStringLiteral("Syn_main.SyncAll")));
    EXPECT_EQ(modules->currentIndex(), 0);
    // The offline start made the first of these calls and "Sync all" makes the second, so an extra
    // download on either path would break the count.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetFinalQORData")).size() == 2; }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running(); }));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.modeVal"))->text(), QStringLiteral("Offline"));
    EXPECT_EQ(d.shell().offlineSettings().lastUser()->lastMode, QStringLiteral("Offline"));
}

namespace {

// An answer to the request for the support files that holds none.
struct NoSupportFiles {
    // Becomes the last part of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* answer;
    // Compared with the boxes' text character for character, so the spelling has to match what the
    // application shows.
    const char* told; // what the technician is told; null when the login is renewed instead
};

// Plain error text is told as it came, while an empty answer and an error document both give the
// general message; the document's own "Timeout expired" is not shown.
const NoSupportFiles noSupportFiles[] = {
    {"loginLost", "Authentication Required", nullptr},
    {"errorText", "Object reference not set to an instance of an object.",
     "Object reference not set to an instance of an object."},
    {"nothing", "", "An error has occured"},
    {"errorDocument", "<Error><ErrorMessage>Timeout expired</ErrorMessage></Error>", "An error has occured"},
};

struct SupportFiles : ::testing::TestWithParam<NoSupportFiles> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// The server forgets the login (a restart) and answers the new login's request for the support files with
// something else: a login it lost again is renewed, an error is told; neither is kept as the support files,
// so the layouts stored for offline work stay.
TEST_P(SupportFiles, AnAnswerWithoutThemIsNeverStored) {
    const NoSupportFiles& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    // A row in the job centre's list is the sign that a login has run through to its end.
    const auto listed = [&] { return d.shell().jobScreens().centre().model().rowCount() > 0; };
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(Driver::waitFor(listed, 20000));
    const QString layout = QStringLiteral("<TextFile filename=\"Job Centre.txt\">");
    // Makes sure there is a stored layout to lose; otherwise the check after the failure would
    // prove nothing.
    ASSERT_TRUE(d.shell().offlineSettings().text().contains(layout));

    scenario::Boxes boxes(d);
    testsupport::DemoBehaviour answer;
    answer.answer = QString::fromUtf8(c.answer);
    // Scripted only after the first login has stored the real files, so that the refresh's new
    // login is the one that meets the bad answer.
    ASSERT_TRUE(d.server().script(QStringLiteral("GetFiles"), answer));
    ASSERT_TRUE(d.server().dropLogins());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.refreshBtn")));
    const QStringList told = boxes.afterFailure(c.told ? 15000 : 3000);
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }, 20000));

    const QString stored = d.shell().offlineSettings().text();
    EXPECT_TRUE(stored.contains(layout)) << "the stored layouts are gone";
    // Exactly one: none would mean the stored files were lost, two that an answer was added beside
    // them.
    EXPECT_EQ(stored.count(u"<dsData>"), 1);
    // Every string contains the empty one, so an empty answer would fail the check below whatever
    // was stored.
    if (!QString::fromUtf8(c.answer).isEmpty()) {
        EXPECT_FALSE(stored.contains(QString::fromUtf8(c.answer).left(12)));
    }
    if (c.told) {
        EXPECT_EQ(told.join(u'|').toStdString(), c.told);
        // The first login and the one renewed after dropLogins; an error must not set off a third.
        EXPECT_EQ(d.server().calls(QStringLiteral("Login")).size(), 2);
    } else {
        EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
        EXPECT_EQ(d.server().calls(QStringLiteral("Login")).size(), 3) << "the lost login is renewed";
        // One at the first login, one answered with the lost login, and one after the renewal that
        // brings the files.
        EXPECT_EQ(d.server().calls(QStringLiteral("GetFiles")).size(), 3);
        EXPECT_TRUE(Driver::waitFor(listed));
        EXPECT_EQ(d.shell().offlineSettings().lastUser()->lastMode, QStringLiteral("Online"));
    }
}

INSTANTIATE_TEST_SUITE_P(Server, SupportFiles, ::testing::ValuesIn(noSupportFiles),
                         [](const ::testing::TestParamInfo<NoSupportFiles>& param) { return param.param.name; });

// The job centre's layout answered with the server's error text at login is told; the list comes all the same.
TEST_F(Login, AJobCentreLayoutThatIsAnErrorIsTold) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    const QString error = QStringLiteral("Timeout expired. The layout file is locked.");
    testsupport::DemoBehaviour broken;
    broken.answer = error;
    // Set before the login, because the layout is requested while logging in.
    ASSERT_TRUE(d.server().script(QStringLiteral("ConfigListFileGet"), broken));
    scenario::Boxes boxes(d);
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    // Several messages would be joined with a bar, so equality also shows that the error is told
    // just once.
    EXPECT_EQ(boxes.afterFailure().join(u'|').toStdString(), error.toStdString());
    EXPECT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0 && d.idle(); }));
}
