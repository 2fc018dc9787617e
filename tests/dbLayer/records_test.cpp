/*
 * Checks how jobs, stages, variations and their attached records are saved, read back and deleted
 * through db(), comparing results from the API with what plain SQL finds in the tables. The
 * fixtures build on DbTest: SetUp puts rows straight into tables, a test calls the API, then
 * value, count or getData reads the outcome. The sign of an id runs through all of it: negative
 * ids belong to rows made on the device, positive ones to server rows. A changed server row is
 * marked "update" or "delete", while a device row keeps "add" until it is removed outright.
 */
#include "fixture.h"

#include <functional>

using namespace dbtest;
using records::JobId;
using records::JobKey;
using records::StageSeq;
using records::VarSeq;

// Seeds one linked chain: customer C1, job 120, stage 4 of that job and variation 7 of that stage.
// The numbers differ at each level, so a query that mixes up two ids finds nothing or the wrong
// row.
class JobRows : public DbTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so the base must be called by hand, and before the
        // first put.
        DbTest::SetUp();
        put(QStringLiteral("Customer"), {{QStringLiteral("CustomerID"), "C1"},
                                         {QStringLiteral("type"), 1},
                                         {QStringLiteral("Address"), "1 Main St"},
                                         {QStringLiteral("status"), "2"}});
        // The job holds the e-mail and only a reference to the customer, while the address is in
        // the Customer row. A header that shows both must therefore combine the two tables through
        // CustomerID.
        put(QStringLiteral("ServCard"), {{QStringLiteral("ServCardID"), 120},
                                         {QStringLiteral("CustomerID"), "C1"},
                                         {QStringLiteral("Company"), "Acme"},
                                         {QStringLiteral("email"), "acme@example.com"},
                                         {QStringLiteral("Workperf"), "from the server"},
                                         {QStringLiteral("Servreques"), "server request"},
                                         {QStringLiteral("StatusCode"), "OPEN"}});
        // The status and description differ from the job's, so a stage header filled from the job
        // row would show up as "OPEN" instead of "STG".
        put(QStringLiteral("Stages"), {{QStringLiteral("StageSeq"), 4},
                                       {QStringLiteral("ServCardID"), 120},
                                       {QStringLiteral("Stage"), 2},
                                       {QStringLiteral("Descrip"), "Second fix"},
                                       {QStringLiteral("Status"), "STG"}});
        // VarNo 3 is deliberately unlike VarSeq 7: the first is shown in headers, the second
        // identifies the row.
        put(QStringLiteral("Variatio"), {{QStringLiteral("VarSeq"), 7},
                                         {QStringLiteral("VarNo"), 3},
                                         {QStringLiteral("StageSeq"), 4},
                                         {QStringLiteral("ServCardID"), 120},
                                         {QStringLiteral("Descrip"), "Extra"}});
    }
    // A column name can't be a bound parameter, so it is spliced into the SQL text, while the id
    // is bound. Pass only literal column names here.
    QString job(const char* column, qint64 id = 120) {
        return value(QStringLiteral("select %1 from ServCard where ServCardID = ?").arg(QLatin1String(column)), {id});
    }
};

// The parts of the key that are filled in choose the level: {120} reads the job, {120, 4} the
// stage, {120, 4, 7} the variation. Callers read the same column names whichever level they asked
// for.
TEST_F(JobRows, HeaderRowsOfJobStageAndVariation) {
    const core::Rows jobRow = db().jobs().header({JobId{120}, {}, {}});
    ASSERT_EQ(jobRow.size(), 1);
    EXPECT_EQ(jobRow[0].value(u"company"), QStringLiteral("Acme"));
    EXPECT_EQ(jobRow[0].value(u"address"), QStringLiteral("1 Main St"));
    // The level without a variation reports varno as "0", not as empty text.
    EXPECT_EQ(jobRow[0].value(u"varno"), QStringLiteral("0"));

    const core::Rows stage = db().jobs().header({JobId{120}, StageSeq{4}, {}});
    ASSERT_EQ(stage.size(), 1);
    // The stage's Descrip and Status come back under the job's names, jobname and statuscode,
    // while the e-mail is still taken from the job.
    EXPECT_EQ(stage[0].value(u"jobname"), QStringLiteral("Second fix"));
    EXPECT_EQ(stage[0].value(u"statuscode"), QStringLiteral("STG"));
    EXPECT_EQ(stage[0].value(u"varno"), QStringLiteral("0"));
    EXPECT_EQ(stage[0].value(u"email"), QStringLiteral("acme@example.com")) << "a Customer save of it keeps the e-mail";

    const core::Rows variation = db().jobs().header({JobId{120}, StageSeq{4}, VarSeq{7}});
    ASSERT_EQ(variation.size(), 1);
    EXPECT_EQ(variation[0].value(u"varno"), QStringLiteral("3"));
    EXPECT_EQ(variation[0].value(u"email"), QStringLiteral("acme@example.com"));
    // has asks whether the column exists in the row at all, which an empty value would not answer.
    EXPECT_FALSE(variation[0].has(u"stageseq"));
    // An unknown stage gives no rows; the header does not fall back to the job that was also named
    // in the key.
    EXPECT_TRUE(db().jobs().header({JobId{120}, StageSeq{99}, {}}).isEmpty());
}

