/*
 * Shows rows in a grid on one page and a single record beside a compact list of the same rows on
 * another. Both lists share one model: m_open names the row on the record page, m_chosen the one
 * chosen in the grid, and m_adding marks a new record being typed. openRow(), showNewRecord() and
 * showGrid() change that state with the page and then emit signals on which the tab's user loads
 * data. setRows() decides which page new rows lead to. Selections made by code go through
 * selectQuietly(), so they are not taken for the user's pick.
 */
#include "editing/listrecordtab.h"

#include "editing/dispatch.h"
#include "editing/editmode.h"
#include "frame/tapguard.h"
#include "widgets/grid.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace editing {

namespace {
// A row field made up here for the joined compact lines. The shared model needs it as a column,
// which the grid keeps hidden.
const QString compactField = QStringLiteral("CompactText");

// The result points into the given list, so it is good only until that list changes; null when no
// name matches exactly.
const ListRecordTab::Field* fieldNamed(const QList<ListRecordTab::Field>& fields, const QString& name) {
    const auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == name; });
    return it == fields.end() ? nullptr : &*it;
}
} // namespace

ListRecordTab::ListRecordTab(QWidget* parent, Options options, QWidget* record, EditMode* edit, const Dispatch* saves)
    : QWidget(parent), m_options(std::move(options)), m_model(this), m_record(record), m_edit(edit) {
    setObjectName(m_options.name);
    // Copied once, so a later setGridFields() does not change the compact list's fields.
    if (m_options.compactFields.isEmpty())
        m_options.compactFields = m_options.gridFields;
    m_model.setKeyField(m_options.keyField);
    m_model.setColumns({widgets::Column{compactField, QString(), false}});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    widgets::Grid::Options g;
    g.name = m_options.gridName;
    g.upArrowName = m_options.upArrowName;
    g.downArrowName = m_options.downArrowName;
    g.arrowsAbove = m_options.arrowsAbove;
    g.step = m_options.step;
    m_gridPage = new QWidget(m_stack);
    auto* gridLayout = new QHBoxLayout(m_gridPage);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new widgets::Grid(m_gridPage, &m_model, g);
    gridLayout->addWidget(m_grid);
    m_stack->addWidget(m_gridPage);

    widgets::Grid::Options c;
    c.name = m_options.compactName;
    c.sortable = false;
    c.compact = true;
    m_recordPage = new QWidget(m_stack);
    m_recordPage->setObjectName(m_options.recordName + QStringLiteral("Page"));
    auto* pageLayout = new QVBoxLayout(m_recordPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    if (m_options.pageBar)
        pageLayout->addWidget(m_options.pageBar);
    auto* recordLayout = new QHBoxLayout;
    recordLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addLayout(recordLayout, 1);
    m_compact = new widgets::Grid(m_recordPage, &m_model, c);
    m_compact->view()->setShownFields({compactField});
    m_compact->table()->horizontalHeader()->hide();
    m_compact->table()->setWordWrap(true);
    m_compact->setFixedWidth(m_options.compactWidth);
    m_compact->hide();
    recordLayout->addWidget(m_compact);
    if (m_record) {
        if (!m_options.recordName.isEmpty())
            m_record->setObjectName(m_options.recordName);
        // A form taller than a small tablet's window scrolls rather than pressing its rows together.
        auto* scroll = new QScrollArea(m_recordPage);
        scroll->setObjectName(m_record->objectName() + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setFocusPolicy(Qt::NoFocus);
        scroll->setWidgetResizable(true);
        scroll->setWidget(m_record);
        recordLayout->addWidget(scroll, 1);
    }
    m_stack->addWidget(m_recordPage);

    connect(m_grid, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        if (m_selecting)
            return;
        m_chosen = key;
        Q_EMIT rowChosen(key);
    });
    connect(m_grid, &widgets::Grid::rowOpened, this, [this](const QString& key) { openRow(key); });
    connect(m_compact, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        // Picking the row already open does nothing. While a record is being added m_open is
        // empty, so a pick of any listed row switches to it.
        if (m_selecting || key.isEmpty() || key == m_open)
            return;
        m_adding = false;
        m_open = key;
        m_chosen = key;
        selectQuietly(key);
        Q_EMIT recordSwitched(key);
    });
    if (m_options.compactOpensGrid)
        connect(m_compact, &widgets::Grid::rowOpened, this, [this] { showGrid(); });

    if (edit) {
        // The compact list is the context object, so these connections end with it.
        connect(edit, &EditMode::entered, m_compact, [this] { enableCompact(); });
        connect(edit, &EditMode::left, m_compact, [this] { enableCompact(); });
    }
    if (saves) {
        connect(saves, &Dispatch::saving, m_compact, [this](bool underWay) {
            m_saveOut = underWay;
            enableCompact();
        });
        // Nor while a Delete of the record on show is out: its answer closes the record.
        auto* taps = new frame::TapGuard(this);
        // The refusal is asked at tap time, long after construction, hence the guarded pointer;
        // once the dispatcher is gone no tap is refused.
        taps->setRefusal([saves = QPointer<const Dispatch>(saves)](const QWidget*) { return saves && saves->busy(); });
        taps->watch(m_compact->table()->viewport(), 0);
    }
}

