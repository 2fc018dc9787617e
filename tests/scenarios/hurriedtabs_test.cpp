#include "app/maincontroller.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "editing/editcover.h"
#include "editing/listrecordtab.h"
#include "frame/cover.h"
#include "frame/tapguard.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"
#include "workday.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

// A technician in a hurry on every record tab of a job: a new record's every page before Save, a double
// tap on Save, Save then another tab and back, and Cancel halfway; online, and offline followed by a Sync.
// Each tab types a text of its own (its mark) and the server's tables are asked for the records that hold it.
namespace {

// An accepted inspection job of TECH1's, which has hazard assessments.
const QString hurryJob = QStringLiteral("10412");

using Fill = std::function<bool(Driver&, const QString& mark)>;

struct Tab {
    const char* name = nullptr;
    QStringList open = {};          // the presses that show the tab
    bool list = false;              // a list of records with Add, or the job's own form
    QStringList pages = {};         // every page of its record
    QStringList onlinePages = {};   // pages that search the server, not offered offline
    Fill fill = {};                 // types what is saved, the mark among it
    const char* stored = nullptr;   // counts the records of job %1 that hold mark %2, on the server's tables
    const char* all = nullptr;      // counts every record of job %1 of the tab's kind
    const char* shows = nullptr;    // the control that shows the mark once saved; for a list, in the record's form
    const char* title = nullptr;    // a label outside the tab that shows the same text
    const char* page = nullptr;     // what a finger presses to see that control, when it is on a page not shown
    const char* away = "tabMc.tb1"; // another tab
    const char* grid = nullptr;     // the grid of its records, if it has several
    const char* last = nullptr;     // a press that ends the record before the server is asked
    bool offline = true;            // the tab is there offline
    bool amount = false;            // the mark is typed into an amount
    double pays = 0;                // the Save lowers the amount the shown control holds by this, not shows the mark
    const char* commit = nullptr;   // the call that ends its online Save, which a slow server holds up
};

bool settle(Driver& d) {
    return Driver::waitFor([&] { return d.idle(); }, 10000);
}

bool typeIn(Driver& d, const char* path, const QString& text) {
    return d.press(QString::fromLatin1(path)) && d.type(QString::fromLatin1(path), text);
}

// Taps a row of a grid, twice for a double tap; false when there is no such row.
bool tapRow(widgets::Grid* grid, int row, bool twice) {
    if (!grid || row >= grid->view()->rowCount())
        return false;
    QTableView* table = grid->table();
    const QModelIndex index = table->model()->index(row, 0);
    table->scrollTo(index);
    const QPoint at = table->visualRect(index).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    return true;
}

bool clickRow(widgets::Grid* grid, int row) {
    return tapRow(grid, row, false);
}

// Opens a row of a grid as a finger does, with a double tap.
bool openRow(widgets::Grid* grid, int row) {
    return tapRow(grid, row, true);
}

// What a payment's Save takes.
constexpr double paid = 5;

// An amount as a figure shows it ("$1,234.50").
double amountIn(const QString& text) {
    return QString(text).remove(QRegularExpression(QStringLiteral("[^0-9.-]"))).toDouble();
}

const Tab tabs[] = {
    {.name = "JobEquipment",
     .open = {"tabMc.tb1", "jobTabs.tb3"},
     .list = true,
     .pages = {"d1", "d2", "d3", "d4", "d5", "d6"},
     // The maintenance search asks the server.
     .onlinePages = {"d6"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("d1")) &&
                    scenario::pickProduct(d, QStringLiteral("datafields.productSearch"),
                                          QStringLiteral("UNIT-BLR30")) &&
                    d.quiet() && typeIn(d, "datafields.serialTxt", mark) &&
                    typeIn(d, "datafields.location", QStringLiteral("Roof"));
         },
     .stored = "select count(*) from SevItems where ServCardID = %1 and SerialNum = '%2' and Productid = 'UNIT-BLR30' "
               "and Location = 'Roof'",
     .all = "select count(*) from SevItems where ServCardID = %1",
     .shows = "datafields.serialTxt",
     .page = "d1",
     .away = "tabMc.tb2",
     .grid = "EqDg"},
    {.name = "Assignments",
     .open = {"tabMc.tb1", "jobTabs.tb4"},
     .list = true,
     .pages = {"d1", "d2", "d3", "d4"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("d1")) && typeIn(d, "assignmentForm.reff", mark);
         },
     .stored = "select count(*) from Assignment where ServCardID = %1 and Reference = '%2'",
     .all = "select count(*) from Assignment where ServCardID = %1",
     .shows = "assignmentForm.reff",
     .page = "d1",
     .away = "tabMc.tb2",
     .grid = "AssDg"},
    {.name = "Time",
     .open = {"tabMc.tb2", "jobDetailTabs.tb3"},
     .list = true,
     .pages = {"time1", "time2", "time3"},
     .fill =
         [](Driver& d, const QString& mark) {
             // The finish first, so that the start is never after it.
             return d.press(QStringLiteral("time1")) &&
                    d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settle(d) &&
                    d.choose(QStringLiteral("timeDetails.Time3"), QStringLiteral("30")) && settle(d) &&
                    d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settle(d) &&
                    d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settle(d) &&
                    typeIn(d, "timeDetails.memoNotes", mark);
         },
     .stored = "select count(*) from Time where Servcardid = %1 and TScomment = '%2' and Start like '09:%' and "
               "Finish = '10:30' and upper(Type) = 'NORMAL'",
     .all = "select count(*) from Time where Servcardid = %1",
     .shows = "timeDetails.memoNotes",
     .page = "time1",
     .grid = "timeDG"},
    {.name = "Parts",
     .open = {"tabMc.tb2", "jobDetailTabs.tb4"},
     .list = true,
     .pages = {"partDetail1", "partDetail2"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("partDetail1")) &&
                    scenario::pickProduct(d, QStringLiteral("partDetails.productS"), QStringLiteral("FLT-200")) &&
                    d.quiet() && typeIn(d, "partDetails.txt", QStringLiteral("2")) && d.quiet() &&
                    typeIn(d, "partDetails.refno", mark);
         },
     .stored =
         "select count(*) from SevDetl where Servcardid = %1 and refno = '%2' and Productid = 'FLT-200' and Qty = 2",
     .all = "select count(*) from SevDetl where Servcardid = %1",
     .shows = "partDetails.refno",
     .page = "partDetail1",
     .grid = "partDG"},
    {.name = "Customer",
     .open = {"tabMc.tb1", "jobTabs.tb1"},
     .pages = {"address_lbl", "notes_lbl", "address_site_lbl", "sitenotes_lbl"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("address_site_lbl")) && typeIn(d, "customerPage.ipContact2", mark);
         },
     .stored = "select count(*) from ServCard where ServCardID = %1 and Contact = '%2'",
     .shows = "customerPage.ipContact2",
     .page = "address_site_lbl",
     .away = "tabMc.tb2"},
    {.name = "Job",
     .open = {"tabMc.tb1", "jobTabs.tb2"},
     .pages = {"jobPage.d1", "jobPage.d2", "jobPage.d3"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("jobPage.d1")) && typeIn(d, "jobPage.jobName", mark);
         },
     .stored = "select count(*) from ServCard where ServCardID = %1 and JobName = '%2'",
     .shows = "jobPage.jobName",
     .title = "joblist_jn",
     .page = "jobPage.d1",
     .away = "tabMc.tb2"},
    {.name = "JobCheckList",
     .open = {"tabMc.tb1", "jobTabs.tb5"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("allDefault")) &&
                    Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }) &&
                    d.clickRow(QStringLiteral("checkDG"), 0) && settle(d) && typeIn(d, "des", mark);
         },
     .stored = "select count(*) from SevChkList where ServCardID = %1 and Comment = '%2'",
     // The chosen question's comment.
     .shows = "des",
     .away = "tabMc.tb2"},
    {.name = "AcceptReject",
     .open = {"tabMc.tb1", "jobTabs.tb6"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.clickRow(QStringLiteral("checkDG"), 0) && settle(d) && typeIn(d, "des", mark);
         },
     .stored = "select count(*) from SevChkList where ServCardID = %1 and Comment = '%2'",
     // The chosen question's comment.
     .shows = "des",
     .away = "tabMc.tb2"},
    {.name = "QuickTime",
     .open = {"tabMc.tb2", "jobDetailTabs.tb1"},
     .fill =
         [](Driver& d, const QString& mark) {
             // A running on-site leg carries the comment.
             auto* start = d.get<QLineEdit>(QStringLiteral("quickTime.startTime2"));
             const bool running = start && !start->text().isEmpty();
             return start &&
                    (running || (d.press(QStringLiteral("quickTime.olsTime")) &&
                                 Driver::waitFor([&] { return d.idle() && !start->text().isEmpty(); }) && d.quiet())) &&
                    typeIn(d, "quickTime.onsiteComment", mark);
         },
     // The running leg keeps its comment on the server's timer; once finished, the leg is a time entry
     // with it. The device keeps a running leg to itself, so the leg is finished before the server is asked.
     .stored = "select (select count(*) from EMPTIMER where servcardid = %1 and note = '%2') + "
               "(select count(*) from Time where Servcardid = %1 and TScomment = '%2')",
     .shows = "quickTime.onsiteComment",
     .last = "quickTime.olfTime",
     .commit = "AddQuickTime"},
    {.name = "WorkPerformed",
     .open = {"tabMc.tb2", "jobDetailTabs.tb2"},
     .fill = [](Driver& d, const QString& mark) { return typeIn(d, "workPerformed.workPTextArea", mark); },
     .stored = "select count(*) from ServCard where ServCardID = %1 and Workperf = '%2'",
     .shows = "workPerformed.workPTextArea",
     .commit = "QOR_SaveJob"},
    {.name = "HRA",
     .open = {"tabMc.tb1", "jobTabs.tb7"},
     .fill =
         [](Driver& d, const QString& mark) {
             return openRow(d.get<widgets::Grid>(QStringLiteral("hraTab.hraDG")), 0) && settle(d) && d.quiet() &&
                    typeIn(d, "hraTab.Taskstxt", mark);
         },
     .stored = "select count(*) from HRA where servcardid = %1 and task = '%2'",
     .shows = "hraTab.Taskstxt",
     .away = "tabMc.tb2",
     .grid = "hraTab.hraDG",
     // The assessments are the server's alone.
     .offline = false,
     .commit = "QOR_TableUpdate"},
    {.name = "Payment",
     .open = {"tabMc.tb3", "equipmentTabs.tb1"},
     .pages = {"payment1", "payment2"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.press(QStringLiteral("payment1")) && typeIn(d, "paymentTab.aPaid", QString::number(paid)) &&
                    d.press(QStringLiteral("payment2")) && typeIn(d, "paymentTab.textArea", mark);
         },
     .stored = "select count(*) from cash where servcardid = %1 and details = '%2' and paidamt = 5",
     .all = "select count(*) from cash where servcardid = %1",
     // A payment stored, the tab offers the next one: what the job still owes shows the one stored.
     .shows = "paymentTab.owning",
     .page = "payment1",
     .pays = paid},
    {.name = "Signature",
     .open = {"tabMc.tb3", "equipmentTabs.tb2"},
     .fill =
         [](Driver& d, const QString& mark) {
             return d.draw(QStringLiteral("signatureTab.signature")) && typeIn(d, "signatureTab.nameTxt", mark);
         },
     .stored = "select count(*) from signature where nkey = %1 and type = 'SERVCARD' and signedby = '%2' and "
               "length(signature) > 0",
     .shows = "signatureTab.nameTxt"},
    {.name = "Complete",
     .open = {"tabMc.tb3", "equipmentTabs.tb3"},
     .fill =
         [](Driver& d, const QString& mark) {
             return (d.visible(QStringLiteral("completeTab.EdictGridC")) ||
                     d.press(QStringLiteral("completeTab.eidtCom"))) &&
                    settle(d) && typeIn(d, "completeTab.delivery", mark);
         },
     .stored = "select count(*) from ServCard where ServCardID = %1 and Delivery = %2",
     // The invoice's figures; its edit panel is an edit of its own.
     .shows = "completeTab.completeText",
     .amount = true,
     .commit = "QOR_SaveJob"},
};

