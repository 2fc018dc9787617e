/*
 * Drives the whole application through its window against a demo server, or against the device's
 * database after an offline login, and checks the checklist pages of jobs, equipment items and
 * assignments together with Accept/Reject and the record signatures. A test logs in first, which
 * fills the fixture's pointers, then opens a job, a tab and often a record, and acts through real
 * widgets. Results are read from three places: the widgets, the calls the server recorded, and the
 * rows in either database. Online steps wait on conditions, whereas many offline ones are checked
 * as soon as the click returns.
 */
#include "app/shell.h"
#include "checklists/acceptreject.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/allassignments.h"
#include "joblist/hangequipment.h"
#include "joblist/jobscreens.h"
#include "jobrecord/assignmentstab.h"
#include "jobrecord/equipmentform.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "signatures/recordsignaturepage.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "support/driver.h"
#include "timematerials/recordlist.h"
#include "timematerials/timepage.h"
#include "timematerials/timescreen.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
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

// A hidden box gives an empty string, so one comparison checks both the wording and that the box
// is on screen.
QString shownText(const frame::ConfirmBox* box) {
    return box->isVisible() ? box->text() : QString();
}

// A job of the list in the given acceptance, on screen, with its package in.
struct RecordTabs : ::testing::Test {
    // The driver owns the application; the pointers below are borrowed from its shell and are null
    // until logIn has run. A test that logs out and in again has to fetch them anew.
    Driver d;
    joblist::JobCentre* centre = nullptr;
    joblist::RecordView* record = nullptr;
    frame::ConfirmBox* message = nullptr; // the confirm box, where refusals of the answers show

    // The user name is static and would otherwise carry over into the next test of the same
    // process.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // Must be the first step of a test, apart from sizing the window. An ASSERT in a helper like
    // this leaves the helper and not the test, so a failed login shows as a failure here and the
    // caller still goes on.
    void logIn(bool online) {
        ASSERT_TRUE(d.server().started());
        if (online) {
            d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
            ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }));
        } else {
            // The offline login after an online one first brings the jobs down into the local database.
            ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
        }
        centre = &d.shell().jobScreens().centre();
        record = &d.shell().jobScreens().record();
        message = d.shell().screens().confirm_main;
    }

    // Opens the first job (not a stage, variation or quote) whose acceptance is as asked.
    QString openJob(bool accepted) {
        // Keys read job/stage/variation: 70/0/0 passes the ending test, 70/7/0 does not. The loop
        // runs to the end, but once a key is found the isEmpty test keeps the first match.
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
    // True once the record is open, belongs to the job asked for and has its job row. The number
    // is the key's first part, 70 for 70/0/0, so the stage and variation are not compared. Without
    // that test a package left from the job before could pass for the new one.
    bool packageIn(const QString& key) const {
        return record->isOpen() && record->package().key.job.value == key.section(u'/', 0, 0).toLongLong() &&
               !record->package().slot(JobPackage::JobRow).isEmpty();
    }
    // The indexes used by the tests are 2 for Job Equipment, 3 for Assignments, 4 for the job's
    // checklist and 5 for Accept/Reject.
    void openTab(int index) { record->frame().changeInnerTab(jobrecord::JobFrame::Job, index); }
    // The header shows Save while an edit is open, so its visibility stands for the editing state
    // throughout these tests.
    bool editing() { return d.shell().screens().HeaderMc->saveBtn->isVisible(); }
    void save() { ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn"))); }

    // Selects the question and, once its answers are offered, chooses one.
    void answer(ChecklistPane* pane, const QString& seq, const QString& text) {
        ASSERT_TRUE(pane->grid()->selectKey(seq));
        // The answers are loaded after the selection, hence the wait. findText gives -1 for a
        // missing text, and index 0 is not accepted either, so the choice has to be an entry below
        // the first.
        ASSERT_TRUE(Driver::waitFor([&] { return pane->answerCombo()->findText(text) > 0; })) << text.toStdString();
        const int index = pane->answerCombo()->findText(text);
        // Setting the index from code does not emit activated, which Qt sends for a user's choice,
        // so it is emitted by hand for the pane to take the answer.
        pane->answerCombo()->setCurrentIndex(index);
        Q_EMIT pane->answerCombo()->activated(index);
    }
    static QStringList seqs(const ChecklistPane* pane) {
        QStringList out;
        for (const auto& q : pane->model().questions())
            out.append(q.seq);
        return out;
    }
    // Posted events are delivered first, so that layout changes still in the queue are in the
    // picture.
    void shot(const QString& name) const {
        QCoreApplication::sendPostedEvents();
        d.screenshot(name);
    }

    // The Job Equipment tab with the item of that key on its record pages.
    jobrecord::EquipmentTab* openItem(const QString& key = {}) {
        // With no key given, the first row is opened. The tab must have listed its rows before a
        // key can be taken or selected.
        jobrecord::EquipmentTab* tab = d.shell().jobScreens().equipmentScreens().equipment;
        openTab(2);
        EXPECT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() > 0; }));
        const QString item = key.isEmpty() ? tab->rows()->keyAt(0) : key;
        // The spy exists before the key press because the record may load during it, as it can on
        // the device. The count covers that case; wait would see just a later signal and time out.
        QSignalSpy loaded(tab, &jobrecord::EquipmentTab::recordLoaded);
        tab->EqDg->selectKey(item);
        QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        return tab;
    }
    // Pressing the button can start a read, so the helper returns once the tab's busy sign is gone
    // and the page can be used.
    void page(jobrecord::EquipmentTab* tab, jobrecord::EquipmentForm::Page page) {
        tab->datafields->pageButtons.value(page)->click();
        EXPECT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    }
    // Adds the extinguisher checklist through the pane's add panel.
    static void addExtinguisherChecklist(ChecklistPane* pane) {
        // The list is searched by the code kept as item data, so the helper does not depend on the
        // caption's wording.
        pane->addButton()->click();
        auto* lists = pane->findChild<QComboBox*>(QStringLiteral("add_chklist"));
        lists->setCurrentIndex(lists->findData(QStringLiteral("FIREXT")));
        pane->findChild<QPushButton*>(QStringLiteral("Add_checklist"))->click();
    }
    // The item's checklist page, with the extinguisher checklist added to it.
    ChecklistPane* withChecklist(jobrecord::EquipmentTab* tab) {
        // The add button's visibility is the sign that the page accepts an add. The wait for
        // exactly three questions, those of FIREXT, also assumes that the item had none before.
        page(tab, jobrecord::EquipmentForm::Checklist);
        auto* pane = tab->datafields->detail4->findChild<ChecklistPane*>();
        EXPECT_TRUE(pane && Driver::waitFor([&] { return pane->addButton()->isVisible(); }));
        addExtinguisherChecklist(pane);
        EXPECT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() == 3; }));
        return pane;
    }
    // Opens the signature page and draws one stroke with press, move and release on the pad, then
    // fills in the name. The edit is left unsaved, so the caller decides between Save and Cancel.
    // The pad returned belongs to the tab.
    signatures::RecordSignaturePage* signed_(jobrecord::EquipmentTab* tab, const QString& name) {
        page(tab, jobrecord::EquipmentForm::Signature);
        auto* pad = tab->datafields->equip_sig->findChild<signatures::RecordSignaturePage*>();
        EXPECT_TRUE(pad);
        QTest::mousePress(pad->panel()->pad(), Qt::LeftButton, {}, {30, 40});
        QTest::mouseMove(pad->panel()->pad(), {90, 70});
        QTest::mouseRelease(pad->panel()->pad(), Qt::LeftButton, {}, {90, 70});
        pad->panel()->nameField()->setText(name);
        return pad;
    }
    // Save, with every send of the answers lost, the re-sends too; the message box's OK once it says so.
    void saveLosingEveryAnswer() {
        // A short delay between re-sends keeps the run through all of them quick.
        d.shell().findChild<remote::Session*>()->retryDelay = std::chrono::milliseconds(20);
        DemoBehaviour lost;
        lost.drop = DemoBehaviour::Drop::Before;
        // The first send plus each re-send: with 2 re-sends allowed, 3 calls have to be lost. One
        // fewer and the last would get through, and the save would succeed.
        lost.times = 1 + remote::webService::maxResends;
        ASSERT_TRUE(d.server().script(QStringLiteral("Update_Checklists"), lost));
        save();
        frame::ConfirmBox* box = d.shell().screens().confirm_main_message;
        // The failure is announced after the last re-send, so the box cannot be expected when save
        // returns.
        ASSERT_TRUE(Driver::waitFor([&] { return box->isVisible(); }, 10000));
        EXPECT_EQ(box->text(), remote::unableToConnectText);
        box->okButton()->click();
    }
    // Counts the calls the server has recorded for an operation. Tests either expect an exact
    // total or compare with a number taken just before the step they check.
    qsizetype calls(const char* operation) { return d.server().calls(QString::fromLatin1(operation)).size(); }
    QString answerOnTheAllAssignmentsChecklist(bool online);
    // Gives a record of the job the extinguisher checklist's answer rows, on the server or the device.
    void giveAnswerRows(bool online, const db::Values& owner, int firstSeq) {
        // One statement copies the questions of FIREXT into answer rows of the owner. Adding
        // firstSeq keeps the new numbers apart: question 3 with 9000 becomes row 9003. The five
        // values of owner fill the placeholders in order: job, stage, variation, assignment, item.
        const QString add =
            QStringLiteral("INSERT INTO SevChkList(seq, CheckSeq, ServCardID, StageSeq, VarSeq, asgseq, "
                           "equipseq, \"group\") SELECT %1 + seq, seq, ?, ?, ?, ?, ?, ' ' FROM "
                           "CheckList WHERE ChkListID = 'FIREXT'")
                .arg(firstSeq);
        if (online) {
            // Online the row goes straight into the server's database file, past the application,
            // which sees it at its next read. The connection closes at the end of this block.
            db::Connection server(d.server().databasePath());
            db::Statement statement(server, add);
            statement.bind(owner);
            statement.step();
        } else {
            EXPECT_TRUE(d.shell().sqlLiteObj()->QOR_Insert_Query(add, owner));
        }
    }
    // Runs the given checks while a new record is open, then cancels it. Both waits ask for an
    // idle application as well as the editing state, so neither the checks nor the next step start
    // while a read is under way.
    void addAndCancel(const std::function<void()>& onTheNewRecord) {
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")));
        ASSERT_TRUE(Driver::waitFor([&] { return editing() && d.idle(); }));
        onTheNewRecord();
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn")));
        ASSERT_TRUE(Driver::waitFor([&] { return !editing() && d.idle(); }));
    }
    void newRecordsChecklistPages(bool online);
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
    // The count is checked before the loop below, which would pass without answering anything on
    // an empty list.
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(tab->state(), JobState::Unaccepted);
    EXPECT_TRUE(tab->acceptButton()->isEnabled());
    EXPECT_TRUE(tab->rejectButton()->isEnabled());

    // With nothing answered, the missing answers are what Accept complains of. Once all are
    // chosen, the same press asks for the save instead.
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
    // The scripted reply is used up by the next save, so the one after it reaches the server's
    // normal handling.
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
    // Two calls, because the refused one was recorded too.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Update_Checklists")).size() == 2; }));
    // The recorded call alone does not mean the application has its answer. Accept is pressed
    // after the package itself has the saved value, since the decision depends on saved answers.
    ASSERT_TRUE(Driver::waitFor([&] {
        const core::Rows& slot = record->package().slot(JobPackage::AcceptReject);
        return !slot.isEmpty() && slot.first().value(u"chkresult") == u"Yes";
    })) << "the package holds the saved answers";
    // The presses so far were all refused on the device, so the server must not have heard of any
    // of them.
    EXPECT_TRUE(d.server().calls(QStringLiteral("JobAccept")).isEmpty());

    tab->acceptButton()->click();
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("JobAccept")).size() == 1; }));
    const auto sent = d.server().calls(QStringLiteral("JobAccept")).first().parameters;
    // Job, stage, variation and time, in that order; the two middle ones are 0 for a job by
    // itself.
    ASSERT_EQ(sent.size(), 4);
    EXPECT_EQ(sent[0].second, job);
    EXPECT_EQ(sent[1].second, QStringLiteral("0"));
    EXPECT_EQ(sent[2].second, QStringLiteral("0"));
    // Midnight's hour is a plain 0; no part carries a leading zero.
    EXPECT_FALSE(sent[3].second.contains(QRegularExpression(QStringLiteral(R"((^|[-T:])0\d))"))))
        << "no part of the time is padded: " << sent[3].second.toStdString();
    // The record is read again, accepted: its tabs open, and only Reject is offered.
    ASSERT_TRUE(Driver::waitFor([&] { return tab->state() == JobState::Open; }, 15000));
    EXPECT_FALSE(record->frame().disableTab->isVisible());
    EXPECT_FALSE(tab->acceptButton()->isEnabled());
    EXPECT_TRUE(tab->rejectButton()->isEnabled());
    // The same questions in the same order, which shows that acceptance kept the answer rows and
    // did not make new ones.
    EXPECT_EQ(seqs(tab->pane()), questions);
    EXPECT_EQ(tab->pane()->model().questions().first().response, QStringLiteral("Yes"));
    shot(QStringLiteral("accept-reject-accepted"));
    d.client().window().resize(1024, 600);
    shot(QStringLiteral("accept-reject-small"));
}

