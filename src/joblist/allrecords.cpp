/*
 * Runs what the all-records screens share: a compact copy of the list beside the record, the
 * reading of the open record, and the end of saving, adding, cancelling and deleting. The rows
 * come from m_centre's model, and m_seq says which of them is open; choosing a row in smallGrid
 * moves m_seq, then the list behind, then calls chosen(). showFor() opens the screen: it reads the
 * compact layout if needed, rebuilds the small list and loads the record. Reads are answered
 * later, so readRecord() checks that the answer still belongs to the open record.
 */
#include "joblist/allrecords.h"

#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "editing/editmode.h"
#include "editing/listdelete.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/listrows.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include "widgets/datefield.h"
#include "widgets/formmoment.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>

namespace joblist {

AllRecordsScreen::AllRecordsScreen(jobrecord::Services& services, ListScreens screens, JobCentre& centre,
                                   QWidget* screen, Options options, std::function<QString()> storedConfiguration)
    : editing::RecordScreen(screen), m_s(services), m_screens(screens), m_centre(centre), m_screen(screen),
      m_answers(services), m_options(std::move(options)), m_storedConfiguration(std::move(storedConfiguration)) {
    m_body = new QHBoxLayout(screen);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_compact = new widgets::RowsModel(this);
    m_compact->setKeyField(field::key);
    widgets::Grid::Options grid;
    grid.name = QStringLiteral("smallGrid");
    grid.sortable = false;
    grid.compact = true;
    smallGrid = new widgets::Grid(screen, m_compact, grid);
    smallGrid->table()->horizontalHeader()->hide();
    // A long subject wraps onto a further line of its row rather than being cut.
    smallGrid->table()->setWordWrap(true);
    smallGrid->table()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    smallGrid->table()->verticalHeader()->setMinimumSectionSize(widgets::theme::touchTarget);
    smallGrid->setFixedWidth(240);
    m_body->addWidget(smallGrid);
    connect(smallGrid, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        const core::Row* row = m_compact->find(key);
        // m_quiet marks a selection made by the code. During an edit or an open call, or on the
        // row already open, the choice changes nothing.
        if (m_quiet || !row || m_s.editing() || busy() || row->value(field::seq) == m_seq)
            return;
        // chosen() gets the former Seq so that it can go back when the server refuses.
        const QString before = m_seq;
        m_seq = row->value(field::seq);
        followOnList();
        chosen(*row, before);
    });
    connect(smallGrid, &widgets::Grid::rowOpened, this, [this] {
        if (!m_s.editing() && !busy())
            m_s.showListView();
    });
    // While a record is edited, or its save's calls are still out, the list stays on it: another row
    // cannot be chosen, nor highlighted, even once the busy mark has been put aside.
    m_calls = core::CallsOut([this, grid = QPointer<widgets::Grid>(smallGrid)] {
        // The pointer is checked because a call may end after the grid has gone.
        if (grid)
            grid->setEnabled(!m_calls.any() && !(m_s.editing && m_s.editing()));
    });
    if (m_s.edit) {
        connect(m_s.edit, &editing::EditMode::entered, smallGrid, [this] { smallGrid->setEnabled(false); });
        connect(m_s.edit, &editing::EditMode::left, smallGrid, [this] {
            // Calls of the save may still be out when the edit ends, so busy() decides.
            smallGrid->setEnabled(!busy());
            selectOpenRow();
        });
    }
}

void AllRecordsScreen::seekOpen(const remote::RowRef& row, std::function<void()> then, std::function<void()> refused) {
    // Offline there is no server record to move, so then() runs at once.
    if (!m_s.session.online())
        return then();
    const QString seq = m_seq;
    jobrecord::seekThen(
        m_s, this, row, [this, seq] { return seq == m_seq; },
        [this, then = std::move(then)] {
            // What follows shows its own busy mark when it reads.
            m_s.tabPreloader.hide();
            then();
        },
        std::move(refused));
}

void AllRecordsScreen::stayOn(const QString& seq, const records::JobKey& key) {
    // Both calls below find the row through m_seq, so it is put back first.
    m_seq = seq;
    m_key = key;
    selectOpenRow();
    followOnList();
}

void AllRecordsScreen::followOnList() {
    // The list behind the screen stands on the record shown, so that the header's buttons that act on the
    // list's row (Open job) act on this one.
    if (const core::Row* row = openRow())
        m_centre.grid()->selectKey(row->value(field::key));
}

