/*
 * Runs webService calls against a fake SOAP server in the same process and checks both ends of
 * each call. A test scripts the server's next replies for an operation, makes calls through the
 * fixture and runs the event loop until every expected outcome has arrived. It then compares what
 * the caller heard with what the server counted and which session signals fired. Once an
 * operation's script is used up, the server falls back to an "ok:" answer that echoes the first
 * parameter, so an unexpected extra send shows up as a count or an answer.
 */
#include "remote/query.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "webservice/fake/fakesoapserver.h"
#include "webservice/webservice.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to sit in QString's own namespace,
// the global one. Moved into the anonymous namespace below, it would not be picked up for failure
// messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using remote::webService;
using Server = testsupport::FakeSoapServer;
using namespace std::chrono_literals;

// What one call told its caller.
struct Heard {
    // Filled by lambdas that hold a reference to the struct, so it must outlive the call or the
    // event loop would write into a dead object.
    QStringList answers;
    QList<webService::Ending> endings;
    // Adds both kinds of outcome, so a wait for total() == 1 ends whether the call was answered or
    // gave up, and a call reporting twice would show as 2.
    int total() const { return answers.size() + endings.size(); }
};

class WrapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.ServerURL = server.wsdlAddress();
        session.retryDelay = 5ms;
        // Reads the fixture's member each time it is asked, so a test can change recordOpen
        // between calls without setting up the session again.
        session.recordOpen = [this] { return recordOpen; };
        QObject::connect(&session, &remote::Session::unableToConnect, [this] { ++unableToConnect; });
        QObject::connect(&session, &remote::Session::showListView, [this] { ++listViews; });
        QObject::connect(&session, &remote::Session::serverLoginLost, [this](const QString& message, bool open) {
            lostLogins.append({message, open});
        });
    }

    // Starts a call and records its outcome in heard. The handlers are connected after
    // construction, so this relies on the constructor emitting neither signal itself. The returned
    // pointer dies when the call finishes; a test that looks at it later needs a QPointer.
    webService* call(const QString& name, const QVariantList& params, Heard& heard, QObject* callOwner = nullptr) {
        auto* ws = new webService(session, name, params, callOwner ? callOwner : &owner);
        QObject::connect(ws, &webService::onDataLoad, [ws, &heard] { heard.answers.append(ws->output()); });
        QObject::connect(ws, &webService::unanswered, [&heard](webService::Ending why) { heard.endings.append(why); });
        return ws;
    }
    // Keeps the event loop running while it polls, which is what lets the client and the
    // in-process server make progress. Returns false on timeout, so callers wrap it in
    // ASSERT_TRUE.
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }
    // Gives something that must not happen, such as one more send, the time to happen before a
    // test checks that it did not.
    static void settle(int ms = 150) { QTest::qWait(ms); }

    QNetworkAccessManager network;
    Server server;
    remote::Session session{network};
    // Declared after session and network, so it is destroyed before them, and calls it still owns
    // go while the objects they use exist.
    QObject owner;
    bool recordOpen = false;
    int unableToConnect = 0;
    int listViews = 0;
    QList<std::pair<QString, bool>> lostLogins;
};

} // namespace

