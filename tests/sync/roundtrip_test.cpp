/*
 * Runs the real synchronisation in the test's own process against the demo server and compares
 * both databases afterwards. Each test puts work on the device, calls synchronise(), and then
 * reads the server with onServer() and the device with value(). Two tests break the chain on
 * purpose, one by cutting a request and one by failing a database write, and then synchronise once
 * more undisturbed. The transport shares its network manager with the login, so the login has to
 * come first.
 */
#include "dbLayer/jobs.h"
#include "offlineday.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "sync/proxytransport.h"
#include "sync/synchronisation.h"
#include "technician.h"
#include "webservice/webservice.h"
#include "writesteps.h"

#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using synchro::Synchronisation;
using testsupport::DemoBehaviour;

namespace {

// The client's side of a technician's day against the demo server: logged in on one network manager, so
// that the synchronisation's calls carry the login.
class RoundTrip : public synctest::OfflineDay {
protected:
    void SetUp() override {
        OfflineDay::SetUp();
        m_session = synctest::offlineTechnician(QStringLiteral("demo"));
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
                    // A connection opened afresh knows nothing of the injector. Without this line
                    // the writes of the download would be neither listed nor made to fail. In
                    // tests that set none, the function passed on is empty.
                    m_db->connection().setFailureInjector(m_injector);
                    return m_db.get();
                },
            .deviceId = [] { return QStringLiteral("7E1D0C5A-0000-4000-8000-00000000D001"); },
            .documents = m_folders.paths.documents,
            .pollMs = 1});
        // Comes last, so that the login is not among the calls the tests count.
        s_server->reset();
    }

    void login() {
        webservice::Webservice proxy(webservice::descriptionAddress(s_server->address()), m_network);
        bool done = false;
        // Only a successful answer sets done, so a refused login shows up as the wait running out
        // after ten seconds.
        proxy.makeCallWithCallback(QStringLiteral("Login"),
                                   [&](const webservice::CallOutcome& outcome) { done = outcome.success; },
                                   {QStringLiteral("TECH1"), QStringLiteral("demo"), true, QStringLiteral("1.72"), 1.69,
                                    QStringLiteral("1.72.4")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    // True means that the synchronisation started and ended, not that it succeeded: a run with a
    // cut connection returns true as well. The results have to be checked in the databases.
    bool synchronise() {
        QSignalSpy ended(m_sync.get(), &Synchronisation::ended);
        if (!m_sync->syncManual(false))
            return false;
        return ended.wait(10000);
    }

    // Asked before every statement, also on the connection opened afresh for a download.
    std::function<bool(const QString&)> m_injector;
    // The order of these members matters. The synchronisation is declared last and so destroyed
    // first, while the transport, settings, session and network manager it was given still exist.
    QNetworkAccessManager m_network;
    state::Session m_session;
    std::unique_ptr<state::OfflineSettings> m_settings;
    std::unique_ptr<synchro::ProxyTransport> m_transport;
    std::unique_ptr<Synchronisation> m_sync;
};

} // namespace

TEST_F(RoundTrip, ADayOfOfflineWorkArrivesAtTheServerAndComesBackDownIntact) {
    dayOfOfflineWork(QStringLiteral("day"));
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(waiting(), 0);

    // Looked up by name, because the device knew the job only as -1 and the server gave it an id
    // of its own.
    const QString newJob = onServer(QStringLiteral("select ServCardID from ServCard where JobName = 'New job day'"));
    ASSERT_FALSE(newJob.isEmpty());
    EXPECT_GT(newJob.toLongLong(), 0);
    // The device wrote COMMENCED_1; its mark must be gone on the server.
    EXPECT_EQ(onServer(QStringLiteral("select StatusCode from ServCard where ServCardID = ?"), {newJob}),
              QStringLiteral("COMMENCED"));
    // A table name cannot be bound as a value, so it is put into the text. linkdoc expects 2 rows
    // for the two photos, the other tables one each.
    for (const char* table : {"Time", "SevDetl", "cash", "linkdoc"})
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from %1 where servcardid = ?").arg(QLatin1String(table)),
                           {newJob}),
                  QLatin1String(QByteArray(table) == "linkdoc" ? "2" : "1"))
            << table << ": linked to the job the device made";
    // The server keeps the job's id of a signature in nkey, the device in id, which is what the
    // check further down uses.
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

