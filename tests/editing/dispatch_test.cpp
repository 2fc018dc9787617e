/*
 * Drives a Dispatch through hooks that read the fixture's own fields, with fake screens recording
 * the calls that reach them. A test sets the place, the connection and the rights, presses save,
 * add, delete or cancel, then compares the recorded calls, messages and edit state. Offline saves
 * write to the fixture's database, so a rollback shows as a row count. Online cancels wait until
 * the test itself answers the revert.
 */
#include "dbLayer/fixture.h"
#include "editing/dispatch.h"
#include "editing/editmode.h"

#include <QSignalSpy>

#include <utility>

#include <gtest/gtest.h>

using editing::DeleteCheck;
using editing::Dispatch;
using editing::Module;
using editing::OfflineSave;

namespace {

// A screen that records what the header asked of it; offline it writes one line into Code.
class FakeScreen : public editing::RecordScreen {
public:
    QStringList calls;
    // What deleteCheck answers; tests change it between the question and the confirmation.
    DeleteCheck check;
    OfflineSave outcome = OfflineSave::Saved;
    bool failSecondWrite = false;

    void open() override { calls << QStringLiteral("open"); }
    void save() override { calls << QStringLiteral("save"); }
    void add() override { calls << QStringLiteral("add"); }
    // Runs inside cancel, so a test can look at the state at that very moment.
    std::function<void()> onCancel;
    void cancel() override {
        calls << QStringLiteral("cancel");
        if (onCancel)
            onCancel();
    }
    void removeRecord(const QString& key) override { calls << QStringLiteral("remove ") + key; }
    DeleteCheck deleteCheck() const override { return check; }
    // The row goes in before the optional failure, so a failed save leaves something to undo. The
    // outcome is returned only when the writes went through.
    OfflineSave saveOffline(SqlliteMgr& db) override {
        calls << QStringLiteral("saveOffline");
        dbLayer::Runner::require(
            db.QOR_Insert_Query(QStringLiteral("INSERT INTO Code (type, codeID) VALUES ('Test', 'first')")));
        if (failSecondWrite)
            dbLayer::Runner::require(db.QOR_Insert_Query(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
        return outcome;
    }
    void savedOffline() override { calls << QStringLiteral("savedOffline"); }
};

class DispatchTest : public dbtest::DbTest {
protected:
    // Starts inside a job on the Time tab with no list shown, which the tab hook maps to the time
    // screen.
    Dispatch::Place place{false, Module::Jobs, QStringLiteral("Job Details"), QStringLiteral("Time")};
    bool online = false;
    bool mayEdit = true;
    bool mayAddJob = true;
    QStringList messages;
    QStringList headers;
    int newJobs = 0;
    int cancelsDone = 0;
    // Holds the callback of an online cancel. Calling it with true plays a server that reverted,
    // with false one that did not.
    std::function<void(bool)> pendingRevert;
    FakeScreen time;
    FakeScreen allAssignments;
    editing::EditMode edit{{}, {}};
    // Declared last so that it is destroyed first, while the edit and the screens it was given
    // still exist.
    std::unique_ptr<Dispatch> dispatch;

    void SetUp() override {
        DbTest::SetUp();
        // The hooks capture this and read the fields when called, so a test can change place,
        // online or the rights after SetUp. The tab hook knows "Time" alone and gives null for
        // other tabs.
        Dispatch::Hooks h{
            .place = [this] { return place; },
            .online = [this] { return online; },
            .db = [this] { return &db(); },
            .tab = [this](const QString& tab) { return tab == u"Time" ? &time : nullptr; },
            .message = [this](const QString& text) { messages << text; },
            .mayEdit = [this] { return mayEdit; },
            .mayAddJob = [this] { return mayAddJob; },
            .newJob =
                [this] {
                    ++newJobs;
                    return true;
                },
            .revert = [this](std::function<void(bool)> done) { pendingRevert = std::move(done); },
            .cancelled = [this](bool) { ++cancelsDone; },
            .viewingHeader = [this](const Dispatch::Place& p) { headers << p.innerTab; },
        };
        dispatch = std::make_unique<Dispatch>(edit, h);
        dispatch->hangModule(Module::Assignments, &allAssignments);
    }
    int testCodes() { return count(QStringLiteral("Code"), QStringLiteral("type = 'Test'")); }
};

} // namespace

TEST_F(DispatchTest, TheAssignmentsModuleDecidesWhateverTabWasLeftOpen) {
    online = true;
    place.module = Module::Assignments; // a job's Time tab was the last one open
    // The two screens offer different keys, so "remove 70" rather than "remove 11" proves which
    // one was asked.
    time.check = {DeleteCheck::Kind::Ask, QStringLiteral("11")};
    allAssignments.check = {DeleteCheck::Kind::Ask, QStringLiteral("70")};
    edit.userChanged();
    dispatch->save();
    dispatch->askDelete();
    dispatch->confirmDelete();
    EXPECT_EQ(allAssignments.calls, (QStringList{QStringLiteral("save"), QStringLiteral("remove 70")}));
    EXPECT_TRUE(time.calls.isEmpty());
}

TEST_F(DispatchTest, OfflineSaveIsOneTransaction) {
    edit.userChanged();
    time.failSecondWrite = true;
    dispatch->save();
    // The first write is undone with the second; the edit is open again with the database's words.
    EXPECT_EQ(testCodes(), 0);
    EXPECT_TRUE(edit.editing());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("An error has occured\n")));
    // The database's own text must follow the fixed first line, so the bare prefix is not enough.
    EXPECT_GT(messages[0].size(), QStringLiteral("An error has occured\n").size());
    EXPECT_FALSE(time.calls.contains(QStringLiteral("savedOffline")));
    EXPECT_TRUE(headers.isEmpty());

