// The synchronisation of an offline device: its uploads applied with the ids it made mapped per device, and
// the download of a login's jobs and, when asked, the reference data. Both take a poll before they are ready.

#include "database.h"
#include "operation.h"
#include "passwords.h"
#include "records.h"
#include "sessions.h"
#include "soap.h"

#include <pugixml.hpp>

#include <optional>

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace demo {

namespace {

// A device's upload or download is busy for this many progress requests before it is done.
constexpr int kBusyPolls = 1;

// Called by the handlers before they touch either table, and harmless to repeat because of IF NOT
// EXISTS. The primary keys carry the rules: one server id per device, table and local id, and one
// job of a kind per device, so an INSERT OR REPLACE restarts that job's count. The kinds used are
// 'upload' and 'download'.
void ensureTables(Database& db) {
    db.script("CREATE TABLE IF NOT EXISTS SyncMap(device TEXT, tbl TEXT, localid INTEGER, serverid INTEGER, "
              "PRIMARY KEY(device, tbl, localid));"
              "CREATE TABLE IF NOT EXISTS SyncJob(device TEXT, kind TEXT, polls INTEGER, reference BOOLEAN, "
              "employee TEXT, PRIMARY KEY(device, kind));");
}

// A column as the database declares it. The type is in upper case, which the comparisons in stored
// rely on.
struct Column {
    QString name;
    QString type;
};

QList<Column> columnsOf(Database& db, const QString& table) {
    Table info;
    db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}, info);
    QList<Column> columns;
    for (const auto& row : info.rows)
        columns.append({row[0].text, row[1].text.toUpper()});
    return columns;
}

// Column and table names cannot be bound as parameters, so they go into the SQL text as quoted
// identifiers. An inner quote is doubled: a"b becomes "a""b". The replacement works on a copy,
// since replace changes the string in place.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// How each tag of the dataset is stored: the server table, its key and the tables its link columns name.
struct Kind {
    // The element's name beneath the dataset's root, matched with its exact case.
    const char* tag;
    // Also the tbl value under which new ids are recorded in SyncMap, so it has to be spelled as
    // linkedTable and signedTable return it.
    const char* table;
    // Null where the device cannot address a stored row: such rows are inserted and never updated
    // or deleted by key.
    const char* key;
    // Written in lower case, because applyRow looks up the lower-cased element name first.
    QHash<QString, QString> renamed; // dataset element -> server column
};

// Built on the first call and kept, so the reference stays valid. Tag and table differ for
// payments, documents and signatures; everything after the tag lookup works with the table.
const QList<Kind>& kinds() {
    // Applied in this order, so that every link names a row already applied.
    static const QList<Kind> list{
        {"ServCard", "ServCard", "ServCardID", {}},
        {"Stages", "Stages", "StageSeq", {}},
        {"Variatio", "Variatio", "VarSeq", {}},
        {"Daily", "Daily", "Seq", {}},
        {"SevItems", "SevItems", "Seq", {}},
        {"SevDetl", "SevDetl", "Seq", {}},
        {"Assignment", "Assignment", "Seq", {}},
        {"Customer", "Customer", "CustomerID", {}},
        {"SevChkList", "SevChkList", "seq", {}},
        {"Time", "Time", "Seq", {}},
        // A payment taken on the device is a receipt: what it holds as its amount is the amount paid.
        {"Payment", "cash", nullptr, {{"amount", "paidamt"}}},
        {"JobDocument", "linkdoc", "seq", {{"filename", "fname"}}},
        {"Signatures", "signature", nullptr, {{"id", "nkey"}, {"bytestream", "signature"}}},
    };
    return list;
}

// The table whose ids a link column holds.
QString linkedTable(const QString& column) {
    // The keys are lower case to match the lookup below. Both esiseq and equipseq hold ids of
    // SevItems.
    static const QHash<QString, QString> links{
        {QStringLiteral("servcardid"), QStringLiteral("ServCard")},
        {QStringLiteral("stageseq"), QStringLiteral("Stages")},
        {QStringLiteral("varseq"), QStringLiteral("Variatio")},
        {QStringLiteral("esiseq"), QStringLiteral("SevItems")},
        {QStringLiteral("equipseq"), QStringLiteral("SevItems")},
        {QStringLiteral("asgseq"), QStringLiteral("Assignment")},
    };
    // A column that is no link gives an empty string, which the callers test for.
    return links.value(column.toLower());
}

