#include "app/maincontroller.h"
#include "app/shell.h"
#include "completion/paymenttab.h"
#include "core/myglobal.h"
#include "editing/recordscreen.h"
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
    void open(const QUrl& url) { urls.append(url); }
};

struct CompletionScenario : ::testing::Test {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// A technician opens a job in the whole client, signs it off on its Job Completion tabs and takes a payment.
TEST_F(CompletionScenario, TheJobCompletionTabsOfAnOpenJob) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }));
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));

    // One press of a print button prints one report.
    Opened opened;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &opened, "open");
    auto& header = *d.shell().screens().HeaderMc;
    ASSERT_TRUE(Driver::waitFor([&] { return header.reportTypeCB->count() > 0 && header.printbtn_pdf->isVisible(); }));
    header.printbtn_pdf->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !opened.urls.isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("preloader_mc")); }));
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_WebReports")).size(), 1);
    EXPECT_EQ(opened.urls.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    record.frame().tabMc->button(jobrecord::JobFrame::JobCompletion)->click();
    EXPECT_EQ(record.frame().innerTab(), QStringLiteral("Signature"));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    EXPECT_TRUE(d.visible(QStringLiteral("signature")));
    shot(d, QStringLiteral("completion-signature"));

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
    EXPECT_TRUE(owing->text().startsWith(u'$'));
    ASSERT_TRUE(d.type(QStringLiteral("aPaid"), QStringLiteral("10")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    shot(d, QStringLiteral("completion-payment"));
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
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("preloader_mc")); }));

    record.frame().tabMc->button(jobrecord::JobFrame::JobDetails)->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    // The header as a tab with a list leaves it.
    d.shell().gridTabButton();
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
    EXPECT_TRUE(d.visible(QStringLiteral("photo_cam")));
    shot(d, QStringLiteral("documents-no-camera"));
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
    auto* tab = qobject_cast<jobrecord::EquipmentTab*>(record.frame().screen(QStringLiteral("Job Equipment")));
    ASSERT_TRUE(tab);
    record.frame().jobTabs->button(2)->click();
    ASSERT_TRUE(Driver::waitFor([&] { return tab->rows()->rowCount() > 0; }));
    const QString item = tab->rows()->keyAt(0);
    tab->EqDg->selectKey(item);
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return tab->shownKey() == item; }));
    tab->datafields->pageButtons[jobrecord::EquipmentForm::Signature]->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    auto* page = tab->datafields->equip_sig->findChild<signatures::RecordSignaturePage*>();
    ASSERT_TRUE(page);
    QTest::mouseClick(page->panel()->pad(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClicks(page->panel()->nameField(), QStringLiteral("Site Manager"));
    shot(d, QStringLiteral("equipment-signature"));
    tab->save();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SIGNATURE")).isEmpty(); }));
    const auto call = d.server().calls(QStringLiteral("QOR_SIGNATURE")).last();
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
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; }));
    QSignalSpy restarted(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return restarted.count() == 1; }));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("GetFinalQORData")).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running(); }));
    d.shell().session().config.AutoSync_config = QStringLiteral("true");

    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    record.frame().tabMc->button(jobrecord::JobFrame::JobCompletion)->click();
    record.frame().equipmentTabs->button(2)->click();
    ASSERT_TRUE(d.click(QStringLiteral("eidtCom")));
    ASSERT_TRUE(d.type(QStringLiteral("delivery"), QStringLiteral("12.50")));
    ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty(); }, 15000));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running(); }, 15000));
}