TEST_F(WrapperTest, EachCallGetsItsOwnAnswerAndTheServerReadsTheTextAsGiven) {
    const QString sql = QStringLiteral("select * from servcard where a < 5 and b > 'it''s' and c <> 'x'");
    // Text that already holds entities must arrive character for character: "&lt;" must not turn
    // into "<" on the way, and "&amp;amp;" must not lose a level.
    const QString fields =
        QStringLiteral("&lt;replaceFields&gt;&lt;field&gt;&lt;cField&gt;Notes&lt;/cField&gt;"
                       "&lt;cValue&gt;a &amp;amp; b&lt;/cValue&gt;&lt;/field&gt;&lt;/replaceFields&gt;");
    Heard first, second, third, rows;
    call(QStringLiteral("QORQuery"), {sql}, first);
    call(QStringLiteral("QORQuery"), {QStringLiteral("select 2")}, second);
    call(QStringLiteral("XMLS_UpdFields"), {fields, QStringLiteral("ServCard"), false}, third);
    server.script(QStringLiteral("GetJobData"),
                  {Server::answer(QStringLiteral("<data><myres><servcardid>42</servcardid></myres></data>"))});
    webService* package = call(QStringLiteral("GetJobData"), {42}, rows);
    std::optional<core::Rows> parsed;
    // A second slot on the same signal. Direct connections run in the order they were made within
    // one emission, so parsed is set by the time the wait below sees the total reach 4.
    QObject::connect(package, &webService::onDataLoad, [&] { parsed = package->rows(); });
    ASSERT_TRUE(waitFor([&] { return first.total() + second.total() + third.total() + rows.total() == 4; }));
    EXPECT_EQ(first.answers, QStringList{QStringLiteral("ok:") + sql});
    EXPECT_EQ(second.answers, QStringList{QStringLiteral("ok:select 2")});
    EXPECT_EQ(server.calls(QStringLiteral("QORQuery"))[0].values[0], sql);
    const auto update = server.calls(QStringLiteral("XMLS_UpdFields"))[0];
    // Parameters travel as text: the bool false is read as "false", and the number 42 below as
    // "42".
    EXPECT_EQ(update.values, (QStringList{fields, QStringLiteral("ServCard"), QStringLiteral("false")}));
    EXPECT_EQ(server.calls(QStringLiteral("GetJobData"))[0].values[0], QStringLiteral("42"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->value(0).value(u"servcardid"), QStringLiteral("42"));
    EXPECT_EQ(unableToConnect, 0);
}

TEST_F(WrapperTest, FailedReadIsSentSixTimesAtMostThenGivesUp) {
    // Longer than the fixture's 5 ms, so that a pause can be told apart from ordinary delays when
    // the gaps are measured.
    session.retryDelay = 40ms;
    // Exactly as many failures as allowed sends. A seventh send would be answered, which would
    // raise both the server's count and the caller's total.
    QList<Server::Reply> failures(6, Server::closeUnanswered());
    server.script(QStringLiteral("QORQuery"), failures);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> sentAt;
    QObject::connect(&server, &Server::received, [&] { sentAt.append(clock.elapsed()); });
    // Stays at -1 if the signal never comes, which makes the later time check fail instead of
    // passing by chance.
    qint64 gaveUpAt = -1;
    QObject::connect(&session, &remote::Session::unableToConnect, [&] { gaveUpAt = clock.elapsed(); });
    Heard heard;
    // The call deletes itself once it is finished, and QPointer turns null at that point where a
    // plain pointer would dangle.
    QPointer<webService> ws = call(QStringLiteral("QORQuery"), {QStringLiteral("select 1")}, heard);
    ASSERT_TRUE(waitFor([&] { return heard.total() == 1; }));
    // At 150 ms this outlasts the 40 ms pause, so a seventh send would have arrived before the
    // count is checked.
    settle();
    ASSERT_EQ(server.count(QStringLiteral("QORQuery")), 6);
    // Each re-send, and the message, come one pause after the failure before them.
    for (int i = 1; i < 6; ++i)
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 38) << i;
    // The limit is 38 and not 40 because a coarse Qt timer may fire 5% early, and 5% of 40 ms is 2
    // ms.
    EXPECT_GE(gaveUpAt - sentAt[5], 38);
    EXPECT_EQ(heard.endings, QList{webService::Ending::GaveUp});
    EXPECT_EQ(unableToConnect, 1);
    EXPECT_TRUE(waitFor([&] { return ws.isNull(); })) << "a finished call stays";

    // Two failures and then an answer: one answer, and the next call counts from nothing again.
    server.script(QStringLiteral("QORQuery"), {Server::closeUnanswered(), Server::raw(500, QStringLiteral("<x/>"))});
    Heard again;
    call(QStringLiteral("QORQuery"), {QStringLiteral("select 2")}, again);
    ASSERT_TRUE(waitFor([&] { return again.total() == 1; }));
    settle();
    EXPECT_EQ(again.answers, QStringList{QStringLiteral("ok:select 2")});
    // The server's count runs on through the test: 6 sends from the first call, then 2 failures
    // and 1 answer, makes 9.
    EXPECT_EQ(server.count(QStringLiteral("QORQuery")), 9);
    EXPECT_EQ(unableToConnect, 1);
}

