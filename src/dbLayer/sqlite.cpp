#include "dbLayer/sqlite.h"

#include <sqlite3.h>

#include <atomic>

namespace db {

namespace {

QString lastMessage(sqlite3* db, int code) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    return text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(code)) : text;
}

QString textOf(sqlite3_value* value) {
    // The text first: its length is that of the form it was asked in.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// Upper case first, as the searches pass the typed text: "Straße" in capitals is "STRASSE", which a
// case fold alone leaves apart from the stored "Straße".
QString folded(const QString& text) {
    return text.toUpper().toCaseFolded();
}

QByteArray folded(sqlite3_value* value) {
    return folded(textOf(value)).toUtf8();
}

void releaseFolded(void* pattern) {
    delete static_cast<QByteArray*>(pattern);
}

// LIKE that ignores the case of every letter, not only of A to Z: both sides are case folded by Qt and
// SQLite's own matcher compares them. The folded pattern is kept with the statement, as it rarely changes.
void foldedLike(sqlite3_context* context, int argc, sqlite3_value** argv) {
    unsigned int escape = 0;
    if (argc == 3) {
        const QString text = textOf(argv[2]);
        if (text.toUcs4().size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        // The escape character is folded as the pattern is, so that a letter still escapes in it.
        const QList<uint> codes = folded(text).toUcs4();
        escape = codes.size() == 1 ? codes.first() : text.toUcs4().first();
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    QByteArray fresh;
    const auto* pattern = static_cast<const QByteArray*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        fresh = folded(argv[0]);
        pattern = &fresh;
        sqlite3_set_auxdata(context, 0, new QByteArray(fresh), releaseFolded);
    }
    sqlite3_result_int(context, sqlite3_strlike(pattern->constData(), folded(argv[1]).constData(), escape) == 0);
}

// The order of a search's results by its column, without regard to the case of any letter: "müller" and
// "MÜLLER" stand together as "smith" and "Smith" do under NOCASE, which folds only A to Z.
int anyCase(void*, int leftSize, const void* left, int rightSize, const void* right) {
    const QString a = folded(QString::fromUtf8(static_cast<const char*>(left), leftSize));
    const QString b = folded(QString::fromUtf8(static_cast<const char*>(right), rightSize));
    return a.compare(b);
}

} // namespace

Error::Error(int code, const QString& message, const QString& statement)
    : std::runtime_error(message.toStdString()), m_code(code),
      m_message(message.isEmpty() ? QStringLiteral("database error") : message), m_statement(statement) {
}

Status Status::failed(const QString& why) {
    return Status{why.isEmpty() ? QStringLiteral("database error") : why};
}

Connection::Connection(const QString& path) {
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        const QString message = lastMessage(m_db, code);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error(code, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    for (const int arguments : {2, 3})
        sqlite3_create_function(m_db, "like", arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, foldedLike,
                                nullptr, nullptr);
    sqlite3_create_collation_v2(m_db, "anycase", SQLITE_UTF8, nullptr, anyCase, nullptr);
    static std::atomic<quint64> opened{0};
    m_serial = ++opened;
}

Connection::~Connection() {
    m_prepared.clear();
    sqlite3_close_v2(m_db);
}

Statement& Connection::prepared(const QString& sql) {
    auto found = m_prepared.find(sql);
    if (found == m_prepared.end())
        found = m_prepared.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    return *found->second;
}

void Connection::fail(const Error& error) {
    // Inside a guard, yet no transaction open: the database rolled it all back after this error.
    if (m_transactions > 0 && !m_undoneBy && sqlite3_get_autocommit(m_db))
        m_undoneBy = error;
    throw error;
}

void Connection::checkNotUndone() const {
    if (m_undoneBy)
        throw *m_undoneBy;
}

void Connection::exec(const QString& sql) {
    checkNotUndone();
    if (injectFailure(sql))
        throw Error(SQLITE_IOERR, QStringLiteral("disk I/O error"), sql);
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : lastMessage(m_db, code);
        sqlite3_free(message);
        fail(Error(code, text, sql));
    }
}

qint64 Connection::changes() const {
    return sqlite3_changes64(m_db);
}

Statement::Statement(Connection& connection, const QString& sql) : m_connection(connection), m_sql(sql) {
    const void* tail = nullptr;
    const int code =
        sqlite3_prepare16_v2(connection.handle(), sql.utf16(), int(sql.size() * sizeof(char16_t)), &m_stmt, &tail);
    if (code != SQLITE_OK)
        fail(code);
    if (!m_stmt)
        throw Error(SQLITE_MISUSE, QStringLiteral("empty statement"), sql);
    const auto* rest = static_cast<const char16_t*>(tail);
    const auto* end = reinterpret_cast<const char16_t*>(sql.utf16()) + sql.size();
    if (!QStringView(rest, end).trimmed().isEmpty())
        throw Error(SQLITE_MISUSE, QStringLiteral("more than one statement"), sql);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

void Statement::fail(int code) const {
    m_connection.fail(Error(code, lastMessage(m_connection.handle(), code), m_sql));
}

void Statement::bind(const Values& values) {
    sqlite3_reset(m_stmt);
    m_started = false;
    const int expected = sqlite3_bind_parameter_count(m_stmt);
    if (expected != values.size())
        throw Error(SQLITE_RANGE,
                    QStringLiteral("statement takes %1 values, %2 given").arg(expected).arg(values.size()), m_sql);
    for (int i = 0; i < values.size(); ++i) {
        const int index = i + 1;
        int code = SQLITE_OK;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    code = sqlite3_bind_null(m_stmt, index);
                else if constexpr (std::is_same_v<T, qint64>)
                    code = sqlite3_bind_int64(m_stmt, index, v);
                else if constexpr (std::is_same_v<T, double>)
                    code = sqlite3_bind_double(m_stmt, index, v);
                else
                    code = sqlite3_bind_text16(m_stmt, index, v.utf16(), int(v.size() * sizeof(char16_t)),
                                               SQLITE_TRANSIENT);
            },
            values[i].get());
        if (code != SQLITE_OK)
            fail(code);
    }
}

