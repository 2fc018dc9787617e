#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace core {

// One row of a query result: named text values in the order of their columns. Rows of one result
// share their column names, so a large result costs one text per cell.
class Row {
public:
    Row();
    explicit Row(std::shared_ptr<const QStringList> columns);

    // The value of a column, "" when the row has no such column. The name is matched exactly
    // first and then without regard to case, since local results name columns in lower case.
    QString value(QStringView column) const;
    bool has(QStringView column) const;
    void set(const QString& column, const QString& value);

    int size() const { return m_values.size(); }
    const QStringList& columns() const { return *m_columns; }
    const QStringList& values() const { return m_values; }
    QString valueAt(int index) const { return m_values.value(index); }
    void setValueAt(int index, const QString& value) { m_values[index] = value; }
    void appendValue(const QString& value) { m_values.append(value); }

    bool operator==(const Row& other) const;

private:
    int indexOf(QStringView column) const;

    std::shared_ptr<const QStringList> m_columns;
    QStringList m_values;
};

// The rows of one result, in the order the source gave them.
using Rows = QList<Row>;

} // namespace core
