/*
 * Exercises the Work Performed tab in two settings. WorkTab catches each save in memory and lets
 * the test decide when and how it is answered, while WorkOffline saves through the header's
 * Dispatch into a local database. In both, a package is loaded into the screen, the page's widgets
 * are changed as a user would, and the test looks at what was sent or stored and what the page
 * shows afterwards. Text and commence time must survive a refused save and a reload of the same
 * job.
 */
#include "core/myglobal.h"
#include "dbLayer/fixture.h"
#include "editing/dispatch.h"
#include "editing/editmode.h"
#include "screenfixture.h"
#include "timematerials/workperformedpage.h"
#include "timematerials/workperformedscreen.h"
#include "widgets/datefield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using timematerials::WorkPerformedPage;
using timematerials::WorkPerformedScreen;

namespace {

struct WorkTab : ::testing::Test, tmtest::Screens {
    // Base classes are built before members, so window already exists when the page is made its
    // child.
    WorkPerformedPage* page = new WorkPerformedPage(&window);
    std::unique_ptr<WorkPerformedScreen> screen;
    // One entry per Save that got as far as sending, in order, so the index tells which Save is
    // meant.
    QList<remote::FieldList> sent;
    std::function<void(bool)> answer; // tells the screen whether the last Save was stored
    jobrecord::JobPackage shared;     // the record view's package

    void SetUp() override {
        core::MyGlobal::myUserName = QStringLiteral("TECH1");
        timematerials::WorkPerformedContext c;
        // The fields are gathered at once, but done is only kept: a Save stays unanswered until
        // the test calls answer. Each further Save replaces the one before.
        c.sendWork = [this](std::function<remote::FieldList()> fields, std::function<void(bool)> done) {
            sent << fields();
            answer = std::move(done);
        };
        // The return type is spelled out because a lambda otherwise returns a copy, and the
        // reference handed on would then point at a temporary.
        c.package = [this]() -> const jobrecord::JobPackage& { return shared; };
        // Writes into the same package the screen reads through c.package, so a stored text
        // becomes visible there.
        c.keepJobRow = [this](const core::Rows& rows) { shared.slot(jobrecord::JobPackage::JobRow) = rows; };
        screen = std::make_unique<WorkPerformedScreen>(*page, services, c);
    }
    // The user name is static and would otherwise carry over into the tests that follow.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // Calling this twice with the default job stands for a reload of the same record; another
    // number stands for opening a different job.
    void load(core::Row row, qint64 job = 10412) {
        jobrecord::JobPackage package;
        package.key = {records::JobId{job}, {}, {}};
        package.slot(jobrecord::JobPackage::JobRow) = {std::move(row)};
        // Updated before the screen is told, so that both hold the same row by the time it looks.
        shared = package;
        screen->setPackage(package);
    }
    // A QPlainTextEdit gets its mouse events on the viewport, so a click sent to the widget itself
    // would not count as one on the text.
    void clickText() { QTest::mouseClick(page->workPTextArea->viewport(), Qt::LeftButton); }
};

// The tab offline on job 120, saved by the header's Save.
struct WorkOffline : dbtest::DbTest, tmtest::Screens {
    WorkPerformedPage* page = new WorkPerformedPage(&window);
    std::unique_ptr<WorkPerformedScreen> screen;
    // Declared before save, which is built on it; members are destroyed in reverse order, so edit
    // outlives the Dispatch.
    editing::EditMode edit{{}, {}};
    std::unique_ptr<editing::Dispatch> save;
    QStringList messages;
    int reloads = 0;

