/*
 * Turns texts from the server, and the details of a photo, into the names, sizes, bytes and
 * addresses that documents are handled with. The functions are free and keep nothing between calls
 * except the fixed set of extensions in isProgram, and they touch neither disk nor network. Those
 * that return an optional give no value for input they refuse, so a caller must test the result
 * before using it. webReportAddress builds on webFolder; the others do not depend on one another.
 */
#include "completion/documentfiles.h"

#include "core/amounts.h"
#include "core/dates.h"

#include <QFileInfo>
#include <QSet>

namespace completion {

std::optional<QString> safeFileName(const QString& serverName) {
    // Both separators count on every platform: "C:\docs\a.pdf" has its last one at 7, and the name
    // starts at 8. With no separator both searches give -1, so the whole text is kept.
    const qsizetype cut = std::max(serverName.lastIndexOf(u'/'), serverName.lastIndexOf(u'\\'));
    const QString last = serverName.mid(cut + 1);
    if (last.trimmed().isEmpty() || last == u"." || last == u"..")
        return std::nullopt;
    // Trimming served the test alone; blanks around the name are kept.
    return last;
}

// An empty array and no value mean different things: the first is a document that is really empty,
// the second is contents that were refused.
std::optional<QByteArray> decodeContents(const QString& base64, const QString& listedSize) {
    QByteArray packed;
    packed.reserve(base64.size());
    for (const QChar c : base64) {
        if (c.isSpace())
            continue;
        // This must come before the cast to char: U+0141 cut to one byte would be 0x41, an
        // ordinary "A".
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                              c == u'+' || c == u'/' || c == u'=';
        if (!alphabet)
            return std::nullopt;
        packed.append(char(c.unicode()));
    }
    if (packed.isEmpty()) {
        // A size of "", "0" or text that is no number converts to 0, so empty contents are
        // accepted; "12" refuses them.
        const QString size = listedSize.trimmed();
        if (!size.isEmpty() && size.toDouble() != 0)
            return std::nullopt;
        return QByteArray();
    }
    // One character left over after the last group of four can hold no byte.
    if (QByteArray(packed).replace('=', "").size() % 4 == 1)
        return std::nullopt;
    // By default Qt skips what it cannot decode; this option makes it report an error instead.
    const auto decoded = QByteArray::fromBase64Encoding(packed, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    // Contents of another size than the document's are not the document: a server's error text whose
    // letters happen to decode ("FileNotFound") would be kept in its place.
    bool sized = false;
    const qlonglong size = listedSize.trimmed().toLongLong(&sized);
    // "FileNotFound" is 12 letters and decodes to 9 bytes, so a listed size of 2048 refuses it. A
    // listed size that is no whole number leaves sized false, and the comparison is skipped.
    if (sized && size != decoded.decoded.size())
        return std::nullopt;
    return decoded.decoded;
}

bool isProgram(const QString& fileName) {
    // Entries must be lower case and without the dot, because the lookup lowers the extension and
    // passes only what follows the dot.
    static const QSet<QString> running = {
        QStringLiteral("exe"), QStringLiteral("com"),      QStringLiteral("bat"),         QStringLiteral("cmd"),
        QStringLiteral("msi"), QStringLiteral("msp"),      QStringLiteral("scr"),         QStringLiteral("pif"),
        QStringLiteral("cpl"), QStringLiteral("lnk"),      QStringLiteral("url"),         QStringLiteral("hta"),
        QStringLiteral("vbs"), QStringLiteral("vbe"),      QStringLiteral("js"),          QStringLiteral("jse"),
        QStringLiteral("wsf"), QStringLiteral("wsh"),      QStringLiteral("ps1"),         QStringLiteral("psm1"),
        QStringLiteral("reg"), QStringLiteral("jar"),      QStringLiteral("sh"),          QStringLiteral("bash"),
        QStringLiteral("run"), QStringLiteral("bin"),      QStringLiteral("desktop"),     QStringLiteral("command"),
        QStringLiteral("app"), QStringLiteral("appimage"), QStringLiteral("apk"),         QStringLiteral("deb"),
        QStringLiteral("rpm"), QStringLiteral("py"),       QStringLiteral("pl"),          QStringLiteral("dll"),
        QStringLiteral("sys"), QStringLiteral("inf"),      QStringLiteral("application"), QStringLiteral("gadget"),
        QStringLiteral("msc"), QStringLiteral("scf"),      QStringLiteral("website"),     QStringLiteral("library-ms"),
    };
    // The last extension decides, whatever comes before it ("invoice.pdf.exe"); trailing dots and
    // blanks are dropped as the system drops them.
    QString name = fileName;
    // "setup.EXE. " loses its blank, then its dot, and is found as "exe".
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot is no program here, while ".bat", with its dot at 0, is.
    return dot >= 0 && running.contains(name.mid(dot + 1).toLower());
}

QString sizeText(const QString& bytes) {
    // 1300 bytes are 1.2695 and round to 1.27; text that is no number counts as 0.
    const double kb = bytes.trimmed().toDouble() / 1024.0;
    return core::numberText(std::round(kb * 100.0) / 100.0) + QStringLiteral(" Kb");
}

QString nameOf(const QString& fileName) {
    return fileName.section(u'.', 0, 0);
}

// For "invoice.pdf.exe" this gives "pdf", while isProgram looks at "exe", so one cannot stand in
// for the other. Without a dot the type is empty.
QString typeOf(const QString& fileName) {
    return fileName.section(u'.', 1, 1);
}

QString photoName(qint64 jobNumber, const QDateTime& when) {
    const QTime time = when.time();
    return QString::number(jobNumber) + u' ' + core::displayDate(when.date()) + u' ' + QString::number(time.hour()) +
           QString::number(time.minute()) + QString::number(time.second()) + QStringLiteral(".JPG");
}

QString webFolder(const QString& serverUrl) {
    // Lowering first lets the search match any capitals: "App/WS.asmx?WSDL" becomes "app/". An
    // address without that ending comes back lower-cased, with no slash added.
    QString folder = serverUrl.toLower();
    const QString description = QStringLiteral("/ws.asmx?wsdl");
    const qsizetype at = folder.indexOf(description);
    if (at >= 0)
        folder.replace(at, description.size(), QStringLiteral("/"));
    return folder;
}

std::optional<QUrl> webReportAddress(const QString& serverUrl, const QString& answer) {
    const QString name = answer.section(u',', 0, 0).trimmed();
    if (name.isEmpty() || name == u"." || name == u".." || name.compare(u"false", Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // A "/", "?" or "#" in the name is encoded too, so it cannot start another folder, a query or
    // a fragment: "Report 1.pdf,ok" gives "Report%201.pdf".
    const QByteArray segment = QUrl::toPercentEncoding(name);
    // Strict mode makes a malformed server address invalid, where the default mode would try to
    // repair it.
    const QUrl address(webFolder(serverUrl) + QStringLiteral("WebReports/") + QString::fromLatin1(segment),
                       QUrl::StrictMode);
    if (!address.isValid())
        return std::nullopt;
    return address;
}

} // namespace completion
