#include "app/screens.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "widgets/datefield.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "workday.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

// Every date and amount field of every record screen, online and offline, typed as a technician types:
// a good value, nothing, an impossible or half-typed date, letters, two points and a comma. What the
// Save cannot read is refused with a message, the field keeps what it showed and nothing reaches the
// server's or the device's tables; what it can read is written whole, and after a Sync the server holds it.
namespace {

// A job of TECH1's under way, with equipment, two assignments, time and parts.
const char* const workJob = "10408";
// An accepted inspection job of TECH1's, with hazard assessments.
const char* const inspectionJob = "10412";

enum class Kind { Date, Amount };

struct Value {
    const char* what;
    const char* typed;
    bool passes; // the Save goes ahead with it (an empty value: unless the field is required)
};

// In this order, so that what each record holds at the end is the good value.
const Value dateValues[] = {
    {"empty", "", true},
    {"impossible", "31-02-2024", false},
    {"half-typed", "05-03-202", false},
    {"letters", "05-Mar-2024", false},
    {"two points", "05.03.2024", false},
    {"a comma", "05,03,2024", false},
    {"good", "05-03-2024", true},
};
const Value amountValues[] = {
    {"empty", "", true},
    {"letters", "abc", false},
    {"two points", "1.2.3", false},
    {"points together", "7..5", false},
    {"a comma", "1,5", false},
    {"half-typed", "12.", true},
    {"good", "12.5", true},
};

struct Field {
    const char* name;
    Kind kind;
    const char* path;                  // the field's line, from the window
    const char* probe;                 // what the records of its kind hold in its column, as v; %1 is the job
    const char* page = nullptr;        // the record's page that shows it
    bool emptyPasses = true;           // a Save takes it empty
    const char* tick = nullptr;        // a tick box that opens the field
    const char* deviceProbe = nullptr; // the device's, where its tables differ from the server's
    bool serverWorksOut = false;       // the server writes its own figure in its place (hours, a line's total)
};

using Open = std::function<bool(Driver&)>;

struct Screen {
    const char* name;
    Open open; // shows a record of the screen whose fields a Save writes
    QList<Field> fields;
    bool offline = true;
    const char* job = workJob;
};

bool settle(Driver& d) {
    return Driver::waitFor([&] { return d.idle(); }, 10000);
}

// Opens the first row of a grid: touched, then Enter.
bool openFirstRow(Driver& d, const QString& grid) {
    auto* g = d.get<widgets::Grid>(grid);
    if (!g || !d.clickRow(grid, 0))
        return false;
    QTest::keyClick(g->table(), Qt::Key_Return);
    return settle(d) && d.quiet();
}

// A tab of the open job, and on a list tab its first record.
Open jobTab(QStringList presses, const char* grid = nullptr, const char* panel = nullptr) {
    return [presses, grid, panel](Driver& d) {
        for (const QString& path : presses)
            if (!d.press(path) || !settle(d))
                return false;
        if (!d.quiet())
            return false;
        if (grid && d.visible(QString::fromLatin1(grid)) && !openFirstRow(d, QString::fromLatin1(grid)))
            return false;
        if (panel && !d.visible(QString::fromLatin1(panel)))
            return d.press(QStringLiteral("completeTab.eidtCom")) && settle(d) && d.quiet();
        return true;
    };
}

// A module's screen of the technician's own records, on its first row.
Open moduleScreen(const char* module, const char* screen) {
    return [module, screen](Driver& d) {
        if (d.visible(QString::fromLatin1(screen)))
            return true;
        if (d.visible(QStringLiteral("HeaderMc.listView")) && !d.press(QStringLiteral("HeaderMc.listView")))
            return false;
        if (!d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(module)) || !settle(d) || !d.quiet())
            return false;
        joblist::JobCentre& centre = d.shell().jobScreens().centre();
        if (!Driver::waitFor([&] { return centre.model().rowCount() > 0; }))
            return false;
        QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
        return Driver::waitFor([&] { return d.visible(QString::fromLatin1(screen)) && d.idle(); }) && d.quiet();
    };
}