// On a small tablet the Accept/Reject tab scrolls down; another job's tab opens at its top, where Accept is.
TEST_F(RecordTabs, AnotherJobsAcceptRejectTabOpensAtItsTop) {
    // The window is made small before the login, so the tab is taller than its scroll area when it
    // is laid out.
    d.client().window().resize(1024, 600);
    logIn(true);
    const QString first = openJob(false);
    openTab(5);
    auto* area = d.get<QScrollArea>(QStringLiteral("acceptRejectScroll"));
    ASSERT_TRUE(area);
    // Without a scroll range the value would be 0 whatever the application did, and the last check
    // would prove nothing.
    ASSERT_TRUE(Driver::waitFor([&] { return area->verticalScrollBar()->maximum() > 0; }));
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    ASSERT_TRUE(Driver::waitFor([&] { return !record->isOpen(); }));
    // A second unaccepted job by itself is needed, chosen by the same rules as in openJob but
    // different from the first.
    QString other;
    for (const core::Row& row : centre->model().rows())
        if (row.value(u"Key") != first && other.isEmpty() && row.value(u"Key").endsWith(u"/0/0") &&
            row.value(u"Accepted") != u"true" && row.value(u"Quote") != u"true")
            other = row.value(u"Key");
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(centre->grid()->selectKey(other));
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return packageIn(other); }));
    openTab(5);
    // Queued layout and scroll events are handled before the position is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(area->verticalScrollBar()->value(), 0) << "the tab opens where the last job's was left";
}

TEST_F(RecordTabs, ASaveOfTheSafetyAnswersThatGivesUpKeepsItsSaveAndAcceptWaitsForIt) {
    logIn(true);
    openJob(false);
    openTab(5);
    checklists::AcceptRejectTab* tab = record->checklists().acceptReject;
    ChecklistPane* pane = tab->pane();
    for (const QString& seq : seqs(pane))
        answer(pane, seq, QStringLiteral("Yes"));

    // Nothing was stored, so the answers must still count as changed. That is what keeps Save
    // offered and holds back Accept.
    saveLosingEveryAnswer();
    EXPECT_TRUE(editing()) << "Save is offered again, with the answers as they stand";
    EXPECT_EQ(pane->model().find(seqs(pane).first())->response, QStringLiteral("Yes"));
    tab->acceptButton()->click();
    EXPECT_EQ(shownText(message), QStringLiteral("Please save your checklist first"));
    message->hide();
    // That a call does not come cannot be waited for as a condition, so a wrongly sent JobAccept
    // gets a short time to arrive before the count is read.
    QTest::qWait(100);
    EXPECT_TRUE(d.server().calls(QStringLiteral("JobAccept")).isEmpty()) << "not accepted over unsaved answers";

    save();
    // The scripted losses are used up by now, so this save goes through, and the same Accept that
    // was refused above is sent.
    ASSERT_TRUE(Driver::waitFor([&] { return !pane->changed() && !editing(); }));
    tab->acceptButton()->click();
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("JobAccept")).size() == 1; }));
}