    // Saving again once the fault is gone writes exactly once.
    time.failSecondWrite = false;
    dispatch->save();
    // A row left over from the failed attempt would make this 2.
    EXPECT_EQ(testCodes(), 1);
    EXPECT_FALSE(edit.editing());
    EXPECT_TRUE(time.calls.contains(QStringLiteral("savedOffline")));
    EXPECT_EQ(headers, QStringList{QStringLiteral("Time")});
}

TEST_F(DispatchTest, AScreenWithoutAnOfflineBranchSavesThroughItsOwnStore) {
    // Overrides just open and save, so the offline answer comes from the base class and dispatch
    // falls back to save, although online is false here.
    struct StoreScreen : editing::RecordScreen {
        int saves = 0;
        void open() override {}
        void save() override { ++saves; }
    } store;
    dispatch->hangModule(Module::Tasks, &store);
    place.module = Module::Tasks;
    dispatch->save();
    EXPECT_EQ(store.saves, 1);
    // The store is a local that dies before the fixture's dispatch, so its pointer is taken out
    // first.
    dispatch->hangModule(Module::Tasks, nullptr);
}

TEST_F(DispatchTest, AFailedCheckKeepsTheEditAndAListShownSavesNothing) {
    edit.userChanged();
    // Held is returned without any database error, yet the edit must stay open just as after a
    // failed write.
    time.outcome = OfflineSave::Held;
    dispatch->save();
    EXPECT_TRUE(edit.editing());
    EXPECT_FALSE(time.calls.contains(QStringLiteral("savedOffline")));

    place.listShown = true;
    // The held save above already recorded a call, which would hide whether the next one reaches
    // the screen.
    time.calls.clear();
    dispatch->save();
    EXPECT_TRUE(time.calls.isEmpty());
}

TEST_F(DispatchTest, DeleteActsOnTheKeyOfTheQuestion) {
    time.check = {DeleteCheck::Kind::Ask, QStringLiteral("7")};
    EXPECT_EQ(dispatch->askDelete().kind, DeleteCheck::Kind::Ask);
    time.check.key = QStringLiteral("9"); // another row chosen while the question shows
    dispatch->confirmDelete();
    dispatch->confirmDelete(); // a second Yes has no question behind it
    EXPECT_EQ(time.calls, QStringList{QStringLiteral("remove 7")});

    time.check = {DeleteCheck::Kind::NoRecord};
    EXPECT_EQ(dispatch->askDelete().kind, DeleteCheck::Kind::NoRecord);
    // NoRecord leaves no key to act on, so the count stays at the one removal made above.
    dispatch->confirmDelete();
    EXPECT_EQ(time.calls.size(), 1);
}

TEST_F(DispatchTest, WithoutTheRightToEditNoEquipmentItemOrAssignmentIsDeleted) {
    mayEdit = false;
    time.check = {DeleteCheck::Kind::Ask, QStringLiteral("4")};
    allAssignments.check = {DeleteCheck::Kind::Ask, QStringLiteral("5")};
    // The last value says whether the question is still asked. An assignment is refused both on a
    // job's tab and in its own module, where the leftover "Time" tab must not matter, while a Time
    // row can be deleted without the edit right.
    for (const auto& [module, tab, asks] :
         {std::tuple{Module::Jobs, "Assignments", false}, std::tuple{Module::Assignments, "Time", false},
          std::tuple{Module::Jobs, "Time", true}}) {
        place.module = module;
        place.innerTab = QString::fromUtf8(tab);
        const DeleteCheck check = dispatch->askDelete();
        EXPECT_EQ(check.kind, asks ? DeleteCheck::Kind::Ask : DeleteCheck::Kind::Refused) << tab;
        if (!asks) {
            EXPECT_EQ(check.message, QStringLiteral("User do not have permission to edit job"));
        }
        // Confirmed after refusals too, so a key kept by mistake would show up as an extra remove.
        dispatch->confirmDelete();
    }
    EXPECT_EQ(time.calls, QStringList{QStringLiteral("remove 4")});
    EXPECT_TRUE(allAssignments.calls.isEmpty());
}

