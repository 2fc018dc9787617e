/*
 * Puts one task of the list on a form and carries it through opening, adding, saving and
 * cancelling. Opening and choosing set m_seq and m_key first and then pass through seekOpen:
 * success leads to the read, a refusal puts the earlier Seq back. Online and offline saves both
 * check the dates before anything is written, and meet in finishSave, which is handed
 * refreshListRow to copy the form's values to the list row.
 */
#include "joblist/alltasks.h"

#include "core/dates.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/listrows.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/picker.h"
#include "jobrecord/taskfields.h"
#include "jobrecord/taskform.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace joblist {

namespace tk = jobrecord::task;

namespace {
const QString table = QStringLiteral("Daily");
}

AllTasksScreen::AllTasksScreen(jobrecord::Services& services, ListScreens screens, JobCentre& centre,
                               std::function<QString()> storedConfiguration)
    : AllRecordsScreen(services, screens, centre, screens.allTask,
                       {QStringLiteral("Task.txt"), tk::compactField, tk::compactCell, QStringLiteral("Daily")},
                       std::move(storedConfiguration)) {
    form = new jobrecord::TaskForm(m_screen, m_s);
    body()->addWidget(widgets::scrollingPage(form, QStringLiteral("taskFormScroll")), 1);
    connect(form, &jobrecord::TaskForm::edited, this, [this] {
        // Every change restarts the unsaved-work warning.
        m_s.startEdit();
    });
}

void AllTasksScreen::showJobNumber(const QString& jobNo) {
    m_s.header.jobNum->setText(jobNo);
    m_s.header.label_job->setVisible(!jobNo.isEmpty());
    m_s.header.jobNum->setVisible(!jobNo.isEmpty());
}

// m_seq changes before the seek, because an answer is dropped unless its record is still the open
// one; `before` keeps the old Seq for a refusal.
void AllTasksScreen::openTask(const QString& seq, const QString& jobNo) {
    m_adding = false;
    const QString before = m_seq;
    m_seq = seq;
    // Job "1042" gives the key 1042, 0, 0; a job number that is empty or not a number becomes 0.
    m_key = {{jobNo.toLongLong()}, {0}, {0}};
    // The user stays on the list when the server will not put its record on the task. The list's opening
    // names the index "Seq", the compact list's switch "seq".
    seekOpen(
        remote::RowRef::existing(table, QStringLiteral("Seq"), seq),
        [this, seq, jobNo] {
            showJobNumber(jobNo);
            showFor(seq);
        },
        [this, before] { m_seq = before; });
}

void AllTasksScreen::open() {
    if (!m_adding && !m_seq.isEmpty())
        loadRecord();
}

// m_seq is already the chosen task here, so openRow looks for its row. The old key is copied
// before m_key changes, as stayOn needs the key and the Seq of the same record. Without a list row
// the key and the shown job number stay, and the record is still read.
void AllTasksScreen::chosen(const core::Row& listRow, const QString& before) {
    Q_UNUSED(listRow);
    const records::JobKey keyBefore = m_key;
    const core::Row* row = openRow();
    const QString jobNo = row ? row->value(field::jobNo) : QString();
    if (row)
        m_key = {{jobNo.toLongLong()}, {0}, {0}};
    // The callbacks hold copies and a flag, not the row pointer: online the answer comes later,
    // when the list's rows may have changed.
    seekOpen(
        remote::RowRef::existing(table, QStringLiteral("seq"), m_seq),
        [this, jobNo, found = row != nullptr] {
            if (found)
                showJobNumber(jobNo);
            loadRecord();
        },
        [this, before, keyBefore] { stayOn(before, keyBefore); });
}

void AllTasksScreen::loadRecord() {
    const qint64 seq = m_seq.toLongLong();
    readRecord(
        tk::recordStatement(seq), [seq](SqlliteMgr& db) { return db.tasks().TaskRetrieve(seq); },
        [this](const core::Row& row) {
            form->load(row);
            showStageAndVariation(row.value(u"stage"), row.value(u"varno"));
        });
}

