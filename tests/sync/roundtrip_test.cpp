#include "dbLayer/fixture.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "support/demoserver.h"
#include "sync/proxytransport.h"
#include "sync/synchronisation.h"
#include "webservice/webservice.h"

#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace dbtest;
using synchro::Synchronisation;
using testsupport::DemoBehaviour;
using testsupport::DemoServer;

namespace {

// The client's side of a technician's day against the demo server: logged in on one network manager, so
// that the synchronisation's calls carry the login.
class RoundTrip : public DbTest {
protected:
    static void SetUpTestSuite() { s_server = new DemoServer({QStringLiteral("--control")}); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_server->started());
        DbTest::SetUp();
        m_session.deploymentType = QStringLiteral("Device");
        m_session.DeviceID = QStringLiteral("L");
        m_session.varUserNam = QStringLiteral("TECH1");
        m_session.varPassword = QStringLiteral("demo");
        m_session.versionNumber = 1.72;
        m_session.vs1 = QStringLiteral("1.72.4");
        m_settings = std::make_unique<state::OfflineSettings>(m_folders.paths);
        login();
        m_transport = std::make_unique<synchro::ProxyTransport>(m_network, [] { return s_server->address(); });
        m_sync = std::make_unique<Synchronisation>(Synchronisation::Environment{
            .transport = *m_transport,
            .session = m_session,
            .settings = *m_settings,
            .database = [this] { return m_db.get(); },
            .reopenDatabase =
                [this] {
                    reopen();
                    m_db->connection().setFailureInjector(m_injector);
                    return m_db.get();
                },
            .deviceId = [] { return QStringLiteral("7E1D0C5A-0000-4000-8000-00000000D001"); },
            .documents = m_folders.paths.documents,
            .pollMs = 1});
        s_server->reset();
    }

