/*
 * Fills the disk under an open database and checks that a Save reports SQLite's own first error
 * and keeps nothing. The tests run on two kinds of full disk: a small real one, and a SQLite file
 * layer whose writes return SQLITE_FULL while a flag is set. SetUp installs that layer before the
 * database is opened, fill() and release() switch the shortage on and off, and TearDown closes the
 * database before it removes the layer.
 */
#include "dbLayer/sqllitemgr.h"
#include "fixture.h"
#include "records/assignment.h"
#include "records/document.h"
#include "records/equipmentitem.h"
#include "records/partline.h"
#include "records/payment.h"
#include "records/task.h"
#include "records/timeentry.h"
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>

namespace {

// Where the database fills up: a small disk of its own (which needs the right to mount), or a file
// layer under SQLite that answers every write "disk full" once armed, as the system does for a
// write that does not fit. The layer runs anywhere.
enum class Disk { Small, FailingWrites };

namespace layer {

// Shared by all files opened through the layer; fill() and release() set it while the database
// stays open.
std::atomic<bool> full{false};
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;

// SQLite allocates szOsFile bytes for a file and sees just this head. The space behind it belongs
// to the real layer.
struct File {
    sqlite3_file base; // the real file's own structure follows
};
// Adding 1 to a File pointer steps over exactly one File, to where the real structure starts. This
// holds only for files opened by open() below.
sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(file) + 1);
}

int close(sqlite3_file* f) {
    return realOf(f)->pMethods->xClose(realOf(f));
}
int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
}
// The one call that is altered. Reading, locking, syncing and truncating still reach the real
// file, so SQLite can roll back while the disk counts as full.
int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return full ? SQLITE_FULL : realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int sync(sqlite3_file* f, int flags) {
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int lock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int unlock(sqlite3_file* f, int level) {
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int checkReserved(sqlite3_file* f, int* out) {
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int control(sqlite3_file* f, int op, void* arg) {
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int sectorSize(sqlite3_file* f) {
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int characteristics(sqlite3_file* f) {
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}

// Version 1 of the method table: SQLite does not use the later entries, such as shared memory and
// memory mapping, which are therefore null.
const sqlite3_io_methods methods = {
    1,          close,           read,    write,   truncate, sync,    fileSize, lock,   unlock, checkReserved, control,
    sectorSize, characteristics, nullptr, nullptr, nullptr,  nullptr, nullptr,  nullptr};

int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // The real layer gets its own vfs and its own part of the file, never the shim's, since it
    // works on structures of its own.
    const int code = real->xOpen(real, name, realOf(file), flags, outFlags);
    // With null methods SQLite does not call close for the file, which is right after an open that
    // failed.
    file->pMethods = code == SQLITE_OK && realOf(file)->pMethods ? &methods : nullptr;
    return code;
}

// Made the default for the test's own connections; the system's layer is the default again after.
void install() {
    // A null name finds the current default. It must be fetched before the shim takes that place.
    real = sqlite3_vfs_find(nullptr);
    // The copy takes over deleting, access checks, time and the rest from the real layer, so
    // opening is the only function to replace.
    shim = *real;
    // Version 1 tells SQLite to ignore the fields that later versions added to the structure.
    shim.iVersion = 1;
    shim.zName = "failing-writes";
    // Room for both structures: with 8 bytes for File and 120 for the real one, SQLite would
    // allocate 128. Anything less would let the real layer write past the end.
    shim.szOsFile = int(sizeof(File)) + real->szOsFile;
    shim.xOpen = open;
    sqlite3_vfs_register(&shim, 1);
}
// Clearing the flag first keeps a shortage from leaking into the next test that installs the
// layer.
void uninstall() {
    full = false;
    sqlite3_vfs_unregister(&shim);
    sqlite3_vfs_register(real, 1);
}

} // namespace layer

// The device's database on a disk that fills up.
class FullDiskSaves : public ::testing::TestWithParam<Disk> {
protected:
    void SetUp() override {
        // On a machine that cannot provide the disk the test is skipped, not failed.
        if (!disk.unavailable().isEmpty())
            GTEST_SKIP() << disk.unavailable().toStdString();
        if (GetParam() == Disk::FailingWrites)
            layer::install();
        QDir().mkpath(paths.install);
        ASSERT_TRUE(QFile::copy(dbtest::templatePath(), paths.inInstall(QStringLiteral("PDA_DB.db"))));
        auto opened = SqlliteMgr::open(paths, clock);
        ASSERT_TRUE(opened.manager) << opened.error.toStdString();
        db = std::move(opened.manager);
    }
    void TearDown() override {
        // The connection's files were opened through the layer, so it must be closed while the
        // layer is still registered.
        db.reset();
        if (GetParam() == Disk::FailingWrites)
            layer::uninstall();
        disk.release();
    }
    // The room left, in bytes, matters to the small disk alone; the layer refuses writes of any
    // size.
    void fill(qint64 room = 8192) {
        if (GetParam() == Disk::Small)
            disk.fill(room);
        else
            layer::full = true;
    }
    void release() {
        disk.release();
        layer::full = false;
    }

    records::TimeEntry entry(qint64 seq) const {
        records::TimeEntry t;
        t.seq = seq;
        t.key = records::JobKey{{7}, {0}, {0}};
        t.employeeId = QStringLiteral("TECH1");
        // Long enough that the rows soon need new pages: 39 comments of 3000 characters come to
        // 117,000, far more than the 8192 bytes left free.
        t.comment = QString(3000, u'c');
        return t;
    }
    // As a Save does: the screen's write inside the Save's one transaction. The screen tells its own
    // refusal and keeps the edit; the Save's end must still say what the database first said.
    db::Status saveTimes() {
        return db->runner().write([&] {
            // Runs from -1 down to -39, which makes 39 rows.
            for (qint64 seq = -1; seq > -40; --seq) {
                if (!db->timeEntries().TimeInsert(entry(seq)).ok())
                    return;
            }
        });
    }

    // The failing layer works on an ordinary folder.
    testsupport::FullDisk disk{GetParam() == Disk::Small ? testsupport::DiskKind::Small
                                                         : testsupport::DiskKind::SizeLimit};
    // Built from disk, so it must be declared after it: members are initialised in order of
    // declaration. The database comes last and is thus destroyed first.
    platform::Paths paths = platform::Paths::under(disk.folder());
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 45))};
    std::unique_ptr<SqlliteMgr> db;
};