TEST_F(RecordTabs, ARefreshWhileAnAcceptIsAnsweredStillReadsTheAcceptedJobAfterwards) {
    logIn(true);
    openJob(false);
    openTab(5);
    checklists::AcceptRejectTab* tab = record->checklists().acceptReject;
    for (const QString& seq : seqs(tab->pane()))
        answer(tab->pane(), seq, QStringLiteral("Yes"));
    // The tab shows that it is busy while the answers are saved.
    DemoBehaviour slowSave;
    // The delay keeps the save open long enough for the busy sign to be seen right after the
    // click.
    slowSave.delayMs = 500;
    ASSERT_TRUE(d.server().script(QStringLiteral("Update_Checklists"), slowSave));
    save();
    EXPECT_TRUE(d.visible(QStringLiteral("tab_preloader_mc")));
    // All three have to hold before going on: answers stored, edit closed and the tab no longer
    // busy. Otherwise the Accept below could be refused for an unfinished save.
    ASSERT_TRUE(Driver::waitFor(
        [&] { return !tab->pane()->changed() && !editing() && !d.visible(QStringLiteral("tab_preloader_mc")); }));

    // The job is read again before the server takes the decision.
    DemoBehaviour slow;
    // Long enough for the refresh to finish while the decision is still unanswered, which is the
    // overlap under test.
    slow.delayMs = 1500;
    ASSERT_TRUE(d.server().script(QStringLiteral("JobAccept"), slow));
    tab->acceptButton()->click();
    // Counted after Accept was pressed and before Refresh, so the next wait ends with the
    // refresh's own read.
    const qsizetype reads = calls("GetJobData");
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(
        Driver::waitFor([&] { return calls("GetJobData") > reads && !d.visible(QStringLiteral("preloader_mc")); }));
    // The refresh read the job before the server took the decision, so the old state is right at
    // this point. The test is that this read does not replace the one due after the decision.
    EXPECT_EQ(tab->state(), JobState::Unaccepted);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->state() == JobState::Open; }, 15000))
        << "the decision's answer reads the job again";
    EXPECT_FALSE(record->frame().disableTab->isVisible());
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
    // Offline the row is written by the time the click on Save returns, so the table is read
    // without a wait.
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
    // Several moves give the stroke a shape, which is what the reopened pop-up has to show as a
    // picture.
    for (const QPoint& p : {QPoint(80, 70), QPoint(140, 50), QPoint(200, 80)})
        QTest::mouseMove(pad, p);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, {200, 80});
    pane->signaturePanel()->nameField()->setText(QStringLiteral("R Ashdown"));
    shot(QStringLiteral("checklist-signature"));
    pane->signatureOk()->click();
    EXPECT_FALSE(pane->signaturePopUp()->isVisible());
    // Signatures of different kinds share one table, and ids can coincide between them, so the
    // type is part of the lookup.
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
    // The new login has its own shell contents, so the list, the record, and further down the pane
    // and the database, are fetched again and not used through the old pointers.
    centre = &d.shell().jobScreens().centre();
    record = &d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }, 20000));
    ASSERT_TRUE(centre->grid()->selectKey(key));
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    // Checked without a wait: the package comes from the device's own database and is in when the
    // key press returns.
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
    // The job was opened as an accepted one, so its state is Open and Reject is the decision still
    // to be made.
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

TEST_F(RecordTabs, CancelOnTheJobChecklistShowsItsRowsAsTheServerHoldsThemNow) {
    logIn(true);
    openJob(true);
    openTab(4);
    ChecklistPane* pane = record->checklists().checklist->pane();
    ASSERT_FALSE(pane->model().isEmpty());
    const QString question = pane->model().questions().first().seq;
    // Someone else answers the question on the server meanwhile.
    {
        // Written directly to the server's file, so the open application knows nothing of it until
        // it reads the job again. The block closes the connection before that read.
        db::Connection server(d.server().databasePath());
        db::Statement update(server,
                             QStringLiteral("UPDATE SevChkList SET ChkResult = 'From the office' WHERE seq = ?"));
        update.bind({question});
        update.step();
    }
    ASSERT_TRUE(pane->grid()->selectKey(question));
    // QPlainTextEdit reports text set from code through textChanged, so no signal has to be sent
    // by hand here, unlike the answer list.
    pane->commentArea()->setPlainText(QStringLiteral("typed, then cancelled"));
    ASSERT_TRUE(editing());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    // While the job is read again the question can be missing from the model, so the pointer is
    // tested before it is used.
    ASSERT_TRUE(Driver::waitFor([&] {
        const checklists::Question* q = pane->model().find(question);
        return q && q->response == u"From the office";
    })) << "the job is read again from the server";
    // The value from the server alone would not show that the typed comment is gone; both halves
    // of the row are checked.
    EXPECT_NE(pane->model().find(question)->comment, QStringLiteral("typed, then cancelled"));
    EXPECT_FALSE(editing());
}

TEST_F(RecordTabs, OnlineAGroupIsAddedToTheJobAndItsAnswersComeBackAsStored) {
    logIn(true);
    openJob(true);
    openTab(4);
    ChecklistPane* pane = record->checklists().checklist->pane();
    // The job already has questions, so the add is recognised by growth and not by a fixed number.
    const qsizetype before = pane->model().questions().size();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(pane->addButton()->isVisible()) << "the configuration lets checklists be added";
    pane->addButton()->click();
    ASSERT_TRUE(pane->addPanel()->isVisible());
    auto* groups = pane->findChild<QComboBox*>(QStringLiteral("add_chkgroup"));
    ASSERT_TRUE(groups);
    const int handover = groups->findData(QStringLiteral("HANDOVER"));
    // findData gives -1 when the group is not offered, which would silently clear the choice
    // below.
    ASSERT_GE(handover, 0);
    EXPECT_TRUE(groups->itemText(handover).startsWith(u"HANDOVER | "));
    groups->setCurrentIndex(handover);
    shot(QStringLiteral("checklist-add"));
    pane->findChild<QPushButton*>(QStringLiteral("Add_checklistGroup"))->click();
    // The added questions come with the job read again.
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() > before; }, 15000));
    EXPECT_FALSE(pane->addPanel()->isVisible());
    // A checklist that came with a group is listed in the filter under both codes joined by an
    // underscore. The index must be above 0, so the first entry does not count.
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
    // The model is filled again from the server, so find can return null in between; it is part of
    // the condition because the next lines dereference it.
    ASSERT_TRUE(Driver::waitFor([&] { return reread() > reads && !editing() && pane->model().find(seq); }, 15000));
    // Waits for the beginning of the comment and then compares it whole, so a wrongly escaped
    // ending is reported as a difference in text and not as a timeout.
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().find(seq)->comment.startsWith(u"Seal"); }));
    EXPECT_EQ(pane->model().find(seq)->comment, QStringLiteral("Seal <b> & tag \"ok\""));
    EXPECT_EQ(pane->model().find(seq)->response, QStringLiteral("Pass"));
}

TEST_F(RecordTabs, AnAssignmentsChecklistPageShowsTheQuestionsAddedToThatAssignment) {
    logIn(true);
    openJob(true);
    jobrecord::AssignmentsTab* tab = d.shell().jobScreens().equipmentScreens().assignments;
    openTab(3);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() > 0; }));
    const QString seq = tab->rows()->keyAt(0);
    // As with an item, the record can load inside the key press, so the spy comes first and its
    // count is looked at before waiting.
    QSignalSpy loaded(tab, &jobrecord::AssignmentsTab::recordLoaded);
    tab->AssDg->selectKey(seq);
    QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    tab->pageButtons.value(jobrecord::AssignmentsTab::Checklist)->click();
    auto* pane = tab->detail3->findChild<ChecklistPane*>();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->findChild<QLabel*>(QStringLiteral("comchkeq_lbl"))->text(), QStringLiteral("Checklist Comment"))
        << "the comment is named as the server's Equipment captions name it";
    ASSERT_TRUE(Driver::waitFor([&] { return pane->addButton()->isVisible(); }));
    // The assignment may have questions already, so the three of FIREXT are counted on top of
    // them.
    const qsizetype before = pane->model().questions().size();
    pane->addButton()->click();
    auto* lists = pane->findChild<QComboBox*>(QStringLiteral("add_chklist"));
    lists->setCurrentIndex(lists->findData(QStringLiteral("FIREXT")));
    pane->findChild<QPushButton*>(QStringLiteral("Add_checklist"))->click();
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() == before + 3; }));
    const auto sent = d.server().calls(QStringLiteral("AddChkList")).value(0).parameters;
    // Of the seven parameters, the sixth carries the assignment and the seventh the equipment
    // item. The equipment test checks the other one.
    ASSERT_EQ(sent.size(), 7);
    EXPECT_EQ(sent[5].second, seq) << "added to the assignment that is open";
    answer(pane, pane->model().questions().first().seq, QStringLiteral("Pass"));
    EXPECT_TRUE(editing());
    shot(QStringLiteral("checklist-assignment"));
    // The header's Save writes the assignment, then its answers.
    save();
    // The call being recorded and the pane no longer being changed are two steps: the second needs
    // the server's answer.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Update_Checklists")).size() == 1; }));
    ASSERT_TRUE(Driver::waitFor([&] { return !pane->changed(); }));
    EXPECT_FALSE(editing());
}

