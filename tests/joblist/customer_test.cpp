/*
 * Tests the Customer and Job tabs of an open job, online against a demo server and offline on the
 * device's own database. A test calls open(), changes fields through the page's forms, and presses
 * Save through save(), which returns as soon as the button is clicked. Online tests must therefore
 * wait, by polling the server's call log, its database or the request queue, before they check a
 * result; offline saves are done when save() returns. Scripted answers stage refusals, dropped
 * calls, slow calls and lost logins, and the tests then check that a job is either wholly saved or
 * left in its edit.
 */
#include "app/idletimer.h"
#include "app/maincontroller.h"
#include "app/screens.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqlite.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/allassignments.h"
#include "joblist/hangequipment.h"
#include "joblist/jobscreens.h"
#include "jobrecord/assignmentform.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/customersearch.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobheader.h"
#include "jobrecord/jobpage.h"
#include "jobrecord/productsearch.h"
#include "remote/currentrecord.h"
#include "support/driver.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/searchpopup.h"
#include "widgets/tabgroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::Driver;

namespace {

// The ampersand, angle brackets and quotes have a meaning in XML or SQL, so a note that comes back
// equal to this text has been escaped properly on the whole way.
const QString kNote = QStringLiteral("A&B <x> 'q'");

// TECH1 logged in, with the first job of the list open on its Customer tab.
struct CustomerTab : ::testing::Test {
    // The pointers below and the job number are empty until open() has run, so a test calls it
    // before anything that uses them.
    Driver d;
    joblist::JobCentre* centre = nullptr;
    joblist::RecordView* record = nullptr;
    jobrecord::CustomerPage* page = nullptr;
    qint64 job = 0;

