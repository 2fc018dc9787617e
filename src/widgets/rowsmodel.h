#pragma once

#include "core/row.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

namespace widgets {

// One column of a list: the row field it shows, its caption, and how it sorts.
struct Column {
    enum class Sort { Text, Number };

    QString field;
    QString caption;
    bool visible = true;
    int width = -1;         // -1: fit the content
    QString sortField = {}; // the field whose value orders the column, when it is not the shown one
    Sort sort = Sort::Text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// The rows of one list, named by their key: a grid and its compact list are two views of one model,
// and selection, opening and deleting always go by key, whatever the sort or search.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int SortRole = Qt::UserRole + 2;
    // The most characters a cell shows of its value, before the mark that says it goes on.
    static constexpr qsizetype shownCharacters = 200;
    // The most characters a column's heading shows of its caption.
    static constexpr qsizetype shownCaptionCharacters = 40;

    explicit RowsModel(QObject* parent = nullptr);

    // keyOf gives the key of a row (a field, or several joined, as the list needs).
    void setKeyOf(std::function<QString(const core::Row&)> keyOf);
    void setKeyField(const QString& field);
    void setColumns(QList<Column> columns);
    void setRows(core::Rows rows);

    const QList<Column>& columns() const { return m_columns; }
    const core::Rows& rows() const { return m_rows; }
    int rowOf(const QString& key) const;
    const core::Row* find(const QString& key) const;
    QString keyAt(int row) const;
    // Replaces the row of that key in place; false when there is none.
    bool updateRow(const QString& key, const core::Row& row);
    bool removeRow(const QString& key);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void reindex();

    QList<Column> m_columns;
    core::Rows m_rows;
    QHash<QString, int> m_rowOfKey;
    std::function<QString(const core::Row&)> m_keyOf;
};

// A view's choice of columns, its sort and its search, over a shared RowsModel.
class RowsView : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RowsView(RowsModel* source, QObject* parent = nullptr);

    // Only these fields are shown, in the model's order; empty shows every visible column.
    void setShownFields(QStringList fields);
    // Rows whose shown texts contain the search text (without regard to case) stay.
    void setSearch(const QString& text);

    RowsModel* rowsModel() const { return m_source; }
    QString keyAt(int viewRow) const;
    int viewRowOf(const QString& key) const;

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& parent) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RowsModel* m_source;
    QStringList m_shown;
    QString m_search;
};

} // namespace widgets
