/*
 * Checks how offline changes in the database become an upload, and what is kept on disk beside it.
 * A fixture fills the tables with one day's work, and the tests read back the dataset, the waiting
 * documents, the log and the backup. The sequence followed is to build the dataset, report its
 * rows as taken, then fetch and report the remaining documents one at a time. Progress between
 * those calls is carried by the database rows, since a new Upload is made for nearly every step.
 * The last part repeats the backup on disks that run full.
 */
#include "core/xml.h"
#include "dbLayer/fixture.h"
#include "support/fulldisk.h"
#include "sync/upload.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

using namespace dbtest;
using synchro::Upload;

namespace {

// Adds a hand-set clock and a ready-made Upload to the database fixture, so that times and file
// names can be predicted.
class Uploads : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The 12 seconds are there on purpose: the dataset is expected to show 09:05:00, so a time
        // copied with its seconds would be noticed.
        m_clock = std::make_unique<core::ManualClock>(QDateTime(QDate(2025, 2, 3), QTime(9, 5, 12)));
    }
    // Builds a new object at each call, so a test that calls it twice also proves that nothing
    // needed is kept in the object. The context holds a bare pointer to the clock, which the
    // fixture owns and must not replace while an Upload is in use.
    Upload upload(bool desktop = true) {
        Upload::Context context;
        context.employee = QStringLiteral("TECH1");
        context.latitude = -33.5;
        context.longitude = 151.25;
        context.desktop = desktop;
        context.documents = m_folders.paths.documents;
        context.clock = m_clock.get();
        return Upload(db().connection(), context);
    }
    // A day's offline work: two jobs commenced, a stage completed, a signature, a payment by card and
    // by cheque, a purchase-order counter and three photos waiting (and one that is not).
    void offlineWork() {
        // Both payment types need their Code rows: the backup test expects the VISA number to be
        // shortened and the CHQ number to stay whole.
        exec(QStringLiteral("insert into Code (type, CodeID, CodeVal2) values ('Payment Type', 'VISA', '3'), "
                            "('Payment Type', 'CHQ', '2')"));
        // Job 8 has no userAction and must stay out of the dataset, which makes two jobs out of
        // three rows. The note of job 7 repeats the status text to show that just the status field
        // is rewritten.
        exec(QStringLiteral(
            "insert into ServCard (ServCardID, StatusCode, Workperf, userAction) values "
            "(7, 'COMMENCED_1', 'note COMMENCED_1', 'update'), (-1, 'COMMENCED_1', '', 'add'), (8, 'OPEN', '', null)"));
        exec(QStringLiteral(
            "insert into Stages (StageSeq, ServCardID, CompDate, userAction) values (3, 7, '2025-02-02', 'update')"));
        exec(QStringLiteral("insert into Signature (id, type, bytestream, changed) values (7, 'SERVCARD', 'AAA', 1), "
                            "(8, 'SERVCARD', 'BBB', null)"));
        exec(QStringLiteral("insert into Payment (servcardid, refno, expirydate, paytype, amount) values "
                            "(7, '4111111111111234', '12/27', 'VISA', 50), (7, '000123', '', 'CHQ', 20)"));
        exec(QStringLiteral("insert into NextOrder (NextOrder, userAction) values (12, 'update')"));
        // Documents -1, -2 and -4 are waiting because synced is 'false'; the empty text of -3 does
        // not count. Document -4 is an 'update', which shows that waiting does not depend on the
        // action being 'add'.
        exec(QStringLiteral(
            "insert into JobDocument (seq, servcardid, linkdest, bytestream, userAction, synced) values "
            "(-1, -1, 'one.jpg', 'b64one', 'add', 'false'), (-2, -1, 'two.jpg', 'b64two', 'add', 'false'), "
            "(-3, 7, 'three.jpg', 'b64three', 'add', ''), (-4, 7, 'four.jpg', 'b64four', 'update', 'false')"));
    }
    // The request holds its XML in escaped form, so it is unescaped once before parsing. The node
    // returned points into doc, which the caller must therefore keep alive.
    static pugi::xml_node parsed(pugi::xml_document& doc, const QString& request) {
        EXPECT_TRUE(core::xml::parse(doc, core::xml::unescape(request))) << request.toStdString();
        return doc.document_element();
    }
    static int counted(const pugi::xml_node& root, const char* tag) {
        int n = 0;
        for (auto it = root.children(tag).begin(); it != root.children(tag).end(); ++it)
            ++n;
        return n;
    }

    std::unique_ptr<core::ManualClock> m_clock;
};

} // namespace

