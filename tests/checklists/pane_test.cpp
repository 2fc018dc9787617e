/*
 * Drives the checklist pane as a user would and compares what it shows with what its model holds
 * and what is stored. The offline tests share a fixture with a local database, where a save or a
 * pop-up is finished when the call returns. The online tests log in to a test server and wait for
 * a condition after each request, because replies come later. Signal spies are set up before the
 * action they watch, or the signal would be missed. The server can be scripted to drop or delay a
 * call, which is how lost and late replies are produced.
 */
#include "checklists/checklistpane.h"
#include "core/clock.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "signatures/loggedin.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "widgets/grid.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using checklists::ChecklistPane;
using checklists::ChecklistStore;
using checklists::Use;

namespace {

// The group key is cut at its first underscore, so " _SAFE" gives a blank group and checklist
// SAFE. The second line of the description shows whether the pane displays the whole text or only
// its start.
core::Row question(const QString& seq, const QString& result, const QString& group, const QString& resultGroup,
                   const QString& comment = {}) {
    core::Row r(std::make_shared<const QStringList>(
        QStringList{"seq", "chkresult", "comment", "descrip", "chklistid", "resultgrp", "required", "group"}));
    for (const QString& v : {seq, result, comment, QStringLiteral("Question %1\nIn detail").arg(seq),
                             group.section('_', 1), resultGroup, QStringLiteral("false"), group.section('_', 0, 0)})
        r.appendValue(v);
    return r;
}

// The text for a missing row tells a question hidden by the filter from one shown with an empty
// answer.
QString shownResponse(const ChecklistPane& pane, const QString& seq) {
    const auto* row = pane.grid()->view()->rowsModel()->find(seq);
    return row ? row->value(u"Response") : QStringLiteral("(not shown)");
}

// Keys are read by position, so the result checks the order of the rows as well as the filter.
QStringList shownSeqs(const ChecklistPane& pane) {
    QStringList out;
    for (int r = 0; r < pane.grid()->view()->rowCount(); ++r)
        out.append(pane.grid()->view()->keyAt(r));
    return out;
}

// Qt sends activated only for a choice made by the user, so setting the index in code is not
// enough and the signal is emitted by hand. The index is set first, so that a slot reading the box
// finds the new entry. A failed assertion leaves only this helper; the calling test goes on,
// marked as failed.
void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

void draw(QWidget* pad) {
    QTest::mousePress(pad, Qt::LeftButton, {}, {30, 40});
    for (const QPoint& p : {QPoint(80, 70), QPoint(140, 50), QPoint(200, 80)})
        QTest::mouseMove(pad, p);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, {200, 80});
}

// The pane as it is painted now, in the client's look, into the folder named by VARNOCK_SHOTS, if set.
void shoot(QWidget* widget, const QString& name) {
    // With the variable unset or empty no picture is taken, and no check depends on one.
    const QString folder = qEnvironmentVariable("VARNOCK_SHOTS");
    if (folder.isEmpty())
        return;
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

struct OfflinePane : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(local.db);
        // Two of the three answers are flagged as default, Pass first and N/A last, so a test can
        // tell which of them a button used.
        for (const auto& [result, isDefault] :
             {std::pair{"Pass", "true"}, std::pair{"Fail", "false"}, std::pair{"N/A", "true"}})
            ASSERT_TRUE(local.db->QOR_Insert_Query(
                QStringLiteral("insert into Answers(resultgrp, result, isdefault) values ('PASSFAIL', ?, ?)"),
                {QString::fromUtf8(result), QString::fromUtf8(isDefault)}));
        // The save test looks for its results in these rows, so their numbers must match those of
        // the questions shown.
        for (int seq : {11, 12, 13, 14})
            ASSERT_TRUE(local.db->QOR_Insert_Query(
                QStringLiteral("insert into SevChkList(seq, ServCardID, StageSeq, VarSeq, asgseq, equipseq) values "
                               "(?, 70, 0, 0, 0, 0)"),
                {seq}));
    }

    // The pane is shown at once because a child of a hidden window never counts as visible, which
    // several checks rely on. The caller owns the pane and keeps it in the test body, so it is
    // gone before the stores it points to.
    std::unique_ptr<ChecklistPane> make(Use use, bool canEdit = true) {
        auto pane = std::make_unique<ChecklistPane>(
            nullptr, use,
            ChecklistPane::Context{&store, &signatureStore, canEdit, true, QStringLiteral("Signed on site")},
            QStringLiteral("job_contain5"));
        pane->setStyleSheet(widgets::theme::styleSheet());
        pane->resize(1024, 560);
        pane->show();
        return pane;
    }

    // The order matters: the database is built with the clock, and both stores take the database
    // pointer when they are built.
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 45))};
    testsupport::LocalDb local{clock};
    ChecklistStore store{{false, nullptr, local.db.get(), nullptr, false}};
    signatures::SignatureStore signatureStore{false, nullptr, local.db.get()};
};