    // Called by the tests and not from SetUp, because a test chooses online or offline, may change
    // the server's database before the login, and may log in a second time. Each call fetches
    // centre, record and page anew from the shell.
    void open(bool online) {
        ASSERT_TRUE(d.server().started());
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), online);
        centre = &d.shell().jobScreens().centre();
        record = &d.shell().jobScreens().record();
        page = record->frame().customer;
        ASSERT_TRUE(Driver::waitFor([&] { return centre->model().rowCount() > 0; }, 20000));
        QString key;
        // Takes the first row that is a job itself and has a company. Keys read
        // job/stage/variation, so "1001/0/0" is a job while "1001/7/0" is one of its stages; the
        // company gives the tests a field that can be seen to change.
        for (const core::Row& row : centre->model().rows())
            if (key.isEmpty() && row.value(u"Key").endsWith(u"/0/0") && !row.value(u"Company").isEmpty())
                key = row.value(u"Key");
        ASSERT_TRUE(centre->grid()->selectKey(key));
        QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
        job = key.section(u'/', 0, 0).toLongLong();
        // An open record may still lack its data, so the wait also asks for the JobRow slot, from
        // which the tabs are filled.
        ASSERT_TRUE(Driver::waitFor(
            [&] { return record->isOpen() && !record->package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    }
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // Reads the server's database file directly. Values are bound to the question marks, so a text
    // with quotes such as kNote needs no escaping. No matching row gives an empty string.
    QString onServer(const QString& sql, const db::Values& values) {
        db::Connection server(d.server().databasePath());
        db::Statement statement(server, sql);
        statement.bind(values);
        return statement.step() ? statement.text(0) : QString();
    }
    QString field(widgets::Form* form, const char* name) const { return form->value(QString::fromLatin1(name)); }
    // Found by object name below the window, so the result is null as long as no such pop-up
    // exists; tests check it before the first use.
    widgets::SearchPopup* customerPopup() {
        return page->window()->findChild<widgets::SearchPopup*>(QStringLiteral("bgSearch"));
    }
    // The header's Save on the tab, as the user presses it in an edit.
    void save(jobrecord::HeaderTab tab) {
        // The tab to be saved is set first, as the header's Save works on the tab shown.
        record->frame().setKeys(QStringLiteral("Job"), tab == jobrecord::HeaderTab::Customer
                                                           ? QStringLiteral("Customer")
                                                           : QStringLiteral("Job"));
        // Values set by code may not have started an edit, and without one the header shows no
        // Save button. The signal starts it as a change made by the user would.
        if (!d.visible(QStringLiteral("HeaderMc.saveBtn")))
            Q_EMIT page->edited();
        // The header takes no Save while the last one is still under way.
        frame::HeaderBar* header = d.shell().screens().HeaderMc;
        ASSERT_TRUE(Driver::waitFor([&] { return header->takesTap(header->saveBtn); }));
        ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    }
    // Types the text into the field as the user does, after giving it the focus; the calls so far are forgotten.
    void typeInto(QLineEdit* field, const QString& text) {
        // A widget reports focus only in the active window, so the window is activated first;
        // otherwise the wait below would run out.
        page->window()->activateWindow();
        field->setFocus();
        ASSERT_TRUE(Driver::waitFor([&] { return field->hasFocus(); }));
        // Reset after the focus has settled and before the first key, so that the log then shows
        // what the typing and the leaving of the field cause.
        d.server().reset();
        // With the old text selected, the first key replaces it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // The list's Add in the module shown.
    void addJob() {
        // Add belongs to the list, so an open record is left first. The add has begun when this
        // returns, but online the server's answer to it is still to come; tests that need it wait
        // for QOR_AddJob or for an empty queue.
        if (record->isOpen()) {
            ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
        }
        ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.addBtn")));
        ASSERT_TRUE(record->jobHeader()->adding());
    }
};

// Another customer of the server than the job's.
QString otherCustomer(CustomerTab& t, const QString& current) {
    // The lowest customer id other than the given one, so the choice is the same on every run. It
    // is empty when there is no other customer.
    return t.onServer(QStringLiteral("select CustomerID from Customer where type = 1 and CustomerID <> ? order by "
                                     "CustomerID limit 1"),
                      {current});
}

// The headers a search pop-up shows, in their order.
QStringList shownHeaders(const widgets::SearchPopup* popup) {
    // A configured layout hides the columns it does not name, so the hidden ones are left out; the
    // order is that of the model's columns.
    QStringList headers;
    const QTableView* table = popup->grid->table();
    for (int i = 0; i < table->model()->columnCount(); ++i)
        if (!table->isColumnHidden(i))
            headers << table->model()->headerData(i, Qt::Horizontal).toString();
    return headers;
}

} // namespace

// The product searches of the equipment and part forms share one layout, loaded when either opens;
// the supplier search takes the customer search's once that has loaded it.
TEST_F(CustomerTab, OnlineTheSearchPopUpsShowTheConfiguredColumns) {
    open(true);
    // Counts the requests for one layout file since the last reset. The first parameter of the
    // call holds the file name; a call without parameters yields an empty pair and adds nothing.
    const auto loads = [&](const QString& file) {
        int n = 0;
        for (const auto& call : d.server().calls(QStringLiteral("ConfigListFileGet")))
            n += call.parameters.value(0).second == file;
        return n;
    };
    // Both product pop-ups carry the same object name, so they are fetched as a list. Only the
    // first is opened below, which lets the test see that the second takes over the layout without
    // being opened.
    const QList<widgets::SearchPopup*> products =
        page->window()->findChildren<widgets::SearchPopup*>(QStringLiteral("searchP"));
    ASSERT_EQ(products.size(), 2) << "the equipment's and the parts' product searches";
    auto* suppliers = page->window()->findChild<widgets::SearchPopup*>(QStringLiteral("splir"));
    ASSERT_NE(suppliers, nullptr);
    const QString productFile = QStringLiteral("Part - Equipment Search.txt");
    const QStringList productHeaders{"Product Code", "Description", "Make", "Model", "Type", "Supplier"};
    // From here on the log counts this test's own layout requests, so the checks for exactly one
    // load also show that the opening did cause it.
    d.server().reset();

    // The lock is lifted by hand, so that reaching the equipment tab does not depend on the state
    // of this job.
    record->frame().setTabLock(false);
    record->frame().jobTabs->button(2)->click(); // Job Equipment
    jobrecord::ProductSearch* equipment = d.shell().jobScreens().equipmentScreens().equipment->products;
    equipment->open({});
    ASSERT_TRUE(Driver::waitFor([&] { return shownHeaders(products[0]) == productHeaders; }))
        << shownHeaders(products[0]).join(u',').toStdString();
    EXPECT_EQ(shownHeaders(products[1]), productHeaders);
    d.screenshot(QStringLiteral("product-search-columns"));
    equipment->close();
    // The second opening is there for the count: it must show the columns without asking for the
    // file again.
    equipment->open({});
    EXPECT_EQ(loads(productFile), 1) << "once per login";
    equipment->close();
    record->frame().jobTabs->button(0)->click(); // Customer

    const QStringList customerHeaders{"Customer ID", "Company",    "Surname",   "Address",
                                      "Suburb",      "Work Phone", "Home Phone"};
    // Makes sure that the supplier search has different columns beforehand; otherwise the wait
    // after the customer search opens would prove nothing.
    EXPECT_NE(shownHeaders(suppliers), customerHeaders);
    page->cusSearch->click();
    ASSERT_TRUE(Driver::waitFor([&] { return shownHeaders(suppliers) == customerHeaders; }))
        << shownHeaders(suppliers).join(u',').toStdString();
    EXPECT_EQ(shownHeaders(customerPopup()), customerHeaders);
    EXPECT_EQ(loads(QStringLiteral("Customer - Site - Supplier Search.txt")), 1);
}

TEST_F(CustomerTab, OnlineAChosenCustomerIsWrittenCompletedAndSavedWithTheNote) {
    open(true);
    const QString before = field(page->customerCont, "ipCustomer");
    const QString chosen = otherCustomer(*this, before);
    ASSERT_FALSE(chosen.isEmpty());
    d.server().reset();

    page->cusSearch->click();
    widgets::SearchPopup* popup = customerPopup();
    ASSERT_NE(popup, nullptr);
    // The search opens with the id of the job already in it and runs at once, before the user
    // types anything.
    EXPECT_EQ(popup->text(), before);
    EXPECT_EQ(popup->column(), QStringLiteral("customerid"));
    ASSERT_TRUE(Driver::waitFor([&] { return !popup->rows().isEmpty(); }));
    // The pop-up searches for the text anywhere in the id: for an id C1 the query holds '%C1%'.
    EXPECT_TRUE(d.server()
                    .calls(QStringLiteral("QORQuery"))
                    .last()
                    .value(QStringLiteral("cSQL"))
                    .contains(QStringLiteral("upper(customerid) like '%") + before.toUpper() + u'%'));
    EXPECT_EQ(d.server().calls(QStringLiteral("ConfigListFileGet")).size(), 1);

    popup->input->setText(chosen);
    QTest::keyClick(popup->input, Qt::Key_Return);
    // A search by part of an id can bring several rows, C10 as well as C1, so the row is picked by
    // its exact CustId. An empty key means that it has not arrived yet.
    const auto row = [&]() -> QString {
        for (int i = 0; i < popup->grid->view()->rowCount(); ++i) {
            const QString key = popup->grid->view()->keyAt(i);
            if (popup->grid->view()->rowsModel()->find(key)->value(u"CustId") == chosen)
                return key;
        }
        return {};
    };
    ASSERT_TRUE(Driver::waitFor([&] { return !row().isEmpty(); }));
    ASSERT_TRUE(popup->grid->selectKey(row()));
    d.screenshot(QStringLiteral("customer-search"));
    popup->chooseButton->click();
    // The record is read back with QOR_ToXML after the id is written and the server's rule has
    // completed it, so once this call is logged the count of writes below is final.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_ToXML")).isEmpty(); }));
    const auto writes = d.server().calls(QStringLiteral("XMLS_UpdFields"));
    ASSERT_EQ(writes.size(), 1);
    EXPECT_TRUE(writes[0].value(QStringLiteral("valStr")).contains(QStringLiteral("Customerid")));
    EXPECT_FALSE(writes[0].value(QStringLiteral("valStr")).contains(QStringLiteral("company")))
        << "a choice writes the id alone";
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_Sclucodeid_LostFocus")).size(), 1);
    // The name shown must be the one the server holds for the chosen customer, though the client
    // sent nothing but the id.
    ASSERT_TRUE(Driver::waitFor([&] {
        return field(page->customerCont, "ipCompany") ==
               onServer(QStringLiteral("select orgname from Customer where CustomerID = ?"), {chosen});
    }));

    page->textAreaNote2->setPlainText(kNote);
    d.screenshot(QStringLiteral("customer-chosen"));
    save(jobrecord::HeaderTab::Customer);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SaveJob")).isEmpty(); }));
    // A call in the log does not yet mean that its effect is stored, so the database is polled
    // before the note is compared.
    ASSERT_TRUE(Driver::waitFor([&] {
        return onServer(QStringLiteral("select CustomerID from ServCard where ServCardID = ?"), {job}) == chosen;
    }));
    EXPECT_EQ(onServer(QStringLiteral("select SiteNote from ServCard where ServCardID = ?"), {job}), kNote);
    EXPECT_TRUE(d.server().calls(QStringLiteral("Update_CustNote")).isEmpty())
        << "the customer's own note was not touched, so it is not sent";
}

TEST_F(CustomerTab, OnlineClosingASearchEmptiesOnlyAfterAChangedId) {
    open(true);
    const QString company = field(page->customerCont, "ipCompany");
    page->cusSearch->click();
    widgets::SearchPopup* popup = customerPopup();
    // Closing without a choice while the id is still the job's own must leave the company alone.
    popup->closeButton->click();
    EXPECT_EQ(field(page->customerCont, "ipCompany"), company) << "the id is as the job gave it";

    // The id now differs from the one the job came with, so the company shown no longer belongs to
    // it. Closing the search without a choice empties the company and keeps the id as typed.
    page->customerCont->setValue(QStringLiteral("ipCustomer"), QStringLiteral("NOSUCH"));
    page->cusSearch->click();
    popup->closeButton->click();
    EXPECT_EQ(field(page->customerCont, "ipCompany"), QString());
    EXPECT_EQ(field(page->customerCont, "ipCustomer"), QStringLiteral("NOSUCH"));

    // A new job's empty ids are its own: closing a search there keeps what the user typed.
    addJob();
    // Both ids stay empty here, so neither counts as changed, and each typed value must outlive
    // the closing of the search on its side.
    page->customerCont->setValue(QStringLiteral("ipCompany"), QStringLiteral("Typed Company"));
    page->siteContainer->setValue(QStringLiteral("ipMobile"), QStringLiteral("0400 111 222"));
    page->cusSearch->click();
    popup->closeButton->click();
    page->siteIdSearch->click();
    auto* sites = page->window()->findChild<widgets::SearchPopup*>(QStringLiteral("bgsiteId"));
    ASSERT_NE(sites, nullptr);
    sites->closeButton->click();
    EXPECT_EQ(field(page->customerCont, "ipCompany"), QStringLiteral("Typed Company"));
    EXPECT_EQ(field(page->siteContainer, "ipMobile"), QStringLiteral("0400 111 222"));
}

TEST_F(CustomerTab, AJobDateThatIsNoDateIsRefusedAndNothingIsSent) {
    open(true);
    const app::Screens& screens = d.shell().screens();
    // The order of the cases matters: the refused Save of the first leaves its edit open, and the
    // second starts by cancelling it.
    struct Case {
        const char* name;
        bool newJob;
        jobrecord::HeaderTab tab;
    };
    // A new job's Customer tab writes the Job tab's date too once that tab was opened in the edit.
    for (const Case& c : {Case{"job tab", false, jobrecord::HeaderTab::Job},
                          Case{"new job's customer tab with the job tab", true, jobrecord::HeaderTab::Customer}}) {
        if (c.newJob) {
            ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
            ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.saveBtn")); })) << c.name;
            addJob();
        }
        // An Add sends requests of its own; they have to be finished before the reset, or they
        // would appear in the log that must stay empty.
        ASSERT_TRUE(Driver::waitFor([&] { return d.shell().currentRecord().queue().pending() == 0; })) << c.name;
        d.server().reset();
        screens.confirm_main_message->hide();
        // Well formed but no day of the calendar, so a check of the pattern alone would let it
        // pass.
        record->frame().job->dateTxt->setText(QStringLiteral("31-Feb-2024"));
        // Set for the new job alone: it marks the Job tab as opened in this edit, so the Save from
        // the Customer tab covers the date as well.
        record->frame().CusSave = c.newJob;
        save(c.tab);
        // Checked straight after save() without a wait: the date is judged on the client before
        // anything is queued.
        EXPECT_TRUE(screens.confirm_main_message->isVisible()) << c.name;
        EXPECT_EQ(screens.confirm_main_message->text(), QStringLiteral("Please enter valid date")) << c.name;
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << c.name;
        // A request sent by mistake would need a moment to reach the server's log, so the check
        // for an empty log waits first.
        QTest::qWait(200);
        EXPECT_TRUE(d.server().calls(QStringLiteral("XMLS_UpdFields")).isEmpty()) << c.name;
    }
}

TEST_F(CustomerTab, OnlineTheServersRemarkOnANewJobShowsInTheConfirmBox) {
    open(true);
    testsupport::DemoBehaviour remark;
    // The answer holds the new job's number and, after the comma, a remark. The remark alone is
    // shown, in confirm_main and not in the message box, and the add goes on.
    remark.answer = QStringLiteral("4711,Job numbers start again at 1");
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_AddJob"), remark));
    addJob();
    const auto& screens = d.shell().screens();
    ASSERT_TRUE(Driver::waitFor([&] { return screens.confirm_main->isVisible(); }));
    EXPECT_EQ(screens.confirm_main->text(), QStringLiteral("Job numbers start again at 1"));
    EXPECT_FALSE(screens.confirm_main_message->isVisible());
    EXPECT_TRUE(record->jobHeader()->adding());
}

TEST_F(CustomerTab, OnlineANewQuoteIsAddedAndCommitted) {
    open(true);
    // Moves the combo to the Quotes module without the activated signal that goes with a user's
    // choice; the check of the Quote column below shows that the Add takes it for a quote.
    d.shell().screens().HeaderMc->InventoryCB->setCurrentIndex(3);
    // The highest number before the add; a higher one afterwards shows that a row was really made.
    // They are compared as numbers, since as texts "999" would come after "1000".
    const QString newest = onServer(QStringLiteral("select max(ServCardID) from ServCard"), {});
    addJob();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_AddJob")).isEmpty(); }));
    EXPECT_EQ(field(page->customerCont, "ipCustomer"), QString()) << "the tabs start empty";
    const QString customer = otherCustomer(*this, {});
    page->customerCont->setValue(QStringLiteral("ipCustomer"), customer);
    page->textAreaNote2->setPlainText(kNote);
    save(jobrecord::HeaderTab::Customer);
    // This read follows the commit of a new job, so from here on the highest number is the new
    // quote's.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("READ_servcardId")).isEmpty(); }));
    const QString made = onServer(QStringLiteral("select max(ServCardID) from ServCard"), {});
    EXPECT_GT(made.toLongLong(), newest.toLongLong());
    EXPECT_EQ(onServer(QStringLiteral("select CustomerID from ServCard where ServCardID = ?"), {made}), customer);
    EXPECT_EQ(onServer(QStringLiteral("select SiteNote from ServCard where ServCardID = ?"), {made}), kNote);
    EXPECT_EQ(onServer(QStringLiteral("select Quote from ServCard where ServCardID = ?"), {made}), QStringLiteral("1"));
    EXPECT_FALSE(record->jobHeader()->adding());
    // The new quote opens once the Quotes list holds it, and only then: the Jobs list later opens nothing.
    ASSERT_TRUE(Driver::waitFor([&] {
        // Job number and row are both checked, because the record open before the Add belonged to
        // another job.
        return record->isOpen() && record->package().key.job.value == made.toLongLong() &&
               !record->package().slot(jobrecord::JobPackage::JobRow).isEmpty();
    }));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    // Back on the list, the switch to the Jobs module builds a new list. The quote has been opened
    // once already, and this second list must not open it again.
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    modules->setCurrentIndex(0);
    Q_EMIT modules->activated(0);
    ASSERT_TRUE(built.wait(5000));
    // Leaves time for a late opening, which would come after listBuilt.
    QTest::qWait(200);
    EXPECT_FALSE(record->isOpen());
}

TEST_F(CustomerTab, OfflineSavesAreKeptAndANewJobIsAddedOrCancelled) {
    open(true);
    // The offline part needs a second login, so the first session is ended and the next one
    // awaited. open(false) then replaces the pointers that the first open() had set.
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(started.wait(5000));
    open(false);
    // This object belongs to the present session; after the logout near the end the shell is asked
    // for it again.
    SqlliteMgr& local = *d.shell().sqlLiteObj();
    const QString jobId = QString::number(job);

    // The site's note and the job's name, saved together from the Job tab opened during the edit.
    page->textAreaNote2->setPlainText(kNote);
    record->frame().job->detail1->setValue(QStringLiteral("jobName"), kNote);
    // jobSave tells the Save from the Job tab to write the Customer tab's values too, as CusSave
    // does in the other direction. Without it the site's note would not go with the job's name.
    record->frame().jobSave = true;
    save(jobrecord::HeaderTab::Job);
    // No wait is needed offline: the click on Save has written to the device's database when it
    // returns.
    EXPECT_EQ(local.getData1(QStringLiteral("select SiteNote from ServCard where ServCardID = ?"), {job}), kNote);
    EXPECT_EQ(local.getData1(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {job}), kNote);

    // An unaccepted job saved from its Job tab: the list's row takes the saved name, and the tab stays.
    local.runner().exec(QStringLiteral("update ServCard set Accepted = 'false' where ServCardID = ?"), {job});
    record->frame().job->detail1->setValue(QStringLiteral("jobName"), QStringLiteral("Renamed on the device"));
    save(jobrecord::HeaderTab::Job);
    ASSERT_NE(centre->model().find(jobId + QStringLiteral("/0/0")), nullptr);
    EXPECT_EQ(centre->model().find(jobId + QStringLiteral("/0/0"))->value(u"JobName"),
              QStringLiteral("Renamed on the device"));
    EXPECT_TRUE(record->frame().disableTab->isVisible()) << "the job's own row decides the lock";
    EXPECT_EQ(record->frame().innerTab(), QStringLiteral("Job"));

    // A write the database refuses undoes the whole Save and keeps the edit, with the database's reason.
    local.runner().exec(QStringLiteral("create temp trigger refuse before update of Jobname on ServCard "
                                       "begin select raise(abort, 'the job is locked'); end"));
    const QString retried = QStringLiteral("kept by the second Save");
    page->textAreaNote2->setPlainText(retried);
    record->frame().job->detail1->setValue(QStringLiteral("jobName"), retried);
    record->frame().jobSave = true;
    save(jobrecord::HeaderTab::Job);
    // Without one transaction around both writes the site's note would already read as the new
    // text here.
    EXPECT_EQ(local.getData1(QStringLiteral("select SiteNote from ServCard where ServCardID = ?"), {job}), kNote)
        << "the site was written before the refused header, and is undone with it";
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    const app::Screens& screens = d.shell().screens();
    // The reason may be told in either box, so the text is taken from the one that is up.
    const QString shown =
        screens.confirm_main_message->isVisible() ? screens.confirm_main_message->text() : screens.confirm_main->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("An error has occured\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("the job is locked"))) << shown.toStdString();
    // Dropped before the next Save, which is meant to fail for its date and not for the trigger.
    local.runner().exec(QStringLiteral("drop trigger refuse"));

    // A date that is no date is told in the confirm box and writes nothing.
    screens.confirm_main->hide();
    screens.confirm_main_message->hide();
    // Kept so that the valid date can be put back; the Save after this one has to go through.
    const QString date = record->frame().job->dateTxt->text();
    record->frame().job->dateTxt->setText(QStringLiteral("31-Feb-2024"));
    save(jobrecord::HeaderTab::Job);
    // Offline the refusal appears in confirm_main, whereas the online test for the same date finds
    // it in confirm_main_message.
    EXPECT_TRUE(screens.confirm_main->isVisible());
    EXPECT_EQ(screens.confirm_main->text(), QStringLiteral("Please enter valid date"));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    QTest::qWait(100);
    d.screenshot(QStringLiteral("offline-date-refused"));
    record->frame().job->dateTxt->setText(date);
    screens.confirm_main->hide();

    // The Save after the ones that did not go through still writes the site with the job.
    save(jobrecord::HeaderTab::Job);
    // jobSave was last set before the refused Save and not since, so the site's note arriving here
    // shows that a failed Save keeps the tabs it still owes.
    EXPECT_EQ(local.getData1(QStringLiteral("select SiteNote from ServCard where ServCardID = ?"), {job}), retried);
    EXPECT_EQ(local.getData1(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {job}), retried);

    // A site found and chosen on the device fills the whole panel from its row, company and work phone too.
    const QString site = local.getData1(QStringLiteral("select customerid from Customer where type = 1 and "
                                                       "workphone <> '' order by customerid desc limit 1"));
    // The query asked for a site with a work phone, so that the comparison of the phone below is
    // not one of two empty texts.
    ASSERT_FALSE(site.isEmpty());
    page->siteIdSearch->click();
    auto* sites = page->window()->findChild<widgets::SearchPopup*>(QStringLiteral("bgsiteId"));
    ASSERT_NE(sites, nullptr);
    sites->input->setText(site);
    sites->containsCheck->setChecked(false);
    // Leaving the input with Tab runs the search; no button is pressed.
    QTest::keyClick(sites->input, Qt::Key_Tab);
    ASSERT_FALSE(sites->rows().isEmpty()) << "the device answers at once";
    // The row found is already the selected one, so the choice can follow without a click in the
    // grid.
    EXPECT_EQ(sites->selectedRow()->value(u"CustId"), site);
    sites->chooseButton->click();
    EXPECT_FALSE(sites->isVisible());
    EXPECT_EQ(field(page->siteContainer, "ipSiteId"), site);
    EXPECT_EQ(field(page->siteContainer, "ipWPhone"),
              local.getData1(QStringLiteral("select workphone from Customer where customerid = ?"), {site}));
    // These values were not typed: the name and the phone must equal the columns of the chosen
    // customer's row.
    EXPECT_EQ(field(page->textArea2, "siteCompany"),
              local.getData1(QStringLiteral("select orgname from Customer where customerid = ?"), {site}));
    save(jobrecord::HeaderTab::Customer);
    EXPECT_EQ(local.getData1(QStringLiteral("select SiteID from ServCard where ServCardID = ?"), {job}), site);

    // A new job has its row at once; Cancel takes that row away and no other.
    const QString jobs = local.getData1(QStringLiteral("select count(*) from ServCard"));
    // Offline the Add writes a blank row straight away. Its number is below zero, which keeps it
    // apart from the server's numbers and lets min(ServCardID) find it.
    addJob();
    const QString blank = local.getData1(QStringLiteral("select min(ServCardID) from ServCard"));
    EXPECT_LT(blank.toLongLong(), 0);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    // The same count as before the Add, so Cancel has removed the blank row and left the others.
    EXPECT_EQ(local.getData1(QStringLiteral("select count(*) from ServCard")), jobs);

    addJob();
    const QString made = local.getData1(QStringLiteral("select min(ServCardID) from ServCard"));
    page->customerCont->setValue(QStringLiteral("ipCustomer"), QStringLiteral("C1"));
    save(jobrecord::HeaderTab::Customer);
    // The Save ends the add at once, and the row keeps the negative number it was given: the
    // customer is read back under it.
    EXPECT_FALSE(record->jobHeader()->adding());
    EXPECT_EQ(local.getData1(QStringLiteral("select CustomerID from ServCard where ServCardID = ?"), {made}),
              QStringLiteral("C1"));

    // A logout in the middle of an Add leaves no blank job behind.
    const QString kept = local.getData1(QStringLiteral("select count(*) from ServCard"));
    // The row made by this Add is the one that must be gone afterwards; the job saved just before
    // is part of the count and stays.
    addJob();
    QSignalSpy again(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(again.wait(5000));
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), false);
    // The old session's database object is not used after the logout; the shell gives the new one
    // once the login has set it up.
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().sqlLiteObj() != nullptr; }));
    EXPECT_EQ(d.shell().sqlLiteObj()->getData1(QStringLiteral("select count(*) from ServCard")), kept);
}

