/*
 * Drives the payment, signature, completion and documents tabs over a local database, the way a
 * user without a connection would. The fixture stores job 7 first and then makes the tabs and
 * opens the job in them. A test types or clicks in the widgets, calls save() on a screen and reads
 * the outcome back with SQL, from the saveEnded signal and from the message and question boxes.
 * Those boxes are shared by all the screens, so a test that goes on after one has appeared answers
 * or hides it first. Database failures are produced by an injector that picks statements by their
 * text.
 */
#include "../signatures/loggedin.h"
#include "completion/documentsscreen.h"
#include "completion/documentstab.h"
#include "completion/jobcompletion.h"
#include "completion/paymentscreen.h"
#include "completion/paymenttab.h"
#include "completion/signaturetab.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "tabsfixture.h"
#include "widgets/grid.h"
#include "widgets/linelabel.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace completion {
namespace {

// Job number first, then the stage; an empty stage means the job itself.
const records::JobKey job{{7}, {}, {}};

// Job 7 on the device: service fee 20, delivery 10 at 10 %; a part line of 100 and a time line of 50 at
// 10 %, a deleted time line that must not count, and a payment of 50 taken on the device.
struct OfflineTabs : ::testing::Test {
    // The order of the members matters: each is built from those above it and destroyed before
    // them, so the tabs go before the database, its clock and the session they use.
    QNetworkAccessManager network;
    remote::Session remote{network};
    // Time stands still at 09:07:02 on 5 March 2024, so a completion stamp can be compared as an
    // exact text.
    core::ManualClock dbClock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))};
    testsupport::LocalDb local{dbClock};
    std::unique_ptr<fixture::Tabs> t;

    void SetUp() override {
        ASSERT_TRUE(local.db);
        SqlliteMgr& db = *local.db;
        ASSERT_TRUE(db.QOR_Insert_Query(
            QStringLiteral("insert into ServCard(ServCardID, CustomerID, StatusCode, ServiceFee, Delivery, Taxrate, "
                           "paidamt, paytype, Workperf) values (7, 'ACME', 'OPEN', '20', '10', '10', '0', 'CHQ', "
                           "'Replaced the pump')")));
        ASSERT_TRUE(db.QOR_Insert_Query(QStringLiteral("insert into SevDetl(Seq, Servcardid, Productid, total, "
                                                       "Taxrate, Quote) values (1, 7, 'P1', '100', '10', 'false')")));
        // If the second entry counted, labour would be 450 and the hours 9.50 instead of 50 and
        // 1.50.
        ASSERT_TRUE(db.QOR_Insert_Query(
            QStringLiteral("insert into Time(Seq, Servcardid, Total, Taxrate, Bill) values (1, 7, '50', '10', '1.5'), "
                           "(2, 7, '400', '10', '8')")));
        // Deleting on the device only marks the row, so whatever reads time entries has to leave
        // marked ones out.
        ASSERT_TRUE(db.QOR_Insert_Query(QStringLiteral("update Time set userAction = 'delete' where Seq = 2")));
        ASSERT_TRUE(db.QOR_Insert_Query(QStringLiteral("insert into Payment(servcardid, amount) values (7, 50)")));
        // The last argument is whether the login is online; the rows above have to be stored
        // before the job is opened from them.
        t = std::make_unique<fixture::Tabs>(remote, local.db.get(), false);
        t->session.codes.getCodeId({});
        t->open(job, db.getData(QStringLiteral("select * from ServCard where ServCardID = 7")));
    }
    // Reads the stored status, not the label on the tab, so a test sees whether completing really
    // wrote it.
    QString status() {
        return local.db->getData1(QStringLiteral("select StatusCode from ServCard where ServCardID = 7"));
    }
};

TEST_F(OfflineTabs, TheInvoiceAddsUpAndAPaymentLowersWhatIsOwing) {
    // The inner tabs go by number: 0 is payment, 1 signature and 2 completion.
    t->openTab(2);
    // Tax is 10 on the part, 5 on the labour and 3 on fee and delivery. 180 + 18 less the 50
    // already taken leaves 148; the 50 comes from the Payment row, as the job's own paidamt is 0.
    EXPECT_EQ(t->invoice().join(u' '),
              QStringLiteral("$100.00 1.50 $50.00 $20.00 $10.00 $180.00 $18.00 $198.00 $50.00 $148.00"));
    t->shoot(QStringLiteral("complete-offline"));

    t->openTab(0);
    PaymentTab& pay = t->tabs->paymentTab();
    EXPECT_EQ(pay.owning->text(), QStringLiteral("$148.00"));
    QTest::keyClicks(pay.aPaid, QStringLiteral("48.1"));
    // 148.00 - 48.10. Once an amount is typed the text has a space after the sign, which it lacks
    // before.
    EXPECT_EQ(pay.outStanding->text(), QStringLiteral("$ 99.90"));
    EXPECT_GT(t->edits, 0);
    // The spy has to exist before save(), because the signal may already have been sent when
    // save() returns.
    QSignalSpy ended(&t->tabs->payment(), &editing::RecordScreen::saveEnded);
    t->tabs->payment().save();
    ASSERT_EQ(ended.count(), 1);
    EXPECT_TRUE(ended.first().first().toBool());
    // The earlier 50 and the new 48.1 are separate rows; the payment is added, and the first one
    // is not overwritten.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select total(amount) from Payment where servcardid = 7")),
              QStringLiteral("98.1"));
    // Back on the completion tabs the invoice counts the new payment.
    EXPECT_EQ(t->invoice().value(Invoice::Owing), QStringLiteral("$99.90"));
}

