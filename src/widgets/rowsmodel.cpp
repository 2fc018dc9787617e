/*
 * Keeps one list's rows with a hash from key to row number, and serves them to views that filter,
 * search and sort without copying them. Callers name a row by key: the view asks the model for the
 * source row, then maps that to its own row number. Whatever changes the rows or the key function
 * must call reindex, or key lookups point at the wrong rows.
 */
#include "widgets/rowsmodel.h"

#include "core/texts.h"

namespace widgets {

RowsModel::RowsModel(QObject* parent) : QAbstractTableModel(parent) {
}

void RowsModel::setKeyOf(std::function<QString(const core::Row&)> keyOf) {
    m_keyOf = std::move(keyOf);
    reindex();
}

void RowsModel::setKeyField(const QString& field) {
    setKeyOf([field](const core::Row& row) { return row.value(field); });
}

void RowsModel::setColumns(QList<Column> columns) {
    beginResetModel();
    // A caption comes from the server's layout: only its start heads the column, so that one odd caption
    // cannot make a column wider than the window, nor take long to draw.
    for (Column& column : columns)
        column.caption = core::shownPart(column.caption, shownCaptionCharacters);
    m_columns = std::move(columns);
    endResetModel();
}

void RowsModel::setRows(core::Rows rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // The index is rebuilt before the reset ends, so that whoever looks up a key on the reset
    // signal already finds the new rows.
    reindex();
    endResetModel();
}

// Row numbers are stored, so the whole index is rebuilt on each change. When keys repeat, the last
// row wins: keys A, B, A give A row 2 and B row 1. Without a key function the index stays empty
// and every lookup misses.
void RowsModel::reindex() {
    m_rowOfKey.clear();
    if (!m_keyOf)
        return;
    m_rowOfKey.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        m_rowOfKey.insert(m_keyOf(m_rows[i]), i);
}

int RowsModel::rowOf(const QString& key) const {
    return m_rowOfKey.value(key, -1);
}

// The pointer leads into the model's own rows; use it before the rows change again.
const core::Row* RowsModel::find(const QString& key) const {
    const int row = rowOf(key);
    return row < 0 ? nullptr : &m_rows[row];
}

QString RowsModel::keyAt(int row) const {
    return row >= 0 && row < m_rows.size() && m_keyOf ? m_keyOf(m_rows[row]) : QString();
}

bool RowsModel::updateRow(const QString& key, const core::Row& row) {
    const int i = rowOf(key);
    if (i < 0)
        return false;
    m_rows[i] = row;
    // The new row may carry another key than the one it was found by.
    reindex();
    Q_EMIT dataChanged(index(i, 0), index(i, columnCount() - 1));
    return true;
}

bool RowsModel::removeRow(const QString& key) {
    const int i = rowOf(key);
    if (i < 0)
        return false;
    beginRemoveRows({}, i, i);
    m_rows.removeAt(i);
    // Rows below the removed one move up: taking row 1 of four turns rows 2 and 3 into 1 and 2.
    reindex();
    endRemoveRows();
    return true;
}

int RowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.size();
}
int RowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant RowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const core::Row& row = m_rows[index.row()];
    const Column& column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // A cell shows the start of a long value: measuring megabytes to fit a column would hold the
        // window for seconds. The row keeps it whole for the search, the sort and the record opened.
        return core::shownPart(row.value(column.field), shownCharacters);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.align);
    case KeyRole:
        return keyAt(index.row());
    // Sorting reads the whole value, not the shortened text of the cell, and takes it from
    // sortField when one is set.
    case SortRole:
        return row.value(column.sortField.isEmpty() ? column.field : column.sortField);
    default:
        return {};
    }
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    return {};
}

RowsView::RowsView(RowsModel* source, QObject* parent) : QSortFilterProxyModel(parent), m_source(source) {
    setSourceModel(source);
    setSortRole(RowsModel::SortRole);
}

void RowsView::setShownFields(QStringList fields) {
    m_shown = std::move(fields);
    // The search looks only in shown columns, so this can change which rows stay as well.
    invalidateFilter();
}

void RowsView::setSearch(const QString& text) {
    m_search = text;
    invalidateFilter();
}

QString RowsView::keyAt(int viewRow) const {
    return index(viewRow, 0).data(RowsModel::KeyRole).toString();
}

// Gives -1 for an unknown key, and also for a row the search hides, since its mapped index is
// invalid.
int RowsView::viewRowOf(const QString& key) const {
    const int sourceRow = m_source->rowOf(key);
    if (sourceRow < 0)
        return -1;
    // A view that leaves out the model's first column maps the row through a column it shows.
    for (int c = 0; c < m_source->columnCount(); ++c) {
        if (filterAcceptsColumn(c, {}))
            return mapFromSource(m_source->index(sourceRow, c)).row();
    }
    return -1;
}

bool RowsView::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const {
    const Column& column = m_source->columns().at(sourceColumn);
    // A field named in m_shown is shown even when its column is marked not visible.
    return m_shown.isEmpty() ? column.visible : m_shown.contains(column.field);
}

bool RowsView::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (m_search.isEmpty())
        return true;
    const core::Row& row = m_source->rows().at(sourceRow);
    for (int c = 0; c < m_source->columnCount(); ++c) {
        if (!filterAcceptsColumn(c, {}))
            continue;
        if (row.value(m_source->columns()[c].field).contains(m_search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// In a Number column 9 comes before 10, where text order would put "10" first. An empty value or
// one such as "1,5" does not parse, so it comes after the numbers; two such values compare as
// text.
bool RowsView::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const Column& column = m_source->columns().at(left.column());
    const QString a = left.data(RowsModel::SortRole).toString();
    const QString b = right.data(RowsModel::SortRole).toString();
    if (column.sort == Column::Sort::Number) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x < y;
        if (okA != okB)
            return okA; // numbers before texts that are not numbers
    }
    return QString::localeAwareCompare(a, b) < 0;
}

} // namespace widgets
