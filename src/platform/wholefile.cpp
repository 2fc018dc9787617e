#include "platform/wholefile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

constexpr qint64 kSlice = 1 << 20;

QString systemReason() {
    return qt_error_string(errno);
}

// Makes what was written to the open file reach the disk, not only the system's cache.
bool syncToDisk(QFileDevice& file) {
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// The folder's entry for a renamed file reaches the disk too; a folder that cannot be opened for
// this (some systems do not allow it) leaves that to the system.
void syncFolder(const QString& path) {
#ifndef Q_OS_WIN
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
#else
    Q_UNUSED(path);
#endif
}

bool replaceFile(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

Written writeAll(QFileDevice& file, const char* data, qint64 size) {
    qint64 done = 0;
    while (done < size) {
        const qint64 wrote = file.write(data + done, size - done);
        if (wrote <= 0)
            return Written::failed(file.errorString());
        done += wrote;
    }
    return Written::done();
}

// Flushes and syncs the file, then checks what the disk holds against what was meant to be written.
Written settle(QFileDevice& file, qint64 size, const QByteArray* bytes) {
    if (!file.flush())
        return Written::failed(file.errorString());
    if (!syncToDisk(file))
        return Written::failed(systemReason());
    const qint64 held = QFileInfo(file.fileName()).size();
    if (held != size)
        return Written::failed(QStringLiteral("only %1 of %2 bytes reached the disk").arg(held).arg(size));
    if (bytes) {
        if (!file.seek(0) || file.readAll() != *bytes)
            return Written::failed(QStringLiteral("the file read back differs from what was written"));
    }
    return Written::done();
}

// The new file of a write is named for the file it replaces, so that one left behind can be known again.
const QString unfinishedMark = QStringLiteral(".part-");
constexpr qsizetype kUnfinishedTail = 6;

// A write cut off before its rename (the device switched off, the program ended) left its new file beside
// the old one. It is part of nothing, and on a full disk it holds the room the next write needs.
void clearUnfinished(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + unfinishedMark;
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() == prefix.size() + kUnfinishedTail && name.startsWith(prefix))
            QFile::remove(folder.filePath(name));
    }
}

template <class Fill> Written replaceWith(const QString& path, Fill fill) {
    clearUnfinished(path);
    QTemporaryFile file(path + unfinishedMark + QString(kUnfinishedTail, u'X'));
    if (!file.open())
        return Written::failed(file.errorString());
    if (QFile::exists(path))
        file.setPermissions(QFile::permissions(path));
    if (const Written filled = fill(file); !filled)
        return filled;
    file.close();
    if (!replaceFile(file.fileName(), path))
        return Written::failed(systemReason());
    file.setAutoRemove(false);
    syncFolder(path);
    return Written::done();
}

} // namespace

Written Written::failed(const QString& why) {
    return Written{why.isEmpty() ? QStringLiteral("the file could not be written") : why};
}

Written writeWhole(const QString& path, const QByteArray& bytes) {
    return replaceWith(path, [&bytes](QFileDevice& file) {
        if (const Written wrote = writeAll(file, bytes.constData(), bytes.size()); !wrote)
            return wrote;
        return settle(file, bytes.size(), &bytes);
    });
}

Written writeWhole(const QString& path, QIODevice& source) {
    return replaceWith(path, [&source](QFileDevice& file) {
        qint64 copied = 0;
        while (!source.atEnd()) {
            const QByteArray slice = source.read(kSlice);
            if (slice.isEmpty())
                return Written::failed(source.errorString());
            if (const Written wrote = writeAll(file, slice.constData(), slice.size()); !wrote)
                return wrote;
            copied += slice.size();
        }
        return settle(file, copied, nullptr);
    });
}

void logUnwritten(const QString& file, const Written& written) {
    if (!written)
        qWarning().noquote() << file << "could not be written:" << written.error;
}

Written appendWhole(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Unbuffered, so that nothing held back is written after the cut below.
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return Written::failed(file.errorString());
    const qint64 before = file.size();
    Written result = writeAll(file, bytes.constData(), bytes.size());
    if (result)
        result = settle(file, before + bytes.size(), nullptr);
    if (!result) {
        // What did reach the file is cut off, so that no half entry is left at its end.
        file.resize(before);
        syncToDisk(file);
    }
    return result;
}

} // namespace platform