const QList<Screen>& screens() {
    static const QList<Screen> all = {
        {"Job",
         jobTab({"tabMc.tb1", "jobTabs.tb2"}),
         {{"date", Kind::Date, "jobPage.dateTxt", "select JobDate as v from ServCard where ServCardID = %1",
           "jobPage.d1"},
          {"estimatedDuration", Kind::Amount, "jobPage.estDuration",
           "select Duration as v from ServCard where ServCardID = %1", "jobPage.d1"}}},
        {"Equipment",
         jobTab({"tabMc.tb1", "jobTabs.tb3"}, "EqDg"),
         {{"installed", Kind::Date, "datafields.inst_date", "select installed as v from SevItems where ServCardID = %1",
           "d1"},
          {"warranty", Kind::Date, "datafields.detail2.dateTxt",
           "select Valid2Date as v from SevItems where ServCardID = %1", "d2"},
          {"quantity", Kind::Amount, "datafields.quantity", "select Qty as v from SevItems where ServCardID = %1",
           "d2"},
          {"counter", Kind::Amount, "datafields.counter1", "select Counter1 as v from SevItems where ServCardID = %1",
           "d2"}}},
        {"Assignment",
         jobTab({"tabMc.tb1", "jobTabs.tb4"}, "AssDg"),
         {{"date", Kind::Date, "assignmentForm.dateTxt", "select Jobdate as v from Assignment where ServCardID = %1",
           "d1"},
          {"duration", Kind::Amount, "assignmentForm.duration",
           "select Duration as v from Assignment where ServCardID = %1", "d1"}}},
        {"Time",
         jobTab({"tabMc.tb2", "jobDetailTabs.tb3"}, "timeDG"),
         {{"date", Kind::Date, "timeDetails.dateTxt", "select Date as v from Time where Servcardid = %1", "time1"},
          {.name = "hours",
           .kind = Kind::Amount,
           .path = "timeDetails.hourTxt",
           .probe = "select Hours as v from Time where Servcardid = %1",
           .page = "time1",
           .serverWorksOut = true},
          {"bill", Kind::Amount, "timeDetails.billTxt", "select Bill as v from Time where Servcardid = %1", "time1"},
          {"rate", Kind::Amount, "timeDetails.rateTxt", "select Rate as v from Time where Servcardid = %1", "time1"}}},
        {"Part",
         jobTab({"tabMc.tb2", "jobDetailTabs.tb4"}, "partDG"),
         {{"quantity", Kind::Amount, "partDetails.txt", "select Qty as v from SevDetl where Servcardid = %1",
           "partDetail1", false},
          {"price", Kind::Amount, "partDetails.priceTxt", "select OrigPrice as v from SevDetl where Servcardid = %1",
           "partDetail1"},
          {"discount", Kind::Amount, "partDetails.discountTxt",
           "select Discount as v from SevDetl where Servcardid = %1", "partDetail1"},
          {.name = "total",
           .kind = Kind::Amount,
           .path = "partDetails.totalTxt",
           .probe = "select total as v from SevDetl where Servcardid = %1",
           .page = "partDetail1",
           .serverWorksOut = true},
          {"cost", Kind::Amount, "partDetails.costCheckInput", "select Cost as v from SevDetl where Servcardid = %1",
           "partDetail1", true, "partDetails.costCheck"}}},
        {"WorkPerformed",
         jobTab({"tabMc.tb2", "jobDetailTabs.tb2"}),
         {{"commenced", Kind::Date, "workPerformed.dateTxt",
           "select Commtime as v from ServCard where ServCardID = %1"}}},
        {"Hazard",
         jobTab({"tabMc.tb1", "jobTabs.tb7"}, "hraTab.hraDG"),
         {{"date", Kind::Date, "hraTab.dateTxt", "select date as v from HRA where servcardid = %1"},
          {"order", Kind::Amount, "hraTab.Seqtxt", "select sortseq as v from HRA where servcardid = %1"}},
         false,
         inspectionJob},
        {"Payment",
         jobTab({"tabMc.tb3", "equipmentTabs.tb1"}),
         {{"amountPaid", Kind::Amount, "paymentTab.aPaid", "select paidamt as v from cash where servcardid = %1",
           "payment1", false, nullptr, "select amount as v from Payment where servcardid = %1"}}},
        {"Complete",
         jobTab({"tabMc.tb3", "equipmentTabs.tb3"}, nullptr, "completeTab.EdictGridC"),
         {{"delivery", Kind::Amount, "completeTab.delivery",
           "select Delivery as v from ServCard where ServCardID = %1"},
          {"service", Kind::Amount, "completeTab.service",
           "select ServiceFee as v from ServCard where ServCardID = %1"},
          {"quotedParts", Kind::Amount, "completeTab.partt", "select QParts as v from ServCard where ServCardID = %1",
           nullptr, true, "completeTab.partCheck"},
          {"quotedLabour", Kind::Amount, "completeTab.labourt",
           "select QLabour as v from ServCard where ServCardID = %1", nullptr, true, "completeTab.labour"}}},
        {"AllAssignments",
         moduleScreen("Assignments", "allAsScreen"),
         {{"date", Kind::Date, "allAsScreen.dateTxt",
           "select Jobdate as v from Assignment where EmployeeID = 'TECH1' and %1 > 0"},
          {"completed", Kind::Date, "allAsScreen.cdateTxt",
           "select Completed as v from Assignment where EmployeeID = 'TECH1' and %1 > 0"}}},
        {"AllTasks",
         moduleScreen("Tasks", "allTask"),
         {{"due", Kind::Date, "allTask.dateTxt", "select Due as v from Daily where employeeid = 'TECH1' and %1 > 0"},
          {"completed", Kind::Date, "allTask.cdateTxt",
           "select Completed as v from Daily where employeeid = 'TECH1' and %1 > 0"}}},
    };
    return all;
}

