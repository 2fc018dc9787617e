/*
 * Checks which commit a screen's module, tabs and keys lead to, then runs whole saves against the
 * demo server. The fault tests script one step of a save to be refused, cut or stripped of its
 * login, look at the rows left behind, and save again as a user would. The other tests follow new
 * jobs, variation work, payments and time entries through their calls. A save ends in a callback
 * that fills a local by reference, so the test has to wait for it before going on. The server's
 * log is reset where the calls of a later save are compared alone.
 */
#include "recordfixture.h"

#include <ostream>

namespace {

using remote::Commit;
using remote::FieldList;
using remote::Module;
using remote::Outcome;
using remote::RowRef;
using remote::ScreenKeys;
using testsupport::DemoBehaviour;

// Builds the keys of a screen with job 42 open and no stage or variation, unless open says
// otherwise. The order in open is job, stage, variation: {{42}, {7}, {}} is stage 7 of job 42.
ScreenKeys keysFor(Module module, const char* mainTab, const char* innerTab, records::JobKey open = {{42}, {}, {}}) {
    ScreenKeys keys;
    keys.module = module;
    keys.mainTab = QString::fromUtf8(mainTab);
    keys.innerTab = QString::fromUtf8(innerTab);
    keys.open = open;
    return keys;
}

// Flattens a commit to one line, the operation first and then its parameters in call order, so
// that one string compare covers the number, order and value of the parameters. Booleans come out
// as true or false, and an empty parameter leaves two bars side by side, as after QOR_SaveJob for
// a new job.
QString wire(const Commit& commit) {
    QStringList texts{commit.operation()};
    for (const QVariant& value : commit.parameter())
        texts << value.toString();
    return texts.join(u'|');
}

TEST(CommitTest, TheModuleAndTabsChooseTheCommitWithItsParameters) {
    // The task has job 77 of its own beside the open 42. The add below must carry 77 and the edit
    // 42, and the Time tab left open must not turn either into a time commit.
    ScreenKeys task = keysFor(Module::Tasks, "Job Details", "Time");
    task.taskJob = 77;
    // The manual bill flag shows up as the last parameter of QOR_SaveTime: true here, false in the
    // time edit below, where the flag is not set.
    ScreenKeys time = keysFor(Module::Jobs, "Job Details", "Time");
    time.manualBill = true;
    ScreenKeys part = keysFor(Module::Jobs, "Job Details", "Parts");
    // The item's sequence travels as the last parameter of the add, where the other
    // QOR_TableUpdate cases have 0.
    part.itemSeq = 12;
    // An empty wire text marks a commit that is made inside the field write and so has no call of
    // its own. For the work tab the deepest open key picks the table: variation 9 gives variatio,
    // stage 7 alone gives Stages. On the completion tab an open stage changes nothing and the job
    // is saved.
    const struct {
        const char* name;
        Commit commit;
        const char* wire;
    } cases[] = {
        {"task, whatever tab was left open", Commit::forAdd(task, "Daily"),
         "QOR_TableUpdate|Daily|ADD|77|false|false|false|false|false|false|true|0|0"},
        {"all-assignment, in its write", Commit::forAdd(keysFor(Module::Assignments, "Job", "Customer"), "Assignment"),
         ""},
        {"new job", Commit::forAdd(keysFor(Module::Jobs, "Job", "Customer"), "ServCard"),
         "QOR_SaveJob||Servcard|true|false"},
        {"new time entry", Commit::forAdd(time, "Time"), "QOR_SaveTime|true|true|true"},
        {"new part line on an equipment item", Commit::forAdd(part, "sevdetl"),
         "QOR_TableUpdate|sevdetl|ADD|42|false|false|false|false|false|false|true|0|12"},
        {"job header", Commit::forEdit(keysFor(Module::Jobs, "Job", "Job"), "ServCard"),
         "QOR_SaveJob|42|ServCard|true|false"},
        {"quote header", Commit::forEdit(keysFor(Module::Quotes, "Job", "Job"), "ServCard"),
         "QOR_TableUpdate|ServCard|EDIT|42|false|false|false|false|false|false|true|0|0"},
        {"work of a variation of a stage",
         Commit::forEdit(keysFor(Module::Jobs, "Job Details", "Work Performed", {{42}, {7}, {9}}), "servcard"),
         "QOR_TableUpdate|variatio|EDIT|42|false|false|false|false|false|false|true|0|0"},
        {"work of a stage",
         Commit::forEdit(keysFor(Module::Jobs, "Job Details", "Work Performed", {{42}, {7}, {}}), "servcard"),
         "QOR_TableUpdate|Stages|EDIT|42|false|false|false|false|false|false|true|0|0"},
        {"completion of the job", Commit::forEdit(keysFor(Module::Jobs, "Job Completion", "Complete"), "servcard"),
         "QOR_SaveJob|42|servcard|true|false"},
        {"invoice of the job while a stage is open",
         Commit::forEdit(keysFor(Module::Jobs, "Job Completion", "Complete", {{42}, {7}, {}}), "servcard"),
         "QOR_SaveJob|42|servcard|true|false"},
        {"task edit, whatever tab was left open", Commit::forEdit(task, "Daily"),
         "QOR_TableUpdate|Daily|EDIT|42|false|false|false|false|false|false|true|0|0"},
        {"time entry edit", Commit::forEdit(keysFor(Module::Jobs, "Job Details", "Time"), "Time"),
         "QOR_SaveTime|false|true|false"},
    };
    for (const auto& c : cases) {
        const QString expected = QString::fromUtf8(c.wire);
        // A commit of the kind InUpdate is not flattened but stands as the empty string. The check
        // after it ties the kind to the empty text in both directions, so a commit with a call of
        // its own cannot pass for one without.
        EXPECT_EQ(c.commit.kind == Commit::Kind::InUpdate ? QString() : wire(c.commit), expected) << c.name;
        EXPECT_EQ(c.commit.kind == Commit::Kind::InUpdate, expected.isEmpty()) << c.name;
    }
}

// The ways a scripted step can go wrong. The two cuts differ in whether the server has carried out
// the call when the connection breaks, which the client cannot tell from its side.
enum class Fault { Refuse, DropBefore, DropAfter, LoseLogin };

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::Refuse:
        return "refused";
    case Fault::DropBefore:
        return "cut before";
    case Fault::DropAfter:
        return "cut after";
    case Fault::LoseLogin:
        return "login lost";
    }
    // Reached only by a value outside the enum, as the cases above return for each of its names.
    return "";
}

