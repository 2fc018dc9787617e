/*
 * Checks how a record's flags become a job state, how an acceptance time is written, and how the
 * accept and reject buttons change a job row in a local database. The first two tests call free
 * functions with literal values. The others share a fixture that inserts job 70 and builds a tab
 * over the same database, with callbacks that collect messages and count refreshes. Such a test
 * loads a record, clicks a button, then reads the messages, the counter and the stored columns.
 */
#include "checklists/acceptreject.h"
#include "core/clock.h"
#include "signatures/loggedin.h"

#include <QPushButton>

#include <gtest/gtest.h>

using checklists::AcceptRejectTab;
using checklists::JobState;
using checklists::RecordFlags;

TEST(JobState, QuoteFirstThenCompletedThenRejectedThenAcceptance) {
    struct Case {
        RecordFlags flags;
        JobState state;
    };
    // The acceptance flag, last of the three, counts only when the first two settle nothing:
    // "COMPLETE" with "true" is Completed, but "complete" with "true" falls through to Open.
    // "TRUE" and "true" both mean accepted, so letter case matters for the status word and not for
    // this flag.
    const Case cases[] = {
        {{"false", "OPEN", "false"}, JobState::Unaccepted},   {{"false", "OPEN", "TRUE"}, JobState::Open},
        {{"false", "COMPLETE", "true"}, JobState::Completed}, {{"false", "REJECTED", "true"}, JobState::Rejected},
        {{"false", "complete", "true"}, JobState::Open}, // the status words are compared exactly
        {{"True", "REJECTED", "true"}, JobState::Quote},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checklists::stateOf(c.flags, QStringLiteral("COMPLETE"), QStringLiteral("REJECTED")), c.state)
            << c.flags.statusCode.toStdString();
    // A status that is both the completed and the rejected word is completed.
    EXPECT_EQ(checklists::stateOf({"false", "DONE", "false"}, QStringLiteral("DONE"), QStringLiteral("DONE")),
              JobState::Completed);
}

// The text has no fixed width, so it does not sort by time: as text, 2024-11-12 comes before
// 2024-3-5. Code that orders or compares these values must parse them first.
TEST(AcceptanceTime, NoPartIsPadded) {
    EXPECT_EQ(checklists::acceptanceTime({QDate(2024, 3, 5), QTime(9, 7, 2)}), QStringLiteral("2024-3-5T9:7:2"));
    EXPECT_EQ(checklists::acceptanceTime({QDate(2024, 1, 1), QTime(0, 0, 0)}), QStringLiteral("2024-1-1T0:0:0"));
    EXPECT_EQ(checklists::acceptanceTime({QDate(2024, 11, 12), QTime(9, 5, 7)}), QStringLiteral("2024-11-12T9:5:7"));
}

namespace {

// Job 70 on the device, not accepted, with one health-and-safety question.
struct OfflineDecision : ::testing::Test {
    // The job row must exist before a tab can change it. A failed assertion here keeps the test
    // body from running, so no test meets a null tab.
    void SetUp() override {
        ASSERT_TRUE(local.db);
        ASSERT_TRUE(local.db->QOR_Insert_Query(
            QStringLiteral("insert into ServCard(ServCardID, Accepted, StatusCode) values (70, 'false', 'NEW')"), {}));
        // These rules hold until a test sets its own. The words stand in the order open, rejected,
        // completed: accepting stores the first and rejecting the second.
        AcceptRejectTab::Rules rules;
        rules.setCommTimeToAccepted = true;
        rules.status = {QStringLiteral("OPEN"), QStringLiteral("REJECTED"), QStringLiteral("COMPLETE"), true, false};
        tab = std::make_unique<AcceptRejectTab>(
            &page, AcceptRejectTab::Setup{nullptr, [this] { return local.db.get(); }, &clock},
            checklists::ChecklistPane::Context{&store, &signatureStore, true, true, {}}, host());
        tab->setRules(rules);
    }

    // The tab asks for the editing state at the time of a click, so a test can switch the member
    // between clicks. A refresh is only counted and reads nothing, so a test has to call load
    // itself to show the tab a changed record.
    checklists::TabHost host() {
        checklists::TabHost h;
        h.startEdit = [] {};
        h.editing = [this] { return editing; };
        h.nonGridButtons = [] {};
        h.message = [this](const QString& text) { messages.append(text); };
        h.refresh = [this] { ++refreshes; };
        h.store = [](const core::Rows&) {};
        h.busy = [](bool) {};
        return h;
    }
    // Values are matched to the column names by position. Only the answer varies, and an empty one
    // makes the question unanswered.
    core::Row question(const QString& answer) const {
        core::Row r(std::make_shared<const QStringList>(
            QStringList{"seq", "chkresult", "comment", "descrip", "chklistid", "resultgrp", "required", "group"}));
        for (const QString& v : {QStringLiteral("31"), answer, QString(), QStringLiteral("Site induction completed"),
                                 QStringLiteral("SAFE"), QString(), QStringLiteral("true"), QStringLiteral(" ")})
            r.appendValue(v);
        return r;
    }
    // The column name is put into the SQL text because a name cannot be bound as a parameter;
    // callers pass literals.
    QString stored(const char* column) {
        return local.db->getData1(
            QStringLiteral("select %1 from ServCard where ServCardID = 70").arg(QLatin1String(column)), {});
    }

