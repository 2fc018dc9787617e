#include "remote/recordqueue.h"

#include "core/verdict.h"
#include "core/xml.h"
#include "remote/fields.h"
#include "remote/session.h"

namespace remote {

namespace {

QString lower(const QVariant& value) {
    return value.toString().trimmed().toLower();
}

bool isNewCommit(const QString& operation, const QVariantList& p) {
    return (operation == u"QOR_TableUpdate" && lower(p.value(1)) == u"add") ||
           (operation == u"QOR_SaveTime" && lower(p.value(0)) == u"true") ||
           (operation == u"QOR_SaveJob" && lower(p.value(0)).isEmpty()) ||
           (operation == u"XMLS_UpdFields" && p.value(2).toBool());
}

QString committedTable(const QString& operation, const QVariantList& p) {
    if (operation == u"QOR_SaveTime")
        return QStringLiteral("time");
    return lower(p.value(operation == u"QOR_TableUpdate" ? 0 : 1));
}

} // namespace

QString keyColumnOf(QStringView table) {
    if (table.compare(u"payment", Qt::CaseInsensitive) == 0)
        return QStringLiteral("payseq");
    if (table.compare(u"servcard", Qt::CaseInsensitive) == 0)
        return QStringLiteral("servcardid");
    return QStringLiteral("seq");
}

void Chain::call(const QString& operation, QVariantList parameter, Answer then, webService::Resend resend) {
    if (m_finished)
        return;
    m_lastOperation = operation;
    auto* ws = new webService(m_queue.m_session, operation, parameter, &m_queue, resend);
    QObject::connect(ws, &webService::onDataLoad, &m_queue, [this, ws, operation, parameter, then = std::move(then)] {
        const QString answer = ws->output();
        m_queue.track(operation, parameter, &answer);
        if (m_doomed)
            return finish(Outcome::End::LoginLost);
        if (m_hadOwner && !m_owner)
            return abandon();
        then(answer);
    });
    QObject::connect(ws, &webService::unanswered, &m_queue, [this, operation, parameter](webService::Ending why) {
        m_queue.track(operation, parameter, nullptr);
        unanswered(why);
    });
}

void Chain::verdict(const QString& operation, QVariantList parameter, std::function<void()> then,
                    bool messageOnlyOnFailure) {
    call(operation, std::move(parameter), [this, then = std::move(then), messageOnlyOnFailure](const QString& answer) {
        judge(answer, then, messageOnlyOnFailure);
    });
}

void Chain::judge(const QString& answer, const std::function<void()>& then, bool messageOnlyOnFailure) {
    const core::Verdict verdict = core::Verdict::parse(answer);
    if (verdict.ok) {
        if (!messageOnlyOnFailure)
            note(verdict.message);
        return then();
    }
    if (answer.section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) == 0)
        return finish(Outcome::End::Refused, verdict.message);
    // An answer that is no verdict at all is no "true" either: the user is told something went wrong.
    finish(Outcome::End::Unclear, verdict.message.isEmpty() ? anErrorHasOccuredText : verdict.message);
}

void Chain::landed(const QString& table, std::function<void(std::optional<qlonglong>)> then) {
    const QString lowered = table.toLower();
    // A retry that found the record already told which row it is, whatever became of its edit since.
    if (const auto found = m_queue.m_storedNew.constFind(lowered); found != m_queue.m_storedNew.constEnd()) {
        m_storedTables.append(lowered);
        return then(*found);
    }
    const RecordQueue::Position* made = m_queue.newRecord(lowered);
    if (!made || !made->mayHaveLanded || made->newKey <= 0)
        return then(std::nullopt);
    const qlonglong key = made->newKey;
    // A count always answers one row: an empty result is a server that failed to run the query, not a "no".
    call(QStringLiteral("QORQuery"),
         {QStringLiteral("select count(*) as held from %1 where %2 = %3").arg(table, keyColumnOf(table)).arg(key)},
         [this, table, lowered, key, then = std::move(then)](const QString& answer) {
             const std::optional<core::Rows> rows = core::xml::parseRows(answer);
             bool read = false;
             const double held =
                 rows && rows->size() == 1 ? rows->first().value(u"held").trimmed().toDouble(&read) : 0.0;
             // Not knowing is no "not stored": adding the record again could store it twice.
             if (!read || held < 0)
                 return finish(Outcome::End::Unclear, anErrorHasOccuredText);
             if (held < 0.5) {
                 if (RecordQueue::Position* still = m_queue.newRecord(lowered))
                     still->mayHaveLanded = false;
                 return then(std::nullopt);
             }
             m_queue.m_lostNew.remove(lowered);
             if (m_queue.standsOn(RowRef::added(table)))
                 m_queue.m_positions.remove(lowered);
             m_queue.m_storedNew.insert(lowered, key);
             m_storedTables.append(lowered);
             then(key);
         });
}

