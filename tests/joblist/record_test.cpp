/*
 * Runs the client against a demo server and checks both what the screen shows and what the server
 * was asked. Most tests use OpenRecord, which logs in and waits for the list; a test then takes a
 * row's key from the list model, opens the row with Enter and waits until shows() finds its
 * package. A scripted DemoBehaviour makes an answer late, failing or different, and
 * server().calls() gives the requests received. Answers arrive through the event loop, so an
 * expected change is waited for, and an answer that must have no effect is given time to arrive.
 */
#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/jobscreens.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "remote/session.h"
#include "support/driver.h"
#include "timematerials/partpage.h"
#include "timematerials/partsscreen.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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
    // Both point into the screens of the running session and own nothing. After a new login they
    // must be fetched again, as the offline test does, before any helper below is used.
    joblist::JobCentre* centre = nullptr;
    joblist::RecordView* record = nullptr;

    // The pointers are taken after the login, because the session started by it has its own
    // screens. record() returns a reference, so the record screens exist from here on; a test
    // about their first building cannot use this fixture. The rows arrive later than the login,
    // hence the wait: without it jobRow() could find an empty list.
    void SetUp() override {
        ASSERT_TRUE(d.server().started());
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
        centre = &d.shell().jobScreens().centre();
        record = &d.shell().jobScreens().record();
        ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }));
    }
    // The user name is static and outlives the Driver, so it would carry over into the next test
    // of the same run.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // The key of the first row that matches.
    QString rowWhere(const std::function<bool(const core::Row&)>& match) const {
        for (const core::Row& row : centre->model().rows())
            if (match(row))
                return row.value(u"Key");
        // An empty key means that no row matched. Tests that depend on a special kind of row
        // assert on this before opening it.
        return {};
    }
    // The skip-th job of the list, counted from 0. Only a key ending in /0/0 gets as far as
    // skip--, so stages and variations between the jobs are not counted: for 7/0/0, 7/71/0, 8/0/0,
    // jobRow(1) is 8/0/0.
    QString jobRow(int skip = 0) const {
        return rowWhere([&](const core::Row& r) { return r.value(u"Key").endsWith(u"/0/0") && skip-- == 0; });
    }
    // Only sends the key press; the package comes later, so callers wait for shows(). A failed
    // ASSERT in here leaves this helper and not the test, which then runs on to its own next
    // check.
    void openRow(const QString& key) {
        ASSERT_TRUE(centre->grid()->selectKey(key));
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    }
    // True once the record is open on this job and its job row has come in; the key alone could be
    // set while the package is still on its way. Only the first part of the key is compared, so
    // 7/72/79 and 7/0/0 both match job 7. Tests on a stage or variation check the other parts in
    // the request.
    bool shows(const QString& key) const {
        return record->isOpen() && record->package().key.job.value == key.section(u'/', 0, 0).toLongLong() &&
               !record->package().slot(jobrecord::JobPackage::JobRow).isEmpty();
    }
    // The key must be in the list, because the result of find() is dereferenced at once.
    QString company(const QString& key) const { return centre->model().find(key)->value(u"Company"); }
    // Sets the field and clicks the button directly, without d.click(), whose result tells whether
    // the button could be reached.
    void search(const QString& text) {
        d.shell().screens().HeaderMc->searchjob->setText(text);
        d.shell().screens().HeaderMc->searchBtn->click();
    }
};

} // namespace

TEST_F(OpenRecord, ALateListAnswerIsNotShownUnderAnotherModule) {
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    // The delay is meant for the first list request alone, so the Assignments answer arrives after
    // the Quotes answer although it was asked for earlier.
    DemoBehaviour slow;
    slow.delayMs = 700;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobCenterData"), slow));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user.
    // The tests therefore emit it themselves, after the index is set, so that a slot reading the
    // box finds the new choice.
    modules->setCurrentIndex(1);
    Q_EMIT modules->activated(1); // Assignments, answered late
    modules->setCurrentIndex(3);
    Q_EMIT modules->activated(3); // Quotes, answered at once
    ASSERT_TRUE(built.wait(5000));
    ASSERT_GT(centre->model().rowCount(), 0);
    built.clear();
    // The wait is about twice the delay of 700 ms, so the late answer has arrived by its end. A
    // second listBuilt would mean that it was shown.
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
    // The search must not start before the server has the first request. Otherwise the delay could
    // fall on the second package, and no late answer would be left to drop.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() == 1; }));
    // The header search moves the open record while the first package is still under way.
    search(second.section(u'/', 0, 0));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(second); }));
    const QString shown = company(second);
    // The spy starts after the second package is in, so a signal within 1500 ms could come only
    // from the first one, which is held back for 800 ms.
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
    // One seek for each record asked for. The second must name the second job: the server saves to
    // the row it was last moved to.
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
    // No variations, no stages and one job, the other one. The open job thus vanishes from the
    // list while its record is still on screen.
    without.answer = QStringLiteral("<data/>xmlseprator<data/>xmlseprator<data><myres><servcardid>%1</servcardid>"
                                    "<jobno>%1</jobno><accepted>true</accepted></myres></data>")
                         .arg(other.section(u'/', 0, 0));
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobCenterData"), without));
    // Taken before the click, so that the wait below ends on a new request and not on the one made
    // by the opening.
    const int before = int(d.server().calls(QStringLiteral("GetJobData")).size());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() > before; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("servcardId")),
              open.section(u'/', 0, 0));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    // A single row shows that the scripted list was really taken in, and that the record stayed
    // open without a row of its own.
    EXPECT_EQ(centre->model().rowCount(), 1);
    // The first seek belongs to the opening, so the second is the one to wait for.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("QOR_Seek")).size() >= 2; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_Seek")).last().value(QStringLiteral("eExpression")),
              open.section(u'/', 0, 0))
        << "the reload moves the server's record to the open job again";
}