TEST_F(RoundTrip, AJobWhoseWorkTextChangedOfflineKeepsTheRestOfItsRowOnTheServer) {
    // Every offline day starts from a download.
    ASSERT_TRUE(synchronise());
    const qint64 job = serverJob();
    ASSERT_EQ(value(QStringLiteral("select count(*) from ServCard where ServCardID = ?"), {job}), QStringLiteral("1"));
    // The server's row as text, a column left empty and one never set alike.
    const auto serverRow = [&] {
        db::Connection server(s_server->databasePath());
        db::Statement row(server, QStringLiteral("select * from ServCard where ServCardID = ?"));
        row.bind({job});
        QString text;
        if (!row.step())
            return text;
        for (int i = 0; i < row.columnCount(); ++i) {
            // The work text is left out because it is meant to change. The comparison ignores case
            // and goes by the start of the name, so any column beginning with Workperf is skipped.
            if (!row.columnName(i).startsWith(u"Workperf", Qt::CaseInsensitive))
                text += row.columnName(i) + u'=' + row.text(i) + u'\n';
        }
        return text;
    };
    const QString before = serverRow();
    // Guards the comparison at the end: if the job were not found, both texts would be empty and
    // equal.
    ASSERT_TRUE(before.contains(u"EmployeeID=TECH1\n")) << before.toStdString();

    // The start date and time are handed back as the device has them, so that the work text is the
    // one thing that differs.
    const records::JobWork work{value(QStringLiteral("select Commenced from ServCard where ServCardID = ?"), {job}),
                                value(QStringLiteral("select Commtime from ServCard where ServCardID = ?"), {job}),
                                QStringLiteral("Replaced the seals")};
    ASSERT_TRUE(m_db->jobs().ServCardUpdateJobDetails(records::JobId{job}, work, QString(), false));
    ASSERT_TRUE(synchronise());
    EXPECT_EQ(onServer(QStringLiteral("select Workperf from ServCard where ServCardID = ?"), {job}),
              QStringLiteral("Replaced the seals"));
    // An update that wrote the whole row would blank or change columns here that the device does
    // not hold in the same form.
    EXPECT_EQ(serverRow(), before);
}

TEST_F(RoundTrip, AConnectionCutAtAnyRequestLosesNothingAndTheNextSynchronisationBringsItAcross) {
    const QStringList& chain = requests();
    for (int cut = 0; cut < chain.size(); ++cut) {
        // Before means that the request has no effect on the server, After that only its answer is
        // lost. With ten requests this makes twenty cases, each with its own tag, such as
        // cut0before.
        for (const auto drop : {DemoBehaviour::Drop::Before, DemoBehaviour::Drop::After}) {
            const bool after = drop == DemoBehaviour::Drop::After;
            const QString tag =
                QStringLiteral("cut%1%2").arg(cut).arg(after ? QStringLiteral("after") : QStringLiteral("before"));
            SCOPED_TRACE(tag.toStdString());
            dayOfOfflineWork(tag);
            ASSERT_TRUE(s_server->reset());
            DemoBehaviour behaviour;
            behaviour.drop = drop;
            scriptAt(cut, behaviour);

            // The broken run must still come to its end. What it left undone is the work of the
            // second run.
            ASSERT_TRUE(synchronise());
            ASSERT_TRUE(s_server->reset());
            ASSERT_TRUE(synchronise());
            EXPECT_EQ(waiting(), 0);
            EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

            // For cut0after the server took the rows but the device never heard of it, so two jobs
            // named "New job cut0after" are expected. For cut0before there is one.
            const Twice twice = twiceWhenBrokenAt(cut, after);
            expectArrived(tag, twice.rows, twice.photo);
        }
    }
}