// Whose a row is and what it belongs to. The device writes a column it holds no value for as an empty
// element, so an update that leaves one of them empty changes the rest of the row and keeps its place:
// a job whose work text changed offline stays with its technician.
bool ownership(const QString& column) {
    return column.compare(QLatin1String("EmployeeID"), Qt::CaseInsensitive) == 0 || !linkedTable(column).isEmpty();
}

// The table whose id a signature's nkey holds, chosen by the signature's type in any case.
// SERVCARD and SERVCARDE both sign a job. An unknown type gives an empty name, under which
// applyRow records no mapping, so the id then stays as the device sent it.
QString signedTable(const QString& type) {
    static const QHash<QString, QString> tables{
        {QStringLiteral("SERVCARD"), QStringLiteral("ServCard")},
        {QStringLiteral("SERVCARDE"), QStringLiteral("ServCard")},
        {QStringLiteral("ASSIGNMENT"), QStringLiteral("Assignment")},
        {QStringLiteral("TIME"), QStringLiteral("Time")},
        {QStringLiteral("EQUIPMENT"), QStringLiteral("SevItems")},
        {QStringLiteral("CHECKLIST"), QStringLiteral("SevChkList")},
    };
    return tables.value(type.toUpper());
}

// Applies one upload for one device. It opens no transaction itself: the caller begins one, and
// rolls it back when apply returns false.
class Applier {
public:
    Applier(Database& db, QString device) : m_db(db), m_device(std::move(device)) {}

    // Stops at the first row that fails and leaves its reason in error; rows applied before it
    // stay in the open transaction. Elements that are neither a known kind nor Employ are passed
    // over.
    bool apply(const pugi::xml_node& root, QString* error) {
        // The order of the kinds outranks the order in the dataset: a time entry written ahead of
        // its new stage is still applied after it, when the stage's id is already mapped.
        for (const Kind& kind : kinds()) {
            for (const pugi::xml_node row : root.children(kind.tag)) {
                if (!applyRow(kind, row, error))
                    return false;
            }
        }
        // From an Employ row only the next order number is taken, and it goes to the caller's own
        // record, whatever employee the element names.
        for (const pugi::xml_node row : root.children("Employ")) {
            const QString next = QString::fromUtf8(row.child("NextOrder").text().get());
            // An empty or absent NextOrder leaves the stored counter as it is.
            if (!next.isEmpty() && !m_db.run(QStringLiteral("UPDATE Employ SET NextOrder = ? WHERE EmployeeID = ?"),
                                             {next.toLongLong(), m_employee}, error))
                return false;
        }
        return true;
    }
    // To be set before apply runs; the update of NextOrder finds its row by it.
    QString m_employee;

private:
    // A device's id: its own negative ids name the rows that its uploads made.
    QVariant serverId(const QString& table, const QString& value) {
        // Example: if this device's stage -3 was stored as row 41, "-3" for Stages gives 41, while
        // "17" comes back as it is.
        bool number = false;
        const qint64 id = value.toLongLong(&number);
        // Zero, positive numbers and text that is no number are not local ids and pass through
        // unchanged.
        if (!number || id >= 0)
            return value;
        // The device is part of the lookup because two devices may both have made a row -3.
        // Mappings from earlier uploads count too.
        const QString mapped =
            m_db.scalar(QStringLiteral("SELECT serverid FROM SyncMap WHERE device = ? AND tbl = ? AND localid = ?"),
                        {m_device, table, id});
        // A negative id without a mapping is kept as sent, not refused.
        return mapped.isEmpty() ? QVariant(value) : QVariant(mapped.toLongLong());
    }

