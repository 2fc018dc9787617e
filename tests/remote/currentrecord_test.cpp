/*
 * Runs the queue of calls on the current record, and the saves built on it, against a demo server.
 * A test starts operations whose callbacks fill optionals, waits until those are set, and then
 * checks the order of the server calls, the stored rows and what the screen was told. The server
 * can be scripted to drop, delay, refuse or alter the answer to a named call; the tests count on
 * the call after it being answered normally. Rules, lookups, saves, opens and deletes share one
 * queue, so most checks are about which operation goes first and on which row the table stands.
 */
#include "recordfixture.h"

#include <ostream>

// gtest finds PrintTo through the argument's namespace. QString lives in the global one, so this
// must stay outside the unnamed namespace below.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using remote::FieldList;
using remote::Outcome;
using remote::RowRef;
using testsupport::DemoBehaviour;

TEST(FieldListTest, ValuesAreWrittenTwiceOverSoNoTypedTextAddsAField) {
    const FieldList fields{{QStringLiteral("Notes"), QStringLiteral("A&B <x> 'q'")}, {QStringLiteral("Qty"), "2"}};
    // The value is escaped once as a field and again with the whole text: "&" becomes "&amp;" and
    // then "&amp;amp;". The tags are escaped once, so after one decoding they are markup while the
    // typed "<x>" is still text.
    EXPECT_EQ(fields.replaceFields(),
              QStringLiteral("&lt;replaceFields&gt;&lt;field&gt;&lt;cField&gt;Notes&lt;/cField&gt;&lt;cValue&gt;"
                             "A&amp;amp;B &amp;lt;x&amp;gt; 'q'&lt;/cValue&gt;&lt;/field&gt;&lt;field&gt;&lt;cField&gt;"
                             "Qty&lt;/cField&gt;&lt;cValue&gt;2&lt;/cValue&gt;&lt;/field&gt;&lt;/replaceFields&gt;"));
    // Without a raw "<" the result can stand as plain text inside another element.
    EXPECT_FALSE(fields.replaceFields().contains(u'<'));

    const auto back =
        remote::ReadBack::parse(u"<data><sevdetl><qty>2.00</qty><descrip>a &amp; b</descrip></sevdetl></data>");
    ASSERT_TRUE(back);
    // The element is named sevdetl in lower case, so the table name is matched without regard to
    // case.
    EXPECT_TRUE(back->holds(u"SevDetl"));
    EXPECT_EQ(back->values.value(u"descrip"), QStringLiteral("a & b"));
    // Data without a record and data cut off in the middle both give no read-back, rather than an
    // empty one.
    EXPECT_FALSE(remote::ReadBack::parse(u"<data />"));
    EXPECT_FALSE(remote::ReadBack::parse(u"<data><sevdetl>"));
}

// Adds three existing part lines to the shared fixture, so that a test can move the table from one
// row to another.
class CurrentRecordTest : public testsupport::RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        // Ordering by seq makes rows[0] and lines[0] the same line. The job and price below belong
        // to that line; the other two may lie on other jobs.
        const core::Rows rows = query(QStringLiteral("select seq, servcardid, price from sevdetl order by seq"));
        ASSERT_GE(rows.size(), 3);
        for (const core::Row& line : rows.mid(0, 3))
            lines << RowRef::existing(QStringLiteral("SevDetl"), QStringLiteral("seq"), line.value(u"seq"));
        job = rows[0].value(u"servcardid").toLongLong();
        price = rows[0].value(u"price").toDouble();
        // Forgets the calls made during setup, so operations() starts empty in each test.
        server.reset();
    }

    // Names the screen a save comes from. It uses the job read in SetUp, so it is of use only
    // after that.
    remote::ScreenKeys parts() const {
        remote::ScreenKeys keys;
        keys.mainTab = QStringLiteral("Job Details");
        keys.innerTab = QStringLiteral("Parts");
        keys.open.job.value = job;
        return keys;
    }

    QList<RowRef> lines;
    qlonglong job = 0;
    // The unit price of lines[0], from which the expected totals are worked out.
    double price = 0;
};

