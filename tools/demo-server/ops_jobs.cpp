// The job centre's operations: the list of jobs, stages and variations, quotes, assignments or tasks that a
// technician works from, and the package of one opened job, stage or variation.

#include "database.h"
#include "operation.h"
#include "rowxml.h"
#include "sessions.h"

#include <QDate>

#include <cstdio>

namespace demo {

namespace {

// Stands between the row sets of an answer that carries several. The sets have no names of their
// own, so a reader can tell them apart only by position: adding, dropping or reordering one shifts
// those after it.
const QString separator = QStringLiteral("xmlseprator");

// Runs one query and gives its rows as XML. A failure is logged under the operation's name and
// answered with an empty set, so one failed query in a joined answer leaves the other sets in
// their places.
QString rows(Call& call, const QString& sql, const QVariantList& values) {
    Table table;
    QString error;
    if (!call.db.query(sql, values, table, &error)) {
        std::fprintf(stderr, "%s failed: %s\n", qUtf8Printable(call.operation), qUtf8Printable(error));
        return QStringLiteral("<data />");
    }
    return rowsToXml(table);
}

// The keys the list is asked for, made into conditions on a table whose columns are named as ServCard's
// (alias j for jobs, s for stages and variations).
struct ListFilter {
    // Each condition starts with " AND ", so the text has to follow an existing condition; the
    // list queries end in "WHERE 1" for this, which also keeps them valid when nothing was added.
    QString where;
    // Bound to the ? marks by position, so the values must stand in the order in which their
    // conditions were added.
    QVariantList values;