// Two checklists with two questions each. Questions 11 and 14 are unanswered and have a list of
// answers, 13 is answered from that list, and 12 has no list and so takes free text.
const core::Rows fourQuestions{question("11", "", " _BOILSVC", "PASSFAIL"), question("12", "20 mbar", " _BOILSVC", ""),
                               question("13", "Fail", "ANNUAL_SAFE", "PASSFAIL"),
                               question("14", "", "ANNUAL_SAFE", "PASSFAIL")};

} // namespace

TEST_F(OfflinePane, QuestionsAreSelectedByKeyAndOnlyTheUsersChangesCount) {
    auto pane = make(Use::Job);
    // The spy is in place before the rows are shown, so a signal sent while loading would be
    // counted.
    QSignalSpy edited(pane.get(), &ChecklistPane::edited);
    pane->showRows(fourQuestions);
    EXPECT_EQ(edited.count(), 0) << "loading is no edit";
    EXPECT_EQ(pane->selectedSeq(), QStringLiteral("11"));
    EXPECT_EQ(pane->questionArea()->toPlainText(), QStringLiteral("Question 11"));
    // The three entries are "All" and the two checklists.
    EXPECT_EQ(pane->checklistFilter()->count(), 3);
    QStringList entries;
    for (int i = 0; i < pane->answerCombo()->count(); ++i)
        entries.append(pane->answerCombo()->itemText(i));
    EXPECT_EQ(entries, (QStringList{"", "Pass", "Fail", "N/A"}));
    EXPECT_TRUE(pane->defaultButton()->isVisibleTo(pane.get()));

    choose(pane->answerCombo(), QStringLiteral("Fail"));
    EXPECT_EQ(pane->model().find("11")->response, QStringLiteral("Fail"));
    EXPECT_EQ(shownResponse(*pane, "11"), QStringLiteral("Fail"));
    EXPECT_EQ(edited.count(), 1);

    // A free answer: the comment typed goes to the question selected, and shows again when it is selected again.
    ASSERT_TRUE(pane->grid()->selectKey("12"));
    EXPECT_TRUE(pane->freeAnswer()->isVisibleTo(pane.get()));
    EXPECT_FALSE(pane->answerCombo()->isVisibleTo(pane.get()));
    EXPECT_EQ(pane->freeAnswer()->text(), QStringLiteral("20 mbar"));
    QTest::keyClicks(pane->commentArea(), QStringLiteral("Gauge swapped"));
    EXPECT_EQ(pane->model().find("12")->comment, QStringLiteral("Gauge swapped"));
    // Going to another question and back shows that the comment is read from the model and is not
    // just text left in the field.
    pane->grid()->selectKey("11");
    pane->grid()->selectKey("12");
    EXPECT_EQ(pane->commentArea()->toPlainText(), QStringLiteral("Gauge swapped"));

    // Filtering by checklist: the selected question is hidden, so the row now at its place is selected.
    choose(pane->checklistFilter(), QStringLiteral("ANNUAL_SAFE"));
    EXPECT_EQ(shownSeqs(*pane), (QStringList{"13", "14"}));
    // Question 12 was second in the full list, so the second of the two rows left, 14, becomes the
    // selected one.
    EXPECT_EQ(pane->selectedSeq(), QStringLiteral("14"));

    // All defaults fills the shown unanswered rows with the first default; Default gives the last.
    QTest::mouseClick(pane->allDefaultsButton(), Qt::LeftButton);
    EXPECT_EQ(pane->model().find("14")->response, QStringLiteral("Pass"));
    EXPECT_EQ(pane->model().find("13")->response, QStringLiteral("Fail")) << "answered rows keep their answer";
    EXPECT_EQ(pane->answerCombo()->currentText(), QStringLiteral("Pass"));
    // This button works on the selected question and replaces an answer already there: 14 goes
    // from Pass to N/A, where the button for all defaults would have passed it over.
    QTest::mouseClick(pane->defaultButton(), Qt::LeftButton);
    EXPECT_EQ(pane->model().find("14")->response, QStringLiteral("N/A"));
    EXPECT_EQ(shownResponse(*pane, "14"), QStringLiteral("N/A"));
    shoot(pane.get(), QStringLiteral("checklist-pane"));

    // "Unanswered" then lists none of them; Save stores every row, shown or not, in the local rows.
    choose(pane->checklistFilter(), QStringLiteral("All"));
    choose(pane->stateFilter(), QStringLiteral("Unanswered"));
    // By now 11 and 13 hold Fail, 12 holds 20 mbar and 14 holds N/A. Nothing is unanswered, and
    // the selection goes when the list is empty.
    EXPECT_TRUE(shownSeqs(*pane).isEmpty());
    EXPECT_TRUE(pane->selectedSeq().isEmpty());
    QSignalSpy saved(pane.get(), &ChecklistPane::saved);
    // Offline, the saved signal comes before save returns, so the count can be checked without
    // waiting.
    ASSERT_TRUE(pane->save());
    ASSERT_EQ(saved.count(), 1);
    EXPECT_TRUE(saved[0][0].value<checklists::SaveVerdict>().ok);
    EXPECT_FALSE(pane->changed());
    // The inner select fixes the order of the rows. In SQL, joining text with a null gives null,
    // and group_concat leaves nulls out, so the empty middle parts show that a missing comment is
    // stored as an empty text.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select group_concat(ChkResult || ':' || Comment || ':' || userAction, "
                                                "'|') from (select * from SevChkList order by seq)")),
              QStringLiteral("Fail::update|20 mbar:Gauge swapped:update|Fail::update|N/A::update"));
}

