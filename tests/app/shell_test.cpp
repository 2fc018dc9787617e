/*
 * Runs the application's shell through its real widgets, with a fake server in place of the
 * network and a temporary folder in place of the installation. The fixture's start() builds a
 * MainController and gives it a factory that makes a FakeServer for each session. The fake keeps
 * every call with its callback, and the test delivers the answer when it chooses, which lets it
 * log out, expire or retry in between. Files a start should find are written before start();
 * shell(), panel() and server() can be used only after it.
 */
#include "app/idletimer.h"
#include "app/loginpanel.h"
#include "app/maincontroller.h"
#include "app/serverapi.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "frame/syncdialog.h"
#include "remote/session.h"
#include "state/offlinesettings.h"
#include "support/fulldisk.h"
#include "support/tempstorage.h"
#include "sync/transport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace app;

namespace {

// Answers nothing by itself: a test hands each call its answer, as the server would, later.
class FakeServer : public ServerApi, public synchro::Transport {
public:
    // One request waiting for its answer. A request made through call() fills answer and one made
    // through send() fills syncDone; the other function stays empty, so a test must use the one
    // that fits the operation.
    struct Call {
        QString operation;
        QVariantList parameters;
        // Turns null when the owner is destroyed, which is how answerSync knows that nobody waits
        // any more.
        QPointer<QObject> owner;
        std::function<void(const QString&)> answer;
        synchro::Transport::Done syncDone;
    };
    QList<Call> calls;
    // The fixture sets this before the session gets the server, because call, send and
    // sendDetached write through it without a check.
    QStringList* log = nullptr; // every operation asked of any session's server, kept by the test
    QPointer<QObject> loginOwner;
    LoginHandlers login_;
    QVariantList loginParameters;
    int logins = 0;

    // Keeps the latest attempt alone: a second login overwrites the owner, handlers and parameters
    // of the first. Logins are counted here and do not appear in the log or in calls.
    void login(const QString&, const QVariantList& parameters, QObject* owner, LoginHandlers handlers) override {
        ++logins;
        loginOwner = owner;
        login_ = std::move(handlers);
        loginParameters = parameters;
    }
    void call(const QString&, const QString& operation, const QVariantList& parameters, QObject* owner,
              std::function<void(const QString&)> onAnswer) override {
        calls.append({operation, parameters, owner, std::move(onAnswer), {}});
        log->append(operation);
    }
    // The fake is its own transport, so synchronisation requests and plain calls end up in the
    // same list, in the order they were made.
    synchro::Transport& transport() override { return *this; }
    void initService() override {}
    void send(const QString& operation, const QVariantList& parameters, QObject* owner, Done done) override {
        calls.append({operation, parameters, owner, {}, std::move(done)});
        log->append(operation);
    }
    // Delivers the login answer the way a real client does: only while its owner lives.
    void answerLogin(const QString& text) {
        if (loginOwner)
            login_.result(text);
    }
    void sendDetached(const QString&, const QString& operation) override { log->append(operation); }
    // Hands a synchronisation call its answer, as the real proxy does: only while its owner lives.
    bool answerSync(const QString& operation, const QString& text) {
        // False means that the operation was not asked of this server or that its owner is gone;
        // in both cases no callback runs.
        Call* c = last(operation);
        if (!c || !c->owner)
            return false;
        c->syncDone({true, text, 200, {}});
        return true;
    }
    Call* last(const QString& operation) {
        // Searches from the newest, so an operation asked twice is answered for its latest
        // request. Null if it was not asked at all.
        for (qsizetype i = calls.size() - 1; i >= 0; --i)
            if (calls[i].operation == operation)
                return &calls[i];
        return nullptr;
    }
};

// A successful login as the server sends it: four XML parts joined by a separator word. The tests
// look for its values again later: 1.71 as the last server version, NORM as the default labour
// type, and the PrellPwd value as something that must not be stored.
const QString loginAnswer =
    QStringList{
        QStringLiteral("<root><login><serverVersion>1.71</serverVersion><online_offline>True</online_offline>"
                       "<CompletedStatus>C</CompletedStatus><PrellPwd>pp</PrellPwd></login><employees><employ>"
                       "<employeeid>TECH1</employeeid><deflabtype>NORM</deflabtype></employ></employees></root>"),
        QStringLiteral("<data/>"), QStringLiteral("<data/>"),
        QStringLiteral("<myres><caption>Service requested</caption></myres>")}
        .join(QStringLiteral("xmlseprator"));

struct ShellTest : ::testing::Test {
    testsupport::TempStorage temp;
    QNetworkAccessManager network;
    // Each login session gets a server of its own, gone with the session; the log outlives them.
    std::vector<FakeServer*> servers;
    // Declared after the storage and the network manager, so it is destroyed before them.
    std::unique_ptr<MainController> controller;
    // The server of the newest session. The pointers do not own anything, and those of ended
    // sessions must not be used, so tests go through this method and do not keep the reference
    // across a restart.
    FakeServer& server() { return *servers.back(); }
    QStringList log;
    int count(const QString& operation) { return static_cast<int>(log.count(operation)); }