void Chain::standOnNew(const RowRef& row, std::function<void(const std::optional<RowRef>&)> then) {
    landed(row.table, [this, row, then = std::move(then)](std::optional<qlonglong> key) {
        if (!key)
            return standOn(row, [then] { then(std::nullopt); });
        const RowRef stored = RowRef::existing(row.table, keyColumnOf(row.table), *key);
        standOn(stored, [then, stored] { then(stored); });
    });
}

void Chain::standOn(const RowRef& row, std::function<void()> then) {
    if (m_queue.standsOn(row))
        return then();
    if (row.isNew()) {
        const auto found = m_queue.m_lostNew.constFind(row.table.toLower());
        if (found == m_queue.m_lostNew.constEnd())
            return finish(Outcome::End::NotStanding, recordNotOpenText);
        const RecordQueue::Made* lost = &found->made;
        if (lost->operation != u"QOR_AddJob") {
            // The record made again has a key of its own, read back before anything is stored in it, so that
            // a commit of it whose answer is lost can be found again too.
            const QString table = lost->parameter.value(0).toString();
            // A form that got the defaults when the record was first made shows what the technician left of
            // them: a field emptied on purpose stays empty.
            const bool formLacksDefaults = found->unanswered;
            return verdict(
                lost->operation, lost->parameter,
                [this, table, formLacksDefaults, then] {
                    call(QStringLiteral("QOR_ToXML"), {table, QStringLiteral("CURRENT"), QStringLiteral(" ")},
                         [this, table, formLacksDefaults, then](const QString& answer) {
                             if (formLacksDefaults)
                                 keepDefaults(table, answer);
                             then();
                         });
                },
                true);
        }
        // A new job's answer is its number and a message, no verdict; the number itself is never used.
        return call(lost->operation, lost->parameter, [this, then = std::move(then)](const QString& answer) {
            if (answer.section(u',', 0, 0).trimmed().toLongLong() > 0)
                return then();
            const QString message = answer.section(u',', 1).trimmed();
            finish(Outcome::End::Unclear, message.isEmpty() ? anErrorHasOccuredText : message);
        });
    }
    verdict(QStringLiteral("QOR_Seek"), {row.key, row.table, row.tag, false}, std::move(then), true);
}

void Chain::keepDefaults(const QString& table, const QString& answer) {
    const std::optional<ReadBack> back = ReadBack::parse(answer);
    RecordQueue::Position* made = m_queue.newRecord(table.toLower());
    if (made && back && back->holds(table))
        made->defaults = back->values;
}

FieldList Chain::keepingDefaults(const RowRef& row, const FieldList& fields) const {
    const auto standing = m_queue.m_positions.constFind(row.table.toLower());
    if (!row.isNew() || standing == m_queue.m_positions.constEnd() ||
        standing->kind != RecordQueue::Position::Kind::New || standing->defaults.size() == 0)
        return fields;
    FieldList kept;
    for (const auto& [column, value] : fields.fields())
        if (!value.isEmpty() || standing->defaults.value(column.toLower()).isEmpty())
            kept.add(column, value);
    return kept;
}

void Chain::note(const QString& message) {
    if (!message.isEmpty())
        m_message = message;
}

void Chain::finish(Outcome::End end, const QString& message) {
    if (m_finished)
        return;
    m_finished = true;
    Outcome outcome;
    outcome.end = end;
    outcome.message = end == Outcome::End::Done ? m_message : message;
    if (end != Outcome::End::Done && end != Outcome::End::NotStanding)
        outcome.operation = m_lastOperation;
    Finished finished = std::move(m_finishedHandler);
    const bool ownerAlive = !m_hadOwner || m_owner;
    if (end == Outcome::End::Done || !ownerAlive)
        forgetStored();
    m_queue.ended(*this);
    if (ownerAlive && finished)
        finished(outcome);
}

void Chain::forgetStored() {
    // The Save that wrote the stored record went through, or its form has gone: a later new record of the
    // table is a record of its own.
    for (const QString& table : std::as_const(m_storedTables))
        m_queue.m_storedNew.remove(table);
    m_storedTables.clear();
}

