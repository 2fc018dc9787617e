#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "frame/headerbar.h"
#include "support/driver.h"
#include "widgets/grid.h"
#include "workday.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::Driver;

// A technician who starts typing the moment Add is pressed, while a slow server is still making the new
// record with its defaults: what they typed is what is saved. A busy mark over the form is put aside with
// its Cancel, as a finger in a hurry does; it stops nothing on the server.
namespace {

// An accepted job of TECH1's.
const QString job = QStringLiteral("10412");
// One of TECH1's under way: it has time entries and part lines already.
const QString startedJob = QStringLiteral("10414");

bool settle(Driver& d) {
    return Driver::waitFor([&] { return d.idle(); }, 10000) && d.quiet();
}

struct Screen {
    const char* name;
    QStringList open;                       // the presses on the open job that show the tab
    const char* module;                     // else the list module whose own screen adds
    const char* field;                      // what is typed at once
    const char* stored;                     // counts the records holding %1 (and of job %2)
    std::function<bool(Driver&)> rest = {}; // what else the Save needs, once the defaults are in
    const char* list = nullptr;             // a job's tab: the list beside the form
    const char* deleteJob = nullptr;        // a job whose tab has two records or more
};

const Screen screens[] = {
    {"JobEquipment",
     {"tabMc.tb1", "jobTabs.tb3"},
     nullptr,
     "datafields.serialTxt",
     "select count(*) from SevItems where SerialNum = '%1' and ServCardID = %2",
     [](Driver& d) {
         return scenario::pickProduct(d, QStringLiteral("datafields.productSearch"), QStringLiteral("UNIT-BLR30")) &&
                settle(d);
     },
     "job_contain3",
     "10415"},
    {"Assignments",
     {"tabMc.tb1", "jobTabs.tb4"},
     nullptr,
     "assignmentForm.reff",
     "select count(*) from Assignment where Reference = '%1' and ServCardID = %2",
     {},
     "job_contain4",
     "10412"},
    {"Time",
     {"tabMc.tb2", "jobDetailTabs.tb3"},
     nullptr,
     "timeDetails.memoNotes",
     "select count(*) from Time where TScomment = '%1' and Servcardid = %2",
     [](Driver& d) {
         return d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settle(d) &&
                d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settle(d) &&
                d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settle(d);
     },
     "timeTab",
     "10414"},
    {"Parts",
     {"tabMc.tb2", "jobDetailTabs.tb4"},
     nullptr,
     "partDetails.refno",
     "select count(*) from SevDetl where refno = '%1' and Servcardid = %2",
     [](Driver& d) {
         return scenario::pickProduct(d, QStringLiteral("partDetails.productS"), QStringLiteral("FLT-200")) &&
                settle(d);
     },
     "partTab",
     "10414"},
    {"AllTasks", {}, "Tasks", "task_contain1.sub", "select count(*) from Daily where Subject = '%1' and %2 > 0"},
    {"AllAssignments",
     {},
     "Assignments",
     "As_contain1.reff",
     "select count(*) from Assignment where Reference = '%1' and %2 > 0"},
};

QString textOf(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->text();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(w))
        return area->toPlainText();
    return {};
}

// Logged in, on the screen that adds: the module's own, or the tab of the open job.
void openScreen(Driver& d, scenario::Workday& day, const Screen& s, const QString& jobNo = job) {
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    if (s.module) {
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(s.module)) && settle(d));
        return;
    }
    const QString search = QStringLiteral("HeaderMc.searchjob");
    ASSERT_TRUE(d.type(search, jobNo));
    QTest::keyClick(d.find(search), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }) && settle(d));
    for (const QString& press : s.open)
        ASSERT_TRUE(d.press(press) && settle(d)) << press.toStdString();
}

std::vector<const Screen*> screensWhere(const std::function<bool(const Screen&)>& wanted) {
    std::vector<const Screen*> all;
    for (const Screen& s : screens)
        if (wanted(s))
            all.push_back(&s);
    return all;
}

std::string screenName(const ::testing::TestParamInfo<const Screen*>& i) {
    return i.param->name;
}

