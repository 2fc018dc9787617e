/*
 * Fills the page from the job's row and takes the commence time and work text back, online through
 * the sendWork callback or offline into the device's database. setPackage() loads the row and then
 * lays m_memory over it, the commence values last saved or preset for the same job. Both save
 * paths first refuse a bad date, then remember the commence values, then read the form through
 * fields(). After an online save keep() writes the result into the job row; after an offline one
 * the job is reloaded. m_loading marks text changes made by code, which must not start an edit.
 */
#include "timematerials/workperformedscreen.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/myglobal.h"
#include "dbLayer/jobs.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "frame/boxes.h"
#include "state/session.h"
#include "timematerials/workperformedpage.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/memo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QPlainTextEdit>

namespace timematerials {

namespace {

const QString selectDate = QStringLiteral("Select Date");
// The minute combo's quarters come before its exact minutes.
constexpr int exactMinutes = 4;

// Only the word true counts, in any case; an empty setting or 1 is off, which is why the commenced
// column is tested for 1 separately.
bool on(const QString& setting) {
    return setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

// The commence time of a job row; none when the text is not a date and a time.
std::optional<QDateTime> commenceTime(const QString& text) {
    // Sixteen characters reach to the minute: 2024-05-06T07:08:30 is read as 2024-05-06T07:08. A
    // space in place of the T gives none.
    const QDateTime when = QDateTime::fromString(text.left(16), QStringLiteral("yyyy-MM-ddTHH:mm"));
    return when.isValid() ? std::optional(when) : std::nullopt;
}

} // namespace

WorkPerformedScreen::WorkPerformedScreen(WorkPerformedPage& page, jobrecord::Services& services,
                                         WorkPerformedContext context, QObject* parent)
    : editing::RecordScreen(parent), m_page(page), m_s(services), m_c(std::move(context)),
      m_stamp(services.session, services.clock) {
    // clicked and activated fire for the user's actions, not for setChecked() or
    // setCurrentIndex(), so loading the form starts no edit. textChanged fires for both and needs
    // the m_loading test.
    connect(m_page.commenced, &QCheckBox::clicked, this, [this] {
        commencedChangeHandler();
        userEdited();
    });
    connect(m_page.dateTxt, &widgets::DateField::edited, this, [this] { userEdited(); });
    connect(m_page.hour, &QComboBox::activated, this, [this] { userEdited(); });
    connect(m_page.minute, &QComboBox::activated, this, [this] { userEdited(); });
    connect(m_page.wperformed, &QComboBox::activated, this, [this](int index) { workPerformDD(index); });
    connect(m_page.workPTextArea, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            userEdited();
    });
    // Mouse presses in a text area go to its viewport, so a filter on the area itself would not
    // see them.
    m_page.workPTextArea->viewport()->installEventFilter(this);
    widgets::workpMonthHourMinute(m_page.hour, 0, m_page.minute, 0);
}

void WorkPerformedScreen::userEdited() {
    if (m_s.startEdit)
        m_s.startEdit();
}

bool WorkPerformedScreen::eventFilter(QObject* watched, QEvent* event) {
    // The type first: other events also come while the page is being destroyed.
    if (event->type() == QEvent::MouseButtonPress && watched == m_page.workPTextArea->viewport())
        workPerformDD_timestamp();
    // The press is not swallowed here, so the click can still place the cursor.
    return editing::RecordScreen::eventFilter(watched, event);
}

void WorkPerformedScreen::setPackage(const jobrecord::JobPackage& package) {
    // What was shown of another job's commence is not this job's.
    if (package.key.job != m_package.key.job)
        m_memory = {};
    // Replaced only after the comparison above, which needs the old key. That compares the job
    // alone, so going to another stage or variation of one job keeps m_memory.
    m_package = package;
    laodworkpDetails();
}

// Takes effect at the next load, not on the form as it stands. Without a time the memory is
// emptied and the row's own values show.
void WorkPerformedScreen::presetCommenced(std::optional<QDateTime> when) {
    if (!when) {
        m_memory = {};
        return;
    }
    // The minute is kept as a combo index past the four quarters: 07:30 gives hour 7 and index 34,
    // the exact minute 30.
    m_memory = {Memory::State::Ticked, core::displayDate(when->date()), when->time().hour(),
                when->time().minute() + exactMinutes};
}

// Prefers the shared package while it holds the same record, else the screen's own copy. The
// result is a reference, and keep() compares its address to tell which one was chosen.
const jobrecord::JobPackage& WorkPerformedScreen::package() const {
    if (m_c.package) {
        const jobrecord::JobPackage& shared = m_c.package();
        if (shared.key == m_package.key)
            return shared;
    }
    return m_package;
}

void WorkPerformedScreen::laodworkpDetails() {
    if (m_c.shown && m_c.shown() && m_s.nonGridButtons)
        m_s.nonGridButtons();
    m_s.tabPreloader.show();
    loadworkPerformedData(package().jobRow());
    m_s.tabPreloader.hide();
}

void WorkPerformedScreen::setTime(int hour, int minute) {
    widgets::workpMonthHourMinute(m_page.hour, hour, m_page.minute, minute);
}

void WorkPerformedScreen::loadworkPerformedData(const core::Row& row) {
    const state::LoginConfig& config = m_s.session.config;
    // Stays set until the remembered values are in too, since filling or clearing the text area
    // emits textChanged.
    m_loading = true;
    m_page.dateTxt->setText(selectDate);
    const QString commenced = row.value(u"commenced");
    // An acceptance on the device stores 1.
    const bool ticked = on(commenced) || commenced == u"1";
    // A commence time on an unticked row is ignored. A ticked row with an unreadable time stays
    // ticked, with no date taken from it.
    m_commencedTime = ticked ? commenceTime(row.value(u"commtime")) : std::nullopt;
    m_page.commenced->setChecked(ticked);
    if (m_commencedTime)
        m_page.dateTxt->setText(core::displayDate(m_commencedTime->date()));

    const bool appending = on(config.AppendToWorkPerformed_config);
    m_page.setAppending(appending);
    // Without appending, the stored text itself is edited. With it, an online package starts with
    // an empty area and the stored text read-only. Offline, the unsent addition has its own
    // column, workperf1, and returns to the area for more editing, while All work shows both
    // joined.
    if (!appending) {
        widgets::setMemo(m_page.workPTextArea, row.value(u"workperf"));
    } else if (m_package.online) {
        m_page.workPTextArea->clear();
        widgets::setMemo(m_page.workPTextArea1, row.value(u"workperf"));
    } else {
        widgets::setMemo(m_page.workPTextArea, row.value(u"workperf1"));
        widgets::setMemo(m_page.workPTextArea1,
                         row.value(u"workperf") + QStringLiteral(" \n") + row.value(u"workperf1"));
    }
    if (m_commencedTime)
        setTime(m_commencedTime->time().hour(), m_commencedTime->time().minute());
    else {
        widgets::workpMonthHourMinute(m_page.hour, 0, m_page.minute, 0);
        // Index 0 is the first quarter; the exact minute 0 would be index 4.
        m_page.minute->setCurrentIndex(0);
    }
    widgets::allServiceReq(m_s.session.Scripts_LogIn_XML, m_page.wperformed, row.value(u"servicecod"));

    // The memory goes over the row's values, so it must come after them. In neither state the
    // row's values stand.
    if (m_memory.state == Memory::State::Ticked) {
        m_page.commenced->setChecked(true);
        m_page.dateTxt->setText(m_memory.date);
        // remember() stores the hour as a combo index and it is used here as an hour, so the hour
        // list must run from 0 in steps of one.
        setTime(m_memory.hour, 0);
        // A quarter chosen (15, 30, 45) comes back as that quarter, not as the exact minute.
        m_page.minute->setCurrentIndex(m_memory.minuteIndex);
    } else if (m_memory.state == Memory::State::Unticked) {
        m_page.commenced->setChecked(false);
    }
    m_loading = false;
}

// Shared by the user's click and commenceAndSave(). Ticking again brings back the time the job was
// loaded with, and only a job without one takes the clock's: loaded at 08:15, unticked and ticked
// at 10:40, it shows 08:15.
void WorkPerformedScreen::commencedChangeHandler() {
    m_page.hour->setEnabled(true);
    m_page.minute->setEnabled(true);
    if (!m_page.commenced->isChecked()) {
        m_page.dateTxt->setText({});
        setTime(0, 0);
        return;
    }
    const QDateTime when = m_commencedTime.value_or(m_s.clock.now());
    m_page.dateTxt->setText(core::displayDate(when.date()));
    setTime(when.time().hour(), when.time().minute());
}

// A click starts an edit only if a stamp was really written; m_loading keeps the stamp's own text
// change from starting one regardless.
void WorkPerformedScreen::workPerformDD_timestamp() {
    m_work = true;
    m_loading = true;
    const bool stamped = m_stamp.stamp(m_page.workPTextArea, m_s.session.config.Stamp_Workperf_config);
    m_loading = false;
    if (stamped)
        userEdited();
}

void WorkPerformedScreen::workPerformDD(int index) {
    m_work = true;
    m_loading = true;
    m_stamp.phrase(m_page.workPTextArea, m_s.session.config.Stamp_Workperf_config,
                   m_page.wperformed->itemData(index, widgets::comboValueRole).toString());
    m_loading = false;
    // The phrase went into the writable area, so that area is brought to the front. allwork() is
    // called as well because an already clear tick emits nothing.
    m_page.All_work->setChecked(false);
    m_page.allwork(false);
    userEdited();
}

QString WorkPerformedScreen::dateText() const {
    return m_page.dateTxt->text();
}

// The one place where the form becomes values, for both save paths. Commtime follows the date
// alone, not the tick, and is empty unless the date is valid. As keep() puts it into the row, its
// form must stay readable by commenceTime(), as in 2024-05-06T07:30:00.
remote::FieldList WorkPerformedScreen::fields() const {
    const QString date = dateText();
    QString commTime;
    if (editing::dateEntry(date) == editing::DateEntry::Valid)
        commTime = core::dateFormatYYMMDD(date) + u'T' + m_page.hour->currentText() + u':' +
                   m_page.minute->currentText() + QStringLiteral(":00");
    remote::FieldList list;
    list.addFlag(QStringLiteral("Commenced"), m_page.commenced->isChecked());
    list.add(QStringLiteral("Commtime"), commTime);
    list.add(QStringLiteral("workperf"), widgets::memoText(m_page.workPTextArea));
    return list;
}

// Run after the date check and before the write, so that a reload shows what was saved. The minute
// is kept as an index because the same minute can stand in the list twice, as a quarter and as an
// exact minute.
void WorkPerformedScreen::remember() {
    if (!m_page.commenced->isChecked()) {
        m_memory = {Memory::State::Unticked, {}, 0, 0};
        return;
    }
    m_memory = {Memory::State::Ticked, dateText(), m_page.hour->currentIndex(), m_page.minute->currentIndex()};
}

bool WorkPerformedScreen::dateRefused() {
    // A commencement date typed in part or wrongly is never sent or stored blank or as garbage.
    if (editing::dateEntry(dateText()) != editing::DateEntry::Invalid)
        return false;
    m_s.message.ask(editing::invalidDateText);
    return true;
}

void WorkPerformedScreen::save() {
    // Edit mode is started again so the user can correct the date, and the save is reported as
    // failed.
    if (dateRefused()) {
        userEdited();
        return Q_EMIT saveEnded(false);
    }
    remember();
    if (!m_s.session.online()) {
        saveOffline();
        return;
    }
    if (!m_c.sendWork)
        return;
    m_c.sendWork(
        [this] {
            // Read when sendWork asks for the values and kept in m_sent, so savedOnline() records
            // what was sent even if the form has changed by the time the answer comes.
            m_sent = fields();
            return m_sent;
        },
        m_calls.track([this](bool stored) { savedOnline(stored); }));
}

// A failed save leaves the row alone. The row's columns are lower case where the sent names are
// not, so the values are renamed here.
void WorkPerformedScreen::savedOnline(bool stored) {
    if (stored) {
        remote::FieldList kept;
        kept.add(QStringLiteral("commenced"), m_sent.value(u"Commenced"));
        kept.add(QStringLiteral("commtime"), m_sent.value(u"Commtime"));
        // Appended notes are joined to the earlier ones by the server: its text comes back by itself.
        if (!on(m_s.session.config.AppendToWorkPerformed_config))
            kept.add(QStringLiteral("workperf"), m_sent.value(u"workperf"));
        keep(kept);
    }
    Q_EMIT saveEnded(stored);
}

// Starts from a copy of the current row, so columns not named in values survive. The screen's own
// package is always updated, and the shared one through its callback when package() chose it.
void WorkPerformedScreen::keep(const remote::FieldList& values) {
    core::Row row = package().jobRow();
    for (const auto& [column, value] : values.fields())
        row.set(column, value);
    m_package.slot(jobrecord::JobPackage::JobRow) = {row};
    if (m_c.keepJobRow && &package() != &m_package)
        m_c.keepJobRow({row});
}

// For a caller that brings the database. The stamp and the reload are left to savedOffline(),
// which belongs after the write.
editing::OfflineSave WorkPerformedScreen::saveOffline(SqlliteMgr& db) {
    if (dateRefused())
        return editing::OfflineSave::Held;
    remember();
    dbLayer::Runner::require(writeOffline(db));
    return editing::OfflineSave::Saved;
}

// With the stamp reset, the next edit can be stamped anew.
void WorkPerformedScreen::savedOffline() {
    m_stamp.reset();
    if (m_c.reloadJob)
        m_c.reloadJob();
}

void WorkPerformedScreen::saveOffline() {
    SqlliteMgr* db = m_s.db ? m_s.db() : nullptr;
    if (!db)
        return;
    const db::Status status = db->runner().write([&] { dbLayer::Runner::require(writeOffline(*db)); });
    if (!status.ok()) {
        // The text stays as typed, in edit mode, for the next Save.
        m_s.message.ask(QStringLiteral("An error has occured\n") + status.error);
        // savedOffline() is not reached, so the stamp is not reset and no reload replaces the
        // typed text.
        userEdited();
        Q_EMIT saveEnded(false);
        return;
    }
    savedOffline();
}

db::Status WorkPerformedScreen::writeOffline(SqlliteMgr& db) {
    const remote::FieldList list = fields();
    const records::JobWork work{list.value(u"Commenced"), list.value(u"Commtime"), list.value(u"workperf")};
    const records::JobKey& key = m_package.key;
    const state::LoginConfig& config = m_s.session.config;
    // The key's level picks the record written: a variation or a stage by its own key, else the
    // job. Only the job's update takes the commenced status and the append setting.
    switch (key.level()) {
    case records::JobKey::Level::Variation:
        return db.jobs().ServCardUpdateJobDetailsVar(key.variation, work);
    case records::JobKey::Level::Stage:
        return db.jobs().ServCardUpdateJobDetailsStage(key.stage, work);
    case records::JobKey::Level::Job:
        break;
    }
    return db.jobs().ServCardUpdateJobDetails(key.job, work, config.commenced_status,
                                              on(config.AppendToWorkPerformed_config));
}

void WorkPerformedScreen::commenceAndSave() {
    m_page.commenced->setChecked(true);
    // setChecked() does not emit clicked, so the handler is called by hand, before save() reads
    // the date and time it fills in.
    commencedChangeHandler();
    save();
}

void WorkPerformedScreen::showWorkPerformed(const QString& text) {
    m_loading = true;
    if (on(m_s.session.config.AppendToWorkPerformed_config)) {
        widgets::setMemo(m_page.workPTextArea1, text);
        // The text given already holds the saved work; left in the area it would be sent again by
        // the next Save.
        m_page.workPTextArea->clear();
        m_page.All_work->setChecked(true);
        m_page.allwork(true);
    } else {
        widgets::setMemo(m_page.workPTextArea, text);
    }
    m_loading = false;
    m_stamp.reset();
    m_work = false;
    // The row takes the text too, so loading from it again shows the same.
    keep(remote::FieldList().add(QStringLiteral("workperf"), text));
}

void WorkPerformedScreen::workPerformedUnread() {
    m_stamp.reset();
    m_work = false;
    if (!on(m_s.session.config.AppendToWorkPerformed_config)) {
        // What the area shows is what was saved: the whole text, as the server holds it.
        keep(remote::FieldList().add(QStringLiteral("workperf"), widgets::memoText(m_page.workPTextArea)));
        return;
    }
    // The new work was added to the stored text; left in the area, a later Save would add it again. Until the
    // job is read again, the whole text shows with the new work after what it held before.
    const QString added = widgets::memoText(m_page.workPTextArea);
    const QString before = widgets::memoText(m_page.workPTextArea1);
    // Joined by a line break only when both have text: A and B give A, a new line, then B; with
    // one empty the other stands alone.
    const QString whole = added.isEmpty() || before.isEmpty() ? before + added : before + u'\n' + added;
    m_loading = true;
    widgets::setMemo(m_page.workPTextArea1, whole);
    m_page.workPTextArea->clear();
    m_page.All_work->setChecked(true);
    m_page.allwork(true);
    m_loading = false;
    keep(remote::FieldList().add(QStringLiteral("workperf"), whole));
}

} // namespace timematerials