struct Case {
    const Screen* screen;
    bool online;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.screen->name << (c.online ? " online" : " offline");
}

QList<Case> cases() {
    QList<Case> all;
    for (bool online : {true, false})
        for (const Screen& s : screens())
            if (online || s.offline)
                all.append({&s, online});
    return all;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.online ? "Online_" : "Offline_") + info.param.screen->name;
}

// The forms a date or an amount may be written in; anything else is garbage. An empty date-time keeps
// the time chosen with no day before it.
bool wellFormed(Kind kind, const QString& value) {
    static const QRegularExpression date(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d|\\d\\d[-/]\\d\\d[-/]\\d{4})?(T\\d\\d:\\d\\d(:\\d\\d)?.*)?$"));
    // A half-typed amount ("12.") is kept as typed on the device; it is a number all the same.
    static const QRegularExpression amount(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return value.isEmpty() || (kind == Kind::Date ? date : amount).match(value).hasMatch();
}

// The 5th of March 2024, in any form it is written in.
bool isGoodDate(const QString& value) {
    static const QRegularExpression date(QStringLiteral("^(2024-03-05|05-03-2024|05/03/2024)"));
    return date.match(value).hasMatch();
}

struct Entries : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    Driver d;
    scenario::Workday day{d, GetParam().online};
    const Screen& screen = *GetParam().screen;
    const QString job = QString::fromLatin1(screen.job);

    bool openJob() {
        const QString search = QStringLiteral("HeaderMc.searchjob");
        if (!day.step(QStringLiteral("logIn"))->run())
            return false;
        if (QLatin1String(screen.name).startsWith(u"All"))
            return true;
        if (!d.type(search, job))
            return false;
        QTest::keyClick(d.find(search), Qt::Key_Return);
        return Driver::waitFor([this] {
                   return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
                          d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == job;
               }) &&
               settle(d) && d.quiet();
    }

    // The field's values over the records of its kind, from the server's tables or the device's.
    QStringList held(const Field& f, bool onServer) {
        const QString sql =
            QStringLiteral("select group_concat(coalesce(cast(v as text), ''), '|') from (%1)")
                .arg(QString::fromLatin1(onServer || !f.deviceProbe ? f.probe : f.deviceProbe).arg(job));
        QString all;
        if (onServer) {
            all = day.onServer(sql);
        } else if (SqlliteMgr* local = d.shell().sqlLiteObj()) {
            all = local->getData1(sql);
        }
        return all.split(u'|');
    }

    QString garbage(const Field& f, bool onServer) {
        QStringList bad;
        for (const QString& v : held(f, onServer))
            if (!wellFormed(f.kind, v))
                bad << v;
        return bad.join(QStringLiteral(", "));
    }

    // The box shown says, "" when none is shown.
    QString told() {
        const app::Screens& s = d.shell().screens();
        for (const frame::ConfirmBox* box : {s.confirm_main, s.confirm_main_message, s.confirm_complete})
            if (box->isVisible() && !box->myTxt()->text().trimmed().isEmpty())
                return box->myTxt()->text();
        return {};
    }

    bool editing() const { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }

    // The path of the field's line: a date field's own is inside it.
    QString linePath(const Field& f) const {
        const QString path = QString::fromLatin1(f.path);
        if (qobject_cast<widgets::DateField*>(d.find(path)))
            return path + u'.' + path.section(u'.', -1);
        return path;
    }

    // The field shown and open for typing, on its record and page.
    QLineEdit* reach(const Field& f) {
        const QString path = QString::fromLatin1(f.path);
        if (!d.visible(path) && !(f.page && d.visible(QString::fromLatin1(f.page)))) {
            if (!screen.open(d))
                return nullptr;
        }
        if (f.page && !d.visible(path) && !(d.press(QString::fromLatin1(f.page)) && settle(d)))
            return nullptr;
        if (f.tick && !(d.visible(path) && d.find(path)->isEnabled()) &&
            !(d.setChecked(QString::fromLatin1(f.tick), true) && settle(d)))
            return nullptr;
        auto* line = d.get<QLineEdit>(linePath(f));
        return line && line->isVisible() && line->isEnabled() && !line->isReadOnly() ? line : nullptr;
    }
};