enum class Hurry { EveryPage, DoubleTap, LeaveAndBack, CancelHalfway, SlowFailingSave };

struct Case {
    const Tab* tab;
    Hurry hurry;
    bool online;

    // The text typed, its own for each case; a number where the field takes amounts.
    QString mark() const {
        const int n = int(hurry) + 1;
        if (tab->amount)
            return QStringLiteral("%1.37").arg(10 + n);
        static const char* const words[] = {"EVERY-PAGE", "DOUBLE-TAP", "LEAVE-BACK", "CANCELLED", "SLOW-FAIL"};
        return QStringLiteral("%1-%2").arg(QLatin1String(words[n - 1]), online ? u"ON" : u"OFF");
    }
    // What the server holds once the case is done: one record for a Save, none for a Cancel.
    int expected() const { return hurry == Hurry::CancelHalfway ? 0 : 1; }
};

// Names the case in failure messages, in place of its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << "the " << c.tab->name << " tab";
}

QList<Case> cases() {
    QList<Case> all;
    for (bool online : {true, false})
        for (const Tab& tab : tabs)
            if (online || tab.offline)
                for (Hurry h : {Hurry::EveryPage, Hurry::DoubleTap, Hurry::LeaveAndBack, Hurry::CancelHalfway,
                                Hurry::SlowFailingSave})
                    if (h != Hurry::SlowFailingSave || (online && tab.commit))
                        all.append({&tab, h, online});
    return all;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const hurries[] = {"EveryPageThenSave", "DoubleTapOnSave", "SaveLeaveAndComeBack",
                                          "CancelHalfway", "TapsWhileASlowSaveFails"};
    return std::string(info.param.online ? "Online_" : "Offline_") + info.param.tab->name + "_" +
           hurries[int(info.param.hurry)];
}

