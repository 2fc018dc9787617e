/*
 * Runs the Time tab's screen, page and list together against the demo server, checking both what
 * the form shows and which calls the server received. SetUp opens a job and waits for its list, so
 * a test starts with rows and grid layout loaded. Tests then act through pick, add and save and
 * wait on the screen's signals: entryLoaded for the form, listed for the list, saveEnded for a
 * save. A spy must exist before the action it watches, and call counts are compared with a figure
 * taken beforehand.
 */
#include "editing/listrecordtab.h"
#include "onlinefixture.h"
#include "timematerials/timeentry.h"
#include "timematerials/timepage.h"
#include "timematerials/timescreen.h"
#include "widgets/grid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

using timematerials::TimePage;
using timematerials::TimeScreen;

namespace {

// The Time tab on the demo server, on a job whose customer pays the standard rates.
struct TimeOnline : tmtest::Online {
    TimePage* page = new TimePage(nullptr);
    editing::ListRecordTab* tab = nullptr;
    std::unique_ptr<TimeScreen> screen;
    qlonglong job = 0;

    void SetUp() override {
        tmtest::Online::SetUp();
        session.logged_EMP_ID = {tmtest::row({{"employeeid", "SUPER1"}, {"name", "Dana"}})};
        // With no such job, min() yields NULL, which converts to 0, and the assertion below ends
        // the test before its body runs.
        job = value(QStringLiteral("SELECT min(ServCardID) AS id FROM ServCard WHERE CustomerID NOT IN "
                                   "(SELECT customerid FROM CustPriceX)"))
                  .toLongLong();
        ASSERT_GT(job, 0);
        editing::ListRecordTab::Options o;
        o.gridName = QStringLiteral("timeDG");
        o.recordName = QStringLiteral("timeDetails");
        o.gridFields = timematerials::timeentry::listFields({});
        tab = new editing::ListRecordTab(&window, o, page);
        timematerials::TimeContext c;
        c.customerId = [] { return QStringLiteral("C1001"); };
        screen = std::make_unique<TimeScreen>(*page, *tab, services, c);
        jobrecord::JobPackage p = package(job);
        // Set on this local package only, so a new entry starts from a known labour type whatever
        // the job's row holds.
        p.slot(jobrecord::JobPackage::JobRow).first().set(QStringLiteral("deflabtype"), QStringLiteral("NORMAL"));
        screen->setPackage(p, {});
        QSignalSpy listed(screen.get(), &TimeScreen::listed);
        screen->open();
        // The list may be announced during open() itself, and wait() sees only later signals, so
        // the count is looked at first.
        ASSERT_TRUE(listed.size() == 1 || listed.wait(10000));
    }
    // Chooses an item as the user does, and waits for the server's record to fill the form again.
    bool pick(QComboBox* combo, const QString& text) {
        QSignalSpy loaded(screen.get(), &TimeScreen::entryLoaded);
        const int index = combo->findText(text);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so it
        // is emitted by hand.
        Q_EMIT combo->activated(index);
        // A text the combo lacks gives index -1 and fails at once, without sitting out the ten
        // seconds.
        return index >= 0 && loaded.wait(10000);
    }
};

} // namespace