TEST_F(CurrentRecordTest, NoteWithMarkupAndLineBreaksComesBackUnchanged) {
    const QString note = QStringLiteral("A&B <x> 'q'");
    // If this text went out unescaped, it would close its own field and add a second one that sets
    // Priority to 9.
    const QString request = QStringLiteral("first\r\nsecond</cValue></field><field><cField>Priority</cField><cValue>9");
    // Read before the save, so the last check can show that the text did not change another field.
    const QString priority = value(QStringLiteral("select priority from servcard where servcardid = %1").arg(job));
    remote::ScreenKeys keys;
    keys.mainTab = QStringLiteral("Job");
    keys.innerTab = QStringLiteral("Job");
    keys.open.job.value = job;
    std::optional<Outcome> saved;
    saves->saveJobHeader(
        keys,
        [&] {
            // The request and the note travel in separate lists, and both must come back exactly
            // as typed, line break included.
            return remote::JobHeaderFields{FieldList{{QStringLiteral("servreques"), request}},
                                           FieldList{{QStringLiteral("jobnote"), note}}};
        },
        [&](const Outcome& o) { saved = o; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->ok()) << saved->message.toStdString();
    // A job is committed with QOR_SaveJob, where the part lines in the later tests use
    // QOR_TableUpdate. Two lists were given, yet a single field write is expected.
    EXPECT_EQ(operations(), (QStringList{"QOR_Seek", "XMLS_UpdFields", "QOR_SaveJob"}));
    const core::Rows row =
        query(QStringLiteral("select jobnote, servreques, priority from servcard where servcardid = %1").arg(job));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].value(u"jobnote"), note);
    EXPECT_EQ(row[0].value(u"servreques"), request);
    EXPECT_EQ(row[0].value(u"priority"), priority);
}

TEST_F(CurrentRecordTest, OneCallAtATimeInOrderWithItsResendsWhileQueriesRunBeside) {
    DemoBehaviour dropped;
    // The first field write is lost before the server acts on it, so sending it again cannot apply
    // it twice.
    dropped.drop = DemoBehaviour::Drop::Before;
    ASSERT_TRUE(server.script(QStringLiteral("XMLS_UpdFields"), dropped));
    DemoBehaviour slow;
    // Holds the rule's answer back long enough for a query to be made while it is out.
    slow.delayMs = 1000;
    ASSERT_TRUE(server.script(QStringLiteral("QOR_ProductID_LostFocus"), slow));

    // Notes the order in which the query, the form's refill and the reading of the form's fields
    // happen.
    QStringList events;
    std::optional<remote::ReadBack> refilled;
    std::optional<Outcome> saved;
    record->applyRule(lines[0], remote::Rule::Quantity, FieldList{{QStringLiteral("Qty"), "3"}}, &owner,
                      [&](const Outcome& o, const std::optional<remote::ReadBack>& back) {
                          events << QStringLiteral("refill");
                          EXPECT_TRUE(o.ok());
                          refilled = back;
                      });
    // Queued behind the rule. The fields come from a callback that runs when the save's turn
    // comes, not when save() is called.
    saves->save(
        parts(), lines[0],
        [&] {
            events << QStringLiteral("fields");
            return FieldList{{QStringLiteral("Qty"), "3"}, {QStringLiteral("Note"), QStringLiteral("fitted")}};
        },
        false, [&](const Outcome& o) { saved = o; });
    // The call is listed on arrival, before its delayed answer, so from here on the rule is out
    // and the save is waiting.
    ASSERT_TRUE(waitFor([&] { return server.calls(QStringLiteral("QOR_ProductID_LostFocus")).size() == 1; }));
    // A query while the rule is out is answered at once.
    EXPECT_EQ(value(QStringLiteral("select count(*) from servcard")).isEmpty(), false);
    events << QStringLiteral("query");
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));

    // The refill comes before the fields are read, so the save sends what the rule put into the
    // form and not what stood there when it was pressed.
    EXPECT_EQ(events, (QStringList{"query", "refill", "fields"}));
    EXPECT_TRUE(saved->ok());
    // The first two field writes are the lost one and its resend, and the third is the save's. One
    // seek serves both operations, because the table still stands on lines[0] when the save
    // begins.
    EXPECT_EQ(operations(), (QStringList{"QOR_Seek", "XMLS_UpdFields", "XMLS_UpdFields", "QOR_ProductID_LostFocus",
                                         "QOR_pQty_Valid", "QOR_ToXML", "XMLS_UpdFields", "QOR_TableUpdate"}));
    EXPECT_EQ(server.calls(QStringLiteral("XMLS_UpdFields"))[0].outcome, QStringLiteral("dropped-before"));
    EXPECT_EQ(server.calls(QStringLiteral("QOR_ToXML"))[0].value(QStringLiteral("FileName")), QStringLiteral(" "));
    ASSERT_TRUE(refilled);
    // The server works out the total from quantity 3 and the line's own price, and the read-back
    // brings it to the form before anything is saved.
    EXPECT_DOUBLE_EQ(refilled->values.value(u"total").toDouble(), 3 * price);
    const core::Row line =
        query(QStringLiteral("select qty, note, total from sevdetl where seq = %1").arg(lines[0].key))[0];
    EXPECT_DOUBLE_EQ(line.value(u"qty").toDouble(), 3);
    EXPECT_EQ(line.value(u"note"), QStringLiteral("fitted"));
    EXPECT_DOUBLE_EQ(line.value(u"total").toDouble(), 3 * price);
    // Only the save speaks to the screen here; the rule and its resend add nothing to this list.
    EXPECT_EQ(answers.heard, (QStringList{"lock", "updateListRow", "hideBusy"}));
}