    void SetUp() override {
        dbtest::DbTest::SetUp();
        database = m_db.get();
        session.deploymentType = QStringLiteral("Device");
        // The stored row and the package set below both say Old, so the page and the database
        // agree at the start.
        put(QStringLiteral("ServCard"), {{QStringLiteral("ServCardID"), "120"}, {QStringLiteral("Workperf"), "Old"}});
        timematerials::WorkPerformedContext c;
        // Reloads are counted, not carried out, so a test sees whether one was asked for while the
        // typed text stays put.
        c.reloadJob = [this] { ++reloads; };
        screen = std::make_unique<WorkPerformedScreen>(*page, services, c);
        editing::Dispatch::Hooks h;
        h.place = [] { return editing::Dispatch::Place{false, editing::Module::Jobs, {}, {}}; };
        // Being offline sends the Save to the local database given by the next hook.
        h.online = [] { return false; };
        h.db = [this] { return &db(); };
        h.tab = [this](const QString&) { return screen.get(); };
        h.message = [this](const QString& text) { messages << text; };
        save = std::make_unique<editing::Dispatch>(edit, h);
        jobrecord::JobPackage package;
        package.online = false;
        package.key = {records::JobId{120}, {}, {}};
        package.slot(jobrecord::JobPackage::JobRow) = {tmtest::row({{"workperf", "Old"}})};
        screen->setPackage(package);
    }
    QString stored() {
        // No WHERE is needed, as SetUp puts in a single job. Without a row the result is an empty
        // text.
        return db().getData(QStringLiteral("select Workperf from ServCard")).value(0).value(u"Workperf");
    }
};

} // namespace

TEST_F(WorkOffline, ARefusedSaveKeepsTheTypedTextInEditMode) {
    edit.enter();
    page->workPTextArea->setPlainText(QStringLiteral("Replaced the pump"));
    // The trigger makes SQLite abort each update of the job with this text, which has to turn up
    // in the message to the user.
    exec(
        QStringLiteral("create trigger refused before update on ServCard begin select raise(abort, 'Disk full'); end"));
    save->save();
    EXPECT_EQ(messages, QStringList{u"An error has occured\nDisk full"_qs});
    EXPECT_TRUE(edit.editing());
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"Replaced the pump");
    EXPECT_EQ(reloads, 0) << "the stored text is not read back over the typed one";
    EXPECT_EQ(stored(), u"Old");

    exec(QStringLiteral("drop trigger refused"));
    // Nothing is typed again: the text kept from the refused Save is what gets stored now.
    save->save();
    EXPECT_FALSE(edit.editing());
    EXPECT_EQ(stored(), u"Replaced the pump");
    EXPECT_EQ(reloads, 1);
}

TEST_F(WorkOffline, TheHeadersSaveRefusesACommenceDateTypedInPart) {
    // The stored row gets a commencement too, so the last check can tell a refused Save from one
    // that blanked the time.
    exec(QStringLiteral("update ServCard set Commenced = 'true', Commtime = '2024-03-07T14:05:00'"));
    jobrecord::JobPackage package;
    package.online = false;
    package.key = {records::JobId{120}, {}, {}};
    package.slot(jobrecord::JobPackage::JobRow) = {
        tmtest::row({{"commenced", "true"}, {"commtime", "2024-03-07T14:05:00"}, {"workperf", "Old"}})};
    // The package from SetUp has no commence fields, so the screen is given one that matches the
    // changed row.
    screen->setPackage(package);
    edit.enter();
    // The year is missing, so this cannot be read as a date.
    page->dateTxt->setText(QStringLiteral("12-05"));
    save->save();
    EXPECT_EQ(message->text(), u"Please enter valid date");
    EXPECT_TRUE(edit.editing());
    EXPECT_EQ(page->dateTxt->text(), u"12-05");
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(db().getData(QStringLiteral("select Commtime from ServCard")).value(0).value(u"Commtime"),
              u"2024-03-07T14:05:00")
        << "the stored commencement is not wiped";
}