TEST_F(TimeOnline, ANewEntryIsWorkedOutByTheServerAndOpensAfterItsSave) {
    const int before = tab->rows().size();
    QSignalSpy loaded(screen.get(), &TimeScreen::entryLoaded);
    screen->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() >= 2; }, 10000)) << "the new record, then its type's rate";
    EXPECT_EQ(page->labourType->currentData().toString(), u"NORMAL");
    EXPECT_EQ(page->rateTxt->text(), u"95.00");
    EXPECT_TRUE(server.calls(QStringLiteral("QOR_LabType_Valid")).size() == 1);

    // Time0 and Time1 are the start's hour and minute, Time2 and Time3 the finish's. Each pick
    // waits for its answer before the next, so no late record overwrites a newer choice. 08:30 to
    // 10:15 is 1 hour 45 minutes, or 1.75.
    ASSERT_TRUE(pick(page->Time0, QStringLiteral("08")));
    ASSERT_TRUE(pick(page->Time1, QStringLiteral("30")));
    ASSERT_TRUE(pick(page->Time2, QStringLiteral("10")));
    ASSERT_TRUE(pick(page->Time3, QStringLiteral("15")));
    // By hand: 1.75 hours at 95.00 is 166.25.
    EXPECT_EQ(page->hourTxt->text(), u"1.75");
    EXPECT_EQ(page->totTxt->text(), u"166.25");

    QSignalSpy listed(screen.get(), &TimeScreen::listed);
    // The spy has been counting since add(), so the load caused by the save is known only by
    // growth past this figure.
    const qsizetype loads = loaded.size();
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    EXPECT_EQ(tab->rows().size(), before + 1);
    const QString seq = tab->openKey();
    ASSERT_FALSE(seq.isEmpty()) << "the new entry opens";
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() > loads; }, 10000)) << "the new entry on the form";
    const core::Row saved =
        query(QStringLiteral("SELECT Start, Finish, Hours, Rate, Total, Type FROM Time WHERE Seq = %1").arg(seq))
            .value(0);
    EXPECT_EQ(saved.value(u"Start") + u'-' + saved.value(u"Finish"), u"08:30-10:15");
    // Compared as a number, so the count of decimals in the stored text does not matter.
    EXPECT_DOUBLE_EQ(saved.value(u"Total").toDouble(), 166.25);
    EXPECT_EQ(saved.value(u"Type"), u"NORMAL");

    // The entry edited and saved shows its new finish in the list and in the compact list beside the form,
    // which is not read again from the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hasCompactLayout(); }, 10000));
    // With Finish as the single column, column 0 read from the compact list below is the finish
    // time.
    tab->setCompactLayout({{QStringLiteral("Finish"), QStringLiteral("True")}});
    ASSERT_TRUE(pick(page->Time3, QStringLiteral("45")));
    const qsizetype lists = server.calls(QStringLiteral("QORQuery")).size();
    QSignalSpy ended(screen.get(), &TimeScreen::saveEnded);
    screen->save();
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_TRUE(ended.first().first().toBool());
    // A list read sent late would be missed if the calls were counted at once, so the event loop
    // runs a little longer first.
    QTest::qWait(200);
    EXPECT_EQ(server.calls(QStringLiteral("QORQuery")).size(), lists) << "the list is not read again";
    EXPECT_EQ(tab->openKey(), seq) << "the form stays on the entry";
    const int shown = tab->compactList()->view()->viewRowOf(seq);
    // A negative row would give an invalid index and an empty text, hiding that the entry is
    // missing from the compact list.
    ASSERT_GE(shown, 0);
    EXPECT_EQ(tab->compactList()->view()->index(shown, 0).data().toString(), u"10:45");
    EXPECT_EQ(tab->model().find(seq)->value(u"Finish"), u"10:45");
}

TEST_F(TimeOnline, TypedBillHoursStayMarkedUntilACommitCarriesThem) {
    QSignalSpy loaded(screen.get(), &TimeScreen::entryLoaded);
    screen->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() >= 2; }, 10000));
    ASSERT_TRUE(pick(page->Time0, QStringLiteral("08")));
    ASSERT_TRUE(pick(page->Time2, QStringLiteral("10")));
    page->billTxt->setText(QStringLiteral("1.5"));
    // setText does not emit textEdited, and it is that signal which tells the screen the hours
    // were typed by hand.
    Q_EMIT page->billTxt->textEdited(page->billTxt->text());

    // The field write is refused: no commit went out, so the mark is still there for the next Save.
    testsupport::DemoBehaviour refuse;
    refuse.answer = QStringLiteral("false,Locked");
    // The refusal is meant for the first Save alone; the second one below has to get through to
    // its commit.
    ASSERT_TRUE(server.script(QStringLiteral("XMLS_UpdFields"), refuse));
    QSignalSpy ended(screen.get(), &TimeScreen::saveEnded);
    screen->save();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_TRUE(server.calls(QStringLiteral("QOR_SaveTime")).isEmpty());

    QSignalSpy listed(screen.get(), &TimeScreen::listed);
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    const QList<testsupport::DemoCall> commits = server.calls(QStringLiteral("QOR_SaveTime"));
    // Counted over both saves: the refused one added no commit, so this single call is the second
    // Save's.
    ASSERT_EQ(commits.size(), 1);
    EXPECT_EQ(commits.first().value(QStringLiteral("lManualBill")), u"true");
}

TEST_F(TimeOnline, AFormsCostCentreOutlivesATimeRecalculationButNotALabourTypeCheck) {
    QSignalSpy loaded(screen.get(), &TimeScreen::entryLoaded);
    screen->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() >= 2; }, 10000));
    page->costCentre->addItem(QStringLiteral("Picked"), QStringLiteral("CC-PICK"));
    page->costCentre->setCurrentIndex(page->costCentre->count() - 1);
    // Announced as the user's own choice, since selecting the item in code does not emit
    // activated.
    Q_EMIT page->costCentre->activated(page->costCentre->currentIndex());
    // The server's record names a cost centre of its own.
    testsupport::DemoBehaviour record;
    record.answer = QStringLiteral("<VFPData><time><employeeid>SUPER1</employeeid><account>CC-RULE</account>"
                                   "<start>08:00</start><finish>09:00</finish><hours>1</hours><bill>1</bill>"
                                   "<rate>95</rate><total>95</total><esiseq>0</esiseq></time></VFPData>");
    record.times = -1;
    // The same scripted record answers both picks below. The first must meet CC-RULE and still
    // keep CC-PICK, the second must take CC-RULE from it.
    ASSERT_TRUE(server.script(QStringLiteral("QOR_ToXML"), record));

    ASSERT_TRUE(pick(page->Time0, QStringLiteral("08")));
    EXPECT_EQ(page->costCentre->currentData().toString(), u"CC-PICK") << "a recalculation keeps the form's";
    ASSERT_TRUE(pick(page->labourType, page->labourType->itemText(page->labourType->findData(QStringLiteral("OT")))));
    EXPECT_EQ(page->costCentre->currentData().toString(), u"CC-RULE") << "the labour type's rule gives its own";
}