// Whether a failed write is repeated depends on its parameters as well as its name:
// QOR_TableUpdate with ADD goes out once, with EDIT twice. Repeating an edit ends in the same
// state, while repeating an add could leave two rows.
TEST_F(WrapperTest, WriteThatAddsOrRemovesIsNotSentAgainOnceItMayHaveReachedTheServer) {
    struct Case {
        const char* operation;
        QVariantList params;
        int expectedSends;
    };
    const Case cases[] = {
        {"QOR_Delete", {QStringLiteral("SevDetl")}, 1},
        {"AddQuickTime", {QStringLiteral("&lt;replaceFields&gt;")}, 1},
        {"QOR_TableUpdate", {QStringLiteral("Time"), QStringLiteral("ADD")}, 1},
        {"QOR_TableUpdate", {QStringLiteral("Time"), QStringLiteral("EDIT")}, 2},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.operation);
        // Only the first send fails, so a wrongly repeated write would be answered and would show
        // in heard as well as in the count.
        server.script(name, {Server::closeUnanswered()});
        // QOR_TableUpdate occurs in two cases and the counts are never reset, so each case
        // compares against its own starting point.
        const int before = server.count(name);
        const int unableBefore = unableToConnect;
        Heard heard;
        call(name, c.params, heard);
        ASSERT_TRUE(waitFor([&] { return heard.total() == 1; })) << c.operation;
        settle(50);
        EXPECT_EQ(server.count(name) - before, c.expectedSends) << c.operation;
        if (c.expectedSends == 1) {
            EXPECT_EQ(heard.endings, QList{webService::Ending::GaveUp}) << c.operation;
            EXPECT_EQ(unableToConnect, unableBefore + 1) << c.operation;
        } else {
            EXPECT_EQ(heard.answers.size(), 1) << c.operation;
        }
    }
}

// While the description is missing the write itself has not been sent, so trying again cannot
// carry it out twice. Two failed loads and one good one make 3 description requests, followed by a
// single QOR_Delete.
TEST_F(WrapperTest, WriteIsSentAgainWhileTheDescriptionCannotBeLoadedAndThenOnce) {
    server.scriptDescription({Server::raw(503, {}), Server::closeUnanswered()});
    Heard heard;
    call(QStringLiteral("QOR_Delete"), {QStringLiteral("Time")}, heard);
    ASSERT_TRUE(waitFor([&] { return heard.total() == 1; }));
    EXPECT_EQ(heard.answers, QStringList{QStringLiteral("ok:Time")});
    EXPECT_EQ(server.descriptionRequests(), 3);
    EXPECT_EQ(server.count(QStringLiteral("QOR_Delete")), 1);
    EXPECT_TRUE(session.web_service_defined);
}

// A call with no reply may still have been carried out. The read is therefore sent again and
// answered, 2 sends in all, while the delete gives up after 1.
TEST_F(WrapperTest, SilentCallCountsAsFailedAfterTheSilenceLimit) {
    session.silenceLimit = 100ms;
    server.script(QStringLiteral("QORQuery"), {Server::hang()});
    server.script(QStringLiteral("QOR_Delete"), {Server::hang()});
    Heard read, removal;
    call(QStringLiteral("QORQuery"), {QStringLiteral("select 1")}, read);
    call(QStringLiteral("QOR_Delete"), {QStringLiteral("Time")}, removal);
    ASSERT_TRUE(waitFor([&] { return read.total() == 1 && removal.total() == 1; }));
    EXPECT_EQ(read.answers, QStringList{QStringLiteral("ok:select 1")});
    EXPECT_EQ(server.count(QStringLiteral("QORQuery")), 2);
    EXPECT_EQ(removal.endings, QList{webService::Ending::GaveUp});
    EXPECT_EQ(server.count(QStringLiteral("QOR_Delete")), 1);
}

TEST_F(WrapperTest, LogoRequestFailsSilentlyAndLoadsTheDescriptionFromTheAddressGiven) {
    Heard warmUp;
    call(QStringLiteral("QORQuery"), {QStringLiteral("a")}, warmUp);
    ASSERT_TRUE(waitFor([&] { return warmUp.total() == 1; }));
    // The test only means something if a description is already loaded here, since it checks that
    // the logo request loads one from the new address anyway.
    ASSERT_TRUE(session.web_service_defined);

    Server moved;
    session.ServerURL = moved.wsdlAddress();
    moved.script(QStringLiteral("GetLogoPath"), {Server::closeUnanswered()});
    Heard logo;
    call(QStringLiteral("GetLogoPath"), {}, logo);
    ASSERT_TRUE(waitFor([&] { return logo.total() == 1; }));
    settle();
    EXPECT_EQ(logo.endings, QList{webService::Ending::Silent});
    EXPECT_EQ(moved.count(QStringLiteral("GetLogoPath")), 1);
    EXPECT_EQ(unableToConnect, 0);

    Heard after;
    call(QStringLiteral("QORQuery"), {QStringLiteral("b")}, after);
    ASSERT_TRUE(waitFor([&] { return after.total() == 1; }));
    // The logo request moved the whole session: this query reaches the new server, and the old one
    // still has only the warm-up query.
    EXPECT_EQ(moved.count(QStringLiteral("QORQuery")), 1);
    EXPECT_EQ(server.count(QStringLiteral("QORQuery")), 1);
}

