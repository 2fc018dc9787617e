#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "frame/headerbar.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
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

// Each case of a table, as a test's parameter.
template <typename Case, std::size_t N> std::vector<const Case*> casesOf(const Case (&table)[N]) {
    std::vector<const Case*> all;
    for (const Case& c : table)
        all.push_back(&c);
    return all;
}

// A case's name, as the test's.
template <typename Case> std::string nameOf(const ::testing::TestParamInfo<const Case*>& i) {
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
    // Long enough for a finger to reach the field and type: the sanitizers' build, beside the other tests, takes
    // it over two seconds.
#if defined(__SANITIZE_ADDRESS__)
    slow.delayMs = 4000;
#else
    slow.delayMs = 2000;
#endif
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
    const char* subject;                  // the text field typed in
    const char* employee;                 // the employee combo
    const char* stored;                   // the employee of the record holding %1
    const char* acknowledgedBy = nullptr; // who acknowledged the record holding %1, as stored
};

const NewModuleRecord moduleRecords[] = {
    {"Tasks", "task_contain1.sub", "task_contain1.empId",
     "select group_concat(employeeid) from Daily where Subject = '%1'"},
    {"Assignments", "As_contain1.reff", "As_contain1.empId",
     "select group_concat(EmployeeID) from Assignment where Reference = '%1'",
     "select group_concat(coalesce(ackby, '')) from Assignment where Reference = '%1'"},
};

struct NewModuleRecords : ::testing::TestWithParam<const NewModuleRecord*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // Logged in, Add pressed on the module's screen: the employee it offers; the subject typed.
    static void add(Driver& d, scenario::Workday& day, const NewModuleRecord& r, const QString& mark) {
        ASSERT_TRUE(d.server().started());
        ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(r.module)) && settle(d));
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d));
        const auto* employee = d.get<QComboBox>(QString::fromLatin1(r.employee));
        ASSERT_TRUE(employee);
        EXPECT_EQ(employee->currentData().toString().toStdString(), "TECH1") << "the employee the new record shows";
        ASSERT_TRUE(d.type(QString::fromLatin1(r.subject), mark));
    }
};

TEST_P(NewModuleRecords, StartAsTheLoggedInTechniciansOwn) {
    const NewModuleRecord& r = *GetParam();
    const QString mark = QStringLiteral("MINE-%1").arg(QString::fromLatin1(r.module).toUpper());
    Driver d;
    scenario::Workday day{d, true};
    ASSERT_NO_FATAL_FAILURE(add(d, day, r, mark));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_EQ(day.onServer(QString::fromLatin1(r.stored).arg(mark)).toStdString(), "TECH1");
}

// Offline the same: the device offers the technician and refuses a Save that would leave the record
// nobody's, with a word; the synchronisation brings the server the record as the online Save stores it.
TEST_P(NewModuleRecords, OfflineStartAsTheTechniciansOwnAndAreNeverNobodys) {
    const NewModuleRecord& r = *GetParam();
    const QString mark = QStringLiteral("OFF-%1").arg(QString::fromLatin1(r.module).toUpper());
    Driver d;
    scenario::Workday day{d, false};
    ASSERT_NO_FATAL_FAILURE(add(d, day, r, mark));
    const auto* employee = d.get<QComboBox>(QString::fromLatin1(r.employee));
    const QString own = employee->currentText();

    // Nobody chosen: the Save is refused and says why; the edit stays with what was typed.
    ASSERT_TRUE(d.choose(QString::fromLatin1(r.employee), QString()));
    ASSERT_TRUE(employee->currentData().toString().isEmpty());
    scenario::Boxes boxes(d);
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_EQ(boxes.afterFailure(), QStringList{QStringLiteral("You must select a employee ID")});
    ASSERT_TRUE(boxes.acknowledge());
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit stays";

    ASSERT_TRUE(d.choose(QString::fromLatin1(r.employee), own));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("main_grid.jobListDg")); }));

    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
                Driver::waitFor([&] { return d.visible(QStringLiteral("Syn_main.Yes")); }));
    ASSERT_TRUE(d.press(QStringLiteral("Syn_main.Yes")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running() && d.idle(); }, 30000) &&
                d.quiet());
    EXPECT_EQ(day.onServer(QString::fromLatin1(r.stored).arg(mark)).toStdString(), "TECH1");
    if (r.acknowledgedBy) {
        EXPECT_EQ(day.onServer(QString::fromLatin1(r.acknowledgedBy).arg(mark)).toStdString(), "")
            << "nobody acknowledged it";
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, NewModuleRecords, ::testing::ValuesIn(casesOf(moduleRecords)),
                         [](const ::testing::TestParamInfo<const NewModuleRecord*>& i) {
                             return std::string(i.param->module);
                         });

} // namespace

