#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/jobscreens.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "support/driver.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

// TECH1 logged in online with the job list on screen.
struct OpenRecord : ::testing::Test {
    Driver d;
    joblist::JobCentre* centre = nullptr;
    joblist::RecordView* record = nullptr;

    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
        centre = &d.shell().jobScreens().centre();
        record = &d.shell().jobScreens().record();
        ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }));
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // The key of the first row that matches.
    QString rowWhere(const std::function<bool(const core::Row&)>& match) const {
        for (const core::Row& row : centre->model().rows())
            if (match(row))
                return row.value(u"Key");
        return {};
    }
    QString jobRow(int skip = 0) const {
        return rowWhere([&](const core::Row& r) { return r.value(u"Key").endsWith(u"/0/0") && skip-- == 0; });
    }
    void openRow(const QString& key) {
        ASSERT_TRUE(centre->grid()->selectKey(key));
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    }
    bool shows(const QString& key) const {
        return record->isOpen() && record->package().key.job.value == key.section(u'/', 0, 0).toLongLong() &&
               !record->package().slot(jobrecord::JobPackage::JobRow).isEmpty();
    }
    QString company(const QString& key) const { return centre->model().find(key)->value(u"Company"); }
    void search(const QString& text) {
        d.shell().screens().HeaderMc->searchjob->setText(text);
        d.shell().screens().HeaderMc->searchBtn->click();
    }
};

} // namespace

TEST_F(OpenRecord, ALateListAnswerIsNotShownUnderAnotherModule) {
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    DemoBehaviour slow;
    slow.delayMs = 700;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobCenterData"), slow));
    modules->setCurrentIndex(1);
    Q_EMIT modules->activated(1); // Assignments, answered late
    modules->setCurrentIndex(3);
    Q_EMIT modules->activated(3); // Quotes, answered at once
    ASSERT_TRUE(built.wait(5000));
    ASSERT_GT(centre->model().rowCount(), 0);
    built.clear();
    EXPECT_FALSE(built.wait(1500)) << "the Assignments answer came after the Quotes question";
    EXPECT_EQ(centre->module(), joblist::Module::Quotes);
    for (const core::Row& row : centre->model().rows())
        EXPECT_EQ(row.value(u"Quote"), QStringLiteral("true"));
}

TEST_F(OpenRecord, EveryChangeOfRecordLoadsItsOwnPackageAndALateOneIsDropped) {
    const QString first = jobRow(0);
    const QString second = jobRow(1);
    ASSERT_FALSE(second.isEmpty());
    DemoBehaviour slow;
    slow.delayMs = 800;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), slow));
    openRow(first);
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() == 1; }));
    // The header search moves the open record while the first package is still under way.
    search(second.section(u'/', 0, 0));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(second); }));
    const QString shown = company(second);
    QSignalSpy loaded(record, &joblist::RecordView::packageLoaded);
    EXPECT_FALSE(loaded.wait(1500)) << "the first record's package came after the second was asked for";
    EXPECT_TRUE(shows(second));
    EXPECT_EQ(record->frame().customer->customerCont->value(QStringLiteral("ipCompany")), shown);
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text(), second.section(u'/', 0, 0));
    const auto calls = d.server().calls(QStringLiteral("GetJobData"));
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].value(QStringLiteral("servcardId")), second.section(u'/', 0, 0));
    // The server's record moved to the job too, so that a save lands on it.
    const auto seeks = d.server().calls(QStringLiteral("QOR_Seek"));
    ASSERT_EQ(seeks.size(), 2);
    EXPECT_EQ(seeks[1].value(QStringLiteral("eExpression")), second.section(u'/', 0, 0));
    EXPECT_EQ(seeks[1].value(QStringLiteral("TableAlias")), QStringLiteral("ServCard"));

    // While the record is being edited, the search changes nothing.
    d.shell().addButtonShowTab();
    search(first.section(u'/', 0, 0));
    EXPECT_TRUE(shows(second));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).size(), 2);
}