    // The condition goes into the SQL as it stands, so text from the client belongs in the values,
    // with one ? in the condition for each.
    void add(const QString& condition, const QVariantList& more = {}) {
        where += QLatin1String(" AND ") + condition;
        values += more;
    }
};

// "" and "me" are the user; "allstaff" is everyone; any other text is one employee.
void staffCondition(ListFilter& f, const QString& column, const QString& staff, const QString& user) {
    // The lowered key serves only to recognise the special words; an employee's own id is bound as
    // it was sent and compared without regard to case.
    const QString key = staff.trimmed().toLower();
    if (key == QLatin1String("allstaff"))
        return;
    // The test for an empty key or "me" is evaluated as a whole before the choice: "" and "Me"
    // bind the user, while "smith" binds "smith" and also finds "SMITH".
    f.add(column + QLatin1String(" = ? COLLATE NOCASE"), {key.isEmpty() || key == QLatin1String("me") ? user : staff});
}

// Dates are kept as yyyy-mm-ddTHH:MM:SS text, so their first ten characters compare as days.
void dateCondition(ListFilter& f, const QString& column, const QString& dateKey, const QString& picked) {
    // Today is the server's local day, not the device's. An unknown or empty date key adds no
    // condition and so lists every day, while a row without a date drops out as soon as a
    // condition is added, because its comparison gives null.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString key = dateKey.trimmed().toLower();
    if (key == QLatin1String("today"))
        f.add(QLatin1String("substr(") + column + QLatin1String(",1,10) = ?"), {today});
    else if (key == QLatin1String("past"))
        f.add(QLatin1String("substr(") + column + QLatin1String(",1,10) < ?"), {today});
    else if (key == QLatin1String("future"))
        f.add(QLatin1String("substr(") + column + QLatin1String(",1,10) > ?"), {today});
    else if (key == QLatin1String("select date")) {
        // The picked day arrives day first and is turned into ISO order to match the stored text.
        // If it can't be read as a date, no condition is added and the list covers all days.
        const QDate day = QDate::fromString(picked, QStringLiteral("dd-MM-yyyy"));
        if (day.isValid())
            f.add(QLatin1String("substr(") + column + QLatin1String(",1,10) = ?"), {day.toString(Qt::ISODate)});
    }
}

// A bracketed SQL list, ready to follow IN or NOT IN. The open and completed filters both use it,
// so a status added here moves from one list to the other.
const char completedStatuses[] = "('COMPLETE','INVOICED')";

// The accepted and status arguments are column names to be placed in the SQL, since jobs keep
// their status in StatusCode and stages and variations in Status. Only jobStatus comes from the
// client, and it is compared with fixed words and never placed in the query. A word not listed
// here leaves the status unfiltered.
void statusCondition(ListFilter& f, const QString& accepted, const QString& status, const QString& jobStatus) {
    const QString key = jobStatus.trimmed().toLower();
    if (key == QLatin1String("openjobs"))
        f.add(QLatin1String("coalesce(") + status + QLatin1String(",'') NOT IN ") + QLatin1String(completedStatuses) +
              QLatin1String(" AND ") + status + QLatin1String(" <> 'REJECTED'"));
    else if (key == QLatin1String("completedjobs"))
        f.add(status + QLatin1String(" IN ") + QLatin1String(completedStatuses));
    else if (key == QLatin1String("unacceptedjobs"))
        f.add(accepted + QLatin1String(" = 0 AND coalesce(") + status + QLatin1String(",'') <> 'REJECTED'"));
    else if (key == QLatin1String("rejectedjobs"))
        f.add(status + QLatin1String(" = 'REJECTED'"));
}

// Select list for ServCard as j and the billing customer as b; a query using it must define both
// aliases. It ends without a comma, so further columns are added with a leading one. The flags
// become the words 'true' and 'false', and a null flag reads as 'false'.
const char jobColumns[] = R"(
  CASE WHEN j.Accepted THEN 'true' ELSE 'false' END AS accepted, j.Billing AS billing, j.Priority AS priority,
  j.ServCardID AS seq, j.Dept AS dept, j.JobName AS jobname, j.ServCardID AS servcardid, j.JobDate AS jobdate,
  j.Company AS company, j.Contact AS contact, j.SiteSub AS sitesub, j.Phone AS phone, j.WorkPhone AS workphone,
  j.Mobile AS mobile, CASE WHEN j.Quote THEN 'true' ELSE 'false' END AS quote, j.EmployeeID AS employeeid,
  j.JobType AS jobtype, j.date AS date, j.ass_date AS ass_date, j.jobno AS jobno, j.Servreques AS servreques,
  j.CustomerID AS customerid, b.orgname AS billcompany, b.status AS status)";

// Lists jobs or quotes, which share the ServCard table and differ in the Quote flag. All filters
// add up: a search by asset or serial number is still narrowed by the staff, date and status keys.
QString jobList(Call& call, const QString& jobStatus, const QString& dateKey, const QString& staff, const QString& user,
                const QString& picked, bool quotes, const QString& asset, const QString& serial) {
    ListFilter f;
    f.add(quotes ? QStringLiteral("j.Quote = 1") : QStringLiteral("j.Quote = 0"));
    staffCondition(f, QStringLiteral("j.EmployeeID"), staff, user);
    dateCondition(f, QStringLiteral("j.JobDate"), dateKey, picked);
    statusCondition(f, QStringLiteral("j.Accepted"), QStringLiteral("j.StatusCode"), jobStatus);
    // EXISTS lists a job once however many of its items match, where a join would repeat it. Asset
    // and serial number are tested separately, so when both are given, two different items of the
    // job may satisfy them.
    if (!asset.isEmpty())
        f.add(QStringLiteral("EXISTS (SELECT 1 FROM SevItems e WHERE e.ServCardID = j.ServCardID AND e.Assetno = ?)"),
              {asset});
    if (!serial.isEmpty())
        f.add(QStringLiteral("EXISTS (SELECT 1 FROM SevItems e WHERE e.ServCardID = j.ServCardID AND e.SerialNum = ?)"),
              {serial});
    // The only ? marks of this query are those in f.where, so f.values is the whole binding list.
    // The left join keeps jobs whose billing customer isn't found, with billcompany and status
    // left null.
    return rows(call,
                QLatin1String("SELECT ") + QLatin1String(jobColumns) +
                    QLatin1String(", j.StatusCode AS statuscode, j.Other2 AS other2, j.SiteID AS siteid, j.custref "
                                  "AS custref FROM ServCard j LEFT JOIN Customer b ON b.CustomerID = j.BillCust "
                                  "WHERE 1") +
                    f.where + QLatin1String(" ORDER BY j.ServCardID DESC"),
                f.values);
}

// Stages and variations under the jobs of the list; each row carries its job's columns beside its own.
QString subList(Call& call, bool variations, const QString& jobStatus, const QString& dateKey, const QString& staff,
                const QString& user, const QString& picked) {
    // Staff, date and status are tested on the stage or variation itself, not on its job. A stage
    // given to one employee is therefore listed for that employee even when the job belongs to
    // another; the job only has to exist and not be a quote.
    ListFilter f;
    f.add(QStringLiteral("j.Quote = 0"));
    staffCondition(f, QStringLiteral("s.EmployeeID"), staff, user);
    dateCondition(f, QStringLiteral("s.JobDate"), dateKey, picked);
    statusCondition(f, QStringLiteral("s.Accepted"), QStringLiteral("s.Status"), jobStatus);
    // Both kinds carry their stage's name and key, but only Variatio is read for VarNo and VarSeq,
    // so a row of the stage list has no such columns.
    const QString own =
        variations ? QStringLiteral(", s.VarNo AS varno, s.VarSeq AS varseq, s.Stage AS stage, s.StageSeq AS stageseq")
                   : QStringLiteral(", s.Stage AS stage, s.StageSeq AS stageseq");
    // One statement serves both tables, so every s column named in it must exist in Stages and in
    // Variatio. The inner join drops rows whose job is gone. Quote can be the constant 'false'
    // because the filter above admits no quotes.
    const QString sql =
        QLatin1String("SELECT CASE WHEN s.Accepted THEN 'true' ELSE 'false' END AS accepted, j.Billing AS billing, "
                      "s.Priority AS priority, j.ServCardID AS seq, s.Dept AS dept, s.Descrip AS jobname, "
                      "j.ServCardID AS servcardid, s.JobDate AS jobdate, j.Company AS company, j.Contact AS contact, "
                      "j.SiteSub AS sitesub, j.Phone AS phone, j.WorkPhone AS workphone, j.Mobile AS mobile, "
                      "'false' AS quote, s.Status AS status, s.EmployeeID AS employeeid, s.JobType AS jobtype, "
                      "s.date AS date, s.ass_date AS ass_date, j.jobno AS jobno, j.Servreques AS servreques, "
                      "j.CustomerID AS customerid, b.orgname AS billcompany, s.cost11 AS cost11") +
        own + QLatin1String(" FROM ") + (variations ? QLatin1String("Variatio") : QLatin1String("Stages")) +
        QLatin1String(" s JOIN ServCard j ON j.ServCardID = s.ServCardID LEFT JOIN Customer b ON b.CustomerID = "
                      "j.BillCust WHERE 1") +
        f.where + QLatin1String(" ORDER BY s.ServCardID DESC");
    return rows(call, sql, f.values);
}

// Assignments are narrowed by employee and the two flags only; the job status, date key and picked
// date of the request play no part here.
QString assignmentList(Call& call, const QString& staff, const QString& user, bool todayOnly, bool incompleteOnly) {
    ListFilter f;
    staffCondition(f, QStringLiteral("a.EmployeeID"), staff, user);
    if (todayOnly)
        f.add(QStringLiteral("substr(a.Jobdate,1,10) = ?"), {QDate::currentDate().toString(Qt::ISODate)});
    // An assignment counts as incomplete while its Completed text is null or empty; whatever else
    // stands there marks it as done.
    if (incompleteOnly)
        f.add(QStringLiteral("coalesce(a.Completed,'') = ''"));
    // The left join keeps assignments that have no job, with the company and contact columns null.
    return rows(call,
                QLatin1String("SELECT a.Seq AS seq, a.ServCardID AS servcardid, a.Jobdate AS jobdate, a.EmployeeID AS "
                              "employeeid, a.Duration AS duration, a.Completed AS completed, a.Stage AS stage, "
                              "a.Stageseq AS stageseq, a.Varno AS varno, a.Varseq AS varseq, j.Company AS company, "
                              "j.Contact AS custcont, j.SiteSub AS sitesub, j.JobType AS jobtype, j.Mobile AS mobile, "
                              "j.Phone AS phone, j.WorkPhone AS workphone FROM Assignment a LEFT JOIN ServCard j ON "
                              "j.ServCardID = a.ServCardID WHERE 1") +
                    f.where + QLatin1String(" ORDER BY a.Jobdate"),
                f.values);
}

// Tasks follow the same rules as assignments, with the day taken from the task's Date and not from
// its Due column.
QString taskList(Call& call, const QString& staff, const QString& user, bool todayOnly, bool incompleteOnly) {
    ListFilter f;
    staffCondition(f, QStringLiteral("t.employeeid"), staff, user);
    if (todayOnly)
        f.add(QStringLiteral("substr(t.Date,1,10) = ?"), {QDate::currentDate().toString(Qt::ISODate)});
    if (incompleteOnly)
        f.add(QStringLiteral("coalesce(t.Completed,'') = ''"));
    // Stages and Variatio are joined only to show the stage and variation names for the keys the
    // task holds. With left joins, a task tied to neither is still listed.
    return rows(
        call,
        QLatin1String("SELECT t.Seq AS seq, t.servcardid AS servcardid, t.priority AS priority, t.Date AS date, "
                      "t.employeeid AS employeeid, t.Subject AS subject, t.note AS note, t.Completed AS "
                      "completed, t.customerid AS customerid, t.comments AS comments, t.Due AS due, "
                      "s.Stage AS stage, t.stageseq AS stageseq, v.VarNo AS varno, t.varseq AS varseq "
                      "FROM Daily t LEFT JOIN Stages s ON s.StageSeq = t.stageseq LEFT JOIN Variatio v ON "
                      "v.VarSeq = t.varseq WHERE 1") +
            f.where + QLatin1String(" ORDER BY t.Date"),
        f.values);
}

// Parameters in order: job status, date key, staff key, list kind ("jobs" or "Jobs" alike), user, today only,
// incomplete only, picked date (dd-mm-yyyy), client version, asset number, serial number.
Answer getJobCenterData(Call& call) {
    // The kind decides the shape of the answer: assignments, tasks and quotes give one row set,
    // and any other text, an empty one included, gives the three sets of the job list.
    const QString jobStatus = call.value("job_status");
    const QString dateKey = call.value("date_Status");
    const QString staff = call.value("staff_status");
    const QString kind = call.value("job_Ass_Task").trimmed().toLower();
    const QString user = call.value("userName");
    const QString picked = call.value("dateSele");
    if (kind == QLatin1String("assignments"))
        return {assignmentList(call, staff, user, call.flag("today_Only"), call.flag("incomplete_Only")), {}, false};
    if (kind == QLatin1String("tasks"))
        return {taskList(call, staff, user, call.flag("today_Only"), call.flag("incomplete_Only")), {}, false};
    // Read only after assignments and tasks have returned, so asset and serial numbers narrow
    // quotes and jobs alone.
    const QString asset = call.value("assetNo");
    const QString serial = call.value("serialNo");
    if (kind == QLatin1String("quotes"))
        return {jobList(call, jobStatus, dateKey, staff, user, picked, true, asset, serial), {}, false};
    // A search by asset or serial number finds jobs only.
    const bool search = !asset.isEmpty() || !serial.isEmpty();
    // In a search the stages and variations are not queried at all, but an empty set still takes
    // the place of each, so that the jobs remain the third set.
    const QString variations =
        search ? QStringLiteral("<data />") : subList(call, true, jobStatus, dateKey, staff, user, picked);
    const QString stages =
        search ? QStringLiteral("<data />") : subList(call, false, jobStatus, dateKey, staff, user, picked);
    // The order is variations, stages, jobs, with the separator between them and none at the end.
    return {variations + separator + stages + separator +
                jobList(call, jobStatus, dateKey, staff, user, picked, false, asset, serial),
            {},
            false};
}

// The job row: the job's own columns with its customer's address and note and its site's company; a stage or
// variation shows its own particulars under the job's column names, its work performed and commencement
// among them, since a Save of the Work Performed tab writes those to the stage or variation itself.
QString work(const QString& alias) {
    // The alias replaces each %1, so "s" gives s.Workperf, s.Commenced and s.Commtime. The result
    // names stay the same for either source, and the text ends without a comma.
    return QStringLiteral("%1.Workperf AS workperf, CASE WHEN %1.Commenced THEN 'true' ELSE 'false' END AS commenced, "
                          "%1.Commtime AS commtime")
        .arg(alias);
}

// A variation key wins over a stage key, and the job's own row is read only when both are 0. For a
// stage or variation the row is found by its own key alone, and the job comes from the row's
// ServCardID, so the job argument isn't used.
QString jobRow(Call& call, qint64 job, qint64 stage, qint64 variation) {
    // Columns that come from the job and its customers whichever record is opened. They rely on
    // the aliases j, c, b and site set up by the joins; group is quoted because it is an SQL
    // keyword.
    const QString common = QStringLiteral(
        "j.ServCardID AS servcardid, j.jobno AS jobno, j.CustomerID AS customerid, j.Company AS company, "
        "j.Phone AS phone, c.address AS address, c.city AS city, c.State AS state, c.postalcode AS postalcode, "
        "c.note AS custnote, j.BillCust AS billcust, b.status AS status, j.SiteID AS siteid, j.Contact AS contact, "
        "j.Mobile AS mobile, j.email AS email, j.WorkPhone AS workphone, site.map_ref AS map_ref, "
        "j.Billing AS billing, site.orgname AS orgnamesite, j.SiteSub AS sitesub, j.SiteState AS sitestate, "
        "j.SitePCode AS sitepcode, j.SiteNote AS sitenote, j.Taxcode AS taxcode, j.Taxrate AS taxrate, "
        "j.Deflabtype AS deflabtype, j.Servreques AS servreques, j.Other AS other, j.Other2 AS other2, "
        "j.groups AS \"group\", j.name AS name, j.Delivery AS delivery, j.QLabour AS qlabour, j.QParts AS qparts, "
        "j.ServiceFee AS servicefee, "
        "j.MinCharge AS mincharge, j.paidamt AS paidamt, CASE WHEN j.Quote THEN 'true' ELSE 'false' END AS quote");
    // Customer is joined three times under different aliases: c is the job's customer, b the one
    // billed and site the site. Left joins keep the job row when one of them is missing, as for a
    // job without a site.
    const QString joins =
        QStringLiteral(" LEFT JOIN Customer c ON c.CustomerID = j.CustomerID LEFT JOIN Customer b ON b.CustomerID = "
                       "j.BillCust LEFT JOIN Customer site ON site.CustomerID = j.SiteID");
    if (variation || stage) {
        const bool isVariation = variation != 0;
        // The description is given twice, as jobname and descrip, and the status twice, as
        // statuscode and stagestatus, so it can be read under the job's name or under the stage's.
        const QString own =
            QStringLiteral(
                "s.Descrip AS jobname, s.Descrip AS descrip, s.Status AS statuscode, s.Status AS stagestatus, "
                "CASE WHEN s.Accepted THEN 'true' ELSE 'false' END AS accepted, s.Dept AS dept, s.Duration AS "
                "duration, "
                "s.EmployeeID AS employeeid, s.JobDate AS jobdate, s.JobType AS jobtype, s.Notes AS notes, "
                "s.OrderNumbe AS ordernumbe, s.Priority AS priority, s.ServiceCod AS servicecod, s.Stage AS stage, "
                "s.StageSeq AS stageseq, ") +
            work(QStringLiteral("s"));
        // A stage reports 0 for varno and varseq, so both kinds answer with the same set of
        // columns. Here too, every s column in the shared part must exist in both tables.
        const QString sql =
            QLatin1String("SELECT ") + common + QLatin1String(", ") + own +
            (isVariation ? QLatin1String(", s.VarNo AS varno, s.VarSeq AS varseq FROM Variatio s")
                         : QLatin1String(", 0 AS varno, 0 AS varseq FROM Stages s")) +
            QLatin1String(" JOIN ServCard j ON j.ServCardID = s.ServCardID") + joins +
            (isVariation ? QLatin1String(" WHERE s.VarSeq = ?") : QLatin1String(" WHERE s.StageSeq = ?"));
        // The bound key has to follow the same choice as the WHERE clause above, VarSeq for a
        // variation and StageSeq for a stage.
        return rows(call, sql, {isVariation ? variation : stage});
    }
    // The job itself reports 0 for stage, stageseq, varno and varseq, in line with the keys of 0
    // that lead here.
    return rows(call,
                QLatin1String("SELECT ") + common +
                    QLatin1String(", j.JobName AS jobname, j.StatusCode AS statuscode, "
                                  "CASE WHEN j.Accepted THEN 'true' ELSE 'false' END AS accepted, j.Dept AS dept, "
                                  "j.Duration AS duration, j.EmployeeID AS employeeid, j.JobDate AS jobdate, "
                                  "j.JobType AS jobtype, j.jobnote AS jobnote, j.OrderNumbe AS ordernumbe, "
                                  "j.Priority AS priority, j.ServiceCod AS servicecod, 0 AS stage, 0 AS stageseq, "
                                  "0 AS varno, 0 AS varseq, ") +
                    work(QStringLiteral("j")) + QLatin1String(" FROM ServCard j") + joins +
                    QLatin1String(" WHERE j.ServCardID = ?"),
                {job});
}

// The rows of a table that belong to the record: a variation's own, else a stage's own, else the job's.
// A variation's rows stand under its own key, whatever stage key they carry: the device keeps the
// variation's stage on them, and the server's own rows may hold 0 there.
QString ownRows(const QString& alias, qint64 variation) {
    // The alias comes with its dot, such as "k.", or is empty for a query on one table. Either
    // form holds exactly one ?, for the variation key or else the stage key. With both keys 0 it
    // selects the job's own rows, and coalesce lets rows with null keys count among them.
    return variation ? QStringLiteral("coalesce(%1VarSeq,0) = ?").arg(alias)
                     : QStringLiteral("coalesce(%1StageSeq,0) = ? AND coalesce(%1VarSeq,0) = 0").arg(alias);
}

// The select list, table and order are placed in the SQL as they stand, so they must be fixed text
// and not client input; order also needs its leading space.
QString recordRows(Call& call, const QString& select, const QString& table, qint64 job, qint64 stage, qint64 variation,
                   const QString& order) {
    // The values follow the ? marks: first the job, then the key that ownRows() tests. For job 12,
    // stage 3 and variation 7 they are 12 and 7, and the stage is left out.
    return rows(call,
                QLatin1String("SELECT ") + select + QLatin1String(" FROM ") + table +
                    QLatin1String(" WHERE ServCardID = ? AND ") + ownRows({}, variation) + order,
                {job, variation ? variation : stage});
}

// Parameters in order: variation key, stage key, job number, user, password, and "true" for the job row alone.
Answer getJobData(Call& call) {
    // Text that is not a number becomes 0, which for the variation and stage keys means that none
    // is opened.
    const qint64 variation = call.value("varSeq").toLongLong();
    const qint64 stage = call.value("stageSeq").toLongLong();
    const qint64 job = call.value("servcardId").toLongLong();
    // The full package has eleven sets in a fixed order: job row, time entries, timers, SevDetl,
    // SevItems, assignments, cash, documents, two checklists and the user's colleagues. A set
    // without rows is still added, so the later ones keep their positions.
    QStringList pieces = {jobRow(call, job, stage, variation)};
    // Returns before any other table is read, and the answer then holds no separator.
    if (call.flag("headerOnly"))
        return {pieces.first(), {}, false};
    pieces << recordRows(call, QStringLiteral("*"), QStringLiteral("Time"), job, stage, variation,
                         QStringLiteral(" ORDER BY Date, Start"));
    // The caller's running timers of the job, one a leg.
    pieces << rows(call,
                   QStringLiteral("SELECT leg AS type, start AS timer, note, type AS labtype, seq, lat_s, long_s "
                                  "FROM EMPTIMER WHERE servcardid = ? AND employeeid = ? ORDER BY leg"),
                   {job, call.session ? call.session->employeeId : QString()});
    pieces << recordRows(call, QStringLiteral("*"), QStringLiteral("SevDetl"), job, stage, variation,
                         QStringLiteral(" ORDER BY Seq"));
    // Items are read for the whole job, so a stage or variation shows the same ones as its job.
    // The same holds for the cash and document rows below.
    pieces << rows(call, QStringLiteral("SELECT * FROM SevItems WHERE ServCardID = ? ORDER BY walkorder, Seq"), {job});
    pieces << recordRows(call, QStringLiteral("*"), QStringLiteral("Assignment"), job, stage, variation,
                         QStringLiteral(" ORDER BY Jobdate"));
    pieces << rows(call, QStringLiteral("SELECT * FROM cash WHERE servcardid = ?"), {job});
    pieces << rows(call,
                   QStringLiteral("SELECT seq, servcardid, linkdest, linkkey, linkdesc, fname, size, lastupdate "
                                  "FROM linkdoc WHERE servcardid = ?"),
                   {job});
    // One text serves both checklists, with ? marks for the job, the stage or variation key and
    // the group's ohns flag, in that order. Only answers tied to no assignment and no equipment
    // are taken, and the inner joins leave out an answer whose question or question group is
    // missing.
    const QString checklist =
        QStringLiteral(
            "SELECT k.seq, k.CheckSeq AS checkseq, k.ServCardID AS servcardid, k.\"group\", k.gsortseq, "
            "k.ChkResult AS chkresult, k.Comment AS comment, l.ChkListID AS chklistid, l.Descrip AS descrip, "
            "l.Required AS required, l.ResultGrp AS resultgrp, l.sortseq FROM SevChkList k JOIN CheckList l ON l.seq = "
            "k.CheckSeq JOIN QuestionGroup g ON g.codeid = l.ChkListID WHERE k.ServCardID = ? AND ") +
        ownRows(QStringLiteral("k."), variation) +
        QLatin1String(" AND k.asgseq = 0 AND k.equipseq = 0 AND g.ohns = ? ORDER BY l.sortseq");
    // Makes the same choice as ownRows(), which has already fixed the column this key is compared
    // with.
    const qint64 own = variation ? variation : stage;
    // Questions from groups with ohns 0 come first and those with ohns 1 second, as two separate
    // sets.
    pieces << rows(call, checklist, {job, own, 0});
    pieces << rows(call, checklist, {job, own, 1});
    // Finds everyone who shares at least one group with the user, the user included. DISTINCT is
    // needed because a colleague in two of those groups would otherwise appear twice.
    pieces << rows(call,
                   QStringLiteral("SELECT DISTINCT g.EmployeeID AS employeeid, g.name AS name FROM EmpGroup g WHERE "
                                  "g.Groups IN (SELECT Groups FROM EmpGroup WHERE EmployeeID = ? COLLATE NOCASE) "
                                  "ORDER BY g.name"),
                   {call.value("userName")});
    return {pieces.join(separator), {}, false};
}

} // namespace

// The handlers fetch parameters by the names listed here, so a name changed in one place must be
// changed in the other.
std::vector<Operation> jobOperations() {
    return {
        {"GetJobCenterData",
         {{"job_status"},
          {"date_Status"},
          {"staff_status"},
          {"job_Ass_Task"},
          {"userName"},
          {"today_Only", ParamType::Boolean},
          {"incomplete_Only", ParamType::Boolean},
          {"dateSele"},
          {"versionNumber", ParamType::Double},
          {"assetNo"},
          {"serialNo"}},
         getJobCenterData},
        {"GetJobData",
         {{"varSeq", ParamType::Int},
          {"stageSeq", ParamType::Int},
          {"servcardId", ParamType::Int},
          {"userName"},
          {"password"},
          {"headerOnly"}},
         getJobData},
    };
}

} // namespace demo