struct HurriedTab : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    Driver d;
    scenario::Workday day{d, GetParam().online};
    const Tab& tab = *GetParam().tab;

    int records() const { return tab.all ? day.onServer(QString::fromLatin1(tab.all).arg(hurryJob)).toInt() : 0; }

    QString stored() const { return day.onServer(QString::fromLatin1(tab.stored).arg(hurryJob, GetParam().mark())); }

    bool openJob() {
        const QString search = QStringLiteral("HeaderMc.searchjob");
        if (!day.step(QStringLiteral("logIn"))->run() || !d.type(search, hurryJob))
            return false;
        QTest::keyClick(d.find(search), Qt::Key_Return);
        return Driver::waitFor([this] {
                   return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
                          d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == hurryJob;
               }) &&
               settle(d) && d.quiet();
    }

    bool showTab() {
        for (const QString& path : tab.open)
            if (!d.press(path) || !settle(d))
                return false;
        return d.quiet();
    }

    // A new record for a list tab; a form is its job's own record.
    bool begin() {
        if (!tab.list)
            return true;
        return d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d) && d.quiet();
    }

    bool visitPages() {
        for (const QString& page : tab.pages) {
            // Offline a page that only the server can fill has no button.
            if (!GetParam().online && tab.onlinePages.contains(page)) {
                if (d.visible(page))
                    return false;
                continue;
            }
            if (!d.press(page) || !settle(d))
                return false;
            QCoreApplication::sendPostedEvents();
            d.screenshot(QStringLiteral("hurry-%1-page-%2").arg(QLatin1String(tab.name), page));
        }
        return true;
    }

    bool editing() const { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }

    // Save, ended when the edit has closed and the calls are answered.
    bool save() {
        return d.press(QStringLiteral("HeaderMc.saveBtn")) &&
               Driver::waitFor([this] { return d.idle() && !editing(); }) && d.quiet() && !editing();
    }

    // Two taps where Save is, about 100 ms apart, as a hurried finger gives them: the second lands on
    // whatever the header shows there by then.
    bool doubleTapSave() {
        QWidget* save = d.find(QStringLiteral("HeaderMc.saveBtn"));
        if (!save || !save->isVisible() || !settle(d))
            return false;
        // The header lays out the Save the edit has just shown before a finger can see where it is.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget& window = d.client().window();
        const QPoint at = save->mapTo(&window, save->rect().center());
        // The header's clock moves only as far as a finger's second tap follows its first.
        d.holdTaps();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        d.passTaps(100);
        QTest::qWait(100);
        QWidget* second = window.childAt(at);
        if (second)
            QTest::mouseClick(second, Qt::LeftButton, {}, second->mapFrom(&window, at));
        d.holdTaps(false);
        return d.quiet();
    }

    // What a finished hurry has left behind that a technician would be stuck with; empty when nothing.
    QString leftOver() {
        QStringList left;
        if (!d.idle())
            left << QStringLiteral("a busy indicator");
        for (const frame::Cover* cover : d.client().window().findChildren<frame::Cover*>())
            if (cover->isVisible())
                left << QStringLiteral("cover %1").arg(cover->objectName());
        if (const auto* edit = d.shell().findChild<editing::EditCover*>(QStringLiteral("saveCover"));
            edit && edit->isUp())
            left << QStringLiteral("the edit's cover over the tabs");
        if (day.messageShown())
            left << QStringLiteral("a message box");
        if (editing())
            left << QStringLiteral("the edit");
        for (const char* main : {"tabMc.tb1", "tabMc.tb2", "tabMc.tb3"})
            if (QWidget* t = d.find(QString::fromLatin1(main)); !t || !t->isEnabled())
                left << QStringLiteral("%1 disabled").arg(QLatin1String(main));
        // The inner tabs, the job list beside the record and the list beside a record's form take a tap again.
        if (joblist::RecordView* record = d.shell().jobScreens().builtRecord()) {
            if (!record->smallGrid()->isEnabled())
                left << QStringLiteral("the job list beside the record disabled");
            jobrecord::JobFrame& frame = record->frame();
            for (widgets::TabGroup* group : {frame.jobTabs, frame.jobDetailTabs, frame.equipmentTabs})
                for (int i = 0; i < group->count(); ++i)
                    if (!group->button(i)->isEnabled())
                        left << QStringLiteral("tab %1 disabled").arg(group->button(i)->objectName());
        }
        for (const editing::ListRecordTab* list : d.client().window().findChildren<editing::ListRecordTab*>())
            if (list->compactList()->isVisible() && !list->compactList()->isEnabled())
                left << QStringLiteral("the list beside %1 disabled").arg(list->objectName());
        return left.join(QStringLiteral(", "));
    }

    // The text of the control that shows what was saved, on its page.
    QString shownText() {
        QWidget* w = d.find(QString::fromLatin1(tab.shows));
        if (w && !w->isVisible() && tab.page && d.press(QString::fromLatin1(tab.page)))
            settle(d);
        if (!w || !w->isVisible())
            return {};
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return line->text();
        if (auto* area = qobject_cast<QPlainTextEdit*>(w))
            return area->toPlainText();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        return {};
    }

    // The control shows the mark, on its page.
    bool markShown() {
        const QString mark = GetParam().mark();
        QWidget* w = d.find(QString::fromLatin1(tab.shows));
        bool number = false;
        const double value = mark.toDouble(&number);
        if (auto* grid = qobject_cast<widgets::Grid*>(w)) {
            const auto* rows = qobject_cast<const widgets::RowsModel*>(grid->view()->sourceModel());
            for (const core::Row& row : rows ? rows->rows() : core::Rows{})
                for (const QString& cell : row.values())
                    if (cell == mark || (number && amountIn(cell) == value))
                        return grid->isVisible();
            return false;
        }
        const QString text = shownText();
        return text == mark || (number && !text.isEmpty() && amountIn(text) == value);
    }

    // The tab shows the mark; a list, in the form of one of its records, each opened in turn as a finger
    // does: from the grid with a double tap, or from the compact list beside the form.
    bool showsMark() {
        if (const bool shown = markShown(); shown || !tab.grid)
            return shown;
        auto* grid = d.get<widgets::Grid>(QString::fromLatin1(tab.grid));
        if (!grid)
            return false;
        editing::ListRecordTab* listTab = nullptr;
        for (QWidget* w = grid; w && !listTab; w = w->parentWidget())
            listTab = qobject_cast<editing::ListRecordTab*>(w);
        for (int row = 0; row < grid->view()->rowCount(); ++row) {
            // Beside an open record, its compact list opens another with one tap.
            widgets::Grid* compact = listTab ? listTab->compactList() : nullptr;
            const bool beside = compact && compact->isVisible();
            if (!(beside ? clickRow(compact, row) : openRow(grid, row)))
                return false;
            if (settle(d) && d.quiet() && markShown())
                return true;
        }
        return false;
    }

    // The header's Sync from the job list: the device's work goes up.
    bool sync() {
        const QString list = QStringLiteral("HeaderMc.listView");
        return (!d.visible(list) || d.press(list)) &&
               d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
               d.press(QStringLiteral("Syn_main.Yes")) &&
               Driver::waitFor(
                   [this] {
                       return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty() ||
                              !d.server().calls(QStringLiteral("GetQORData")).isEmpty();
                   },
                   15000) &&
               Driver::waitFor([this] { return !d.shell().synchronisation().running() && d.idle(); }, 30000);
    }
};

