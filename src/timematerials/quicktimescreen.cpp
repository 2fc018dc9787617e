/*
 * Turns presses of the Start and Finish buttons into stamped times and saves them at once, through
 * the web service when online and into the device database otherwise. A new package runs
 * loadQuicktimeRecord, which empties the form, settles the on-site labour type, asking for the
 * customer's if need be, and ends in fillLegs. A press goes through pressStart or pressFinish to
 * saveNow, save and add_Quicktime, and a written save has the job read again. m_loading tells
 * fills by the code from typing, m_reloading marks the wait for that second read, and m_load drops
 * answers meant for an earlier load. A save without an answer waits in m_lostSave and is settled
 * in fillLegs before kept presses are carried out.
 */
#include "timematerials/quicktimescreen.h"

#include "core/amounts.h"
#include "core/clock.h"
#include "core/verdict.h"
#include "dbLayer/quicktimes.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/editmode.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/tapguard.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "timematerials/quicktimepage.h"
#include "widgets/combofill.h"
#include "widgets/memo.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include <tuple>

namespace timematerials {

namespace {

// Indexed by leg. The constructor registers the OK handler under the same string that pressStart
// asks, so the texts must stay distinct and be used from here in both places.
const QString replaceQuestions[] = {
    QStringLiteral("Do you want to replace travel to start time?"),
    QStringLiteral("Do you want to replace on site to start time?"),
    QStringLiteral("Do you want to replace travel from start time?"),
};

constexpr int labourTypeList = 9;

// Ignores case but not spaces: "True" passes and "true " does not, so the caller trims first.
bool isTrue(const QString& text) {
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

QuickTimeScreen::QuickTimeScreen(QuickTimePage& page, jobrecord::Services& services, QuickTimeContext context,
                                 QObject* parent)
    : editing::RecordScreen(parent), m_page(page), m_s(services), m_c(std::move(context)) {
    for (int i = 0; i < quick::legCount; ++i) {
        const QuickTimePage::Leg& leg = m_page.legs[static_cast<size_t>(i)];
        connect(leg.startButton, &QPushButton::clicked, this, [this, i] { startPressed(i); });
        connect(leg.finishButton, &QPushButton::clicked, this, [this, i] { finishPressed(i); });
        leg.startButton->installEventFilter(this);
        leg.finishButton->installEventFilter(this);
        // The two time fields of a leg share one running number: clearing the finish of leg 1
        // passes 3, and clear_T_Entry gets the leg back as 3 / 2 = 1 and the finish from 3 % 2 =
        // 1.
        connect(leg.clearStart, &QPushButton::clicked, this, [this, i] { clear_T_Entry(2 * i); });
        connect(leg.clearFinish, &QPushButton::clicked, this, [this, i] { clear_T_Entry(2 * i + 1); });
        connect(leg.phrase, &QComboBox::activated, this, [this, i](int index) { phraseChosen(i, index); });
        // activated comes only from a choice by the user, so filling the box from code starts no
        // edit. textChanged below also fires for text set by code, hence its m_loading test.
        connect(leg.type, &QComboBox::activated, this, [this] { userEdited(); });
        connect(leg.comment, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_loading)
                userEdited();
        });
        // After OK the start is stamped with the time of the OK, not with that of the press that
        // raised the question.
        if (m_c.dispatch)
            m_c.dispatch->onOk(replaceQuestions[i], [this, i] { stampStart(i, now()); });
    }
    // A second tap of a double tap on Start or Finish is no second press, whether it comes while the
    // first one's save is out (and would be kept for the tab read again) or after. Watched after the
    // keeping above, so that it is dropped before it can be kept.
    auto* taps = new frame::TapGuard(this);
    // Qt calls the event filter installed last first, so this loop has to come after the one that
    // installs the screen's own filter.
    for (const QuickTimePage::Leg& leg : m_page.legs) {
        taps->watch(leg.startButton, frame::TapGuard::Repeating);
        taps->watch(leg.finishButton, frame::TapGuard::Repeating);
    }
}

bool QuickTimeScreen::eventFilter(QObject* watched, QEvent* event) {
    // While the job is read again the tab is disabled; a press on it is kept rather than lost.
    if (event->type() != QEvent::MouseButtonPress || !m_reloading)
        return editing::RecordScreen::eventFilter(watched, event);
    // A disabled button emits no clicked, but its event filter still sees the mouse press, so the
    // press can be caught here.
    for (int i = 0; i < quick::legCount; ++i) {
        const QuickTimePage::Leg& leg = m_page.legs[static_cast<size_t>(i)];
        for (QPushButton* button : {leg.startButton, leg.finishButton}) {
            if (watched == button && !button->isEnabled()) {
                // The time is taken now, so the later stamp shows when the button was pressed and
                // not when the job had been read. The job's key goes along because another job may
                // be open by then.
                m_keptPresses.append({m_package.key, i, button == leg.finishButton, now()});
                return true;
            }
        }
    }
    return editing::RecordScreen::eventFilter(watched, event);
}

// Works through the presses in the order made and stops as soon as one puts a save call out or
// starts a reload. The rest stay in the list, and the fillLegs that follows schedules this again.
void QuickTimeScreen::doKeptPress() {
    while (!m_keptPresses.isEmpty() && !m_reloading && !m_saveCall) {
        const KeptPress press = m_keptPresses.takeFirst();
        // A press belongs to the job it was made on.
        if (!(press.key == m_package.key))
            continue;
        if (press.finish)
            pressFinish(press.leg, press.at);
        else
            pressStart(press.leg, press.at);
    }
}

// The package and job must be stored first, since the load reads its rows, key and default labour
// type from m_package.
void QuickTimeScreen::setPackage(const jobrecord::JobPackage& package, const jobrecord::JobContext& job) {
    m_package = package;
    m_job = job;
    loadQuicktimeRecord();
}

QString QuickTimeScreen::now() const {
    return quick::stampTime(m_s.clock.now().time());
}

// Only the exact text "false" refuses; an empty or other setting permits. The busy indicator is
// hidden before the message so that it does not stay up after a refusal.
bool QuickTimeScreen::permitted() {
    if (m_s.session.config.CheckEditJob != u"false")
        return true;
    m_s.tabPreloader.hide();
    m_s.message.ask(noEditPermissionText);
    return false;
}

void QuickTimeScreen::userEdited() {
    if (m_s.startEdit)
        m_s.startEdit();
}

// Refills the form from m_package. It ends either directly in fillLegs or, when no on-site labour
// type is known here, in askCustomerType, which may fill the legs only after an answer from the
// server.
void QuickTimeScreen::loadQuicktimeRecord() {
    const state::Session& session = m_s.session;
    const state::LoginConfig& config = session.config;
    // Each load takes a new number, and an answer that carries an older one is ignored.
    const quint64 load = ++m_load;
    // A customer query still out from the previous load is dropped with its connections; deleting
    // a null pointer does nothing.
    delete m_customerCall.data();
    if (config.HideTravelLabTypes == u"true" && !config.DefaultTravelLabourType_config.isEmpty())
        m_page.hideTravelLegs();
    for (QuickTimePage::Leg& leg : m_page.legs)
        QuickTimePage::setMissing(leg.start, false);
    if (m_c.shown && m_c.shown() && m_s.nonGridButtons)
        m_s.nonGridButtons();
    m_s.tabPreloader.show();
    // Emptying the comments fires textChanged, which would put the record into edit mode without
    // this flag.
    m_loading = true;
    for (QuickTimePage::Leg& leg : m_page.legs)
        widgets::allServiceReq(session.Scripts_LogIn_XML, leg.phrase);
    m_page.clearQTComment();
    m_loading = false;

    // The employee, the configuration and the job's row are the sources at hand; the customer is
    // asked only if they yield nothing.
    const QString onSite = quick::onSiteType(
        {session.emp_Def_Lab_Type, config.emplabover_Config, m_package.jobRow().value(u"deflabtype")});
    if (!onSite.isEmpty() || m_load != load) {
        fillLegs(onSite);
        return;
    }
    askCustomerType();
}

void QuickTimeScreen::askCustomerType() {
    const state::LoginConfig& config = m_s.session.config;
    const QString customer = m_c.customerId ? m_c.customerId() : QString();
    // Shared by both routes below. The load number is captured by value, so the test compares the
    // load that asked with the one current when the answer arrives.
    auto answered = [this, load = m_load, &config](const core::Rows& rows) {
        if (load != m_load)
            return;
        const QString type = rows.isEmpty() ? QString() : rows.first().value(u"deflabtype");
        fillLegs(quick::onSiteFallback(type, config.SystemDefLabType_config, config.DefaultStandardLabourType_config));
    };
    // Offline the device database answers at once, so the legs are filled before this method
    // returns. With no database or no such customer the rows are empty and the configured
    // fallbacks decide.
    if (!m_s.session.online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db ? m_s.db() : nullptr) {
            try {
                rows = db->getData(QStringLiteral("select deflabtype from customer where customerid = ?"), {customer});
            } catch (const std::exception&) {
                // An unreadable customer leaves the fallbacks to decide.
            }
        }
        answered(rows);
        return;
    }
    // The customer id is typed text placed straight into the statement, so it goes through quoted;
    // the local query above binds it instead.
    m_customerCall = remote::QORQuery(
        m_s.remote, QStringLiteral("SELECT deflabtype FROM customer WHERE customerid = ") + remote::quoted(customer),
        this);
    remote::webService* call = m_customerCall;
    // An answer without rows counts as a customer without a type, which leads to the configured
    // fallbacks.
    connect(call, &remote::webService::onDataLoad, this,
            [call, answered] { answered(call->rows().value_or(core::Rows())); });
    connect(call, &remote::webService::unanswered, this, [this] { m_s.tabPreloader.hide(); });
}

