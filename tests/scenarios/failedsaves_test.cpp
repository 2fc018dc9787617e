#include "app/screens.h"
#include "app/shell.h"
#include "core/amounts.h"
#include "core/dates.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "remote/recordqueue.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "support/demoserver.h"
#include "support/driver.h"
#include "widgets/combofill.h"
#include "widgets/grid.h"
#include "workday.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

// How a Save does not go through.
enum class Failure {
    CallFails,     // the server answers with a fault, each re-send too, until the client gives up
    Refused,       // the server says no, with its reason
    Cut,           // the connection closes before the call takes effect, each re-send too
    LoginLost,     // the server has forgotten the login
    DeviceRefuses, // offline: the device's database refuses a write of the Save
};

// A record screen's Save that is no step of the workday: done once the day has reached `after`.
struct Extra {
    const char* name;
    const char* after;
    std::function<bool(Driver&, Workday&)> run;
    QString job = dayJob; // the job whose rows the probe reads
    // What comes before the Save and is no part of it, done before anything fails: an Add, a page opened.
    std::function<bool(Driver&, Workday&)> prepare = {};
};

bool pressAll(Driver& d, Workday& day, const QStringList& presses) {
    for (const QString& press : presses)
        if (!d.press(press) || !day.settle())
            return false;
    return true;
}

bool typeAndSave(Driver& d, Workday& day, const char* field, const QString& text) {
    return d.press(QString::fromLatin1(field)) && d.type(QString::fromLatin1(field), text) &&
           Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) && day.save();
}

// Opens a row of a grid: touched, then Enter.
bool openRow(Driver& d, const QString& path, int row) {
    auto* grid = d.get<widgets::Grid>(path);
    if (!grid || !d.clickRow(path, row))
        return false;
    QTest::keyClick(grid->table(), Qt::Key_Return);
    return true;
}

// The accepted inspection job of TECH1's that has hazard assessments.
const QString assessedJob = QStringLiteral("10412");

bool openJob(Driver& d, Workday& day, const QString& job) {
    const QString search = QStringLiteral("HeaderMc.searchjob");
    if (!d.type(search, job))
        return false;
    QTest::keyClick(d.find(search), Qt::Key_Return);
    return Driver::waitFor([&] {
               return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
                      d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == job;
           }) &&
           day.settle();
}

// A record's checklist page with the boiler service's questions added to it, none answered yet.
bool addChecklist(Driver& d, Workday& day, const char* page) {
    return d.press(QString::fromLatin1(page)) && day.settle() && pressAll(d, day, {"Add_chkpanel"}) &&
           d.choose(QStringLiteral("add_chklist"), QStringLiteral("BOILSVC")) && pressAll(d, day, {"Add_checklist"}) &&
           d.quiet() && d.visible(QStringLiteral("checkDG"));
}

// The job's checklist tab with its add panel open, the extinguisher check chosen.
bool openAddPanel(Driver& d, Workday& day) {
    return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb5", "Add_chkpanel"}) &&
           d.choose(QStringLiteral("add_chklist"), QStringLiteral("FIREXT"));
}

// Every question answered with its default, then the record's Save.
bool answerAndSave(Driver& d, Workday& day) {
    return d.press(QStringLiteral("allDefault")) &&
           Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
           d.clickRow(QStringLiteral("checkDG"), 0) && d.type(QStringLiteral("des"), QStringLiteral("Flue clear")) &&
           day.save();
}

// The first row of a list tab deleted, its question answered Yes.
bool deleteFirst(Driver& d, Workday& day, const QStringList& tabs, const char* grid) {
    return pressAll(d, day, tabs) && d.clickRow(QString::fromLatin1(grid), 0) && day.settle() &&
           d.press(QStringLiteral("HeaderMc.deleteBtn")) &&
           Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main.confirm_ok")); }) &&
           d.press(QStringLiteral("confirm_main.confirm_ok")) && day.settle() && d.quiet() && !day.messageShown();
}

