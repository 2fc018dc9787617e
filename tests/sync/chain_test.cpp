/*
 * Drives Synchronisation against a scripted transport and a local test database, and checks the
 * calls sent, the texts shown and the rows left behind. A test usually adds offline work, adjusts
 * the script or the session, starts a chain through one of its entry points and waits for ended.
 * Answers arrive through the event loop, so a test can act between the start and the first answer.
 * Some chains end inside the starting call, and those tests set up their signal spy beforehand.
 */
#include "core/xml.h"
#include "dbLayer/fixture.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "support/fulldisk.h"
#include "sync/synchronisation.h"
#include "technician.h"
#include "webservice/webserviceevent.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <pugixml.hpp>

using namespace dbtest;
using synchro::Synchronisation;
using synchro::Transport;

namespace {

// A server that answers each operation from a script: the answers are used in turn and the last one
// stays; "!lost" ends the call as a lost connection.
class ScriptedServer : public Transport {
public:
    // One recorded call. dataset() unescapes the XML in the fifth argument, which suits UpdateQOR;
    // GetQORData has a plain flag in that place.
    struct Sent {
        QString operation;
        QVariantList arguments;
        QString dataset() const { return core::xml::unescape(arguments.value(4).value<webservice::Markup>().text); }
    };

    QHash<QString, QStringList> script;
    QList<Sent> sent;
    bool twice = false; // a lost connection is reported twice, as the proxy may