TEST_F(OfflineTabs, WhatRemainsIsWorkedOutFromTheAmountOwingAsShown) {
    // 198 - 50.009 is 147.991, shown as 147.99. Taking 0.001 from the amount shown gives 147.989,
    // cut to 147.98; taking it from the exact amount would leave 147.99.
    ASSERT_TRUE(local.db->QOR_Insert_Query(QStringLiteral("update Payment set amount = 50.009")));
    t->openTab(2);
    t->openTab(0);
    PaymentTab& pay = t->tabs->paymentTab();
    EXPECT_EQ(pay.owning->text(), QStringLiteral("$147.99"));
    QTest::keyClicks(pay.aPaid, QStringLiteral("0.001"));
    EXPECT_EQ(pay.outStanding->text(), QStringLiteral("$ 147.98"));
}

TEST_F(OfflineTabs, TabsMadeDuringAnOnlineLoginReadTheDeviceAfterAnOfflineOne) {
    // An expired online login followed by an offline one of the same user keeps the screens made.
    t = std::make_unique<fixture::Tabs>(remote, local.db.get(), true);
    // The tabs were made as for an online login and only now does the session turn to the device.
    // The same figures as in the offline test show that the source is chosen when the data is
    // read, not when the screens are made.
    t->session.deploymentType = QStringLiteral("Device");
    t->session.codes.getCodeId({});
    t->open(job, local.db->getData(QStringLiteral("select * from ServCard where ServCardID = 7")));
    t->openTab(2);
    EXPECT_EQ(t->invoice().join(u' '),
              QStringLiteral("$100.00 1.50 $50.00 $20.00 $10.00 $180.00 $18.00 $198.00 $50.00 $148.00"));
}

// The tabs are made once for the run; the right to edit jobs and the device are those of the login of
// the moment, and the tab's own Delete deletes the document its question named.
TEST_F(OfflineTabs, TheDocumentsTabFollowsTheLoginOfTheMomentAndItsDeleteDeletes) {
    // The content is base64 for the two bytes "hi", in keeping with the listed size.
    records::JobDocument document;
    document.seq = 31;
    document.job = job.job;
    document.content = QStringLiteral("aGk=");
    document.fileName = QStringLiteral("notes.txt");
    document.size = QStringLiteral("2");
    ASSERT_TRUE(local.db->documents().insertDocument(document).ok());
    DocumentsScreen& screen = t->tabs->documents();
    DocumentsTab& tab = t->tabs->documentsTab();
    const struct {
        const char* checkEditJob;
        const char* device;
        bool refused;
        bool desktop;
    } cases[] = {{"false", "W", true, true}, {"true", "i", false, false}};
    // The order of the cases counts: the refused pass leaves the document in place for the second,
    // whose question is still open when the loop ends and is answered below it.
    for (const auto& c : cases) {
        t->session.config.CheckEditJob = QString::fromLatin1(c.checkEditJob);
        t->session.DeviceID = QString::fromLatin1(c.device);
        // Opened again on each pass with the same screen object, after the session has changed, so
        // that a right or device remembered from the first pass would show.
        screen.open();
        ASSERT_TRUE(tab.documentGD->selectKey(QStringLiteral("31")));
        EXPECT_EQ(!tab.download_doc->isHidden(), c.desktop) << c.device;
        // A message left from the pass before would look like a refusal in this one.
        t->message->hide();
        tab.delete_doc->click();
        EXPECT_EQ(t->message->isVisible() && t->message->text() == noPermissionText, c.refused) << c.checkEditJob;
        EXPECT_EQ(t->confirm->isVisible() && t->confirm->text() == frame::ConfirmDispatch::deleteQuestion, !c.refused);
    }
    t->confirm->okButton()->click();
    // The document has to go from both places: the table on the device and the list on the tab.
    EXPECT_TRUE(local.db->documents().DocListing(job.job).isEmpty());
    EXPECT_TRUE(tab.documentRows->rows().isEmpty());
}