    // Every call names the same root folder, so files put there by writeStorage, or left by an
    // earlier start in the test, are found by the next start.
    LaunchOptions options() {
        LaunchOptions o;
        o.paths = platform::Paths::under(temp.path(QStringLiteral("root")));
        o.osName = QStringLiteral("Linux");
        // A minute of the idle timer lasts one millisecond here, so an expiry after 21 minutes is
        // reached in a small part of a second.
        o.minuteMs = 1;
        o.positionSource = false;
        return o;
    }
    void start(LaunchOptions o) {
        // The folder must exist before the database is copied into it. On a second start within a
        // test the copy may already be there, and that is accepted too.
        QDir().mkpath(o.paths.install);
        ASSERT_TRUE(testsupport::TempStorage::copyFromBuild(QStringLiteral("PDA_DB.db"), o.paths.install) ||
                    QFile::exists(o.paths.inInstall(QStringLiteral("PDA_DB.db"))));
        // Called for each session the controller opens. The plain pointer is noted first, because
        // returning the unique_ptr hands ownership to the caller.
        controller = std::make_unique<MainController>(o, network, [this](remote::Session&) {
            auto fake = std::make_unique<FakeServer>();
            fake->log = &log;
            servers.push_back(fake.get());
            return fake;
        });
        controller->start();
    }
    void writeStorage(const QString& name, const QString& text) {
        const auto o = options();
        QDir().mkpath(o.paths.storage);
        QFile f(o.paths.inStorage(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    Shell& shell() { return controller->shell(); }
    LoginPanel& panel() { return *shell().screens().login_mc; }
    // Fills the panel the way a user does and submits with Return in the password field. The mode
    // is set first, since it decides whether the server or the stored login is asked.
    void typeLogin(const QString& user, const QString& password, bool online) {
        panel().goOnline->setChecked(online);
        panel().user_txt->setText(user);
        panel().password_txt->setText(password);
        QTest::keyClick(panel().password_txt, Qt::Key_Return);
    }
    // Brings the shell to the state after a complete online login. The address is stored before
    // the start, otherwise the settings screen would open and ask for it; the login then needs two
    // answers, its own and the one to GetFiles.
    void loginOnline() {
        writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
        start(options());
        typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
        server().answerLogin(loginAnswer);
        ASSERT_NE(server().last(QStringLiteral("GetFiles")), nullptr);
        ASSERT_TRUE(server().answerSync(QStringLiteral("GetFiles"),
                                        QStringLiteral("<dsData><Sync><LastSync>x</LastSync></Sync></dsData>")));
    }
    // The user name is static and outlives the fixture, so it is cleared to keep one test's login
    // out of the next.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// A tablet's screen is smaller than a desktop's window: without a window manager to fit it, a larger
// window would leave the login panel and the right side beyond the screen's edge.
TEST_F(ShellTest, TheWindowOpensWithinTheScreen) {
    start(options());
    QMainWindow& window = controller->window();
    const QRect room = window.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(window.frameGeometry()))
        << window.width() << "x" << window.height() << " on " << room.width() << "x" << room.height();
    // and takes what the screen has, up to a desktop's usual window.
    EXPECT_GE(window.frameGeometry().width(), std::min(1280, room.width()));
    // Together with the check that the frame lies within the screen, this fixes the size on small
    // screens: with 1024 by 768 available the frame must fill it, while with 1920 by 1080 it needs
    // at least 1280 by 800.
    EXPECT_GE(window.frameGeometry().height(), std::min(800, room.height()));
}

TEST_F(ShellTest, FirstStartAsksForTheAddressAndMakesTheDeviceId) {
    auto o = options();
    QDir().mkpath(o.paths.install);
    QFile templ(o.paths.inInstall(QStringLiteral("go_online.ini")));
    ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
    // Written before the start, so the unticked online box below can be traced to this file. No
    // server address is stored, which is why the settings screen opens.
    templ.write("false");
    templ.close();
    start(o);
    EXPECT_TRUE(shell().screens().SettingScreen->isVisible());
    EXPECT_TRUE(shell().screens().SettingScreen->serverTxt->toPlainText().isEmpty());
    EXPECT_EQ(shell().screens().SettingScreen->lassv->text(), QStringLiteral("UNKNOWN"));
    EXPECT_FALSE(panel().goOnline->isChecked()) << "the template sets the first mode";
    EXPECT_EQ(shell().session().deploymentType, QStringLiteral("Device"));
    // 32 digits and four hyphens.
    EXPECT_EQ(shell().deviceId().size(), 36);
    // isVisibleTo asks whether the button would show if the panel did, so the settings screen
    // opened by this start does not affect the answer.
    EXPECT_TRUE(panel().ExitBtn->isVisibleTo(&panel()));

    // The typed address is stored cleaned and the logos are asked of it.
    shell().screens().SettingScreen->serverTxt->setPlainText(QStringLiteral("http://h/ws.asmx?wsdl\n"));
    QTest::mouseClick(shell().screens().SettingScreen->OkBtn, Qt::LeftButton);
    EXPECT_FALSE(shell().screens().SettingScreen->isVisible());
    EXPECT_EQ(shell().session().ServerURL, QStringLiteral("http://h/ws.asmx?wsdl"));
    // The line break typed after the address is gone, both in the session and in the file.
    EXPECT_EQ(shell().files().read(QStringLiteral("ServerPath.ini")).value(), QStringLiteral("http://h/ws.asmx?wsdl"));
    EXPECT_NE(server().last(QStringLiteral("GetLogoPath")), nullptr);
}

TEST_F(ShellTest, ALogoThatFailsLeavesItsPlaceEmptyAndOnlyAWholeNewPairIsKept) {
    start(options());
    ASSERT_TRUE(shell().screens().SettingScreen->isVisible());
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString good = QUrl::fromLocalFile(temp.path(QStringLiteral("logo.png"))).toString();
    ASSERT_TRUE(picture.save(temp.path(QStringLiteral("logo.png"))));
    // Nothing is saved under this name, so loading it fails.
    const QString missing = QUrl::fromLocalFile(temp.path(QStringLiteral("missing.png"))).toString();
    QLabel* login = panel().loginlogoMc;
    QLabel* header = shell().screens().HeaderMc->contentlogoMc;
    const QString stored = options().paths.inInstall(QStringLiteral("loginlogo.jpg"));
    // Enters the address again and answers the logo request that follows. The answer is two
    // picture addresses joined by a semicolon, the first for the login panel and the second for
    // the header.
    const auto changeAddress = [&](const QString& logos) {
        shell().screens().SettingScreen->serverTxt->setPlainText(QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
        shell().screens().SettingScreen->OkBtn->click();
        ASSERT_NE(server().last(QStringLiteral("GetLogoPath")), nullptr);
        server().last(QStringLiteral("GetLogoPath"))->answer(logos);
    };

    changeAddress(good + u';' + good);
    EXPECT_FALSE(login->pixmap().isNull());
    EXPECT_FALSE(header->pixmap().isNull());
    EXPECT_TRUE(QFile::exists(stored)) << "the new server's logos are kept for an offline start";

    // The pair kept by the first round is removed, so that a file found after the second round
    // could have come from that round alone.
    ASSERT_TRUE(QFile::remove(stored));
    changeAddress(good + u';' + missing);
    EXPECT_FALSE(login->pixmap().isNull());
    EXPECT_TRUE(header->pixmap().isNull()) << "the last server's logo does not stay";
    EXPECT_FALSE(QFile::exists(stored)) << "half a pair is not kept";
}

TEST_F(ShellTest, OnlineLoginReachesTheJobCentreAndStoresNoPassword) {
    writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
    start(options());
    QSignalSpy jobCentre(&shell(), &Shell::jobCentreRequested);
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    // The click of Return has sent one login and it is still unanswered, so the parameters can be
    // read and the busy indicator must be up.
    ASSERT_EQ(server().logins, 1);
    EXPECT_EQ(server().loginParameters.value(0).toString(), QStringLiteral("TECH1"));
    EXPECT_EQ(server().loginParameters.value(1).toString(), QStringLiteral("demo"));
    EXPECT_EQ(server().loginParameters.value(3).toString(), QStringLiteral("1.72"));
    EXPECT_EQ(server().loginParameters.value(5).toString(), QStringLiteral(VARNOCK_VERSION_TEXT));
    EXPECT_TRUE(shell().screens().preloader_mc->isVisible());

    server().answerLogin(loginAnswer);
    EXPECT_TRUE(shell().session().sessionStart);
    EXPECT_EQ(shell().session().emp_Def_Lab_Type, QStringLiteral("NORM"));
    EXPECT_EQ(shell().files().lastServerVersion(), QStringLiteral("1.71"));
    EXPECT_EQ(jobCentre.count(), 0) << "the job centre waits for the support files";
    // This answer is what releases the job centre: the count goes from 0 before it to 1 after it.
    ASSERT_TRUE(server().answerSync(QStringLiteral("GetFiles"),
                                    QStringLiteral("<dsData><Sync><LastSync>x</LastSync></Sync></dsData>")));
    EXPECT_EQ(jobCentre.count(), 1);
    const QString stored = shell().offlineSettings().text();
    // Neither the typed password nor the one in the server's answer may be readable in the stored
    // text, yet the next check needs the stored login to recognise the typed password.
    EXPECT_FALSE(stored.contains(u"demo"));
    EXPECT_FALSE(stored.contains(u"<PrellPwd>pp"));
    EXPECT_TRUE(shell().offlineSettings().matches(QStringLiteral("TECH1"), QStringLiteral("demo")));
    EXPECT_EQ(shell().offlineSettings().lastUser()->lastMode, QStringLiteral("Online"));
}

TEST_F(ShellTest, RefusedLoginsShowTheServersWordsAndKeepTheFields) {
    writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
    start(options());
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("wrong"), true);
    // The code before the first colon and the colon at the end are left out of what the user sees.
    server().answerLogin(QStringLiteral("E1:Invalid user name or password:"));
    EXPECT_TRUE(panel().errorMessage->isVisible());
    EXPECT_EQ(panel().errorMessage->text(), QStringLiteral("Invalid user name or password"));
    EXPECT_FALSE(panel().errorMessage1->isVisible());
    EXPECT_FALSE(shell().screens().preloader_mc->isVisible());
    EXPECT_EQ(panel().password_txt->text(), QStringLiteral("wrong"));
    EXPECT_FALSE(shell().offlineSettings().exists()) << "nothing is written for a refused login";

    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    // This refusal carries no words of its own. It goes to the second label with a text of the
    // client's, and the message of the earlier attempt is cleared.
    server().answerLogin(QStringLiteral("1"));
    EXPECT_FALSE(panel().errorMessage->isVisible());
    EXPECT_TRUE(panel().errorMessage1->text().startsWith(u"Your Varnock Server is out of date"));
    // Calls the handler kept by the fake directly, as when the service description cannot be
    // loaded.
    server().login_.descriptionFailed();
    EXPECT_EQ(panel().errorMessage->text(), QStringLiteral("Invalid Server URL"));
}

TEST_F(ShellTest, OfflineLoginAcceptsOnlyTheLastOnlinePassword) {
    loginOnline();
    // The spy is set up before the click so that it cannot miss the restart, which is then awaited
    // through the event loop.
    QSignalSpy restarted(controller.get(), &MainController::sessionStarted);
    QTest::mouseClick(shell().screens().HeaderMc->logoutBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(restarted.count(), 1, 2000);
    EXPECT_EQ(panel().user_txt->text(), QStringLiteral("TECH1"));
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(panel().password_txt->text().isEmpty());
    // Read from the fixture's log, because the server that received the request has gone with its
    // session.
    EXPECT_EQ(count(QStringLiteral("Logout")), 1);

    // Made after the restart, on the shell of the session now running. The wrong password must
    // leave its count at 0 and the right one raise it to 1.
    QSignalSpy starting(&shell(), &Shell::offlineSessionStarting);
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("wrong"), false);
    EXPECT_EQ(panel().errorMessage->text(),
              QStringLiteral("Invalid username / password. Re-enter or go online to update"));
    EXPECT_EQ(starting.count(), 0);
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    EXPECT_EQ(starting.count(), 1);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(shell().session().deploymentType, QStringLiteral("Device"));
}

struct DeviceIdOnAFullDisk : ShellTest, ::testing::WithParamInterface<testsupport::DiskKind> {};

// A start that finds no device id on a full disk says that it could not be written; the id stays the same
// for the rest of the run, no offline work begins under it, and a later start with room keeps that same id.
TEST_P(DeviceIdOnAFullDisk, IsToldAndNeverChangesUnderStoredWork) {
    const LaunchOptions o = options();
    // The first start prepares the folder: it writes a device id, and a login for offline work is
    // saved beside it. The controller is ended before the id file is removed, so the next start
    // finds a valid login but no id.
    start(o);
    ASSERT_TRUE(state::OfflineSettings(o.paths).saveFull(QStringLiteral("<root><login/></root>"),
                                                         QStringLiteral("<dsData/>"), QStringLiteral("TECH1"),
                                                         QStringLiteral("demo"), QStringLiteral("Online")));
    controller.reset();
    const QString file = o.paths.inStorage(QStringLiteral("deviceID.ini"));
    // Also proves that the first start wrote the file, since removing a file that does not exist
    // fails.
    ASSERT_TRUE(QFile::remove(file));
    testsupport::FullDisk disk(GetParam(), o.paths.storage);
    // Some machines cannot provide this kind of full disk; the reason is reported and the test
    // skipped.
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << disk.unavailable().toStdString();
    // Filled only now, because the login and the database above needed room to be written.
    disk.fill();
    start(o);
    frame::ConfirmBox& box = *shell().screens().confirm_main_message;
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }, 2000));
    EXPECT_TRUE(box.text().startsWith(u"Device id not written: ")) << box.text().toStdString();
    // childAt returns the topmost widget at a point. Taking the centre of the OK button in window
    // coordinates and getting the button back shows that no other screen covers it.
    const QPoint ok = box.okButton()->mapTo(&controller->window(), box.okButton()->rect().center());
    EXPECT_EQ(controller->window().childAt(ok), box.okButton()) << "the box lies under the server settings";
    const QString id = shell().deviceId();
    ASSERT_EQ(id.size(), 36);
    // Put away so that the text and login checks below follow a fresh attempt, as they would once
    // the user has read the message.
    box.hide();