TEST_P(HurriedTab, SavesEachRecordOnceAndLeavesNothingBehind) {
    const Case& c = GetParam();
    const QString mark = c.mark();
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(openJob()) << "the job opens";
    ASSERT_TRUE(showTab()) << "the tab shows";
    ASSERT_EQ(stored().toStdString(), "0");
    const int recordsBefore = records();
    ASSERT_TRUE(begin()) << "Add";

    switch (c.hurry) {
    case Hurry::EveryPage: {
        const qsizetype callsBefore = d.server().calls().size();
        ASSERT_TRUE(visitPages()) << "every page opens";
        EXPECT_FALSE(day.messageShown()) << "a page of the new record says something";
        for (const testsupport::DemoCall& call : d.server().calls().mid(callsBefore)) {
            for (const char* write : {"XMLS_UpdFields", "QOR_TableUpdate", "Update_Checklists", "QOR_SIGNATURE"}) {
                EXPECT_NE(call.operation, QLatin1String(write)) << "a page sent a write before Save";
            }
        }
        ASSERT_TRUE(tab.fill(d, mark)) << "the record takes what is typed";
        ASSERT_TRUE(visitPages()) << "every page opens again";
        EXPECT_TRUE(save()) << "Save ends";
        break;
    }
    case Hurry::DoubleTap:
        ASSERT_TRUE(tab.fill(d, mark)) << "the record takes what is typed";
        ASSERT_TRUE(doubleTapSave());
        break;
    case Hurry::LeaveAndBack: {
        const double before = tab.pays ? amountIn(shownText()) : 0;
        ASSERT_TRUE(tab.fill(d, mark)) << "the record takes what is typed";
        ASSERT_TRUE(save()) << "Save ends";
        ASSERT_TRUE(d.press(QString::fromLatin1(tab.away)) && settle(d) && d.quiet()) << "another tab opens";
        ASSERT_TRUE(showTab()) << "the tab shows again";
        if (tab.pays) {
            EXPECT_DOUBLE_EQ(amountIn(shownText()), before - tab.pays) << "the tab shown again owes the payment less";
        } else {
            EXPECT_TRUE(showsMark()) << "the tab shown again shows what was saved";
        }
        if (tab.title) {
            auto* title = d.get<QLabel>(QString::fromLatin1(tab.title));
            EXPECT_EQ(title ? title->text().toStdString() : "no title", mark.toStdString())
                << "the record's title shows what was saved";
        }
        break;
    }
    case Hurry::CancelHalfway:
        ASSERT_TRUE(tab.fill(d, mark)) << "the record takes what is typed";
        if (tab.pages.size() > 1) {
            ASSERT_TRUE(d.press(tab.pages.at(1)) && settle(d));
        }
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn")));
        ASSERT_TRUE(Driver::waitFor([this] { return !editing() && d.idle(); })) << "Cancel ends the edit";
        ASSERT_TRUE(d.quiet());
        EXPECT_FALSE(showsMark()) << "Cancel leaves what was typed on the tab";
        break;
    case Hurry::SlowFailingSave: {
        // The server is slow to refuse the Save: once the buttons that followed Save have settled, the finger
        // tries another tab and the header while the call is still out.
        ASSERT_TRUE(tab.fill(d, mark)) << "the record takes what is typed";
        testsupport::DemoBehaviour slow;
        slow.delayMs = 2000;
        slow.answer = QStringLiteral("false,The job is locked by the office");
        ASSERT_TRUE(d.server().script(QString::fromLatin1(tab.commit), slow));
        const qsizetype commits = d.server().calls(QString::fromLatin1(tab.commit)).size();
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
        d.holdTaps();
        d.passTaps(2 * frame::TapGuard::settleMs);
        QWidget& window = d.client().window();
        QWidget* away = d.find(QString::fromLatin1(tab.away));
        QWidget* own = d.find(tab.open.last());
        ASSERT_TRUE(away && own);
        for (QWidget* target :
             {away, d.find(QStringLiteral("HeaderMc.saveBtn")), d.find(QStringLiteral("HeaderMc.addBtn"))}) {
            if (!target || !target->isVisible())
                continue;
            const QPoint spot = target->mapTo(&window, target->rect().center());
            if (QWidget* there = window.childAt(spot))
                QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
        }
        d.holdTaps(false);
        EXPECT_TRUE(own->isVisible() && qobject_cast<QPushButton*>(own)->isChecked())
            << "the record stayed on its tab while its call was out";
        EXPECT_LE(d.server().calls(QString::fromLatin1(tab.commit)).size(), commits + 1)
            << "no second Save went out while the first was";
        // The refusal is told; the edit comes back with what was typed, and the next Save goes through.
        ASSERT_TRUE(Driver::waitFor([&] { return day.messageShown(); })) << "the refusal is told";
        for (const char* ok : {"confirm_main_message.confirm_ok_message", "confirm_main.confirm_ok"})
            if (d.visible(QString::fromLatin1(ok))) {
                ASSERT_TRUE(d.press(QString::fromLatin1(ok)));
            }
        ASSERT_TRUE(settle(d) && d.quiet());
        if (!editing()) {
            ASSERT_TRUE(tab.fill(d, mark)) << "the record takes what is typed again";
        }
        EXPECT_TRUE(save()) << "the Save after the refusal ends";
        break;
    }
    }
    QCoreApplication::sendPostedEvents();
    d.screenshot(QStringLiteral("hurry-%1").arg(QString::fromStdString(caseName({c, 0}))));
    EXPECT_EQ(leftOver().toStdString(), "") << "left over after the hurry";
    // What a hurry left is put away as the technician would, and then nothing stays to keep them from the job.
    if (!leftOver().isEmpty()) {
        day.dismiss();
        EXPECT_EQ(leftOver().toStdString(), "") << "left over once the box is answered and the edit cancelled";
    }
    if (tab.last) {
        ASSERT_TRUE(d.press(QString::fromLatin1(tab.last)) && settle(d) && d.quiet());
    }
    if (!c.online) {
        EXPECT_EQ(stored().toStdString(), "0") << "nothing left the device before the synchronisation";
        ASSERT_TRUE(sync()) << "the synchronisation runs";
    }
    EXPECT_EQ(stored().toStdString(), std::to_string(c.expected()))
        << "records on the server holding " << mark.toStdString();
    if (tab.all) {
        EXPECT_EQ(records(), recordsBefore + c.expected()) << "records of the job on the server, the mark's and others";
    }
}

