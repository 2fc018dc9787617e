#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

// A thin layer over SQLite's C API: a connection, a prepared statement with bound values and a
// transaction guard. Every failure is thrown as db::Error; nothing here logs or swallows one.
namespace db {

class Statement;

class Error : public std::runtime_error {
public:
    Error(int code, const QString& message, const QString& statement = {});
    int code() const { return m_code; }
    // The database's own text, as a user may be shown it.
    const QString& message() const { return m_message; }
    // The statement text with its placeholders; never the bound values.
    const QString& statement() const { return m_statement; }

private:
    int m_code;
    QString m_message;
    QString m_statement;
};

// One value bound to a placeholder: NULL, an integer, a real or a text.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(const QString& text) : m_value(text) {}
    Value(const char* text) : m_value(QString::fromUtf8(text)) {}
    Value(int number) : m_value(qint64(number)) {}
    Value(qint64 number) : m_value(number) {}
    Value(double number) : m_value(number) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    const std::variant<std::monostate, qint64, double, QString>& get() const { return m_value; }

private:
    std::variant<std::monostate, qint64, double, QString> m_value;
};

using Values = QList<Value>;

// The outcome of a write: done, or the database's reason for refusing it.
struct [[nodiscard]] Status {
    QString error;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    static Status done() { return {}; }
    static Status failed(const QString& why);
};

class Connection {
public:
    // Opens an existing database file for reading and writing; a missing file is an error, never a
    // new empty database.
    explicit Connection(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs statements that take no values (pragmas, schema changes).
    void exec(const QString& sql);
    qint64 changes() const;
    sqlite3* handle() const { return m_db; }
    // Tells this connection from every other that the process has opened.
    quint64 serial() const { return m_serial; }
    // A statement that is run again and again, prepared once and kept as long as the connection. It is
    // bound afresh at each use, and reset() after a read, so that it holds nothing between uses.
    Statement& prepared(const QString& sql);

    // For tests that fail each access of a writer in turn: asked before every statement runs, a
    // true answer makes that statement fail as the database would.
    void setFailureInjector(std::function<bool(const QString& sql)> injector) { m_injector = std::move(injector); }
    bool injectFailure(const QString& sql) const { return m_injector && m_injector(sql); }

    // Throws a failure of this connection. One that made the database undo the whole transaction
    // (a full disk, say) is kept as the transaction's first error: from then on every statement and
    // the transaction's end fail with it, so that nothing runs outside the transaction and the user
    // is told the first reason, not a failure of the undo that followed.
    [[noreturn]] void fail(const Error& error);
    // The first error of a transaction that the database has undone, while its guards are still open.
    const std::optional<Error>& undoneBy() const { return m_undoneBy; }
    // Before a statement runs: inside an undone transaction, its first error again.
    void checkNotUndone() const;

private:
    friend class Transaction;

    sqlite3* m_db = nullptr;
    int m_transactions = 0; // guards open
    std::optional<Error> m_undoneBy;
    quint64 m_serial = 0;
    std::function<bool(const QString&)> m_injector;
    std::map<QString, std::unique_ptr<Statement>> m_prepared;
};

class Statement {
public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to the placeholders in their order; their count must match.
    void bind(const Values& values);
    // Runs one step: true while a row is ready, false once the statement is done.
    bool step();
    // Runs to the end, for statements that write.
    void run(const Values& values = {});
    // Ends a use: releases what a read holds, so that the statement can be bound again.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    // The value as text; NULL gives "".
    QString text(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    Connection& m_connection;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    bool m_started = false;
};

// All or nothing: what runs between construction and commit() is undone unless commit() succeeds.
// Guards nest, so a writer that uses one may be called inside another's.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    QString m_name;
    bool m_open = true;
};

} // namespace db