TEST_P(FullDiskSaves, ASaveTellsTheDatabasesFirstErrorAndStoresNothing) {
    const QString before = db->getData1(QStringLiteral("select count(*) from Time"));
    fill();
    const db::Status status = saveTimes();
    // Space is freed before the checks, so that the count below runs on a working disk.
    release();
    ASSERT_FALSE(status.ok()) << "the full disk refused the Save";
    // Undoing the Save may run into errors of its own; such a message must not take the place of
    // the first one.
    EXPECT_FALSE(status.error.contains(u"savepoint")) << status.error.toStdString();
    EXPECT_EQ(status.error, QStringLiteral("database or disk is full"));
    EXPECT_EQ(db->getData1(QStringLiteral("select count(*) from Time")), before) << "nothing of the Save is kept";

    EXPECT_TRUE(saveTimes().ok()) << "once space is freed the same Save goes through";
    // 39 is the number of rows that saveTimes() inserts; rows left over from the refused Save
    // would raise the total.
    EXPECT_EQ(db->getData1(QStringLiteral("select count(*) from Time")).toInt(), before.toInt() + 39);
}

// Every kind of record an offline Save writes: on a full disk each Save says what the database said.
TEST_P(FullDiskSaves, EveryOfflineSaveTellsTheFullDisk) {
    using Write = std::function<db::Status(SqlliteMgr&)>;
    // Large enough that a single record of each kind cannot fit into space already free in the
    // file.
    const QString text(3000, u't');
    const QList<std::pair<const char*, Write>> saves = {
        {"time entry", [&](SqlliteMgr& d) { return d.timeEntries().TimeInsert(entry(-1)); }},
        {"part line",
         [&](SqlliteMgr& d) {
             records::PartLine line;
             line.seq = -1;
             line.description = text;
             return d.partLines().SevDetlInsert(line);
         }},
        {"equipment item",
         [&](SqlliteMgr& d) {
             records::EquipmentItem item;
             item.seq = -1;
             item.description = text;
             return d.equipment().EquipmentInsert(item);
         }},
        {"assignment",
         [&](SqlliteMgr& d) {
             records::Assignment assignment;
             assignment.seq = -1;
             assignment.asgby = text;
             return d.assignments().AssignmentInsert(assignment);
         }},
        {"task",
         [&](SqlliteMgr& d) {
             records::Task task;
             task.seq = -1;
             task.comments = text;
             return d.tasks().TaskInsert(task);
         }},
        {"payment",
         [&](SqlliteMgr& d) {
             records::Payment payment;
             payment.details = text;
             return d.payments().PaymentInsert(payment);
         }},
        {"signature",
         [&](SqlliteMgr& d) { return d.signatures().saveSignature(7, QStringLiteral("SERVCARD"), text, text); }},
        {"photo",
         [&](SqlliteMgr& d) {
             records::JobDocument photo;
             photo.seq = -1;
             photo.content = text;
             photo.fileName = QStringLiteral("7_photo.jpg");
             return d.documents().insertDocument(photo);
         }},
    };
    for (const auto& [name, write] : saves) {
        // No room at all, since one record is much smaller than the 39 rows of the other test.
        fill(0);
        bool refusedInside = false;
        // The refusal is noted but not passed on, as a screen does that shows its own message. The
        // outer status must still carry the database's error.
        const db::Status status = db->runner().write([&] { refusedInside = !write(*db).ok(); });
        release();
        EXPECT_TRUE(refusedInside) << name;
        EXPECT_EQ(status.error, QStringLiteral("database or disk is full")) << name;
    }
}

// Becomes part of the test's name, which GoogleTest limits to letters, digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<Disk>& disk) {
    return disk.param == Disk::Small ? "SmallDisk" : "FailingWrites";
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskSaves, ::testing::Values(Disk::Small, Disk::FailingWrites), nameOf);

} // namespace