const Extra extras[] = {
    {"jobTab", "accept",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb2", "jobPage.d1"}) &&
                typeAndSave(d, day, "jobPage.jobName", QStringLiteral("Block B heating"));
     }},
    {"customerTab", "accept",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb1", "address_site_lbl"}) &&
                typeAndSave(d, day, "customerPage.ipContact2", QStringLiteral("Ray Dunmore"));
     }},
    {"assignment", "accept",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4", "HeaderMc.addBtn", "d1"}) &&
                typeAndSave(d, day, "assignmentForm.reff", QStringLiteral("REF-BLOCKB"));
     }},
    {"task", "logIn",
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Tasks")) && day.settle() &&
                pressAll(d, day, {"HeaderMc.addBtn"}) &&
                typeAndSave(d, day, "alltaskTabs.sub", QStringLiteral("Order a spare zone valve"));
     }},
    {"allAssignments", "logIn",
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Assignments")) && day.settle() &&
                pressAll(d, day, {"HeaderMc.addBtn"}) &&
                typeAndSave(d, day, "As_contain1.reff", QStringLiteral("REF-ALLSCREEN"));
     }},
    {"invoice", "signature",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb3", "equipmentTabs.tb3"}) &&
                (d.visible(QStringLiteral("completeTab.EdictGridC")) || pressAll(d, day, {"completeTab.eidtCom"})) &&
                typeAndSave(d, day, "completeTab.delivery", QStringLiteral("12.50"));
     }},
    {"assessment", "logIn",
     [](Driver& d, Workday& day) {
         return openJob(d, day, assessedJob) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb7"}) &&
                openRow(d, QStringLiteral("hraTab.hraDG"), 0) && day.settle() &&
                typeAndSave(d, day, "hraTab.Taskstxt", QStringLiteral("Isolate the supply at the riser"));
     },
     assessedJob},
    {"documentDescription", "document",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb5"}) &&
                d.clickRow(QStringLiteral("Document.documentGD"), 0) && day.settle() &&
                typeAndSave(d, day, "Document.description", QStringLiteral("The zone valve after the repair"));
     }},
    {"documentDelete", "document",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb5"}) &&
                d.clickRow(QStringLiteral("Document.documentGD"), 0) && day.settle() &&
                d.press(QStringLiteral("Document.delete_doc")) &&
                Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main.confirm_ok")); }) &&
                d.press(QStringLiteral("confirm_main.confirm_ok")) && day.settle() && d.quiet() && !day.messageShown();
     }},
    {.name = "reject",
     .after = "openJob",
     .run = [](Driver& d,
               Workday& day) { return pressAll(d, day, {"acceptReject.reject"}) && d.quiet() && !day.messageShown(); },
     .prepare = [](Driver& d, Workday& day) { return pressAll(d, day, {"jobTabs.tb6"}); }},
    {.name = "equipmentChecklist",
     .after = "equipment",
     .run = answerAndSave,
     .prepare = [](Driver& d, Workday& day) { return addChecklist(d, day, "datafieldsPages.d4"); }},
    {.name = "assignmentChecklist",
     .after = "accept",
     .run = answerAndSave,
     .prepare =
         [](Driver& d, Workday& day) {
             return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}) && openRow(d, QStringLiteral("AssDg"), 0) &&
                    day.settle() && addChecklist(d, day, "d3");
         }},
    // The travel leg, running, is stopped.
    {.name = "travelStop",
     .after = "accept",
     .run =
         [](Driver& d, Workday& day) {
             auto* start = d.get<QLineEdit>(QStringLiteral("quickTime.startTime1"));
             return d.press(QStringLiteral("quickTime.ttlfTime")) &&
                    Driver::waitFor([&] { return d.idle() && (start->text().isEmpty() || day.messageShown()); }) &&
                    d.quiet() && start->text().isEmpty() && !day.messageShown();
         },
     .prepare =
         [](Driver& d, Workday& day) {
             auto* start = d.get<QLineEdit>(QStringLiteral("quickTime.startTime1"));
             return pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb1", "quickTime.ttlsTime"}) && d.quiet() &&
                    !start->text().isEmpty();
         }},
    {"timeEntryDelete", "equipment",
     [](Driver& d, Workday& day) {
         return deleteFirst(d, day, {"tabMc.tb2", "jobDetailTabs.tb3"}, "timeDG");
     }},
    {"partLineDelete", "equipment",
     [](Driver& d, Workday& day) {
         return deleteFirst(d, day, {"tabMc.tb2", "jobDetailTabs.tb4"}, "partDG");
     }},
    {"equipmentDelete", "equipment",
     [](Driver& d, Workday& day) {
         return deleteFirst(d, day, {"tabMc.tb1", "jobTabs.tb3"}, "EqDg");
     }},
    {"assignmentDelete", "accept",
     [](Driver& d, Workday& day) {
         return deleteFirst(d, day, {"tabMc.tb1", "jobTabs.tb4"}, "AssDg");
     }},
    // A checklist added to the job's own list; a lost login shows the list, and the add is begun again.
    {.name = "checklistAdd",
     .after = "accept",
     .run =
         [](Driver& d, Workday& day) {
             return (d.visible(QStringLiteral("Add_checklist")) || openAddPanel(d, day)) &&
                    pressAll(d, day, {"Add_checklist"}) && d.quiet() && !day.messageShown() &&
                    d.visible(QStringLiteral("checkDG"));
         },
     .prepare = openAddPanel},
    {"taskDelete", "logIn",
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Tasks")) && day.settle() &&
                deleteFirst(d, day, {}, "main_grid");
     }},
    {"allAssignmentsDelete", "logIn",
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Assignments")) && day.settle() &&
                deleteFirst(d, day, {}, "main_grid");
     }},
    // The all-assignments screen adds no checklist: the job's tab adds one to the technician's assignment first.
    {.name = "allAssignmentsChecklist",
     .after = "accept",
     .run = answerAndSave,
     .prepare =
         [](Driver& d, Workday& day) {
             const QString sql = QStringLiteral("select min(seq) from Assignment where ServCardID = %1 and "
                                                "EmployeeID = 'TECH1'")
                                     .arg(dayJob);
             const QString seq =
                 d.shell().session().online() ? day.onServer(sql) : d.shell().sqlLiteObj()->getData1(sql);
             const auto open = [&](widgets::Grid* grid) {
                 if (!grid || !grid->selectKey(seq))
                     return false;
                 QTest::keyClick(grid->table(), Qt::Key_Return);
                 return day.settle() && d.quiet();
             };
             return !seq.isEmpty() && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}) &&
                    open(d.get<widgets::Grid>(QStringLiteral("AssDg"))) && addChecklist(d, day, "d3") &&
                    pressAll(d, day, {"HeaderMc.listView"}) &&
                    d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Assignments")) && day.settle() &&
                    d.quiet() && open(d.shell().jobScreens().centre().grid()) &&
                    d.visible(QStringLiteral("allAsScreen")) && pressAll(d, day, {"allAssignTabs.tb2"}) && d.quiet() &&
                    d.visible(QStringLiteral("checkDG"));
         }},
    // A new job from the list: its customer, then a contact no other job has.
    {.name = "newJob",
     .after = "logIn",
     .run =
         [](Driver& d, Workday& day) {
             return d.press(QStringLiteral("customerPage.ipCustomer")) &&
                    d.type(QStringLiteral("customerPage.ipCustomer"), QStringLiteral("C1003")) &&
                    pressAll(d, day, {"address_site_lbl", "customerPage.ipContact2"}) && d.quiet() &&
                    typeAndSave(d, day, "customerPage.ipContact2", QStringLiteral("Nadia Pellworth"));
         },
     .prepare =
         [](Driver& d, Workday& day) {
             return pressAll(d, day, {"HeaderMc.addBtn"}) && d.quiet() &&
                    d.visible(QStringLiteral("customerPage.ipCustomer"));
         }},
};

const Extra* extra(const char* name) {
    for (const Extra& e : extras)
        if (QLatin1String(e.name) == QLatin1String(name))
            return &e;
    return nullptr;
}