// Follows three inserts, the last after a reopen, to separate what is derived from stored rows
// (the id) from what lives only while the database is open (the change counter).
TEST_F(JobRows, AJobMadeOnTheDeviceTakesTheNextDeviceIdAndTheDefaultTaxRate) {
    // The tax code passed to the insert is looked up here: "GST" among the "Tax Codes" rows yields
    // codeval 10, which ends up in the job's taxrate.
    put(QStringLiteral("Code"),
        {{QStringLiteral("type"), "Tax Codes"}, {QStringLiteral("CodeID"), "GST"}, {QStringLiteral("codeval"), "10"}});
    const auto first = db().jobs().ServCardInsert(QStringLiteral("TECH1"), QStringLiteral("false"),
                                                  QStringLiteral("false"), QStringLiteral("2024-03-05"), u"GST"_qs);
    ASSERT_TRUE(first.status.ok());
    // Job 120 is already stored, yet the new id is -1: device ids are counted downwards from -1,
    // apart from the server's positive ones.
    EXPECT_EQ(first.id, -1);
    const auto second = db().jobs().ServCardInsert(QStringLiteral("TECH1"), QStringLiteral("true"),
                                                   QStringLiteral("false"), QStringLiteral("2024-03-05"), QString());
    EXPECT_EQ(second.id, -2);
    EXPECT_EQ(db().jobs().getservcardID(), QStringLiteral("-2"));
    const core::Row made = db().getData(QStringLiteral("select * from ServCard where ServCardID = -1")).value(0);
    // The new job has no number from the server, so its own id doubles as jobno.
    EXPECT_EQ(made.value(u"jobno"), QStringLiteral("-1"));
    EXPECT_EQ(made.value(u"type"), QStringLiteral("S"));
    EXPECT_EQ(made.value(u"accepted"), QStringLiteral("false"));
    EXPECT_EQ(made.value(u"useraction"), QStringLiteral("add"));
    EXPECT_EQ(made.value(u"taxrate"), QStringLiteral("10"));
    EXPECT_EQ(made.value(u"changed"), QStringLiteral("1"));
    // QString() compares equal to empty text as well as to a null string, so this accepts a
    // taxrate stored either way.
    EXPECT_EQ(job("taxrate", -2), QString()) << "no default tax code";
    EXPECT_EQ(job("changed", -2), QStringLiteral("2"));
    // After reopening, the next id is still worked out from the stored rows -1 and -2, giving -3,
    // whereas changed begins at 1 again. Values of changed are thus comparable only within one
    // opening.
    reopen();
    EXPECT_EQ(db().jobs().ServCardInsert({}, {}, {}, {}, {}).id, -3);
    EXPECT_EQ(job("changed", -3), QStringLiteral("1")) << "the counter starts again with each opening";
}

