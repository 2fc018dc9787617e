#pragma once

#include "core/clock.h"
#include "dbLayer/sqllitemgr.h"
#include "platform/paths.h"
#include "support/tempstorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dbtest {

// The real template database, as the build made it.
QString templatePath();

// Fresh folders whose install folder holds the real template.
struct Folders {
    testsupport::TempStorage temp;
    platform::Paths paths;

    Folders();
    QString database() const { return paths.inStorage(QStringLiteral("PDA_DB.db")); }
};

// A test with its own working copy of the template, opened.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;

    SqlliteMgr& db() { return *m_db; }
    // Closes the database and opens it again, as the client does at each login.
    void reopen();

    // Runs a statement that the test needs; fails the test when the database refuses it.
    void exec(const QString& sql, const db::Values& values = {});
    // Adds a row of fixture data.
    void put(const QString& table, const dbLayer::Fields& fields);
    // The one value of a query, "" without rows.
    QString value(const QString& sql, const db::Values& values = {});
    int count(const QString& table, const QString& where = {}, const db::Values& values = {});
    // Every row of a table, in stored order, as text: what a test compares before and after a write.
    QString dump(const QStringList& tables);

    // Runs the write once failing nothing, to count its statements, then again on fresh copies failing
    // each statement in turn; every failed run must report the failure and leave the tables exactly as
    // they were. prepare sets up the rows the write works on.
    void expectAllOrNothing(const std::function<void()>& prepare, const std::function<db::Status()>& write,
                            const QStringList& tables);

    Folders m_folders;
    // 5 March 2024, 9:07:45 on the device's clock.
    core::ManualClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 45))};
    std::unique_ptr<SqlliteMgr> m_db;
};

// Fails the n-th statement (counting from 1) run through the connection; 0 fails none.
// Returns how many statements ran.
class FailAt {
public:
    FailAt(db::Connection& connection, int n);
    ~FailAt();
    int seen() const { return *m_seen; }

private:
    db::Connection& m_connection;
    std::shared_ptr<int> m_seen;
};

} // namespace dbtest
