/*
 * Drives a job's completion tabs against a demo server and checks both ends: what the widgets
 * show, and what the server's database and call log hold afterwards. The fixture logs in, opens
 * its own connection to the server's database file, chooses a job and opens it, so that results
 * can be compared with rows read past the client. A test scripts how a named server method
 * answers, starts a save on a screen, then waits on a signal or a condition, because answers
 * arrive through the event loop. The server, the session and the open job are shared by all steps
 * of a test, so later steps build on what earlier ones left.
 */
#include "../signatures/loggedin.h"
#include "completion/hratab.h"
#include "completion/jobcompletion.h"
#include "completion/paymentscreen.h"
#include "completion/paymenttab.h"
#include "completion/signaturetab.h"
#include "dbLayer/runner.h"
#include "editing/checks.h"
#include "remote/session.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "tabsfixture.h"
#include "widgets/datefield.h"
#include "widgets/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <string_view>

namespace completion {
namespace {

// A technician logged in at the demo server, with the completion tabs on one of their open jobs.
struct OnlineTabs : ::testing::Test {
    // Declared first and so destroyed last: the tabs are built on its session and the database
    // connection is opened on its server's file. For the same reason the runner comes after the
    // connection it works on.
    testsupport::LoggedIn li;
    std::unique_ptr<db::Connection> serverDb;
    std::unique_ptr<dbLayer::Runner> server;
    std::unique_ptr<fixture::Tabs> t;
    // SetUp fills in the job number alone. The stage stays at its default, so the key stands for
    // the job itself and not for one of its stages.
    records::JobKey job;

    // A failed ASSERT in here is a fatal failure, after which GoogleTest skips the test body. The
    // tests can therefore take the tabs, the job and a first invoice as given.
    void SetUp() override {
        ASSERT_TRUE(li.logIn());
        // Scripted failures make the client try again; with 10 ms between tries a whole series of
        // them ends well inside the 10 second waits.
        li.session.retryDelay = std::chrono::milliseconds(10);
        serverDb = std::make_unique<db::Connection>(li.server.databasePath());
        server = std::make_unique<dbLayer::Runner>(*serverDb);
        // The job must have a row in HRA, which the hazard assessment test needs. Taking the
        // lowest number keeps the choice the same from run to run. With no match min gives null,
        // which converts to 0 and is caught by the check below.
        job.job.value = server
                            ->getData1(QStringLiteral("select min(ServCardID) from ServCard s where EmployeeID = "
                                                      "'TECH1' and not Quote and exists (select 1 from HRA h where "
                                                      "h.servcardid = s.ServCardID)"))
                            .toLongLong();
        ASSERT_GT(job.job.value, 0);
        t = std::make_unique<fixture::Tabs>(li.session, nullptr, true);
        // The codes are read straight from the server's table and are in place before the job is
        // opened.
        t->session.codes.getCodeId(server->getData(QStringLiteral("select * from Code")));
        t->open(job);
        ASSERT_TRUE(waitForInvoice());
    }
    bool waitForInvoice() {
        // Both conditions are needed. An invoice already on show satisfies the first at once, so
        // after a save or a change of tab it is the busy mark that holds the wait until the new
        // figures are in. The result is false after 10 seconds.
        return QTest::qWaitFor([&] { return !t->invoice().isEmpty() && !t->tabBusy->isVisible(); }, 10000);
    }
    // Binds the open job's number to the one placeholder the statement is expected to have. The
    // value comes back as text in the database's own form, so an amount entered as 120.50 has to
    // be compared with "120.5" and a zero amount with "0.0".
    QString scalar(const QString& sql) { return server->getData1(sql, {job.job.value}); }
    // Another of the technician's open jobs.
    records::JobKey otherJob() {
        // The highest number is taken where SetUp takes the lowest, and the open job is excluded,
        // so the two can't coincide.
        const records::JobKey other{
            {scalar(QStringLiteral("select max(ServCardID) from ServCard where EmployeeID = 'TECH1' and not Quote and "
                                   "ServCardID <> ?"))
                 .toLongLong()},
            {},
            {}};
        // Not an ASSERT, because GoogleTest's fatal checks need a function returning void. On
        // failure the caller still receives a key, with job number 0.
        EXPECT_GT(other.job.value, 0);
        return other;
    }
};

TEST_F(OnlineTabs, ACashPaymentMakesItsRecordAndReceiptAndASecondSaveGoesOnFromWhereTheFirstStopped) {
    const double owingBefore = t->invoice().value(Invoice::Owing).mid(1).toDouble();
    t->openTab(0);
    PaymentTab& pay = t->tabs->paymentTab();
    const int cheque = pay.pTypeCmb->findText(QStringLiteral("Cheque"));
    // findText gives -1 for an entry that is missing. The bound of 0 also rules out the first
    // entry of the list.
    ASSERT_GT(cheque, 0);
    pay.pTypeCmb->setCurrentIndex(cheque);
    // Setting the index from code does not emit the activated signal that a user's choice does, so
    // the handler is called directly to bring up the cheque panel.
    t->tabs->payment().paymentTypeHandler();
    EXPECT_TRUE(pay.panels.value(QStringLiteral("chequeType"))->isVisible());
    pay.input(QStringLiteral("chequeType"), QStringLiteral("cheq"))->setText(QStringLiteral("000123"));
    QTest::keyClicks(pay.aPaid, QStringLiteral("25"));

    // The sequence cannot be read back once the payment is stored (its key, read before, was): the payment is
    // on the server, its receipt not yet.
    testsupport::DemoBehaviour fails;
    fails.status = 500;
    fails.times = 6;
    // Two behaviours are queued for the same method. The default one lets the first read through,
    // which is that of the payment's key, and the failing one then meets the reads after it. Its
    // count is limited so that the second save can get through.
    ASSERT_TRUE(li.server.script(QStringLiteral("Qor_Read"), testsupport::DemoBehaviour{}));
    ASSERT_TRUE(li.server.script(QStringLiteral("Qor_Read"), fails));
    // Made before the save starts, since a spy records only what is emitted after its
    // construction.
    QSignalSpy ended(&t->tabs->payment(), &editing::RecordScreen::saveEnded);
    t->tabs->payment().save();
    // The save has only been started here. Its calls are answered once the event loop runs, in the
    // wait that follows.
    EXPECT_TRUE(t->tabs->payment().busy());
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(ended.first().first().toBool());
    // A count of exactly 1 presumes that the chosen job starts without payments, as does the count
    // of 0 in the test of refused amounts.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Payment where servcardid = ?")), QStringLiteral("1"));
    // Only rows carrying a payseq count, since that column ties a receipt to its payment, as the
    // join further down shows.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from cash where servcardid = ? and payseq is not null")),
              QStringLiteral("0"));