    void login() {
        webservice::Webservice proxy(webservice::descriptionAddress(s_server->address()), m_network);
        bool done = false;
        proxy.makeCallWithCallback(QStringLiteral("Login"),
                                   [&](const webservice::CallOutcome& outcome) { done = outcome.success; },
                                   {QStringLiteral("TECH1"), QStringLiteral("demo"), true, QStringLiteral("1.72"), 1.69,
                                    QStringLiteral("1.72.4")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    bool synchronise() {
        QSignalSpy ended(m_sync.get(), &Synchronisation::ended);
        if (!m_sync->syncManual(false))
            return false;
        return ended.wait(10000);
    }

    // A day offline: an existing job worked on, a new job with its time, part line, payment, signature and
    // two photos, all named by the tag so that the server's rows can be told apart.
    void dayOfOfflineWork(const QString& tag) {
        m_job = s_server_job();
        exec(QStringLiteral("insert into ServCard (ServCardID, Workperf, userAction) values (?, ?, 'update')"),
             {m_job, QStringLiteral("Replaced the pump & seals <ok> ") + tag});
        exec(QStringLiteral("insert into ServCard (ServCardID, JobName, EmployeeID, StatusCode, userAction) values "
                            "(-1, ?, 'TECH1', 'COMMENCED_1', 'add')"),
             {QStringLiteral("New job ") + tag});
        exec(QStringLiteral("insert into Time (Seq, Servcardid, Employeeid, Date, Hours, userAction) values "
                            "(-1, -1, 'TECH1', '2025-02-03', '1.5', 'add')"));
        exec(QStringLiteral(
            "insert into SevDetl (Seq, Servcardid, Productid, Qty, userAction) values (-1, -1, 'P100', '2', 'add')"));
        exec(QStringLiteral("insert into Payment (servcardid, refno, amount, paytype) values (-1, ?, 42, 'CASH')"),
             {tag});
        exec(QStringLiteral("insert into Signature (id, type, bytestream, signedby, changed) values (-1, 'SERVCARD', "
                            "'QUJD', ?, 1)"),
             {tag});
        for (const QString& photo : {QStringLiteral("one"), QStringLiteral("two")})
            exec(QStringLiteral(
                     "insert into JobDocument (seq, servcardid, linkdest, filename, bytestream, size, hasChanged, "
                     "doctype, userAction, synced) values (?, -1, ?, ?, 'SlBFRw==', '4', 'true', 'OFFLINE', 'add', "
                     "'false')"),
                 {photo == u"one" ? -1 : -2, photo + tag + QStringLiteral(".jpg"),
                  photo + tag + QStringLiteral(".jpg")});
    }
    static qint64 s_server_job() {
        db::Connection server(s_server->databasePath());
        db::Statement first(server, QStringLiteral("select min(ServCardID) from ServCard where EmployeeID = 'TECH1'"));
        first.bind({});
        first.step();
        return first.text(0).toLongLong();
    }
    static QString onServer(const QString& sql, const db::Values& values = {}) {
        db::Connection server(s_server->databasePath());
        db::Statement statement(server, sql);
        statement.bind(values);
        return statement.step() ? statement.text(0) : QString();
    }
    int waiting() {
        return value(
                   QStringLiteral(
                       "select (select count(*) from ServCard where userAction is not null) + "
                       "(select count(*) from Payment) + (select count(*) from Signature where changed is not null) + "
                       "(select count(*) from JobDocument where userAction is not null)"))
            .toInt();
    }

    static DemoServer* s_server;
    // Asked before every statement, also on the connection opened afresh for a download.
    std::function<bool(const QString&)> m_injector;
    QNetworkAccessManager m_network;
    state::Session m_session;
    std::unique_ptr<state::OfflineSettings> m_settings;
    std::unique_ptr<synchro::ProxyTransport> m_transport;
    std::unique_ptr<Synchronisation> m_sync;
    qint64 m_job = 0;
};

DemoServer* RoundTrip::s_server = nullptr;

} // namespace

TEST_F(RoundTrip, ADayOfOfflineWorkArrivesAtTheServerAndComesBackDownIntact) {
    dayOfOfflineWork(QStringLiteral("day"));
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(waiting(), 0);

    const QString newJob = onServer(QStringLiteral("select ServCardID from ServCard where JobName = 'New job day'"));
    ASSERT_FALSE(newJob.isEmpty());
    EXPECT_GT(newJob.toLongLong(), 0);
    EXPECT_EQ(onServer(QStringLiteral("select StatusCode from ServCard where ServCardID = ?"), {newJob}),
              QStringLiteral("COMMENCED"));
    for (const char* table : {"Time", "SevDetl", "cash", "linkdoc"})
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from %1 where servcardid = ?").arg(QLatin1String(table)),
                           {newJob}),
                  QLatin1String(QByteArray(table) == "linkdoc" ? "2" : "1"))
            << table << ": linked to the job the device made";
    EXPECT_EQ(onServer(QStringLiteral("select signedby from signature where nkey = ? and type = 'SERVCARD'"), {newJob}),
              QStringLiteral("day"));