TEST_P(Entries, EveryDateAndAmountIsRefusedWithAMessageOrWrittenWhole) {
    const bool online = GetParam().online;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(openJob()) << "the job opens";
    for (const Field& f : screen.fields) {
        const auto& values = f.kind == Kind::Date ? QList<Value>(std::begin(dateValues), std::end(dateValues))
                                                  : QList<Value>(std::begin(amountValues), std::end(amountValues));
        for (const Value& v : values) {
            const QString typed = QString::fromLatin1(v.typed);
            SCOPED_TRACE(std::string(f.name) + ": " + v.what + " '" + v.typed + "'");
            QLineEdit* line = reach(f);
            if (!line)
                d.screenshot(
                    QStringLiteral("entries-%1-%2-unreached").arg(QLatin1String(screen.name), QLatin1String(f.name)));
            ASSERT_TRUE(line) << "the field is there to type into";
            const QStringList before = held(f, online);
            ASSERT_TRUE(d.type(linePath(f), typed));
            ASSERT_TRUE(d.quiet());
            if (!editing()) {
                // Typed what it already held: nothing to save.
                ASSERT_EQ(line->text(), typed);
                continue;
            }
            const QString shown = line->text();
            if (f.kind == Kind::Amount) {
                EXPECT_EQ(shown.toStdString(), typed.toStdString()) << "the field changed what was typed";
            }
            ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
            Driver::waitFor([&] { return d.idle() && (!told().isEmpty() || !editing()); });
            ASSERT_TRUE(d.quiet());
            QCoreApplication::sendPostedEvents();
            const QString message = told();
            const bool passes = v.passes && (!typed.isEmpty() || f.emptyPasses);
            if (passes) {
                if (!message.isEmpty())
                    d.screenshot(QStringLiteral("entries-%1-%2-%3-refused")
                                     .arg(QLatin1String(screen.name), QLatin1String(f.name), QLatin1String(v.what)));
                EXPECT_EQ(message.toStdString(), "") << "refused";
                EXPECT_FALSE(editing()) << "the Save did not end";
            } else {
                d.screenshot(QStringLiteral("entries-%1-%2-%3")
                                 .arg(QLatin1String(screen.name), QLatin1String(f.name), QLatin1String(v.what)));
                EXPECT_NE(message.toStdString(), "") << "refused without a word, or taken";
                EXPECT_TRUE(editing()) << "the edit closed";
                EXPECT_EQ(line->text().toStdString(), shown.toStdString()) << "the field lost what it showed";
                EXPECT_EQ(held(f, online).join(u'|').toStdString(), before.join(u'|').toStdString())
                    << "written though refused";
            }
            EXPECT_EQ(garbage(f, online).toStdString(), "") << "written as garbage";
            if (!passes) {
                day.dismiss();
            } else if (online && f.serverWorksOut) {
                // What the server keeps is its own figure.
            } else if (typed.isEmpty()) {
                const QStringList now = held(f, online);
                EXPECT_TRUE(std::ranges::any_of(now, [](const QString& x) { return x.isEmpty() || x.toDouble() == 0; }))
                    << "no record holds the field empty: " << now.join(u' ').toStdString();
            } else {
                const QStringList now = held(f, online);
                const bool written = std::ranges::any_of(now, [&](const QString& x) {
                    return f.kind == Kind::Date ? isGoodDate(x) : x.toDouble() == shown.toDouble();
                });
                EXPECT_TRUE(written) << "not written as " << shown.toStdString() << ": "
                                     << now.join(u' ').toStdString();
            }
            if (!day.settle() || editing())
                day.dismiss();
        }
    }
    if (online)
        return;

    const QString list = QStringLiteral("HeaderMc.listView");
    ASSERT_TRUE((!d.visible(list) || d.press(list)) &&
                d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
                d.press(QStringLiteral("Syn_main.Yes")))
        << "the synchronisation starts";
    ASSERT_TRUE(Driver::waitFor([this] { return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty(); }, 15000));
    ASSERT_TRUE(Driver::waitFor([this] { return !d.shell().synchronisation().running() && d.idle(); }, 30000));
    for (const Field& f : screen.fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(garbage(f, true).toStdString(), "") << "sent as garbage";
        if (f.serverWorksOut)
            continue;
        const QStringList now = held(f, true);
        const bool good = std::ranges::any_of(
            now, [&](const QString& x) { return f.kind == Kind::Date ? isGoodDate(x) : x.toDouble() == 12.5; });
        EXPECT_TRUE(good) << "the good value did not reach the server: " << now.join(u' ').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Entries, ::testing::ValuesIn(cases()), caseName);

} // namespace
