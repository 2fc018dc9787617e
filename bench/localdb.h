#pragma once

#include "core/clock.h"
#include "dbLayer/sqllitemgr.h"

#include <QTemporaryDir>

#include <memory>

namespace bench {

// A working copy of the client's template database in a folder of its own, opened as a login opens
// it, for the bench to fill.
class LocalDb {
public:
    LocalDb();
    bool ok() const { return m_db != nullptr; }
    SqlliteMgr& db() { return *m_db; }
    db::Connection& connection() { return m_db->connection(); }

    // Inserts rows into a table with one prepared statement inside one transaction; row(i) gives
    // the values of the i-th row in the order of the columns.
    void fill(const QString& table, const QStringList& columns, int count, const std::function<db::Values(int)>& row);

private:
    QTemporaryDir m_dir;
    core::ManualClock m_clock{QDateTime(QDate(2025, 3, 5), QTime(9, 0))};
    std::unique_ptr<SqlliteMgr> m_db;
};

} // namespace bench