    void send(const QString& operation, const QVariantList& arguments, QObject* owner, Done done) override {
        sent.append({operation, arguments});
        // With {"10", "100"} the first call gets "10" and each later one "100", since the last
        // answer is not removed. An operation without a script entry succeeds with an empty text.
        QStringList& answers = script[operation];
        const QString answer = answers.size() > 1 ? answers.takeFirst() : answers.value(0);
        Outcome outcome;
        outcome.success = answer != u"!lost";
        outcome.text = answer;
        // The answer comes from the event loop after send() has returned, as from a network, and
        // is dropped if owner is destroyed first. The timer also uses this object, so the server
        // has to outlive the calls still due.
        QTimer::singleShot(0, owner, [done, outcome, this] {
            done(outcome);
            if (!outcome.success && twice)
                done(outcome);
        });
    }
    QStringList operations() const {
        QStringList names;
        for (const Sent& s : sent)
            names.append(s.operation);
        return names;
    }
};

// The default final download: job 100 with one time row. Its ID differs from the 7 and -1 of
// offlineWork(), so the tests can tell downloaded jobs from local ones.
const QString kDownload = QStringLiteral(
    "<NewDataSet><ServCard><ServCardID>100</ServCardID><JobName>From the server</JobName></ServCard>"
    "<Time><Seq>5</Seq><Servcardid>100</Servcardid></Time><Sync><LastSync>stamp</LastSync></Sync></NewDataSet>");

class Chain : public DbTest {
protected:
    // Also called again for each case of the table test, so it builds a new Synchronisation and
    // connects to it every time. The base class goes first because the settings and the documents
    // folder come from its m_folders.
    void SetUp() override {
        DbTest::SetUp();
        m_session = synctest::offlineTechnician(QStringLiteral("secret"));
        m_settings = std::make_unique<state::OfflineSettings>(m_folders.paths);
        writeLastMode(QStringLiteral("Online"));
        // The database is asked for through a function because reopen() may replace the object
        // behind m_db. Tests change m_session and the script after this point and count on the
        // chain seeing it. A poll interval of 1 ms keeps the progress loops short.
        Synchronisation::Environment environment{.transport = m_server,
                                                 .session = m_session,
                                                 .settings = *m_settings,
                                                 .database = [this] { return m_db.get(); },
                                                 .reopenDatabase =
                                                     [this] {
                                                         reopen();
                                                         return m_db.get();
                                                     },
                                                 .deviceId = [] { return QStringLiteral("DEVICE-1"); },
                                                 .documents = m_folders.paths.documents,
                                                 .pollMs = 1};
        m_sync = std::make_unique<Synchronisation>(environment);
        // m_texts keeps the whole history of the dialog, while m_visible and m_closable hold just
        // its latest state.
        QObject::connect(m_sync.get(), &Synchronisation::dialogChanged,
                         [this](bool visible, const QString& text, bool closable) {
                             m_texts.append(text);
                             m_visible = visible;
                             m_closable = closable;
                         });
        QObject::connect(m_sync.get(), &Synchronisation::messageShown,
                         [this](const QString& text) { m_messages.append(text); });
        // By default the upload of the rows gets "10" and is polled, first with an empty answer
        // and then with "100", which ends the polling. The next UpdateQOR gets "100" at once and
        // needs no poll. The download starts on "True" and is polled through "10" and "100" before
        // the final fetch.
        m_server.script = {{QStringLiteral("UpdateQOR"), {QStringLiteral("10"), QStringLiteral("100")}},
                           {QStringLiteral("CheckUpdateProgressQORData"), {QString(), QStringLiteral("100")}},
                           {QStringLiteral("GetQORData"), {QStringLiteral("True")}},
                           {QStringLiteral("CheckProgressQORData"), {QStringLiteral("10"), QStringLiteral("100")}},
                           {QStringLiteral("GetFinalQORData"), {kDownload}}};
    }
    // Writes the settings file directly, bypassing m_settings. The last mode matters to
    // afterOfflineLogin(): after "Online", with no work waiting, it downloads. A failed ASSERT
    // here leaves only this helper, not the calling test.
    void writeLastMode(const QString& mode) {
        QFile file(m_settings->path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<r><login/><employees/><lastuser><username>TECH1</username><lastMode>%1</lastMode>"
                                  "</lastuser></r>")
                       .arg(mode)
                       .toUtf8());
    }
    // A job changed and a job made offline, a payment, and two photos of the new job.
    void offlineWork() {
        // Rows made offline have negative keys, and the payment and both photos point to the new
        // job through servcardid -1. Together they make pending() return 5: two jobs, one payment
        // and two photos.
        exec(QStringLiteral("insert into ServCard (ServCardID, JobName, userAction) values (7, 'changed', 'update'), "
                            "(-1, 'new', 'add')"));
        exec(QStringLiteral("insert into Payment (servcardid, amount) values (-1, 25)"));
        exec(QStringLiteral(
            "insert into JobDocument (seq, servcardid, linkdest, bytestream, userAction, synced) values "
            "(-1, -1, 'one.jpg', 'b64one', 'add', 'false'), (-2, -1, 'two.jpg', 'b64two', 'add', 'false')"));
    }
    // The spy is created after the chain has started, so this works only for chains that end
    // through the event loop; an end emitted inside the starting call would be missed. On a
    // timeout the expectation fails and ShowList is returned merely as a filler.
    Synchronisation::Then waitForEnd() {
        QSignalSpy ended(m_sync.get(), &Synchronisation::ended);
        EXPECT_TRUE(ended.wait(5000));
        return ended.isEmpty() ? Synchronisation::Then::ShowList : ended.first().first().value<Synchronisation::Then>();
    }
    int pending() { return value(synchro_pending()).toInt(); }
    static QString synchro_pending();

    ScriptedServer m_server;
    state::Session m_session;
    std::unique_ptr<state::OfflineSettings> m_settings;
    std::unique_ptr<Synchronisation> m_sync;
    QStringList m_texts;
    QStringList m_messages;
    bool m_visible = false;
    bool m_closable = false;
};

// Jobs and documents count while userAction is set, but every payment row counts. Zero therefore
// means that no payment is left at all.
QString Chain::synchro_pending() {
    return QStringLiteral(
        "select (select count(*) from ServCard where userAction is not null) + "
        "(select count(*) from Payment) + (select count(*) from JobDocument where userAction is not null)");
}

} // namespace