TEST_F(OpenRecord, AVariationOpensByItsOwnKeysAndAnUnacceptedJobIsLockedByItsOwnRow) {
    // Any Var_Seq other than 0 marks a variation. Values are compared as text, so the 0 is a
    // string too.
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
    // The third part of the key is the variation and the second the stage; both go into the
    // request, since the job number alone would name the job itself.
    EXPECT_EQ(call.value(QStringLiteral("varSeq")), variation.section(u'/', 2, 2));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_Seek")).isEmpty(); }));
    const auto seek = d.server().calls(QStringLiteral("QOR_Seek")).last();
    // A variation is sought in its own table by its own number, whereas a job is sought in
    // ServCard by the job number. A seek in the wrong table would leave the server on another row.
    EXPECT_EQ(seek.value(QStringLiteral("TableAlias")), QStringLiteral("Variatio"));
    EXPECT_EQ(seek.value(QStringLiteral("TagName")), QStringLiteral("varseq"));
    EXPECT_EQ(seek.value(QStringLiteral("eExpression")), variation.section(u'/', 2, 2));
    EXPECT_EQ(call.value(QStringLiteral("stageSeq")), variation.section(u'/', 1, 1));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.varNum")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.stageNum")));
    // Two different covers are told apart here: a variation shows disAbleMc, while the unaccepted
    // job below shows disableTab and not disAbleMc.
    EXPECT_TRUE(record->frame().disAbleMc->isVisible());
    // A variation has no service request of its own: its Job tab opens on the notes.
    record->frame().jobTabs->button(1)->click();
    EXPECT_TRUE(record->frame().job->detail3->isVisible());
    EXPECT_TRUE(record->frame().job->d3->isChecked());

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    // The list still has the variation selected on the way back, so its buttons must follow that
    // row and not the record just closed.
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.addBtn"))) << "back from a variation the list offers no Add";
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.viewBtn")));
    const QString unaccepted = rowWhere(
        [](const core::Row& r) { return r.value(u"Key").endsWith(u"/0/0") && r.value(u"Accepted") == u"false"; });
    ASSERT_FALSE(unaccepted.isEmpty());
    openRow(unaccepted);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(unaccepted); }));
    EXPECT_TRUE(record->frame().disableTab->isVisible());
    EXPECT_FALSE(record->frame().disAbleMc->isVisible());
    // The locked job opens on Customer, although the record before it was left on the Job tab.
    EXPECT_EQ(record->frame().innerTab(), QStringLiteral("Customer"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.addBtn"))) << "back from a job Add is offered again";
}

// The tab lock is lifted on the Accept/Reject tab, so a stage or variation must reach it and its other own tabs.
TEST_F(OpenRecord, AnUnacceptedStageOpensItsOwnTabsAcceptRejectAmongThem) {
    const QString stage =
        rowWhere([](const core::Row& r) { return r.value(u"Stage_Seq") != u"0" && r.value(u"Var_Seq") == u"0"; });
    ASSERT_FALSE(stage.isEmpty());
    {
        // The list was read at login and still holds the stage as it was. The package is asked for
        // on opening and reads the changed row, so the lock must come from the package. The braces
        // end the statement and the connection before that.
        db::Connection server(d.server().databasePath());
        db::Statement unaccept(server, QStringLiteral("UPDATE Stages SET Accepted = 0 WHERE StageSeq = ?"));
        unaccept.bind({stage.section(u'/', 1, 1).toLongLong()});
        unaccept.step();
    }
    openRow(stage);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(stage); }));
    jobrecord::JobFrame& frame = record->frame();
    EXPECT_TRUE(frame.disAbleMc->isVisible());
    EXPECT_TRUE(frame.tabsLocked());
    // Button index and tab name are checked as pairs, so a button that opens its neighbour's tab
    // fails even though some tab is shown.
    const std::pair<int, const char*> tabs[] = {
        {2, "Job Equipment"}, {3, "Assignments"}, {4, "Job Check List"}, {5, "Accept/Reject"}};
    for (const auto& [index, key] : tabs) {
        SCOPED_TRACE(key);
        QPushButton* button = frame.jobTabs->button(index);
        // Checked before the click: click() does nothing on a disabled button, and the failure
        // would then look like a wrong tab.
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        button->click();
        EXPECT_EQ(frame.innerTab(), QLatin1String(key));
        EXPECT_TRUE(frame.container(QLatin1String(key))->isVisible());
    }
    d.screenshot(QStringLiteral("stage-accept-reject"));
}

