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

#include <optional>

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
          {"counter1", Kind::Amount, "datafields.counter1", "select Counter1 as v from SevItems where ServCardID = %1",
           "d2"},
          {"counter2", Kind::Amount, "datafields.counter2", "select Counter2 as v from SevItems where ServCardID = %1",
           "d2"},
          {"counter3", Kind::Amount, "datafields.counter3", "select Counter3 as v from SevItems where ServCardID = %1",
           "d2"},
          {"counter4", Kind::Amount, "datafields.counter4", "select Counter4 as v from SevItems where ServCardID = %1",
           "d2"},
          {"counter5", Kind::Amount, "datafields.counter5", "select Counter5 as v from SevItems where ServCardID = %1",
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

// How a new record of a screen is started: Add, and what else its Save asks for besides the field typed.
struct NewRecord {
    const char* screen;
    Open add;
    const char* count;        // the records of its kind, on the server's tables and the device's; %1 is the job
    QList<Field> fields = {}; // where they are not the screen's: a new job is not the job the screen shows
    bool madeAtAdd = false;   // offline, Add writes the record at once and Cancel takes it away
    const char* deviceCount = nullptr; // the device's, where its tables differ from the server's
};

// The list of the record's kind on a tab of the job, then Add.
Open addOnTab(std::initializer_list<const char*> tabs, std::function<bool(Driver&)> then = {}) {
    const QList<const char*> presses(tabs);
    return [presses, then](Driver& d) {
        for (const char* path : presses)
            if (!d.press(QString::fromLatin1(path)) || !settle(d))
                return false;
        return d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d) && d.quiet() && (!then || then(d)) && d.quiet();
    };
}

// A module's screen of the technician's own records, then Add.
Open addInModule(const char* module, std::function<bool(Driver&)> then = {}) {
    return [module, then](Driver& d) {
        if (d.visible(QStringLiteral("HeaderMc.listView")) && !d.press(QStringLiteral("HeaderMc.listView")))
            return false;
        return d.choose(QStringLiteral("HeaderMc.InventoryCB"), QString::fromLatin1(module)) && settle(d) &&
               d.quiet() && d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d) && d.quiet() &&
               (!then || then(d)) && d.quiet();
    };
}

