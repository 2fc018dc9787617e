/*
 * Drives the screen of one open record, which is a job, a stage or a variation. open() and
 * loadSelectedTabData() both lead to switchTo(), which resets m_package, locks or unlocks the tabs
 * and has GetJobData() read the record. Online the answer arrives later in GetJobData_Record();
 * offline readLocalPackage() queries the local database at once; both end in fillTabs().
 * m_generation marks the latest request, so a late answer is dropped, and m_open tells whether a
 * record is on screen. After a save, invalidateArr() carries edits back into the list's row, and
 * gotoJSList() leaves the record.
 */
#include "joblist/recordview.h"

#include "joblist/hangcompletion.h"
#include "joblist/hangtimematerials.h"

#include "core/formats.h"
#include "core/verdict.h"
#include "core/xml.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/hangcustomer.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "remote/answers.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/linelabel.h"
#include "widgets/memo.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace joblist {

namespace {

// The job itself has 0 in both numbers: 512/0/0 gives false, 512/3/0 and 512/3/7 give true.
bool isStageOrVariation(const records::JobKey& key) {
    return key.stage.value != 0 || key.variation.value != 0;
}

// Must give the same text as the keys of the list's rows, since it is used to find and select the
// record in the centre's model.
QString keyOf(const records::JobKey& key) {
    return jobKey(QString::number(key.job.value), QString::number(key.stage.value),
                  QString::number(key.variation.value));
}

} // namespace

// build() runs before the centre's signals are connected, so the handlers can use m_smallGrid and
// m_frame without a check.
RecordView::RecordView(jobrecord::Services& services, ListScreens screens, JobCentre& centre, QObject* parent)
    : QObject(parent), m_s(services), m_screens(screens), m_centre(centre) {
    build();
    connect(&m_centre, &JobCentre::recordSearched, this,
            [this](const QString& rowKey) { loadSelectedTabData(rowKey); });
    connect(&m_centre, &JobCentre::listBuilt, this, &RecordView::listRebuilt);
}

RecordView::~RecordView() = default;

// The widgets get the screen or the record panel as parent, so Qt deletes them with the screen.
// The hang functions take this view and so come after the members they may reach through it, such
// as m_frame, are set.
void RecordView::build() {
    QWidget* screen = m_screens.dgWithInfo;
    auto* layout = new QHBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    widgets::Grid::Options options;
    options.name = QStringLiteral("smallGrid");
    options.sortable = false;
    options.compact = true;
    // The grid reads the centre's own model. A key found there can thus be selected here, and a
    // row changed by invalidateArr() needs no second copy.
    m_smallGrid = new widgets::Grid(screen, &m_centre.model(), options);
    m_smallGrid->view()->setShownFields({field::compact});
    m_smallGrid->setFixedWidth(260);
    // The compact list names the open record; it is not shown beside it.
    m_smallGrid->hide();
    layout->addWidget(m_smallGrid);

    auto* record = new QWidget(screen);
    record->setObjectName(QStringLiteral("jobRecord"));
    auto* column = new QVBoxLayout(record);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(16, 10, 16, 0);
    // The caption ends in " :"; the name stands a gap after it, not against the colon.
    titleRow->setSpacing(widgets::theme::spacing);
    m_title = new QLabel(tr("Job Name :"), record);
    m_title->setObjectName(QStringLiteral("joblistlabel"));
    m_title->setProperty("muted", true);
    m_name = new widgets::LineLabel(record);
    m_name->setObjectName(QStringLiteral("joblist_jn"));
    m_name->setFont(widgets::theme::font(widgets::theme::titlePx, QFont::DemiBold));
    titleRow->addWidget(m_title);
    titleRow->addWidget(m_name, 1);
    column->addLayout(titleRow);
    m_frame = new jobrecord::JobFrame(record, m_s);
    column->addWidget(m_frame, 1);
    hangCompletion(*this, m_s);
    m_checklists = hangChecklists(*this, m_s, m_centre);
    layout->addWidget(record, 1);

    // Without the m_selecting test, a selection made by selectQuietly() from inside switchTo()
    // would load the record again.
    connect(m_smallGrid, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        if (!m_selecting)
            loadSelectedTabData(key);
    });
    connect(m_smallGrid, &widgets::Grid::rowOpened, this, [this] { gotoJSList(); });
    hangTimeMaterials(*this);
    m_jobHeader = hangCustomer(*this, m_s, m_centre);
}

