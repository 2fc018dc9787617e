/*
 * Checks which jobs, quotes, assignments, tasks, stages and variations the job centre lists for a
 * user under various filters. SetUp stores a fixed set of jobs, query() gives the widest filters
 * for TECH1, and a test narrows one or two of them before list() runs the query. Listing also
 * writes: it refreshes the assignment dates kept on the jobs. Expected ids are compared in order,
 * so the sorting is tested along with the selection.
 */
#include "fixture.h"

using namespace dbtest;
using dbLayer::JobCentreQuery;
using dbLayer::JobCentreRows;
using dbLayer::JobCentreSettings;

namespace {

// Keeps the order of the rows. The column is a parameter because assignments, tasks, stages and
// variations are told apart by their own numbers. Text that is not a number becomes 0.
QList<qint64> ids(const core::Rows& rows, const char16_t* column = u"servcardid") {
    QList<qint64> out;
    for (const core::Row& row : rows)
        out.append(row.value(column).toLongLong());
    return out;
}

} // namespace

// Today is 5 March 2024. TECH1 is the user; Employ holds TECH1 and TECH2.
class JobCentreList : public DbTest {
protected:
    void SetUp() override {
        // Opens the database that the rows below go into.
        DbTest::SetUp();
        // The user has to be in Employ for the list to hold more than the jobs made on the device.
        for (const char* id : {"TECH1", "TECH2"})
            put(QStringLiteral("Employ"), {{QStringLiteral("EmployeeID"), id}});
        job(100, "TECH1", "2024-03-05", {});
        job(101, "TECH2", "2024-03-05", {});
        // From 24 February to 5 March is 10 days, as February 2024 has 29. Jobs 102 and 103 lie on
        // either side of the 30 days that one test configures.
        job(102, "TECH1", "2024-02-24", QStringLiteral("2024-02-24")); // completed 10 days ago
        job(103, "TECH1", "2024-01-25", QStringLiteral("2024-01-25")); // completed 40 days ago
        job(104, "TECH1", "2024-03-05", {}, "true");                   // a quote
        job(105, "TECH1", "2024-03-05", {}, "false", "C");
        job(106, "TECH2", "2024-03-09", {});
        // Made to fail the usual filters: another employee, long past and completed. If it is
        // listed all the same, the reason is its negative id.
        job(-1, "TECH9", "2023-02-01", QStringLiteral("2023-02-01"), "false", "S"); // made on the device
        // Jobs 101 and 106 belong to TECH2, so TECH1 can reach them through these assignments
        // alone.
        assignment(1, 101, "TECH1", "2024-03-05T10:00:00");
        assignment(2, 106, "TECH1", "2024-03-04T10:00:00"); // yesterday only
    }

    void job(qint64 id, const char* employee, const char* day, const QString& completed, const char* quote = "false",
             const char* type = "") {
        // A job without a completion date gets null rather than "". The two are not treated alike,
        // as the test with the configured assignments shows for job 104.
        put(QStringLiteral("ServCard"),
            {{QStringLiteral("ServCardID"), id},
             {QStringLiteral("jobno"), id},
             {QStringLiteral("EmployeeID"), employee},
             {QStringLiteral("jobdate1"), day},
             {QStringLiteral("date"), QString::fromLatin1(day) + QStringLiteral("T08:00:00")},
             {QStringLiteral("datecomp"), completed.isEmpty() ? db::Value() : completed},
             {QStringLiteral("Quote"), quote},
             {QStringLiteral("Type"), type},
             {QStringLiteral("Accepted"), "true"}});
    }

