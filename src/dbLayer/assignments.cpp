#include "dbLayer/assignments.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

// Every column that a save writes, but the key and the markers.
Fields fieldsOf(const records::Assignment& a) {
    return {{QStringLiteral("Asgby"), a.asgby},
            {QStringLiteral("Compby"), a.compby},
            {QStringLiteral("Completed"), a.completed},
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
            {QStringLiteral("ackby"), a.ackby},
            {QStringLiteral("acknowledg"), a.acknowledged},
            {QStringLiteral("[primary]"), a.primary},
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
    return m_runner.write([&] {
        m_runner.insertAdded(QStringLiteral("Assignment"), fieldsOf(assignment), assignment.seq, Runner::Count::Next);
    });
}

db::Status Assignments::AssignmentUpdate(const records::Assignment& assignment) {
    return m_runner.updateBySeq(QStringLiteral("Assignment"), fieldsOf(assignment), assignment.seq);
}

} // namespace dbLayer