    t->tabs->payment().save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->tabs->payment().saving(); }, 10000));
    // Still 1: a save that began again from the start would have stored a second payment.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Payment where servcardid = ?")), QStringLiteral("1"));
    // The inner join yields a row only if the receipt carries the stored payment's sequence. The
    // cheque number keeps its leading zeros because it is text, while the 25 typed reads back as
    // 25.0. The payment holds the type's name, Cheque, and the receipt its code, CHQ.
    EXPECT_EQ(scalar(QStringLiteral("select p.refno || '|' || p.paytype || '|' || c.paidamt || '|' || c.paytype from "
                                    "cash c join Payment p on p.payseq = c.payseq where c.servcardid = ?")),
              QStringLiteral("000123|Cheque|25.0|CHQ"));
    ASSERT_TRUE(waitForInvoice());
    // The amount owing has to fall by exactly what was paid: with $198.00 owing before, $173.00
    // would have to show now.
    EXPECT_EQ(t->invoice().value(Invoice::Owing), QStringLiteral("$") + core::amountText(owingBefore - 25));
}

TEST_F(OnlineTabs, TheInvoiceIsTheServersTotalAndTheEditPanelSavesToTheJob) {
    // Written past the client, so the tab can only show these figures by reading the job again.
    // They add up to 10 + 20 + 100 + 50 = 180; the tax at 10 percent is 18, and the total 198.
    ASSERT_TRUE(server->QOR_Insert_Query(
        QStringLiteral("update ServCard set Delivery = 10, ServiceFee = 20, QParts = 100, QLabour = 50, Taxrate = 10 "
                       "where ServCardID = ?"),
        {job.job.value}));
    t->openTab(2);
    ASSERT_TRUE(waitForInvoice());
    const QStringList shown = t->invoice();
    EXPECT_EQ(shown.value(Invoice::SubTotal), QStringLiteral("$180.00"));
    EXPECT_EQ(shown.value(Invoice::Tax), QStringLiteral("$18.00"));
    EXPECT_EQ(shown.value(Invoice::Total), QStringLiteral("$198.00"));

    CompleteTab& c = t->tabs->completeTab();
    // Opens the edit panel on the job's present figures; with 100 in QParts the box for quoted
    // parts has to come up ticked.
    t->tabs->complete().EditComGridHandler();
    EXPECT_TRUE(c.partCheck->isChecked());
    c.labour->click(); // cleared: the labour lines count again, and the panel is filled afresh
    ASSERT_TRUE(waitForInvoice());
    // Entered only after the wait, because the click on the labour box has the panel filled again
    // and that would overwrite an amount set earlier.
    c.partt->setText(QStringLiteral("120.50"));
    t->tabs->complete().save();
    // The write is seen on the server, so the test polls the database and does not rely on what
    // the panel shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return scalar(QStringLiteral("select QParts from ServCard where ServCardID = ?")) ==
                   QStringLiteral("120.5");
        },
        10000));
    // The labour quote of 50 was cleared by the click above, and that goes out with the same save
    // as the new parts amount.
    EXPECT_EQ(scalar(QStringLiteral("select QLabour from ServCard where ServCardID = ?")), QStringLiteral("0.0"));
    ASSERT_TRUE(waitForInvoice());
    EXPECT_FALSE(c.EdictGridC->isVisible());
}