void QuickTimeScreen::fillLegs(const QString& onSiteType) {
    const state::Session& session = m_s.session;
    const QString travel = session.config.DefaultTravelLabourType_config;
    // Defaults by leg: both travel legs take the travel type and the middle one the on-site type.
    // A timer shown below may replace its leg's entry before the boxes are filled.
    std::array<QString, quick::legCount> types = {travel, onSiteType, travel};
    // Emptied first, so that a leg without a timer does not send the date, sequence or position of
    // a timer from the job shown before.
    m_kept = {};
    m_loading = true;
    auto show = [&](const quick::Timer& timer, bool takeEmptyType) {
        const auto i = static_cast<size_t>(timer.leg);
        QuickTimePage::Leg& leg = m_page.legs[i];
        leg.start->setText(timer.start);
        QuickTimePage::setStamped(leg.startButton, !timer.start.isEmpty());
        widgets::setMemo(leg.comment, timer.note);
        // Online a timer's own type counts even when empty and then replaces the default; a leg
        // stored offline with no type keeps the default.
        if (takeEmptyType || !timer.type.isEmpty())
            types[i] = timer.type;
        m_kept[i] = {timer.date, timer.seq, timer.latStart, timer.longStart};
    };
    if (m_package.online) {
        // Rows that belong to none of the legs come back with a negative leg and are passed over.
        // Finish fields stay empty, as a timer here supplies only a start.
        for (const core::Row& row : m_package.slot(jobrecord::JobPackage::QuickTime)) {
            const quick::Timer timer = quick::timerFrom(row);
            if (timer.leg >= 0)
                show(timer, true);
        }
    } else if (!m_package.offQuickEntry.isEmpty()) {
        for (int i = 0; i < quick::legCount; ++i)
            show(quick::storedLeg(m_package.offQuickEntry.first(), i), false);
    }
    for (size_t i = 0; i < types.size(); ++i)
        widgets::myDropDown(session.codes.list(labourTypeList), m_page.legs[i].type, types[i]);
    m_loading = false;
    m_s.tabPreloader.hide();
    // Cleared before the lost save is settled and before kept presses are scheduled, because
    // doKeptPress does nothing while it is set.
    m_reloading = false;
    if (m_lostSave)
        settleLostSave();
    Q_EMIT loaded();
    // After the whole job is in, every tab included.
    if (!m_keptPresses.isEmpty())
        QTimer::singleShot(0, this, &QuickTimeScreen::doKeptPress);
}

