/*
 * Checks that writing or appending to a file either succeeds in full or leaves the file as it was,
 * with no stray file beside it. The fixture puts an old config.xml on a disk that can be filled on
 * purpose; a test fills it, writes, releases it and then compares the contents and the folder
 * listing. Each test runs once for each kind of disk.
 */
#include "platform/wholefile.h"
#include "support/fulldisk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testsupport::DiskKind;
using testsupport::FullDisk;

namespace {

// A missing file reads as empty, which cannot pass for `old` or `fresh`, as neither is empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Uses plain QFile, so the setup does not rest on the code under test.
void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class WholeFile : public ::testing::TestWithParam<DiskKind> {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (!disk.unavailable().isEmpty())
            GTEST_SKIP() << disk.unavailable().toStdString();
        put(disk.path(QStringLiteral("config.xml")), old);
    }
    QStringList names() const { return QDir(disk.folder()).entryList(QDir::Files); }

    FullDisk disk{GetParam()};
    // The two differ in length and in byte, so a cut or mixed file equals neither.
    const QByteArray old = QByteArray(15719, 'o');
    const QByteArray fresh = QByteArray(16000, 'n');
};

TEST_P(WholeFile, ReplacesTheFileWhenThereIsRoom) {
    const QString path = disk.path(QStringLiteral("config.xml"));
    ASSERT_TRUE(platform::writeWhole(path, fresh)) << "written";
    EXPECT_EQ(contents(path), fresh);
    EXPECT_EQ(names(), QStringList{QStringLiteral("config.xml")}) << "no temporary file is left";
}

TEST_P(WholeFile, AFullDiskLeavesTheOldFileWholeAndTellsWhy) {
    const QString path = disk.path(QStringLiteral("config.xml"));
    disk.fill(4096);
    const platform::Written written = platform::writeWhole(path, fresh);
    // Released before the checks; the outcome is already held in `written`.
    disk.release();
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_EQ(contents(path), old) << "the old file stays whole";
    EXPECT_EQ(names(), QStringList{QStringLiteral("config.xml")}) << "the short new file is removed";
}

TEST_P(WholeFile, AFullDiskMakesNoNewFile) {
    const QString path = disk.path(QStringLiteral("backup3_2_9_5.txt"));
    disk.fill();
    const platform::Written written = platform::writeWhole(path, fresh);
    disk.release();
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(QFile::exists(path)) << "no empty file looks like one written";
}

TEST_P(WholeFile, AFullDiskStopsACopyFromAStream) {
    const QString path = disk.path(QStringLiteral("config.xml"));
    // 3 << 20 is 3145728 bytes, far more than the 65536 given to fill below.
    QByteArray large(3 << 20, 's');
    QBuffer source(&large);
    source.open(QIODevice::ReadOnly);
    disk.fill(64 * 1024);
    const platform::Written written = platform::writeWhole(path, source);
    disk.release();
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(names(), QStringList{QStringLiteral("config.xml")});
}

TEST_P(WholeFile, AnAppendThatDoesNotFitLeavesTheFileAsItEnded) {
    const QString path = disk.path(QStringLiteral("config.xml"));
    // 15719 + 100 = 15819, while the whole append would need 15719 + 16000 = 31719.
    disk.fill(old.size() + 100);
    const platform::Written written = platform::appendWhole(path, fresh);
    disk.release();
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(contents(path), old);
    // Had part of `fresh` stayed behind, it would now stand between the old bytes and "end".
    ASSERT_TRUE(platform::appendWhole(path, "end"));
    EXPECT_EQ(contents(path), old + "end");
}

// A write cut off between its new file and the rename left that file beside the old one; on the small disk it
// holds the room the next write needs. The next write of that file clears it, and nothing of another file.
TEST_P(WholeFile, ClearsWhatAWriteCutOffLeftBeside) {
    const QString path = disk.path(QStringLiteral("config.xml"));
    // One neighbour shares the name's start and the other the ".part-" form, so neither sign alone
    // may mark a file for removal. The order is by name, as entryList sorts.
    const QStringList kept{QStringLiteral("config.xml"), QStringLiteral("config.xml.notes"),
                           QStringLiteral("deviceID.ini.part-Ab12Cd")};
    put(disk.path(QStringLiteral("config.xml.part-Zq81kT")), fresh);
    put(disk.path(kept[1]), "n");
    put(disk.path(kept[2]), "d");
    // A limit on the size of each file has no room to hold: there the leftover is only in the way.
    if (GetParam() == DiskKind::Small)
        disk.fill(fresh.size() / 2);
    // On the small disk fill was given 8000 and the write needs 16000, so the leftover must go
    // before the new bytes are written.
    const platform::Written written = platform::writeWhole(path, fresh);
    disk.release();
    EXPECT_TRUE(written.ok()) << written.error.toStdString();
    EXPECT_EQ(contents(path), fresh);
    EXPECT_EQ(names(), kept) << "a stale new file stays, or another file went";
}

INSTANTIATE_TEST_SUITE_P(Disks, WholeFile, testsupport::bothDisks(), testsupport::diskName);

} // namespace