    QSignalSpy starting(&shell(), &Shell::offlineSessionStarting);
    // The password is right, so the refusal comes from the unwritten id. The panel stays open with
    // its fields as typed.
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    EXPECT_EQ(starting.count(), 0) << "offline work began under an id the next start would not know";
    EXPECT_TRUE(box.text().startsWith(u"Device id not written: ")) << box.text().toStdString();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().password_txt->text(), QStringLiteral("demo"));

    // Ends the session and reports whether a new one began within two seconds. wait() counts
    // signals that arrive while it runs, so the restart has to come through the event loop after
    // loggedOut has returned.
    const auto restart = [&] {
        QSignalSpy restarted(controller.get(), &MainController::sessionStarted);
        Q_EMIT shell().loggedOut();
        return restarted.wait(2000);
    };
    ASSERT_TRUE(restart());
    // The disk is still full, so this id can come only from the run's memory and not from the
    // file.
    EXPECT_EQ(shell().deviceId(), id) << "the next session of the run made another id";
    disk.release();
    ASSERT_TRUE(restart());
    EXPECT_EQ(shell().deviceId(), id);
    EXPECT_FALSE(shell().screens().confirm_main_message->isVisible());
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The whole content is compared: the file holds the id and nothing else, not even a line
    // break.
    EXPECT_EQ(QString::fromUtf8(kept.readAll()), id) << "the id is written once there is room";
    QSignalSpy startingNow(&shell(), &Shell::offlineSessionStarting);
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    EXPECT_EQ(startingNow.count(), 1);
}