    // Both date columns get the same time; a test that needs them to differ updates one
    // afterwards. Stage and variation 0 tie the assignment to the job itself.
    void assignment(qint64 seq, qint64 job, const char* employee, const char* when, const db::Value& action = {}) {
        put(QStringLiteral("Assignment"), {{QStringLiteral("Seq"), seq},
                                           {QStringLiteral("ServCardID"), job},
                                           {QStringLiteral("Stageseq"), 0},
                                           {QStringLiteral("Varseq"), 0},
                                           {QStringLiteral("EmployeeID"), employee},
                                           {QStringLiteral("Jobdate"), when},
                                           {QStringLiteral("ass_dates"), when},
                                           {QStringLiteral("userAction"), action}});
    }

    // Starts as wide as the filters go, for TECH1 on the day of the fixture's clock, so that a
    // test names just what it narrows.
    JobCentreQuery query(const char* kind = "Jobs") const {
        JobCentreQuery q;
        q.jobStatus = QStringLiteral("alljobs");
        q.dateStatus = QStringLiteral("alldates");
        q.staffStatus = QStringLiteral("me");
        q.listKind = QString::fromLatin1(kind);
        q.employee = QStringLiteral("TECH1");
        q.today = QStringLiteral("2024-03-05");
        return q;
    }

    JobCentreRows list(const JobCentreQuery& q, const JobCentreSettings& settings = {}) {
        return db().jobCentre().GetPdaJobCenterData(q, settings);
    }
};

TEST_F(JobCentreList, TheStaffsOpenJobsAndThoseTheyAreAssignedTo) {
    const JobCentreRows rows = list(query());
    // 106 is another's, but TECH1 has an assignment on it, whatever its date.
    EXPECT_EQ(ids(rows.jobs), (QList<qint64>{106, 101, 100, -1})) << "no quote, no type C, no completed job";
}

TEST_F(JobCentreList, AJobMadeOnTheDeviceIsListedWhateverTheFilters) {
    // 5 x 4 x 4 = 80 combinations, including an empty staff filter. The check asks for -1 alone,
    // since the other jobs come and go with the filters.
    for (const char* status : {"alljobs", "openjobs", "completedjobs", "unacceptedjobs", "rejectedjobs"}) {
        for (const char* date : {"today", "past", "future", "alldates"}) {
            for (const char* staff : {"me", "allstaff", "TECH2", ""}) {
                JobCentreQuery q = query();
                q.jobStatus = QString::fromLatin1(status);
                q.dateStatus = QString::fromLatin1(date);
                q.staffStatus = QString::fromLatin1(staff);
                EXPECT_TRUE(ids(list(q).jobs).contains(-1)) << status << " " << date << " " << staff;
            }
        }
    }
    JobCentreQuery bySerial = query();
    bySerial.serialNo = QStringLiteral("nothing has this");
    // No equipment has this serial number, so the ordinary jobs drop out and just the device's own
    // stays.
    EXPECT_EQ(ids(list(bySerial).jobs), QList<qint64>{-1});
}

TEST_F(JobCentreList, AnUnknownUserSeesOnlyTheJobsMadeOnTheDevice) {
    // With Employ empty TECH1 is unknown, although job 100 and the variation and stage below still
    // bear that id. Matching by id alone would list them.
    exec(QStringLiteral("delete from Employ"));
    put(QStringLiteral("Variatio"),
        {{QStringLiteral("VarSeq"), 7}, {QStringLiteral("ServCardID"), 100}, {QStringLiteral("EmployeeID"), "TECH1"}});
    put(QStringLiteral("Stages"), {{QStringLiteral("StageSeq"), 4},
                                   {QStringLiteral("ServCardID"), 100},
                                   {QStringLiteral("EmployeeID"), "TECH1"}});
    const JobCentreRows rows = list(query());
    EXPECT_EQ(ids(rows.jobs), QList<qint64>{-1});
    EXPECT_TRUE(rows.variations.isEmpty());
    EXPECT_TRUE(rows.stages.isEmpty());
}