TEST_F(OfflinePane, WithoutASelectionOrWithoutTheRightNothingChanges) {
    auto pane = make(Use::Assignment, false);
    QSignalSpy messages(pane.get(), &ChecklistPane::message);
    pane->showRows({fourQuestions[0]});
    EXPECT_TRUE(pane->selectedSeq().isEmpty()) << "one row is listed, not selected";
    EXPECT_FALSE(pane->signatureButton()->isEnabled());
    EXPECT_FALSE(pane->commentArea()->isEnabled());

    // The button can still be clicked without the right to edit; the click is answered with a
    // message and the panel stays closed.
    QTest::mouseClick(pane->addButton(), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].toString(), checklists::noEditPermissionText);
    EXPECT_FALSE(pane->addPanel()->isVisible());

    // A stored signature can be seen, but signing is refused at OK, which closes the pop-up.
    ASSERT_TRUE(local.db->signatures().saveSignature(11, QStringLiteral("CHECKLIST"), QStringLiteral("notapicture"),
                                                     QStringLiteral("Ann Cole")));
    // The single row was not selected by itself, so it has to be selected before the signature
    // button is of use.
    pane->grid()->selectKey("11");
    QTest::mouseClick(pane->signatureButton(), Qt::LeftButton);
    ASSERT_TRUE(pane->signaturePopUp()->isVisible());
    EXPECT_EQ(pane->signaturePanel()->signer(), QStringLiteral("Ann Cole"));
    draw(pane->signaturePanel()->pad());
    QTest::mouseClick(pane->signatureOk(), Qt::LeftButton);
    EXPECT_EQ(messages.last()[0].toString(), checklists::noEditPermissionText);
    EXPECT_TRUE(pane->questionPane()->isVisible());
    // The stored text is a marker: finding it unchanged shows that the refused OK wrote nothing
    // over it.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select bytestream from Signature")), QStringLiteral("notapicture"));
}