void ListRecordTab::enableCompact() {
    // Edit mode and a running save change independently, so each signal works the state out from
    // both. A tab without an EditMode counts as not editing.
    m_compact->setEnabled(!m_saveOut && !(m_edit && m_edit->editing()));
}

void ListRecordTab::setGridLayout(const core::Layout& layout) {
    QList<widgets::Column> columns;
    for (const core::LayoutEntry& entry : layout) {
        const Field* f = fieldNamed(m_options.gridFields, entry.name());
        if (!f)
            continue;
        const QString caption = entry.caption();
        columns.append(
            {f->field, caption.isEmpty() ? f->caption : caption, entry.shownInGrid(), f->width, {}, f->sort});
    }
    // setColumns() replaces the whole set, so the compact column has to be added again or the
    // compact list would lose its text.
    columns.append({compactField, QString(), false});
    m_model.setColumns(std::move(columns));
    m_hasGridLayout = true;
    m_grid->fitColumns();
    // While a record is being added m_open is empty, so this leaves no row selected.
    selectQuietly(recordShown() ? m_open : m_chosen);
}

void ListRecordTab::setCompactLayout(const core::Layout& layout) {
    m_compactFields.clear();
    for (const core::LayoutEntry& entry : layout) {
        if (!entry.shownInCompact())
            continue;
        if (const Field* f = fieldNamed(m_options.compactFields, entry.name()))
            m_compactFields.append(*f);
    }
    m_hasCompactLayout = true;
    // At least one line is counted even with no fields. With a line spacing of 16 and three fields
    // the height is 16 * 3 + 8 = 56, unless the touch target is larger.
    const int lines = std::max<int>(1, m_compactFields.size());
    m_compact->table()->verticalHeader()->setDefaultSectionSize(
        std::max(widgets::theme::touchTarget, m_compact->table()->fontMetrics().lineSpacing() * lines + 8));
    // Rows already loaded carry texts built from the earlier fields, so they are built again.
    m_model.setRows(withCompactTexts(m_model.rows()));
    selectQuietly(m_adding ? QString() : recordShown() ? m_open : m_chosen);
    if (recordShown())
        showCompact();
}

core::Rows ListRecordTab::withCompactTexts(core::Rows rows) const {
    for (core::Row& row : rows) {
        QStringList lines;
        // An empty value still gives a line, so each row has as many lines as setCompactLayout()
        // sized it for: values "A", "" and "C" become "A", a blank line and "C".
        for (const Field& f : m_compactFields)
            lines << row.value(f.field);
        row.set(compactField, lines.join(u'\n'));
    }
    return rows;
}

bool ListRecordTab::updateRow(const QString& key, core::Row row) {
    // The compact text is not part of the saved row, so it is built through a list of one;
    // otherwise the compact list would show a blank entry.
    core::Rows one{std::move(row)};
    return m_model.updateRow(key, withCompactTexts(std::move(one)).first());
}

void ListRecordTab::setRows(core::Rows rows) {
    m_model.setRows(withCompactTexts(std::move(rows)));
    m_grid->fitColumns();
    if (m_expectNew) {
        // The expectation serves one set of rows and is cleared before any callback or signal,
        // which may lead back into this tab.
        m_expectNew = false;
        const auto held = std::exchange(m_holdNew, {});
        for (const core::Row& row : m_model.rows()) {
            const QString key = row.value(m_options.keyField);
            // With 4 and 7 known and 4, 7 and 9 listed, 9 is the new row. If several are new, the
            // first in list order is taken.
            if (!m_keysBefore.contains(key)) {
                m_keysBefore.clear();
                if (held) {
                    // The page stays as it is, so the selection goes back to what it shows before
                    // `found` learns the key.
                    selectQuietly(m_adding ? QString() : m_open);
                    return held(key);
                }
                m_chosen = key;
                openRow(key);
                return;
            }
        }
        m_keysBefore.clear();
        if (held)
            return held({});
        // The rows the Save listed lack the record it added: back to them.
        if (m_adding)
            return showGrid();
    }
    // A list that answers late, such as the job read again after a Cancel, leaves the record on show:
    // the new record being typed, or the open one while it is still listed.
    if (recordShown() && (m_adding || m_model.rowOf(m_open) >= 0)) {
        selectQuietly(m_adding ? QString() : m_open);
        return;
    }
    showGrid();
}