TEST_F(WorkTab, CommencedTimesShowAndSaveAsTheyWere) {
    // A tick needs only the flag, in either letter case or as 1. An empty or unreadable time
    // leaves the date blank and the hour and minute at index 0, and a false flag hides even a
    // valid time. The minute index is not the minute: 05 sits at 9, while the hour 14 does sit at
    // 14.
    struct Case {
        const char* commenced;
        const char* commtime;
        bool ticked;
        const char* date;
        int hour;
        int minute;
    } cases[] = {
        {"TRUE", "2024-03-07T14:05:00", true, "07-Mar-2024", 14, 9},
        {"1", "2024-03-07T14:05:00", true, "07-Mar-2024", 14, 9}, // as an acceptance on the device stores it
        {"true", "", true, "", 0, 0},
        {"true", "soon", true, "", 0, 0},
        {"false", "2024-03-07T14:05:00", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        load(tmtest::row({{"commenced", c.commenced}, {"commtime", c.commtime}, {"workperf", "Fan replaced"}}));
        SCOPED_TRACE(std::string(c.commenced) + " " + c.commtime);
        EXPECT_EQ(page->commenced->isChecked(), c.ticked);
        EXPECT_EQ(page->dateTxt->text(), QString::fromLatin1(c.date)) << "no date shows Select Date";
        EXPECT_EQ(page->hour->currentIndex(), c.hour);
        EXPECT_EQ(page->minute->currentIndex(), c.minute);
    }

    load(tmtest::row({{"commenced", "true"}, {"commtime", "2024-03-07T14:05:00"}, {"workperf", "Fan replaced"}}));
    // Unticking clears the date on the page but not the time loaded with the job, so ticking again
    // brings that back and does not take the clock's.
    page->commenced->click();
    EXPECT_EQ(page->dateTxt->text(), QString());
    page->commenced->click();
    EXPECT_EQ(page->dateTxt->text(), u"07-Mar-2024") << "the stored commence comes back";
    screen->save();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(u"Commenced"), u"true");
    EXPECT_EQ(sent[0].value(u"Commtime"), u"2024-03-07T14:05:00");
    EXPECT_EQ(sent[0].value(u"workperf"), u"Fan replaced");
}

TEST_F(WorkTab, TickingWithoutATimeTakesNowAndTheSaveIsRemembered) {
    load(tmtest::row({{"commenced", "false"}}));
    // Set before the click, because ticking a job without a stored time reads the clock.
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 5)));
    page->commenced->click();
    EXPECT_EQ(page->dateTxt->text(), u"05-Mar-2024");
    EXPECT_EQ(page->minute->currentText(), u"05");
    EXPECT_EQ(page->minute->currentIndex(), 9);
    screen->save();
    // Date, hour and minute are put together again in the server's form, with the seconds at 00.
    EXPECT_EQ(sent.value(0).value(u"Commtime"), u"2024-03-05T09:05:00");

    // The reload after the save shows what was saved, until another job opens.
    load(tmtest::row({{"commenced", "false"}}));
    EXPECT_TRUE(page->commenced->isChecked());
    EXPECT_EQ(page->minute->currentText(), u"05");

    // A quarter chosen stays that quarter across the reload, and the next save sends it again.
    page->minute->setCurrentIndex(2);
    screen->save();
    load(tmtest::row({{"commenced", "false"}}));
    EXPECT_EQ(page->minute->currentIndex(), 2);
    screen->save();
    // Index 2 is the third Save. The first sent 09:05, and this one follows a reload whose row
    // still said the job had not commenced.
    EXPECT_EQ(sent.value(2).value(u"Commtime"), u"2024-03-05T09:30:00");

    // A different job number drops the remembered time, so the row's own false counts again.
    load(tmtest::row({{"commenced", "false"}}), 10413);
    EXPECT_FALSE(page->commenced->isChecked());
    screen->save();
    EXPECT_EQ(sent.value(3).value(u"Commtime"), QString()) << "Select Date sends no time";
}