struct TypedBeforeTheDefaults : ::testing::TestWithParam<const Screen*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(TypedBeforeTheDefaults, WhatIsTypedIsSaved) {
    const Screen& s = *GetParam();
    const QString mark = QStringLiteral("TYPED-%1").arg(QString::fromLatin1(s.name).toUpper());
    Driver d;
    scenario::Workday day{d, true};
    ASSERT_NO_FATAL_FAILURE(openScreen(d, day, s));

    testsupport::DemoBehaviour slow;
    slow.delayMs = 2000;
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_Append"), slow));
    QElapsedTimer sinceAdd;
    sinceAdd.start();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")));

    // At once, in the moment a finger takes to reach it, the finger lands where the field shows and the keys
    // follow.
    QTest::qWait(300);
    QWidget& window = d.client().window();
    QWidget* field = d.find(QString::fromLatin1(s.field));
    ASSERT_TRUE(field && field->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint spot = field->mapTo(&window, field->rect().center());
    QWidget* there = window.childAt(spot);
    bool busyShown = false;
    for (QWidget* w = there; w && !busyShown; w = w->parentWidget())
        if (auto* busy = qobject_cast<frame::BusyIndicator*>(w)) {
            busyShown = true;
            QTest::mouseClick(busy->cancelButton(), Qt::LeftButton);
            there = window.childAt(spot);
        }
    EXPECT_TRUE(busyShown) << "the form says it is busy while its defaults are out";
    ASSERT_TRUE(there);
    QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), mark);
    ASSERT_EQ(textOf(field).toStdString(), mark.toStdString()) << "the field took the keys";
    ASSERT_LT(sinceAdd.elapsed(), slow.delayMs) << "the defaults were still out while the keys went in";

    // The defaults come in: the new record is read back once the append has answered.
    ASSERT_TRUE(Driver::waitFor([&] {
        const QList<testsupport::DemoCall> calls = d.server().calls();
        const auto append = std::find_if(calls.rbegin(), calls.rend(),
                                         [](const testsupport::DemoCall& c) { return c.operation == u"QOR_Append"; });
        return append != calls.rend() && std::any_of(calls.rbegin(), append, [](const testsupport::DemoCall& c) {
                   return c.operation == u"QOR_ToXML";
               });
    }));
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(textOf(field).toStdString(), mark.toStdString()) << "the defaults left what was typed";
    if (s.rest) {
        ASSERT_TRUE(s.rest(d)) << "the rest of the record";
    }
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_EQ(day.onServer(QString::fromLatin1(s.stored).arg(mark, job)).toStdString(), "1")
        << "records on the server holding what was typed";
}

INSTANTIATE_TEST_SUITE_P(Online, TypedBeforeTheDefaults,
                         ::testing::ValuesIn(screensWhere([](const Screen&) { return true; })), screenName);