TEST_F(Chain, OfflineTheRowsGoWithTheFirstPhotoThenEachPhotoAloneThenTheDownloadIsWritten) {
    offlineWork();
    ASSERT_TRUE(m_sync->syncManual(false));
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::OfflineSession);
    // The first UpdateQOR carries the rows with one.jpg and is polled twice; the second carries
    // two.jpg and is answered "100" directly. Only then does the download begin.
    EXPECT_EQ(m_server.operations(),
              (QStringList{"UpdateQOR", "CheckUpdateProgressQORData", "CheckUpdateProgressQORData", "UpdateQOR",
                           "GetQORData", "CheckProgressQORData", "CheckProgressQORData", "GetFinalQORData"}));
    const QString rows = m_server.sent[0].dataset();
    EXPECT_TRUE(rows.contains(u"<JobName>changed</JobName>") && rows.contains(u"one.jpg") &&
                !rows.contains(u"two.jpg"));
    EXPECT_TRUE(m_server.sent[3].dataset().startsWith(u"<JobDocument>")) << m_server.sent[3].dataset().toStdString();
    EXPECT_TRUE(m_server.sent[3].dataset().contains(u"two.jpg"));
    // The fifth argument is false for this manual sync; the download after an offline login sends
    // true there.
    EXPECT_EQ(m_server.sent[4].arguments, (QVariantList{"TECH1", "secret", true, "DEVICE-1", false, "1.72.4", false}));
    EXPECT_EQ(pending(), 0);
    // Jobs 7 and -1 are gone and only the downloaded job 100 is left, so the local table was
    // replaced rather than added to.
    EXPECT_EQ(value(QStringLiteral("select group_concat(ServCardID || JobName) from ServCard")),
              QStringLiteral("100From the server"));
    EXPECT_TRUE(m_texts.contains(u"Synchronising Data \n Compiling Data on Server (2/3)... "));
    EXPECT_TRUE(m_texts.contains(u"Syncing Jobs") && m_texts.contains(u"Syncing Time"));
    EXPECT_FALSE(m_visible);
    // SetUp() stored "Online", so the chain itself must have written this mode.
    EXPECT_EQ(m_settings->lastUser()->lastMode, QStringLiteral("Offline"));
}

TEST_F(Chain, OnlineTheJobTablesAreEmptiedAfterTheLastPhotoAndNothingIsDownloaded) {
    m_session.deploymentType = QStringLiteral("Web");
    offlineWork();
    // The same two uploads as in the offline chain, but the call list stops after the second
    // photo: no GetQORData follows, and the job table ends up empty instead of refilled.
    ASSERT_TRUE(m_sync->afterOnlineLogin());
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::ShowList);
    EXPECT_EQ(m_server.operations(),
              (QStringList{"UpdateQOR", "CheckUpdateProgressQORData", "CheckUpdateProgressQORData", "UpdateQOR"}));
    EXPECT_EQ(m_texts.first(), QStringLiteral("Synchronizing Data..."));
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(count(QStringLiteral("ServCard")), 0);
    EXPECT_FALSE(m_visible);
}

TEST_F(Chain, NothingWaitingMeansNoUploadAndAnOfflineLoginWithWorkWaitingDownloadsNothing) {
    m_session.deploymentType = QStringLiteral("Web");
    // False tells the caller that no chain was started, so there is no ended signal to wait for.
    EXPECT_FALSE(m_sync->afterOnlineLogin());
    m_session.deploymentType = QStringLiteral("Device");
    offlineWork();
    // This chain ends inside afterOfflineLogin(), so the spy has to exist before the call.
    QSignalSpy ended(m_sync.get(), &Synchronisation::ended);
    ASSERT_TRUE(m_sync->afterOfflineLogin());
    EXPECT_EQ(ended.size(), 1);
    EXPECT_TRUE(m_server.sent.isEmpty()) << "the last mode is Online, but the device's work is never downloaded over";
    EXPECT_GT(pending(), 0);
}