// A Save the server stored is what the tab shows when it is opened again, and what the record's package
// holds for the other tabs; a Save that did not go through changes neither.
TEST_F(WorkTab, TheTabShownAgainShowsWhatWasLastStored) {
    load(tmtest::row({{"workperf", "As the job opened"}}));
    page->workPTextArea->setPlainText(QStringLiteral("A"));
    screen->save();
    // Calling an empty std::function throws, so the test stops here if the Save never reached
    // sendWork.
    ASSERT_TRUE(answer);
    answer(true);
    EXPECT_EQ(shared.jobRow().value(u"workperf"), u"A");
    // Cleared so that the text seen after open() must have been put back by it.
    page->workPTextArea->clear();
    screen->open();
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"A");

    page->workPTextArea->setPlainText(QStringLiteral("A + B"));
    screen->save();
    // The refused text is not remembered, so opening the tab goes back to A, the last one stored.
    answer(false);
    screen->open();
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"A");

    // The server's own text, read back after a save, is kept as it stands.
    screen->showWorkPerformed(QStringLiteral("A + C"));
    screen->open();
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"A + C");
    EXPECT_EQ(shared.jobRow().value(u"workperf"), u"A + C");
}

TEST_F(WorkTab, ACommenceDateTypedInPartOrWronglyIsRefusedAndNothingSent) {
    // The first lacks its year, the second has a year of three digits, and the third is complete
    // but names a day that does not exist.
    for (const char* typed : {"12-05", "05-Mar-202", "31-Feb-2024"}) {
        load(tmtest::row({{"commenced", "true"}, {"commtime", "2024-03-07T14:05:00"}}));
        page->dateTxt->setText(QString::fromLatin1(typed));
        // Empties the message, so one left by the case before cannot pass for this one's.
        message->ask({});
        screen->save();
        EXPECT_EQ(message->text(), u"Please enter valid date") << typed;
    }
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(edits, 3) << "the edit stays open";
}

TEST_F(WorkTab, OneStampAnEditAndPhrasesOnItsLine) {
    session.config.Stamp_Workperf_config = QStringLiteral("TRUE");
    session.config.DateStamp_config = QStringLiteral("true");
    session.config.TimeStamp_config = QStringLiteral("true");
    session.config.UStamp_config = QStringLiteral("true");
    // The job's code is fix in lower case and the script is FIX, so the match has to ignore case.
    session.Scripts_LogIn_XML = {tmtest::row({{"script", "FIX"}, {"scriptmemo", "Replaced part"}})};
    load(tmtest::row({{"workperf", "Arrived"}, {"servicecod", "fix"}}));
    EXPECT_EQ(page->wperformed->currentText(), u"FIX") << "the job's service code chooses its phrase";
    clickText();
    // The second click must add nothing, as the stamp is given once per edit. Its time is not
    // padded: 9:05 is written 9:5.
    clickText();
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"Arrived\n05-Mar-2024 9:5 TECH1 ");
    tmtest::Screens::choose(page->wperformed, QStringLiteral("Replaced part"));
    // The second phrase goes straight after the first on the stamp's line, and the line break
    // stays at the end of both.
    tmtest::Screens::choose(page->wperformed, QStringLiteral("Replaced part"));
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"Arrived\n05-Mar-2024 9:5 TECH1 Replaced partReplaced part\n");
    EXPECT_TRUE(screen->work());
}

TEST_F(WorkTab, AppendedNotesOfflineShowTheDevicesTextBesideTheServers) {
    session.config.AppendToWorkPerformed_config = QStringLiteral("True");
    session.deploymentType = QStringLiteral("Device");
    jobrecord::JobPackage package;
    package.online = false;
    package.slot(jobrecord::JobPackage::JobRow) = {tmtest::row({{"workperf", "Server"}, {"workperf1", "Device"}})};
    shared = package;
    screen->setPackage(package);
    EXPECT_EQ(page->workPTextArea->toPlainText(), u"Device");
    // The second box joins the two texts, the server's first, then a space, a line break and the
    // device's. The first box holds the device's text alone.
    EXPECT_EQ(page->workPTextArea1->toPlainText(), u"Server \nDevice");
    // The button swaps the boxes, showing the joined text in place of the device's own.
    page->All_work->click();
    EXPECT_FALSE(page->workPTextArea1->isHidden());
    EXPECT_TRUE(page->workPTextArea->isHidden());
}