TEST_F(CustomerTab, OnlineATypedIdIsLookedUpWhenTheFieldIsLeft) {
    open(true);
    auto* id = page->customerCont->controlAs<QLineEdit>(QStringLiteral("ipCustomer"));
    const QString chosen = otherCustomer(*this, id->text());
    // Typed in small letters to show that the field turns them into capitals itself; the query
    // looks for the capital form.
    typeInto(id, chosen.toLower());
    EXPECT_EQ(id->text(), chosen) << "typed in capitals";
    EXPECT_TRUE(d.server().calls(QStringLiteral("QORQuery")).isEmpty()) << "typing looks nothing up";
    // Moving the focus to another field is what starts the lookup, so no Enter is sent.
    page->siteContainer->control(QStringLiteral("ipContact2"))->setFocus();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_ToXML")).isEmpty(); }));
    // The record's own reads may still be answered after the reset; the lookup is among the queries.
    const auto queries = d.server().calls(QStringLiteral("QORQuery"));
    // This lookup has no percent signs, like '%C1%' in the pop-up's search, so it matches the
    // whole id and not part of it.
    EXPECT_TRUE(std::any_of(queries.begin(), queries.end(), [&](const auto& call) {
        return call.value(QStringLiteral("cSQL")).contains(QStringLiteral("customerid like '") + chosen + u'\'');
    }));
    ASSERT_TRUE(Driver::waitFor([&] {
        return field(page->customerCont, "ipCompany") ==
               onServer(QStringLiteral("select orgname from Customer where CustomerID = ?"), {chosen});
    }));

    // An id of no customer opens the search with the typed text.
    id->setFocus();
    // Only the typed text may be looked up, so the old id is selected and replaced as in
    // typeInto(), without resetting the log.
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("zz"));
    page->siteContainer->control(QStringLiteral("ipContact2"))->setFocus();
    // The pop-up is asked for anew on each poll and checked for null before its visibility is
    // read.
    ASSERT_TRUE(Driver::waitFor([&] { return customerPopup() && customerPopup()->isVisible(); }));
    EXPECT_EQ(customerPopup()->text(), QStringLiteral("ZZ"));
}