// What the technician typed into an amount stays as typed; a Save of what is no number says so and
// sends nothing, and a number then goes through.
TEST_F(OnlineTabs, AmountsThatAreNoNumberAreRefusedAtSaveAndKeptAsTyped) {
    CompleteTab& c = t->tabs->completeTab();
    const QString partsBefore = scalar(QStringLiteral("select QParts from ServCard where ServCardID = ?"));
    const QString deliveryBefore = scalar(QStringLiteral("select Delivery from ServCard where ServCardID = ?"));
    PaymentTab& pay = t->tabs->paymentTab();
    // Ties an input to the screen whose save has to check it and to the index of the inner tab it
    // is on, so that one loop can cover fields of different screens.
    struct Field {
        const char* name;
        QLineEdit* edit;
        editing::RecordScreen* screen;
        int tab;
    };
    // Each field is tried with each text. A lenient reading could take 1.2 from "1.2.3", or 1.5 or
    // 15 from "1,5"; every one of them has to be refused whole.
    for (const Field& f : {Field{"quoted parts", c.partt, &t->tabs->complete(), 2},
                           Field{"delivery", c.delivery, &t->tabs->complete(), 2},
                           Field{"amount paid", pay.aPaid, &t->tabs->payment(), 0}})
        for (const char* typed : {"1.2.3", "7..5", "abc", "1,5"}) {
            t->openTab(f.tab);
            ASSERT_TRUE(waitForInvoice());
            // Both fields of this tab belong to the edit panel, which has to be opened again after
            // the tab was. The box is clicked only when it is not ticked, as a click on a ticked
            // one would clear it.
            if (f.tab == 2) {
                t->tabs->complete().EditComGridHandler();
                if (!c.partCheck->isChecked())
                    c.partCheck->click();
            }
            f.edit->clear();
            // Sent as key presses because QLineEdit applies a validator to typing but not to
            // setText. A filter that swallowed the second dot would turn "1.2.3" into 1.23, an
            // amount nobody meant, and the check below would show it.
            QTest::keyClicks(f.edit, QString::fromLatin1(typed));
            EXPECT_EQ(f.edit->text(), QString::fromLatin1(typed)) << f.name << ": a character was dropped";
            // Empties the log of calls made while the tab was opened, so that the check for an
            // empty log further down speaks of this save alone.
            ASSERT_TRUE(li.server.reset());
            QSignalSpy ended(f.screen, &editing::RecordScreen::saveEnded);
            f.screen->save();
            // There is no wait before this check: the refusal has to come within save() itself,
            // before the event loop runs. It is an ASSERT because the next line takes the first
            // entry, which must exist.
            ASSERT_EQ(ended.count(), 1) << f.name << " " << typed;
            EXPECT_FALSE(ended.first().first().toBool());
            EXPECT_EQ(t->message->text(), editing::invalidAmountText) << f.name << " " << typed;
            EXPECT_FALSE(t->tabBusy->isVisible());
            EXPECT_EQ(f.edit->text(), QString::fromLatin1(typed));
            EXPECT_TRUE(li.server.calls().isEmpty()) << f.name << " " << typed << " was sent";
            t->message->hide();
            f.edit->clear();
        }
    // After all the passes the stored amounts are compared with those read at the start, in case
    // something was written by a way the call log did not show.
    EXPECT_EQ(scalar(QStringLiteral("select QParts from ServCard where ServCardID = ?")), partsBefore);
    EXPECT_EQ(scalar(QStringLiteral("select Delivery from ServCard where ServCardID = ?")), deliveryBefore);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Payment where servcardid = ?")), QStringLiteral("0"));

    t->openTab(2);
    ASSERT_TRUE(waitForInvoice());
    t->tabs->complete().EditComGridHandler();
    c.delivery->clear();
    QTest::keyClicks(c.delivery, QStringLiteral("7.5"));
    t->tabs->complete().save();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return scalar(QStringLiteral("select Delivery from ServCard where ServCardID = ?")) ==
                   QStringLiteral("7.5");
        },
        10000));
}