TEST_F(CurrentRecordTest, SavePressedWhileATypedIdIsLookedUpWaitsForTheLookupAndItsRule) {
    DemoBehaviour slow;
    // The delay keeps the lookup unanswered while the save below is queued.
    slow.delayMs = 300;
    ASSERT_TRUE(server.script(QStringLiteral("QORQuery"), slow));
    // What the part form shows.
    QString product = QStringLiteral("typed");
    QString shownPrice;
    // The first callback turns the rows found into a rule to run, or into none; the second gets
    // that rule's read-back. Both change the variables above, as a form would change its fields.
    record->lookUp(
        QStringLiteral("select productid from product where productid = 'FLT-100'"), &owner,
        [&](const core::Rows& rows) -> std::optional<remote::RuleRequest> {
            // Anything but exactly one match starts no rule, and the typed text stays as it is.
            if (rows.size() != 1)
                return std::nullopt;
            product = rows[0].value(u"productid");
            return remote::RuleRequest{
                lines[0], remote::Rule::Product,
                FieldList{{QStringLiteral("productid"), product}, {QStringLiteral("price"), "0"}}};
        },
        [&](const Outcome&, const std::optional<remote::ReadBack>& back) {
            if (back)
                shownPrice = back->values.value(u"price");
        });
    std::optional<Outcome> saved;
    // Pressed while the product is still "typed" and the price empty. Reading the fields at this
    // point would store those values.
    saves->save(
        parts(), lines[0],
        [&] {
            return FieldList{{QStringLiteral("productid"), product}, {QStringLiteral("price"), shownPrice}};
        },
        false, [&](const Outcome& o) { saved = o; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value(); }));
    EXPECT_TRUE(saved->ok());
    // The rule runs ahead of the save, although it was asked for only after the save was queued: a
    // lookup keeps its place in the queue until its rule is done. The lookup's own query is not
    // part of operations().
    EXPECT_EQ(operations(), (QStringList{"QOR_Seek", "XMLS_UpdFields", "QOR_ProductID_LostFocus", "QOR_ToXML",
                                         "XMLS_UpdFields", "QOR_TableUpdate"}));
    // An empty text would turn into 0 in the comparison below and could hide a missing price.
    ASSERT_FALSE(shownPrice.isEmpty());
    const core::Row line =
        query(QStringLiteral("select productid, price from sevdetl where seq = %1").arg(lines[0].key))[0];
    EXPECT_EQ(line.value(u"productid"), QStringLiteral("FLT-100"));
    EXPECT_DOUBLE_EQ(line.value(u"price").toDouble(), shownPrice.toDouble());
}