TEST_F(OpenRecord, RefreshStaysOnTheOpenJobWhenTheListNoLongerHoldsIt) {
    const QString open = jobRow(0);
    const QString other = jobRow(1);
    openRow(open);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    DemoBehaviour without;
    without.answer = QStringLiteral("<data/>xmlseprator<data/>xmlseprator<data><myres><servcardid>%1</servcardid>"
                                    "<jobno>%1</jobno><accepted>true</accepted></myres></data>")
                         .arg(other.section(u'/', 0, 0));
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobCenterData"), without));
    const int before = int(d.server().calls(QStringLiteral("GetJobData")).size());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() > before; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("servcardId")),
              open.section(u'/', 0, 0));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    EXPECT_EQ(centre->model().rowCount(), 1);
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("QOR_Seek")).size() >= 2; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_Seek")).last().value(QStringLiteral("eExpression")),
              open.section(u'/', 0, 0))
        << "the reload moves the server's record to the open job again";
}

TEST_F(OpenRecord, AVariationOpensByItsOwnKeysAndAnUnacceptedJobIsLockedByItsOwnRow) {
    const QString variation = rowWhere([](const core::Row& r) { return r.value(u"Var_Seq") != u"0"; });
    ASSERT_FALSE(variation.isEmpty());
    // Add belongs to a job of the list, not to its stages and variations.
    ASSERT_TRUE(centre->grid()->selectKey(variation));
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(centre->grid()->selectKey(jobRow(0)));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.addBtn")));
    openRow(variation);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(variation); }));
    const auto call = d.server().calls(QStringLiteral("GetJobData")).last();
    EXPECT_EQ(call.value(QStringLiteral("varSeq")), variation.section(u'/', 2, 2));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_Seek")).isEmpty(); }));
    const auto seek = d.server().calls(QStringLiteral("QOR_Seek")).last();
    EXPECT_EQ(seek.value(QStringLiteral("TableAlias")), QStringLiteral("Variatio"));
    EXPECT_EQ(seek.value(QStringLiteral("TagName")), QStringLiteral("varseq"));
    EXPECT_EQ(seek.value(QStringLiteral("eExpression")), variation.section(u'/', 2, 2));
    EXPECT_EQ(call.value(QStringLiteral("stageSeq")), variation.section(u'/', 1, 1));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.varNum")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.stageNum")));
    EXPECT_TRUE(record->frame().disAbleMc->isVisible());

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    const QString unaccepted = rowWhere(
        [](const core::Row& r) { return r.value(u"Key").endsWith(u"/0/0") && r.value(u"Accepted") == u"false"; });
    ASSERT_FALSE(unaccepted.isEmpty());
    openRow(unaccepted);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(unaccepted); }));
    EXPECT_TRUE(record->frame().disableTab->isVisible());
    EXPECT_FALSE(record->frame().disAbleMc->isVisible());
    EXPECT_EQ(record->frame().innerTab(), QStringLiteral("Customer"));
}

TEST_F(OpenRecord, AnAnswerWithoutAJobRowShowsItsTextAndReturnsToTheList) {
    DemoBehaviour refused;
    refused.answer = QStringLiteral("The job is locked by another user");
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), refused));
    openRow(jobRow(0));
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main_message")); }));
    EXPECT_EQ(d.shell().screens().confirm_main_message->text(), QStringLiteral("The job is locked by another user"));
    EXPECT_FALSE(record->isOpen());
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid.jobListDg")));
}

TEST_F(OpenRecord, SortAndSearchGoByKey) {
    QTableView* table = centre->grid()->table();
    const QString chosen = jobRow(2);
    ASSERT_TRUE(centre->grid()->selectKey(chosen));
    const auto& columns = centre->model().columns();
    int company = -1;
    for (int c = 0, shown = -1; c < columns.size(); ++c)
        if (columns[c].visible && (++shown, columns[c].field == u"Company"))
            company = shown;
    ASSERT_GE(company, 0);
    for (int click = 0; click < 2; ++click) {
        Q_EMIT table->horizontalHeader()->sectionClicked(company);
        EXPECT_EQ(centre->grid()->currentKey(), chosen) << "the selection stays on its row through the sort";
    }
    QStringList shown;
    for (int r = 0; r < centre->grid()->view()->rowCount(); ++r)
        shown << centre->model().find(centre->grid()->view()->keyAt(r))->value(u"Company").toCaseFolded();
    QStringList descending = shown;
    std::sort(descending.begin(), descending.end(), std::greater<>());
    EXPECT_EQ(shown, descending);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(chosen); }));

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    const QString other = jobRow(4);
    search(other.section(u'/', 0, 0));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(other); }));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    search(QStringLiteral(" ") + other.section(u'/', 0, 0));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.noSearchF"))) << "a number is found only as it stands";
    EXPECT_FALSE(record->isOpen());
}