void AllRecordsScreen::selectOpenRow() {
    // Both guards keep this highlight from being taken for the user's choice, which would open a
    // record again.
    const QSignalBlocker quiet(smallGrid);
    m_quiet = true;
    if (const core::Row* row = openRow())
        smallGrid->selectKey(row->value(field::key));
    else
        smallGrid->clearSelection();
    m_quiet = false;
}

// Finds the list's row by Seq; null when the list does not hold the record, as for a new one whose
// m_seq is empty. The pointer leads into the model's rows, so do not keep it across a change of
// them.
const core::Row* AllRecordsScreen::openRow() const {
    for (const core::Row& row : m_centre.model().rows())
        if (row.value(field::seq) == m_seq)
            return &row;
    return nullptr;
}

// Hiding InventoryCB is also a sign: deleteCheck() and removeRecord() take it hidden to mean that
// a record, not the list, is in front.
void AllRecordsScreen::hideListHeader() {
    auto& h = m_s.header;
    for (QWidget* w : {static_cast<QWidget*>(h.myGrpStaffCB), static_cast<QWidget*>(h.filterByLabel),
                       static_cast<QWidget*>(h.FilterCB), static_cast<QWidget*>(h.todaysOnly),
                       static_cast<QWidget*>(h.incompletedOnly), static_cast<QWidget*>(h.InventoryCB),
                       static_cast<QWidget*>(h.FilterTimeCB), static_cast<QWidget*>(h.dateTxt),
                       static_cast<QWidget*>(h.synBase), static_cast<QWidget*>(h.synBack)})
        w->hide();
    recordButtons(h);
}

void AllRecordsScreen::recordButtons(frame::HeaderBar& h) {
    h.arrangeRecordButtons({h.listView});
}

void AllRecordsScreen::showFor(const QString& seq) {
    m_seq = seq;
    hideListHeader();
    if (m_screens.content)
        m_screens.content->setCurrentWidget(m_screen);
    m_screen->show();
    // Runs once the layout is in or has failed, since rebuild() formats the cells with it. A new
    // record has nothing to load.
    const auto go = [this] {
        rebuild();
        if (!m_adding)
            loadRecord();
    };
    if (m_layoutRead)
        return go();
    jobrecord::fetchLayout(
        m_s, this, QStringLiteral("ConfigCompactFileGet"), m_options.layoutFile, m_storedConfiguration,
        [this, go](const core::Layout& layout) {
            m_layout = layout;
            m_layoutRead = true;
            go();
        },
        // The list shows without its layout this time; the next showing asks again.
        go);
}

void AllRecordsScreen::rebuild() {
    const QSignalBlocker quiet(smallGrid);
    m_quiet = true;
    core::Rows rows;
    for (const core::Row& row : m_centre.model().rows()) {
        core::Row r;
        r.set(field::key, row.value(field::key));
        r.set(field::seq, row.value(field::seq));
        // Each value ends with a line break; the last one, shown, would be an empty line that does not fit.
        QString text = m_options.cell(row, m_layout);
        if (text.endsWith(u'\n'))
            text.chop(1);
        r.set(m_options.compactField, text);
        rows.append(r);
    }
    widgets::Column cell;
    cell.field = m_options.compactField;
    m_compact->setColumns({cell});
    m_compact->setRows(rows);
    // At least one line is assumed, even when the layout counts none. Three lines of 16 pixels ask
    // for 3 * 16 + 8 = 56, used when that exceeds touchTarget.
    const int lines = std::max(1, core::compactCount(m_layout));
    smallGrid->table()->verticalHeader()->setDefaultSectionSize(
        std::max(widgets::theme::touchTarget, smallGrid->table()->fontMetrics().lineSpacing() * lines + 8));
    m_quiet = false;
    selectOpenRow();
}

void AllRecordsScreen::updateListRow(const std::function<void(core::Row&)>& change) {
    const core::Row* found = openRow();
    if (!found)
        return;
    // Changed as a copy and then written by key; change must leave the key field alone, as it is
    // read afterwards.
    core::Row row = *found;
    change(row);
    m_centre.model().updateRow(row.value(field::key), row);
    rebuild();
}