// The day up to the Save of the step, or of the extra Save, which `run` then does; the client's re-sends quick.
void reachSave(Driver& d, Workday& day, const char* name, std::function<bool()>& run) {
    const Extra* own = extra(name);
    const char* until = own ? own->after : name;
    for (const scenario::Step& step : day.steps()) {
        if (!own && QLatin1String(step.name) == QLatin1String(until))
            break;
        ASSERT_TRUE(step.run()) << step.name;
        if (own && QLatin1String(step.name) == QLatin1String(until))
            break;
    }
    if (own && own->prepare) {
        ASSERT_TRUE(own->prepare(d, day)) << "the Save could not be reached";
    }
    run = own ? std::function<bool()>([&d, &day, own] { return own->run(d, day); })
              : day.step(QString::fromLatin1(name))->run;
    d.shell().findChild<remote::Session*>()->retryDelay = std::chrono::milliseconds(20);
    day.setPatience(3000);
}

struct Case {
    const char* step;      // the workday's step, or the extra Save, that fails
    const char* operation; // online: the call that fails; offline: a table the Save writes
    const char* probe;     // what must stay as it was, on the server's tables or the device's; %1 is the job
    const char* press;     // the control whose press starts what fails
    const char* again;     // the presses of the next try, when it is not the whole step again
    Failure failure;
    const char* stored = nullptr; // what the probe reads once the next try went through, when it is known
};

// The record screens' Saves of the day, each failing in every way it can.
QList<Case> cases() {
    const char* const saveBtn = "HeaderMc.saveBtn";
    const struct {
        const char* step;
        const char* operation;
        const char* table;
        const char* serverProbe;
        const char* deviceProbe;
        bool verdict; // the call answers a yes or no the server may refuse with
        const char* press;
        const char* again = nullptr;
        const char* stored = nullptr;
    } saves[] = {
        {"accept", "JobAccept", "ServCard",
         "select Accepted || '/' || coalesce(StatusCode, '') from ServCard where "
         "ServCardID = %1",
         "select coalesce(Accepted, '') from ServCard where ServCardID = %1", true, "acceptReject.acceptBtn",
         "tabMc.tb1 jobTabs.tb6 acceptReject.acceptBtn"},
        {"travel", "AddQuickTime", "QuickTime",
         "select (select count(*) from EMPTIMER where servcardid = %1) || '/' || "
         "(select count(*) from Time where Servcardid = %1)",
         "select (select count(*) from QuickTime where ServCardID = %1) || '/' || "
         "(select count(*) from Time where Servcardid = %1)",
         true, "quickTime.ttlsTime"},
        {"jobTab", "QOR_SaveJob", "ServCard", "select coalesce(JobName, '') from ServCard where ServCardID = %1",
         "select coalesce(JobName, '') from ServCard where ServCardID = %1", true, saveBtn},
        {"customerTab", "QOR_SaveJob", "ServCard", "select coalesce(Contact, '') from ServCard where ServCardID = %1",
         "select coalesce(Contact, '') from ServCard where ServCardID = %1", true, saveBtn},
        {"assignment", "XMLS_UpdFields", "Assignment", "select count(*) from Assignment where ServCardID = %1",
         "select count(*) from Assignment where ServCardID = %1", true, saveBtn},
        {"task", "QOR_TableUpdate", "Daily", "select count(*) from Daily where Subject = 'Order a spare zone valve'",
         "select count(*) from Daily where Subject = 'Order a spare zone valve'", true, saveBtn},
        {"allAssignments", "XMLS_UpdFields", "Assignment",
         "select count(*) from Assignment where Reference = 'REF-ALLSCREEN'",
         "select count(*) from Assignment where Reference = 'REF-ALLSCREEN'", true, saveBtn},
        {"workPerformed", "QOR_SaveJob", "ServCard",
         "select coalesce(Workperf, '') from ServCard where ServCardID = %1",
         "select coalesce(Workperf, '') from ServCard where ServCardID = %1", true, saveBtn},
        {"timeEntry", "QOR_SaveTime", "Time", "select count(*) from Time where Servcardid = %1",
         "select count(*) from Time where Servcardid = %1", true, saveBtn},
        {"partLine", "QOR_TableUpdate", "SevDetl", "select count(*) from SevDetl where Servcardid = %1",
         "select count(*) from SevDetl where Servcardid = %1", true, saveBtn},
        {"equipment", "QOR_TableUpdate", "SevItems", "select count(*) from SevItems where ServCardID = %1",
         "select count(*) from SevItems where ServCardID = %1", true, saveBtn},
        {"checklist", "Update_Checklists", "SevChkList",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1",
         false, saveBtn},
        {"document", "QOR_LinkDoc", "JobDocument", "select count(*) from linkdoc where servcardid = %1",
         "select count(*) from JobDocument where servcardid = %1", true, "Document.photo"},
        {"documentDescription", "QORQuery_Update", "JobDocument",
         "select group_concat(coalesce(linkdesc, '')) from linkdoc where servcardid = %1",
         "select group_concat(coalesce(linkdesc, '')) from JobDocument where servcardid = %1", true, saveBtn},
        {"documentDelete", "QOR_Delete", "JobDocument", "select count(*) from linkdoc where servcardid = %1",
         "select count(*) from JobDocument where servcardid = %1", true, "Document.delete_doc"},
        {"payment", "QOR_TableUpdate", "Payment", "select count(*) from Payment where servcardid = %1",
         "select count(*) from Payment where servcardid = %1", true, saveBtn},
        {"signature", "QOR_SIGNATURE", "Signature",
         "select count(*) from signature where type = 'SERVCARD' and nkey = %1",
         "select count(*) from Signature where type = 'SERVCARD' and id = %1", false, saveBtn},
        {"invoice", "QOR_SaveJob", "ServCard", "select coalesce(Delivery, '') from ServCard where ServCardID = %1",
         "select coalesce(Delivery, '') from ServCard where ServCardID = %1", true, saveBtn},
        {"reject", "JobReject", "ServCard", "select coalesce(StatusCode, '') from ServCard where ServCardID = %1",
         "select coalesce(StatusCode, '') from ServCard where ServCardID = %1", true, "acceptReject.reject",
         "tabMc.tb1 jobTabs.tb6 acceptReject.reject"},
        {"equipmentChecklist", "Update_Checklists", "SevChkList",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1 and EquipSeq <> 0",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1 and EquipSeq <> 0",
         false, saveBtn},
        {"assignmentChecklist", "Update_Checklists", "SevChkList",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1 and AsgSeq <> 0",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1 and AsgSeq <> 0",
         false, saveBtn},
        {"travelStop", "AddQuickTime", "QuickTime",
         "select (select count(*) from EMPTIMER where servcardid = %1) || '/' || "
         "(select count(*) from Time where Servcardid = %1)",
         "select (select count(*) from QuickTime where ServCardID = %1) || '/' || "
         "(select count(*) from Time where Servcardid = %1)",
         true, "quickTime.ttlfTime"},
        {"timeEntryDelete", "QOR_Delete", "Time", "select count(*) from Time where Servcardid = %1",
         "select count(*) from Time where Servcardid = %1", true, "HeaderMc.deleteBtn"},
        {"partLineDelete", "QOR_Delete", "SevDetl", "select count(*) from SevDetl where Servcardid = %1",
         "select count(*) from SevDetl where Servcardid = %1", true, "HeaderMc.deleteBtn"},
        {"equipmentDelete", "QOR_Delete", "SevItems", "select count(*) from SevItems where ServCardID = %1",
         "select count(*) from SevItems where ServCardID = %1 and coalesce(userAction, '') <> 'delete'", true,
         "HeaderMc.deleteBtn"},
        {"assignmentDelete", "QOR_Delete", "Assignment", "select count(*) from Assignment where ServCardID = %1",
         "select count(*) from Assignment where ServCardID = %1 and coalesce(userAction, '') <> 'delete'", true,
         "HeaderMc.deleteBtn"},
        {"checklistAdd", "AddChkList", "SevChkList", "select count(*) from SevChkList where ServCardID = %1",
         "select count(*) from SevChkList where ServCardID = %1", true, "Add_checklist"},
        {"taskDelete", "QOR_Delete", "Daily", "select count(*) from Daily where employeeid = 'TECH1'",
         "select count(*) from Daily where employeeid = 'TECH1' and coalesce(userAction, '') <> 'delete'", true,
         "HeaderMc.deleteBtn"},
        {"allAssignmentsDelete", "QOR_Delete", "Assignment",
         "select count(*) from Assignment where EmployeeID = 'TECH1'",
         "select count(*) from Assignment where EmployeeID = 'TECH1' and coalesce(userAction, '') <> 'delete'", true,
         "HeaderMc.deleteBtn"},
        {"allAssignmentsChecklist", "Update_Checklists", "SevChkList",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where AsgSeq <> "
         "0",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where AsgSeq <> "
         "0",
         false, saveBtn},
        // The job is stored once, whatever took the first Save.
        {"newJob", "QOR_SaveJob", "ServCard", "select count(*) from ServCard where Contact = 'Nadia Pellworth'",
         "select count(*) from ServCard where Contact = 'Nadia Pellworth'", true, saveBtn, nullptr, "1"},
        {"complete", "JobComplete", "ServCard",
         "select coalesce(StatusCode, '') || '/' || coalesce(datecomp, '') from ServCard where ServCardID = %1",
         "select coalesce(DateComp, '') from ServCard where ServCardID = %1", true, "jComplete"},
    };
    QList<Case> out;
    for (const auto& s : saves) {
        for (const Failure f : {Failure::CallFails, Failure::Refused, Failure::Cut, Failure::LoginLost})
            if (f != Failure::Refused || s.verdict)
                out.append({s.step, s.operation, s.serverProbe, s.press, s.again, f, s.stored});
        out.append({s.step, s.table, s.deviceProbe, s.press, s.again, Failure::DeviceRefuses, s.stored});
    }
    // The hazard assessments are the server's alone.
    const char* const assessmentProbe = "select group_concat(coalesce(task, ''), '|') from HRA where servcardid = %1";
    for (const Failure f : {Failure::CallFails, Failure::Refused, Failure::Cut, Failure::LoginLost})
        out.append({"assessment", "QOR_TableUpdate", assessmentProbe, saveBtn, nullptr, f});
    return out;
}