// A signature Save that fails its call, loses its login or is cut off says so, leaves no busy mark, and
// keeps the strokes and the name; the next Save sends them again.
TEST_F(OnlineTabs, ASignatureSaveThatDoesNotGoThroughSaysSoAndKeepsTheDrawing) {
    t->openTab(1);
    SignatureTab& s = t->tabs->signatureTab();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->tabBusy->isVisible(); }, 10000));
    QWidget* pad = s.customer->pad();
    // The press, the moves and the release are sent to the pad itself, with positions in the pad's
    // own coordinates.
    QTest::mousePress(pad, Qt::LeftButton, {}, {30, 40});
    for (const QPoint& p : {QPoint(80, 70), QPoint(140, 50)})
        QTest::mouseMove(pad, p);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, {140, 50});
    QTest::keyClicks(s.customer->nameField(), QStringLiteral("Ann Customer"));
    // Counts all signatures of the job, whoever signed. The job may have some already, so the
    // number is compared with the one taken before the first save and not with zero.
    const auto stored = [&] {
        return scalar(QStringLiteral("select count(*) from signature where nkey = ? and type = 'SERVCARD'"));
    };
    const QString storedBefore = stored();
    testsupport::DemoBehaviour failed;
    failed.status = 500;
    testsupport::DemoBehaviour lostLogin;
    lostLogin.loseLogin = true;
    testsupport::DemoBehaviour cut;
    cut.drop = testsupport::DemoBehaviour::Drop::Before;
    int sent = 0;
    // The lost login has to come last: the passes before it need a working login, and a new one is
    // made only after the loop.
    for (const auto& [what, behaviour] :
         {std::pair{"failed call", failed}, std::pair{"cut connection", cut}, std::pair{"lost login", lostLogin}}) {
        ASSERT_TRUE(li.server.script(QStringLiteral("QOR_SIGNATURE"), behaviour));
        QSignalSpy ended(&t->tabs->signature(), &editing::RecordScreen::saveEnded);
        QSignalSpy loginLost(&li.session, &remote::Session::serverLoginLost);
        // The count of times the fixture was put into edit mode. Only its growth matters: after a
        // failed save the technician must be able to go on editing.
        const int edits = t->edits;
        t->tabs->signature().save();
        ASSERT_TRUE(ended.wait(10000)) << what;
        EXPECT_FALSE(ended.first().first().toBool()) << what;
        // The log runs on over the passes, so it has to read 1, 2 and 3. A failed signature call
        // is therefore not repeated by the client itself; it goes out again only with the next
        // save.
        EXPECT_EQ(li.server.calls(QStringLiteral("QOR_SIGNATURE")).size(), ++sent) << what;
        // A lost login is told by the session, which renews it; the tab tells nothing more.
        const bool lost = std::string_view(what) == "lost login";
        EXPECT_EQ(loginLost.size(), lost ? 1 : 0) << what;
        EXPECT_EQ(t->message->isVisible(), !lost) << what;
        if (!lost) {
            EXPECT_EQ(t->message->text(), remote::unableToConnectText) << what;
        }
        EXPECT_FALSE(t->tabBusy->isVisible()) << what;
        EXPECT_GT(t->edits, edits) << what << ": the edit did not come back";
        EXPECT_TRUE(s.customer->pad()->hasStrokes()) << what;
        EXPECT_EQ(s.customer->nameField()->text(), QStringLiteral("Ann Customer")) << what;
        t->message->hide();
    }
    // None of the three failed attempts may have left a row behind.
    EXPECT_EQ(stored(), storedBefore);
    // Logged in again, the next Save sends the same drawing and name.
    ASSERT_TRUE(li.logIn());
    QSignalSpy ended(&t->tabs->signature(), &editing::RecordScreen::saveEnded);
    t->tabs->signature().save();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_TRUE(ended.first().first().toBool());
    // Joining the names shows duplicates too: had the signature been stored twice, the result
    // would be "Ann Customer,Ann Customer".
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(signedby) from signature where nkey = ? and type = "
                                    "'SERVCARD' and signedby = 'Ann Customer'")),
              QStringLiteral("Ann Customer"));
}

