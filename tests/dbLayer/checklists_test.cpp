/*
 * Adds checklists to a job, an assignment or an equipment item and checks which questions arrive,
 * how they are marked and what still needs an answer. SetUp fills the definition tables; the add
 * methods copy questions from them into SevChkList, where the list, update and check methods find
 * them. The tests depend on the duplicate rule: a question already present at a level is not added
 * there again.
 */
#include "fixture.h"

using namespace dbtest;
using records::JobId;
using records::JobKey;
using records::StageSeq;

// Checklist VAN (questions 1 and 2, question 2 required) belongs to groups A and B; checklist
// SAFE (question 3) is a health-and-safety one; checklist MISC (question 4) has no entry.
class Checklist : public DbTest {
protected:
    void SetUp() override {
        // The base class opens the database that put() writes to, so it has to run first.
        DbTest::SetUp();
        question(1, "VAN", "false", 1);
        question(2, "VAN", "true", 2);
        question(3, "SAFE", "false", 1);
        question(4, "MISC", "false", 1);
        // VAN is in two groups so that adding both can show whether its questions are doubled.
        for (const char* group : {"A", "B"})
            put(QStringLiteral("Chklgrp"), {{QStringLiteral("ChkListID"), "VAN"}, {QStringLiteral("Groups"), group}});
        put(QStringLiteral("QuestionGroup"), {{QStringLiteral("codeid"), "VAN"}, {QStringLiteral("ohns"), "false"}});
        put(QStringLiteral("QuestionGroup"), {{QStringLiteral("codeid"), "SAFE"}, {QStringLiteral("ohns"), "true"}});
        put(QStringLiteral("ServCard"), {{QStringLiteral("ServCardID"), 120}});
        put(QStringLiteral("Assignment"), {{QStringLiteral("Seq"), 5}, {QStringLiteral("ServCardID"), 120}});
    }
    // The text is built from seq, so a test can tell from "Question 2" which definition a row came
    // from. The required flag is stored as the text "true" or "false".
    void question(qint64 seq, const char* list, const char* required, int sort) {
        put(QStringLiteral("CheckList"), {{QStringLiteral("seq"), seq},
                                          {QStringLiteral("ChkListID"), list},
                                          {QStringLiteral("Descrip"), QStringLiteral("Question %1").arg(seq)},
                                          {QStringLiteral("Required"), required},
                                          {QStringLiteral("sortseq"), sort}});
    }
    QStringList questions(const core::Rows& rows) {
        QStringList out;
        for (const core::Row& row : rows)
            out.append(row.value(u"descrip"));
        return out;
    }
    // The job itself, with no stage or variation.
    const JobKey job{JobId{120}, {}, {}};
};

TEST_F(Checklist, AQuestionIsAddedOnceAtEachLevel) {
    ASSERT_TRUE(db().checklists().addJobChecklist(u"VAN"_qs, job).ok());
    ASSERT_TRUE(db().checklists().addJobChecklist(u"VAN"_qs, job).ok());
    // Naming stage 4 does not make a new level: the job already has both VAN questions, so the
    // count stays at 2. The assignment below does, and gets two rows of its own.
    ASSERT_TRUE(db().checklists().addJobChecklist(u"VAN"_qs, {JobId{120}, StageSeq{4}, {}}).ok());
    EXPECT_EQ(count(QStringLiteral("SevChkList")), 2);
    ASSERT_TRUE(db().checklists().addJobChecklist_ass(u"VAN"_qs, job, 5).ok());
    EXPECT_EQ(count(QStringLiteral("SevChkList"), QStringLiteral("asgseq = 5")), 2);
    const core::Row added = db().getData(QStringLiteral("select * from SevChkList order by rowid")).value(0);
    // A question added on the device has no number yet and carries -1, so several rows can share
    // that seq. The group is a single space when the checklist was not added through a group.
    EXPECT_EQ(added.value(u"seq"), QStringLiteral("-1"));
    EXPECT_EQ(added.value(u"group"), QStringLiteral(" "));
    EXPECT_EQ(added.value(u"useraction"), QStringLiteral("Add"));
    EXPECT_EQ(added.value(u"changed"), QStringLiteral("0"));
    // Rows added for an assignment leave changed empty, unlike the "0" of a job's rows.
    EXPECT_EQ(value(QStringLiteral("select changed from SevChkList where asgseq = 5 limit 1")), QString());
}

TEST_F(Checklist, AnAssignmentsChecklistIsItsOwn) {
    // A question on the job itself, which must not show up among those of assignment 5.
    ASSERT_TRUE(db().checklists().addJobChecklist(u"MISC"_qs, job).ok());
    ASSERT_TRUE(db().checklists().addJobChecklistGroup_ass(u"B"_qs, job, 5).ok());
    // Group A brings the same VAN questions as B. They are already there, so nothing is added and
    // the rows keep the group that came first, B.
    ASSERT_TRUE(db().checklists().addJobChecklistGroup_ass(u"A"_qs, job, 5).ok());
    const core::Rows rows = db().checklists().AssignmentCheckLists(job, 5);
    EXPECT_EQ(questions(rows), (QStringList{QStringLiteral("Question 1"), QStringLiteral("Question 2")}));
    EXPECT_EQ(rows.value(0).value(u"group"), QStringLiteral("B"));
    EXPECT_EQ(rows.value(1).value(u"required"), QStringLiteral("true"));
    EXPECT_TRUE(db().checklists().AssignmentCheckLists(job, 6).isEmpty());
}