TEST_F(CurrentRecordTest, LookupStartedDuringASaveWaitsAndTheSaveIsCommitted) {
    DemoBehaviour slow;
    // Stretches the save's field write, so the rule can be asked for between the write and the
    // commit.
    slow.delayMs = 300;
    ASSERT_TRUE(server.script(QStringLiteral("XMLS_UpdFields"), slow));
    std::optional<Outcome> saved;
    std::optional<remote::ReadBack> looked;
    saves->save(
        parts(), lines[1],
        [] {
            return FieldList{{QStringLiteral("Qty"), "2"}};
        },
        false, [&](const Outcome& o) { saved = o; });
    // At this point the save has sent its fields but has not committed them.
    ASSERT_TRUE(waitFor([&] { return server.calls(QStringLiteral("XMLS_UpdFields")).size() == 1; }));
    // Uses the same row as the save. If it cut in now, its product and price would be written
    // before the save's quantity had been committed.
    record->applyRule(
        lines[1], remote::Rule::Product,
        FieldList{{QStringLiteral("productid"), QStringLiteral("FLT-100")}, {QStringLiteral("price"), "0"}}, &owner,
        [&](const Outcome&, const std::optional<remote::ReadBack>& back) { looked = back; });
    ASSERT_TRUE(waitFor([&] { return saved.has_value() && looked.has_value(); }));
    EXPECT_TRUE(saved->ok());
    EXPECT_TRUE(answers.reportedDone());
    // The save's write and its commit stand side by side, and the rule's own write comes after
    // them. There is no second seek, since the table is still on lines[1].
    EXPECT_EQ(operations(), (QStringList{"QOR_Seek", "XMLS_UpdFields", "QOR_TableUpdate", "XMLS_UpdFields",
                                         "QOR_ProductID_LostFocus", "QOR_ToXML"}));
    EXPECT_EQ(looked->values.value(u"productid"), QStringLiteral("FLT-100"));
    // The quantity from the save is stored, even though a rule was waiting behind it.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select qty from sevdetl where seq = %1").arg(lines[1].key)).toDouble(), 2);
}

