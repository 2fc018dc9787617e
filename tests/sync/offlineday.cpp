/*
 * Puts a fixed day of work into the device's database and afterwards compares that database and
 * the server's with what one or two uploads should have left. dayOfOfflineWork() comes first,
 * since it sets the job that expectArrived() looks up, and both must get the same tag. requests()
 * is the shared numbering: scriptAt() and twiceWhenBrokenAt() take places in that list. The demo
 * server is shared by all tests of a suite and read directly through its database file.
 */
#include "offlineday.h"

namespace synctest {

// Set only between a suite's set-up and tear-down. Suites derived from this class use the same
// pointer one after the other.
testsupport::DemoServer* OfflineDay::s_server = nullptr;

void OfflineDay::SetUpTestSuite() {
    // Like a company's server, it refuses a document over a size.
    s_server = new testsupport::DemoServer(
        {QStringLiteral("--control"), QStringLiteral("--largest-document"), QString::number(kLargestDocument)});
}

void OfflineDay::TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
}

void OfflineDay::SetUp() {
    // The assertion leaves this function, so the database fixture is not set up when the server
    // did not start.
    ASSERT_TRUE(s_server->started());
    DbTest::SetUp();
}

void OfflineDay::dayOfOfflineWork(const QString& tag) {
    // Only the device's tables are emptied. Rows of earlier days may still be on the server, so
    // each call within a suite needs its own tag.
    for (const char* table : {"ServCard", "Time", "SevDetl", "Payment", "Signature", "JobDocument"})
        exec(QStringLiteral("delete from ") + QLatin1String(table));
    m_job = serverJob();
    // The & and the <ok> are there to go through the escaping both ways.
    exec(QStringLiteral("insert into ServCard (ServCardID, Workperf, userAction) values (?, ?, 'update')"),
         {m_job, QStringLiteral("Replaced the pump & seals <ok> ") + tag});
    // The new job has the id -1, and its time, part, payment, signature and photos point to it by
    // that number. The server has to replace it in all of them.
    exec(QStringLiteral("insert into ServCard (ServCardID, JobName, EmployeeID, StatusCode, userAction) values "
                        "(-1, ?, 'TECH1', 'COMMENCED_1', 'add')"),
         {QStringLiteral("New job ") + tag});
    exec(QStringLiteral("insert into Time (Seq, Servcardid, Employeeid, Date, Hours, userAction) values "
                        "(-1, -1, 'TECH1', '2025-02-03', '1.5', 'add')"));
    exec(QStringLiteral(
        "insert into SevDetl (Seq, Servcardid, Productid, Qty, userAction) values (-1, -1, 'P100', '2', 'add')"));
    exec(QStringLiteral("insert into Payment (servcardid, refno, amount, paytype) values (-1, ?, 42, 'CASH')"), {tag});
    exec(QStringLiteral("insert into Signature (id, type, bytestream, signedby, changed) values (-1, 'SERVCARD', "
                        "'QUJD', ?, 1)"),
         {tag});
    // "one" gets seq -1 and "two" gets -2. With the tag day the files are oneday.jpg and
    // twoday.jpg.
    for (const QString& photo : {QStringLiteral("one"), QStringLiteral("two")})
        exec(QStringLiteral(
                 "insert into JobDocument (seq, servcardid, linkdest, filename, bytestream, size, hasChanged, "
                 "doctype, userAction, synced) values (?, -1, ?, ?, 'SlBFRw==', '4', 'true', 'OFFLINE', "
                 "'add', 'false')"),
             {photo == u"one" ? -1 : -2, photo + tag + QStringLiteral(".jpg"), photo + tag + QStringLiteral(".jpg")});
}

const QStringList& OfflineDay::requests() {
    // Places 0 to 2 are the first upload, 3 to 5 the second and 6 to 9 the download.
    // twiceWhenBrokenAt() has these numbers written out, so a change here needs one there.
    static const QStringList chain{"UpdateQOR",      "CheckUpdateProgressQORData", "CheckUpdateProgressQORData",
                                   "UpdateQOR",      "CheckUpdateProgressQORData", "CheckUpdateProgressQORData",
                                   "GetQORData",     "CheckProgressQORData",       "CheckProgressQORData",
                                   "GetFinalQORData"};
    return chain;
}