TEST_F(Checklist, AGroupAddsItsChecklistsQuestionsOnceUnderTheGroup) {
    // No equipment item 9 is set up: adding does not depend on the item being there.
    ASSERT_TRUE(db().checklists().addJobChecklistGroup_equ(u"A"_qs, job, 9).ok());
    const core::Rows rows = db().getData(QStringLiteral("select [group], equipseq from SevChkList"));
    ASSERT_EQ(rows.size(), 2);
    // Joining the two groups tests both rows without relying on their order.
    EXPECT_EQ(rows[0].value(u"group") + rows[1].value(u"group"), QStringLiteral("AA"));
    EXPECT_EQ(rows[0].value(u"equipseq"), QStringLiteral("9"));
}

TEST_F(Checklist, HealthAndSafetyQuestionsBelongToTheAcceptRejectTab) {
    for (const char* list : {"VAN", "SAFE", "MISC"})
        ASSERT_TRUE(db().checklists().addJobChecklist(QString::fromLatin1(list), job).ok());
    // With false, the job's list leaves out SAFE, which is health and safety, and also MISC, which
    // has no QuestionGroup row. With true it holds 2 + 1 + 1 = 4 questions.
    EXPECT_EQ(questions(db().checklists().JobCheckLists(job, false)),
              (QStringList{QStringLiteral("Question 1"), QStringLiteral("Question 2")}));
    EXPECT_EQ(questions(db().checklists().OHNSCheckLists(job)), QStringList{QStringLiteral("Question 3")});
    EXPECT_EQ(db().checklists().JobCheckLists(job, true).size(), 4);
}

TEST_F(Checklist, AnswersKeepTheirMarkersAndRequiredOnesAreCounted) {
    // Question 2 is already on the job under its own number, 70, with no answer. The add below
    // then finds it present and inserts question 1 alone, with seq -1.
    put(QStringLiteral("SevChkList"), {{QStringLiteral("seq"), 70},
                                       {QStringLiteral("CheckSeq"), 2},
                                       {QStringLiteral("ServCardID"), 120},
                                       {QStringLiteral("StageSeq"), 0},
                                       {QStringLiteral("VarSeq"), 0},
                                       {QStringLiteral("asgseq"), 0},
                                       {QStringLiteral("equipseq"), 0}});
    ASSERT_TRUE(db().checklists().addJobChecklist(u"VAN"_qs, job).ok()); // adds question 1 only
    // Both questions are unanswered, but question 1 is not required, so the count is 1.
    EXPECT_EQ(db().checklists().checkForRequChecklist1(JobId{120}), 1);
    ASSERT_TRUE(db().checklists().CheckListItemUpdate(u"Yes"_qs, u"it's \"fine\""_qs, 70).ok());
    ASSERT_TRUE(db().checklists().CheckListItemUpdate(u"No"_qs, {}, -1).ok());
    // Answering the added row twice must leave its marker at "Add", while row 70 turns to
    // "update". Losing "Add" would make a new row look like a change to a stored one.
    ASSERT_TRUE(db().checklists().CheckListItemUpdate(u"No again"_qs, {}, -1).ok());
    EXPECT_EQ(value(QStringLiteral("select userAction || Comment from SevChkList where seq = 70")),
              QStringLiteral("updateit's \"fine\""));
    EXPECT_EQ(value(QStringLiteral("select userAction from SevChkList where seq = -1")), QStringLiteral("Add"));
    EXPECT_EQ(db().checklists().checkForRequChecklist1(JobId{120}), 0);
    // Clearing the answer makes the required question count as open again.
    ASSERT_TRUE(db().checklists().CheckListItemUpdate({}, {}, 70).ok());
    EXPECT_EQ(db().checklists().checkForRequChecklist1(JobId{120}), 1);
}

TEST_F(Checklist, EveryEquipmentItemNeedsAChecklist) {
    EXPECT_TRUE(db().checklists().checkForEquipChecklist1(JobId{120})) << "no equipment";
    for (const qint64 seq : {qint64(1), qint64(2), qint64(3)})
        put(QStringLiteral("SevItems"), {{QStringLiteral("Seq"), seq}, {QStringLiteral("ServCardID"), 120}});
    // Item 3 never gets a checklist. It is marked as deleted so that the last check can show that
    // such items are passed over.
    exec(QStringLiteral("update SevItems set userAction = 'delete' where Seq = 3"));
    ASSERT_TRUE(db().checklists().addJobChecklist_equ(u"VAN"_qs, job, 1).ok());
    // Item 1 has a checklist and item 2 has none, and one such item is enough for false.
    EXPECT_FALSE(db().checklists().checkForEquipChecklist1(JobId{120}));
    ASSERT_TRUE(db().checklists().addJobChecklist_equ(u"MISC"_qs, job, 2).ok());
    EXPECT_TRUE(db().checklists().checkForEquipChecklist1(JobId{120})) << "the deleted item is not tested";
    EXPECT_EQ(questions(db().checklists().EquipmentCheckLists(job, 2)), QStringList{QStringLiteral("Question 4")});
}

TEST_F(Checklist, AddingIsAllOrNothing) {
    // Group B stands for VAN with its two questions, which gives the write the more than one
    // statement that expectAllOrNothing insists on.
    expectAllOrNothing([] {}, [&] { return db().checklists().addJobChecklistGroup(u"B"_qs, job); },
                       {QStringLiteral("SevChkList")});
}