// Runs the same two saves on a server job and a device job. "add" must survive later saves,
// because replacing it with "update" would lose the fact that the row was made on the device.
TEST_F(JobRows, ServerRowsAreMarkedUpdatedAndDeviceRowsStayAdded) {
    put(QStringLiteral("ServCard"), {{QStringLiteral("ServCardID"), -2}, {QStringLiteral("userAction"), "add"}});
    for (const qint64 id : {qint64(120), qint64(-2)}) {
        // The braces fill the record by position, so reordering the fields of either record would
        // silently shift these values; the checks on Company and MinCharge after the loop catch
        // that for one field of each.
        EXPECT_TRUE(db().jobs().ServCardUpdateCustomer(JobId{id}, {"Acme & Co", "C1", "555"}).ok());
        EXPECT_TRUE(db().jobs().ServCardUpdateInvoice(JobId{id}, {"10", "0", "0", "5", "0", "true"}).ok());
        EXPECT_EQ(job("userAction", id), id > 0 ? QStringLiteral("update") : QStringLiteral("add"));
    }
    EXPECT_EQ(job("Company", -2), QStringLiteral("Acme & Co"));
    EXPECT_EQ(job("MinCharge", -2), QStringLiteral("true"));
}

TEST_F(JobRows, SiteSaveStampsTheChangeWithTheDevicesTime) {
    records::JobSite site;
    // An apostrophe, double quotes and angle brackets in one value: it has to come back character
    // for character, neither breaking the SQL nor being escaped on the way in.
    site.contact = QStringLiteral("O'Brien \"Site\" <gate 2>");
    site.email = QStringLiteral("site@example.com");
    ASSERT_TRUE(db().jobs().ServCardUpdateSite(JobId{120}, site).ok());
    EXPECT_EQ(job("Contact"), site.contact);
    EXPECT_EQ(job("email"), site.email);
    // The site record carries no date, so the stamp comes from the save itself. The expected value
    // is a constant, which relies on the fixture giving the device a fixed time.
    EXPECT_EQ(job("date"), QStringLiteral("2024-03-05T09:07:00"));
}

// Saves one logging record at three levels. The field names are shared but their targets differ: a
// job's text goes to Servreques or Servreques1 depending on the append flag, and jobName goes to
// Descrip on stages and variations.
TEST_F(JobRows, LoggingSaveOfJobStageAndVariation) {
    records::JobLogging logging;
    logging.jobDate = QStringLiteral("2024-03-06T10:30:00");
    logging.statusCode = QStringLiteral("COMMENCED");
    logging.serviceRequested = QStringLiteral("new request");
    logging.jobType = QStringLiteral("REPAIR");
    logging.jobName = QStringLiteral("Renamed");
    logging.employeeGroup = QStringLiteral("NORTH");
    ASSERT_TRUE(db().jobs().ServCardUpdateLogging(JobId{120}, logging, false).ok());
    // On the job, "COMMENCED" is stored with the suffix "_1". Stages and variations, checked
    // further down, store the same status unchanged.
    EXPECT_EQ(job("StatusCode"), QStringLiteral("COMMENCED_1"));
    // Jobdate1 takes only the date part: "2024-03-06T10:30:00" becomes "2024-03-06".
    EXPECT_EQ(job("Jobdate1"), QStringLiteral("2024-03-06"));
    EXPECT_EQ(job("Servreques"), QStringLiteral("new request"));
    EXPECT_EQ(job("groups"), QStringLiteral("NORTH"));

    logging.serviceRequested = QStringLiteral("appended");
    // With append set, Servreques keeps the text of the previous save and the new text goes to
    // Servreques1 alone.
    ASSERT_TRUE(db().jobs().ServCardUpdateLogging(JobId{120}, logging, true).ok());
    EXPECT_EQ(job("Servreques"), QStringLiteral("new request")) << "the server's text is kept when appending";
    EXPECT_EQ(job("Servreques1"), QStringLiteral("appended"));

    ASSERT_TRUE(db().jobs().ServCardUpdateLoggingStage(StageSeq{4}, logging).ok());
    ASSERT_TRUE(db().jobs().ServCardUpdateLoggingVar(VarSeq{7}, logging).ok());
    for (const char* table : {"Stages", "Variatio"}) {
        // SetUp stored a single row in each of these tables, so the first row is the one just
        // saved and no condition is needed.
        const core::Row row = db().getData(u"select * from "_qs + QLatin1String(table)).value(0);
        EXPECT_EQ(row.value(u"status"), QStringLiteral("COMMENCED")) << table;
        EXPECT_EQ(row.value(u"descrip"), QStringLiteral("Renamed")) << table;
        EXPECT_EQ(row.value(u"jobtype"), QStringLiteral("REPAIR")) << table;
        EXPECT_EQ(row.value(u"useraction"), QStringLiteral("update")) << table;
    }
}