// The list beside a record's form on a job's list tab, while the record's Save or Delete is out on a slow
// server: the finger puts the busy mark aside and taps another row of the list. Nothing opens over the
// record, whose answers still fill or close it; once they are in, the list takes taps again.
struct ListBesideTheForm : ::testing::TestWithParam<const Screen*> {
    Driver d;
    scenario::Workday day{d, true};
    editing::ListRecordTab* tab = nullptr;

    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    void findTab() {
        QWidget* holder = d.find(QString::fromLatin1(GetParam()->list));
        ASSERT_TRUE(holder);
        tab = qobject_cast<editing::ListRecordTab*>(holder);
        if (!tab)
            tab = holder->findChild<editing::ListRecordTab*>();
        ASSERT_TRUE(tab);
    }
    // Slows each operation named, so that the calls of a Save or Delete stay out for a while.
    void slow(const QStringList& operations) {
        for (const QString& operation : operations) {
            testsupport::DemoBehaviour slow;
            slow.delayMs = 1200;
            ASSERT_TRUE(d.server().script(operation, slow));
        }
    }
    qsizetype calls(const QStringList& operations) {
        qsizetype n = 0;
        for (const QString& operation : operations)
            n += d.server().calls(operation).size();
        return n;
    }
    // A row of the list beside the form other than the record on show.
    int otherRow() const {
        const widgets::RowsView* rows = tab->compactList()->view();
        int other = 0;
        while (other < rows->rowCount() && rows->keyAt(other) == tab->openKey())
            ++other;
        return other < rows->rowCount() ? other : -1;
    }
    // A finger on that row, once any busy mark is put aside.
    void tapRow(int row) {
        QWidget& window = d.client().window();
        for (frame::BusyIndicator* busy : window.findChildren<frame::BusyIndicator*>())
            if (busy->isVisible())
                QTest::mouseClick(busy->cancelButton(), Qt::LeftButton);
        QTableView* side = tab->compactList()->table();
        ASSERT_TRUE(side->isVisible()) << "the list beside the form";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPoint spot = side->viewport()->mapTo(&window, side->visualRect(side->model()->index(row, 0)).center());
        if (QWidget* there = window.childAt(spot))
            QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
    }
    // Once the calls are in: no box, no cover, and the list takes a tap again.
    void endsWell() {
        ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().dispatch().busy(); }, 10000) && settle(d));
        EXPECT_FALSE(day.messageShown()) << d.shell().screens().confirm_main_message->text().toStdString();
        EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
        for (const frame::Cover* cover : d.client().window().findChildren<frame::Cover*>())
            EXPECT_FALSE(cover->isVisible()) << cover->objectName().toStdString();
    }
    void takesATapAgain() {
        const int other = otherRow();
        ASSERT_GE(other, 0);
        const QString wanted = tab->compactList()->view()->keyAt(other);
        ASSERT_NO_FATAL_FAILURE(tapRow(other));
        EXPECT_EQ(tab->openKey().toStdString(), wanted.toStdString()) << "the list takes a tap once the calls are in";
    }
};

TEST_P(ListBesideTheForm, TakesNoTapWhileANewRecordsSaveIsOut) {
    const Screen& s = *GetParam();
    const QString mark = QStringLiteral("SAVING-%1").arg(QString::fromLatin1(s.name).toUpper());
    ASSERT_NO_FATAL_FAILURE(openScreen(d, day, s, startedJob));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d));
    ASSERT_TRUE(d.press(QString::fromLatin1(s.field)) && d.type(QString::fromLatin1(s.field), mark) && settle(d));
    if (s.rest) {
        ASSERT_TRUE(s.rest(d)) << "the rest of the record";
    }
    ASSERT_NO_FATAL_FAILURE(findTab());
    const QString shown = tab->openKey();
    const int other = otherRow();
    ASSERT_GE(other, 0) << "a row beside the new record";

    const QStringList commits{QStringLiteral("QOR_TableUpdate"), QStringLiteral("QOR_SaveTime")};
    ASSERT_NO_FATAL_FAILURE(slow(QStringList{QStringLiteral("XMLS_UpdFields")} + commits));
    const qsizetype before = calls(commits);
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    QTest::qWait(2 * frame::HeaderBar::settleMs);
    ASSERT_NO_FATAL_FAILURE(tapRow(other));
    ASSERT_EQ(calls(commits), before) << "the Save's calls were still out at the tap";
    EXPECT_EQ(tab->openKey().toStdString(), shown.toStdString()) << "the tap opened another record";

    // The Save's answers have all come once its commit has and nothing is left busy.
    const auto stored = [&] { return day.onServer(QString::fromLatin1(s.stored).arg(mark, startedJob)); };
    ASSERT_TRUE(Driver::waitFor([&] { return calls(commits) > before && stored() != u"0"; }, 10000))
        << "records on the server holding what was typed: " << stored().toStdString();
    ASSERT_NO_FATAL_FAILURE(endsWell());
    EXPECT_EQ(stored().toStdString(), "1") << "records on the server holding what was typed";
    EXPECT_EQ(textOf(d.find(QString::fromLatin1(s.field))).toStdString(), mark.toStdString())
        << "the saved record stays on show";
    ASSERT_NO_FATAL_FAILURE(takesATapAgain());
}

