/*
 * Shows a model's rows in a table through a sorted view and tells the outside about them by key,
 * since a row's number changes with the sort. A row is opened by a double click, by Enter or by
 * holding the mouse on it, and selecting one reports it as chosen. The hold is shared work:
 * eventFilter() notes the pressed row in m_heldKey and starts or stops m_hold, whose timeout opens
 * that row. Optional arrow buttons scroll the table and are shown or hidden as the row count
 * changes.
 */
#include "widgets/grid.h"

#include "widgets/kineticscroll.h"
#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace widgets {

namespace {
// The height expands while the width is fixed, so the two arrows share the full height beside the
// table.
QToolButton* arrow(QWidget* parent, const QString& name, const char* icon, const QString& label) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAccessibleName(label);
    b->setIcon(theme::icon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(theme::touchTarget, theme::touchTarget + 12);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}
} // namespace

Grid::Grid(QWidget* parent, RowsModel* model, Options options) : QWidget(parent), m_options(std::move(options)) {
    setObjectName(m_options.name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_view = new RowsView(model, this);
    m_table = new QTableView(this);
    m_table->setObjectName(m_options.name + QStringLiteral("Table"));
    m_table->setAccessibleName(m_options.name);
    m_table->setModel(m_view);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_options.compact ? 36 : theme::touchTarget);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionsClickable(m_options.sortable);
    // Qt's own sorting stays off because the header's handler below does it, and also brings the
    // selection back.
    m_table->setSortingEnabled(false);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (m_options.compact)
        m_table->setFont(theme::font(theme::smallTextPx));
    widgets::scrollKinetically(m_table);
    // Mouse events arrive at the viewport but key presses at the table itself, so both are
    // watched.
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    layout->addWidget(m_table, 1);

    if (!m_options.upArrowName.isEmpty()) {
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(6);
        m_up = arrow(this, m_options.upArrowName, "up", tr("Scroll up"));
        m_down = arrow(this, m_options.downArrowName, "down", tr("Scroll down"));
        arrows->addWidget(m_up);
        arrows->addWidget(m_down);
        layout->addLayout(arrows);
        connect(m_up, &QToolButton::clicked, this, &Grid::upDatagrid);
        connect(m_down, &QToolButton::clicked, this, &Grid::downDatagrid);
    }

    m_hold.setSingleShot(true);
    m_hold.setInterval(m_options.holdMs);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        if (!m_heldKey.isEmpty())
            Q_EMIT rowOpened(m_heldKey);
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Ends a hold still being timed, so that one gesture does not open the row twice.
        m_hold.stop();
        Q_EMIT rowOpened(m_view->keyAt(index.row()));
    });
    // A row is chosen when it is selected: a press, the arrow keys or selectKey. A row that only becomes
    // current, as the first one does when the list takes the focus, is no one's choice.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // The signal also comes when rows are merely deselected; the list is then empty
                // and nothing is reported.
                if (!selected.isEmpty() && !selected.indexes().isEmpty())
                    Q_EMIT rowSelected(m_view->keyAt(selected.indexes().first().row()));
            });
    // The header turns its own indicator at each click; the sort follows it, and the selected row stays selected.
    m_table->horizontalHeader()->setSortIndicatorShown(m_options.sortable);
    // Section -1 means no column is marked. It is set before the handler is connected, so building
    // the grid asks for no sort.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                if (!m_options.sortable || column < 0)
                    return;
                // Read before the sort, because afterwards the same row number may belong to
                // another record. selectKey() then also scrolls to where the row has gone.
                const QString key = currentKey();
                m_view->sort(column, order);
                if (!key.isEmpty())
                    selectKey(key);
                Q_EMIT sortRequested(column, order);
            });
    connect(m_view, &QAbstractItemModel::modelReset, this, &Grid::checkScroll);
    connect(m_view, &QAbstractItemModel::rowsInserted, this, &Grid::checkScroll);
    connect(m_view, &QAbstractItemModel::rowsRemoved, this, &Grid::checkScroll);
    connect(m_view, &QAbstractItemModel::layoutChanged, this, &Grid::checkScroll);
    // Called once by hand for the rows already in the model, which raise no signal here.
    checkScroll();
}

QString Grid::currentKey() const {
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    // The row must be selected as well as current, so a row that only received the focus gives an
    // empty key.
    if (!current.isValid() || !m_table->selectionModel()->isRowSelected(current.row(), {}))
        return {};
    return m_view->keyAt(current.row());
}

bool Grid::selectKey(const QString& key) {
    // A key the view does not show leaves the present selection as it was.
    const int row = m_view->viewRowOf(key);
    if (row < 0)
        return false;
    const QModelIndex index = m_view->index(row, 0);
    // Moves the current row and the selection together, as currentKey() needs both. A row not
    // selected before raises rowSelected, just as a press on it does.
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_table->scrollTo(index);
    return true;
}

void Grid::clearSelection() {
    m_table->selectionModel()->clear();
}

void Grid::upDatagrid() {
    QScrollBar* bar = m_table->verticalScrollBar();
    // The table scrolls by pixel, so the step is in pixels. The bar keeps its value within its
    // range: at 30 with a step of 100 it stops at 0, not -70.
    bar->setValue(bar->value() - m_options.step);
}

void Grid::downDatagrid() {
    QScrollBar* bar = m_table->verticalScrollBar();
    bar->setValue(bar->value() + m_options.step);
}

void Grid::checkScroll() {
    if (!m_up)
        return;
    // A negative limit shows the arrows whatever the row count; a limit of 10 shows them from the
    // 11th row on.
    const bool show = m_options.arrowsAbove < 0 || m_view->rowCount() > m_options.arrowsAbove;
    m_up->setVisible(show);
    m_down->setVisible(show);
}

void Grid::fitColumns() {
    const auto& columns = m_view->rowsModel()->columns();
    for (int c = 0; c < m_view->columnCount(); ++c) {
        // Widths are declared by the model's columns, so the view's column is mapped back first.
        // Where none is found, -1 can never exceed the fitted width.
        const int source = m_view->mapToSource(m_view->index(0, c)).column();
        const int width = source >= 0 && source < columns.size() ? columns[source].width : -1;
        // A layout's width is the least a column takes: a wider date or name is never cut.
        m_table->resizeColumnToContents(c);
        // With a declared width of 80, contents needing 120 keep 120 and contents needing 50 are
        // widened to 80.
        if (width > m_table->columnWidth(c))
            m_table->setColumnWidth(c, width);
    }
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_table->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = m_table->indexAt(mouse->position().toPoint());
            // A press beside the rows empties the key and starts no hold.
            m_heldKey = index.isValid() ? m_view->keyAt(index.row()) : QString();
            if (!m_heldKey.isEmpty())
                m_hold.start();
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
            m_hold.stop();
            break;
        case QEvent::MouseMove:
            if (m_hold.isActive()) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const QModelIndex index = m_table->indexAt(mouse->position().toPoint());
                // Compared by key, so small movements within the row keep the hold going while
                // moving onto another row or off the rows ends it. Dragging to scroll therefore
                // stops it once the pointer is over another row.
                if (!index.isValid() || m_view->keyAt(index.row()) != m_heldKey)
                    m_hold.stop();
            }
            break;
        default:
            break;
        }
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With no chosen row, Enter passes on to the table. Otherwise it is used up here, so the
        // table does not act on it too.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !currentKey().isEmpty()) {
            Q_EMIT rowOpened(currentKey());
            return true;
        }
    }
    // The mouse events above are only observed and still reach the table, which is how a press
    // also selects its row.
    return QWidget::eventFilter(watched, event);
}

} // namespace widgets
