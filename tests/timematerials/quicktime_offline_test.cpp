/*
 * Presses the quick time buttons against the fixture's local database and checks both what the
 * page shows and which rows land in the Time table. A press sets the manual clock and clicks; the
 * context's reloadJob then reads the stored legs back into the package, so after a good save the
 * page shows what the database holds. The second test uses SQL triggers to refuse inserts, first
 * into QuickTime and then into Time, and checks that the pressed times outlive the failure until a
 * later save.
 */
#include "dbLayer/fixture.h"
#include "dbLayer/quicktimes.h"
#include "screenfixture.h"
#include "timematerials/quicktimepage.h"
#include "timematerials/quicktimescreen.h"

#include <QLineEdit>
#include <QPushButton>

using timematerials::QuickTimePage;
using timematerials::QuickTimeScreen;

namespace {

// The QuickTime tab offline on job 120, travel at 60 an hour and on site at 90.
struct QuickOffline : dbtest::DbTest, tmtest::Screens {
    QuickTimePage* page = new QuickTimePage(&window);
    std::unique_ptr<QuickTimeScreen> screen;
    jobrecord::JobPackage package;
    int commenced = 0;

    // The database pointer and the deployment type are set before the screen is built, and the two
    // rates are stored before the first press, because a finished leg is priced from them.
    void SetUp() override {
        dbtest::DbTest::SetUp();
        database = m_db.get();
        session.deploymentType = QStringLiteral("Device");
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Labour Type"},
                                     {QStringLiteral("CodeID"), "TRAVEL"},
                                     {QStringLiteral("codeval"), "60"}});
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Labour Type"},
                                     {QStringLiteral("CodeID"), "NORMAL"},
                                     {QStringLiteral("codeval"), "90"}});
        package.online = false;
        package.key = {records::JobId{120}, {}, {}};
        package.slot(jobrecord::JobPackage::JobRow) = {tmtest::row({{"deflabtype", "NORMAL"}})};
        timematerials::QuickTimeContext c;
        c.confirm = confirm;
        c.dispatch = &dispatch;
        c.customerId = [] { return QStringLiteral("C1"); };
        // Empty until commence has run, which marks the job as not commenced. From then on it
        // gives a date, so later good saves leave the counter at 1.
        c.workDate = [this] { return commenced ? QStringLiteral("05-Mar-2024") : QString(); };
        c.commence = [this] { ++commenced; };
        c.reloadJob = [this] { reload(); };
        screen = std::make_unique<QuickTimeScreen>(*page, services, c);
        reload();
    }
    // Replaces the legs in the package with the ones stored for job 120. SetUp calls it for the
    // empty first state, and the screen reaches it through reloadJob.
    void reload() {
        package.offQuickEntry = db().quickTimes().QuickTimeRetrieve(records::JobId{120});
        screen->setPackage(package, {});
    }
    // The clock is set before the click because the screen takes the pressed time from it. Offline
    // the tests check the outcome right after the click, without waiting for a signal.
    void press(QPushButton* button, int hour, int minute) {
        clock.set(QDateTime(QDate(2024, 3, 5), QTime(hour, minute)));
        button->click();
    }
    QuickTimePage::Leg& leg(int i) { return page->legs[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(QuickOffline, FinishedLegsAreEntriesAndTheRunningOneComesBack) {
    here = {-31.95, 115.86};
    press(leg(0).startButton, 8, 0);
    EXPECT_EQ(commenced, 1);
    EXPECT_EQ(leg(0).start->text(), u"08:00") << "read back from the device's row";
    // The device moves between the presses so that the two latitudes of the entry can be told
    // apart.
    here = {-32.0, 115.9};
    // This start also finishes leg 0 at 08:30: 30 minutes are 00.50 hours, and 0.5 x 60 gives the
    // total 30.
    press(leg(1).startButton, 8, 30);
    EXPECT_TRUE(leg(0).start->text().isEmpty());
    EXPECT_EQ(leg(1).start->text(), u"08:30");
    EXPECT_EQ(commenced, 1);

    const core::Rows entries = db().getData(QStringLiteral("select * from Time"));
    ASSERT_EQ(entries.size(), 1);
    const core::Row& e = entries[0];
    EXPECT_EQ(e.value(u"start") + u'-' + e.value(u"finish"), u"08:00-08:30");
    EXPECT_EQ(e.value(u"hours"), u"00.50");
    EXPECT_EQ(e.value(u"rate"), u"60");
    EXPECT_EQ(e.value(u"total"), u"30");
    EXPECT_EQ(e.value(u"type"), u"TRAVEL");
    EXPECT_EQ(e.value(u"lat_s") + u' ' + e.value(u"lat_e"), u"-31.95 -32") << "started there, finished here";

    // On site, 08:30 to 10:15 at 90: 1.75 hours, 157.50.
    press(leg(2).startButton, 10, 15);
    // In descending order of seq the on-site entry, though written second, is expected at index 1,
    // so a later offline entry has the lower seq.
    const core::Rows both = db().getData(QStringLiteral("select * from Time order by seq desc"));
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[1].value(u"hours"), u"01.75");
    EXPECT_EQ(both[1].value(u"total"), u"157.5");
    EXPECT_EQ(leg(2).start->text(), u"10:15");
}

TEST_F(QuickOffline, ARefusedWriteKeepsThePressedTimesForTheNextSave) {
    QList<bool> ended;
    QObject::connect(screen.get(), &QuickTimeScreen::saveEnded, [&](bool saved) { ended.append(saved); });
    // The trigger makes SQLite abort inserts into one table with a known text. Its name is fixed,
    // so it has to be dropped before the next refusal can be created.
    auto refuse = [this](const char* table) {
        exec(QStringLiteral("create trigger refused before insert on %1 begin select raise(abort, 'Disk full'); end")
                 .arg(QString::fromLatin1(table)));
    };

    // The running timer is refused: the start stays shown, the edit is open, and the job is not commenced.
    refuse("QuickTime");
    press(leg(0).startButton, 8, 0);
    EXPECT_EQ(message->text(), u"An error has occured\nDisk full");
    EXPECT_EQ(leg(0).start->text(), u"08:00");
    EXPECT_EQ(edits, 1) << "back in edit mode";
    EXPECT_EQ(commenced, 0);
    EXPECT_EQ(ended, QList<bool>{false});
    exec(QStringLiteral("drop trigger refused"));

    // The time entry of the finish is refused: start and finish stay for the next Save, no entry is made.
    refuse("Time");
    // The start was never stored, so the finish works with the 08:00 still standing on the page.
    press(leg(0).finishButton, 8, 30);
    EXPECT_EQ(leg(0).start->text() + u'-' + leg(0).finish->text(), u"08:00-08:30");
    EXPECT_TRUE(db().getData(QStringLiteral("select * from Time")).isEmpty());
    EXPECT_EQ(commenced, 0);
    exec(QStringLiteral("drop trigger refused"));

    // The next Save records the leg as it was pressed.
    screen->save();
    const core::Rows entries = db().getData(QStringLiteral("select start, finish from Time"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].value(u"start") + u'-' + entries[0].value(u"finish"), u"08:00-08:30");
    EXPECT_EQ(commenced, 1);
    // One answer per attempt: the refused start, the refused finish, then the save that went
    // through.
    EXPECT_EQ(ended, (QList<bool>{false, false, true}));
}