void QuickTimeScreen::startPressed(int leg) {
    pressStart(leg, now());
}

void QuickTimeScreen::finishPressed(int leg) {
    pressFinish(leg, now());
}

void QuickTimeScreen::pressStart(int leg, const QString& at) {
    if (!permitted())
        return;
    // A start already there is not overwritten without asking. The time of this press is dropped,
    // and the OK handler set up in the constructor stamps its own.
    if (!m_page.legs[static_cast<size_t>(leg)].start->text().isEmpty()) {
        m_c.confirm->ask(replaceQuestions[leg]);
        return;
    }
    stampStart(leg, at);
}

// Stamps the start and, if the leg before has no finish yet, ends that leg at the same time.
// Starting leg 1 at 09:30 while leg 0 runs from 09:00 gives leg 0 the finish 09:30, and one save
// carries both.
void QuickTimeScreen::stampStart(int leg, const QString& at) {
    if (leg == 0) {
        m_employeeBlankError = false;
    } else if (m_page.legs[static_cast<size_t>(leg - 1)].finish->text().isEmpty()) {
        // The leg before ends where this one begins; its finish is saved with this start.
        m_startButton = true;
        // If the leg before was never started, this only marks its start as missing; the start of
        // the present leg is still stamped and saved.
        pressFinish(leg - 1, at);
    } else {
        m_employeeBlankError = false;
    }
    QuickTimePage::Leg& l = m_page.legs[static_cast<size_t>(leg)];
    QuickTimePage::setMissing(l.start, false);
    l.start->setText(at);
    QuickTimePage::setStamped(l.startButton, true);
    // A new start is a new timer: it runs from today and from here.
    Kept& kept = m_kept[static_cast<size_t>(leg)];
    kept.date = m_s.clock.now().date().toString(QStringLiteral("yyyy-MM-dd"));
    // The position is kept with the leg, so later saves send where the timer started and not where
    // the device is by then.
    std::tie(kept.latStart, kept.longStart) = here();
    saveNow();
}