void RecordView::open(const records::JobKey& key, const QString& accepted) {
    // Decided first, because showRecordScreen() sets m_open and switchTo() overwrites m_key. The
    // same key opened again after the list was shown counts as another record.
    const bool another = !m_open || !(key == m_key);
    showRecordScreen();
    switchTo(key, accepted, another);
}

void RecordView::showRecordScreen() {
    auto& h = m_s.header;
    m_open = true;
    m_centre.setRecordOpen(true);
    m_screens.allAsScreen->hide();
    m_screens.allTask->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(h.myGrpStaffCB), static_cast<QWidget*>(h.filterByLabel),
          static_cast<QWidget*>(h.FilterCB), static_cast<QWidget*>(h.todaysOnly), static_cast<QWidget*>(h.InventoryCB),
          static_cast<QWidget*>(h.incompletedOnly), static_cast<QWidget*>(h.FilterTimeCB),
          static_cast<QWidget*>(h.dateTxt), static_cast<QWidget*>(h.synBase), static_cast<QWidget*>(h.synBack),
          static_cast<QWidget*>(h.open_Job)})
        w->hide();
    h.lockJobFilters(false);
    h.searchField->show();
    h.sele->show();
    h.arrangeRecordButtons({h.listView, h.refreshBtn});
    m_screens.content->setCurrentWidget(m_screens.dgWithInfo);
    // The "All Jobs" filter adds two lines, for the stage and variation numbers. With five layout
    // lines, that filter and a line spacing of 16, a row is 16 * 7 + 8 = 120 pixels high, or the
    // touch target if that is larger.
    const int lines = compactLines(m_centre.compactLayout()) + (m_centre.allJobs() ? 2 : 0);
    m_smallGrid->table()->verticalHeader()->setDefaultSectionSize(
        std::max(widgets::theme::touchTarget, m_smallGrid->table()->fontMetrics().lineSpacing() * lines + 8));
}

// The one way to change the record. A reload of the same record passes anotherRecord as false and
// keeps the name, the current tab and whatever otherRecordOpening would have listeners drop.
void RecordView::switchTo(const records::JobKey& key, const QString& accepted, bool anotherRecord) {
    m_key = key;
    // Emptied before anything is read, so that a slot the new answer does not fill holds no rows
    // of the previous record.
    m_package = {};
    m_package.key = key;
    // The mode is kept with the package: fillTabs() shows the record by the mode it was asked for
    // in, even if the session has changed since.
    m_package.online = m_s.session.online();
    selectQuietly(keyOf(key));
    m_frame->setStageCover(isStageOrVariation(key));
    auto& h = m_s.header;
    // The number is set but stays hidden until showRecordNumbers() shows it with the data of the
    // package.
    if (key.job.value != 0) {
        h.jobNum->setText(QString::number(key.job.value));
        h.jobNum->hide();
        h.label_job->hide();
    }
    // Until the record's own package has filled the tabs, they still hold what was shown before: nothing
    // of it may be edited, or it would be saved onto this record.
    m_frame->setEnabled(false);
    if (anotherRecord) {
        m_name->setLine({});
        Q_EMIT otherRecordOpening();
    }
    // A first decision from what the caller knows; fillTabs() decides again from the record's own
    // row.
    decideLock(accepted);
    // A locked record starts on the Customer tab and not on the tab the previous record was left
    // at. A reload of the same record stays where it is.
    if (anotherRecord && m_frame->tabsLocked())
        m_frame->showCustomerTab();
    if (m_s.session.online())
        seek(key);
    GetJobData(key);
}

