#pragma once

#include "core/row.h"
#include "records/jobkey.h"

#include <QObject>

#include <functional>
#include <optional>

class SqlliteMgr;

namespace remote {
class CurrentRecord;
class Session;
} // namespace remote

namespace completion {

// One file sent to a job: a new document, or the replacement of the document replaces names.
struct Upload {
    QString content; // Base64
    QString fileName;
    QString description;
    QString size; // bytes as text, "" for a photo
    std::optional<qint64> replaces;
};

// How an upload, a description or a delete ended. ok false: nothing was taken, and the caller keeps what it
// sent; message is the server's or the device's words, "" when they gave none. told: the call ended
// unanswered (it gave up, or the login was lost) and the session has told the user why.
struct DocumentAnswer {
    bool ok = false;
    QString message;
    bool told = false;
};

// The job's documents online on the server and offline in the local database. Every answer reaches its
// callback while the owner lives; a call that gives up answers with nothing (the session shows why).
class DocumentStore : public QObject {
    Q_OBJECT
public:
    DocumentStore(bool online, remote::Session* session, SqlliteMgr* db, QObject* parent = nullptr);
    // The local database of the moment, which a synchronisation may open afresh.
    DocumentStore(bool online, remote::Session* session, std::function<SqlliteMgr*()> db, QObject* parent = nullptr);
    // The mode of the moment too: a login after the screens were made may choose the other one.
    DocumentStore(std::function<bool()> online, remote::Session* session, std::function<SqlliteMgr*()> db,
                  QObject* parent = nullptr);

    bool online() const { return m_online(); }
    // The server's current records, through which an online delete goes like every other tab's.
    void useCurrentRecord(std::function<remote::CurrentRecord&()> record) { m_record = std::move(record); }

    // Rows with Name, Type, Size (as shown), Description, Link, Link_FName, seq, Status (offline only)
    // and bytes (the size in bytes as listed). Online the documents of the open stage or variation;
    // offline every document of the job.
    using Listed = std::function<void(const core::Rows&)>;
    void list(const records::JobKey& job, QObject* owner, Listed listed);

    using Done = std::function<void(const DocumentAnswer&)>;
    void upload(const records::JobKey& job, const Upload& upload, QObject* owner, Done done);
    // ok false: the server did not answer "true", or the local write failed.
    void describe(qint64 seq, const QString& description, QObject* owner, Done done);
    // Offline deletes the device's row; online positions the server's record on it and deletes it, in
    // the one queue of the current records.
    void remove(qint64 seq, QObject* owner, Done done);

    // The Base64 contents of a row; no value when the call gave up or the local read failed.
    using Fetched = std::function<void(std::optional<QString>)>;
    void fetch(const core::Row& row, QObject* owner, Fetched fetched);
    // Online only: the server publishes the document and answers with its name under WebReports.
    using Published = std::function<void(const QString& answer)>;
    void publish(const QString& link, QObject* owner, Published published);

    // The server's update of a description, in its dialect.
    static QString descriptionUpdate(qint64 seq, const QString& description);
    // Turns one listed row into the tab's row.
    static core::Row tabRow(const core::Row& listed, bool online);

private:
    std::function<bool()> m_online;
    remote::Session* m_session;
    std::function<SqlliteMgr*()> m_db;
    std::function<remote::CurrentRecord&()> m_record;
};

} // namespace completion