TEST_F(JobCentreList, TheRefreshDatesJobsByTheirNextAssignmentFromToday) {
    // Old values in the date columns, so that the test can tell a date that was cleared from one
    // that was never touched.
    exec(QStringLiteral("update ServCard set ass_dates = 'stale', ass_date = 'stale'"));
    assignment(3, 100, "TECH1", "2024-03-07T09:00:00", "delete"); // deleted: dates nothing
    // Called for its refresh of the stored dates; the rows it returns do not matter here.
    list(query());
    // The assignment at 10:00 today lies ahead of the clock's 9:07 and dates the job.
    EXPECT_EQ(value(QStringLiteral("select ass_date from ServCard where ServCardID = 101")),
              QStringLiteral("2024-03-05T10:00:00"));
    // Job 106 has just yesterday's assignment and job 100 just a deleted one. Both must lose the
    // "stale" text and end up with null.
    EXPECT_TRUE(db().getData(QStringLiteral("select * from ServCard where ServCardID in (100, 106) and "
                                            "(ass_dates is not null or ass_date is not null)"))
                    .isEmpty())
        << "yesterday's assignment and a deleted one give no date";
}

TEST_F(JobCentreList, CompletedJobsStayForTheConfiguredDays) {
    JobCentreSettings settings;
    // The number of days is held as text. Completed 10 days ago falls within 30 and 40 days ago
    // does not; left empty, the setting lists no completed job of this kind.
    settings.noOfDaysInJobList = QStringLiteral("30");
    const QList<qint64> listed = ids(list(query(), settings).jobs);
    EXPECT_TRUE(listed.contains(102));
    EXPECT_FALSE(listed.contains(103));
    EXPECT_FALSE(ids(list(query()).jobs).contains(102)) << "without a number of days only open jobs";
}

TEST_F(JobCentreList, QuotesAndTypeCJobs) {
    const QList<qint64> quotes = ids(list(query("quotes")).jobs);
    EXPECT_EQ(quotes, QList<qint64>{104});
    // Job 105 is now flagged as a quote but still has type C, and the type wins. The list kind is
    // also written with a capital here, and must give the same list as "quotes".
    exec(QStringLiteral("update ServCard set Quote = 'true' where ServCardID = 105"));
    EXPECT_EQ(ids(list(query("Quotes")).jobs), QList<qint64>{104}) << "a type C job is never a quote";
}

TEST_F(JobCentreList, JobsOfTheStaffWithAssignmentsWhenTheConfigurationAsksForThem) {
    // Job 100 is TECH1's and not completed; today's assignment on it is TECH2's.
    assignment(4, 100, "TECH2", "2024-03-05T11:00:00");
    JobCentreSettings settings;
    settings.openJobFAssignment = true;
    JobCentreQuery completed = query();
    completed.jobStatus = QStringLiteral("completedjobs");
    completed.dateStatus = QStringLiteral("today");
    completed.staffStatus = QStringLiteral("allstaff");
    // The same query with and without the setting, so the difference can come from nothing but
    // openJobFAssignment.
    EXPECT_FALSE(ids(list(completed).jobs).contains(100));
    EXPECT_TRUE(ids(list(completed, settings).jobs).contains(100)) << "not completed, but assigned today";
    completed.dateStatus = QStringLiteral("future");
    // 11:00 is later than the clock's 9:07, so an assignment of today can count as future as well.
    EXPECT_TRUE(ids(list(completed, settings).jobs).contains(100)) << "assigned for later today";

    // A quote of TECH1 with an assignment: listed among open jobs only once its completion date is "".
    assignment(5, 104, "TECH2", "2024-03-08T09:00:00");
    JobCentreQuery open = query();
    open.jobStatus = QStringLiteral("openjobs");
    // The completion date of 104 is null at this point, which keeps it out. The update below
    // changes it to "" and nothing else, and the job appears.
    EXPECT_FALSE(ids(list(open, settings).jobs).contains(104));
    exec(QStringLiteral("update ServCard set datecomp = '' where ServCardID = 104"));
    EXPECT_TRUE(ids(list(open, settings).jobs).contains(104));
}

