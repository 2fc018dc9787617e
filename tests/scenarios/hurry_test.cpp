#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "frame/headerbar.h"
#include "support/driver.h"
#include "workday.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::Driver;

namespace {

// A technician in a hurry on the day's job, online or offline.
struct Hurry : ::testing::TestWithParam<bool> {
    Driver d;
    Workday day{d, GetParam()};

    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        for (const char* step : {"logIn", "openJob", "accept"})
            ASSERT_TRUE(day.step(QString::fromLatin1(step))->run()) << step;
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    bool online() const { return GetParam(); }
    // Rows of the day's job in a table, on the server online and on the device offline.
    int count(const char* table, const char* jobColumn) {
        const QString sql = QStringLiteral("select count(*) from %1 where %2 = %3")
                                .arg(QString::fromLatin1(table), QString::fromLatin1(jobColumn), dayJob);
        if (online())
            return day.onServer(sql).toInt();
        return d.shell().sqlLiteObj()->getData(sql).value(0).valueAt(0).toInt();
    }
    bool settled() {
        return Driver::waitFor([&] { return d.idle(); }) && d.quiet();
    }
    // Two taps of one finger where Save shows, a moment apart: the second lands on whatever the header
    // shows at that spot by then.
    void doubleTapSave() {
        ASSERT_TRUE(settled());
        QPushButton* save = d.shell().screens().HeaderMc->saveBtn;
        ASSERT_TRUE(save->isVisible());
        QWidget& window = d.client().window();
        const QPoint spot = save->mapTo(&window, save->rect().center());
        d.holdTaps();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        // The loopback server answers within the moment, as a server near by does.
        d.passTaps(100);
        QTest::qWait(100);
        if (QWidget* there = window.childAt(spot))
            QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
        d.holdTaps(false);
        ASSERT_TRUE(settled());
    }
    // Nothing is left over the record: no cover, no busy indicator, no box, every tab takes a tap.
    void expectNothingLeftOver() {
        EXPECT_TRUE(d.idle());
        EXPECT_FALSE(day.messageShown()) << d.shell().screens().confirm_main_message->text().toStdString()
                                         << d.shell().screens().confirm_main->text().toStdString();
        for (const char* cover : {"saveCover", "disableTab"})
            EXPECT_FALSE(d.visible(QString::fromLatin1(cover))) << cover;
        EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
        for (const char* tab : {"tabMc.tb1", "tabMc.tb2", "tabMc.tb3"})
            EXPECT_TRUE(d.visible(QString::fromLatin1(tab)) && d.find(QString::fromLatin1(tab))->isEnabled()) << tab;
    }
};

} // namespace

// A double tap on Save saves once and leaves nothing behind.
TEST_P(Hurry, ATimeEntryIsSavedOnceAndNoAddFormFollows) {
    const int entries = count("Time", "Servcardid");
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && d.press(QStringLiteral("jobDetailTabs.tb3")) && settled());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settled());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settled());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settled());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settled());
    ASSERT_TRUE(d.type(QStringLiteral("timeDetails.memoNotes"), QStringLiteral("Zone valve")));
    doubleTapSave();
    EXPECT_EQ(count("Time", "Servcardid"), entries + 1);
    expectNothingLeftOver();
}

TEST_P(Hurry, ANewEquipmentItemIsSavedOnceAndNoTabStaysDisabled) {
    const int items = count("SevItems", "ServCardID");
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb3")) && settled());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settled());
    ASSERT_TRUE(d.type(QStringLiteral("datafields.productId"), QStringLiteral("UNIT-BLR30")));
    ASSERT_TRUE(d.type(QStringLiteral("datafields.serialTxt"), QStringLiteral("SN-HURRY-01")) && settled());
    doubleTapSave();
    EXPECT_EQ(count("SevItems", "ServCardID"), items + 1);
    expectNothingLeftOver();
}

TEST_P(Hurry, APaymentIsStoredOnceAndTheSecondTapShowsNoError) {
    const char* receipts = online() ? "cash" : "Payment";
    const int payments = count(receipts, "servcardid");
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb3")) && settled() && d.press(QStringLiteral("equipmentTabs.tb1")) &&
                settled());
    ASSERT_TRUE(d.type(QStringLiteral("paymentTab.aPaid"), QStringLiteral("20")));
    doubleTapSave();
    EXPECT_EQ(count(receipts, "servcardid"), payments + 1);
    expectNothingLeftOver();
}

