#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace demo {

class Database;
struct Session;

// The server's current record of one table for one login: the row it stands on, or a new record not yet
// stored, with the row's values and the changes not yet committed.
struct CurrentRecord {
    QString table;     // the schema's spelling, "SevDetl"
    QString keyColumn; // its integer key, "Seq"
    qlonglong key = 0; // the row; 0 for a new record
    bool fresh = false;
    QStringList columns;            // the schema's columns
    QStringList types;              // their declared types, upper case
    QHash<QString, QString> values; // by column in lower case, as text; logical columns "0" or "1"
    QSet<QString> pending;          // columns changed since the row was read

    // The schema's name of a column as a caller writes it, "" when the table has none.
    QString columnName(QStringView name) const;
    QString type(QStringView name) const;
    QString value(QStringView name) const { return values.value(name.toString().toLower()); }
    double number(QStringView name) const { return value(name).toDouble(); }
    // Sets a column the table has; logical values become 0 or 1.
    void set(QStringView name, const QString& value);
    void setNumber(QStringView name, double value); // with two decimals
    // Whether a value can stand in the column: numbers in numeric columns.
    bool accepts(QStringView name, const QString& value) const;
};

// The current records of one login, by table. A new login starts with none; a lost one takes its own
// with it.
class Records {
public:
    static Records& of(const Session& session);
    // The table an alias names in the schema's spelling, in any letter case; "" when none is kept.
    static QString tableOf(QStringView alias);

    CurrentRecord* current(const QString& table);
    // Stands on the first row whose tag column holds the value; false (and the record where it was) when
    // there is none.
    bool seek(Database& db, const QString& table, QStringView tag, const QString& value);
    // A new record of the table, not stored until it is committed.
    CurrentRecord& append(Database& db, const QString& table);
    void drop(const QString& table) { m_records.remove(table); }
    // Stores the record: a new one is inserted and the record stands on it, an existing one gets its
    // changes. False with the reason when the database refuses.
    bool commit(Database& db, CurrentRecord& record, QString* error);
    // Reads the row again, dropping what is pending.
    bool reload(Database& db, CurrentRecord& record);

    // The record as QOR_ToXML answers it: one element named by the table in lower case.
    static QString toXml(const CurrentRecord* record);

private:
    QHash<QString, CurrentRecord> m_records;
};

// A column that links a row to its job, stage, variation, equipment item or assignment, where the
// server's own rows hold 0 for none: an empty value is stored as 0 there, never as NULL, so that the
// row stays among the job's own rows (stage 0, variation 0) for every reader.
bool linkColumn(QStringView column);

// The hourly rate of a labour type on a job, by the rule the device applies offline: nothing when the job's
// priority does not charge labour; else the bill-to customer's own rate for the type, else the job
// customer's, else the type's standard rate. No value when the labour type is not known.
std::optional<double> labourRate(Database& db, qlonglong job, const QString& type);

// Two decimals, as amounts and hours are kept.
QString decimal(double value);
// Hours between two "hh:mm" times, as hours and hundredths cut; a finish in an earlier hour than the start
// is on the next day. No value when either is not a time or the finish comes first within the start's
// hour, which `reversed` tells.
std::optional<double> hoursBetween(const QString& start, const QString& finish, bool* reversed = nullptr);

} // namespace demo
