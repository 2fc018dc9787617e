/*
 * Exercises a RecordChecklist of assignments on a local database, with stores that are given no
 * session. The fixture first fills the tables, then builds the checklist over a page and a host
 * whose callbacks count edits and collect messages. Each test sets a record, opens the page and
 * compares what the pane's model holds, or what SevChkList holds, with the seeded rows. The order
 * matters: openPage reads for the record that setRecord named last.
 */
#include "checklists/recordchecklist.h"
#include "core/clock.h"
#include "signatures/loggedin.h"
#include "widgets/grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using checklists::RecordChecklist;
using checklists::Target;
using checklists::Use;

namespace {

// Two assignments of job 70: 501 on the job itself, 502 on its stage 7; each with checklist questions
// on the device, as a download leaves them.
struct AssignmentChecklist : ::testing::Test {
    // A failed ASSERT here makes gtest skip the test body, so no test runs with a null checklist.
    void SetUp() override {
        ASSERT_TRUE(local.db);
        // Rows 11 and 12 belong to assignment 501 with stage 0, row 21 to 502 with stage 7. No
        // answer row uses question 3 of FIREXT, which leaves it free to be added by a test.
        for (const char* sql : {
                 "insert into CheckList(ChkListID, seq, Descrip, Required, ResultGrp, sortseq) values "
                 "('BOILSVC', 1, 'Flue clear', 'true', 'PASSFAIL', 1), ('BOILSVC', 2, 'Pressure (bar)', 'false', '', "
                 "2),"
                 "('FIREXT', 3, 'Extinguisher in date', 'true', 'PASSFAIL', 1)",
                 "insert into Answers(resultgrp, result, isdefault) values ('PASSFAIL', 'Pass', 'true'), "
                 "('PASSFAIL', 'Fail', 'false')",
                 "insert into Assignment(Seq, ServCardID, Stageseq, Varseq) values (501, 70, 0, 0), (502, 70, 7, 0)",
                 "insert into SevChkList(seq, CheckSeq, ServCardID, StageSeq, VarSeq, asgseq, equipseq, [group]) "
                 "values (11, 1, 70, 0, 0, 501, 0, ' '), (12, 2, 70, 0, 0, 501, 0, ' '), "
                 "(21, 1, 70, 7, 0, 502, 0, ' ')",
             })
            ASSERT_TRUE(local.db->QOR_Insert_Query(QString::fromLatin1(sql), {}));
        checklist = std::make_unique<RecordChecklist>(
            &page, Use::Assignment,
            checklists::ChecklistPane::Context{&store, &signatureStore, true, true, QStringLiteral("Signed on site")},
            host());
    }

    // The callbacks capture the fixture, so it must outlive the checklist; it does, because the
    // checklist is one of its members.
    checklists::TabHost host() {
        checklists::TabHost h;
        h.startEdit = [this] { ++edits; };
        h.message = [this](const QString& text) { messages.append(text); };
        return h;
    }
    // Reads the table itself, so a match proves the write and not just what the model remembers.
    QString stored(int seq) {
        return local.db->getData1(QStringLiteral("select ChkResult from SevChkList where seq = ?"), {seq});
    }
    // The question is selected first because the typed text belongs to the selected row.
    // QLineEdit::setText does not emit textEdited, which Qt keeps for the user's typing, so the
    // signal is sent by hand.
    void type(const QString& seq, const QString& text) {
        ASSERT_TRUE(checklist->pane()->grid()->selectKey(seq));
        checklist->pane()->freeAnswer()->setText(text);
        Q_EMIT checklist->pane()->freeAnswer()->textEdited(text);
    }

    // Members are built in this order and destroyed in reverse: the database needs the clock, the
    // stores need the database, and the checklist goes before the page and stores it points to.
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 45))};
    testsupport::LocalDb local{clock};
    checklists::ChecklistStore store{{false, nullptr, local.db.get(), nullptr, false}};
    signatures::SignatureStore signatureStore{false, nullptr, local.db.get()};
    QWidget page;
    std::unique_ptr<RecordChecklist> checklist;
    int edits = 0;
    QStringList messages;

    const records::JobKey job{{70}, {0}, {0}};
    const records::JobKey stage{{70}, {7}, {0}};
};