// Three cases: an accepted record is unlocked; one not accepted is locked when automatic
// acceptance is off; with it on, the lock stays as it stands.
void RecordView::decideLock(const QString& accepted) {
    if (state::on(accepted))
        m_frame->setTabLock(false);
    else if (!state::on(m_s.session.config.AutoAcceptJob_config))
        m_frame->setTabLock(true);
}

void RecordView::seek(const records::JobKey& key) {
    // The server's current record moves to the variation, else the stage, else the job; the package
    // does not wait for it.
    remote::RowRef row;
    // The deepest key that is not 0 wins: 512/3/7 opens variation 7, 512/3/0 opens stage 3 and
    // 512/0/0 opens job 512.
    if (key.variation.value != 0)
        row = remote::RowRef::existing(QStringLiteral("Variatio"), QStringLiteral("varseq"), key.variation.value);
    else if (key.stage.value != 0)
        row = remote::RowRef::existing(QStringLiteral("stages"), QStringLiteral("stageseq"), key.stage.value);
    else
        row = remote::RowRef::existing(QStringLiteral("ServCard"), QStringLiteral("servcardid"), key.job.value);
    // A failure is only told to the user; the record stays open and its package is read all the
    // same.
    m_s.currentRecord().open(row, this, [this](const remote::Outcome& outcome) {
        if (!outcome.ok() && !outcome.message.isEmpty())
            m_s.message.ask(outcome.message);
    });
}

void RecordView::GetJobData(const records::JobKey& key) {
    const bool online = m_s.session.online();
    m_frame->setOnline(online);
    // Raised for local reads too, so going offline also outdates a server request. If request 4 is
    // pending and this makes it 5, the answer to 4 fails the comparison and is dropped.
    const quint64 generation = ++m_generation;
    if (!online) {
        readLocalPackage(key);
        return;
    }
    m_s.tabPreloader.show();
    Q_EMIT packageRequested(key);
    // Deleting the earlier call also removes its connections, so its handlers no longer run. With
    // no call pending the pointer is null and delete does nothing.
    delete m_packageCall.data();
    // The keys go in the order variation, stage, job. The last argument is empty for the whole
    // package; GetJobData_main() sends "true" there and reads only the first document.
    m_packageCall = new remote::webService(m_s.remote, QStringLiteral("GetJobData"),
                                           {key.variation.value, key.stage.value, key.job.value, m_s.session.varUserNam,
                                            m_s.session.varPassword, QString()},
                                           this);
    // The handlers capture this pointer because m_packageCall may name a newer call by the time
    // they run; they clear the member only if it is still their own.
    remote::webService* call = m_packageCall;
    // Once answered the package is no longer being read, though its call is yet to go.
    connect(call, &remote::webService::onDataLoad, this, [this, call, generation] {
        if (m_packageCall == call)
            m_packageCall = nullptr;
        GetJobData_Record(call->output(), generation);
    });
    connect(call, &remote::webService::unanswered, this, [this, call, generation](remote::webService::Ending why) {
        if (m_packageCall == call)
            m_packageCall = nullptr;
        if (generation != m_generation)
            return;
        m_s.tabPreloader.hide();
        // Without its package the record cannot be shown; a lost login reopens it by itself.
        if (why != remote::webService::Ending::LoginLost)
            gotoJSList();
    });
}

void RecordView::GetJobData_Record(const QString& answer, quint64 generation) {
    // The answer of a record no longer open, or of a request since replaced, belongs to nobody.
    if (generation != m_generation || !m_open)
        return;
    const QList<QStringView> pieces = core::xml::splitDocuments(answer);
    // Document i fills slot i, so the order of the slots must match the order of the answer.
    // Surplus documents are ignored, and one that cannot be parsed leaves its slot without rows.
    for (int i = 0; i < pieces.size() && i < jobrecord::JobPackage::SlotCount; ++i)
        m_package.slots[static_cast<size_t>(i)] = core::xml::parseRows(pieces[i]).value_or(core::Rows());
    // The other slots may be empty, but without the job's row there is nothing to show: the answer
    // is then told as a failure and the list comes back.
    if (m_package.slot(jobrecord::JobPackage::JobRow).isEmpty()) {
        m_s.tabPreloader.hide();
        m_s.message.ask(remote::failedAnswerText(answer));
        gotoJSList();
        return;
    }
    fillTabs();
}