// Runs the test above once for each kind of full disk, with the kind in the test's name.
INSTANTIATE_TEST_SUITE_P(Disks, DeviceIdOnAFullDisk, testsupport::bothDisks(), testsupport::diskName);

// Online on a full disk with work left from an offline session: its upload's backup and the login's settings
// both fail, one after the other. Each reason is read in turn; none takes the place of another.
TEST_F(ShellTest, ReasonsToldOneAfterAnotherAreEachRead) {
    writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
    const LaunchOptions o = options();
    start(o);
    // The last mode is stored as Offline, and the row inserted below is marked as updated.
    // Together they are the work the online login has to back up and upload. Both are written
    // while the disk still has room.
    ASSERT_TRUE(state::OfflineSettings(o.paths).saveFull(QStringLiteral("<root><login/></root>"),
                                                         QStringLiteral("<dsData/>"), QStringLiteral("TECH1"),
                                                         QStringLiteral("demo"), QStringLiteral("Offline")));
    ASSERT_NE(shell().sqlLiteObj(), nullptr);
    db::Statement(shell().sqlLiteObj()->connection(),
                  QStringLiteral("insert into ServCard (ServCardID, JobName, userAction) values (7, ?, 'update')"))
        .run({QString(400, u'j')});
    testsupport::FullDisk disk(testsupport::DiskKind::SizeLimit);
    disk.fill();
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    server().answerLogin(loginAnswer);
    ASSERT_TRUE(server().answerSync(QStringLiteral("GetFiles"),
                                    QStringLiteral("<dsData><Sync><LastSync>x</LastSync></Sync></dsData>")));
    frame::ConfirmBox& box = *shell().screens().confirm_main_message;
    QStringList read;
    // Reads a message, presses OK and waits up to half a second for the next. The loop ends when
    // no further box appears, and after five messages at the latest, so a message that keeps
    // returning cannot hold up the test.
    while (QTest::qWaitFor([&] { return box.isVisible(); }, 500) && read.size() < 5) {
        read.append(box.text());
        box.okButton()->click();
    }
    disk.release();
    // Compares beginnings, since the reason that follows the colon depends on the system.
    const auto told = [&](QStringView start) {
        return std::count_if(read.begin(), read.end(), [&](const QString& text) { return text.startsWith(start); });
    };
    // Exactly one of each: 0 would mean that a later message replaced it, 2 that it was told
    // again.
    EXPECT_EQ(told(u"Backup not created: "), 1) << read.join(u" | ").toStdString();
    EXPECT_EQ(told(u"Login not kept for offline work: "), 1) << read.join(u" | ").toStdString();
}

