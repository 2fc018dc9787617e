/*
 * Shows one assignment of the list on a form with a Notes page, or on a checklist tab, and reads,
 * adds and saves it. The base class supplies the list beside the form, the reading and the end of
 * a save; the code here supplies the assignment's statements, field lists and row texts. m_seq
 * names the open record and is empty while one is being added, and m_key holds its job, stage and
 * variation keys. save() and saveOffline() first ask allasSTab() which tab is shown, since tab Two
 * hands them on to checklistScreen.
 */
#include "joblist/allassignments.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/listrows.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/assignmentform.h"
#include "jobrecord/picker.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/pages.h"
#include "widgets/tabgroup.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace joblist {

namespace as = jobrecord::assignment;

namespace {

const QString table = QStringLiteral("Assignment");

QPushButton* pageButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(true);
    // d1 and d2 share a parent, so checking one unchecks the other.
    b->setAutoExclusive(true);
    b->setProperty("segment", true);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

} // namespace

AllAssignmentsScreen::AllAssignmentsScreen(jobrecord::Services& services, ListScreens screens, JobCentre& centre,
                                           std::function<QString()> storedConfiguration)
    : AllRecordsScreen(
          services, screens, centre, screens.allAsScreen,
          {QStringLiteral("Assignment.txt"), as::field::compact, as::listCompactCell, QStringLiteral("assignment")},
          std::move(storedConfiguration)) {
    auto* allAs = new QWidget(m_screen);
    allAs->setObjectName(QStringLiteral("allAs"));
    auto* column = new QVBoxLayout(allAs);
    column->setContentsMargins(0, 0, 0, 0);
    allAssignTabs =
        new widgets::TabGroup(allAs, QStringLiteral("allAssignTabs"),
                              {{QStringLiteral("tb1"), tr("Assignment"), QStringLiteral("As_contain1")},
                               {QStringLiteral("tb2"), tr("Checklist Tab"), QStringLiteral("As_contain2")}});
    column->addWidget(allAssignTabs, 1);
    body()->addWidget(allAs, 1);
    QWidget* one = allAssignTabs->container(0);
    auto* oneLayout = new QVBoxLayout(one);
    auto* pages = new QHBoxLayout;
    d1 = pageButton(one, "d1", tr("Assignment"));
    d2 = pageButton(one, "d2", tr("Notes"));
    pages->addWidget(d1);
    pages->addWidget(d2);
    pages->addStretch();
    oneLayout->addLayout(pages);
    form = new jobrecord::AssignmentForm(one, jobrecord::AssignmentForm::Kind::AllAssignments, m_s);
    oneLayout->addWidget(widgets::scrollingPage(form, QStringLiteral("As_contain1Scroll")), 1);
    As_contain2 = allAssignTabs->container(1);
    new QVBoxLayout(As_contain2);
    allAssignTabs->showTab(0);
    showNotes(false);

    connect(d1, &QPushButton::clicked, this, [this] { showNotes(false); });
    connect(d2, &QPushButton::clicked, this, [this] { showNotes(true); });
    connect(allAssignTabs, &widgets::TabGroup::tabClicked, this, [this](int index) {
        allAssignTabs->showTab(index);
        showNotes(false);
        // Back on the form the record is read again, except for a new one: it is not stored yet,
        // and a read would replace what was typed.
        if (index == 0 && !m_adding)
            loadRecord();
    });
    connect(form, &jobrecord::AssignmentForm::edited, this, [this] {
        // Every change restarts the unsaved-work warning.
        m_s.startEdit();
    });
    connect(form, &jobrecord::AssignmentForm::timeChanged, this, &AllAssignmentsScreen::timeChanged);
}

QString AllAssignmentsScreen::allasSTab() const {
    return allAssignTabs->current() == 0 ? QStringLiteral("One") : QStringLiteral("Two");
}

// setChecked() keeps the buttons right when code turns the page; it does not emit clicked, so the
// handlers do not run again.
void AllAssignmentsScreen::showNotes(bool notes) {
    form->detail1->setVisible(!notes);
    form->detail2->setVisible(notes);
    (notes ? d2 : d1)->setChecked(true);
}