bool ListRecordTab::needsRows(const QString& job, const QString& record, bool refresh) {
    if (job != m_chosenInJob) {
        m_chosenInJob = job;
        forgetSelection();
    }
    // An empty record name forces a read, which is how forgetRows() works too: it empties
    // m_rowsFor, so the next named record differs. The record is marked as read before its rows
    // arrive, so asking again meanwhile gives false.
    const bool needed = refresh || record.isEmpty() || record != m_rowsFor;
    if (needed)
        m_rowsFor = record;
    return needed;
}

void ListRecordTab::expectNewRow() {
    expectNewRow(m_model.rows());
}

// Call this before the rows with the added record are set; a key already in `known` is not
// recognised as new.
void ListRecordTab::expectNewRow(const core::Rows& known) {
    m_expectNew = true;
    m_keysBefore.clear();
    for (const core::Row& row : known)
        m_keysBefore.insert(row.value(m_options.keyField));
}

void ListRecordTab::releaseNewRow() {
    // Without a holder the expectation stays, so a later setRows() can still open the new row.
    if (!m_holdNew)
        return;
    m_expectNew = false;
    m_keysBefore.clear();
    // The holder is emptied before it is called, so it runs once and may set another.
    std::exchange(m_holdNew, {})({});
}

DeleteCheck ListRecordTab::deleteCheck() const {
    // While a record is being added the page is up and m_open is empty, which gives NoRecord even
    // though m_chosen may still name a row.
    const QString key = recordShown() ? m_open : m_chosen;
    if (key.isEmpty() || m_model.rowOf(key) < 0)
        return {DeleteCheck::Kind::NoRecord};
    return {DeleteCheck::Kind::Ask, key};
}

bool ListRecordTab::recordShown() const {
    return m_stack->currentWidget() == m_recordPage;
}

void ListRecordTab::chooseRow() {
    // The chosen key survives new rows as long as it is listed; only a missing or empty one gives
    // way to the first row.
    if (m_model.rowOf(m_chosen) < 0)
        m_chosen = m_model.keyAt(0);
    selectQuietly(m_chosen);
}

void ListRecordTab::selectQuietly(const QString& key) {
    // Selecting in the views raises rowSelected, and the handlers ignore it while this is set.
    // Without it, showing a record would emit rowChosen or recordSwitched.
    m_selecting = true;
    if (key.isEmpty() || !m_grid->selectKey(key))
        m_grid->clearSelection();
    if (key.isEmpty() || !m_compact->selectKey(key))
        m_compact->clearSelection();
    m_selecting = false;
}

void ListRecordTab::setCompactHeldBack(bool heldBack) {
    m_compactHeldBack = heldBack;
    if (recordShown())
        showCompact();
}

void ListRecordTab::showCompact() {
    // A page that holds the compact list back gives its room to the record.
    m_compact->setVisible(m_hasCompactLayout && !m_compactFields.isEmpty() && !m_compactHeldBack);
}

void ListRecordTab::showGrid() {
    m_adding = false;
    m_landed.clear();
    // m_chosen is kept, so the grid comes back with the record just viewed still chosen.
    m_open.clear();
    m_compact->hide();
    m_stack->setCurrentWidget(m_gridPage);
    chooseRow();
    m_grid->checkScroll();
    Q_EMIT gridShown();
}

bool ListRecordTab::openRow(const QString& key) {
    // Refused before any state changes, so the current page and selection stay as they were.
    if (key.isEmpty() || m_model.rowOf(key) < 0)
        return false;
    m_adding = false;
    m_landed.clear();
    m_open = key;
    m_chosen = key;
    m_stack->setCurrentWidget(m_recordPage);
    showCompact();
    selectQuietly(key);
    // The state is complete by now, so a slot that calls setCompactLayout() at once finds the page
    // up and the right row to select.
    if (!m_hasCompactLayout)
        Q_EMIT compactLayoutWanted();
    Q_EMIT recordOpened(key);
    return true;
}

void ListRecordTab::openSelected() {
    openRow(m_chosen);
}

void ListRecordTab::showNewRecord() {
    m_adding = true;
    m_landed.clear();
    // Only the open key goes; m_chosen stays, so showGrid() after an abandoned add returns to the
    // row chosen before.
    m_open.clear();
    m_stack->setCurrentWidget(m_recordPage);
    showCompact();
    selectQuietly({});
    if (!m_hasCompactLayout)
        Q_EMIT compactLayoutWanted();
    Q_EMIT newRecordShown();
}

} // namespace editing