    // Turns a cell's text into the value to bind, by the declared type of its column. Types other
    // than the three tested here keep the text untouched.
    QVariant stored(const Column& column, const QString& text) {
        // "True" in any case and "1" give 1; everything else, the empty text included, gives 0.
        if (column.type == u"BOOLEAN")
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == u"1" ? 1 : 0;
        if (column.type == u"REAL" || column.type == u"INTEGER") {
            // An empty number is not stored as empty text: a link column gets 0, meaning no link,
            // and any other column gets no value.
            if (text.trimmed().isEmpty())
                return linkColumn(column.name) ? QVariant(0) : QVariant();
            // "2.50" becomes 2.5, and text that does not parse is kept as text. Whole numbers pass
            // through a double as well; SQLite stores 5.0 as 5 in a column of INTEGER affinity.
            bool number = false;
            const double value = text.toDouble(&number);
            return number ? QVariant(value) : QVariant(text);
        }
        return text;
    }

    // Collects the row's cells as column names and values, adjusts them for documents and
    // signatures, and then picks the statement. Only "add" and "delete" are told apart at the end:
    // any other action, or none, is an update by key.
    bool applyRow(const Kind& kind, const pugi::xml_node& row, QString* error) {
        const QString table = QString::fromLatin1(kind.table);
        // The real columns decide what is accepted, so an element that the table has no column for
        // is dropped instead of breaking the statement.
        const QList<Column> columns = columnsOf(m_db, table);
        QHash<QString, Column> byName;
        // Keyed in lower case, as the device may spell a column with another case than the table
        // does.
        for (const Column& c : columns)
            byName.insert(c.name.toLower(), c);
        // Element names are case-sensitive in XML and both spellings are accepted. An absent child
        // reads as empty text, so joining the two gives the one that is there.
        const QString action = QString::fromUtf8(row.child("userAction").text().get()).toLower() +
                               QString::fromUtf8(row.child("useraction").text().get()).toLower();
        QString signatureType;
        QStringList names;
        QVariantList values;
        // The key as the device sent it, kept apart from the columns to write.
        QString localKey;
        for (const pugi::xml_node cell : row.children()) {
            QString name = QString::fromUtf8(cell.name());
            const QString text = QString::fromUtf8(cell.text().get());
            // The name is looked up in lower case, then as spelled, and stays as it is without an
            // entry: "Amount" in a payment becomes "paidamt", any other cell of it keeps its name.
            name = kind.renamed.value(name.toLower(), kind.renamed.value(name, name));
            // The key is never written like an ordinary column, as it may be a local id that means
            // nothing in the server's table.
            if (kind.key && name.compare(QLatin1String(kind.key), Qt::CaseInsensitive) == 0) {
                localKey = text;
                continue;
            }
            // The upload marks are left out even where the table has columns for them: they
            // describe the transfer, not the row.
            const auto found = byName.find(name.toLower());
            if (found == byName.end() || name.compare(QLatin1String("userAction"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("changed"), Qt::CaseInsensitive) == 0)
                continue;
            if (action == u"update" && text.isEmpty() && ownership(name))
                continue;
            // Remembered for after the loop, because nkey can be read only with the type known and
            // may come before it in the row.
            if (table == u"signature" && name == u"type")
                signatureType = text;
            QVariant value = stored(*found, text);
            // The table behind nkey depends on the signature's type, so that column is resolved
            // after the loop and not here.
            const QString link = table == u"signature" && name == u"nkey" ? QString() : linkedTable(name);
            // A filled link replaces the plain number with the server's id, so a time entry with
            // stage -3 is stored with stage 41. An empty link keeps what stored made of it.
            if (!link.isEmpty() && !text.trimmed().isEmpty())
                value = serverId(link, text);
            // The table's own spelling is kept, and the searches in names below compare with exact
            // case.
            names << found->name;
            values << value;
        }
        // Without hasChanged set to "true", an existing document keeps its file columns while its
        // other columns are still updated.
        if (table == u"linkdoc" && QString::fromUtf8(row.child("hasChanged").text().get()) != u"true") {
            // The file itself changes only when the device says so.
            for (const char* file : {"bytestream", "fname", "size", "linkdest"}) {
                // Names and values are bound by position, so an entry has to leave both lists at
                // the same index. An added document has no earlier file to keep, so nothing is
                // removed for it.
                const qsizetype at = names.indexOf(QLatin1String(file));
                if (at >= 0 && action != u"add") {
                    names.removeAt(at);
                    values.removeAt(at);
                }
            }
        }
        if (table == u"signature") {
            // All cells are read by now, so the type is known: for ASSIGNMENT, an nkey of -2 is
            // looked up among this device's new assignments.
            const qsizetype at = names.indexOf(QStringLiteral("nkey"));
            if (at >= 0)
                values[at] = serverId(signedTable(signatureType), values[at].toString());
            // Clears the way for the insert below, so signing the same record again replaces the
            // earlier signature of that type. It has to use the resolved nkey, as that is what the
            // table holds.
            m_db.run(QStringLiteral("DELETE FROM signature WHERE nkey = ? AND type = ?"),
                     {at >= 0 ? values[at] : QVariant(), signatureType});
            return insert(table, names, values, error);
        }
        // Kinds without a key are inserted whatever their action says.
        if (!kind.key)
            return insert(table, names, values, error);
        if (action == u"add") {
            // A new row every time; the device's id now names it.
            const bool textKey = table == u"Customer";
            // A customer's key is text that the device supplies and the server keeps. It needs no
            // mapping but has to be put back among the columns, as the loop set it aside. OR
            // REPLACE settles a conflict on a unique key in favour of the new row.
            if (textKey) {
                names << QStringLiteral("CustomerID");
                values << localKey;
                return m_db.run(QStringLiteral("INSERT OR REPLACE INTO Customer(%1) VALUES (%2)")
                                    .arg(quotedList(names), placeholders(names.size())),
                                values, error);
            }
            if (!insert(table, names, values, error))
                return false;
            // Read straight after the insert: the insert into SyncMap below would change the last
            // row id of the connection.
            const qint64 id = sqlite3RowId();
            // A negative local id is recorded for later rows and uploads: -3 stored as row 41
            // gives the mapping -3 to 41. Otherwise no mapping is needed and the row is done; an
            // empty key counts as 0 here. OR REPLACE points an id that the device uses again at
            // its newest row.
            return localKey.toLongLong() >= 0 ||
                   m_db.run(QStringLiteral(
                                "INSERT OR REPLACE INTO SyncMap(device, tbl, localid, serverid) VALUES (?, ?, ?, ?)"),
                            {m_device, table, localKey.toLongLong(), id}, error);
        }
        // A row made offline may be changed or deleted in a later upload under its local id, so
        // the key goes through the mapping too. A customer's key is taken literally, even if it
        // looks like a negative number.
        const QVariant key = table == u"Customer" ? QVariant(localKey) : serverId(table, localKey);
        // The names are placed in the text as quoted identifiers while the key is bound. The
        // mapping in SyncMap is left in place.
        if (action == u"delete")
            return m_db.run(
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(table), quoted(QLatin1String(kind.key))),
                {key}, error);
        // A row with nothing but its key changes nothing and counts as applied; an UPDATE with an
        // empty SET list would be a syntax error.
        if (names.isEmpty())
            return true;
        QStringList sets;
        for (const QString& name : names)
            sets << quoted(name) + QStringLiteral(" = ?");
        // The key comes last because its placeholder stands after those of the SET list: two
        // columns make three values.
        values << key;
        return m_db.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(quoted(table), sets.join(u", "), quoted(QLatin1String(kind.key))),
                        values, error);
    }

    // Quotes and joins the names in their given order, which has to be the order of the bound
    // values.
    static QString quotedList(const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            out << quoted(n);
        return out.join(u", ");
    }
    // For 3 it gives "?, ?, ?". For 0 it gives an empty string, which is why insert treats a row
    // without columns separately.
    static QString placeholders(qsizetype n) {
        QStringList out;
        for (qsizetype i = 0; i < n; ++i)
            out << QStringLiteral("?");
        return out.join(u", ");
    }
    bool insert(const QString& table, const QStringList& names, const QVariantList& values, QString* error) {
        // SQLite accepts no empty column list, so a row without usable cells is made from the
        // defaults. The new row still gets an id that can be mapped.
        if (names.isEmpty())
            return m_db.run(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table)), {}, error);
        // Passing all the arguments to one arg call replaces the markers in a single pass, so a
        // percent sign within a column name is not taken for a marker.
        return m_db.run(QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                            .arg(quoted(table), quotedList(names), placeholders(names.size())),
                        values, error);
    }
    // The id of the latest insert on this connection, so no other insert may come between. In a
    // table with an INTEGER PRIMARY KEY it is that key.
    qint64 sqlite3RowId() { return m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong(); }

    // Borrowed: the database has to outlive the applier.
    Database& m_db;
    // Part of the key of the mappings, which keeps the local ids of different devices apart.
    QString m_device;
};