TEST_F(RoundTrip, EachDatabaseWriteFailingInTurnLosesNothingAndTheNextSynchronisationBringsItAcross) {
    // Every offline day starts from a download, which also adds the columns that the server's questions and
    // order details bring: the writes of every later synchronisation are alike.
    ASSERT_TRUE(synchronise());
    synctest::WriteSteps steps;
    QStringList writes; // of the synchronisation without failures, in order
    QString failAt;
    qsizetype uploadsAtFailure = -1;
    qsizetype callsAtFailure = -1;
    qsizetype downloadsAtFailure = -1;
    // Works in two ways. While failAt is empty it lists the writes and lets everything through;
    // otherwise it fails the write of that name by returning true. step() must see every statement
    // in both cases, since it names the writes by what it has seen since clear(), and gives an
    // empty name for a statement that is no write.
    m_injector = [&](const QString& sql) {
        const QString write = steps.step(sql);
        if (failAt.isEmpty() && !write.isEmpty())
            writes.append(write);
        if (failAt.isEmpty() || write != failAt)
            return false;
        // Noted at the moment of the failure, because the counts after the run no longer tell how
        // far the chain had come.
        uploadsAtFailure = s_server->calls(QStringLiteral("UpdateQOR")).size();
        callsAtFailure = s_server->calls().size();
        downloadsAtFailure = s_server->calls(QStringLiteral("GetQORData")).size();
        return true;
    };
    const auto prepare = [&](const QString& tag) {
        // The injector is off while the day's own rows are inserted, so these are neither listed
        // nor failed. clear() then makes the naming start at the first write of the
        // synchronisation.
        m_db->connection().setFailureInjector({});
        dayOfOfflineWork(tag);
        steps.clear();
        // -1 stands for no failure yet, which the check after the run relies on.
        uploadsAtFailure = callsAtFailure = downloadsAtFailure = -1;
        m_db->connection().setFailureInjector(m_injector);
    };

    prepare(QStringLiteral("count"));
    ASSERT_TRUE(synchronise());
    ASSERT_EQ(waiting(), 0);
    // A copy is needed: the undisturbed run of every case below has failAt empty and appends to
    // writes again.
    const QStringList cases = writes;
    ASSERT_GT(cases.size(), 5);

    QSet<qsizetype> phases; // the server calls made when a write failed: each step of the chain is reached
    for (int n = 0; n < cases.size(); ++n) {
        const QString tag = QStringLiteral("write%1").arg(n);
        SCOPED_TRACE((tag + u' ' + cases[n]).toStdString());
        prepare(tag);
        // The injector holds failAt by reference, so setting it here also reaches the injector
        // that prepare() has already installed.
        failAt = cases[n];
        ASSERT_TRUE(s_server->reset());
        ASSERT_TRUE(synchronise());
        EXPECT_GE(uploadsAtFailure, 0) << "the write never ran";
        phases.insert(callsAtFailure);
        // Once GetQORData was called, both uploads are on record and nothing is repeated, hence
        // -1. With no download yet, 1 upload means that the rows' record failed, and 2 that the
        // photo's did.
        const qsizetype failedAfterUploads = downloadsAtFailure == 0 ? uploadsAtFailure : -1;
        // Read before the next synchronisation, which writes to the database again and could hide
        // damage the failure left.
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
        expectArrived(tag, rowsTwice, photoTwice);
    }
    // Going by requests(), the server has had 3, 6 or 10 calls when a write of the respective part
    // runs.
    EXPECT_EQ(phases.size(), 3) << "the failures fell on the rows' record, the photo's and the download";
}

TEST_F(RoundTrip, AStageCompletedOnTheDeviceReachesTheServerAndComesBackDownCompleted) {
    const QString stage =
        onServer(QStringLiteral("select StageSeq from Stages where EmployeeID = 'TECH1' order by StageSeq limit 1"));
    ASSERT_FALSE(stage.isEmpty());
    const QString job = onServer(QStringLiteral("select ServCardID from Stages where StageSeq = ?"), {stage});
    // Leaves the completed stage as the single one on the device, so nothing else about stages
    // goes up.
    exec(QStringLiteral("delete from Stages"));
    exec(QStringLiteral("insert into Stages (StageSeq, ServCardID, Status, CompDate, userAction) values (?, ?, "
                        "'COMPLETE', '2025-02-03T10:30:00', 'update')"),
         {stage, job});
    ASSERT_TRUE(synchronise());
    const QString completed = QStringLiteral("COMPLETE 2025-02-03T10:30:00");
    // The server names the date column datecomp, the device CompDate. Joining both values into one
    // text checks them together.
    EXPECT_EQ(onServer(QStringLiteral("select Status || ' ' || datecomp from Stages where StageSeq = ?"), {stage}),
              completed);
    EXPECT_EQ(value(QStringLiteral("select Status || ' ' || CompDate from Stages where StageSeq = ?"), {stage}),
              completed)
        << "and down again";
}

