#pragma once

#include "remote/fields.h"
#include "remote/recordqueue.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace remote {

class Session;

// The rule the server runs after a field that carries one was written into the current record.
enum class Rule {
    Customer,   // the job's customer id (Customerid on "Servcard"): QOR_Sclucodeid_LostFocus
    Site,       // the job's site (Siteid, email on "Servcard"): QOR_SiteID_LostFocus with the site id
    Product,    // a part line's product: QOR_ProductID_LostFocus(false, false)
    Quantity,   // a part line's quantity or cost: QOR_ProductID_LostFocus(false, true), then QOR_pQty_Valid
    Equipment,  // an equipment item's product fields: no rule, only the read-back
    LabourType, // a time entry's labour type and employee: QOR_LabType_Valid(true, 0)
};

// A rule to run: the row it runs on, and the fields that call for it.
struct RuleRequest {
    RowRef row;
    Rule rule = Rule::Equipment;
    FieldList fields;
};

// What the rows of a looked-up id lead to, in the same turn of the queue: nothing more, a rule on the
// row, or a further query whose rows are decided on in turn.
struct LookUpNext {
    using Decide = std::function<LookUpNext(const core::Rows&)>;
    std::optional<RuleRequest> rule;
    QString sql;
    Decide decide;

    LookUpNext() = default;
    LookUpNext(std::nullopt_t) {}
    LookUpNext(RuleRequest request) : rule(std::move(request)) {}
    LookUpNext(std::optional<RuleRequest> request) : rule(std::move(request)) {}
    static LookUpNext query(QString sql, Decide decide) {
        LookUpNext next;
        next.sql = std::move(sql);
        next.decide = std::move(decide);
        return next;
    }
};

// Which end of a time a calculation starts from.
enum class TimeEnd { Start, Finish };

// The operations on the server's current record of a table, each run as a chain of the one queue:
// positioning, new records, field rules, time calculations, read-back, revert and delete (the saves are
// in Saves). Each call's follow-up travels with it; its end is told to the one who started it.
class CurrentRecord : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const Outcome&)>;
    // The end of a chain that reads the record back: the record when it was read and holds the table's
    // record, else no value (the form keeps what it shows).
    using Refilled = std::function<void(const Outcome&, const std::optional<ReadBack>&)>;

    // employeeId: the logged-in user, the employee of every new record.
    CurrentRecord(Session& session, QString employeeId, QObject* parent = nullptr);
    // The employee is asked for at each use: the login that names it may come after the queue is made.
    CurrentRecord(Session& session, std::function<QString()> employeeId, QObject* parent = nullptr);

    RecordQueue& queue() { return m_queue; }

    // Positions the table on a row before it is shown or loaded (QOR_Seek; the message only on
    // refusal). A refused seek leaves the table where it was.
    void open(const RowRef& row, QObject* owner, Finished done);
    // A new record of the table with the server's defaults (QOR_Append with the open job, 0 for none,
    // and the job type letter "S" or "C"), read back with QOR_ToXML(table, "CURRENT", " ") unless
    // readBack is false (the Add then goes on with its own rule, as an equipment item's default product).
    void append(const QString& table, qlonglong job, const QString& jobType, QObject* owner, Refilled done,
                bool readBack = true);
    // A new job as the server's current job (QOR_AddJob("servcard", true, "", "S")); `number` is the text
    // before the answer's first comma, the message what follows it.
    void addJob(QObject* owner, std::function<void(const Outcome&, const QString& number)> done);
    // Drops what is pending in the table's current record (QOR_TableRevert); the answer is not read, so
    // any answer is Done.
    void revert(const QString& table, QObject* owner, Finished done);
    // Deletes the row of the key chosen when the user was asked: it is sought and then deleted
    // (QOR_Delete). A refused seek deletes nothing; a delete answered "false" keeps the row and tells why.
    void remove(const RowRef& row, QObject* owner, Finished done);

    // Writes the fields into the row without commit and runs the field's rule; then the record is read
    // back. Nothing is committed. The fields are written only while the table stands on the row.
    void applyRule(const RowRef& row, Rule rule, const FieldList& fields, QObject* owner, Refilled done);
    // A typed id looked up (QORQuery) in the queue's turn, so that a Save pressed meanwhile waits for it:
    // `decide` gets the rows, fills the form as a choice would and names the rule to run, or a further
    // query, if any; the rule's read-back then goes to `done`. Without a rule the chain ends there, with
    // no record. An answer that is the server's error ends it as unclear, with the server's words, and
    // decides nothing.
    void lookUp(const QString& sql, QObject* owner, LookUpNext::Decide decide, Refilled done);
    // The same with rows that another read answers (the product search with its parameters).
    void lookUp(const QString& operation, const QVariantList& parameter, QObject* owner, LookUpNext::Decide decide,
                Refilled done);
    // An assignment's duration from its start and finish ("hh:mm") on the date (QOR_Adetl_TimeCalc).
    void calculateAssignmentTime(const RowRef& row, TimeEnd from, const QString& start, const QString& finish,
                                 const QDate& date, QObject* owner, Refilled done);
    // A time entry's hours, bill hours, rate and total from its start or finish "hh:mm" (QOR_TimeCalc);
    // manualBill: the user has typed the bill hours since the last calculation or save.
    void calculateTime(const RowRef& row, TimeEnd from, const QString& time, bool manualBill, QObject* owner,
                       Refilled done);
    // The current record of the table as it stands (QOR_ToXML with "CURRENT"; fileName "" or " ").
    void readBack(const QString& table, const QString& fileName, QObject* owner, Refilled done);

    // Steps for chains of others (the saves).
    QString employeeId() const { return m_employeeId(); }
    // XMLS_UpdFields: the fields written into the table's current record, committed by the server at
    // once when `commit`. "true" goes on, "false" ends the chain as refused, any other answer as unclear
    // ("An error has occured" unless a message follows its comma). A write that commits a new record is
    // not sent again once it may have reached the server.
    static void writeStep(Chain& chain, const QString& table, const FieldList& fields, bool commit, bool addsRow,
                          std::function<void()> then);
    // Reads the answer of a field write as writeStep does.
    static void writeAnswer(Chain& chain, const QString& answer, const std::function<void()>& then);
    // QOR_ToXML(table, "CURRENT", fileName) in the chain, then its end; `into` gets the record when the
    // answer holds the table's record.
    static void readBackStep(Chain& chain, const QString& table, const QString& fileName,
                             std::shared_ptr<std::optional<ReadBack>> into);

private:
    static void ruleSteps(Chain& chain, const RuleRequest& request, std::shared_ptr<std::optional<ReadBack>> record);
    static void lookUpSteps(Chain& chain, const QString& operation, const QVariantList& parameter,
                            const LookUpNext::Decide& decide, std::shared_ptr<std::optional<ReadBack>> record);
    void refilling(QObject* owner, std::function<void(Chain&, std::shared_ptr<std::optional<ReadBack>>)> steps,
                   Refilled done);

    RecordQueue m_queue;
    std::function<QString()> m_employeeId;
};

} // namespace remote
