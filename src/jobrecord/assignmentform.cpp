/*
 * Builds and runs the form on which an assignment is shown, typed and read back, both on the job's
 * tab and beside the list of all assignments; m_kind decides which fields exist. A row comes in
 * through load, prepareNew or refill, and values gathers the contents for a save. Start, finish
 * and duration depend on each other: fillTimes works out the finish from a duration, while
 * recalculate goes from the times to the duration, locally when offline and by the timeChanged
 * signal when online. The moments of the two ticks are kept in m_ack and m_completed, not in the
 * boxes.
 */
#include "jobrecord/assignmentform.h"

#include "DatePicker/datepicker.h"
#include "core/amounts.h"
#include "core/dates.h"
#include "dbLayer/labour.h"
#include "frame/boxes.h"
#include "frame/dateentry.h"
#include "jobrecord/picker.h"
#include "state/session.h"
#include "widgets/amountfield.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/formmoment.h"
#include "widgets/memo.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace jobrecord {

using widgets::Field;
using FK = widgets::Field::Kind;
namespace as = assignment;

namespace {

// Numbers of the session's code lists that fillCombos puts into the type and status combos.
constexpr int assignmentTypes = 12;
constexpr int assignmentStatuses = 22;

// Makes a combo without a parent; the form or the layout it is handed to takes it in. The object
// name matters, since widenDropDowns is given combos by name. A width of 0 sets no minimum width.
QComboBox* combo(const char* name, const QString& text, int width = 0) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(text);
    c->setMinimumHeight(widgets::theme::touchTarget);
    if (width)
        c->setMinimumWidth(width);
    return c;
}

// An hour and a minute combo side by side, as one field of the form.
QWidget* timePair(QComboBox* hour, QComboBox* minute) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hour);
    l->addWidget(minute);
    l->addStretch();
    return w;
}

// The order is that of the captions passed to applyCaptions, which are matched by position.
// Inserting or moving a label shifts every caption after it, and assignment::tabFields relies on
// positions 0, 1 and 3 of its captions too.
const QStringList captionLabels = {
    QStringLiteral("employeeid_lbl"), QStringLiteral("date_lbl"),   QStringLiteral("start_lbl"),
    QStringLiteral("job_lbl"),        QStringLiteral("finish_lbl"), QStringLiteral("reference_lbl"),
    QStringLiteral("status_lbl"),     QStringLiteral("type_lbl"),   QStringLiteral("notes_lbl")};

// The note and the combo of phrases added to it.
QList<Field> noteFields(QComboBox* phrases) {
    // The phrase combo belongs to no column of the record; only the memo is tied to "note". The
    // combo is handed in because the job's tab needs a separate one for each of its two pages.
    return {{QStringLiteral("noteMemo"), AssignmentForm::tr("Add a phrase"), QString(), FK::Custom, false,
             QStringLiteral("noteMemo_lbl"), 1, phrases},
            {QStringLiteral("serviceRequ"), AssignmentForm::tr("Notes"), QStringLiteral("note"), FK::Memo, true,
             QStringLiteral("notes_lbl"), 2}};
}

} // namespace