void QuickTimeScreen::pressFinish(int leg, const QString& at) {
    if (!permitted()) {
        // A refused finish must not leave the flag set, or the next finish pressed by itself would
        // be taken as chained and not saved.
        m_startButton = false;
        return;
    }
    QuickTimePage::Leg& l = m_page.legs[static_cast<size_t>(leg)];
    // Reads and resets the flag in one step. It is true only when stampStart made the call, and
    // stampStart then does the saving.
    const bool chained = std::exchange(m_startButton, false);
    if (l.start->text().isEmpty()) {
        QuickTimePage::setMissing(l.start, true);
        if (leg < 2)
            m_employeeBlankError = false;
        return;
    }
    // Makes save insist on a customer id. A save that holds only starts leaves this false and goes
    // through without one.
    m_employeeBlankError = true;
    QuickTimePage::setMissing(l.start, false);
    l.finish->setText(at);
    QuickTimePage::setStamped(l.finishButton, true);
    if (!chained)
        saveNow();
}

// The header's Save is preferred, since it ends the edit and saves the open tab itself; the steps
// below do the same when no such callback is set.
void QuickTimeScreen::saveNow() {
    if (m_c.headerSave) {
        m_c.headerSave();
        return;
    }
    // A press saves as the header's Save does: the edit ends first.
    if (m_s.edit)
        m_s.edit->leave();
    save();
}