    // The order of these members matters: the database needs the clock, and the stores take the
    // database pointer when they are built. Destruction runs backwards, so the tab goes before the
    // page and stores it was given.
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 45))};
    testsupport::LocalDb local{clock};
    checklists::ChecklistStore store{{false, nullptr, local.db.get(), nullptr, false}};
    signatures::SignatureStore signatureStore{false, nullptr, local.db.get()};
    QWidget page;
    std::unique_ptr<AcceptRejectTab> tab;
    QStringList messages;
    int refreshes = 0;
    bool editing = false;
    const records::JobKey job{{70}, {0}, {0}};
};

} // namespace

TEST_F(OfflineDecision, AcceptNeedsEveryAnswerSavedAndPresetsTheCommencedTime) {
    tab->load(job, {question(QString())}, {"false", "NEW", "false"});
    EXPECT_TRUE(tab->acceptButton()->isEnabled());
    EXPECT_TRUE(tab->rejectButton()->isEnabled());
    tab->acceptButton()->click();
    EXPECT_EQ(messages.value(0), QStringLiteral("Please fill all the answers of OH&S Questions"));

    // With the answer in place, the open edit is the one thing left to stop the click. The message
    // list is not emptied between clicks, so this refusal is at index 1.
    tab->load(job, {question(QStringLiteral("Yes"))}, {"false", "NEW", "false"});
    editing = true;
    tab->acceptButton()->click();
    EXPECT_EQ(messages.value(1), QStringLiteral("Please save your checklist first"));
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(stored("Accepted"), QStringLiteral("false"));

    editing = false;
    tab->acceptButton()->click();
    EXPECT_EQ(stored("Accepted"), QStringLiteral("true"));
    EXPECT_EQ(stored("StatusCode"), QStringLiteral("OPEN"));
    // The stored time keeps the seconds of the test clock, 9:7:45, and is unpadded, while the date
    // preset for the user is padded and names the month.
    EXPECT_EQ(stored("Commtime"), QStringLiteral("2024-3-5T9:7:45"));
    EXPECT_EQ(refreshes, 1) << "the record is read again";
    EXPECT_TRUE(tab->commenced().checked);
    EXPECT_EQ(tab->commenced().date, QStringLiteral("05-Mar-2024"));
    EXPECT_EQ(tab->commenced().hour, 9);
    EXPECT_EQ(tab->commenced().minute, 7);
}

TEST_F(OfflineDecision, RejectAsksNothingAndALaterAcceptStillChecksTheAnswers) {
    tab->load(job, {question(QString())}, {"false", "NEW", "true"});
    EXPECT_FALSE(tab->acceptButton()->isEnabled()) << "an accepted record offers Reject only";
    editing = true;
    tab->rejectButton()->click();
    EXPECT_EQ(stored("StatusCode"), QStringLiteral("REJECTED"));
    EXPECT_FALSE(tab->commenced().checked);
    EXPECT_TRUE(messages.isEmpty());

    // The edit is still open here, yet the message is about the answers, so the answers are
    // checked before the edit.
    tab->load(job, {question(QString())}, {"false", "REJECTED", "true"});
    EXPECT_TRUE(tab->acceptButton()->isEnabled());
    EXPECT_FALSE(tab->rejectButton()->isEnabled());
    tab->acceptButton()->click();
    EXPECT_EQ(messages.value(0), QStringLiteral("Please fill all the answers of OH&S Questions"));
}

TEST_F(OfflineDecision, WithoutTheRightToEditNothingIsDecided) {
    // Fresh rules replace those of the fixture as a whole, status words included.
    AcceptRejectTab::Rules rules;
    rules.canEdit = false;
    tab->setRules(rules);
    tab->load(job, {}, {"false", "NEW", "false"});
    tab->acceptButton()->click();
    tab->rejectButton()->click();
    // The list holds the same text twice, one for each button clicked.
    EXPECT_EQ(messages, (QStringList{2, QStringLiteral("User do not have permission to edit job")}));
    EXPECT_EQ(stored("Accepted"), QStringLiteral("false"));
    EXPECT_EQ(stored("StatusCode"), QStringLiteral("NEW"));
    EXPECT_EQ(refreshes, 0);

    // With the right, a record without questions is accepted at once, even during an edit.
    rules.canEdit = true;
    tab->setRules(rules);
    tab->load(job, {}, {"false", "NEW", "false"});
    editing = true;
    tab->acceptButton()->click();
    EXPECT_EQ(stored("Accepted"), QStringLiteral("true"));
}