void AllTasksScreen::showStageAndVariation(const QString& stage, const QString& variation) {
    const auto show = [](QLabel* caption, QLabel* number, const QString& value) {
        // Compared as text: "2" shows caption and number, "0" or an empty value hides both.
        const bool shown = !value.isEmpty() && value != u"0";
        number->setText(value);
        caption->setVisible(shown);
        number->setVisible(shown);
    };
    show(m_s.header.label_stage, m_s.header.stageNum, stage);
    show(m_s.header.label_var, m_s.header.varNum, variation);
}

// Reads the form, not the stored record, so it must run while the form still holds the saved task.
void AllTasksScreen::refreshListRow() {
    const tk::Values v = form->values();
    const QString due = jobrecord::assignment::dateTime(v.due, v.dueHour, v.dueMinute);
    const QString completed = tk::completionValue(v, false);
    updateListRow([&](core::Row& row) {
        row.set(field::jobNo, v.jobNum);
        row.set(QStringLiteral("Employee"), v.employee);
        row.set(QStringLiteral("Due"), v.due);
        row.set(QStringLiteral("Duu"), core::dateFormatYYMMDDSort(due));
        // Completed shows the first ten characters only, while Comp sorts by the whole value; a
        // task not completed empties both.
        row.set(QStringLiteral("Completed"), completed.isEmpty() ? QString() : core::dateFormat(completed.left(10)));
        row.set(QStringLiteral("Comp"), completed.isEmpty() ? QString() : core::dateFormatYYMMDDSort(completed));
        row.set(QStringLiteral("Priority"), v.priority);
        row.set(QStringLiteral("Subject"), v.subject);
        row.set(QStringLiteral("Comments"), foldWhiteSpace(v.comments));
    });
}

bool AllTasksScreen::datesPass() {
    if (tk::datesPass(form->values()))
        return true;
    // Restarting the edit keeps it open after the refusal. A new task, or any task offline, gets
    // the select text; a changed task online gets the enter text.
    m_s.startEdit();
    m_s.message.ask(m_adding || !m_s.session.online() ? tk::selectValidDateText : tk::enterValidDateText);
    return false;
}

editing::OfflineSave AllTasksScreen::saveOffline(SqlliteMgr& db) {
    const tk::Values v = form->values();
    // The first failed check ends the test, so a bad date together with no employee brings up the
    // date message alone. Held returns before an ID is taken or a row written.
    if (!datesPass() || employeeMissing(v.employee))
        return editing::OfflineSave::Held;
    // Kept in a member because savedOffline, a separate call, must still know whether this was an
    // insert.
    m_savedNew = m_adding;
    const qint64 seq = m_savedNew ? db.getNextID(table) : m_seq.toLongLong();
    const records::Task t = tk::localTask(v, seq);
    dbLayer::Runner::require(m_savedNew ? db.tasks().TaskInsert(t) : db.tasks().TaskUpdate(t));
    return editing::OfflineSave::Saved;
}

void AllTasksScreen::savedOffline() {
    finishSave(m_savedNew, true, [this] { refreshListRow(); });
}

void AllTasksScreen::save() {
    if (!datesPass())
        return Q_EMIT saveEnded(false);
    const tk::Values v = form->values();
    const bool isNew = m_adding;
    const remote::FieldList fields = isNew ? tk::newTask(v) : tk::changedTask(v);
    const remote::RowRef row =
        isNew ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_seq);
    remote::ScreenKeys k = keys(remote::Module::Tasks);
    k.taskJob = v.jobNum.toLongLong();
    m_s.tabPreloader.show();
    // The tracked call keeps busy() true until the answer. saveEnded goes out last, after
    // finishSave has dealt with the outcome.
    saves().save(
        k, row, [fields] { return fields; }, false, m_calls.track([this, isNew](const remote::Outcome& o) {
            m_s.tabPreloader.hide();
            finishSave(isNew, o.ok(), [this] { refreshListRow(); });
            Q_EMIT saveEnded(o.ok());
        }));
}

void AllTasksScreen::add() {
    // The form is prepared first, so that online the server's defaults, which arrive through
    // refill, land on top.
    form->prepareNew(newRecordsEmployee());
    beginAdd(table, [this](const core::Row& record) {
        form->refill(record);
        showJobNumber(record.value(u"servcardid"));
    });
}

void AllTasksScreen::cancel() {
    cancelRecord(table);
}

} // namespace joblist
