#include "figures.h"

#include "app/shell.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "widgets/grid.h"

#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPixmapCache>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <malloc.h>

// The whole client in its window against the demo server: the memory of a day of openings and
// logouts, and the job centre's list built and painted from a long answer.

using testsupport::Driver;

namespace {

const QString kUser = QStringLiteral("TECH1");
const QString kPassword = QStringLiteral("demo");

joblist::JobCentre& centre(Driver& d) {
    return d.shell().jobScreens().centre();
}

bool logIn(Driver& d) {
    d.logIn(kUser, kPassword, true);
    return Driver::waitFor([&] { return centre(d).model().rowCount() > 0; });
}

// Opens the list's first job with Enter, as a technician does, and waits for its package.
bool openFirstJob(Driver& d) {
    joblist::JobCentre& c = centre(d);
    QString key;
    for (const core::Row& row : c.model().rows()) {
        if (row.value(u"Key").endsWith(u"/0/0")) {
            key = row.value(u"Key");
            break;
        }
    }
    if (key.isEmpty() || !c.grid()->selectKey(key))
        return false;
    const qint64 job = key.section(u'/', 0, 0).toLongLong();
    QTest::keyClick(c.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    return Driver::waitFor([&] {
        return record.isOpen() && record.package().key.job.value == job && record.package().jobRow().size() > 0 &&
               d.visible(QStringLiteral("HeaderMc.jobNum"));
    });
}

bool backToList(Driver& d) {
    return d.click(QStringLiteral("HeaderMc.listView")) &&
           Driver::waitFor([&] { return d.visible(QStringLiteral("main_grid.jobListDg")); });
}

bool logOut(Driver& d) {
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    return d.click(QStringLiteral("HeaderMc.logoutBtn")) && started.wait(10000);
}

// Memory the allocator keeps free is given back first, and Qt's pixmap cache of what the icons and
// the style have drawn (a cache of at most 10 MB) is emptied, so that the figure is what the client
// itself holds.
double heldMb() {
    QPixmapCache::clear();
    malloc_trim(0);
    return bench::residentMb();
}

} // namespace

// A job open after the first login, then 200 openings with a logout and a new login after every tenth.
static void MemoryOverOpeningsAndLogouts(benchmark::State& state) {
    for (auto _ : state) {
        Driver d;
        if (!d.server().started() || !logIn(d)) {
            state.SkipWithError("the client did not log in");
            return;
        }
        for (int opening = 1; opening <= 200; ++opening) {
            if (!openFirstJob(d)) {
                state.SkipWithError("a job did not open");
                return;
            }
            if (opening == 1)
                bench::record(QStringLiteral("memory.first"), heldMb());
            // At the first opening of the second session the caches of fonts, icons and styles are full,
            // and a job is open as at the end: growth counts from here.
            if (opening == 11) {
                bench::record(QStringLiteral("memory.warm"), heldMb());
                bench::record(QStringLiteral("memory.warmHeap"), bench::heapInUseMb());
            }
            if (!backToList(d)) {
                state.SkipWithError("the list did not come back");
                return;
            }
            if (opening % 10 == 0 && (!logOut(d) || !logIn(d))) {
                state.SkipWithError("a logout and login failed");
                return;
            }
        }
        // The last state is again a job open, as after the first opening.
        if (!openFirstJob(d)) {
            state.SkipWithError("a job did not open");
            return;
        }
        bench::record(QStringLiteral("memory.end"), heldMb());
        bench::record(QStringLiteral("memory.endHeap"), bench::heapInUseMb());
        state.counters["first_MB"] = bench::figure(QStringLiteral("memory.first")).value_or(0);
        state.counters["warm_MB"] = bench::figure(QStringLiteral("memory.warm")).value_or(0);
        state.counters["end_MB"] = bench::figure(QStringLiteral("memory.end")).value_or(0);
        state.counters["heap_growth_MB"] = bench::figure(QStringLiteral("memory.endHeap")).value_or(0) -
                                           bench::figure(QStringLiteral("memory.warmHeap")).value_or(0);
    }
}
BENCHMARK(MemoryOverOpeningsAndLogouts)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {

QString element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QLatin1String("</") + name + QLatin1Char('>');
}

// One row of the job list answer, with the columns the server's job list gives.
QString jobRow(int n, int stage, int variation) {
    const QString id = QString::number(100000 + n);
    const QString day = QDate(2025, 1, 1).addDays(n % 365).toString(Qt::ISODate);
    QString row = QStringLiteral("<myres>");
    row += element(QStringLiteral("accepted"), n % 7 ? QStringLiteral("true") : QStringLiteral("false"));
    row += element(QStringLiteral("billing"), QStringLiteral("Account"));
    row += element(QStringLiteral("priority"), QString::number(n % 5));
    row += element(QStringLiteral("seq"), id);
    row += element(QStringLiteral("dept"), QStringLiteral("SERVICE"));
    row += element(QStringLiteral("jobname"), QStringLiteral("Service of pump set %1").arg(n));
    row += element(QStringLiteral("servcardid"), id);
    row += element(QStringLiteral("jobdate"), day + QStringLiteral("T08:00:00"));
    row += element(QStringLiteral("company"), QStringLiteral("Customer %1 Pty Ltd").arg(n % 900));
    row += element(QStringLiteral("contact"), QStringLiteral("Contact %1").arg(n % 300));
    row += element(QStringLiteral("sitesub"), QStringLiteral("Suburb %1").arg(n % 120));
    row += element(QStringLiteral("phone"), QStringLiteral("07 3%1").arg(n, 7, 10, QLatin1Char('0')));
    row += element(QStringLiteral("mobile"), QStringLiteral("04%1").arg(n, 8, 10, QLatin1Char('0')));
    row += element(QStringLiteral("quote"), QStringLiteral("false"));
    row += element(QStringLiteral("employeeid"), kUser);
    row += element(QStringLiteral("jobtype"), QStringLiteral("REPAIR"));
    row += element(QStringLiteral("date"), day + QStringLiteral("T08:00:00"));
    row += element(QStringLiteral("ass_date"), day + QStringLiteral("T09:30:00"));
    row += element(QStringLiteral("jobno"), id);
    row += element(QStringLiteral("servreques"), QStringLiteral("Pump runs hot and trips the breaker after an hour"));
    row += element(QStringLiteral("customerid"), QStringLiteral("C%1").arg(n % 900));
    row += element(QStringLiteral("billcompany"), QStringLiteral("Customer %1 Pty Ltd").arg(n % 900));
    row += element(QStringLiteral("status"), QString::number(n % 8 + 1));
    row += element(QStringLiteral("statuscode"), QStringLiteral("OPEN"));
    if (stage) {
        row += element(QStringLiteral("stage"), QString::number(stage));
        row += element(QStringLiteral("stageseq"), QString::number(stage));
    }
    if (variation) {
        row += element(QStringLiteral("varno"), QString::number(variation));
        row += element(QStringLiteral("varseq"), QString::number(variation));
    }
    return row + QStringLiteral("</myres>");
}

// The job list answer of 10,000 rows: variations, stages and jobs, as the server joins them.
QString jobListAnswer() {
    QString variations = QStringLiteral("<data>");
    QString stages = QStringLiteral("<data>");
    QString jobs = QStringLiteral("<data>");
    for (int n = 0; n < 1500; ++n) {
        variations += jobRow(n, 0, 1);
        stages += jobRow(n, 1, 0);
    }
    for (int n = 0; n < 7000; ++n)
        jobs += jobRow(n, 0, 0);
    const QString separator = QStringLiteral("xmlseprator");
    return variations + QStringLiteral("</data>") + separator + stages + QStringLiteral("</data>") + separator + jobs +
           QStringLiteral("</data>");
}

// The view column that shows the customer's company, where the layout shows it.
int companyColumn(joblist::JobCentre& c) {
    int view = -1;
    for (const widgets::Column& column : c.model().columns()) {
        if (!column.visible)
            continue;
        ++view;
        if (column.field.compare(u"company", Qt::CaseInsensitive) == 0)
            return view;
    }
    return 0;
}

} // namespace

