// Documents of jobs (listing, upload, replace, download, publishing, deleting) and printed reports. Rendered
// reports and published documents go into the WebReports folder, a table of this server's file.

#include "database.h"
#include "operation.h"
#include "sessions.h"
#include "soap.h"
#include "webfiles.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sqlite3.h>

namespace demo {

namespace {

const QString falseText = QStringLiteral("false");

// Called before each read and write of WebFile, so the table appears on first use and a database
// file without it works too.
bool ensureWebFiles(Database& db) {
    return db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS WebFile(name TEXT PRIMARY KEY, type TEXT, body TEXT)"));
}

// The body is kept as base64 because the column holds text. The name is the primary key, so
// storing a file under an existing name replaces it.
bool putWebFile(Database& db, const QString& name, const QByteArray& type, const QByteArray& body) {
    return ensureWebFiles(db) &&
           db.run(QStringLiteral("INSERT OR REPLACE INTO WebFile(name, type, body) VALUES (?, ?, ?)"),
                  {name, QString::fromLatin1(type), QString::fromLatin1(body.toBase64())});
}

// An empty or unreadable number gives nullopt, which keeps it apart from a real 0 and lets each
// caller choose its own fallback.
std::optional<qlonglong> number(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Line breaks and blanks are removed first, because the strict decoding refuses any character
// outside the base64 alphabet. Empty text decodes to an empty array, not to nullopt, so callers
// that need content have to check the size.
std::optional<QByteArray> base64(const QString& text) {
    QByteArray packed = text.toLatin1();
    packed.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    const auto decoded = QByteArray::fromBase64Encoding(packed, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return decoded.decoded;
}

QString stampNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A missing stage or variation counts as 0, and a NULL in the table does too, so a request with
// only a job number lists the documents attached to the job itself. An unreadable job number
// becomes -1.
Answer listDocuments(Call& call) {
    Table rows;
    call.db.query(QStringLiteral("SELECT linkdest, fname, size, linkdesc, seq FROM linkdoc WHERE servcardid = ? AND "
                                 "coalesce(stageseq, 0) = ? AND coalesce(varseq, 0) = ? ORDER BY seq"),
                  {number(call.value("nServCardID")).value_or(-1), number(call.value("nStageSeq")).value_or(0),
                   number(call.value("nVarSeq")).value_or(0)},
                  rows);
    QString out = QStringLiteral("<data>");
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        out += QLatin1String("<myres>");
        // The column names of the SELECT become the element names, so renaming or reordering
        // columns there changes the answer the client receives.
        for (int c = 0; c < rows.columns.size(); ++c)
            out += u'<' + rows.columns[c] + u'>' + escapeXml(rows.rows[r][c].text) + QLatin1String("</") +
                   rows.columns[c] + u'>';
        out += QLatin1String("</myres>");
    }
    return {out + QLatin1String("</data>"), {}, false};
}

// A new document, or the replacement of the file of document nSeq.
Answer linkDocument(Call& call) {
    const auto job = number(call.value("nServCardID"));
    const auto bytes = base64(call.value("cBytestream"));
    const QString name = call.value("cFileName").trimmed();
    if (!job || !bytes || name.isEmpty())
        return {falseText, {}, false};
    // Encoding the decoded bytes again stores them without the whitespace of the request, and
    // transferFile can hand the text out as it stands.
    const QString content = QString::fromLatin1(bytes->toBase64());
    // Any readable nSeq means replacement, even 0; an empty one means a new document. The link,
    // description, stage and variation are left alone, so links already handed out go on working
    // and deliver the new content. A sequence number under another job changes no row and answers
    // "false".
    if (const auto seq = number(call.value("nSeq"))) {
        const bool ok = call.db.run(QStringLiteral("UPDATE linkdoc SET bytestream = ?, fname = ?, size = ?, "
                                                   "lastupdate = ? WHERE seq = ? AND servcardid = ?"),
                                    {content, name, bytes->size(), stampNow(), *seq, *job}) &&
                        sqlite3_changes(call.db.handle()) > 0;
        return {ok ? QStringLiteral("true") : falseText, {}, false};
    }
    // The first document gets number 1. The number is also part of the link, which keeps two files
    // of the same name apart: "plan.pdf" stored as number 12 is linked as "doc12-plan.pdf".
    const qlonglong seq = call.db.scalar(QStringLiteral("SELECT coalesce(max(seq), 0) + 1 FROM linkdoc")).toLongLong();
    const bool ok = call.db.run(
        QStringLiteral("INSERT INTO linkdoc(seq, servcardid, stageseq, varseq, linkdest, linkkey, linkdesc, fname, "
                       "size, bytestream, lastupdate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {seq, *job, number(call.value("nStageSeq")).value_or(0), number(call.value("nVarSeq")).value_or(0),
         QStringLiteral("doc%1-%2").arg(seq).arg(name), QString::number(*job), call.value("cDesc"), name, bytes->size(),
         content, stampNow()});
    return {ok ? QStringLiteral("true") : falseText, {}, false};
}

Answer transferFile(Call& call) {
    return {call.db.scalar(QStringLiteral("SELECT bytestream FROM linkdoc WHERE linkdest = ?"), {call.value("cLink")}),
            {},
            false};
}

// Goes by the text after the last dot, in any case, so "Plan.PDF" is a PDF. Endings not listed are
// served as plain bytes.
QByteArray contentTypeOf(const QString& name) {
    const QString type = name.section(u'.', -1).toLower();
    if (type == u"pdf")
        return "application/pdf";
    if (type == u"html" || type == u"htm")
        return "text/html; charset=utf-8";
    if (type == u"jpg" || type == u"jpeg")
        return "image/jpeg";
    if (type == u"png")
        return "image/png";
    if (type == u"txt")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// Publishes a document in WebReports under its file name.
Answer publishDocument(Call& call) {
    Table rows;
    call.db.query(QStringLiteral("SELECT fname, bytestream FROM linkdoc WHERE linkdest = ?"), {call.value("cLink")},
                  rows);
    if (rows.rows.empty())
        return {falseText, {}, false};
    const QString name = rows.rows[0][0].text;
    const auto bytes = base64(rows.rows[0][1].text);
    // The file is stored under its own name, not its link, so publishing another document with the
    // same file name replaces the earlier one.
    if (!bytes || !putWebFile(call.db, name, contentTypeOf(name), *bytes))
        return {falseText, {}, false};
    return {name + QStringLiteral(",published"), {}, false};
}

// A one-page PDF of lines of text, in Helvetica.
QByteArray pdfOf(const QStringList& lines) {
    // PDF measures upwards from the bottom left corner. The first line sits at 790 on a page 842
    // high, and each T* moves down by the leading of 16, so the second is at 774.
    QByteArray text = "BT /F1 12 Tf 50 790 Td 16 TL\n";
    for (const QString& line : lines) {
        QByteArray escaped = line.toLatin1();
        // The backslash has to be escaped first; done last, it would double the backslashes just
        // put before the parentheses.
        escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        text += '(' + escaped + ") Tj T*\n";
    }
    text += "ET";
    // The position in this list is the object number: the first entry is object 1, and references
    // such as "5 0 R" count on that order.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, since the cross-reference table needs
        // the byte at which each object starts.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the fixed head of the free list, which is why the count and /Size are one more
    // than the number of objects: 6 for these 5. Each entry must be exactly 20 bytes long,
    // including the blank before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray htmlOf(const QString& title, const QStringList& lines) {
    QString page = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + escapeXml(title) +
                   QStringLiteral("</title></head><body><h1>") + escapeXml(title) + QStringLiteral("</h1>");
    // The first line is the title, already shown as the heading, so it is skipped. Callers must
    // put the title first.
    for (const QString& line : lines.mid(1))
        page += QStringLiteral("<p>") + escapeXml(line) + QStringLiteral("</p>");
    return (page + QStringLiteral("</body></html>")).toUtf8();
}

// Renders a report of a job into WebReports and answers the file's name. The first parameter reads
// "servcardid=N"; the format is 4 for PDF and 7 for HTML.
Answer webReports(Call& call) {
    // The pattern spans the whole text, so just one job number is accepted: " ServCardID = 15 "
    // captures 15, while a filter with a further condition is answered with "false".
    static const QRegularExpression filter(QStringLiteral("^\\s*servcardid\\s*=\\s*(\\d+)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto match = filter.match(call.value("cFilter"));
    const QString format = call.value("nFormat").trimmed();
    Table report;
    call.db.query(QStringLiteral("SELECT \"desc\" FROM reports WHERE repname = ?"), {call.value("cRepName")}, report);
    if (!match.hasMatch() || report.rows.empty() || (format != u"4" && format != u"7"))
        return {falseText, {}, false};
    Table job;
    call.db.query(QStringLiteral("SELECT ServCardID, jobno, name, Company, Contact, Phone, StatusCode, EmployeeID "
                                 "FROM ServCard WHERE ServCardID = ?"),
                  {match.captured(1).toLongLong()}, job);
    if (job.rows.empty())
        return {falseText, {}, false};
    const QString title = report.rows[0][0].text + QStringLiteral(" - job ") + job.rows[0][0].text;
    QStringList lines{title, QString()};
    // Starts at 1 because column 0, the job number, is already in the title. The column names
    // serve as labels, so the SELECT above decides what is printed and in which order.
    for (int c = 1; c < job.columns.size(); ++c)
        lines.append(job.columns[c] + QStringLiteral(": ") + job.rows[0][c].text);
    lines.append(QStringLiteral("Printed ") + stampNow());
    const bool pdf = format == u"4";
    // The time down to the millisecond keeps a later print of the same report from replacing an
    // earlier one.
    const QString name = QStringLiteral("%1_%2_%3.%4")
                             .arg(call.value("cRepName"), job.rows[0][0].text,
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")),
                                  pdf ? QStringLiteral("pdf") : QStringLiteral("html"));
    const bool stored = pdf ? putWebFile(call.db, name, "application/pdf", pdfOf(lines))
                            : putWebFile(call.db, name, "text/html; charset=utf-8", htmlOf(title, lines));
    return {stored ? name + QStringLiteral(",rendered") : falseText, {}, false};
}

} // namespace

// The reading side of putWebFile: it turns the base64 body back into bytes. An unknown name and a
// failed query both give nullopt.
std::optional<WebFile> findWebFile(Database& db, const QString& name) {
    Table rows;
    if (!ensureWebFiles(db) ||
        !db.query(QStringLiteral("SELECT type, body FROM WebFile WHERE name = ?"), {name}, rows) || rows.rows.empty())
        return std::nullopt;
    return WebFile{rows.rows[0][0].text.toLatin1(), QByteArray::fromBase64(rows.rows[0][1].text.toLatin1())};
}

// Handlers fetch their parameters by the names declared here, so a name has to be changed in both
// places. No row sets needsLogin, so its default of true applies and each of these operations
// requires a login.
std::vector<Operation> documentOperations() {
    return {
        {"QOR_LinkDocList", {{"nServCardID"}, {"nStageSeq"}, {"nVarSeq"}}, listDocuments},
        {"QOR_LinkDoc",
         {{"nServCardID"}, {"cBytestream"}, {"cFileName"}, {"cDesc"}, {"nSeq"}, {"nVarSeq"}, {"nStageSeq"}},
         linkDocument},
        {"QOR_XferFile", {{"cLink"}}, transferFile},
        {"QOR_Docs", {{"cLink"}}, publishDocument},
        {"QOR_WebReports",
         {{"cFilter"},
          {"cRepName"},
          {"cRepType"},
          {"lFlag1", ParamType::Boolean},
          {"lFlag2", ParamType::Boolean},
          {"lFlag3", ParamType::Boolean},
          {"lFlag4", ParamType::Boolean},
          {"nFormat"}},
         webReports},
    };
}

} // namespace demo