TEST_F(CurrentRecordTest, ReadBackFillsOnlyAFormStillOpenWithItsOwnTablesRecord) {
    DemoBehaviour other;
    // A well-formed answer, but for the time table while the form shows a SevDetl line.
    other.answer = QStringLiteral("<data><time><hours>9.00</hours></time></data>");
    ASSERT_TRUE(server.script(QStringLiteral("QOR_ToXML"), other));
    std::optional<Outcome> done;
    bool filled = false;
    record->applyRule(lines[0], remote::Rule::Equipment, FieldList{{QStringLiteral("Note"), "x"}}, &owner,
                      [&](const Outcome& o, const std::optional<remote::ReadBack>& back) {
                          done = o;
                          filled = back.has_value();
                      });
    ASSERT_TRUE(waitFor([&] { return done.has_value(); }));
    EXPECT_TRUE(done->ok());
    // The rule counts as done, yet the other table's values are withheld from the form.
    EXPECT_FALSE(filled);

    // A form closed while its rule is out hears nothing, and the queue goes on.
    DemoBehaviour slow;
    slow.delayMs = 1000;
    ASSERT_TRUE(server.script(QStringLiteral("QOR_ProductID_LostFocus"), slow));
    // Stands for an open form: the callback is tied to this object's life, not to the test's
    // `owner`.
    auto form = std::make_unique<QObject>();
    bool heardByClosedForm = false;
    record->applyRule(lines[0], remote::Rule::Product, FieldList{{QStringLiteral("productid"), "FLT-100"}}, form.get(),
                      [&](const Outcome&, const auto&) { heardByClosedForm = true; });
    std::optional<Outcome> next;
    // Waits behind the rule on another line; its answer shows that the queue did not stop with the
    // form.
    record->open(lines[1], &owner, [&](const Outcome& o) { next = o; });
    // The form must go while the rule is out. Closing it sooner would test a rule that had not
    // started.
    ASSERT_TRUE(waitFor([&] { return server.calls(QStringLiteral("QOR_ProductID_LostFocus")).size() == 1; }));
    form.reset();
    ASSERT_TRUE(waitFor([&] { return next.has_value(); }));
    EXPECT_TRUE(next->ok());
    EXPECT_FALSE(heardByClosedForm);
    // Just the last three calls, as the equipment rule's calls come before them. No QOR_ToXML
    // follows the rule: with the form gone there is nothing to read back for, and the queue goes
    // straight on to the seek.
    EXPECT_EQ(operations().mid(operations().size() - 3),
              (QStringList{"XMLS_UpdFields", "QOR_ProductID_LostFocus", "QOR_Seek"}));
}

TEST_F(CurrentRecordTest, DeleteAfterALostLoginNeverHappensAndARefusedOneKeepsTheRow) {
    int lost = 0;
    // Counts the signal, so a login reported as lost twice would show.
    QObject::connect(&session, &remote::Session::serverLoginLost, [&] { ++lost; });
    DemoBehaviour loseLogin;
    loseLogin.loseLogin = true;
    ASSERT_TRUE(server.script(QStringLiteral("QOR_Seek"), loseLogin));
    std::optional<Outcome> removed;
    // A delete first seeks its row, and the login is lost on that seek, before QOR_Delete is sent.
    record->remove(lines[2], &owner, [&](const Outcome& o) { removed = o; });
    ASSERT_TRUE(waitFor([&] { return removed.has_value(); }));
    EXPECT_EQ(removed->end, Outcome::End::LoginLost);
    EXPECT_EQ(lost, 1);

    ASSERT_TRUE(login());
    std::optional<Outcome> opened;
    // Moves the table to another row and back to lines[2] after the new login, where a delete left
    // in the queue could still strike.
    record->open(RowRef::existing(QStringLiteral("ServCard"), QStringLiteral("servcardid"), job), &owner,
                 [&](const Outcome& o) { opened = o; });
    record->open(lines[2], &owner, [&](const Outcome& o) { opened = o; });
    // Both opens write to `opened`, so a value alone may come from the first; the empty queue
    // tells that the second has finished too.
    ASSERT_TRUE(waitFor([&] { return opened.has_value() && record->queue().pending() == 0; }));
    EXPECT_TRUE(opened->ok());
    // Allows time for a late delete to reach the server before its absence is checked.
    QTest::qWait(100);
    EXPECT_TRUE(server.calls(QStringLiteral("QOR_Delete")).isEmpty());
    // Kept as text because it is asked twice: 1 while the row stands and 0 after the accepted
    // delete.
    const QString count = QStringLiteral("select count(*) from sevdetl where seq = %1").arg(lines[2].key);
    EXPECT_EQ(value(count), QStringLiteral("1"));

    // A delete that the server refuses keeps the row and tells why; one it accepts removes the row.
    DemoBehaviour invoiced;
    invoiced.answer = QStringLiteral("false,The line has been invoiced");
    ASSERT_TRUE(server.script(QStringLiteral("QOR_Delete"), invoiced));
    // Emptied before each new delete; otherwise waitFor would return at once on the previous
    // outcome.
    removed.reset();
    record->remove(lines[2], &owner, [&](const Outcome& o) { removed = o; });
    ASSERT_TRUE(waitFor([&] { return removed.has_value(); }));
    EXPECT_EQ(removed->end, Outcome::End::Refused);
    EXPECT_EQ(removed->message, QStringLiteral("The line has been invoiced"));
    removed.reset();
    // The scripted refusal is used up, so the same delete is now accepted.
    record->remove(lines[2], &owner, [&](const Outcome& o) { removed = o; });
    ASSERT_TRUE(waitFor([&] { return removed.has_value(); }));
    EXPECT_TRUE(removed->ok());
    EXPECT_EQ(value(count), QStringLiteral("0"));
}

