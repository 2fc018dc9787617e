/*
 * Runs the quick time screen against the demo server and checks the server's tables with SQL. A
 * press sets the clock, clicks, waits for saveEnded and loads the job again, so what a good press
 * leaves on the page has been read back from the server. Scripted behaviour for AddQuickTime then
 * covers the answers that go wrong: lost after the write, lost before it, and a refusal with a
 * text. The tests hold the screen to sending nothing twice by itself and to ending up with neither
 * a doubled nor a missing entry.
 */
#include "onlinefixture.h"
#include "timematerials/quicktimepage.h"
#include "timematerials/quicktimescreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using timematerials::QuickTimePage;
using timematerials::QuickTimeScreen;

namespace {

// The QuickTime tab logged in on the demo server, on a job whose customer pays the standard rates.
struct QuickOnline : tmtest::Online {
    QuickTimePage* page = new QuickTimePage(&window);
    std::unique_ptr<QuickTimeScreen> screen;
    qlonglong job = 0;
    int commenced = 0;
    int reloads = 0;

    void SetUp() override {
        tmtest::Online::SetUp();
        // Takes the lowest job id whose customer has no row in CustPriceX, since special prices
        // would upset the expected rates. If no job is found the conversion gives 0 and the
        // assertion below stops the test.
        job = value(QStringLiteral("SELECT min(ServCardID) AS id FROM ServCard WHERE CustomerID NOT IN "
                                   "(SELECT customerid FROM CustPriceX)"))
                  .toLongLong();
        ASSERT_GT(job, 0);
        timematerials::QuickTimeContext c;
        c.confirm = confirm;
        c.dispatch = &dispatch;
        c.customerId = [] { return QStringLiteral("C1001"); };
        // The placeholder stands for a job without a work date, so the first start commences it;
        // the real date afterwards keeps the count at 1.
        c.workDate = [this] { return commenced ? QStringLiteral("05-Mar-2024") : QStringLiteral("Select Date"); };
        // Only counts the screen's requests. The reading itself is done by press, once the answer
        // is in.
        c.reloadJob = [this] { ++reloads; };
        c.commence = [this] { ++commenced; };
        screen = std::make_unique<QuickTimeScreen>(*page, services, c);
        reload();
    }
    void reload() { screen->setPackage(package(job), {}); }

    // Presses a button at a time of day and waits for the save's answer; then the job is read again.
    bool press(QPushButton* button, int hour, int minute) {
        clock.set(QDateTime(QDate(2024, 3, 5), QTime(hour, minute)));
        // The spy listens from before the click, and wait runs the event loop for up to 10
        // seconds. Without an answer press returns false and skips the reload, so a timeout and a
        // failed save look alike to the caller.
        QSignalSpy saved(screen.get(), &QuickTimeScreen::saveEnded);
        button->click();
        if (!saved.wait(10000))
            return false;
        // Runs after a failed save too, so pressed times that a test still finds on the page have
        // outlived a newly loaded package.
        reload();
        return saved.first().first().toBool();
    }

