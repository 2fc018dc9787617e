/*
 * Runs the SQL of the topic classes over one connection and turns results into rows or text. Every
 * statement passes through prepared(), which keeps it by its SQL text, and is reset after use so
 * that it can be bound again. Failures travel as db::Error; refused() turns one into a status and
 * require() turns a failed status back into an error. Device-made rows get negative ids from
 * getNextID and the marker "add".
 */
#include "dbLayer/runner.h"

#include <sqlite3.h>

#include <cmath>

Q_LOGGING_CATEGORY(lcDb, "varnock.db")

namespace dbLayer {

namespace {

// Ends one use of a cached statement whatever happens, so that a read never holds its lock on.
struct InUse {
    db::Statement& statement;
    ~InUse() { statement.reset(); }
};

constexpr int kMostStatementsKept = 256;

} // namespace

// The reference lasts only until the cache is next emptied. Use it up before preparing another
// statement, since the call that finds 256 kept ones destroys them all.
db::Statement& Runner::prepared(const QString& sql) {
    auto found = m_statements.find(sql);
    if (found != m_statements.end())
        return **found;
    if (m_statements.size() >= kMostStatementsKept)
        m_statements.clear();
    auto statement = std::make_shared<db::Statement>(m_connection, sql);
    return **m_statements.insert(sql, std::move(statement));
}

// Column names are lower-cased, so callers must ask for "descrip" even if the SQL says Descrip. A
// result without rows is an empty list and carries no column names.
core::Rows Runner::getData(const QString& sql, const db::Values& values) {
    db::Statement& statement = prepared(sql);
    InUse use{statement};
    statement.bind(values);
    core::Rows rows;
    if (!statement.step())
        return rows;

    const int count = statement.columnCount();
    QStringList names;
    QList<int> targets(count);
    for (int i = 0; i < count; ++i) {
        const QString name = statement.columnName(i).toLower();
        // Columns of the same name share one cell and the last one wins. For Seq, Note, seq the
        // names are {seq, note} and the targets {0, 1, 0}.
        int slot = int(names.indexOf(name));
        if (slot < 0) {
            slot = int(names.size());
            names.append(name);
        }
        targets[i] = slot;
    }
    // All rows of the result share this one list of names.
    const auto columns = std::make_shared<const QStringList>(names);
    QStringList cells(names.size());
    do {
        // Each cell is the target of at least one column, so nothing of the previous row remains
        // in the reused list.
        for (int i = 0; i < count; ++i)
            cells[targets[i]] = statement.text(i);
        core::Row row(columns);
        for (const QString& cell : cells)
            row.appendValue(cell);
        rows.append(std::move(row));
    } while (statement.step());
    return rows;
}

// Returns the cells of the last row joined without a separator: rows (1, a) and (2, b) give "2b".
// No rows give an empty string, which callers read as 0 when they convert it to a number.
QString Runner::getData1(const QString& sql, const db::Values& values) {
    db::Statement& statement = prepared(sql);
    InUse use{statement};
    statement.bind(values);
    QString last;
    while (statement.step()) {
        last.clear();
        for (int i = 0; i < statement.columnCount(); ++i)
            last += statement.text(i);
    }
    return last;
}

void Runner::exec(const QString& sql, const db::Values& values) {
    db::Statement& statement = prepared(sql);
    InUse use{statement};
    statement.run(values);
}

// Table and column names go into the SQL text as they are, so they must come from code. Only the
// values are bound.
void Runner::insert(const QString& table, const Fields& fields) {
    QStringList columns;
    db::Values values;
    for (const Field& field : fields) {
        columns.append(field.column);
        values.append(field.value);
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(QStringLiteral(", ")), marks),
         values);
}

void Runner::update(const QString& table, const Fields& fields, const QString& where, const db::Values& whereValues) {
    QStringList assignments;
    db::Values values;
    for (const Field& field : fields) {
        assignments.append(field.column + QStringLiteral(" = ?"));
        values.append(field.value);
    }
    // The values of the where clause come last, as their placeholders follow those of the set
    // list.
    values.append(whereValues);
    exec(QStringLiteral("update %1 set %2 where %3").arg(table, assignments.join(QStringLiteral(", ")), where), values);
}

void Runner::insertAdded(const QString& table, Fields fields, qint64 seq, Count count, const QString& markerColumn) {
    fields.append({{QStringLiteral("Seq"), seq},
                   {markerColumn, "add"},
                   {QStringLiteral("changed"), count == Count::Next ? nextChanged() : 0}});
    insert(table, fields);
}

db::Status Runner::updateBySeq(const QString& table, Fields fields, qint64 seq, const QString& markerColumn) {
    // A device-made row that is edited stays "add", while one with a seq above 0 becomes "update".
    fields.append({markerColumn, markerFor(seq)});
    return write([&] { update(table, fields, QStringLiteral("seq = ?"), {seq}); });
}

// Runs the statement directly, not inside write(), and reports an error as a status instead of
// throwing.
db::Status Runner::QOR_Insert_Query(const QString& sql, const db::Values& values) {
    try {
        exec(sql, values);
        return db::Status::done();
    } catch (const db::Error& error) {
        return refused(error);
    }
}

db::Status Runner::refused(const db::Error& error) const {
    // The statement text holds placeholders only: bound values are never logged.
    qCWarning(lcDb).noquote() << "write refused:" << error.message() << "in" << error.statement();
    return db::Status::failed(error.message());
}

// For use inside a write, where an ignored status would let the following statements run.
void Runner::require(const db::Status& status) {
    if (!status)
        throw db::Error(SQLITE_ABORT, status.error);
}

// Ids made on the device count down from -1, apart from the positive ones. A smallest key of -4
// gives -5; a smallest of 12, or an empty table, gives -1. The id is not reserved, so insert the
// row before asking again.
qint64 Runner::getNextID(QStringView table) {
    struct Keyed {
        QStringView table;
        QStringView key;
    };
    static constexpr Keyed kTables[] = {
        {u"servcard", u"servcardid"}, {u"assignment", u"seq"}, {u"daily", u"seq"},       {u"sevdetl", u"seq"},
        {u"sevitems", u"seq"},        {u"time", u"seq"},       {u"jobdocument", u"seq"}, {u"sevchklist", u"seq"},
    };
    const QString name = table.toString().toLower();
    for (const Keyed& known : kTables) {
        if (known.table != name)
            continue;
        QString sql = QStringLiteral("select min(%1) as %1 from %2").arg(known.key, known.table);
        // Documents that wait for their upload outlive their job's row: a new job must not take the id
        // that one of them still names.
        if (known.table == u"servcard")
            sql = QStringLiteral("select min(id) from (select min(servcardid) as id from servcard union all "
                                 "select min(servcardid) from jobdocument)");
        const QString smallest = getData1(sql);
        return std::min<qint64>(0, smallest.toLongLong()) - 1;
    }
    // A table that is not listed gets -1 whatever rows it holds.
    return -1;
}

// The null test keeps rows that were never marked, since NULL <> 'delete' is not true in SQL. With
// alias "t" the column becomes t.userAction.
QString notDeleted(const QString& alias) {
    const QString column = alias.isEmpty() ? QStringLiteral("userAction") : alias + QStringLiteral(".userAction");
    return QStringLiteral("(%1 is null or %1 <> 'delete')").arg(column);
}

// A key of 0 counts as device-made.
QString markerFor(qint64 key) {
    return key > 0 ? QStringLiteral("update") : QStringLiteral("add");
}

} // namespace dbLayer