TEST_F(OpenRecord, ALostServerLoginReopensTheRecordThatWasOpen) {
    const QString open = jobRow(1);
    openRow(open);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    ASSERT_TRUE(d.server().dropLogins());
    const int logins = int(d.server().calls(QStringLiteral("Login")).size());
    const int packages = int(d.server().calls(QStringLiteral("GetJobData")).size());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Login")).size() > logins; }));
    ASSERT_TRUE(Driver::waitFor(
        [&] { return d.server().calls(QStringLiteral("GetJobData")).size() > packages && shows(open); }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("servcardId")),
              open.section(u'/', 0, 0));
}

TEST_F(OpenRecord, FiltersSendTheirKeysAndTheSearchFindsByAssetNumber) {
    frame::HeaderBar& h = *d.shell().screens().HeaderMc;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    h.FilterCB->setCurrentIndex(h.FilterCB->findText(QStringLiteral("Open Jobs")));
    Q_EMIT h.FilterCB->activated(h.FilterCB->currentIndex());
    ASSERT_TRUE(built.wait(5000));
    h.dateTxt->pick(QStringLiteral("05-Mar-2024"));
    ASSERT_TRUE(built.wait(5000));
    const auto sent = d.server().calls(QStringLiteral("GetJobCenterData")).last();
    EXPECT_EQ(sent.value(QStringLiteral("job_status")), QStringLiteral("openjobs"));
    EXPECT_EQ(sent.value(QStringLiteral("date_Status")), QStringLiteral("Select Date"));
    EXPECT_EQ(sent.value(QStringLiteral("dateSele")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(sent.value(QStringLiteral("job_Ass_Task")), QStringLiteral("jobs"));
    EXPECT_EQ(h.FilterTimeCB->currentText(), QStringLiteral("Selected Date"));

    h.FilterCB->setCurrentIndex(0);
    h.FilterTimeCB->setCurrentIndex(0);
    Q_EMIT h.FilterTimeCB->activated(0);
    ASSERT_TRUE(built.wait(5000));
    const QString job = jobRow(0);
    openRow(job);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(job); }));
    const QString asset = record->package().slot(jobrecord::JobPackage::Equipment).value(0).value(u"assetno");
    ASSERT_FALSE(asset.isEmpty());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    h.sele->setCurrentIndex(1);
    search(asset);
    ASSERT_TRUE(built.wait(5000));
    const auto asked = d.server().calls(QStringLiteral("GetJobCenterData")).last();
    EXPECT_EQ(asked.value(QStringLiteral("assetNo")), asset);
    EXPECT_EQ(asked.value(QStringLiteral("serialNo")), QString());
    ASSERT_GT(centre->model().rowCount(), 0);
    EXPECT_TRUE(centre->model().find(job)) << "the job whose equipment has the asset number";
    for (const core::Row& row : centre->model().rows())
        EXPECT_TRUE(row.value(u"Key").endsWith(u"/0/0")) << "only jobs";

    const QString serial = record->package().slot(jobrecord::JobPackage::Equipment).value(0).value(u"serialnum");
    h.sele->setCurrentIndex(2);
    search(serial);
    ASSERT_TRUE(built.wait(5000));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobCenterData")).last().value(QStringLiteral("serialNo")), serial);
    EXPECT_TRUE(centre->model().find(job)) << "the job whose equipment has the serial number";
    QTest::mouseClick(h.searchjob, Qt::LeftButton);
    EXPECT_EQ(h.searchjob->text(), QString()) << "a press in the field starts a new search text";

    // View opens the selected row as Enter does.
    ASSERT_TRUE(centre->grid()->selectKey(job));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.viewBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(job); }));
}

