#include "core/clock.h"
#include "core/myglobal.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "remote/currentrecord.h"
#include "remote/session.h"
#include "state/session.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

core::Row row(std::initializer_list<std::pair<const char*, const char*>> values) {
    core::Row r;
    for (const auto& [column, value] : values)
        r.set(QString::fromLatin1(column), QString::fromLatin1(value));
    return r;
}

// A record frame alone, with a session of its own and the clock at 9:05 on 5 March 2024.
struct Frame : ::testing::Test {
    QNetworkAccessManager network;
    remote::Session remote{network};
    state::Session session;
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 5))};
    QWidget window;
    frame::HeaderBar* header = new frame::HeaderBar(&window);
    frame::BusyIndicator* busy = new frame::BusyIndicator(&window, QStringLiteral("preloader_mc"));
    frame::BusyIndicator* tabBusy = new frame::BusyIndicator(&window, QStringLiteral("tab_preloader_mc"));
    frame::ConfirmBox* message =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_main_message"), QStringLiteral("body"),
                              QStringLiteral("ok"), frame::ConfirmBox::Buttons::OkOnly);
    bool editing = false;
    remote::CurrentRecord current{remote, QStringLiteral("TECH1")};
    jobrecord::Services services{session,
                                 remote,
                                 [] { return nullptr; },
                                 clock,
                                 *header,
                                 *busy,
                                 *tabBusy,
                                 *message,
                                 [] {},
                                 [] {},
                                 [] {},
                                 [this] { return editing; },
                                 [] {},
                                 [this]() -> remote::CurrentRecord& { return current; },
                                 nullptr,
                                 nullptr,
                                 nullptr,
                                 {}};
    std::unique_ptr<jobrecord::JobFrame> frame;

    void SetUp() override {
        session.deploymentType = QStringLiteral("Web");
        session.Scripts_LogIn_XML = {row({{"script", "A"}, {"scriptmemo", "Alpha"}}),
                                     row({{"script", "B"}, {"scriptmemo", "Bravo"}})};
        core::MyGlobal::myUserName = QStringLiteral("TECH1");
        frame = std::make_unique<jobrecord::JobFrame>(&window, services);
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    jobrecord::JobPage& job() { return *frame->job; }
    void clickInto(QPlainTextEdit* text) { QTest::mouseClick(text->viewport(), Qt::LeftButton); }
    void choose(QComboBox* phrases, const QString& name) {
        const int index = phrases->findText(name);
        ASSERT_GE(index, 0);
        phrases->setCurrentIndex(index);
        Q_EMIT phrases->activated(index);
    }
};

} // namespace

namespace {
struct Counted : editing::RecordScreen {
    int opened = 0;
    void open() override { ++opened; }
    void save() override {}
};
} // namespace

TEST_F(Frame, MainTabsLandOnTheirOwnInnerTabAndHiddenTabsKeepTheIndexes) {
    Counted checklist;
    frame->hang(QStringLiteral("Job Check List"), &checklist);
    frame->changeInnerTab(jobrecord::JobFrame::Job, 3);
    frame->ChangeTab(jobrecord::JobFrame::Job);
    EXPECT_EQ(frame->innerTab(), QStringLiteral("Customer"));
    frame->ChangeTab(jobrecord::JobFrame::JobDetails);
    EXPECT_EQ(frame->selctedMainTab(), QStringLiteral("Job Details"));
    EXPECT_EQ(frame->innerTab(), QStringLiteral("QuickTime"));
    frame->changeInnerTab(jobrecord::JobFrame::JobDetails, 4);
    EXPECT_EQ(frame->innerTab(), QStringLiteral("Document"));
    frame->ChangeTab(jobrecord::JobFrame::JobCompletion);
    EXPECT_EQ(frame->innerTab(), QStringLiteral("Signature")) << "never Payment";
    EXPECT_EQ(frame->equipmentTabs->current(), 1);

    session.config.Hideassignment = QStringLiteral("True");
    session.config.AutoAcceptJob_config = QStringLiteral("TRUE");
    frame->applyConfiguration();
    EXPECT_TRUE(frame->jobTabs->button(3)->isHidden());
    EXPECT_TRUE(frame->jobTabs->button(5)->isHidden());
    frame->jobTabs->button(4)->click();
    frame->jobTabs->button(4)->click();
    EXPECT_EQ(frame->innerTab(), QStringLiteral("Job Check List"));
    EXPECT_EQ(checklist.opened, 2) << "a click on the tab shown opens it again";
    EXPECT_EQ(frame->currentScreen(), &checklist);
}