TEST_F(JobCentreList, DateFilters) {
    JobCentreQuery q = query();
    q.dateStatus = QStringLiteral("today");
    // Jobs 100 and 101 are dated 8:00 today, before the clock's 9:07, and are still today's. They
    // are missing from the past list below, so it is the day that counts for a job.
    EXPECT_EQ(ids(list(q).jobs), (QList<qint64>{101, 100, -1}));
    q.dateStatus = QStringLiteral("future");
    // Job 106 is dated 9 March and counts as future, although its one assignment was yesterday.
    EXPECT_EQ(ids(list(q).jobs), (QList<qint64>{106, -1}));
    q.dateStatus = QStringLiteral("past");
    // Jobs 102 and 103 are older too, but they are completed and no number of days is configured.
    EXPECT_EQ(ids(list(q).jobs), QList<qint64>{-1});
    q.dateStatus = QStringLiteral("alldates");
    // The picked day works through the job's own date, and -1 passes it like the other filters.
    q.pickedDate = QStringLiteral("2024-03-09");
    EXPECT_EQ(ids(list(q).jobs), (QList<qint64>{106, -1}));
}

TEST_F(JobCentreList, AnAssetSearchLeavesOutStagesVariationsAndDeletedEquipment) {
    put(QStringLiteral("SevItems"),
        {{QStringLiteral("Seq"), 1}, {QStringLiteral("ServCardID"), 100}, {QStringLiteral("Assetno"), "A-7"}});
    // The same asset number on job 101, but the item is marked as deleted, so it must not bring
    // the job into the result.
    put(QStringLiteral("SevItems"), {{QStringLiteral("Seq"), 2},
                                     {QStringLiteral("ServCardID"), 101},
                                     {QStringLiteral("Assetno"), "A-7"},
                                     {QStringLiteral("userAction"), "delete"}});
    put(QStringLiteral("Stages"), {{QStringLiteral("StageSeq"), 4},
                                   {QStringLiteral("ServCardID"), 100},
                                   {QStringLiteral("EmployeeID"), "TECH1"}});
    JobCentreQuery q = query();
    q.assetNo = QStringLiteral("A-7");
    const JobCentreRows rows = list(q);
    EXPECT_EQ(ids(rows.jobs), (QList<qint64>{100, -1}));
    EXPECT_TRUE(rows.stages.isEmpty());
    // Without the asset number stage 4 is listed, which proves that the search left it out and not
    // some other filter.
    EXPECT_EQ(ids(list(query()).stages, u"stageseq"), QList<qint64>{4});
}

TEST_F(JobCentreList, StagesAndVariationsOfTheStaff) {
    // The stage has an employee of its own, TECH2, which outweighs the TECH1 of its job: "me" does
    // not find it and "allstaff" does.
    put(QStringLiteral("Stages"), {{QStringLiteral("StageSeq"), 4},
                                   {QStringLiteral("ServCardID"), 100},
                                   {QStringLiteral("EmployeeID"), "TECH2"},
                                   {QStringLiteral("jobdate1"), "2024-03-05"}});
    put(QStringLiteral("Variatio"), {{QStringLiteral("VarSeq"), 7},
                                     {QStringLiteral("ServCardID"), 100},
                                     {QStringLiteral("date"), "2024-03-01T09:00:00"}});
    // Differs from variation 7 in employee, day and status, so the queries below can separate the
    // two.
    put(QStringLiteral("Variatio"), {{QStringLiteral("VarSeq"), 8},
                                     {QStringLiteral("ServCardID"), 103},
                                     {QStringLiteral("EmployeeID"), "TECH2"},
                                     {QStringLiteral("date"), "2024-03-05T09:00:00"},
                                     {QStringLiteral("Status"), "R"}});
    JobCentreQuery q = query();
    const JobCentreRows all = list(q);
    EXPECT_EQ(ids(all.variations, u"varseq"), QList<qint64>{7}) << "no employee of its own: its job's counts";
    EXPECT_TRUE(all.stages.isEmpty()) << "another employee's stage";
    q.staffStatus = QStringLiteral("allstaff");
    EXPECT_EQ(ids(list(q).stages, u"stageseq"), QList<qint64>{4});
    q.dateStatus = QStringLiteral("past");
    // Variation 7 is dated 1 March; 8 is dated today and falls out.
    EXPECT_EQ(ids(list(q).variations, u"varseq"), QList<qint64>{7});
    q.dateStatus = QStringLiteral("today");
    q.jobStatus = QStringLiteral("rejectedjobs");
    // The last setting names the status that stands for rejected. Variation 8 has "R" and matches;
    // 7 has no status.
    EXPECT_EQ(ids(list(q, {{}, false, false, QStringLiteral("R")}).variations, u"varseq"), QList<qint64>{8});
}

