#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "frame/boxes.h"
#include "support/driver.h"
#include "workday.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
     }},
    {"Assignments",
     {"tabMc.tb1", "jobTabs.tb4"},
     nullptr,
     "assignmentForm.reff",
     "select count(*) from Assignment where Reference = '%1' and ServCardID = %2"},
    {"Time",
     {"tabMc.tb2", "jobDetailTabs.tb3"},
     nullptr,
     "timeDetails.memoNotes",
     "select count(*) from Time where TScomment = '%1' and Servcardid = %2",
     [](Driver& d) {
         return d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settle(d) &&
                d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settle(d) &&
                d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settle(d);
     }},
    {"Parts",
     {"tabMc.tb2", "jobDetailTabs.tb4"},
     nullptr,
     "partDetails.refno",
     "select count(*) from SevDetl where refno = '%1' and Servcardid = %2",
     [](Driver& d) {
         return scenario::pickProduct(d, QStringLiteral("partDetails.productS"), QStringLiteral("FLT-200")) &&
                settle(d);
     }},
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

struct TypedBeforeTheDefaults : ::testing::TestWithParam<const Screen*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(TypedBeforeTheDefaults, WhatIsTypedIsSaved) {
    const Screen& s = *GetParam();
    const QString mark = QStringLiteral("TYPED-%1").arg(QString::fromLatin1(s.name).toUpper());
    Driver d;
    scenario::Workday day{d, true};
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    if (s.module) {
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(s.module)) && settle(d));
    } else {
        const QString search = QStringLiteral("HeaderMc.searchjob");
        ASSERT_TRUE(d.type(search, job));
        QTest::keyClick(d.find(search), Qt::Key_Return);
        ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }) && settle(d));
        for (const QString& press : s.open)
            ASSERT_TRUE(d.press(press) && settle(d)) << press.toStdString();
    }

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

INSTANTIATE_TEST_SUITE_P(Online, TypedBeforeTheDefaults, ::testing::ValuesIn([] {
                             std::vector<const Screen*> all;
                             for (const Screen& s : screens)
                                 all.push_back(&s);
                             return all;
                         }()),
                         [](const ::testing::TestParamInfo<const Screen*>& i) { return std::string(i.param->name); });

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