// Takes the field number described in the constructor. Clearing does not save; it starts an edit,
// and an already empty field changes nothing.
void QuickTimeScreen::clear_T_Entry(int field) {
    QuickTimePage::Leg& leg = m_page.legs[static_cast<size_t>(field / 2)];
    QLineEdit* text = field % 2 == 0 ? leg.start : leg.finish;
    if (text->text().isEmpty())
        return;
    text->clear();
    userEdited();
}

void QuickTimeScreen::phraseChosen(int leg, int index) {
    QuickTimePage::Leg& l = m_page.legs[static_cast<size_t>(leg)];
    const QString phrase = l.phrase->itemData(index, widgets::comboValueRole).toString();
    const QString text = widgets::memoText(l.comment);
    // Held while the comment is set so that textChanged stays quiet; the edit is then started
    // once, below.
    m_loading = true;
    // A phrase is added on a new line below existing text and does not replace it; in an empty
    // comment it stands alone.
    widgets::setMemo(l.comment, text.isEmpty() ? phrase : text + u'\n' + phrase);
    m_loading = false;
    userEdited();
}

void QuickTimeScreen::clearQTComment() {
    m_loading = true;
    m_page.clearQTComment();
    m_loading = false;
}

// Joins what the form shows with the timer data in m_kept, which has no widget of its own. Both
// are indexed by leg and must stay in step.
quick::Legs QuickTimeScreen::legs() const {
    quick::Legs legs;
    for (size_t i = 0; i < legs.size(); ++i) {
        const QuickTimePage::Leg& l = m_page.legs[i];
        legs[i] = {l.start->text(), l.finish->text(), widgets::comboValue(l.type), widgets::memoText(l.comment),
                   m_kept[i].date,  m_kept[i].seq,    m_kept[i].latStart,          m_kept[i].longStart};
    }
    return legs;
}

void QuickTimeScreen::save() {
    const QString customer = m_c.customerId ? m_c.customerId() : QString();
    // The customer is required only when a finish has been stamped. On refusal the finishes of all
    // legs are emptied while starts and comments stay, so the finish has to be pressed again once
    // a customer is entered.
    if (customer.isEmpty() && m_employeeBlankError) {
        m_s.message.ask(needCustomerText);
        for (QuickTimePage::Leg& leg : m_page.legs)
            leg.finish->clear();
        Q_EMIT saveEnded(false);
        return;
    }
    m_employeeBlankError = false;
    add_Quicktime();
}

// Gives 0 for both values when no position source is set.
std::pair<QString, QString> QuickTimeScreen::here() const {
    const auto [latitude, longitude] = m_s.position ? m_s.position() : std::pair<double, double>{0, 0};
    return {core::numberText(latitude), core::numberText(longitude)};
}

quick::SaveContext QuickTimeScreen::saveContext() const {
    const auto [latitude, longitude] = here();
    return {m_s.session.varUserNam, m_package.key, m_job.myStage, latitude, longitude, m_s.clock.now().date()};
}

void QuickTimeScreen::add_Quicktime() {
    const quick::Legs current = legs();
    // Checked before either route, so nothing is sent or stored while a leg lacks a needed type.
    // The form goes into edit mode with its times intact.
    if (!quick::legsWithoutType(current).isEmpty()) {
        m_s.message.ask(needLabourTypeText);
        userEdited();
        Q_EMIT saveEnded(false);
        return;
    }
    const QString date = m_c.workDate ? m_c.workDate() : QString();
    // True for an empty date or the placeholder text. It is worked out before the save and handed
    // to the handlers, because the reload may have refilled the other tab by the time they need
    // it.
    const bool commenceDue = date.isEmpty() || date == u"Select Date";
    const quick::SaveContext context = saveContext();
    if (!m_s.session.online()) {
        saveOffline(current, context, commenceDue);
        return;
    }
    m_s.tabPreloader.show();
    delete m_saveCall.data();
    m_saveCall = new remote::webService(
        m_s.remote, QStringLiteral("AddQuickTime"),
        {quick::onlineText(current, context), core::numberText(m_s.session.versionNumber)}, this);
    remote::webService* call = m_saveCall;
    connect(call, &remote::webService::onDataLoad, this, [this, call, commenceDue] {
        // Reset before the answer is handled, so that busy and doKeptPress no longer count this
        // call as out while the handlers run.
        m_saveCall = nullptr;
        AddQuick_WS_Result(call->output(), commenceDue);
    });
    // The legs are captured by value: the form is refilled before they are compared with what the
    // server holds.
    connect(call, &remote::webService::unanswered, this, [this, current, commenceDue] {
        m_saveCall = nullptr;
        m_s.tabPreloader.hide();
        answerLost(current, commenceDue);
    });
}