// One long run on a single login, in which later steps build on earlier ones: the question
// selected at the start is the one answered, saved, signed and looked up again, and the messages
// are counted from the first signature to the last.
TEST(OnlinePane, AnswersAndSignaturesRoundTripAndAFailedSignatureKeepsItsStrokes) {
    testsupport::LoggedIn online;
    ASSERT_TRUE(online.logIn()) << online.server.log().toStdString();
    QObject owner;
    // Asks the server for a job that has checklist questions of its own instead of assuming a
    // number.
    auto* find = remote::QORQuery(online.session,
                                  QStringLiteral("select ServCardID from SevChkList where asgseq = 0 and equipseq = 0 "
                                                 "and StageSeq = 0 and VarSeq = 0 order by ServCardID"),
                                  &owner);
    // Text that is not a number converts to 0, so the wait below passes only when a real job
    // number has arrived.
    qint64 job = 0;
    QObject::connect(find, &remote::webService::onDataLoad, &owner,
                     [&] { job = find->rows().value_or(core::Rows{}).value(0).value(u"servcardid").toLongLong(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return job > 0; }, 10000));

    ChecklistStore store{{true, &online.session, nullptr, nullptr, false}};
    signatures::SignatureStore signatureStore{true, &online.session, nullptr};
    ChecklistPane pane(nullptr, Use::Job, {&store, &signatureStore, true, false, QStringLiteral("Signed on site")},
                       QStringLiteral("job_contain5"));
    pane.setStyleSheet(widgets::theme::styleSheet());
    pane.resize(1024, 560);
    pane.show();
    pane.setTarget({Use::Job, {{job}, {}, {}}});
    pane.reload();
    // At least two questions are awaited because the next step needs a selected one. In the
    // offline tests a list of four selects its first row, while a list of one selects nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.model().questions().size() >= 2; }, 10000))
        << online.server.log().toStdString();
    const QString seq = pane.selectedSeq();
    ASSERT_FALSE(seq.isEmpty());
    // The answers come with a request of their own, later than the questions. The first entry is
    // blank, so more than one entry means that a real answer is at index 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.answerCombo()->count() > 1; }, 10000));

    // The answer save: a comment with "&", "<" and ">" is stored as typed.
    choose(pane.answerCombo(), pane.answerCombo()->itemText(1));
    const QString answer = pane.answerCombo()->itemText(1);
    QTest::keyClicks(pane.commentArea(), QStringLiteral("Flue <5 mm> & clear"));
    QSignalSpy saved(&pane, &ChecklistPane::saved);
    // Online, a true result only means that the save is under way; whether it worked is told by
    // the signal awaited next.
    ASSERT_TRUE(pane.save());
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_TRUE(saved[0][0].value<checklists::SaveVerdict>().ok)
        << saved[0][0].value<checklists::SaveVerdict>().message.toStdString();
    // Looks at the text as sent: the field elements are escaped once, the brackets and the
    // ampersand typed by the user twice.
    EXPECT_TRUE(
        online.server.calls(QStringLiteral("Update_Checklists"))
            .value(0)
            .value(QStringLiteral("cXML"))
            .contains(QStringLiteral("&lt;Comment&gt;Flue &amp;lt;5 mm&amp;gt; &amp;amp; clear&lt;/Comment&gt;")));
    // Emptying the pane first makes sure that the comment found below was read from the server and
    // not left over from the typing.
    pane.clear();
    pane.reload();
    // The question is not found until the reply has come, so the pointer is tested before it is
    // used.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pane.model().find(seq) && pane.model().find(seq)->comment == u"Flue <5 mm> & clear"; }, 10000));
    EXPECT_EQ(pane.model().find(seq)->response, answer);

    // The signature: OK with strokes and no name keeps the pop-up and the strokes.
    QSignalSpy messages(&pane, &ChecklistPane::message);
    QTest::mouseClick(pane.signatureButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.signaturePopUp()->isVisible(); }, 10000));
    signatures::SignaturePanel* panel = pane.signaturePanel();
    draw(panel->pad());
    QTest::mouseClick(pane.signatureOk(), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].toString(), signatures::nameMissingText);
    EXPECT_TRUE(pane.signaturePopUp()->isVisible());
    EXPECT_TRUE(panel->pad()->hasStrokes());
    QTest::keyClicks(panel->nameField(), QStringLiteral("Dana O'Brien"));
    shoot(&pane, QStringLiteral("checklist-signature"));

    // A lost connection: the message, and the pop-up again with strokes and name; a second loss closes it.
    testsupport::DemoBehaviour lost;
    // The next two signature calls lose their connection, one for each pass of the loop; later
    // calls go through.
    lost.drop = testsupport::DemoBehaviour::Drop::Before;
    lost.times = 2;
    ASSERT_TRUE(online.server.script(QStringLiteral("QOR_SIGNATURE"), lost));
    // The first loss brings the pop-up back for another try and the second closes it. The strokes
    // and the name are kept both times, even behind the closed pop-up.
    for (bool reopens : {true, false}) {
        const int before = messages.count();
        QTest::mouseClick(pane.signatureOk(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.count() > before; }, 10000));
        EXPECT_EQ(messages.last()[0].toString(), remote::unableToConnectText);
        EXPECT_EQ(pane.signaturePopUp()->isVisible(), reopens);
        EXPECT_TRUE(panel->pad()->hasStrokes());
        EXPECT_EQ(panel->signer(), QStringLiteral("Dana O'Brien"));
    }

    // Opened again, signed and stored; opened once more, the stored picture and name show.
    QTest::mouseClick(pane.signatureButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.signaturePopUp()->isVisible(); }, 10000));
    // Opening the pop-up starts afresh, so the signature is drawn and the name typed again. Had
    // the old name stayed in the field, this typing would have been added to it, and the signer
    // checked at the end would not match.
    draw(panel->pad());
    QTest::keyClicks(panel->nameField(), QStringLiteral("Dana O'Brien"));
    // Calls are counted from here so that the earlier attempts are left out.
    const int before = online.server.calls(QStringLiteral("QOR_SIGNATURE")).size();
    QTest::mouseClick(pane.signatureOk(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The call alone shows only that the request arrived. The emptied pad shows that the
            // pane has dealt with the reply, since a failed signature keeps its strokes.
            return online.server.calls(QStringLiteral("QOR_SIGNATURE")).size() > before && !panel->pad()->hasStrokes();
        },
        10000));
    EXPECT_EQ(online.server.calls(QStringLiteral("QOR_SIGNATURE")).last().value(QStringLiteral("nKey")), seq);
    QTest::mouseClick(pane.signatureButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return pane.signaturePopUp()->isVisible() && panel->pad()->showsPicture(); }, 10000));
    EXPECT_EQ(panel->signer(), QStringLiteral("Dana O'Brien"));
    // One message for the missing name and two for the lost connections; storing the signature
    // added none.
    EXPECT_EQ(messages.count(), 3);

    // Adding a group of checklists: its questions follow at the next read, under the group's key.
    const int questionsBefore = int(pane.model().questions().size());
    bool added = false;
    // The request goes through the store and not through the pane's own panel, so the pane shows
    // the new questions only after it is cleared and read again.
    store.add(QStringLiteral("HANDOVER"), true, pane.target(), &owner, [&](const QString&) { added = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return added; }, 10000));
    const auto sent = online.server.calls(QStringLiteral("AddChkList")).value(0).parameters;
    // The size is asserted before the parameters are read by index, which would be out of bounds
    // in a shorter list.
    ASSERT_EQ(sent.size(), 7);
    EXPECT_EQ(sent[0].second, QString());
    EXPECT_EQ(sent[1].second, QString::number(job));
    EXPECT_EQ(sent[4].second, QStringLiteral("HANDOVER"));
    EXPECT_EQ(sent[5].second, QStringLiteral("0"));
    pane.clear();
    pane.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.model().questions().size() > questionsBefore; }, 10000));
    // A key is the group, an underscore and the checklist, so the trailing underscore finds
    // HANDOVER as a group and not as the name of a checklist.
    EXPECT_TRUE(pane.model().groupKeys().join(' ').contains(QStringLiteral("HANDOVER_")));
}