TEST_F(OnlineTabs, AJobIsCompletedOnceAfterItsChecks) {
    // Puts the job into an uncompleted state whatever the demo data holds, since completing it is
    // what is tested.
    ASSERT_TRUE(server->QOR_Insert_Query(
        QStringLiteral("update ServCard set datecomp = null, StatusCode = 'OPEN' where ServCardID = ?"),
        {job.job.value}));
    t->session.config.signatureRequired_config = QStringLiteral("true");
    t->openTab(2);
    ASSERT_TRUE(waitForInvoice());
    t->tabs->completeTab().jComplete->click();
    ASSERT_TRUE(t->completeBox->isVisible());
    t->completeBox->okButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->message->isVisible(); }, 10000));
    EXPECT_EQ(t->message->text(), QStringLiteral("You cannot complete job without cumstomer signature"));
    // The check for a signature is made in the client, before anything is sent.
    EXPECT_TRUE(li.server.calls(QStringLiteral("JobComplete")).isEmpty());
    t->message->hide();

    // The customer signs; the configuration then asks to complete at once.
    t->session.config.JobCompleteOnSignature_config = QStringLiteral("true");
    t->openTab(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->tabBusy->isVisible(); }, 10000));
    SignatureTab& s = t->tabs->signatureTab();
    // One click on the pad is enough of a drawing for the save to go through.
    QTest::mouseClick(s.customer->pad(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClicks(s.customer->nameField(), QStringLiteral("Ann Customer"));
    QSignalSpy stored(&t->tabs->signature(), &SignatureScreen::signatureSaved);
    t->tabs->signature().save();
    ASSERT_TRUE(stored.wait(10000));
    // No further wait: the question has to be on show by the time signatureSaved has arrived.
    ASSERT_TRUE(t->completeBox->isVisible());
    t->completeBox->okButton()->click();
    t->completeBox->okButton()->click(); // a second Yes while the first is out does nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !li.server.calls(QStringLiteral("JobComplete")).isEmpty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return scalar(QStringLiteral("select StatusCode from ServCard where ServCardID = ?")) == u"COMPLETE"; },
        10000));
    // Gives a second call time to reach the server. Without the pause the count of 1 could hold
    // merely because the log was read too early.
    QTest::qWait(200);
    const auto calls = li.server.calls(QStringLiteral("JobComplete"));
    ASSERT_EQ(calls.size(), 1);
    // Month and day go out without a leading zero, 3-5, while the time keeps its zeros, 09:07:02.
    EXPECT_EQ(calls[0].value(QStringLiteral("cDateTime")), QStringLiteral("2024-3-5T09:07:02"));
    // Stage 0 stands for the job itself, as its key names no stage.
    EXPECT_EQ(calls[0].value(QStringLiteral("nStageSeq")), QStringLiteral("0"));

    // Opened again, the tab shows the stored signature.
    t->openTab(1);
    // A stored signature comes back as a picture, which the pad tells apart from strokes drawn on
    // it by hand.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.customer->pad()->showsPicture(); }, 10000));
    EXPECT_EQ(s.customer->nameField()->text(), QStringLiteral("Ann Customer"));
}

// The answer of a completion sent just before another record opened still counts: its message shows
// over the record now open, which stays out of edit mode, and with automatic synchronisation a completion
// that went through still ends in a synchronisation.
TEST_F(OnlineTabs, ACompletionAnsweredAfterAnotherRecordOpenedIsNotLost) {
    const records::JobKey other = otherJob();
    ASSERT_GT(other.job.value, 0);
    // An answer is a flag and a message with a comma between them. The first case is a refusal
    // with automatic synchronisation off, the second a success with it on, so a synchronisation is
    // expected from the second alone.
    const struct {
        const char* answer;
        const char* autoSync;
        bool synced;
    } cases[] = {{"false,The job has parts on order", "false", false}, {"true,Job completed", "true", true}};
    for (const auto& c : cases) {
        testsupport::DemoBehaviour slow;
        slow.answer = QString::fromLatin1(c.answer);
        // Keeps the answer back long enough for the other record to be opened while the completion
        // is still out.
        slow.delayMs = 300;
        ASSERT_TRUE(li.server.script(QStringLiteral("JobComplete"), slow));
        t->session.config.AutoSync_config = QString::fromLatin1(c.autoSync);
        // The pass before ended on the other record, so the job is opened afresh for each case.
        t->open(job);
        t->openTab(2);
        ASSERT_TRUE(waitForInvoice());
        QSignalSpy synced(t->tabs.get(), &CompletionTabs::syncWanted);
        const int edits = t->edits;
        t->tabs->completeTab().jComplete->click();
        t->completeBox->okButton()->click();
        t->switchTo(other);
        // Everything after the first comma: "true,Job completed" gives "Job completed".
        const QString message = QString::fromLatin1(c.answer).section(u',', 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->confirm->isVisible() && t->confirm->text() == message; }, 10000))
            << c.answer;
        // Equality with the count taken before the click: neither opening the other record nor the
        // late answer may start an edit.
        EXPECT_EQ(t->edits, edits) << "the record now open stays out of edit mode";
        EXPECT_EQ(!synced.isEmpty(), c.synced) << c.answer;
        t->confirm->hide();
    }
}