TEST_F(JobRows, WorkPerformedSave) {
    // The status is written only when the commenced flag is "true" and the status isn't empty. The
    // append flag separately decides whether Workperf is replaced; Workperf1 receives the new text
    // in each case.
    struct Case {
        const char* commenced;
        const char* status;
        bool append;
        const char* statusAfter;
        const char* workperf;
    };
    // The first case gives the status in lower case and still expects "COMMENCED_1", so the match
    // ignores case. Other statuses, such as "INPROG", are stored as given.
    const Case cases[] = {
        {"true", "commenced", false, "COMMENCED_1", "done"},
        {"true", "INPROG", true, "INPROG", "from the server"},
        {"false", "INPROG", false, "OPEN", "done"},
        {"true", "", false, "OPEN", "done"}, // an empty commenced status leaves the status alone
    };
    for (const Case& c : cases) {
        // Each case starts from the same row. Without this reset the second one, which appends,
        // would find "done" from the first save instead of "from the server".
        exec(QStringLiteral("update ServCard set StatusCode = 'OPEN', Workperf = 'from the server'"));
        ASSERT_TRUE(db().jobs()
                        .ServCardUpdateJobDetails(JobId{120},
                                                  {QString::fromLatin1(c.commenced), "2024-03-05T09:00:00", "done"},
                                                  QString::fromLatin1(c.status), c.append)
                        .ok());
        EXPECT_EQ(job("StatusCode"), QString::fromLatin1(c.statusAfter)) << c.commenced << " " << c.status;
        EXPECT_EQ(job("Workperf"), QString::fromLatin1(c.workperf)) << c.commenced << " " << c.status;
        EXPECT_EQ(job("Workperf1"), QStringLiteral("done"));
    }
    ASSERT_TRUE(db().jobs().ServCardUpdateJobDetailsVar(VarSeq{7}, {"true", {}, "variation work"}).ok());
    // In SQL, joining with || gives NULL as soon as one part is NULL, so a single comparison also
    // proves that both columns were written.
    EXPECT_EQ(value(QStringLiteral("select Workperf || '|' || Workperf1 from Variatio")),
              QStringLiteral("variation work|variation work"));
    ASSERT_TRUE(db().jobs().ServCardUpdateJobDetailsStage(StageSeq{4}, {"true", {}, "stage work"}).ok());
    // The end of the expected text, "trueupdate", is Commenced followed directly by userAction.
    EXPECT_EQ(
        value(QStringLiteral("select Workperf || '|' || Workperf1 || '|' || Commenced || userAction from Stages")),
        QStringLiteral("stage work|stage work|trueupdate"));
}

// Puts in no rows of its own, so each test stores what it needs and the first device id handed out
// is -1.
class RecordWrites : public DbTest {};

TEST_F(RecordWrites, TimeEntriesKeepTheirPositionsAndTakeNoNullAccount) {
    records::TimeEntry entry;
    // The table has no device rows yet, so this gives -1, the seq that the reads below use.
    entry.seq = db().getNextID(u"Time");
    entry.key = {JobId{120}, StageSeq{4}, {}};
    // The word "null" as text stands for no account. The insert turns it into empty text.
    entry.account = QStringLiteral("null");
    entry.comment = QStringLiteral("said \"it's fixed\"");
    ASSERT_TRUE(db().timeEntries().TimeInsert(entry).ok());
    core::Row row = db().timeEntries().TimeRetrieve(-1).value(0);
    // typeof tells the cases apart: a NULL account would make the whole expression NULL, and the
    // word kept as it was would give "text:null".
    EXPECT_EQ(value(QStringLiteral("select typeof(Account) || ':' || Account from Time where seq = -1")),
              QStringLiteral("text:"))
        << "stored as empty text, not as NULL";
    EXPECT_EQ(row.value(u"tscomment"), entry.comment);
    // Positions that were never set are stored as "0", so the two joined give "00".
    EXPECT_EQ(row.value(u"lat_s") + row.value(u"long_e"), QStringLiteral("00"));
    EXPECT_EQ(row.value(u"useraction"), QStringLiteral("add"));

    // The record now holds a new start latitude, but TimeUpdate does not write positions; those
    // recorded at the insert stay, while the account does change.
    entry.latStart = QStringLiteral("-31.9");
    entry.account = QStringLiteral("CC1");
    ASSERT_TRUE(db().timeEntries().TimeUpdate(entry).ok());
    row = db().timeEntries().TimeRetrieve(-1).value(0);
    EXPECT_EQ(row.value(u"account"), QStringLiteral("CC1"));
    EXPECT_EQ(row.value(u"lat_s"), QStringLiteral("0")) << "an update leaves the positions";
    EXPECT_EQ(row.value(u"useraction"), QStringLiteral("add"));
    // The list matches the key exactly: an entry of stage 4 is listed for that stage and not for
    // the job without a stage.
    EXPECT_EQ(db().timeEntries().TimeRetrieveAll({JobId{120}, StageSeq{4}, {}}).size(), 1);
    EXPECT_TRUE(db().timeEntries().TimeRetrieveAll({JobId{120}, {}, {}}).isEmpty());
}

