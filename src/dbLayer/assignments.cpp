#include "dbLayer/assignments.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

// Every column that a save of the form writes, but the key and the markers.
Fields fieldsOf(const records::Assignment& a) {
    return {{QStringLiteral("Completed"), a.completed},
            {QStringLiteral("Duration"), a.duration},
            {QStringLiteral("EmployeeID"), a.employeeId},
            {QStringLiteral("Jobdate"), a.jobDate},
            {QStringLiteral("Note"), a.note},
            {QStringLiteral("Reference"), a.reference},
            {QStringLiteral("ServCardID"), a.key.job.value},
            {QStringLiteral("Stage"), a.stage},
            {QStringLiteral("Stageseq"), a.key.stage.value},
            {QStringLiteral("Varno"), a.varNo},
            {QStringLiteral("Varseq"), a.key.variation.value},
            {QStringLiteral("acknowledg"), a.acknowledged},
            {QStringLiteral("statuscode"), a.statusCode},
            {QStringLiteral("[type]"), a.type}};
}

} // namespace

core::Rows Assignments::AssignmentRetrieve(qint64 seq) {
    return m_runner.getData(QStringLiteral("select * from Assignment where seq = ?"), {seq});
}

core::Rows Assignments::AssignmentRetrieveAll(const records::JobKey& key) {
    return m_runner.getData(
        QStringLiteral("select * from Assignment where ServCardID = ? and Stageseq = ? and Varseq = ? and ") +
            notDeleted(),
        {key.job.value, key.stage.value, key.variation.value});
}

db::Status Assignments::AssignmentInsert(const records::Assignment& assignment) {
    // Who assigned, completed and acknowledged it, and whether it is the primary one, are set once when
    // the row is made; a later save of the form leaves them as stored.
    Fields fields = fieldsOf(assignment);
    fields.append({{QStringLiteral("Asgby"), assignment.asgby},
                   {QStringLiteral("Compby"), assignment.compby},
                   {QStringLiteral("ackby"), assignment.ackby},
                   {QStringLiteral("[primary]"), assignment.primary}});
    return m_runner.write(
        [&] { m_runner.insertAdded(QStringLiteral("Assignment"), fields, assignment.seq, Runner::Count::Next); });
}

db::Status Assignments::AssignmentUpdate(const records::Assignment& assignment) {
    return m_runner.updateBySeq(QStringLiteral("Assignment"), fieldsOf(assignment), assignment.seq);
}

} // namespace dbLayer