TEST_F(RoundTrip, QuestionsAndOrderDetailsComeDownWithAllTheirColumnsEveryTime) {
    // Puts the whole table into one text that can be compared between the databases. The inner
    // select fixes the order. A null in any column makes that row's text null, which group_concat
    // leaves out, while count(*) still counts the row.
    const QString questions = QStringLiteral("select count(*) || ' ' || group_concat(seq || '|' || ChkListID || '|' || "
                                             "Descrip || '|' || ResultGrp || '|' || "
                                             "sortseq, ';') from (select * from Questions order by seq)");
    // The order details of the technician's jobs; the device holds no others.
    const auto orders = [](const QString& where) {
        return QStringLiteral("select count(*) || ' ' || group_concat(orderno || '|' || orseq || '|' || productid || "
                              "'|' || descrip || '|' || cast(qty as real) || '|' || supplier || '|' || servcardid, "
                              "';') from (select * from Ordet %1 order by orderno)")
            .arg(where);
    };
    // The server has orders of other technicians too. A job counts as the technician's through its
    // own row or through an assignment.
    const QString serverOrders = orders(QStringLiteral(
        "where servcardid in (select ServCardID from ServCard where EmployeeID = 'TECH1' union select ServCardID "
        "from Assignment where EmployeeID = 'TECH1')"));
    // Without any order the two sides would match without showing anything.
    ASSERT_FALSE(onServer(serverOrders).startsWith(u"0 "));
    // The second round shows that a download onto tables already filled gives the same rows,
    // neither doubled nor short of a column.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(synchronise());
        EXPECT_EQ(value(questions), onServer(questions));
        EXPECT_EQ(value(orders({})), onServer(serverOrders));
    }
}

TEST_F(RoundTrip, ADocumentTheServerRefusesIsReportedAtEverySyncAndHoldsUpNeitherTheTimeEntriesNorTheDownload) {
    ASSERT_TRUE(synchronise());
    const qint64 job = serverJob();
    // One byte over the limit, 65537 bytes, which become 87384 characters in Base64.
    const QByteArray file(kLargestDocument + 1, 'x');
    exec(QStringLiteral("insert into JobDocument (seq, servcardid, linkdest, filename, bytestream, size, hasChanged, "
                        "doctype, userAction, synced) values (-1, ?, 'large.pdf', 'large.pdf', ?, ?, 'true', "
                        "'OFFLINE', 'add', 'false')"),
         {job, QString::fromLatin1(file.toBase64()), QString::number(file.size())});
    QStringList messages;
    QObject::connect(m_sync.get(), &Synchronisation::messageShown,
                     [&messages](const QString& text) { messages.append(text); });
    for (int sync = 1; sync <= 3; ++sync) {
        SCOPED_TRACE(sync);
        const QString entry = QStringLiteral("entry %1").arg(sync);
        // The entries get the seqs -1, -2 and -3, so each round sends a new one next to the
        // refused document.
        exec(QStringLiteral("insert into Time (Seq, Servcardid, Employeeid, Date, Hours, TScomment, userAction) "
                            "values (?, ?, 'TECH1', '2025-02-03T00:00:00', '1', ?, 'add')"),
             {-sync, job, entry});
        // Cleared in each round, so that the check below means exactly one message per
        // synchronisation.
        messages.clear();
        ASSERT_TRUE(s_server->reset());
        ASSERT_TRUE(synchronise());
        EXPECT_EQ(messages, QStringList{QStringLiteral("File too large\n Please fix above error")});
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from Time where TScomment = ?"), {entry}),
                  QStringLiteral("1"));
        EXPECT_EQ(s_server->calls(QStringLiteral("GetFinalQORData")).size(), 1) << "the download ran";
        EXPECT_EQ(value(QStringLiteral("select count(*) from Time where TScomment = ?"), {entry}), QStringLiteral("1"))
            << "and brought the entry back";
        // The document keeps its add mark and its full length, so the next round offers it to the
        // server again.
        EXPECT_EQ(value(QStringLiteral("select linkdest || ' ' || userAction || ' ' || length(bytestream) from "
                                       "JobDocument where seq = -1")),
                  QStringLiteral("large.pdf add %1").arg(file.toBase64().size()))
            << "the document still waits, whole";
        EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = 'large.pdf'")),
                  QStringLiteral("0"));
    }
}