TEST_F(OpenRecord, AnAnswerWithoutAJobRowShowsItsTextAndReturnsToTheList) {
    DemoBehaviour refused;
    // Text without any rows, where a package is expected. It must reach the user word for word
    // instead of leaving an empty record open.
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
    // The header counts only the columns it shows, while the model also lists the hidden ones.
    // `shown` goes up for visible columns alone: with a visible, a hidden and then the Company
    // column, Company is section 1 and not 2. The comma operator raises the count before the name
    // is compared.
    int company = -1;
    for (int c = 0, shown = -1; c < columns.size(); ++c)
        if (columns[c].visible && (++shown, columns[c].field == u"Company"))
            company = shown;
    ASSERT_GE(company, 0);
    // The first click sorts ascending, the second descending. The order is compared after both,
    // and the selection after each.
    for (int click = 0; click < 2; ++click) {
        Q_EMIT table->horizontalHeader()->sectionClicked(company);
        EXPECT_EQ(centre->grid()->currentKey(), chosen) << "the selection stays on its row through the sort";
    }
    QStringList shown;
    // Read through the view, whose order is the one on screen. Case is folded because the sort
    // ignores it; without that, a name in small letters could seem out of place.
    for (int r = 0; r < centre->grid()->view()->rowCount(); ++r)
        shown << centre->model().find(centre->grid()->view()->keyAt(r))->value(u"Company").toCaseFolded();
    QStringList descending = shown;
    std::sort(descending.begin(), descending.end(), std::greater<>());
    EXPECT_EQ(shown, descending);
    // Enter opens the current row, so this proves that the key moved with the row and not just the
    // highlight at the old position.
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(chosen); }));

    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    const QString other = jobRow(4);
    search(other.section(u'/', 0, 0));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(other); }));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    // The leading space is not trimmed away, so the same number that was found a moment ago is now
    // reported as not found.
    search(QStringLiteral(" ") + other.section(u'/', 0, 0));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.noSearchF"))) << "a number is found only as it stands";
    EXPECT_FALSE(record->isOpen());
}

TEST_F(OpenRecord, ALostServerLoginReopensTheRecordThatWasOpen) {
    const QString open = jobRow(1);
    openRow(open);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    // The server forgets its logins while the client still believes in its own. The client learns
    // of it only with the next request, here the Refresh.
    ASSERT_TRUE(d.server().dropLogins());
    const int logins = int(d.server().calls(QStringLiteral("Login")).size());
    const int packages = int(d.server().calls(QStringLiteral("GetJobData")).size());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Login")).size() > logins; }));
    // Both conditions are needed: shows(open) is already true before the Refresh, so only the
    // higher count proves that the package was fetched again.
    ASSERT_TRUE(Driver::waitFor(
        [&] { return d.server().calls(QStringLiteral("GetJobData")).size() > packages && shows(open); }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("servcardId")),
              open.section(u'/', 0, 0));

    // Lost while the list is shown, the login comes back without the job last open, and the next
    // opening shows the row chosen.
    ASSERT_TRUE(d.visible(QStringLiteral("confirm_main")));
    // The message has to be put away now, because the second half checks that none comes up; this
    // one left standing would fail it.
    d.shell().screens().confirm_main->okButton()->click();
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    ASSERT_TRUE(d.server().dropLogins());
    const int again = int(d.server().calls(QStringLiteral("Login")).size());
    const int before = int(d.server().calls(QStringLiteral("GetJobData")).size());
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("Login")).size() > again; }));
    ASSERT_TRUE(built.wait(5000));
    // Gives a package request that follows the list time to reach the server. Without the pause
    // the unchanged count below would prove little.
    QTest::qWait(300);
    EXPECT_FALSE(record->isOpen());
    EXPECT_FALSE(d.visible(QStringLiteral("confirm_main"))) << "nothing was open to reload";
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).size(), before);
    const QString other = jobRow(2);
    openRow(other);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(other); }));
    // The header and the customer form are filled separately, so both are compared with the chosen
    // row; either could still show the job that was open before.
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text(), other.section(u'/', 0, 0));
    EXPECT_EQ(record->frame().customer->customerCont->value(QStringLiteral("ipCompany")), company(other));
}

