#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "workday.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using scenario::Workday;
using testsupport::Driver;

// A day's work on stages, assignments, tasks and a night call-out against the demo server, online and
// then offline after the download: what the server stores and answers is what the device shows and works
// out for the same records.
namespace {

bool pressAll(Driver& d, Workday& day, const QStringList& presses) {
    for (const QString& press : presses)
        if (!d.press(press) || !day.settle())
            return false;
    return true;
}

// Opens the row of the job list with that key ("job/stage/variation"), touched and then Enter.
bool openListRow(Driver& d, Workday& day, const QString& key) {
    if (d.visible(QStringLiteral("HeaderMc.listView")) && !pressAll(d, day, {"HeaderMc.listView"}))
        return false;
    widgets::Grid* grid = d.shell().jobScreens().centre().grid();
    for (int row = 0; row < grid->view()->rowCount(); ++row) {
        if (grid->view()->keyAt(row) != key)
            continue;
        if (!d.clickRow(QStringLiteral("jobListDg"), row))
            return false;
        QTest::keyClick(grid->table(), Qt::Key_Return);
        return Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }) && day.settle() &&
               d.quiet();
    }
    return false;
}

int rowsOf(Driver& d, const QString& grid) {
    auto* g = d.get<widgets::Grid>(grid);
    return g ? g->table()->model()->rowCount() : -1;
}

void write(Driver& d, const QString& sql) {
    db::Connection server(d.server().databasePath());
    server.exec(sql);
}

// Logs out and in again offline, which first takes the technician's jobs down.
bool offlineAgain(Driver& d, Workday& day) {
    QSignalSpy restarted(&d.client(), &app::MainController::sessionStarted);
    if (!d.press(QStringLiteral("HeaderMc.logoutBtn")) || !restarted.wait(5000))
        return false;
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    return Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0 && d.idle(); }, 20000) &&
           Driver::waitFor([&] { return !d.shell().synchronisation().running(); }, 20000) && day.settle() && d.quiet();
}

struct ServerRules : ::testing::Test {
    Driver d;
    Workday day{d, true};

    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// An assignment added online to a job without stages stays among the job's own, and so does one whose
// keys another server left empty: offline the tab lists what it listed online.
TEST_F(ServerRules, AssignmentsOfAJobWithoutStagesStayOffline) {
    const QString job = QStringLiteral("10414");
    write(d, QStringLiteral("UPDATE Assignment SET Stageseq = NULL, Varseq = NULL WHERE Seq = (SELECT min(Seq) FROM "
                            "Assignment WHERE ServCardID = 10419)"));
    ASSERT_TRUE(openListRow(d, day, job + QStringLiteral("/0/0")) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}));
    ASSERT_TRUE(pressAll(d, day, {"HeaderMc.addBtn", "d1"}) &&
                d.type(QStringLiteral("assignmentForm.reff"), "NIGHT-1") && day.save());
    EXPECT_EQ(day.onServer(QStringLiteral("select count(*) from Assignment where ServCardID = %1 and (Stageseq is "
                                          "null or Varseq is null)")
                               .arg(job)),
              QStringLiteral("0"));
    QMap<QString, int> online;
    for (const QString& j : {job, QStringLiteral("10419")}) {
        ASSERT_TRUE(openListRow(d, day, j + QStringLiteral("/0/0")) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}));
        online[j] = rowsOf(d, QStringLiteral("AssDg"));
    }
    ASSERT_GT(online[job], 0);
    ASSERT_TRUE(offlineAgain(d, day));
    for (const QString& j : {job, QStringLiteral("10419")}) {
        ASSERT_TRUE(openListRow(d, day, j + QStringLiteral("/0/0")) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}));
        EXPECT_EQ(rowsOf(d, QStringLiteral("AssDg")), online[j]) << "job " << j.toStdString();
    }
}

// A variation's Assignments tab lists the variation's own assignment, which carries its stage's key too, online
// as offline after the download.
TEST_F(ServerRules, AVariationListsItsOwnAssignments) {
    const QString variation = QStringLiteral("10431/104312/104319");
    ASSERT_TRUE(openListRow(d, day, variation) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}));
    const int online = rowsOf(d, QStringLiteral("AssDg"));
    EXPECT_EQ(QString::number(online),
              day.onServer(QStringLiteral("select count(*) from Assignment where Varseq = 104319")));
    ASSERT_GT(online, 0);
    ASSERT_TRUE(offlineAgain(d, day));
    ASSERT_TRUE(openListRow(d, day, variation) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb4"}));
    EXPECT_EQ(rowsOf(d, QStringLiteral("AssDg")), online);
}