TEST_F(CurrentRecordTest, FieldsAreWrittenOnlyWhileTheTableStandsOnTheRowShown) {
    // A record just appended. Unlike the existing rows it has no key to seek by, so it can be
    // written only while the table still stands on it.
    const RowRef added = RowRef::added(QStringLiteral("SevDetl"));
    const auto saveAndWait = [&](const RowRef& row) {
        std::optional<Outcome> saved;
        saves->save(
            parts(), row,
            [] {
                return FieldList{{QStringLiteral("Qty"), "5"}};
            },
            false, [&](const Outcome& o) { saved = o; });
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda must
        // return one. If the wait runs out, value_or gives a default outcome instead of reading an
        // empty optional.
        EXPECT_TRUE(waitFor([&] { return saved.has_value(); }));
        return saved.value_or(Outcome{});
    };
    const auto appendAndWait = [&] {
        std::optional<Outcome> appended;
        record->append(QStringLiteral("SevDetl"), job, QStringLiteral("S"), &owner,
                       [&](const Outcome& o, const auto&) { appended = o; });
        EXPECT_TRUE(waitFor([&] { return appended.has_value(); }));
        return appended.value_or(Outcome{});
    };
    // Opening an existing row seeks it, which also moves the table off a record being added.
    const auto openAndWait = [&](const RowRef& row) {
        std::optional<Outcome> opened;
        record->open(row, &owner, [&](const Outcome& o) { opened = o; });
        EXPECT_TRUE(waitFor([&] { return opened.has_value(); }));
        return opened.value_or(Outcome{});
    };

    // A refused seek writes nothing and tells its message.
    DemoBehaviour locked;
    // The message is the part between the first and the second comma: "Line is locked", without
    // "by TECH2".
    locked.answer = QStringLiteral("false,Line is locked,by TECH2");
    ASSERT_TRUE(server.script(QStringLiteral("QOR_Seek"), locked));
    Outcome outcome = saveAndWait(lines[0]);
    EXPECT_EQ(outcome.end, Outcome::End::Refused);
    EXPECT_EQ(outcome.message, QStringLiteral("Line is locked"));
    // After a refusal the screen shows the message and stays in editing; there is no
    // "updateListRow" as there is after a good save.
    EXPECT_EQ(answers.heard, (QStringList{"message:Line is locked", "keepEditing", "hideBusy"}));
    EXPECT_TRUE(server.calls(QStringLiteral("XMLS_UpdFields")).isEmpty());

    // Standing on the row already: no seek, which would drop what is pending.
    ASSERT_TRUE(openAndWait(lines[0]).ok());
    // Leaves out the seek made by the open above, so the next list shows just what the save sends.
    server.reset();
    EXPECT_TRUE(saveAndWait(lines[0]).ok());
    EXPECT_EQ(operations(), (QStringList{"XMLS_UpdFields", "QOR_TableUpdate"}));

    // A refused append, or a seek that ended the add, leaves no new record to write into.
    DemoBehaviour full;
    full.answer = QStringLiteral("false,No more lines on this job");
    ASSERT_TRUE(server.script(QStringLiteral("QOR_Append"), full));
    EXPECT_EQ(appendAndWait().end, Outcome::End::Refused);
    // The refusal covered one append, so this one succeeds and the table stands on a new record
    // until the open below moves it to lines[1].
    ASSERT_TRUE(appendAndWait().ok());
    ASSERT_TRUE(openAndWait(lines[1]).ok());
    server.reset();
    // Still holds what the earlier saves told the screen; server.reset() clears only the server's
    // side.
    answers.heard.clear();
    outcome = saveAndWait(added);
    // Decided without asking the server, as the empty list of calls shows. Writing here would have
    // put the new record's fields into lines[1].
    EXPECT_EQ(outcome.end, Outcome::End::NotStanding);
    EXPECT_EQ(answers.heard, (QStringList{"message:" + remote::recordNotOpenText, "keepEditing", "hideBusy"}));
    EXPECT_TRUE(operations().isEmpty());

    // Nor does a cancelled add.
    ASSERT_TRUE(appendAndWait().ok());
    std::optional<Outcome> reverted;
    // Cancels the append just made, so the save below again finds no new record.
    record->revert(QStringLiteral("SevDetl"), &owner, [&](const Outcome& o) { reverted = o; });
    ASSERT_TRUE(waitFor([&] { return reverted.has_value(); }));
    EXPECT_EQ(saveAndWait(added).end, Outcome::End::NotStanding);
    // Covers everything since the last reset: neither of the two saves into the added record wrote
    // a field.
    EXPECT_TRUE(server.calls(QStringLiteral("XMLS_UpdFields")).isEmpty());
}

} // namespace

