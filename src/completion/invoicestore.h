#pragma once

#include "completion/invoice.h"
#include "records/jobkey.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class SqlliteMgr;

namespace remote {
class Session;
}

namespace completion {

// What the Complete tab shows of the open record: its status and completion date, and for a job its
// invoice.
struct InvoiceState {
    records::JobKey key;
    QString status;
    QString completedAt; // as stored; "" when not completed
    JobFigures figures;
    std::optional<Invoice> invoice; // none for a stage or variation
    core::Row row;                  // the record's row as read
};

// Reads the record and works out its invoice, from the server or the local database. Only the answer
// of the latest load is delivered; an earlier one still under way is dropped.
class InvoiceStore : public QObject {
    Q_OBJECT
public:
    InvoiceStore(bool online, remote::Session* session, std::function<SqlliteMgr*()> db, QObject* parent = nullptr);
    // The mode of the moment: a login after the screens were made may choose the other one.
    InvoiceStore(std::function<bool()> online, remote::Session* session, std::function<SqlliteMgr*()> db,
                 QObject* parent = nullptr);

    bool online() const { return m_online(); }

    using Loaded = std::function<void(const InvoiceState&)>;
    // An answer that never comes (a call that gave up) loads nothing; the session has said why.
    void load(const records::JobKey& key, Loaded loaded);
    // The record's status and completion date alone, where its invoice is not shown.
    void loadStatus(const records::JobKey& key, Loaded loaded);
    // The invoice worked out again from the figures of a load, as a cleared quoted box asks.
    void recalculate(const InvoiceState& state, Loaded loaded);

    // The reads of the record by its level.
    static QString recordQuery(const records::JobKey& key);
    // The read of the status and the completion date: a job's without the rest of its row.
    static QString statusQuery(const records::JobKey& key);

private:
    void loadOnline(const records::JobKey& key, quint64 generation, Loaded loaded);
    void loadOffline(const records::JobKey& key, Loaded loaded);
    void onlineInvoice(InvoiceState state, quint64 generation, Loaded loaded);
    void offlineInvoice(InvoiceState& state);
    void query(const QString& sql, quint64 generation, std::function<void(const core::Rows&)> then,
               bool timeTotal = false);

    std::function<bool()> m_online;
    remote::Session* m_session;
    std::function<SqlliteMgr*()> m_db;
    quint64 m_generation = 0;
};

} // namespace completion
