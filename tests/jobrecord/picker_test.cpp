#include "jobrecord/picker.h"
#include "jobrecord/taskfields.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "support/demoserver.h"
#include "tabfixture.h"
#include "widgets/combofill.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace jobrecord;
using tabfixture::row;

namespace {

// Job 120 without stages; job 121 with stage 1 (no variations) and stage 2 (variations 1 and 2); all
// assigned to TECH1. Job 130 is TECH2's alone.
struct Pickers : ::testing::Test {
    tabfixture::Surroundings s{false};
    QComboBox job, stage, variation;
    std::unique_ptr<Picker> picker;

    void SetUp() override {
        ASSERT_TRUE(s.ready());
        const QStringList statements = {
            "insert into ServCard (ServCardID) values (120), (121), (130)",
            "insert into Stages (StageSeq, ServCardID, Stage) values (31, 121, 1), (32, 121, 2)",
            "insert into Variatio (VarSeq, StageSeq, ServCardID, VarNo) values (41, 32, 121, 1), (42, 32, 121, 2)",
            "insert into Assignment (Seq, ServCardID, EmployeeID) values (1, 120, 'TECH1'), (2, 121, 'TECH1'), "
            "(3, 130, 'TECH2')"};
        for (const QString& sql : statements)
            ASSERT_TRUE(s.db().QOR_Insert_Query(sql).ok()) << sql.toStdString();
        picker = std::make_unique<Picker>(*s.services, &job, &stage, &variation);
    }
    QStringList labels() const {
        QStringList l;
        for (int i = 0; i < job.count(); ++i)
            l << job.itemText(i);
        return l;
    }
    void choose(int index) {
        job.setCurrentIndex(index);
        Q_EMIT job.activated(index);
    }
};

} // namespace

TEST_F(Pickers, ListTheUsersJobsStagesAndVariations) {
    picker->fill({});
    EXPECT_EQ(labels(), (QStringList{"0", "120", "121 |S| 1", "121 |S| 2 |V| 1", "121 |S| 2 |V| 2"}));
    EXPECT_EQ(job.currentIndex(), 0) << "a new record is on no job";
    s.session.MyEType = QStringLiteral("SUPERVISOR");
    s.header->myGrpStaffCB->addItem(QStringLiteral("TECH2"));
    s.header->myGrpStaffCB->setCurrentIndex(2);
    picker->fill({});
    EXPECT_EQ(labels(), (QStringList{"0", "130"})) << "a supervisor sees the colleague's jobs";
}

TEST_F(Pickers, ARecordShowsItsOwnJobStageAndVariationAndSavesThemUntouched) {
    picker->fill({"121", "2", "2", "32", "42"});
    EXPECT_EQ(job.currentText(), u"121 |S| 2 |V| 2") << "its own entry, not the job's last";
    EXPECT_EQ(picker->stageKey(), u"32");
    EXPECT_EQ(picker->varKey(), u"42");
    EXPECT_EQ(picker->chosen().varNum, u"2");

    // A job the user no longer has assignments on is added, so that a save keeps it.
    picker->fill({"999", "", "", "0", "0"});
    EXPECT_EQ(job.currentText(), u"999");
    EXPECT_EQ(picker->chosen().jobNum, u"999");
    EXPECT_EQ(picker->stageKey(), u"");
    EXPECT_FALSE(stage.isEnabled());
}

TEST_F(Pickers, PickingAJobListsItsKeysAndNoJobClearsThem) {
    picker->fill({"121", "2", "1", "32", "41"});
    choose(2); // 121, stage 1
    EXPECT_EQ(stage.count(), 1);
    EXPECT_EQ(picker->stageKey(), u"31");
    EXPECT_FALSE(variation.isEnabled());
    choose(1); // 120, no stages
    EXPECT_FALSE(stage.isEnabled());
    choose(3); // 121, stage 2, variation 1
    EXPECT_EQ(picker->varKey(), u"41");
    choose(0);
    EXPECT_EQ(picker->chosen().jobNum, u"");
    EXPECT_EQ(picker->stageKey(), u"");
    EXPECT_EQ(picker->varKey(), u"");
}

TEST_F(Pickers, AnEntryOnNoVariationTakesNoneOfItsStagesVariations) {
    // On stage 2 itself, which has variations: its own entry is added, and choosing it again after
    // another keeps it on no variation.
    picker->fill({"121", "2", "", "32", ""});
    ASSERT_EQ(job.currentText(), u"121 |S| 2");
    const int own = job.currentIndex();
    choose(3); // 121, stage 2, variation 1
    EXPECT_EQ(picker->varKey(), u"41");
    choose(own);
    EXPECT_EQ(picker->stageKey(), u"32");
    EXPECT_EQ(variation.currentText(), u"0");
    EXPECT_EQ(picker->varKey(), u"");
    EXPECT_EQ(variation.count(), 3) << "its variations can still be chosen";
}

