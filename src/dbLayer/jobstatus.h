#pragma once

#include "dbLayer/sqlite.h"
#include "records/jobkey.h"

namespace dbLayer {

class Runner;

// The status words and flags of the login configuration that acceptance, rejection and completion
// write offline.
struct StatusRules {
    QString openStatus;
    QString rejectedStatus;
    QString completedStatus;
    bool setCommTimeToAccepted = false; // SetCommTimeToAccepted is "true" (any case)
    bool setCompletionDate = false;     // SetCompletionDate is "true" (any case)
};

// Accepting, rejecting and completing the open job, stage or variation on the device, marked for
// upload. Each acts on the variation when one is given, else the stage, else the job; each is one
// write, all or nothing.
class JobStatus {
public:
    explicit JobStatus(Runner& runner) : m_runner(runner) {}

    db::Status AcceptJob(const records::JobKey& key, const QString& acceptedAt, const StatusRules& rules);
    db::Status RejectJob(const records::JobKey& key, const StatusRules& rules);
    db::Status completeJob(const records::JobKey& key, const QString& completedAt, const StatusRules& rules);

private:
    void ChangeStatus(const records::JobKey& key, const QString& status);

    Runner& m_runner;
};

} // namespace dbLayer
