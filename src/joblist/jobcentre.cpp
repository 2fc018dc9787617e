/*
 * Keeps the job centre's list filled: filter changes, refreshes and layout answers lead to
 * requestList, which asks the web service when online and the local database when offline. Both
 * ways end in DisplayDataGrid, which refills the model, rebuilds the search index, restores the
 * selection and reports the new list. The header's module choice, read by module(), can run ahead
 * of m_built, the module whose rows the model holds, so code that acts on a row goes by m_built.
 * Offline the whole path runs inside the call that starts it, so flags such as m_refreshing and
 * m_openAfterBuild must be set before the list is asked for.
 */
#include "joblist/jobcentre.h"

#include "core/formats.h"
#include "core/xml.h"
#include "dbLayer/layouts.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/recordtabs.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/datefield.h"
#include "widgets/grid.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <pugixml.hpp>

#include <utility>

namespace joblist {

namespace {

// Swallows double clicks on a list where a double click must not open a row.
class NoDoubleClick : public QObject {
public:
    using QObject::QObject;
    // Returning true ends the event here, before the table sees it. The press and release around a
    // double click still pass, so a click goes on selecting its row.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::MouseButtonDblClick; }
};

} // namespace

JobCentre::JobCentre(jobrecord::Services& services, ListScreens screens, std::function<QString()> storedConfiguration,
                     QObject* parent)
    : QObject(parent), m_s(services), m_screens(screens), m_storedConfiguration(std::move(storedConfiguration)) {
    // Rows are looked up and reselected by this field, so it is set before build() hands the model
    // to the grid.
    m_model.setKeyField(field::key);
    build();
    // Needs the grid that build() creates, so it must come second.
    wire();
}

JobCentre::~JobCentre() = default;

void JobCentre::build() {
    widgets::Grid::Options options;
    options.name = QStringLiteral("jobListDg");
    options.upArrowName = QStringLiteral("left");
    options.downArrowName = QStringLiteral("right");
    options.step = 270;
    options.sortable = false; // the list sorts its own rows, by key and stably
    m_grid = new widgets::Grid(m_screens.main_grid, &m_model, options);
    QTableView* table = m_grid->table();
    table->horizontalHeader()->setSectionsClickable(true);
    // Column widths follow the first rows, so that a long list is not measured row by row.
    table->horizontalHeader()->setResizeContentsPrecision(64);
    table->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no column carries the sort arrow, as no header has been clicked yet.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAlternatingRowColors(true);
    // The filter sits on the viewport because a table's mouse events arrive there; the table is
    // its parent and deletes it.
    if (m_s.session.DeviceID != u"W")
        table->viewport()->installEventFilter(new NoDoubleClick(table));
    // The screen may already have a layout with other widgets in it; the grid then goes in on top
    // and takes the spare height.
    auto* layout = qobject_cast<QVBoxLayout*>(m_screens.main_grid->layout());
    if (!layout)
        layout = new QVBoxLayout(m_screens.main_grid);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->insertWidget(0, m_grid, 1);
    if (m_screens.noRecord)
        m_screens.noRecord->hide();

    auto& h = m_s.header;
    {
        const QSignalBlocker quiet(h.sele);
        h.sele->clear();
        // The order counts: jobSearch() takes index 1 as an asset number and 2 as a serial number,
        // and the placeholder hints in wire() follow the same order.
        h.sele->addItems({tr("Job Number"), tr("Asset Number"), tr("Serial Number")});
    }
    {
        const QSignalBlocker quiet(h.FilterTimeCB);
        h.FilterTimeCB->clear();
        // These labels are left untranslated because GoApplyJsFilter() looks up the date key by
        // the label's text.
        h.FilterTimeCB->addItems({QStringLiteral("All Dates"), QStringLiteral("Today"), QStringLiteral("Past"),
                                  QStringLiteral("Future"), selectedDateChoice});
    }
    h.searchjob->setPlaceholderText(tr("Search Job Number"));
}

// The filters are joined by activated and clicked, which fire on the user's action and not when
// code sets a value. Code that changes a filter itself must therefore call GoApplyJsFilter()
// afterwards, and gets one reload, not two.
void JobCentre::wire() {
    auto& h = m_s.header;
    connect(m_grid, &widgets::Grid::rowSelected, this, &JobCentre::changeMainGrid);
    connect(m_grid, &widgets::Grid::rowOpened, this, &JobCentre::openKey);
    connect(m_grid->table()->horizontalHeader(), &QHeaderView::sectionClicked, this, &JobCentre::headerClicked);
    for (QComboBox* filter : {h.FilterCB, h.FilterTimeCB})
        connect(filter, &QComboBox::activated, this, [this] { GoApplyJsFilter(); });
    // The true makes GoApplyJsFilter() remember the staff entry, which staffCombo() selects again
    // after it refills the combo.
    connect(h.myGrpStaffCB, &QComboBox::activated, this, [this] { GoApplyJsFilter(true); });
    for (QCheckBox* box : {h.todaysOnly, h.incompletedOnly})
        connect(box, &QCheckBox::clicked, this, [this] { GoApplyJsFilter(); });
    connect(h.InventoryCB, &QComboBox::activated, this, [this](int index) {
        // Entries past Quotes are not lists of this class, so choosing one reloads nothing here.
        if (index <= int(Module::Quotes))
            GoApplyJsFilter();
    });
    connect(h.dateTxt, &widgets::DateField::datePicked, this, [this] {
        // Sends the picked date with the next request even when the date filter has no "Selected
        // Date" entry, as after configurationApplied() with HidePastDF on. GoApplyJsFilter()
        // clears the flag once it has read it.
        m_byDate = true;
        const int at = m_s.header.FilterTimeCB->findText(selectedDateChoice);
        if (at >= 0)
            m_s.header.FilterTimeCB->setCurrentIndex(at);
        GoApplyJsFilter();
    });
    connect(h.viewBtn, &QPushButton::clicked, this, [this] {
        // While a record is open the same button does nothing here, so the list's row is not
        // opened over it.
        if (!m_recordOpen)
            getRowDetails();
    });
    connect(h.sele, &QComboBox::currentIndexChanged, this, [this](int index) {
        static const QStringList hints = {tr("Search Job Number"), tr("Search Asset Number"),
                                          tr("Search Serial Number")};
        // Text typed for one kind of number is dropped when another kind is chosen.
        m_s.header.searchjob->clear();
        m_s.header.searchjob->setPlaceholderText(hints.value(index, hints.first()));
    });
    connect(h.searchBtn, &QAbstractButton::clicked, this, &JobCentre::jobSearch);
    connect(h.searchjob, &QLineEdit::returnPressed, this, &JobCentre::jobSearch);
    m_searchText = h.searchjob;
    // eventFilter() compares the watched object with m_searchText, so the pointer is set before
    // the filter is installed.
    m_searchText->installEventFilter(this);
    connect(h.noSBtn, &QPushButton::clicked, h.noSearchF, &QWidget::hide);
    connect(h.open_Job, &QPushButton::clicked, this, &JobCentre::openJobfromAssignment);
}

Module JobCentre::module() const {
    const int index = m_s.header.InventoryCB->currentIndex();
    // A combo with nothing chosen gives -1 and counts as Jobs, as does an entry past Quotes, so
    // callers always get one of the four modules.
    return index >= 0 && index <= int(Module::Quotes) ? Module(index) : Module::Jobs;
}

bool JobCentre::allJobs() const {
    const QString label = m_s.header.FilterCB->currentText();
    return label.isEmpty() || label == u"All Jobs";
}

QString JobCentre::moduleLabel() const {
    return m_s.header.InventoryCB->currentText();
}

// Quotes have no layout of their own and share the one for jobs.
Layout& JobCentre::layoutOf(Module m) {
    switch (m) {
    case Module::Assignments:
        return m_assignmentLayout;
    case Module::Tasks:
        return m_taskLayout;
    case Module::Jobs:
    case Module::Quotes:
        break;
    }
    return m_jobLayout;
}

void JobCentre::configurationApplied() {
    auto& h = m_s.header;
    // Refilling the combo would otherwise signal index changes for each step. Afterwards the first
    // entry, "All Jobs", is the current one.
    const QSignalBlocker quiet(h.FilterCB);
    h.FilterCB->clear();
    h.FilterCB->addItems({QStringLiteral("All Jobs"), QStringLiteral("Open Jobs"), QStringLiteral("Completed Jobs")});
    // With automatic acceptance on, the two choices about accepting a job are left out.
    if (!state::on(m_s.session.config.AutoAcceptJob_config))
        h.FilterCB->addItems({QStringLiteral("Unaccepted Jobs"), QStringLiteral("Rejected Jobs")});
    if (m_s.session.config.HidePastDF == u"true") {
        const QSignalBlocker quietDates(h.FilterTimeCB);
        h.FilterTimeCB->clear();
        h.FilterTimeCB->addItems({QStringLiteral("Today"), QStringLiteral("Future")});
        // The refilled combo now reads "Today" but its signals were blocked, so the key is set by
        // hand to agree with it.
        m_keys.date_Status = QStringLiteral("today");
    }
    const bool jobFilters = module() == Module::Jobs || module() == Module::Quotes;
    h.lockJobFilters(jobFilters && m_s.session.config.LockJobsFilter == u"true");
}

void JobCentre::getGroup() {
    // Comes before the list is asked for, so that the staff choice is in place by then.
    staffCombo();
    m_s.preloader.show();
    if (!m_s.session.online()) {
        // Offline, all four layouts are read at once and the list is built before this call
        // returns.
        readStoredLayouts();
        DataGridVisibleColumns();
        m_firstPass = false;
        return;
    }
    // The list is asked for as soon as its layout is in; the other layouts follow it.
    requestLayout(QStringLiteral("Job Centre.txt"), m_jobLayout, [this, first = std::exchange(m_firstPass, false)] {
        DataGridVisibleColumns();
        // The Tasks and Assignments layouts are read again on every pass, so that a Refresh brings a changed one.
        taskConfigList();
        // The flag is taken when the request is made, so the compact layout is fetched from the
        // server on the first pass and kept on later ones.
        if (first)
            requestLayout(
                QStringLiteral("Job Centre.txt"), m_compactLayout, [this] { setCompactLayout(m_compactLayout); },
                QStringLiteral("ConfigCompactFileGet"));
    });
}

// The two requests run one after the other, the second starting in the first one's answer. A list
// reloads after its own layout is in, and just when its module is the one chosen at that moment.
void JobCentre::taskConfigList() {
    requestLayout(QStringLiteral("Task.txt"), m_taskLayout, [this] {
        if (module() == Module::Tasks)
            GoApplyJsFilter();
        requestLayout(QStringLiteral("Assignment.txt"), m_assignmentLayout, [this] {
            if (module() == Module::Assignments)
                GoApplyJsFilter();
        });
    });
}

void JobCentre::readStoredLayouts() {
    pugi::xml_document stored;
    core::xml::parse(stored, m_storedConfiguration());
    m_jobLayout = readLayout(dbLayer::layoutRows(u"Job Centre.txt", stored));
    m_taskLayout = readLayout(dbLayer::layoutRows(u"Task.txt", stored));
    m_assignmentLayout = readLayout(dbLayer::layoutRows(u"Assignment.txt", stored));
    // The stored compact layout has a file name of its own, while the server gives it under "Job
    // Centre.txt" through another operation.
    m_compactLayout = readLayout(dbLayer::layoutRows(u"CJob Centre.txt", stored));
}

void JobCentre::setCompactLayout(const Layout& layout) {
    m_compactLayout = layout;
    // With no rows yet, DisplayDataGrid() will write the compact text later from the layout just
    // kept. Assignments and tasks have no compact text.
    if (m_model.rowCount() == 0 || (m_built != Module::Jobs && m_built != Module::Quotes))
        return;
    // Setting the rows anew can lose the selection, so the key is noted first and selected again
    // after.
    const QString selected = m_grid->currentKey();
    core::Rows rows = m_model.rows();
    writeCompactText(rows, m_compactLayout, allJobs());
    m_model.setRows(std::move(rows));
    m_grid->selectKey(selected);
}

void JobCentre::requestLayout(const QString& fileName, Layout& kept, std::function<void()> then,
                              const QString& operation) {
    auto* call = new remote::webService(m_s.remote, operation, {fileName}, this);
    // The answer comes after this function has returned, and kept is held by reference: it must be
    // a member of this object, as a local layout would be gone by then.
    connect(call, &remote::webService::onDataLoad, this, [this, call, &kept, then] {
        if (std::optional<Layout> layout = jobrecord::answeredLayout(m_s, call->output()))
            kept = std::move(*layout);
        // Runs even if the answer held no layout, so the list is still loaded with the earlier
        // one.
        then();
    });
}

// Despite its name this asks for the list; the columns are set later, in DisplayDataGrid().
void JobCentre::DataGridVisibleColumns() {
    auto& h = m_s.header;
    if (h.InventoryCB->currentIndex() < 0)
        h.InventoryCB->setCurrentIndex(0);
    const Module m = module();
    if (m != Module::Jobs && m != Module::Quotes) {
        // The Tasks and Assignments lists are loaded by taskConfigList() once their layouts are
        // in, so the wait shown by getGroup() ends here.
        m_s.preloader.hide();
        return;
    }
    const bool byDate = h.FilterTimeCB->currentText() == selectedDateChoice;
    // The keys are empty until the filters first run; the list then starts with all jobs of the
    // user's own.
    requestList(m_keys.job_LBL.isEmpty() ? QStringLiteral("alljobs") : m_keys.job_LBL,
                m == Module::Jobs ? m_keys.date_Status : QString(),
                m_keys.emp_staff.isEmpty() ? QStringLiteral("me") : m_keys.emp_staff, moduleLabel(), false, false,
                byDate ? m_keys.dateSele : QString());
}

void JobCentre::requestList(const QString& jobStatus, const QString& dateKey, const QString& staff, const QString& kind,
                            bool todayOnly, bool incompleteOnly, const QString& picked, const QString& asset,
                            const QString& serial) {
    // Fixed at the time of asking, because the user may switch the module before the answer comes.
    const Module shown = module();
    // Counted up offline too, so a server answer still due from before cannot replace the rows
    // read locally.
    const quint64 generation = ++m_listGeneration;
    if (m_s.session.online()) {
        // The earlier call is given up. Its pointer turns null if the call has already been
        // destroyed, and deleting null does nothing.
        delete m_listCall.data();
        const QString pickedDayFirst = picked.isEmpty() ? QString() : core::dateFormatDDMMYY(picked);
        m_listCall = new remote::webService(m_s.remote, QStringLiteral("GetJobCenterData"),
                                            {jobStatus, dateKey, staff, kind, m_s.session.varUserNam, todayOnly,
                                             incompleteOnly, pickedDayFirst, m_s.session.versionNumber, asset, serial},
                                            this);
        remote::webService* call = m_listCall;
        connect(call, &remote::webService::onDataLoad, this, [this, call, shown, generation] {
            // Only the answer of the latest question is shown; an earlier one that comes late is dropped.
            if (generation != m_listGeneration || shown != module())
                return;
            DisplayDataGrid(
                shown, buildRows(shown, call->output(), m_s.session.captions.captions(state::CaptionSets::Status)));
        });
        return;
    }
    SqlliteMgr* db = m_s.db();
    core::Rows rows;
    // Without a database the rows stay empty, and the list is still shown, with a count of zero.
    if (db) {
        dbLayer::JobCentreQuery query{jobStatus,
                                      dateKey,
                                      staff,
                                      kind,
                                      m_s.session.varUserNam,
                                      todayOnly,
                                      incompleteOnly,
                                      core::current_Date(m_s.clock),
                                      picked.isEmpty() ? QString() : core::dateFormatYYMMDD(picked),
                                      asset,
                                      serial};
        const auto& c = m_s.session.config;
        const dbLayer::JobCentreSettings settings{c.NoOfDaysInJobList_config, c.OpenJobFAssignment == u"true",
                                                  c.incEmpGrp == u"true", c.RejectedStatus_config};
        try {
            const dbLayer::JobCentreRows found = db->jobCentre().GetPdaJobCenterData(query, settings);
            const QStringList captions = m_s.session.captions.captions(state::CaptionSets::Status);
            // Jobs are built from three sets, variations, stages and jobs, in that order; the
            // other modules use a single set.
            rows = shown == Module::Jobs ? buildRows(shown, {found.variations, found.stages, found.jobs}, captions)
                                         : buildRows(shown, {found.jobs}, captions);
        } catch (const db::Error& error) {
            // After the message the code goes on with no rows, so the wait display is still taken
            // down.
            m_s.message.ask(error.what());
        }
    }
    DisplayDataGrid(shown, std::move(rows));
}

void JobCentre::DisplayDataGrid(Module shown, core::Rows rows) {
    auto& h = m_s.header;
    // Must be set before changeMainGrid() runs below, since that chooses the buttons by it.
    m_built = shown;
    // Counted before the rows are moved into the model.
    const int count = int(rows.size());
    // Assignments and tasks keep the column order last clicked through a reload; jobs and quotes
    // drop it and go by finalOrder() alone.
    if ((shown == Module::Assignments || shown == Module::Tasks) && !m_sortField.isEmpty())
        sortRows(rows, m_sortField, m_sortDescending);
    finalOrder(rows);
    if (shown == Module::Jobs || shown == Module::Quotes) {
        writeCompactText(rows, m_compactLayout, allJobs());
        m_searchIndex.clear();
        m_searchIndex.reserve(rows.size());
        for (const core::Row& r : rows)
            m_searchIndex.append({r.value(field::servCardId), r.value(field::key)});
        // By number as text, latest first; a job's own row before its stages and variations.
        std::stable_sort(m_searchIndex.begin(), m_searchIndex.end(), [](const auto& a, const auto& b) {
            // Numbers compare as text, so "99" comes before "100", because '9' is greater than
            // '1'.
            if (a.first != b.first)
                return a.first > b.first;
            // jobSearch() takes the first match, so typing a job's number finds the job and not
            // one of its stages. Two rows of the same kind compare equal and keep the list's
            // order.
            return a.second.endsWith(u"/0/0") && !b.second.endsWith(u"/0/0");
        });
    }
    const QString selected = m_grid->currentKey();
    m_model.setColumns(columnsFor(shown, layoutOf(shown), allJobs()));
    m_model.setRows(std::move(rows));
    m_grid->table()->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // If the row selected before is no longer in the list, the first row shown is taken instead.
    if (!m_grid->selectKey(selected) && m_model.rowCount() > 0)
        m_grid->selectKey(m_grid->view()->keyAt(0));
    h.jobtotal->setText(countLabel(count));
    if (m_screens.noRecord)
        m_screens.noRecord->setVisible(count == 0);
    m_grid->fitColumns();
    // Called directly so that the buttons fit the new rows even when the current key has not
    // changed.
    changeMainGrid(m_grid->currentKey());
    m_s.preloader.hide();
    const bool refreshed = m_refreshing;
    // Cleared before the signal goes out, so a refresh started by a receiver keeps its own flag.
    m_refreshing = false;
    Q_EMIT listBuilt(refreshed);
    // A job or quote just added opens once its list is in; any other list drops the wish.
    const QString job = std::exchange(m_openAfterBuild, QString());
    // The job is opened even if the filters keep it out of the list; the accepted flag is then
    // empty.
    if (!job.isEmpty() && (shown == Module::Jobs || shown == Module::Quotes)) {
        const core::Row* row = m_model.find(jobKey(job, {}, {}));
        Q_EMIT recordOpenRequested(records::JobKey{{job.toLongLong()}, {}, {}},
                                   row ? row->value(field::accepted) : QString());
    }
}

void JobCentre::changeMainGrid(const QString& key) {
    auto& h = m_s.header;
    // The row chosen, by the key its choice named, however it was chosen.
    const core::Row* row = m_model.find(key);
    switch (m_built) {
    case Module::Jobs:
        h.open_Job->hide();
        // A hidden module combo means the header belongs to another screen, whose buttons must
        // stay as they are.
        if (row && !h.InventoryCB->isHidden()) {
            const bool job = isJobRow(*row);
            // Add is offered on a job's own row and not on a stage or variation. The buttons are
            // laid out again just when that changes.
            if (job != h.addBtn->isVisible()) {
                QList<QPushButton*> buttons = {h.viewBtn};
                if (job)
                    buttons << h.addBtn;
                buttons << h.refreshBtn;
                h.arrangeRecordButtons(buttons);
            }
        }
        break;
    case Module::Assignments:
        if (row)
            h.open_Job->setVisible(m_s.session.config.OpenJobFAssignment == u"true" &&
                                   row->value(field::jobNo) != u"0" && !row->value(field::jobNo).isEmpty());
        break;
    case Module::Tasks:
        h.open_Job->hide();
        break;
    case Module::Quotes:
        break;
    }
}

void JobCentre::headerClicked(int viewColumn) {
    // The view shows the model's visible columns in order; find the one clicked.
    const auto& columns = m_model.columns();
    // Hidden columns are skipped in the count. With columns A shown, B hidden and C shown, a click
    // on view column 1 counts A as 0 and C as 1, so source becomes 2.
    int seen = -1;
    int source = -1;
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].visible && ++seen == viewColumn) {
            source = c;
            break;
        }
    }
    if (source < 0)
        return;
    const QString f = columns[source].field;
    // A second click on the same column sorts descending and clears m_lastClicked, so a third
    // sorts ascending again.
    const bool descending = f == m_lastClicked;
    m_lastClicked = descending ? QString() : f;
    m_sortField = f;
    m_sortDescending = descending;
    const QString selected = m_grid->currentKey();
    // Works on a copy that replaces the model's rows. The search index needs no rebuild, as it
    // holds keys and not positions.
    core::Rows rows = m_model.rows();
    sortRows(rows, f, descending);
    m_model.setRows(std::move(rows));
    // The header counts visible columns, so the arrow takes viewColumn and not source.
    m_grid->table()->horizontalHeader()->setSortIndicator(viewColumn,
                                                          descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    m_grid->selectKey(selected);
}