TEST_F(OpenRecord, UntilItsPackageIsInTheRecordCannotBeEditedAndWithoutOneItGoesBackToTheList) {
    const QString first = jobRow(0);
    const QString second = jobRow(1);
    openRow(first);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(first); }));
    EXPECT_TRUE(record->frame().isEnabled());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));

    // A slow package: the tabs still hold the first job, and stay out of reach even when the busy mark is
    // put away.
    DemoBehaviour slow;
    slow.delayMs = 800;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), slow));
    openRow(second);
    // Checked straight after the key press, with the answer 800 ms away: the frame must be
    // disabled by the opening itself, not by something that arrives later.
    EXPECT_FALSE(record->frame().isEnabled());
    // Cancel on the busy mark only uncovers the frame. If that also enabled it, the user could
    // type into the first job's fields while the second job is the open one.
    d.shell().screens().tab_preloader_mc->cancelButton()->click();
    EXPECT_FALSE(record->frame().isEnabled());
    ASSERT_TRUE(Driver::waitFor([&] { return shows(second); }));
    EXPECT_TRUE(record->frame().isEnabled());
    EXPECT_EQ(record->frame().customer->customerCont->value(QStringLiteral("ipCompany")), company(second));

    // A package that never comes: the list is back, with the reason.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    // Shortens the pause between attempts to 10 ms, so that the client gives up well within the
    // waiting time below.
    record->services().remote.retryDelay = std::chrono::milliseconds(10);
    DemoBehaviour failing;
    failing.status = 500;
    // -1 keeps the failure in force for the repeated attempts too. If just one request failed, the
    // next attempt would bring the package and the record would open.
    failing.times = -1;
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), failing));
    openRow(first);
    EXPECT_FALSE(record->frame().isEnabled());
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("confirm_main_message")); }));
    EXPECT_EQ(d.shell().screens().confirm_main_message->text(), remote::unableToConnectText);
    EXPECT_FALSE(record->isOpen());
    EXPECT_TRUE(d.visible(QStringLiteral("main_grid.jobListDg")));
}

TEST_F(OpenRecord, CancelLeavesTheListRowAloneAndRefreshReloadsAnOpenQuote) {
    const QString job = jobRow(0);
    openRow(job);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(job); }));
    const QString listed = company(job);
    widgets::Form* customer = record->frame().customer->customerCont;
    // setValue() changes the field without the signal that typing would cause, so edited() is
    // emitted by hand. The Save button coming up shows that the record went into edit mode.
    const auto edit = [&](const QString& text) {
        customer->setValue(QStringLiteral("ipCompany"), text);
        Q_EMIT record->frame().customer->edited();
        ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    };
    edit(QStringLiteral("Cancelled Pty"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    // The Save button goes away when the record leaves edit mode, which marks the end of the
    // Cancel. Only then is it fair to compare the list row.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
    EXPECT_EQ(company(job), listed) << "a cancelled edit does not reach the list";
    edit(QStringLiteral("Saved Pty"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    // The counterpart to the cancelled edit: the same field, when saved, does reach the row, so
    // the check above is not met merely because rows never change.
    ASSERT_TRUE(Driver::waitFor([&] { return company(job) == u"Saved Pty"; }));

    // Quotes: Refresh lists them again and reads the open quote again.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    modules->setCurrentIndex(3);
    Q_EMIT modules->activated(3);
    ASSERT_TRUE(built.wait(5000));
    const QString quote = jobRow(0);
    ASSERT_FALSE(quote.isEmpty());
    openRow(quote);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(quote); }));
    const int packages = int(d.server().calls(QStringLiteral("GetJobData")).size());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("GetJobData")).size() > packages; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("servcardId")),
              quote.section(u'/', 0, 0));
    // The module is part of the list request. It shows that Refresh repeated the question for
    // quotes and did not fall back to jobs.
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobCenterData")).last().value(QStringLiteral("job_Ass_Task")),
              QStringLiteral("Quotes"));
    ASSERT_TRUE(Driver::waitFor([&] { return shows(quote); }));
}

TEST_F(OpenRecord, TheListRowTakesTheSavedTabThoughAnotherIsShownWhenTheSaveIsAnswered) {
    const QString job = jobRow(0);
    openRow(job);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(job); }));
    DemoBehaviour slow;
    // Long enough for the user to change tabs before the save is answered. The delay is set on
    // both save operations, which is why the last wait allows 8 seconds.
    slow.delayMs = 1500;
    for (const char* operation : {"QOR_SaveJob", "QOR_TableUpdate"})
        ASSERT_TRUE(d.server().script(QString::fromLatin1(operation), slow));
    record->frame().customer->customerCont->setValue(QStringLiteral("ipCompany"), QStringLiteral("Answered Pty"));
    Q_EMIT record->frame().customer->edited();
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    // Save has left edit mode; the user moves on while the server is still writing.
    record->frame().jobTabs->button(3)->click();
    // Makes sure that the tab has really changed while the answer is outstanding; otherwise the
    // test would pass without trying its case.
    ASSERT_EQ(record->frame().innerTab(), QStringLiteral("Assignments"));
    // The row must take the company from the Customer tab, which was saved, although Assignments
    // is now in front.
    EXPECT_TRUE(Driver::waitFor([&] { return company(job) == u"Answered Pty"; }, 8000));
}