    QuickTimePage::Leg& leg(int i) { return page->legs[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(QuickOnline, AVisitFromTravelToTravelBecomesThreeTimeEntries) {
    ASSERT_TRUE(press(leg(0).startButton, 8, 10));
    EXPECT_EQ(commenced, 1) << "the first quick time of a job not commenced commences it";
    EXPECT_EQ(leg(0).start->text(), u"08:10") << "the running timer comes back";
    ASSERT_TRUE(press(leg(1).startButton, 8, 40));
    EXPECT_TRUE(leg(0).start->text().isEmpty()) << "a finished leg is an entry now";
    EXPECT_EQ(leg(1).start->text(), u"08:40");
    ASSERT_TRUE(press(leg(2).startButton, 10, 10));
    // No later leg follows to close this one, so it needs a finish press of its own. Four presses
    // give three entries.
    ASSERT_TRUE(press(leg(2).finishButton, 10, 55));
    EXPECT_EQ(commenced, 1);

    const core::Rows entries =
        query(QStringLiteral("SELECT Start, Finish, Hours, Rate, Total, Type FROM Time WHERE Servcardid = %1 AND "
                             "Employeeid = 'SUPER1' ORDER BY Start")
                  .arg(job));
    ASSERT_EQ(entries.size(), 3);
    // By hand: 30 minutes of travel at 65.00, 90 on site at 95.00, 45 back at 65.00.
    const struct {
        const char* start;
        const char* finish;
        double hours;
        double rate;
        double total;
        const char* type;
    } expected[] = {{"08:10", "08:40", 0.5, 65, 32.5, "TRAVEL"},
                    {"08:40", "10:10", 1.5, 95, 142.5, "NORMAL"},
                    {"10:10", "10:55", 0.75, 65, 48.75, "TRAVEL"}};
    // The query sorts by Start, so row i belongs to leg i. The figures are compared as numbers,
    // which leaves their text format open.
    for (int i = 0; i < 3; ++i) {
        const core::Row& e = entries[i];
        EXPECT_EQ(e.value(u"Start"), QString::fromLatin1(expected[i].start));
        EXPECT_EQ(e.value(u"Finish"), QString::fromLatin1(expected[i].finish));
        EXPECT_DOUBLE_EQ(e.value(u"Hours").toDouble(), expected[i].hours);
        EXPECT_DOUBLE_EQ(e.value(u"Rate").toDouble(), expected[i].rate);
        EXPECT_DOUBLE_EQ(e.value(u"Total").toDouble(), expected[i].total);
        EXPECT_EQ(e.value(u"Type"), QString::fromLatin1(expected[i].type));
    }
    // Running timers live in EMPTIMER, and none may stay behind once the last leg is finished.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) AS n FROM EMPTIMER WHERE servcardid = %1").arg(job)), u"0");
}

TEST_F(QuickOnline, ASaveWhoseAnswerIsLostLeavesOneEntry) {
    const QString entries =
        QStringLiteral("SELECT count(*) AS n FROM Time WHERE Servcardid = %1 AND Employeeid = 'SUPER1'").arg(job);
    const QString finishes =
        QStringLiteral("SELECT group_concat(Finish) AS f FROM Time WHERE Servcardid = %1 AND Employeeid = 'SUPER1'")
            .arg(job);

    // Written, and the answer lost on its way back: the job read again shows the entry, and the
    // technician's next Finish has no start left to finish.
    ASSERT_TRUE(press(leg(1).startButton, 9, 0));
    // The start above has already been answered, so the scripted loss meets the finish.
    testsupport::DemoBehaviour after;
    after.drop = testsupport::DemoBehaviour::Drop::After;
    ASSERT_TRUE(server.script(QStringLiteral("AddQuickTime"), after));
    // Only the screen's own requests raise this counter, so the reload inside press does not
    // disturb the difference checked below.
    const int readsBefore = reloads;
    EXPECT_FALSE(press(leg(1).finishButton, 9, 45));
    EXPECT_EQ(reloads, readsBefore + 1) << "the job is read again before another press";
    // One call for the start and one for the finish; a repeat would make three.
    EXPECT_EQ(server.calls(QStringLiteral("AddQuickTime")).size(), 2) << "not sent again by itself";
    EXPECT_TRUE(leg(1).start->text().isEmpty());
    // A plain click with its own spy, because press would sit out its full 10 seconds when nothing
    // is sent. The unchanged call count confirms the silence.
    QSignalSpy again(screen.get(), &QuickTimeScreen::saveEnded);
    leg(1).finishButton->click();
    EXPECT_FALSE(again.wait(1000)) << "no start is left to finish";
    EXPECT_EQ(server.calls(QStringLiteral("AddQuickTime")).size(), 2);
    EXPECT_EQ(value(entries), u"1");

    // Lost before it was written: the pressed times come back in edit mode, and the next Save
    // writes them once.
    ASSERT_TRUE(press(leg(1).startButton, 10, 0));
    testsupport::DemoBehaviour before;
    before.drop = testsupport::DemoBehaviour::Drop::Before;
    ASSERT_TRUE(server.script(QStringLiteral("AddQuickTime"), before));
    // Reset so that the check below sees only the edit requests of this press.
    edits = 0;
    EXPECT_FALSE(press(leg(1).finishButton, 10, 30));
    EXPECT_EQ(leg(1).start->text(), u"10:00");
    EXPECT_EQ(leg(1).finish->text(), u"10:30");
    EXPECT_GT(edits, 0) << "edit mode, for the next Save";
    EXPECT_EQ(value(entries), u"1");
    QSignalSpy saved(screen.get(), &QuickTimeScreen::saveEnded);
    // Sends the times standing on the page. The count goes from 1 to 2, and the finishes 09:45 and
    // 10:30 show that neither leg was written twice.
    screen->save();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_TRUE(saved.first().first().toBool());
    EXPECT_EQ(value(entries), u"2");
    EXPECT_EQ(value(finishes), u"09:45,10:30");
}

TEST_F(QuickOnline, ARefusedSaveShowsTheServersWordsInTheConfirmBoxAndEditsAgain) {
    testsupport::DemoBehaviour refuse;
    // The answer carries its flag before the comma and the words for the user after it; only the
    // words may reach the box.
    refuse.answer = QStringLiteral("false,The job is closed");
    ASSERT_TRUE(server.script(QStringLiteral("AddQuickTime"), refuse));
    edits = 0;
    EXPECT_FALSE(press(leg(1).startButton, 9, 0));
    EXPECT_EQ(confirm->text(), u"The job is closed");
    // A refusal is a clear answer, so the screen asks for no new reading, unlike after a lost one.
    EXPECT_EQ(reloads, 0);
    EXPECT_GT(edits, 0) << "edit mode again";
}
