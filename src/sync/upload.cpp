/*
 * Turns the device's changed rows into the text of an upload and settles the local tables after
 * the server's answer. getPDADataForSync() joins the position, the rows from rowsPart() and at
 * most one waiting document; pending() measures such a build, and checkDocuments() picks a
 * document to go alone. rowsTaken() and documentTaken() delete local data, so they may follow only
 * on the server's acceptance, while documentRefused() merely changes a mark.
 */
#include "sync/upload.h"

#include "platform/wholefile.h"

#include "sync/dataset.h"
#include "sync/tables.h"
#include "sync/writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace synchro {

namespace {

// Backups older than this are removed when a new one is written (31 days and some minutes).
constexpr qint64 kBackupAgeMs = 2678613642;

// The tag is the name the server reads, table the local one, as with Employ for NextOrder. A null
// where takes every row.
struct UploadTable {
    const char* tag;
    const char* table;
    const char* where;
    QStringList columns; // empty: all of them
};

QStringList list(const char* columns) {
    return QString::fromLatin1(columns).split(u',', Qt::SkipEmptyParts);
}

// The changed rows, in the order the server applies them, with the names it knows them by.
const QList<UploadTable>& uploadTables() {
    // The conditions must match tables::pendingRowsQuery(), which guards downloads: a table listed
    // only here could be emptied with its changes unsent.
    static const QList<UploadTable> tables{
        {"ServCard", "ServCard", "userAction is not null", {}},
        {"Stages", "Stages", "userAction is not null",
         list("accepted,commenced,compdate as datecomp,dept,descrip,duration,employeeid,jobdate,jobtype,notes,"
              "ordernumbe,priority,servcardid,servicecod,stage,stageseq,status,workperf1,workperf,lastupdate,"
              "userAction")},
        {"Variatio", "Variatio", "userAction is not null",
         list("jobno,Accepted,Commenced,CompDate as datecomp,Dept,Descrip,Duration,EmployeeID,JobDate,JobType,Notes,"
              "OrderNumbe,Priority,ServCardID,ServiceCod,Stage,StageSeq,Status,VarNo,VarSeq,WorkPerf,LastUpdate,"
              "userAction")},
        {"Daily", "Daily", "userAction is not null", {}},
        {"SevItems", "SevItems", "userAction is not null",
         list("action,changed,fault,counter5,counter4,assetno,comments,counter1,counter2,counter3,descrip,manuf,"
              "model,productid,qty,seq,serialnum,servcardid,servdesc,lastupdate,useraction,jobtype,location,master,"
              "revision,servicecod,valid2date,version,workedon,installed")},
        {"SevDetl", "SevDetl", "userAction is not null",
         list("orderno,seq,account,price,lastupdate,qty,siteid,esiseq,total,location,supplier,servcardid,stage,"
              "orderref,useraction,taxcode,productid,orseq,origprice,stageseq,request,refno,varno,cost,quote,note,"
              "descrip,taxrate,varseq,changed,discount")},
        {"Assignment", "Assignment", "userAction is not null", {}},
        {"Signatures", "Signature", "changed is not null", {}},
        {"Payment", "Payment", nullptr, {}},
        {"Customer", "Customer", "userAction is not null", {}},
        {"Employ", "NextOrder", "userAction is not null", {}},
        {"SevChkList", "SevChkList", "userAction is not null", {}},
        {"Time", "Time", "userAction is not null", {}},
    };
    return tables;
}

// Each column is named in the result exactly as the list writes it (or by its alias).
QString selectList(const QStringList& columns) {
    if (columns.isEmpty())
        return QStringLiteral("*");
    // SQLite promises a result column's name only when AS gives it, so qty becomes "qty as qty",
    // while "compdate as datecomp" stays as it stands.
    QStringList named;
    for (const QString& column : columns)
        named.append(column.contains(u" as ") ? column : column + QStringLiteral(" as ") + column);
    return named.join(u',');
}

core::Rows readRows(db::Connection& connection, const QString& sql, const db::Values& values = {}) {
    db::Statement statement(connection, sql);
    statement.bind(values);
    core::Rows rows;
    std::shared_ptr<const QStringList> names;
    while (statement.step()) {
        // The names are gathered at the first row and shared by all rows of the result.
        if (!names) {
            QStringList columns;
            for (int i = 0; i < statement.columnCount(); ++i)
                columns.append(statement.columnName(i));
            names = std::make_shared<const QStringList>(columns);
        }
        core::Row row(names);
        for (int i = 0; i < statement.columnCount(); ++i)
            row.appendValue(statement.text(i));
        rows.append(std::move(row));
    }
    return rows;
}

QString pendingDocument() {
    return QString::fromUtf16(tables::kPendingDocument);
}

} // namespace

Upload::Upload(db::Connection& connection, Context context) : m_connection(connection), m_context(std::move(context)) {
}