TEST_F(OpenRecord, RefreshReadsEveryLayoutAgainAndTheAssignmentAndTaskListsComeBackWithoutView) {
    // Counts the requests for one layout file. The tests compare counts from before and after,
    // because the login has already asked for the same files.
    const auto asked = [&](const QString& file) {
        int n = 0;
        for (const testsupport::DemoCall& call : d.server().calls(QStringLiteral("ConfigListFileGet")))
            n += call.value(QStringLiteral("fileName")) == file;
        return n;
    };
    // The login's own layouts are in first: the Refresh's follow its list request.
    ASSERT_TRUE(Driver::waitFor([&] { return asked(QStringLiteral("Assignment.txt")) > 0; }));
    const int tasks = asked(QStringLiteral("Task.txt"));
    const int assignments = asked(QStringLiteral("Assignment.txt"));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    // Assignment.txt is the last layout of a Refresh, so once it has been asked for again the
    // others have been too, and Task.txt needs no wait of its own.
    ASSERT_TRUE(Driver::waitFor([&] { return asked(QStringLiteral("Assignment.txt")) > assignments; }));
    EXPECT_GT(asked(QStringLiteral("Task.txt")), tasks);

    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    for (int module : {1, 2}) {
        SCOPED_TRACE(module);
        modules->setCurrentIndex(module);
        Q_EMIT modules->activated(module);
        ASSERT_TRUE(built.wait(5000));
        ASSERT_GT(centre->model().rowCount(), 0);
        EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.viewBtn"))) << "chosen in the module list";
        // Tried again until it works, since the list may not take a press right after its rows
        // came in. The press makes row 0 current, which Enter then opens.
        ASSERT_TRUE(Driver::waitFor([&] { return d.clickRow(QStringLiteral("main_grid.jobListDg"), 0); }));
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
        ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.listView")); }));
        ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
        for (const char* button : {"addBtn", "deleteBtn", "refreshBtn"})
            EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.") + QLatin1String(button))) << button;
        // A held press or Enter opens a row there.
        EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.viewBtn")));
    }
}

TEST_F(OpenRecord, TheListAndTheReportListGoOutAheadOfWhatFollowsThem) {
    // The index of the last matching call. Indexes of different operations are compared below, so
    // they tell the order in which the server got the requests. An empty `part` accepts every call
    // of the operation, and 0 means that none was found.
    const auto last = [&](const QString& operation, const QString& name, const QString& part) {
        int index = 0;
        for (const testsupport::DemoCall& call : d.server().calls(operation))
            if (part.isEmpty() || call.value(name).contains(part))
                index = call.index;
        return index;
    };
    const auto layout = [&](const char* file) {
        return last(QStringLiteral("ConfigListFileGet"), QStringLiteral("fileName"), QString::fromLatin1(file));
    };
    ASSERT_TRUE(Driver::waitFor([&] { return layout("Assignment.txt") > 0; })) << "the login's layouts are in";
    // Set up before the Refresh is pressed, so the listBuilt of this Refresh cannot be missed.
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    // The Jobs layout answers late: the Tasks layout waits for the list request that follows it.
    DemoBehaviour slow;
    slow.delayMs = 800;
    ASSERT_TRUE(d.server().script(QStringLiteral("ConfigListFileGet"), slow));
    const int assignments = layout("Assignment.txt");
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return layout("Assignment.txt") > assignments; }));
    ASSERT_TRUE(Driver::waitFor([&] { return !built.isEmpty(); }));
    const int list = last(QStringLiteral("GetJobCenterData"), {}, {});
    // The whole order is Jobs layout, list, Tasks layout, Assignments layout. The delay on the
    // first answer makes this a real test: requests sent without waiting would overtake the list
    // request.
    EXPECT_LT(layout("Job Centre.txt"), list);
    EXPECT_LT(list, layout("Task.txt"));
    EXPECT_LT(layout("Task.txt"), layout("Assignment.txt"));

    // The report choice is asked for before the package, not once the package is in.
    const QString job = jobRow(0);
    openRow(job);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(job); }));
    // The report list goes out as an ordinary query, so it is recognised by a piece of its SQL.
    // The index must be above 0, because a missing query would count as 0 and pass the comparison
    // below.
    const int reports = last(QStringLiteral("QORQuery"), QStringLiteral("cSQL"), QStringLiteral("FROM reports"));
    ASSERT_GT(reports, 0);
    EXPECT_LT(reports, last(QStringLiteral("GetJobData"), {}, {}));

    // Refresh of the Tasks list reads its layout, then the Assignments layout.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    built.clear();
    modules->setCurrentIndex(2);
    Q_EMIT modules->activated(2);
    ASSERT_TRUE(built.wait(5000));
    // Both counts are taken again, since the layouts were already read for the Jobs list and the
    // module change may have added to them.
    const int tasks = layout("Task.txt");
    const int more = layout("Assignment.txt");
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return layout("Assignment.txt") > more; }));
    EXPECT_GT(layout("Task.txt"), tasks);
}