TEST_F(JobCentreList, AssignmentsOfTheStaffWithTheirJobsColumns) {
    // Job and assignment get different status codes, so that the check below can tell which one
    // the row shows. The job's must win.
    exec(QStringLiteral("update ServCard set StatusCode = 'JOBSTATUS', Company = 'Acme' where ServCardID = 101"));
    // An empty completion text still counts as incomplete, as does one that was never set.
    exec(QStringLiteral("update Assignment set statuscode = 'OWN', Completed = '' where Seq = 1"));
    assignment(6, 100, "TECH1", "2024-03-01T08:00:00", "update");
    // Jobdate is moved while ass_dates stays at 1 March. Assignment 6 is listed as today's, so
    // todayOnly goes by Jobdate.
    exec(QStringLiteral("update Assignment set Jobdate = '2024-03-05T15:00:00' where Seq = 6")); // moved to today
    assignment(7, 100, "TECH1", "2024-03-05T08:00:00", "delete");
    assignment(8, 100, "TECH2", "2024-03-05T08:00:00");

    JobCentreQuery q = query("Assignments");
    q.todayOnly = true;
    q.incompleteOnly = true;
    const core::Rows rows = list(q).jobs;
    // Assignment 2 was yesterday, 7 is deleted and 8 is TECH2's. The two left come in order of
    // time, 10:00 and then 15:00.
    EXPECT_EQ(ids(rows, u"seq"), (QList<qint64>{1, 6}));
    EXPECT_EQ(rows[0].value(u"statuscode"), QStringLiteral("JOBSTATUS"));
    EXPECT_EQ(rows[0].value(u"company"), QStringLiteral("Acme"));

    // Job 100 is no longer accepted, so the open jobs filter takes its assignment 6 out.
    // Assignment 1 hangs on job 101 and stays.
    exec(QStringLiteral("update ServCard set Accepted = 'false' where ServCardID = 100"));
    q.jobStatus = QStringLiteral("openjobs");
    EXPECT_EQ(ids(list(q).jobs, u"seq"), QList<qint64>{1});
}

TEST_F(JobCentreList, TasksIgnoreTheDateFilter) {
    put(QStringLiteral("Daily"), {{QStringLiteral("Seq"), 1},
                                  {QStringLiteral("servcardid"), 100},
                                  {QStringLiteral("employeeid"), "TECH1"},
                                  {QStringLiteral("Date"), "2024-01-01T08:00:00"}});
    // A task made on the device: it has a due date but no Date.
    put(QStringLiteral("Daily"), {{QStringLiteral("Seq"), -1},
                                  {QStringLiteral("servcardid"), 101},
                                  {QStringLiteral("employeeid"), "TECH1"},
                                  {QStringLiteral("Due"), "2024-03-05T17:00:00"},
                                  {QStringLiteral("userAction"), "add"}});
    put(QStringLiteral("Daily"), {{QStringLiteral("Seq"), 2},
                                  {QStringLiteral("servcardid"), 102},
                                  {QStringLiteral("employeeid"), "TECH1"},
                                  {QStringLiteral("userAction"), "delete"}});
    JobCentreQuery q = query("tasks");
    q.dateStatus = QStringLiteral("today");
    // Task 1 is dated in January and is listed despite "today"; task 2 is missing because it is
    // deleted.
    EXPECT_EQ(ids(list(q).jobs, u"seq"), (QList<qint64>{-1, 1}));
    // Unlike the date status, this flag does narrow the tasks: January's task 1 goes.
    q.todayOnly = true;
    EXPECT_EQ(ids(list(q).jobs, u"seq"), QList<qint64>{-1}) << "a device task is dated by its due date";
}