// The rows of a query as the download carries them: NULL columns and the upload marks left out.
QString rowElements(const Table& table, const QString& tag) {
    // A result without rows adds nothing at all, not even an empty element.
    QString out;
    for (const auto& row : table.rows) {
        out += QLatin1Char('<') + tag + QLatin1Char('>');
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const QString& name = table.columns[i];
            // A NULL is left out whereas an empty text is written as an empty element, so the
            // device can tell the two apart.
            if (row[i].null || name.compare(QLatin1String("userAction"), Qt::CaseInsensitive) == 0 ||
                name.compare(QLatin1String("changed"), Qt::CaseInsensitive) == 0)
                continue;
            QString value = row[i].text;
            // SQLite holds booleans as numbers and the dataset wants words: "0" and empty give
            // false, anything else true. A column without a known declared type is left as it is.
            if (table.declaredTypes.value(i) == u"BOOLEAN")
                value = value == u"0" || value.isEmpty() ? QStringLiteral("false") : QStringLiteral("true");
            // The element is named after the result column, so an alias in a query decides what
            // the device reads. Only the value is escaped.
            out += QLatin1Char('<') + name + QLatin1Char('>') + escapeXml(value) + QLatin1String("</") + name +
                   QLatin1Char('>');
        }
        out += QLatin1String("</") + tag + QLatin1Char('>');
    }
    return out;
}

