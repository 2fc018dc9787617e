// The completion of a job, stage or variation: the server marks it with the company's completed status and
// the time the technician completed it.

#include "database.h"
#include "operation.h"
#include "sessions.h"

namespace demo {

namespace {

// The comma is there even without a message, so success reads "true," and a failure reads "false,"
// followed by the reason.
Answer verdict(bool ok, const QString& message = {}) {
    return {(ok ? QStringLiteral("true,") : QStringLiteral("false,")) + message, {}, false};
}

// The status a completed record takes: the login configuration's, for the caller's role.
QString completedStatus(Call& call) {
    // The row with the empty role is the default, and a row for the caller's role overrides it.
    // The default row must exist for the override to be found, because the join starts from it;
    // otherwise the status is "COMPLETE".
    Table found;
    call.db.query(QStringLiteral("SELECT coalesce(r.value, s.value) FROM LoginSetting s LEFT JOIN LoginSetting r ON "
                                 "r.name = s.name AND r.role = ? WHERE s.role = '' AND s.name = 'CompletedStatus'"),
                  {call.session ? call.session->role : QString()}, found);
    return found.rows.empty() || found.rows[0][0].text.isEmpty() ? QStringLiteral("COMPLETE") : found.rows[0][0].text;
}

// Marks the most specific record named: the variation if its number is not 0, else the stage, else
// the job itself.
Answer jobComplete(Call& call) {
    const qlonglong job = call.value("nServCardID").toLongLong();
    const qlonglong stage = call.value("nStageSeq").toLongLong();
    const qlonglong variation = call.value("nVarSeq").toLongLong();
    const QString at = call.value("cDateTime").trimmed();
    if (job == 0 || at.isEmpty())
        return verdict(false, QStringLiteral("Job number and completion time are required"));
    QString sql;
    qlonglong key = job;
    if (variation != 0) {
        // The job number is part of the condition, so a variation or stage that belongs to another
        // job matches no row and is answered with "false,".
        sql = QStringLiteral("UPDATE Variatio SET Status = ?, datecomp = ? WHERE VarSeq = ? AND ServCardID = ?");
        key = variation;
    } else if (stage != 0) {
        sql = QStringLiteral("UPDATE Stages SET Status = ?, datecomp = ? WHERE StageSeq = ? AND ServCardID = ?");
        key = stage;
    } else {
        // The closing "? = ?" is bound to 1 and 1 and is always true. This statement therefore
        // takes five values and the two above take four, which the list below has to follow.
        sql = QStringLiteral("UPDATE ServCard SET StatusCode = ?, datecomp = ? WHERE ServCardID = ? AND ? = ?");
    }
    const QVariantList values = variation != 0 || stage != 0 ? QVariantList{completedStatus(call), at, key, job}
                                                             : QVariantList{completedStatus(call), at, job, 1, 1};
    Table changed;
    // An UPDATE that matches no row still succeeds, so changes() tells whether the record exists.
    // It reports on the latest write of this connection, and no other write may come between the
    // two statements.
    if (!call.db.run(sql, values) || !call.db.query(QStringLiteral("SELECT changes()"), {}, changed) ||
        changed.rows.empty() || changed.rows[0][0].text == QLatin1String("0"))
        return verdict(false, QStringLiteral("Job %1 could not be completed").arg(job));
    return verdict(true);
}

} // namespace

std::vector<Operation> completionOperations() {
    using T = ParamType;
    return {
        {"JobComplete",
         {{"nServCardID", T::Int}, {"nStageSeq", T::Int}, {"nVarSeq", T::Int}, {"cDateTime"}},
         jobComplete},
    };
}

} // namespace demo