TEST_F(OfflineTabs, APaymentTheDatabaseRefusesKeepsWhatWasTypedAndWritesNothing) {
    t->openTab(0);
    PaymentTab& pay = t->tabs->paymentTab();
    QTest::keyClicks(pay.aPaid, QStringLiteral("20"));
    // Makes every statement that names Payment fail, from here until the injector is taken out.
    local.db->connection().setFailureInjector([](const QString& sql) { return sql.contains(u"Payment"); });
    QSignalSpy ended(&t->tabs->payment(), &editing::RecordScreen::saveEnded);
    t->tabs->payment().save();
    // Taken out before the checks, since the count below names Payment too and would fail with the
    // rest.
    local.db->connection().setFailureInjector({});
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_TRUE(t->message->text().startsWith(QStringLiteral("An error has occured\n"))) << "the database's words";
    // Longer than the heading alone, so the reason given by the database follows it.
    EXPECT_GT(t->message->text().size(), QStringLiteral("An error has occured\n").size());
    EXPECT_EQ(pay.aPaid->text(), QStringLiteral("20"));
    // The one row is the payment stored by SetUp.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from Payment")), QStringLiteral("1"));
}

// On the device as on the server, an amount that is no number is kept as typed and refused at Save.
TEST_F(OfflineTabs, AmountsThatAreNoNumberAreRefusedAndNothingIsStored) {
    // Includes userAction, so that a Save which changed no amount but marked the job as altered
    // would be noticed as well.
    const auto servCard = [&] {
        return local.db
            ->getData(QStringLiteral("select QParts, QLabour, ServiceFee, Delivery, userAction from "
                                     "ServCard"))
            .value(0)
            .values()
            .join(u',');
    };
    const QString before = servCard();
    CompleteTab& c = t->tabs->completeTab();
    PaymentTab& pay = t->tabs->paymentTab();
    // Each text is tried on the completion tab and on the payment tab, which makes eight refused
    // Saves with one comparison of the job at the end.
    for (const char* typed : {"1.2.3", "7..5", "abc", "1,5"}) {
        for (const int tab : {2, 0}) {
            t->openTab(tab);
            if (tab == 2) {
                // The quoted parts field takes input only while its box is ticked. The box is
                // clicked only when it is clear, because a second click would untick it and
                // disable the field.
                t->tabs->complete().EditComGridHandler();
                if (!c.partCheck->isChecked())
                    c.partCheck->click();
            }
            // "7..5" goes into the delivery field and the other texts into quoted parts, so the
            // check is seen on more than one field of the panel.
            QLineEdit* edit =
                tab == 2 ? (QStringView(u"7..5") == QString::fromLatin1(typed) ? c.delivery : c.partt) : pay.aPaid;
            // The two screens are different classes, and the conditional needs one common type;
            // the cast supplies the base class.
            editing::RecordScreen& screen =
                tab == 2 ? static_cast<editing::RecordScreen&>(t->tabs->complete()) : t->tabs->payment();
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(typed));
            QSignalSpy ended(&screen, &editing::RecordScreen::saveEnded);
            screen.save();
            ASSERT_EQ(ended.count(), 1) << typed;
            EXPECT_FALSE(ended.first().first().toBool()) << typed;
            EXPECT_EQ(t->message->text(), editing::invalidAmountText) << typed;
            // The text stays as typed, so the user can correct it.
            EXPECT_EQ(edit->text(), QString::fromLatin1(typed));
            t->message->hide();
            edit->clear();
        }
    }
    EXPECT_EQ(servCard(), before);
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from Payment")), QStringLiteral("1"));
}

// The device refusing one of two signatures undoes the Save whole: neither is stored, both stay drawn.
TEST_F(OfflineTabs, ASignatureTheDatabaseRefusesUndoesTheWholeSave) {
    t->openTab(1);
    SignatureTab& s = t->tabs->signatureTab();
    for (signatures::SignaturePanel* panel : {s.customer, s.employee}) {
        // Press, move and release make one stroke, enough for the pad to count as drawn on.
        QTest::mousePress(panel->pad(), Qt::LeftButton, {}, {30, 40});
        QTest::mouseMove(panel->pad(), {80, 70});
        QTest::mouseRelease(panel->pad(), Qt::LeftButton, {}, {80, 70});
        panel->nameField()->clear();
        QTest::keyClicks(panel->nameField(), QStringLiteral("Ann Customer"));
    }
    // The customer's signature is written (its update, then its insert); the employee's first write fails.
    auto writes = std::make_shared<int>(0);
    // Only statements naming Signature are counted, and the third one fails. The counter sits
    // behind a shared pointer, so that copies of the injector go on with the same count.
    local.db->connection().setFailureInjector(
        [writes](const QString& sql) { return sql.contains(u"Signature") && ++*writes == 3; });
    QSignalSpy ended(&t->tabs->signature(), &editing::RecordScreen::saveEnded);
    const int edits = t->edits;
    t->tabs->signature().save();
    // Without this the count below would go through the injector as well.
    local.db->connection().setFailureInjector({});
    ASSERT_EQ(ended.count(), 1);
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_TRUE(t->message->text().startsWith(QStringLiteral("An error has occured\n")))
        << t->message->text().toStdString();
    // The count of edits grows again after the failed Save, so what was drawn still counts as
    // unsaved work.
    EXPECT_GT(t->edits, edits);
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from Signature where id = 7")), QStringLiteral("0"))
        << "the customer's signature of a Save undone stayed";
    for (signatures::SignaturePanel* panel : {s.customer, s.employee}) {
        EXPECT_TRUE(panel->pad()->hasStrokes());
        EXPECT_EQ(panel->nameField()->text(), QStringLiteral("Ann Customer"));
    }
    // Both boxes are put away so that the second Save starts as the first did.
    t->message->hide();
    t->completeBox->hide();

    // Saved again without drawing or typing anything, and both signatures arrive: what the panels
    // kept after the failure is enough for a full Save.
    t->tabs->signature().save();
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from Signature where id = 7")), QStringLiteral("2"));
}