TEST_F(RecordTabs, AfterAChoiceInTheCompactListAChecklistGoesToTheAssignmentChosen) {
    logIn(true);
    // An accepted job of the list with two assignments of its own.
    QString key;
    {
        db::Connection server(d.server().databasePath());
        // Grouping the assignments by job finds those with two or more. Varseq can be null, and
        // coalesce counts that as 0; a bare comparison with null would leave such rows out.
        db::Statement jobs(server, QStringLiteral("SELECT ServCardID FROM Assignment WHERE Stageseq = 0 AND "
                                                  "coalesce(Varseq, 0) = 0 GROUP BY ServCardID HAVING count(*) >= 2"));
        while (key.isEmpty() && jobs.step()) {
            const QString candidate = jobs.text(0) + QStringLiteral("/0/0");
            // The server knows jobs that are not in this user's list; for those find returns null
            // and the search goes on.
            const core::Row* row = centre->model().find(candidate);
            if (row && row->value(u"Accepted") == u"true" && row->value(u"Quote") != u"true")
                key = candidate;
        }
    }
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(centre->grid()->selectKey(key));
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return packageIn(key); }));
    jobrecord::AssignmentsTab* tab = d.shell().jobScreens().equipmentScreens().assignments;
    openTab(3);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() >= 2; }));
    QSignalSpy loaded(tab, &jobrecord::AssignmentsTab::recordLoaded);
    // The first assignment is opened in full before the second is chosen, so an add still aimed at
    // the first would show in the sent parameters.
    tab->AssDg->selectKey(tab->rows()->keyAt(0));
    QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));

    // The other assignment, chosen in the compact list beside its details, then its checklist page.
    const QString other = tab->rows()->keyAt(1);
    widgets::Grid* compact = tab->list->compactList();
    ASSERT_TRUE(Driver::waitFor([&] { return compact->isVisible(); }));
    // The compact list may show its rows in another order than the tab holds them, so the key is
    // turned into the row on view before it is selected.
    compact->table()->selectRow(compact->view()->viewRowOf(other));
    // The shown key can change before the record's data is in; the busy sign has to be gone too
    // before its checklist page is opened.
    ASSERT_TRUE(
        Driver::waitFor([&] { return tab->shownKey() == other && !d.visible(QStringLiteral("tab_preloader_mc")); }));
    tab->pageButtons.value(jobrecord::AssignmentsTab::Checklist)->click();
    auto* pane = tab->detail3->findChild<ChecklistPane*>();
    ASSERT_TRUE(pane && Driver::waitFor([&] { return pane->addButton()->isVisible(); }));
    addExtinguisherChecklist(pane);
    ASSERT_TRUE(Driver::waitFor([&] { return calls("AddChkList") == 1; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("AddChkList")).first().parameters.value(5).second, other);
}

TEST_F(RecordTabs, AnEquipmentItemsChecklistPageShowsTheQuestionsAddedToThatItem) {
    logIn(true);
    openJob(true);
    jobrecord::EquipmentTab* tab = d.shell().jobScreens().equipmentScreens().equipment;
    // These steps are written out, not taken from openItem, but keep its order: list filled, spy
    // set, row opened, load seen.
    openTab(2);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() > 0; }));
    const QString seq = tab->rows()->keyAt(0);
    QSignalSpy loaded(tab, &jobrecord::EquipmentTab::recordLoaded);
    tab->EqDg->selectKey(seq);
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    tab->datafields->pageButtons.value(jobrecord::EquipmentForm::Checklist)->click();
    auto* pane = tab->datafields->detail4->findChild<ChecklistPane*>();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(Driver::waitFor([&] { return pane->addButton()->isVisible(); }));
    pane->addButton()->click();
    auto* lists = pane->findChild<QComboBox*>(QStringLiteral("add_chklist"));
    lists->setCurrentIndex(lists->findData(QStringLiteral("FIREXT")));
    pane->findChild<QPushButton*>(QStringLiteral("Add_checklist"))->click();
    // The item starts without a checklist, so the whole list is the three added questions.
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() == 3; }));
    const auto sent = d.server().calls(QStringLiteral("AddChkList")).value(0).parameters;
    ASSERT_EQ(sent.size(), 7);
    // The last of the seven parameters names the item; for an assignment it is the one before it.
    EXPECT_EQ(sent[6].second, seq) << "added to the item that is open";
    EXPECT_EQ(pane->selectedSeq(), pane->model().questions().first().seq) << "one row or more: the first is selected";
}

TEST_F(RecordTabs, AnItemsSaveTakesItsAnswersAndItsSignatureFromAnyPageAndCancelDropsBoth) {
    logIn(true);
    openJob(true);
    jobrecord::EquipmentTab* tab = openItem();
    const QString item = tab->shownKey();
    ChecklistPane* pane = withChecklist(tab);
    const QString question = pane->model().questions().first().seq;
    answer(pane, question, QStringLiteral("Pass"));
    signatures::RecordSignaturePage* pad = signed_(tab, QStringLiteral("Site Manager"));
    // Moving between the item's pages keeps both.
    page(tab, jobrecord::EquipmentForm::Checklist);
    EXPECT_EQ(pane->model().find(question)->response, QStringLiteral("Pass"));
    page(tab, jobrecord::EquipmentForm::Signature);
    EXPECT_TRUE(pad->changed());
    EXPECT_TRUE(pad->panel()->pad()->hasStrokes());
    page(tab, jobrecord::EquipmentForm::Checklist);
    EXPECT_TRUE(pane->changed());

    save();
    // One press of Save on the checklist page sends both, although the signature was drawn on
    // another page.
    ASSERT_TRUE(Driver::waitFor([&] { return calls("Update_Checklists") == 1 && calls("QOR_SIGNATURE") == 1; }));
    const auto signature = d.server().calls(QStringLiteral("QOR_SIGNATURE")).last();
    EXPECT_EQ(signature.value(QStringLiteral("cType")), QStringLiteral("EQUIPMENT"));
    // The signature is filed under the item's own number, with EQUIPMENT telling it apart from
    // those of other records.
    EXPECT_EQ(signature.value(QStringLiteral("nKey")), item);
    ASSERT_TRUE(Driver::waitFor([&] { return !pane->changed() && !pad->changed(); }));

    // Changed again and cancelled: the answer as stored, the pad untouched, nothing more sent.
    answer(pane, question, QStringLiteral("Fail"));
    signed_(tab, QStringLiteral("Someone Else"));
    ASSERT_TRUE(editing());
    // Taken before Cancel, so the wait below also proves that the job was read again from the
    // server.
    const qsizetype reads = calls("GetJobData");
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    // The pad has to be unchanged as well as the edit closed, since a drawing that survived would
    // go with the next save.
    ASSERT_TRUE(Driver::waitFor([&] { return !editing() && !pad->changed() && calls("GetJobData") > reads; }));
    EXPECT_FALSE(pad->panel()->pad()->hasStrokes());
    EXPECT_FALSE(pane->changed());
    // Opened again, the item shows its answer as stored, and saved again it stores neither.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    openItem(item);
    page(tab, jobrecord::EquipmentForm::Checklist);
    ASSERT_TRUE(Driver::waitFor([&] {
        const checklists::Question* q = pane->model().find(question);
        return q && q->response == u"Pass" && !pane->changed();
    }));
    QSignalSpy ended(tab, &editing::RecordScreen::saveEnded);
    // Called on the tab because no edit is open and the header therefore has no Save to click. The
    // spy is set first, as the save may end at once.
    tab->save();
    ASSERT_TRUE(ended.wait(10000));
    // Time for a stray send to arrive; the counts below must still be those of the first save.
    QTest::qWait(200);
    EXPECT_EQ(calls("Update_Checklists"), 1);
    EXPECT_EQ(calls("QOR_SIGNATURE"), 1);
}

TEST_F(RecordTabs, AnItemsAnswersWhoseSaveGivesUpWaitForSaveAgain) {
    logIn(true);
    openJob(true);
    jobrecord::EquipmentTab* tab = openItem();
    ChecklistPane* pane = withChecklist(tab);
    const QString question = pane->model().questions().first().seq;
    answer(pane, question, QStringLiteral("Pass"));
    saveLosingEveryAnswer();
    EXPECT_TRUE(editing());
    EXPECT_TRUE(pane->changed());
    EXPECT_EQ(pane->model().find(question)->response, QStringLiteral("Pass"));
    save();
    // The lost save made one call plus its re-sends, and this one adds a single call. With 2
    // re-sends allowed that is 3 + 1 = 4.
    ASSERT_TRUE(Driver::waitFor(
        [&] { return calls("Update_Checklists") == 2 + remote::webService::maxResends && !pane->changed(); }));
}

