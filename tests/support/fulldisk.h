#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The two ways a test fills the disk: a small disk of its own (a 2 MB tmpfs, which needs the right
// to mount), or a limit on the size of the files this process writes, which fails writes the same
// way on any machine. Tests run in both forms, so that one always runs.
enum class DiskKind { Small, SizeLimit };
// The name of a test's form, for INSTANTIATE_TEST_SUITE_P.
std::string diskName(const ::testing::TestParamInfo<DiskKind>& disk);
// Both forms, for INSTANTIATE_TEST_SUITE_P.
inline auto bothDisks() {
    return ::testing::Values(DiskKind::Small, DiskKind::SizeLimit);
}

class FullDisk {
public:
    explicit FullDisk(DiskKind kind);
    // The same over a folder that already holds files (a client's data folder, say): they are kept,
    // now on the small disk.
    FullDisk(DiskKind kind, const QString& over);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Why this form cannot run here; empty when it can.
    const QString& unavailable() const { return m_unavailable; }
    // The folder whose files the test writes: on the small disk, or a plain temporary folder.
    QString folder() const { return m_folder; }
    QString path(const QString& name) const { return m_folder + u'/' + name; }

    // Leaves about room bytes for what follows: fills the small disk up to that, or lets no file of
    // the process grow beyond room bytes.
    void fill(qint64 room = 0);
    // Frees the disk again (or lifts the limit).
    void release();

private:
    DiskKind m_kind;
    void mount();

    QTemporaryDir m_dir;
    QString m_folder;
    QString m_unavailable;
    bool m_mounted = false;
    bool m_limited = false;
    unsigned long long m_oldLimit = 0;
};

} // namespace testsupport
