/*
 * Times the offline reads of the client: the job list at two sizes, the opening of one job with
 * and without many other jobs around it, and two product searches. Each benchmark fills a fresh
 * LocalDb first and keeps that work outside its timer, then repeats the same reads on the
 * unchanged data. Row contents are computed from the row's index, so every run reads the same
 * data. Before a figure for the job opening or the search is recorded, the number of rows found is
 * checked; a failed check ends the benchmark without a figure.
 */
#include "figures.h"
#include "localdb.h"

#include "joblist/listrows.h"

// The offline lists, the opening of a job and the product search, on local databases the bench fills.

namespace {

const QString kUser = QStringLiteral("TECH1");

// Days repeat after a year: 0 gives 2025-01-01, 364 gives 2025-12-31 and 365 gives 2025-01-01
// again.
QString day(int n) {
    return QDate(2025, 1, 1).addDays(n % 365).toString(Qt::ISODate);
}

// Jobs numbered from first, with two assignments each, as a busy branch's database holds them.
void fillJobs(bench::LocalDb& local, int first, int jobs) {
    local.fill(QStringLiteral("ServCard"),
               {QStringLiteral("ServCardID"), QStringLiteral("jobno"), QStringLiteral("EmployeeID"),
                QStringLiteral("jobdate1"), QStringLiteral("date"), QStringLiteral("Quote"), QStringLiteral("Type"),
                QStringLiteral("Accepted"), QStringLiteral("Company"), QStringLiteral("JobName"),
                QStringLiteral("CustomerID"), QStringLiteral("StatusCode")},
               jobs, [&](int i) -> db::Values {
                   // One job in three belongs to TECH2, starting with the first (i = 0); the
                   // others belong to kUser.
                   const qint64 id = first + i;
                   return {id,
                           id,
                           i % 3 ? kUser : QStringLiteral("TECH2"),
                           day(i),
                           day(i) + QStringLiteral("T08:00:00"),
                           QStringLiteral("false"),
                           QString(),
                           QStringLiteral("true"),
                           QStringLiteral("Customer %1 Pty Ltd").arg(i % 900),
                           QStringLiteral("Service of pump set %1").arg(i),
                           QStringLiteral("C%1").arg(i % 900),
                           QStringLiteral("OPEN")};
               });
    local.fill(
        QStringLiteral("Assignment"),
        {QStringLiteral("Seq"), QStringLiteral("ServCardID"), QStringLiteral("Stageseq"), QStringLiteral("Varseq"),
         QStringLiteral("EmployeeID"), QStringLiteral("Jobdate"), QStringLiteral("ass_dates")},
        2 * jobs, [&](int i) -> db::Values {
            // Rows come in pairs, one pair per job. For i = 5 this is job first + 2 on 2025-01-03
            // at 13:00 for kUser; i = 4 is the same job at 09:00 for TECH2.
            const QString when = day(i / 2) + (i % 2 ? QStringLiteral("T13:00:00") : QStringLiteral("T09:00:00"));
            // Job k gets the numbers 2k and 2k + 1, so calls for separate ranges of jobs never
            // share a Seq: jobs 1 to 2000 use 2 to 4001, and job 500000 uses 1000000 and 1000001.
            return {qint64(first) * 2 + i,
                    qint64(first + i / 2),
                    0,
                    0,
                    i % 2 ? kUser : QStringLiteral("TECH2"),
                    when,
                    when};
        });
}

// Puts both technicians in the group FIELD. openJob reads the user's group from Employ and then
// the members of that group from EmpGroup, so the two tables must agree on the name.
void fillStaff(bench::LocalDb& local) {
    local.fill(QStringLiteral("Employ"), {QStringLiteral("EmployeeID"), QStringLiteral("emptimegrp")}, 2,
               [](int i) -> db::Values {
                   return {i ? QStringLiteral("TECH2") : kUser, QStringLiteral("FIELD")};
               });
    local.fill(QStringLiteral("EmpGroup"),
               {QStringLiteral("EmployeeID"), QStringLiteral("Groups"), QStringLiteral("name")}, 2,
               [](int i) -> db::Values {
                   return {i ? QStringLiteral("TECH2") : kUser, QStringLiteral("FIELD"), QStringLiteral("Tech")};
               });
}

// The job centre's list of all jobs of all staff, read and turned into the list's rows.
double readJobList(bench::LocalDb& local) {
    dbLayer::JobCentreQuery query;
    query.jobStatus = QStringLiteral("alljobs");
    query.dateStatus = QStringLiteral("alldates");
    query.staffStatus = QStringLiteral("allstaff");
    query.listKind = QStringLiteral("jobs");
    query.employee = kUser;
    // The same day as the fixed clock in LocalDb, so the list does not depend on the day the bench
    // runs.
    query.today = QStringLiteral("2025-03-05");
    dbLayer::JobCentreSettings settings;
    settings.noOfDaysInJobList = QStringLiteral("30");
    // Started after the query is set up, so the time covers the database read, the building of the
    // rows and their final ordering.
    QElapsedTimer timer;
    timer.start();
    dbLayer::JobCentreRows read = local.db().jobCentre().GetPdaJobCenterData(query, settings);
    core::Rows rows = joblist::buildRows(joblist::Module::Jobs, {read.variations, read.stages, read.jobs}, {});
    joblist::finalOrder(rows);
    // Nothing else uses the rows; this keeps the compiler from dropping the work that made them.
    benchmark::DoNotOptimize(rows);
    return bench::ms(timer);
}

// Both sizes go through this one function, so the two figures differ only in the number of jobs
// and their ratio shows how the cost grows.
void OfflineJobList(benchmark::State& state, int jobs, const char* figure) {
    bench::LocalDb local;
    // The fill functions reach through the database manager, which is null when the open failed,
    // so this test has to come first.
    if (!local.ok()) {
        state.SkipWithError("the database did not open");
        return;
    }
    fillStaff(local);
    fillJobs(local, 1, jobs);
    // The tables are filled once and only read here, so each pass sees the same rows.
    bench::timeIterations(state, QString::fromLatin1(figure), [&] { return readJobList(local); });
}

} // namespace