TEST_F(RecordWrites, PartLinesTakeTheProductsAccountAndKeepTheirSite) {
    // The line itself has no account. The insert looks up a_accno by productId, so P1 leads to
    // 4100.
    put(QStringLiteral("Product"), {{QStringLiteral("ProductID"), "P1"}, {QStringLiteral("a_accno"), "4100"}});
    records::PartLine line;
    line.seq = -1;
    line.key = {JobId{120}, {}, {}};
    line.productId = QStringLiteral("P1");
    line.quote = QStringLiteral("false");
    line.siteId = QStringLiteral("SITE1");
    line.orseq = QStringLiteral("0");
    ASSERT_TRUE(db().partLines().SevDetlInsert(line).ok());
    line.seq = -2;
    // A product that isn't stored doesn't make the insert fail; the line is kept with an empty
    // account.
    line.productId = QStringLiteral("UNKNOWN");
    line.quote = QStringLiteral("true");
    ASSERT_TRUE(db().partLines().SevDetlInsert(line).ok());
    EXPECT_EQ(value(QStringLiteral("select accno from SevDetl where seq = -1")), QStringLiteral("4100"));
    EXPECT_EQ(value(QStringLiteral("select accno from SevDetl where seq = -2")), QString());

    // The update is given another site and an empty orseq. The result "SITE10" is SITE1 followed
    // by 0: the site stays as inserted and orseq reads 0, not empty.
    line.siteId = QStringLiteral("OTHER");
    line.orseq = QString();
    ASSERT_TRUE(db().partLines().SevDetlUpdate(line).ok());
    EXPECT_EQ(value(QStringLiteral("select siteid || orseq from SevDetl where seq = -2")), QStringLiteral("SITE10"));

    // Quote is left out and so is NULL. Stageseq and Varseq are 0 to fit a key without stage or
    // variation, which leaves the missing quote as the reason this line is in neither list.
    put(QStringLiteral("SevDetl"), {{QStringLiteral("Seq"), 9},
                                    {QStringLiteral("Servcardid"), 120},
                                    {QStringLiteral("Stageseq"), 0},
                                    {QStringLiteral("Varseq"), 0}});
    const JobKey key{JobId{120}, {}, {}};
    // Three lines now belong to the job: -1 with quote "false", -2 with "true" and 9 with NULL.
    // Each of the two lists holds just one of them.
    EXPECT_EQ(db().partLines().PartRetrieveAll(key).size(), 1) << "a line whose quote is NULL is neither";
    EXPECT_EQ(db().partLines().PartRetrieveAll(key, dbLayer::PartLines::Kind::Quoted).size(), 1);
}