// The device is full: the stored settings cannot take the new mode. The offline session starts from the
// file kept before, whole, and the technician is told; nothing of the work waiting is touched.
TEST_F(Chain, AnOfflineLoginOnAFullDiskGoesOnFromTheSettingsKeptAndSaysSo) {
    offlineWork();
    const QString stored = m_settings->text();
    QSignalSpy ended(m_sync.get(), &Synchronisation::ended);
    // The size limit form needs no right to mount and covers the files of the whole process,
    // wherever they lie, so the settings file is hit without being moved.
    testsupport::FullDisk disk(testsupport::DiskKind::SizeLimit);
    disk.fill();
    ASSERT_TRUE(m_sync->afterOfflineLogin());
    // Lifted before any check, because the limit would also stop test output that is redirected to
    // a file.
    disk.release();
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended.first().first().value<Synchronisation::Then>(), Synchronisation::Then::OfflineSession);
    EXPECT_EQ(m_settings->text(), stored) << "the stored settings stay whole";
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().startsWith(u"Settings not written: ")) << m_messages.first().toStdString();
    EXPECT_GT(pending(), 0);
}

// The backup copy written beside each upload does not fit: the rows go up all the same, and the technician
// knows that no copy of them was kept.
TEST_F(Chain, AnUploadWhoseBackupDoesNotFitGoesOnAndSaysSo) {
    m_session.deploymentType = QStringLiteral("Web");
    offlineWork();
    testsupport::FullDisk disk(testsupport::DiskKind::SizeLimit);
    // The disk is full only while the chain starts, which is when the backup is tried. The answers
    // are handled later from the event loop, when the local database can be written again and the
    // uploaded rows can be cleared.
    disk.fill();
    const bool started = m_sync->afterOnlineLogin();
    disk.release();
    ASSERT_TRUE(started);
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::ShowList);
    EXPECT_EQ(m_server.operations().value(0), QStringLiteral("UpdateQOR"));
    EXPECT_EQ(pending(), 0) << "the upload did not go on";
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().startsWith(u"Backup not created: ")) << m_messages.first().toStdString();
    EXPECT_TRUE(
        QDir(QDir(m_folders.paths.documents).filePath(QStringLiteral("backup"))).entryList(QDir::Files).isEmpty());
}

TEST_F(Chain, AnOfflineLoginAfterAnOnlineSessionDownloadsAndGoesOnWithoutTheServer) {
    // No work waits and the last mode is "Online", so this login downloads and stores job 100.
    ASSERT_TRUE(m_sync->afterOfflineLogin());
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::OfflineSession);
    EXPECT_EQ(m_server.sent.first().arguments.value(4), QVariant(true)) << "with the reference data";
    EXPECT_EQ(count(QStringLiteral("ServCard")), 1);

    // The mode is set back to "Online" so that the second login tries to download again. This time
    // the connection is lost at the first call: the session still starts, with one message, and
    // the job of the first download is still there.
    writeLastMode(QStringLiteral("Online"));
    m_server.sent.clear();
    m_server.script[QStringLiteral("GetQORData")] = {QStringLiteral("!lost")};
    ASSERT_TRUE(m_sync->afterOfflineLogin());
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::OfflineSession);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("No Internet connection to sync Please try again")});
    EXPECT_EQ(count(QStringLiteral("ServCard")), 1);
}