// Field 1 of table_info is the column's name, compared without case as SQLite does; adding an
// existing column would be an error. The names go unquoted into the SQL, so callers pass fixed
// ones.
void Upload::addColumnIfMissing(const QString& table, const QString& column, const QString& type) {
    db::Statement info(m_connection, QStringLiteral("PRAGMA table_info(%1)").arg(table));
    info.bind({});
    while (info.step()) {
        if (info.text(1).compare(column, Qt::CaseInsensitive) == 0)
            return;
    }
    m_connection.exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type));
}

QString Upload::rowsPart(bool forBackup) {
    QSet<QString> cardTypes;
    // These codes are handed to maskCards() for a backup; the Payment rows of a request skip that
    // step.
    if (forBackup) {
        for (const core::Row& code : readRows(m_connection, QStringLiteral("select CodeID from Code where type = "
                                                                           "'Payment Type' and trim(CodeVal2) = '3'")))
            cardTypes.insert(code.valueAt(0));
    }
    QString text;
    for (const UploadTable& t : uploadTables()) {
        const QString table = QString::fromLatin1(t.table);
        // The column list of SevItems names installed, so the select below would fail on a table
        // without it.
        if (table == u"SevItems")
            addColumnIfMissing(table, QStringLiteral("installed"), QStringLiteral("text"));
        // Time is the last entry, so JobDocument has these columns before getPDADataForSync()
        // looks for a document and reads its seq.
        if (table == u"Time") {
            for (const char* column : {"linkkey", "size", "hasChanged", "doctype"})
                addColumnIfMissing(QStringLiteral("JobDocument"), QString::fromLatin1(column), QStringLiteral("text"));
            addColumnIfMissing(QStringLiteral("JobDocument"), QStringLiteral("seq"), QStringLiteral("numeric"));
        }
        QString sql = QStringLiteral("select %1 from %2").arg(selectList(t.columns), table);
        if (t.where)
            sql += QStringLiteral(" where ") + QLatin1String(t.where);
        core::Rows rows = readRows(m_connection, sql + QStringLiteral(" order by rowid"));
        if (table == u"ServCard")
            dataset::serverStatus(rows);
        if (table == u"Payment" && forBackup)
            dataset::maskCards(rows, cardTypes);
        text += dataset::rows(QString::fromLatin1(t.tag), rows);
    }
    return text;
}

QString Upload::documentText(const QString& where, const db::Values& values, qint64* seq) {
    const core::Rows rows = readRows(
        m_connection, QStringLiteral("select * from JobDocument where %1 order by rowid limit 1").arg(where), values);
    // With no match seq is left untouched, so callers judge by the empty text and not by the
    // number.
    if (rows.isEmpty())
        return {};
    *seq = rows.first().value(u"seq").toLongLong();
    return dataset::rows(QStringLiteral("JobDocument"), rows);
}

// No document travels when withDocument is false or when each waiting one bears the alone mark;
// the result's document is then unset. A db::Error from reading the rows passes to the caller.
Upload::Dataset Upload::getPDADataForSync(Mode mode, const QString& status, bool withDocument) {
    const QDateTime now = m_context.clock->now();
    const QString start = dataset::open() + dataset::latlong(m_context.employee.value_or(QString()), m_context.latitude,
                                                             m_context.longitude, now);
    const QString rows = rowsPart(false);
    Dataset built;
    qint64 seq = 0;
    // A document that the server once refused alone does not travel with the rows.
    const QString document = withDocument ? documentText(pendingDocument() + QStringLiteral(" and synced <> ?"),
                                                         {QString::fromUtf16(tables::kAloneMark)}, &seq)
                                          : QString();
    if (!document.isEmpty())
        built.document = seq;
    built.text = dataset::forRequest(start + rows + document + dataset::close());
    // The backup is built afresh, not copied from the request, because its payments pass through
    // maskCards() and it holds no document.
    if (m_context.desktop) {
        if (mode == Mode::Test)
            appendLog(status, built.text.size());
        else
            built.backupUnwritten = writeBackup(dataset::forRequest(start + rowsPart(true))).reason;
    }
    return built;
}

Upload::Waiting Upload::pending(const QString& status) {
    // The build comes first, as it also adds JobDocument's missing columns. A dataset of 301
    // characters gives Rows; one of 300 goes on to the second look, which drops the alone
    // exclusion and so finds documents once refused.
    if (getPDADataForSync(Mode::Test, status).text.size() > 300)
        return Waiting::Rows;
    qint64 seq = 0;
    return documentText(pendingDocument(), {}, &seq).isEmpty() ? Waiting::Nothing : Waiting::Documents;
}