// The answers changed on an item go with its Save once its fields are in, and the Save is under way until
// they have: the list beside the form takes no tap meanwhile, so no other item opens over the answers.
TEST_F(RecordTabs, AnItemsSaveIsUnderWayUntilItsAnswersAreIn) {
    logIn(true);
    openJob(true);
    jobrecord::EquipmentTab* tab = openItem();
    // A second item is needed for the tap to have somewhere to go.
    ASSERT_GT(tab->rows()->rowCount(), 1);
    const QString item = tab->shownKey();
    ChecklistPane* pane = withChecklist(tab);
    answer(pane, pane->model().questions().first().seq, QStringLiteral("Pass"));
    // The checklist page hides the compact list, so another page is opened to have it on screen.
    // The answer stays pending meanwhile.
    page(tab, jobrecord::EquipmentForm::Identity);
    QTableView* beside = tab->list->compactList()->table();
    ASSERT_TRUE(Driver::waitFor([&] { return beside->isVisible(); }));

    DemoBehaviour slow;
    // Holds the answers' reply back long enough to tap the list while the save is still under way.
    slow.delayMs = 1500;
    ASSERT_TRUE(d.server().script(QStringLiteral("Update_Checklists"), slow));
    save();
    // The call arriving means the item's own fields are stored and the save has moved on to the
    // answers, the stretch this test is about.
    ASSERT_TRUE(Driver::waitFor([&] { return calls("Update_Checklists") == 1; }));
    EXPECT_TRUE(d.shell().dispatch().busy()) << "the answers are part of the Save";
    EXPECT_FALSE(beside->isEnabled());
    const int other = tab->list->compactList()->view()->viewRowOf(tab->rows()->keyAt(1));
    // A table view takes its mouse events on the viewport, so the click goes there, at the middle
    // of the other item's first cell.
    QTest::mouseClick(beside->viewport(), Qt::LeftButton, {},
                      beside->visualRect(beside->model()->index(other, 0)).center());
    EXPECT_EQ(tab->shownKey(), item);

    // Both are needed: the dispatcher no longer busy with the save, and the application idle after
    // the reads that follow it.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().dispatch().busy() && d.idle(); }));
    EXPECT_FALSE(pane->changed()) << "the answers were stored";
    EXPECT_FALSE(editing());
    EXPECT_TRUE(beside->isEnabled()) << "the Save ended, and the list takes a tap again";
    EXPECT_EQ(tab->shownKey(), item);
}

TEST_F(RecordTabs, ADrawingOfACancelledAddIsStoredUnderNoOtherItem) {
    logIn(true);
    openJob(true);
    jobrecord::EquipmentTab* tab = d.shell().jobScreens().equipmentScreens().equipment;
    openTab(2);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() > 0; }));
    // The key is kept from before the add, so the item opened afterwards is surely an existing
    // one.
    const QString item = tab->rows()->keyAt(0);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(tab->adding());
    // The new record has no number yet, so the drawing waits for one. Cancel has to discard it, or
    // the next item opened could receive it.
    signatures::RecordSignaturePage* pad = signed_(tab, QStringLiteral("Site Manager"));
    EXPECT_TRUE(pad->changed());
    const qsizetype reads = calls("GetJobData");
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    // The job is read again, and its items listed.
    ASSERT_TRUE(Driver::waitFor([&] { return !editing() && !tab->adding() && calls("GetJobData") > reads; }));
    // Both busy signs are awaited, because the job's read and the filling of the tab show
    // themselves separately.
    ASSERT_TRUE(Driver::waitFor(
        [&] { return !d.visible(QStringLiteral("preloader_mc")) && !d.visible(QStringLiteral("tab_preloader_mc")); }));
    openItem(item);
    ASSERT_EQ(tab->shownKey(), item);
    // Leaves time for a send that should not happen before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(calls("QOR_SIGNATURE"), 0);
    EXPECT_FALSE(pad->changed());
}

TEST_F(RecordTabs, OfflineAnItemsAnswersAreWrittenInItsSaveOrNotAtAll) {
    logIn(false);
    openJob(true);
    jobrecord::EquipmentTab* tab = openItem();
    const QString item = tab->shownKey();
    ChecklistPane* pane = withChecklist(tab);
    const QString question = pane->model().questions().first().seq;
    answer(pane, question, QStringLiteral("Pass"));
    SqlliteMgr* db = d.shell().sqlLiteObj();
    ASSERT_TRUE(db);
    // The item's userAction becomes update when its row is written, so the marker shows whether
    // the item's part of the save took effect.
    const auto marker = [&] {
        return db->getData1(QStringLiteral("select userAction from SevItems where Seq = ?"), {item});
    };
    const auto stored = [&] {
        return db->getData1(QStringLiteral("select ChkResult from SevChkList where seq = ?"), {question});
    };
    const QString before = marker();
    // If the row were already marked, the comparisons below could not tell a write from none.
    ASSERT_NE(before, QStringLiteral("update"));
    // A trigger that aborts each update of SevChkList lets the item's own write through and fails
    // the answers after it. This is how the test reaches the half-done save.
    ASSERT_TRUE(db->QOR_Insert_Query(QStringLiteral("create trigger refused before update on SevChkList "
                                                    "begin select raise(abort, 'answers refused'); end")));
    save();
    EXPECT_TRUE(editing()) << "the Save did not go through";
    EXPECT_TRUE(d.shell().screens().confirm_main_message->text().contains(u"answers refused"));
    // Unchanged means that the item and its answers are written as one unit: the failure of the
    // second part took back the first.
    EXPECT_EQ(marker(), before) << "the item's own write went with its answers";
    EXPECT_TRUE(pane->changed());

    d.shell().screens().confirm_main_message->hide();
    // With the trigger gone, the same pending answer is saved without being chosen again.
    ASSERT_TRUE(db->QOR_Insert_Query(QStringLiteral("drop trigger refused")));
    save();
    EXPECT_FALSE(editing());
    EXPECT_EQ(marker(), QStringLiteral("update"));
    EXPECT_EQ(stored(), QStringLiteral("Pass"));
    EXPECT_FALSE(pane->changed());
}

// The first assignment of the Assignments module, with the extinguisher checklist where the mode keeps
// it, answered on the checklist tab and saved by the header's Save. Gives the answer's stored value.
QString RecordTabs::answerOnTheAllAssignmentsChecklist(bool online) {
    // Returns the stored value instead of checking it, so one body serves both modes. The result
    // is read from the database that the mode writes to.
    logIn(online);
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    // Entry 1 of the header's list is the Assignments module. The index set from code does not
    // count as a user's choice, so activated is emitted to build the list.
    modules->setCurrentIndex(1);
    Q_EMIT modules->activated(1);
    EXPECT_TRUE(built.count() > 0 || built.wait(10000));
    // A stage's assignment: on the device its questions are found by the stage's own keys only.
    QString key;
    // Walks the rows in the order shown and stops at the first with a stage number other than 0.
    for (int i = 0; key.isEmpty() && i < centre->grid()->view()->rowCount(); ++i)
        if (centre->model().find(centre->grid()->view()->keyAt(i))->value(u"Stage_Seq").toLongLong() != 0)
            key = centre->grid()->view()->keyAt(i);
    EXPECT_FALSE(key.isEmpty());
    // A copy of the row, so the values stay valid however the list changes later.
    const core::Row row = *centre->model().find(key);
    // In the order of the placeholders below: job, stage, variation, assignment.
    const db::Values owner{row.value(u"JobNo"), row.value(u"Stage_Seq"), row.value(u"Var_Seq"), row.value(u"Seq")};
    // The rows are inserted before the assignment is opened, so its checklist tab finds them.
    // Question 3 becomes row 9003, clear of the low question numbers.
    const QString add = QStringLiteral("INSERT INTO SevChkList(seq, CheckSeq, ServCardID, StageSeq, VarSeq, asgseq, "
                                       "\"group\") SELECT 9000 + seq, seq, ?, ?, ?, ?, ' ' FROM CheckList "
                                       "WHERE ChkListID = 'FIREXT'");
    // Held outside the branch because the connection is needed again at the end to read the
    // answer. Offline it stays null.
    std::unique_ptr<db::Connection> server;
    if (online) {
        server = std::make_unique<db::Connection>(d.server().databasePath());
        db::Statement statement(*server, add);
        statement.bind(owner);
        statement.step();
    } else {
        EXPECT_TRUE(d.shell().sqlLiteObj()->QOR_Insert_Query(add, owner));
    }
    joblist::AllAssignmentsScreen* all = d.shell().jobScreens().equipmentScreens().allAssignments;
    QSignalSpy loaded(all, &joblist::AllAssignmentsScreen::recordLoaded);
    centre->grid()->selectKey(key);
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    // Button 1 is the checklist tab of this screen.
    all->allAssignTabs->button(1)->click();
    auto* pane = all->As_contain2->findChild<ChecklistPane*>();
    EXPECT_TRUE(pane && Driver::waitFor([&] { return pane->model().questions().size() == 3; }));
    // ASSERT cannot be used in a function that returns a value. The empty string returned here
    // fails the caller's comparison, and the code below never touches a missing pane or question.
    if (!pane || pane->model().isEmpty())
        return {};
    const QString question = pane->model().questions().first().seq;
    answer(pane, question, QStringLiteral("Fail"));
    EXPECT_TRUE(editing());
    shot(online ? QStringLiteral("checklist-all-assignments") : QStringLiteral("checklist-all-assignments-offline"));
    save();
    EXPECT_TRUE(Driver::waitFor([&] { return !pane->changed(); }));
    EXPECT_FALSE(editing());
    const QString read = QStringLiteral("SELECT ChkResult FROM SevChkList WHERE seq = ?");
    if (!online)
        return d.shell().sqlLiteObj()->getData1(read, {question});
    // One call: the answers went once, with the header's Save.
    EXPECT_EQ(calls("Update_Checklists"), 1);
    db::Statement result(*server, read);
    result.bind({question});
    return result.step() ? result.text(0) : QString();
}

