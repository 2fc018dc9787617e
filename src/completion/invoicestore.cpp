/*
 * Reads a job, stage or variation with its status and, for a job, gathers what calculate() needs
 * for the invoice. Online this is a chain of queries whose answers arrive later; offline the local
 * database is read at once and the callback runs before the call returns. Each public load raises
 * m_generation, and every online query carries the number of its load, so answers to an older load
 * are ignored. The callback is not called when a read fails or no local database is there.
 */
#include "completion/invoicestore.h"

#include "dbLayer/sqllitemgr.h"
#include "remote/query.h"
#include "remote/webservice.h"

#include <QDebug>

#include <memory>

namespace completion {

namespace {

bool isJob(const records::JobKey& key) {
    return key.level() == records::JobKey::Level::Job;
}

// With no rows the record is an empty row, so the status and the completion date come out blank.
// The columns differ by level, and for stages and variations the date column also differs between
// the server and the local database.
InvoiceState readRecord(const records::JobKey& key, const core::Rows& rows, bool online) {
    InvoiceState state;
    state.key = key;
    state.row = rows.isEmpty() ? core::Row() : rows.first();
    if (isJob(key)) {
        state.status = state.row.value(u"statuscode");
        state.completedAt = state.row.value(u"datecomp");
    } else {
        state.status = state.row.value(u"status");
        state.completedAt = state.row.value(online ? u"datecomp" : u"compdate");
    }
    return state;
}

} // namespace

InvoiceStore::InvoiceStore(bool online, remote::Session* session, std::function<SqlliteMgr*()> db, QObject* parent)
    : InvoiceStore([online] { return online; }, session, std::move(db), parent) {
}

// The mode and the database are functions, asked anew at each load, so a change of login takes
// effect without a new store.
InvoiceStore::InvoiceStore(std::function<bool()> online, remote::Session* session, std::function<SqlliteMgr*()> db,
                           QObject* parent)
    : QObject(parent), m_online(std::move(online)), m_session(session), m_db(std::move(db)) {
}

QString InvoiceStore::recordQuery(const records::JobKey& key) {
    switch (key.level()) {
    case records::JobKey::Level::Variation:
        return QStringLiteral("Select * from variatio where varseq = %1").arg(key.variation.value);
    case records::JobKey::Level::Stage:
        return QStringLiteral("SELECT * from stages WHERE stageseq = %1").arg(key.stage.value);
    case records::JobKey::Level::Job:
        break;
    }
    // The left join keeps the job in the answer even when its customer row is missing; the address
    // columns are then empty.
    return QStringLiteral("SELECT j.*, 0 as Stage, 0 as VarNo, s.Address, s.City, s.State, s.Postalcode, s.Note, "
                          "s.map_ref FROM ServCard j LEFT JOIN Customer s on s.CustomerID = j.CustomerID WHERE "
                          "servcardid = %1")
        .arg(key.job.value);
}

QString InvoiceStore::statusQuery(const records::JobKey& key) {
    if (!isJob(key))
        return recordQuery(key);
    return QStringLiteral("SELECT statuscode, datecomp FROM ServCard WHERE servcardid = %1").arg(key.job.value);
}

void InvoiceStore::loadStatus(const records::JobKey& key, Loaded loaded) {
    // Raised offline too, so that an online answer still under way from before is dropped.
    const quint64 generation = ++m_generation;
    if (m_online())
        return query(statusQuery(key), generation,
                     [key, loaded](const core::Rows& rows) { loaded(readRecord(key, rows, true)); });
    SqlliteMgr* db = m_db ? m_db() : nullptr;
    if (!db)
        return;
    try {
        loaded(readRecord(key, db->getData(statusQuery(key)), false));
    } catch (const db::Error& e) {
        qWarning() << "status read failed:" << e.what();
    }
}

void InvoiceStore::load(const records::JobKey& key, Loaded loaded) {
    const quint64 generation = ++m_generation;
    if (m_online())
        loadOnline(key, generation, std::move(loaded));
    else
        loadOffline(key, loaded);
}

void InvoiceStore::recalculate(const InvoiceState& state, Loaded loaded) {
    const quint64 generation = ++m_generation;
    // The caller's state is left as it is; the new invoice goes into this copy, with the figures
    // taken over unchanged.
    InvoiceState again = state;
    if (m_online())
        return onlineInvoice(std::move(again), generation, std::move(loaded));
    offlineInvoice(again);
    loaded(again);
}

// Runs one query of a load. It leaves m_generation alone, so the follow-up queries of a load stay
// valid together.
void InvoiceStore::query(const QString& sql, quint64 generation, std::function<void(const core::Rows&)> then,
                         bool timeTotal) {
    remote::webService* call =
        timeTotal ? remote::QORQuery_Time_Tot(*m_session, sql, this) : remote::QORQuery(*m_session, sql, this);
    connect(call, &remote::webService::onDataLoad, this, [this, call, generation, then = std::move(then)] {
        // If load 4 is under way and load 5 starts, the answer to 4 finds 5 here and goes no
        // further, which also ends its chain of follow-up queries.
        if (generation == m_generation)
            then(call->rows().value_or(core::Rows()));
    });
}

void InvoiceStore::loadOnline(const records::JobKey& key, quint64 generation, Loaded loaded) {
    query(recordQuery(key), generation, [this, key, generation, loaded](const core::Rows& rows) {
        InvoiceState state = readRecord(key, rows, true);
        // Stages and variations have no invoice, so their load ends with this one read.
        if (!isJob(key))
            return loaded(state);
        state.figures = JobFigures::fromJobRow(state.row, true);
        onlineInvoice(std::move(state), generation, loaded);
    });
}

void InvoiceStore::onlineInvoice(InvoiceState state, quint64 generation, Loaded loaded) {
    // The parts and the labour are asked for together; the paid amount once both have answered.
    struct Pending {
        InvoiceState state;
        std::optional<core::Rows> parts;
        std::optional<core::Rows> labour;
    };
    // Shared by the callbacks, which run after this function has returned. An unset optional means
    // not answered yet, while an empty list is a full answer.
    auto pending = std::make_shared<Pending>(Pending{std::move(state), {}, {}});
    const qint64 job = pending->state.key.job.value;
    // Called after each answer; the first one to arrive finds the other missing and returns, so
    // the paid amount is asked for once.
    const auto both = [this, pending, generation, loaded, job] {
        if (!pending->parts || !pending->labour)
            return;
        query(QStringLiteral("SELECT sum(paidamt) as PaidAmount FROM cash  WHERE servcardid =%1").arg(job), generation,
              [pending, loaded](const core::Rows& rows) {
                  const double paid = rows.isEmpty() ? 0 : rows.first().value(u"paidamount").toDouble();
                  pending->state.invoice = calculate(pending->state.figures, invoiceLines(*pending->parts),
                                                     invoiceLines(*pending->labour), paid);
                  loaded(pending->state);
              });
    };
    // A quoted amount replaces the lines in calculate(), so their query is spared and an empty
    // list counts as the answer.
    if (pending->state.figures.quotedParts != 0)
        pending->parts = core::Rows();
    else
        query(QStringLiteral("select total from sevdetl where servcardid =%1 AND quote != .t.").arg(job), generation,
              [pending, both](const core::Rows& rows) {
                  pending->parts = rows;
                  both();
              });
    if (pending->state.figures.quotedLabour != 0)
        pending->labour = core::Rows();
    else
        query(
            QStringLiteral("select total from Time where servcardid =%1").arg(job), generation,
            [pending, both](const core::Rows& rows) {
                pending->labour = rows;
                both();
            },
            true);
    // Needed when parts and labour are both quoted: no query is then under way that would call
    // this. Otherwise it returns at the test.
    both();
}

void InvoiceStore::loadOffline(const records::JobKey& key, Loaded loaded) {
    SqlliteMgr* db = m_db ? m_db() : nullptr;
    if (!db)
        return;
    try {
        InvoiceState state = readRecord(key, db->getData(recordQuery(key)), false);
        if (isJob(key)) {
            // The hours come from the bill column of the time rows, while the labour amount is
            // summed from their total column later.
            double billed = 0;
            for (const core::Row& row : db->payments().invoiceTimeLines(key.job))
                billed += row.value(u"bill").toDouble();
            state.figures = JobFigures::fromJobRow(state.row, false, billed);
            // The figures must be set before this call, because the invoice is calculated from
            // them.
            offlineInvoice(state);
        }
        loaded(state);
    } catch (const db::Error& e) {
        qWarning() << "invoice read failed:" << e.what();
    }
}

// Works on the state in place; without a database the invoice it already holds is kept.
void InvoiceStore::offlineInvoice(InvoiceState& state) {
    SqlliteMgr* db = m_db ? m_db() : nullptr;
    if (!db)
        return;
    const records::JobId job = state.key.job;
    // The paid amount is the sum of two local figures, where online one query answers it.
    const double paid = db->payments().jobPaid(job) + db->payments().getPaymentPaid(job);
    state.invoice = calculate(state.figures, invoiceLines(db->payments().invoicePartLines(job)),
                              invoiceLines(db->payments().invoiceTimeLines(job)), paid);
}

} // namespace completion