// Starts from a default behaviour and changes a single property, so a fault does not mix with
// another. The text after the comma in the refusal is what the user must be shown, and the fault
// test looks for it.
DemoBehaviour behaviourOf(Fault fault) {
    DemoBehaviour b;
    switch (fault) {
    case Fault::Refuse:
        b.answer = QStringLiteral("false,Refused here");
        break;
    case Fault::DropBefore:
        b.drop = DemoBehaviour::Drop::Before;
        break;
    case Fault::DropAfter:
        b.drop = DemoBehaviour::Drop::After;
        break;
    case Fault::LoseLogin:
        b.loseLogin = true;
        break;
    }
    return b;
}

// A step of a save: the nth call of an operation since the save began.
struct Step {
    // Kept as a plain C string, so comparing two of them with == would compare addresses; the
    // tests wrap one side in a string class to compare the text.
    const char* operation;
    int occurrence;
};

class SaveFaultTest : public testsupport::RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        const core::Rows stages = query(QStringLiteral("select stageseq, servcardid from stages order by stageseq"));
        ASSERT_FALSE(stages.isEmpty());
        // The first stage with the job it belongs to, in the order job, stage, variation. The
        // variation stays empty so that the stage is the deepest key.
        staged = {{stages[0].value(u"servcardid").toLongLong()}, {stages[0].value(u"stageseq").toLongLong()}, {}};
        // Takes a job that already has a part line. The demo data must hold at least one stage and
        // one part line for this setup to work.
        partJob =
            query(QStringLiteral("select servcardid from sevdetl order by seq"))[0].value(u"servcardid").toLongLong();
        // The lookups above are not part of a save, so the log starts afresh after them.
        server.reset();
    }

    // Behaviours are used up call by call, so the faulty one is put behind as many ordinary ones
    // as there are calls to let through. For {"QOR_Seek", 1} one ordinary behaviour goes first:
    // the seek of the stage passes and the seek of the job fails.
    void inject(const Step& step, Fault fault) {
        for (int i = 0; i < step.occurrence; ++i)
            ASSERT_TRUE(server.script(QString::fromUtf8(step.operation), DemoBehaviour{}));
        ASSERT_TRUE(server.script(QString::fromUtf8(step.operation), behaviourOf(fault)));
    }

    // Takes the caller's own optional, which the callback fills while the event loop runs. If the
    // time runs out the test is marked as failed and a default outcome is returned, so the caller
    // can go on without reading an empty optional.
    Outcome waitOutcome(std::optional<Outcome>& outcome) {
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome{});
    }

    // The Job tab of a stage: its own fields to the stage, the service request and "other" to the job.
    Outcome saveStageHeader(const QString& tag) {
        std::optional<Outcome> outcome;
        saves->saveJobHeader(
            keysFor(Module::Jobs, "Job", "Job", staged),
            [tag] {
                // The tag makes the values of a save recognisable. With tag 3 the job gets
                // "request 3" and "3", the stage "stage 3" and "3", so values left by an earlier
                // save cannot be taken for these.
                return remote::JobHeaderFields{
                    FieldList{{QStringLiteral("servreques"), "request " + tag}, {QStringLiteral("other"), tag}},
                    FieldList{{QStringLiteral("Descrip"), "stage " + tag}, {QStringLiteral("Priority"), tag}}};
            },
            [&](const Outcome& o) { outcome = o; });
        return waitOutcome(outcome);
    }
    // Each row is wholly written or wholly as it was.
    void expectStageRowsWhole(const QString& tag, const QString& before, bool done, const std::string& name) {
        const core::Row stage = query(
            QStringLiteral("select descrip, priority from stages where stageseq = %1").arg(staged.stage.value))[0];
        const core::Row job = query(
            QStringLiteral("select servreques, other from servcard where servcardid = %1").arg(staged.job.value))[0];
        // A row counts as new only when both of its fields carry the tag. One new field beside an
        // old one matches neither this nor the earlier text, and that is how a half-written row
        // shows.
        const bool stageNew = stage.value(u"descrip") == "stage " + tag && stage.value(u"priority") == tag;
        const bool jobNew = job.value(u"servreques") == "request " + tag && job.value(u"other") == tag;
        // The earlier state is "descrip|priority#servreques|other": section 0 is the stage,
        // section 1 the job. The rows are judged apart, so a new stage beside an old job passes as
        // long as the save did not claim to be done. None of the four texts may contain '#', or
        // the halves would be cut in the wrong place.
        EXPECT_TRUE(stageNew || stage.value(u"descrip") + '|' + stage.value(u"priority") == before.section(u'#', 0, 0))
            << name;
        EXPECT_TRUE(jobNew || job.value(u"servreques") + '|' + job.value(u"other") == before.section(u'#', 1, 1))
            << name;
        if (done) {
            EXPECT_TRUE(stageNew && jobNew) << name;
        }
    }
    QString stageRowsNow() {
        const core::Row stage = query(
            QStringLiteral("select descrip, priority from stages where stageseq = %1").arg(staged.stage.value))[0];
        const core::Row job = query(
            QStringLiteral("select servreques, other from servcard where servcardid = %1").arg(staged.job.value))[0];
        // The layout must match the one taken apart in expectStageRowsWhole: '|' between the
        // fields of a row, '#' between the rows.
        return stage.value(u"descrip") + '|' + stage.value(u"priority") + '#' + job.value(u"servreques") + '|' +
               job.value(u"other");
    }

    // Add of a part line and its Save; the Save only when the add went through.
    Outcome addPartLine(const QString& tag) {
        std::optional<Outcome> appended;
        // The append goes through the record and not through the saves, so its result reaches this
        // callback and nothing is told to the recorder.
        record->append(QStringLiteral("SevDetl"), partJob, QStringLiteral("S"), &owner,
                       [&](const Outcome& o, const auto&) { appended = o; });
        const Outcome added = waitOutcome(appended);
        // A failed append is returned as it is. Without an appended line the save would have no
        // row to write to.
        return added.ok() ? savePartLine(tag) : added;
    }
    Outcome savePartLine(const QString& tag) {
        std::optional<Outcome> outcome;
        ScreenKeys keys = keysFor(Module::Jobs, "Job Details", "Parts", {{partJob}, {}, {}});
        saves->save(
            keys, RowRef::added(QStringLiteral("SevDetl")),
            [tag] {
                return FieldList{{QStringLiteral("Descrip"), "line " + tag},
                                 {QStringLiteral("Qty"), QString::number(tag.toInt() + 1)},
                                 {QStringLiteral("Note"), "note " + tag}};
            },
            false, [&](const Outcome& o) { outcome = o; });
        return waitOutcome(outcome);
    }
    // The lines of the tag, each checked whole; their number.
    int partLines(const QString& tag, const std::string& name) {
        const core::Rows rows = query(
            QStringLiteral("select descrip, qty from sevdetl where note = %1").arg(remote::quoted("note " + tag)));
        // Looking for the note finds repeated lines too, so a line that was added twice shows up
        // as a count of 2.
        for (const core::Row& row : rows) {
            EXPECT_EQ(row.value(u"descrip"), "line " + tag) << name;
            EXPECT_DOUBLE_EQ(row.value(u"qty").toDouble(), tag.toInt() + 1) << name;
        }
        return static_cast<int>(rows.size());
    }

    records::JobKey staged;
    qlonglong partJob = 0;
};