INSTANTIATE_TEST_SUITE_P(Every, HurriedTab, ::testing::ValuesIn(cases()), caseName);

// Job Completion opens on Signature, whose stored signatures, once read, start the Complete tab's read of
// the invoice. A finger on Payment before those reads have answered still gets the Payment tab filled by
// its own read, on its details page with the job's payment type, and no cover stays over the tabs.
TEST(CompletionTabs, PaymentTappedWhileTheSignatureTabReadsShowsItsOwnInvoice) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    {
        db::Connection server(d.server().databasePath());
        db::Statement(server,
                      QStringLiteral("update ServCard set paytype = 'CARD' where ServCardID = %1").arg(hurryJob))
            .step();
    }
    scenario::Workday day(d, true);
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    ASSERT_TRUE(d.type(QStringLiteral("HeaderMc.searchjob"), hurryJob));
    QTest::keyClick(d.find(QStringLiteral("HeaderMc.searchjob")), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor([&] {
        return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
               d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == hurryJob;
    }));
    ASSERT_TRUE(d.quiet());

    // The Payment tab's labour total answers late, so that the Complete tab's read, which the stored
    // signatures start once they are shown, goes out while Payment's is under way.
    testsupport::DemoBehaviour slow;
    slow.delayMs = 1600;
    ASSERT_TRUE(d.server().script(QStringLiteral("QORQuery_Time_Tot"), slow));
    for (const char* tab : {"tabMc.tb3", "equipmentTabs.tb1"}) {
        QWidget* button = d.find(QString::fromLatin1(tab));
        ASSERT_TRUE(button && button->isVisible()) << tab;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    EXPECT_TRUE(d.quiet()) << "a busy indicator stays";
    d.screenshot(QStringLiteral("hurry-payment-while-signatures-read"));
    for (const frame::Cover* cover : d.client().window().findChildren<frame::Cover*>()) {
        EXPECT_FALSE(cover->isVisible()) << "cover " << cover->objectName().toStdString();
    }
    auto* details = d.get<QRadioButton>(QStringLiteral("payment1"));
    auto* type = d.get<QComboBox>(QStringLiteral("paymentTab.pTypeCmb"));
    ASSERT_TRUE(details && type);
    EXPECT_TRUE(d.visible(QStringLiteral("paymentTab"))) << "the Payment tab is not shown";
    EXPECT_TRUE(details->isChecked()) << "neither page is chosen";
    EXPECT_TRUE(d.visible(QStringLiteral("paymentDetail1"))) << "the details page is not shown";
    EXPECT_EQ(type->currentText().toStdString(), "Card");
    EXPECT_TRUE(d.visible(QStringLiteral("creditType"))) << "the card's details are not offered";
}

} // namespace