// A stage's Work Performed tab shows the stage's own work and commencement, and what its Save wrote.
TEST_F(ServerRules, AStageShowsItsOwnWork) {
    const QString stage = QStringLiteral("104312");
    write(d, QStringLiteral("UPDATE ServCard SET Workperf = 'The job''s own work', Commenced = 1 WHERE ServCardID = "
                            "10431"));
    write(d, QStringLiteral("UPDATE Stages SET Workperf = 'Pipework to level 2', Commenced = 0 WHERE StageSeq = %1")
                 .arg(stage));
    ASSERT_TRUE(openListRow(d, day, QStringLiteral("10431/%1/0").arg(stage)) &&
                pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb2"}));
    auto* text = d.get<QPlainTextEdit>(QStringLiteral("workPerformed.workPTextArea"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Pipework to level 2"));
    EXPECT_FALSE(d.get<QCheckBox>(QStringLiteral("workPerformed.commenced"))->isChecked());
    ASSERT_TRUE(d.type(QStringLiteral("workPerformed.workPTextArea"), QStringLiteral("Risers fixed")) && day.save());
    ASSERT_TRUE(openListRow(d, day, QStringLiteral("10408/0/0")) &&
                openListRow(d, day, QStringLiteral("10431/%1/0").arg(stage)) &&
                pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb2"}));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Risers fixed"));
    EXPECT_EQ(day.onServer(QStringLiteral("select Workperf from Stages where StageSeq = %1").arg(stage)),
              QStringLiteral("Risers fixed"));
    EXPECT_EQ(day.onServer(QStringLiteral("select Workperf from ServCard where ServCardID = 10431")),
              QStringLiteral("The job's own work"));
}

// A time entry from 22:00 to 02:00 is four hours, online as on the device.
TEST_F(ServerRules, ANightCallOutIsBilled) {
    const QString job = QStringLiteral("10408");
    ASSERT_TRUE(openListRow(d, day, job + QStringLiteral("/0/0")) &&
                pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb3", "HeaderMc.addBtn"}));
    for (const auto& [combo, value] : {std::pair{"timeDetails.Time0", "22"}, std::pair{"timeDetails.Time1", "00"},
                                       std::pair{"timeDetails.Time2", "02"}, std::pair{"timeDetails.Time3", "00"}})
        ASSERT_TRUE(d.choose(QString::fromLatin1(combo), QString::fromLatin1(value)) && day.settle() &&
                    !day.messageShown())
            << combo;
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && day.settle());
    ASSERT_TRUE(day.save());
    const QString entry = QStringLiteral("from Time where Servcardid = %1 and Start = '22:00'").arg(job);
    EXPECT_EQ(day.onServer(QStringLiteral("select Hours ") + entry).toDouble(), 4.0);
    EXPECT_EQ(day.onServer(QStringLiteral("select Total ") + entry).toDouble(),
              4.0 * day.onServer(QStringLiteral("select Rate ") + entry).toDouble());
    EXPECT_GT(day.onServer(QStringLiteral("select Total ") + entry).toDouble(), 0);
}

// The technician's own tasks, of no job too, are on the device after the download.
TEST_F(ServerRules, TheTechniciansOwnTasksComeDown) {
    const auto tasks = [&] {
        if (d.visible(QStringLiteral("HeaderMc.listView")) && !pressAll(d, day, {"HeaderMc.listView"}))
            return QStringList();
        if (!d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Tasks")) || !day.settle() || !d.quiet())
            return QStringList();
        // The subject of each task, by the text of its row.
        QStringList subjects;
        for (const core::Row& row : d.shell().jobScreens().centre().model().rows()) {
            for (const char16_t* subject :
                 {u"Van stock check", u"Renew refrigerant handling licence", u"Order replacement contactor",
                  u"Return keys to Millbrook school office", u"Photograph plant room labels at Greyfriars"})
                for (int i = 0; i < row.size(); ++i)
                    if (row.valueAt(i) == QString::fromUtf16(subject))
                        subjects << row.valueAt(i);
        }
        subjects.sort();
        return subjects;
    };
    const QStringList online = tasks();
    ASSERT_TRUE(online.contains(QStringLiteral("Van stock check")) &&
                online.contains(QStringLiteral("Renew refrigerant handling licence")))
        << online.join(u',').toStdString();
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Jobs")) && day.settle());
    ASSERT_TRUE(offlineAgain(d, day));
    EXPECT_EQ(tasks().join(u", ").toStdString(), online.join(u", ").toStdString());
}

} // namespace