TEST_F(CustomerTab, OnlineAStageOrVariationKeepsItsHeaderAndTheJobItsOwnTexts) {
    open(true);
    // A case names the kind of row, how to find one in the list, and the table and key column in
    // which the server keeps its texts.
    struct Case {
        const char* name;
        std::function<bool(const core::Row&)> match;
        QString table;
        QString key;
    };
    // A stage has a Stage_Seq and no variation; any row with a Var_Seq counts as a variation,
    // whatever its stage.
    const QList<Case> cases{
        {"stage", [](const core::Row& r) { return r.value(u"Stage_Seq") != u"0" && r.value(u"Var_Seq") == u"0"; },
         QStringLiteral("Stages"), QStringLiteral("StageSeq")},
        {"variation", [](const core::Row& r) { return r.value(u"Var_Seq") != u"0"; }, QStringLiteral("Variatio"),
         QStringLiteral("VarSeq")},
    };
    for (const Case& c : cases) {
        QString key;
        for (const core::Row& row : centre->model().rows())
            if (key.isEmpty() && c.match(row))
                key = row.value(u"Key");
        ASSERT_FALSE(key.isEmpty()) << c.name;
        // Opens the row by its key directly, without the grid.
        record->loadSelectedTabData(key);
        // The number is taken from its place in the key: "1001/7/0" gives stage 7, and "1001/7/3"
        // gives variation 3.
        const qint64 seq = key.section(u'/', c.table == u"Stages" ? 1 : 2, c.table == u"Stages" ? 1 : 2).toLongLong();
        // The level is checked as well as the job number, because a job and its stages share that
        // number.
        ASSERT_TRUE(Driver::waitFor([&] {
            return record->openKey().job.value == key.section(u'/', 0, 0).toLongLong() &&
                   !record->package().slot(jobrecord::JobPackage::JobRow).isEmpty() &&
                   record->openKey().level() != records::JobKey::Level::Job;
        })) << c.name;
        // Remembered before the save: the same text box shows the job's request for a job and the
        // notes for a stage or variation, and this text must be unchanged afterwards.
        const QString jobText = onServer(QStringLiteral("select Servreques from ServCard where ServCardID = ?"),
                                         {record->openKey().job.value});
        d.server().reset();
        record->frame().job->detail1->setValue(QStringLiteral("jobName"), kNote);
        record->frame().job->notes->setPlainText(kNote);
        save(jobrecord::HeaderTab::Job);
        ASSERT_TRUE(Driver::waitFor([&] {
            // Table and column names are put in with arg(), since a bound value can stand for data
            // but not for a name.
            return onServer(QStringLiteral("select Descrip from %1 where %2 = ?").arg(c.table, c.key), {seq}) == kNote;
        })) << c.name;
        EXPECT_EQ(onServer(QStringLiteral("select Notes from %1 where %2 = ?").arg(c.table, c.key), {seq}), kNote)
            << c.name;
        const auto writes = d.server().calls(QStringLiteral("XMLS_UpdFields"));
        // A single write, sent to the table of the stage or variation. The names are compared in
        // small letters because client and test may spell them differently.
        ASSERT_EQ(writes.size(), 1) << c.name << ": the Job tab of a " << c.name << " sends nothing to the job";
        EXPECT_EQ(writes[0].value(QStringLiteral("TableName")).toLower(), c.table.toLower());
        EXPECT_EQ(onServer(QStringLiteral("select Servreques from ServCard where ServCardID = ?"),
                           {record->openKey().job.value}),
                  jobText);
    }
}

