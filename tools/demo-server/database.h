#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace demo {

// The rows of one query: column names as the statement gives them, values as text (empty for NULL) together
// with whether each was NULL.
struct Table {
    QStringList columns;
    QStringList declaredTypes; // the schema type of each column, "" for an expression
    struct Cell {
        QString text;
        bool null = false;
        bool real = false; // a floating-point value, written out without an exponent
    };
    std::vector<std::vector<Cell>> rows;

    QString value(int row, const QString& column) const;
};

// The server's SQLite file: one connection, owned here. Values are always bound, never spliced into text.
class Database {
public:
    // Opens or creates the file; nullptr and a message when it cannot be opened.
    static std::unique_ptr<Database> open(const QString& path, QString* error);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }

    // Runs a script of statements without parameters (schema, pragmas).
    bool script(const char* sql, QString* error = nullptr);
    // One statement with bound values; false and the error text when it fails.
    bool run(const QString& sql, const QVariantList& values = {}, QString* error = nullptr);
    // One query with bound values.
    bool query(const QString& sql, const QVariantList& values, Table& out, QString* error = nullptr);
    // The first column of the first row, or an empty text.
    QString scalar(const QString& sql, const QVariantList& values = {});

    bool begin();
    bool commit();
    void rollback();

    QString lastError() const;

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    sqlite3* m_db;
};

// A prepared statement, finalised with the object.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // Text after the first statement that is not blank or ";": a second statement.
    bool hasTrailingText() const { return m_trailing; }
    bool readOnly() const;
    bool bind(const QVariantList& values);
    // Steps through every row into the table; false on an error.
    bool fetch(Table& out);
    // Runs it to the end, ignoring rows.
    bool execute();
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_trailing = false;
};

} // namespace demo
