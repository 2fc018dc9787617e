/*
 * Turns the text an assignment form holds into what a save sends or stores, and stored assignments
 * into the rows and cells the lists show. Each save starts from a Values: four field lists serve
 * the online saves, and two builders make the local record through common. All six write the start
 * time through start, so it has one format everywhere. None of them checks the dates or the
 * duration, so the caller makes those checks first. Nothing is remembered between calls but the
 * constant column names in tabRows.
 */
#include "jobrecord/assignmentfields.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "editing/checks.h"

#include <cmath>

namespace jobrecord::assignment {

// A text with no whole part, such as ".50", gives 0 hours, and so does a part that is not a
// number, since toInt answers 0 on failure.
int durationHours(const QString& duration) {
    return duration.section(u'.', 0, 0).trimmed().toInt();
}

int durationMinutes(const QString& duration) {
    const qsizetype point = duration.indexOf(u'.');
    if (point < 0)
        return 0;
    // At most two digits count: "1.255" is read as 25 hundredths.
    QString digits = duration.mid(point + 1, 2);
    // A single digit is tenths, so "1.5" becomes 50 hundredths and gives 30 minutes, not 3.
    if (digits.size() == 1)
        digits += u'0';
    // "0.33" is 19.8 minutes and rounds to 20. The largest value, 99 hundredths, is 59.4 and
    // rounds to 59, so the result stays below 60 and never has to carry into the hours.
    return static_cast<int>(std::lround(digits.toInt() * 60.0 / 100.0));
}

std::pair<int, int> finishTime(int startHour, int startMinute, const QString& duration) {
    // Everything is added in minutes so that the carry into the hour comes by itself: 22:30 with
    // "2.75" is 1350 + 120 + 45 = 1515 minutes, which is hour 25 and minute 15, returned as 1:15.
    // The change of day is not reported to the caller.
    const int total = startHour * 60 + startMinute + durationHours(duration) * 60 + durationMinutes(duration);
    return {(total / 60) % 24, total % 60};
}

QString stampOf(const QDateTime& m) {
    const QDate d = m.date();
    const QTime t = m.time();
    // The numbers are not padded with zeros, so stamps differ in length and their order as text is
    // not their order in time.
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

// The hour and minute labels go in exactly as the combos show them. With "08" and "30", 5 March
// 2024 gives 2024-03-05T08:30:00, or 05-03-2024T08:30:00 when dayFirst is set.
QString dateTime(const QString& displayDate, const QString& hour, const QString& minute, bool dayFirst) {
    // An empty date (or the field's placeholder) gives no day; the time chosen follows all the same.
    const QString date = editing::dateEntry(displayDate) == editing::DateEntry::Empty ? QString()
                         : dayFirst ? core::dateFormatDDMMYY(displayDate)
                                    : core::dateFormatYYMMDD(displayDate);
    return date + u'T' + hour + u':' + minute + QStringLiteral(":00");
}

bool passes(const QString& displayDate) {
    // An empty field and a day that does not exist both fail here; a caller that must tell them
    // apart asks editing::dateEntry itself.
    return editing::dateEntry(displayDate) == editing::DateEntry::Valid;
}

QString completionValue(const Values& v, bool dayFirst) {
    // Without this check an empty date would still yield "T" and the time, and an assignment that
    // is not completed would be saved with a completion value.
    if (!passes(v.completionDate))
        return {};
    return dateTime(v.completionDate, v.completionHour, v.completionMinute, dayFirst);
}

bool allAssignmentDatesPass(const Values& v) {
    // Beyond each date being acceptable by itself, the pair must fit one of three cases: the
    // assignment's date is valid, or there is no completion date, or the assignment's date is
    // blank and the completion date is valid.
    return editing::datesPass({v.date, v.completionDate}) &&
           (passes(v.date) || v.completionDate.isEmpty() || (v.date.isEmpty() && passes(v.completionDate)));
}

bool jobTabDatePasses(const Values& v) {
    return editing::datesPass({v.date});
}

bool durationPasses(const Values& v) {
    return editing::amountEntryOk(v.duration);
}

namespace {

// The start is written year first in every save. With an empty date it is still "T" and the time,
// not an empty value.
QString start(const Values& v) {
    return dateTime(v.date, v.startHour, v.startMinute);
}

} // namespace

// A new assignment carries the stage and variation twice: their keys in stageseq and varseq, their
// numbers in stage and varno. The completion is written year first.
remote::FieldList newAllAssignment(const Values& v) {
    return {{QStringLiteral("Duration"), v.duration},
            {QStringLiteral("jobdate"), start(v)},
            {QStringLiteral("reference"), v.reference},
            {QStringLiteral("employeeid"), v.employee},
            {QStringLiteral("stageseq"), v.stageKey},
            {QStringLiteral("varseq"), v.varKey},
            {QStringLiteral("statuscode"), v.status},
            {QStringLiteral("acknowledg"), v.acknowledged},
            {QStringLiteral("completed"), completionValue(v, false)},
            {QStringLiteral("servcardid"), v.jobNum},
            {QStringLiteral("type"), v.type},
            {QStringLiteral("note"), v.note},
            {QStringLiteral("stage"), v.stageNum},
            {QStringLiteral("varno"), v.varNum}};
}

// This differs from the list for a new assignment in two ways: the completion is written day
// first, and the stage and variation numbers are left out, so only their keys go with the change.
// Keep both differences when a field is added to the two lists.
remote::FieldList changedAllAssignment(const Values& v) {
    return {{QStringLiteral("Duration"), v.duration},
            {QStringLiteral("jobdate"), start(v)},
            {QStringLiteral("reference"), v.reference},
            {QStringLiteral("employeeid"), v.employee},
            {QStringLiteral("stageseq"), v.stageKey},
            {QStringLiteral("varseq"), v.varKey},
            {QStringLiteral("statuscode"), v.status},
            {QStringLiteral("servcardid"), v.jobNum},
            {QStringLiteral("acknowledg"), v.acknowledged},
            {QStringLiteral("completed"), completionValue(v, true)},
            {QStringLiteral("type"), v.type},
            {QStringLiteral("note"), v.note}};
}

// The stage and variation come from the open record and not from the form, whose stageKey, varKey
// and numbers stay empty on the job's tab. The completion is the stamp already held by the form,
// so it is sent as it is and does not pass through completionValue.
remote::FieldList jobTabAssignment(const Values& v, const Open& open) {
    return {{QStringLiteral("Duration"), v.duration},
            {QStringLiteral("jobdate"), start(v)},
            {QStringLiteral("reference"), v.reference},
            {QStringLiteral("employeeid"), v.employee},
            {QStringLiteral("statuscode"), v.status},
            {QStringLiteral("acknowledg"), v.acknowledged},
            {QStringLiteral("completed"), v.completed},
            {QStringLiteral("stageseq"), QString::number(open.key.stage.value)},
            {QStringLiteral("varseq"), QString::number(open.key.variation.value)},
            {QStringLiteral("Stage"), QString::number(open.stage)},
            {QStringLiteral("Varno"), QString::number(open.var)},
            {QStringLiteral("type"), v.type},
            {QStringLiteral("note"), v.note}};
}

// No stage or variation is sent, so this list says nothing about moving the assignment to another
// part of the job.
remote::FieldList changedJobTabAssignment(const Values& v) {
    return {{QStringLiteral("Duration"), v.duration},
            {QStringLiteral("jobdate"), start(v)},
            {QStringLiteral("reference"), v.reference},
            {QStringLiteral("employeeid"), v.employee},
            {QStringLiteral("statuscode"), v.status},
            {QStringLiteral("acknowledg"), v.acknowledged},
            {QStringLiteral("completed"), v.completed},
            {QStringLiteral("type"), v.type},
            {QStringLiteral("note"), v.note}};
}

namespace {

// Fills what both local builders share. The completion, the key and the stage and variation
// numbers are left to the caller, because the two forms get them from different places.
records::Assignment common(const Values& v, qint64 seq, bool isNew, const QString& user) {
    records::Assignment a;
    a.seq = seq;
    // Only a new row has its empty duration replaced by "0"; a change keeps the empty text, so
    // clearing the field is stored as typed.
    a.duration = isNew && v.duration.isEmpty() ? QStringLiteral("0") : v.duration;
    a.employeeId = v.employee;
    a.jobDate = start(v);
    a.note = v.note;
    a.reference = v.reference;
    a.acknowledged = v.acknowledged;
    a.statusCode = v.status;
    a.type = v.type;
    a.asgby = user;
    // Who acknowledged it is left unwritten, as the online Save leaves it.
    a.primary = QStringLiteral("primary");
    return a;
}

} // namespace

// The row is tied to the open record by its whole key, with the stage and variation numbers beside
// it; the job choice in v is not looked at.
records::Assignment localJobTabAssignment(const Values& v, qint64 seq, const Open& open, bool isNew,
                                          const QString& user) {
    records::Assignment a = common(v, seq, isNew, user);
    a.completed = v.completed;
    a.key = open.key;
    a.stage = open.stage;
    a.varNo = open.var;
    return a;
}

records::Assignment localAllAssignment(const Values& v, qint64 seq, bool isNew, const QString& user) {
    records::Assignment a = common(v, seq, isNew, user);
    // The completion is year first here for new and changed rows alike, unlike the online change,
    // which writes it day first.
    a.completed = completionValue(v, false);
    // The job choice "0" leaves the assignment on no job, stage or variation.
    a.key.job.value = v.jobNum.toLongLong();
    const bool onJob = a.key.job.value != 0;
    // An empty or unreadable number turns into 0, so no job chosen is treated like job "0". In
    // both cases a stage key such as "7" left in v is dropped, and no row can point to a stage
    // without a job.
    a.key.stage.value = onJob ? v.stageKey.toLongLong() : 0;
    a.key.variation.value = onJob ? v.varKey.toLongLong() : 0;
    a.stage = onJob ? v.stageNum.toLongLong() : 0;
    a.varNo = onJob ? v.varNum.toLongLong() : 0;
    return a;
}

namespace {

// Builds one text from the chosen columns of a row. The layout decides which lines appear and in
// what order; names only translates a layout name into the row's column, so the order of its pairs
// has no effect. A layout name that is not in names adds no line.
QString cell(const core::Row& row, const core::Layout& compact,
             std::initializer_list<std::pair<const char16_t*, const char16_t*>> names) {
    QString text;
    for (const core::LayoutEntry& entry : compact) {
        if (!entry.shownInCompact())
            continue;
        const QString name = entry.name();
        for (const auto& [n, f] : names)
            if (name == n) {
                // Each value ends with a line break, the last one too, and an empty value still
                // takes its line, so the lines of different rows stay level.
                text += row.value(f) + u'\n';
                break;
            }
    }
    return text;
}

} // namespace

core::Rows tabRows(const core::Rows& answer) {
    // The column names are built once and shared by the rows of every call. Values are appended by
    // position, so the order here must stay that of the appendValue calls below.
    static const auto columns = std::make_shared<const QStringList>(QStringList{
        QStringLiteral("Seq"), QStringLiteral("ServcardID"), QStringLiteral("EmployeeID"), QStringLiteral("JobDate"),
        QStringLiteral("Duration"), QStringLiteral("Completed"), QStringLiteral("Stage"), QStringLiteral("VarNo"),
        QStringLiteral("Company"), QStringLiteral("Contact"), QStringLiteral("Site_Suburb"), QStringLiteral("Job_Type"),
        QStringLiteral("Mobile"), QStringLiteral("Phone"), QStringLiteral("Work_Phone")});
    core::Rows rows;
    for (const core::Row& a : answer) {
        core::Row r(columns);
        const QString jobDate = a.value(u"jobdate");
        const QString duration = a.value(u"duration");
        const QString completed = a.value(u"completed");
        r.appendValue(a.value(u"seq"));
        r.appendValue(a.value(u"servcardid"));
        r.appendValue(a.value(u"employeeid"));
        // The grid shows the date and time, the hours and the completion as the technician reads them.
        r.appendValue(jobDate.isEmpty() ? QString() : core::jobDateFormat(jobDate));
        r.appendValue(core::converterPoint(duration));
        r.appendValue(completed.isEmpty() ? QString() : core::dateFormat(completed));
        r.appendValue(a.value(u"stage"));
        r.appendValue(a.value(u"varno"));
        // These are the seven columns from Company to Work_Phone, which complete the fifteen names
        // above.
        for (int i = 0; i < 7; ++i)
            r.appendValue(QString());
        rows.append(r);
    }
    return rows;
}

// Captions are taken by position: 0 is the employee, 1 the date and 3 the job, the same places
// they have in the form's captionLabels. QStringList::value gives an empty text for a position
// past the end, so a short list does no harm here.
QList<editing::ListRecordTab::Field> tabFields(const QStringList& captions) {
    return {{QStringLiteral("Job no"), QStringLiteral("ServcardID"), captions.value(3)},
            {QStringLiteral("Employee"), QStringLiteral("EmployeeID"), captions.value(0)},
            {QStringLiteral("Date"), QStringLiteral("JobDate"), captions.value(1)},
            {QStringLiteral("Duration"), QStringLiteral("Duration"), QStringLiteral("Duration")},
            {QStringLiteral("Completed"), QStringLiteral("Completed"), QStringLiteral("Completed")},
            {QStringLiteral("Company"), QStringLiteral("Company"), QStringLiteral("Company")},
            {QStringLiteral("Contact"), QStringLiteral("Contact"), QStringLiteral("Contact")},
            {QStringLiteral("Site Suburb"), QStringLiteral("Site_Suburb"), QStringLiteral("Site_Suburb")},
            {QStringLiteral("Job Type"), QStringLiteral("Job_Type"), QStringLiteral("Job_Type")},
            {QStringLiteral("Mobile"), QStringLiteral("Mobile"), QStringLiteral("Mobile")},
            {QStringLiteral("Phone"), QStringLiteral("Phone"), QStringLiteral("Phone")},
            {QStringLiteral("Work Phone"), QStringLiteral("Work_Phone"), QStringLiteral("Work_Phone")}};
}

// Stage and Var No can be chosen in the compact list although tabFields does not offer them;
// tabRows fills both columns.
QList<editing::ListRecordTab::Field> tabCompactFields() {
    return {{QStringLiteral("Job no"), QStringLiteral("ServcardID"), {}},
            {QStringLiteral("Employee"), QStringLiteral("EmployeeID"), {}},
            {QStringLiteral("Date"), QStringLiteral("JobDate"), {}},
            {QStringLiteral("Duration"), QStringLiteral("Duration"), {}},
            {QStringLiteral("Completed"), QStringLiteral("Completed"), {}},
            {QStringLiteral("Stage"), QStringLiteral("Stage"), {}},
            {QStringLiteral("Var No"), QStringLiteral("VarNo"), {}}};
}

// The layout's names differ from the row's columns in places: "Job no" reads JobNo, "Date" reads
// JobDate and "Var No" reads Varno.
QString listCompactCell(const core::Row& row, const core::Layout& compact) {
    return cell(row, compact,
                {{u"Job no", u"JobNo"},
                 {u"Employee", u"Employee"},
                 {u"Duration", u"Duration"},
                 {u"Completed", u"Completed"},
                 {u"Stage", u"Stage"},
                 {u"Date", u"JobDate"},
                 {u"Var No", u"Varno"}});
}

// Names the columns that AssignmentForm::load reads, so a field added to the form's loading has to
// be added here as well.
QString recordStatement(qint64 seq) {
    return QStringLiteral("select Seq, type, ServCardID, reference, statuscode, EmployeeID, acknowledg, JobDate, "
                          "Duration, Completed, stageseq, varseq, Stage, VarNo, note from Assignment where Seq = %1")
        .arg(seq);
}

// All three parts of the key must match, so the assignments of another stage or variation of the
// same job are left out. The values are put in as numbers and need no quoting.
QString tabStatement(const records::JobKey& key) {
    return QStringLiteral("select * from Assignment where ServCardID = %1 and StageSeq = %2 and VarSeq = %3")
        .arg(key.job.value)
        .arg(key.stage.value)
        .arg(key.variation.value);
}

} // namespace jobrecord::assignment