    // Down again: the job under its server id, with what was done on it.
    EXPECT_EQ(value(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {newJob}),
              QStringLiteral("New job day"));
    EXPECT_EQ(value(QStringLiteral("select Workperf from ServCard where ServCardID = ?"), {m_job}),
              QStringLiteral("Replaced the pump & seals <ok> day"));
    EXPECT_EQ(value(QStringLiteral("select cast(Hours as real) from Time where Servcardid = ?"), {newJob}),
              QStringLiteral("1.5"));
    EXPECT_EQ(value(QStringLiteral("select group_concat(linkdest) from JobDocument where servcardid = ?"), {newJob}),
              QStringLiteral("oneday.jpg,twoday.jpg"));
    EXPECT_EQ(value(QStringLiteral("select signedby from Signature where id = ?"), {newJob}), QStringLiteral("day"));
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(RoundTrip, AConnectionCutAtAnyRequestLosesNothingAndTheNextSynchronisationBringsItAcross) {
    const QStringList chain{"UpdateQOR",      "CheckUpdateProgressQORData", "CheckUpdateProgressQORData",
                            "UpdateQOR",      "CheckUpdateProgressQORData", "CheckUpdateProgressQORData",
                            "GetQORData",     "CheckProgressQORData",       "CheckProgressQORData",
                            "GetFinalQORData"};
    for (int cut = 0; cut < chain.size(); ++cut) {
        for (const auto drop : {DemoBehaviour::Drop::Before, DemoBehaviour::Drop::After}) {
            const bool after = drop == DemoBehaviour::Drop::After;
            const QString tag =
                QStringLiteral("cut%1%2").arg(cut).arg(after ? QStringLiteral("after") : QStringLiteral("before"));
            SCOPED_TRACE(tag.toStdString());
            for (const char* table : {"ServCard", "Time", "SevDetl", "Payment", "Signature", "JobDocument"})
                exec(QStringLiteral("delete from ") + QLatin1String(table));
            dayOfOfflineWork(tag);
            ASSERT_TRUE(s_server->reset());
            // The cut falls on the request's own turn among the calls of its operation.
            const int earlier = int(chain.mid(0, cut).count(chain[cut]));
            for (int i = 0; i < earlier; ++i)
                s_server->script(chain[cut], DemoBehaviour{});
            DemoBehaviour behaviour;
            behaviour.drop = drop;
            s_server->script(chain[cut], behaviour);

            ASSERT_TRUE(synchronise());
            ASSERT_TRUE(s_server->reset());
            ASSERT_TRUE(synchronise());
            EXPECT_EQ(waiting(), 0);
            EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

            // The protocol has no key against a repeat: an upload is sent again only when the server took it
            // and its "100" never arrived.
            const bool rowsTwice = (cut == 0 && after) || cut == 1 || cut == 2;
            const bool photoTwice = (cut == 3 && after) || cut == 4 || cut == 5;
            EXPECT_EQ(onServer(QStringLiteral("select count(*) from ServCard where JobName = ?"),
                               {QStringLiteral("New job ") + tag}),
                      rowsTwice ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(onServer(QStringLiteral("select count(*) from cash where refno = ?"), {tag}),
                      rowsTwice ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = ?"),
                               {QStringLiteral("one") + tag + ".jpg"}),
                      rowsTwice ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = ?"),
                               {QStringLiteral("two") + tag + ".jpg"}),
                      photoTwice ? QStringLiteral("2") : QStringLiteral("1"));
            EXPECT_EQ(onServer(QStringLiteral("select Workperf from ServCard where ServCardID = ?"), {m_job}),
                      QStringLiteral("Replaced the pump & seals <ok> ") + tag);
            EXPECT_EQ(value(QStringLiteral("select count(*) from ServCard where JobName = ?"),
                            {QStringLiteral("New job ") + tag}),
                      rowsTwice ? QStringLiteral("2") : QStringLiteral("1"))
                << "the download brings the job back";
        }
    }
}

