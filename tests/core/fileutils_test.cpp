/*
 * Checks that a folder listing returns files and no folders, with and without the contents of
 * sub-folders. Each test gets its own small tree in temporary storage, so one may delete a file
 * without disturbing another.
 */
#include "core/fileutils.h"
#include "support/tempstorage.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using core::FileUtils;

namespace {

class FileListing : public ::testing::Test {
protected:
    void SetUp() override {
        root = storage.path(QStringLiteral("docs"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/s/deeper")));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/empty")));
        // Two files lie in the root, one in s and one a level deeper, each five bytes long.
        for (const char* name : {"a.pdf", "b.jpg", "s/t.txt", "s/deeper/u.txt"}) {
            QFile file(root + u'/' + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("12345");
        }
    }

    // Paths relative to root keep the expected names independent of where the storage lies.
    QStringList names(const QList<QFileInfo>& files) const {
        QStringList result;
        for (const QFileInfo& file : files) {
            result << QDir(root).relativeFilePath(file.filePath());
        }
        return result;
    }

    testsupport::TempStorage storage;
    QString root;
};

} // namespace

TEST_F(FileListing, FilesOfTheFolderOnlyWithoutSubFolders) {
    const auto files = FileUtils::GetAllFilesFromDir(root, false);
    QStringList got = names(files);
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.jpg")}));
    // Every file has the same size, so it does not matter which one comes first.
    EXPECT_EQ(files.front().size(), 5);
}

TEST_F(FileListing, SubFolderFilesStandWhereTheirFolderStands) {
    const QStringList got = names(FileUtils::GetAllFilesFromDir(root));
    EXPECT_EQ(got.size(), 4);
    // Whatever order the file system lists the entries in, a sub-folder's files come together, depth first.
    const qsizetype t = got.indexOf(QStringLiteral("s/t.txt"));
    const qsizetype u = got.indexOf(QStringLiteral("s/deeper/u.txt"));
    // A missing name has index -1, and -1 beside 0 would pass the distance check below.
    ASSERT_GE(t, 0);
    ASSERT_GE(u, 0);
    EXPECT_EQ(std::abs(t - u), 1);
    EXPECT_TRUE(got.contains(QStringLiteral("a.pdf")) && got.contains(QStringLiteral("b.jpg")));
}

TEST_F(FileListing, FoldersNeverAppearAndAMissingFolderGivesNothing) {
    EXPECT_TRUE(FileUtils::GetAllFilesFromDir(root + QStringLiteral("/empty")).isEmpty());
    EXPECT_TRUE(FileUtils::GetAllFilesFromDir(root + QStringLiteral("/missing")).isEmpty());
    // This path leads back to s, which holds only the folder deeper once t.txt is removed; the
    // recursive call then finds just u.txt.
    const QString onlyFolders = root + QStringLiteral("/s/deeper/..");
    ASSERT_TRUE(QFile::remove(root + QStringLiteral("/s/t.txt")));
    EXPECT_TRUE(FileUtils::GetAllFilesFromDir(onlyFolders, false).isEmpty());
    EXPECT_EQ(FileUtils::GetAllFilesFromDir(onlyFolders, true).size(), 1);
}