// A completion still out when the technician goes to another record and comes back is not sent again
// by a second Yes.
TEST_F(OnlineTabs, ACompletionOutIsNotSentAgainAfterAnotherRecordAndBack) {
    ASSERT_TRUE(server->QOR_Insert_Query(
        QStringLiteral("update ServCard set datecomp = null, StatusCode = 'OPEN' where ServCardID = ?"),
        {job.job.value}));
    const records::JobKey other = otherJob();
    testsupport::DemoBehaviour slow;
    // The way to the other record, the way back and the second Yes all have to fit into this half
    // second, or the first completion would no longer be out.
    slow.delayMs = 500;
    ASSERT_TRUE(li.server.script(QStringLiteral("JobComplete"), slow));
    t->openTab(2);
    ASSERT_TRUE(waitForInvoice());
    t->tabs->completeTab().jComplete->click();
    t->completeBox->okButton()->click();
    t->switchTo(other);
    t->switchTo(job);
    t->tabs->completeTab().jComplete->click();
    // The question is still put a second time; what must not happen is a second sending.
    ASSERT_TRUE(t->completeBox->isVisible());
    t->completeBox->okButton()->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return scalar(QStringLiteral("select StatusCode from ServCard where ServCardID = ?")) == u"COMPLETE"; },
        10000));
    // Longer than the scripted delay of 500 ms, so a second completion would have shown up in the
    // log by now.
    QTest::qWait(800);
    EXPECT_EQ(li.server.calls(QStringLiteral("JobComplete")).size(), 1);
}

// Where the invoice is hidden the status and the completion date are still read: storing the customer's
// signature asks to complete only a job not completed.
TEST_F(OnlineTabs, WithTheInvoiceHiddenTheCustomersSignatureAsksToCompleteOnlyAJobNotCompleted) {
    const records::JobKey other = otherJob();
    ASSERT_TRUE(server->QOR_Insert_Query(
        QStringLiteral("update ServCard set datecomp = '2024-03-01T10:00:00', StatusCode = 'COMPLETE' where "
                       "ServCardID = ?"),
        {job.job.value}));
    ASSERT_TRUE(server->QOR_Insert_Query(
        QStringLiteral("update ServCard set datecomp = null, StatusCode = 'OPEN' where ServCardID = ?"),
        {other.job.value}));
    // Two stages of a staged job, one of them completed: a stage keeps its own completion date.
    const core::Rows stages = server->getData(
        QStringLiteral("select ServCardID, StageSeq from Stages order by ServCardID, StageSeq limit 2"));
    ASSERT_EQ(stages.size(), 2);
    const auto stage = [](const core::Row& row) {
        return records::JobKey{{row.value(u"ServCardID").toLongLong()}, {row.value(u"StageSeq").toLongLong()}, {}};
    };
    // The first case has no else and so gives null to every other stage of the job. With stages 1
    // and 2, stage 1 becomes COMPLETE with a date, and stage 2 becomes OPEN without one. The
    // values are bound in the order stage, stage, job.
    ASSERT_TRUE(server->QOR_Insert_Query(
        QStringLiteral("update Stages set datecomp = case StageSeq when ? then '2024-03-01T10:00:00' end, Status = "
                       "case StageSeq when ? then 'COMPLETE' else 'OPEN' end where ServCardID = ?"),
        {stage(stages[0]).stage.value, stage(stages[0]).stage.value, stage(stages[0]).job.value}));
    t->session.config.HideInvoiceDetails_config = QStringLiteral("true");
    t->session.config.JobCompleteOnSignature_config = QStringLiteral("true");
    SignatureTab& s = t->tabs->signatureTab();
    // A job and a stage are each tried open and completed. The two stages share one job number, so
    // a status taken from the job and not from the stage would get one of them wrong.
    const struct {
        records::JobKey key;
        bool asks;
    } cases[] = {{other, true}, {job, false}, {stage(stages[1]), true}, {stage(stages[0]), false}};
    for (const auto& c : cases) {
        // Set up before the record is opened, since opening it is what loads the signatures: a
        // record opens on its Signature tab, as the next test asserts.
        QSignalSpy loaded(&t->tabs->signature(), &SignatureScreen::loaded);
        t->open(c.key);
        ASSERT_TRUE(loaded.wait(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t->tabBusy->isVisible(); }, 10000));
        QTest::mouseClick(s.customer->pad(), Qt::LeftButton, {}, QPoint(30, 30));
        QTest::keyClicks(s.customer->nameField(), QStringLiteral("Ann Customer"));
        QSignalSpy stored(&t->tabs->signature(), &SignatureScreen::signatureSaved);
        t->tabs->signature().save();
        ASSERT_TRUE(stored.wait(10000));
        EXPECT_EQ(t->completeBox->isVisible(), c.asks) << c.key.job.value;
        // Closed without completing, so that the next case starts with no question showing and the
        // log of completions stays empty.
        if (t->completeBox->isVisible())
            t->completeBox->cancelButton()->click();
    }
    EXPECT_TRUE(li.server.calls(QStringLiteral("JobComplete")).isEmpty());
}

