/*
 * Runs one technician's day on the device against a storage folder that fills up, once for each
 * disk kind the support code supplies. An online session first puts the jobs and configuration on
 * the device; the disk is filled only after logout, so the offline session starts from complete
 * data. Two Saves and a backup must then fail with a message, and the final part frees the space
 * and repeats the time entry. The stages share one driver and workday, so their order matters.
 */
#include "app/shell.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "support/fulldisk.h"
#include "workday.h"

#include "widgets/rowsmodel.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using scenario::Boxes;
using scenario::Workday;
using testsupport::DiskKind;
using testsupport::Driver;

namespace {

// A file that can't be opened gives the same empty array as an empty file, so callers must rule
// out emptiness before comparing two results.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FullDevice : public ::testing::TestWithParam<DiskKind> {};

// A technician's device fills up between two offline sessions: the login still works, a Save and a
// backup say that the device is full and keep nothing short, and once space is freed the work goes on.
TEST_P(FullDevice, TheTechnicianIsToldAndLosesNothing) {
    Driver d;
    d.client().window().resize(1024, 600);
    Workday day(d, false);
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run()) << "online, then offline with the jobs";
    ASSERT_TRUE(day.step(QStringLiteral("openJob"))->run());
    ASSERT_TRUE(day.step(QStringLiteral("accept"))->run()) << "the job's other tabs open once it is accepted";
    // QSignalSpy::wait counts only emissions that arrive while it waits, so the one spy serves
    // both this logout and the later one without being cleared.
    QSignalSpy restarted(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.logoutBtn")) && restarted.wait(5000));

    const QString data = QFileInfo(d.paths().storage).absolutePath();
    testsupport::FullDisk disk(GetParam(), data);
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << disk.unavailable().toStdString();
    const QString config = d.paths().inStorage(QStringLiteral("config.xml"));
    const QByteArray stored = contents(config);
    // Without this floor, a configuration that could not be read would be empty both times and the
    // later comparison would pass on nothing.
    ASSERT_GT(stored.size(), 1000);
    disk.fill();

    Boxes boxes(d);
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    // Rows alone are not enough: the steps below press buttons, so the client must also have
    // finished its work.
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0 && d.idle(); }))
        << "the offline login works on the full disk";
    EXPECT_FALSE(d.visible(QStringLiteral("login_mc")));
    EXPECT_EQ(contents(config), stored) << "the stored configuration is whole";
    d.screenshot(QStringLiteral("full-disk-offline-login"));

    ASSERT_TRUE(day.step(QStringLiteral("openJob"))->run());
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && day.settle());
    // The Time and Parts Saves: each says that the device is full, in the database's words on a real disk.
    for (const char* save : {"timeEntry", "partLine"}) {
        SCOPED_TRACE(save);
        EXPECT_FALSE(day.step(QString::fromLatin1(save))->run()) << "the full disk refuses the Save";
        const QStringList told = boxes.afterFailure();
        // Must be an ASSERT, since last() on an empty list is undefined.
        ASSERT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.last().startsWith(QStringLiteral("An error has occured\n"))) << told.last().toStdString();
        EXPECT_FALSE(told.last().contains(u"savepoint")) << told.last().toStdString();
        // Section 1 onwards drops the heading line: "An error has occured\ndatabase or disk is
        // full" leaves "database or disk is full".
        const QString reason = told.last().section(u'\n', 1);
        EXPECT_FALSE(reason.isEmpty()) << told.last().toStdString();
        // The exact wording is checked for this kind only; the other need only give some reason.
        if (GetParam() == DiskKind::Small) {
            EXPECT_EQ(reason, QStringLiteral("database or disk is full"));
        }
        d.screenshot(QStringLiteral("full-disk-%1-save").arg(QString::fromLatin1(save)));
        ASSERT_TRUE(boxes.acknowledge());
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit stays open with what was typed";
        // Clears the refused edit so that partLine does not start on top of timeEntry's.
        day.dismiss();
    }

    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")) && day.settle());
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Backup")));
    ASSERT_TRUE(d.press(QStringLiteral("confirm_main.confirm_ok")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main_message")); }));
    const QStringList afterBackup = boxes.afterFailure();
    ASSERT_FALSE(afterBackup.isEmpty());
    EXPECT_TRUE(afterBackup.last().startsWith(QStringLiteral("Backup not created: ")))
        << afterBackup.last().toStdString();
    d.screenshot(QStringLiteral("full-disk-backup"));
    ASSERT_TRUE(boxes.acknowledge());
    // A backup folder that was never created also lists as empty, so this holds in either case.
    EXPECT_TRUE(QDir(d.paths().inDocuments(QStringLiteral("backup"))).entryList(QDir::Files).isEmpty())
        << "no empty backup is left";

    disk.release();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.logoutBtn")) && restarted.wait(5000));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0 && d.idle(); }))
        << "once space is freed the offline login still works";
    ASSERT_TRUE(day.step(QStringLiteral("openJob"))->run());
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && day.settle());
    // The same step was refused in the loop above, so its success here shows that the earlier
    // failure left nothing blocking.
    EXPECT_TRUE(day.step(QStringLiteral("timeEntry"))->run()) << "and the time entry is stored";
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDevice, testsupport::bothDisks(), testsupport::diskName);

} // namespace