TEST_F(DispatchTest, AddIsRefusedWithoutTheRightAndLeavesNoAddUnderWay) {
    // The adds field is the expected value of both adding() and editing(), and an empty message
    // means that none is shown.
    struct Case {
        bool listShown;
        Module module;
        bool mayEdit;
        bool mayAddJob;
        bool adds;
        QString message;
    };
    // The right to add jobs matters for the Jobs list: with it off, that list refuses while the
    // Quotes list still adds.
    const QList<Case> cases = {
        {false, Module::Jobs, false, true, false, QStringLiteral("User do not have permission to edit job")},
        {false, Module::Jobs, true, true, true, {}},
        {true, Module::Jobs, true, false, false, QStringLiteral("User do not have permission to add job")},
        {true, Module::Quotes, true, false, true, {}},
        // Denied editing, an Add makes no record on the server or the device before it is refused.
        {true, Module::Jobs, false, true, false, QStringLiteral("User do not have permission to edit job")},
        {true, Module::Quotes, false, true, false, QStringLiteral("User do not have permission to edit job")},
        {true, Module::Assignments, false, true, false, QStringLiteral("User do not have permission to edit job")},
        {true, Module::Assignments, true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.module));
        // The rows share one fixture, so an edit or add begun by the row before must be ended or
        // it would spoil the next result.
        edit.leave();
        dispatch->endAdd();
        messages.clear();
        place.listShown = c.listShown;
        place.module = c.module;
        mayEdit = c.mayEdit;
        mayAddJob = c.mayAddJob;
        dispatch->add();
        EXPECT_EQ(dispatch->adding(), c.adds);
        EXPECT_EQ(edit.editing(), c.adds);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // Three rows add, each by its own route: the Quotes list through newJob, the job's tab through
    // the time screen, and the Assignments list through its module screen. A refused row that got
    // through would raise one of these counts.
    EXPECT_EQ(newJobs, 1);
    EXPECT_EQ(time.calls, QStringList{QStringLiteral("add")});
    EXPECT_EQ(allAssignments.calls, QStringList{QStringLiteral("add")});
}

TEST_F(DispatchTest, CancelEndsTheEditBeforeTheScreenDropsWhatItMade) {
    // The screen's cancel may leave for the list, which an open edit would hold back.
    bool editingAtCancel = true;
    time.onCancel = [&] { editingAtCancel = edit.editing(); };
    edit.userChanged();
    dispatch->cancel();
    EXPECT_FALSE(editingAtCancel);
    EXPECT_EQ(cancelsDone, 1);
    EXPECT_EQ(time.calls, QStringList{QStringLiteral("cancel")});
}

TEST_F(DispatchTest, OnlineCancelEndsWhenTheServerHasReverted) {
    online = true;
    edit.userChanged();
    dispatch->cancel();
    EXPECT_TRUE(edit.editing());
    EXPECT_TRUE(dispatch->busy());
    dispatch->save(); // Save while the revert is out does nothing
    EXPECT_FALSE(time.calls.contains(QStringLiteral("save")));
    ASSERT_TRUE(pendingRevert);
    // The screen hears nothing of the cancel until the revert is answered.
    EXPECT_TRUE(time.calls.isEmpty());
    pendingRevert(true);
    EXPECT_FALSE(edit.editing());
    EXPECT_EQ(time.calls, QStringList{QStringLiteral("cancel")});
    EXPECT_EQ(cancelsDone, 1);
}

TEST_F(DispatchTest, AnUnansweredRevertLeavesTheEditOpenAndCancelCanBePressedAgain) {
    online = true;
    edit.userChanged();
    dispatch->cancel();
    ASSERT_TRUE(pendingRevert);
    // The field is emptied before the call, so the later check that it is set proves the second
    // cancel sent a new request.
    std::exchange(pendingRevert, {})(false);
    EXPECT_TRUE(edit.editing());
    EXPECT_FALSE(dispatch->busy());
    EXPECT_TRUE(time.calls.isEmpty());
    // A failed revert does not count as a finished cancel; the count reaches 1 after the second
    // answer.
    EXPECT_EQ(cancelsDone, 0);
    dispatch->cancel();
    ASSERT_TRUE(pendingRevert);
    pendingRevert(true);
    EXPECT_FALSE(edit.editing());
    EXPECT_EQ(cancelsDone, 1);
}