TEST_F(CustomerTab, OnlineEachStepRefusedOrDroppedEndsWhollySavedOrUnchanged) {
    open(true);
    using Drop = testsupport::DemoBehaviour::Drop;
    // A case scripts one operation with an answer or a dropped connection. Without an answer the
    // server's own reply stands, and `drop` decides whether the connection is lost before or after
    // the call is carried out.
    struct Case {
        const char* operation;
        std::optional<QString> answer;
        Drop drop;
        bool saved; // a dropped call that had not reached the server, or only answered, is sent again
    };
    const QList<Case> cases{
        {"XMLS_UpdFields", QStringLiteral("false,The job is locked"), Drop::None, false},
        {"XMLS_UpdFields", QStringLiteral("maybe"), Drop::None, false},
        {"QOR_SaveJob", QStringLiteral("false,Not saved"), Drop::None, false},
        {"XMLS_UpdFields", std::nullopt, Drop::Before, true},
        {"QOR_SaveJob", std::nullopt, Drop::After, true},
    };
    QPushButton* saveButton = d.shell().screens().HeaderMc->saveBtn;
    int n = 0;
    // The cases build on each other: a refused one leaves the edit open, and the next types over
    // it and saves again.
    for (const Case& c : cases) {
        const std::string name =
            std::string(c.operation) + " " + c.answer.value_or(QStringLiteral("dropped")).toStdString();
        testsupport::DemoBehaviour b;
        b.answer = c.answer;
        b.drop = c.drop;
        ASSERT_TRUE(d.server().script(QString::fromLatin1(c.operation), b));
        // The running number makes each note different, so a note stored by an earlier case cannot
        // pass for this one's.
        const QString note = kNote + QString::number(++n);
        page->textAreaNote2->setPlainText(note);
        save(jobrecord::HeaderTab::Customer);
        const auto onRecord = [&] {
            return onServer(QStringLiteral("select SiteNote from ServCard where ServCardID = ?"), {job});
        };
        if (c.saved) {
            // Nobody presses Save again here: the client repeats the dropped call itself, and the
            // longer limit leaves it time to do so.
            ASSERT_TRUE(Driver::waitFor([&] { return onRecord() == note; }, 15000)) << name;
            EXPECT_FALSE(saveButton->isVisible()) << name;
            continue;
        }
        // The button is away while the save runs and returns when it has failed, so its return
        // marks the end of the attempt.
        ASSERT_TRUE(Driver::waitFor([&] { return saveButton->isVisible(); }, 15000))
            << name << ": the edit comes back for another Save";
        EXPECT_NE(onRecord(), note) << name;
        EXPECT_EQ(page->textAreaNote2->toPlainText(), note) << name << ": the typed values stay";
    }
}