// The login panel and the list come up without the record screens. The first opening builds them with
// what the login applied before (the server's settings and captions) and asks for its package once.
TEST(FirstOpening, BuildsTheRecordScreensWithWhatTheLoginApplied) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    {
        db::Connection server(d.server().databasePath());
        for (const char* sql : {"update LoginSetting set value = 'True' where name = 'HideTimeTab'",
                                "update Labels set Label = 'Work Order' where Tab = 'Job' and sortseq = 14"}) {
            db::Statement statement(server, QString::fromLatin1(sql));
            statement.bind({});
            statement.step();
        }
    }
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobScreens& screens = d.shell().jobScreens();
    joblist::JobCentre& centre = screens.centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    EXPECT_EQ(screens.builtRecord(), nullptr);
    EXPECT_EQ(d.find(QStringLiteral("jobCenterDetails")), nullptr);

    QString job;
    for (const core::Row& row : centre.model().rows())
        if (row.value(u"Key").endsWith(u"/0/0") && job.isEmpty())
            job = row.value(u"Key");
    ASSERT_TRUE(centre.grid()->selectKey(job));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_NE(screens.builtRecord(), nullptr);
    joblist::RecordView& record = *screens.builtRecord();
    ASSERT_TRUE(Driver::waitFor([&] { return record.isOpen() && record.package().jobRow().size() > 0; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).size(), 1);
    EXPECT_TRUE(d.visible(QStringLiteral("jobCenterDetails")));
    EXPECT_TRUE(record.frame().jobDetailTabs->button(2)->isHidden()) << "the Time tab is hidden by the login";
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("joblistlabel"))->text(), QStringLiteral("Work Order :"));
    core::MyGlobal::myUserName.reset();
}

TEST(Supervisor, ChoosesWhoseJobsTheListShows) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("SUPER1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    QComboBox* staff = d.get<QComboBox>(QStringLiteral("HeaderMc.myGrpStaffCB"));
    ASSERT_TRUE(staff && staff->isVisible());
    EXPECT_EQ(staff->itemText(0), QStringLiteral("All Staff"));
    EXPECT_EQ(staff->currentText(), QStringLiteral("Me"));
    EXPECT_NE(staff->findText(QStringLiteral("TECH1")), -1);
    QSignalSpy built(&centre, &joblist::JobCentre::listBuilt);
    staff->setCurrentIndex(staff->findText(QStringLiteral("TECH1")));
    Q_EMIT staff->activated(staff->currentIndex());
    ASSERT_TRUE(built.wait(5000));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobCenterData")).last().value(QStringLiteral("staff_status")),
              QStringLiteral("TECH1"));
    for (const core::Row& row : centre.model().rows())
        EXPECT_EQ(row.value(u"EmployeeID"), QStringLiteral("TECH1"));
    // Refresh keeps the choice.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(built.wait(5000));
    EXPECT_EQ(staff->currentText(), QStringLiteral("TECH1"));
    core::MyGlobal::myUserName.reset();
}

TEST_F(OpenRecord, TheJobRowAloneIsFetchedAgainAndTheOtherSlotsStay) {
    const QString open = jobRow(0);
    openRow(open);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    const core::Rows equipment = record->package().slot(jobrecord::JobPackage::Equipment);
    DemoBehaviour renamed;
    renamed.answer = QStringLiteral("<data><myres><servcardid>%1</servcardid><jobname>Renamed on the server</jobname>"
                                    "<accepted>true</accepted></myres></data>")
                         .arg(open.section(u'/', 0, 0));
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), renamed));
    record->GetJobData_main();
    ASSERT_TRUE(Driver::waitFor(
        [&] { return record->frame().job->detail1->value(QStringLiteral("jobName")) == u"Renamed on the server"; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("headerOnly")),
              QStringLiteral("true"));
    EXPECT_EQ(record->package().slot(jobrecord::JobPackage::Equipment), equipment);
}
