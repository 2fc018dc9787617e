#pragma once

#include "dbLayer/sqlite.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace synchro {

// How a write into the local database ended.
struct WriteResult {
    enum class Kind {
        Written,     // committed
        Unreadable,  // the answer is empty, cut off or not XML
        ServerError, // the answer is the server's error document; message holds its text
        Failed,      // the database refused; message holds its reason
    };
    Kind kind = Kind::Written;
    QString message;

    bool ok() const { return kind == Kind::Written; }
};

// Stores the server's download in the local database, streaming the answer: inside one transaction
// it empties the payments, signatures and the replaced tables (see tables::replaced), then inserts
// the answer's rows. A row's element names are matched against the real columns of its table and
// never enter SQL themselves; values are bound unchanged. Documents still waiting for their upload
// stay as they are, and a downloaded document with the same seq is skipped. The write is all or
// nothing, and it refuses to run over rows that have not been uploaded yet.
//
// The work is done in steps, so that the event loop can paint the progress between them.
class DownloadWriter {
public:
    using Progress = std::function<void(const QString& text)>;

    // A download with or without the reference data; progress gets the text of each table's turn.
    static std::unique_ptr<DownloadWriter> download(db::Connection& connection, QString answer, bool withReference,
                                                    Progress progress = {});
    // The end of an upload that the server has taken: empties the job tables (documents still
    // waiting stay, but not the one that travelled with the rows) and clears the customers' upload marks.
    static std::unique_ptr<DownloadWriter> emptying(db::Connection& connection,
                                                    std::optional<qint64> sentDocument = std::nullopt);

    // An unfinished write is rolled back.
    ~DownloadWriter();
    DownloadWriter(const DownloadWriter&) = delete;
    DownloadWriter& operator=(const DownloadWriter&) = delete;

    // Works for about the given time; true once the write has ended (result() then tells how).
    bool step(int budgetMs);
    // Runs to the end in one go.
    WriteResult run();
    const WriteResult& result() const;

private:
    struct State;
    DownloadWriter(db::Connection& connection, QString answer, bool withReference, bool emptyOnly, Progress progress);

    std::unique_ptr<State> d;
};

// The message shown for a refused write: its first colon taken out, anything from a second colon on
// left off.
QString shortReason(const QString& message);

} // namespace synchro
