/*
 * Drives EditMode through its callbacks, its signals and real key presses, and counts what comes
 * back. A small struct answers for permission and connection and tallies pings, denials and
 * activity; a test sets those answers, starts an edit with a change and reads the tallies. Leaving
 * resets the edit, so the next change enters afresh with its own ping and its own warning and
 * automatic save.
 */
#include "editing/editmode.h"
#include "widgets/form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using editing::EditMode;

namespace {

struct Session {
    bool allowed = true;
    bool online = true;
    int pings = 0;
    int denials = 0;
    int activity = 0;

    // The callbacks go by position: permission, denial, connection, ping, activity. The lambdas
    // keep a pointer to this object and read it when called, so it must outlive the EditMode; the
    // tests declare it first, and so it is destroyed last.
    EditMode::Hooks hooks() {
        return {[this] { return allowed; }, [this] { ++denials; }, [this] { return online; }, [this] { ++pings; },
                [this] { ++activity; }};
    }
};

} // namespace

TEST(EditMode, OneKeepAlivePerEditAndTheWarningOnlyOnline) {
    for (const bool online : {true, false}) {
        Session s;
        s.online = online;
        EditMode edit(s.hooks(), {});
        QSignalSpy entered(&edit, &EditMode::entered);
        EXPECT_TRUE(edit.userChanged());
        EXPECT_TRUE(edit.userChanged());
        EXPECT_TRUE(edit.editing());
        EXPECT_EQ(entered.size(), 1);
        // Activity is reported for each change but entry and ping once per edit: two changes
        // online give 2, 1 and 1.
        EXPECT_EQ(s.activity, 2);
        EXPECT_EQ(s.pings, online ? 1 : 0);
        EXPECT_EQ(edit.warningPending(), online);

        // A refused save brings the edit back: a fresh entry pings again.
        edit.leave();
        EXPECT_FALSE(edit.warningPending());
        edit.userChanged();
        EXPECT_EQ(s.pings, online ? 2 : 0);
        EXPECT_EQ(entered.size(), 2);
    }
}

TEST(EditMode, AScreensRequestShowsTheEditHeaderAgainWithoutASecondPing) {
    Session s;
    EditMode edit(s.hooks(), {});
    QSignalSpy entered(&edit, &EditMode::entered);
    edit.userChanged();
    EXPECT_TRUE(edit.enter());
    EXPECT_EQ(entered.size(), 2);
    EXPECT_EQ(s.pings, 1);
}

TEST(EditMode, DeniedEditShowsTheMessageAndChangesNothing) {
    Session s;
    s.allowed = false;
    EditMode edit(s.hooks(), {});
    QSignalSpy entered(&edit, &EditMode::entered);
    EXPECT_FALSE(edit.userChanged());
    EXPECT_FALSE(edit.editing());
    EXPECT_EQ(s.denials, 1);
    EXPECT_EQ(s.pings, 0);
    EXPECT_EQ(entered.size(), 0);
    EXPECT_FALSE(edit.warningPending());
}

TEST(EditMode, AutomaticSaveFollowsTheWarningOfTheSameEditOnly) {
    Session s;
    EditMode edit(s.hooks(), {5, 5});
    QSignalSpy warned(&edit, &EditMode::warningDue);
    QSignalSpy autoSave(&edit, &EditMode::autoSaveDue);

    edit.userChanged();
    ASSERT_TRUE(warned.wait(1000));
    edit.warningDismissed(); // the box's other button: still editing, the save still follows
    EXPECT_TRUE(edit.editing());
    ASSERT_TRUE(autoSave.wait(1000));
    edit.leave();

    // Saved and edited again before the automatic save: nothing is saved for the old edit.
    edit.userChanged();
    ASSERT_TRUE(warned.wait(1000));
    edit.leave();
    edit.userChanged();
    EXPECT_FALSE(edit.autoSavePending());
    edit.leave();
    // Ten times the delay of 5 given above, so a save left over from the two later edits would
    // show; the count of 1 is the first edit's.
    EXPECT_FALSE(autoSave.wait(50));
    EXPECT_EQ(autoSave.size(), 1);
}

TEST(EditMode, OnlyTheUsersOwnChangesStartAnEdit) {
    Session s;
    EditMode edit(s.hooks(), {});
    widgets::Form form(nullptr, QStringLiteral("f"),
                       {{QStringLiteral("jobName"), QStringLiteral("Job"), QStringLiteral("JobName")}});
    QPlainTextEdit notes;
    edit.watch(form);
    edit.watch(&notes);

    form.load(core::Row());
    form.setValue(QStringLiteral("jobName"), QStringLiteral("loaded"));
    {
        // Setting this widget's text emits the same textChanged as typing, so the fill needs the
        // guard, while the form's load and setValue above need none. The braces end it before the
        // key presses.
        EditMode::Quiet quiet(edit);
        notes.setPlainText(QStringLiteral("loaded note"));
    }
    EXPECT_FALSE(edit.editing());

    QTest::keyClicks(form.controlAs<QLineEdit>(QStringLiteral("jobName")), QStringLiteral("x"));
    EXPECT_TRUE(edit.editing());
    edit.leave();
    QTest::keyClicks(&notes, QStringLiteral("y"));
    EXPECT_TRUE(edit.editing());
}
