#pragma once

#include "core/row.h"

#include <QString>

class QComboBox;

// Fillers of the choice combos from the lists the server delivers at login. Each replaces the
// combo's items, shows the item's label and keeps its value (`data`) for the save, and selects the
// item of a record's current value. Filling selects but never activates, so it starts no edit.
namespace widgets {

inline constexpr int comboValueRole = Qt::UserRole;        // the value a save reads
inline constexpr int comboCodeval2Role = Qt::UserRole + 1; // a payment type's panel
inline constexpr int comboLabelRole = Qt::UserRole + 2;    // the whole label, where a save sends the label
// The most characters an entry filled from the server shows, before the mark that says it goes on; its
// value, what a save reads, stays whole.
inline constexpr qsizetype choiceCharacters = 80;

// An employee combo's sources: the login configuration's employees, the members of an employee
// group (the open job's group, or every group of the user for the Job tab) and the job's employee.
struct EmployeeChoices {
    core::Rows employees; // employeeid, name
    core::Rows group;     // employeeid, name
    QString jobEmpId;
    QString jobEmpName;
};

// A code combo: a blank item, then "codetext | codeid" storing codeid, sorted by label. The value
// is found by id or whole label in any case; a value not in the list (an empty one too) is
// appended as an item of its own and selected, so that it still shows and is saved unchanged.
void myDropDown(const core::Rows& codes, QComboBox* combo, const QString& value);
// An employee combo, "name | employeeid" storing employeeid: the group's members and the job's
// employee that the employee list lacks, then the employee list; found and appended as above.
void myDropDown(const EmployeeChoices& choices, QComboBox* combo, const QString& value);
// The payment type: a blank item, then codetext storing codeid with the row's codeval2 beside it;
// a value not found leaves the blank item selected.
void myDropDown_pType(const core::Rows& codes, QComboBox* combo, const QString& value);
// A canned-phrase combo: a blank item, then each phrase's name storing its text; the value is a
// phrase name in any case, and a value not found leaves the blank item selected.
void allServiceReq(const core::Rows& phrases, QComboBox* combo, const QString& value = {});
// An hour combo (00 to 23) and a minute combo (the quarters 00, 15, 30, 45, then 00 to 59), with
// the given hour and the exact minute selected, never a quarter.
void workpMonthHourMinute(QComboBox* hourCombo, int hour, QComboBox* minuteCombo, int minute);

// The stored value of the selected item.
QString comboValue(const QComboBox* combo);
// The whole label of the selected item, though its entry shows the first part only.
QString comboLabel(const QComboBox* combo);
// A time read back from an hour and a minute combo: "09:05".
QString comboTime(const QComboBox* hourCombo, const QComboBox* minuteCombo);

} // namespace widgets