TEST_F(Frame, CustomerAndJobTabsOpenedDuringAnEditSaveTogether) {
    frame->ChangeTab(jobrecord::JobFrame::Job);
    EXPECT_FALSE(frame->CusSave);
    editing = true;
    frame->changeInnerTab(jobrecord::JobFrame::Job, 1);
    EXPECT_TRUE(frame->jobSave);
    frame->ChangeTab(jobrecord::JobFrame::Job);
    EXPECT_TRUE(frame->CusSave);
}

TEST_F(Frame, AnUnacceptedJobKeepsToItsJobTabs) {
    frame->ChangeTab(jobrecord::JobFrame::JobDetails);
    frame->setTabLock(true);
    EXPECT_EQ(frame->innerTab(), QStringLiteral("Customer"));
    EXPECT_FALSE(frame->tabMc->button(jobrecord::JobFrame::JobDetails)->isEnabled());
    frame->setTabLock(false);
    EXPECT_TRUE(frame->tabMc->button(jobrecord::JobFrame::JobCompletion)->isEnabled());
}

TEST_F(Frame, StampsAndPhrasesGoIntoTheTextsAsConfigured) {
    job().loadJobRowData(row({{"jobnote", ""}, {"servreques", ""}}), false, {});
    QPlainTextEdit* notes = job().notes;
    // Without a stamp, phrases follow one another.
    choose(job().serRequested_notes, QStringLiteral("A"));
    choose(job().serRequested_notes, QStringLiteral("B"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("AlphaBravo\n"));

    session.config.DateStamp_config = QStringLiteral("true");
    session.config.UStamp_config = QStringLiteral("TRUE");
    session.config.TimeStamp_config = QStringLiteral("false");
    session.config.Stamp_Jobnotes_config = QStringLiteral("true");
    job().loadJobRowData(row({{"jobnote", ""}}), false, {});
    clickInto(notes);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("05-Mar-2024 TECH1 "));
    clickInto(notes);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("05-Mar-2024 TECH1 ")) << "one stamp an edit";
    choose(job().serRequested_notes, QStringLiteral("A"));
    choose(job().serRequested_notes, QStringLiteral("B"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("05-Mar-2024 TECH1 AlphaBravo\n"));
    job().clearStamps();
    session.config.TimeStamp_config = QStringLiteral("true");
    clickInto(notes);
    EXPECT_TRUE(notes->toPlainText().endsWith(u"\n05-Mar-2024 9:5 TECH1 ")) << "a new line, the time unpadded";

    // The service request is stamped only where the configuration says it may be changed.
    session.config.Stamp_Servreq_config = QStringLiteral("true");
    clickInto(job().serviceComm);
    EXPECT_TRUE(job().serviceComm->toPlainText().isEmpty());
    session.config.Lockservicerequested = QStringLiteral("False");
    clickInto(job().serviceComm);
    EXPECT_FALSE(job().serviceComm->toPlainText().isEmpty());
}

TEST_F(Frame, JobTabShowsAJobOrAStage) {
    job().loadJobRowData(row({{"jobname", "Boiler"},
                              {"jobdate", "2024-03-05T14:07:00"},
                              {"jobnote", "Job note"},
                              {"duration", "2.567"}}),
                         false, {});
    EXPECT_EQ(job().detail1->value(QStringLiteral("estDuration")), QStringLiteral("2.56"));
    EXPECT_EQ(job().dateTxt->text(), QStringLiteral("05-Mar-2024"));
    EXPECT_EQ(job().Time0->currentText(), QStringLiteral("14"));
    EXPECT_EQ(job().Time1->currentIndex(), 11);
    EXPECT_EQ(job().notes->toPlainText(), QStringLiteral("Job note"));
    EXPECT_FALSE(job().d2->isHidden());

    job().loadJobRowData(row({{"jobname", "Stage 2"}, {"notes", "Stage note"}, {"jobnote", "Job note"}}), true, {});
    EXPECT_TRUE(job().d2->isHidden());
    EXPECT_TRUE(job().serviceComm->isHidden());
    EXPECT_EQ(job().notes->toPlainText(), QStringLiteral("Stage note"));
    EXPECT_TRUE(job().detail1->control(QStringLiteral("other1"))->isHidden());

    // The service request page of a stage shows its notes, or its details where the notes are hidden.
    job().showPage(2);
    EXPECT_TRUE(job().d3->isChecked());
    session.config.Hide_Job_Notes = QStringLiteral("True");
    job().applyConfiguration();
    job().showPage(2);
    EXPECT_TRUE(job().d1->isChecked());
    EXPECT_TRUE(job().detail1->isVisibleTo(&job()));
}

