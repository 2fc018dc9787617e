/*
 * Checks how the working database is opened: the copy taken from the installed template, the
 * refusal of files that cannot be used, the connection settings, and the columns added to older
 * files. The Opening tests build their own Folders and call SqlliteMgr::open themselves, so that a
 * damaged, empty or missing file can be in place first. The Upgrade tests begin with the database
 * the fixture holds and call reopen() to send a file through the opening again. Inner scopes close
 * a file or connection before the next open looks at it.
 */
#include "fixture.h"

#include "dbLayer/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace dbtest;

namespace {

// A file that cannot be opened reads as empty bytes, so a comparison with non-empty content fails
// in that case too.
QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Sorting by name makes two snapshots comparable whatever order the objects were created in. An
// added column changes the stored sql of its table, so equal texts mean equal schemas.
QString schemaText(SqlliteMgr& db) {
    QString text;
    for (const core::Row& row : db.getData(QStringLiteral("select sql from sqlite_master order by name")))
        text += row.value(u"sql") + u'\n';
    return text;
}

} // namespace

TEST(Opening, FirstStartCopiesTheTemplateAndLaterStartsKeepTheWorkingCopy) {
    Folders folders;
    {
        auto opened = SqlliteMgr::open(folders.paths, core::Clock::system());
        ASSERT_TRUE(opened.manager) << opened.error.toStdString();
        EXPECT_TRUE(opened.manager->insertLastSync(QStringLiteral("Synchronize"), QStringLiteral("stamp 1")).ok());
    }
    // The manager above is closed by now, and the exact list also rules out a journal file left
    // beside the database.
    EXPECT_EQ(QDir(folders.paths.storage).entryList(QDir::Files), QStringList{QStringLiteral("PDA_DB.db")})
        << "the copy is made under a temporary name that must not stay behind";
    auto again = SqlliteMgr::open(folders.paths, core::Clock::system());
    ASSERT_TRUE(again.manager);
    EXPECT_TRUE(again.manager->insertLastSync(QStringLiteral("Synchronize"), QStringLiteral("stamp 2")).ok());
    const core::Rows stamps = again.manager->getData(QStringLiteral("select RefreshDate from tblRefreshDate"));
    // Two rows show that the second open kept the file; a fresh copy of the template would have
    // lost stamp 1.
    ASSERT_EQ(stamps.size(), 2);
    EXPECT_EQ(stamps[0].value(u"refreshdate"), QStringLiteral("stamp 1"));
    EXPECT_EQ(stamps[1].value(u"refreshdate"), QStringLiteral("stamp 2"));
}

TEST(Opening, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
    Folders folders;
    // Nothing has opened the database yet, so the folder for the hand-made file has to be created
    // here.
    QDir().mkpath(folders.paths.storage);
    const QByteArray damaged("this is not a database, but it may be all that is left of the technician's work");
    {
        QFile file(folders.database());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Repeated to 7,900 bytes, far more than the 100-byte header of an SQLite file, so it is
        // the content that is wrong and not the length.
        file.write(damaged.repeated(100));
    }
    auto opened = SqlliteMgr::open(folders.paths, core::Clock::system());
    EXPECT_FALSE(opened.manager);
    EXPECT_TRUE(opened.error.contains(u"cannot be opened")) << opened.error.toStdString();
    EXPECT_EQ(readAll(folders.database()), damaged.repeated(100));
}

TEST(Opening, AnEmptyFileIsReportedAndLeftAlone) {
    Folders folders;
    QDir().mkpath(folders.paths.storage);
    // The temporary QFile creates a file of zero bytes and closes it at the end of the statement.
    // SQLite itself accepts such a file as an empty database, so the refusal has to come from
    // open().
    QFile(folders.database()).open(QIODevice::WriteOnly);
    auto opened = SqlliteMgr::open(folders.paths, core::Clock::system());
    EXPECT_FALSE(opened.manager);
    EXPECT_FALSE(opened.error.isEmpty());
    EXPECT_EQ(QFileInfo(folders.database()).size(), 0);
}

TEST(Opening, AMissingTemplateIsReportedAndMakesNoDatabase) {
    Folders folders;
    QFile::remove(folders.paths.inInstall(QStringLiteral("PDA_DB.db")));
    auto opened = SqlliteMgr::open(folders.paths, core::Clock::system());
    EXPECT_FALSE(opened.manager);
    EXPECT_FALSE(opened.error.isEmpty());
    EXPECT_FALSE(QFile::exists(folders.database()));
}