bool Statement::step() {
    if (!m_started) {
        m_connection.checkNotUndone();
        m_started = true;
        if (m_connection.injectFailure(m_sql))
            throw Error(SQLITE_IOERR, QStringLiteral("disk I/O error"), m_sql);
    }
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // The statement's own error code and text; reset so that a later use starts clean.
    const QString message = lastMessage(m_connection.handle(), code);
    sqlite3_reset(m_stmt);
    m_connection.fail(Error(code, message, m_sql));
}

void Statement::run(const Values& values) {
    bind(values);
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_started = false;
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const {
    const void* name = sqlite3_column_name16(m_stmt, column);
    return name ? QString::fromUtf16(static_cast<const char16_t*>(name)) : QString();
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const {
    const void* value = sqlite3_column_text16(m_stmt, column);
    if (!value)
        return QString();
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return QString::fromUtf16(static_cast<const char16_t*>(value), bytes / qsizetype(sizeof(char16_t)));
}

namespace {
std::atomic<quint64> savepoints{0};
}

Transaction::Transaction(Connection& connection)
    : m_connection(connection), m_name(QStringLiteral("save%1").arg(++savepoints)) {
    m_connection.exec(QStringLiteral("SAVEPOINT ") + m_name);
    ++m_connection.m_transactions;
}

Transaction::~Transaction() {
    const bool undone = m_connection.m_undoneBy.has_value();
    // The outermost guard closes what the database undid: the next transaction starts clean.
    if (--m_connection.m_transactions == 0)
        m_connection.m_undoneBy.reset();
    // Nothing is left to undo once committed, or once the database rolled the whole transaction back.
    if (!m_open || undone)
        return;
    const QByteArray undo = QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(m_name).toUtf8();
    sqlite3_exec(m_connection.handle(), undo.constData(), nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    m_connection.exec(QStringLiteral("RELEASE ") + m_name);
    m_open = false;
}

} // namespace db
