#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "records/task.h"
#include "remote/fields.h"

// The checks and field lists of a task of the all-tasks screen: pure functions of the form's values.
namespace jobrecord::task {

struct Values {
    QString subject;
    QString due; // display form
    QString dueHour, dueMinute;
    QString comments, employee, priority;
    bool completedTicked = false;
    QString completionDate; // display form
    QString completionHour, completionMinute;
    QString jobNum;           // the job choice's number, "" for none
    QString stageKey, varKey; // "" when their combos are disabled
};

// The save may go ahead: the due date is a date, or it is empty and Completed is ticked, or no
// completion date is filled in.
bool datesPass(const Values& v);
inline const QString selectValidDateText = QStringLiteral("Please select valid Date");
inline const QString enterValidDateText = QStringLiteral("Please enter valid date");

// The completion date-time, "" when the completion date is empty or no date; dayFirst writes the date
// as dd-mm-yyyy.
QString completionValue(const Values& v, bool dayFirst);

remote::FieldList newTask(const Values& v);
remote::FieldList changedTask(const Values& v);
records::Task localTask(const Values& v, qint64 seq);

// The compact cell of a task row of the list.
QString compactCell(const core::Row& row, const core::Layout& compact);
inline const QString compactField = QStringLiteral("TaskList");

QString recordStatement(qint64 seq);

} // namespace jobrecord::task