TEST_F(OfflineTabs, TheEditPanelWritesTheQuotedAmountsAndPreviewsAtTenPercent) {
    t->openTab(2);
    CompleteTab& c = t->tabs->completeTab();
    t->tabs->complete().EditComGridHandler();
    // A quoted amount is locked until its box is ticked; the tick also brings up the quoted label.
    EXPECT_FALSE(c.partt->isEnabled());
    c.partCheck->click();
    EXPECT_TRUE(c.partt->isEnabled());
    EXPECT_TRUE(c.quoted->isVisible());
    // With the other amounts emptied the preview rests on the parts alone: 100, 10 of tax, 110 in
    // all, and 60 owing after the 50 already paid.
    for (QLineEdit* e : {c.labourt, c.service, c.delivery})
        e->clear();
    QTest::keyClicks(c.partt, QStringLiteral("100"));
    EXPECT_EQ(c.gst->text(), QStringLiteral("$10.00"));
    EXPECT_EQ(c.totaljob->text(), QStringLiteral("$110.00"));
    EXPECT_EQ(c.amtowning->text(), QStringLiteral("$60.00"));
    t->shoot(QStringLiteral("complete-edit"));
    t->tabs->complete().save();
    // The previewed tax is not stored: TaxAmt is written as 0. Quoted labour, whose box was not
    // ticked, is stored as 0, while the emptied fee and delivery stay empty, and the row is marked
    // as updated.
    const core::Rows rows = local.db->getData(
        QStringLiteral("select QParts, QLabour, ServiceFee, Delivery, TaxAmt, MinCharge, userAction from ServCard"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].values().join(u','), QStringLiteral("100,0,,,0,false,update"));
    EXPECT_FALSE(c.EdictGridC->isVisible());
}

// The minimum charge shows as the job holds it, so that saving the panel keeps it.
TEST_F(OfflineTabs, TheEditPanelKeepsEachJobsMinimumCharge) {
    // The update has no condition and so has to run before job 8 is added, which must keep its own
    // 'false'.
    ASSERT_TRUE(local.db->QOR_Insert_Query(QStringLiteral("update ServCard set MinCharge = 'true'")));
    ASSERT_TRUE(local.db->QOR_Insert_Query(
        QStringLiteral("insert into ServCard(ServCardID, StatusCode, MinCharge) values (8, 'OPEN', 'false')")));
    const auto minCharge = [&](int id) {
        return local.db->getData1(QStringLiteral("select MinCharge from ServCard where ServCardID = ?"), {id});
    };
    CompleteTab& c = t->tabs->completeTab();
    t->open(job, local.db->getData(QStringLiteral("select * from ServCard where ServCardID = 7")));
    t->openTab(2);
    t->tabs->complete().EditComGridHandler();
    EXPECT_TRUE(c.mcharge->isChecked());
    t->tabs->complete().save();
    EXPECT_EQ(minCharge(7), QStringLiteral("true"));

    // The panel's widgets are the ones job 7 used, with the box still ticked; opening job 8 has to
    // set it anew.
    t->open({{8}, {}, {}}, local.db->getData(QStringLiteral("select * from ServCard where ServCardID = 8")));
    t->openTab(2);
    t->tabs->complete().EditComGridHandler();
    EXPECT_FALSE(c.mcharge->isChecked()) << "not the box as the last job left it";
    t->tabs->complete().save();
    EXPECT_EQ(minCharge(8), QStringLiteral("false"));
    // Saving job 8 must not reach back to the job shown before it.
    EXPECT_EQ(minCharge(7), QStringLiteral("true"));
}