const char* nameOf(Failure f) {
    switch (f) {
    case Failure::CallFails:
        return "callFails";
    case Failure::Refused:
        return "refused";
    case Failure::Cut:
        return "cut";
    case Failure::LoginLost:
        return "loginLost";
    case Failure::DeviceRefuses:
        return "deviceRefuses";
    }
    return "";
}

struct FailedSaves : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// What the box shown says, "" when none is shown.
QString told(Driver& d) {
    const app::Screens& s = d.shell().screens();
    for (const frame::ConfirmBox* box : {s.confirm_main, s.confirm_main_message, s.confirm_complete})
        if (box->isVisible() && !box->myTxt()->text().trimmed().isEmpty())
            return box->myTxt()->text();
    return {};
}

// What the user typed into the window's editable fields, as shown when Save is pressed.
using Typed = QList<std::pair<QPointer<QWidget>, QString>>;

Typed typedIn(QWidget* window) {
    Typed typed;
    for (QLineEdit* line : window->findChildren<QLineEdit*>())
        if (line->isVisible() && !line->isReadOnly())
            typed.append({line, line->text()});
    for (QPlainTextEdit* text : window->findChildren<QPlainTextEdit*>())
        if (text->isVisible() && !text->isReadOnly())
            typed.append({text, text->toPlainText()});
    return typed;
}

// The fields whose text is no longer what was typed, "" when every one kept it.
QString lost(const Typed& typed) {
    QString lost;
    for (const auto& [field, text] : typed) {
        if (!field)
            continue;
        const auto* line = qobject_cast<QLineEdit*>(field.data());
        const QString now = line ? line->text() : qobject_cast<QPlainTextEdit*>(field.data())->toPlainText();
        if (now != text)
            lost += field->objectName() + QStringLiteral(": '") + text + QStringLiteral("' became '") + now +
                    QStringLiteral("' ");
    }
    return lost;
}

} // namespace

