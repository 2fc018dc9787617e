/*
 * Looks values up by column name over two parallel lists, the names shared between rows and the
 * values owned by each row. Index i in both is one cell.
 */
#include "core/row.h"

namespace core {

namespace {
std::shared_ptr<const QStringList> noColumns() {
    static const auto empty = std::make_shared<const QStringList>();
    return empty;
}
} // namespace

Row::Row() : m_columns(noColumns()) {
}

Row::Row(std::shared_ptr<const QStringList> columns) : m_columns(columns ? std::move(columns) : noColumns()) {
    m_values.reserve(m_columns->size());
}

int Row::indexOf(QStringView column) const {
    const QStringList& names = *m_columns;
    // A row still being filled has fewer values than names; the smaller count keeps the index good
    // for both lists.
    const int count = std::min<int>(names.size(), m_values.size());
    for (int i = 0; i < count; ++i) {
        if (names[i] == column)
            return i;
    }
    for (int i = 0; i < count; ++i) {
        if (names[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString Row::value(QStringView column) const {
    const int i = indexOf(column);
    return i < 0 ? QString() : m_values[i];
}

bool Row::has(QStringView column) const {
    return indexOf(column) >= 0;
}

void Row::set(const QString& column, const QString& value) {
    const int i = indexOf(column);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    // Other rows may hold the same name list, so a new one is made. Names without a value are cut
    // first: with names A, B, C and one value, setting D gives A, D.
    auto names = std::make_shared<QStringList>(m_columns->mid(0, m_values.size()));
    names->append(column);
    m_columns = std::move(names);
    m_values.append(value);
}

bool Row::operator==(const Row& other) const {
    if (m_values != other.m_values)
        return false;
    for (int i = 0; i < m_values.size(); ++i) {
        if ((*m_columns)[i] != (*other.m_columns)[i])
            return false;
    }
    return true;
}

} // namespace core