// Once the stored signatures show, the invoice is read only for a job itself whose invoice is shown.
TEST_F(OnlineTabs, TheSignatureTabReadsTheInvoiceOnlyWhereItIsShown) {
    // Counts the logged queries whose SQL holds the given text. The comparison heeds upper and
    // lower case, so the fragments must be written as the client writes them. The log is never
    // emptied here, so callers compare with a count taken earlier.
    const auto asked = [&](const QString& part) {
        qsizetype n = 0;
        for (const auto& call : li.server.calls(QStringLiteral("QORQuery")))
            n += call.value(QStringLiteral("cSQL")).contains(part) ? 1 : 0;
        return n;
    };
    // One condition at a time is taken away: first the invoice is hidden, then a stage is opened
    // in place of the job, and in the last case both conditions hold and the invoice has to be
    // read.
    const struct {
        records::JobKey key;
        const char* hidden;
        bool read;
    } cases[] = {{job, "true", false}, {{job.job, {1}, {}}, "false", false}, {job, "false", true}};
    for (const auto& c : cases) {
        t->session.config.HideInvoiceDetails_config = QString::fromLatin1(c.hidden);
        const qsizetype signatures = asked(QStringLiteral("from signature where nkey"));
        const qsizetype invoices = asked(QStringLiteral("FROM ServCard j"));
        t->open(c.key);
        ASSERT_EQ(t->frame->innerTab(), QStringLiteral("Signature"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return asked(QStringLiteral("from signature where nkey")) > signatures && !t->tabBusy->isVisible(); },
            10000));
        // The busy mark may be gone for a moment between the signatures' answer and the invoice's
        // query. The pause lets such a query start, and the second wait lets it finish before the
        // log is read.
        QTest::qWait(200);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t->tabBusy->isVisible(); }, 10000));
        EXPECT_EQ(asked(QStringLiteral("FROM ServCard j")) > invoices, c.read) << c.hidden << c.key.stage.value;
    }
}

TEST_F(OnlineTabs, SignaturesThatCannotBeReadLeaveThePadsEmptyAndTheInvoiceUnread) {
    testsupport::DemoBehaviour fails;
    fails.status = 500;
    // The reads have to go on failing however often the client tries, until the session gives up.
    fails.times = -1;
    ASSERT_TRUE(li.server.script(QStringLiteral("QORQuery"), fails));
    // With neither signatures nor an invoice to wait for, the session's signal that it gave up
    // marks the end of the tries.
    QSignalSpy gaveUp(&li.session, &remote::Session::unableToConnect);
    const qsizetype before = li.server.calls(QStringLiteral("QORQuery")).size();
    t->openTab(1);
    ASSERT_TRUE(gaveUp.wait(10000));
    QTest::qWait(100);
    EXPECT_FALSE(t->tabBusy->isVisible());
    EXPECT_FALSE(t->tabs->signatureTab().customer->pad()->showsPicture());
    // Leaves out the queries SetUp caused, among which the invoice's own would be found.
    const auto sent = li.server.calls(QStringLiteral("QORQuery")).mid(before);
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(sent.isEmpty());
    for (const auto& call : sent)
        EXPECT_FALSE(call.value(QStringLiteral("cSQL")).contains(u"FROM ServCard j")) << "no invoice was asked for";
}