TEST_F(OpenRecord, OfflineAPartAddedOnAQuoteIsQuoted) {
    // Watches before the logout is pressed, because the wait must catch the session that the
    // logout starts.
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(started.wait(5000));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    // The fixture's pointers still lead to the screens of the earlier session. They are replaced
    // before jobRow(), openRow() or shows() use them.
    centre = &d.shell().jobScreens().centre();
    record = &d.shell().jobScreens().record();
    // Far longer than the online wait: an offline login first has to bring the jobs to the device.
    ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }, 20000));
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    modules->setCurrentIndex(3);
    Q_EMIT modules->activated(3);
    const QString quote = jobRow(0);
    ASSERT_FALSE(quote.isEmpty());
    openRow(quote);
    ASSERT_TRUE(shows(quote)) << "the device opens it at once";
    auto* parts = dynamic_cast<timematerials::PartsScreen*>(record->frame().screen(QStringLiteral("Parts")));
    auto* page = record->frame().findChild<timematerials::PartPage*>();
    ASSERT_TRUE(parts && page);
    record->frame().ChangeTab(jobrecord::JobFrame::JobDetails);
    record->frame().changeInnerTab(jobrecord::JobFrame::JobDetails, 3);
    QSignalSpy loaded(parts, &timematerials::PartsScreen::lineLoaded);
    parts->add();
    // The signal may have come during add(). wait() looks only for a further one and would then
    // run out, so the count is checked first.
    ASSERT_TRUE(loaded.size() > 0 || loaded.wait(5000)) << "the new line";
    page->stock->setChecked(true);
    page->productTxt->setText(QStringLiteral("FLT-200"));
    // setText() does not emit editingFinished(), which is what leaving the field would do, so the
    // product number is handed over by hand.
    Q_EMIT page->productTxt->editingFinished();
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    // Read from the device's own database and not from the screen, so that it is the stored line
    // which is checked.
    const QString stored = d.shell().sqlLiteObj()->getData1(
        QStringLiteral("select quote from SevDetl where Servcardid = ? and Productid = 'FLT-200'"),
        {quote.section(u'/', 0, 0).toLongLong()});
    // The stored flag may read as the word or as the number; both mean quoted.
    EXPECT_TRUE(stored == u"true" || stored == u"1") << "a quote's part is quoted, not used: " << stored.toStdString();
}

