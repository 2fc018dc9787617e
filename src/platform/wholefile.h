#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace platform {

// The outcome of writing a file: done, or the system's reason why the file was left as it was.
struct [[nodiscard]] Written {
    QString error;

    bool ok() const { return error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    static Written done() { return {}; }
    static Written failed(const QString& why);
};

// Replaces the file at path with bytes, whole or not at all. The bytes go to a new file beside it, every
// write is checked, the file is flushed to the disk and read back, and only a file that holds exactly
// the bytes takes the old one's place. On any failure the new file is removed, the old file (or its
// absence) stays as it was and the reason is returned. A library's own answer is not trusted on this:
// on a full disk a file can be reported written and still be short. A new file that an earlier write of
// the same file left behind, cut off before its rename, is removed first.
Written writeWhole(const QString& path, const QByteArray& bytes);
// The same with the contents read from source to its end, a slice at a time, for files too large to
// hold in memory; what is checked against the disk is the number of bytes copied.
Written writeWhole(const QString& path, QIODevice& source);

// Logs why a file was not written, for a file whose loss the user need not be told of: what it
// holds serves the session from memory, and it is written again at the next occasion.
void logUnwritten(const QString& file, const Written& written);

// Adds bytes to the end of a file (made when missing), whole or not at all: a part written before the
// disk filled up is cut off again, so that the file ends where it ended before.
Written appendWhole(const QString& path, const QByteArray& bytes);

} // namespace platform
