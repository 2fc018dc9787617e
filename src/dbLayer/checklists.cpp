/*
 * Reads, adds and answers the checklist rows in SevChkList, and counts what is missing before
 * completion. The public reads differ only in the join and condition they hand to read, and the
 * six add methods only in the arguments they hand to add. The level of a row is held in asgseq and
 * equipseq: both 0 means the job itself, otherwise the one that is set names the assignment or
 * equipment item. New rows start with the userAction "Add", which CheckListItemUpdate keeps when
 * an answer is saved.
 */
#include "dbLayer/checklists.h"

#include "dbLayer/runner.h"

namespace dbLayer {

// Builds the one query behind every checklist read: joins takes the place of %1 and conditions
// that of %2. The values are bound by position, so the three of the key come first and those for
// placeholders in conditions after them; a placeholder in joins would shift them all.
core::Rows Checklists::read(const QString& joins, const QString& conditions, const db::Values& values) {
    const QString sql = QStringLiteral(
        "select c.seq, c.ChkResult as chkresult, c.Comment as comment, q.Descrip as descrip, q.ChkListID as "
        "chklistid, q.ResultGrp as resultgrp, q.Required as required, q.Notes as notes, c.[group] as [group] "
        "from SevChkList c join CheckList q on q.seq = c.CheckSeq %1 "
        "where c.ServCardID = ? and c.StageSeq = ? and c.VarSeq = ? and %2 "
        "order by c.[group], c.gsortseq, q.ChkListID, q.sortseq, c.rowid");
    return m_runner.getData(sql.arg(joins, conditions), values);
}

namespace {

// The order must follow the ServCardID, StageSeq and VarSeq placeholders in read.
db::Values keyValues(const records::JobKey& key) {
    return {key.job.value, key.stage.value, key.variation.value};
}

// Nearly every answer is at job level, so the assignment and equipment indexes would walk the whole
// table; the unary plus keeps SQLite on the job's own index.
const QString kJobLevel = QStringLiteral("+c.asgseq = 0 and +c.equipseq = 0");
// An inner join: answers whose job has no ServCard row are not listed.
const QString kWithJob = QStringLiteral("join ServCard j on j.ServCardID = c.ServCardID");
// Built from kWithJob, so it must stay below it. A checklist without a QuestionGroup row gets a
// null g.ohns, and neither "<> 'true'" nor "= 'true'" holds for null: its questions appear in
// neither of the two filtered lists, only in JobCheckLists with autoAcceptJob set.
const QString kWithHealthAndSafety = kWithJob + QStringLiteral(" left join QuestionGroup g on g.codeid = q.ChkListID");

} // namespace

core::Rows Checklists::JobCheckLists(const records::JobKey& key, bool autoAcceptJob) {
    if (autoAcceptJob)
        return read(kWithJob, kJobLevel, keyValues(key));
    return read(kWithHealthAndSafety, kJobLevel + QStringLiteral(" and g.ohns <> 'true'"), keyValues(key));
}

core::Rows Checklists::OHNSCheckLists(const records::JobKey& key) {
    return read(kWithHealthAndSafety, kJobLevel + QStringLiteral(" and g.ohns = 'true'"), keyValues(key));
}

core::Rows Checklists::AssignmentCheckLists(const records::JobKey& key, qint64 assignment) {
    db::Values values = keyValues(key);
    values.append(assignment);
    // Since 0 in asgseq stands for "no assignment", the second condition makes a call with
    // assignment 0 find nothing, even if an Assignment row had that seq.
    return read(QStringLiteral("join Assignment a on a.seq = c.asgseq"), QStringLiteral("a.seq = ? and c.asgseq <> 0"),
                values);
}

core::Rows Checklists::EquipmentCheckLists(const records::JobKey& key, qint64 equipment) {
    db::Values values = keyValues(key);
    values.append(equipment);
    return read(QStringLiteral("join SevItems e on e.seq = c.equipseq"),
                QStringLiteral("e.seq = ? and c.equipseq <> 0"), values);
}

// Does the work of all the add methods. The questions are looked up inside the write, then each is
// checked and inserted in turn, in the rowid order of CheckList. A code that matches no question
// inserts nothing.
db::Status Checklists::add(const QString& code, bool group, const records::JobKey& key, Target target) {
    const QString questions =
        group ? QStringLiteral("select q.seq from CheckList q where q.ChkListID in (select ChkListID from Chklgrp "
                               "where Groups = ?) order by q.rowid")
              : QStringLiteral("select seq from CheckList where ChkListID = ? order by rowid");
    // Only a single checklist on the job itself starts its rows' write counter at 0.
    const bool counted = !group && target.assignment == 0 && target.equipment == 0;
    return m_runner.write([&] {
        for (const core::Row& question : m_runner.getData(questions, {code})) {
            const qint64 checkSeq = question.value(u"seq").toLongLong();
            // The level is part of the check: a question already held with asgseq 0 and equipseq 0
            // is still added for assignment 12, but a second call for assignment 12 skips it.
            const QString present =
                m_runner.getData1(QStringLiteral("select count(*) from SevChkList where ServCardID = ? and CheckSeq = "
                                                 "? and asgseq = ? and equipseq = ?"),
                                  {key.job.value, checkSeq, target.assignment, target.equipment});
            if (present.toInt() > 0)
                continue;
            // Reached only for a question that is really added, so a skipped one takes no number
            // from getNextID. Rows added singly share one blank as their group, which read sorts
            // by first, so they are listed together.
            Fields fields{{QStringLiteral("[group]"), group ? code : QStringLiteral(" ")},
                          {QStringLiteral("CheckSeq"), checkSeq},
                          {QStringLiteral("seq"), m_runner.getNextID(u"sevchklist")},
                          {QStringLiteral("ServCardID"), key.job.value},
                          {QStringLiteral("StageSeq"), key.stage.value},
                          {QStringLiteral("VarSeq"), key.variation.value},
                          {QStringLiteral("lastupdate"), ""},
                          {QStringLiteral("userAction"), "Add"},
                          {QStringLiteral("asgseq"), target.assignment},
                          {QStringLiteral("equipseq"), target.equipment}};
            if (counted)
                fields.append({QStringLiteral("changed"), 0});
            m_runner.insert(QStringLiteral("SevChkList"), fields);
        }
    });
}

db::Status Checklists::addJobChecklist(const QString& checklist, const records::JobKey& key) {
    return add(checklist, false, key, {});
}
db::Status Checklists::addJobChecklistGroup(const QString& group, const records::JobKey& key) {
    return add(group, true, key, {});
}
db::Status Checklists::addJobChecklist_ass(const QString& checklist, const records::JobKey& key, qint64 assignment) {
    // Target is filled by position, assignment first and equipment second. Both have the same
    // type, so swapped values would compile and put the rows at the wrong level.
    return add(checklist, false, key, {assignment, 0});
}
db::Status Checklists::addJobChecklistGroup_ass(const QString& group, const records::JobKey& key, qint64 assignment) {
    return add(group, true, key, {assignment, 0});
}
db::Status Checklists::addJobChecklist_equ(const QString& checklist, const records::JobKey& key, qint64 equipment) {
    return add(checklist, false, key, {0, equipment});
}
db::Status Checklists::addJobChecklistGroup_equ(const QString& group, const records::JobKey& key, qint64 equipment) {
    return add(group, true, key, {0, equipment});
}

// The case expression looks at the userAction stored before this update: "Add" stays, while any
// other value, null included, becomes "update".
db::Status Checklists::CheckListItemUpdate(const QString& answer, const QString& comment, qint64 seq) {
    return m_runner.write([&] {
        m_runner.exec(QStringLiteral("update SevChkList set ChkResult = ?, Comment = ?, userAction = case when "
                                     "userAction = 'Add' then 'Add' else 'update' end where seq = ?"),
                      {answer, comment, seq});
    });
}

// Counts the items without a checklist row, so a job with no equipment gives 0 and passes. One row
// in SevChkList is enough for an item, whether it is answered or not.
bool Checklists::checkForEquipChecklist1(records::JobId job) {
    const QString without = m_runner.getData1(
        QStringLiteral("select count(*) from SevItems e where e.ServCardID = ? and %1 and not exists (select 1 "
                       "from SevChkList c where c.equipseq = e.Seq)")
            .arg(notDeleted(QStringLiteral("e"))),
        {job.value});
    return without.toInt() == 0;
}

// An answer counts as missing when it is null or empty; one made of blanks counts as given. There
// is no stage or variation condition, so open questions of every stage add to the number.
int Checklists::checkForRequChecklist1(records::JobId job) {
    return m_runner
        .getData1(QStringLiteral("select count(*) from SevChkList c join CheckList q on q.seq = c.CheckSeq where "
                                 "c.ServCardID = ? and q.Required = 'true' and (c.ChkResult is null or c.ChkResult = "
                                 "'')"),
                  {job.value})
        .toInt();
}

} // namespace dbLayer