TEST_P(ListBesideTheForm, TakesNoTapWhileADeleteIsOut) {
    const Screen& s = *GetParam();
    ASSERT_NO_FATAL_FAILURE(openScreen(d, day, s, QString::fromLatin1(s.deleteJob)));
    ASSERT_NO_FATAL_FAILURE(findTab());
    const qsizetype rowsBefore = tab->rows().size();
    ASSERT_GE(rowsBefore, 2) << "a row to delete and another beside it";
    // A double tap on the list's first row opens it.
    QTableView* list = tab->grid()->table();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->recordShown(); }) && settle(d));
    const QString doomed = tab->openKey();
    ASSERT_FALSE(doomed.isEmpty()) << "the record on show";
    const int other = otherRow();
    ASSERT_GE(other, 0);

    const QStringList removal{QStringLiteral("QOR_Delete")};
    ASSERT_NO_FATAL_FAILURE(slow(removal));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.deleteBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main.confirm_ok")); }));
    ASSERT_TRUE(d.press(QStringLiteral("confirm_main.confirm_ok")));
    ASSERT_TRUE(Driver::waitFor([&] { return calls(removal) > 0; }));
    QTest::qWait(2 * frame::HeaderBar::settleMs);
    ASSERT_TRUE(tab->recordShown() && tab->rows().size() == rowsBefore) << "the Delete's answer was still out";
    ASSERT_NO_FATAL_FAILURE(tapRow(other));
    EXPECT_EQ(tab->openKey().toStdString(), doomed.toStdString()) << "the tap opened another record";

    ASSERT_NO_FATAL_FAILURE(endsWell());
    EXPECT_EQ(tab->rows().size(), rowsBefore - 1);
    EXPECT_TRUE(tab->grid()->isVisible()) << "the list shows once the record has gone";
}

INSTANTIATE_TEST_SUITE_P(Online, ListBesideTheForm,
                         ::testing::ValuesIn(screensWhere([](const Screen& s) { return s.list != nullptr; })),
                         screenName);

// A new task or assignment of the list modules is, until another employee is chosen, the technician's who
// made it: the record the server makes for it says so, and the Save keeps it theirs.
struct NewModuleRecord {
    const char* module;
    const char* subject;  // the text field typed in
    const char* employee; // the employee combo
    const char* stored;   // the employee of the record holding %1
};

const NewModuleRecord moduleRecords[] = {
    {"Tasks", "task_contain1.sub", "task_contain1.empId",
     "select group_concat(employeeid) from Daily where Subject = '%1'"},
    {"Assignments", "As_contain1.reff", "As_contain1.empId",
     "select group_concat(EmployeeID) from Assignment where Reference = '%1'"},
};

struct NewModuleRecords : ::testing::TestWithParam<const NewModuleRecord*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(NewModuleRecords, StartAsTheLoggedInTechniciansOwn) {
    const NewModuleRecord& r = *GetParam();
    const QString mark = QStringLiteral("MINE-%1").arg(QString::fromLatin1(r.module).toUpper());
    Driver d;
    scenario::Workday day{d, true};
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(r.module)) && settle(d));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d));
    const auto* employee = d.get<QComboBox>(QString::fromLatin1(r.employee));
    ASSERT_TRUE(employee);
    EXPECT_EQ(employee->currentData().toString().toStdString(), "TECH1") << "the employee the new record shows";
    ASSERT_TRUE(d.type(QString::fromLatin1(r.subject), mark));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_EQ(day.onServer(QString::fromLatin1(r.stored).arg(mark)).toStdString(), "TECH1");
}

INSTANTIATE_TEST_SUITE_P(Online, NewModuleRecords, ::testing::ValuesIn([] {
                             std::vector<const NewModuleRecord*> all;
                             for (const NewModuleRecord& r : moduleRecords)
                                 all.push_back(&r);
                             return all;
                         }()),
                         [](const ::testing::TestParamInfo<const NewModuleRecord*>& i) {
                             return std::string(i.param->module);
                         });

} // namespace