// What was typed or drawn for one job is never saved under another: another record, or Cancel, reloads the tab.
TEST_F(OfflineTabs, APaymentBegunOnOneJobIsNotSavedUnderAnother) {
    ASSERT_TRUE(local.db->QOR_Insert_Query(
        QStringLiteral("insert into ServCard(ServCardID, CustomerID, StatusCode) values (8, 'BOLT', 'OPEN')")));
    t->openTab(0);
    PaymentTab& pay = t->tabs->paymentTab();
    ASSERT_EQ(pay.owning->text(), QStringLiteral("$148.00"));
    QTest::keyClicks(pay.aPaid, QStringLiteral("20"));
    pay.textArea->setPlainText(QStringLiteral("Paid at the door"));

    // Cancel loads the tab again for the same job: the typed amount and the note go, and what
    // remains equals the whole amount owing.
    t->tabs->payment().cancel();
    EXPECT_TRUE(pay.aPaid->text().isEmpty());
    EXPECT_TRUE(pay.textArea->toPlainText().isEmpty());
    EXPECT_EQ(pay.outStanding->text(), QStringLiteral("$148.00"));

    // Typed a second time, so that this time it is the change of job, and not Cancel, that has to
    // clear it.
    QTest::keyClicks(pay.aPaid, QStringLiteral("20"));
    pay.textArea->setPlainText(QStringLiteral("Paid at the door"));
    t->switchTo({{8}, {}, {}}, local.db->getData(QStringLiteral("select * from ServCard where ServCardID = 8")));
    // Job 8 has no lines, fees or payments, so nothing of job 7's 148.00 may be left here.
    EXPECT_EQ(pay.owning->text(), QStringLiteral("$0.00")) << "job 8's own amount owing";
    EXPECT_TRUE(pay.aPaid->text().isEmpty());
    // A Save with the amount left empty still writes a payment, of 0, which shows the job and
    // customer the screen now works for.
    t->tabs->payment().save();
    const core::Rows rows = local.db->getData(
        QStringLiteral("select servcardid, customerid, amount, details from Payment order by servcardid"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].values().join(u','), QStringLiteral("7,,50,")) << "job 7 has only its earlier payment";
    EXPECT_EQ(rows[1].values().join(u','), QStringLiteral("8,BOLT,0,"));
}

TEST_F(OfflineTabs, ASignatureDrawnForOneJobIsNotStoredUnderAnother) {
    ASSERT_TRUE(
        local.db->QOR_Insert_Query(QStringLiteral("insert into ServCard(ServCardID, StatusCode) values (8, 'OPEN')")));
    SignatureTab& s = t->tabs->signatureTab();
    const auto sign = [&] {
        // A single click is enough to count as a signature, as the later tests that do store one
        // rely on.
        QTest::mouseClick(s.customer->pad(), Qt::LeftButton, {}, QPoint(40, 40));
        QTest::keyClicks(s.customer->nameField(), QStringLiteral("Ann Customer"));
    };
    // A signature is found by the record's number together with a type; SERVCARD is the customer's
    // and SERVCARDE the employee's.
    const auto stored = [&](qint64 id) { return local.db->signatures().loadSignature(id, QStringLiteral("SERVCARD")); };

    sign();
    t->tabs->signature().cancel();
    EXPECT_TRUE(s.customer->nameField()->text().isEmpty());
    // If Cancel had left the stroke on the pad, this Save would store it or ask for the missing
    // name.
    t->tabs->signature().save();
    EXPECT_TRUE(stored(7).isEmpty());

    sign();
    t->switchTo({{8}, {}, {}}, local.db->getData(QStringLiteral("select * from ServCard where ServCardID = 8")));
    EXPECT_TRUE(s.customer->nameField()->text().isEmpty());
    t->tabs->signature().save();
    // Both jobs are checked: the signature might wrongly go to the job it was drawn for or to the
    // one now shown.
    EXPECT_TRUE(stored(7).isEmpty());
    EXPECT_TRUE(stored(8).isEmpty());
    // An empty pad is nothing to save, not an error, so the user is told nothing.
    EXPECT_FALSE(t->message->isVisible());
}

TEST_F(OfflineTabs, ClearingAQuotedBoxCountsTheLinesAgainWithoutAddingTheTaxTwice) {
    // Set after SetUp has opened the job, yet the invoice shows it: opening the completion tab
    // reads the job again.
    ASSERT_TRUE(local.db->QOR_Insert_Query(QStringLiteral("update ServCard set QParts = '250'")));
    t->openTab(2);
    EXPECT_EQ(t->invoice().value(Invoice::Parts), QStringLiteral("$250.00"));
    // 25 on the quoted 250, 5 on the labour and 3 on fee and delivery.
    EXPECT_EQ(t->invoice().value(Invoice::Tax), QStringLiteral("$33.00"));
    t->tabs->complete().EditComGridHandler();
    CompleteTab& c = t->tabs->completeTab();
    ASSERT_TRUE(c.partCheck->isChecked());
    // Unticking counts the part lines again at once, without a Save: parts fall to 100 and their
    // tax from 25 to 10, so the tax is 18. The field then shows the total of the lines.
    c.partCheck->click();
    EXPECT_EQ(c.parts->text(), QStringLiteral("Parts total"));
    EXPECT_EQ(t->invoice().value(Invoice::Parts), QStringLiteral("$100.00"));
    EXPECT_EQ(t->invoice().value(Invoice::Tax), QStringLiteral("$18.00"));
    EXPECT_EQ(c.partt->text(), QStringLiteral("100.00"));
}