TEST_F(Uploads, TheDatasetCarriesEveryChangeUnderTheTagsTheServerKnows) {
    offlineWork();
    const Upload::Dataset built = upload().getPDADataForSync(Upload::Mode::Send);
    pugi::xml_document doc;
    const pugi::xml_node root = parsed(doc, built.text);
    EXPECT_STREQ(root.name(), "DATASET");
    EXPECT_EQ(core::xml::childText(root.child("Latlong"), "datetime"), QStringLiteral("2025-02-03T09:05:00"));
    EXPECT_EQ(counted(root, "ServCard"), 2);
    // The stored COMMENCED_1 has to go up as COMMENCED, while the same text inside Workperf below
    // is left alone.
    for (const pugi::xml_node job : root.children("ServCard"))
        EXPECT_EQ(core::xml::childText(job, "StatusCode"), QStringLiteral("COMMENCED"));
    EXPECT_EQ(core::xml::childText(root.child("ServCard"), "Workperf"), QStringLiteral("note COMMENCED_1"));
    EXPECT_EQ(core::xml::childText(root.child("Stages"), "datecomp"), QStringLiteral("2025-02-02"));
    EXPECT_EQ(counted(root, "Signatures"), 1);
    EXPECT_EQ(counted(root, "Payment"), 2) << "payments carry no mark and always travel";
    EXPECT_EQ(core::xml::childText(root.child("Payment"), "refno"), QStringLiteral("4111111111111234"));
    EXPECT_EQ(core::xml::childText(root.child("Employ"), "NextOrder"), QStringLiteral("12"));
    EXPECT_EQ(counted(root, "JobDocument"), 1) << "only the first waiting document travels with the rows";
    EXPECT_EQ(core::xml::childText(root.child("JobDocument"), "linkdest"), QStringLiteral("one.jpg"));
    // The dataset reports which document it contains, so that the caller can pass that number to
    // rowsTaken after the server's answer.
    ASSERT_TRUE(built.document);
    EXPECT_EQ(*built.document, -1);
    // The empty place between the commas is document -3, whose synced value was empty from the
    // start.
    EXPECT_EQ(value(QStringLiteral("select group_concat(synced) from JobDocument")),
              QStringLiteral("false,false,,false"))
        << "building marks nothing: a document counts as sent only once the server has taken it";
}

TEST_F(Uploads, DocumentsGoUpOneByOneAndLeaveOnlyWhenTheServerHasTakenThem) {
    offlineWork();
    const Upload::Dataset built = upload().getPDADataForSync(Upload::Mode::Send);
    // Taking the rows also settles document -1, which travelled with them; that is why the loop
    // below starts at -2.
    ASSERT_TRUE(upload().rowsTaken(built.document).ok());
    EXPECT_EQ(count(QStringLiteral("ServCard")) + count(QStringLiteral("Payment")) +
                  count(QStringLiteral("Signature")) + count(QStringLiteral("Stages")) +
                  count(QStringLiteral("NextOrder")),
              0);
    QStringList order;
    // checkDocuments hands out a waiting document without removing it, so documentTaken has to
    // follow in each round or the same one would come back for ever.
    while (const auto document = upload().checkDocuments()) {
        pugi::xml_document doc;
        EXPECT_TRUE(core::xml::parse(doc, core::xml::unescape(document->text)));
        EXPECT_STREQ(doc.document_element().name(), "JobDocument");
        order.append(QString::number(document->seq));
        ASSERT_TRUE(upload().documentTaken(document->seq).ok());
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("-2"), QStringLiteral("-4")}));
    // Zero includes document -3, which is gone by now although it never appeared in the order
    // above.
    EXPECT_EQ(count(QStringLiteral("JobDocument")), 0) << "a document without a synced value is never picked";
}