// A short round trip for each of four record types: insert, change where it applies, and read back
// through the class that wrote it.
TEST_F(RecordWrites, AssignmentsTasksEquipmentAndPayments) {
    records::Assignment a;
    a.seq = -1;
    a.key = {JobId{120}, {}, {}};
    a.primary = QStringLiteral("true");
    a.type = QStringLiteral("SERVICE");
    a.note = QStringLiteral("bring the 'big' ladder");
    ASSERT_TRUE(db().assignments().AssignmentInsert(a).ok());
    a.note = QStringLiteral("changed");
    ASSERT_TRUE(db().assignments().AssignmentUpdate(a).ok());
    const core::Row assigned = db().assignments().AssignmentRetrieve(-1).value(0);
    EXPECT_EQ(assigned.value(u"primary") + assigned.value(u"type"), QStringLiteral("trueSERVICE"));
    EXPECT_EQ(assigned.value(u"note"), QStringLiteral("changed"));
    // The assignment was inserted and then updated, but with seq -1 it is a device row and keeps
    // "add".
    EXPECT_EQ(assigned.value(u"useraction"), QStringLiteral("add"));

    records::Task task;
    // A task with a positive seq is inserted with changed at 0, unlike a new job, which takes the
    // next counter value. Only the later update marks it "update".
    task.seq = 12;
    task.subject = QStringLiteral("Order parts");
    ASSERT_TRUE(db().tasks().TaskInsert(task).ok());
    EXPECT_EQ(db().tasks().TaskRetrieve(12).value(0).value(u"changed"), QStringLiteral("0"));
    ASSERT_TRUE(db().tasks().TaskUpdate(task).ok());
    EXPECT_EQ(db().tasks().TaskRetrieve(12).value(0).value(u"useraction"), QStringLiteral("update"));

    records::EquipmentItem item;
    item.seq = -1;
    item.job = JobId{120};
    item.model = QStringLiteral("X-200");
    ASSERT_TRUE(db().equipment().EquipmentInsert(item).ok());
    EXPECT_EQ(db().equipment().EquipmentRetrieveAll(JobId{120}).value(0).value(u"model"), QStringLiteral("X-200"));

    records::Payment payment;
    payment.job = JobId{120};
    payment.amount = QStringLiteral("12.50");
    ASSERT_TRUE(db().payments().PaymentInsert(payment).ok());
    // An empty amount is accepted and adds nothing to the sum: 12.50 and empty give 12.5. A job
    // without payments, such as 121, gives 0.
    payment.amount.clear();
    ASSERT_TRUE(db().payments().PaymentInsert(payment).ok());
    EXPECT_DOUBLE_EQ(db().payments().getPaymentPaid(JobId{120}), 12.5);
    EXPECT_DOUBLE_EQ(db().payments().getPaymentPaid(JobId{121}), 0);
}

