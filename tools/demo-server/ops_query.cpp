// The generic query operations: the client reads the company's tables with SQL text in the server's dialect.
// Queries run read-only; the one update form is limited to the tables and columns it is sent for.

#include "database.h"
#include "dialect.h"
#include "operation.h"
#include "rowxml.h"
#include "sessions.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace demo {

namespace {

constexpr qint64 queryTimeLimitMs = 5000;

// Tables that no query may read: the logins' password hashes.
bool hiddenTable(const char* table) {
    return table && sqlite3_stricmp(table, "WebUser") == 0;
}

// Columns a QORQuery_Update may change, by table (lower case).
const QHash<QString, QSet<QString>>& updatableColumns() {
    static const QHash<QString, QSet<QString>> columns = {
        {QStringLiteral("employ"), {QStringLiteral("nextorder")}},
    };
    return columns;
}

struct Guard {
    QString updateTable; // empty: read only
    QElapsedTimer clock;
};

int authorize(void* data, int action, const char* a, const char* b, const char*, const char*) {
    const auto* guard = static_cast<const Guard*>(data);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        return hiddenTable(a) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_UPDATE:
        if (!guard->updateTable.isEmpty() && guard->updateTable.compare(QLatin1String(a), Qt::CaseInsensitive) == 0 &&
            updatableColumns().value(guard->updateTable).contains(QString::fromUtf8(b).toLower()))
            return SQLITE_OK;
        return SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

int interrupt(void* data) {
    return static_cast<const Guard*>(data)->clock.elapsed() > queryTimeLimitMs ? 1 : 0;
}

// Runs one statement under the guard: read only, or updating only what updateTable allows.
bool runGuarded(Call& call, const QString& sql, const QString& updateTable, Table& out, QString& error) {
    Guard guard{updateTable, {}};
    guard.clock.start();
    sqlite3* db = call.db.handle();
    sqlite3_set_authorizer(db, authorize, &guard);
    sqlite3_progress_handler(db, 1000, interrupt, &guard);
    bool ok = false;
    {
        Statement statement(db, sql);
        if (!statement.ok())
            error = call.db.lastError();
        else if (statement.hasTrailingText())
            error = QStringLiteral("Only one statement may be sent at a time");
        else if (updateTable.isEmpty() && !statement.readOnly())
            error = QStringLiteral("Only SELECT statements may be sent");
        else if (!statement.fetch(out))
            error = call.db.lastError();
        else
            ok = true;
    }
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return ok;
}

void noteFailure(Call& call, const QString& sent, const QString& translated, const QString& error) {
    if (call.session)
        call.session->lastError = error;
    std::fprintf(stderr, "%s failed: %s\n  sent:   %s\n  ran as: %s\n", qUtf8Printable(call.operation),
                 qUtf8Printable(error), qUtf8Printable(sent.simplified()), qUtf8Printable(translated.simplified()));
}

// A failed statement answers an empty result, as the client expects rows; the reason is kept for LastError.
Answer select(Call& call, const QString& sql) {
    static const QRegularExpression selectStart(QStringLiteral("^\\s*select\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    Table table;
    QString error;
    const QString translated = translateQuery(sql);
    if (!selectStart.match(sql).hasMatch())
        error = QStringLiteral("Only SELECT statements may be sent");
    else if (runGuarded(call, translated, {}, table, error))
        return {rowsToXml(table), {}, false};
    noteFailure(call, sql, translated, error);
    return {QStringLiteral("<data />"), {}, false};
}

Answer qorQuery(Call& call) {
    return select(call, call.value("cSQL"));
}

// The time total is read with each entry's tax rate, which the invoice needs beside the amount.
Answer qorQueryTimeTotal(Call& call) {
    QString sql = call.value("cSQL");
    static const QRegularExpression list(QStringLiteral("^(\\s*select\\s+)(.*?)(\\s+from\\s)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const auto match = list.match(sql);
    if (match.hasMatch() && !match.captured(2).contains(QLatin1String("taxrate"), Qt::CaseInsensitive) &&
        match.captured(2).trimmed() != QLatin1String("*"))
        sql = match.captured(1) + match.captured(2) + QStringLiteral(", taxrate") + sql.mid(match.capturedEnd(2));
    return select(call, sql);
}

// Two forms: a document's new description (table "LINKDOC", with its seq and the text), and an update of one
// of the columns that updatableColumns() allows.
Answer qorQueryUpdate(Call& call) {
    const QString table = call.value("cTable").trimmed().toLower();
    if (table == QLatin1String("linkdoc")) {
        bool seqOk = false;
        const qlonglong seq = call.value("nSeq").toLongLong(&seqOk);
        if (!seqOk ||
            !call.db.run(QStringLiteral("UPDATE linkdoc SET linkdesc = ?, lastupdate = "
                                        "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime') WHERE seq = ?"),
                         {call.value("cDesc"), seq}) ||
            sqlite3_changes(call.db.handle()) == 0)
            return {QStringLiteral("false"), {}, false};
        return {QStringLiteral("true"), {}, false};
    }
    const QString sql = call.value("cSQL");
    static const QRegularExpression updateStart(QStringLiteral("^\\s*update\\s+(\\w+)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    const auto match = updateStart.match(sql);
    const QString translated = translateQuery(sql);
    Table ignored;
    QString error;
    if (!updatableColumns().contains(table) || !match.hasMatch() || match.captured(1).toLower() != table)
        error = QStringLiteral("This update is not allowed");
    else if (runGuarded(call, translated, table, ignored, error))
        return {QStringLiteral("true"), {}, false};
    noteFailure(call, sql, translated, error);
    return {QStringLiteral("false"), {}, false};
}

Answer lastError(Call& call) {
    return {call.session ? call.session->lastError : QString(), {}, false};
}

} // namespace

std::vector<Operation> queryOperations() {
    return {
        {"QORQuery", {{"cSQL"}}, qorQuery},
        {"QORQuery_parts", {{"cSQL"}}, qorQuery},
        {"QORQuery_Time_Tot", {{"cSQL"}}, qorQueryTimeTotal},
        {"QORQuery_Update", {{"cSQL"}, {"cTable"}, {"nSeq"}, {"cDesc"}}, qorQueryUpdate},
        {"LastError", {}, lastError},
    };
}

} // namespace demo