TEST_F(Chain, AnOfflineLoginDownloadsWhenOnlyADocumentWaits) {
    // A document that the server refused: it waits for its own upload and outlives the download.
    exec(QStringLiteral("insert into JobDocument (seq, servcardid, linkdest, bytestream, userAction, synced) values "
                        "(-1, 7, 'large.pdf', 'b64', 'add', 'alone')"));
    // Although pending() would count this document, its mark "alone" keeps it from holding back
    // the download, unlike the work of offlineWork(). The first call is thus GetQORData, and the
    // document is still there unchanged afterwards.
    ASSERT_TRUE(m_sync->afterOfflineLogin());
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::OfflineSession);
    EXPECT_EQ(m_server.operations().value(0), QStringLiteral("GetQORData"));
    EXPECT_EQ(count(QStringLiteral("ServCard")), 1);
    EXPECT_EQ(value(QStringLiteral("select linkdest || synced from JobDocument")), QStringLiteral("large.pdfalone"));
}

TEST_F(Chain, EachAnswerEndsTheChainWithItsOwnText) {
    // One ending of the chain. script replaces the answers of the operations it names and leaves
    // the defaults of SetUp() for the others; calls is the full list of operations expected. Each
    // case leaves its text either in the dialog or in a message, not in both.
    struct Case {
        const char* name;
        bool online;
        QHash<QString, QStringList> script;
        QString dialog;  // closable text left in the dialog, "" when hidden
        QString message; // text of the message box
        QStringList calls;
    };
    // How far a chain gets shows in its calls. A numeric "0" from UpdateQOR leads to polling,
    // while a text such as "Duplicate job" is a refusal at once. A refusal of rows sent with a
    // photo brings a second UpdateQOR, but a lost connection is not retried. In the download cases
    // the two UpdateQOR calls are the rows with the first photo and then the second photo.
    const QList<Case> cases{
        // The rows went with a photo: refused, they go again without it, and only their own refusal is shown.
        {"progress 0 is an error",
         false,
         {{"UpdateQOR", {"0"}}, {"CheckUpdateProgressQORData", {"0"}}},
         {},
         "0\n Please fix above error",
         {"UpdateQOR", "CheckUpdateProgressQORData", "UpdateQOR", "CheckUpdateProgressQORData"}},
        {"refused online",
         true,
         {{"UpdateQOR", {"Duplicate job"}}},
         {},
         "Duplicate job\n Please Logout and go offline to fix above error",
         {"UpdateQOR", "UpdateQOR"}},
        {"lost with the rows",
         false,
         {{"UpdateQOR", {"!lost"}}},
         "Error Occured : Data is safe on PDA Please try again",
         {},
         {"UpdateQOR"}},
        {"lost while polling",
         false,
         {{"UpdateQOR", {"0"}}, {"CheckUpdateProgressQORData", {"!lost"}}},
         "Error Occured : No Internet Connection Please Logout and try again Later",
         {},
         {"UpdateQOR", "CheckUpdateProgressQORData"}},
        {"download refused",
         false,
         {{"UpdateQOR", {"100"}}, {"GetQORData", {"Try later"}}},
         {},
         "Try later",
         {"UpdateQOR", "UpdateQOR", "GetQORData"}},
        {"server error",
         false,
         {{"UpdateQOR", {"100"}}, {"GetFinalQORData", {"<r><Error><ErrorMessage>No jobs</ErrorMessage></Error></r>"}}},
         "No jobs",
         {},
         {"UpdateQOR", "UpdateQOR", "GetQORData", "CheckProgressQORData", "CheckProgressQORData", "GetFinalQORData"}},
        {"cut answer",
         false,
         {{"UpdateQOR", {"100"}}, {"CheckProgressQORData", {"-1"}}, {"GetFinalQORData", {"<NewDataSet><ServCard>"}}},
         "An error has occured",
         {},
         {"UpdateQOR", "UpdateQOR", "GetQORData", "CheckProgressQORData", "GetFinalQORData"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old Synchronisation goes before the server it works with is replaced. The rows of
        // the previous case are deleted because offlineWork() inserts the same keys again.
        m_sync.reset();
        m_server = ScriptedServer();
        m_texts.clear();
        m_messages.clear();
        for (const QString& table :
             {QStringLiteral("ServCard"), QStringLiteral("Payment"), QStringLiteral("JobDocument")})
            exec(QStringLiteral("delete from ") + table);
        SetUp();
        offlineWork();
        // Set after the server was replaced, which would have reset it. It affects only the cases
        // with a "!lost" answer.
        m_server.twice = true;
        m_session.deploymentType = c.online ? QStringLiteral("Web") : QStringLiteral("Device");
        for (auto it = c.script.begin(); it != c.script.end(); ++it)
            m_server.script[it.key()] = it.value();
        // Created after SetUp(), since the spy has to watch the new object.
        QSignalSpy offline(m_sync.get(), &Synchronisation::wentOffline);
        ASSERT_TRUE(c.online ? m_sync->afterOnlineLogin() : m_sync->syncManual(false));
        waitForEnd();
        QTest::qWait(5); // a second report of a lost connection must change nothing
        EXPECT_EQ(m_server.operations(), c.calls);
        EXPECT_EQ(m_visible, !c.dialog.isEmpty());
        if (!c.dialog.isEmpty()) {
            EXPECT_EQ(m_texts.last(), c.dialog);
            EXPECT_TRUE(m_closable);
        }
        EXPECT_EQ(m_messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The refused online upload reports going offline exactly once; the chains started by
        // syncManual() never do.
        EXPECT_EQ(offline.size(), c.online ? 1 : 0);
        // Its progress answer "-1" leads straight to the final fetch, without the text of the
        // third step.
        if (QLatin1String(c.name) == u"cut answer") {
            EXPECT_FALSE(m_texts.contains(u"Synchronising Data \n Downloading Data (3/3)..."));
        }
        EXPECT_FALSE(m_sync->running());
    }
}

TEST_F(Chain, ARefusedPhotoStaysAndGoesAloneNextTimeWhileTheRestCarriesOn) {
    offlineWork();
    // The rows with one.jpg get "100", two.jpg gets the refusal, and "100" stays for whatever
    // follows.
    m_server.script[QStringLiteral("UpdateQOR")] = {QStringLiteral("100"), QStringLiteral("File too large"),
                                                    QStringLiteral("100")};
    ASSERT_TRUE(m_sync->syncManual(false));
    EXPECT_EQ(waitForEnd(), Synchronisation::Then::OfflineSession);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("File too large\n Please fix above error")});
    // One row is left: key -2, two.jpg, now marked "alone". The accepted one.jpg is gone.
    EXPECT_EQ(value(QStringLiteral("select seq || linkdest || synced from JobDocument")),
              QStringLiteral("-2two.jpgalone"));
    EXPECT_EQ(m_server.operations().last(), QStringLiteral("GetFinalQORData")) << "the download still ran";

    m_server.sent.clear();
    // With the refusal out of the script, the second sync sends the marked photo first, and its
    // row is removed once accepted.
    m_server.script[QStringLiteral("UpdateQOR")] = {QStringLiteral("100")};
    ASSERT_TRUE(m_sync->syncManual(false));
    waitForEnd();
    EXPECT_TRUE(m_server.sent.first().dataset().startsWith(u"<JobDocument>")) << "it travels alone, without rows";
    EXPECT_EQ(count(QStringLiteral("JobDocument")), 0);
}

TEST_F(Chain, OneChainAtATimeAndLogoutDropsWhatIsStillDue) {
    offlineWork();
    // The first answer cannot arrive before the event loop runs, so the chain is still under way
    // when the next two starts are refused.
    ASSERT_TRUE(m_sync->syncManual(true));
    EXPECT_FALSE(m_sync->syncManual(false));
    EXPECT_FALSE(m_sync->forceSync());
    QSignalSpy ended(m_sync.get(), &Synchronisation::ended);
    m_sync->stop();
    // Gives the queued answer time to arrive. After stop() it must lead to no further call and no
    // ended signal, and the rows still count as waiting because their upload was never confirmed.
    QTest::qWait(20);
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(m_server.sent.size(), 1);
    EXPECT_GT(pending(), 0);
}