TEST_F(OfflineTabs, CompletingAsksOnceAndMarksTheJob) {
    // With this setting an equipment item without a checklist stops completion before the question
    // is even asked.
    t->session.config.ccfeo = QStringLiteral("true");
    ASSERT_TRUE(local.db->QOR_Insert_Query(
        QStringLiteral("insert into SevItems(Seq, ServCardID, Productid) values (3, 7, 'PUMP')")));
    t->openTab(2);
    t->tabs->completeTab().jComplete->click();
    EXPECT_EQ(t->message->text(), QStringLiteral("Please add checklist to all equipments"));
    EXPECT_FALSE(t->completeBox->isVisible());
    t->message->hide(); // read and put away

    t->session.config.ccfeo.clear();
    // This condition is tested only after the Yes, so the question appears first and the refusal
    // follows.
    t->session.config.signatureRequired_config = QStringLiteral("True");
    t->tabs->completeTab().jComplete->click();
    ASSERT_TRUE(t->completeBox->isVisible());
    EXPECT_EQ(t->completeBox->text(), completeQuestion);
    EXPECT_EQ(t->completeBox->okButton()->text(), QStringLiteral("Yes"));
    t->completeBox->okButton()->click();
    EXPECT_EQ(t->message->text(), QStringLiteral("You cannot complete job without cumstomer signature"));
    EXPECT_EQ(status(), QStringLiteral("OPEN"));

    // Stored straight in the database, so completion has to look there and not at what is drawn on
    // the tab.
    ASSERT_TRUE(local.db->signatures().saveSignature(7, QStringLiteral("SERVCARD"), QStringLiteral("abc"),
                                                     QStringLiteral("Ann")));
    t->tabs->completeTab().jComplete->click();
    t->completeBox->okButton()->click();
    EXPECT_EQ(status(), QStringLiteral("COMPLETE"));
    // The stamp comes from the fixture's clock. Month and day have no leading nought, while the
    // time has two digits for each part.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select datecomp from ServCard")), QStringLiteral("2024-3-5T09:07:02"));
    EXPECT_EQ(t->tabs->completeTab().jStatus->line(), QStringLiteral("COMPLETE"));
    // The box is shared with other questions, so the "Yes" set for this one has to be turned back
    // afterwards.
    EXPECT_EQ(t->completeBox->okButton()->text(), QStringLiteral("Ok"));
}

TEST_F(OfflineTabs, UnansweredQuestionsWarnAndASecondYesCompletesWithoutCounting) {
    t->session.config.CheckListWarning_config = QStringLiteral("true");
    ASSERT_TRUE(local.db->QOR_Insert_Query(QStringLiteral("insert into Questions(seq) values (5)")));
    // The empty ChkResult is what makes the question count as unanswered.
    ASSERT_TRUE(local.db->QOR_Insert_Query(
        QStringLiteral("insert into SevChkList(seq, CheckSeq, servcardid, ChkResult) values (1, 5, 7, '')")));
    t->openTab(2);
    t->tabs->completion().jobCompleteHandler();
    // The first Yes does not complete the job; the same box opens again with the warning, and only
    // the Yes to that writes the status.
    t->completeBox->okButton()->click();
    ASSERT_TRUE(t->completeBox->isVisible());
    EXPECT_EQ(t->completeBox->text(), unansweredQuestion);
    EXPECT_EQ(status(), QStringLiteral("OPEN"));
    t->completeBox->okButton()->click();
    EXPECT_EQ(status(), QStringLiteral("COMPLETE"));

    // Now an answer is required, and this outranks the warning, which is still switched on: the
    // Yes ends in a refusal, with no second question.
    t->session.config.Chk_Answ_Requ = QStringLiteral("true");
    ASSERT_TRUE(local.db->QOR_Insert_Query(QStringLiteral("update ServCard set StatusCode = 'OPEN'")));
    t->tabs->completion().jobCompleteHandler();
    t->completeBox->okButton()->click();
    EXPECT_EQ(t->message->text(), QStringLiteral("Please Answer all checklist questions."));
    EXPECT_EQ(status(), QStringLiteral("OPEN"));
}