void AllAssignmentsScreen::openAssignment(const QString& seq, const QString& jobNo) {
    Q_UNUSED(jobNo);
    m_adding = false;
    allAssignTabs->showTab(0);
    showNotes(false);
    const QString before = m_seq;
    // openRow() searches by m_seq, so this has to come before it.
    m_seq = seq;
    if (const core::Row* row = openRow())
        m_key = {{row->value(field::jobNo).toLongLong()},
                 {row->value(field::stageSeq).toLongLong()},
                 {row->value(field::varSeq).toLongLong()}};
    // The user stays on the list when the server will not put its record on the assignment.
    seekOpen(
        remote::RowRef::existing(QStringLiteral("assignment"), QStringLiteral("Seq"), seq),
        [this, seq] { showFor(seq); }, [this, before] { m_seq = before; });
}

void AllAssignmentsScreen::applyCaptions() {
    form->applyCaptions(m_s.session.captions.captions(state::CaptionSets::Assignment));
}

void AllAssignmentsScreen::open() {
    // A new record has no stored row to read, and an empty m_seq means that none was opened.
    if (!m_adding && !m_seq.isEmpty())
        loadRecord();
}

void AllAssignmentsScreen::chosen(const core::Row& listRow, const QString& before) {
    Q_UNUSED(listRow);
    // The base class has already moved m_seq to the new row; with before and this copy, stayOn()
    // can put both back if the server refuses.
    const records::JobKey keyBefore = m_key;
    // The open record's keys are the row's stage and variation keys, not their numbers.
    if (const core::Row* row = openRow())
        m_key = {{row->value(field::jobNo).toLongLong()},
                 {row->value(field::stageSeq).toLongLong()},
                 {row->value(field::varSeq).toLongLong()}};
    seekOpen(
        remote::RowRef::existing(QStringLiteral("assignment"), QStringLiteral("Seq"), m_seq),
        [this] {
            // On the checklist tab the form is left alone; tabClicked reads the record when the
            // user comes back to tab One.
            if (allAssignTabs->current() == 0)
                loadRecord();
        },
        [this, before, keyBefore] { stayOn(before, keyBefore); });
}

void AllAssignmentsScreen::loadRecord() {
    const qint64 seq = m_seq.toLongLong();
    // readRecord() uses the statement online and the lambda on the device's database offline, and
    // passes the row to form->load().
    readRecord(
        as::recordStatement(seq), [seq](SqlliteMgr& db) { return db.assignments().AssignmentRetrieve(seq); },
        [this](const core::Row& row) { form->load(row); });
}

// Asks the server to work out the assignment's times after the start (fromStart) or the finish was
// changed, and puts the answer on the form. The times go as text: hour 09 and minute 30 become
// 09:30, and an empty start hour sends an empty finish.
void AllAssignmentsScreen::timeChanged(bool fromStart) {
    const remote::RowRef row =
        m_adding ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_seq);
    const as::Values v = form->values();
    const QString seq = m_seq;
    m_s.tabPreloader.show();
    m_s.currentRecord().calculateAssignmentTime(
        row, fromStart ? remote::TimeEnd::Start : remote::TimeEnd::Finish, v.startHour + u':' + v.startMinute,
        v.startHour.isEmpty() ? QString() : widgets::comboTime(form->Time2, form->Time3),
        QDate::fromString(as::dateTime(v.date, v.startHour, v.startMinute).left(10), QStringLiteral("yyyy-MM-dd")),
        this, [this, seq](const remote::Outcome& o, const std::optional<remote::ReadBack>& record) {
            m_s.tabPreloader.hide();
            // Another record was opened while the call was out; its form must not get these times.
            if (seq != m_seq)
                return;
            if (!o.ok()) {
                if (!o.message.isEmpty())
                    m_s.message.ask(o.message);
                return m_s.startEdit();
            }
            if (record)
                form->timesAnswered(record->values);
        });
}

// Brings the list's row in line with the saved form without fetching the list. dts and Comp hold
// the sortable form of JobDate and Completed, so each pair is set together.
void AllAssignmentsScreen::refreshListRow() {
    const as::Values v = form->values();
    const QString start = as::dateTime(v.date, v.startHour, v.startMinute);
    const jobrecord::Picker::Entry entry = form->picker->chosen();
    const bool stageOn = form->stage_txt->isEnabled();
    const bool varOn = form->variation->isEnabled();
    updateListRow([&](core::Row& row) {
        row.set(field::jobNo, entry.jobNum);
        row.set(QStringLiteral("Employee"), v.employee);
        row.set(QStringLiteral("JobDate"), core::jobDateFormat(start));
        row.set(QStringLiteral("dts"), core::dateFormatYYMMDDSort(start));
        row.set(QStringLiteral("Duration"), v.duration);
        // A disabled field leaves the row's own value standing.
        if (varOn)
            row.set(QStringLiteral("Varno"), entry.varNum);
        if (stageOn)
            row.set(QStringLiteral("Stage"), entry.stageNum);
        const QString completed = as::completionValue(v, false);
        // With no completion value both fields are emptied, so that a date set before does not
        // linger.
        row.set(QStringLiteral("Completed"), completed.isEmpty() ? QString() : core::dateFormat(completed.left(10)));
        row.set(QStringLiteral("Comp"), completed.isEmpty() ? QString() : core::dateFormatYYMMDDSort(completed));
    });
}

