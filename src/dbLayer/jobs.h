#pragma once

#include "core/row.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqlite.h"
#include "records/jobheader.h"
#include "records/jobkey.h"

namespace core {
class Clock;
}

namespace dbLayer {

// The job, stage and variation rows of the job header: their reads, the offline Add of a job and
// the saves of the Customer, Job, Work Performed and invoice panels.
class Jobs {
public:
    Jobs(Runner& runner, const core::Clock& clock) : m_runner(runner), m_clock(clock) {}

    // The header row of the open record: the job with its customer's address, or a stage or
    // variation presented under the job's column names with the job's customer, site and invoice
    // fields around it. No row when the record is missing. Throw db::Error.
    core::Rows ServCardRetrieve(records::JobId job);
    core::Rows ServCardRetrieveStage(records::JobId job, records::StageSeq stage);
    core::Rows ServCardRetrieveVar(records::JobId job, records::VarSeq variation);
    // The one of the three that the key names: variation, else stage, else job.
    core::Rows header(const records::JobKey& key);

    struct NewJob {
        db::Status status;
        qint64 id = 0;
    };
    // A job (quote "false") or quote ("true") made on the device, with the next device id as its
    // number and the tax rate of the configuration's default tax code.
    NewJob ServCardInsert(const QString& employeeId, const QString& quote, const QString& minCharge,
                          const QString& jobdate1, const QString& defTaxCode);

    db::Status ServCardUpdateCustomer(records::JobId job, const records::JobCustomer& customer);
    db::Status ServCardUpdateSite(records::JobId job, const records::JobSite& site);
    // appendToWorkPerformed: the configuration's AppendToWorkPerformed is "true" (any case); the
    // server's service request text is then kept and the new one goes beside it.
    db::Status ServCardUpdateLogging(records::JobId job, const records::JobLogging& logging,
                                     bool appendToWorkPerformed);
    db::Status ServCardUpdateLoggingStage(records::StageSeq stage, const records::JobLogging& logging);
    db::Status ServCardUpdateLoggingVar(records::VarSeq variation, const records::JobLogging& logging);
    // commencedStatus: the configuration's commenced_status, set when the job is ticked commenced.
    db::Status ServCardUpdateJobDetails(records::JobId job, const records::JobWork& work,
                                        const QString& commencedStatus, bool appendToWorkPerformed);
    db::Status ServCardUpdateJobDetailsStage(records::StageSeq stage, const records::JobWork& work);
    db::Status ServCardUpdateJobDetailsVar(records::VarSeq variation, const records::JobWork& work);
    db::Status ServCardUpdateInvoice(records::JobId job, const records::JobInvoice& invoice);

    // The smallest job number: after an offline Add, the new job's. "" without jobs.
    QString getservcardID();

private:
    core::Rows subRecordHeader(const QString& table, const QString& keyColumn, const QString& varNo, qint64 job,
                               qint64 key);
    db::Status updateSubRecord(const QString& table, const QString& keyColumn, qint64 key, const Fields& fields);
    QString now() const;

    Runner& m_runner;
    const core::Clock& m_clock;
};

} // namespace dbLayer
