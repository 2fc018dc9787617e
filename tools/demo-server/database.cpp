/*
 * Wraps an SQLite connection and its prepared statements, and returns results as tables of text.
 * run() and query() build a Statement for the one call, then prepare, bind and step it, stopping
 * at the first failure and taking the message from the connection. script() hands its text
 * straight to SQLite and can hold several statements. A Statement must be gone before its
 * Database, since sqlite3_close refuses to close a connection that still has unfinalized
 * statements.
 */
#include "database.h"

#include <sqlite3.h>

namespace demo {

namespace {

QString realText(double value) {
    // Amounts come out with at least two decimals and never in exponent form, as the company's reports
    // print them; other reals keep up to eight decimals.
    QString text = QString::number(value, 'f', 8);
    // Stops when two decimals are left: 12.5 starts as 12.50000000 and ends as 12.50, while 0.125
    // keeps its three.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

} // namespace

// A row out of range, an unknown column and a NULL cell all give an empty string; only the cell's
// null flag tells the last one apart. If two columns share a name, the first one wins.
QString Table::value(int row, const QString& column) const {
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return {};
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return rows[row][i].text;
    return {};
}

std::unique_ptr<Database> Database::open(const QString& path, QString* error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, so the message is read
        // from it first and it is still closed after that.
        if (error)
            *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    auto database = std::unique_ptr<Database>(new Database(db));
    // Runs after the busy timeout is set, because the change to WAL may have to wait for a lock.
    // References between tables are not enforced on this connection.
    database->script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;");
    return database;
}

Database::~Database() {
    sqlite3_close(m_db);
}

bool Database::script(const char* sql, QString* error) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(message ? message : "unknown error");
    sqlite3_free(message);
    return false;
}

// Only the first statement in sql is run. The error is read at once, since the next call on the
// connection may replace it.
bool Database::run(const QString& sql, const QVariantList& values, QString* error) {
    Statement statement(m_db, sql);
    if (statement.ok() && statement.bind(values) && statement.execute())
        return true;
    if (error)
        *error = lastError();
    return false;
}

bool Database::query(const QString& sql, const QVariantList& values, Table& out, QString* error) {
    Statement statement(m_db, sql);
    if (statement.ok() && statement.bind(values) && statement.fetch(out))
        return true;
    if (error)
        *error = lastError();
    return false;
}

QString Database::scalar(const QString& sql, const QVariantList& values) {
    Table table;
    if (!query(sql, values, table) || table.rows.empty() || table.rows.front().empty())
        return {};
    return table.rows.front().front().text;
}

// IMMEDIATE takes the write lock now, so a competing writer makes begin() fail after the
// two-second wait instead of a later write. SQLite does not nest these, so a second begin() before
// commit() or rollback() fails.
bool Database::begin() {
    return script("BEGIN IMMEDIATE");
}
bool Database::commit() {
    return script("COMMIT");
}
void Database::rollback() {
    script("ROLLBACK");
}

QString Database::lastError() const {
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &m_stmt, &tail) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    // SQLite compiles the first statement and points tail at what follows. Spaces and semicolons
    // do not count: "SELECT 1; ;" has nothing trailing, "SELECT 1; DELETE" does, and so does a
    // comment after the semicolon.
    for (; tail && *tail; ++tail) {
        if (*tail != ';' && !QChar::isSpace(static_cast<unsigned char>(*tail))) {
            m_trailing = true;
            break;
        }
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

bool Statement::readOnly() const {
    return m_stmt && sqlite3_stmt_readonly(m_stmt);
}

bool Statement::bind(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(m_stmt, i + 1);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, i + 1, value.toDouble());
            break;
        default: {
            // In Qt 6 this is true for a variant with a type but no value, not for one that holds
            // a null QString, which is bound as empty text.
            if (value.isNull()) {
                rc = sqlite3_bind_null(m_stmt, i + 1);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as text is gone before the statement
            // is stepped.
            rc = sqlite3_bind_text(m_stmt, i + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

bool Statement::fetch(Table& out) {
    const int count = sqlite3_column_count(m_stmt);
    out.columns.clear();
    out.declaredTypes.clear();
    out.rows.clear();
    for (int i = 0; i < count; ++i) {
        out.columns << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        // Null for a column that is an expression, such as a count, which then gets an empty type.
        const char* type = sqlite3_column_decltype(m_stmt, i);
        out.declaredTypes << QString::fromUtf8(type ? type : "").toUpper();
    }
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW)
            return false;
        std::vector<Table::Cell> row(count);
        for (int i = 0; i < count; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_NULL:
                row[i].null = true;
                break;
            case SQLITE_FLOAT:
                row[i].real = true;
                row[i].text = realText(sqlite3_column_double(m_stmt, i));
                break;
            default:
                // Integers arrive as the digits SQLite converts them to. The explicit length keeps
                // text that follows a zero byte.
                row[i].text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                                sqlite3_column_bytes(m_stmt, i));
            }
        }
        out.rows.push_back(std::move(row));
    }
}

// Steps past any rows to the end, because a statement that returns rows has not finished at its
// first step.
bool Statement::execute() {
    for (;;) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE)
            return true;
        if (rc != SQLITE_ROW)
            return false;
    }
}

} // namespace demo