// Runs to its end before returning, so unlike the server's answer it needs no check of the
// generation. On each failure it leaves before fillTabs(), and the tabs stay disabled.
void RecordView::readLocalPackage(const records::JobKey& key) {
    SqlliteMgr* db = m_s.db();
    if (!db) {
        gotoJSList();
        return;
    }
    using P = jobrecord::JobPackage;
    try {
        m_package.slot(P::JobRow) = db->jobs().header(key);
        m_package.siteorgname =
            db->getData1(QStringLiteral("select c.orgname from ServCard s left join Customer c on c.customerid = "
                                        "s.siteid where s.servcardid = ?"),
                         {key.job.value});
        // Two steps: the user's time group first, then the members of that group, which fill the
        // EmployeeGroup slot.
        const QString group = db->getData1(QStringLiteral("select emptimegrp from Employ where EmployeeID = ?"),
                                           {m_s.session.varUserNam});
        m_package.slot(P::EmployeeGroup) =
            db->getData(QStringLiteral("select employeeid, name from EmpGroup where groups = ?"), {group});
        // Equipment and the quick times further down are read by the job alone, so a stage or
        // variation shows those of its whole job; the other reads take the full key.
        m_package.slot(P::Equipment) = db->equipment().EquipmentRetrieveAll(key.job);
        m_package.slot(P::Assignments) = db->assignments().AssignmentRetrieveAll(key);
        m_package.slot(P::Time) = db->timeEntries().TimeRetrieveAll(key);
        m_package.slot(P::Parts) = db->partLines().PartRetrieveAll(key);
        m_package.slot(P::Checklist) =
            db->checklists().JobCheckLists(key, state::on(m_s.session.config.AutoAcceptJob_config));
        m_package.slot(P::AcceptReject) = db->checklists().OHNSCheckLists(key);
        m_package.offQuickEntry = db->quickTimes().QuickTimeRetrieve(key.job);
    } catch (const db::Error& error) {
        m_s.message.ask(error.what());
        gotoJSList();
        return;
    }
    if (m_package.slot(P::JobRow).isEmpty()) {
        m_s.message.ask(QStringLiteral("An error has occured"));
        gotoJSList();
        return;
    }
    fillTabs();
}

// The common end of the online and offline reads. Here the frame that switchTo() disabled may be
// edited again, since it now holds this record's data.
void RecordView::fillTabs() {
    m_s.tabPreloader.hide();
    m_frame->setEnabled(true);
    const core::Row row = m_package.jobRow();
    const bool online = m_package.online;
    // The context is stored before the loaders run and packageLoaded goes out, so a listener that
    // asks for it gets the new record's and not the last one's.
    m_context = m_frame->customer->DisplayRowDetails(row, online, m_package.siteorgname);
    showRecordNumbers(row);
    m_name->setLine(row.value(u"jobname"));
    // The Job tab's employee may be any member of any of the user's groups, as the login read them.
    m_frame->job->loadJobRowData(row, isStageOrVariation(m_key), m_s.session.empgrpXML);
    decideLock(row.value(u"accepted"));
    // The registered loaders run in their order and before the signal; the current tab is opened
    // last, when its data is in place.
    for (const Loader& loader : m_loaders)
        loader(m_package);
    Q_EMIT packageLoaded(m_package);
    m_frame->openCurrentTab();
}

// Slots other than the job's row are only stored. For the job's row the name is updated before
// jobRowChanged goes out.
void RecordView::replaceSlot(jobrecord::JobPackage::Slot slot, core::Rows rows) {
    m_package.slot(slot) = std::move(rows);
    if (slot != jobrecord::JobPackage::JobRow)
        return;
    // The job's row read again or stored by a Save: the name above the tabs is the record's as it now stands.
    m_name->setLine(m_package.jobRow().value(u"jobname"));
    Q_EMIT jobRowChanged(m_package.jobRow());
}