TEST_F(RecordTabs, TheAllAssignmentsChecklistTabSavesItsAnswersOnline) {
    EXPECT_EQ(answerOnTheAllAssignmentsChecklist(true), QStringLiteral("Fail"));
}

TEST_F(RecordTabs, TheAllAssignmentsChecklistTabSavesItsAnswersOffline) {
    EXPECT_EQ(answerOnTheAllAssignmentsChecklist(false), QStringLiteral("Fail"));
}

TEST_F(RecordTabs, OfflineTheSignatureTabListsTheTimeEntriesTheTimeTabHoldsNow) {
    logIn(false);
    const QString key = openJob(true);
    SqlliteMgr* db = d.shell().sqlLiteObj();
    ASSERT_TRUE(db);
    // Two entries are put in so that one can be deleted and one remains. ?1 is bound once and used
    // in both rows.
    ASSERT_TRUE(db->QOR_Insert_Query(QStringLiteral("insert into Time(Seq, Servcardid, Stageseq, Varseq, Date, Start, "
                                                    "Finish, EmployeeID) values (-71, ?1, 0, 0, '2024-03-05', '08:00', "
                                                    "'09:30', 'TECH1'), (-72, ?1, 0, 0, '2024-03-05', '10:00', "
                                                    "'11:00', 'TECH1')"),
                                     {key.section(u'/', 0, 0)}));
    // The rows went in behind the application's back; Refresh brings them into the package.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return record->package().slot(JobPackage::Time).size() >= 2; }));
    // A copy, taken so that its size still gives the old count after the package changes.
    const core::Rows packaged = record->package().slot(JobPackage::Time);
    jobrecord::JobFrame& frame = record->frame();
    frame.changeInnerTab(jobrecord::JobFrame::JobDetails, 2);
    auto* time = qobject_cast<timematerials::RecordList*>(frame.screen(QStringLiteral("Time")));
    ASSERT_TRUE(time);
    // The Time tab fills from the package when it opens; the sizes have to agree before a deletion
    // can be measured.
    ASSERT_TRUE(Driver::waitFor([&] { return time->heldRows().size() == packaged.size(); }));
    ASSERT_FALSE(packaged.isEmpty()) << "the job has time entries";
    // One entry deleted on the Time tab; the entries read again take the place of the job's in its package.
    time->removeRecord(packaged.first().value(u"seq"));
    ASSERT_EQ(time->heldRows().size(), packaged.size() - 1);
    ASSERT_EQ(record->package().slot(JobPackage::Time).size(), packaged.size() - 1);
    frame.tabMc->button(jobrecord::JobFrame::JobCompletion)->click();
    // The Job Completion group opens on its Signature tab, whose grid lists the time entries.
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Signature"));
    auto* grid = frame.container(QStringLiteral("Signature"))->findChild<widgets::Grid*>(QStringLiteral("timeDG_c"));
    ASSERT_TRUE(grid);
    // The signature tab was opened after the deletion, so a count of the old size would mean that
    // it used rows from before it.
    EXPECT_EQ(grid->view()->rowCount(), packaged.size() - 1);
}

TEST_F(RecordTabs, OfflineATimeEntrysSignatureIsStoredWithItAndOneDrawnWhileAddingGoesToTheNewEntry) {
    logIn(false);
    openJob(true);
    jobrecord::JobFrame& frame = record->frame();
    frame.tabMc->button(jobrecord::JobFrame::JobDetails)->click();
    frame.jobDetailTabs->button(2)->click();
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Time"));
    // The cast gives null if the Time tab is some other kind of screen, and the check after it
    // stops the test there.
    auto* time = qobject_cast<timematerials::TimeScreen*>(frame.screen(QStringLiteral("Time")));
    ASSERT_TRUE(time);
    timematerials::TimePage& form = time->page();
    auto* pad = form.timeContainer3->findChild<signatures::RecordSignaturePage*>();
    ASSERT_TRUE(pad);
    // The same single stroke and name as in signed_, but on the pad of the time form, which is not
    // a page of an equipment item.
    const auto draw = [&](const QString& name) {
        QTest::mousePress(pad->panel()->pad(), Qt::LeftButton, {}, {30, 40});
        QTest::mouseMove(pad->panel()->pad(), {90, 70});
        QTest::mouseRelease(pad->panel()->pad(), Qt::LeftButton, {}, {90, 70});
        pad->panel()->nameField()->setText(name);
    };
    SqlliteMgr* db = d.shell().sqlLiteObj();
    // Reads who signed the given entry. The type keeps out signatures of other records that have
    // the same number.
    const auto signer = [&](qint64 seq) {
        return db->getData1(QStringLiteral("select signedby from Signature where id = ? and type = 'TIME'"), {seq});
    };

    // A drawing made while the entry is added stays across its pages, and goes with the new entry.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    // From here until Save the entry has no number, so the drawing can be tied to it just when the
    // entry is stored.
    ASSERT_TRUE(time->adding());
    form.time3->click();
    draw(QStringLiteral("Site Manager"));
    form.time1->click();
    form.time3->click();
    EXPECT_TRUE(pad->panel()->pad()->hasStrokes());
    // The lists must be filled before a choice can be made. A count of 1 or less means that
    // nothing beyond the first entry is there.
    ASSERT_TRUE(Driver::waitFor([&] { return form.empId->count() > 1 && form.labourType->count() > 1; }));
    // Index -1 is no choice, and index 0 is treated here as none either, so both are moved to the
    // first real entry. A choice the form already made is kept.
    if (form.empId->currentIndex() <= 0)
        form.empId->setCurrentIndex(1);
    if (form.labourType->currentIndex() <= 0)
        form.labourType->setCurrentIndex(1);
    save();
    ASSERT_FALSE(time->adding()) << d.shell().screens().confirm_main_message->text().toStdString();
    // Entries made on the device get negative numbers, so the sign tells that the new entry is
    // open and not one that was there before.
    const qint64 added = time->openSeq().toLongLong();
    ASSERT_LT(added, 0) << "the entry made on the device opened";
    EXPECT_EQ(signer(added), QStringLiteral("Site Manager"));
    EXPECT_FALSE(pad->changed());

    // Signed again from its signature page and saved: the entry's own signature is replaced.
    form.time3->click();
    // The page shows the stored signature as a picture, and the new stroke is drawn over that
    // state.
    EXPECT_TRUE(pad->panel()->pad()->showsPicture());
    draw(QStringLiteral("R Ashdown"));
    shot(QStringLiteral("time-signature"));
    ASSERT_TRUE(editing());
    save();
    EXPECT_EQ(signer(added), QStringLiteral("R Ashdown"));
    // A count of 1 shows that the second signature took the place of the first and did not become
    // another row.
    EXPECT_EQ(db->getData1(QStringLiteral("select count(*) from Signature where type = 'TIME'"), {}),
              QStringLiteral("1"));
}

