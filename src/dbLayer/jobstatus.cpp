/*
 * Writes acceptance, rejection and completion to the one row that a job key names. targetOf turns
 * the key into a table, key column, key value and status column, and markerOf supplies the
 * userAction field that goes into the same update. The column names are constants put into the
 * condition text, while the key's number is bound as a parameter. The updates run inside
 * m_runner.write, whose status is handed back to the caller.
 */
#include "dbLayer/jobstatus.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

struct Target {
    QString table;
    QString key;
    qint64 value;
    QString status;
};

// The status column depends on the level: StatusCode on ServCard, Status on Stages and Variatio.
// The job case leaves the switch for the return at the end, so each path returns a target.
Target targetOf(const records::JobKey& key) {
    switch (key.level()) {
    case records::JobKey::Level::Variation:
        return {QStringLiteral("Variatio"), QStringLiteral("VarSeq"), key.variation.value, QStringLiteral("Status")};
    case records::JobKey::Level::Stage:
        return {QStringLiteral("Stages"), QStringLiteral("StageSeq"), key.stage.value, QStringLiteral("Status")};
    case records::JobKey::Level::Job:
        break;
    }
    return {QStringLiteral("ServCard"), QStringLiteral("servcardid"), key.job.value, QStringLiteral("StatusCode")};
}

// The job's number decides the marker, also on its stages and variations.
Field markerOf(const records::JobKey& key) {
    return {QStringLiteral("userAction"), markerFor(key.job.value)};
}

} // namespace

// Starts no write of its own; AcceptJob and RejectJob call it from inside theirs.
void JobStatus::ChangeStatus(const records::JobKey& key, const QString& status) {
    const Target target = targetOf(key);
    m_runner.update(target.table, {{target.status, status}, markerOf(key)}, target.key + QStringLiteral(" = ?"),
                    {target.value});
}

db::Status JobStatus::AcceptJob(const records::JobKey& key, const QString& acceptedAt, const StatusRules& rules) {
    return m_runner.write([&] {
        // Without a configured open status the row keeps the status it has, and acceptance still
        // sets the marker and Accepted below.
        if (!rules.openStatus.isEmpty())
            ChangeStatus(key, rules.openStatus);
        const Target target = targetOf(key);
        Fields fields{markerOf(key), {QStringLiteral("Accepted"), "true"}};
        const bool job = key.level() == records::JobKey::Level::Job;
        // The column commenced differs by level: on a job it is the flag 1 with the time in
        // commtime, on a stage or variation it holds the acceptance time itself.
        if (rules.setCommTimeToAccepted) {
            if (job)
                fields.append({{QStringLiteral("commenced"), 1}, {QStringLiteral("commtime"), acceptedAt}});
            else
                fields.append({QStringLiteral("commenced"), acceptedAt});
        }
        m_runner.update(target.table, fields, target.key + QStringLiteral(" = ?"), {target.value});
        // Accepting a stage or variation also flags its job as commenced, so the key must carry
        // the job's number at these levels too.
        if (!job && rules.setCommTimeToAccepted)
            m_runner.exec(QStringLiteral("update ServCard set commenced = 1 where servcardid = ?"), {key.job.value});
    });
}

db::Status JobStatus::RejectJob(const records::JobKey& key, const StatusRules& rules) {
    return m_runner.write([&] { ChangeStatus(key, rules.rejectedStatus); });
}

db::Status JobStatus::completeJob(const records::JobKey& key, const QString& completedAt, const StatusRules& rules) {
    const Target target = targetOf(key);
    Fields fields{markerOf(key), {target.status, rules.completedStatus}};
    if (rules.setCompletionDate) {
        const bool job = key.level() == records::JobKey::Level::Job;
        // The completion date joins the status in a single update; its column is DateComp on a job
        // and CompDate on a stage or variation.
        fields.append({job ? QStringLiteral("DateComp") : QStringLiteral("CompDate"), completedAt});
    }
    return m_runner.write(
        [&] { m_runner.update(target.table, fields, target.key + QStringLiteral(" = ?"), {target.value}); });
}

} // namespace dbLayer