// Stage and variation show only when not 0: stage 2 with variation 0 shows the job and stage
// numbers alone. An empty or unreadable number converts to 0 and is hidden too.
void RecordView::showRecordNumbers(const core::Row& row) {
    auto& h = m_s.header;
    const int stage = row.value(u"stage").toInt();
    const int variation = row.value(u"varno").toInt();
    // A row without its own number falls back to the job of the open key.
    h.jobNum->setText(row.value(u"servcardid").isEmpty() ? QString::number(m_key.job.value) : row.value(u"servcardid"));
    h.label_job->show();
    h.jobNum->show();
    h.stageNum->setText(QString::number(stage));
    h.label_stage->setVisible(stage != 0);
    h.stageNum->setVisible(stage != 0);
    h.varNum->setText(QString::number(variation));
    h.label_var->setVisible(variation != 0);
    h.varNum->setVisible(variation != 0);
    setupCusAccount(row.value(u"status"));
}

void RecordView::setupCusAccount(const QString& status) {
    // Blue, orange, red, purple and green, each dark enough to read on the header.
    static const char* const colours[] = {"#004080", "#A85400", "#C00000", "#400040",
                                          "#1A7A00", "#1A7A00", "#1A7A00", "#1A7A00"};
    bool ok = false;
    const int n = status.toInt(&ok);
    // Any other status leaves the label as it is.
    if (!ok || n < 1 || n > 8 || status != QString::number(n))
        return;
    QLabel* label = m_s.header.cus_account;
    label->setText(accountCaption(status, m_s.session.captions.captions(state::CaptionSets::Status)));
    // Statuses count from 1 and the array from 0: "2" takes colours[1], the orange, and "5" to "8"
    // share the green.
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(QString::fromLatin1(colours[n - 1])));
}

// The flag is up only while selectKey() runs, so a rowSelected raised by it is ignored and a later
// choice by the user is not.
void RecordView::selectQuietly(const QString& rowKey) {
    m_selecting = true;
    m_smallGrid->selectKey(rowKey);
    m_selecting = false;
}

void RecordView::loadSelectedTabData(const QString& rowKey) {
    if (!m_open)
        return;
    // The record the compact list names; when the list no longer holds it, the record stays as it is.
    QString key = rowKey.isEmpty() ? m_smallGrid->currentKey() : rowKey;
    // The key is tried in turn: the one given, the grid's current one, then the open record's.
    if (key.isEmpty() || !m_centre.model().find(key))
        key = keyOf(m_key);
    const core::Row* row = m_centre.model().find(key);
    // These defaults stand when the list has no row even for the open record: the same record is
    // then loaded again with its last known acceptance.
    records::JobKey next = m_key;
    QString accepted = m_context.accepted;
    if (row) {
        next = {{row->value(field::servCardId).toLongLong()},
                {row->value(field::stageSeq).toLongLong()},
                {row->value(field::varSeq).toLongLong()}};
        accepted = row->value(field::accepted);
    }
    auto& h = m_s.header;
    for (QWidget* w :
         {static_cast<QWidget*>(h.FilterTimeCB), static_cast<QWidget*>(h.dateTxt), static_cast<QWidget*>(h.FilterCB),
          static_cast<QWidget*>(h.filterByLabel), static_cast<QWidget*>(h.myGrpStaffCB)})
        w->hide();
    h.searchField->show();
    switchTo(next, accepted, !(next == m_key));
}

