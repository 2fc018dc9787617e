#pragma once

#include "remote/fields.h"
#include "remote/webservice.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace remote {

class Session;

inline const QString anErrorHasOccuredText = QStringLiteral("An error has occured");
inline const QString recordNotOpenText =
    QStringLiteral("This new record is no longer open on the server. Cancel it and add it again.");

// The key column of a table's rows as the server names it: "payseq" of a payment, "servcardid" of a job,
// "seq" of every other row.
QString keyColumnOf(QStringView table);

// A row of one of the server's tables as a screen shows it: an existing row by its index tag and key, or
// the new record that an append made.
struct RowRef {
    QString table; // the alias as the caller sends it ("SevDetl", "ServCard", ...)
    QString tag;   // the index tag of an existing row ("seq", "servcardid", ...); "" for a new record
    qlonglong key = 0;

    static RowRef existing(QString table, QString tag, qlonglong key) {
        return {std::move(table), std::move(tag), key};
    }
    // A key given as text is a number: "00123" is the row 123.
    static RowRef existing(QString table, QString tag, QStringView key) {
        return {std::move(table), std::move(tag), key.trimmed().toLongLong()};
    }
    static RowRef added(QString table) { return {std::move(table), {}, 0}; }
    bool isNew() const { return tag.isEmpty(); }
};

// How a chain of calls on the server's current record ended.
struct Outcome {
    enum class End {
        Done,        // every step was answered and accepted
        Refused,     // the server answered a step with a verdict other than "true"
        Unclear,     // a step was answered with neither "true" nor "false"
        NotStanding, // the table no longer stands on the new record shown, so nothing was written
        GaveUp,      // a call stayed unanswered after its re-sends (Session::unableToConnect was raised)
        LoginLost,   // the server lost the login (Session::serverLoginLost was raised)
    };
    End end = End::Done;
    // The message to show, by the rule of the step that gave it; the last one when several steps had one.
    QString message;
    // The operation that ended a chain that did not get through.
    QString operation;

    bool ok() const { return end == End::Done; }
    // Ended unanswered: the session has told the user why, and nothing more is to be shown.
    bool told() const { return end == End::GaveUp || end == End::LoginLost; }
};

class RecordQueue;

// One chain of calls on the current record: each step is sent from the answer of the one before and
// carries its own continuation. Made by RecordQueue::start; a step ends the chain by finishing it.
class Chain {
public:
    using Answer = std::function<void(const QString& answer)>;

    // Sends one call; `then` gets its answer. A call that ends unanswered ends the chain.
    void call(const QString& operation, QVariantList parameter, Answer then,
              webService::Resend resend = webService::Resend::ByOperation);
    // Sends a call answered by a verdict, read as `judge` reads it.
    void verdict(const QString& operation, QVariantList parameter, std::function<void()> then,
                 bool messageOnlyOnFailure = false);
    // Reads a verdict: "true" goes on with `then`, "false" ends the chain as refused, any other answer as
    // unclear ("An error has occured" unless a message follows its comma). The message of a "true" is
    // kept to be shown unless `messageOnlyOnFailure`.
    void judge(const QString& answer, const std::function<void()>& then, bool messageOnlyOnFailure = false);
    // Goes on once the table stands on the row: at once when it does, after a seek of an existing row
    // when it does not (a seek would discard what is pending, so none is added when it already stands
    // there); a new record it no longer stands on ends the chain with NotStanding.
    void standOn(const RowRef& row, std::function<void()> then);
    // The same for a new record whose commit may have been stored without its answer arriving: the server is
    // asked first whether it holds the record under the key it gave it. When it does, the table is sought
    // to that row and `then` gets it, to be written as an edit; else `then` gets no value and the new
    // record is written (made again after a lost login) as standOn does.
    void standOnNew(const RowRef& row, std::function<void(const std::optional<RowRef>& stored)> then);
    // Whether the server already holds the new record of the table whose commit went unanswered: `then`
    // gets its key when it does, no value when it does not or no such commit was sent. An answer that does
    // not say (an empty result, no result at all) ends the chain as unclear.
    void landed(const QString& table, std::function<void(std::optional<qlonglong> key)> then);

    // The fields a Save writes into the row. Into a new record made again after the call that first made it
    // went unanswered, the form never got that record's defaults: a field it leaves empty keeps the default
    // (the employee, the status, an amount of 0) instead of blanking it.
    FieldList keepingDefaults(const RowRef& row, const FieldList& fields) const;

    // The caller keeps the key that landed() found for the table itself: a later landed() asks the server again.
    void forgetStored(const QString& table);

