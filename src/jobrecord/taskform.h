#pragma once

#include "core/row.h"
#include "jobrecord/services.h"
#include "jobrecord/taskfields.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace widgets {
class DateField;
class Form;
} // namespace widgets

namespace jobrecord {

class Picker;

// One task of the all-tasks screen: subject, due date and time, completion, employee, priority,
// comments and the job, stage and variation it belongs to. Loading never starts an edit.
class TaskForm : public QWidget {
    Q_OBJECT
public:
    TaskForm(QWidget* parent, Services& services);

    widgets::Form* task_contain1 = nullptr;
    QPlainTextEdit* sub = nullptr;
    QPlainTextEdit* note = nullptr;
    widgets::DateField* dateTxt = nullptr;
    widgets::DateField* cdateTxt = nullptr;
    QComboBox* Time0 = nullptr;
    QComboBox* Time1 = nullptr;
    QComboBox* Time2 = nullptr;
    QComboBox* Time3 = nullptr;
    QCheckBox* checkCom = nullptr;
    QComboBox* empId = nullptr;
    QComboBox* priority = nullptr;
    QComboBox* job_No = nullptr;
    QComboBox* stage_txt = nullptr;
    QComboBox* variation = nullptr;
    Picker* picker = nullptr;

    // Shows a task row (the server's answer or the local row).
    void load(const core::Row& row);
    // Empties the form for a new task: today's date, no times, the given employee, no priority, no job.
    void prepareNew(const QString& employee);
    // The server's new task record: its subject, due date and time, employee who logged it, priority
    // and comments; the completion and the job choices keep what the preparation set.
    void refill(const core::Row& record);
    task::Values values() const;

Q_SIGNALS:
    void edited();

private:
    void completedTicked();

    Services& m_s;
};

} // namespace jobrecord
