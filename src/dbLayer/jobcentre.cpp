/*
 * Builds the offline job centre lists as SQL over the local tables. GetPdaJobCenterData first
 * rewrites the next-assignment columns ass_dates and ass_date of jobs, stages and variations, then
 * runs the query of the requested kind, so that the lists reading these columns see dates that fit
 * the chosen staff. The helper functions return pieces of SQL together with their bound values,
 * and each list joins such pieces in the order the text is read. Days are compared as yyyy-mm-dd
 * text.
 */
#include "dbLayer/jobcentre.h"

#include "core/clock.h"
#include "dbLayer/runner.h"

#include <QDate>

namespace dbLayer {

namespace {

// A statement built from fixed pieces, with the values of its placeholders in order.
struct Sql {
    QString text;
    db::Values values;

    // Placeholders are bound by position, so a piece and the values of its own question marks must
    // go in together. A value added out of turn would be bound to another condition.
    Sql& add(const QString& piece, const db::Values& more = {}) {
        text += piece;
        values.append(more);
        return *this;
    }
};

// The date part of a stored date or date-time, for both forms that writers store:
// yyyy-mm-dd[T...] and dd-mm-yyyy.
QString datePart(const QString& column) {
    // "14-03-2024" has dashes at positions 3 and 6 and becomes "2024-03-14"; "2024-03-14T09:30"
    // has a 2 at position 3 and is cut to its first ten characters. A null column stays null and
    // meets no comparison. The column expression is repeated in the result, so it must hold no
    // placeholder.
    return QStringLiteral("(case when substr(%1, 3, 1) = '-' and substr(%1, 6, 1) = '-' then substr(%1, 7, 4) || "
                          "'-' || substr(%1, 4, 2) || '-' || substr(%1, 1, 2) else substr(%1, 1, 10) end)")
        .arg(column);
}

// An assignment's date: as downloaded, except that one changed on the device is dated by the date
// the technician gave it.
QString assignmentDate(const QString& a) {
    return QStringLiteral("(case when %1.userAction is not null and ifnull(%1.Jobdate, '') <> '' then %1.Jobdate "
                          "else %1.ass_dates end)")
        .arg(a);
}

// The staff set: the employee ids of Employ that the staff filter names.
Sql staffSet(const JobCentreQuery& q) {
    // The set is drawn from Employ even for one person, so an id that is not stored there gives an
    // empty set and matches nobody. An empty staff status counts as "me".
    if (q.staffStatus == u"allstaff")
        return {QStringLiteral("(select EmployeeID from Employ)"), {}};
    const QString who = q.staffStatus.isEmpty() || q.staffStatus == u"me" ? q.employee : q.staffStatus;
    return {QStringLiteral("(select EmployeeID from Employ where EmployeeID = ?)"), {who}};
}

// The staff condition of the refresh, on an assignment's employee.
Sql refreshStaff(const JobCentreQuery& q) {
    // Unlike staffSet, one person is compared directly, without a look in Employ, so
    // next-assignment dates are found even for an employee who is not stored there.
    if (q.staffStatus == u"allstaff")
        return {QStringLiteral("a.employeeid in (select EmployeeID from Employ)"), {}};
    const QString who = q.staffStatus.isEmpty() || q.staffStatus == u"me" ? q.employee : q.staffStatus;
    return {QStringLiteral("a.employeeid = ?"), {who}};
}

bool isEmployeeId(const QString& staff) {
    return !staff.isEmpty() && staff != u"me" && staff != u"allstaff";
}

// The exists test is tied to the outer row by the alias in job, so a job with several matching
// assignments is still listed once. Only ServCardID is compared, so an assignment on a stage or
// variation counts as well.
Sql hasStaffAssignment(const Sql& staff, const QString& job) {
    return Sql{}
        .add(QStringLiteral("exists (select 1 from Assignment a where a.ServCardID = %1.ServCardID and "
                            "a.employeeid in ")
                 .arg(job))
        .add(staff.text + u')', staff.values);
}

Sql inStaff(const QString& column, const Sql& staff) {
    return Sql{}.add(column + QStringLiteral(" in ") + staff.text, staff.values);
}

// The brackets keep the alternatives together, so a condition added later with "and" applies to
// all of them: parts A and B give "(A or B)", with A's values before B's. The list must not be
// empty, as "()" is no condition.
Sql orOf(const QList<Sql>& parts) {
    Sql joined{QStringLiteral("("), {}};
    for (int i = 0; i < parts.size(); ++i)
        joined.add((i ? QStringLiteral(" or ") : QString()) + parts[i].text, parts[i].values);
    return joined.add(QStringLiteral(")"));
}

Sql userGroups(const QString& job, const QString& employee) {
    return {QStringLiteral("(ifnull(%1.groups, '') <> '' and %1.groups in (select Groups from EmpGroup where "
                           "EmployeeID = ?))")
                .arg(job),
            {employee}};
}

} // namespace

// Rewrites two columns in three tables, so six updates in one transaction. The updates have no
// outer where: a row with no fitting assignment gets null, which clears a date left by an earlier
// refresh for other staff. ass_dates receives the date from assignmentDate, ass_date the
// assignment's Jobdate.
void JobCentre::refreshAssignmentDates(const JobCentreQuery& q) {
    const QString date = assignmentDate(QStringLiteral("a"));
    const Sql staff = refreshStaff(q);
    const QString now = m_clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    struct Refresh {
        QString table;
        QString match; // which assignments belong to a row of the table
        bool jobs;
        bool variations;
    };
    const Refresh tables[] = {
        {QStringLiteral("ServCard"), QStringLiteral("a.ServCardID = ServCard.ServCardID and a.Stageseq = 0"), true,
         false},
        {QStringLiteral("Stages"),
         QStringLiteral("a.ServCardID = Stages.ServCardID and a.Stageseq = Stages.StageSeq and a.Varseq = 0"), false,
         false},
        {QStringLiteral("Variatio"),
         QStringLiteral("a.ServCardID = Variatio.ServCardID and a.Varseq = Variatio.VarSeq"), false, true},
    };
    db::Transaction transaction(m_runner.connection());
    for (const Refresh& t : tables) {
        for (const bool jobDate : {false, true}) {
            Sql sql;
            sql.add(QStringLiteral("update %1 set %2 = (select %3 from Assignment a where %4 and %5 and ")
                        .arg(t.table, jobDate ? QStringLiteral("ass_date") : QStringLiteral("ass_dates"),
                             jobDate ? QStringLiteral("a.Jobdate") : date, t.match, notDeleted(QStringLiteral("a"))));
            // For a picked employee, the job's ass_date needs an assignment at or after the
            // present time. At 10:30 on 2024-03-14 one for "2024-03-14T09:00" is passed over here,
            // but counts in the other branch, where the longer text sorts after "2024-03-14".
            // datetime() replaces the T by a space, which gives the text the same form as now.
            if (t.jobs && jobDate && isEmployeeId(q.staffStatus))
                sql.add(QStringLiteral("datetime(%1) >= ? and ").arg(date), {now});
            else
                sql.add(date + QStringLiteral(" >= ? and "), {q.today});
            if (t.variations && jobDate && q.staffStatus.isEmpty())
                sql.add(QStringLiteral("a.hour > 14 and "));
            // The staff value is bound last because its placeholder follows the date's. Ordering
            // by Jobdate with a limit of 1 picks the earliest assignment.
            sql.add(staff.text, staff.values).add(QStringLiteral(" order by a.Jobdate, a.rowid limit 1)"));
            m_runner.exec(sql.text, sql.values);
        }
    }
    transaction.commit();
}

core::Rows JobCentre::assignments(const JobCentreQuery& q, const JobCentreSettings& settings) {
    Sql sql;
    sql.add(QStringLiteral("select a.*, j.statuscode, j.company, j.sitesub, j.contact, j.phone, j.mobile, "
                           "j.workphone, j.jobtype from Assignment a left join ServCard j on j.ServCardID = "
                           "a.ServCardID where %1 and ")
                .arg(notDeleted(QStringLiteral("a"))));
    const Sql inS = inStaff(QStringLiteral("a.Employeeid"), staffSet(q));
    sql.add(inS.text, inS.values);
    if (q.todayOnly)
        sql.add(QStringLiteral(" and %1 = ?").arg(datePart(assignmentDate(QStringLiteral("a")))), {q.today});
    if (q.incompleteOnly)
        sql.add(QStringLiteral(" and ifnull(a.Completed, '') = ''"));
    // An assignment whose job is not stored passes the left join with null job columns, and each
    // of these conditions drops it, because a comparison with null is never true. Another status,
    // such as "alljobs", adds no condition.
    if (q.jobStatus == u"openjobs")
        sql.add(QStringLiteral(" and j.accepted = 'true'"));
    else if (q.jobStatus == u"completedjobs")
        sql.add(QStringLiteral(" and j.datecomp <> ''"));
    else if (q.jobStatus == u"unacceptedjobs")
        sql.add(QStringLiteral(" and j.accepted = 'false'"));
    else if (q.jobStatus == u"rejectedjobs")
        sql.add(QStringLiteral(" and j.statuscode = ?"), {settings.rejectedStatus});
    sql.add(QStringLiteral(" order by a.ServCardID desc, a.rowid"));
    return m_runner.getData(sql.text, sql.values);
}

core::Rows JobCentre::tasks(const JobCentreQuery& q) {
    Sql sql;
    sql.add(QStringLiteral("select * from Daily where %1 and ").arg(notDeleted()));
    const Sql inS = inStaff(QStringLiteral("EmployeeID"), staffSet(q));
    sql.add(inS.text, inS.values);
    // A task made on the device has no date of its own: its due date stands in.
    if (q.todayOnly)
        sql.add(QStringLiteral(" and %1 = ?").arg(datePart(QStringLiteral("coalesce(nullif(Date, ''), Due)"))),
                {q.today});
    if (q.incompleteOnly)
        sql.add(QStringLiteral(" and ifnull(Completed, '') = ''"));
    sql.add(QStringLiteral(" order by servcardid desc, rowid"));
    return m_runner.getData(sql.text, sql.values);
}

namespace {

// The date condition of the date status, each "?" standing for today; "" for none.
Sql dateStatusFilter(const JobCentreQuery& q, const QString& today, const QString& past, const QString& future) {
    const QString* condition = q.dateStatus == u"today"    ? &today
                               : q.dateStatus == u"past"   ? &past
                               : q.dateStatus == u"future" ? &future
                                                           : nullptr;
    if (!condition)
        return {};
    // Today is bound once for each question mark: "(a > ? or b > ?)" needs it twice. A condition
    // may therefore hold a question mark only as a placeholder.
    const int marks = int(condition->count(u'?'));
    db::Values values;
    for (int i = 0; i < marks; ++i)
        values.append(q.today);
    return {QStringLiteral(" and ") + *condition, values};
}

// The date condition of a list by the picked date, or else by the date status.
Sql dateFilter(const JobCentreQuery& q, const QString& picked, const QString& today, const QString& past,
               const QString& future) {
    // A picked date replaces the date status, and its condition must have exactly one placeholder.
    if (!q.pickedDate.isEmpty())
        return {QStringLiteral(" and ") + picked, {q.pickedDate}};
    return dateStatusFilter(q, today, past, future);
}

} // namespace

core::Rows JobCentre::quotes(const JobCentreQuery& q) {
    const Sql staff = staffSet(q);
    Sql sql;
    sql.add(QStringLiteral("select j.jobtype, j.dept, j.siteid, j.servreques, j.other2, j.customerid, j.priority, "
                           "j.jobname, j.jobno, j.servcardid, j.jobdate, j.date, j.company, j.contact, j.sitesub, "
                           "j.phone, j.workphone, j.mobile, j.quote, j.statuscode, j.accepted, j.ass_date, "
                           "j.employeeid from ServCard j where "));
    // A quote belongs to the staff by its own employee, by an assignment or by the user's groups.
    // The groups count here without the incEmpGrp setting that jobs() asks for, and they are those
    // of the logged-in user, whoever is picked as staff.
    const Sql who = orOf({inStaff(QStringLiteral("j.EmployeeID"), staff),
                          hasStaffAssignment(staff, QStringLiteral("j")), userGroups(QStringLiteral("j"), q.employee)});
    sql.add(who.text, who.values);
    sql.add(QStringLiteral(" and j.datecomp is null and j.quote = 'true' and ifnull(j.Type, '') <> 'C'"));
    const QString day = datePart(QStringLiteral("coalesce(j.jobdate1, j.date)"));
    const Sql date = dateFilter(q, day + QStringLiteral(" = ?"), day + QStringLiteral(" = ?"),
                                day + QStringLiteral(" < ?"), day + QStringLiteral(" > ?"));
    sql.add(date.text, date.values).add(QStringLiteral(" order by j.servcardid desc, j.rowid"));
    return m_runner.getData(sql.text, sql.values);
}

core::Rows JobCentre::subRecords(bool variations, const JobCentreQuery& q, const JobCentreSettings& settings) {
    const Sql staff = staffSet(q);
    Sql sql;
    if (variations)
        sql.add(QStringLiteral("select j.company, j.contact, j.billing, j.sitesub, j.phone, j.other2, j.workphone, "
                               "j.mobile, j.quote, j.jobname, x.customerid, x.ass_date, x.cost11, x.jobtype, x.jobno, "
                               "x.dept, x.priority, x.servcardid, x.jobdate, x.date, x.status, x.accepted, "
                               "x.employeeid, x.varno, x.stageseq, x.varseq, x.stage from Variatio x "));
    else
        sql.add(QStringLiteral("select j.company, j.billing, j.contact, j.sitesub, j.phone, j.workphone, j.mobile, "
                               "j.quote, j.jobname, x.customerid, x.ass_date, x.jobtype, x.cost11, x.dept, x.jobno, "
                               "x.priority, x.servcardid, x.jobdate, x.date, x.status, x.accepted, x.employeeid, "
                               "x.stage, x.stageseq from Stages x "));
    // The condition 1 = 1 lets each later piece start with "and", whether or not a date condition
    // is added. The inner join leaves out a record whose job is not stored.
    sql.add(QStringLiteral("join ServCard j on j.ServCardID = x.ServCardID where 1 = 1"));

    // A stage is dated by its job date, a variation by its date. The next assignment is a date-time:
    // it is today by its date part, and later than today from any time of today on.
    const QString day = datePart(variations ? QStringLiteral("x.date") : QStringLiteral("x.jobdate1"));
    const Sql date =
        dateStatusFilter(q, QStringLiteral("(%1 = ? or %2 = ?)").arg(day, datePart(QStringLiteral("x.ass_dates"))),
                         day + QStringLiteral(" < ?"), QStringLiteral("(%1 > ? or x.ass_dates > ?)").arg(day));
    sql.add(date.text, date.values);

    // A record with no employee of its own falls to the job's employee, as long as the job is not
    // completed.
    Sql unassigned = inStaff(QStringLiteral("j.EmployeeID"), staff);
    unassigned.text = QStringLiteral("(x.employeeid is null and j.datecomp is null and ") + unassigned.text + u')';
    const Sql who = orOf(
        {inStaff(QStringLiteral("x.EmployeeID"), staff), unassigned, hasStaffAssignment(staff, QStringLiteral("j"))});
    sql.add(QStringLiteral(" and ") + who.text, who.values);

    if (q.jobStatus == u"openjobs")
        sql.add(QStringLiteral(" and x.accepted = 'true'"));
    else if (q.jobStatus == u"completedjobs")
        sql.add(QStringLiteral(" and x.compdate <> ''"));
    else if (q.jobStatus == u"unacceptedjobs")
        sql.add(QStringLiteral(" and x.accepted = 'false'"));
    else if (q.jobStatus == u"rejectedjobs")
        sql.add(QStringLiteral(" and x.status = ?"), {settings.rejectedStatus});
    if (!q.pickedDate.isEmpty())
        sql.add(QStringLiteral(" and %1 = ?").arg(datePart(QStringLiteral("x.date"))), {q.pickedDate});
    sql.add(QStringLiteral(" order by j.servcardid desc, x.rowid"));
    return m_runner.getData(sql.text, sql.values);
}

core::Rows JobCentre::jobs(const JobCentreQuery& q, const JobCentreSettings& settings) {
    const Sql staff = staffSet(q);
    Sql sql;
    // The where clause has the form ((A) or (B) or C): the outer bracket opens here and closes
    // after the last branch, while (A) and (B) close their own. A bracket closed too early would
    // let the filters of one branch act on another.
    sql.add(QStringLiteral("select j.jobtype, j.billing, j.dept, j.custref, j.servreques, j.siteid, j.customerid, "
                           "j.priority, j.other2, j.jobname, j.jobno, j.servcardid, j.jobdate, j.date, j.company, "
                           "j.contact, j.sitesub, j.phone, j.workphone, j.mobile, j.quote, j.statuscode, j.accepted, "
                           "j.ass_date, j.employeeid, b.status, b.orgname as billcompany from ServCard j "
                           "left join Customer b on b.customerid = j.billcust where ("));

    // (A) the staff's jobs by the filters.
    QList<Sql> who{inStaff(QStringLiteral("j.EmployeeID"), staff), hasStaffAssignment(staff, QStringLiteral("j"))};
    if (settings.incEmpGrp)
        who.append(userGroups(QStringLiteral("j"), q.employee));
    const Sql staffed = orOf(who);
    sql.add(QStringLiteral("(") + staffed.text, staffed.values);
    // With both numbers given the job needs an item for each, which may be two different items.
    // Items marked deleted do not count.
    for (const auto& [number, column] :
         {std::pair{q.assetNo, QStringLiteral("Assetno")}, std::pair{q.serialNo, QStringLiteral("SerialNum")}}) {
        if (!number.isEmpty())
            sql.add(QStringLiteral(" and exists (select 1 from SevItems e where e.ServCardID = j.ServCardID and "
                                   "e.%1 = ? and %2)")
                        .arg(column, notDeleted(QStringLiteral("e"))),
                    {number});
    }
    const QString jobDay = datePart(QStringLiteral("j.jobdate1"));
    const QString changeDay = datePart(QStringLiteral("j.date"));
    if (q.jobStatus == u"openjobs") {
        sql.add(QStringLiteral(" and j.datecomp is null"));
    } else if (q.jobStatus == u"completedjobs") {
        sql.add(QStringLiteral(" and j.datecomp is not null"));
    } else if (q.jobStatus == u"unacceptedjobs") {
        // "is not" also lets a null status through, which "<>" would drop, so a job without a
        // status still counts as unaccepted.
        sql.add(QStringLiteral(" and j.Accepted = 'false' and j.statuscode is not ? and j.datecomp is null"),
                {settings.rejectedStatus});
    } else if (q.jobStatus == u"rejectedjobs") {
        sql.add(QStringLiteral(" and j.Accepted = 'false' and j.datecomp is null and j.statuscode = ?"),
                {settings.rejectedStatus});
    } else {
        // Completed jobs stay in the list for the configured number of days.
        bool numbered = false;
        // A blank or non-numeric setting leaves numbered false, and completed jobs are then left
        // out by this branch.
        const int days = settings.noOfDaysInJobList.trimmed().toInt(&numbered);
        if (numbered) {
            // With today 2024-03-14 and 7 days, since is 2024-03-07: a completed job whose
            // jobdate1 or date falls on 2024-03-08 stays, one with both on 2024-03-07 goes. The
            // completion date is not what the days are counted from.
            const QString since = QDate::fromString(q.today, Qt::ISODate).addDays(-days).toString(Qt::ISODate);
            sql.add(QStringLiteral(" and (j.datecomp is null or %1 > ? or %2 > ?)").arg(jobDay, changeDay),
                    {since, since});
        } else {
            sql.add(QStringLiteral(" and j.datecomp is null"));
        }
    }
    sql.add(QStringLiteral(" and ifnull(j.quote, 'false') = 'false' and ifnull(j.Type, '') <> 'C'"));
    // The refresh leaves ass_date null when no assignment fits; the job date then stands in.
    const QString assignedOrJobDay = datePart(QStringLiteral("coalesce(j.ass_date, j.jobdate1)"));
    const Sql dated = dateFilter(q, assignedOrJobDay + QStringLiteral(" = ?"),
                                 QStringLiteral("(%1 = ? or %2 = ?)").arg(changeDay, jobDay),
                                 datePart(QStringLiteral("coalesce(j.date, j.jobdate1)")) + QStringLiteral(" < ?"),
                                 QStringLiteral("(%1 > ? or %2 > ?)").arg(changeDay, jobDay));
    sql.add(dated.text + u')', dated.values);

    // (B) jobs of the staff that have assignments.
    if (settings.openJobFAssignment) {
        // This branch stands beside (A), so the number, quote and type conditions given there do
        // not bind it. The assignment may be anyone's; it is the job's own employee who must be in
        // the staff set.
        sql.add(QStringLiteral(" or (exists (select 1 from Assignment a where a.ServCardID = j.ServCardID) and %1 and ")
                    .arg(notDeleted(QStringLiteral("j"))));
        const Sql own = inStaff(QStringLiteral("j.Employeeid"), staff);
        sql.add(own.text, own.values);
        if (q.jobStatus == u"openjobs")
            sql.add(QStringLiteral(" and j.datecomp = ''"));
        const Sql assignedDate =
            dateFilter(q, assignedOrJobDay + QStringLiteral(" = ?"),
                       datePart(QStringLiteral("j.ass_dates")) + QStringLiteral(" = ?"),
                       assignedOrJobDay + QStringLiteral(" < ?"), QStringLiteral("j.ass_date > ?"));
        sql.add(assignedDate.text + u')', assignedDate.values);
    }

    // (C) every job made on the device, whatever the filters.
    sql.add(QStringLiteral(" or j.ServCardID < 0) order by j.servcardid desc, j.rowid"));
    return m_runner.getData(sql.text, sql.values);
}

// The refresh has to run before the list is read, since the queries below use the dates it writes.
// Reading a list therefore also writes to the database, whatever the kind.
JobCentreRows JobCentre::GetPdaJobCenterData(const JobCentreQuery& query, const JobCentreSettings& settings) {
    refreshAssignmentDates(query);
    const QString kind = query.listKind.toLower();
    JobCentreRows rows;
    if (kind == u"assignments") {
        rows.jobs = assignments(query, settings);
    } else if (kind == u"tasks") {
        rows.jobs = tasks(query);
    } else if (kind == u"quotes") {
        rows.jobs = quotes(query);
    } else {
        // An unknown or empty kind lists jobs too. subRecords does not look at the asset and
        // serial numbers, so it is skipped when either is given; otherwise stages and variations
        // without that equipment would be in the result.
        if (query.assetNo.isEmpty() && query.serialNo.isEmpty()) {
            rows.variations = subRecords(true, query, settings);
            rows.stages = subRecords(false, query, settings);
        }
        rows.jobs = jobs(query, settings);
    }
    return rows;
}

} // namespace dbLayer
