#include "app/shell.h"
#include "checklists/acceptreject.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/jobscreens.h"
#include "jobrecord/jobframe.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "support/driver.h"
#include "widgets/grid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using checklists::ChecklistPane;
using checklists::JobState;
using jobrecord::JobPackage;
using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

QString shownText(const frame::ConfirmBox* box) {
    return box->isVisible() ? box->text() : QString();
}

// A job of the list in the given acceptance, on screen, with its package in.
struct RecordTabs : ::testing::Test {
    Driver d;
    joblist::JobCentre* centre = nullptr;
    joblist::RecordView* record = nullptr;
    frame::ConfirmBox* message = nullptr; // the confirm box, where refusals of the answers show

    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    void logIn(bool online) {
        ASSERT_TRUE(d.server().started());
        QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
        ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }));
        if (!online) {
            // The offline login after an online one first brings the jobs down into the local database.
            ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
            ASSERT_TRUE(started.wait(5000));
            d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
            ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }, 20000));
        }
        centre = &d.shell().jobScreens().centre();
        record = &d.shell().jobScreens().record();
        message = d.shell().screens().confirm_main;
    }

    // Opens the first job (not a stage, variation or quote) whose acceptance is as asked.
    QString openJob(bool accepted) {
        QString key;
        for (const core::Row& row : centre->model().rows())
            if (key.isEmpty() && row.value(u"Key").endsWith(u"/0/0") && row.value(u"Quote") != u"true" &&
                (row.value(u"Accepted") == u"true") == accepted)
                key = row.value(u"Key");
        EXPECT_FALSE(key.isEmpty());
        EXPECT_TRUE(centre->grid()->selectKey(key));
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
        EXPECT_TRUE(Driver::waitFor([&] { return packageIn(key); }));
        return key;
    }
    bool packageIn(const QString& key) const {
        return record->isOpen() && record->package().key.job.value == key.section(u'/', 0, 0).toLongLong() &&
               !record->package().slot(JobPackage::JobRow).isEmpty();
    }
    void openTab(int index) { record->frame().changeInnerTab(jobrecord::JobFrame::Job, index); }
    bool editing() { return d.shell().screens().HeaderMc->saveBtn->isVisible(); }
    void save() { ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn"))); }

    // Selects the question and, once its answers are offered, chooses one.
    void answer(ChecklistPane* pane, const QString& seq, const QString& text) {
        ASSERT_TRUE(pane->grid()->selectKey(seq));
        ASSERT_TRUE(Driver::waitFor([&] { return pane->answerCombo()->findText(text) > 0; })) << text.toStdString();
        const int index = pane->answerCombo()->findText(text);
        pane->answerCombo()->setCurrentIndex(index);
        Q_EMIT pane->answerCombo()->activated(index);
    }
    static QStringList seqs(const ChecklistPane* pane) {
        QStringList out;
        for (const auto& q : pane->model().questions())
            out.append(q.seq);
        return out;
    }
    void shot(const QString& name) const {
        QCoreApplication::sendPostedEvents();
        d.screenshot(name);
    }
};

} // namespace

