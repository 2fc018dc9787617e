/*
 * Keeps, for each login, one current record per table and moves it between SQLite and memory as
 * text. A record is opened by seek() or append(), changed with set(), which marks the column as
 * pending, and written by commit(), which sends the pending columns and then reads the row back.
 * Column names and types come from the schema on every open, so callers may write names in any
 * letter case. Beside the records stand the rules for labour rates and for hours between two
 * times.
 */
#include "records.h"

#include "database.h"
#include "sessions.h"
#include "soap.h"

#include <QDateTime>
#include <QTime>

#include <sqlite3.h>

namespace demo {

namespace {

bool numericType(const QString& type) {
    return type == QLatin1String("REAL") || type == QLatin1String("INTEGER");
}

// The columns and types of a table, from the schema.
bool describe(Database& db, CurrentRecord& record) {
    // An unknown table yields no rows instead of an SQL error, hence the test for empty rows.
    // Names and types are appended in pairs, and type() and toXml() rely on both lists having the
    // same index.
    Table info;
    if (!db.query(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {record.table}, info) ||
        info.rows.empty())
        return false;
    for (const auto& row : info.rows) {
        record.columns << row[0].text;
        record.types << row[1].text.toUpper();
        // SQLite gives pk as the column's position within the primary key, counted from 1, and 0
        // for a column outside it.
        if (row[2].text == QLatin1String("1"))
            record.keyColumn = row[0].text;
    }
    return true;
}

// Quoting lets a column whose name is an SQL keyword, such as "primary" in Assignment, stand in a
// statement.
QString quotedName(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Gives a column's text the type SQLite is to store. REAL becomes a double, INTEGER and BOOLEAN a
// 64-bit integer, and everything else stays text, where an empty string is stored as an empty
// string and not as NULL.
QVariant bound(const CurrentRecord& record, const QString& column) {
    const QString text = record.value(column);
    const QString type = record.type(column);
    if (numericType(type) || type == QLatin1String("BOOLEAN")) {
        // An empty number becomes NULL, so an empty Rate means no rate and not 0. Logical columns
        // get 0 because the schema declares them NOT NULL, and link columns get 0 to mean no link.
        if (text.trimmed().isEmpty())
            return type == QLatin1String("BOOLEAN") || linkColumn(column) ? QVariant(0) : QVariant();
        if (type == QLatin1String("REAL"))
            return text.toDouble();
        return text.toLongLong();
    }
    return text;
}

} // namespace

// The comparison ignores letter case because the tables spell the same link differently, for
// example ServCardID in Stages and Servcardid in Time.
bool linkColumn(QStringView column) {
    static const QStringList links{QStringLiteral("servcardid"), QStringLiteral("stageseq"), QStringLiteral("varseq"),
                                   QStringLiteral("stage"),      QStringLiteral("varno"),    QStringLiteral("esiseq"),
                                   QStringLiteral("equipseq"),   QStringLiteral("asgseq")};
    for (const QString& link : links)
        if (link.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The checks run from the strongest rule to the weakest: the job's priority, the bill-to customer,
// the job's customer, then the standard rate. A customer's own rate is used even when the Code
// table has no such labour type.
std::optional<double> labourRate(Database& db, qlonglong job, const QString& type) {
    const QString labour = type.trimmed();
    // An empty result is taken to mean that the labour type is not known.
    const QString standard =
        db.scalar(QStringLiteral("SELECT codeval FROM Code WHERE type = 'Labour Type' AND CodeID = ?"), {labour});
    Table priority;
    db.query(QStringLiteral("SELECT p.charge_l FROM ServCard j JOIN Code p ON p.type = 'Priority Code' AND "
                            "p.CodeID = j.Priority WHERE j.ServCardID = ?"),
             {job}, priority);
    // A job without a matching priority code gets past this test and is charged as usual. When the
    // priority does not charge labour, a known type costs 0, while an unknown one still gives no
    // value, so the caller can tell the two apart.
    if (!priority.rows.empty() && priority.rows[0][0].text != QLatin1String("true"))
        return standard.isEmpty() ? std::nullopt : std::optional<double>(0);
    // BillCust comes first so that its rate wins over that of CustomerID. A column name cannot be
    // a bound parameter, so it is put into the text from this fixed list.
    for (const char* customer : {"BillCust", "CustomerID"}) {
        const QString own =
            db.scalar(QStringLiteral("SELECT x.rate FROM ServCard j JOIN CustPriceX x ON x.customerid = "
                                     "j.%1 AND x.labtype = ? WHERE j.ServCardID = ?")
                          .arg(QLatin1String(customer)),
                      {labour, job});
        if (!own.isEmpty())
            return own.toDouble();
    }
    if (standard.isEmpty())
        return std::nullopt;
    return standard.toDouble();
}

QString decimal(double value) {
    return QString::number(value, 'f', 2);
}

std::optional<double> hoursBetween(const QString& start, const QString& finish, bool* reversed) {
    // Text that does not parse gives an invalid QTime, whose hour and minute are -1. The sums
    // below then mean nothing, which is why validity is tested before the span is used.
    const QTime from = QTime::fromString(start.trimmed(), QStringLiteral("HH:mm"));
    const QTime to = QTime::fromString(finish.trimmed(), QStringLiteral("HH:mm"));
    // A finish in an earlier hour than the start is on the next day: a night call-out from 22:00 to 02:00
    // is four hours. A finish earlier within the start's own hour is a mistake.
    const int finishMinute = to.hour() * 60 + to.minute() + (from.hour() > to.hour() ? 24 * 60 : 0);
    // From 22:50 to 01:10 this is 70 + 1440 - 1370 = 140 minutes, which the last line returns as 2
    // + 0.33 = 2.33 hours.
    const int span = finishMinute - (from.hour() * 60 + from.minute());
    // The span can be negative just when both times share an hour: 09:30 to 09:10 gives -20. Equal
    // times give 0 hours and are not reversed.
    const bool backwards = from.isValid() && to.isValid() && span < 0;
    // Set to false as well, so a caller that gets no value can tell unreadable times from a finish
    // before the start.
    if (reversed)
        *reversed = backwards;
    if (!from.isValid() || !to.isValid() || backwards)
        return std::nullopt;
    // Whole hours and the hundredths of the minutes left, cut rather than rounded: ten minutes are 0.16.
    return span / 60 + (span % 60) * 100 / 60 / 100.0;
}

// Returns the schema's own spelling, which commit() compares with keyColumn and puts into the SQL.
QString CurrentRecord::columnName(QStringView name) const {
    for (const QString& column : columns)
        if (column.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    return {};
}

// An unknown column has the type "", which counts as not numeric.
QString CurrentRecord::type(QStringView name) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return types[i];
    return {};
}

// An empty value passes because bound() turns it into NULL or 0. A column the table lacks passes
// too, and set() then ignores it, so a true result does not prove that the column exists.
bool CurrentRecord::accepts(QStringView name, const QString& value) const {
    if (!numericType(type(name)) || value.trimmed().isEmpty())
        return true;
    bool ok = false;
    value.trimmed().toDouble(&ok);
    return ok;
}

// A name the table does not have is ignored without a sign to the caller. The change stays in
// memory until commit(), and a reload() before that discards it.
void CurrentRecord::set(QStringView name, const QString& value) {
    const QString column = columnName(name);
    if (column.isEmpty())
        return;
    QString text = value;
    if (type(column) == QLatin1String("BOOLEAN")) {
        // Anything other than these three spellings, an empty value included, is stored as "0".
        const QString flag = value.trimmed().toLower();
        text = (flag == QLatin1String("true") || flag == QLatin1String("1") || flag == QLatin1String(".t."))
                   ? QStringLiteral("1")
                   : QStringLiteral("0");
    } else if (numericType(type(column))) {
        text = value.trimmed();
    }
    // Both containers use the lower-case name, and value() and commit() look it up that way. A
    // value put in without its pending mark would be readable but never written to the row.
    values.insert(column.toLower(), text);
    pending.insert(column.toLower());
}

void CurrentRecord::setNumber(QStringView name, double value) {
    set(name, decimal(value));
}

// Creates the login's records on first use. The map holds shared pointers, so a returned reference
// stays good when the map grows and moves its entries.
Records& Records::of(const Session& session) {
    // Kept beside the logins, by their token, so a new login starts with no record open.
    static QHash<QString, std::shared_ptr<Records>> all;
    auto& records = all[session.token];
    if (!records)
        records = std::make_shared<Records>();
    return *records;
}

QString Records::tableOf(QStringView alias) {
    // An alias outside this list gives no table. Lookups in m_records are case-sensitive, so a
    // single spelling for each table keeps seek(), append() and current() on the same entry.
    static const QStringList tables = {
        QStringLiteral("ServCard"), QStringLiteral("Stages"),     QStringLiteral("Variatio"), QStringLiteral("SevDetl"),
        QStringLiteral("SevItems"), QStringLiteral("Assignment"), QStringLiteral("Daily"),    QStringLiteral("Time"),
        QStringLiteral("HRA"),      QStringLiteral("cash"),       QStringLiteral("linkdoc"),  QStringLiteral("Payment"),
    };
    for (const QString& table : tables)
        if (table.compare(alias.trimmed(), Qt::CaseInsensitive) == 0)
            return table;
    return {};
}

// The pointer leads into the hash itself. Do not keep it across seek(), append() or drop(), which
// may move or remove the entry.
CurrentRecord* Records::current(const QString& table) {
    const auto found = m_records.find(table);
    return found == m_records.end() ? nullptr : &*found;
}

// Works on a local record and puts it into m_records as the last step, so any failure on the way
// leaves the login standing where it was.
bool Records::seek(Database& db, const QString& table, QStringView tag, const QString& value) {
    CurrentRecord record;
    record.table = table;
    if (!describe(db, record))
        return false;
    const QString column = record.columnName(tag);
    if (column.isEmpty() || record.keyColumn.isEmpty())
        return false;
    // This finds just the key; reload() then reads the whole row by that key. Names go into the
    // text, while the searched value is bound.
    Table found;
    if (!db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? LIMIT 1")
                      .arg(quotedName(record.keyColumn), quotedName(table), quotedName(column)),
                  {value.trimmed()}, found) ||
        found.rows.empty())
        return false;
    record.key = found.rows[0][0].text.toLongLong();
    if (!reload(db, record))
        return false;
    m_records.insert(table, record);
    return true;
}

// Replaces the login's current record of the table, together with any changes not yet committed.
// If the schema cannot be read or has no key column, the record is still returned, but with key 0,
// and without columns set() has no effect.
CurrentRecord& Records::append(Database& db, const QString& table) {
    CurrentRecord record;
    record.table = table;
    record.fresh = true;
    if (describe(db, record) && !record.keyColumn.isEmpty()) {
        // The new record has its key from the start, as the company's server gives it: a key once given is
        // never given again, even when the record was never stored.
        const qlonglong used = db.scalar(QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2")
                                             .arg(quotedName(record.keyColumn), quotedName(table)))
                                   .toLongLong();
        const qlonglong given =
            db.scalar(QStringLiteral("SELECT last FROM KeyGiven WHERE tablename = ?"), {table}).toLongLong();
        // With 12 as the highest stored key and 14 as the last one given, the new key is 15. Both
        // are needed: the table does not know of records that were dropped, and KeyGiven does not
        // know of rows stored by other means.
        record.key = std::max(used, given) + 1;
        db.run(QStringLiteral("INSERT OR REPLACE INTO KeyGiven(tablename, last) VALUES(?, ?)"), {table, record.key});
        // Entered directly and not through set(), so the key shows in toXml() but is not pending;
        // commit() adds it to the INSERT itself.
        record.values.insert(record.keyColumn.toLower(), QString::number(record.key));
    }
    return *m_records.insert(table, record);
}

// The record needs its table, keyColumn and key set beforehand. When the row is gone, the function
// returns before touching the values, so pending changes survive a failed read.
bool Records::reload(Database& db, CurrentRecord& record) {
    Table row;
    if (!db.query(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quotedName(record.table), quotedName(record.keyColumn)),
            {record.key}, row) ||
        row.rows.empty())
        return false;
    // Clearing first matters because the record may hold values from before a commit, which
    // triggers can have changed in the row.
    record.values.clear();
    record.pending.clear();
    for (qsizetype i = 0; i < row.columns.size(); ++i)
        record.values.insert(row.columns[i].toLower(), row.rows[0][i].text);
    record.fresh = false;
    return true;
}

// Writes just the pending columns, so a change made elsewhere to another column of the row is not
// overwritten. Setting LastUpdate first means that a table with that column gets an UPDATE even
// when nothing else has changed.
bool Records::commit(Database& db, CurrentRecord& record, QString* error) {
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!record.columnName(u"LastUpdate").isEmpty())
        record.set(u"LastUpdate", now);
    QStringList names;
    QVariantList values;
    for (const QString& column : record.columns) {
        const QString key = column.toLower();
        // The key never takes part as an ordinary column: a new record gets it below from
        // record.key, and an existing row must not change its key.
        if (column == record.keyColumn || !record.pending.contains(key))
            continue;
        names << quotedName(column);
        // Placeholders are bound by position, so names and values have to grow in step.
        values << bound(record, column);
    }
    bool ok = true;
    if (record.fresh) {
        // With key 0 the column is left out and SQLite chooses the key.
        if (record.key > 0) {
            names << quotedName(record.keyColumn);
            values << record.key;
        }
        QStringList marks(names.size(), QStringLiteral("?"));
        ok = db.run(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                        .arg(quotedName(record.table), names.join(u','), marks.join(u',')),
                    values, error);
        // An integer primary key is SQLite's rowid, so this is the key of the inserted row,
        // whether it was given or chosen. reload() below needs it.
        if (ok)
            record.key = sqlite3_last_insert_rowid(db.handle());
    } else if (!names.isEmpty()) {
        // Each name becomes an assignment, such as "Qty" = ?, and the key is appended last to fill
        // the mark in the WHERE clause.
        for (QString& name : names)
            name += QStringLiteral(" = ?");
        values << record.key;
        ok = db.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                        .arg(quotedName(record.table), names.join(u','), quotedName(record.keyColumn)),
                    values, error);
    }
    // Reading back brings in what triggers changed, such as a job's sctotal, and clears pending
    // and fresh, so the next commit is an UPDATE. After a refused write the pending changes remain
    // and can be committed again.
    return ok && reload(db, record);
}

// Writes every column in schema order, with an empty element where the record has no value.
// Without a record the answer is an empty data element.
QString Records::toXml(const CurrentRecord* record) {
    if (!record)
        return QStringLiteral("<data />");
    const QString element = record->table.toLower();
    QString out = QLatin1String("<data><") + element + QLatin1Char('>');
    for (qsizetype i = 0; i < record->columns.size(); ++i) {
        const QString name = record->columns[i].toLower();
        QString value = record->values.value(name);
        // A logical column not yet set in a new record has no value and is therefore written as
        // "false".
        if (record->types[i] == QLatin1String("BOOLEAN"))
            value = value == QLatin1String("1") ? QStringLiteral("true") : QStringLiteral("false");
        out += QLatin1Char('<') + name + QLatin1Char('>') + escapeXml(value) + QLatin1String("</") + name +
               QLatin1Char('>');
    }
    return out + QLatin1String("</") + element + QLatin1String("></data>");
}

} // namespace demo