// The job's columns that the device keeps: all but the server's own.
QString jobColumns(Database& db) {
    // Built from the table's present columns, so a column added to ServCard is downloaded unless
    // it is excluded here.
    QStringList names;
    for (const Column& column : columnsOf(db, QStringLiteral("ServCard"))) {
        if (column.name != u"nopdaptime" && column.name != u"sctotal")
            names << quoted(column.name);
    }
    return names.join(u", ");
}

// A stage's or variation's columns as the device names them: the completion date is its CompDate. The
// time it was commenced at stays on the server: the device keeps none for a stage or variation.
QString stageColumns(Database& db, const QString& table) {
    QStringList names;
    for (const Column& column : columnsOf(db, table)) {
        // Both names are matched in any case, as the two tables may spell them differently.
        if (column.name.compare(u"Commtime", Qt::CaseInsensitive) == 0)
            continue;
        // The alias becomes the element name in rowElements, so datecomp arrives as CompDate.
        names << (column.name.compare(u"datecomp", Qt::CaseInsensitive) == 0 ? QStringLiteral("datecomp AS CompDate")
                                                                             : quoted(column.name));
    }
    return names.join(u", ");
}

// Builds the whole dataset as text: a list of queries with their tags, run in order, each result
// turned into elements.
QString downloadFor(Database& db, const QString& employee, bool supervisor, bool reference) {
    // A subquery that the parts below embed to limit themselves to the caller's jobs. A technician
    // gets the jobs held and those assigned, with UNION dropping a job found both ways; a
    // supervisor gets all of them. The numbered ?1 lets one bound value serve however often it
    // appears.
    const QString jobs = supervisor ? QStringLiteral("SELECT ServCardID FROM ServCard")
                                    : QStringLiteral("SELECT ServCardID FROM ServCard WHERE EmployeeID = ?1 UNION "
                                                     "SELECT ServCardID FROM Assignment WHERE EmployeeID = ?1");
    struct Part {
        const char* tag;
        QString sql;
    };
    // Where the upload renames an element, the query's alias turns the name back, as with fname AS
    // filename and nkey AS id. Signatures are limited to the two job types because their nkey is
    // compared with job ids; an assignment with the same number would otherwise match.
    QList<Part> parts{
        {"ServCard", QStringLiteral("SELECT %2 FROM ServCard WHERE ServCardID IN (%1)").arg(jobs, jobColumns(db))},
        {"Stages", QStringLiteral("SELECT %2 FROM Stages WHERE ServCardID IN (%1)")
                       .arg(jobs, stageColumns(db, QStringLiteral("Stages")))},
        {"Variatio", QStringLiteral("SELECT %2 FROM Variatio WHERE ServCardID IN (%1)")
                         .arg(jobs, stageColumns(db, QStringLiteral("Variatio")))},
        // The tasks of the jobs, and every task of the technician's own, of no job too; a supervisor's list
        // shows everyone's.
        {"Daily", QStringLiteral("SELECT Seq, servcardid, stageseq, varseq, Subject, Date, Due, Completed, comments, "
                                 "employeeid, priority FROM Daily WHERE servcardid IN (%1) OR employeeid = ?1 "
                                 "COLLATE NOCASE%2")
                      .arg(jobs, supervisor ? QStringLiteral(" OR 1") : QString())},
        {"Time", QStringLiteral("SELECT * FROM Time WHERE Servcardid IN (%1)").arg(jobs)},
        {"SevDetl", QStringLiteral("SELECT * FROM SevDetl WHERE Servcardid IN (%1)").arg(jobs)},
        {"SevItems",
         QStringLiteral("SELECT Seq, ServCardID, Productid, Descrip, Manuf, Model, SerialNum, Assetno, Qty, "
                        "Location, Master, Revision, Version, ServDesc, ServiceCod, JobType, Valid2Date, "
                        "Workedon, installed, Comments, Counter1, Counter2, Counter3, Counter4, Counter5, "
                        "fault, action, walkorder, eqhist, equtype, lastupdate FROM SevItems WHERE ServCardID IN (%1)")
             .arg(jobs)},
        {"Assignment", QStringLiteral("SELECT * FROM Assignment WHERE ServCardID IN (%1)").arg(jobs)},
        {"NextOrder", QStringLiteral("SELECT NextOrder FROM Employ WHERE EmployeeID = ?1")},
        {"Ordet", QStringLiteral("SELECT * FROM Ordet WHERE servcardid IN (%1)").arg(jobs)},
        {"CheckList", QStringLiteral("SELECT * FROM CheckList")},
        {"Chklgrp", QStringLiteral("SELECT ChkListID, Groups, seq, sortseq FROM Chklgrp")},
        {"SevChkList", QStringLiteral("SELECT * FROM SevChkList WHERE ServCardID IN (%1)").arg(jobs)},
        {"Questions", QStringLiteral("SELECT * FROM Questions")},
        {"QuestionGroup", QStringLiteral("SELECT * FROM QuestionGroup")},
        {"Answers", QStringLiteral("SELECT * FROM Answers")},
        {"Model", QStringLiteral("SELECT * FROM Model")},
        {"Documents", QStringLiteral("SELECT seq, servcardid, linkdest, linkkey, linkdesc, fname AS filename, size, "
                                     "bytestream FROM linkdoc WHERE servcardid IN (%1)")
                          .arg(jobs)},
        {"Signature", QStringLiteral("SELECT nkey AS id, type, signature AS bytestream, signedby, date FROM signature "
                                     "WHERE type IN ('SERVCARD', 'SERVCARDE') AND nkey IN (%1)")
                          .arg(jobs)},
    };
    // Sent whole, not limited to the caller's jobs, and therefore only on request.
    if (reference) {
        parts.append(
            {"Customer", QStringLiteral("SELECT CustomerID, type, orgname, lastname, contname, address, city, "
                                        "State, postalcode, phonenum, workphone, mobile, email, map_ref, note, "
                                        "area, status, sitesub, billcust, deflabtype, defservfee, costcentre, "
                                        "Code, markup, discmarkup FROM Customer")});
        parts.append({"EmpGroup", QStringLiteral("SELECT * FROM EmpGroup")});
        parts.append({"CustPriceX", QStringLiteral("SELECT * FROM CustPriceX")});
        parts.append({"CustProdX", QStringLiteral("SELECT * FROM CustProdX")});
        parts.append({"Product", QStringLiteral("SELECT * FROM Product")});
        parts.append(
            {"Code", QStringLiteral("SELECT type, CodeID, codetext, codeval, CodeVal2, Dept, charge_p, charge_l, "
                                    "usual_hrs, nobill, billhours, minhours, increment, aminhours, aincrement, "
                                    "prylabtype, ohns FROM Code")});
        parts.append({"Scripts", QStringLiteral("SELECT * FROM Scripts")});
    }
    QString out = QStringLiteral("<NewDataSet>");
    for (const Part& part : parts) {
        Table rows;
        // The value is passed only if the text uses ?1, because binding a parameter that the
        // statement lacks is an error in SQLite. A supervisor's Stages query has none, while the
        // Daily query has one for everybody.
        db.query(part.sql, part.sql.contains(QLatin1String("?1")) ? QVariantList{employee} : QVariantList(), rows);
        out += rowElements(rows, QString::fromLatin1(part.tag));
    }
    // Local time of the server without a zone, written even when no query found a row.
    out += QStringLiteral("<Sync><LastSync>%1</LastSync></Sync></NewDataSet>")
               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    return out;
}