TEST_F(TimeOnline, ALayoutAnsweredAfterTheTabWasLeftKeepsItsColumnsAndLeavesTheHeaderAlone) {
    int headers = 0;
    services.gridButtons = [&headers] { ++headers; };
    bool shown = true;
    timematerials::TimeContext c;
    // Reads the local flag at the time of the call, so changing it below amounts to leaving the
    // tab or returning to it.
    c.shown = [&shown] { return shown; };
    editing::ListRecordTab::Options o;
    o.gridFields = timematerials::timeentry::listFields({});
    auto* latePage = new TimePage(nullptr);
    auto* lateTab = new editing::ListRecordTab(&window, o, latePage);
    // A second screen with its own page and tab is needed because the fixture's screen already
    // holds its layout and would not ask for it.
    TimeScreen late(*latePage, *lateTab, services, c);
    late.setPackage(package(job), {});
    testsupport::DemoBehaviour slow;
    // The delay leaves a gap between open() returning and the layout's arrival, in which the tab
    // is left.
    slow.delayMs = 300;
    ASSERT_TRUE(server.script(QStringLiteral("ConfigListFileGet_ti"), slow));
    const int layoutsAsked = server.calls(QStringLiteral("ConfigListFileGet_ti")).size();
    QSignalSpy listed(&late, &TimeScreen::listed);
    late.open();
    const int opened = headers;
    ASSERT_GT(opened, 0) << "the tab chosen lays out its header";
    shown = false;
    ASSERT_TRUE(listed.wait(10000));
    EXPECT_EQ(headers, opened) << "another tab is shown now";
    // The late layout was still applied to the grid although the header stayed untouched.
    EXPECT_GT(lateTab->grid()->view()->columnCount(), 1);

    shown = true;
    late.open();
    // Checked without waiting: the kept layout lets open() lay out the header before it returns.
    EXPECT_GT(headers, opened);
    EXPECT_EQ(server.calls(QStringLiteral("ConfigListFileGet_ti")).size(), layoutsAsked + 1) << "the layout was kept";
}

TEST_F(TimeOnline, TheGridLayoutIsAskedAgainAfterARefreshAndAfterALostRequest) {
    const QString layout = QStringLiteral("ConfigListFileGet_ti");
    const qsizetype asked = server.calls(layout).size();
    const int rows = tab->rows().size();
    screen->open();
    EXPECT_EQ(server.calls(layout).size(), asked) << "held for the job";

    // The request of the next opening goes unanswered, whatever is sent again.
    testsupport::DemoBehaviour lost;
    lost.status = 500;
    // The first send and every resend must fail before the session gives up. Were maxResends 2,
    // three answers would be errors.
    lost.times = 1 + remote::webService::maxResends;
    ASSERT_TRUE(server.script(layout, lost));
    QSignalSpy gaveUp(&remote, &remote::Session::unableToConnect);
    screen->forgetLayout();
    screen->open();
    ASSERT_TRUE(gaveUp.wait(10000));
    // Emptied so that the row count checked at the end can come only from the list read again.
    tab->setRows({});

    QSignalSpy listed(screen.get(), &TimeScreen::listed);
    screen->open();
    ASSERT_TRUE(listed.wait(10000)) << "the layout asked again";
    // The lost opening cost 1 + maxResends calls and the last one a single call more; with
    // maxResends at 2 that is asked + 4.
    EXPECT_EQ(server.calls(layout).size(), asked + 2 + remote::webService::maxResends);
    EXPECT_EQ(tab->rows().size(), rows);
}

// Read again for the summary the customer signs, the list leaves the busy indicator to the page in view,
// whose own read may still be out.
TEST_F(TimeOnline, EntriesReadAgainLeaveTheBusyIndicatorAlone) {
    tabBusy->show();
    QSignalSpy listed(screen.get(), &TimeScreen::listed);
    screen->reread();
    ASSERT_TRUE(listed.wait(10000));
    // isHidden asks about the widget's own state, while isVisible would also depend on its parents
    // being shown.
    EXPECT_FALSE(tabBusy->isHidden());
}
