#pragma once

#include "core/amounts.h"

#include <cmath>

#include "core/row.h"
#include "dbLayer/sqlite.h"

#include <QHash>
#include <QLoggingCategory>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcDb)

namespace dbLayer {

// A column of a fixed list with the value a writer gives it.
struct Field {
    QString column;
    db::Value value;
};
using Fields = QList<Field>;

// The statement runners that every local read and write goes through. Values typed by the user
// are always bound; table and column names in a statement come only from fixed lists.
// Reads throw db::Error; writes tell their caller whether the database took them.
class Runner {
public:
    explicit Runner(db::Connection& connection) : m_connection(connection) {}

    // The rows of one statement, column names in lower case as the statement names them (its alias,
    // else the column), NULL as "". A name that occurs twice keeps the later column's value.
    core::Rows getData(const QString& sql, const db::Values& values = {});
    // The values of all columns of the last row joined without separator; "" without rows.
    QString getData1(const QString& sql, const db::Values& values = {});
    // Runs one writing statement; on refusal the reason is logged and returned.
    db::Status QOR_Insert_Query(const QString& sql, const db::Values& values = {});

    // Runs one writing statement and throws when it is refused: for the bodies given to write().
    void exec(const QString& sql, const db::Values& values = {});
    // Insert and update of one table from a writer's fixed column list; they throw, for write().
    void insert(const QString& table, const Fields& fields);
    void update(const QString& table, const Fields& fields, const QString& where, const db::Values& whereValues);
    // A row made on the device under the seq its caller took: marked "add", and given the next write
    // count (or 0 for tables that do not count). Throws, for write().
    enum class Count { Next, Zero };
    void insertAdded(const QString& table, Fields fields, qint64 seq, Count count,
                     const QString& markerColumn = QStringLiteral("userAction"));
    // A saved edit of the row with that seq, marked by its key; one write.
    db::Status updateBySeq(const QString& table, Fields fields, qint64 seq,
                           const QString& markerColumn = QStringLiteral("userAction"));
    // Rows changed by the last write.
    qint64 changes() const { return m_connection.changes(); }

    // Runs the body as one transaction: all of its statements take effect, or none.
    template <class Body> db::Status write(Body&& body) {
        try {
            db::Transaction transaction(m_connection);
            body();
            transaction.commit();
            return db::Status::done();
        } catch (const db::Error& error) {
            return refused(error);
        }
    }
    db::Status refused(const db::Error& error) const;
    // Inside a write(): a step that reported a refusal undoes the whole write.
    static void require(const db::Status& status);

    // The id for a row made on the device: min(0, smallest id of the table) - 1, so that the
    // server's rows, whose ids are positive, are never mistaken for the device's. Tables outside
    // the known list give -1.
    qint64 getNextID(QStringView table);

    // The write counter that marks rows made since this database was opened; starts at 0.
    int nextChanged() { return ++m_changed; }

    db::Connection& connection() { return m_connection; }

private:
    db::Statement& prepared(const QString& sql);

    db::Connection& m_connection;
    QHash<QString, std::shared_ptr<db::Statement>> m_statements;
    int m_changed = 0;
};

// The "not deleted on the device" condition of every reader, for a table alias ("" for none).
QString notDeleted(const QString& alias = {});

// A computed number as stored text: the client's one helper, without exponent or binary noise; a
// result that is not a number is stored as 0.
inline QString numberText(double value) {
    return std::isfinite(value) ? core::numberText(value) : QStringLiteral("0");
}

// A row marker for a record's own key: a server row (key above 0) is marked "update", a row made
// on the device stays "add".
QString markerFor(qint64 key);

} // namespace dbLayer