TEST_F(CustomerTab, OnlineAnEditedCustomerNoteGoesWithItsOwnCallAndOnlyARefusalIsTold) {
    open(true);
    const QString customer = field(page->customerCont, "ipCustomer");
    ASSERT_FALSE(customer.isEmpty());
    d.server().reset();

    // textAreaNote is the customer's own note, kept in the Customer table; textAreaNote2, used by
    // other tests, is the site's note and belongs to the job.
    page->textAreaNote->setPlainText(kNote);
    save(jobrecord::HeaderTab::Customer);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("Update_CustNote")).isEmpty(); }));
    const testsupport::DemoCall sent = d.server().calls(QStringLiteral("Update_CustNote")).first();
    EXPECT_EQ(sent.value(QStringLiteral("cCustomerID")), customer);
    EXPECT_EQ(sent.value(QStringLiteral("cNote")), kNote);
    ASSERT_TRUE(Driver::waitFor([&] {
        return onServer(QStringLiteral("select note from Customer where CustomerID = ?"), {customer}) == kNote;
    }));
    // The edit has to be over before the next save(), which would otherwise use the button of this
    // one.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
    const app::Screens& screens = d.shell().screens();
    EXPECT_FALSE(screens.confirm_main->isVisible() && screens.confirm_main_message->isVisible());

    // Saved again unchanged, the note is not sent; changed and refused, the server's words are shown.
    save(jobrecord::HeaderTab::Customer);
    // The second QOR_SaveJob shows that the unchanged Save went through, so a count of 1 for the
    // note means that it was left out and is not merely late.
    ASSERT_TRUE(Driver::waitFor([&] { return d.server().calls(QStringLiteral("QOR_SaveJob")).size() == 2; }));
    EXPECT_EQ(d.server().calls(QStringLiteral("Update_CustNote")).size(), 1);
    testsupport::DemoBehaviour refuse;
    // Of the three parts parted by commas the middle one is the server's message, and that alone
    // is to be shown.
    refuse.answer = QStringLiteral("false,The customer is on hold,0");
    ASSERT_TRUE(d.server().script(QStringLiteral("Update_CustNote"), refuse));
    // The note must differ from the one last saved, or it would not be sent and the refusal never
    // met.
    page->textAreaNote->setPlainText(QStringLiteral("second"));
    save(jobrecord::HeaderTab::Customer);
    ASSERT_TRUE(Driver::waitFor([&] {
        return screens.confirm_main_message->text() == u"The customer is on hold" ||
               screens.confirm_main->text() == u"The customer is on hold";
    }));
}