void QuickTimeScreen::answerLost(const quick::Legs& sent, bool commenceDue) {
    // Without a way to read the job again there is nothing to compare with, so the times just stay
    // on the form in edit mode.
    if (!m_c.reloadJob) {
        userEdited();
        Q_EMIT saveEnded(false);
        return;
    }
    // Sending the legs again could bill a finished leg twice; the job's timers and time entries are
    // read again first, and the presses made meanwhile are kept until they are in.
    m_lostSave = LostSave{m_package.key, sent, commenceDue};
    // Set before the reload is asked for, so that a press on the disabled buttons is kept from the
    // start; fillLegs clears it.
    m_reloading = true;
    if (m_c.timeRowsChanged)
        m_c.timeRowsChanged();
    m_c.reloadJob();
    Q_EMIT saveEnded(false);
}

namespace {

// The server wrote the legs sent if its timers and time entries now show them: every finished leg an
// entry of its start and finish with no timer left, every open leg a timer from its start.
bool written(const quick::Legs& sent, const jobrecord::JobPackage& package) {
    // At most one timer per leg is looked at; if several rows name the same leg, the last one
    // counts.
    std::array<std::optional<quick::Timer>, quick::legCount> timers;
    for (const core::Row& row : package.slot(jobrecord::JobPackage::QuickTime)) {
        const quick::Timer timer = quick::timerFrom(row);
        if (timer.leg >= 0)
            timers[static_cast<size_t>(timer.leg)] = timer;
    }
    for (size_t i = 0; i < sent.size(); ++i) {
        const quick::LegInput& leg = sent[i];
        const std::optional<quick::Timer>& timer = timers[i];
        switch (quick::kindOf(leg)) {
        case quick::RowKind::Finished: {
            // A timer still there means the finish did not reach the server, whatever the time
            // entries show.
            if (timer)
                return false;
            // Start and finish must both match as text in the same entry: a leg sent as 08:00 to
            // 08:30 is not proved by an entry from 08:00 to 08:45.
            const core::Rows& entries = package.slot(jobrecord::JobPackage::Time);
            if (std::none_of(entries.begin(), entries.end(), [&](const core::Row& e) {
                    return e.value(u"start") == leg.start && e.value(u"finish") == leg.finish;
                }))
                return false;
            break;
        }
        case quick::RowKind::Running:
            if (!timer || timer->start != leg.start)
                return false;
            break;
        // A leg of this kind says nothing about whether the save was written, so it does not
        // affect the outcome.
        case quick::RowKind::EmptyTimer:
            break;
        }
    }
    return true;
}

} // namespace

void QuickTimeScreen::settleLostSave() {
    // Taken out of the member at once, so that a later load does not settle the same save again.
    // If another job has been opened meanwhile, it is dropped.
    const LostSave lost = *std::exchange(m_lostSave, std::nullopt);
    if (!(lost.key == m_package.key))
        return;
    if (written(lost.legs, m_package)) {
        // The lost answer would have led to the commence step, so it is made up for here.
        if (lost.commenceDue && m_c.commence)
            m_c.commence();
        return;
    }
    // Nothing was written: the pressed times come back in edit mode for the next Save.
    showLegs(lost.legs);
    userEdited();
}

