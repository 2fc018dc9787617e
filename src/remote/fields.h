#pragma once

#include "core/row.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace remote {

// The columns that one write puts into the server's current record of a table, in the order they are
// listed, with their values as text: typed text unchanged, numbers in decimal, dates "yyyy-mm-dd", flags
// "true" or "false", an empty value for nothing.
class FieldList {
public:
    FieldList() = default;
    FieldList(std::initializer_list<std::pair<QString, QString>> fields) : m_fields(fields) {}

    FieldList& add(const QString& column, const QString& value);
    FieldList& addFlag(const QString& column, bool value);
    FieldList& append(const FieldList& more);

    bool isEmpty() const { return m_fields.isEmpty(); }
    int size() const { return static_cast<int>(m_fields.size()); }
    const QList<std::pair<QString, QString>>& fields() const { return m_fields; }
    // The value of a column, "" when it is not listed.
    QString value(QStringView column) const;

    // The field-update text the server reads: the replaceFields document with each value as XML text,
    // written once more as XML text, so that no typed character can end a value or add a field. Values
    // without "&", "<" and ">" stand in it as they are.
    QString replaceFields() const;

private:
    QList<std::pair<QString, QString>> m_fields;
};

// The server's current record of a table as QOR_ToXML answers it: one element named by the table in
// lower case, one child per column.
struct ReadBack {
    QString table; // the element's name, lower case
    core::Row values;

    // True when it is the record of this table alias, whatever its letter case.
    bool holds(QStringView alias) const { return table.compare(alias, Qt::CaseInsensitive) == 0; }

    // No value when the text cannot be parsed or holds no record.
    static std::optional<ReadBack> parse(QStringView answer);
};

} // namespace remote
