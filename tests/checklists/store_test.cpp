/*
 * Runs the ChecklistStore in its online mode against a logged-in test server. The helpers turn the
 * asynchronous calls into blocking ones: each starts a call, spins the event loop until the
 * callback has filled a local variable, and returns the result. The test then adds checklists to
 * an equipment item and an assignment of one job and checks that each is read back for its own
 * record.
 */
#include "checklists/checkliststore.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "signatures/loggedin.h"

#include <gtest/gtest.h>

#include <optional>

using checklists::ChecklistStore;
using checklists::Loaded;
using checklists::Target;
using checklists::Use;

namespace {

// The store holds a pointer to the session inside online, which is therefore declared before it
// and destroyed after it.
struct OnlineStore : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(online.logIn()) << online.server.log().toStdString(); }

    // A call that ends without rows gives an empty list, so a failed query ends the wait at once
    // and shows up as missing rows, not as a timeout.
    core::Rows query(const QString& sql) {
        std::optional<core::Rows> rows;
        auto* call = remote::QORQuery(online.session, sql, &owner);
        QObject::connect(call, &remote::webService::onDataLoad, &owner,
                         [&] { rows = call->rows().value_or(core::Rows{}); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows.has_value(); }, 10000));
        return rows.value_or(core::Rows{});
    }
    Loaded questions(const Target& target) {
        std::optional<Loaded> loaded;
        store.questions(target, &owner, [&](const Loaded& l) { loaded = l; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 10000));
        // After a timeout the optional is still empty; value_or returns a blank result where a
        // dereference would be undefined.
        return loaded.value_or(Loaded{});
    }
    void add(const QString& code, bool group, const Target& target) {
        bool done = false;
        store.add(code, group, target, &owner, [&](const QString&) { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    testsupport::LoggedIn online;
    QObject owner;
    ChecklistStore store{{true, &online.session, nullptr, nullptr, false}};
};

QStringList column(const core::Rows& rows, const char* name) {
    QStringList out;
    for (const core::Row& row : rows)
        out.append(row.value(QString::fromLatin1(name)));
    return out;
}

} // namespace

TEST_F(OnlineStore, RecordChecklistsAreReadByTheirRecordAfterTheyAreAdded) {
    // The join finds an item and an assignment of the same job, so the two targets share one key
    // and differ just in their own numbers.
    const core::Rows items = query(QStringLiteral("select e.seq, e.ServCardID, a.seq as asg from SevItems e join "
                                                  "Assignment a on a.ServCardID = e.ServCardID order by e.seq"));
    ASSERT_FALSE(items.isEmpty());
    const records::JobKey key{{items[0].value(u"servcardid").toLongLong()}, {}, {}};
    // The number after the key is the assignment's and the last one the item's; the one that does
    // not apply is 0.
    const Target equipment{Use::Equipment, key, 0, items[0].value(u"seq").toLongLong()};
    const Target assignment{Use::Assignment, key, items[0].value(u"asg").toLongLong(), 0};

    EXPECT_FALSE(questions(equipment).anyChecklist) << "no equipment item of the job has a checklist yet";
    add(QStringLiteral("FIREXT"), false, equipment);
    const Loaded forItem = questions(equipment);
    EXPECT_TRUE(forItem.anyChecklist);
    EXPECT_EQ(column(forItem.rows, "chklistid"), (QStringList{"FIREXT", "FIREXT", "FIREXT"}));
    // A checklist added by itself is stored with a single blank as its group, while one that came
    // with a group carries the group's code, as HANDOVER below.
    EXPECT_EQ(column(forItem.rows, "group"), (QStringList{" ", " ", " "}));
    EXPECT_TRUE(questions(assignment).rows.isEmpty()) << "the item's checklist is not the assignment's";

    // A group added twice adds its questions once.
    add(QStringLiteral("HANDOVER"), true, assignment);
    add(QStringLiteral("HANDOVER"), true, assignment);
    const Loaded forAssignment = questions(assignment);
    // If the second add had repeated the questions there would be 14 rows.
    EXPECT_EQ(forAssignment.rows.size(), 7) << "four questions of ACSVC and three of FIREXT";
    EXPECT_EQ(forAssignment.rows.value(0).value(u"group"), QStringLiteral("HANDOVER"));

    std::optional<core::Rows> defaults;
    store.defaults({QStringLiteral("PASSFAIL"), QStringLiteral("YESNO"), QString()}, &owner,
                   [&](const core::Rows& rows) { defaults = rows; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return defaults.has_value(); }, 10000));
    // PASSFAIL gives the first three results and YESNO the last two; the empty group name in the
    // request adds none.
    EXPECT_EQ(column(*defaults, "result"), (QStringList{"Pass", "Fail", "N/A", "Yes", "No"}));
    EXPECT_EQ(column(*defaults, "default").count(QStringLiteral("true")), 2);
}