// From the arrival of a 10,000-row answer to the painted grid: the SOAP parse, the rows, the model,
// the column fitting and the paint. The server's own time to make and send the answer is left out.
static void JobListBuildAndSort(benchmark::State& state) {
    Driver d;
    if (!d.server().started() || !logIn(d)) {
        state.SkipWithError("the client did not log in");
        return;
    }
    testsupport::DemoBehaviour answer;
    answer.answer = jobListAnswer();
    answer.times = -1;
    d.server().script(QStringLiteral("GetJobCenterData"), answer);
    joblist::JobCentre& c = centre(d);
    // The network's own signal comes before the client's handler of the reply.
    QElapsedTimer arrived;
    QObject::connect(&d.network(), &QNetworkAccessManager::finished, &d.network(), [&arrived] { arrived.start(); });
    bool failed = false;
    bench::timeIterations(state, QStringLiteral("joblist.build"), [&] {
        QSignalSpy built(&c, &joblist::JobCentre::listBuilt);
        arrived.invalidate();
        c.refresh();
        failed = failed || (built.isEmpty() && !built.wait(20000)) || !arrived.isValid();
        c.grid()->grab();
        return arrived.isValid() ? bench::ms(arrived) : 0.0;
    });
    if (failed || c.model().rowCount() != 10000) {
        bench::discard(QStringLiteral("joblist.build"));
        state.SkipWithError("the list was not built with 10,000 rows");
        return;
    }
    QHeaderView* header = c.grid()->table()->horizontalHeader();
    const int column = companyColumn(c);
    QList<double> sorts;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        Q_EMIT header->sectionClicked(column);
        c.grid()->grab();
        sorts.append(bench::ms(timer));
    }
    bench::record(QStringLiteral("joblist.sort"), bench::median(sorts));
    state.counters["sort_ms"] = bench::median(sorts);
    d.screenshot(QStringLiteral("bench-joblist-10000"));
}
BENCHMARK(JobListBuildAndSort)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
