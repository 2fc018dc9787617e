#pragma once

#include "core/row.h"
#include "dbLayer/assignments.h"
#include "dbLayer/captions.h"
#include "dbLayer/checklists.h"
#include "dbLayer/customers.h"
#include "dbLayer/documents.h"
#include "dbLayer/employees.h"
#include "dbLayer/equipment.h"
#include "dbLayer/jobcentre.h"
#include "dbLayer/jobs.h"
#include "dbLayer/jobstatus.h"
#include "dbLayer/labour.h"
#include "dbLayer/partlines.h"
#include "dbLayer/payments.h"
#include "dbLayer/pricing.h"
#include "dbLayer/products.h"
#include "dbLayer/quicktimes.h"
#include "dbLayer/removal.h"
#include "dbLayer/runner.h"
#include "dbLayer/signatures.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/tasks.h"
#include "dbLayer/timeentries.h"

#include <QStringList>

#include <memory>

namespace core {
class Clock;
}
namespace platform {
struct Paths;
}

// The local database PDA_DB.db: the device's copy of the job and reference data, for offline work.
// It owns the connection and one object per topic; what a login shares (the user, the
// configuration's values, the open job) is passed to the topics' operations by their callers.
class SqlliteMgr {
public:
    struct Opened {
        std::unique_ptr<SqlliteMgr> manager; // null when the database cannot be used
        QString error;                       // why, for the user
    };

    // Places the working copy in the storage folder (from the install folder's template when there
    // is none), opens it and brings its schema up to date. A file that will not open as a database
    // is reported and left exactly as it is: it is never replaced or recreated.
    // Stamps that the writers take (change dates, signature times, today's date) come from the clock.
    static Opened open(const platform::Paths& paths, const core::Clock& clock);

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
    dbLayer::JobCentre& jobCentre() { return m_jobCentre; }
    dbLayer::Jobs& jobs() { return m_jobs; }
    dbLayer::Assignments& assignments() { return m_assignments; }
    dbLayer::Tasks& tasks() { return m_tasks; }
    dbLayer::TimeEntries& timeEntries() { return m_timeEntries; }
    dbLayer::PartLines& partLines() { return m_partLines; }
    dbLayer::Equipment& equipment() { return m_equipment; }
    dbLayer::Payments& payments() { return m_payments; }
    dbLayer::Removal& removal() { return m_removal; }
    dbLayer::Customers& customers() { return m_customers; }
    dbLayer::Products& products() { return m_products; }
    dbLayer::Pricing& pricing() { return m_pricing; }
    dbLayer::Labour& labour() { return m_labour; }
    dbLayer::QuickTimes& quickTimes() { return m_quickTimes; }
    dbLayer::Checklists& checklists() { return m_checklists; }
    dbLayer::JobStatus& jobStatus() { return m_jobStatus; }
    dbLayer::Signatures& signatures() { return m_signatures; }
    dbLayer::Documents& documents() { return m_documents; }

private:
    SqlliteMgr(std::unique_ptr<db::Connection> connection, const core::Clock& clock);

    std::unique_ptr<db::Connection> m_connection;
    dbLayer::Runner m_runner;
    QStringList m_upgradeFailures;
    dbLayer::Captions m_captions;
    dbLayer::Employees m_employees;
    dbLayer::JobCentre m_jobCentre;
    dbLayer::Jobs m_jobs;
    dbLayer::Assignments m_assignments;
    dbLayer::Tasks m_tasks;
    dbLayer::TimeEntries m_timeEntries;
    dbLayer::PartLines m_partLines;
    dbLayer::Equipment m_equipment;
    dbLayer::Payments m_payments;
    dbLayer::Removal m_removal;
    dbLayer::Customers m_customers;
    dbLayer::Products m_products;
    dbLayer::Pricing m_pricing;
    dbLayer::Labour m_labour;
    dbLayer::QuickTimes m_quickTimes;
    dbLayer::Checklists m_checklists;
    dbLayer::JobStatus m_jobStatus;
    dbLayer::Signatures m_signatures;
    dbLayer::Documents m_documents;
};
