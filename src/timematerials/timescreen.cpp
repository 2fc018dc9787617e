/*
 * Runs the time entries of a job: it lists them, opens one in the form, works out its figures as
 * the user edits, and saves or adds entries. Online the server does the calculation and its answer
 * refills the form; offline the labour rules of the device's database are used. m_amounts holds
 * the full figures behind the cut texts on screen, and a save reads those. m_loads counts the
 * opened and added entries, so that an answer meant for an earlier one can be dropped. m_loading
 * is raised while code, and not the user, fills the form.
 */
#include "timematerials/timescreen.h"

#include "core/amounts.h"
#include "core/clock.h"
#include "core/dates.h"
#include "dbLayer/labour.h"
#include "dbLayer/labourrules.h"
#include "dbLayer/removal.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "dbLayer/timeentries.h"
#include "editing/checks.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/recordqueue.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "timematerials/layouts.h"
#include "timematerials/timepage.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/formmoment.h"
#include "widgets/memo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace timematerials {

namespace {

// Indexes into the session's code lists, from which the cost centre and labour type combos are
// filled.
constexpr int costCentreList = 0;
constexpr int labourTypeList = 9;
const QString timeLayout = QStringLiteral("Time.txt");
// A new entry's text and the labour type's rule go to the table in capitals, an edited entry's text to "Time".
const QString newEntryTable = QStringLiteral("TIME");

// Anything but "true", in whatever case, counts as off, an empty setting included.
bool on(const QString& setting) {
    return setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

// "9:05" gives 9 and 5. A part that is missing or no number gives 0, so an empty time reads as
// midnight.
std::pair<int, int> hourMinute(const QString& time) {
    const QStringList parts = time.split(u':');
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

QString plain(double value) {
    return core::numberText(value);
}

} // namespace

// The base class is built before the members, so context.shown is read while context is still
// whole; only then is context moved into m_c. The stamp keeps references to the session and the
// clock, which must outlive this screen.
TimeScreen::TimeScreen(TimePage& page, editing::ListRecordTab& tab, jobrecord::Services& services, TimeContext context,
                       QObject* parent)
    : RecordList(tab, services,
                 {QStringLiteral("Time"),
                  QStringLiteral("Time"),
                  LayoutSource{QStringLiteral("ConfigListFileGet_ti"), timeLayout, timeLayout},
                  LayoutSource{QStringLiteral("ConfigCompactFileGet"), timeLayout, QStringLiteral("CTime.txt")},
                  {QStringLiteral("Rate"), QStringLiteral("Total")},
                  jobrecord::JobPackage::Time,
                  timeentry::listRow,
                  &state::LoginConfig::CheckDelTime,
                  noDeleteTimeText,
                  allShown(timeentry::listFields({}))},
                 context.shown, parent),
      m_page(page), m_c(std::move(context)), m_stamp(services.session, services.clock) {
    wire();
}

// The press is watched on the viewport, since that is the widget of a text edit that receives the
// mouse. The stamp goes in before the event is passed on, and the entry counts as edited only when
// something was really added.
bool TimeScreen::eventFilter(QObject* watched, QEvent* event) {
    // The type first: other events also come while the page is being destroyed.
    if (event->type() == QEvent::MouseButtonPress && watched == m_page.memoNotes->viewport() &&
        m_stamp.stamp(m_page.memoNotes, m_s.session.config.Stamp_Time_config))
        userEdited();
    return RecordList::eventFilter(watched, event);
}

void TimeScreen::prepare() {
    lockAddDelete(true);
    m_page.hidePrices(on(m_s.session.config.HidePrices));
}

// With lockable false both buttons are enabled, whatever the setting says.
void TimeScreen::lockAddDelete(bool lockable) {
    // With quick time in use, entries are made on the QuickTime tab; the signature page keeps Add and Delete.
    const bool locked = lockable && on(m_s.session.config.UseQuickTime_config);
    m_s.header.addBtn->setEnabled(!locked);
    m_s.header.deleteBtn->setEnabled(!locked);
}

TimeScreen::~TimeScreen() = default;

// The signals used for calculating are activated and textEdited, which fire for the user's own
// choices and typing but not when code fills a control. Loading or refilling an entry therefore
// starts no calculation. With currentIndexChanged or textChanged, each refill could ask the server
// again.
void TimeScreen::wire() {
    // A list read again without a new row opened nothing of the add.
    connect(&m_tab, &editing::ListRecordTab::recordOpened, this, [this](const QString& key) { openEntry(key, true); });
    connect(&m_tab, &editing::ListRecordTab::recordSwitched, this,
            [this](const QString& key) { openEntry(key, true); });
    connect(m_page.timeContainer1, &widgets::Form::edited, this, [this] { userEdited(); });
    for (QComboBox* c : {m_page.Time0, m_page.Time1, m_page.Time2, m_page.Time3}) {
        // The end is settled when connecting, because the server is told which of the two times
        // was changed.
        const remote::TimeEnd end =
            c == m_page.Time0 || c == m_page.Time1 ? remote::TimeEnd::Start : remote::TimeEnd::Finish;
        connect(c, &QComboBox::activated, this, [this, end] {
            userEdited();
            timeChanged(end);
        });
    }
    // Only the signature page, time3, releases Add and Delete.
    for (QRadioButton* choice : {m_page.time1, m_page.time2, m_page.time3})
        connect(choice, &QRadioButton::clicked, this, [this, choice] { lockAddDelete(choice != m_page.time3); });
    connect(m_page.strtNow, &QPushButton::clicked, this, [this] { now(remote::TimeEnd::Start); });
    connect(m_page.finishNow, &QPushButton::clicked, this, [this] { now(remote::TimeEnd::Finish); });
    connect(m_page.labourType, &QComboBox::activated, this, &TimeScreen::labourChanged);
    connect(m_page.billTxt, &QLineEdit::textEdited, this, [this] { typed(true); });
    connect(m_page.rateTxt, &QLineEdit::textEdited, this, [this] { typed(false); });
    // Typed hours are just remembered: bill hours and total do not follow them here.
    connect(m_page.hourTxt, &QLineEdit::textEdited, this, [this](const QString& text) { m_amounts.hours = text; });
    connect(m_page.empId, &QComboBox::activated, this, &TimeScreen::selectdefcostcentre);
    m_page.memoNotes->viewport()->installEventFilter(this);
    connect(m_page.SRCmb, &QComboBox::activated, this, [this](int index) {
        m_stamp.phrase(m_page.memoNotes, m_s.session.config.Stamp_Time_config,
                       m_page.SRCmb->itemData(index, widgets::comboValueRole).toString());
    });
}

// Offline the list is read and shown at once; online it arrives later. The key is copied first,
// because another job may be open by the time the answer comes, and keepRows needs the key the
// rows were asked for.
void TimeScreen::requery() {
    const records::JobKey key = m_package.key;
    // Settled once and captured, so that an answer takes the busy mark down only if this call put
    // it up.
    const bool seen = !unseen();
    if (!m_s.session.online()) {
        core::Rows rows;
        if (SqlliteMgr* d = db()) {
            try {
                rows = d->timeEntries().TimeRetrieveAll(key);
            } catch (const std::exception&) {
                // An unreadable list shows empty.
            }
        }
        keepRows(key, jobrecord::JobPackage::Time, rows);
        m_afterAdd = false;
        showRows(rows, seen);
        return;
    }
    if (seen)
        m_s.tabPreloader.show();
    // The join leaves the list empty for a job whose nopdaptime is not 0. The three values put
    // into the text are numbers, so they need no quoting.
    const QString sql = QStringLiteral("SELECT t.* FROM TIME t JOIN servcard s ON s.servcardid = t.servcardid WHERE "
                                       "s.nopdaptime = 0 AND t.servcardid = %1 AND t.StageSeq = %2 AND t.VarSeq = %3 "
                                       "ORDER BY t.date, t.start")
                            .arg(key.job.value)
                            .arg(key.stage.value)
                            .arg(key.variation.value);
    m_listCall = remote::QORQuery(m_s.remote, sql, this);
    remote::webService* call = m_listCall;
    connect(call, &remote::webService::onDataLoad, this, [this, call, key, seen] {
        // A newer query has replaced this one, whose rows would be out of date.
        if (call != m_listCall)
            return;
        if (seen)
            m_s.tabPreloader.hide();
        if (!keepRows(key, jobrecord::JobPackage::Time, call->rows().value_or(core::Rows())))
            return;
        m_afterAdd = false;
        showRows(heldRows(), seen);
    });
    // Without an answer no rows are replaced; if this is still the current query, the tab's new
    // row is released.
    connect(call, &remote::webService::unanswered, this, [this, call, seen] {
        if (seen)
            m_s.tabPreloader.hide();
        if (call == m_listCall)
            m_tab.releaseNewRow();
    });
}

// Raising m_loads makes answers still on their way for the previous entry stale, and clearing
// m_adding makes the next save an edit. The key is turned into a number before it enters the SQL
// text.
void TimeScreen::openEntry(const QString& key, bool withSeek) {
    m_openSeq = key;
    m_adding = false;
    const quint64 load = ++m_loads;
    m_page.showPage(1);
    if (withSeek && m_s.session.online())
        seek(key);
    // Takes both ways of reading, the device's and the server's, and loadEntry handles the row of
    // either. The check on the counter keeps a slow answer from filling the form of an entry
    // opened later.
    readRecord([key](SqlliteMgr& d) { return d.timeEntries().TimeRetrieve(key.toLongLong()); },
               QStringLiteral("SELECT start, finish, bill, esiseq, type, tscomment, account, hours, date, employeeid, "
                              "stageseq, stage, total, rate FROM Time WHERE seq = %1")
                   .arg(key.toLongLong()),
               [this, load] { return load == m_loads; }, [this](const core::Row& r) { loadEntry(r); });
}

// The labour type is not filled here, since setting it on a new entry can start a write to the
// server. chooseLabourType does that once the rest is in place.
void TimeScreen::fillCombos(const QString& employee, const QString& account, const QString& esiseq) {
    const state::Session& session = m_s.session;
    widgets::myDropDown(widgets::EmployeeChoices{session.logged_EMP_ID, {}, {}, {}}, m_page.empId, employee);
    widgets::myDropDown(session.codes.list(costCentreList), m_page.costCentre, account);
    widgets::allServiceReq(session.Scripts_LogIn_XML, m_page.SRCmb);
    fillEquipment(m_page.equipment_CB, esiseq);
}

void TimeScreen::setTimes(const QString& start, const QString& finish) {
    const auto [startHour, startMinute] = hourMinute(start);
    const auto [finishHour, finishMinute] = hourMinute(finish);
    widgets::workpMonthHourMinute(m_page.Time0, startHour, m_page.Time1, startMinute);
    widgets::workpMonthHourMinute(m_page.Time2, finishHour, m_page.Time3, finishMinute);
    // A time not given shows the first quarter, 00.
    if (start.isEmpty())
        m_page.Time1->setCurrentIndex(0);
    if (finish.isEmpty())
        m_page.Time3->setCurrentIndex(0);
}

// Keeps the full values and cuts only what is shown: a stored bill of 1.255 reads 1.25 on screen
// and is saved as 1.255 unless the user types over it.
void TimeScreen::setAmounts(const Amounts& amounts, bool cut) {
    m_amounts = amounts;
    auto show = [cut](QLineEdit* edit, const QString& value) {
        edit->setText(cut ? timeentry::shownAmount(value) : value);
    };
    show(m_page.hourTxt, amounts.hours);
    show(m_page.billTxt, amounts.bill);
    show(m_page.rateTxt, amounts.rate);
    show(m_page.totTxt, amounts.total);
}

void TimeScreen::loadEntry(const core::Row& row) {
    // Another entry is another edit, so its comment may be stamped afresh.
    m_stamp.reset();
    m_loading = true;
    widgets::setMemo(m_page.memoNotes, row.value(u"tscomment"));
    m_page.dateTxt->setText(timeentry::displayDate(row.value(u"date")));
    fillCombos(row.value(u"employeeid"), row.value(u"account"), row.value(u"esiseq"));
    setTimes(row.value(u"start"), row.value(u"finish"));
    setAmounts({row.value(u"hours"), row.value(u"bill"), row.value(u"rate"), row.value(u"total")}, true);
    // The bill hours come from the record now and no longer from typing.
    m_manualBill = false;
    m_loading = false;
    // Comes after m_loading is lowered, because setLabourType raises and lowers the flag itself.
    // entryLoaded follows at once, even when the customer's labour type is still being asked for.
    chooseLabourType(row.value(u"type"));
    Q_EMIT entryLoaded();
}

void TimeScreen::setLabourType(const QString& type) {
    m_loading = true;
    widgets::myDropDown(m_s.session.codes.list(labourTypeList), m_page.labourType, type);
    m_loading = false;
    // A new entry's labour type is written to the server's record once, so that its rate applies.
    if (m_adding && !m_typeApplied && m_s.session.online() && !type.isEmpty()) {
        // Set before the call: the answer refills the form, which leads through chooseLabourType
        // back to this method. Without the mark each answer would apply the rule again.
        m_typeApplied = true;
        labourChanged();
    }
}

// The entry's own type wins, then what offeredType gives, then the customer's default, then the
// two defaults of the configuration. The customer is asked only when the earlier sources are
// empty, and online that answer comes later, after this method has returned.
void TimeScreen::chooseLabourType(const QString& own) {
    if (!own.isEmpty()) {
        setLabourType(own);
        return;
    }
    const state::Session& session = m_s.session;
    const QString offered = timeentry::offeredType(session.emp_Def_Lab_Type, session.config.emplabover_Config,
                                                   m_package.jobRow().value(u"deflabtype"));
    if (!offered.isEmpty()) {
        setLabourType(offered);
        return;
    }
    const QString customer = m_c.customerId ? m_c.customerId() : m_job.myCusId;
    // Remembered without raising it: the question belongs to the entry now open, and its answer is
    // dropped once another is opened or added.
    const quint64 load = m_loads;
    auto answered = [this, load](const core::Rows& rows) {
        if (load != m_loads)
            return;
        const state::LoginConfig& c = m_s.session.config;
        const QString type = rows.isEmpty() ? QString() : rows.first().value(u"deflabtype");
        setLabourType(!type.isEmpty()                        ? type
                      : !c.SystemDefLabType_config.isEmpty() ? c.SystemDefLabType_config
                                                             : c.DefaultStandardLabourType_config);
    };
    if (!session.online()) {
        // A missing database or a failed read leaves the rows empty, and answered then goes on to
        // the configuration's defaults.
        core::Rows rows;
        if (SqlliteMgr* d = db()) {
            try {
                rows = d->getData(QStringLiteral("select deflabtype from customer where customerid = ?"), {customer});
            } catch (const std::exception&) {
                // The configuration's fallbacks decide.
            }
        }
        answered(rows);
        return;
    }
    m_s.tabPreloader.show();
    auto* call = remote::QORQuery(
        m_s.remote, QStringLiteral("SELECT deflabtype FROM customer WHERE customerid = ") + remote::quoted(customer),
        this);
    connect(call, &remote::webService::onDataLoad, this, [this, call, answered] {
        m_s.tabPreloader.hide();
        answered(call->rows().value_or(core::Rows()));
    });
    // Without an answer the busy mark goes and no labour type is set.
    connect(call, &remote::webService::unanswered, this, [this] { m_s.tabPreloader.hide(); });
}

// Takes the figures, times and choices from the server's record but leaves the comment, the date
// and the stamp alone, as they belong to the edit under way.
void TimeScreen::refill(const remote::ReadBack& record) {
    const core::Row& r = record.values;
    m_loading = true;
    fillCombos(r.value(u"employeeid"), r.value(u"account"), r.value(u"esiseq"));
    setTimes(r.value(u"start"), r.value(u"finish"));
    setAmounts({r.value(u"hours"), r.value(u"bill"), r.value(u"rate"), r.value(u"total")}, true);
    m_loading = false;
    // Starts from the type in the combo and not from the record. For a new entry that is still
    // empty, so the search for a default begins here.
    chooseLabourType(widgets::comboValue(m_page.labourType));
    Q_EMIT entryLoaded();
}

// Offline the hours are worked out at once, with the total shown cut.
void TimeScreen::timeChanged(remote::TimeEnd end) {
    if (!m_s.session.online()) {
        offlineHours(true);
        return;
    }
    m_s.tabPreloader.show();
    const QString time = end == remote::TimeEnd::Start ? m_page.start() : m_page.finish();
    // The mark for typed bill hours goes along with this one call and is cleared, so the next time
    // change sends false unless they are typed again.
    m_s.currentRecord().calculateTime(
        row(), end, time, std::exchange(m_manualBill, false), this,
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) { answered(o, r, false); });
}

void TimeScreen::answered(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record, bool labour) {
    if (!refilledRecord(outcome, record))
        return;
    // These are the controls a time or labour rule can change, and refillOnly is told to limit the
    // refill to them. The cost centre joins them only after a change of labour type.
    QList<const QWidget*> worked = {m_page.Time0,   m_page.Time1,   m_page.Time2,   m_page.Time3,
                                    m_page.hourTxt, m_page.billTxt, m_page.rateTxt, m_page.totTxt};
    if (labour)
        worked << m_page.costCentre;
    widgets::FormMoment::refillOnly(m_tab.record(), worked, [&] { refill(*record); });
}

// Setting the combos from code sends no activated signal, so the edit mark and the calculation are
// started by hand. Offline only the finish starts the calculation; a new start alone leaves the
// hours as they are.
void TimeScreen::now(remote::TimeEnd end) {
    const QTime clock = m_s.clock.now().time();
    QComboBox* hour = end == remote::TimeEnd::Start ? m_page.Time0 : m_page.Time2;
    QComboBox* minute = end == remote::TimeEnd::Start ? m_page.Time1 : m_page.Time3;
    widgets::workpMonthHourMinute(hour, clock.hour(), minute, clock.minute());
    userEdited();
    if (m_s.session.online())
        timeChanged(end);
    else if (end == remote::TimeEnd::Finish)
        offlineHours(false);
}

void TimeScreen::offlineHours(bool cutTotal) {
    if (!db())
        return;
    // GetHours answers with either a duration or a message in its place, and isDuration tells
    // which. The hours must be stored before offlineBill runs, since it reads them from m_amounts.
    const QString hours = dbLayer::Labour::GetHours(m_page.start(), m_page.finish());
    // A finish before its start within the hour is no duration: the entry has no hours until it is mended.
    m_amounts.hours = dbLayer::labour::isDuration(hours) ? hours : QStringLiteral("0");
    m_page.hourTxt->setText(m_amounts.hours);
    offlineBill(cutTotal);
}

void TimeScreen::offlineBill(bool cutTotal) {
    SqlliteMgr* d = db();
    if (!d)
        return;
    try {
        // A new entry has no sequence number yet and passes 0. The figures come from m_amounts and
        // not from the fields, so that cut texts do not enter the calculation.
        const double bill = d->labour().GetBillHours(
            m_page.start(), m_page.finish(), widgets::comboValue(m_page.labourType), m_amounts.total.toDouble(),
            m_amounts.rate.toDouble(), m_amounts.hours.toDouble(), m_package.key.job,
            m_adding ? 0 : m_openSeq.toLongLong(), m_s.session.config.SystemRounding);
        m_amounts.bill = plain(bill);
        m_page.billTxt->setText(m_amounts.bill);
        // The total is built on the bill hours just found, so it has to come second. cutTotal
        // changes only the text on screen; m_amounts keeps the full total for the save.
        m_amounts.total =
            plain(d->labour().GetTotal(widgets::comboValue(m_page.labourType), bill, m_amounts.rate.toDouble()));
        m_page.totTxt->setText(cutTotal ? core::converterPoint(m_amounts.total) : m_amounts.total);
    } catch (const std::exception&) {
        // Rules that cannot be read leave bill hours and total as they were.
    }
}

// Depends on the chosen labour type, the job's priority and both customers. If the rate cannot be
// read, the old one stays both in m_amounts and on screen.
void TimeScreen::offlineRate() {
    SqlliteMgr* d = db();
    if (!d)
        return;
    try {
        m_amounts.rate = plain(d->labour().GetLabourRate(widgets::comboValue(m_page.labourType), m_job.myPriority,
                                                         m_job.BillCust, m_job.myCusId));
    } catch (const std::exception&) {
        return;
    }
    m_page.rateTxt->setText(m_amounts.rate);
}

void TimeScreen::labourChanged() {
    userEdited();
    if (!m_s.session.online()) {
        // The hours stand as they are, typed or worked out; the rate, bill hours and total follow the type.
        offlineRate();
        // Follows the rate because both bill hours and total are worked out from it.
        offlineBill(false);
        m_s.tabPreloader.hide();
        return;
    }
    // There is no rule to apply without a type, so nothing is sent.
    if (m_page.labourType->currentText().isEmpty())
        return;
    m_s.tabPreloader.show();
    // The employee goes along with the type, as chosen on screen and perhaps not saved yet.
    const remote::FieldList fields{{QStringLiteral("Type"), widgets::comboValue(m_page.labourType)},
                                   {QStringLiteral("Employeeid"), widgets::comboValue(m_page.empId)}};
    m_s.currentRecord().applyRule(
        row(newEntryTable), remote::Rule::LabourType, fields, this,
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) { answered(o, r, true); });
}