TEST_F(RecordTabs, AJobIsAcceptedOnlyOnceItsSafetyAnswersAreSaved) {
    logIn(true);
    const QString key = openJob(false);
    const QString job = key.section(u'/', 0, 0);
    EXPECT_TRUE(record->frame().disableTab->isVisible()) << "an unaccepted job keeps to its Job tabs";
    openTab(5);
    checklists::AcceptRejectTab* tab = record->checklists().acceptReject;
    ChecklistPane* pane = tab->pane();
    const QStringList questions = seqs(pane);
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(tab->state(), JobState::Unaccepted);
    EXPECT_TRUE(tab->acceptButton()->isEnabled());
    EXPECT_TRUE(tab->rejectButton()->isEnabled());

    tab->acceptButton()->click();
    EXPECT_EQ(shownText(message), QStringLiteral("Please fill all the answers of OH&S Questions"));
    message->hide();
    for (const QString& seq : questions)
        answer(pane, seq, QStringLiteral("Yes"));
    EXPECT_TRUE(editing());
    tab->acceptButton()->click();
    EXPECT_EQ(shownText(message), QStringLiteral("Please save your checklist first"));
    message->hide();
    shot(QStringLiteral("accept-reject-answered"));

    // A refused save says why and goes back to the edit, so Accept still asks for the save.
    DemoBehaviour refuse;
    refuse.answer = QStringLiteral("incomplete");
    ASSERT_TRUE(d.server().script(QStringLiteral("Update_Checklists"), refuse));
    save();
    ASSERT_TRUE(Driver::waitFor([&] { return message->isVisible(); }));
    EXPECT_EQ(message->text(), QStringLiteral("Please fill all the answers of OH&S Questions"));
    EXPECT_TRUE(editing());
    message->hide();
    tab->acceptButton()->click();
    EXPECT_EQ(shownText(message), QStringLiteral("Please save your checklist first"));
    message->hide();

    save();
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Update_Checklists")).size() == 2; }));
    ASSERT_TRUE(Driver::waitFor([&] {
        const core::Rows& slot = record->package().slot(JobPackage::AcceptReject);
        return !slot.isEmpty() && slot.first().value(u"chkresult") == u"Yes";
    })) << "the package holds the saved answers";
    EXPECT_TRUE(d.server().calls(QStringLiteral("JobAccept")).isEmpty());

    tab->acceptButton()->click();
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("JobAccept")).size() == 1; }));
    const auto sent = d.server().calls(QStringLiteral("JobAccept")).first().parameters;
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].second, job);
    EXPECT_EQ(sent[1].second, QStringLiteral("0"));
    EXPECT_EQ(sent[2].second, QStringLiteral("0"));
    EXPECT_FALSE(sent[3].second.contains(u"T0")) << "no part of the time is padded";
    // The record is read again, accepted: its tabs open, and only Reject is offered.
    ASSERT_TRUE(Driver::waitFor([&] { return tab->state() == JobState::Open; }, 15000));
    EXPECT_FALSE(record->frame().disableTab->isVisible());
    EXPECT_FALSE(tab->acceptButton()->isEnabled());
    EXPECT_TRUE(tab->rejectButton()->isEnabled());
    EXPECT_EQ(seqs(tab->pane()), questions);
    EXPECT_EQ(tab->pane()->model().questions().first().response, QStringLiteral("Yes"));
    shot(QStringLiteral("accept-reject-accepted"));
    d.client().window().resize(1024, 600);
    shot(QStringLiteral("accept-reject-small"));
}