// The progress of a device's job: busy for a poll, then done; "" when it has none.
QString progress(Database& db, const QString& device, const char* kind, const QString& busy, const QString& done) {
    // With kBusyPolls at 1, the first request finds 1, writes 0 and answers busy; the next finds 0
    // and answers done. The count stays at 0, so further requests are done as well.
    ensureTables(db);
    const QString polls = db.scalar(QStringLiteral("SELECT polls FROM SyncJob WHERE device = ? AND kind = ?"),
                                    {device, QLatin1String(kind)});
    // No job is recorded for the device, which is also the state after a download has been
    // fetched.
    if (polls.isEmpty())
        return done;
    if (polls.toInt() > 0) {
        db.run(QStringLiteral("UPDATE SyncJob SET polls = polls - 1 WHERE device = ? AND kind = ?"),
               {device, QLatin1String(kind)});
        return busy;
    }
    return done;
}

// The caller of an upload or a download request: its login, or, for a device working offline, which has
// none, the user name and password that the request carries. Null when neither is good.
struct Caller {
    QString employeeId;
    QString role;
};

std::optional<Caller> callerOf(Call& call) {
    // A login takes precedence: the name and password in the request are then not looked at.
    if (call.session)
        return Caller{call.session->employeeId, call.session->role};
    Table user;
    call.db.query(QStringLiteral("SELECT EmployeeID, pwhash, role FROM WebUser WHERE EmployeeID = ?"),
                  {call.value("userName").trimmed()}, user);
    // The test for no rows has to come first, as the password check reads the first row. An
    // unknown user and a wrong password end in the same null result.
    if (user.rows.empty() || !verifyPassword(user.rows[0][1].text, call.value("password")))
        return std::nullopt;
    return Caller{user.rows[0][0].text, user.rows[0][2].text};
}