void RecordView::listRebuilt(bool refreshed) {
    remote::Session& remote = m_s.remote;
    const bool jobs = m_centre.module() == Module::Jobs || m_centre.module() == Module::Quotes;
    // std::exchange clears the flag, so the record comes back once. In the other two modules &&
    // stops before it, and the flag waits for a list of jobs or quotes.
    if (jobs && std::exchange(remote.show_details, false)) {
        // The server had lost the login while a record was open: it comes back once the list is in again.
        remote.con_lost = false;
        if (!m_open && m_key.job.value != 0)
            open(m_key, m_context.accepted);
        return;
    }
    if (!m_open)
        return;
    // The rebuilt list selects the open record again without loading it; only a refresh of jobs or
    // quotes reads the record anew.
    selectQuietly(keyOf(m_key));
    if (refreshed && jobs)
        loadSelectedTabData(keyOf(m_key));
}

// Reads the job's row again without the rest of the package: the other slots keep their rows and
// the loaders do not run.
void RecordView::GetJobData_main() {
    if (!m_s.session.online())
        return;
    m_s.tabPreloader.show();
    // A package still being read is not given up for the job's row: its answer fills every tab.
    const quint64 generation = m_generation;
    delete m_headerCall.data();
    m_headerCall = new remote::webService(m_s.remote, QStringLiteral("GetJobData"),
                                          {m_key.variation.value, m_key.stage.value, m_key.job.value,
                                           m_s.session.varUserNam, m_s.session.varPassword, QStringLiteral("true")},
                                          this);
    remote::webService* call = m_headerCall;
    connect(call, &remote::webService::onDataLoad, this, [this, call, generation] {
        if (generation != m_generation || !m_open)
            return;
        // While a package is still being read the preloader belongs to it and stays up.
        if (!m_packageCall)
            m_s.tabPreloader.hide();
        const core::Rows rows =
            core::xml::parseRows(core::xml::splitDocuments(call->output()).constFirst()).value_or(core::Rows());
        // An answer without rows keeps the row already shown.
        if (rows.isEmpty())
            return;
        replaceSlot(jobrecord::JobPackage::JobRow, rows);
        const core::Row row = rows.first();
        m_context = m_frame->customer->DisplayRowDetails(row, true, m_package.siteorgname);
        showRecordNumbers(row);
        m_frame->job->loadJobRowData(row, isStageOrVariation(m_key), m_s.session.empgrpXML);
        Q_EMIT contextChanged(m_context);
    });
}

// Writes the saved tab's fields into the list's row, so the list shows them without being read
// again. It reads the widgets, so it must run while they still hold the saved values.
void RecordView::invalidateArr(const QString& savedTab) {
    // A saved Job tab names the record above the tabs at once, whether the list holds its row or not.
    if (savedTab == u"Job")
        m_name->setLine(m_frame->job->detail1->value(QStringLiteral("jobName")));
    widgets::RowsModel& model = m_centre.model();
    const QString key = keyOf(m_key);
    const core::Row* found = model.find(key);
    if (!found)
        return;
    // Worked on as a copy; the model gets the finished row through updateRow() and shows no
    // half-changed one.
    core::Row row = *found;
    if (savedTab == u"Job") {
        widgets::Form* page = m_frame->job->detail1;
        row.set(QStringLiteral("JobName"), page->value(QStringLiteral("jobName")));
        const QString day = m_frame->job->dateTxt->text();
        // Both date fields are emptied together, so the row does not keep an old sort value under
        // a blank date.
        if (day.isEmpty()) {
            row.set(QStringLiteral("JobDate"), QString());
            row.set(QStringLiteral("dts"), QString());
        } else {
            // JobDate and dts are both made from this one text, so the date shown and the one
            // sorted by cannot differ.
            const QString storage = core::dateFormatYYMMDD(day) + u'T' +
                                    widgets::comboTime(m_frame->job->Time0, m_frame->job->Time1) +
                                    QStringLiteral(":00");
            row.set(QStringLiteral("JobDate"), core::dateFormatminusYear(storage) + core::timeFormat(storage));
            row.set(QStringLiteral("dts"), core::dateFormatYYMMDDSort(storage));
        }
        row.set(QStringLiteral("EmployeeID"), page->value(QStringLiteral("EmId")));
        row.set(QStringLiteral("Priority"), page->value(QStringLiteral("priority")));
        row.set(QStringLiteral("Department"), page->value(QStringLiteral("department")));
        row.set(QStringLiteral("StatusCode"), page->value(QStringLiteral("status")));
        row.set(QStringLiteral("jobType"), page->value(QStringLiteral("jobType")));
    } else if (savedTab == u"Customer") {
        // The fields come from two containers: company and phone from the customer's, mobile, work
        // phone and contact from the site's.
        jobrecord::CustomerPage* c = m_frame->customer;
        row.set(QStringLiteral("Company"), c->customerCont->value(QStringLiteral("ipCompany")));
        row.set(QStringLiteral("Mobile"), c->siteContainer->value(QStringLiteral("ipMobile")));
        row.set(QStringLiteral("WorkPhone"), c->siteContainer->value(QStringLiteral("ipWPhone")));
        row.set(QStringLiteral("Phone"), c->customerCont->value(QStringLiteral("ipPhone")));
        row.set(QStringLiteral("SiteSub"), c->textArea2->value(QStringLiteral("siteSub")));
        row.set(QStringLiteral("Contact"), c->siteContainer->value(QStringLiteral("ipContact2")));
    } else {
        return;
    }
    // Comes after the fields are set, since the compact text is put together from them.
    row.set(field::compact, compactText(row, m_centre.compactLayout(), m_centre.allJobs()));
    model.updateRow(key, row);
    selectQuietly(key);
}

