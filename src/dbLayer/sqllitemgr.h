#pragma once

#include "core/row.h"
#include "dbLayer/captions.h"
#include "dbLayer/employees.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqlite.h"

#include <QStringList>

#include <memory>

namespace platform {
struct Paths;
}

// The local database PDA_DB.db: the device's copy of the job and reference data, for offline work.
class SqlliteMgr {
public:
    struct Opened {
        std::unique_ptr<SqlliteMgr> manager; // null when the database cannot be used
        QString error;                       // why, for the user
    };

    // Places the working copy in the storage folder (from the install folder's template when there
    // is none), opens it and brings its schema up to date. A file that will not open as a database
    // is reported and left exactly as it is: it is never replaced or recreated.
    static Opened open(const platform::Paths& paths);

    ~SqlliteMgr();
    SqlliteMgr(const SqlliteMgr&) = delete;
    SqlliteMgr& operator=(const SqlliteMgr&) = delete;

    // The three statement runners (see dbLayer::Runner): reads throw db::Error, writes report.
    core::Rows getData(const QString& sql, const db::Values& values = {}) { return m_runner.getData(sql, values); }
    QString getData1(const QString& sql, const db::Values& values = {}) { return m_runner.getData1(sql, values); }
    db::Status QOR_Insert_Query(const QString& sql, const db::Values& values = {}) {
        return m_runner.QOR_Insert_Query(sql, values);
    }
    qint64 getNextID(QStringView table) { return m_runner.getNextID(table); }

    // Appends a synchronisation stamp ("SupportFiles" or "Synchronize") to tblRefreshDate.
    db::Status insertLastSync(const QString& name, const QString& value);

    // The eleven tables whose rows carry the write counter, in upload order.
    static const QStringList& dbTables_sequence();

    // Upgrade additions that the database refused at opening; empty when the schema is complete.
    const QStringList& upgradeFailures() const { return m_upgradeFailures; }

    dbLayer::Runner& runner() { return m_runner; }
    db::Connection& connection() { return *m_connection; }

    dbLayer::Captions& captions() { return m_captions; }
    dbLayer::Employees& employees() { return m_employees; }

private:
    explicit SqlliteMgr(std::unique_ptr<db::Connection> connection);

    std::unique_ptr<db::Connection> m_connection;
    dbLayer::Runner m_runner;
    QStringList m_upgradeFailures;
    dbLayer::Captions m_captions;
    dbLayer::Employees m_employees;
};