void JobCentre::openKey(const QString& key) {
    // getRowDetails() opens the grid's current row, so the row must be selected first.
    m_grid->selectKey(key);
    getRowDetails();
}

void JobCentre::getRowDetails() {
    // Stops a second opening that starts while the receivers of the first signal are still at
    // work.
    if (m_opening)
        return;
    m_opening = true;
    const core::Row* row = m_model.find(m_grid->currentKey());
    if (row) {
        switch (m_built) {
        case Module::Jobs:
        case Module::Quotes:
            // Text that is not a number becomes 0, so a row with an empty stage and variation
            // gives a key with 0 for both.
            Q_EMIT recordOpenRequested(records::JobKey{{row->value(field::servCardId).toLongLong()},
                                                       {row->value(field::stageSeq).toLongLong()},
                                                       {row->value(field::varSeq).toLongLong()}},
                                       row->value(field::accepted));
            break;
        case Module::Assignments:
            Q_EMIT assignmentOpenRequested(row->value(field::seq), row->value(field::jobNo));
            break;
        case Module::Tasks:
            Q_EMIT taskOpenRequested(row->value(field::seq), row->value(field::jobNo));
            break;
        }
    }
    m_opening = false;
}

void JobCentre::openJobfromAssignment() {
    const core::Row* row = m_model.find(m_grid->currentKey());
    if (!row || m_built != Module::Assignments)
        return;
    // Read before the list reloads, as the new rows would leave the row pointer stale.
    // DisplayDataGrid() uses the number once the Jobs list is in.
    m_openAfterBuild = row->value(field::jobNo);
    // listShown() reads this when the user leaves the record, and goes back to the assignments.
    m_backToAssignments = true;
    m_s.header.InventoryCB->setCurrentIndex(int(Module::Jobs));
    GoApplyJsFilter();
}

void JobCentre::refresh() {
    // The next click on any header then sorts ascending.
    m_lastClicked.clear();
    m_refreshing = true;
    switch (module()) {
    case Module::Jobs:
    case Module::Quotes:
        getGroup();
        break;
    case Module::Tasks:
        if (!m_s.session.online()) {
            readStoredLayouts();
            GoApplyJsFilter();
            break;
        }
        // Reloads the tasks after their layout is in, then reads the assignments' layout as well.
        taskConfigList();
        break;
    case Module::Assignments:
        if (!m_s.session.online()) {
            readStoredLayouts();
            GoApplyJsFilter();
            break;
        }
        requestLayout(QStringLiteral("Assignment.txt"), m_assignmentLayout, [this] { GoApplyJsFilter(); });
        break;
    }
}

} // namespace joblist