// Reads one record, from the server or offline from the device, hands it to show and then emits
// recordLoaded. Offline without a database, show gets an empty row.
void AllRecordsScreen::readRecord(const QString& sql, std::function<core::Rows(SqlliteMgr&)> local,
                                  std::function<void(const core::Row&)> show) {
    const quint64 generation = ++m_generation;
    const QString seq = m_seq;
    if (!m_s.session.online()) {
        SqlliteMgr* db = m_s.db();
        show(db ? local(*db).value(0) : core::Row());
        return Q_EMIT recordLoaded(seq);
    }
    m_s.tabPreloader.show();
    m_recordCall = remote::QORQuery(m_s.remote, sql, this);
    connect(m_recordCall, &remote::webService::onDataLoad, this,
            [this, call = m_recordCall.data(), generation, seq, show] {
                // A later read raises m_generation and replaces m_recordCall. An overtaken answer
                // is dropped before hide(), so the busy mark stays for the later read.
                if (call != m_recordCall || generation != m_generation || seq != m_seq)
                    return;
                show(call->rows().value_or(core::Rows()).value(0));
                m_s.tabPreloader.hide();
                Q_EMIT recordLoaded(seq);
            });
}

// A new record is not in the list yet, so the list is fetched; a changed one has its row
// rewritten. On failure m_adding stays, and the next save still adds.
void AllRecordsScreen::finishSave(bool isNew, bool ok, const std::function<void()>& refreshListRow) {
    if (ok) {
        m_adding = false;
        if (isNew) {
            m_centre.refresh();
            m_s.showListView();
        } else {
            refreshListRow();
        }
    }
}

void AllRecordsScreen::beginAdd(const QString& table, std::function<void(const core::Row&)> refill) {
    // Set before showFor(), which would otherwise load a record.
    m_adding = true;
    m_seq.clear();
    m_key = {};
    // A new record reads the compact layout again.
    m_layoutRead = false;
    showFor({});
    // The defaults come from the server; offline the form stays as the caller prepared it.
    if (!m_s.session.online())
        return;
    m_s.preloader.show();
    // What is typed while the new record's defaults are out (the busy mark can be put aside) stays over them.
    m_s.currentRecord().append(table, 0, QStringLiteral("S"), this,
                               [this, refill, asked = widgets::FormMoment(m_screen)](
                                   const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                   m_s.preloader.hide();
                                   if (!o.ok() && !o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   // The add may have been cancelled while the call was out; the
                                   // defaults are then dropped.
                                   if (r && m_adding)
                                       asked.refill([&] { refill(r->values); });
                               });
}

// An existing record is read again, which replaces what was typed. A new one is reverted on the
// server when online, and the list comes back.
void AllRecordsScreen::cancelRecord(const QString& table) {
    if (!m_adding)
        return loadRecord();
    if (m_s.session.online())
        m_s.currentRecord().revert(table, this, {});
    m_adding = false;
    m_s.showListView();
}

// Keeps the edit open with a message and returns Held, so that a caller can return its result
// directly.
editing::OfflineSave AllRecordsScreen::refuse(const QString& text) {
    m_s.startEdit();
    m_s.message.ask(text);
    return editing::OfflineSave::Held;
}

QString AllRecordsScreen::newRecordsEmployee() const {
    return m_s.session.varUserNam;
}

bool AllRecordsScreen::employeeMissing(const QString& employee) {
    if (!employee.isEmpty())
        return false;
    refuse(editing::noEmployeeText);
    return true;
}

remote::Saves& AllRecordsScreen::saves() {
    if (!m_saves)
        m_saves = new remote::Saves(m_s.currentRecord(), m_answers, this);
    return *m_saves;
}

remote::ScreenKeys AllRecordsScreen::keys(remote::Module module) const {
    remote::ScreenKeys k;
    k.module = module;
    k.open = m_key;
    return k;
}

// Chooses what Delete is about: the open record or, with the list in front, the row current there.
// No current row gives an empty Seq, which removeRecord() ignores.
editing::DeleteCheck AllRecordsScreen::deleteCheck() const {
    QString seq = m_seq;
    if (!m_s.header.InventoryCB->isHidden()) {
        const core::Row* row = m_centre.model().find(m_centre.grid()->currentKey());
        seq = row ? row->value(field::seq) : QString();
    }
    return {editing::DeleteCheck::Kind::Ask, seq, {}};
}

void AllRecordsScreen::removeRecord(const QString& seq) {
    // With no row chosen there is nothing to remove.
    if (seq.isEmpty())
        return;
    // Read now and copied, because the header may have changed by the time the answer comes.
    const bool recordOpen = m_s.header.InventoryCB->isHidden();
    const editing::RowDelete request{
        m_options.deleteTable, seq, m_s.session.online(), m_s.currentRecord, m_s.db, this, !recordOpen};
    editing::deleteRow(request, [this, recordOpen](bool deleted, const QString& message) {
        if (!message.isEmpty())
            m_s.message.ask(message);
        if (!deleted)
            return;
        if (recordOpen && m_s.showListView)
            m_s.showListView();
        m_centre.refresh();
    });
}

} // namespace joblist