// A Save that does not go through tells the user why in one box, leaves no busy indicator, writes nothing and keeps
// what was typed, its edit open; the next Save, once the server answers again, sends it.
TEST_P(FailedSaves, SayWhyLeaveNothingBusyWriteNothingAndSaveAgain) {
    const Case& c = GetParam();
    const bool online = c.failure != Failure::DeviceRefuses;
    const bool edit = QLatin1String(c.press) == QLatin1String("HeaderMc.saveBtn");
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, online);
    const Extra* own = extra(c.step);
    std::function<bool()> run;
    ASSERT_NO_FATAL_FAILURE(reachSave(d, day, c.step, run));
    const QString sql = QString::fromLatin1(c.probe).replace(QStringLiteral("%1"), own ? own->job : dayJob);
    const auto probe = [&] {
        if (online)
            return day.onServer(sql);
        SqlliteMgr* local = d.shell().sqlLiteObj();
        return local ? local->getData1(sql) : QStringLiteral("no database");
    };
    ASSERT_TRUE(d.quiet());
    const QString before = probe();

    const QString operation = QString::fromLatin1(c.operation);
    DemoBehaviour behaviour;
    behaviour.times = 1 + remote::webService::maxResends;
    switch (c.failure) {
    case Failure::CallFails:
        behaviour.status = 500;
        break;
    case Failure::Refused:
        behaviour.answer = QStringLiteral("false,Locked by another user");
        break;
    case Failure::Cut:
        behaviour.drop = DemoBehaviour::Drop::Before;
        break;
    case Failure::LoginLost:
        behaviour.loseLogin = true;
        behaviour.times = 1;
        break;
    case Failure::DeviceRefuses:
        // Only the writes into the table: a list that reads it while it writes another is no part of the Save.
        d.shell().sqlLiteObj()->connection().setFailureInjector([operation](const QString& statement) {
            static const QRegularExpression target(
                QStringLiteral(R"(^\s*(?:(?:insert|replace)(?:\s+or\s+\w+)?\s+into|update|delete\s+from)\s+(\w+))"),
                QRegularExpression::CaseInsensitiveOption);
            return target.match(statement).captured(1).compare(operation, Qt::CaseInsensitive) == 0;
        });
        break;
    }
    if (online) {
        ASSERT_TRUE(d.server().script(operation, behaviour));
    }
    Typed typed;
    bool pressed = false;
    auto* start = d.get<QAbstractButton>(QString::fromLatin1(c.press));
    ASSERT_TRUE(start);
    QObject::connect(start, &QAbstractButton::pressed, start, [&] {
        if (!std::exchange(pressed, true))
            typed = typedIn(start->window());
    });
    scenario::Boxes boxes(d);
    EXPECT_FALSE(run()) << "the Save went through";
    if (!online)
        d.shell().sqlLiteObj()->connection().setFailureInjector({});
    // One failure is one box, with its own words: never a second one for the same failure.
    const QStringList said = boxes.afterFailure();
    EXPECT_TRUE(d.quiet()) << "a busy indicator stays";
    QCoreApplication::sendPostedEvents();
    d.screenshot(QStringLiteral("failed-%1-%2").arg(QLatin1String(c.step), QLatin1String(nameOf(c.failure))));
    EXPECT_EQ(said.size(), 1) << "told: " << said.join(QStringLiteral(" | ")).toStdString();
    const QString message = said.value(0);
    switch (c.failure) {
    case Failure::Refused:
        EXPECT_TRUE(message.contains(u"Locked by another user")) << message.toStdString();
        break;
    case Failure::DeviceRefuses:
        EXPECT_TRUE(message.startsWith(u"An error has occured")) << message.toStdString();
        break;
    case Failure::CallFails:
    case Failure::Cut:
        EXPECT_EQ(message.toStdString(), remote::unableToConnectText.toStdString());
        break;
    case Failure::LoginLost:
        EXPECT_EQ(message.toStdString(), remote::sessionTimedOutText.toStdString());
        break;
    }
    EXPECT_TRUE(pressed) << "the Save was not pressed";
    if (edit) {
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit closed: " << message.toStdString();
    }
    EXPECT_EQ(lost(typed).toStdString(), "") << "what was typed is not kept for another Save";
    EXPECT_EQ(probe().toStdString(), before.toStdString()) << "something was saved or half-written";

    // The technician reads the message and tries again, the server or the device now willing.
    EXPECT_TRUE(boxes.acknowledge()) << "no box to answer";
    EXPECT_FALSE(day.messageShown()) << told(d).toStdString();
    if (online) {
        ASSERT_TRUE(d.server().reset());
    }
    ASSERT_TRUE(d.quiet());
    day.setPatience(10000);
    const auto again = [&] {
        if (edit)
            return day.save();
        if (!c.again)
            return run();
        for (const QString& press : QString::fromLatin1(c.again).split(u' '))
            if (!d.press(press) || !day.settle())
                return false;
        return d.quiet() && !day.messageShown();
    };
    EXPECT_TRUE(again()) << "the next Save did not go through: " << told(d).toStdString();
    EXPECT_NE(probe().toStdString(), before.toStdString()) << "the next Save sent nothing";
    if (c.stored) {
        EXPECT_EQ(probe().toStdString(), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Day, FailedSaves, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.step) + "_" + nameOf(param.param.failure);
                         });