// A record being added has no answer rows: its checklist page shows none, whether or not another
// record's checklist was read before, so nothing can be answered onto that record's rows.
void RecordTabs::newRecordsChecklistPages(bool online) {
    // Covers each screen twice over: Add before any checklist was read, and Add after one with
    // rows was. The second is the telling case, since the pane then holds rows it has to let go
    // of. The all-assignments screen, which follows, has the second case only.
    logIn(online);
    const QString job = openJob(true).section(u'/', 0, 0);
    const joblist::EquipmentScreens& screens = d.shell().jobScreens().equipmentScreens();
    // What the loop needs to know of a tab: its index, its list, the button and page of the
    // checklist, and whether its records are assignments or items.
    struct ListTab {
        const char* name;
        int index;
        editing::ListRecordTab* list;
        QPushButton* checklistPage;
        QWidget* page;
        bool assignment;
    };
    const ListTab tabs[] = {
        {"Job Equipment", 2, screens.equipment->list,
         screens.equipment->datafields->pageButtons.value(jobrecord::EquipmentForm::Checklist),
         screens.equipment->datafields->detail4, false},
        {"Assignments", 3, screens.assignments->list,
         screens.assignments->pageButtons.value(jobrecord::AssignmentsTab::Checklist), screens.assignments->detail3,
         true},
    };
    for (const ListTab& t : tabs) {
        SCOPED_TRACE(t.name);
        openTab(t.index);
        ASSERT_TRUE(Driver::waitFor([&] { return t.list->rows().size() > 0 && d.idle(); }));
        auto* pane = t.page->findChild<ChecklistPane*>();
        ASSERT_TRUE(pane);
        // An ASSERT in this lambda leaves the lambda alone. The model and the grid are both
        // checked, since the grid could still show rows the model has dropped, and the add button
        // must be away because there is no record to add to.
        const auto emptyPage = [&] {
            QTest::mouseClick(t.checklistPage, Qt::LeftButton);
            ASSERT_TRUE(d.quiet());
            EXPECT_TRUE(pane->model().isEmpty());
            EXPECT_EQ(pane->grid()->view()->rowCount(), 0);
            EXPECT_FALSE(pane->addButton()->isVisible());
        };
        // No checklist was read yet in this login.
        addAndCancel(emptyPage);

        // A record with answer rows, its checklist read, then Add.
        const QString key = t.list->rows().first().value(u"Seq");
        // The last two values are the assignment and the item, and the one that does not apply is
        // 0. The offsets keep the rows apart: items get 9001 onwards, assignments 9101 onwards.
        giveAnswerRows(online,
                       {job, 0, 0, t.assignment ? key : QStringLiteral("0"), t.assignment ? QStringLiteral("0") : key},
                       t.assignment ? 9100 : 9000);
        ASSERT_TRUE(t.list->openRow(key));
        QTest::mouseClick(t.checklistPage, Qt::LeftButton);
        // Seeing the three rows first proves that there was something to drop, so the empty page
        // after Add means something.
        ASSERT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() == 3; }));
        addAndCancel(emptyPage);
    }

    // The all-assignments screen: an assignment's checklist tab read, then List and Add.
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    modules->setCurrentIndex(1);
    Q_EMIT modules->activated(1);
    ASSERT_TRUE(built.count() > 0 || built.wait(10000));
    const QString key = centre->grid()->view()->keyAt(0);
    const core::Row row = *centre->model().find(key);
    // Offset 9200 avoids the numbers used in the loop. The item is 0, as these rows belong to an
    // assignment.
    giveAnswerRows(online, {row.value(u"JobNo"), row.value(u"Stage_Seq"), row.value(u"Var_Seq"), row.value(u"Seq"), 0},
                   9200);
    joblist::AllAssignmentsScreen* all = screens.allAssignments;
    QSignalSpy loaded(all, &joblist::AllAssignmentsScreen::recordLoaded);
    centre->grid()->selectKey(key);
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    auto* pane = all->As_contain2->findChild<ChecklistPane*>();
    ASSERT_TRUE(pane);
    QTest::mouseClick(all->allAssignTabs->button(1), Qt::LeftButton);
    // At least three and not exactly three, as this assignment may have other answer rows, perhaps
    // those given in the loop above.
    ASSERT_TRUE(Driver::waitFor([&] { return pane->model().questions().size() >= 3; }));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")));
    // Add is offered on the list and not on the open record, so the test goes back and waits for
    // the button.
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.addBtn")) && d.idle(); }));
    addAndCancel([&] {
        // The add button is not checked here; the emptiness of the model and the grid is what
        // counts.
        QTest::mouseClick(all->allAssignTabs->button(1), Qt::LeftButton);
        ASSERT_TRUE(d.quiet());
        EXPECT_TRUE(pane->model().isEmpty());
        EXPECT_EQ(pane->grid()->view()->rowCount(), 0);
    });
}

TEST_F(RecordTabs, OnlineANewRecordsChecklistPageShowsNothingOfAnotherRecord) {
    newRecordsChecklistPages(true);
}

TEST_F(RecordTabs, OfflineANewRecordsChecklistPageShowsNothingOfAnotherRecord) {
    newRecordsChecklistPages(false);
}

// Offline, a decision or a checklist the device will not write says so with the database's words and
// changes nothing; pressed again once the device takes it, it goes through.
TEST_F(RecordTabs, OfflineADecisionOrChecklistTheDeviceRefusesSaysSoAndChangesNothing) {
    logIn(false);
    const QString key = openJob(true);
    SqlliteMgr* db = d.shell().sqlLiteObj();
    ASSERT_TRUE(db);
    const QString job = key.section(u'/', 0, 0);
    // Read from the table each time, so the before and after values show what was written and not
    // what the screen believes.
    const auto status = [&] {
        return db->getData1(QStringLiteral("select StatusCode from ServCard where ServCardID = ?"), {job});
    };
    const QString before = status();
    openTab(5);
    checklists::AcceptRejectTab* tab = record->checklists().acceptReject;
    const JobState state = tab->state();
    frame::ConfirmBox* box = d.shell().screens().confirm_main_message;
    // Fails statements that begin with update and mention ServCard. Reads still work, so the
    // screen can go on showing the job.
    db->connection().setFailureInjector(
        [](const QString& sql) { return sql.startsWith(u"update", Qt::CaseInsensitive) && sql.contains(u"ServCard"); });
    tab->rejectButton()->click();
    // Removed before the checks, so the queries they run, and the second press below, are not
    // refused.
    db->connection().setFailureInjector({});
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("An error has occured\n"))) << box->text().toStdString();
    EXPECT_EQ(status(), before);
    // The tab must not run ahead of the database: a refused write leaves both the stored status
    // and the shown state as they were.
    EXPECT_EQ(tab->state(), state);
    box->okButton()->click();
    // The same button again, without reopening the tab, so the refusal must have left it usable.
    tab->rejectButton()->click();
    EXPECT_EQ(tab->state(), JobState::Rejected);
    EXPECT_EQ(status(), QStringLiteral("REJECTED"));

    // The item's checklist: the add panel stays with its choice while the device refuses the rows.
    jobrecord::EquipmentTab* item = openItem();
    page(item, jobrecord::EquipmentForm::Checklist);
    auto* pane = item->datafields->detail4->findChild<ChecklistPane*>();
    ASSERT_TRUE(pane && Driver::waitFor([&] { return pane->addButton()->isVisible(); }));
    // Whatever the item has already; the refused add must leave this number alone.
    const qsizetype questions = pane->model().questions().size();
    // This one matches any statement that names SevChkList, so it goes in after the page has read
    // its questions.
    db->connection().setFailureInjector([](const QString& sql) { return sql.contains(u"SevChkList"); });
    addExtinguisherChecklist(pane);
    db->connection().setFailureInjector({});
    ASSERT_TRUE(Driver::waitFor([&] { return box->isVisible(); }));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("An error has occured\n"))) << box->text().toStdString();
    EXPECT_EQ(pane->model().questions().size(), questions);
    auto* lists = pane->findChild<QComboBox*>(QStringLiteral("add_chklist"));
    EXPECT_TRUE(lists->isVisible()) << "the add panel stays";
    // The choice is still there, so the user can press Add again without looking for the checklist
    // a second time.
    EXPECT_EQ(lists->currentData().toString(), QStringLiteral("FIREXT"));
}

