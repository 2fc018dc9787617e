/*
 * Checks that a settings file is either rewritten whole or left as it was when the disk has no
 * room. A test first stores good content, then fills the disk, tries the write and compares the
 * file byte for byte with its old content. The order matters: whatever is stored before the fill
 * must be closed by then, and space is released before a test expects a write to succeed again.
 * The tests run on each disk kind that the suite at the end lists.
 */
#include "state/devicefiles.h"
#include "state/offlinesettings.h"
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace state;
using testsupport::DiskKind;

namespace {

// Unlike an empty result, the marker shows that the file is gone, so a rewrite that deletes the
// old file cannot pass as one that kept it.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<missing>");
}

// A stored configuration of about the size a real login keeps (15 KB), made by an online login.
QString configuration() {
    // A row is 69 characters plus the digits of its number, so the 200 rows come to 14,290
    // characters, clear of the 12,000 the login test asks for.
    QString employees;
    for (int i = 0; i < 200; ++i)
        employees += QStringLiteral("<employ><employeeid>TECH%1</employeeid><name>Technician</name></employ>").arg(i);
    return QStringLiteral("<root><login><CompletedStatus>C</CompletedStatus></login><employees>%1</employees></root>")
        .arg(employees);
}

class FullDiskFiles : public ::testing::TestWithParam<DiskKind> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a machine that cannot provide this
        // disk reports a skip and not a failure.
        if (!disk.unavailable().isEmpty())
            GTEST_SKIP() << disk.unavailable().toStdString();
        QDir().mkpath(paths.storage);
        QDir().mkpath(paths.documents);
        QDir().mkpath(paths.install);
    }

    // Declared before paths, which is built from the disk's folder.
    testsupport::FullDisk disk{GetParam()};
    platform::Paths paths = platform::Paths::under(disk.folder());
};

TEST_P(FullDiskFiles, TheOfflineLoginOutlivesARewriteOfTheStoredConfiguration) {
    OfflineSettings settings(paths);
    ASSERT_TRUE(settings.saveFull(configuration(), QStringLiteral("<dsData/>"), QStringLiteral("TECH1"),
                                  QStringLiteral("s3cret"), QStringLiteral("Online")));
    const QByteArray before = contents(settings.path());
    // Guards the test itself: the stored file has to be about three times the 4096 given to fill
    // below.
    ASSERT_GT(before.size(), 12000);

    disk.fill(4096);
    // Both rewrites run before the first check, so the old file has to survive two failures in a
    // row. This one would change Online to Offline, so a write that slipped through would show in
    // the bytes.
    const platform::Written modeOnly = settings.saveModeOnly();
    const platform::Written full =
        settings.saveFull(configuration(), QStringLiteral("<dsData/>"), QStringLiteral("TECH1"),
                          QStringLiteral("s3cret"), QStringLiteral("Online"));
    EXPECT_FALSE(modeOnly.ok()) << "a rewrite that did not reach the disk is told";
    EXPECT_FALSE(full.ok());
    EXPECT_FALSE(OfflineSettings::notWrittenText(modeOnly).isEmpty());
    EXPECT_EQ(contents(settings.path()), before) << "the stored configuration stays whole";
    EXPECT_TRUE(settings.matches(QStringLiteral("TECH1"), QStringLiteral("s3cret"))) << "on the full disk";

    disk.release();
    EXPECT_TRUE(settings.matches(QStringLiteral("TECH1"), QStringLiteral("s3cret"))) << "once space is freed";
    // The same call that failed above must now work, so a failed write may leave nothing behind
    // that blocks the next one.
    ASSERT_TRUE(settings.saveModeOnly());
    EXPECT_EQ(settings.lastUser()->lastMode, QStringLiteral("Offline"));
}

TEST_P(FullDiskFiles, AModeAlreadyKeptNeedsNoRoom) {
    OfflineSettings settings(paths);
    // Stores Offline as the last mode from the start, so the call on the full disk has nothing to
    // change.
    ASSERT_TRUE(settings.saveFull(configuration(), QString(), QStringLiteral("TECH1"), QStringLiteral("s3cret"),
                                  QStringLiteral("Offline")));
    disk.fill();
    EXPECT_TRUE(settings.saveModeOnly()) << "the file already says Offline: nothing is written";
}

// Every settings file of the device: on a full disk its old text stays and the failure is told.
TEST_P(FullDiskFiles, EverySettingsFileKeepsItsOldTextOnAFullDisk) {
    const DeviceFiles files(paths);
    // The write is kept as a function so that it runs after the disk is filled, not while the
    // table is built. The functions refer to files, which has to live as long as the table is
    // used.
    struct Case {
        const char* name;
        QString path;
        std::function<platform::Written()> write;
    };
    const QList<Case> cases = {
        {"ServerPath.ini", paths.inStorage(QStringLiteral("ServerPath.ini")),
         [&] { return files.write(QStringLiteral("ServerPath.ini"), QStringLiteral("http://new/ws.asmx?wsdl")); }},
        {"ServerPath_copy.ini", paths.inDocuments(QStringLiteral("ServerPath_copy.ini")),
         [&] { return files.backUpServerPath(); }},
        {"go_online.ini", paths.inStorage(QStringLiteral("go_online.ini")), [&] { return files.setGoOnline(false); }},
        {"serverversion.ini", paths.inStorage(QStringLiteral("serverversion.ini")),
         [&] { return files.writeServerVersion(QStringLiteral("1.72")); }},
        {"offline_reg.ini", paths.inStorage(QStringLiteral("offline_reg.ini")),
         [&] { return files.writeOfflineReg(QStringLiteral("False")); }},
        {"PrefsObj.ini", paths.inStorage(QStringLiteral("PrefsObj.ini")), [&] { return files.storeAppCreatedDate(); }},
    };
    // The file object ends with each pass, which closes it and brings the text to the disk before
    // the fill.
    for (const Case& c : cases) {
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
        file.write("old text that was kept");
    }
    // Replaces the placeholder text, since backUpServerPath copies from this file. It needs the
    // explicit close because the object lives on to the end of the test, and unflushed text would
    // meet the full disk.
    QFile address(paths.inStorage(QStringLiteral("ServerPath.ini")));
    ASSERT_TRUE(address.open(QIODevice::WriteOnly));
    address.write("http://old/ws.asmx?wsdl");
    address.close();

    disk.fill();
    for (const Case& c : cases) {
        // Read for each case, because ServerPath.ini holds an address by now and the others hold
        // the placeholder.
        const QByteArray before = contents(c.path);
        const platform::Written written = c.write();
        EXPECT_FALSE(written.ok()) << c.name << " reports its failure";
        EXPECT_EQ(contents(c.path), before) << c.name << " stays whole";
    }
    disk.release();
    // Five of the six cases lie in the storage folder and the copy lies in documents, so a sixth
    // file here would be a leftover.
    EXPECT_EQ(QDir(paths.storage).entryList(QDir::Files).size(), 5) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskFiles, testsupport::bothDisks(), testsupport::diskName);

} // namespace