// Works the total out here, online as well, without a call to the server. Bill "2" at rate "45.5"
// gives 91; while either text is no number the total is empty. Only typed bill hours set the mark
// that timeChanged and keys pass on.
void TimeScreen::typed(bool bill) {
    if (bill) {
        m_manualBill = true;
        m_amounts.bill = m_page.billTxt->text();
    } else {
        m_amounts.rate = m_page.rateTxt->text();
    }
    m_amounts.total = timeentry::typedTotal(m_amounts.bill, m_amounts.rate);
    m_page.totTxt->setText(m_amounts.total);
}

// Does nothing online. Offline a read that fails counts as an empty cost centre, so the next
// source decides: employee, bill-to customer, customer, then the configuration.
void TimeScreen::selectdefcostcentre() {
    SqlliteMgr* d = db();
    if (m_s.session.online() || !d)
        return;
    auto read = [d](const char* sql, const QString& key) {
        try {
            return d->getData1(QString::fromLatin1(sql), {key});
        } catch (const std::exception&) {
            return QString();
        }
    };
    const QString centre = timeentry::costCentre(
        read("select costcentre from employ where employeeid = ?", widgets::comboValue(m_page.empId)),
        read("select costcentre from customer where customerID = ?", m_job.BillCust),
        read("select costcentre from customer where customerID = ?", m_job.myCusId),
        m_s.session.config.defTimeCostCentre);
    m_loading = true;
    widgets::myDropDown(m_s.session.codes.list(costCentreList), m_page.costCentre, centre);
    m_loading = false;
}