TEST_F(SaveFaultTest, JobFieldsOfAStageGoToTheJobStraightAfterTheStage) {
    EXPECT_TRUE(saveStageHeader(QStringLiteral("0")).ok());
    // The stage is found and written first, then the job is found, written and saved. Both tables
    // go through the same operations, so the checks below tell them apart by their place in the
    // log.
    EXPECT_EQ(operations(), (QStringList{"QOR_Seek", "XMLS_UpdFields", "QOR_Seek", "XMLS_UpdFields", "QOR_SaveJob"}));
    const auto writes = server.calls(QStringLiteral("XMLS_UpdFields"));
    EXPECT_EQ(writes[0].value(QStringLiteral("TableName")), QStringLiteral("stages"));
    // The stage's write commits itself. The job's write does not, and its values wait for the
    // QOR_SaveJob that follows, which has to name the job the stage belongs to.
    EXPECT_EQ(writes[0].value(QStringLiteral("Icommit")), QStringLiteral("true"));
    EXPECT_EQ(writes[1].value(QStringLiteral("TableName")), QStringLiteral("ServCard"));
    EXPECT_EQ(writes[1].value(QStringLiteral("Icommit")), QStringLiteral("false"));
    EXPECT_EQ(server.calls(QStringLiteral("QOR_SaveJob"))[0].value(QStringLiteral("nJobNo")),
              QString::number(staged.job.value));
    // An empty earlier state matches no row, because the text built from a row has at least its
    // '|'. Only the new values can pass here.
    expectStageRowsWhole(QStringLiteral("0"), {}, true, "no fault");
    EXPECT_EQ(answers.heard, (QStringList{"lock", "lock", "updateListRow", "reloadJobHeader", "hideBusy"}));

    // With no field of the job left, nothing more is sent after the stage's own write.
    server.reset();
    std::optional<Outcome> outcome;
    saves->saveJobHeader(
        keysFor(Module::Jobs, "Job", "Job", staged),
        [] {
            return remote::JobHeaderFields{{}, FieldList{{QStringLiteral("Priority"), "3"}}};
        },
        [&](const Outcome& o) { outcome = o; });
    EXPECT_TRUE(waitOutcome(outcome).ok());
    // The seek is missing as well, since this is still the client that found the stage in the save
    // before. A new client would have to send it again.
    EXPECT_EQ(operations(), (QStringList{"XMLS_UpdFields"}));
}