TEST_F(OnlineTabs, AHazardAssessmentIsOpenedAndSaved) {
    HraTab& h = t->tabs->hraTab();
    t->frame->ChangeTab(jobrecord::JobFrame::Job);
    t->frame->changeInnerTab(jobrecord::JobFrame::Job, 6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.rows->rows().isEmpty(); }, 10000));
    EXPECT_EQ(t->buttons, QStringLiteral("form")) << "assessments are neither added nor deleted on the device";
    const core::Row first = h.rows->rows().first();
    // Each row carries the control twice: Control on one line for the list, and controlText with
    // its line breaks for the form.
    EXPECT_FALSE(first.value(u"Control").contains(u'\n'));
    EXPECT_TRUE(first.value(u"controlText").contains(u'\n'));
    // The list shows each task, hazard and control whole: a column is as wide as its longest value.
    const QTableView* table = h.hraDG->table();
    for (int c = 0; c < table->model()->columnCount(); ++c)
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            const QModelIndex index = table->model()->index(r, c);
            EXPECT_GE(table->columnWidth(c), table->sizeHintForIndex(index).width())
                << index.data().toString().toStdString() << " is cut";
        }

    // A refused seek does not open the form: a save would write into another assessment.
    testsupport::DemoBehaviour refused;
    refused.answer = QStringLiteral("false,Record is locked");
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_Seek"), refused));
    // The signal is emitted by hand with the row's key, which takes the place of a click in the
    // list.
    Q_EMIT h.hraDG->rowOpened(first.value(u"Seq"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->confirm->isVisible(); }, 10000));
    EXPECT_FALSE(h.HRADetails->isVisible());
    t->confirm->hide();

    QSignalSpy opened(&t->tabs->hra(), &HraScreen::opened);
    // The same row as before: the refusal was scripted for one seek, so this one goes through and
    // the form opens.
    Q_EMIT h.hraDG->rowOpened(first.value(u"Seq"));
    ASSERT_TRUE(opened.wait(10000));
    EXPECT_TRUE(h.HRADetails->isVisible());
    EXPECT_EQ(h.Controltxt->toPlainText(), first.value(u"controlText"));
    EXPECT_TRUE(h.dateTxt->hasValidDate()) << qPrintable(h.dateTxt->text());
    t->shoot(QStringLiteral("hra-form"));
    h.check_hazard->click(); // free text instead of the pick list
    EXPECT_TRUE(h.Hazardtxt->isVisible());
    h.Hazardtxt->setText(QStringLiteral("Hot surfaces"));
    h.Taskstxt->setPlainText(QStringLiteral("Drain the loop\nRefill"));
    // A date typed in part is refused and nothing goes out.
    const QString shown = h.dateTxt->text();
    const qsizetype writes = li.server.calls(QStringLiteral("XMLS_UpdFields")).size();
    h.dateTxt->setText(QStringLiteral("12-05"));
    t->tabs->hra().save();
    // Read straight after save(): the date is checked in the client and refused without waiting
    // for an answer.
    EXPECT_EQ(t->confirm->text(), u"Please enter valid date");
    EXPECT_EQ(li.server.calls(QStringLiteral("XMLS_UpdFields")).size(), writes);
    t->confirm->hide();
    h.dateTxt->setText(shown);
    // So is an order number that is no number; what was typed stays in the field.
    const QString order = h.Seqtxt->text();
    for (const char* typed : {"1,5", "1.2.3", "2a"}) {
        h.Seqtxt->clear();
        QTest::keyClicks(h.Seqtxt, QString::fromLatin1(typed));
        EXPECT_EQ(h.Seqtxt->text(), QString::fromLatin1(typed)) << "a character was dropped";
        t->tabs->hra().save();
        EXPECT_EQ(t->message->text(), editing::invalidAmountText) << typed;
        EXPECT_EQ(li.server.calls(QStringLiteral("XMLS_UpdFields")).size(), writes) << typed << " was sent";
        t->message->hide();
    }
    h.Seqtxt->setText(order);
    // With the date and the order number back as they were, this save has only the new hazard and
    // tasks to change.
    t->tabs->hra().save();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server->getData1(QStringLiteral("select hazard from HRA where seq = ?"), {first.value(u"Seq")}) ==
                   u"Hot surfaces";
        },
        10000));
    EXPECT_EQ(server->getData1(QStringLiteral("select task from HRA where seq = ?"), {first.value(u"Seq")}),
              QStringLiteral("Drain the loop\nRefill"));
    // The date went from the row into the form's text and back again; it has to come out
    // unchanged, even after the refused entry.
    EXPECT_EQ(server->getData1(QStringLiteral("select date from HRA where seq = ?"), {first.value(u"Seq")}),
              first.value(u"date"));
}

} // namespace
} // namespace completion