// Works without the fixture, because the settings have to be in the server's database before the
// login reads them.
TEST(CompanyLocks, TheJobFiltersAndAFixedCustomerAndSiteCannotBeChanged) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    {
        db::Connection server(d.server().databasePath());
        db::Statement set(server, QStringLiteral("update LoginSetting set value = 'True' where name in "
                                                 "('LockJobsFilter', 'lockcustandsite')"));
        set.step();
    }
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    frame::HeaderBar& h = *d.shell().screens().HeaderMc;
    // Called on each return to the job list, since the cover has to come back every time. The
    // mouse is tried through d.click(), which fails on a covered control. The cover alone would
    // not stop the keyboard, so the box gets the focus and a Down key, and its index must stay the
    // same.
    const auto locked = [&] {
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.hidejobsfilter")));
        const int status = h.FilterCB->currentIndex();
        EXPECT_FALSE(d.click(QStringLiteral("HeaderMc.FilterCB")));
        h.FilterCB->setFocus();
        QTest::keyClick(h.FilterCB, Qt::Key_Down);
        EXPECT_EQ(h.FilterCB->currentIndex(), status) << "the keyboard is kept out too";
        EXPECT_FALSE(d.click(QStringLiteral("HeaderMc.FilterTimeCB")));
    };
    locked();

    // The first job that has a site. A job without one would say nothing about whether a fixed
    // site can be edited.
    QString key;
    for (const core::Row& row : centre.model().rows())
        if (key.isEmpty() && row.value(u"Key").endsWith(u"/0/0") && !row.value(u"SiteID").isEmpty())
            key = row.value(u"Key");
    ASSERT_FALSE(key.isEmpty());
    ASSERT_TRUE(centre.grid()->selectKey(key));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor(
        [&] { return record.isOpen() && !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    jobrecord::CustomerPage* page = record.frame().customer;
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.hidejobsfilter")));
    // The fields are of two kinds, single-line and multi-line. controlAs() gives null for the kind
    // that does not fit, so the line edit is tried first and the plain text edit is taken
    // otherwise.
    for (const char* name : {"billing", "siteSub", "siteState", "sPCode", "ipEmail"})
        EXPECT_TRUE(page->textArea2->controlAs<QLineEdit>(QString::fromLatin1(name))
                        ? page->textArea2->controlAs<QLineEdit>(QString::fromLatin1(name))->isReadOnly()
                        : page->textArea2->controlAs<QPlainTextEdit>(QString::fromLatin1(name))->isReadOnly())
            << name << ": the site is fixed";
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    locked();

    // The assignments' own choices are not job filters: they stay the technician's.
    h.InventoryCB->setCurrentIndex(1);
    Q_EMIT h.InventoryCB->activated(1);
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.hidejobsfilter")));
    // A successful press shows that the cover is really gone and not just that the flag for it is
    // off.
    EXPECT_TRUE(d.setChecked(QStringLiteral("HeaderMc.todaysOnly"), true));
    h.InventoryCB->setCurrentIndex(0);
    Q_EMIT h.InventoryCB->activated(0);
    locked();
}

TEST_F(OpenRecord, FiltersSendTheirKeysAndTheSearchFindsByAssetNumber) {
    frame::HeaderBar& h = *d.shell().screens().HeaderMc;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    h.FilterCB->setCurrentIndex(h.FilterCB->findText(QStringLiteral("Open Jobs")));
    Q_EMIT h.FilterCB->activated(h.FilterCB->currentIndex());
    ASSERT_TRUE(built.wait(5000));
    // Picking a date is enough to read the list again. It also moves the time filter, so the test
    // never sets that box itself.
    h.dateTxt->pick(QStringLiteral("05-Mar-2024"));
    ASSERT_TRUE(built.wait(5000));
    const auto sent = d.server().calls(QStringLiteral("GetJobCenterData")).last();
    EXPECT_EQ(sent.value(QStringLiteral("job_status")), QStringLiteral("openjobs"));
    // The key sent differs from the text shown: the server gets Select Date while the box reads
    // Selected Date. The date is sent in figures, 05-Mar-2024 as 05-03-2024.
    EXPECT_EQ(sent.value(QStringLiteral("date_Status")), QStringLiteral("Select Date"));
    EXPECT_EQ(sent.value(QStringLiteral("dateSele")), QStringLiteral("05-03-2024"));
    EXPECT_EQ(sent.value(QStringLiteral("job_Ass_Task")), QStringLiteral("jobs"));
    EXPECT_EQ(h.FilterTimeCB->currentText(), QStringLiteral("Selected Date"));

    // Both boxes are set back first and only one is activated, so a single request goes out with
    // both filters cleared.
    h.FilterCB->setCurrentIndex(0);
    h.FilterTimeCB->setCurrentIndex(0);
    Q_EMIT h.FilterTimeCB->activated(0);
    ASSERT_TRUE(built.wait(5000));
    const QString job = jobRow(0);
    openRow(job);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(job); }));
    // The number is taken from a job known to be listed, so that the search has a certain hit.
    // value(0) gives an empty row if there is no equipment, which the next line catches.
    const QString asset = record->package().slot(jobrecord::JobPackage::Equipment).value(0).value(u"assetno");
    ASSERT_FALSE(asset.isEmpty());
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    h.sele->setCurrentIndex(1);
    search(asset);
    ASSERT_TRUE(built.wait(5000));
    const auto asked = d.server().calls(QStringLiteral("GetJobCenterData")).last();
    EXPECT_EQ(asked.value(QStringLiteral("assetNo")), asset);
    // The number goes out under one name only. If it were sent as a serial number too, the server
    // might find nothing.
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
    // A real mouse press and not setFocus(), because it is the press that clears the field.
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
    // Uses its own Driver: the fixture asks for the record screens in SetUp, and here they must
    // not exist before the first opening.
    Driver d;
    ASSERT_TRUE(d.server().started());
    {
        db::Connection server(d.server().databasePath());
        // Captions are picked by tab and sort number, since the label text is what gets changed.
        // All this must be written before the login, which is when the client reads it.
        for (const char* sql : {"update LoginSetting set value = 'True' where name = 'HideTimeTab'",
                                "update LoginSetting set value = 'True' where name = 'Partslistbymodel'",
                                "update Labels set Label = 'Work Order' where Tab = 'Job' and sortseq = 14",
                                "update Labels set Label = 'Started' where Tab = 'WorkPerform' and sortseq = 1",
                                "update Labels set Label = 'Work Done' where Tab = 'WorkPerform' and sortseq = 2",
                                "update Labels set Label = 'Vendor' where Tab = 'Part' and sortseq = 9"}) {
            db::Statement statement(server, QString::fromLatin1(sql));
            statement.bind({});
            statement.step();
        }
    }
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobScreens& screens = d.shell().jobScreens();
    joblist::JobCentre& centre = screens.centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    // builtRecord() only looks and may return null, while record() returns a reference. Asking
    // through record() here would spoil what is being tested.
    EXPECT_EQ(screens.builtRecord(), nullptr);
    EXPECT_EQ(d.find(QStringLiteral("jobCenterDetails")), nullptr);

    QString job;
    for (const core::Row& row : centre.model().rows())
        if (row.value(u"Key").endsWith(u"/0/0") && job.isEmpty())
            job = row.value(u"Key");
    ASSERT_TRUE(centre.grid()->selectKey(job));
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    // No wait: the screens are built within the key press itself, and only the package comes
    // later.
    ASSERT_NE(screens.builtRecord(), nullptr);
    joblist::RecordView& record = *screens.builtRecord();
    ASSERT_TRUE(Driver::waitFor([&] { return record.isOpen() && record.package().jobRow().size() > 0; }));
    // Exactly one, so neither the building of the screens nor the opening asks for the package a
    // second time.
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).size(), 1);
    EXPECT_TRUE(d.visible(QStringLiteral("jobCenterDetails")));
    // isHidden() is true only for a button hidden on purpose. isVisible() would also be false when
    // just the page around it is not in front.
    EXPECT_TRUE(record.frame().jobDetailTabs->button(2)->isHidden()) << "the Time tab is hidden by the login";
    // The company's word replaces the caption, but the colon is still added to it.
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("joblistlabel"))->text(), QStringLiteral("Work Order :"));
    // The later tabs take the company's words and settings too.
    EXPECT_EQ(d.get<QCheckBox>(QStringLiteral("workPerformed.commenced"))->text(), QStringLiteral("Started"));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("workPerformed.workper_lbl"))->text(), QStringLiteral("Work Done"));
    EXPECT_EQ(d.get<QLabel>(QStringLiteral("sup_con.supplier_lbl"))->text(), QStringLiteral("Vendor"));
    EXPECT_TRUE(d.get<QCheckBox>(QStringLiteral("searchCover.model_equip"))->isChecked())
        << "the part search starts limited to the job's equipment";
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
    // All Staff is the first entry, yet the list starts on the supervisor's own jobs.
    EXPECT_EQ(staff->currentText(), QStringLiteral("Me"));
    EXPECT_NE(staff->findText(QStringLiteral("TECH1")), -1);
    QSignalSpy built(&centre, &joblist::JobCentre::listBuilt);
    staff->setCurrentIndex(staff->findText(QStringLiteral("TECH1")));
    Q_EMIT staff->activated(staff->currentIndex());
    ASSERT_TRUE(built.wait(5000));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobCenterData")).last().value(QStringLiteral("staff_status")),
              QStringLiteral("TECH1"));
    // Checks the rows as well as the request, so the choice must have reached the list on screen.
    for (const core::Row& row : centre.model().rows())
        EXPECT_EQ(row.value(u"EmployeeID"), QStringLiteral("TECH1"));
    // Refresh keeps the choice.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    ASSERT_TRUE(built.wait(5000));
    // Reading the list again must not set the box back to Me, or the rows and the name above them
    // would no longer agree.
    EXPECT_EQ(staff->currentText(), QStringLiteral("TECH1"));
    core::MyGlobal::myUserName.reset();
}