TEST(Opening, EveryWriteReachesTheDiskAndDeletedRowsAreOverwritten) {
    Folders folders;
    auto opened = SqlliteMgr::open(folders.paths, core::Clock::system());
    ASSERT_TRUE(opened.manager);
    EXPECT_EQ(opened.manager->getData1(QStringLiteral("PRAGMA synchronous")), QStringLiteral("2"));
    EXPECT_EQ(opened.manager->getData1(QStringLiteral("PRAGMA secure_delete")), QStringLiteral("1"));
}

class Upgrade : public DbTest {};

TEST_F(Upgrade, TheTemplateAlreadyHasEveryColumnSoNothingIsAdded) {
    const QString before = schemaText(db());
    reopen();
    EXPECT_EQ(schemaText(db()), before);
    EXPECT_TRUE(db().upgradeFailures().isEmpty()) << db().upgradeFailures().join(u'\n').toStdString();
}

TEST_F(Upgrade, TheTemplateHoldsWhatUploadsDownloadsAndWritersName) {
    struct Column {
        const char* table;
        const char* column;
    };
    const Column columns[] = {
        {"ServCard", "checkround"}, {"ServCard", "rounding"},     {"ServCard", "Servreques1"},
        {"JobDocument", "linkkey"}, {"JobDocument", "synced"},    {"JobDocument", "hasChanged"},
        {"JobDocument", "doctype"}, {"JobDocument", "size"},      {"Time", "esiseq"},
        {"Time", "lat_e"},          {"QuickTime", "OnSitelat_S"}, {"SevDetl", "orseq"},
        {"SevItems", "eqhist"},     {"SevItems", "installed"},    {"Customer", "discmarkup"},
        {"Customer", "sitesub"},    {"Product", "taxcode"},       {"Code", "ohns"},
        {"Stages", "customerid"},   {"Variatio", "customerid"},   {"Signature", "date"},
        {"Chklgrp", "sortseq"},     {"EmpGroup", "Groups"},       {"Employ", "emptimegrp"},
    };
    // With limit 0 the statement is still compiled, so an unknown table or column throws while an
    // empty table passes.
    for (const Column& c : columns) {
        EXPECT_NO_THROW(db().getData(QStringLiteral("select %1 from %2 limit 0").arg(c.column, c.table)))
            << c.table << "." << c.column;
    }
    // An exact count: adding a table to the template means changing this number as well.
    EXPECT_EQ(value(QStringLiteral("select count(*) from sqlite_master where type = 'table'")), QStringLiteral("31"));
}

TEST_F(Upgrade, AnOlderFileGetsTheMissingColumnsOfEachStepWhoseProbeFails) {
    // The manager has to let go of the file before it is removed and replaced.
    m_db.reset();
    QFile::remove(m_folders.database());
    {
        QFile(m_folders.database()).open(QIODevice::WriteOnly); // an empty file is an empty database
        db::Connection old(m_folders.database());
        // The tables carry few columns on purpose, so that probes fail: JobDocument, for example,
        // has neither synced nor changed.
        old.exec(QStringLiteral(
            "CREATE TABLE NextOrder (NextOrder int); CREATE TABLE ServCard (ServCardID int, name text);"
            "CREATE TABLE Stages (StageSeq int); CREATE TABLE Variatio (VarSeq int); CREATE TABLE Time (Seq int);"
            "CREATE TABLE SevDetl (Seq int); CREATE TABLE SevItems (Seq int); CREATE TABLE Assignment (Seq int, "
            "ass_dates text); CREATE TABLE SevChkList (seq int); CREATE TABLE JobDocument (seq int);"
            "CREATE TABLE Signature (id int, type text); CREATE TABLE Employ (EmployeeID text);"
            "CREATE TABLE Product (ProductID text); CREATE TABLE sevdetl_unused (x int);"));
    }
    reopen();
    // Labels is not created above at all, so its probe shows that a step can add a whole table and
    // not just columns.
    for (const char* probe :
         {"select changed from Signature", "select changed from NextOrder", "select date from Signature",
          "select * from Labels", "select emptimegrp from Employ", "select synced, changed from JobDocument",
          "select groups, email, paytype from ServCard", "select cost11 from Stages", "select refno from SevDetl"}) {
        EXPECT_NO_THROW(db().getData(QString::fromLatin1(probe))) << probe;
    }
    // Only the probe decides: assignment has ass_dates, so product gets no costcentre.
    EXPECT_THROW(db().getData(QStringLiteral("select costcentre from Product")), db::Error);
    // Step 5 would have named tables this old file lacks; nothing of that kind ran.
    EXPECT_TRUE(db().upgradeFailures().isEmpty()) << db().upgradeFailures().join(u'\n').toStdString();
}