// Checks the caller, the XML and the sizes first, and then applies everything in one transaction.
// Failures are answered as plain text in place of the progress number.
Answer updateQOR(Call& call) {
    ensureTables(call.db);
    const std::optional<Caller> caller = callerOf(call);
    if (!caller)
        return {QString::fromLatin1(authenticationRequired), {}};
    const QString device = call.value("deviceId");
    pugi::xml_document doc;
    const QByteArray text = call.value("dataset").toUtf8();
    // The single whitespace option keeps text made only of spaces when it is an element's sole
    // content; the default parse would drop it and the field would read as empty.
    if (!doc.load_buffer(text.constData(), size_t(text.size()), pugi::parse_default | pugi::parse_ws_pcdata_single))
        return {QStringLiteral("The dataset is not well formed"), {}};
    // Without a DATASET element the document node itself serves as the root, so a lone top-level
    // JobDocument is found among its children in the same way.
    pugi::xml_node root = doc.child("DATASET");
    if (!root) // a document sent alone
        root = doc;
    // Checked before anything is written, and a limit of 0 or less turns the check off. The
    // decoded size counts, not the Base64 text, which takes 4 characters for 3 bytes. One file
    // over the limit refuses the whole upload.
    if (call.largestDocument > 0) {
        for (const pugi::xml_node document : root.children("JobDocument")) {
            if (QByteArray::fromBase64(document.child("bytestream").text().get()).size() > call.largestDocument)
                return {QStringLiteral("File too large"), {}};
        }
    }
    Applier applier(call.db, device);
    applier.m_employee = caller->employeeId;
    QString error;
    // Rows, id mappings and the job's record stand or fall together. A refused upload leaves no
    // mapping behind that would name a row which is gone.
    call.db.begin();
    if (!applier.apply(root, &error)) {
        call.db.rollback();
        return {error, {}};
    }
    // The rows are already applied here; the job only gives the progress requests something to
    // count down. A new upload replaces the device's former record and starts the count again.
    call.db.run(
        QStringLiteral(
            "INSERT OR REPLACE INTO SyncJob(device, kind, polls, reference, employee) VALUES (?, 'upload', ?, 0, ?)"),
        {device, kBusyPolls, caller->employeeId});
    call.db.commit();
    // The same number that checkUpdateProgress answers while the upload is busy.
    return {QStringLiteral("10"), {}};
}

