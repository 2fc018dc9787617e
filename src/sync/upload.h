#pragma once

#include "core/clock.h"
#include "dbLayer/sqlite.h"

#include <QSet>
#include <QString>

#include <optional>

namespace synchro {

// The device's side of an upload: the dataset of the changed rows, the job documents that go up one
// by one, what happens to them once the server has taken them, the log of measured uploads and the
// backup copies in the documents folder.
class Upload {
public:
    struct Context {
        std::optional<QString> employee; // the user who last logged in, unset before the first login
        double latitude = 0;             // the last position, 0 before the first fix
        double longitude = 0;
        bool desktop = false; // Windows and Linux devices keep the log and backups
        QString documents;    // the Varnock_DOC folder
        const core::Clock* clock = &core::Clock::system();
    };
    enum class Mode {
        Test, // only measured: appended to the log
        Send, // sent: a backup copy is written
    };
    struct Dataset {
        QString text;                   // as the request carries it
        std::optional<qint64> document; // the seq of the document that travels with the rows
        QString backupUnwritten;        // why the backup copy beside a sent dataset was not written
    };
    struct Document {
        qint64 seq = 0;
        QString text; // the whole dataset of its lone upload
    };
    struct Backup {
        bool written = false;
        QString reason; // why not, for the user
        QString file;
    };

    Upload(db::Connection& connection, Context context);

    // The dataset: the position, the changed rows table by table and the first waiting document.
    // status is written to the log only. A failed log or backup never stops the upload.
    // Without a document, when the server refused the rows with one.
    Dataset getPDADataForSync(Mode mode, const QString& status = QStringLiteral("offline"), bool withDocument = true);
    enum class Waiting {
        Nothing,
        Rows,      // the dataset is longer than 300 characters: rows, or a document that goes with them
        Documents, // only documents that travel alone
    };
    // What waits for an upload; the dataset is measured (and logged) as a test build.
    Waiting pending(const QString& status);

    // The next waiting document, in the order the database returns them, passing over the given seqs.
    std::optional<Document> checkDocuments(const QSet<qint64>& passedOver = {});

    // The server answered "100" for the rows: the job tables are emptied, except for the documents
    // still waiting, in one transaction.
    db::Status rowsTaken(std::optional<qint64> document);
    // The server answered "100" for a document sent alone.
    db::Status documentTaken(qint64 seq);
    // The server refused a document sent alone: it stays, and from now on travels only alone.
    db::Status documentRefused(qint64 seq);

    // A backup copy of the changed rows, without documents, marking nothing.
    Backup SaveBackup();

private:
    QString rowsPart(bool forBackup);
    QString documentText(const QString& where, const db::Values& values, qint64* seq);
    Backup writeBackup(const QString& text);
    void appendLog(const QString& status, qsizetype length);
    void addColumnIfMissing(const QString& table, const QString& column, const QString& type);

    db::Connection& m_connection;
    Context m_context;
};

} // namespace synchro