// Holds four tables to one contract: reading by seq returns a row even when it is marked deleted,
// while the list for a job leaves such rows out.
TEST_F(RecordWrites, SingleRowsAreReadByTheirSeqAndListsSkipDeletedRows) {
    struct Table {
        const char* table;
        const char* job;
        // The readers belong to different classes, so each table brings its own pair of functions:
        // one by seq, one for the whole key.
        std::function<core::Rows(qint64)> one;
        std::function<core::Rows()> all;
    };
    // The lambdas below capture key by reference, so it has to outlive the table of cases.
    const JobKey key{JobId{120}, StageSeq{4}, VarSeq{7}};
    const Table tables[] = {
        {"Assignment", "ServCardID", [&](qint64 s) { return db().assignments().AssignmentRetrieve(s); },
         [&] { return db().assignments().AssignmentRetrieveAll(key); }},
        {"Time", "Servcardid", [&](qint64 s) { return db().timeEntries().TimeRetrieve(s); },
         [&] { return db().timeEntries().TimeRetrieveAll(key); }},
        {"SevDetl", "Servcardid", [&](qint64 s) { return db().partLines().PartRetrieve(s); },
         [&] { return db().partLines().PartRetrieveAll(key); }},
        {"SevItems", "ServCardID", [&](qint64 s) { return db().equipment().EquipmentRetrieve(s); },
         [&] { return db().equipment().EquipmentRetrieveAll(key.job); }},
    };
    for (const Table& t : tables) {
        const QString table = QString::fromLatin1(t.table);
        // One untouched server row, one marked deleted and one made on the device; the lists
        // should keep the first and the last.
        for (const auto& [seq, action] : {std::pair{1, ""}, std::pair{2, "delete"}, std::pair{-3, "add"}}) {
            // An empty action is stored as NULL, as on a row nobody has changed. In SQL, NULL <>
            // 'delete' is not true, so a list filtering with that test alone would lose row 1.
            dbLayer::Fields fields{{QStringLiteral("Seq"), seq},
                                   {QString::fromLatin1(t.job), 120},
                                   {QStringLiteral("userAction"), *action ? db::Value(action) : db::Value()}};
            // Equipment is listed by job alone, so its rows get no stage or variation.
            if (table != u"SevItems")
                fields.append({{QStringLiteral("Stageseq"), 4}, {QStringLiteral("Varseq"), 7}});
            // PartRetrieveAll skips lines whose quote is NULL, so without this value the list
            // would be empty.
            if (table == u"SevDetl")
                fields.append({QStringLiteral("Quote"), "false"});
            put(table, fields);
        }
        EXPECT_EQ(t.one(2).value(0).value(u"useraction"), QStringLiteral("delete")) << t.table;
        EXPECT_TRUE(t.one(9).isEmpty()) << t.table;
        QStringList seqs;
        for (const core::Row& row : t.all())
            seqs.append(row.value(u"seq"));
        // Row 1 comes before -3, so the list isn't sorted by ascending seq. The extra parentheses
        // keep the commas inside the braces from splitting the macro's arguments.
        EXPECT_EQ(seqs, (QStringList{QStringLiteral("1"), QStringLiteral("-3")})) << t.table;
    }
    records::EquipmentItem item;
    item.seq = 1;
    item.job = JobId{120};
    item.serialNum = QStringLiteral("SN 1");
    ASSERT_TRUE(db().equipment().SevItemsUpdate(item).ok());
    EXPECT_EQ(db().equipment().EquipmentRetrieve(1).value(0).value(u"serialnum") +
                  db().equipment().EquipmentRetrieve(1).value(0).value(u"useraction"),
              QStringLiteral("SN 1update"));
}

// Builds the same set for server item 57 and device item -3: the item, one checklist answer and a
// signature for each of the two. Answer ids are ten times the item's, 570 and -30, so a
// signature's id shows what it belongs to.
class Deleting : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (const qint64 seq : {qint64(57), qint64(-3)}) {
            put(QStringLiteral("SevItems"), {{QStringLiteral("Seq"), seq}, {QStringLiteral("ServCardID"), 120}});
            put(QStringLiteral("SevChkList"), {{QStringLiteral("seq"), seq * 10},
                                               {QStringLiteral("ServCardID"), 120},
                                               {QStringLiteral("equipseq"), seq}});
            put(QStringLiteral("Signature"), {{QStringLiteral("id"), seq * 10}, {QStringLiteral("type"), "CHECKLIST"}});
            put(QStringLiteral("Signature"), {{QStringLiteral("id"), seq}, {QStringLiteral("type"), "EQUIPMENT"}});
        }
        // Rows in two other tables refer to item -3 through esiseq; they have to outlive the item
        // without still pointing at it.
        put(QStringLiteral("Time"), {{QStringLiteral("Seq"), -1}, {QStringLiteral("esiseq"), -3}});
        put(QStringLiteral("SevDetl"), {{QStringLiteral("Seq"), -1}, {QStringLiteral("esiseq"), -3}});
    }
};

// A server item is only marked, but its checklist answer and that answer's signature (570) are
// removed at once. The item's own signature stays.
TEST_F(Deleting, AServerItemIsMarkedAndLosesItsAnswers) {
    ASSERT_TRUE(db().removal().deleteRow(QStringLiteral("SevItems"), 57).ok());
    EXPECT_EQ(value(QStringLiteral("select userAction from SevItems where seq = 57")), QStringLiteral("delete"));
    EXPECT_EQ(count(QStringLiteral("SevChkList"), QStringLiteral("equipseq = 57")), 0);
    EXPECT_EQ(count(QStringLiteral("Signature"), QStringLiteral("id = 570")), 0);
    EXPECT_EQ(count(QStringLiteral("Signature"), QStringLiteral("id = 57")), 1)
        << "the row stays, so does its signature";
    // Item 57 was stored first, so finding -3 at the head of the list shows that the marked item
    // is skipped.
    EXPECT_TRUE(db().equipment().EquipmentRetrieveAll(JobId{120}).value(0).value(u"seq") == u"-3");
}