namespace {

class RuleTest : public testsupport::RecordFixture {};

TEST_F(RuleTest, EachRuleWritesItsFieldsAndReadsBackWhatTheServerMadeOfThem) {
    // Chosen by customer, since the expected price depends on whose job the line belongs to.
    const QString job = value(QStringLiteral("select servcardid from servcard where customerid = 'C1001'"));
    const QString line = value(QStringLiteral("select seq from sevdetl where servcardid = %1").arg(job));
    const QString item = value(QStringLiteral("select seq from sevitems"));
    const QString assignment = value(QStringLiteral("select seq from assignment"));
    // An empty key would give a row reference that matches nothing, so the test stops here instead
    // of failing in each case below.
    ASSERT_FALSE(job.isEmpty() || line.isEmpty() || item.isEmpty() || assignment.isEmpty());
    const RowRef jobRow = RowRef::existing(QStringLiteral("Servcard"), QStringLiteral("servcardid"), job);
    const RowRef lineRow = RowRef::existing(QStringLiteral("SevDetl"), QStringLiteral("seq"), line);
    // The job's customer has no special price for the product: the price of its level.
    const QString price = value(QStringLiteral("select price1 from product where productid = 'FLT-100'"));
    // Each case names a row, a rule, the fields to write, the calls expected after the write, and
    // one column to look at in the read-back.
    const struct {
        const char* name;
        RowRef row;
        remote::Rule rule;
        FieldList fields;
        QStringList sent; // the calls after the field write
        const char* column;
        QString expected; // "" when the rule is refused
    } cases[] = {
        {"customer",
         jobRow,
         remote::Rule::Customer,
         {{QStringLiteral("Customerid"), "C1003"}},
         {"QOR_Sclucodeid_LostFocus", "QOR_ToXML"},
         "company",
         "Greyfriars Hotel"},
        {"unknown customer",
         jobRow,
         remote::Rule::Customer,
         {{QStringLiteral("Customerid"), "NOBODY"}},
         {"QOR_Sclucodeid_LostFocus"},
         "company",
         ""},
        {"site",
         jobRow,
         remote::Rule::Site,
         {{QStringLiteral("Siteid"), "C1003-S1"}, {QStringLiteral("email"), ""}},
         {"QOR_SiteID_LostFocus", "QOR_ToXML"},
         "sitepcode",
         "NV03"},
        {"product at the customer's price",
         lineRow,
         remote::Rule::Product,
         {{QStringLiteral("productid"), "FLT-100"}, {QStringLiteral("price"), "0"}, {QStringLiteral("origprice"), "0"}},
         {"QOR_ProductID_LostFocus", "QOR_ToXML"},
         "price",
         price},
        {"quantity of nothing",
         lineRow,
         remote::Rule::Quantity,
         {{QStringLiteral("Qty"), "0"}},
         {"QOR_ProductID_LostFocus", "QOR_pQty_Valid"},
         "qty",
         ""},
        {"equipment product",
         RowRef::existing(QStringLiteral("Sevitems"), QStringLiteral("seq"), item),
         remote::Rule::Equipment,
         {{QStringLiteral("model"), "X-2"}},
         {"QOR_ToXML"},
         "model",
         "X-2"},
    };
    for (const auto& c : cases) {
        // Clears the previous case's calls, so operations() shows this case alone.
        server.reset();
        std::optional<Outcome> outcome;
        std::optional<remote::ReadBack> back;
        record->applyRule(c.row, c.rule, c.fields, &owner,
                          [&](const Outcome& o, const std::optional<remote::ReadBack>& b) {
                              outcome = o;
                              back = b;
                          });
        ASSERT_TRUE(waitFor([&] { return outcome.has_value(); })) << c.name;
        QStringList sent = operations();
        // Whether a seek is sent depends on where the previous case left the table: the second
        // customer case works on the same job as the first and needs none. It is therefore left
        // out of the comparison.
        sent.removeAll(QStringLiteral("QOR_Seek"));
        EXPECT_EQ(sent, QStringList{"XMLS_UpdFields"} + c.sent) << c.name;
        const QString& expected = c.expected;
        // An empty expected value marks a case that the server must refuse, such as the customer
        // NOBODY or a quantity of 0.
        EXPECT_EQ(outcome->ok(), !expected.isEmpty()) << c.name << ": " << outcome->message.toStdString();
        // A refused rule has no read-back, which turns into an empty text and so matches the empty
        // expected value.
        EXPECT_EQ(back ? back->values.value(QString::fromUtf8(c.column)) : QString(), expected) << c.name;
    }
    // Nothing of it is stored until a save commits it.
    EXPECT_EQ(value(QStringLiteral("select customerid from servcard where servcardid = %1").arg(job)),
              QStringLiteral("C1001"));

    // The outer optional tells whether the callback came, the inner one whether it brought a
    // read-back.
    std::optional<std::pair<Outcome, std::optional<remote::ReadBack>>> timed;
    record->calculateAssignmentTime(RowRef::existing(QStringLiteral("Assignment"), QStringLiteral("seq"), assignment),
                                    remote::TimeEnd::Start, QStringLiteral("08:15"), QStringLiteral("10:45"),
                                    QDate(2026, 3, 2), &owner,
                                    [&](const Outcome& o, const auto& b) { timed = std::pair(o, b); });
    ASSERT_TRUE(waitFor([&] { return timed.has_value(); }));
    // Checked before the values are used, as the next lines read through the inner optional.
    ASSERT_TRUE(timed->first.ok() && timed->second);
    // 08:15 to 10:45 is two and a half hours, written as decimal hours and not as 2:30.
    EXPECT_EQ(timed->second->values.value(u"duration"), QStringLiteral("2.50"));
    // The day passed in is joined with the start time, 08:15.
    EXPECT_EQ(timed->second->values.value(u"jobdate"), QStringLiteral("2026-03-02T08:15:00"));
    const testsupport::DemoCall calc = server.calls(QStringLiteral("QOR_Adetl_TimeCalc"))[0];
    // TimeEnd::Start goes out as the word START, and the date goes out on its own, without a time.
    EXPECT_EQ(calc.value(QStringLiteral("cType")), QStringLiteral("START"));
    EXPECT_EQ(calc.value(QStringLiteral("dDate")), QStringLiteral("2026-03-02"));
}

} // namespace