TEST_F(Uploads, ARefusedDocumentTravelsOnlyAloneFromThenOn) {
    offlineWork();
    // With -1 as the sole document left, an empty built.document can only mean that the refused
    // one was held back, not that another took its place.
    exec(QStringLiteral("delete from JobDocument where seq <> -1"));
    ASSERT_TRUE(upload().documentRefused(-1).ok());
    const Upload::Dataset built = upload().getPDADataForSync(Upload::Mode::Test);
    EXPECT_FALSE(built.document);
    const auto alone = upload().checkDocuments();
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->seq, -1);
    // The list names documents to pass over. As -1 is the one document there is, nothing remains,
    // so a caller can step past a refused document without asking for it again.
    EXPECT_FALSE(upload().checkDocuments({-1}));
}

// The limit itself does not count as an upload. A name of 83 letters gives 215 + 83 + 2 = 300
// characters, with one for each unset coordinate, and nothing is pending; 84 letters give 301 and
// rows are waiting.
TEST_F(Uploads, ThreeHundredCharactersAreNotYetAnUpload) {
    // With no rows the dataset is 215 characters, the user's name and the two coordinates.
    const auto pendingFor = [this](int nameLength) {
        Upload::Context context;
        context.employee = QString(nameLength, u'U');
        context.clock = m_clock.get();
        return Upload(db().connection(), context).pending(QStringLiteral("offline")) == Upload::Waiting::Rows;
    };
    EXPECT_FALSE(pendingFor(83));
    EXPECT_TRUE(pendingFor(84));
}