TEST_F(CustomerTab, OnlineASaveFromTheServiceRequestPageShowsTheWholeRequest) {
    {
        // The setting is changed before the login in open(), so that this session starts with it.
        // The inner block ends the connection before the client starts to work with the server.
        db::Connection server(d.server().databasePath());
        db::Statement set(
            server, QStringLiteral("update LoginSetting set value = 'True' where name = 'AppendToWorkPerformed'"));
        set.step();
    }
    open(true);
    jobrecord::JobPage* jobTab = record->frame().job;
    record->frame().jobTabs->button(1)->click();
    jobTab->d2->click();
    ASSERT_TRUE(jobTab->all_SR->isVisible());
    // Unticking the box swaps the whole request for the field in which an addition is typed; the
    // Save is expected to turn this round.
    jobTab->all_SR->setChecked(false);
    ASSERT_TRUE(jobTab->serviceComm->isVisible());
    QTest::keyClicks(jobTab->serviceComm, QStringLiteral("Gate code 4411"));

    save(jobrecord::HeaderTab::Job);
    // The page changes with the click on Save, so these three checks do not wait for the server.
    EXPECT_TRUE(jobTab->all_SR->isChecked());
    EXPECT_TRUE(jobTab->serviceComm_all->isVisible());
    EXPECT_FALSE(jobTab->serviceComm->isVisible());
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SaveJob")).isEmpty(); }));
}

TEST_F(CustomerTab, OnlineAnIdTypedAndLeftBySaveIsCompletedBeforeTheSaveWritesIt) {
    open(true);
    auto* id = page->customerCont->controlAs<QLineEdit>(QStringLiteral("ipCustomer"));
    const QString chosen = otherCustomer(*this, id->text());
    typeInto(id, chosen.toLower());
    // Save straight from the id field: its loss of focus looks the id up, and the Save waits for the rule.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SaveJob")).isEmpty(); }));
    // The log holds other calls too, such as searches and reads, so only the three operations
    // whose order matters are kept.
    QStringList steps;
    for (const testsupport::DemoCall& call : d.server().calls())
        if (call.operation == u"XMLS_UpdFields" || call.operation == u"QOR_Sclucodeid_LostFocus" ||
            call.operation == u"QOR_SaveJob")
            steps << call.operation;
    // The first write sends the id alone, the rule then fills in the customer's details, the
    // second write sends the tab with those details, and QOR_SaveJob commits. A Save that did not
    // wait would put the old company beside the new id.
    EXPECT_EQ(steps, (QStringList{"XMLS_UpdFields", "QOR_Sclucodeid_LostFocus", "XMLS_UpdFields", "QOR_SaveJob"}));
    const QString company = onServer(QStringLiteral("select orgname from Customer where CustomerID = ?"), {chosen});
    ASSERT_TRUE(Driver::waitFor([&] {
        return onServer(QStringLiteral("select CustomerID from ServCard where ServCardID = ?"), {job}) == chosen;
    }));
    EXPECT_EQ(onServer(QStringLiteral("select Company from ServCard where ServCardID = ?"), {job}), company)
        << "the job is stored with the company of its new customer";
    EXPECT_EQ(field(page->customerCont, "ipCompany"), company);
}

TEST_F(CustomerTab, OnlineTheSaveAfterARefusalSendsBothTabsAndTheNoteAgain) {
    open(true);
    d.server().reset();
    // The script serves one call, so the first Save meets the refusal and the second is answered
    // normally.
    testsupport::DemoBehaviour refuse;
    refuse.answer = QStringLiteral("false,The job is locked");
    ASSERT_TRUE(d.server().script(QStringLiteral("XMLS_UpdFields"), refuse));
    page->textAreaNote->setPlainText(kNote);
    record->frame().job->detail1->setValue(QStringLiteral("jobName"), kNote);
    record->frame().CusSave = true; // the Job tab was opened during this edit
    save(jobrecord::HeaderTab::Customer);
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
    // Nothing of the Job tab may have been stored by the refused attempt.
    EXPECT_NE(onServer(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {job}), kNote);

    // CusSave is not set again: the Job tab still has to go with this Save, because the first one
    // did not deliver it.
    save(jobrecord::HeaderTab::Customer);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SaveJob")).isEmpty(); }));
    ASSERT_TRUE(Driver::waitFor([&] {
        return onServer(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {job}) == kNote;
    })) << "the Job tab's changes go with the second Save";
    // The note went out once with each Save. The first sending does not count as done, since the
    // job's save was refused.
    EXPECT_EQ(d.server().calls(QStringLiteral("Update_CustNote")).size(), 2);
}

TEST_F(CustomerTab, OnlineTheListWaitsForASaveUnderWayAndANewJobIsOpenedAfterIt) {
    open(true);
    addJob();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_AddJob")).isEmpty(); }));
    // The Add must be answered completely before the customer is set, so that no late answer fills
    // the tabs over the new value.
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().currentRecord().queue().pending() == 0; }));
    page->customerCont->setValue(QStringLiteral("ipCustomer"), otherCustomer(*this, {}));
    testsupport::DemoBehaviour slow;
    // The delay keeps the save under way long enough for the two clicks below to fall into it.
    slow.delayMs = 800;
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_SaveJob"), slow));
    save(jobrecord::HeaderTab::Customer);
    auto& header = *d.shell().screens().HeaderMc;
    // Both clicks are accepted by the header but must not leave the record: the module combo,
    // which belongs to the list, stays hidden.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.refreshBtn")));
    EXPECT_TRUE(header.InventoryCB->isHidden()) << "the record stays for the answers of its save";
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("READ_servcardId")).isEmpty(); }));
    EXPECT_FALSE(record->jobHeader()->adding());

    // A login lost by the save takes the server's new record with it, not the add: once the login is back,
    // the next Save asks for the job again and ends the add.
    addJob();
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().currentRecord().queue().pending() == 0; }));
    const qsizetype logins = d.server().calls(QStringLiteral("Login")).size();
    testsupport::DemoBehaviour lost;
    // The login is lost at the first write of the save, when the new job exists on the server but
    // is not yet committed.
    lost.loseLogin = true;
    ASSERT_TRUE(d.server().script(QStringLiteral("XMLS_UpdFields"), lost));
    save(jobrecord::HeaderTab::Customer);
    // A new login alone is not the end of the recovery. The queue must be empty and the driver
    // idle too, or the count of adds taken below could still change.
    ASSERT_TRUE(Driver::waitFor([&] {
        return d.server().calls(QStringLiteral("Login")).size() > logins &&
               d.shell().currentRecord().queue().pending() == 0 && d.idle();
    }));
    EXPECT_TRUE(record->jobHeader()->adding());
    const qsizetype adds = d.server().calls(QStringLiteral("QOR_AddJob")).size();
    save(jobrecord::HeaderTab::Customer);
    ASSERT_TRUE(Driver::waitFor([&] { return !record->jobHeader()->adding(); }));
    // Exactly one more: the job is asked for again because the first one was lost, and not a
    // second time.
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_AddJob")).size(), adds + 1);
}