TEST_F(Frame, CustomerPanelJoinsTheAddressAndLocksTheSiteAddressWhileASiteIsNamed) {
    jobrecord::CustomerPage& c = *frame->customer;
    const jobrecord::JobContext context = c.DisplayRowDetails(row({{"customerid", "C1"},
                                                                   {"address", "1 Road"},
                                                                   {"city", ""},
                                                                   {"state", "NV"},
                                                                   {"postalcode", "N1"},
                                                                   {"siteid", "C1-S1"},
                                                                   {"custnote", "Server note"},
                                                                   {"note", "Local note"},
                                                                   {"stage", "2"},
                                                                   {"varno", "3"},
                                                                   {"orgnamesite", "Annex"}}),
                                                              true, QStringLiteral("Local site"));
    EXPECT_EQ(c.textArea1->value(QStringLiteral("billing")), QStringLiteral("1 Road    NV  N1"));
    EXPECT_EQ(c.textAreaNote->toPlainText(), QStringLiteral("Server note"));
    EXPECT_EQ(c.textArea2->value(QStringLiteral("siteCompany")), QStringLiteral("Annex"));
    EXPECT_EQ(context.myStage, 2);
    EXPECT_EQ(context.myVar, 3);
    auto* siteAddress = c.textArea2->controlAs<QPlainTextEdit>(QStringLiteral("billing"));
    EXPECT_TRUE(siteAddress->isReadOnly());
    EXPECT_FALSE(c.custChange_Flag);

    c.DisplayRowDetails(row({{"note", "Local note"}}), false, QStringLiteral("Local site"));
    EXPECT_EQ(c.textAreaNote->toPlainText(), QStringLiteral("Local note"));
    EXPECT_EQ(c.textArea2->value(QStringLiteral("siteCompany")), QStringLiteral("Local site"));
    EXPECT_FALSE(siteAddress->isReadOnly());
    session.deploymentType = QStringLiteral("Device");
    frame->applyConfiguration();
    EXPECT_TRUE(c.textAreaNote->isReadOnly());
}

TEST_F(Frame, TheCustomerSwitchesShowTheCompanysCaptionForTheirChosenAndOtherLook) {
    jobrecord::CustomerPage& c = *frame->customer;
    QStringList captions;
    for (int i = 0; i < 18; ++i)
        captions << QStringLiteral("C%1").arg(i);
    c.applyCaptions(captions);
    EXPECT_EQ(c.address_lbl->text(), QStringLiteral("C3")) << "the address is the chosen view";
    EXPECT_EQ(c.notes_lbl->text(), QStringLiteral("C6"));
    EXPECT_EQ(c.address_site_lbl->text(), QStringLiteral("C11"));
    EXPECT_EQ(c.sitenotes_lbl->text(), QStringLiteral("C17"));
    c.notes_lbl->click();
    EXPECT_EQ(c.address_lbl->text(), QStringLiteral("C4"));
    EXPECT_EQ(c.notes_lbl->text(), QStringLiteral("C5"));

    // A set that stops after a chosen caption gives the switch that caption in both looks.
    c.applyCaptions(captions.mid(0, 6));
    EXPECT_EQ(c.notes_lbl->text(), QStringLiteral("C5"));
    c.address_lbl->click();
    EXPECT_EQ(c.notes_lbl->text(), QStringLiteral("C5"));
}
