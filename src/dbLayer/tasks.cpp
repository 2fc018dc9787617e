/*
 * Reads, adds and updates rows of the Daily table, each found by its seq. Insert and update share
 * one column mapping and leave the SQL to the runner.
 */
#include "dbLayer/tasks.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

// The seq is left out because both writers pass it separately. A column added here reaches insert
// and update alike.
Fields fieldsOf(const records::Task& t) {
    return {{QStringLiteral("Completed"), t.completed},
            {QStringLiteral("Subject"), t.subject},
            {QStringLiteral("Due"), t.due},
            {QStringLiteral("stageseq"), t.key.stage.value},
            {QStringLiteral("varseq"), t.key.variation.value},
            {QStringLiteral("comments"), t.comments},
            {QStringLiteral("employeeid"), t.employeeId},
            {QStringLiteral("priority"), t.priority},
            {QStringLiteral("servcardid"), t.key.job.value}};
}

} // namespace

core::Rows Tasks::TaskRetrieve(qint64 seq) {
    return m_runner.getData(QStringLiteral("select * from Daily where seq = ?"), {seq});
}

db::Status Tasks::TaskInsert(const records::Task& task) {
    return m_runner.write(
        [&] { m_runner.insertAdded(QStringLiteral("Daily"), fieldsOf(task), task.seq, Runner::Count::Zero); });
}

// Writes all nine mapped columns, so the caller must pass a complete task: a field left empty
// replaces the stored value.
db::Status Tasks::TaskUpdate(const records::Task& task) {
    return m_runner.updateBySeq(QStringLiteral("Daily"), fieldsOf(task), task.seq);
}

} // namespace dbLayer