std::optional<Upload::Document> Upload::checkDocuments(const QSet<qint64>& passedOver) {
    QStringList skipped;
    db::Values values;
    // Seqs 4 and 9 give "and seq not in (?,?)" with both numbers bound; placeholders and values
    // grow together, so their counts agree. Documents with the alone mark are offered here too, as
    // this is their only way up.
    for (const qint64 seq : passedOver) {
        skipped.append(QStringLiteral("?"));
        values.append(seq);
    }
    QString where = pendingDocument();
    if (!skipped.isEmpty())
        where += QStringLiteral(" and seq not in (%1)").arg(skipped.join(u','));
    Document found;
    found.text = documentText(where, values, &found.seq);
    if (found.text.isEmpty())
        return std::nullopt;
    found.text = dataset::forRequest(found.text);
    return found;
}

// The emptying run also deletes the document that travelled and clears userAction on customers,
// whose rows stay. Without a document the seq is bound as NULL, which equals no row, so each
// waiting document survives. A failure rolls everything back and the rows still wait.
db::Status Upload::rowsTaken(std::optional<qint64> document) {
    const WriteResult result = DownloadWriter::emptying(m_connection, document)->run();
    return result.ok() ? db::Status::done() : db::Status::failed(result.message);
}

// On a failed status the row remains, and checkDocuments() would find it waiting again.
db::Status Upload::documentTaken(qint64 seq) {
    try {
        db::Statement statement(m_connection, QStringLiteral("delete from JobDocument where seq = ?"));
        statement.run({seq});
        return db::Status::done();
    } catch (const db::Error& error) {
        return db::Status::failed(error.message());
    }
}

// The mark is neither empty nor "true", so kPendingDocument still matches the row, while
// getPDADataForSync() excludes it by its synced value.
db::Status Upload::documentRefused(qint64 seq) {
    try {
        db::Statement statement(m_connection, QStringLiteral("update JobDocument set synced = ? where seq = ?"));
        statement.run({QString::fromUtf16(tables::kAloneMark), seq});
        return db::Status::done();
    } catch (const db::Error& error) {
        return db::Status::failed(error.message());
    }
}

// Database errors are caught here and come back as the reason. No row is marked, though rowsPart()
// may add missing columns.
Upload::Backup Upload::SaveBackup() {
    if (!m_context.desktop)
        return {false, QStringLiteral("Backups are kept on Windows and Linux devices only"), {}};
    try {
        const QString start =
            dataset::open() + dataset::latlong(m_context.employee.value_or(QString()), m_context.latitude,
                                               m_context.longitude, m_context.clock->now());
        return writeBackup(dataset::forRequest(start + rowsPart(true)));
    } catch (const db::Error& error) {
        return {false, error.message(), {}};
    }
}

Upload::Backup Upload::writeBackup(const QString& text) {
    const QDateTime now = m_context.clock->now();
    const QString folder = QDir(m_context.documents).filePath(QStringLiteral("backup"));
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("The folder %1 cannot be made").arg(folder), {}};
    // At 14:05 on 7 March the name is backup7_3_14_5.txt: no padding and no year, and two backups
    // within one minute share a name.
    const QString name = QStringLiteral("backup%1_%2_%3_%4.txt")
                             .arg(now.date().day())
                             .arg(now.date().month())
                             .arg(now.time().hour())
                             .arg(now.time().minute());
    // Files are judged by age alone, whatever their name; where the file system keeps no birth
    // time, the last change stands in. A file dated after now has a negative age and stays.
    for (const QFileInfo& old : QDir(folder).entryInfoList(QDir::Files)) {
        const QDateTime made = old.birthTime().isValid() ? old.birthTime() : old.lastModified();
        if (made.msecsTo(now) > kBackupAgeMs)
            QFile::remove(old.filePath());
    }
    const QString path = QDir(folder).filePath(name);
    // Written whole or not at all: a backup cut short by a full disk would look like a good one.
    if (const platform::Written written = platform::writeWhole(path, text.toUtf8()); !written)
        return {false, QStringLiteral("Backup not created: %1").arg(written.error), path};
    return {true, {}, path};
}

void Upload::appendLog(const QString& status, qsizetype length) {
    QDir().mkpath(m_context.documents);
    const QString name =
        m_context.employee && !m_context.employee->isEmpty() ? *m_context.employee : QStringLiteral("a");
    const QString log = QDir(m_context.documents).filePath(QStringLiteral("sync_log.txt"));
    // Each entry opens with its own line break. A failed append is passed to logUnwritten() and
    // not returned, so the caller carries on. The length counts the UTF-16 units of the text.
    platform::logUnwritten(
        log, platform::appendWhole(log, QStringLiteral(" \r\n Name : %1 Date: %2 Status : %3 Bytes Sent :%4")
                                            .arg(name, m_context.clock->now().toString(), status)
                                            .arg(length)
                                            .toUtf8()));
}

} // namespace synchro