// On tab One, checks the form, sends the fields and ends with saveEnded, also when the check
// refuses. The field list and the row are fixed before the call, so later typing does not reach
// it.
void AllAssignmentsScreen::save() {
    if (allasSTab() != u"One") {
        // The answers of an assignment that exists; a new one has none yet.
        if (checklistScreen && !m_adding)
            checklistScreen->save();
        return;
    }
    const as::Values v = form->values();
    const bool isNew = m_adding;
    if (!entriesPass(v))
        return Q_EMIT saveEnded(false);
    const remote::FieldList fields = isNew ? as::newAllAssignment(v) : as::changedAllAssignment(v);
    const remote::RowRef row =
        isNew ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_seq);
    remote::ScreenKeys k = keys(remote::Module::Assignments);
    k.allasSTab = QStringLiteral("One");
    m_s.tabPreloader.show();
    // track() counts the call in m_calls, which keeps the small list disabled until the answer.
    saves().save(
        k, row, [fields] { return fields; }, isNew, m_calls.track([this, isNew](const remote::Outcome& o) {
            m_s.tabPreloader.hide();
            // The list and m_adding are settled before saveEnded, so its receivers see the result
            // of the save.
            finishSave(isNew, o.ok(), [this] { refreshListRow(); });
            Q_EMIT saveEnded(o.ok());
        }));
}

bool AllAssignmentsScreen::entriesPass(const as::Values& v) {
    if (as::allAssignmentDatesPass(v) && as::durationPasses(v))
        return true;
    m_s.startEdit();
    // A wrong date is named before a wrong duration; with both wrong, one message shows.
    if (!as::allAssignmentDatesPass(v))
        m_s.message.ask(m_adding ? as::selectValidDateText : as::enterValidDateText);
    else
        m_s.message.ask(editing::invalidAmountText);
    return false;
}

editing::OfflineSave AllAssignmentsScreen::saveOffline(SqlliteMgr& db) {
    if (allasSTab() != u"One")
        return checklistScreen ? checklistScreen->saveOffline(db) : editing::OfflineSave::NotSaved;
    // Offline the dates pass the same check as online, so that none is stored garbled.
    const as::Values v = form->values();
    // Held keeps the edit open: the failing check has by then called startEdit() and shown its
    // message. The || stops at the first failure, so the user gets one message.
    if (!entriesPass(v) || employeeMissing(v.employee))
        return editing::OfflineSave::Held;
    // savedOffline() reads this afterwards to choose between refreshing the list and rewriting the
    // row.
    m_savedNew = m_adding;
    // A new record has an empty m_seq, so its number comes from the device's database.
    const qint64 seq = m_savedNew ? db.getNextID(table) : m_seq.toLongLong();
    const records::Assignment a = as::localAllAssignment(v, seq, m_savedNew, m_s.session.varUserNam);
    dbLayer::Runner::require(m_savedNew ? db.assignments().AssignmentInsert(a) : db.assignments().AssignmentUpdate(a));
    return editing::OfflineSave::Saved;
}

void AllAssignmentsScreen::savedOffline() {
    if (allasSTab() != u"One" && checklistScreen)
        return checklistScreen->savedOffline();
    finishSave(m_savedNew, true, [this] { refreshListRow(); });
}

void AllAssignmentsScreen::add() {
    allAssignTabs->showTab(0);
    showNotes(false);
    // The form is made ready first, as beginAdd() may fill it from the server's defaults. Offline
    // no defaults come and these values stand.
    form->prepareNew(newRecordsEmployee(), {}, {});
    beginAdd(table, [this](const core::Row& record) { form->refill(record); });
}

void AllAssignmentsScreen::cancel() {
    cancelRecord(table);
}

} // namespace joblist
