#include "app/shell.h"
#include "completion/signaturetab.h"
#include "core/myglobal.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "timematerials/workperformedpage.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

// The summary the customer signs holds the work the technician has just saved, not the job's text as it
// was when the job was opened.
TEST(SignedWork, TheSignaturePageShowsTheWorkJustSavedOnline) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    jobrecord::JobFrame& frame = record.frame();
    ASSERT_FALSE(frame.tabsLocked()) << "the demo's first job is accepted";

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QTest::mouseClick(frame.jobDetailTabs->button(1), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Work Performed"));
    auto* work =
        frame.container(QStringLiteral("Work Performed"))->findChild<QPlainTextEdit*>(QStringLiteral("workPTextArea"));
    ASSERT_NE(work, nullptr);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    const QString said = QStringLiteral("Flushed the system and refilled it");
    QTest::keyClicks(work, said);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return record.package().jobRow().value(u"workperf").contains(said); }));

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobCompletion), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Signature"));
    auto* signed_ =
        frame.container(QStringLiteral("Signature"))->findChild<QPlainTextEdit*>(QStringLiteral("workPTextArea_c"));
    ASSERT_NE(signed_, nullptr);
    EXPECT_TRUE(Driver::waitFor([&] { return signed_->toPlainText().contains(said); }, 3000))
        << signed_->toPlainText().toStdString();
}
