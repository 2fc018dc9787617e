/*
 * Checks the helpers that turn a document from the server into a file name, bytes, a size text or
 * a report address, and the encoder that turns a photo into JPEG. The table-driven tests print the
 * input that failed, so a new case is one more row. File names, contents and report addresses that
 * are refused come back as an empty optional, which the tables write as std::nullopt.
 */
#include "completion/documentfiles.h"
#include "platform/jpegencoder.h"

#include <QImage>
#include <QList>

#include <gtest/gtest.h>

using namespace completion;

TEST(DocumentFiles, AServerNameIsWrittenUnderItsLastComponentOnly) {
    const struct {
        const char* given;
        std::optional<QString> written;
    } cases[] = {
        {"report.pdf", QStringLiteral("report.pdf")},
        {"a/b/../c.pdf", QStringLiteral("c.pdf")},
        {"..\\..\\boot.ini", QStringLiteral("boot.ini")},
        {"/etc/passwd", QStringLiteral("passwd")},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"docs/..", std::nullopt},
        {"docs/", std::nullopt},
    };
    // Both kinds of slash part the components, and what follows the last one decides: "docs/"
    // leaves nothing and "docs/.." leaves only a folder, so neither gets a name.
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf8(c.given)), c.written) << c.given;
}

TEST(DocumentFiles, ContentsMustBeBase64AndEmptyOnlyWhenTheListedSizeIsNought) {
    EXPECT_EQ(decodeContents(QStringLiteral("aGVs\r\n bG8=\t"), QStringLiteral("5")), QByteArray("hello"))
        << "white space is allowed anywhere";
    EXPECT_EQ(decodeContents(QString(), QStringLiteral("0")), QByteArray());
    EXPECT_EQ(decodeContents(QString(), QString()), QByteArray()) << "a photo stored without a size";
    // "aGVsbG8=!" would read as "hello", the 5 bytes listed, if the stray character were skipped;
    // the decoder has to refuse it, not repair it.
    for (const char* broken : {"aGVsbG8=!", "<html>", "aGV=sbG8", "a"})
        EXPECT_FALSE(decodeContents(QString::fromLatin1(broken), QStringLiteral("5"))) << broken;
    EXPECT_FALSE(decodeContents(QStringLiteral("  \n"), QStringLiteral("2048"))) << "a listed size but no bytes";
}

TEST(DocumentFiles, ProgramsAreKnownByTheirLastExtension) {
    // Case does not count, and closing dots and spaces are passed over, since Windows drops them
    // from a file name.
    for (const char* program : {"setup.exe", "invoice.pdf.EXE", "start.bat", "run.sh", "link.lnk", "x.url", "macro.vbs",
                                "tool.desktop", "trailing.exe. "})
        EXPECT_TRUE(isProgram(QString::fromLatin1(program))) << program;
    for (const char* document : {"report.pdf", "exe.pdf", "photo.JPG", "notes", "sheet.final.xlsx"})
        EXPECT_FALSE(isProgram(QString::fromLatin1(document))) << document;
}

TEST(DocumentFiles, NamesTypesSizesAndPhotoNames) {
    // Name and type are the first two pieces between dots, so the type here is "final" and not
    // "pdf"; isProgram goes by the last piece instead.
    EXPECT_EQ(nameOf(QStringLiteral("report.final.pdf")), QStringLiteral("report"));
    EXPECT_EQ(typeOf(QStringLiteral("report.final.pdf")), QStringLiteral("final"));
    EXPECT_EQ(nameOf(QStringLiteral("notes")), QStringLiteral("notes"));
    EXPECT_EQ(typeOf(QStringLiteral("notes")), QString());
    const struct {
        const char* bytes;
        const char* shown;
    } sizes[] = {{"512", "0.5 Kb"}, {"100", "0.1 Kb"}, {"10", "0.01 Kb"}, {"", "0 Kb"}, {"1048576", "1024 Kb"}};
    // Bytes over 1024, to two decimals without closing noughts: 100 gives 0.0977, shown as 0.1. An
    // empty size counts as nought.
    for (const auto& s : sizes)
        EXPECT_EQ(sizeText(QString::fromLatin1(s.bytes)), QString::fromLatin1(s.shown)) << s.bytes;
    // Hour, minute and second stand without leading noughts: 9:05:07 becomes 957 and 9:00:05
    // becomes 905.
    EXPECT_EQ(photoName(512, QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7))), QStringLiteral("512 03-Mar-2024 957.JPG"));
    EXPECT_EQ(photoName(512, QDateTime(QDate(2024, 3, 3), QTime(9, 0, 5))), QStringLiteral("512 03-Mar-2024 905.JPG"));
}

TEST(DocumentFiles, AReportNameIsOneEncodedSegmentOfTheServersWebFolder) {
    const QString server = QStringLiteral("HTTP://Server.Example:8080/Varnock/WS.asmx?WSDL");
    const struct {
        const char* answer;
        std::optional<QString> address;
    } cases[] = {
        {"Job Card_12.pdf,rendered", QStringLiteral("http://server.example:8080/varnock/WebReports/Job%20Card_12.pdf")},
        {"a/../../etc?x#y.html",
         QStringLiteral("http://server.example:8080/varnock/WebReports/a%2F..%2F..%2Fetc%3Fx%23y.html")},
        {"100%.pdf", QStringLiteral("http://server.example:8080/varnock/WebReports/100%25.pdf")},
        {"", std::nullopt},
        {",rendered", std::nullopt},
        {"..", std::nullopt},
        {"false", std::nullopt},
        {"False,Report not found", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto address = webReportAddress(server, QString::fromUtf8(c.answer));
        // Compared fully encoded, because a plain toString() would show %20 as a space again. The
        // answer counts up to its first comma, and its slashes become %2F, so that it stays one
        // segment.
        EXPECT_EQ(address ? std::optional(address->toString(QUrl::FullyEncoded)) : std::nullopt, c.address) << c.answer;
    }
    EXPECT_EQ(webReportAddress(QStringLiteral("http://Host/ROOT"), QStringLiteral("r.pdf"))->toString(),
              QStringLiteral("http://host/rootWebReports/r.pdf"))
        << "an address without the service description gets the folder appended whole";
}

TEST(DocumentFiles, APhotoIsEncodedRowByRowAtItsQuality) {
    QImage picture(96, 64, QImage::Format_ARGB32);
    // Neighbouring pixels differ strongly, so that the quality asked for shows in the size of the
    // result below.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256));
    QList<int> rows;
    const QByteArray jpeg = platform::encodeJpeg(picture, 40, [&](int read) { rows.append(read); });
    EXPECT_EQ(QImage::fromData(jpeg, "JPG").size(), picture.size());
    ASSERT_EQ(rows.size(), picture.height()) << "told after every row";
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], i + 1);
    EXPECT_LT(platform::encodeJpeg(picture, 10).size(), platform::encodeJpeg(picture, 90).size());
    EXPECT_TRUE(platform::encodeJpeg(QImage(), 40).isEmpty());
}
