/*
 * Makes writes fail for want of room, by mounting a small tmpfs over the folder or by lowering the
 * process's file size limit. The constructor prepares the folder and leaves the reason in
 * m_unavailable when it cannot; fill() then takes the room away and release() gives it back. The
 * destructor releases first and unmounts last, before m_dir removes its folder.
 */
#include "support/fulldisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testsupport {

namespace {

const QString fillerName = QStringLiteral(".filler");

// Copies the files and folders under from into to.
bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to))
        return false;
    // Hidden is needed for dot files to come along. The target keeps the path below from: with
    // from "/a", the source "/a/b/c" becomes to + "/b/c".
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

std::string diskName(const ::testing::TestParamInfo<DiskKind>& disk) {
    return disk.param == DiskKind::Small ? "SmallDisk" : "FileSizeLimit";
}

FullDisk::FullDisk(DiskKind kind) : m_kind(kind), m_folder(m_dir.path()) {
    if (m_kind == DiskKind::Small)
        mount();
}

FullDisk::FullDisk(DiskKind kind, const QString& over) : m_kind(kind), m_folder(over) {
    if (m_kind != DiskKind::Small)
        return;
    // The files wait in the temporary folder while the small disk takes the folder's place.
    const QString kept = m_dir.filePath(QStringLiteral("kept"));
    // Copied before mounting, because the mount hides what the folder holds. On failure nothing is
    // mounted and the original files stay in view.
    if (!copyTree(over, kept)) {
        m_unavailable = QStringLiteral("the files of %1 cannot be set aside").arg(over);
        return;
    }
    mount();
    if (m_mounted && !copyTree(kept, over))
        m_unavailable = QStringLiteral("the files of %1 do not fit the small disk").arg(over);
}

void FullDisk::mount() {
    const QByteArray where = QFile::encodeName(m_folder);
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=2m,mode=0700") != 0) {
        m_unavailable =
            QStringLiteral("a small disk cannot be mounted here (%1); the file size limit form runs instead")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk() {
    release();
    // A detached unmount succeeds even while a file on the disk is still open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void FullDisk::fill(qint64 room) {
    if (m_kind == DiskKind::SizeLimit) {
        // A write past the limit fails with "File too large" instead of the signal that would end the process.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the first fill() saves the old limit; a second would save the lowered one. The hard
        // limit is untouched, so release() can raise the soft one again.
        if (!m_limited)
            m_oldLimit = limit.rlim_cur;
        limit.rlim_cur = static_cast<rlim_t>(room);
        m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return;
    }
    if (!m_mounted)
        return;
    const int filler = ::open(QFile::encodeName(path(fillerName)).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (filler < 0)
        return;
    static const QByteArray block(64 * 1024, 'f');
    // Halving the block from 64 KB down to one byte uses up the remainder that a larger write no
    // longer fits.
    for (qint64 size = block.size(); size > 0; size /= 2) {
        while (::write(filler, block.constData(), static_cast<size_t>(size)) == size) {
        }
    }
    // Cutting the filler's end makes the room: 2000000 bytes with room 4096 leaves 1995904. A
    // filler no larger than room is emptied.
    const off_t end = ::lseek(filler, 0, SEEK_END);
    ::ftruncate(filler, end > room ? end - room : 0);
    ::close(filler);
}

void FullDisk::release() {
    if (m_limited) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(m_oldLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        m_limited = false;
    }
    if (m_mounted)
        QFile::remove(path(fillerName));
}

} // namespace testsupport
