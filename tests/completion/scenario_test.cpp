/*
 * Runs the whole client against a demo server, going from the login through the job list into the
 * tabs of an open record, as a technician would. Each test has a Driver of its own, which holds
 * the server and the client, finds widgets by name and clicks or types into them. Most steps start
 * work that ends later, so a test waits for the busy marks to go or for data to arrive before it
 * acts again. Results are read from the widgets, from the server's call log or directly from its
 * database. The class with Q_OBJECT is defined in this source, so its moc output has to be
 * included after it.
 */
#include "app/maincontroller.h"
#include "app/shell.h"
#include "completion/paymenttab.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "joblist/jobscreens.h"
#include "jobrecord/equipmentform.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "signatures/recordsignaturepage.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"

#include <QCameraDevice>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

// Delivers the events still queued, such as pending layout changes, before the picture is taken,
// so that it shows the present state.
void shot(const Driver& d, const QString& name) {
    QCoreApplication::sendPostedEvents();
    d.screenshot(name);
}

// Takes the addresses the client opens, so that no browser starts.
class Opened : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // QDesktopServices finds this slot by its name, given as the text "open", and calls it with
    // one QUrl. A changed name would still compile and go wrong only at run time.
    void open(const QUrl& url) { urls.append(url); }
};

struct CompletionScenario : ::testing::Test {
    // The user name is static and outlives the Driver, so without this the next test would start
    // with the user of the one before.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// A technician opens a job in the whole client, signs it off on its Job Completion tabs and takes a payment.
TEST_F(CompletionScenario, TheJobCompletionTabsOfAnOpenJob) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    joblist::RecordView& record = d.shell().jobScreens().record();
    // The record view exists before its data does. The wait ends once the job's row has arrived in
    // the package.
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));

    // One press of a print button prints one report.
    Opened opened;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &opened, "open");
    auto& header = *d.shell().screens().HeaderMc;
    // The report types have to be listed before the button has a report to print.
    ASSERT_TRUE(Driver::waitFor([&] { return header.reportTypeCB->count() > 0 && header.printbtn_pdf->isVisible(); }));
    header.printbtn_pdf->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !opened.urls.isEmpty(); }));
    // The calls are counted only when the busy mark is gone, so that a second report set off by
    // the same press would be in the log as well.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("preloader_mc")); }));
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_WebReports")).size(), 1);
    EXPECT_EQ(opened.urls.size(), 1);
    // The handler is a local object, so it is taken off again while it still exists.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    record.frame().tabMc->button(jobrecord::JobFrame::JobCompletion)->click();
    EXPECT_EQ(record.frame().innerTab(), QStringLiteral("Signature"));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    EXPECT_TRUE(d.visible(QStringLiteral("signature")));
    shot(d, QStringLiteral("completion-signature"));

    // The group named equipmentTabs also switches the tabs of Job Completion: button 2 brings the
    // Complete tab and button 0 the payment.
    record.frame().equipmentTabs->button(2)->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    auto* invoice = d.get<widgets::Grid>(QStringLiteral("completeText"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->table()->model()->rowCount(), 10);
    shot(d, QStringLiteral("completion-complete"));

    record.frame().equipmentTabs->button(0)->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    auto* owing = d.get<QLabel>(QStringLiteral("owning"));
    ASSERT_TRUE(owing);
    // Only the currency sign is checked, because the amount depends on which job comes first in
    // the list.
    EXPECT_TRUE(owing->text().startsWith(u'$'));
    ASSERT_TRUE(d.type(QStringLiteral("aPaid"), QStringLiteral("10")));
    // Typing an amount is enough to put the record into editing, and with that the header offers
    // Save.
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    shot(d, QStringLiteral("completion-payment"));
    // The log already holds whatever was sent earlier, so the save is measured from this count. It
    // has to add two updates: from 3, say, the log must reach 5.
    const qsizetype before = d.server().calls(QStringLiteral("QOR_TableUpdate")).size();
    record.frame().currentScreen()->save();
    ASSERT_TRUE(
        Driver::waitFor([&] { return d.server().calls(QStringLiteral("QOR_TableUpdate")).size() == before + 2; }));
    // Back on the Complete tab's figures, the payment counted.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    shot(d, QStringLiteral("completion-after-payment"));
}