namespace {

// An edited time entry or part line, saved: the server is not asked for the list again; its row, in the
// list and beside the form, shows what was saved, also once the tab is left and chosen again. So it is
// on a job whose time and materials the server's list leaves out.
struct EditedRecord {
    const char* name;
    QStringList open;      // the presses that show the tab
    const char* tab;       // the tab's list and form
    const char* grid;      // its list
    const char* listCall;  // the operation that reads the list
    const char* listTable; // the table its statement reads
    std::function<bool(Driver&)> change;
    const char* column; // the list's column that shows the change
    const char* shown;  // what it shows then
    const char* stored; // the saved record's value on the server, for its seq
    const char* storedValue;
};

const EditedRecord editedRecords[] = {
    {"Time",
     {"tabMc.tb2", "jobDetailTabs.tb3"},
     "timeTab",
     "timeDG",
     "QORQuery",
     "FROM TIME",
     [](Driver& d) { return d.choose(QStringLiteral("timeDetails.Time3"), QStringLiteral("45")) && settle(d); },
     "Finish",
     ":45",
     "select substr(Finish, 3) from Time where Seq = %1",
     ":45"},
    {"Parts",
     {"tabMc.tb2", "jobDetailTabs.tb4"},
     "partTab",
     "partDG",
     "QORQuery_parts",
     "sevdetl",
     [](Driver& d) {
         return d.type(QStringLiteral("partDetails.refno"), QStringLiteral("EDITED")) &&
                d.type(QStringLiteral("partDetails.txt"), QStringLiteral("7")) && settle(d);
     },
     "Qty",
     "7.00",
     "select cast(Qty as integer) || refno from SevDetl where Seq = %1",
     "7EDITED"},
};

struct EditedRecords : ::testing::TestWithParam<const EditedRecord*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(EditedRecords, SaveWithoutReadingTheirListAgain) {
    const EditedRecord& r = *GetParam();
    Driver d;
    scenario::Workday day{d, true};
    Screen screen{r.name, r.open, nullptr, "", ""};
    ASSERT_NO_FATAL_FAILURE(openScreen(d, day, screen, startedJob));
    auto* tab = d.get<editing::ListRecordTab>(QString::fromLatin1(r.tab));
    ASSERT_TRUE(tab && !tab->rows().isEmpty());
    const qsizetype rows = tab->rows().size();
    {
        db::Connection server(d.server().databasePath());
        db::Statement hide(server,
                           QStringLiteral("update ServCard set nopdaptime = 1 where ServCardID = %1").arg(startedJob));
        hide.step();
    }
    ASSERT_TRUE(d.clickRow(QString::fromLatin1(r.grid), 0));
    QTest::keyClick(tab->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(settle(d));
    const QString seq = tab->openKey();
    ASSERT_FALSE(seq.isEmpty());
    ASSERT_TRUE(r.change(d));
    const auto lists = [&] {
        int n = 0;
        for (const testsupport::DemoCall& c : d.server().calls(QString::fromLatin1(r.listCall)))
            n += c.parameters.value(0).second.contains(QLatin1String(r.listTable), Qt::CaseInsensitive);
        return n;
    };
    const int before = lists();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_EQ(lists(), before) << "the list is not read again";
    EXPECT_EQ(day.onServer(QString::fromLatin1(r.stored).arg(seq)).toStdString(), r.storedValue);
    const auto shows = [&] {
        const core::Row* row = tab->model().find(seq);
        return row ? row->value(QString::fromLatin1(r.column)) : QString();
    };
    EXPECT_EQ(tab->rows().size(), rows) << "the list keeps its rows";
    EXPECT_TRUE(shows().endsWith(QLatin1String(r.shown))) << shows().toStdString();
    EXPECT_EQ(tab->openKey(), seq) << "the form stays on the record";

    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb2")) && settle(d));
    ASSERT_TRUE(d.press(r.open.last()) && settle(d));
    EXPECT_EQ(tab->rows().size(), rows);
    EXPECT_TRUE(shows().endsWith(QLatin1String(r.shown))) << "shown again: " << shows().toStdString();

    // The customer's summary of the job, and back.
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb3")) && settle(d));
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")) && settle(d));
    ASSERT_TRUE(d.press(r.open.last()) && settle(d));
    EXPECT_EQ(tab->rows().size(), rows) << "after the job's completion tabs";
    EXPECT_TRUE(shows().endsWith(QLatin1String(r.shown))) << "after the completion tabs: " << shows().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Online, EditedRecords, ::testing::ValuesIn(casesOf(editedRecords)), nameOf<EditedRecord>);

} // namespace

namespace {

// A field whose change the server answers (a start or finish time, a product), changed after the rest
// of the record was typed or chosen: the answer fills only what it is for, and the Save stores the rest
// as it was given.
struct FieldAnswer {
    const char* name;
    const char* module; // the list module whose own screen shows the record, else a job's tab
    QStringList open;   // the presses on the job that show the tab
    const char* job;    // the job opened
    bool add;           // a new record, else the list's first one
    const char* form;   // the form's path
    // Types and chooses the record's other fields; what the form then shows, as the server is to store it.
    std::function<QString(Driver&, const QString& form, const QString& mark)> give;
    // What the form shows of them.
    std::function<QString(Driver&, const QString& form)> shown;
    std::function<bool(Driver&, const QString& form)> change; // the change the server answers
    const char* stored;                                       // the same, stored on the server with %1 typed
    const char* answered; // a field the answer is for, which it fills with the server's figure
};

QComboBox* comboOf(Driver& d, const QString& form, const char* name) {
    return d.get<QComboBox>(form + u'.' + QLatin1String(name));
}

QString assignmentShown(Driver& d, const QString& form) {
    const auto* reff = d.get<QLineEdit>(form + QStringLiteral(".reff"));
    const auto* note = d.get<QPlainTextEdit>(form + QStringLiteral(".serviceRequ"));
    return QStringList{reff ? reff->text() : QString(), comboOf(d, form, "status")->currentData().toString(),
                       comboOf(d, form, "typeDD")->currentData().toString(), note ? note->toPlainText() : QString()}
        .join(u'/');
}

QString giveAssignment(Driver& d, const QString& form, const QString& mark, bool withNote) {
    const bool given = d.type(form + QStringLiteral(".reff"), mark) &&
                       d.choose(form + QStringLiteral(".status"), QStringLiteral("Acknowledged")) &&
                       d.choose(form + QStringLiteral(".typeDD"), QStringLiteral("Supervise")) &&
                       (!withNote || d.type(form + QStringLiteral(".serviceRequ"), QStringLiteral("Side gate")));
    return given ? assignmentShown(d, form) : QString();
}

QString chosenEquipment(Driver& d, const QString& form) {
    const QComboBox* c = comboOf(d, form, "equipment_CB");
    return c ? c->currentData().toString() : QString();
}

QString giveEquipment(Driver& d, const QString& form, const QString& field, const QString& mark) {
    QComboBox* c = comboOf(d, form, "equipment_CB");
    if (!c || c->count() < 2 || !d.choose(form + QStringLiteral(".equipment_CB"), c->itemText(1)) ||
        !d.type(form + u'.' + field, mark))
        return {};
    return chosenEquipment(d, form);
}

const FieldAnswer fieldAnswers[] = {
    {"AllAssignments",
     "Assignments",
     {},
     nullptr,
     false,
     "As_contain1",
     [](Driver& d, const QString& form, const QString& mark) { return giveAssignment(d, form, mark, false); },
     assignmentShown,
     [](Driver& d, const QString& form) { return d.choose(form + QStringLiteral(".Time0"), QStringLiteral("07")); },
     "select Reference || '/' || statuscode || '/' || type || '/' || coalesce(Note, '') from Assignment where "
     "Reference = '%1'",
     "duration"},
    {"JobAssignments",
     nullptr,
     {"tabMc.tb1", "jobTabs.tb4"},
     "10412",
     true,
     "assignmentForm",
     [](Driver& d, const QString& form, const QString& mark) { return giveAssignment(d, form, mark, true); },
     assignmentShown,
     [](Driver& d, const QString& form) { return d.choose(form + QStringLiteral(".Time2"), QStringLiteral("11")); },
     "select Reference || '/' || statuscode || '/' || type || '/' || coalesce(Note, '') from Assignment where "
     "Reference = '%1'",
     "duration"},
    {"Time",
     nullptr,
     {"tabMc.tb2", "jobDetailTabs.tb3"},
     "10414",
     true,
     "timeDetails",
     [](Driver& d, const QString& form, const QString& mark) {
         return giveEquipment(d, form, QStringLiteral("memoNotes"), mark);
     },
     chosenEquipment,
     [](Driver& d, const QString& form) {
         return d.choose(form + QStringLiteral(".Time2"), QStringLiteral("10")) && settle(d) &&
                d.choose(form + QStringLiteral(".Time0"), QStringLiteral("09")) && settle(d) &&
                d.choose(form + QStringLiteral(".labourType"), QStringLiteral("Normal"));
     },
     "select esiseq from Time where TScomment = '%1'",
     "hourTxt"},
    {"Parts",
     nullptr,
     {"tabMc.tb2", "jobDetailTabs.tb4"},
     "10414",
     true,
     "partDetails",
     [](Driver& d, const QString& form, const QString& mark) {
         return giveEquipment(d, form, QStringLiteral("refno"), mark);
     },
     chosenEquipment,
     [](Driver& d, const QString& form) {
         return scenario::pickProduct(d, form + QStringLiteral(".productS"), QStringLiteral("FLT-200"));
     },
     "select esiseq from SevDetl where refno = '%1'",
     "priceTxt"},
};

struct FieldAnswers : ::testing::TestWithParam<const FieldAnswer*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(FieldAnswers, FillOnlyWhatTheyAreFor) {
    const FieldAnswer& a = *GetParam();
    const QString mark = QStringLiteral("KEPT-%1").arg(QString::fromLatin1(a.name).toUpper());
    const QString form = QString::fromLatin1(a.form);
    Driver d;
    d.client().window().resize(1024, 600); // a small tablet
    scenario::Workday day{d, true};
    Screen screen{a.name, a.open, a.module, "", ""};
    ASSERT_NO_FATAL_FAILURE(openScreen(d, day, screen, a.job ? QString::fromLatin1(a.job) : job));
    if (a.add) {
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d));
    } else {
        ASSERT_TRUE(d.clickRow(QStringLiteral("main_grid.jobListDg"), 0));
        QTest::keyClick(d.shell().jobScreens().centre().grid()->table(), Qt::Key_Return);
        ASSERT_TRUE(Driver::waitFor([&] { return d.visible(form); }) && settle(d));
    }
    const QString given = a.give(d, form, mark);
    ASSERT_FALSE(given.isEmpty());
    const auto* answered = d.get<QLineEdit>(form + u'.' + QLatin1String(a.answered));
    ASSERT_TRUE(answered);
    const QString before = answered->text();
    const auto answers = d.server().calls(QStringLiteral("QOR_ToXML")).size();
    ASSERT_TRUE(a.change(d, form) && settle(d));
    ASSERT_GT(d.server().calls(QStringLiteral("QOR_ToXML")).size(), answers) << "the server answered the change";
    EXPECT_EQ(a.shown(d, form).toStdString(), given.toStdString()) << "the answer left the rest alone";
    EXPECT_NE(answered->text().toStdString(), before.toStdString()) << "the answer filled " << a.answered;
    d.screenshot(QStringLiteral("answered-") + QLatin1String(a.name));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_EQ(day.onServer(QString::fromLatin1(a.stored).arg(mark)).toStdString(), given.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Online, FieldAnswers, ::testing::ValuesIn(casesOf(fieldAnswers)), nameOf<FieldAnswer>);

} // namespace