TEST_F(CustomerTab, OnlineWhileASaveIsOutNeitherTheJobSearchNorTheCompactListOpensAnotherJob) {
    open(true);
    // Finds a second job for the search to aim at, again a row of a job itself and not of a stage.
    QString other;
    for (const core::Row& row : centre->model().rows())
        if (other.isEmpty() && row.value(u"Key").endsWith(u"/0/0") &&
            row.value(u"Key").section(u'/', 0, 0).toLongLong() != job)
            other = row.value(u"Key");
    ASSERT_FALSE(other.isEmpty());
    testsupport::DemoBehaviour slow;
    slow.delayMs = 800;
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_SaveJob"), slow));
    record->frame().job->detail1->setValue(QStringLiteral("jobName"), kNote);
    save(jobrecord::HeaderTab::Job);
    // The compact list is shut as soon as the save has started, so no other record can be chosen
    // from it meanwhile.
    EXPECT_FALSE(record->smallGrid()->isEnabled());
    // The search takes the bare number, so "1001/0/0" is cut to "1001".
    d.shell().screens().HeaderMc->searchjob->setText(other.section(u'/', 0, 0));
    d.shell().screens().HeaderMc->searchBtn->click();
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SaveJob")).isEmpty(); }));
    // The list being usable again marks the end of the save; a search that had gone through would
    // show another job by then.
    ASSERT_TRUE(Driver::waitFor([&] { return record->smallGrid()->isEnabled(); }));
    EXPECT_EQ(record->package().key.job.value, job) << "the saved job stays on screen";
    EXPECT_EQ(onServer(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {job}), kNote);
    // The name must not have landed on the job that was searched for, which would happen if the
    // save had followed a switch of record.
    EXPECT_NE(
        onServer(QStringLiteral("select JobName from ServCard where ServCardID = ?"), {other.section(u'/', 0, 0)}),
        kNote);
}

TEST_F(CustomerTab, OnlineASaveRefusedWhileAnotherTabIsShownIsInEditModeBackOnItsTab) {
    open(true);
    jobrecord::JobFrame& frame = record->frame();
    frame.jobTabs->button(1)->click();
    testsupport::DemoBehaviour refuse;
    refuse.answer = QStringLiteral("false,The job is locked");
    // The delay leaves time to change to another tab before the refusal arrives.
    refuse.delayMs = 600;
    ASSERT_TRUE(d.server().script(QStringLiteral("XMLS_UpdFields"), refuse));
    frame.job->detail1->setValue(QStringLiteral("jobName"), kNote);
    save(jobrecord::HeaderTab::Job);
    frame.tabMc->button(jobrecord::JobFrame::JobDetails)->click(); // the cover gone, another tab is opened
    ASSERT_EQ(frame.selctedMainTab(), QStringLiteral("Job Details"));
    const auto& screens = d.shell().screens();
    ASSERT_TRUE(Driver::waitFor([&] { return screens.confirm_main->isVisible(); }));
    EXPECT_EQ(screens.confirm_main->text(), QStringLiteral("The job is locked"));
    // The refusal is told at once, but the header must not offer a Save for a tab that was not
    // being edited.
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "no edit over the tab shown";

    // Going back to the refused tab brings the edit with it, the typed name included.
    frame.tabMc->button(jobrecord::JobFrame::Job)->click();
    frame.jobTabs->button(1)->click();
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_EQ(frame.job->detail1->value(QStringLiteral("jobName")), kNote);
}

TEST_F(CustomerTab, OnlineEverySaveAndCancelLetsTheNextEditStampTheNotesAgain) {
    open(true);
    jobrecord::JobPage* jobTab = record->frame().job;
    record->frame().jobTabs->button(1)->click();
    jobTab->d3->click();
    ASSERT_TRUE(jobTab->notes->isVisible());
    // Clicks twice into the notes and returns how many stamps were added, so 1 means that the
    // second click of the same edit added none. The difference is taken because stamps of earlier
    // edits stay in the text. The clicks go to the viewport, the part of a text edit that receives
    // the mouse.
    const auto stamped = [&] {
        const int before = jobTab->notes->toPlainText().count(QStringLiteral("TECH1"));
        QTest::mouseClick(jobTab->notes->viewport(), Qt::LeftButton);
        QTest::mouseClick(jobTab->notes->viewport(), Qt::LeftButton);
        return jobTab->notes->toPlainText().count(QStringLiteral("TECH1")) - before;
    };
    EXPECT_EQ(stamped(), 1) << "one stamp an edit";
    save(jobrecord::HeaderTab::Job);
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("QOR_SaveJob")).isEmpty(); }));
    // The save has to be answered in full before the next click, which is meant to begin a new
    // edit.
    ASSERT_TRUE(Driver::waitFor([&] { return d.shell().currentRecord().queue().pending() == 0; }));
    jobTab->d3->click();
    EXPECT_EQ(stamped(), 1) << "after a Save";
    // The stamp has begun an edit of its own, so there is something to cancel here, and the next
    // click must stamp once more.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.cancelBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
    record->frame().jobTabs->button(1)->click();
    jobTab->d3->click();
    EXPECT_EQ(stamped(), 1) << "after a Cancel";
}

TEST_F(CustomerTab, OnlineAnIdleExpiryInTheAssignmentsModuleCancelsTheAssignmentNotTheLastJobsTab) {
    open(true); // the job's Customer tab is the last one of a job open
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    QComboBox* modules = d.shell().screens().HeaderMc->InventoryCB;
    QSignalSpy built(centre, &joblist::JobCentre::listBuilt);
    // As in any switch of module by a test, the index is set and activated is emitted by hand,
    // since Qt emits it for a user's choice alone.
    modules->setCurrentIndex(1);
    Q_EMIT modules->activated(1);
    ASSERT_TRUE(built.wait(10000));
    ASSERT_GT(centre->model().rowCount(), 0);
    joblist::AllAssignmentsScreen* all = d.shell().jobScreens().equipmentScreens().allAssignments;
    QSignalSpy loaded(all, &joblist::AllAssignmentsScreen::recordLoaded);
    ASSERT_TRUE(centre->grid()->selectKey(centre->model().keyAt(0)));
    QTest::keyClick(centre->grid()->table(), Qt::Key_Return);
    ASSERT_TRUE(loaded.wait(10000));
    // Typing begins the assignment's edit; without one the expiry would have nothing to drop.
    QTest::keyClicks(all->form->duration, QStringLiteral("9"));
    ASSERT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn")));

    // Emitting the timer's signal stands for the idle time having passed, so the test need not sit
    // it out.
    Q_EMIT d.shell().idleTimer().expired();
    EXPECT_TRUE(loaded.wait(10000)) << "the assignment's own screen drops the edit and reads its record again";
    EXPECT_FALSE(d.visible(QStringLiteral("HeaderMc.saveBtn")));
}