// Offline a record's signature is part of its Save: when the device's database refuses the signature,
// the whole Save is undone, the edit stays open with the drawing, and the next Save stores both.
TEST_F(RecordTabs, OfflineASignatureTheDatabaseRefusesUndoesTheRecordsWholeSave) {
    logIn(false);
    openJob(true);
    SqlliteMgr& db = *d.shell().sqlLiteObj();
    // Gives the first column of the first row, enough for the single-value queries below.
    const auto stored = [&](const QString& sql) { return db.getData(sql).value(0).valueAt(0); };
    const joblist::EquipmentScreens& screens = d.shell().jobScreens().equipmentScreens();
    jobrecord::JobFrame& frame = record->frame();
    // The Time screen is fetched before the loop, though it is used after it; a wrong type stops
    // the test early.
    auto* time = qobject_cast<timematerials::TimeScreen*>(frame.screen(QStringLiteral("Time")));
    ASSERT_TRUE(time);
    // One row of the table describes a kind of record: how to open its tab, where its signature
    // page is, and which table and type its rows are stored under.
    struct Record {
        const char* type;
        std::function<void()> open;
        editing::ListRecordTab* list;
        QAbstractButton* signaturePage;
        QWidget* page;
        const char* table;
        const char* field; // a field typed into, and the column that keeps it
        const char* column;
    };
    // Assignments have no field to type into here, so field and column are null and the loop skips
    // the checks that use them. The lambdas capture this test's locals by reference, which is fine
    // as they run within it.
    const Record records[] = {
        {"EQUIPMENT", [&] { openTab(2); }, screens.equipment->list,
         screens.equipment->datafields->pageButtons.value(jobrecord::EquipmentForm::Signature),
         screens.equipment->datafields->equip_sig, "SevItems", "datafields.serialTxt", "serialnum"},
        {"ASSIGNMENT", [&] { openTab(3); }, screens.assignments->list,
         screens.assignments->pageButtons.value(jobrecord::AssignmentsTab::Signature), screens.assignments->detail4,
         "Assignment", nullptr, nullptr},
    };
    frame::ConfirmBox* box = d.shell().screens().confirm_main_message;
    const auto sign = [&](QWidget* page) {
        auto* pad = page->findChild<signatures::RecordSignaturePage*>();
        EXPECT_TRUE(pad);
        QTest::mousePress(pad->panel()->pad(), Qt::LeftButton, {}, {30, 40});
        QTest::mouseMove(pad->panel()->pad(), {90, 70});
        QTest::mouseRelease(pad->panel()->pad(), Qt::LeftButton, {}, {90, 70});
        // Cleared first, because the field may hold a name already and the key clicks would add to
        // it.
        pad->panel()->nameField()->clear();
        QTest::keyClicks(pad->panel()->nameField(), QStringLiteral("Site Manager"));
        return pad;
    };
    // Makes the database refuse signatures or takes the refusal away. Two triggers are needed,
    // full_insert and full_update, since a signature may be stored as a new row or over an old
    // one. One arg call fills both places of %1.
    const auto refuseSignatures = [&](bool refused) {
        for (const QString& write : {QStringLiteral("insert"), QStringLiteral("update")})
            ASSERT_TRUE(db.QOR_Insert_Query(refused ? QStringLiteral("create trigger full_%1 before %1 on Signature "
                                                                     "begin select raise(abort, 'Signature store "
                                                                     "full'); end")
                                                          .arg(write)
                                                    : QStringLiteral("drop trigger full_%1").arg(write))
                            .ok());
    };
    // Saves while signatures are refused and checks that the edit and drawing remain. The triggers
    // are dropped at the end, so the caller can save again at once.
    const auto saveRefused = [&](signatures::RecordSignaturePage* pad) {
        refuseSignatures(true);
        save();
        ASSERT_TRUE(Driver::waitFor([&] { return box->isVisible(); }));
        // The whole text is compared: the fixed first line, then the trigger's own words.
        EXPECT_EQ(box->text(), QStringLiteral("An error has occured\nSignature store full"));
        EXPECT_TRUE(editing()) << "the edit stays open";
        EXPECT_TRUE(pad->changed() && pad->panel()->pad()->hasStrokes()) << "the drawing stays";
        box->okButton()->click();
        refuseSignatures(false);
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.type);
        r.open();
        ASSERT_TRUE(r.list);
        ASSERT_TRUE(Driver::waitFor([&] { return r.list->rows().size() > 0 && d.idle(); }));
        const QString key = r.list->model().keyAt(0);
        ASSERT_TRUE(r.list->openRow(key));
        ASSERT_TRUE(d.quiet());
        const QString table = QString::fromLatin1(r.table);
        // Joins the two columns that mark a local change, so a write to either shows as a
        // difference. coalesce is needed because joining with a null gives null, which would hide
        // the other column.
        const QString marked =
            QStringLiteral("select coalesce(userAction, '') || coalesce(changed, '') from %1 where seq = %2")
                .arg(table, key);
        const QString signedBy =
            QStringLiteral("select signedby from Signature where type = '%1' and id = %2").arg(r.type, key);
        // Read before anything is typed, as the value that the undone save has to leave behind.
        const QString before = stored(marked);
        if (r.field) {
            // The typed number gives the record a change of its own, so the test can tell whether
            // the record's fields were undone along with the signature.
            ASSERT_TRUE(d.type(QString::fromLatin1(r.field), QStringLiteral("SN-HELD-01")));
        }
        QTest::mouseClick(r.signaturePage, Qt::LeftButton);
        ASSERT_TRUE(d.quiet());
        signatures::RecordSignaturePage* pad = sign(r.page);
        ASSERT_TRUE(pad && editing());

        saveRefused(pad);
        EXPECT_EQ(stored(marked), before) << "the record's own write is undone";
        if (r.field) {
            // The marker could be restored while the field was not, so the column itself is
            // checked too.
            EXPECT_NE(
                stored(
                    QStringLiteral("select %1 from %2 where seq = %3").arg(QString::fromLatin1(r.column), table, key)),
                QStringLiteral("SN-HELD-01"));
        }

        // The database takes signatures again: the next Save stores the record and its signature.
        save();
        ASSERT_TRUE(Driver::waitFor([&] { return !editing() && d.idle(); }));
        EXPECT_FALSE(box->isVisible()) << box->text().toStdString();
        EXPECT_EQ(stored(signedBy), QStringLiteral("Site Manager"));
        // The marker now differs from before, which shows that the record's own write went through
        // this time together with the signature.
        EXPECT_NE(stored(marked), before);
        if (r.field) {
            EXPECT_EQ(
                stored(
                    QStringLiteral("select %1 from %2 where seq = %3").arg(QString::fromLatin1(r.column), table, key)),
                QStringLiteral("SN-HELD-01"));
        }
    }

    // A new time entry signed while it is added: neither the entry nor its signature is kept.
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QTest::mouseClick(frame.jobDetailTabs->button(2), Qt::LeftButton);
    ASSERT_TRUE(d.quiet());
    // The job number goes into the queries as text, because stored takes a finished statement and
    // binds nothing.
    const QString job = record->openKey().job.value ? QString::number(record->openKey().job.value) : QString();
    const QString entries = QStringLiteral("select count(*) from Time where servcardid = %1").arg(job);
    const QString before = stored(entries);
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && d.quiet());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && d.quiet());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && d.quiet());
    ASSERT_TRUE(d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && d.quiet());
    QTest::mouseClick(time->page().time3, Qt::LeftButton);
    signatures::RecordSignaturePage* pad = sign(time->page().timeContainer3);
    ASSERT_TRUE(pad && editing());
    saveRefused(pad);
    // The entry is inserted before its signature is refused, or not at all; either way no new row
    // may remain.
    EXPECT_EQ(stored(entries), before);
    EXPECT_TRUE(time->adding()) << "the Add form stays";
    save();
    ASSERT_TRUE(Driver::waitFor([&] { return !editing() && d.idle(); }));
    // Save was pressed twice but one entry results: the refused attempt left nothing behind that
    // the second could double.
    EXPECT_EQ(stored(entries).toInt(), before.toInt() + 1);
    // The join matches the signature's id with the entry's number, so it fails if the drawing was
    // stored under some other number.
    EXPECT_EQ(stored(QStringLiteral("select s.signedby from Signature s join Time t on t.seq = s.id where s.type = "
                                    "'TIME' and t.servcardid = %1")
                         .arg(job)),
              QStringLiteral("Site Manager"));
}

// An item's page buttons stay under the finger on every page, those that hide the compact list (the
// checklist, the maintenance search) included: the next tap at the same spot presses the same button.
TEST_F(RecordTabs, ThePageButtonsOfAnOpenItemStayWhereTheyAreOnEveryPage) {
    logIn(true);
    openJob(true);
    // Writes each button's caption and position as one string, such as Details at 12,640, so a
    // mismatch names the button that moved. Positions are taken relative to the window, because a
    // button can keep its place in its parent while the parent moves.
    const auto placesOf = [this](const QList<QPushButton*>& buttons) {
        QStringList at;
        for (QPushButton* b : buttons) {
            const QPoint p = b->mapTo(&d.client().window(), QPoint(0, 0));
            at.append(QStringLiteral("%1 at %2,%3").arg(b->text()).arg(p.x()).arg(p.y()));
        }
        return at.join(QStringLiteral("; ")).toStdString();
    };
    // Notes the places once, on the page the record opens with, then presses each button in turn
    // and compares. All buttons are compared after each press, not just the pressed one.
    const auto pressEach = [&](const QList<QPushButton*>& buttons, widgets::Grid* compact, const char* screen) {
        // The compact list must be on screen at the start, or hiding it later could not shift
        // anything.
        ASSERT_TRUE(Driver::waitFor([&] { return compact->isVisible(); })) << screen;
        QCoreApplication::sendPostedEvents();
        const std::string first = placesOf(buttons);
        for (QPushButton* b : buttons) {
            // A button that is hidden or disabled cannot be pressed by a user, so it is passed
            // over.
            if (!b->isVisible() || !b->isEnabled())
                continue;
            QTest::mouseClick(b, Qt::LeftButton);
            // Pages that read data finish first, for at most 5 seconds; the outcome is not
            // checked, as the places are what matters.
            Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }, 5000);
            // Layout changes that are still queued take effect here, so the comparison sees where
            // the buttons end up.
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(placesOf(buttons), first) << screen << " on " << b->text().toStdString();
        }
    };

    jobrecord::EquipmentTab* equipment = openItem();
    pressEach(equipment->datafields->pageButtons, equipment->list->compactList(), "equipment");

    jobrecord::AssignmentsTab* assignments = d.shell().jobScreens().equipmentScreens().assignments;
    openTab(3);
    // The assignments get the same treatment as the item: list filled, spy set, first row opened
    // and its load seen before any page button is pressed.
    ASSERT_TRUE(Driver::waitFor([&] { return assignments->rows()->rowCount() > 0; }));
    QSignalSpy loaded(assignments, &jobrecord::AssignmentsTab::recordLoaded);
    assignments->AssDg->selectKey(assignments->rows()->keyAt(0));
    QTest::keyClick(assignments->AssDg->table(), Qt::Key_Return);
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    pressEach(assignments->pageButtons, assignments->list->compactList(), "assignments");
}
