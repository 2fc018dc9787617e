/*
 * These tests run the whole program against a demo server and check that the signature page shows
 * what was saved a moment before, not what was loaded when the job was opened. Both log in, open a
 * job, change something under the job details, save through the header and move to the completion
 * tab. Saving and loading go through the server, so a step waits for its visible or recorded
 * effect before the next begins; changing tabs too early would test nothing.
 */
#include "app/shell.h"
#include "completion/signaturetab.h"
#include "core/myglobal.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "timematerials/timescreen.h"
#include "timematerials/workperformedpage.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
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
    // Return opens the current row, which needs the list to hold at least one, hence the wait
    // before it.
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    // The record view exists before its data does. The job row is filled when the server's answer
    // arrives, and the lock state is read only after that.
    ASSERT_TRUE(Driver::waitFor([&] { return !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    jobrecord::JobFrame& frame = record.frame();
    ASSERT_FALSE(frame.tabsLocked()) << "the demo's first job is accepted";

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QTest::mouseClick(frame.jobDetailTabs->button(1), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Work Performed"));
    auto* work =
        frame.container(QStringLiteral("Work Performed"))->findChild<QPlainTextEdit*>(QStringLiteral("workPTextArea"));
    ASSERT_NE(work, nullptr);
    // The field is found before the tab has finished loading; text typed while the preloader shows
    // could be lost when the loaded values arrive.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }));
    const QString said = QStringLiteral("Flushed the system and refilled it");
    QTest::keyClicks(work, said);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    // Waits until the saved text is in the job's own record, so a failure further down lies with
    // the signature page and not with the save.
    ASSERT_TRUE(Driver::waitFor([&] { return record.package().jobRow().value(u"workperf").contains(said); }));

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobCompletion), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Signature"));
    // The trailing underscore is needed because signed is a C++ keyword.
    auto* signed_ =
        frame.container(QStringLiteral("Signature"))->findChild<QPlainTextEdit*>(QStringLiteral("workPTextArea_c"));
    ASSERT_NE(signed_, nullptr);
    EXPECT_TRUE(Driver::waitFor([&] { return signed_->toPlainText().contains(said); }, 3000))
        << signed_->toPlainText().toStdString();
}

// A time entry edited online since the job opened shows its new finish on the page the customer signs.
TEST(SignedWork, TheSignaturePageShowsATimeEntryJustEditedOnline) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobDetails), Qt::LeftButton);
    QTest::mouseClick(frame.jobDetailTabs->button(2), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Time"));
    auto* screen = qobject_cast<timematerials::TimeScreen*>(frame.screen(QStringLiteral("Time")));
    auto* finishHour = frame.container(QStringLiteral("Time"))->findChild<QComboBox*>(QStringLiteral("Time2"));
    ASSERT_TRUE(screen && finishHour);
    const auto idle = [&] { return Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }); };
    // QComboBox emits activated when a user picks an entry, not when code sets the index, so the
    // helper emits it to make the screen treat the change as an edit.
    const auto finishAt = [&](int index) {
        finishHour->setCurrentIndex(index);
        Q_EMIT finishHour->activated(index);
        return idle();
    };
    // Counts the save calls the server has received: one after the entry is added, two after it is
    // edited.
    const auto saves = [&] { return d.server().calls(QStringLiteral("QOR_SaveTime")).size(); };

    ASSERT_TRUE(idle());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(finishAt(1));
    QSignalSpy loaded(screen, &timematerials::TimeScreen::entryLoaded);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return saves() == 1; }));
    // Loads seen before this point are dropped, so the wait below needs one that comes after the
    // server has received the save.
    loaded.clear();
    // The list is read again and the new entry opens: the server's record moves to it and its values show.
    const auto sought = [&] {
        for (const testsupport::DemoCall& call : d.server().calls(QStringLiteral("QOR_Seek")))
            if (call.value(QStringLiteral("TableAlias")) == u"Time" && !screen->openKey().isEmpty() &&
                call.value(QStringLiteral("eExpression")) == screen->openKey())
                return true;
        return false;
    };
    ASSERT_TRUE(Driver::waitFor([&] { return !loaded.isEmpty() && sought(); })) << "the new entry opens";
    ASSERT_TRUE(idle());
    const QString entry = screen->openKey();
    const QString added = finishHour->currentText();

    ASSERT_TRUE(finishAt(2));
    const QString finish = finishHour->currentText();
    // The two hours must differ, otherwise the signature page could show the old finish and still
    // pass.
    ASSERT_NE(finish, added);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return saves() == 2; }));
    ASSERT_TRUE(idle());

    QTest::mouseClick(frame.tabMc->button(jobrecord::JobFrame::JobCompletion), Qt::LeftButton);
    ASSERT_EQ(frame.innerTab(), QStringLiteral("Signature"));
    auto* signature = frame.container(QStringLiteral("Signature"))->findChild<completion::SignatureTab*>();
    ASSERT_NE(signature, nullptr);
    // Finds the edited entry by its seq, as other time rows may be listed. If it is not there yet
    // the result is empty, which fails the comparison and keeps the wait going.
    const auto shownFinish = [&] {
        for (const core::Row& row : signature->timeRows->rows())
            if (row.value(u"seq") == entry)
                return row.value(u"Finish");
        return QString();
    };
    // The box holds only the hour, so the page's time is compared up to the colon; without it an
    // hour of 1 would also match 10:00.
    EXPECT_TRUE(Driver::waitFor([&] { return shownFinish().startsWith(finish + u':'); }, 3000))
        << qPrintable(shownFinish()) << " for " << qPrintable(finish);
    // Lets the preloader go first, so the screenshot shows the finished page.
    ASSERT_TRUE(idle());
    d.screenshot(QStringLiteral("signature-edited-time"));
}