TEST_F(WrapperTest, JobPackageWhoseDescriptionFailsReturnsToTheList) {
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the listener again leaves an address where
    // nothing answers, so the description cannot load.
    closed.listen(QHostAddress::LocalHost, 0);
    session.ServerURL = QStringLiteral("http://127.0.0.1:%1/ws.asmx?wsdl").arg(closed.serverPort());
    closed.close();
    Heard heard;
    call(QStringLiteral("GetJobData"), {42}, heard);
    ASSERT_TRUE(waitFor([&] { return heard.total() == 1; }));
    EXPECT_EQ(heard.endings, QList{webService::Ending::NoDescription});
    EXPECT_EQ(listViews, 1);
    EXPECT_EQ(unableToConnect, 0);
}

TEST_F(WrapperTest, LostServerLoginStartsOneNewLoginAndDropsTheAnswers) {
    recordOpen = true;
    // Used up in order: the first two replies go to calls a and b, the third, in lower case, to
    // call c.
    server.script(QStringLiteral("QORQuery"), {Server::answer(QStringLiteral("Authentication Required")),
                                               Server::answer(QStringLiteral("Authentication Required")),
                                               Server::answer(QStringLiteral("authentication required"))});
    Heard a, b, c;
    call(QStringLiteral("QORQuery"), {QStringLiteral("1")}, a);
    call(QStringLiteral("QORQuery"), {QStringLiteral("2")}, b);
    ASSERT_TRUE(waitFor([&] { return a.total() == 1 && b.total() == 1; }));
    EXPECT_EQ(a.endings, QList{webService::Ending::LoginLost});
    EXPECT_EQ(b.endings, QList{webService::Ending::LoginLost});
    // Two calls lost the login but only one signal went out, since the second loss falls within
    // the login the first one started.
    ASSERT_EQ(lostLogins.size(), 1);
    EXPECT_EQ(lostLogins[0].first, remote::sessionTimedOutText);
    EXPECT_TRUE(lostLogins[0].second);
    EXPECT_TRUE(session.do_not_remove && session.con_lost && session.show_details);

    // Other letter case is an ordinary answer.
    call(QStringLiteral("QORQuery"), {QStringLiteral("3")}, c);
    ASSERT_TRUE(waitFor([&] { return c.total() == 1; }));
    EXPECT_EQ(c.answers, QStringList{QStringLiteral("authentication required")});

    // Once the new login has ended, a later loss starts another; with no record open, con_lost stays.
    session.loginEnded();
    // Cleared by hand so that the check at the end can tell whether the second loss sets con_lost
    // again.
    session.con_lost = session.show_details = false;
    recordOpen = false;
    server.script(QStringLiteral("QORQuery"), {Server::answer(QStringLiteral("Authentication Required"))});
    Heard d;
    call(QStringLiteral("QORQuery"), {QStringLiteral("4")}, d);
    ASSERT_TRUE(waitFor([&] { return d.total() == 1; }));
    ASSERT_EQ(lostLogins.size(), 2);
    EXPECT_FALSE(lostLogins[1].second);
    EXPECT_FALSE(session.con_lost);
}

TEST_F(WrapperTest, CallDiesWithItsOwner) {
    // The scripted text would normally report a lost login, so an empty lostLogins shows that the
    // reply was not handled at all, beyond the caller not hearing it.
    server.script(QStringLiteral("QORQuery"), {Server::answer(QStringLiteral("Authentication Required"), 100)});
    auto screen = std::make_unique<QObject>();
    Heard heard;
    call(QStringLiteral("QORQuery"), {QStringLiteral("1")}, heard, screen.get());
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    screen.reset();
    // Outlasts the 100 scripted with the answer, so the reply had its chance to arrive after the
    // owner was gone.
    settle(300);
    EXPECT_EQ(heard.total(), 0);
    EXPECT_TRUE(lostLogins.isEmpty());
}