void OfflineDay::scriptAt(int request, const testsupport::DemoBehaviour& behaviour) {
    const QString& operation = requests()[request];
    // Behaviours are scripted per operation, not per place. Place 4 is the third
    // CheckUpdateProgressQORData, so two usual ones go before the given one.
    for (int i = 0; i < int(requests().mid(0, request).count(operation)); ++i)
        s_server->script(operation, testsupport::DemoBehaviour{});
    s_server->script(operation, behaviour);
}

OfflineDay::Twice OfflineDay::twiceWhenBrokenAt(int request, bool tookEffect) {
    // A lost poll counts whether or not it took effect, because the server already had the upload.
    // From place 6 on nothing is repeated.
    return {(request == 0 && tookEffect) || request == 1 || request == 2,
            (request == 3 && tookEffect) || request == 4 || request == 5};
}

qint64 OfflineDay::serverJob() {
    return onServer(QStringLiteral("select min(ServCardID) from ServCard where EmployeeID = 'TECH1'")).toLongLong();
}

QString OfflineDay::onServer(const QString& sql, const db::Values& values) {
    db::Connection server(s_server->databasePath());
    db::Statement statement(server, sql);
    statement.bind(values);
    // Gives the first column of the first row. No row gives an empty string, which serverJob()
    // turns into 0.
    return statement.step() ? statement.text(0) : QString();
}

int OfflineDay::waiting() {
    // Payments have no mark, so each one there counts as waiting. Straight after
    // dayOfOfflineWork() the sum is 2 + 1 + 1 + 2 = 6.
    return value(QStringLiteral("select (select count(*) from ServCard where userAction is not null) + "
                                "(select count(*) from Payment) + (select count(*) from Signature where changed is "
                                "not null) + (select count(*) from JobDocument where userAction is not null)"))
        .toInt();
}

void OfflineDay::expectArrived(const QString& tag, bool rowsTwice, bool photoTwice) {
    const QString rows = rowsTwice ? QStringLiteral("2") : QStringLiteral("1");
    const QString job = QStringLiteral("New job ") + tag;
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from ServCard where JobName = ?"), {job}), rows);
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from cash where refno = ?"), {tag}), rows);
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from cash where refno = ? and paidamt = 42"), {tag}), rows)
        << "the amount a device took is paid on the job";
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from signature where signedby = ?"), {tag}), rows);
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = ?"),
                       {QStringLiteral("one") + tag + ".jpg"}),
              rows);
    EXPECT_EQ(onServer(QStringLiteral("select count(*) from linkdoc where linkdest = ?"),
                       {QStringLiteral("two") + tag + ".jpg"}),
              photoTwice ? QStringLiteral("2") : QStringLiteral("1"));
    EXPECT_EQ(onServer(QStringLiteral("select Workperf from ServCard where ServCardID = ?"), {m_job}),
              QStringLiteral("Replaced the pump & seals <ok> ") + tag);
    EXPECT_EQ(onServer(QStringLiteral("select EmployeeID from ServCard where ServCardID = ?"), {m_job}),
              QStringLiteral("TECH1"))
        << "a change of the work text leaves the job with its technician";

    // Down again, under the server's ids.
    const QString newJob = value(QStringLiteral("select max(ServCardID) from ServCard where JobName = ?"), {job});
    // Ids made on the device are negative. If the rows went up twice, this is the later of the two
    // jobs.
    EXPECT_GT(newJob.toLongLong(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from ServCard where JobName = ?"), {job}), rows);
    EXPECT_EQ(value(QStringLiteral("select cast(Hours as real) from Time where Servcardid = ?"), {newJob}),
              QStringLiteral("1.5"));
    // The pattern takes in both photos: 2 rows normally, 3 if one upload was repeated. As .jpg
    // follows the tag, write1 does not match write11.
    EXPECT_EQ(value(QStringLiteral("select count(*) from JobDocument where linkdest like ?"), {"%" + tag + ".jpg"}),
              QString::number((rowsTwice ? 2 : 1) + (photoTwice ? 2 : 1)));
    EXPECT_EQ(value(QStringLiteral("select Workperf from ServCard where ServCardID = ?"), {m_job}),
              QStringLiteral("Replaced the pump & seals <ok> ") + tag)
        << "the job worked on is still the technician's";
}

} // namespace synctest