TEST_F(Deleting, ADeviceItemGoesWithEverythingThatNamedIt) {
    // The table name is given in lower case here and is still recognised.
    ASSERT_TRUE(db().removal().deleteRow(QStringLiteral("sevitems"), -3).ok());
    EXPECT_EQ(count(QStringLiteral("SevItems"), QStringLiteral("seq = -3")), 0);
    EXPECT_EQ(count(QStringLiteral("SevChkList"), QStringLiteral("equipseq = -3")), 0);
    EXPECT_EQ(count(QStringLiteral("Signature"), QStringLiteral("id in (-3, -30)")), 0);
    // Both references are reset to 0, giving "00", and the rows themselves remain.
    EXPECT_EQ(value(QStringLiteral("select esiseq from Time")) + value(QStringLiteral("select esiseq from SevDetl")),
              QStringLiteral("00"));
    // With -3 gone only item 57 is left, so device ids start over at -1. After two more items -3
    // would be given out again, and a leftover reference would then attach to an unrelated item.
    EXPECT_EQ(db().getNextID(u"SevItems"), -1) << "the id is given out again, with nothing attached to it";
}

TEST_F(Deleting, ServerRowsAreMarkedAndDeviceRowsRemovedWithTheirSignatures) {
    struct Case {
        const char* table;
        // Null for the tables where no signature is put in or checked.
        const char* signatureType;
    };
    for (const Case& c :
         {Case{"assignment", "ASSIGNMENT"}, Case{"Time", "TIME"}, Case{"sevdetl", nullptr}, Case{"Daily", nullptr}}) {
        const QString table = QString::fromLatin1(c.table);
        // SetUp left rows in Time and SevDetl; clearing them leaves each table with just the two
        // rows put in below.
        exec(QStringLiteral("delete from ") + table);
        for (const qint64 seq : {qint64(12), qint64(-12)}) {
            put(table, {{QStringLiteral("Seq"), seq}});
            if (c.signatureType)
                put(QStringLiteral("Signature"),
                    {{QStringLiteral("id"), seq}, {QStringLiteral("type"), c.signatureType}});
            ASSERT_TRUE(db().removal().deleteRow(table, seq).ok()) << c.table;
        }
        EXPECT_EQ(value(QStringLiteral("select group_concat(seq || userAction) from ") + table),
                  QStringLiteral("12delete"))
            << c.table;
        // Signature 12 stays with its marked row, while that of -12 goes together with the removed
        // one.
        if (c.signatureType) {
            EXPECT_EQ(value(QStringLiteral("select group_concat(id) from Signature where type = ?"), {c.signatureType}),
                      QStringLiteral("12"))
                << c.table;
        }
    }
    // Assignment 12 is still stored, already marked by the loop above. Deleting it a second time
    // succeeds and still removes answers linked through asgseq.
    put(QStringLiteral("SevChkList"), {{QStringLiteral("seq"), 80}, {QStringLiteral("asgseq"), 12}});
    ASSERT_TRUE(db().removal().deleteRow(QStringLiteral("Assignment"), 12).ok());
    EXPECT_EQ(count(QStringLiteral("SevChkList"), QStringLiteral("asgseq = 12")), 0);
}

// ServCard exists but isn't a table deleteRow handles. The name is compared as a whole, so one
// that merely begins with a known table is refused too.
TEST_F(Deleting, OtherTablesAreRefused) {
    EXPECT_FALSE(db().removal().deleteRow(QStringLiteral("ServCard"), 120).ok());
    EXPECT_FALSE(db().removal().deleteRow(QStringLiteral("SevItems; drop table Time"), 1).ok());
}

TEST_F(Deleting, DeletingIsAllOrNothing) {
    // Item -3 is used because its deletion touches all five tables listed: rows go from three, and
    // references are reset in the other two. The empty first argument means nothing more has to be
    // prepared.
    expectAllOrNothing([] {}, [&] { return db().removal().deleteRow(QStringLiteral("SevItems"), -3); },
                       {QStringLiteral("SevItems"), QStringLiteral("SevChkList"), QStringLiteral("Signature"),
                        QStringLiteral("Time"), QStringLiteral("SevDetl")});
}