Answer checkUpdateProgress(Call& call) {
    return {progress(call.db, call.value("deviceId"), "upload", QStringLiteral("10"), QStringLiteral("100")), {}};
}

// Only notes the request; the data is read when getFinal is called. The employee is stored with it
// because that call identifies itself by the device alone. A second request replaces the first,
// its reference flag included.
Answer getQORData(Call& call) {
    ensureTables(call.db);
    const std::optional<Caller> caller = callerOf(call);
    if (!caller)
        return {QString::fromLatin1(authenticationRequired), {}};
    call.db.run(
        QStringLiteral(
            "INSERT OR REPLACE INTO SyncJob(device, kind, polls, reference, employee) VALUES (?, 'download', ?, ?, ?)"),
        {call.value("deviceId"), kBusyPolls, call.flag("referenceData") ? 1 : 0, caller->employeeId});
    return {QStringLiteral("True"), {}};
}

// Counts the download's own record, so an upload of the same device does not disturb it.
Answer checkProgress(Call& call) {
    return {progress(call.db, call.value("deviceId"), "download", QStringLiteral("10"), QStringLiteral("100")), {}};
}

Answer getFinal(Call& call) {
    ensureTables(call.db);
    const QString device = call.value("deviceId");
    Table job;
    // The role is read now and not at the time of the request. The LEFT JOIN keeps the job of an
    // employee without a WebUser row, whose role is then empty and who is served as a technician.
    call.db.query(QStringLiteral("SELECT s.reference, s.employee, w.role FROM SyncJob s LEFT JOIN WebUser w "
                                 "ON w.EmployeeID = s.employee WHERE s.device = ? AND s.kind = 'download'"),
                  {device}, job);
    // The error is wrapped in the dataset's own root element, so the device receives the same kind
    // of document either way.
    if (job.rows.empty())
        return {QStringLiteral(
                    "<NewDataSet><Error><ErrorMessage>No download was asked for</ErrorMessage></Error></NewDataSet>"),
                {}};
    const bool reference = job.rows[0][0].text == u"1";
    const QString employee = job.rows[0][1].text;
    const bool supervisor = job.rows[0][2].text == u"supervisor";
    // A request is good for one fetch: calling again without a new GetQORData gets the error
    // above.
    call.db.run(QStringLiteral("DELETE FROM SyncJob WHERE device = ? AND kind = 'download'"), {device});
    return {downloadFor(call.db, employee, supervisor, reference), {}};
}

} // namespace

// The parameter names are the ones that the handlers ask for with value and flag, so a rename has
// to be made in both places. The upload and download handlers find their caller themselves through
// callerOf, as a device may call without a session.
std::vector<Operation> syncOperations() {
    return {
        {"UpdateQOR",
         {{"userName"},
          {"password"},
          {"isPDAUser", ParamType::Boolean},
          {"deviceId"},
          {"dataset"},
          {"version", ParamType::Double}},
         updateQOR,
         false},
        {"CheckUpdateProgressQORData", {{"deviceId"}}, checkUpdateProgress, false},
        {"GetQORData",
         {{"userName"},
          {"password"},
          {"isPDAUser", ParamType::Boolean},
          {"deviceId"},
          {"referenceData", ParamType::Boolean},
          {"clientVersion"},
          {"compressed", ParamType::Boolean}},
         getQORData,
         false},
        {"CheckProgressQORData", {{"deviceId"}}, checkProgress, false},
        {"GetFinalQORData", {{"deviceId"}}, getFinal, false},
    };
}

} // namespace demo