void Chain::forgetStored(const QString& table) {
    const QString lowered = table.toLower();
    m_queue.m_storedNew.remove(lowered);
    m_storedTables.removeAll(lowered);
}

void Chain::abandon() {
    forgetStored();
    m_finished = true;
    m_queue.ended(*this);
}

void Chain::unanswered(webService::Ending why) {
    if (why == webService::Ending::LoginLost) {
        m_queue.loginLost();
        return finish(Outcome::End::LoginLost);
    }
    finish(m_doomed ? Outcome::End::LoginLost : Outcome::End::GaveUp);
}

RecordQueue::RecordQueue(Session& session, QObject* parent) : QObject(parent), m_session(session) {
    connect(&session, &Session::serverLoginLost, this, &RecordQueue::loginLost);
    connect(&session, &Session::sessionKeepsFailing, this, &RecordQueue::loginLost);
}

RecordQueue::~RecordQueue() {
    // The calls out go first, so that none can answer into a chain that is going.
    const auto calls = findChildren<webService*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(calls);
}

void RecordQueue::start(QObject* owner, std::function<void(Chain&)> begin, Finished finished) {
    m_waiting.push_back({owner, owner != nullptr, std::move(begin), std::move(finished)});
    schedule();
}

int RecordQueue::pending() const {
    return static_cast<int>(m_waiting.size()) + (m_running ? 1 : 0);
}

void RecordQueue::schedule() {
    if (m_scheduled || m_running)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &RecordQueue::startNext, Qt::QueuedConnection);
}

void RecordQueue::startNext() {
    m_scheduled = false;
    m_ended.reset();
    while (!m_running && !m_waiting.empty()) {
        Waiting next = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (next.hadOwner && !next.owner)
            continue;
        m_running.reset(new Chain(*this, next.owner, next.hadOwner, std::move(next.finished)));
        next.begin(*m_running);
    }
}

void RecordQueue::ended(Chain& chain) {
    if (m_running.get() != &chain)
        return;
    // The chain is still running the step that ended it: it goes when the next one starts.
    m_ended = std::move(m_running);
    schedule();
}

void RecordQueue::loginLost() {
    // The server's current records went with the login, and the chains that had not begun would run
    // on a new one with nothing open.
    for (auto it = m_positions.constBegin(); it != m_positions.constEnd(); ++it)
        if (it->kind == Position::Kind::New && !it->made.operation.isEmpty()) {
            Position lost = *it;
            // A record made again for a form that never got its defaults is still such a record.
            lost.unanswered = lost.defaults.size() > 0;
            m_lostNew.insert(it.key(), lost);
        }
    m_positions.clear();
    if (m_running && !m_running->finished())
        m_running->m_doomed = true;
    std::deque<Waiting> waiting;
    waiting.swap(m_waiting);
    Outcome lost;
    lost.end = Outcome::End::LoginLost;
    for (Waiting& chain : waiting)
        if ((!chain.hadOwner || chain.owner) && chain.finished)
            chain.finished(lost);
}

bool RecordQueue::standsOn(const RowRef& row) const {
    const auto found = m_positions.constFind(row.table.toLower());
    if (found == m_positions.constEnd())
        return false;
    if (row.isNew())
        return found->kind == Position::Kind::New;
    return found->kind == Position::Kind::Row && found->key == row.key &&
           found->tag.compare(row.tag, Qt::CaseInsensitive) == 0;
}

RecordQueue::Position* RecordQueue::newRecord(const QString& table) {
    const auto standing = m_positions.find(table);
    if (standing != m_positions.end() && standing->kind == Position::Kind::New)
        return &*standing;
    const auto lost = m_lostNew.find(table);
    return lost == m_lostNew.end() ? nullptr : &*lost;
}

void RecordQueue::place(const QString& table, std::optional<Position> position) {
    m_lostNew.remove(table);
    if (position)
        m_positions.insert(table, *position);
    else
        m_positions.remove(table);
}

void RecordQueue::madeUnanswered(const QString& table, Made made) {
    // The form shows the new record all the same (the login lost, or the server out of reach): the Save
    // makes it again with the same call and writes what was typed into it.
    m_positions.remove(table);
    Position lost;
    lost.kind = Position::Kind::New;
    lost.made = std::move(made);
    lost.unanswered = true;
    m_lostNew.insert(table, lost);
}