const QList<NewRecord>& newRecords() {
    static const QList<NewRecord> all = {
        {"Job",
         [](Driver& d) {
             const QString list = QStringLiteral("HeaderMc.listView");
             return (!d.visible(list) || (d.press(list) && settle(d))) && d.press(QStringLiteral("HeaderMc.addBtn")) &&
                    settle(d) && d.quiet() && d.press(QStringLiteral("jobTabs.tb2")) && settle(d) && d.quiet();
         },
         "select count(*) from ServCard where %1 > 0",
         {{"date", Kind::Date, "jobPage.dateTxt", "select JobDate as v from ServCard where %1 > 0", "jobPage.d1"},
          {"estimatedDuration", Kind::Amount, "jobPage.estDuration", "select Duration as v from ServCard where %1 > 0",
           "jobPage.d1"}},
         true},
        {"Equipment",
         addOnTab({"tabMc.tb1", "jobTabs.tb3"},
                  [](Driver& d) {
                      return scenario::pickProduct(d, QStringLiteral("datafields.productSearch"),
                                                   QStringLiteral("UNIT-BLR30"));
                  }),
         "select count(*) from SevItems where ServCardID = %1"},
        {"Assignment", addOnTab({"tabMc.tb1", "jobTabs.tb4"}), "select count(*) from Assignment where ServCardID = %1"},
        {"Time",
         addOnTab({"tabMc.tb2", "jobDetailTabs.tb3"},
                  [](Driver& d) {
                      // The finish first, so that the start is never after it.
                      return d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settle(d) &&
                             d.choose(QStringLiteral("timeDetails.Time3"), QStringLiteral("30")) && settle(d) &&
                             d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settle(d) &&
                             d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settle(d);
                  }),
         "select count(*) from Time where Servcardid = %1"},
        {"Part",
         addOnTab({"tabMc.tb2", "jobDetailTabs.tb4"},
                  [](Driver& d) {
                      return scenario::pickProduct(d, QStringLiteral("partDetails.productS"),
                                                   QStringLiteral("FLT-200")) &&
                             d.quiet() && d.type(QStringLiteral("partDetails.txt"), QStringLiteral("2"));
                  }),
         "select count(*) from SevDetl where Servcardid = %1"},
        // Every Save of the Payment tab is a new payment of the job, which has none yet.
        {.screen = "Payment",
         .add =
             [](Driver& d) {
                 return d.press(QStringLiteral("tabMc.tb3")) && settle(d) &&
                        d.press(QStringLiteral("equipmentTabs.tb1")) && settle(d) && d.quiet();
             },
         .count = "select count(*) from cash where servcardid = %1",
         .deviceCount = "select count(*) from Payment where servcardid = %1"},
        // A new record of the module screens may be anyone's: the probes read every record.
        {"AllAssignments",
         addInModule("Assignments"),
         "select count(*) from Assignment where %1 > 0",
         {{"date", Kind::Date, "allAsScreen.dateTxt", "select Jobdate as v from Assignment where %1 > 0"},
          {"completed", Kind::Date, "allAsScreen.cdateTxt", "select Completed as v from Assignment where %1 > 0"}}},
        // A completion date asks for a due date: the new task has one, the field's own row types over it.
        {"AllTasks",
         addInModule("Tasks",
                     [](Driver& d) {
                         return d.type(QStringLiteral("alltaskTabs.sub"), QStringLiteral("Order a spare zone valve")) &&
                                d.type(QStringLiteral("allTask.dateTxt.dateTxt"), QStringLiteral("06-03-2024"));
                     }),
         "select count(*) from Daily where %1 > 0",
         {{"due", Kind::Date, "allTask.dateTxt", "select Due as v from Daily where %1 > 0"},
          {"completed", Kind::Date, "allTask.cdateTxt", "select Completed as v from Daily where %1 > 0"}}},
    };
    return all;
}

struct Case {
    const Screen* screen;
    bool online;
    const NewRecord* added = nullptr; // new records of the screen, not the one it shows
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.screen->name << (c.added ? " new" : "") << (c.online ? " online" : " offline");
}

const Screen& screenNamed(const char* name) {
    const auto& all = screens();
    return *std::ranges::find_if(all, [&](const Screen& s) { return QLatin1String(s.name) == QLatin1String(name); });
}

QList<Case> cases() {
    QList<Case> all;
    for (bool online : {true, false})
        for (const Screen& s : screens())
            if (online || s.offline)
                all.append({&s, online});
    return all;
}