static void OfflineJobList1000(benchmark::State& state) {
    OfflineJobList(state, 1000, "offline.list1000");
}
// With ten passes the recorded median is the mean of the fifth and sixth fastest.
BENCHMARK(OfflineJobList1000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void OfflineJobList10000(benchmark::State& state) {
    OfflineJobList(state, 10000, "offline.list10000");
}
BENCHMARK(OfflineJobList10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

namespace {

// The number lies far above the jobs 1 to 2000 that OfflineOpen adds, so the opened job never
// shares its rows with them.
const records::JobKey kOpened{{500000}, {0}, {0}};
// Serves both as the number of questions and as the number of answers the opened job has, which
// gives it one answer to each question.
constexpr int kQuestions = 200;

// A job's own rows: time entries, part lines, checklist answers and what they refer to, for job id.
void fillJobRecord(bench::LocalDb& local, qint64 job, int times, int parts, int answers, qint64 firstSeq) {
    // Each of the three tables numbers its own rows from firstSeq, so a caller has to keep the
    // ranges of two jobs apart by at least the largest of the three counts.
    local.fill(QStringLiteral("Time"),
               {QStringLiteral("Seq"), QStringLiteral("Servcardid"), QStringLiteral("Stageseq"),
                QStringLiteral("Varseq"), QStringLiteral("Employeeid"), QStringLiteral("Date"), QStringLiteral("Start"),
                QStringLiteral("Finish"), QStringLiteral("Hours"), QStringLiteral("Type"), QStringLiteral("TScomment")},
               times, [&](int i) -> db::Values {
                   return {firstSeq + i,
                           job,
                           0,
                           0,
                           kUser,
                           day(i) + QStringLiteral("T00:00:00"),
                           QStringLiteral("08:00"),
                           QStringLiteral("10:30"),
                           QStringLiteral("2.5"),
                           QStringLiteral("NORMAL"),
                           QStringLiteral("Replaced the seals and tested")};
               });
    local.fill(QStringLiteral("SevDetl"),
               {QStringLiteral("Seq"), QStringLiteral("Servcardid"), QStringLiteral("Stageseq"),
                QStringLiteral("Varseq"), QStringLiteral("Productid"), QStringLiteral("Descrip"), QStringLiteral("Qty"),
                QStringLiteral("Price"), QStringLiteral("total")},
               parts, [&](int i) -> db::Values {
                   return {firstSeq + i,
                           job,
                           0,
                           0,
                           QStringLiteral("P%1").arg(i % 5000),
                           QStringLiteral("Seal kit %1").arg(i),
                           QStringLiteral("2"),
                           QStringLiteral("14.50"),
                           QStringLiteral("29.00")};
               });
    // The brackets are needed because group is a keyword in SQL.
    local.fill(QStringLiteral("SevChkList"),
               {QStringLiteral("seq"), QStringLiteral("CheckSeq"), QStringLiteral("ServCardID"),
                QStringLiteral("StageSeq"), QStringLiteral("VarSeq"), QStringLiteral("asgseq"),
                QStringLiteral("equipseq"), QStringLiteral("[group]"), QStringLiteral("gsortseq"),
                QStringLiteral("ChkResult")},
               answers, [&](int i) -> db::Values {
                   // CheckSeq points to a question's seq, which runs from 1 to 200. Answer i = 45
                   // belongs to question 46; a job with 50 answers uses questions 1 to 50.
                   return {firstSeq + i,
                           qint64(i % kQuestions + 1),
                           job,
                           0,
                           0,
                           0,
                           0,
                           QStringLiteral("G1"),
                           QString::number(i % 10),
                           QStringLiteral("Yes")};
               });
}

// Questions are spread in twenties over the lists PUMP0 to PUMP9, so i = 45 is question 46 of
// PUMP2.
void fillQuestions(bench::LocalDb& local) {
    local.fill(QStringLiteral("CheckList"),
               {QStringLiteral("ChkListID"), QStringLiteral("seq"), QStringLiteral("Descrip"),
                QStringLiteral("ResultGrp"), QStringLiteral("sortseq")},
               kQuestions, [](int i) -> db::Values {
                   return {QStringLiteral("PUMP%1").arg(i / 20), qint64(i + 1),
                           QStringLiteral("Is part %1 in order?").arg(i), QStringLiteral("YESNO"), qint64(i)};
               });
    // Ten rows, one for each of the lists above (200 / 20); a change of kQuestions or of the
    // divisor has to be carried over here.
    local.fill(QStringLiteral("QuestionGroup"), {QStringLiteral("codeid"), QStringLiteral("ohns")}, 10,
               [](int i) -> db::Values {
                   return {QStringLiteral("PUMP%1").arg(i), QStringLiteral("false")};
               });
}

// The local reads of an opened job, as the record view makes them offline.
double openJob(bench::LocalDb& local) {
    SqlliteMgr& db = local.db();
    QElapsedTimer timer;
    timer.start();
    // Collects every result, so that none of the reads can be left out as unused before the timer
    // is read.
    QList<core::Rows> package;
    package << db.jobs().header(kOpened);
    // A left join, so the job's row comes back even when no customer matches; the jobs that
    // fillJobs writes are given no siteid.
    benchmark::DoNotOptimize(
        db.getData1(QStringLiteral("select c.orgname from ServCard s left join Customer c on c.customerid = "
                                   "s.siteid where s.servcardid = ?"),
                    {kOpened.job.value}));
    // Has to run first: its result is the parameter of the next query.
    const QString group = db.getData1(QStringLiteral("select emptimegrp from Employ where EmployeeID = ?"), {kUser});
    package << db.getData(QStringLiteral("select employeeid, name from EmpGroup where groups = ?"), {group});
    package << db.equipment().EquipmentRetrieveAll(kOpened.job);
    package << db.assignments().AssignmentRetrieveAll(kOpened);
    package << db.timeEntries().TimeRetrieveAll(kOpened);
    package << db.partLines().PartRetrieveAll(kOpened);
    package << db.checklists().JobCheckLists(kOpened, false);
    package << db.checklists().OHNSCheckLists(kOpened);
    package << db.quickTimes().QuickTimeRetrieve(kOpened.job);
    benchmark::DoNotOptimize(package);
    return bench::ms(timer);
}

// Gives the opened job 50 time entries, 50 part lines and 200 answers, besides its two
// assignments. OfflineOpen checks for the 50 and the 200, so those numbers must change together.
void prepareOpenedJob(bench::LocalDb& local) {
    fillStaff(local);
    fillQuestions(local);
    fillJobs(local, int(kOpened.job.value), 1);
    fillJobRecord(local, kOpened.job.value, 50, 50, kQuestions, 1000000);
}

// The opened job is prepared in the same way in both cases, so any difference between the two
// figures comes from the rows around it.
void OfflineOpen(benchmark::State& state, bool among, const char* figure) {
    bench::LocalDb local;
    if (!local.ok()) {
        state.SkipWithError("the database did not open");
        return;
    }
    prepareOpenedJob(local);
    if (among) {
        // 2,000 other jobs with 100 rows each: 200,000 rows around the opened one.
        fillJobs(local, 1, 2000);
        // Numbers start at job x 100 and a job uses at most 50 of them: job 1 takes 100 to 149 and
        // job 2000 takes 200000 to 200049, well below the opened job's 1000000.
        for (int job = 1; job <= 2000; ++job)
            fillJobRecord(local, job, 25, 25, 50, qint64(job) * 100);
    }
    // These reads prove, before anything is timed, that the opened job yields all its own rows and
    // none of the other jobs'.
    const core::Rows time = local.db().timeEntries().TimeRetrieveAll(kOpened);
    const core::Rows answers = local.db().checklists().JobCheckLists(kOpened, false);
    if (time.size() != 50 || answers.size() != kQuestions) {
        state.SkipWithError("the opened job's rows are not all read");
        return;
    }
    bench::timeIterations(state, QString::fromLatin1(figure), [&] { return openJob(local); });
}

} // namespace

static void OfflineOpenJobAlone(benchmark::State& state) {
    OfflineOpen(state, false, "offline.openAlone");
}
BENCHMARK(OfflineOpenJobAlone)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

static void OfflineOpenJobAmong200000(benchmark::State& state) {
    OfflineOpen(state, true, "offline.openAmong");
}
BENCHMARK(OfflineOpenJobAmong200000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The product search pop-up among 200,000 products, by description, both ways it can match.
static void OfflineProductSearch(benchmark::State& state) {
    bench::LocalDb local;
    if (!local.ok()) {
        state.SkipWithError("the database did not open");
        return;
    }
    local.fill(QStringLiteral("Product"),
               {QStringLiteral("ProductID"), QStringLiteral("Descrip"), QStringLiteral("manuf"),
                QStringLiteral("model"), QStringLiteral("ProdType"), QStringLiteral("spare"), QStringLiteral("Price1")},
               200000, [](int i) -> db::Values {
                   // The number is padded in the ID but not in the description: i = 42 gives
                   // P000042 and "Impeller 42 stainless". The search counts checked below rest on
                   // the unpadded form.
                   return {QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                           QStringLiteral("Impeller %1 stainless").arg(i),
                           QStringLiteral("Maker %1").arg(i % 40),
                           QStringLiteral("M-%1").arg(i % 3000),
                           QStringLiteral("PARTS"),
                           QStringLiteral("false"),
                           QStringLiteral("12.00")};
               });
    dbLayer::Products& products = local.db().products();
    QList<double> begins;
    QList<double> contains;
    // This loop does by hand what timeIterations does for one figure, because each pass yields
    // two.
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Among the numbers 0 to 199999 this beginning fits 1999, 19990 to 19999 and 199900 to
        // 199999, so 1 + 10 + 100 = 111 products.
        const core::Rows first =
            products.Productsearch({}, QStringLiteral("descrip"), QStringLiteral("Impeller 1999"), false, {}, {}, true);
        begins.append(bench::ms(timer));
        timer.restart();
        // The text starts inside the word Impeller, so only a match in the middle can find it. The
        // space after the number rules out 199990 and its like, which leaves one product.
        const core::Rows second =
            products.Productsearch({}, QStringLiteral("descrip"), QStringLiteral("r 19999 st"), true, {}, {}, true);
        contains.append(bench::ms(timer));
        // Checked after both times are taken, so the comparison costs nothing in the figures.
        if (first.size() != 111 || second.size() != 1) {
            state.SkipWithError("the search found other products than those meant");
            return;
        }
        // The benchmark's own time is the sum of both searches, turned from milliseconds into
        // seconds; the table uses the two medians recorded below.
        state.SetIterationTime((begins.last() + contains.last()) / 1000.0);
    }
    bench::record(QStringLiteral("offline.searchBegins"), bench::median(begins));
    bench::record(QStringLiteral("offline.searchContains"), bench::median(contains));
    state.counters["begins_ms"] = bench::median(begins);
    state.counters["contains_ms"] = bench::median(contains);
}
BENCHMARK(OfflineProductSearch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