TEST_F(OpenRecord, TheJobRowAloneIsFetchedAgainAndTheOtherSlotsStay) {
    const QString open = jobRow(0);
    openRow(open);
    ASSERT_TRUE(Driver::waitFor([&] { return shows(open); }));
    // A copy taken before the reload, so that it can be compared with the slot afterwards.
    const core::Rows equipment = record->package().slot(jobrecord::JobPackage::Equipment);
    DemoBehaviour renamed;
    // One piece with the job row alone, as a request for the header is answered. Customer and tax
    // code are given values that can be recognised in the signal below.
    renamed.answer = QStringLiteral("<data><myres><servcardid>%1</servcardid><jobname>Renamed on the server</jobname>"
                                    "<accepted>true</accepted><customerid>C2</customerid><taxcode>EXP</taxcode>"
                                    "<taxrate>0</taxrate></myres></data>")
                         .arg(open.section(u'/', 0, 0));
    ASSERT_TRUE(d.server().script(QStringLiteral("GetJobData"), renamed));
    QList<jobrecord::JobContext> context;
    QObject::connect(record, &joblist::RecordView::contextChanged,
                     [&](const jobrecord::JobContext& job) { context.append(job); });
    record->GetJobData_main();
    ASSERT_TRUE(Driver::waitFor(
        [&] { return record->frame().job->detail1->value(QStringLiteral("jobName")) == u"Renamed on the server"; }));
    // New time and part lines take the customer and tax of the row read again.
    ASSERT_EQ(context.size(), 1);
    EXPECT_EQ(context.first().myCusId, QStringLiteral("C2"));
    EXPECT_EQ(context.first().myTaxCode, QStringLiteral("EXP"));
    EXPECT_EQ(d.server().calls(QStringLiteral("GetJobData")).last().value(QStringLiteral("headerOnly")),
              QStringLiteral("true"));
    // The answer held no equipment. Had it been taken for a whole package, this slot would now be
    // empty.
    EXPECT_EQ(record->package().slot(jobrecord::JobPackage::Equipment), equipment);
}