// The kind is fixed for the life of the form. The job's tab has job, moreNoteMemo and
// moreServiceRequ; the all-assignments form has picker, cdateTxt, the three job combos, Time4 and
// Time5. Code that serves both kinds has to test the kind or the pointer before it uses one of
// these.
AssignmentForm::AssignmentForm(QWidget* parent, Kind kind, Services& services)
    : QWidget(parent), m_kind(kind), m_s(services) {
    const bool all = kind == Kind::AllAssignments;
    setObjectName(all ? QStringLiteral("As_contain1") : QStringLiteral("assignmentForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Time0 = combo("Time0", tr("Start hour"), 80);
    Time1 = combo("Time1", tr("Start minute"), 80);
    Time2 = combo("Time2", tr("Finish hour"), 80);
    Time3 = combo("Time3", tr("Finish minute"), 80);
    noteMemo = combo("noteMemo", tr("Add a phrase"));
    QList<Field> fields = {
        {QStringLiteral("empId"), tr("Employee"), QStringLiteral("employeeid"), FK::Combo, true,
         QStringLiteral("employeeid_lbl")},
        {QStringLiteral("dateTxt"), tr("Date"), QString(), FK::Date, true, QStringLiteral("date_lbl"), 1, nullptr,
         QStringLiteral("dPicker")},
        {QStringLiteral("start"), tr("Start"), QString(), FK::Custom, false, QStringLiteral("start_lbl"), 1,
         timePair(Time0, Time1)},
        {QStringLiteral("finish"), tr("Finish"), QString(), FK::Custom, false, QStringLiteral("finish_lbl"), 1,
         timePair(Time2, Time3)},
        {QStringLiteral("duration"), tr("Duration"), QString(), FK::Text, true, QStringLiteral("duration_lbl")},
        {QStringLiteral("reff"), tr("Reference"), QStringLiteral("reference"), FK::Text, true,
         QStringLiteral("reference_lbl")},
        {QStringLiteral("status"), tr("Status"), QStringLiteral("statuscode"), FK::Combo, true,
         QStringLiteral("status_lbl")},
        {QStringLiteral("typeDD"), tr("Type"), QStringLiteral("type"), FK::Combo, true, QStringLiteral("type_lbl")},
        {QStringLiteral("ack_checkBox"), tr("Acknowledged"), QString(), FK::Check, true},
        {QStringLiteral("Completed_check"), tr("Completed"), QString(), FK::Check, true},
    };
    if (all) {
        // Beside the list of every assignment the form is narrow: the employee's name and code take the
        // whole row, so that neither is cut.
        fields.first().span = 2;
        // These combos must exist before the field list below and before the Picker, as both take
        // the pointers.
        jobNo = combo("jobNo", tr("Job"));
        stage_txt = combo("stage_txt", tr("Stage"));
        variation = combo("variation", tr("Variation"));
        Time4 = combo("Time4", tr("Completed hour"), 80);
        Time5 = combo("Time5", tr("Completed minute"), 80);
        fields.append(
            {{QStringLiteral("jobNo"), tr("Job"), QString(), FK::Custom, true, QStringLiteral("job_lbl"), 1, jobNo},
             {QStringLiteral("stage_txt"), tr("Stage"), QString(), FK::Custom, true, QStringLiteral("stage_lbl"), 1,
              stage_txt},
             {QStringLiteral("variation"), tr("Variation"), QString(), FK::Custom, true,
              QStringLiteral("variation_lbl"), 1, variation},
             {QStringLiteral("cdateTxt"), tr("Completed on"), QString(), FK::Date, true, QStringLiteral("cdate_lbl"), 1,
              nullptr, QStringLiteral("cdPicker")},
             {QStringLiteral("completedAt"), tr("Completed at"), QString(), FK::Custom, false,
              QStringLiteral("ctime_lbl"), 1, timePair(Time4, Time5)}});
    } else {
        // The job's number is shown but cannot be changed here, since an assignment of this tab
        // belongs to the open record.
        fields.insert(0, {QStringLiteral("job"), tr("Job"), QString(), FK::ReadOnly, false, QStringLiteral("job_lbl")});
        // The job's tab reads and writes the note with the assignment's details.
        fields.append(noteFields(noteMemo));
    }
    detail1 = new widgets::Form(this, QStringLiteral("detail1"), fields);
    layout->addWidget(detail1, 1);
    // The all-assignments form keeps the note on a page of its own. The job's tab shows it again on its
    // second page, with phrases of its own: what is written on either page is the one note saved.
    if (!all)
        moreNoteMemo = combo("noteMemo", tr("Add a phrase"));
    detail2 = new widgets::Form(this, QStringLiteral("detail2"), noteFields(all ? noteMemo : moreNoteMemo), 1);
    if (all) {
        layout->addWidget(detail2, 1);
        detail2->hide();
        // The duration follows from start and finish here; it is still filled and saved.
        detail1->control(QStringLiteral("duration"))->hide();
        detail1->label(QStringLiteral("duration"))->hide();
    }
    // serviceRequ is the note that values reads and phraseChosen writes. It sits on the second
    // page of the all-assignments form but on the first page of the job's tab.
    serviceRequ = (all ? detail2 : detail1)->controlAs<QPlainTextEdit>(QStringLiteral("serviceRequ"));
    if (!all) {
        moreServiceRequ = detail2->controlAs<QPlainTextEdit>(QStringLiteral("serviceRequ"));
        // Each page's note follows the other's, quietly: the page written on raises the edit.
        for (auto [from, to] : {std::pair{serviceRequ, moreServiceRequ}, std::pair{moreServiceRequ, serviceRequ}})
            connect(from, &QPlainTextEdit::textChanged, to, [from, to] {
                // When both pages already hold the same text nothing is written, so the other
                // page's memo is not reset without need.
                if (widgets::memoText(to) == widgets::memoText(from))
                    return;
                // With its signals blocked, the page being filled does not start the opposite
                // connection, which would otherwise answer each change with another.
                const QSignalBlocker quiet(to);
                widgets::setMemo(to, widgets::memoText(from));
            });
        // The phrase chosen on the second page is written into the first page's note, and the
        // connection above brings it back to the second.
        connect(moreNoteMemo, &QComboBox::activated, this, [this] { phraseChosen(moreNoteMemo); });
    }
    empId = detail1->controlAs<QComboBox>(QStringLiteral("empId"));
    status = detail1->controlAs<QComboBox>(QStringLiteral("status"));
    typeDD = detail1->controlAs<QComboBox>(QStringLiteral("typeDD"));
    dateTxt = detail1->controlAs<widgets::DateField>(QStringLiteral("dateTxt"));
    duration = detail1->controlAs<QLineEdit>(QStringLiteral("duration"));
    widgets::amountField(duration);
    reff = detail1->controlAs<QLineEdit>(QStringLiteral("reff"));
    job = detail1->controlAs<QLineEdit>(QStringLiteral("job"));
    ack_checkBox = detail1->controlAs<QCheckBox>(QStringLiteral("ack_checkBox"));
    Completed_check = detail1->controlAs<QCheckBox>(QStringLiteral("Completed_check"));
    new frame::DateEntry(dateTxt, m_s.clock);
    if (all) {
        cdateTxt = detail1->controlAs<widgets::DateField>(QStringLiteral("cdateTxt"));
        new frame::DateEntry(cdateTxt, m_s.clock);
        picker = new Picker(m_s, jobNo, stage_txt, variation, this);
        // QComboBox::activated is sent only when the user chooses an entry, so filling these
        // combos from a row does not count as an edit.
        for (QComboBox* c : {jobNo, stage_txt, variation, Time4, Time5})
            connect(c, &QComboBox::activated, this, &AssignmentForm::edited);
    }
    for (widgets::Form* form : {detail1, detail2})
        connect(form, &widgets::Form::edited, this, [this](const QString& name) {
            // The stamp is taken before edited goes out, so a listener that calls values finds it
            // already up to date.
            if (name == u"ack_checkBox" || name == u"Completed_check")
                ticked(detail1->controlAs<QCheckBox>(name));
            Q_EMIT edited();
        });
    const QList<QComboBox*> times = {Time0, Time1, Time2, Time3};
    for (QComboBox* c : times)
        connect(c, &QComboBox::activated, this, [this, c, times] {
            // The edit is announced before the hours are worked out. The flag tells whether a
            // start combo (Time0 or Time1) or a finish combo was changed, and recalculate passes
            // it on with timeChanged.
            Q_EMIT edited();
            recalculate(c == times[0] || c == times[1]);
        });
    connect(noteMemo, &QComboBox::activated, this, [this] { phraseChosen(noteMemo); });
    // Only the job's tab shows the duration for typing; on the all-assignments form the field is
    // hidden. editingFinished comes when the user presses Enter or leaves the field, so the finish
    // does not jump at every key.
    if (!all)
        connect(duration, &QLineEdit::editingFinished, this, &AssignmentForm::changeFTHand);
    // Until a row is loaded the form stands at a start of 0:00 with no duration, and so a finish
    // of 0:00.
    fillTimes(0, 0, {});
    widgets::widenDropDowns(this, {QStringLiteral("noteMemo"), QStringLiteral("empId"), QStringLiteral("status"),
                                   QStringLiteral("Time0"), QStringLiteral("Time1"), QStringLiteral("Time2"),
                                   QStringLiteral("Time3"), QStringLiteral("typeDD")});
}

AssignmentForm::~AssignmentForm() = default;

// Sets all four time combos at once, the finish always following from the start and the duration:
// 8:30 with "1.50" gives 10:00. The duration field itself is not touched.
void AssignmentForm::fillTimes(int startHour, int startMinute, const QString& durationText) {
    widgets::workpMonthHourMinute(Time0, startHour, Time1, startMinute);
    const auto [h, m] = as::finishTime(startHour, startMinute, durationText);
    widgets::workpMonthHourMinute(Time2, h, Time3, m);
}

// Refills the lists from the session each time and passes each one the value to show.
void AssignmentForm::fillCombos(const QString& employee, const QString& statusCode, const QString& type) {
    widgets::EmployeeChoices employees;
    employees.employees = m_s.session.logged_EMP_ID;
    widgets::myDropDown(employees, empId, employee);
    widgets::myDropDown(m_s.session.codes.list(assignmentStatuses), status, statusCode);
    widgets::myDropDown(m_s.session.codes.list(assignmentTypes), typeDD, type);
    // moreNoteMemo is null on the all-assignments form, which has a single note page.
    for (QComboBox* phrases : {noteMemo, moreNoteMemo})
        if (phrases)
            widgets::allServiceReq(m_s.session.Scripts_LogIn_XML, phrases);
}

// Fills the whole form from one stored row. An empty row is allowed and is how prepareNew clears
// the form. Unlike refill, it also sets the note and, on the all-assignments form, the times, the
// completion and the job choice.
void AssignmentForm::load(const core::Row& row) {
    fillCombos(row.value(u"employeeid"), row.value(u"statuscode"), row.value(u"type"));
    const QString jobDate = row.value(u"jobdate");
    // The start as stored is remembered for changeFTHand, which works out a new finish from it.
    m_heldHour = core::getHours(jobDate);
    m_heldMinute = core::getMinute(jobDate);
    // An assignment stored without hours reads .00, as the lists of assignments show it.
    duration->setText(core::converterPoint(row.value(u"duration")));
    fillTimes(m_heldHour, m_heldMinute, row.value(u"duration"));
    reff->setText(row.value(u"reference"));
    dateTxt->setText(jobDate.isEmpty() ? QString() : core::dateFormat(jobDate.section(u'T', 0, 0)));
    setNote(row.value(u"note"));
    // The stored stamp is kept as it is, so that saving an assignment acknowledged earlier sends
    // that moment again and not the present one. The box only shows whether there is a stamp.
    m_ack = row.value(u"acknowledg");
    ack_checkBox->setChecked(!m_ack.isEmpty());
    const QString completed = row.value(u"completed");
    Completed_check->setChecked(!completed.isEmpty());
    m_completed = completed;
    if (job)
        job->setText(row.value(u"servcardid"));
    // The stored completion is split at its "T" into the date field and the two time combos. The
    // picker receives the job, stage and variation numbers first and then the stage and variation
    // keys.
    if (m_kind == Kind::AllAssignments) {
        cdateTxt->setText(completed.isEmpty() ? QString() : core::dateFormat(completed.section(u'T', 0, 0)));
        widgets::workpMonthHourMinute(Time4, core::getHours(completed), Time5, core::getMinute(completed));
        picker->fill({row.value(u"servcardid"), row.value(u"stage"), row.value(u"varno"), row.value(u"stageseq"),
                      row.value(u"varseq")});
    }
}

void AssignmentForm::prepareNew(const QString& employee, const QString& statusCode, const QString& jobNumber) {
    // Nothing of the assignment shown before is carried into a new one.
    load(core::Row());
    // Its hours are the technician's to type, or the server's new record's.
    duration->clear();
    // load has just filled the combos with nothing chosen, so they are filled again with the
    // employee and status given. The type stays empty.
    fillCombos(employee, statusCode, {});
    dateTxt->setText(core::dateFormat(core::current_Date(m_s.clock)));
    if (job)
        job->setText(jobNumber);
}

// Takes in a record for a form already on screen. The note is left alone, so text being written is
// not lost. On the all-assignments form the start, the finish, the completion fields and the job
// choice are left as well.
void AssignmentForm::refill(const core::Row& record) {
    const QString jobDate = record.value(u"jobdate");
    fillCombos(record.value(u"employeeid"), record.value(u"statuscode"), record.value(u"type"));
    duration->setText(core::converterPoint(record.value(u"duration")));
    reff->setText(record.value(u"reference"));
    dateTxt->setText(jobDate.isEmpty() ? QString() : core::dateFormat(jobDate.section(u'T', 0, 0)));
    m_ack = record.value(u"acknowledg");
    ack_checkBox->setChecked(!m_ack.isEmpty());
    m_completed = record.value(u"completed");
    Completed_check->setChecked(!m_completed.isEmpty());
    if (m_kind == Kind::JobTab) {
        // The held start must be renewed together with the combos, or a duration typed next would
        // be added to the former start. The duration was written a few steps earlier, so fillTimes
        // works from the record's new value.
        m_heldHour = core::getHours(jobDate);
        m_heldMinute = core::getMinute(jobDate);
        fillTimes(m_heldHour, m_heldMinute, duration->text());
        job->setText(record.value(u"servcardid"));
    }
}

// Takes only the duration and the start and finish from a record, so that what the user has typed
// elsewhere meanwhile stays. On the all-assignments form refill does not write the time combos,
// which leaves the duration alone to change.
void AssignmentForm::timesAnswered(const core::Row& record) {
    // The ticks' stamps are the technician's, as the ticks are.
    const QString acknowledged = m_ack;
    // refillOnly is given widgets, and these two stamps are plain members that refill overwrites,
    // so they are saved and put back by hand. The held start is not put back, as it has to follow
    // the record.
    const QString completed = m_completed;
    widgets::FormMoment::refillOnly(this, {duration, Time0, Time1, Time2, Time3}, [&] { refill(record); });
    m_ack = acknowledged;
    m_completed = completed;
}

// The finish follows a typed duration. The start is the one load or refill last held, so with a
// held start of 9:00 and "1.25" typed the finish becomes 10:15.
void AssignmentForm::changeFTHand() {
    fillTimes(m_heldHour, m_heldMinute, duration->text());
}

// Online, the form does not calculate: it only signals the change, and the duration stays as it is
// until a record is taken in. Offline, the hours are worked out here from the two times.
void AssignmentForm::recalculate(bool fromStart) {
    if (m_s.session.online())
        return Q_EMIT timeChanged(fromStart);
    const QString hours = dbLayer::Labour::GetHours(widgets::comboTime(Time0, Time1), widgets::comboTime(Time2, Time3));
    // GetHours answers with either the hours or a sentence for the user, and the length tells them
    // apart: "12.50" has five characters and goes into the field, while a text of eight or more is
    // shown as a message and the duration keeps its value.
    if (hours.size() < 8) {
        duration->setText(hours);
        return;
    }
    m_s.message.ask(hours);
    m_s.startEdit();
}

// Ticking a box records the present moment and clearing it empties the stamp, so a box cleared and
// ticked again gets a new moment and not its earlier one.
void AssignmentForm::ticked(QCheckBox* box) {
    const QString stamp = box->isChecked() ? as::stampOf(m_s.clock.now()) : QString();
    if (box == ack_checkBox) {
        m_ack = stamp;
        return;
    }
    if (m_kind == Kind::JobTab) {
        m_completed = stamp;
        return;
    }
    // The all-assignments form shows the completion as a date and a time.
    const QDateTime now = m_s.clock.now();
    // Ticking fills in today's date and the present time, which the user can still change;
    // clearing empties the date, and completionValue then gives an empty completion whatever the
    // time combos show.
    cdateTxt->setText(box->isChecked() ? core::displayDate(now.date()) : QString());
    widgets::workpMonthHourMinute(Time4, box->isChecked() ? now.time().hour() : 0, Time5,
                                  box->isChecked() ? now.time().minute() : 0);
    if (!box->isChecked())
        Time5->setCurrentIndex(0);
    // This comes after cdateTxt is set because values reads the date back from it. The saves of
    // the all-assignments form build the completion from the date and time fields and do not use
    // m_completed.
    m_completed = box->isChecked() ? values().completionDate : QString();
}

// Both pages are written directly because blocking their signals also stops the connection that
// copies one page to the other. A loaded note therefore does not look like an edit.
void AssignmentForm::setNote(const QString& note) {
    for (QPlainTextEdit* area : {serviceRequ, moreServiceRequ})
        if (area) {
            const QSignalBlocker quiet(area);
            widgets::setMemo(area, note);
        }
}

void AssignmentForm::phraseChosen(QComboBox* phrases) {
    const QString phrase = widgets::comboValue(phrases);
    if (phrase.isEmpty())
        return;
    // The text is always taken from serviceRequ, whichever phrase combo was used, as both pages
    // hold the same note.
    const QString note = widgets::memoText(serviceRequ);
    // The job tab adds the phrase and then a line break; the all-assignments form a line break and then
    // the phrase.
    const QString text = note.isEmpty()           ? phrase
                         : m_kind == Kind::JobTab ? note + phrase + u'\n'
                                                  : note + u'\n' + phrase;
    // Signals are left on here, unlike in setNote, so that the job's second page follows. On the
    // job's tab "Done. " with "Tested" becomes "Done. Tested" and a line break; an empty note
    // becomes the bare phrase in either kind.
    widgets::setMemo(serviceRequ, text);
}

// Reads the form without checking or changing anything. Dates stay in display form, and the
// assignment functions convert them.
as::Values AssignmentForm::values() const {
    as::Values v;
    v.duration = duration->text();
    v.date = dateTxt->text();
    v.startHour = Time0->currentText();
    v.startMinute = Time1->currentText();
    v.reference = reff->text();
    v.employee = widgets::comboValue(empId);
    v.status = widgets::comboValue(status);
    v.type = widgets::comboValue(typeDD);
    v.note = widgets::memoText(serviceRequ);
    // The stamps are taken from the members, since the boxes only know yes or no.
    v.acknowledged = m_ack;
    v.completed = m_completed;
    // On the job's tab these members stay empty, and its save functions take the job, stage and
    // variation from the open record.
    if (m_kind == Kind::AllAssignments) {
        v.completionDate = cdateTxt->text();
        v.completionHour = Time4->currentText();
        v.completionMinute = Time5->currentText();
        const Picker::Entry e = picker->chosen();
        v.jobNum = e.jobNum;
        v.stageNum = e.stageNum;
        v.varNum = e.varNum;
        v.stageKey = picker->stageKey();
        v.varKey = picker->varKey();
    }
    return v;
}

// Both pages get the same labels and captions, as the notes label is on either page. The labels
// for duration, stage, variation and completion are not in captionLabels, so no caption is passed
// for them.
void AssignmentForm::applyCaptions(const QStringList& captions) {
    detail1->applyCaptions(captionLabels, captions);
    detail2->applyCaptions(captionLabels, captions);
}

} // namespace jobrecord
