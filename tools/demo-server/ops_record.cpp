// The server's current record of a table: positioning it, new records and jobs, field writes, commits,
// revert, delete and reading it back. Each login has its own current record per table, with the changes
// not yet committed; the server's own rules on commit are kept to prices, totals and the job's customer.

#include "database.h"
#include "operation.h"
#include "records.h"
#include "sessions.h"

#include <QDateTime>
#include <QTime>

#include <pugixml.hpp>

namespace demo {

namespace {

// The reply is the word, a comma and the message, so the comma stands even when there is no
// message: verdict(true) gives "true," and verdict(false, "x") gives "false,x". saveJob tests for
// the leading "true", so that form must stay.
Answer verdict(bool ok, const QString& message = {}) {
    return {(ok ? QStringLiteral("true,") : QStringLiteral("false,")) + message, {}, false};
}

Answer noRecord(const QString& alias) {
    return verdict(false, QStringLiteral("No record of %1 is open").arg(alias));
}

// Dereferences call.session, so a handler that uses it must run with a login.
Records& records(Call& call) {
    return Records::of(*call.session);
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// The seconds are a literal 00, so 14:07:45 is stored as T14:07:00.
QString now() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:00"));
}

// The fields of a field-update text: the text that arrived is the replaceFields document written as XML
// text once more, so it is read as text first and then as the document.
bool readFields(const QString& sent, QList<QPair<QString, QString>>& fields) {
    // The first pass only undoes the escaping: inside the added v element "&lt;replaceFields&gt;"
    // is plain text and comes out as "<replaceFields>". A document sent without that escaping
    // would be an element in v, not text, leaving nothing for the second pass, which then fails.
    pugi::xml_document outer;
    const QByteArray wrapped = "<v>" + sent.toUtf8() + "</v>";
    if (!outer.load_buffer(wrapped.constData(), static_cast<size_t>(wrapped.size())))
        return false;
    const QByteArray document = QByteArray(outer.child("v").child_value());
    pugi::xml_document doc;
    // By default pugixml drops text made only of white space. The extra flag keeps it where it is
    // the sole content of an element, so a cValue of one space arrives as a space and not as an
    // empty value.
    if (!doc.load_buffer(document.constData(), static_cast<size_t>(document.size()),
                         pugi::parse_default | pugi::parse_ws_pcdata_single))
        return false;
    const pugi::xml_node root = doc.child("replaceFields");
    if (!root)
        return false;
    // Fields are kept in document order, and a name given twice is added twice. Names are trimmed
    // but values are not, because spaces may belong to the value.
    for (const pugi::xml_node& field : root.children("field"))
        fields.append(
            {QString::fromUtf8(field.child_value("cField")).trimmed(), QString::fromUtf8(field.child_value("cValue"))});
    // A replaceFields element without fields is still readable and gives an empty list.
    return true;
}

// A column as the client names it, where the job table spells it otherwise.
QString columnOf(const CurrentRecord& record, const QString& field) {
    // Case is ignored, so "Group" and "GROUP" both become "groups", and only for ServCard. The
    // check and the write in write() must both go through this mapping, or the value would be
    // tested against one column and set in another.
    if (record.table == QLatin1String("ServCard") && field.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("groups");
    return field;
}

// Writes the fields into the record; columns the table does not have are passed over, as the company's
// server does. False with the reason when a value cannot stand in its column.
bool write(CurrentRecord& record, const QList<QPair<QString, QString>>& fields, QString& why) {
    // All values are checked before the first is set, so a refusal leaves the record as it was:
    // with a good Qty and a bad Discount in one text, neither is written.
    for (const auto& [field, value] : fields)
        if (!record.accepts(columnOf(record, field), value)) {
            // The message names the field as the client sent it, not the column it is mapped to.
            why = QStringLiteral("%1 must be a number").arg(field);
            return false;
        }
    for (const auto& [field, value] : fields)
        record.set(columnOf(record, field), value);
    return true;
}

// The totals the server keeps on commit.
void total(CurrentRecord& record) {
    // Discount is a percentage: Qty 2, OrigPrice 50 and Discount 10 give 2 * 50 * 0.9 = 90. It is
    // the same sum as lineTotal in the rules, so a change to one belongs in the other. For Time,
    // Bill 1.5 at Rate 80 gives 120. A total the client wrote itself is replaced here.
    if (record.table == QLatin1String("SevDetl"))
        record.setNumber(u"total",
                         record.number(u"Qty") * record.number(u"OrigPrice") * (1 - record.number(u"Discount") / 100));
    else if (record.table == QLatin1String("Time"))
        record.setNumber(u"Total", record.number(u"Bill") * record.number(u"Rate"));
}

// A job's customer must exist when one is given.
bool customerKnown(Call& call, const CurrentRecord& record, QString& why) {
    const QString customer = record.value(u"CustomerID").trimmed();
    // The customer is checked only while it is among the uncommitted changes, so an old job can
    // still be saved after an edit to some other column. The key in pending is in lower case,
    // unlike the column name used above.
    if (record.table != QLatin1String("ServCard") || customer.isEmpty() || !record.pending.contains("customerid"))
        return true;
    // The query selects the constant 1, so an empty answer means that no row matched.
    if (!call.db.scalar(QStringLiteral("SELECT 1 FROM Customer WHERE CustomerID = ?"), {customer}).isEmpty())
        return true;
    why = QStringLiteral("Customer %1 does not exist").arg(customer);
    return false;
}

// Runs in a fixed order: fill in the job, check the customer, work out the total, then write. The
// first failure ends it, and failurePrefix goes before the reason, so tableUpdate can answer
// "Error:" while other callers pass an empty prefix.
Answer commit(Call& call, CurrentRecord& record, qlonglong job, const QString& failurePrefix) {
    // The job is filled in only for a new record whose table has the column and whose value is
    // still empty. A stored record is therefore not moved to another job by the number sent with
    // the commit, and callers pass 0 to leave it alone.
    if (record.fresh && job > 0 && !record.columnName(u"servcardid").isEmpty() && record.value(u"servcardid").isEmpty())
        record.set(u"servcardid", QString::number(job));
    QString why;
    if (!customerKnown(call, record, why))
        return verdict(false, failurePrefix + why);
    // The total must be set before the write so that it is stored together with the quantities it
    // comes from.
    total(record);
    if (!records(call).commit(call.db, record, &why))
        return verdict(false, failurePrefix + why);
    return verdict(true);
}

// Falls back to NORMAL both when the employee has no row and when the column is empty.
QString employeeLabourType(Call& call, const QString& employee) {
    const QString type =
        call.db.scalar(QStringLiteral("SELECT deflabtype FROM Employ WHERE EmployeeID = ?"), {employee});
    return type.isEmpty() ? QStringLiteral("NORMAL") : type;
}

// The defaults of a new record: its job and customer, the employee, today.
void defaults(Call& call, CurrentRecord& record, qlonglong job, const QString& employee) {
    // Without a job number neither the job nor the customer is set here; commit can still supply
    // the job later.
    if (job > 0) {
        record.set(u"servcardid", QString::number(job));
        record.set(u"customerid",
                   call.db.scalar(QStringLiteral("SELECT CustomerID FROM ServCard WHERE ServCardID = ?"), {job}));
    }
    record.set(u"employeeid", employee);
    const QString& table = record.table;
    if (table == QLatin1String("Time")) {
        record.set(u"Date", today() + QStringLiteral("T00:00:00"));
        // Type has to be set before Rate, which is looked up by the type read back from the
        // record. When no rate is found it becomes 0, and timeCalc takes a 0 as the sign to look
        // it up again.
        record.set(u"Type", employeeLabourType(call, employee));
        record.setNumber(u"Rate", labourRate(call.db, job, record.value(u"Type")).value_or(0));
    } else if (table == QLatin1String("Assignment")) {
        // An assignment starts at the current minute, whereas a time entry gets today at midnight
        // and a Daily record gets the bare date.
        record.set(u"Jobdate", now());
        record.set(u"statuscode", QStringLiteral("OPEN"));
    } else if (table == QLatin1String("Daily")) {
        // A new task is logged by the one who asked for it.
        record.set(u"Date", today());
        record.set(u"loggedby", employee);
    } else if (table == QLatin1String("SevDetl") || table == QLatin1String("SevItems")) {
        record.setNumber(u"Qty", 1);
    }
}

// An alias that maps to no table is refused before the search, with the same message as a key that
// is not found.
Answer seek(Call& call) {
    const QString alias = call.value("TableAlias");
    const QString table = Records::tableOf(alias);
    if (table.isEmpty() || !records(call).seek(call.db, table, call.value("TagName"), call.value("eExpression")))
        return verdict(false, QStringLiteral("Record not found in %1").arg(alias));
    return verdict(true);
}

// Opens the new record in the login's set and fills its defaults, but commits nothing; a later
// QOR_TableUpdate or another saving call does that.
Answer append(Call& call) {
    const QString alias = call.value("tablelName");
    const QString table = Records::tableOf(alias);
    if (table.isEmpty())
        return verdict(false, QStringLiteral("Records cannot be added to %1").arg(alias));
    CurrentRecord& record = records(call).append(call.db, table);
    const QString employee = call.value("empId").trimmed();
    // A blank empId means the employee who is logged in. A jobNum that is not a number reads as 0,
    // which defaults() takes as no job.
    defaults(call, record, call.value("jobNum").toLongLong(), employee.isEmpty() ? call.session->employeeId : employee);
    return verdict(true);
}

// Answers the new key and a comma, such as "1234,", instead of a verdict. The key is already known
// here although the job is not committed until saveJob or another committing call. A missing jType
// becomes "S".
Answer addJob(Call& call) {
    CurrentRecord& record = records(call).append(call.db, QStringLiteral("ServCard"));
    record.set(u"Type", call.value("jType").isEmpty() ? QStringLiteral("S") : call.value("jType"));
    record.set(u"EmployeeID", call.session->employeeId);
    record.set(u"StatusCode", QStringLiteral("OPEN"));
    record.set(u"JobDate", now());
    return {QString::number(record.key) + QLatin1Char(','), {}, false};
}

// The callers pass what current() gave them, which may be null. The field text is read first, so
// an unreadable list is reported even when no record is open.
Answer updateFields(Call& call, CurrentRecord* record, const QString& alias) {
    QList<QPair<QString, QString>> fields;
    if (!readFields(call.value("valStr"), fields))
        return verdict(false, QStringLiteral("The field list cannot be read"));
    if (!record)
        return noRecord(alias);
    QString why;
    if (!write(*record, fields, why))
        return verdict(false, why);
    // Without Icommit the values stay in the current record as uncommitted changes, so several
    // updates can be gathered before one commit.
    if (!call.flag("Icommit"))
        return verdict(true);
    return commit(call, *record, 0, {});
}

Answer updFields(Call& call) {
    const QString alias = call.value("TableName");
    return updateFields(call, records(call).current(Records::tableOf(alias)), alias);
}

// The work text goes to the open variation, else the stage, else the job, which the server opens itself.
Answer updFieldsWork(Call& call) {
    // A missing or unreadable number counts as 0, which means not given. With nVarSeq 7 and
    // nStageSeq 3 the variation wins: table Variatio, tag VarSeq, key 7. The table, tag and key
    // choices must keep the same order of preference, or the key would be sought in the wrong
    // table.
    const qlonglong stage = call.value("nStageSeq").toLongLong();
    const qlonglong variation = call.value("nVarSeq").toLongLong();
    const QString table = variation ? QStringLiteral("Variatio")
                          : stage   ? QStringLiteral("Stages")
                                    : QStringLiteral("ServCard");
    const QString tag = variation ? QStringLiteral("VarSeq")
                        : stage   ? QStringLiteral("StageSeq")
                                  : QStringLiteral("ServCardID");
    const qlonglong key = variation ? variation : stage ? stage : call.value("nServCardID").toLongLong();
    CurrentRecord* record = records(call).current(table);
    // A record that is already open under this key is not sought again, so its uncommitted changes
    // are kept. A new record, or one with another key, does not count as a match.
    if ((!record || record->fresh || record->key != key) &&
        !records(call).seek(call.db, table, tag, QString::number(key)))
        return verdict(false, QStringLiteral("Record not found in %1").arg(table));
    // The current record is asked for again because the pointer above may be null or stand for the
    // record that was open before the seek.
    return updateFields(call, records(call).current(table), table);
}

Answer tableUpdate(Call& call) {
    const QString alias = call.value("tName");
    CurrentRecord* record = records(call).current(Records::tableOf(alias));
    if (!record)
        return verdict(false, QStringLiteral("Error:No record of %1 is open:").arg(alias));
    const qlonglong item = call.value("selectedMainItemseq").toLongLong();
    // The main item is filled in only on a new record whose table has esiseq and where it is still
    // 0, so a link that is already set is kept.
    if (record->fresh && item > 0 && !record->columnName(u"esiseq").isEmpty() && record->number(u"esiseq") == 0)
        record->set(u"esiseq", QString::number(item));
    return commit(call, *record, call.value("nJobNo").toLongLong(), QStringLiteral("Error:"));
}

Answer saveJob(Call& call) {
    CurrentRecord* record = records(call).current(QStringLiteral("ServCard"));
    const QString job = call.value("nJobNo").trimmed();
    // With a job number, the open record must be that stored job. A blank number accepts whatever
    // job is open, new or stored, and fails only when there is none.
    if (!record || (!job.isEmpty() && (record->fresh || record->key != job.toLongLong())))
        return verdict(false, job.isEmpty() ? QStringLiteral("No new job is open")
                                            : QStringLiteral("Job %1 is not open").arg(job));
    // Taken before the commit, because the step after it needs to know whether the job was new
    // when the call came in.
    const bool added = record->fresh;
    Answer answer = commit(call, *record, 0, {});
    if (added && answer.result.startsWith(QLatin1String("true"))) {
        // A new job's jobno is its own key, so key 1234 gives jobno "1234". It is set only after
        // the first commit has succeeded, and so takes a second commit.
        record->set(u"jobno", QString::number(record->key));
        QString why;
        records(call).commit(call.db, *record, &why);
    }
    return answer;
}

Answer saveTime(Call& call) {
    CurrentRecord* record = records(call).current(QStringLiteral("Time"));
    if (!record)
        return noRecord(QStringLiteral("Time"));
    // When no hours can be worked out from the two times, Hours and Bill stay as they are. This
    // must come before commit, whose total multiplies Bill by Rate.
    if (const auto hours = hoursBetween(record->value(u"Start"), record->value(u"Finish"))) {
        record->setNumber(u"Hours", *hours);
        // Bill follows the hours only while it is empty and not marked as manual, so with 1.5
        // hours an entered Bill of 2 stays 2.
        if (!call.flag("lManualBill") && record->value(u"Bill").isEmpty())
            record->setNumber(u"Bill", *hours);
    }
    return commit(call, *record, 0, {});
}

Answer tableRevert(Call& call) {
    const QString table = Records::tableOf(call.value("TableName"));
    CurrentRecord* record = records(call).current(table);
    // A new record has no stored row to go back to, so it is dropped, while a stored one is read
    // again from the database. With nothing open there is nothing to undo, and the answer is still
    // true.
    if (record && record->fresh)
        records(call).drop(table);
    else if (record)
        records(call).reload(call.db, *record);
    return verdict(true);
}

Answer remove(Call& call) {
    const QString alias = call.value("TableAlias");
    const QString table = Records::tableOf(alias);
    CurrentRecord* record = records(call).current(table);
    // A new record has no row to delete, so it is answered as if none were open.
    if (!record || record->fresh)
        return noRecord(alias);
    // SQL cannot bind table and column names, so these two go into the text in quotes; the key
    // itself is bound.
    const bool ok =
        call.db.run(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(table, record->keyColumn), {record->key});
    // Dropping comes after the DELETE, which still reads the key and its column from the record.
    records(call).drop(table);
    return verdict(ok);
}

// Gives the value as it stands in the current record, including changes not yet committed. No open
// record and an empty column both answer an empty text.
Answer read(Call& call) {
    const CurrentRecord* record = records(call).current(Records::tableOf(call.value("TableAlias")));
    return {record ? record->value(call.value("fName")) : QString(), {}, false};
}

Answer toXml(Call& call) {
    return {Records::toXml(records(call).current(Records::tableOf(call.value("TableName")))), {}, false};
}

} // namespace

// The handlers fetch their arguments by these names, so a spelling here must match the one in the
// handler, odd ones included: append asks for "tablelName".
std::vector<Operation> recordOperations() {
    using T = ParamType;
    return {
        {"QOR_Seek", {{"eExpression"}, {"TableAlias"}, {"TagName"}, {"lNoMovePointer", T::Boolean}}, seek},
        {"QOR_Append",
         {{"tablelName"},
          {"jobNum", T::Int},
          {"dataSession", T::Int},
          {"empId"},
          {"jType"},
          {"iFromJob", T::Boolean},
          {"ignoreError", T::Boolean},
          {"defLoc"}},
         append},
        {"QOR_AddJob", {{"tablelName"}, {"jobNo", T::Boolean}, {"job_Num"}, {"jType"}}, addJob},
        {"XMLS_UpdFields", {{"valStr"}, {"TableName"}, {"Icommit", T::Boolean}}, updFields},
        {"XMLS_UpdFields_work",
         {{"valStr"},
          {"TableName"},
          {"Icommit", T::Boolean},
          {"nStageSeq", T::Int},
          {"nVarSeq", T::Int},
          {"nServCardID", T::Int}},
         updFieldsWork},
        {"QOR_TableUpdate",
         {{"tName"},
          {"evt"},
          {"nJobNo", T::Int},
          {"lNoTotal", T::Boolean},
          {"lIgnoreError", T::Boolean},
          {"lNoLastUpdate", T::Boolean},
          {"lNoAutoAss", T::Boolean},
          {"lNoUpdate", T::Boolean},
          {"lNoKitExplode", T::Boolean},
          {"lNoUDF", T::Boolean},
          {"nDataSession", T::Int},
          {"selectedMainItemseq", T::Int}},
         tableUpdate},
        {"QOR_SaveJob",
         {{"nJobNo"}, {"TableAlias"}, {"lIgnoreError", T::Boolean}, {"lDontRunTotalSC", T::Boolean}},
         saveJob},
        {"QOR_SaveTime", {{"lNew", T::Boolean}, {"lTrue", T::Boolean}, {"lManualBill", T::Boolean}}, saveTime},
        {"QOR_TableRevert", {{"TableName"}}, tableRevert},
        {"QOR_Delete", {{"TableAlias"}}, remove},
        {"Qor_Read", {{"TableAlias"}, {"fName"}, {"Record", T::Int}}, read},
        {"QOR_ToXML", {{"TableName"}, {"Filter"}, {"FileName"}}, toXml},
    };
}

} // namespace demo