namespace {

// What the first Save on the new login meets, before the one that goes through.
enum class Meets {
    Nothing,
    EditFails,   // it finds the stored record, and the server forgets the login as the record is written
    QueryUnclear // the server fails to run the query that asks whether it holds the record: an empty result
};

// A new record's Save whose answer is lost on the way back, though the server stored the record.
struct LostAnswer {
    const char* step;
    const char* operation; // the call whose answer is lost
    int occurrence;        // its calls of the Save before it, answered
    const char* probe;     // counts of the rows the Save adds, "n" or "n/m"; %1 is the job
    // The server forgot the login as the first Save's commit came, so the new record is made again on the new
    // login, and the answer to that one is lost.
    bool loginLostFirst = false;
    // What the technician types over once the answer was lost ("control=text"), and what the probe of the
    // values then reads on the server: the Save that follows must bring it to every table it wrote.
    const char* retype = nullptr;
    const char* values = nullptr;
    const char* changed = nullptr;
    Meets meets = Meets::Nothing;
};

// The payment and its receipt, the amounts each holds.
constexpr const char* paymentValues =
    "select (select group_concat(amount, ';') from Payment where servcardid = %1) || '/' || (select "
    "group_concat(paidamt, ';') from cash where servcardid = %1)";

const LostAnswer lostAnswers[] = {
    {"timeEntry", "QOR_SaveTime", 0, "select count(*) from Time where Servcardid = %1"},
    {"partLine", "QOR_TableUpdate", 0, "select count(*) from SevDetl where Servcardid = %1"},
    {"equipment", "QOR_TableUpdate", 0, "select count(*) from SevItems where ServCardID = %1"},
    {"payment", "QOR_TableUpdate", 0,
     "select (select count(*) from Payment where servcardid = %1) || '/' || (select count(*) from cash where "
     "servcardid = %1)"},
    {"payment", "QOR_TableUpdate", 1,
     "select (select count(*) from Payment where servcardid = %1) || '/' || (select count(*) from cash where "
     "servcardid = %1)"},
    {"assignment", "XMLS_UpdFields", 0, "select count(*) from Assignment where ServCardID = %1"},
    {"assignment", "QOR_TableUpdate", 0, "select count(*) from Assignment where ServCardID = %1"},
    {"task", "QOR_TableUpdate", 0, "select count(*) from Daily where Subject = 'Order a spare zone valve'"},
    {"allAssignments", "XMLS_UpdFields", 0, "select count(*) from Assignment where Reference = 'REF-ALLSCREEN'"},
    {"newJob", "QOR_SaveJob", 0, "select count(*) from ServCard where Contact = 'Nadia Pellworth'"},
    {"timeEntry", "QOR_SaveTime", 0, "select count(*) from Time where Servcardid = %1", true},
    {"partLine", "QOR_TableUpdate", 0, "select count(*) from SevDetl where Servcardid = %1", true},
    {"task", "QOR_TableUpdate", 0, "select count(*) from Daily where Subject = 'Order a spare zone valve'", true},
    {"payment", "QOR_TableUpdate", 0,
     "select (select count(*) from Payment where servcardid = %1) || '/' || (select count(*) from cash where "
     "servcardid = %1)",
     false, "paymentTab.aPaid=65", paymentValues, "%outstanding/65.0"},
    {"payment", "QOR_TableUpdate", 1,
     "select (select count(*) from Payment where servcardid = %1) || '/' || (select count(*) from cash where "
     "servcardid = %1)",
     false, "paymentTab.aPaid=65", paymentValues, "%outstanding/65.0"},
    {"assignment", "QOR_TableUpdate", 0, "select count(*) from Assignment where ServCardID = %1", false, nullptr,
     nullptr, nullptr, Meets::EditFails},
    {"partLine", "QOR_TableUpdate", 0, "select count(*) from SevDetl where Servcardid = %1", false, nullptr, nullptr,
     nullptr, Meets::EditFails},
    {"timeEntry", "QOR_SaveTime", 0, "select count(*) from Time where Servcardid = %1", false, nullptr, nullptr,
     nullptr, Meets::QueryUnclear},
    {"payment", "QOR_TableUpdate", 1,
     "select (select count(*) from Payment where servcardid = %1) || '/' || (select count(*) from cash where "
     "servcardid = %1)",
     false, nullptr, nullptr, nullptr, Meets::QueryUnclear},
};

// Each count one more.
QString oneMore(const QString& counts) {
    QStringList more;
    for (const QString& count : counts.split(u'/'))
        more << QString::number(count.toInt() + 1);
    return more.join(u'/');
}

struct LostAnswers : ::testing::TestWithParam<LostAnswer> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// The server stores a new record, the answer is lost and the server restarts: the technician is told, keeps
// what was typed, and the Saves after the new login store the record once, never twice.
TEST_P(LostAnswers, StoreTheRecordOnce) {
    const LostAnswer& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    const Extra* own = extra(c.step);
    std::function<bool()> run;
    ASSERT_NO_FATAL_FAILURE(reachSave(d, day, c.step, run));
    const QString sql = QString::fromLatin1(c.probe).replace(QStringLiteral("%1"), own ? own->job : dayJob);
    ASSERT_TRUE(d.quiet());
    const QString before = day.onServer(sql);

    const auto fails = [&](const std::function<bool()>& save, const QString& told) {
        scenario::Boxes boxes(d);
        EXPECT_FALSE(save()) << "the Save was shown as done";
        EXPECT_EQ(boxes.afterFailure().join(u" | ").toStdString(), told.toStdString());
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit closed";
        EXPECT_TRUE(boxes.acknowledge());
        ASSERT_TRUE(d.quiet());
    };
    if (c.loginLostFirst) {
        DemoBehaviour forgotten;
        forgotten.loseLogin = true;
        ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), forgotten));
        fails(run, remote::sessionTimedOutText);
        ASSERT_EQ(day.onServer(sql).toStdString(), before.toStdString());
        run = [&] { return day.save(); };
    }
    for (int i = 0; i < c.occurrence; ++i)
        ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), DemoBehaviour{}));
    DemoBehaviour lost;
    lost.drop = DemoBehaviour::Drop::After;
    ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), lost));
    fails(run, remote::unableToConnectText);
    ASSERT_NE(day.onServer(sql).toStdString(), before.toStdString()) << "the server did not store it";
    const QString values =
        c.values ? QString::fromLatin1(c.values).replace(QStringLiteral("%1"), own ? own->job : dayJob) : QString();
    // What the retyped values must bring to the server; the amount still owing is the window's own figure, which
    // follows the hours worked so far today.
    QString changed = c.changed ? QString::fromLatin1(c.changed) : QString();
    if (c.retype) {
        const QStringList retype = QString::fromLatin1(c.retype).split(u'=');
        ASSERT_TRUE(d.type(retype.value(0), retype.value(1)));
        if (QLabel* owing = d.get<QLabel>(QStringLiteral("paymentTab.outStanding")))
            changed.replace(QStringLiteral("%outstanding"), owing->text());
    }

    // The server restarts: the next Save finds the login gone and logs in again; the one after is sent.
    ASSERT_TRUE(d.server().reset());
    ASSERT_TRUE(d.server().dropLogins());
    fails([&] { return day.save(); }, remote::sessionTimedOutText);
    day.setPatience(10000);
    if (c.meets == Meets::EditFails) {
        DemoBehaviour forgotten;
        forgotten.loseLogin = true;
        ASSERT_TRUE(d.server().script(QStringLiteral("XMLS_UpdFields"), forgotten));
        fails([&] { return day.save(); }, remote::sessionTimedOutText);
    } else if (c.meets == Meets::QueryUnclear) {
        DemoBehaviour failing;
        failing.answer = QStringLiteral("<data />");
        ASSERT_TRUE(d.server().script(QStringLiteral("QORQuery"), failing));
        fails([&] { return day.save(); }, remote::anErrorHasOccuredText);
    }
    if (c.meets != Meets::Nothing) {
        ASSERT_EQ(day.onServer(sql).toStdString(), oneMore(before).toStdString()) << "stored again";
    }
    EXPECT_TRUE(day.save()) << "the Save after the new login did not go through: " << told(d).toStdString();
    EXPECT_EQ(day.onServer(sql).toStdString(), oneMore(before).toStdString()) << "stored twice, or not at all";
    if (c.values) {
        EXPECT_EQ(day.onServer(values).toStdString(), changed.toStdString())
            << "what was changed did not reach every table";
    }
}