TEST_F(RecordTabs, OfflineTheJobChecklistIsAnsweredSignedAndTheJobRejected) {
    logIn(false);
    const QString key = openJob(true);
    openTab(4);
    ChecklistPane* pane = record->checklists().checklist->pane();
    const QStringList questions = seqs(pane);
    ASSERT_GE(questions.size(), 2);
    // The second question of each service list is answered Pass, Fail or N/A.
    const QString passFail = questions[1];
    ASSERT_EQ(pane->model().find(passFail)->resultGroup, QStringLiteral("PASSFAIL"));
    answer(pane, passFail, QStringLiteral("N/A"));
    EXPECT_TRUE(editing());
    save();
    SqlliteMgr* db = d.shell().sqlLiteObj();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->getData1(QStringLiteral("select ChkResult from SevChkList where seq = ?"), {passFail}),
              QStringLiteral("N/A"));
    // The tab chosen again shows what was saved, from the package.
    openTab(0);
    openTab(4);
    EXPECT_EQ(pane->model().find(passFail)->response, QStringLiteral("N/A"));

    // The question signed on the device shows again when its pop-up is opened again.
    ASSERT_TRUE(pane->grid()->selectKey(questions.first()));
    pane->signatureButton()->click();
    ASSERT_TRUE(pane->signaturePopUp()->isVisible());
    QWidget* pad = pane->signaturePanel()->pad();
    QTest::mousePress(pad, Qt::LeftButton, {}, {30, 40});
    for (const QPoint& p : {QPoint(80, 70), QPoint(140, 50), QPoint(200, 80)})
        QTest::mouseMove(pad, p);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, {200, 80});
    pane->signaturePanel()->nameField()->setText(QStringLiteral("R Ashdown"));
    shot(QStringLiteral("checklist-signature"));
    pane->signatureOk()->click();
    EXPECT_FALSE(pane->signaturePopUp()->isVisible());
    EXPECT_EQ(db->getData1(QStringLiteral("select signedby from Signature where id = ? and type = 'CHECKLIST'"),
                           {questions.first()}),
              QStringLiteral("R Ashdown"));
    pane->signatureButton()->click();
    EXPECT_TRUE(pane->signaturePanel()->pad()->showsPicture());
    EXPECT_EQ(pane->signaturePanel()->signer(), QStringLiteral("R Ashdown"));

    // After logging out and in again the device still has the signature to show.
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(started.wait(5000));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    centre = &d.shell().jobScreens().centre();
    record = &d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }, 20000));
    ASSERT_TRUE(centre->grid()->selectKey(key));
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(packageIn(key));
    openTab(4);
    pane = record->checklists().checklist->pane();
    EXPECT_EQ(pane->model().find(passFail)->response, QStringLiteral("N/A"));
    ASSERT_TRUE(pane->grid()->selectKey(questions.first()));
    pane->signatureButton()->click();
    EXPECT_TRUE(pane->signaturePanel()->pad()->showsPicture());
    EXPECT_EQ(pane->signaturePanel()->signer(), QStringLiteral("R Ashdown"));
    db = d.shell().sqlLiteObj();

    openTab(5);
    checklists::AcceptRejectTab* tab = record->checklists().acceptReject;
    EXPECT_EQ(tab->state(), JobState::Open);
    tab->rejectButton()->click();
    EXPECT_EQ(tab->state(), JobState::Rejected) << "the record is read again at once";
    EXPECT_TRUE(tab->acceptButton()->isEnabled());
    EXPECT_FALSE(tab->rejectButton()->isEnabled());
    EXPECT_EQ(
        db->getData1(QStringLiteral("select StatusCode from ServCard where ServCardID = ?"), {key.section(u'/', 0, 0)}),
        QStringLiteral("REJECTED"));
    shot(QStringLiteral("accept-reject-rejected-offline"));
}

TEST_F(RecordTabs, OnlineAGroupIsAddedToTheJobAndItsAnswersComeBackAsStored) {
    logIn(true);
    openJob(true);
    openTab(4);
    ChecklistPane* pane = record->checklists().checklist->pane();
    const qsizetype before = pane->model().questions().size();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(pane->addButton()->isVisible()) << "the configuration lets checklists be added";
    pane->addButton()->click();
    ASSERT_TRUE(pane->addPanel()->isVisible());
    auto* groups = pane->findChild<QComboBox*>(QStringLiteral("add_chkgroup"));
    ASSERT_TRUE(groups);
    const int handover = groups->findData(QStringLiteral("HANDOVER"));
    ASSERT_GE(handover, 0);
    EXPECT_TRUE(groups->itemText(handover).startsWith(u"HANDOVER | "));
    groups->setCurrentIndex(handover);
    shot(QStringLiteral("checklist-add"));
    pane->findChild<QPushButton*>(QStringLiteral("Add_checklistGroup"))->click();
    // The added questions come with the job read again.
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() > before; }, 15000));
    EXPECT_FALSE(pane->addPanel()->isVisible());
    EXPECT_TRUE(pane->checklistFilter()->findText(QStringLiteral("HANDOVER_FIREXT")) > 0);
    shot(QStringLiteral("checklist-job"));

    // A comment with the characters markup is made of is stored as typed.
    const QString seq = pane->model().questions().last().seq;
    answer(pane, seq, QStringLiteral("Pass"));
    pane->commentArea()->setPlainText(QStringLiteral("Seal <b> & tag \"ok\""));
    ASSERT_TRUE(editing());
    save();
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Update_Checklists")).size() == 1; }));
    const auto reread = [&] { return d.server().calls(QStringLiteral("GetJobData")).size(); };
    const qsizetype reads = reread();
    ASSERT_TRUE(Driver::waitFor([&] { return reread() > reads && !editing() && pane->model().find(seq); }, 15000));
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().find(seq)->comment.startsWith(u"Seal"); }));
    EXPECT_EQ(pane->model().find(seq)->comment, QStringLiteral("Seal <b> & tag \"ok\""));
    EXPECT_EQ(pane->model().find(seq)->response, QStringLiteral("Pass"));
}