TEST_F(Uploads, TheLogAndTheBackupsAreKeptOnDesktopsWithCardNumbersHidden) {
    offlineWork();
    // Building the dataset writes the log entry as a side effect, and the second argument appears
    // in it as the status.
    upload().getPDADataForSync(Upload::Mode::Test, QStringLiteral("online"));
    QFile log(QDir(m_folders.paths.documents).filePath(QStringLiteral("sync_log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(entry.startsWith(QStringLiteral(" \r\n Name : TECH1 Date: "))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral(" Status : online Bytes Sent :"))) << entry.toStdString();

    const QString backupFolder = QDir(m_folders.paths.documents).filePath(QStringLiteral("backup"));
    QDir().mkpath(backupFolder);
    QFile stale(QDir(backupFolder).filePath(QStringLiteral("stale.txt")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // The stale file gets its modification time from the real system clock, so the test clock has
    // to move relative to today and not to the fixed date in SetUp. Forty days is more than any
    // month.
    m_clock->set(QDateTime::currentDateTime().addDays(40));
    const QDateTime when(m_clock->now().date().addDays(0), QTime(9, 5));
    m_clock->set(when);
    const Upload::Backup backup = upload().SaveBackup();
    ASSERT_TRUE(backup.written) << backup.reason.toStdString();
    // The name holds day, month, hour and minute without leading zeros: 14 March at 09:05 gives
    // backup14_3_9_5.txt. Comparing the whole list proves in one step that the new file exists and
    // the stale one is gone.
    EXPECT_EQ(QDir(backupFolder).entryList(QDir::Files),
              QStringList{QStringLiteral("backup%1_%2_9_5.txt").arg(when.date().day()).arg(when.date().month())})
        << "a backup older than a month is removed";
    QFile file(backup.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = core::xml::unescape(QString::fromUtf8(file.readAll()));
    EXPECT_TRUE(text.startsWith(u"<DATASET><Latlong>"));
    // The backup has no closing DATASET tag, so it is not a complete XML document. That is why
    // this test searches the text and does not use parsed().
    EXPECT_FALSE(text.contains(u"</DATASET>"));
    EXPECT_FALSE(text.contains(u"JobDocument"));
    EXPECT_FALSE(text.contains(u"4111111111111234"));
    EXPECT_FALSE(text.contains(u"12/27"));
    // The card number 4111111111111234 is cut to its last four digits and its expiry date is left
    // out, while the cheque number keeps even its leading zeros.
    EXPECT_TRUE(text.contains(u"<refno>1234</refno>"));
    EXPECT_TRUE(text.contains(u"<refno>000123</refno>")) << "a cheque keeps its number";
    // Documents -1, -2 and -4 are still waiting, so making a backup does not use up anything that
    // has to be uploaded.
    EXPECT_EQ(value(QStringLiteral("select count(*) from JobDocument where synced = 'false'")), QStringLiteral("3"));
}

TEST_F(Uploads, OtherDevicesKeepNoFiles) {
    offlineWork();
    upload(false).getPDADataForSync(Upload::Mode::Test);
    upload(false).getPDADataForSync(Upload::Mode::Send);
    EXPECT_FALSE(upload(false).SaveBackup().written);
    // The listing covers folders as well as files, so even an empty backup folder would fail the
    // test.
    EXPECT_TRUE(QDir(m_folders.paths.documents).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

namespace {

// Runs the fixture once for each kind of disk. The disk is a member, so each test starts with its
// own and it is released with the test.
class FullDiskBackups : public Uploads, public ::testing::WithParamInterface<testsupport::DiskKind> {
protected:
    testsupport::FullDisk disk{GetParam()};
};

// A backup that did not reach the disk whole says so, and leaves no file that looks like one; the
// backup made earlier in the same minute stays as it was.
TEST_P(FullDiskBackups, ABackupThatDoesNotFitIsToldAndLeavesNoFile) {
    // A kind of disk that cannot be set up on this machine gives its reason as text, and the test
    // is then skipped rather than failed.
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << disk.unavailable().toStdString();
    offlineWork();
    // The long note makes the backup too large to pass unnoticed on a full disk.
    exec(QStringLiteral("update ServCard set Workperf = ? where ServCardID = 7"), {QString(12000, u'w')});
    Upload::Context context;
    context.employee = QStringLiteral("TECH1");
    context.desktop = true;
    context.documents = disk.path(QStringLiteral("Varnock_DOC"));
    context.clock = m_clock.get();
    const QString folder = QDir(context.documents).filePath(QStringLiteral("backup"));

    disk.fill();
    const Upload::Backup first = Upload(db().connection(), context).SaveBackup();
    // Room is given back before the checks, and the second attempt below needs it to succeed.
    disk.release();
    EXPECT_FALSE(first.written);
    EXPECT_TRUE(first.reason.startsWith(u"Backup not created: ")) << first.reason.toStdString();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "no empty or short backup is left";

    const Upload::Backup made = Upload(db().connection(), context).SaveBackup();
    ASSERT_TRUE(made.written) << made.reason.toStdString();
    QFile file(made.file);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // The clock has not moved, so the next backup has the same file name as the one just made. The
    // changed letter and length make sure that even a partial overwrite would differ from the
    // bytes read before.
    exec(QStringLiteral("update ServCard set Workperf = ? where ServCardID = 7"), {QString(16000, u'x')});
    disk.fill(4096);
    EXPECT_FALSE(Upload(db().connection(), context).SaveBackup().written) << "the same minute's backup again";
    disk.release();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), whole) << "the backup made before stays whole";
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskBackups, testsupport::bothDisks(), testsupport::diskName);

} // namespace