// Online, a record on a stage is left for one on no job before its stages have come: their late answer
// must not put the record now shown on the other's stage.
TEST(OnlinePicker, ALateStageAnswerForTheRecordLeftIsDropped) {
    tabfixture::Surroundings s{true};
    ASSERT_TRUE(s.ready());
    QComboBox job, stage, variation;
    Picker picker(*s.services, &job, &stage, &variation);
    auto* staged = remote::QORQuery(s.li->session,
                                    QStringLiteral("select servcardid, stage, stageseq from Assignment where "
                                                   "employeeid = 'TECH1' and stageseq > 0 order by seq"),
                                    &s.window);
    QSignalSpy found(staged, &remote::webService::onDataLoad);
    ASSERT_TRUE(found.wait(10000));
    const core::Row a = staged->rows().value_or(core::Rows()).value(0);
    ASSERT_FALSE(a.value(u"stageseq").isEmpty()) << "the demo has an assignment of TECH1 on a stage";

    // The job list answers at once, the stage query of record A late.
    ASSERT_TRUE(s.li->server.script(QStringLiteral("QORQuery"), {}));
    testsupport::DemoBehaviour late;
    late.delayMs = 800;
    ASSERT_TRUE(s.li->server.script(QStringLiteral("QORQuery"), late));
    QSignalSpy filled(&picker, &Picker::filled);
    picker.fill({a.value(u"servcardid"), a.value(u"stage"), "", a.value(u"stageseq"), "0"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return job.count() > 1; }, 10000));
    picker.fill({}); // record B, on no job
    ASSERT_TRUE(filled.wait(10000));
    EXPECT_FALSE(filled.wait(1500)) << "A's stages came and were taken for B's";
    EXPECT_EQ(picker.chosen().jobNum, u"");
    EXPECT_EQ(picker.stageKey(), u"");
    EXPECT_FALSE(stage.isEnabled());
}

TEST(TaskSaves, CheckTheDatesAndWriteTheirForms) {
    task::Values v;
    v.due = QStringLiteral("not a date");
    v.completionDate = QStringLiteral("05-Mar-2024");
    EXPECT_FALSE(task::datesPass(v));
    v.completionDate.clear();
    EXPECT_FALSE(task::datesPass(v)) << "a due date that is no date is refused with no completion date too";
    v.due.clear();
    v.completedTicked = true;
    v.completionDate = QStringLiteral("05-Mar-2024");
    v.completionHour = QStringLiteral("14");
    v.completionMinute = QStringLiteral("30");
    v.dueHour = QStringLiteral("08");
    v.dueMinute = QStringLiteral("00");
    EXPECT_TRUE(task::datesPass(v));
    const remote::FieldList added = task::newTask(v);
    EXPECT_EQ(added.value(u"due"), u"T08:00:00") << "no due date keeps the time chosen";
    EXPECT_EQ(added.value(u"completed"), u"2024-03-05T14:30:00");
    EXPECT_EQ(added.fields().last().first, u"completed");
    v.due = QStringLiteral("07-Mar-2024");
    const remote::FieldList changed = task::changedTask(v);
    EXPECT_EQ(changed.value(u"due"), u"07-03-2024T08:00:00");
    EXPECT_EQ(changed.fields().last().first, u"servcardid");
    v.jobNum.clear();
    v.stageKey = QStringLiteral("31");
    const records::Task local = task::localTask(v, -2);
    EXPECT_EQ(local.key.job.value, 0);
    EXPECT_EQ(local.key.stage.value, 0) << "no job, no stage";
    EXPECT_EQ(local.due, u"2024-03-07T08:00:00");

    const core::Layout compact = {{QStringLiteral("Job No"), QStringLiteral("TRUE")},
                                  {QStringLiteral("Subject - What"), QStringLiteral("true")},
                                  {QStringLiteral("Site"), QStringLiteral("true")},
                                  {QStringLiteral("Due"), QStringLiteral("True")}};
    EXPECT_EQ(task::compactCell(row({{"JobNo", "1500"}, {"Subject", "Fix"}, {"Due", "07-Mar-2024"}}), compact),
              u"1500\nFix\n07-Mar-2024\n");
    EXPECT_EQ(core::compactCount(compact), 4);
}