INSTANTIATE_TEST_SUITE_P(Day, LostAnswers, ::testing::ValuesIn(lostAnswers),
                         [](const ::testing::TestParamInfo<LostAnswer>& param) {
                             return std::string(param.param.step) + "_" + param.param.operation + "_" +
                                    std::to_string(param.param.occurrence) +
                                    (param.param.loginLostFirst ? "_afterANewLogin" : "") +
                                    (param.param.retype ? "_changed" : "") +
                                    (param.param.meets == Meets::EditFails      ? "_editFails"
                                     : param.param.meets == Meets::QueryUnclear ? "_unclearQuery"
                                                                                : "");
                         });

namespace {

bool typeIn(Driver& d, const char* field, const QString& text) {
    return d.press(QString::fromLatin1(field)) && d.type(QString::fromLatin1(field), text) &&
           Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); });
}

// A new record added while the server has already forgotten the login: the call that makes it is answered
// so, and the login is renewed behind the technician's back.
struct LostAdd {
    const char* name;
    const char* after;                           // the workday's step done before the Add
    const char* operation;                       // the call that makes the new record
    std::function<bool(Driver&, Workday&)> add;  // to its tab, and Add
    std::function<bool(Driver&, Workday&)> fill; // what the technician types
    // The rows of the kind, then those that hold what was typed: "n/m"; %1 is the job.
    const char* probe;
    bool madeBySave = false;  // the Save makes the record, so it is the Save that finds the login gone
    bool unreachable = false; // the server does not answer the Add at all, however often it is sent
    // What the window shows of the record after the Save, against what the server holds.
    std::function<void(Driver&, Workday&)> shows = {};
};

// The new assignment's hours, start and key on the server.
QStringList renewedAssignment(Workday& day) {
    return day
        .onServer(QStringLiteral("select coalesce(Duration, '') || '|' || coalesce(Jobdate, '') || '|' || Seq from "
                                 "Assignment where Reference = 'REF-RENEWED'"))
        .split(u'|');
}

// Its hours and date in a list row read as the server holds them, an assignment without hours as .00.
void listsStored(const core::Row* row, const QStringList& stored) {
    ASSERT_TRUE(row) << "the new assignment is not listed";
    EXPECT_EQ(row->value(u"Duration").toStdString(), core::converterPoint(stored.value(0)).toStdString());
    EXPECT_EQ(row->value(u"JobDate").toStdString(), core::jobDateFormat(stored.value(1)).toStdString());
}

bool addPartLine(Driver& d, Workday& day) {
    return pressAll(d, day, {"jobDetailTabs.tb4", "HeaderMc.addBtn"});
}

bool fillPartLine(Driver& d, Workday&) {
    return scenario::pickProduct(d, QStringLiteral("partDetails.productS"), QStringLiteral("FLT-200")) && d.quiet() &&
           d.type(QStringLiteral("partDetails.txt"), QStringLiteral("2")) && d.quiet();
}

const char* const partLinesProbe = "select count(*) || '/' || count(case when Productid = 'FLT-200' and Qty = 2 then 1 "
                                   "end) from SevDetl where Servcardid = %1";