// Runs 4 faults over 5 steps of the stage header and 3 of a new part line, 32 cases in all. The
// number goes up with each case and serves as its tag, so rows left by one case are not mistaken
// for those of the next.
TEST_F(SaveFaultTest, EachStepRefusedCutOrWithoutLoginLeavesRowsWholeAndIsNeverShownAsDone) {
    // These lists repeat the calls of a save that goes well on a new client. If a save comes to
    // send other calls, they must follow, or a fault is scripted for a call that does not come.
    const Step stageSteps[] = {
        {"QOR_Seek", 0}, {"XMLS_UpdFields", 0}, {"QOR_Seek", 1}, {"XMLS_UpdFields", 1}, {"QOR_SaveJob", 0}};
    const Step lineSteps[] = {{"QOR_Append", 0}, {"XMLS_UpdFields", 0}, {"QOR_TableUpdate", 0}};
    int number = 0;
    for (const Fault fault : {Fault::Refuse, Fault::DropBefore, Fault::DropAfter, Fault::LoseLogin}) {
        for (const bool stage : {true, false}) {
            // The two arrays differ in length and so in type; as lists they can stand in one
            // conditional expression.
            for (const Step& step : stage ? QList<Step>(std::begin(stageSteps), std::end(stageSteps))
                                          : QList<Step>(std::begin(lineSteps), std::end(lineSteps))) {
                const QString tag = QString::number(++number);
                const std::string name = std::string(stage ? "stage header" : "new part line") + ", " + step.operation +
                                         " #" + std::to_string(step.occurrence + 1) + " " + faultName(fault);
                // A client that already knows where the server stands leaves out seeks, which
                // would shift the occurrence numbers. Starting anew in each case keeps the steps
                // as listed above.
                newClient();
                server.reset();
                // Read before the fault is scripted, to have the rows as they were. A part line
                // needs no earlier state, because its tag has not been used yet.
                const QString before = stage ? stageRowsNow() : QString();
                inject(step, fault);
                const Outcome first = stage ? saveStageHeader(tag) : addPartLine(tag);

                // An add's commit cut off may have been made: it is not sent again.
                const bool addCommit = QLatin1String(step.operation) == QLatin1String("QOR_TableUpdate");
                // A refusal or a lost login ends the save under its own name. A cut is retried
                // until the save is done, whether the call had been carried out or not; the
                // exception is the commit of a new line, where the client gives up.
                const Outcome::End expected = fault == Fault::Refuse      ? Outcome::End::Refused
                                              : fault == Fault::LoseLogin ? Outcome::End::LoginLost
                                              : addCommit                 ? Outcome::End::GaveUp
                                                                          : Outcome::End::Done;
                EXPECT_EQ(first.end, expected) << name << ": " << first.message.toStdString();
                EXPECT_EQ(answers.reportedDone(), first.ok()) << name;
                // A refused append is left out because it is not a step of the saves, so the
                // recorder hears neither a message nor keepEditing. For the other steps the
                // server's own words must arrive and the screen must stay in editing.
                if (fault == Fault::Refuse && step.operation != std::string("QOR_Append")) {
                    EXPECT_TRUE(answers.heard.contains("message:Refused here") && answers.heard.contains("keepEditing"))
                        << name;
                }
                if (fault == Fault::LoseLogin) {
                    // The login is renewed but the client is not: record and saves still know of
                    // the save that was broken off, which the next Save builds on.
                    ASSERT_TRUE(login()) << name;
                }
                if (stage) {
                    expectStageRowsWhole(tag, before, first.ok(), name);
                } else {
                    const int lines = partLines(tag, name);
                    // A save that is done must have left one line. After a failure the count is
                    // compared with itself and the limit below decides: a commit cut before it was
                    // carried out leaves no line, one cut after it leaves one.
                    EXPECT_EQ(lines, first.ok() ? 1 : lines) << name;
                    EXPECT_LE(lines, 1) << name;
                }
                if (first.ok())
                    continue;

                // The user's own Save again gets everything through, once. A new line that a lost login
                // took is appended again by that Save; only one never appended needs another Add.
                const bool appended = QLatin1String(step.operation) != QLatin1String("QOR_Append");
                Outcome again = stage ? saveStageHeader(tag) : savePartLine(tag);
                // A new Add is allowed when the save finds no line to stand on, as after a refused
                // append. If the login was lost after the append had gone through, the save must
                // bring the line back itself, and NotStanding is then left to fail the check
                // below.
                if (!stage && again.end == Outcome::End::NotStanding && !(fault == Fault::LoseLogin && appended))
                    again = addPartLine(tag);
                EXPECT_TRUE(again.ok()) << name << " again: " << again.message.toStdString();
                if (stage) {
                    expectStageRowsWhole(tag, before, true, name + " again");
                } else {
                    // Exactly one line, also where the first commit had been carried out and its
                    // answer was lost: the second save must neither drop that line nor add
                    // another.
                    EXPECT_EQ(partLines(tag, name), 1) << name << " again";
                }
            }
        }
    }
}

} // namespace