// The Documents tab in the whole client: the header of a tab without Add and Delete, even after a tab
// with a list, and a device without a camera says so.
TEST_F(CompletionScenario, TheDocumentsTabOfAnOpenJob) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    // Return opens the list's current row, so the test works on whichever job that is.
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("preloader_mc")); }));

    record.frame().tabMc->button(jobrecord::JobFrame::JobDetails)->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    // The header as a tab with a list leaves it.
    d.shell().gridTabButton();
    // Makes sure that Add is showing beforehand; otherwise finding it hidden on the Documents tab
    // would say nothing about that tab.
    ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.addBtn")));

    record.frame().jobDetailTabs->button(4)->click();
    ASSERT_EQ(record.frame().innerTab(), QStringLiteral("Document"));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.addBtn")));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.deleteBtn")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.listView")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.refreshBtn")));
    shot(d, QStringLiteral("documents"));

    if (!QMediaDevices::videoInputs().isEmpty())
        return; // a machine with a camera would take a photo here
    ASSERT_TRUE(d.click(QStringLiteral("photo_cam")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main")); }));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("confirm_main.myTxt"))->text(), QStringLiteral("An error has occured"));
    // After the error the tab is still usable, with the camera button in its place.
    EXPECT_TRUE(d.visible(QStringLiteral("photo_cam")));
    shot(d, QStringLiteral("documents-no-camera"));
}

// The Documents tab's own Delete deletes the document it asked about, and nothing that a header Delete
// cancelled on another tab had named.
TEST_F(CompletionScenario, TheDocumentsTabsDeleteDeletesOnlyTheChosenDocument) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    db::Connection server(d.server().databasePath());
    // Gives the first column of the first row, or a null string if there is no row. A new
    // statement is made on each call, so a caller that polls sees the present state of the
    // database.
    const auto onServer = [&server](const QString& sql) {
        db::Statement statement(server, sql);
        return statement.step() ? statement.text(0) : QString();
    };
    // The job needs both a time entry, whose delete will be cancelled, and a document, whose
    // delete will be confirmed.
    const QString job = onServer(QStringLiteral(
        "select min(s.ServCardID) from ServCard s where s.EmployeeID = 'TECH1' and not s.Quote and exists (select 1 "
        "from Time t where t.Servcardid = s.ServCardID) and exists (select 1 from linkdoc l where l.servcardid = "
        "s.ServCardID)"));
    ASSERT_FALSE(job.isEmpty()) << "no job of the demo data has time entries and a document";
    // Table and column names can't be bound as parameters in SQL, so they are put into the text;
    // the callers below pass literals.
    const auto count = [&](const char* table, const char* column) {
        return onServer(QStringLiteral("select count(*) from %1 where %2 = %3")
                            .arg(QLatin1String(table), QLatin1String(column), job))
            .toInt();
    };
    const int times = count("Time", "Servcardid");
    const int documents = count("linkdoc", "servcardid");

    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    // A list key is made of three parts joined by slashes. The zeros name the job itself and no
    // stage: job 12 would be "12/0/0".
    ASSERT_TRUE(centre.grid()->selectKey(job + QStringLiteral("/0/0")));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }));
    frame::ConfirmBox& confirm = *d.shell().screens().confirm_main;
    // Both deletes ask the same question, so the box can't show which record is meant. That is why
    // the test counts rows in both tables at the end.
    const auto asked = [&] { return confirm.isVisible() && confirm.text() == frame::ConfirmDispatch::deleteQuestion; };

    // A time entry's delete, asked by the header and cancelled.
    record.frame().tabMc->button(jobrecord::JobFrame::JobDetails)->click();
    record.frame().jobDetailTabs->button(2)->click();
    ASSERT_EQ(record.frame().innerTab(), QStringLiteral("Time"));
    auto* timeGrid =
        record.frame().container(QStringLiteral("Time"))->findChild<widgets::Grid*>(QStringLiteral("timeDG"));
    ASSERT_TRUE(timeGrid);
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && timeGrid->view()->rowCount() > 0; }));
    // A row is chosen first so that the header's Delete has an entry to ask about.
    ASSERT_TRUE(timeGrid->selectKey(timeGrid->view()->keyAt(0)));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.deleteBtn")));
    ASSERT_TRUE(asked());
    confirm.cancelButton()->click();

    // The document's delete, asked by the tab's own button and answered OK.
    record.frame().jobDetailTabs->button(4)->click();
    ASSERT_EQ(record.frame().innerTab(), QStringLiteral("Document"));
    auto* documentGrid = d.get<widgets::Grid>(QStringLiteral("documentGD"));
    ASSERT_TRUE(documentGrid);
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && documentGrid->view()->rowCount() > 0; }));
    ASSERT_TRUE(documentGrid->selectKey(documentGrid->view()->keyAt(0)));
    ASSERT_TRUE(d.click(QStringLiteral("delete_doc")));
    ASSERT_TRUE(asked());
    shot(d, QStringLiteral("documents-delete"));
    confirm.okButton()->click();
    // Exactly one fewer, first on the server and then in the list: with 3 documents before, both
    // have to come to 2.
    ASSERT_TRUE(Driver::waitFor([&] { return count("linkdoc", "servcardid") == documents - 1; }));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && documentGrid->view()->rowCount() == documents - 1; }));
    // Had the cancelled request still been pending, the OK given for the document would have taken
    // the time entry with it.
    EXPECT_EQ(count("Time", "Servcardid"), times) << "the cancelled time entry's delete stays undone";
}

