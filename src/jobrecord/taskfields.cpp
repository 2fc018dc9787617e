/*
 * Checks a task's form values and turns them into the server's field lists, the local record and
 * the list's compact cell. The functions keep no state: the caller asks datesPass first, then
 * builds newTask or changedTask for the server or localTask for the local database. The completion
 * time comes from completionValue in all three.
 */
#include "jobrecord/taskfields.h"

#include "editing/checks.h"
#include "jobrecord/assignmentfields.h"

namespace jobrecord::task {

using assignment::dateTime;
using assignment::passes;

bool datesPass(const Values& v) {
    // Both conditions must hold. With no due date, Completed unticked and a completion date filled
    // in, the second fails; ticking Completed or clearing the completion date makes it hold.
    return editing::datesPass({v.due, v.completionDate}) &&
           (passes(v.due) || (v.due.isEmpty() && v.completedTicked) || v.completionDate.isEmpty());
}

QString completionValue(const Values& v, bool dayFirst) {
    // An hour and minute without a valid date give no completion time at all.
    if (!passes(v.completionDate))
        return {};
    return dateTime(v.completionDate, v.completionHour, v.completionMinute, dayFirst);
}

remote::FieldList newTask(const Values& v) {
    return {{QStringLiteral("Subject"), v.subject},
            {QStringLiteral("due"), dateTime(v.due, v.dueHour, v.dueMinute)},
            {QStringLiteral("stageseq"), v.stageKey},
            {QStringLiteral("varseq"), v.varKey},
            {QStringLiteral("comments"), v.comments},
            {QStringLiteral("employeeid"), v.employee},
            {QStringLiteral("priority"), v.priority},
            {QStringLiteral("servcardid"), v.jobNum},
            {QStringLiteral("completed"), completionValue(v, false)}};
}

// Unlike newTask, both date-times are written day first here.
remote::FieldList changedTask(const Values& v) {
    return {{QStringLiteral("Subject"), v.subject},
            {QStringLiteral("due"), dateTime(v.due, v.dueHour, v.dueMinute, true)},
            {QStringLiteral("stageseq"), v.stageKey},
            {QStringLiteral("varseq"), v.varKey},
            {QStringLiteral("comments"), v.comments},
            {QStringLiteral("employeeid"), v.employee},
            {QStringLiteral("priority"), v.priority},
            {QStringLiteral("completed"), completionValue(v, true)},
            {QStringLiteral("servcardid"), v.jobNum}};
}

records::Task localTask(const Values& v, qint64 seq) {
    records::Task t;
    t.seq = seq;
    // An empty or non-numeric job number converts to 0, which counts as no job. Job "451" with
    // stage "12" and variation "" gives 451, 12 and 0; job "0" with the same stage gives 0, 0 and
    // 0.
    t.key.job.value = v.jobNum.toLongLong();
    // The job choice "0" leaves the task on no stage or variation either.
    const bool onJob = t.key.job.value != 0;
    t.key.stage.value = onJob ? v.stageKey.toLongLong() : 0;
    t.key.variation.value = onJob ? v.varKey.toLongLong() : 0;
    t.completed = completionValue(v, false);
    t.subject = v.subject;
    t.due = dateTime(v.due, v.dueHour, v.dueMinute);
    t.comments = v.comments;
    t.employeeId = v.employee;
    t.priority = v.priority;
    return t;
}

QString compactCell(const core::Row& row, const core::Layout& compact) {
    // Each pair is the layout's column name, then the row's field name; they differ only for the
    // job number.
    static const char16_t* const names[][2] = {
        {u"Job No", u"JobNo"},        {u"Employee", u"Employee"}, {u"Customer", u"Customer"}, {u"Subject", u"Subject"},
        {u"Note", u"Note"},           {u"Comments", u"Comments"}, {u"Date", u"Date"},         {u"Due", u"Due"},
        {u"Completed", u"Completed"}, {u"Priority", u"Priority"}};
    QString cell;
    for (const core::LayoutEntry& entry : compact) {
        if (!entry.shownInCompact())
            continue;
        const QString name = entry.name();
        for (const auto& n : names)
            if (name == n[0]) {
                // Lines follow the layout's order and each ends in a line break, the last too.
                // With Subject and Job No shown, a row of "Filter" and "451" gives "Filter",
                // break, "451", break. An empty value still leaves its break, while a layout name
                // not in the table adds nothing.
                cell += row.value(n[1]) + u'\n';
                break;
            }
    }
    return cell;
}

QString recordStatement(qint64 seq) {
    // The stage and variation keys too, so that the form shows the task's own.
    return QStringLiteral("select Seq, stage, varno, stageseq, varseq, ServCardID, EmployeeID, CustomerID, Subject, "
                          "Note, Comments, Date, Due, Completed, Priority from Daily where Seq = %1")
        .arg(seq);
}

} // namespace jobrecord::task
