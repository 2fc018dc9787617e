/*
 * Opens the device's local database and builds the manager that holds one connection, one
 * statement runner on it and the topic objects that share that runner. Control enters through
 * open(), which places the file, connects, checks the content, sets the connection up and upgrades
 * the schema, in that order. The caller gets either a ready manager or an error text, so a
 * half-opened database never leaves open().
 */
#include "dbLayer/sqllitemgr.h"

#include "dbLayer/schema.h"
#include "platform/paths.h"

// Members are built in the order the header declares them, not the order written here: the runner
// needs the connection, and m_quickTimes takes m_labour and m_timeEntries, so those must stay
// declared before it.
SqlliteMgr::SqlliteMgr(std::unique_ptr<db::Connection> connection, const core::Clock& clock)
    : m_connection(std::move(connection)), m_runner(*m_connection), m_captions(m_runner), m_employees(m_runner),
      m_jobCentre(m_runner, clock), m_jobs(m_runner, clock), m_assignments(m_runner), m_tasks(m_runner),
      m_timeEntries(m_runner), m_partLines(m_runner), m_equipment(m_runner), m_payments(m_runner), m_removal(m_runner),
      m_customers(m_runner), m_products(m_runner), m_pricing(m_runner), m_labour(m_runner),
      m_quickTimes(m_runner, m_labour, m_timeEntries, clock), m_checklists(m_runner), m_jobStatus(m_runner),
      m_signatures(m_runner, clock), m_documents(m_runner) {
}

SqlliteMgr::~SqlliteMgr() = default;

SqlliteMgr::Opened SqlliteMgr::open(const platform::Paths& paths, const core::Clock& clock) {
    if (QString problem = dbLayer::placeWorkingCopy(paths); !problem.isEmpty())
        return {nullptr, problem};
    const QString file = paths.inStorage(QString::fromUtf16(dbLayer::kDatabaseName));
    try {
        auto connection = std::make_unique<db::Connection>(file);
        // Reading the schema tells a database from a damaged or foreign file, and the job table a
        // database of this client from an empty one.
        db::Statement jobs(*connection, QStringLiteral("select count(*) from sqlite_master where type = 'table' and "
                                                       "name = 'ServCard' collate nocase"));
        if (!jobs.step() || jobs.text(0) != u"1")
            return {nullptr, QStringLiteral("The local database %1 holds no jobs table").arg(file)};
        // A saved record must survive a power cut, and deleted rows must not linger in the file.
        connection->exec(QStringLiteral("PRAGMA synchronous = FULL; PRAGMA secure_delete = ON; "
                                        "PRAGMA cache_size = -16000; PRAGMA busy_timeout = 5000"));
        // The constructor is private, so std::make_unique cannot reach it. After the move the
        // manager owns the connection and the local pointer is null.
        std::unique_ptr<SqlliteMgr> manager(new SqlliteMgr(std::move(connection), clock));
        manager->m_upgradeFailures = dbLayer::upgradeSchema(manager->m_runner);
        return {std::move(manager), {}};
    } catch (const db::Error& error) {
        // A db::Error from any step above ends here, and the connection is released as the stack
        // unwinds.
        return {nullptr, QStringLiteral("The local database %1 cannot be opened: %2").arg(file, error.message())};
    }
}

db::Status SqlliteMgr::insertLastSync(const QString& name, const QString& value) {
    return m_runner.QOR_Insert_Query(
        QStringLiteral("insert into tblRefreshDate (TableName, RefreshDate) values (?, ?)"), {name, value});
}

const QStringList& SqlliteMgr::dbTables_sequence() {
    static const QStringList tables{
        QStringLiteral("ServCard"),    QStringLiteral("Stages"),    QStringLiteral("Variatio"),
        QStringLiteral("Time"),        QStringLiteral("SevDetl"),   QStringLiteral("SevItems"),
        QStringLiteral("Assignment"),  QStringLiteral("NextOrder"), QStringLiteral("SevChkList"),
        QStringLiteral("JobDocument"), QStringLiteral("Signature")};
    return tables;
}