TEST_F(WrapperTest, LogoutIsSentOnceAndOutlivesTheLogin) {
    server.script(QStringLiteral("Logout"), {Server::closeUnanswered()});
    {
        remote::Session login(network);
        login.ServerURL = server.wsdlAddress();
        login.retryDelay = 5ms;
        QObject::connect(&login, &remote::Session::unableToConnect, [this] { ++unableToConnect; });
        // The session is destroyed at the end of this block, before the event loop has run again,
        // so the request has to manage without it. The network belongs to the fixture and lives
        // on.
        webService::sendDetached(login, QStringLiteral("Logout"));
    }
    ASSERT_TRUE(waitFor([&] { return server.count(QStringLiteral("Logout")) == 1; }));
    settle();
    EXPECT_EQ(server.count(QStringLiteral("Logout")), 1);
    EXPECT_EQ(unableToConnect, 0);
}

TEST_F(WrapperTest, CallsMadeWhileTheDescriptionLoadsAreAllAnswered) {
    Heard a, b;
    call(QStringLiteral("QORQuery"), {QStringLiteral("1")}, a);
    call(QStringLiteral("QORQuery"), {QStringLiteral("2")}, b);
    ASSERT_TRUE(waitFor([&] { return a.total() == 1 && b.total() == 1; }));
    EXPECT_EQ(a.answers, QStringList{QStringLiteral("ok:1")});
    EXPECT_EQ(b.answers, QStringList{QStringLiteral("ok:2")});
    // Both calls began before any description had arrived, and each loaded its own. The third call
    // below finds one ready and the count stays at 2.
    EXPECT_EQ(server.descriptionRequests(), 2);
    Heard c;
    call(QStringLiteral("QORQuery"), {QStringLiteral("3")}, c);
    ASSERT_TRUE(waitFor([&] { return c.total() == 1; }));
    EXPECT_EQ(server.descriptionRequests(), 2);
}

TEST_F(WrapperTest, CallsCarryTheCookieOfTheLoginMadeOnTheSameNetwork) {
    server.script(QStringLiteral("Login"), {[] {
                      auto r = Server::answer(QStringLiteral("<login/>"));
                      r.setCookie = "ASP.NET_SessionId=s1; path=/";
                      return r;
                  }()});
    // Logs in through the lower-level class but on the session's network object. That object keeps
    // the cookies, which is how later calls come to send the one set here.
    webservice::Webservice login(webservice::descriptionAddress(session.ServerURL), session.network());
    bool loggedIn = false;
    login.makeCallWithCallback(QStringLiteral("Login"), [&](const webservice::CallOutcome& o) { loggedIn = o.success; },
                               {QStringLiteral("TECH1"), QStringLiteral("p&ss<word"), true, QStringLiteral("1.72"),
                                1.69, QStringLiteral("1.72.4")});
    ASSERT_TRUE(waitFor([&] { return loggedIn; }));
    EXPECT_EQ(server.calls(QStringLiteral("Login"))[0].values[1], QStringLiteral("p&ss<word"));
    EXPECT_EQ(server.calls(QStringLiteral("Login"))[0].values[4], QStringLiteral("1.69"));
    Heard heard;
    remote::QORQuery(session, QStringLiteral("select ") + remote::quoted(u"O'Neil"), &owner);
    call(QStringLiteral("QORQuery"), {QStringLiteral("x")}, heard);
    // The call made by remote::QORQuery reports nothing to heard, so its arrival is awaited
    // through the server's count of 2.
    ASSERT_TRUE(waitFor([&] { return heard.total() == 1 && server.count(QStringLiteral("QORQuery")) == 2; }));
    for (const auto& request : server.calls(QStringLiteral("QORQuery")))
        EXPECT_EQ(request.headers.value("cookie"), QByteArray("ASP.NET_SessionId=s1"));
    // quoted() wraps the text in apostrophes and doubles those inside: O'Neil becomes 'O''Neil'.
    EXPECT_EQ(server.calls(QStringLiteral("QORQuery"))[0].values[0], QStringLiteral("select 'O''Neil'"));
}
