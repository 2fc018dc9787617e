#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "editing/listrecordtab.h"
#include "records/assignment.h"
#include "remote/fields.h"
#include "widgets/rowsmodel.h"

#include <QDateTime>
#include <QStringList>

#include <utility>

// The times, checks and field lists of an assignment: pure functions of the form's values, shared by
// the job's Assignments tab and the all-assignments screen.
namespace jobrecord::assignment {

// The whole hours of a duration text (the number before its first "."), 0 when empty.
int durationHours(const QString& duration);
// Its minutes: the first two digits after the "." as hundredths of an hour (one digit as tenths),
// rounded to the minute; 0 without a ".".
int durationMinutes(const QString& duration);
// The finish (hour, minute) of a start and a duration; past midnight it is the next day's hour.
std::pair<int, int> finishTime(int startHour, int startMinute, const QString& duration);

// A stamp of the moment as the acknowledged and completed flags keep it: 2024-3-5T9:7:3.
QString stampOf(const QDateTime& moment);

// A form's date (display form) with the labels of its hour and minute combos: yyyy-mm-ddTHH:MM:00,
// or "T" and the time when the date is empty. dayFirst writes the date as dd-mm-yyyy.
QString dateTime(const QString& displayDate, const QString& hour, const QString& minute, bool dayFirst = false);
// A display date that is filled in and names a day that exists.
bool passes(const QString& displayDate);

// What the form holds for a save.
struct Values {
    QString duration;
    QString date; // display form
    QString startHour, startMinute;
    QString reference, employee, status, type, note;
    QString acknowledged; // the stamp, "" when the box is clear
    QString completed;    // the job tab's completed stamp
    // The all-assignments form only.
    QString completionDate; // display form
    QString completionHour, completionMinute;
    QString jobNum, stageNum, varNum; // the job choice's numbers, "" for none
    QString stageKey, varKey;         // the stage and variation choices, "" when their combos are disabled
};

// The completion value of the all-assignments form: "" when its date is empty or no date.
QString completionValue(const Values& v, bool dayFirst);

// The saves' checks, online and offline: the all-assignments form, and the job tab's form. No date is
// typed and invalid.
bool allAssignmentDatesPass(const Values& v);
bool jobTabDatePasses(const Values& v);
inline const QString selectValidDateText = QStringLiteral("Please select valid Date");
inline const QString enterValidDateText = QStringLiteral("Please enter valid date");
// The duration, in decimal hours, is a number as typed; what is not is refused, never sent or stored.
bool durationPasses(const Values& v);

// The open record an assignment of the job tab belongs to.
struct Open {
    records::JobKey key;
    int stage = 0; // its stage and variation numbers
    int var = 0;
};

// The field lists of the online saves.
remote::FieldList newAllAssignment(const Values& v);
remote::FieldList changedAllAssignment(const Values& v);
remote::FieldList jobTabAssignment(const Values& v, const Open& open); // a new one, or a change on the checklist page
remote::FieldList changedJobTabAssignment(const Values& v);

// The local rows of the offline saves. New rows carry the assigning user and the fixed texts; an update
// leaves those columns as stored.
records::Assignment localJobTabAssignment(const Values& v, qint64 seq, const Open& open, bool isNew,
                                          const QString& user);
records::Assignment localAllAssignment(const Values& v, qint64 seq, bool isNew, const QString& user);

// The fields of a list row.
namespace field {
inline const QString seq = QStringLiteral("Seq");
inline const QString compact = QStringLiteral("AssignmentList");
} // namespace field

// The job tab's grid rows (Seq, ServcardID, EmployeeID, JobDate, Duration, Completed, Stage, VarNo and
// the empty company columns), the layout names its grid knows (the Assignment captions by position)
// and those its compact list knows.
core::Rows tabRows(const core::Rows& answer);
QList<editing::ListRecordTab::Field> tabFields(const QStringList& captions);
QList<editing::ListRecordTab::Field> tabCompactFields();
// The compact cell of a row of the all-assignments list.
QString listCompactCell(const core::Row& row, const core::Layout& compact);

// The statements sent to the server.
QString recordStatement(qint64 seq);
QString tabStatement(const records::JobKey& key);

} // namespace jobrecord::assignment
