/*
 * Builds the task form and moves values between its controls and the task records. The constructor
 * makes the controls, and load, prepareNew and refill write records into them. User changes come
 * out through the edited signal, and values gathers the controls' state into the plain struct that
 * the task checks and field lists work on. Job, stage and variation are handled by a Picker that
 * shares the form's three combos.
 */
#include "jobrecord/taskform.h"

#include "DatePicker/datepicker.h"
#include "core/dates.h"
#include "frame/dateentry.h"
#include "jobrecord/picker.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/memo.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace jobrecord {

using widgets::Field;
using FK = widgets::Field::Kind;

namespace {

// Shared by load and refill, so that both offer the same priority list.
constexpr int priorityCodes = 2;

// The text becomes the accessible name, not an entry of the list; a width of 0 leaves the minimum
// width unset.
QComboBox* combo(const char* name, const QString& text, int width = 0) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(text);
    c->setMinimumHeight(widgets::theme::touchTarget);
    if (width)
        c->setMinimumWidth(width);
    return c;
}

// The layout makes both combos children of the returned widget, which then owns them. The stretch
// takes the spare width, so they stay together at the leading edge.
QWidget* pair(QComboBox* hour, QComboBox* minute) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hour);
    l->addWidget(minute);
    l->addStretch();
    return w;
}

} // namespace