    // Keeps a message to show at the end, when it is not empty.
    void note(const QString& message);
    void finish(Outcome::End end = Outcome::End::Done, const QString& message = {});

    bool finished() const { return m_finished; }

private:
    friend class RecordQueue;
    using Finished = std::function<void(const Outcome&)>;
    Chain(RecordQueue& queue, QObject* owner, bool hadOwner, Finished finished)
        : m_queue(queue), m_owner(owner), m_hadOwner(hadOwner), m_finishedHandler(std::move(finished)) {}
    void unanswered(webService::Ending why);
    // Keeps the read-back of a new record made again as the defaults its form never got.
    void keepDefaults(const QString& table, const QString& answer);
    // The tables whose stored new record this chain writes are done with it.
    void forgetStored();
    // Ends without telling anyone: the owner has gone.
    void abandon();

    RecordQueue& m_queue;
    QPointer<QObject> m_owner;
    bool m_hadOwner;
    Finished m_finishedHandler;
    QString m_message;
    QString m_lastOperation;
    bool m_finished = false;
    bool m_doomed = false;      // the login was lost while a call was out
    QStringList m_storedTables; // the tables of the stored new records this chain writes, in lower case
};

// The one queue of calls on the server's current record of each table. Chains run in the order they
// were started, one at a time, each call one at a time with its re-sends; queries do not use it and
// run beside it. The queue knows which row each table stands on: a successful seek, append or new job
// positions it, a commit of a new record, a revert of one, a delete and a lost login make it unknown.
// A new record that a lost login took is appended again by the next save that writes it.
class RecordQueue : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const Outcome&)>;

    explicit RecordQueue(Session& session, QObject* parent = nullptr);
    ~RecordQueue() override;

    // Starts a chain once those before it have ended: `begin` then sends its first call. `finished` runs
    // once, when the chain ends, while its owner lives; a chain whose owner has gone stops after the call
    // that is out.
    void start(QObject* owner, std::function<void(Chain&)> begin, Finished finished = {});

    // Whether the table stands on the row (an existing row by tag and key, or the new record).
    bool standsOn(const RowRef& row) const;
    // The table alias of the last field write, append or new job, in its caller's letter case: what a
    // Cancel reverts.
    const QString& saveTable() const { return m_saveTable; }
    // Chains started and not yet ended, the one running included.
    int pending() const;

    Session& session() const { return m_session; }

private:
    friend class Chain;
    // The call that made a new record: an append, or a new job.
    struct Made {
        QString operation;
        QVariantList parameter;
    };
    struct Position {
        enum class Kind { Row, New } kind = Kind::Row;
        QString tag;
        qlonglong key = 0;
        Made made; // for a new record
        // A new record's key as the server gave it at the append (its read-back, a read of the key, the
        // new job's number); 0 while unknown.
        qlonglong newKey = 0;
        // A commit of the new record went out and no "true" or "false" came back: it may be stored.
        bool mayHaveLanded = false;
        // The call that made the record was never answered, so its form never got the server's defaults.
        bool unanswered = false;
        // The record as the server made it again, read back before anything was written into it; empty for a
        // record whose first making was answered (its form got these defaults then).
        core::Row defaults{};
    };

    void schedule();
    void startNext();
    void ended(Chain& chain);
    void loginLost();
    // Follows what a call did to the table it names: answered (with its answer) or not.
    void track(const QString& operation, const QVariantList& parameter, const QString* answer);
    void place(const QString& table, std::optional<Position> position);
    // The call that makes a new record ended unanswered: the next save of the form makes it again.
    void madeUnanswered(const QString& table, Made made);
    // The new record of the table, standing or taken by a lost login; null when there is none.
    Position* newRecord(const QString& table);

    Session& m_session;
    std::unique_ptr<Chain> m_running;
    std::unique_ptr<Chain> m_ended;
    struct Waiting {
        QPointer<QObject> owner;
        bool hadOwner;
        std::function<void(Chain&)> begin;
        Finished finished;
    };
    std::deque<Waiting> m_waiting;
    QHash<QString, Position> m_positions; // by table alias in lower case
    // The new records a lost login took, by table alias in lower case, with the call that made each:
    // the next save of the form that shows one makes it again.
    QHash<QString, Position> m_lostNew;
    // The key of each new record that the server was found to hold after its commit went unanswered, by table
    // alias in lower case: the form still shows it as new, and every later Save of it edits that row, until
    // a Save of it goes through, a new record of the table is made or the form is cancelled.
    QHash<QString, qlonglong> m_storedNew;
    QString m_saveTable;
    bool m_scheduled = false;
};

} // namespace remote