// The selection moves on while the answers for the first question are still on their way. If the
// late reply were applied to whatever is selected, question 22 would get a list and a default
// button that belong to 21.
TEST(OnlinePane, AnAnswerListThatArrivesLateBelongsToItsQuestionOnly) {
    testsupport::LoggedIn online;
    ASSERT_TRUE(online.logIn()) << online.server.log().toStdString();
    ChecklistStore store{{true, &online.session, nullptr, nullptr, false}};
    signatures::SignatureStore signatureStore{true, &online.session, nullptr};
    ChecklistPane pane(nullptr, Use::Safety, {&store, &signatureStore, true, false, {}},
                       QStringLiteral("job_contain6"));
    pane.show();
    testsupport::DemoBehaviour slow;
    slow.delayMs = 400;
    // The delay has to be scripted before the rows are shown, because selecting question 21 sends
    // the request at once.
    ASSERT_TRUE(online.server.script(QStringLiteral("QORQuery"), slow));
    pane.showRows({question("21", "", " _SAFE", "YESNO"), question("22", "Fenced off", " _SAFE", "")});
    ASSERT_EQ(pane.selectedSeq(), QStringLiteral("21"));
    ASSERT_TRUE(pane.grid()->selectKey("22"));
    // The test expects that nothing happens, so there is no condition to wait for. It waits 700 ms
    // instead, longer than the scripted delay of 400 ms.
    QTest::qWait(700);
    // One call means that 21 asked for its answers and that 22, which has no list, asked for none.
    ASSERT_EQ(online.server.calls(QStringLiteral("QORQuery")).size(), 1);
    EXPECT_EQ(pane.answerCombo()->count(), 0);
    EXPECT_FALSE(pane.defaultButton()->isVisibleTo(&pane));
    EXPECT_EQ(pane.freeAnswer()->text(), QStringLiteral("Fenced off"));
    EXPECT_EQ(pane.questionArea()->toPlainText(), QStringLiteral("Question 22\nIn detail"));
    // Typing after the late reply shows that the selection has stayed on 22 and that a comment
    // still goes there.
    QTest::keyClicks(pane.commentArea(), QStringLiteral("Cones out"));
    EXPECT_EQ(pane.model().find("22")->comment, QStringLiteral("Cones out"));
    EXPECT_EQ(pane.model().find("21")->comment, QString());
}