void RecordView::applyCaptions() {
    const state::CaptionSets& sets = m_s.session.captions;
    const QStringList job = sets.captions(state::CaptionSets::Job);
    m_frame->job->applyCaptions(job);
    m_frame->customer->applyCaptions(sets.captions(state::CaptionSets::Customer));
    // Entry 13 needs a list of at least 14 captions; a shorter one leaves the title as it is.
    if (job.size() > 13)
        m_title->setText(job[13] + QStringLiteral(" :"));
    Q_EMIT captionsApplied(sets);
}

void RecordView::Update_CustNote() {
    jobrecord::CustomerPage* c = m_frame->customer;
    // The flag is cleared as the note is sent, so one change is sent once. Offline the test ends
    // before std::exchange, and the change stays marked.
    if (!m_s.session.online() || !std::exchange(c->custChange_Flag, false))
        return;
    auto* call = new remote::webService(
        m_s.remote, QStringLiteral("Update_CustNote"),
        {c->customerCont->value(QStringLiteral("ipCustomer")), widgets::memoText(c->textAreaNote)}, this);
    connect(call, &remote::webService::onDataLoad, this, [this, call] {
        // Only a refusal is told; any other answer means the note was kept.
        const QString answer = call->output();
        // Only the text before the first comma counts, whatever its case: "False,Note too long" is
        // a refusal.
        if (answer.section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) != 0)
            return;
        const QString message = core::Verdict::parse(answer).message.trimmed();
        m_s.message.ask(message.isEmpty() ? QStringLiteral("An error has occured") : message);
    });
}

void RecordView::gotoJSList() {
    m_s.tabPreloader.hide();
    if (m_s.showListView)
        m_s.showListView();
    // While an edit is under way the list does not come back, and the record stays open.
    if (m_screens.content->currentWidget() != m_screens.main_grid)
        return;
    m_open = false;
    // An answer still on its way now carries an old generation and can neither fill the tabs nor
    // raise a message.
    m_generation++;
    m_centre.setRecordOpen(false);
}

void RecordView::listShown() {
    auto& h = m_s.header;
    for (QLabel* l : {h.label_job, h.jobNum, h.label_stage, h.stageNum, h.label_var, h.varNum})
        l->hide();
    // showRecordScreen() hides InventoryCB, so seeing it while a record counts as open means the
    // list's header is back: the record is closed here as in gotoJSList().
    if (m_open && h.InventoryCB->isVisible()) {
        m_open = false;
        ++m_generation;
        m_centre.setRecordOpen(false);
    }
    if (!m_open)
        m_centre.listShown();
}

} // namespace joblist