TEST_F(OfflineTabs, SignaturesAreStoredAndShownAgain) {
    t->session.config.JobCompleteOnSignature_config = QStringLiteral("true");
    SignatureTab& s = t->tabs->signatureTab();
    EXPECT_TRUE(s.customer->isVisible());
    EXPECT_TRUE(s.customer->nameField()->text().isEmpty());
    EXPECT_TRUE(s.employee->nameField()->text().isEmpty());
    // Drawn and cleared: nothing to store.
    QTest::mouseClick(s.customer->pad(), Qt::LeftButton, {}, QPoint(40, 40));
    // Clearing takes away the stroke, so the Save that follows asks for no name.
    s.customer->clearButton()->click();
    t->tabs->signature().save();
    EXPECT_FALSE(t->message->isVisible());
    // Drawn but without a name: refused, and nothing is stored.
    QTest::mouseClick(s.customer->pad(), Qt::LeftButton, {}, QPoint(40, 40));
    t->tabs->signature().save();
    EXPECT_EQ(t->message->text(), QStringLiteral("Please enter customer name for signature"));
    EXPECT_TRUE(local.db->signatures().loadSignature(7, QStringLiteral("SERVCARD")).isEmpty());
    t->message->hide(); // as the application's OK does

    QTest::keyClicks(s.customer->nameField(), QStringLiteral("Ann Customer"));
    t->tabs->signature().save();
    EXPECT_EQ(local.db->signatures().loadSignature(7, QStringLiteral("SERVCARD")).value(0).value(u"signedby"),
              QStringLiteral("Ann Customer"));
    // The job shows no completion date, so storing the customer's signature asks to complete it.
    EXPECT_TRUE(t->completeBox->isVisible());
    // Declining leaves the job open; the signature is stored already and stays.
    t->completeBox->cancelButton()->click();

    // Opened again, the tab shows the stored signature as a picture instead of strokes. The
    // employee's name is filled in as well, although only the customer signed; with no signature
    // stored it was empty.
    t->openTab(1);
    EXPECT_EQ(s.customer->nameField()->text(), QStringLiteral("Ann Customer"));
    EXPECT_TRUE(s.customer->pad()->showsPicture());
    EXPECT_EQ(s.employee->nameField()->text(), QStringLiteral("Tess Tech"));
    t->shoot(QStringLiteral("signature-offline"));
}

// Storing the customer's signature asks to complete only a record read as not completed, whether its
// invoice shows or not: a Yes on a completed one would stamp its completion again.
TEST_F(OfflineTabs, TheCustomersSignatureAsksToCompleteOnlyARecordNotCompleted) {
    SqlliteMgr& db = *local.db;
    ASSERT_TRUE(db.QOR_Insert_Query(
        QStringLiteral("insert into ServCard(ServCardID, StatusCode, datecomp) values (8, 'COMPLETE', "
                       "'2024-3-1T10:00:00')")));
    // Two stages of the same open job, one completed and one not: the question has to follow the
    // stage's own completion date and not the job's.
    ASSERT_TRUE(db.QOR_Insert_Query(
        QStringLiteral("insert into Stages(StageSeq, ServCardID, Status, CompDate) values (71, 7, 'COMPLETE', "
                       "'2024-3-1T10:00:00'), (72, 7, 'OPEN', null)")));
    t->session.config.JobCompleteOnSignature_config = QStringLiteral("true");
    SignatureTab& s = t->tabs->signatureTab();
    // Each record differs from the one before it, so that nothing of the last one is left to be read.
    const struct {
        // The record to open, whether its invoice details are hidden, and whether storing the
        // signature should bring up the question.
        records::JobKey key;
        const char* hidden;
        bool asks;
    } cases[] = {{{{7}, {71}, {}}, "false", false}, {job, "true", true},  {{{7}, {72}, {}}, "false", true},
                 {{{8}, {}, {}}, "true", false},    {job, "false", true}, {{{8}, {}, {}}, "false", false}};
    for (const auto& c : cases) {
        // Names the pass in a failure, since jobs 7 and 8 each come up more than once.
        const QString which =
            QStringLiteral("%1/%2, hidden %3").arg(c.key.job.value).arg(c.key.stage.value).arg(c.hidden);
        // Set before the record is opened, so that the tabs are laid out under this setting.
        t->session.config.HideInvoiceDetails_config = QString::fromLatin1(c.hidden);
        t->open(c.key);
        ASSERT_EQ(t->frame->innerTab(), QStringLiteral("Signature")) << qPrintable(which);
        QTest::mouseClick(s.customer->pad(), Qt::LeftButton, {}, QPoint(40, 40));
        QTest::keyClicks(s.customer->nameField(), QStringLiteral("Ann Customer"));
        QSignalSpy stored(&t->tabs->signature(), &SignatureScreen::signatureSaved);
        t->tabs->signature().save();
        // Proves that the signature was stored; otherwise a pass that expects no question would
        // succeed merely because nothing had been saved.
        ASSERT_EQ(stored.count(), 1) << qPrintable(which);
        EXPECT_EQ(t->completeBox->isVisible(), c.asks) << qPrintable(which);
        // An open question would carry over into the next pass and be taken for its own.
        if (t->completeBox->isVisible())
            t->completeBox->cancelButton()->click();
    }
    // The completed job was signed twice above and must still carry its first stamp.
    EXPECT_EQ(db.getData1(QStringLiteral("select datecomp from ServCard where ServCardID = 8")),
              QStringLiteral("2024-3-1T10:00:00"));
}