QStringList seqs(const RecordChecklist& c) {
    QStringList out;
    for (const auto& q : c.pane()->model().questions())
        out.append(q.seq);
    return out;
}

} // namespace

TEST_F(AssignmentChecklist, AStagesAssignmentFindsItsQuestionsByItsOwnStage) {
    // Assignment 502 is asked for twice and just the key differs. Stage 7 matches row 21; stage 0
    // matches nothing, since that row carries StageSeq 7.
    checklist->setRecord({Use::Assignment, stage, 502});
    checklist->openPage();
    EXPECT_EQ(seqs(*checklist), QStringList{"21"});
    checklist->setRecord({Use::Assignment, job, 502});
    checklist->openPage();
    EXPECT_TRUE(seqs(*checklist).isEmpty()) << "under the job's own keys the stage's questions are not there";
}

TEST_F(AssignmentChecklist, ChangedAnswersWaitAcrossPagesAndGoWithAnotherRecord) {
    checklist->setRecord({Use::Assignment, job, 501});
    checklist->openPage();
    // Question 12 has an empty ResultGrp, so it takes free text instead of a choice from a list.
    type(QStringLiteral("12"), QStringLiteral("1.5"));
    EXPECT_EQ(edits, 1);
    // Another page of the record, then this one again: the answer is still there to be saved.
    checklist->openPage();
    ASSERT_TRUE(checklist->changed());
    bool saved = false;
    // Nothing waits here: on the device the verdict must arrive before save returns.
    checklist->save([&](const core::Verdict& v) { saved = v.ok; });
    EXPECT_TRUE(saved);
    EXPECT_EQ(stored(12), QStringLiteral("1.5"));
    EXPECT_FALSE(checklist->changed());

    // Another record drops what was typed and not saved.
    type(QStringLiteral("12"), QStringLiteral("2.0"));
    checklist->setRecord({Use::Assignment, stage, 502});
    checklist->openPage();
    checklist->setRecord({Use::Assignment, job, 501});
    checklist->openPage();
    EXPECT_EQ(checklist->pane()->model().find(QStringLiteral("12"))->response, QStringLiteral("1.5"));
    EXPECT_FALSE(checklist->changed());
    // Nothing changed: the record's Save sends no answers.
    saved = false;
    // The flag was put back to false, so a true can come from this call alone.
    checklist->save([&](const core::Verdict& v) { saved = v.ok; });
    EXPECT_TRUE(saved);
}

TEST_F(AssignmentChecklist, AChecklistIsAddedToTheAssignmentOpenNow) {
    checklist->setRecord({Use::Assignment, job, 501});
    checklist->openPage();
    // 501 was opened first on purpose: an add that kept the earlier target would put its row
    // there.
    checklist->setRecord({Use::Assignment, stage, 502});
    checklist->openPage();
    checklists::ChecklistPane* pane = checklist->pane();
    ASSERT_TRUE(local.db->QOR_Insert_Query(
        QStringLiteral("insert into code(type, CodeID, codetext) values ('Check List', 'FIREXT', 'Extinguishers')"),
        {}));
    pane->addButton()->click();
    pane->findChild<QPushButton*>(QStringLiteral("Add_checklist"))->click();
    EXPECT_EQ(seqs(*checklist).size(), 2) << "the stage's assignment has its new question, read again";
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from SevChkList where CheckSeq = 3 and asgseq = 502 "
                                                "and StageSeq = 7 and userAction = 'Add'"),
                                 {}),
              QStringLiteral("1"));
    // Still rows 11 and 12, so the add left the first assignment alone.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from SevChkList where asgseq = 501"), {}),
              QStringLiteral("2"));
}

TEST_F(AssignmentChecklist, ANewRecordReadsNothingAndOffersNoAdd) {
    checklist->setRecord({Use::Assignment, job, 501});
    checklist->openPage();
    checklist->setRecord({Use::Assignment, job, 0}, true);
    checklist->openPage();
    EXPECT_TRUE(seqs(*checklist).isEmpty());
    // The page is never shown, so isVisible would be false whatever the checklist did; isVisibleTo
    // asks whether the button would show along with the page.
    EXPECT_FALSE(checklist->pane()->addButton()->isVisibleTo(&page));
}