TEST_F(RoundTrip, EachDatabaseWriteFailingInTurnLosesNothingAndTheNextSynchronisationBringsItAcross) {
    // Reads pass; every statement that changes the database (savepoints and their release included) counts.
    const auto isWrite = [](const QString& sql) {
        const QString start = sql.trimmed().left(6).toLower();
        return start != u"select" && start != u"pragma";
    };
    // A write is told by its statement and how often that statement ran before in the synchronisation;
    // of the rows of a download, only the first insert into each table counts as a case of its own. Savepoints are
    // numbered afresh each time and are told apart by their turn.
    QHash<QString, int> runs;
    const auto key = [&](const QString& sql) {
        QString statement = sql.simplified();
        if (statement.startsWith(u"SAVEPOINT") || statement.startsWith(u"RELEASE"))
            statement = statement.section(u' ', 0, 0);
        else if (statement.startsWith(u"insert", Qt::CaseInsensitive))
            statement = statement.section(u'(', 0, 0); // its columns are those the row has
        const int turn = ++runs[statement];
        return statement.startsWith(u"insert", Qt::CaseInsensitive) && turn > 1
                   ? QString()
                   : statement + u'#' + QString::number(turn);
    };
    QStringList writes; // of the synchronisation without failures, in order
    QString failAt;
    qsizetype uploadsAtFailure = -1;
    qsizetype callsAtFailure = -1;
    qsizetype downloadsAtFailure = -1;
    m_injector = [&](const QString& sql) {
        if (!isWrite(sql))
            return false;
        const QString write = key(sql);
        if (failAt.isEmpty() && !write.isEmpty())
            writes.append(write);
        if (failAt.isEmpty() || write != failAt)
            return false;
        uploadsAtFailure = s_server->calls(QStringLiteral("UpdateQOR")).size();
        callsAtFailure = s_server->calls().size();
        downloadsAtFailure = s_server->calls(QStringLiteral("GetQORData")).size();
        return true;
    };
    const auto prepare = [&](const QString& tag) {
        m_db->connection().setFailureInjector({});
        for (const char* table : {"ServCard", "Time", "SevDetl", "Payment", "Signature", "JobDocument"})
            exec(QStringLiteral("delete from ") + QLatin1String(table));
        dayOfOfflineWork(tag);
        runs.clear();
        uploadsAtFailure = callsAtFailure = downloadsAtFailure = -1;
        m_db->connection().setFailureInjector(m_injector);
    };

    prepare(QStringLiteral("count"));
    ASSERT_TRUE(synchronise());
    ASSERT_EQ(waiting(), 0);
    const QStringList cases = writes;
    ASSERT_GT(cases.size(), 5);

    QSet<qsizetype> phases; // the server calls made when a write failed: each step of the chain is reached
    for (int n = 0; n < cases.size(); ++n) {
        const QString tag = QStringLiteral("write%1").arg(n);
        SCOPED_TRACE((tag + u' ' + cases[n]).toStdString());
        prepare(tag);
        failAt = cases[n];
        ASSERT_TRUE(s_server->reset());
        ASSERT_TRUE(synchronise());
        EXPECT_GE(uploadsAtFailure, 0) << "the write never ran";
        phases.insert(callsAtFailure);
        const qsizetype failedAfterUploads = downloadsAtFailure == 0 ? uploadsAtFailure : -1;
        const QString afterFailure = value(QStringLiteral("PRAGMA integrity_check"));

        failAt.clear();
        ASSERT_TRUE(s_server->reset());
        ASSERT_TRUE(synchronise());
        EXPECT_EQ(afterFailure, QStringLiteral("ok"));
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(waiting(), 0);

        // A write that failed between an upload's "100" and its record sends that upload again; no other.
        const bool rowsTwice = failedAfterUploads == 1;
        const bool photoTwice = failedAfterUploads == 2;
        const QString rows = rowsTwice ? QStringLiteral("2") : QStringLiteral("1");
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from ServCard where JobName = ?"),
                           {QStringLiteral("New job ") + tag}),
                  rows);
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from cash where refno = ?"), {tag}), rows);
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from signature where signedby = ?"), {tag}), rows);
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = ?"),
                           {QStringLiteral("one") + tag + ".jpg"}),
                  rows);
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = ?"),
                           {QStringLiteral("two") + tag + ".jpg"}),
                  photoTwice ? QStringLiteral("2") : QStringLiteral("1"));
        EXPECT_EQ(onServer(QStringLiteral("select Workperf from ServCard where ServCardID = ?"), {m_job}),
                  QStringLiteral("Replaced the pump & seals <ok> ") + tag);

        // Down again, intact.
        const QString newJob = value(QStringLiteral("select max(ServCardID) from ServCard where JobName = ?"),
                                     {QStringLiteral("New job ") + tag});
        EXPECT_GT(newJob.toLongLong(), 0);
        EXPECT_EQ(value(QStringLiteral("select count(*) from ServCard where JobName = ?"),
                        {QStringLiteral("New job ") + tag}),
                  rows);
        EXPECT_EQ(value(QStringLiteral("select cast(Hours as real) from Time where Servcardid = ?"), {newJob}),
                  QStringLiteral("1.5"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from JobDocument where linkdest like ?"), {"%" + tag + ".jpg"}),
                  QString::number((rowsTwice ? 2 : 1) + (photoTwice ? 2 : 1)));
    }
    EXPECT_EQ(phases.size(), 3) << "the failures fell on the rows' record, the photo's and the download";
}