namespace {

class SaveTest : public testsupport::RecordFixture {
protected:
    // Add on the Jobs list: the server's new job, and its number.
    QString addJob() {
        // The number is the one the server gave the new job, handed over as text. It stays empty
        // if the add failed.
        std::optional<Outcome> added;
        QString number;
        record->addJob(&owner, [&](const Outcome& o, const QString& n) {
            added = o;
            number = n;
        });
        EXPECT_TRUE(waitFor([&] { return added.has_value(); }));
        EXPECT_TRUE(added && added->ok());
        return number;
    }
    // A payment of the amount on the job's Payment tab, with the progress its screen keeps; how it ended.
    Outcome::End payOn(qlonglong job, const QString& amount,
                       const std::shared_ptr<remote::Saves::PaymentProgress>& progress) {
        std::optional<Outcome> saved;
        saves->savePayment(
            keysFor(Module::Jobs, "Job Completion", "Payment", {{job}, {}, {}}),
            [amount] {
                return FieldList{{QStringLiteral("amount"), amount}};
            },
            [amount](const QString& paySeq) {
                // The cash record is built only once the payment has a sequence, which is why its
                // fields come from a function that takes it, while those of the payment need
                // nothing.
                return FieldList{{QStringLiteral("payseq"), paySeq}, {QStringLiteral("paidamt"), amount}};
            },
            [&](const Outcome& o) { saved = o; }, progress);
        EXPECT_TRUE(waitFor([&] { return saved.has_value(); }));
        return saved.value_or(Outcome{}).end;
    }
    // The new job's Customer tab saved with a customer and a site note.
    Outcome saveNewJob(const QString& siteNote) {
        std::optional<Outcome> saved;
        // The keys name no open job; the row is described as added, and the save works with the
        // job that addJob left on the server.
        saves->save(
            keysFor(Module::Jobs, "Job", "Customer", {}), RowRef::added(QStringLiteral("ServCard")),
            [siteNote] {
                return FieldList{{QStringLiteral("Customerid"), QStringLiteral("C1003")},
                                 {QStringLiteral("sitenote"), siteNote},
                                 {QStringLiteral("Quote"), QStringLiteral("false")}};
            },
            false, [&](const Outcome& o) { saved = o; });
        EXPECT_TRUE(waitFor([&] { return saved.has_value(); }));
        return saved.value_or(Outcome{});
    }
};

// A lost login takes the new job with it; the Save after the next login makes the job again and stores it.
TEST_F(SaveTest, ANewJobThatALostLoginTookIsMadeAgainByTheNextSave) {
    // The number is not kept, since this job is gone after the lost login and the next one gets
    // its own.
    addJob();
    DemoBehaviour lose;
    lose.loseLogin = true;
    ASSERT_TRUE(server.script(QStringLiteral("XMLS_UpdFields"), lose));
    EXPECT_EQ(saveNewJob(QStringLiteral("Lost login 7731")).end, Outcome::End::LoginLost);
    ASSERT_TRUE(login());
    server.reset();

    const Outcome again = saveNewJob(QStringLiteral("Lost login 7731"));
    EXPECT_TRUE(again.ok()) << again.message.toStdString();
    // The test itself asked for one job, before the reset, so the QOR_AddJob in this list comes
    // from the save. It has to precede the field write, which needs a job to go into.
    EXPECT_EQ(operations(), (QStringList{"QOR_AddJob", "XMLS_UpdFields", "QOR_SaveJob"}));
    EXPECT_EQ(value(QStringLiteral("select count(*) from servcard where sitenote = 'Lost login 7731'")),
              QStringLiteral("1"));
}

TEST_F(SaveTest, NewJobAndTheWorkOfAVariationOfAStageAreStoredWhereTheyBelong) {
    const QString number = addJob();
    ASSERT_FALSE(number.isEmpty());
    std::optional<Outcome> saved = saveNewJob(QStringLiteral("Gate code 4411"));
    EXPECT_TRUE(saved->ok()) << saved->message.toStdString();
    EXPECT_EQ(answers.heard, (QStringList{"lock", "grid:added"}));
    // The save of a new job carries no number, although the client has been told one. The server
    // saves the job it currently holds.
    EXPECT_EQ(server.calls(QStringLiteral("QOR_SaveJob"))[0].value(QStringLiteral("nJobNo")), QString());
    EXPECT_EQ(value(QStringLiteral("select sitenote from servcard where servcardid = %1").arg(number)),
              QStringLiteral("Gate code 4411"));

    // Any variation will do, but it must belong to a stage, as the two asserts below require;
    // otherwise the choice between the tables variatio and Stages would not be put to the test.
    const core::Row variation = query(QStringLiteral("select varseq, stageseq, servcardid from variatio"))[0];
    ScreenKeys keys = keysFor(Module::Jobs, "Job Details", "Work Performed",
                              {{variation.value(u"servcardid").toLongLong()},
                               {variation.value(u"stageseq").toLongLong()},
                               {variation.value(u"varseq").toLongLong()}});
    ASSERT_EQ(keys.open.level(), records::JobKey::Level::Variation);
    ASSERT_NE(keys.open.stage.value, 0);
    keys.workTouched = keys.jobShown = true;
    answers.heard.clear();
    saved.reset();
    saves->saveWork(
        keys,
        [] {
            return FieldList{{QStringLiteral("Commenced"), QStringLiteral("true")},
                             {QStringLiteral("Commtime"), QString()},
                             {QStringLiteral("workperf"), QStringLiteral("Replaced the valve")}};
        },
        [&](const Outcome& o) { saved = o; });
    // The end of the save is not enough to wait for: the work text shown to the user is part of
    // the list compared below, so both must have come.
    ASSERT_TRUE(waitFor([&] { return saved.has_value() && answers.heard.contains("work:Replaced the valve"); }));
    EXPECT_TRUE(saved->ok()) << saved->message.toStdString();
    const auto work = server.calls(QStringLiteral("XMLS_UpdFields_work"))[0];
    EXPECT_EQ(work.value(QStringLiteral("nVarSeq")), variation.value(u"varseq"));
    // The log still holds the calls of the new job. Index 0 is right all the same, because that
    // job was committed with QOR_SaveJob and not with QOR_TableUpdate.
    EXPECT_EQ(server.calls(QStringLiteral("QOR_TableUpdate"))[0].value(QStringLiteral("tName")),
              QStringLiteral("variatio"));
    const core::Row stored = query(
        QStringLiteral("select workperf, commenced from variatio where varseq = %1").arg(keys.open.variation.value))[0];
    EXPECT_EQ(stored.value(u"workperf"), QStringLiteral("Replaced the valve"));
    EXPECT_EQ(stored.value(u"commenced"), QStringLiteral("true"));
    EXPECT_EQ(answers.heard, (QStringList{"lock", "updateListRow", "work:Replaced the valve", "hideBusy"}));
}

TEST_F(SaveTest, PaymentAddsItsRecordAndThenTheCashRecordWithItsSequence) {
    for (const char* operation : {"QOR_Append", "XMLS_UpdFields", "QOR_TableUpdate"}) {
        DemoBehaviour accepted;
        accepted.answer = QStringLiteral("true,");
        // Once for the payment and once for the cash record, as the same three operations store
        // both.
        accepted.times = 2;
        ASSERT_TRUE(server.script(QString::fromUtf8(operation), accepted));
    }
    DemoBehaviour sequence;
    sequence.answer = QStringLiteral("17");
    sequence.times = 3; // each new record's key, and the payment's sequence once it is stored
    ASSERT_TRUE(server.script(QStringLiteral("Qor_Read"), sequence));
    std::optional<Outcome> saved;
    saves->savePayment(
        keysFor(Module::Jobs, "Job Completion", "Payment"),
        [] {
            return FieldList{{QStringLiteral("amount"), "50"}};
        },
        [](const QString& paySeq) {
            return FieldList{{QStringLiteral("payseq"), paySeq}};
        },
        [&](const Outcome& o) { saved = o; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->ok());
    // The payment is appended, its key read, its fields written and committed; then its sequence
    // is read. The cash record follows with the same four steps, but has no sequence to read at
    // the end.
    EXPECT_EQ(operations(), (QStringList{"QOR_Append", "Qor_Read", "XMLS_UpdFields", "QOR_TableUpdate", "Qor_Read",
                                         "QOR_Append", "Qor_Read", "XMLS_UpdFields", "QOR_TableUpdate"}));
    const auto appends = server.calls(QStringLiteral("QOR_Append"));
    EXPECT_EQ(appends[0].value(QStringLiteral("tablelName")), QStringLiteral("Payment"));
    EXPECT_EQ(appends[1].value(QStringLiteral("tablelName")), QStringLiteral("cash"));
    // The second write is that of the cash record, and the 17 in it can only have come through the
    // sequence handed to the builder. Comparing with replaceFields keeps the test free of the
    // layout of the field text.
    EXPECT_EQ(server.calls(QStringLiteral("XMLS_UpdFields"))[1].value(QStringLiteral("valStr")),
              FieldList({{QStringLiteral("payseq"), "17"}}).replaceFields());
    EXPECT_EQ(answers.heard.last(), QStringLiteral("grid:added"));
}

// A payment whose commit answer was lost is found stored by the next Save and written once, whatever its receipt
// meets on the way; the payment after it is a payment of its own, not taken for the one found.
TEST_F(SaveTest, APaymentFoundStoredIsNotTakenForTheNextOne) {
    const qlonglong job = 10416;
    using Progress = remote::Saves::PaymentProgress;
    const auto pay = [&](const QString& amount, const std::shared_ptr<Progress>& progress) {
        return payOn(job, amount, progress);
    };
    // Gives the amounts of both tables as one text, payments before the slash and cash after it. A
    // payment written twice would show as "50 50/50.0".
    const auto stored = [&] {
        return value(QStringLiteral("select (select group_concat(amount, ' ') from payment where servcardid = %1) || "
                                    "'/' || (select group_concat(paidamt, ' ') from cash where servcardid = %1)")
                         .arg(job));
    };
    // This progress is shared by the three tries at the first payment, and that is what marks them
    // as one payment. The payment of 70 gets a new one.
    const auto first = std::make_shared<Progress>();
    DemoBehaviour lost;
    lost.drop = DemoBehaviour::Drop::After;
    ASSERT_TRUE(server.script(QStringLiteral("QOR_TableUpdate"), lost));
    // The payment is committed but the client does not hear of it, so it gives up and no cash
    // record is written.
    EXPECT_EQ(pay(QStringLiteral("50"), first), Outcome::End::GaveUp);
    ASSERT_TRUE(server.reset());
    DemoBehaviour refused;
    refused.answer = QStringLiteral("false,Declined");
    ASSERT_TRUE(server.script(QStringLiteral("QOR_TableUpdate"), refused));
    // The payment is found stored, so the commit that is refused here belongs to the cash record.
    // A second payment must not be made while the receipt is still open.
    EXPECT_EQ(pay(QStringLiteral("50"), first), Outcome::End::Refused);
    ASSERT_TRUE(server.reset());
    EXPECT_EQ(pay(QStringLiteral("50"), first), Outcome::End::Done);
    EXPECT_EQ(stored(), QStringLiteral("50/50.0"));
    EXPECT_EQ(pay(QStringLiteral("70"), std::make_shared<Progress>()), Outcome::End::Done);
    // The whole history is compared, so this shows both that 70 was added as a payment and that
    // the 50 was neither changed nor repeated.
    EXPECT_EQ(stored(), QStringLiteral("50 70/50.0 70.0"));
}

// A payment stored before its sequence came back, retried on a new login whose session no longer holds it: the
// key its append gave serves, and without one nothing is written under a key that names no payment.
TEST_F(SaveTest, APaymentWhoseSequenceANewSessionCannotReadKeepsTheKeyItsAppendGave) {
    const qlonglong job = 10416;
    using Progress = remote::Saves::PaymentProgress;
    const auto pay = [&](const QString& amount, const std::shared_ptr<Progress>& progress) {
        return payOn(job, amount, progress);
    };
    // Unlike in the test before, the payment's sequence stands behind each amount, so the text
    // also shows which payment a cash record points to.
    const auto stored = [&] {
        return value(QStringLiteral("select (select group_concat(amount || ':' || payseq, ' ') from payment where "
                                    "servcardid = %1) || '/' || (select group_concat(paidamt || ':' || payseq, ' ') "
                                    "from cash where servcardid = %1)")
                         .arg(job));
    };
    // An ordinary payment first, so that the job has a stored payment whose key the second half of
    // the test can use.
    ASSERT_EQ(pay(QStringLiteral("50"), std::make_shared<Progress>()), Outcome::End::Done);
    const QString key = value(QStringLiteral("select max(payseq) from payment where servcardid = %1").arg(job));
    ASSERT_FALSE(key.isEmpty());
    const QString before = stored();

    // A new login: the server's current payment went with the old one.
    ASSERT_TRUE(login());
    newClient();
    auto unknown = std::make_shared<Progress>();
    // Claims a committed payment without any key, as if its answers had been lost. The new session
    // cannot supply the sequence either, so the save must end as Unclear and leave both tables as
    // they were.
    unknown->paymentCommitted = true;
    EXPECT_EQ(pay(QStringLiteral("65"), unknown), Outcome::End::Unclear);
    EXPECT_EQ(stored(), before) << "a receipt was written under no payment";

    auto known = std::make_shared<Progress>();
    known->paymentCommitted = true;
    // With the key known the save can go on. The payment keeps its key and now reads 65 in place
    // of 50, no second payment appears, and a cash record of 65 under that key joins the one of
    // 50.
    known->appendedSeq = key;
    EXPECT_EQ(pay(QStringLiteral("65"), known), Outcome::End::Done);
    EXPECT_EQ(stored(), QStringLiteral("65:%1/50.0:%1 65.0:%1").arg(key));
}

TEST_F(SaveTest, TimesAndLabourTypeAreWorkedOutByTheServerAndReadBack) {
    const core::Row entry =
        query(QStringLiteral("select seq, rate from time where start = '09:00' and type = 'NORMAL'"))[0];
    const RowRef row = RowRef::existing(QStringLiteral("Time"), QStringLiteral("seq"), entry.value(u"seq"));
    // Sends a finish time for the same entry and waits. The outcome and the values read back come
    // as a pair, because a failed calculation may bring no values.
    const auto calculate = [&](const QString& finish) {
        std::optional<Outcome> outcome;
        std::optional<remote::ReadBack> back;
        record->calculateTime(row, remote::TimeEnd::Finish, finish, false, &owner,
                              [&](const Outcome& o, const std::optional<remote::ReadBack>& b) {
                                  outcome = o;
                                  back = b;
                              });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }));
        return std::pair(outcome.value_or(Outcome{}), back);
    };
    auto [outcome, back] = calculate(QStringLiteral("11:30"));
    ASSERT_TRUE(outcome.ok() && back);
    // From 09:00 to 11:30 is two and a half hours, billed in full and multiplied by the rate the
    // entry had at the start.
    EXPECT_EQ(back->values.value(u"hours"), QStringLiteral("2.50"));
    EXPECT_EQ(back->values.value(u"bill"), QStringLiteral("2.50"));
    EXPECT_DOUBLE_EQ(back->values.value(u"total").toDouble(), 2.5 * entry.value(u"rate").toDouble());
    EXPECT_EQ(server.calls(QStringLiteral("QOR_TimeCalc"))[0].value(QStringLiteral("cMethod")),
              QStringLiteral("FINISH"));

    // A finish in an earlier hour than the start is the next morning, as the device counts it offline.
    std::tie(outcome, back) = calculate(QStringLiteral("08:00"));
    ASSERT_TRUE(outcome.ok() && back);
    // From 09:00 to 08:00 of the next day is 24 less 1, so 23 hours and not a negative number.
    EXPECT_EQ(back->values.value(u"hours"), QStringLiteral("23.00"));

    std::optional<remote::ReadBack> labour;
    // The outcome is ignored because labour is filled only when values come back; a rule that
    // fails without them lets the wait run out and the test stops there.
    record->applyRule(row, remote::Rule::LabourType, FieldList{{QStringLiteral("Type"), QStringLiteral("OT")}}, &owner,
                      [&](const Outcome&, const std::optional<remote::ReadBack>& b) { labour = b; });
    ASSERT_TRUE(waitFor([&] { return labour.has_value(); }));
    EXPECT_EQ(labour->values.value(u"type"), QStringLiteral("OT"));
    // The rate is not sent with the type, so a higher one shows that the server worked it out for
    // OT.
    EXPECT_GT(labour->values.value(u"rate").toDouble(), entry.value(u"rate").toDouble());
    // Only the last three calls belong to the rule, as the two time calculations stand before them
    // in the log: the type is written, the server applies its rule, and the row is read back.
    EXPECT_EQ(operations().mid(operations().size() - 3),
              (QStringList{"XMLS_UpdFields", "QOR_LabType_Valid", "QOR_ToXML"}));
    // Nothing of it is committed until the entry is saved.
    EXPECT_EQ(value(QStringLiteral("select type from time where seq = %1").arg(row.key)), QStringLiteral("NORMAL"));
}

} // namespace