// An equipment item's signature, drawn on its page and stored with the item's save under its own key.
TEST_F(CompletionScenario, AnEquipmentItemsSignatureIsStoredWithTheItem) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    record.frame().setTabLock(false);
    // The screen is looked up by its tab's name, and the cast gives null if it is of another type,
    // which the next check catches.
    auto* tab = qobject_cast<jobrecord::EquipmentTab*>(record.frame().screen(QStringLiteral("Job Equipment")));
    ASSERT_TRUE(tab);
    record.frame().jobTabs->button(2)->click();
    ASSERT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() > 0; }));
    // This key follows the item through the test: it selects the row, tells when the form shows
    // it, and has to come back in the signature call.
    const QString item = tab->rows()->keyAt(0);
    tab->EqDg->selectKey(item);
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    // Nothing is drawn before the form shows the chosen item, since the signature is stored under
    // the key of the item being saved.
    ASSERT_TRUE(Driver::waitFor([&] { return tab->shownKey() == item; }));
    tab->datafields->pageButtons[jobrecord::EquipmentForm::Signature]->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    auto* page = tab->datafields->equip_sig->findChild<signatures::RecordSignaturePage*>();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->panel()->pad(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClicks(page->panel()->nameField(), QStringLiteral("Site Manager"));
    shot(d, QStringLiteral("equipment-signature"));
    // The signature has no save of its own here; the item's save has to send it along.
    tab->save();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SIGNATURE")).isEmpty(); }));
    const auto call = d.server().calls(QStringLiteral("QOR_SIGNATURE")).last();
    // The type keeps these signatures apart from a job's own, which are stored as SERVCARD, so an
    // item and a job with equal numbers don't mix.
    EXPECT_EQ(call.value(QStringLiteral("cType")), QStringLiteral("EQUIPMENT"));
    EXPECT_EQ(call.value(QStringLiteral("nKey")), item);
    EXPECT_EQ(call.value(QStringLiteral("cSignedBy")), QStringLiteral("Site Manager"));
}

} // namespace

#include "scenario_test.moc"

// Offline with AutoSync, an invoice edit saved on the Complete tab goes back to the list and uploads.
TEST_F(CompletionScenario, OfflineWithAutomaticSynchronisationACompleteTabSaveUploads) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    // The first login is an online one and only has to get as far as a filled list before logging
    // out.
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }));
    // Set up before the logout, whose new session is what it has to catch.
    QSignalSpy restarted(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return restarted.count() == 1; }));
    // The last argument chooses between working online and offline; false makes this second login
    // an offline one.
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    // The order of the two waits matters: running() is also false before the synchronisation has
    // begun, so the test first waits for a call that shows it has.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("GetFinalQORData")).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running(); }));
    // Switched on only after the first synchronisation is over, so that the automatic one belongs
    // to the save below.
    d.shell().session().config.AutoSync_config = QStringLiteral("true");

    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    record.frame().tabMc->button(jobrecord::JobFrame::JobCompletion)->click();
    record.frame().equipmentTabs->button(2)->click();
    // The widget is found by exactly this name, so the spelling has to match the one it was given.
    ASSERT_TRUE(d.click(QStringLiteral("eidtCom")));
    ASSERT_TRUE(d.type(QStringLiteral("delivery"), QStringLiteral("12.50")));
    ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    // The upload comes at the end of a chain of save, return to the list and synchronisation,
    // hence the longer limit of 15 seconds.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty(); }, 15000));
    // Lets the synchronisation finish before the Driver goes out of scope and takes the client and
    // the server with it.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running(); }, 15000));
}