// Blanks the form first, then fills in defaults. Online the server is asked to append a record and
// its answer brings them; offline they are worked out at the end of this method.
void TimeScreen::add() {
    m_adding = true;
    m_typeApplied = false;
    m_stamp.reset();
    // From here on, answers for the entry that was open before are stale.
    ++m_loads;
    m_loading = true;
    m_page.showPage(1);
    m_page.dateTxt->setText(core::displayDate(m_s.clock.now().date()));
    setAmounts({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, false);
    m_page.memoNotes->clear();
    fillCombos({}, {}, {});
    // Filled directly, because setLabourType would lower m_loading before the times are set.
    widgets::myDropDown(m_s.session.codes.list(labourTypeList), m_page.labourType, {});
    setTimes(QStringLiteral("00:00"), QStringLiteral("00:00"));
    m_loading = false;
    if (m_s.session.online()) {
        // The form is busy until the new entry's defaults are in, whatever the list's layout answers
        // meanwhile; what is typed while they are out (the busy mark can be put aside) stays over them.
        m_s.tabPreloader.show();
        // The form's moment is taken as the request goes out, so the blanking above must be
        // finished by then; otherwise it would look like something the user did later.
        m_s.currentRecord().append(QStringLiteral("Time"), m_package.key.job.value, QStringLiteral("S"), this,
                                   [this, asked = widgets::FormMoment(m_tab.record())](
                                       const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                       asked.refill([&] { refilled(o, r); });
                                   });
    }
    m_tab.showNewRecord();
    if (m_s.startEdit)
        m_s.startEdit();
    // The remaining defaults are for offline use; online they come with the answer to append.
    if (m_s.session.online())
        return;
    m_loading = true;
    fillCombos(m_package.jobRow().value(u"employeeid"), {}, {});
    m_loading = false;
    // The on-site leg's labour type, as the QuickTime tab offers it: the running timer's own, else the
    // employee's, the job's, the customer's, the system's or the standard one.
    chooseLabourType(m_package.offQuickEntry.isEmpty() ? QString()
                                                       : m_package.offQuickEntry.first().value(u"onsitetype"));
    // The order counts: the rate needs the labour type just chosen, which offline is set before
    // chooseLabourType returns, and the cost centre needs the employee filled in above.
    offlineRate();
    selectdefcostcentre();
    Q_EMIT entryLoaded();
}

// The values are listed in the order of Entry's members, and most are strings, so a swap would
// compile unnoticed. The four amounts come from m_amounts, not from the cut texts. Equipment
// without a choice gives 0.
timeentry::Entry TimeScreen::entry() const {
    return {widgets::comboValue(m_page.empId),
            m_page.dateTxt->text(),
            m_page.start(),
            m_page.finish(),
            m_amounts.hours,
            m_amounts.bill,
            m_amounts.rate,
            m_amounts.total,
            widgets::comboValue(m_page.labourType),
            widgets::comboValue(m_page.costCentre),
            widgets::memoText(m_page.memoNotes),
            m_page.equipment_CB->currentData(widgets::comboValueRole).toLongLong()};
}

// Works on its own copy of the row and sets the names that listRow and loadEntry read. Other
// values in the row stay as they were. The date is put in stored form, which displayDate can read
// back.
core::Row TimeScreen::savedRecord(core::Row r) const {
    const timeentry::Entry e = entry();
    r.set(QStringLiteral("employeeid"), e.employeeId);
    r.set(QStringLiteral("date"), timeentry::storedDate(e.date));
    r.set(QStringLiteral("start"), e.start);
    r.set(QStringLiteral("finish"), e.finish);
    r.set(QStringLiteral("hours"), e.hours);
    r.set(QStringLiteral("bill"), e.bill);
    r.set(QStringLiteral("rate"), e.rate);
    r.set(QStringLiteral("total"), e.total);
    r.set(QStringLiteral("type"), e.type);
    r.set(QStringLiteral("account"), e.account);
    r.set(QStringLiteral("tscomment"), e.comment);
    r.set(QStringLiteral("esiseq"), QString::number(e.esiseq));
    return r;
}

// Without a source for the position both coordinates are 0.
timeentry::Owner TimeScreen::owner() const {
    const auto [latitude, longitude] = m_s.position ? m_s.position() : std::pair<double, double>{0, 0};
    return {m_package.key,   m_job.myStage,   m_job.myVar,     m_job.myTaxCode,
            m_job.mytaxrate, plain(latitude), plain(longitude)};
}

// Carries the mark for typed bill hours to the server, so it has to be called before that mark is
// cleared. Without a module in the context, Jobs is used.
remote::ScreenKeys TimeScreen::keys() const {
    remote::ScreenKeys k;
    k.module = m_c.module ? m_c.module() : remote::Module::Jobs;
    k.mainTab = QStringLiteral("Job Details");
    k.innerTab = QStringLiteral("Time");
    k.open = m_package.key;
    k.manualBill = m_manualBill;
    k.jobShown = true;
    return k;
}

void TimeScreen::save() {
    if (!m_s.session.online())
        return saveLocally();
    // Whatever the save's fate, the comment's next edit is stamped again.
    m_stamp.reset();
    // A refused entry sends nothing: editing is switched on again, the reason is shown, and
    // saveEnded(false) tells listeners that the save is over.
    if (const std::optional<QString> why = timeentry::refusal(entry())) {
        if (m_s.startEdit)
            m_s.startEdit();
        m_s.message.ask(*why);
        return Q_EMIT saveEnded(false);
    }
    m_s.tabPreloader.show();
    const remote::ScreenKeys k = keys();
    // Settled before anything is sent, so that the fields and the handling of the answer agree on
    // whether this was an add.
    const bool adding = addingNew();
    // The fields come from a function, so the form is read when saveRecord asks for them and not
    // at this point.
    saveRecord(
        k, row(adding ? newEntryTable : QStringLiteral("Time")),
        [this, adding] {
            return adding ? timeentry::newFields(entry(), owner()) : timeentry::editFields(entry(), owner());
        },
        [this, adding](const remote::Outcome& o) {
            // The typed bill hours stay marked until a commit has carried the mark: after a field write
            // that did not go through, the next Save still tells the server they were typed.
            if (o.ok() || o.operation == u"QOR_SaveTime")
                m_manualBill = false;
            savedOnline(adding, o);
        });
}

// The checks run before anything is written, and the first that fails gives its text: employee,
// labour type, date and amounts, then the times.
editing::OfflineSave TimeScreen::writeOffline() {
    m_stamp.reset(); // passed or refused
    const timeentry::Entry e = entry();
    if (e.employeeId.isEmpty())
        return refuse(editing::noEmployeeText);
    if (e.type.isEmpty())
        return refuse(noLabourTypeText);
    if (const std::optional<QString> why = timeentry::refusal(e))
        return refuse(*why);
    // Worked out again only to test the times; when they make no duration, the result is itself
    // the message. The hours written further down are those the entry holds, typed ones included.
    const QString hours = dbLayer::labour::GetHours(e.start, e.finish);
    if (!dbLayer::labour::isDuration(hours))
        return refuse(hours);
    const timeentry::Owner o = owner();
    records::TimeEntry t;
    t.key = o.key;
    t.stage = o.stage;
    t.varNo = o.varNo;
    t.bill = e.bill;
    t.cost = QStringLiteral("0");
    t.customerId = m_job.myCusId;
    t.date = timeentry::storedDate(e.date);
    t.employeeId = e.employeeId;
    t.start = e.start;
    t.finish = e.finish;
    t.hours = e.hours;
    t.rate = e.rate;
    t.taxCode = o.taxCode;
    t.taxRate = o.taxRate;
    t.comment = e.comment;
    t.total = e.total;
    t.type = e.type;
    t.account = e.account;
    t.esiseq = QString::number(e.esiseq);
    // One function inserts and the other updates, each given the sequence number to use. Both hold
    // t and o by reference, so they may run only while this method is active. The position is set
    // for an insert alone, as start and end alike; an update passes the record without it.
    return writeLocal(
        [this, &t, &o](qint64 seq) {
            t.seq = seq;
            t.latStart = t.latEnd = o.latitude;
            t.longStart = t.longEnd = o.longitude;
            return db()->timeEntries().TimeInsert(t);
        },
        [this, &t](qint64 seq) {
            t.seq = seq;
            return db()->timeEntries().TimeUpdate(t);
        });
}

// Also ends an add that was not saved, so that later calculations do not take the entry for a new
// one.
void TimeScreen::cancel() {
    m_stamp.reset();
    m_adding = false;
    m_tab.showGrid();
}

} // namespace timematerials
