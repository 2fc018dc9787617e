/*
 * Checks what OfflineSettings and DeviceFiles leave on disk and read back. A test saves through
 * one of the two classes, then looks at the stored text or asks a class about it again. Where a
 * test uses both classes, they work on the same Paths, so what DeviceFiles writes is what
 * OfflineSettings then has to cope with. The storage folder must exist before the first write,
 * which the fixture sees to.
 */
#include "state/devicefiles.h"
#include "state/offlinesettings.h"
#include "support/tempstorage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace state;

namespace {

struct Files : ::testing::Test {
    // Must stay above paths: members are initialised in the order they are declared, and paths is
    // built from this folder.
    testsupport::TempStorage temp;
    platform::Paths paths = platform::Paths::under(temp.path(QStringLiteral("root")));
    void SetUp() override { QDir().mkpath(paths.storage); }
    // A file that cannot be opened gives a marker text, so a test can tell a missing file from an
    // empty one.
    QString stored(const QString& name) {
        QFile f(paths.inStorage(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
};

// Holds neither a lastuser nor a dsData element, so finding them later shows that the save added
// them.
const QString configuration = QStringLiteral(
    "<root><login><PrellPwd>printer-secret</PrellPwd><CompletedStatus>C</CompletedStatus></login>"
    "<employees><employ><employeeid>TECH1</employeeid></employ></employees><myres><group>G</group></myres></root>");

} // namespace

TEST_F(Files, FullFormKeepsNoPasswordAndChecksTheOfflineLogin) {
    OfflineSettings settings(paths);
    // The user name holds a less-than sign and an ampersand, which would break the stored XML if
    // they went in unescaped.
    ASSERT_TRUE(settings.saveFull(configuration,
                                  QStringLiteral("<dsData><TextFile filename=\"Job Centre.txt\">x</TextFile></dsData>"),
                                  QStringLiteral("TE<CH&1"), QStringLiteral("s3cret"), QStringLiteral("Online")));
    const QString text = settings.text();
    EXPECT_FALSE(text.contains(u"s3cret"));
    EXPECT_FALSE(text.contains(u"printer-secret"));
    // indexOf gives -1 for absent text, so a missing lastuser or dsData fails these two checks
    // just as a wrong order does.
    EXPECT_LT(text.indexOf(u"</employees>"), text.indexOf(u"<lastuser>"));
    EXPECT_LT(text.indexOf(u"</lastuser>"), text.indexOf(u"<dsData>"));
    EXPECT_TRUE(settings.matches(QStringLiteral("TE<CH&1"), QStringLiteral("s3cret")));
    EXPECT_FALSE(settings.matches(QStringLiteral("te<ch&1"), QStringLiteral("s3cret")));
    EXPECT_FALSE(settings.matches(QStringLiteral("TE<CH&1"), QString()));
    EXPECT_EQ(settings.lastUser()->lastMode, QStringLiteral("Online"));

    // Only the mode may change here: the user name and password check must still pass after the
    // rewrite.
    ASSERT_TRUE(settings.saveModeOnly());
    EXPECT_EQ(settings.lastUser()->lastMode, QStringLiteral("Offline"));
    EXPECT_TRUE(settings.matches(QStringLiteral("TE<CH&1"), QStringLiteral("s3cret")));
}

TEST_F(Files, MissingOrDamagedSettingsMatchNobody) {
    OfflineSettings settings(paths);
    EXPECT_FALSE(settings.matches(QString(), QString()));
    ASSERT_TRUE(settings.saveModeOnly());
    EXPECT_EQ(stored(QStringLiteral("config.xml")), QString()) << "no stored configuration gives an empty file";
    // The text stops before lastuser and root are closed, so it names a user but is not
    // well-formed XML.
    ASSERT_TRUE(DeviceFiles(paths).write(QStringLiteral("config.xml"),
                                         QStringLiteral("<root><lastuser><username>A</username>")));
    EXPECT_FALSE(settings.lastUser());
    ASSERT_TRUE(DeviceFiles(paths).write(
        QStringLiteral("config.xml"),
        QStringLiteral("<root><lastuser><username></username><password></password></lastuser></root>")));
    EXPECT_FALSE(settings.matches(QString(), QString())) << "an empty stored hash never matches";
}

TEST_F(Files, DeviceIdIsMadeOnceAndAnEmptyFileCountsAsMissing) {
    OfflineSettings settings(paths);
    // Each call of the maker gives a new number, so a second call would show as id-2 as well as in
    // the count.
    int made = 0;
    auto maker = [&] { return QStringLiteral("id-%1").arg(++made); };
    ASSERT_TRUE(DeviceFiles(paths).write(QStringLiteral("deviceID.ini"), QString()));
    EXPECT_EQ(settings.genrateGUID(maker), QStringLiteral("id-1"));
    EXPECT_EQ(settings.genrateGUID(maker), QStringLiteral("id-1"));
    EXPECT_EQ(made, 1);
}

TEST_F(Files, SettingsFilesAreWrittenAsTheDeviceReadsThem) {
    DeviceFiles files(paths);
    EXPECT_EQ(files.lastServerVersion(), QStringLiteral("UNKNOWN"));
    ASSERT_TRUE(files.writeServerVersion(QStringLiteral("1.71")));
    EXPECT_EQ(files.lastServerVersion(), QStringLiteral("1.71"));
    // Only the exact spelling "True" turns the setting on; the lower-case "true" is stored as
    // FALSE.
    ASSERT_TRUE(files.writeOfflineReg(QStringLiteral("true")));
    EXPECT_EQ(stored(QStringLiteral("offline_reg.ini")), QStringLiteral("FALSE"));
    ASSERT_TRUE(files.writeOfflineReg(QStringLiteral("True")));
    EXPECT_EQ(stored(QStringLiteral("offline_reg.ini")), QStringLiteral("TRUE"));
    // The leading space goes along with the line break, while the space before the x stays.
    EXPECT_EQ(DeviceFiles::removeCarriageReturnsAndNewLines(QStringLiteral(" http://a/ws.asmx\r\n?wsdl x")),
              QStringLiteral("http://a/ws.asmx?wsdl x"));
    ASSERT_TRUE(files.write(QStringLiteral("ServerPath.ini"), QStringLiteral("http://h/ws.asmx?wsdl")));
    EXPECT_TRUE(files.backUpServerPath());
    QFile copy(paths.inDocuments(QStringLiteral("ServerPath_copy.ini")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("http://h/ws.asmx?wsdl"));
}