// Puts the sent legs back over what fillLegs has just shown, finishes included, which fillLegs
// leaves empty.
void QuickTimeScreen::showLegs(const quick::Legs& legs) {
    m_loading = true;
    for (size_t i = 0; i < legs.size(); ++i) {
        QuickTimePage::Leg& leg = m_page.legs[i];
        const quick::LegInput& in = legs[i];
        leg.start->setText(in.start);
        leg.finish->setText(in.finish);
        QuickTimePage::setStamped(leg.startButton, !in.start.isEmpty());
        QuickTimePage::setStamped(leg.finishButton, !in.finish.isEmpty());
        widgets::setMemo(leg.comment, in.note);
        widgets::myDropDown(m_s.session.codes.list(labourTypeList), leg.type, in.type);
        // The timer data must come back with the times, or the next save would send these legs
        // with what the reload put in m_kept.
        m_kept[i] = {in.timerDate, in.timerSeq, in.latStart, in.longStart};
    }
    m_loading = false;
}

void QuickTimeScreen::AddQuick_WS_Result(const QString& answer, bool commenceDue) {
    m_s.tabPreloader.hide();
    // The answer is a flag and a message parted by a comma: "True,Saved" succeeds and shows
    // "Saved". A missing part reads as empty, so an empty answer counts as a failure without a
    // message.
    const QStringList parts = answer.split(u',');
    const bool ok = isTrue(parts.value(0).trimmed());
    const QString message = parts.value(1);
    if (!message.isEmpty())
        (m_c.confirm ? *m_c.confirm : m_s.message).ask(message);
    if (ok) {
        if (m_c.timeRowsChanged)
            m_c.timeRowsChanged();
        if (m_c.reloadJob) {
            // Set first for the same reason as in answerLost: presses made during the reload are
            // kept for the refilled tab.
            m_reloading = true;
            m_c.reloadJob();
        }
        if (commenceDue && m_c.commence)
            m_c.commence();
    } else {
        userEdited();
    }
    Q_EMIT saveEnded(ok);
}

void QuickTimeScreen::saveOffline(const quick::Legs& legs, const quick::SaveContext& context, bool commenceDue) {
    // Without a database the save only reports failure; the form keeps its times.
    SqlliteMgr* db = m_s.db ? m_s.db() : nullptr;
    if (!db) {
        Q_EMIT saveEnded(false);
        return;
    }
    const jobrecord::JobContext& job = m_job;
    dbLayer::QuickTimes::OpenJob open{job.myPriority, job.BillCust,  job.myCusId,   job.myStage,
                                      job.myVar,      job.myTaxCode, job.mytaxrate, m_s.session.config.SystemRounding};
    dbLayer::QuickTimes::Saved result;
    try {
        // The legs are turned into the offline document and read back from it, the form the
        // device's save takes. An exception on the way becomes a failed status, so both kinds of
        // failure end in the one branch below.
        result = db->quickTimes().save_QuickTime_Offline(
            dbLayer::QuickTimes::legsFromXml(quick::offlineDocument(legs, context)), open);
    } catch (const std::exception& error) {
        result.status = db::Status::failed(QString::fromUtf8(error.what()));
    }
    if (!result.status.ok()) {
        // Nothing was written: the pressed times stay on the form in edit mode for the next Save, and
        // the job is not marked commenced by a visit that was never recorded.
        m_s.message.ask(QStringLiteral("An error has occured\n") + result.status.error);
        userEdited();
        Q_EMIT saveEnded(false);
        return;
    }
    // A successful save may still have something to tell the user, so a message here does not mean
    // failure.
    if (!result.message.isEmpty())
        m_s.message.ask(result.message);
    if (m_c.refreshList)
        m_c.refreshList();
    if (m_c.timeRowsChanged)
        m_c.timeRowsChanged();
    if (m_c.reloadJob)
        m_c.reloadJob();
    // Comes after the reload, as on the online route, and only once the visit is stored.
    if (commenceDue && m_c.commence)
        m_c.commence();
    Q_EMIT saveEnded(result.status.ok());
}

} // namespace timematerials