TEST_F(JobCentreList, StagesAndVariationsByDateStatusAndPickedDateTogether) {
    // 7 and 8 are dated 1 March; 7 is assigned for later today. The stage is dated 1 March by its job
    // date and was last saved today.
    for (const qint64 seq : {7, 8})
        put(QStringLiteral("Variatio"), {{QStringLiteral("VarSeq"), seq},
                                         {QStringLiteral("ServCardID"), 100},
                                         {QStringLiteral("date"), "2024-03-01T09:00:00"}});
    // Names stage 4 as well as variation 7, but dates the variation alone: the cases below never
    // list the stage as today's or future.
    put(QStringLiteral("Assignment"), {{QStringLiteral("Seq"), 9},
                                       {QStringLiteral("ServCardID"), 100},
                                       {QStringLiteral("Stageseq"), 4},
                                       {QStringLiteral("Varseq"), 7},
                                       {QStringLiteral("EmployeeID"), "TECH1"},
                                       {QStringLiteral("Jobdate"), "2024-03-05T15:00:00"},
                                       {QStringLiteral("ass_dates"), "2024-03-05T15:00:00"}});
    // The two dates differ on purpose. The date status looks at jobdate1 and the picked date at
    // date, so "past" together with 5 March finds this stage.
    put(QStringLiteral("Stages"), {{QStringLiteral("StageSeq"), 4},
                                   {QStringLiteral("ServCardID"), 100},
                                   {QStringLiteral("EmployeeID"), "TECH1"},
                                   {QStringLiteral("jobdate1"), "2024-03-01"},
                                   {QStringLiteral("date"), "2024-03-05T09:00:00"}});
    // One pair of filters with the variations and stages it must list, in order.
    struct Case {
        const char* dateStatus;
        const char* picked;
        QList<qint64> variations;
        QList<qint64> stages;
    };
    // Variation 7 counts as past by its own date and as today's and future by its assignment, so
    // it appears under three date statuses. Picking a day uses the variation's own date: 5 March
    // finds neither 7 nor 8, even with "today".
    const Case cases[] = {
        {"today", "", {7}, {}},
        {"future", "", {7}, {}}, // later today is later than today
        {"past", "", {7, 8}, {4}},
        {"alldates", "2024-03-01", {7, 8}, {}}, // a stage is picked by its last save
        {"alldates", "2024-03-05", {}, {4}},
        {"today", "2024-03-01", {7}, {}}, // the picked date narrows the date status, not replaces it
        {"today", "2024-03-05", {}, {}},
        {"past", "2024-03-05", {}, {4}},
    };
    for (const Case& c : cases) {
        // A new query for each case, so that no filter carries over from the one before.
        JobCentreQuery q = query();
        q.dateStatus = QString::fromLatin1(c.dateStatus);
        q.pickedDate = QString::fromLatin1(c.picked);
        const JobCentreRows rows = list(q);
        // The message names both filters, because the line number alone would not tell which case
        // failed.
        EXPECT_EQ(ids(rows.variations, u"varseq"), c.variations) << c.dateStatus << " " << c.picked;
        EXPECT_EQ(ids(rows.stages, u"stageseq"), c.stages) << c.dateStatus << " " << c.picked;
    }
}