QList<Case> newCases() {
    QList<Case> all;
    for (bool online : {true, false})
        for (const NewRecord& r : newRecords()) {
            const Screen& s = screenNamed(r.screen);
            if (online || s.offline)
                all.append({&s, online, &r});
        }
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

QList<Value> valuesOf(Kind kind) {
    return kind == Kind::Date ? QList<Value>(std::begin(dateValues), std::end(dateValues))
                              : QList<Value>(std::begin(amountValues), std::end(amountValues));
}

// The value as a record holds it once its Save has gone through.
bool holds(const Field& f, const QString& shown, const QString& x) {
    if (shown.isEmpty())
        return x.isEmpty() || x.toDouble() == 0;
    return f.kind == Kind::Date ? isGoodDate(x) : x.toDouble() == shown.toDouble();
}

struct Entries : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    Driver d;
    const bool online = GetParam().online;
    scenario::Workday day{d, online};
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

    // The first value of a query on the server's tables or the device's; %1 is the job.
    QString query(const QString& sql, bool onServer) {
        if (onServer)
            return day.onServer(sql);
        SqlliteMgr* local = d.shell().sqlLiteObj();
        return local ? local->getData1(sql) : QString();
    }

    // The field's values over the records of its kind, from the server's tables or the device's.
    QStringList held(const Field& f, bool onServer) {
        const QString sql =
            QStringLiteral("select group_concat(coalesce(cast(v as text), ''), '|') from (%1)")
                .arg(QString::fromLatin1(onServer || !f.deviceProbe ? f.probe : f.deviceProbe).arg(job));
        return query(sql, onServer).split(u'|');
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

    int m_callsBeforeSave = 0;

    // The path of the field's line: a date field's own is inside it.
    QString linePath(const Field& f) const {
        const QString path = QString::fromLatin1(f.path);
        if (qobject_cast<widgets::DateField*>(d.find(path)))
            return path + u'.' + path.section(u'.', -1);
        return path;
    }

    // The field shown and open for typing, on its record and page; show brings up the record when the
    // field is not on the screen.
    QLineEdit* reach(const Field& f, const Open& show) {
        const QString path = QString::fromLatin1(f.path);
        if (!d.visible(path) && !(f.page && d.visible(QString::fromLatin1(f.page)))) {
            if (!show || !show(d))
                return nullptr;
        }
        if (f.page && !d.visible(path) && !(d.press(QString::fromLatin1(f.page)) && settle(d)))
            return nullptr;
        if (f.tick && !(d.visible(path) && d.find(path)->isEnabled()) &&
            !(d.setChecked(QString::fromLatin1(f.tick), true) && settle(d)))
            return nullptr;
        auto* line = d.get<QLineEdit>(linePath(f));
        if (!line || !line->isVisible() || !line->isEnabled() || line->isReadOnly()) {
            d.screenshot(
                QStringLiteral("entries-%1-%2-unreached").arg(QLatin1String(screen.name), QLatin1String(f.name)));
            return nullptr;
        }
        return line;
    }

    // Types the value into the field; what the field then shows, none when there is nothing to save
    // (the field held it already) or it could not be typed.
    std::optional<QString> typeIn(const Field& f, const QLineEdit& line, const QString& typed) {
        if (!d.type(linePath(f), typed) || !d.quiet()) {
            ADD_FAILURE() << "the value could not be typed";
            return std::nullopt;
        }
        if (!editing()) {
            EXPECT_EQ(line.text().toStdString(), typed.toStdString()) << "no edit, yet the field changed";
            return std::nullopt;
        }
        if (f.kind == Kind::Amount) {
            EXPECT_EQ(line.text().toStdString(), typed.toStdString()) << "the field changed what was typed";
        }
        return line.text();
    }

    // The writes the server received since the last Save was pressed.
    QStringList writesSent() {
        static const QStringList writes = {QStringLiteral("XMLS_UpdFields"),  QStringLiteral("XMLS_UpdFields_work"),
                                           QStringLiteral("QOR_TableUpdate"), QStringLiteral("QOR_SaveJob"),
                                           QStringLiteral("QOR_SaveTime"),    QStringLiteral("QOR_SIGNATURE")};
        QStringList sent;
        for (const testsupport::DemoCall& call : d.server().calls())
            if (call.index > m_callsBeforeSave && writes.contains(call.operation))
                sent << call.operation;
        return sent;
    }

    // Save of the header; what the box shown then says, "" when none.
    QString save() {
        const QList<testsupport::DemoCall> before = d.server().calls();
        m_callsBeforeSave = before.isEmpty() ? 0 : before.last().index;
        if (!d.press(QStringLiteral("HeaderMc.saveBtn")))
            return QStringLiteral("(Save could not be pressed)");
        Driver::waitFor([&] { return d.idle() && (!told().isEmpty() || !editing()); });
        EXPECT_TRUE(d.quiet());
        QCoreApplication::sendPostedEvents();
        return told();
    }

    void shoot(const Field& f, const Value& v, const char* how = "") {
        d.screenshot(
            QStringLiteral("entries-%1%2-%3-%4")
                .arg(QLatin1String(screen.name), QLatin1String(how), QLatin1String(f.name), QLatin1String(v.what)));
    }

    // The Save took the value: no word, the edit closed.
    void expectTaken(const Field& f, const Value& v, const QString& message, const char* how = "") {
        if (!message.isEmpty())
            shoot(f, v, how);
        EXPECT_EQ(message.toStdString(), "") << "refused";
        EXPECT_FALSE(editing()) << "the Save did not end";
    }

    // The Save refused the value with a word, the edit and the field's text stay.
    void expectRefused(const Field& f, const Value& v, const QString& message, const QLineEdit* line,
                       const QString& shown, const char* how = "") {
        shoot(f, v, how);
        EXPECT_NE(message.toStdString(), "") << "refused without a word, or taken";
        EXPECT_TRUE(editing()) << "the edit closed";
        EXPECT_EQ(line->text().toStdString(), shown.toStdString()) << "the field lost what it showed";
        EXPECT_EQ(writesSent().join(u' ').toStdString(), "") << "sent though refused";
    }

    // Syncs the device, then checks that the server holds every field's good value and no garbage.
    void syncAndCheck(const QList<Field>& fields) {
        const QString list = QStringLiteral("HeaderMc.listView");
        ASSERT_TRUE((!d.visible(list) || d.press(list)) &&
                    d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
                    d.press(QStringLiteral("Syn_main.Yes")))
            << "the synchronisation starts";
        ASSERT_TRUE(
            Driver::waitFor([this] { return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty(); }, 15000));
        ASSERT_TRUE(Driver::waitFor([this] { return !d.shell().synchronisation().running() && d.idle(); }, 30000));
        for (const Field& f : fields) {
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
};

TEST_P(Entries, EveryDateAndAmountIsRefusedWithAMessageOrWrittenWhole) {
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(openJob()) << "the job opens";
    for (const Field& f : screen.fields) {
        for (const Value& v : valuesOf(f.kind)) {
            const QString typed = QString::fromLatin1(v.typed);
            SCOPED_TRACE(std::string(f.name) + ": " + v.what + " '" + v.typed + "'");
            QLineEdit* line = reach(f, screen.open);
            ASSERT_TRUE(line) << "the field is there to type into";
            const QStringList before = held(f, online);
            const std::optional<QString> typedIn = typeIn(f, *line, typed);
            if (!typedIn)
                continue;
            const QString shown = *typedIn;
            const QString message = save();
            const bool passes = v.passes && (!typed.isEmpty() || f.emptyPasses);
            if (passes) {
                expectTaken(f, v, message);
            } else {
                expectRefused(f, v, message, line, shown);
                EXPECT_EQ(held(f, online).join(u'|').toStdString(), before.join(u'|').toStdString())
                    << "written though refused";
            }
            EXPECT_EQ(garbage(f, online).toStdString(), "") << "written as garbage";
            if (!passes) {
                day.dismiss();
            } else if (online && f.serverWorksOut) {
                // What the server keeps is its own figure.
            } else {
                const QStringList now = held(f, online);
                EXPECT_TRUE(std::ranges::any_of(now, [&](const QString& x) { return holds(f, shown, x); }))
                    << "not written as '" << shown.toStdString() << "': " << now.join(u' ').toStdString();
            }
            if (!day.settle() || editing())
                day.dismiss();
        }
    }
    if (!online)
        syncAndCheck(screen.fields);
}

INSTANTIATE_TEST_SUITE_P(Every, Entries, ::testing::ValuesIn(cases()), caseName);

// A new record of every kind that has a date or an amount. What its Save cannot read is refused, typed
// again and again into the one new record as a technician mends it, and Cancel then leaves no half
// record behind; what it can read makes one record, holding it.
struct NewEntries : Entries {
    const NewRecord& added = *GetParam().added;
    const QList<Field>& fields = added.fields.isEmpty() ? screen.fields : added.fields;

    int records(bool onServer) {
        const char* count = onServer || !added.deviceCount ? added.count : added.deviceCount;
        return query(QString::fromLatin1(count).arg(job), onServer).toInt();
    }

    bool startNew(const Field& f) {
        if (added.add(d))
            return true;
        d.screenshot(
            QStringLiteral("entries-%1-new-%2-not-added").arg(QLatin1String(screen.name), QLatin1String(f.name)));
        return false;
    }
};

TEST_P(NewEntries, EveryNewRecordRefusesWhatItCannotReadAndLeavesNoHalfRecord) {
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(openJob()) << "the job opens";
    const int atAdd = !online && added.madeAtAdd ? 1 : 0;
    for (const Field& f : fields) {
        QList<Value> refused, taken;
        for (const Value& v : valuesOf(f.kind))
            (v.passes && (*v.typed || f.emptyPasses) ? taken : refused).append(v);

        SCOPED_TRACE(f.name);
        const int before = records(online);
        ASSERT_TRUE(startNew(f)) << "the new record is shown";
        for (const Value& v : refused) {
            const QString typed = QString::fromLatin1(v.typed);
            SCOPED_TRACE(std::string(v.what) + " '" + v.typed + "'");
            QLineEdit* line = reach(f, nullptr);
            ASSERT_TRUE(line) << "the field is there to type into";
            const std::optional<QString> shown = typeIn(f, *line, typed);
            if (!shown)
                continue;
            expectRefused(f, v, save(), line, *shown, "-new");
            EXPECT_EQ(records(online), before + atAdd) << "a record was made though refused";
            EXPECT_EQ(garbage(f, online).toStdString(), "") << "written as garbage";
            // The box answered, the new record stays open for the next try.
            for (int i = 0; i < 3 && day.messageShown(); ++i)
                for (const char* ok : {"confirm_main_message.confirm_ok_message", "confirm_main.confirm_ok"})
                    if (d.visible(QString::fromLatin1(ok)))
                        d.press(QString::fromLatin1(ok));
            ASSERT_TRUE(settle(d) && editing()) << "the new record is still open";
        }
        day.dismiss();
        EXPECT_FALSE(editing()) << "Cancel left the new record open";
        EXPECT_EQ(records(online), before) << "a refused new record left a half record";

        int count = before;
        for (const Value& v : taken) {
            const QString typed = QString::fromLatin1(v.typed);
            SCOPED_TRACE(std::string(v.what) + " '" + v.typed + "'");
            // Before Add, which may write the record at once.
            const QStringList heldBefore = held(f, online);
            ASSERT_TRUE(startNew(f)) << "the new record is shown";
            QLineEdit* line = reach(f, nullptr);
            ASSERT_TRUE(line) << "the field is there to type into";
            const std::optional<QString> typedIn = typeIn(f, *line, typed);
            if (!typedIn)
                continue;
            const QString shown = *typedIn;
            expectTaken(f, v, save(), "-new");
            EXPECT_EQ(records(online), ++count) << "not one record made";
            QStringList made = held(f, online);
            for (const QString& x : heldBefore)
                made.removeOne(x);
            EXPECT_EQ(garbage(f, online).toStdString(), "") << "written as garbage";
            if (!(online && f.serverWorksOut)) {
                EXPECT_TRUE(made.size() == 1 && holds(f, shown, made.first()))
                    << "not written as '" << shown.toStdString() << "': " << made.join(u' ').toStdString();
            }
            if (!day.settle() || editing())
                day.dismiss();
            count = records(online);
        }
    }
    if (!online)
        syncAndCheck(fields);
}

INSTANTIATE_TEST_SUITE_P(Every, NewEntries, ::testing::ValuesIn(newCases()), caseName);

} // namespace