TaskForm::TaskForm(QWidget* parent, Services& services) : QWidget(parent), m_s(services) {
    setObjectName(QStringLiteral("alltaskTabs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // These combos have to exist before the form is built, because its field list takes their
    // pointers as custom controls.
    Time0 = combo("Time0", tr("Due hour"), 80);
    Time1 = combo("Time1", tr("Due minute"), 80);
    Time2 = combo("Time2", tr("Completed hour"), 80);
    Time3 = combo("Time3", tr("Completed minute"), 80);
    job_No = combo("job_No", tr("Job"));
    stage_txt = combo("stage_txt", tr("Stage"));
    variation = combo("variation", tr("Variation"));
    task_contain1 = new widgets::Form(
        this, QStringLiteral("task_contain1"),
        {{QStringLiteral("sub"), tr("Subject"), QStringLiteral("subject"), FK::Memo, true, QStringLiteral("sub_lbl"),
          2},
         {QStringLiteral("dateTxt"), tr("Due"), QString(), FK::Date, true, QStringLiteral("due_lbl"), 1, nullptr,
          QStringLiteral("dPicker")},
         {QStringLiteral("dueAt"), tr("Due at"), QString(), FK::Custom, false, QStringLiteral("dueat_lbl"), 1,
          pair(Time0, Time1)},
         {QStringLiteral("checkCom"), tr("Completed"), QString(), FK::Check, true},
         {QStringLiteral("cdateTxt"), tr("Completed on"), QString(), FK::Date, true, QStringLiteral("cdate_lbl"), 1,
          nullptr, QStringLiteral("cdPicker")},
         {QStringLiteral("completedAt"), tr("Completed at"), QString(), FK::Custom, false, QStringLiteral("cat_lbl"), 1,
          pair(Time2, Time3)},
         {QStringLiteral("empId"), tr("Employee"), QStringLiteral("employeeid"), FK::Combo, true,
          QStringLiteral("emp_lbl")},
         {QStringLiteral("priority"), tr("Priority"), QStringLiteral("priority"), FK::Combo, true,
          QStringLiteral("priority_lbl")},
         {QStringLiteral("job_No"), tr("Job"), QString(), FK::Custom, true, QStringLiteral("job_lbl"), 1, job_No},
         {QStringLiteral("stage_txt"), tr("Stage"), QString(), FK::Custom, true, QStringLiteral("stage_lbl"), 1,
          stage_txt},
         {QStringLiteral("variation"), tr("Variation"), QString(), FK::Custom, true, QStringLiteral("var_lbl"), 1,
          variation},
         {QStringLiteral("note"), tr("Comments"), QStringLiteral("comments"), FK::Memo, true,
          QStringLiteral("note_lbl"), 2}});
    layout->addWidget(task_contain1, 1);
    // The controls are looked up by the names given in the field list above, so a name changed
    // there has to change here too.
    sub = task_contain1->controlAs<QPlainTextEdit>(QStringLiteral("sub"));
    note = task_contain1->controlAs<QPlainTextEdit>(QStringLiteral("note"));
    dateTxt = task_contain1->controlAs<widgets::DateField>(QStringLiteral("dateTxt"));
    cdateTxt = task_contain1->controlAs<widgets::DateField>(QStringLiteral("cdateTxt"));
    checkCom = task_contain1->controlAs<QCheckBox>(QStringLiteral("checkCom"));
    empId = task_contain1->controlAs<QComboBox>(QStringLiteral("empId"));
    priority = task_contain1->controlAs<QComboBox>(QStringLiteral("priority"));
    new frame::DateEntry(dateTxt, m_s.clock);
    new frame::DateEntry(cdateTxt, m_s.clock);
    picker = new Picker(m_s, job_No, stage_txt, variation, this);
    // The completion fields are filled or cleared before edited goes out, so a listener that calls
    // values gets the tick and its date and time together.
    connect(task_contain1, &widgets::Form::edited, this, [this](const QString& name) {
        if (name == u"checkCom")
            completedTicked();
        Q_EMIT edited();
    });
    // The activated signal comes only from a user's choice, not from an index set in code, so
    // filling these combos in load or refill does not report an edit.
    for (QComboBox* c : {Time0, Time1, Time2, Time3, job_No, stage_txt, variation})
        connect(c, &QComboBox::activated, this, &TaskForm::edited);
    widgets::workpMonthHourMinute(Time0, 0, Time1, 0);
    widgets::workpMonthHourMinute(Time2, 0, Time3, 0);
}

// Every field is written, also from an empty row, so nothing of the task shown before remains;
// prepareNew relies on this.
void TaskForm::load(const core::Row& row) {
    widgets::EmployeeChoices employees;
    employees.employees = m_s.session.logged_EMP_ID;
    widgets::myDropDown(employees, empId, row.value(u"employeeid"));
    widgets::myDropDown(m_s.session.codes.list(priorityCodes), priority, row.value(u"priority"));
    const QString due = row.value(u"due");
    const QString completed = row.value(u"completed");
    {
        // Blocked until the end of this scope, so that the text put in by code does not leave the
        // two editors as a change signal.
        const QSignalBlocker quietSubject(sub);
        const QSignalBlocker quietNote(note);
        widgets::setMemo(sub, row.value(u"subject"));
        widgets::setMemo(note, row.value(u"comments"));
    }
    // The part before the T is the date; a value without a T is taken whole. The hour and minute
    // are read further down from the same full value.
    dateTxt->setText(due.isEmpty() ? QString() : core::dateFormat(due.section(u'T', 0, 0)));
    // The tick is set before the completion date and time. Should it run completedTicked, which
    // writes the present moment, the record's own values still replace that afterwards.
    checkCom->setChecked(!completed.isEmpty());
    cdateTxt->setText(completed.isEmpty() ? QString() : core::dateFormat(completed.section(u'T', 0, 0)));
    widgets::workpMonthHourMinute(Time0, core::getHours(due), Time1, core::getMinute(due));
    widgets::workpMonthHourMinute(Time2, core::getHours(completed), Time3, core::getMinute(completed));
    picker->fill({row.value(u"servcardid"), row.value(u"stage"), row.value(u"varno"), row.value(u"stageseq"),
                  row.value(u"varseq")});
}

void TaskForm::prepareNew(const QString& employee) {
    // The empty row has to be loaded first: it clears the form, unticks Completed and would
    // otherwise overwrite the employee and today's due date set below.
    load(core::Row());
    widgets::EmployeeChoices employees;
    employees.employees = m_s.session.logged_EMP_ID;
    widgets::myDropDown(employees, empId, employee);
    dateTxt->setText(core::dateFormat(core::current_Date(m_s.clock)));
}

// Writes only employee, priority, subject, comments and the due date and time. The Completed tick,
// its date and time, and the job, stage and variation keep what the form shows, unlike in load.
void TaskForm::refill(const core::Row& record) {
    widgets::EmployeeChoices employees;
    employees.employees = m_s.session.logged_EMP_ID;
    // A new task is the one who logged it's, not its employee's.
    widgets::myDropDown(employees, empId, record.value(u"loggedby"));
    widgets::myDropDown(m_s.session.codes.list(priorityCodes), priority, record.value(u"priority"));
    const QString due = record.value(u"due");
    {
        const QSignalBlocker quietSubject(sub);
        const QSignalBlocker quietNote(note);
        widgets::setMemo(sub, record.value(u"subject"));
        widgets::setMemo(note, record.value(u"comments"));
    }
    dateTxt->setText(due.isEmpty() ? QString() : core::dateFormat(due.section(u'T', 0, 0)));
    widgets::workpMonthHourMinute(Time0, core::getHours(due), Time1, core::getMinute(due));
}

void TaskForm::completedTicked() {
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight. A tick at 14:37 writes today's date and passes 14 and 37; clearing the tick
    // empties the date and passes 0 and 0.
    const QDateTime now = m_s.clock.now();
    const bool on = checkCom->isChecked();
    cdateTxt->setText(on ? core::displayDate(now.date()) : QString());
    widgets::workpMonthHourMinute(Time2, on ? now.time().hour() : 0, Time3, on ? now.time().minute() : 0);
    // Without the tick the minute goes back to its first entry, whatever the call above selected.
    if (!on)
        Time3->setCurrentIndex(0);
}

// The dates are passed on as typed, without a check, since task::datesPass judges them. Hours and
// minutes are the combos' visible text, while employee and priority are read through comboValue.
task::Values TaskForm::values() const {
    task::Values v;
    v.subject = widgets::memoText(sub);
    v.due = dateTxt->text();
    v.dueHour = Time0->currentText();
    v.dueMinute = Time1->currentText();
    v.comments = widgets::memoText(note);
    v.employee = widgets::comboValue(empId);
    v.priority = widgets::comboValue(priority);
    v.completedTicked = checkCom->isChecked();
    v.completionDate = cdateTxt->text();
    v.completionHour = Time2->currentText();
    v.completionMinute = Time3->currentText();
    // The job and the two keys are asked of the picker rather than read from the combos' text.
    v.jobNum = picker->chosen().jobNum;
    v.stageKey = picker->stageKey();
    v.varKey = picker->varKey();
    return v;
}

} // namespace jobrecord
