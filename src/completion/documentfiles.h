#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace completion {

inline const QString errorText = QStringLiteral("An error has occured");
inline const QString photoNotWholeText =
    QStringLiteral("The photo was not saved whole: free some space and take it again.");

// The name a document from the server is written under in the documents folder: the last component of
// its file name, so that a name such as "../x" or "a/b.pdf" never leaves the folder. No value for
// a name that names no file ("", ".", "..").
std::optional<QString> safeFileName(const QString& serverName);

// The bytes of a document's Base64 contents. White space is allowed anywhere; any other character
// outside the Base64 alphabet, or padding in the wrong place, gives no value. Empty contents give no
// value when the listed size says there should be bytes (listedSize is the size in bytes as text), and
// so do contents of another size than a size listed.
std::optional<QByteArray> decodeContents(const QString& base64, const QString& listedSize);

// Files that run something when opened: they are saved when downloaded but never opened.
bool isProgram(const QString& fileName);

// "512" gives "0.5 Kb", "10" gives "0.01 Kb", "" gives "0 Kb".
QString sizeText(const QString& bytes);
// The name up to its first "." and the text between its first and second ".".
QString nameOf(const QString& fileName);
QString typeOf(const QString& fileName);

// A photo's name: job number, today as dd-Mon-yyyy, the time as hours, minutes and seconds without
// leading zeros, and ".JPG": "512 03-Mar-2024 957.JPG".
QString photoName(qint64 jobNumber, const QDateTime& when);

// The server's web folder: the address lower-cased with its first "/ws.asmx?wsdl" replaced by "/".
QString webFolder(const QString& serverUrl);
// The address of a rendered file in the server's WebReports folder, from an answer whose text before
// the first comma names it. The name is percent-encoded as one segment of the address; a name that
// is empty, "." or "..", or "false" (the server's refusal), gives no value.
std::optional<QUrl> webReportAddress(const QString& serverUrl, const QString& answer);

} // namespace completion