void RecordQueue::track(const QString& operation, const QVariantList& p, const QString* answer) {
    const bool ok = answer && core::Verdict::parse(*answer).ok;
    const auto newCommitted = [&](const QString& table) {
        if (ok && m_positions.value(table).kind == Position::Kind::New)
            place(table, std::nullopt);
    };
    // What the server holds of a new record: the key it gave it, and whether a commit of it may have been
    // stored although neither "true" nor "false" came back.
    if (answer && operation == u"QOR_ToXML") {
        Position* made = newRecord(lower(p.value(0)));
        const std::optional<ReadBack> back = ReadBack::parse(*answer);
        if (made && back && back->holds(p.value(0).toString()))
            if (const qlonglong key = back->values.value(keyColumnOf(back->table)).toLongLong(); key > 0)
                made->newKey = key;
    } else if (answer && operation == u"Qor_Read" && lower(p.value(1)) == keyColumnOf(lower(p.value(0)))) {
        if (Position* made = newRecord(lower(p.value(0))); made && answer->trimmed().toLongLong() > 0)
            made->newKey = answer->trimmed().toLongLong();
    } else if (isNewCommit(operation, p) && !ok) {
        const bool refused =
            answer && answer->section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) == 0;
        if (Position* made = newRecord(committedTable(operation, p)); made && !refused)
            made->mayHaveLanded = true;
    }
    if (operation == u"QOR_Append")
        m_saveTable = p.value(0).toString();
    else if (operation == u"QOR_AddJob")
        m_saveTable = QStringLiteral("servcard");
    else if (operation == u"XMLS_UpdFields")
        m_saveTable = p.value(1).toString();
    if (operation == u"QOR_Seek") {
        if (ok)
            place(lower(p.value(1)), Position{Position::Kind::Row, lower(p.value(2)), p.value(0).toLongLong(), {}});
        else if (!answer)
            place(lower(p.value(1)), std::nullopt);
    } else if (operation == u"QOR_Append") {
        const QString table = lower(p.value(0));
        if (ok || !answer)
            m_storedNew.remove(table);
        if (ok)
            place(table, Position{Position::Kind::New, {}, 0, {operation, p}});
        else if (!answer)
            madeUnanswered(table, {operation, p});
    } else if (operation == u"QOR_AddJob") {
        const qlonglong number = answer ? answer->section(u',', 0, 0).trimmed().toLongLong() : 0;
        if (number > 0 || !answer)
            m_storedNew.remove(QStringLiteral("servcard"));
        if (number > 0)
            place(QStringLiteral("servcard"), Position{Position::Kind::New, {}, 0, {operation, p}, number});
        else if (!answer)
            madeUnanswered(QStringLiteral("servcard"), {operation, p});
    } else if (operation == u"XMLS_UpdFields") {
        // A new assignment of a job is stored by its write and then added: until the add is answered, a
        // later Save finds the stored record by its key.
        Position* made = p.value(2).toBool() && ok ? newRecord(lower(p.value(1))) : nullptr;
        if (made && made->newKey > 0 && m_positions.contains(lower(p.value(1))))
            made->mayHaveLanded = true;
        else if (p.value(2).toBool())
            newCommitted(lower(p.value(1)));
    } else if (operation == u"XMLS_UpdFields_work") {
        // The server opens the variation, else the stage, else the job itself before it writes.
        const qlonglong stage = p.value(3).toLongLong(), variation = p.value(4).toLongLong();
        const QString table = variation ? QStringLiteral("variatio")
                              : stage   ? QStringLiteral("stages")
                                        : QStringLiteral("servcard");
        const QString tag = variation ? QStringLiteral("varseq")
                            : stage   ? QStringLiteral("stageseq")
                                      : QStringLiteral("servcardid");
        const qlonglong key = variation ? variation : stage ? stage : p.value(5).toLongLong();
        place(table, ok ? std::optional(Position{Position::Kind::Row, tag, key, {}}) : std::nullopt);
    } else if (operation == u"QOR_TableUpdate") {
        newCommitted(lower(p.value(0)));
    } else if (operation == u"QOR_SaveJob") {
        newCommitted(lower(p.value(1)));
    } else if (operation == u"QOR_SaveTime") {
        newCommitted(QStringLiteral("time"));
    } else if (operation == u"QOR_TableRevert") {
        const QString table = lower(p.value(0));
        m_lostNew.remove(table);
        m_storedNew.remove(table);
        if (!answer || m_positions.value(table).kind == Position::Kind::New)
            place(table, std::nullopt);
    } else if (operation == u"QOR_Delete") {
        place(lower(p.value(0)), std::nullopt);
    }
}

} // namespace remote