TEST_F(OfflineTabs, WithAutomaticSynchronisationASaveEndsInTheListAndADeviceJobKeepsItsAdd) {
    // The row already carries the mark 'add', as one for a job made on the device.
    ASSERT_TRUE(local.db->QOR_Insert_Query(
        QStringLiteral("insert into ServCard(ServCardID, StatusCode, userAction) values (-2, 'OPEN', 'add')")));
    t->session.config.AutoSync_config = QStringLiteral("TRUE");
    t->open({{-2}, {}, {}}, local.db->getData(QStringLiteral("select * from ServCard where ServCardID = -2")));
    t->openTab(2);
    // Asked for once for the whole Save, not once for each thing written.
    QSignalSpy sync(t->tabs.get(), &CompletionTabs::syncWanted);
    t->tabs->complete().save();
    EXPECT_EQ(sync.count(), 1);
    // A Save elsewhere marks the row 'update', as the edit panel's test shows; here that mark must
    // not replace 'add'.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select userAction from ServCard where ServCardID = -2")),
              QStringLiteral("add"));
}

TEST_F(OfflineTabs, AStageShowsItsOwnStatusAndNoInvoiceOrPaymentTab) {
    ASSERT_TRUE(local.db->QOR_Insert_Query(QStringLiteral(
        "insert into Stages(StageSeq, ServCardID, Status, CompDate) values (71, 7, 'STAGED', '2024-03-01T10:30:00')")));
    t->open({{7}, {71}, {}});
    t->openTab(2);
    // The status is the stage's; job 7 itself is still OPEN and would show that if the wrong row
    // were read.
    EXPECT_EQ(t->tabs->completeTab().jStatus->line(), QStringLiteral("STAGED"));
    EXPECT_EQ(t->tabs->completeTab().completed->text(), QStringLiteral("01-Mar-2024  10:30"));
    EXPECT_TRUE(t->invoice().isEmpty());
    // Button 0 belongs to the payment tab, which a stage does not have; completing it stays
    // possible.
    EXPECT_FALSE(t->frame->equipmentTabs->button(0)->isVisible());
    EXPECT_FALSE(t->tabs->completeTab().completeText->isVisible());
    EXPECT_TRUE(t->tabs->completeTab().jComplete->isVisible());
}

TEST(JobSignatures, ShowWhatTheRowsHold) {
    const auto row = [](const char* type, const char* by, const char* picture) {
        core::Row r;
        r.set(QStringLiteral("type"), QString::fromLatin1(type));
        r.set(QStringLiteral("signedby"), QString::fromLatin1(by));
        r.set(QStringLiteral("signature"), QString::fromLatin1(picture));
        return r;
    };
    const QString me = QStringLiteral("Me");
    // Without rows the employee has no name either, even though the name to fall back on is passed
    // in.
    JobSignatures none = jobSignatures({}, me);
    EXPECT_TRUE(none.employee.signedBy.isEmpty());
    // The employee's row comes first here, so rows have to be told apart by type and not by
    // position. A row without a name takes the one passed in.
    JobSignatures both = jobSignatures({row("SERVCARDE", "", "e"), row("SERVCARD", "Ann", "c")}, me);
    EXPECT_EQ(both.customer.signedBy, QStringLiteral("Ann"));
    EXPECT_EQ(both.employee.signedBy, me);
    EXPECT_EQ(both.employee.imageText, QStringLiteral("e"));
    // When the customer's row is there but holds no picture, the employee's picture is left out
    // too, although it is stored.
    JobSignatures noCustomerPicture = jobSignatures({row("SERVCARD", "Ann", ""), row("SERVCARDE", "Bob", "e")}, me);
    EXPECT_TRUE(noCustomerPicture.employee.imageText.isEmpty());
    // With no customer row at all, the employee's name and picture do show, unlike in the case
    // before.
    JobSignatures employeeOnly = jobSignatures({row("SERVCARDE", "Bob", "e")}, me);
    EXPECT_EQ(employeeOnly.employee.signedBy, QStringLiteral("Bob"));
    EXPECT_EQ(employeeOnly.employee.imageText, QStringLiteral("e"));
}

// The Signature tab lists each time entry's date in the form the Time tab lists it, whether the server
// wrote it (a storage date) or the device did (day first).
TEST_F(OfflineTabs, TheSignedTimeListShowsEveryDateInOneForm) {
    const auto entry = [](const char* date, const char* start) {
        core::Row r;
        r.set(QStringLiteral("date"), QString::fromLatin1(date));
        r.set(QStringLiteral("start"), QString::fromLatin1(start));
        return r;
    };
    jobrecord::JobPackage p = t->package(job, local.db->getData(QStringLiteral("select * from ServCard")));
    // The second date reads day first: 5 March, not 3 May.
    p.slot(jobrecord::JobPackage::Time) = {entry("2024-03-04T00:00:00", "08:00"), entry("05-03-2024", "09:15")};
    t->tabs->setRecord(p);
    // The list is filled when the completion tabs come to the front, so the record has to be set
    // before this.
    t->frame->ChangeTab(jobrecord::JobFrame::JobCompletion);
    const core::Rows shown = t->tabs->signatureTab().timeRows->rows();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].value(u"Date"), u"04-Mar-2024");
    EXPECT_EQ(shown[1].value(u"Date"), u"05-Mar-2024");
    EXPECT_EQ(shown[1].value(u"Start"), u"09:15");
}

} // namespace
} // namespace completion