TEST_F(ShellTest, AnAnswerForALoggedOutSessionReachesNobody) {
    writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
    start(options());
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    QSignalSpy restarted(controller.get(), &MainController::sessionStarted);
    QTest::mouseClick(shell().screens().HeaderMc->logoutBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(restarted.count(), 1, 2000);
    server().answerLogin(loginAnswer);
    EXPECT_FALSE(shell().session().sessionStart);
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(ShellTest, IdleSessionExpiresAtTheTwentyFirstMinute) {
    loginOnline();
    panel().hide();
    ASSERT_TRUE(shell().idleTimer().running());
    QSignalSpy expired(&shell().idleTimer(), &IdleTimer::expired);
    QTRY_VERIFY_WITH_TIMEOUT(expired.count() > 0, 2000);
    // More than 21 is possible, because minutes of one millisecond may go on passing before the
    // event loop returns here.
    EXPECT_GE(shell().idleTimer().idleMinutes(), 21);
    EXPECT_TRUE(shell().screens().sessionWindow->isVisible());
    // OK on the notice ends the session and stops the timer; the login panel then comes back with
    // the user name kept and the password emptied.
    QTest::mouseClick(shell().screens().sessionWindow->okButton(), Qt::LeftButton);
    EXPECT_FALSE(shell().session().sessionStart);
    EXPECT_FALSE(shell().idleTimer().running());
    QTRY_VERIFY_WITH_TIMEOUT(panel().isVisible(), 2000);
    EXPECT_TRUE(panel().password_txt->text().isEmpty());
    EXPECT_EQ(panel().user_txt->text(), QStringLiteral("TECH1"));

    // Another user after the expiry starts from a fresh session, and is logged in there.
    QSignalSpy restarted(controller.get(), &MainController::sessionStarted);
    typeLogin(QStringLiteral("SUPER1"), QStringLiteral("demo"), true);
    // The typed login survives the restart: the new session already carries the second user's
    // name, and the busy indicator shows that the attempt is under way.
    QTRY_COMPARE_WITH_TIMEOUT(restarted.count(), 1, 2000);
    EXPECT_EQ(shell().session().varUserNam, QStringLiteral("SUPER1"));
    EXPECT_TRUE(shell().screens().preloader_mc->isVisible());
}

TEST_F(ShellTest, AnAnswerDueBeforeTheExpiryDoesNotHideTheLoginPanelAgain) {
    writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
    start(options());
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    // Only the login is answered. The request for the support files stays open while the idle
    // timer runs out.
    server().answerLogin(loginAnswer);
    panel().hide();
    QTRY_VERIFY_WITH_TIMEOUT(shell().screens().sessionWindow->isVisible(), 2000);
    QTest::mouseClick(shell().screens().sessionWindow->okButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(panel().isVisible(), 2000);
    // The request can no longer be answered, as its owner ended with the expired session. An
    // answer that got through would have carried the login on and hidden the panel.
    EXPECT_FALSE(server().answerSync(QStringLiteral("GetFiles"), QStringLiteral("<dsData/>")));
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(ShellTest, DeleteOnTheListsAsksOnlyForAssignmentsAndTasks) {
    loginOnline();
    auto& h = *shell().screens().HeaderMc;
    struct Case {
        int module;
        bool asks;
    };
    // The module's screen answers for its selected row; Jobs and Quotes never ask it.
    int asked = 0;
    shell().openTabDeleteCheck = [&asked] {
        ++asked;
        return Shell::DeleteCheck{Shell::DeleteCheck::Kind::Ask, QStringLiteral("12")};
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        // Hidden before each case, so a visible question belongs to this one and not to the case
        // before.
        shell().screens().confirm_main->hide();
        h.InventoryCB->setCurrentIndex(c.module);
        shell().confirmAddDelSave(h.deleteBtn);
        EXPECT_EQ(shell().screens().confirm_main->isVisible(), c.asks) << c.module;
    }
    // Four presses, two questions to the module's screen: it was asked for indexes 1 and 2 and
    // left alone for 0 and 3.
    EXPECT_EQ(asked, 2);
    // The shared question box remembers which button opened it.
    EXPECT_EQ(shell().confirm().messageType, QStringLiteral("deleteBtn"));
    // Inside a record the open tab answers: no rows give the notice instead of the question.
    h.InventoryCB->hide();
    shell().openTabDeleteCheck = [] { return Shell::DeleteCheck{Shell::DeleteCheck::Kind::NoRecord}; };
    shell().confirmAddDelSave(h.deleteBtn);
    EXPECT_EQ(shell().screens().confirm_main->text(), QStringLiteral("\nNo record found"));
}

TEST_F(ShellTest, ANewAttemptDropsThePendingOneAndListWaitsForTheEdit) {
    writeStorage(QStringLiteral("ServerPath.ini"), QStringLiteral("http://127.0.0.1:1/ws.asmx?wsdl"));
    start(options());
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("first"), true);
    // A guarded pointer to the first attempt's owner: it turns null when the owner is destroyed,
    // so it can be tested safely after the second attempt.
    const QPointer<QObject> firstOwner = server().loginOwner;
    // The busy indicator's cancel hides it and cancels nothing; the next attempt replaces the first.
    QTest::mouseClick(shell().screens().preloader_mc->cancelButton(), Qt::LeftButton);
    typeLogin(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    EXPECT_TRUE(firstOwner.isNull()) << "the first attempt's answer has nowhere to go";
    server().answerLogin(loginAnswer);
    ASSERT_TRUE(shell().session().sessionStart);
    // The session holds the password of the attempt that was answered, not that of the one
    // dropped.
    EXPECT_EQ(shell().session().varPassword, QStringLiteral("demo"));

    // A fault of the login client once the panel is hidden goes to the message box.
    panel().hide();
    // With the panel hidden its label would not be seen, so the text goes to the message box and
    // the label stays empty.
    shell().DisplayError(QStringLiteral("Unable to connect to Varnock server"));
    EXPECT_TRUE(shell().screens().confirm_main_message->isVisible());
    EXPECT_TRUE(panel().errorMessage->text().isEmpty());
    shell().screens().confirm_main_message->hide();

    // While a record is edited, List changes nothing.
    shell().addButtonShowTab();
    // Opening the tab through the add button puts the shell into editing, which otherBtnB reports
    // as false.
    ASSERT_FALSE(shell().otherBtnB());
    // Shown by hand as a marker: if it is still shown after showListView, the call left the header
    // as it was.
    shell().screens().HeaderMc->jobNum->show();
    shell().showListView();
    EXPECT_TRUE(shell().screens().HeaderMc->jobNum->isVisibleTo(shell().screens().HeaderMc));
}

TEST_F(ShellTest, OkOnAGiveUpBringsSaveBackOnlyToAnEditOrASave) {
    loginOnline();
    auto& box = *shell().screens().confirm_main_message;
    auto& save = *shell().screens().HeaderMc->saveBtn;
    box.ask(QStringLiteral("Unable to connect to Varnock server"));
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    // The same message and the same button as below; what differs is that no edit or save is under
    // way, so Save stays away.
    EXPECT_FALSE(save.isVisibleTo(shell().screens().HeaderMc)) << "nothing was being edited or saved";

    bool saving = true;
    // The shell asks this function whether a save is running. It refers to the local variable,
    // which must therefore live until the click has been handled.
    shell().saveUnderWay = [&] { return saving; };
    box.ask(QStringLiteral("Unable to connect to Varnock server"));
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    EXPECT_TRUE(save.isVisibleTo(shell().screens().HeaderMc));
}

TEST_F(ShellTest, AGiveUpDuringASynchronisationReplacesItsPopUp) {
    loginOnline();
    // Both objects are found by type in the object tree: the remote session under the shell, the
    // dialog under the root screen.
    auto* remote = shell().findChild<remote::Session*>();
    auto* sync = shell().screens().root->findChild<frame::SyncDialog*>();
    ASSERT_TRUE(remote && sync);
    auto& box = *shell().screens().confirm_main_message;
    sync->present(true, QStringLiteral("Synchronising"), false);
    // isHidden reads the widget's own state, so the result does not depend on whether the windows
    // around it are on show.
    ASSERT_FALSE(sync->isHidden());
    // Raised by hand in place of a real connection failure. The slots have run when it returns, so
    // the pop-up must be gone and the message up without any waiting.
    Q_EMIT remote->unableToConnect();
    EXPECT_TRUE(sync->isHidden());
    EXPECT_FALSE(box.isHidden());
    EXPECT_EQ(box.text(), remote::unableToConnectText);
}