const LostAdd lostAdds[] = {
    {"timeEntry", "workPerformed", "QOR_Append",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"jobDetailTabs.tb3", "HeaderMc.addBtn"});
     },
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && day.settle() &&
                d.choose(QStringLiteral("timeDetails.Time3"), QStringLiteral("30")) && day.settle() &&
                d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && day.settle() &&
                d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && day.settle();
     },
     "select count(*) || '/' || count(case when Start = '09:00' and Finish = '10:30' and Employeeid = 'TECH1' then 1 "
     "end) from Time where Servcardid = %1"},
    {"partLine", "timeEntry", "QOR_Append", addPartLine, fillPartLine, partLinesProbe},
    {"partLineUnreachable", "timeEntry", "QOR_Append", addPartLine, fillPartLine, partLinesProbe, false, true},
    {"equipment", "partLine", "QOR_Append",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb3", "HeaderMc.addBtn"});
     },
     [](Driver& d, Workday&) {
         return scenario::pickProduct(d, QStringLiteral("datafields.productSearch"), QStringLiteral("UNIT-BLR30")) &&
                typeIn(d, "datafields.serialTxt", QStringLiteral("SN-RENEWED-01"));
     },
     "select count(*) || '/' || count(case when SerialNum = 'SN-RENEWED-01' and Productid = 'UNIT-BLR30' then 1 "
     "end) from SevItems where ServCardID = %1"},
    {"payment", "document", "QOR_Append",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb3", "equipmentTabs.tb1"});
     },
     [](Driver& d, Workday&) { return typeIn(d, "paymentTab.aPaid", QStringLiteral("50")); },
     "select (select count(*) from Payment where servcardid = %1) || '/' || (select count(*) from cash where "
     "servcardid = %1 and paidamt = 50)",
     true},
    {"assignment", "accept", "QOR_Append",
     [](Driver& d, Workday& day) {
         return pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4", "HeaderMc.addBtn", "d1"});
     },
     [](Driver& d, Workday&) { return typeIn(d, "assignmentForm.reff", QStringLiteral("REF-RENEWED")); },
     "select count(*) || '/' || count(case when Reference = 'REF-RENEWED' and EmployeeID = 'TECH1' and statuscode = "
     "'OPEN' then 1 end) from Assignment where ServCardID = %1",
     false, false,
     [](Driver& d, Workday& day) {
         // The tab lists the assignments again and opens the new one on its form.
         const QStringList stored = renewedAssignment(day);
         auto* grid = d.get<widgets::Grid>(QStringLiteral("AssDg"));
         ASSERT_TRUE(grid);
         listsStored(grid->view()->rowsModel()->find(stored.value(2)), stored);
         EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("assignmentForm.duration"))->text().toStdString(),
                   core::converterPoint(stored.value(0)).toStdString());
         EXPECT_EQ(widgets::comboTime(d.get<QComboBox>(QStringLiteral("assignmentForm.Time0")),
                                      d.get<QComboBox>(QStringLiteral("assignmentForm.Time1")))
                       .toStdString(),
                   stored.value(1).mid(11, 5).toStdString());
     }},
    {"allAssignments", "logIn", "QOR_Append",
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Assignments")) && day.settle() &&
                pressAll(d, day, {"HeaderMc.addBtn"});
     },
     [](Driver& d, Workday&) { return typeIn(d, "As_contain1.reff", QStringLiteral("REF-RENEWED")); },
     "select count(*) || '/' || count(case when Reference = 'REF-RENEWED' and statuscode = 'OPEN' then 1 end) from "
     "Assignment",
     false, false,
     [](Driver& d, Workday& day) {
         // Back on the list of assignments.
         const QStringList stored = renewedAssignment(day);
         listsStored(d.shell().jobScreens().centre().model().find(stored.value(2)), stored);
     }},
    {"task", "logIn", "QOR_Append",
     [](Driver& d, Workday& day) {
         return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Tasks")) && day.settle() &&
                pressAll(d, day, {"HeaderMc.addBtn"});
     },
     [](Driver& d, Workday&) { return typeIn(d, "alltaskTabs.sub", QStringLiteral("Bleed the block B radiators")); },
     "select count(*) || '/' || count(case when Subject = 'Bleed the block B radiators' then 1 end) from Daily"},
    {"newJob", "logIn", "QOR_AddJob", [](Driver& d, Workday& day) { return pressAll(d, day, {"HeaderMc.addBtn"}); },
     [](Driver& d, Workday& day) {
         return d.press(QStringLiteral("customerPage.ipCustomer")) &&
                d.type(QStringLiteral("customerPage.ipCustomer"), QStringLiteral("C1003")) &&
                pressAll(d, day, {"address_site_lbl", "customerPage.ipContact2"}) && d.quiet() &&
                typeIn(d, "customerPage.ipContact2", QStringLiteral("Ines Marrow"));
     },
     "select count(*) || '/' || count(case when Contact = 'Ines Marrow' and CustomerID = 'C1003' then 1 end) from "
     "ServCard"},
};

struct LostAdds : ::testing::TestWithParam<LostAdd> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// The server has forgotten the login when a new record is made: the login is renewed, and the Save makes the
// record again and stores what was typed, once.
TEST_P(LostAdds, TheSaveMakesTheRecordAgain) {
    const LostAdd& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const scenario::Step& step : day.steps()) {
        ASSERT_TRUE(step.run()) << step.name;
        if (QLatin1String(step.name) == QLatin1String(c.after))
            break;
    }
    d.shell().findChild<remote::Session*>()->retryDelay = std::chrono::milliseconds(20);
    day.setPatience(10000);
    const QString sql = QString::fromLatin1(c.probe).replace(QStringLiteral("%1"), dayJob);
    ASSERT_TRUE(d.quiet());
    const QString before = day.onServer(sql);

    DemoBehaviour forgotten;
    forgotten.loseLogin = !c.unreachable;
    if (c.unreachable) {
        forgotten.status = 500;
        forgotten.times = 1 + remote::webService::maxResends;
    }
    ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), forgotten));
    const QString saidAtAdd = c.unreachable ? remote::unableToConnectText : remote::sessionTimedOutText;
    scenario::Boxes boxes(d);
    const qsizetype made = d.server().calls(QString::fromLatin1(c.operation)).size();
    ASSERT_TRUE(c.add(d, day)) << "the Add could not be pressed";
    if (!c.madeBySave) {
        EXPECT_EQ(boxes.afterFailure().join(u" | ").toStdString(), saidAtAdd.toStdString());
        EXPECT_TRUE(boxes.acknowledge());
        ASSERT_TRUE(d.quiet());
        ASSERT_EQ(d.server().calls(QString::fromLatin1(c.operation)).size(),
                  made + (c.unreachable ? forgotten.times : 1))
            << "the Add made no call";
    }
    EXPECT_TRUE(c.fill(d, day)) << "what was typed did not reach the form: " << told(d).toStdString();
    if (c.madeBySave) {
        EXPECT_FALSE(day.save()) << "the Save was shown as done";
        EXPECT_EQ(boxes.afterFailure().join(u" | ").toStdString(), remote::sessionTimedOutText.toStdString());
        EXPECT_TRUE(boxes.acknowledge());
        ASSERT_TRUE(d.quiet());
    }
    EXPECT_TRUE(day.save()) << "the Save after the new login did not go through: " << told(d).toStdString();
    EXPECT_EQ(day.onServer(sql).toStdString(), oneMore(before).toStdString()) << "not stored once as typed";
    if (c.shows)
        c.shows(d, day);
}

INSTANTIATE_TEST_SUITE_P(Day, LostAdds, ::testing::ValuesIn(lostAdds),
                         [](const ::testing::TestParamInfo<LostAdd>& param) { return std::string(param.param.name); });