// A slow server: the buttons that followed the Save have settled while its calls are still out.
TEST_P(Hurry, WhileATimeEntrysSaveIsOutAddTakesNoTap) {
    if (!online())
        GTEST_SKIP() << "offline a Save has ended when the press has";
    const int entries = count("Time", "Servcardid");
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && d.press(QStringLiteral("jobDetailTabs.tb3")) && settled());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settled());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settled());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settled());
    testsupport::DemoBehaviour slow;
    slow.delayMs = 1500;
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_SaveTime"), slow));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    d.holdTaps();
    d.passTaps(2 * frame::HeaderBar::settleMs);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    d.holdTaps(false);
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "no Add form opens over the entry being saved";
    ASSERT_TRUE(Driver::waitFor([&] { return count("Time", "Servcardid") == entries + 1; }));
    ASSERT_TRUE(settled());
    expectNothingLeftOver();
    // The Save has ended: Add takes the next tap.
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")));
    EXPECT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
}

INSTANTIATE_TEST_SUITE_P(Modes, Hurry, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "Online" : "Offline"; });

// Straight from the login, a new task or assignment saved with a double tap is stored once and shown as
// a single Save shows it: back on its list, where Add has come up under the finger and takes no tap yet,
// so that no second new record opens over the list and no message is left.
struct HurryFromTheList : ::testing::TestWithParam<bool> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(HurryFromTheList, ANewTaskOrAssignmentIsSavedOnceByADoubleTap) {
    const bool online = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    if (online)
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    else
        ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
    const auto settled = [&] { return Driver::waitFor([&] { return d.idle(); }) && d.quiet(); };
    ASSERT_TRUE(settled());
    frame::HeaderBar& header = *d.shell().screens().HeaderMc;
    QWidget& window = d.client().window();
    const auto tapAt = [&](QPoint spot) {
        if (QWidget* there = window.childAt(spot))
            QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
    };
    struct Case {
        const char* module;
        const char* field;
        const char* stored; // counts the records holding %1, on the server online and on the device offline
    };
    for (const Case& c :
         {Case{"Tasks", "task_contain1.sub", "select count(*) from Daily where Subject = '%1'"},
          Case{"Assignments", "As_contain1.reff", "select count(*) from Assignment where Reference = '%1'"}}) {
        SCOPED_TRACE(c.module);
        const QString mark = QStringLiteral("HURRY-%1").arg(QString::fromLatin1(c.module).toUpper());
        const auto stored = [&] {
            const QString sql = QString::fromLatin1(c.stored).arg(mark);
            if (!online)
                return d.shell().sqlLiteObj()->getData(sql).value(0).valueAt(0).toInt();
            db::Connection server(d.server().databasePath());
            db::Statement statement(server, sql);
            return statement.step() ? statement.text(0).toInt() : -1;
        };
        if (d.visible(QStringLiteral("HeaderMc.listView"))) {
            ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")) && settled());
        }
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(c.module)) && settled());
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settled());
        ASSERT_TRUE(d.press(QString::fromLatin1(c.field)) && d.type(QString::fromLatin1(c.field), mark) && settled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPoint saveSpot = header.saveBtn->mapTo(&window, header.saveBtn->rect().center());
        d.holdTaps();
        tapAt(saveSpot);
        d.passTaps(100);
        QTest::qWait(100);
        tapAt(saveSpot);
        d.holdTaps(false);
        ASSERT_TRUE(settled());
        d.screenshot(QStringLiteral("hurry-new-%1-%2").arg(QLatin1String(c.module), online ? u"online" : u"offline"));
        EXPECT_EQ(stored(), 1);
        EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "no new record came up over the list";
        EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.cancelBtn")));
        EXPECT_FALSE(d.visible(QStringLiteral("confirm_main_message")))
            << d.shell().screens().confirm_main_message->text().toStdString();
        EXPECT_FALSE(d.visible(QStringLiteral("confirm_main")))
            << d.shell().screens().confirm_main->text().toStdString();
        if (d.visible(QStringLiteral("HeaderMc.cancelBtn"))) {
            ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn")) && settled());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, HurryFromTheList, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& mode) { return mode.param ? "Online" : "Offline"; });

// A slow server: the second tap of a hurried finger comes once the buttons that followed Save have
// settled, while the Save's calls are still out. It lands on whatever header button then lies where Save
// was (Add, on a job's list tab); where none does (a task shows List alone, at the far end), the finger tries
// each header button shown. On a task's own screen the finger then puts the busy mark aside and picks
// another task on the list beside the form. Nothing of it may act: the record stays on screen for its Save's answers,
// no second form opens, and the Save ends as a single one does. Offline a Save has ended when its press has, so no tap
// can follow while it is out.
struct HurryWhileASaveIsOut : ::testing::TestWithParam<int> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(HurryWhileASaveIsOut, TapsOnTheHeaderDoNothing) {
    struct Case {
        const char* name;
        bool module;         // the Tasks module's own screen, else the day's job's Job Equipment tab
        const char* shown;   // what shows the record while its Save is out
        const char* counted; // counts the records holding %1 on the server
    };
    static const Case cases[] = {
        {"equipment", false, "datafields", "select count(*) from SevItems where SerialNum = '%1'"},
        {"task", true, "allTask", "select count(*) from Daily where Subject = '%1'"},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    const QString mark = QStringLiteral("OUT-%1").arg(QString::fromLatin1(c.name).toUpper());
    Driver d;
    Workday day{d, true};
    ASSERT_TRUE(d.server().started());
    const auto settled = [&] { return Driver::waitFor([&] { return d.idle(); }) && d.quiet(); };
    const auto stored = [&] { return day.onServer(QString::fromLatin1(c.counted).arg(mark)).toInt(); };
    if (c.module) {
        ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Tasks")) && settled());
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settled());
        ASSERT_TRUE(d.press(QStringLiteral("task_contain1.sub")) && d.type(QStringLiteral("task_contain1.sub"), mark) &&
                    settled());
    } else {
        for (const char* step : {"logIn", "openJob", "accept"})
            ASSERT_TRUE(day.step(QString::fromLatin1(step))->run()) << step;
        ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb3")) && settled());
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settled());
        ASSERT_TRUE(
            scenario::pickProduct(d, QStringLiteral("datafields.productSearch"), QStringLiteral("UNIT-BLR30")) &&
            settled());
        ASSERT_TRUE(d.press(QStringLiteral("datafields.serialTxt")) &&
                    d.type(QStringLiteral("datafields.serialTxt"), mark) && settled());
    }
    // Every write and commit of the Save is slow.
    for (const char* operation : {"XMLS_UpdFields", "QOR_TableUpdate"}) {
        testsupport::DemoBehaviour slow;
        slow.delayMs = 1200;
        ASSERT_TRUE(d.server().script(QString::fromLatin1(operation), slow));
    }

    frame::HeaderBar& header = *d.shell().screens().HeaderMc;
    QWidget& window = d.client().window();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint saveSpot = header.saveBtn->mapTo(&window, header.saveBtn->rect().center());
    const auto tapAt = [&](QPoint spot) {
        if (QWidget* there = window.childAt(spot))
            QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
    };
    const qsizetype commits = d.server().calls(QStringLiteral("QOR_TableUpdate")).size();
    d.holdTaps();
    tapAt(saveSpot);
    d.passTaps(2 * frame::HeaderBar::settleMs);
    QTest::qWait(50);
    ASSERT_EQ(d.server().calls(QStringLiteral("QOR_TableUpdate")).size(), commits) << "the Save's calls are still out";
    QStringList tapped;
    auto* there = qobject_cast<QPushButton*>(window.childAt(saveSpot));
    if (there && header.isAncestorOf(there)) {
        tapped << there->objectName();
        tapAt(saveSpot);
    } else {
        for (QPushButton* button :
             {header.listView, header.viewBtn, header.addBtn, header.deleteBtn, header.refreshBtn}) {
            if (!button->isVisible())
                continue;
            tapped << button->objectName();
            tapAt(button->mapTo(&window, button->rect().center()));
        }
    }
    d.holdTaps(false);
    ASSERT_FALSE(tapped.isEmpty()) << "a header button showed while the Save was out";
    SCOPED_TRACE(tapped.join(u',').toStdString());
    if (c.module) {
        // The busy mark is put aside, and the finger picks another task on the list beside the form.
        for (frame::BusyIndicator* busy : window.findChildren<frame::BusyIndicator*>())
            if (busy->isVisible())
                QTest::mouseClick(busy->cancelButton(), Qt::LeftButton);
        auto* side = d.find(QStringLiteral("allTask.smallGrid"))->findChild<QTableView*>();
        ASSERT_TRUE(side && side->model()->rowCount() > 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPoint row = side->viewport()->mapTo(&window, side->visualRect(side->model()->index(0, 0)).center());
        tapAt(row);
        ASSERT_EQ(d.server().calls(QStringLiteral("QOR_TableUpdate")).size(), commits)
            << "the Save's calls were still out";
    }
    EXPECT_TRUE(d.visible(QString::fromLatin1(c.shown))) << "the record stays on screen while its Save is out";
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "no second form opens";
    EXPECT_FALSE(day.messageShown());

    ASSERT_TRUE(Driver::waitFor([&] { return stored() > 0; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(stored(), 1);
    if (c.module) {
        EXPECT_EQ(d.find(QStringLiteral("task_contain1.sub"))->property("plainText").toString().toStdString(),
                  mark.toStdString())
            << "the saved task stays on show";
    }
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "no second form opened";
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.cancelBtn")));
    EXPECT_FALSE(day.messageShown()) << d.shell().screens().confirm_main_message->text().toStdString()
                                     << d.shell().screens().confirm_main->text().toStdString();
    EXPECT_TRUE(d.idle());
    for (const frame::Cover* cover : window.findChildren<frame::Cover*>())
        EXPECT_FALSE(cover->isVisible()) << cover->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Online, HurryWhileASaveIsOut, ::testing::Range(0, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param ? "Task" : "Equipment"; });
