/*
 * Reads the customer and job pages into one set of header values, then shapes those values into
 * column lists for saving and into job records. readHeader comes first, and every list and record
 * below is built from its result alone, without touching the widgets again. The columns chosen
 * depend on the tab, on whether both tabs take part, and on whether the record is a job or a stage
 * or variation. Changed e-mail and other codes get a last pass through keepChanges, so that a
 * shorter list still carries them.
 */
#include "jobrecord/headerfields.h"

#include "core/dates.h"
#include "editing/checks.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobpage.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/memo.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace jobrecord {

namespace {

using remote::FieldList;

// The comparison is exact and case-sensitive, so a column counts as present only under the same
// spelling.
bool hasColumn(const FieldList& f, QStringView column) {
    for (const auto& field : f.fields())
        if (field.first == column)
            return true;
    return false;
}

// The twelve customer and site columns, as every text lists them.
FieldList customerAndSite(const HeaderValues& v) {
    // The e-mail is not among these columns. A list built from here carries it only when the
    // caller adds it or keepChanges finds it changed.
    return {{QStringLiteral("Customerid"), v.customerId}, {QStringLiteral("company"), v.company},
            {QStringLiteral("contact"), v.contact},       {QStringLiteral("Siteid"), v.siteId},
            {QStringLiteral("phone"), v.phone},           {QStringLiteral("mobile"), v.mobile},
            {QStringLiteral("workphone"), v.workPhone},   {QStringLiteral("Billing"), v.billing},
            {QStringLiteral("Sitesub"), v.siteSub},       {QStringLiteral("SiteState"), v.siteState},
            {QStringLiteral("Sitepcode"), v.sitePCode},   {QStringLiteral("sitenote"), v.siteNote}};
}

// The eleven job columns of a new job, from JobName to priority.
FieldList newJobColumns(const HeaderValues& v, const QString& employee) {
    return {{QStringLiteral("JobName"), v.jobName},        {QStringLiteral("group"), v.group},
            {QStringLiteral("ordernumbe"), v.orderNumber}, {QStringLiteral("duration"), v.duration},
            {QStringLiteral("jobdate"), v.jobDate},        {QStringLiteral("statuscode"), v.status},
            {QStringLiteral("jobtype"), v.jobType},        {QStringLiteral("dept"), v.dept},
            {QStringLiteral("servicecod"), v.serviceCode}, {QStringLiteral("employeeid"), employee},
            {QStringLiteral("priority"), v.priority}};
}

// The changed fields a text would otherwise drop.
FieldList& keepChanges(FieldList& f, const HeaderValues& v) {
    // Each column is added only when it is both changed and absent, so a list that already names
    // it does not get it twice. An unchanged value stays out, which leaves the list silent about
    // it.
    if (v.emailChanged && !hasColumn(f, u"email"))
        f.add(QStringLiteral("email"), v.email);
    if (v.otherChanged && !hasColumn(f, u"other"))
        f.add(QStringLiteral("other"), v.other);
    if (v.other2Changed && !hasColumn(f, u"other2"))
        f.add(QStringLiteral("other2"), v.other2);
    // The result is the caller's own list, altered in place, so the call can end a return
    // statement or stand alone.
    return f;
}

QString flag(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Picks between two spellings of one column: the first is for a job, the second for a stage or
// variation. With stage true, "Statuscode" and "Status" give "Status".
QString name(bool stage, const char* job, const char* own) {
    return QString::fromLatin1(stage ? own : job);
}

} // namespace

// The placeholder text counts as no date, just like an empty or blank field.
bool noJobDate(const QString& display) {
    const QString text = display.trimmed();
    return text.isEmpty() || text == u"Select Date";
}

// A missing date is valid here; only text that was really entered has to parse.
bool jobDateValid(const QString& display) {
    return noJobDate(display) || core::validDisplayDate(display.trimmed());
}

// Gives an empty string when no date is set, so the time alone is never sent. The date's form is
// not checked here, so jobDateValid belongs before it. A time of 09:30 ends the result with
// T09:30:00.
QString jobDateTime(const QString& display, const QString& hhmm) {
    if (noJobDate(display))
        return {};
    return core::dateFormatYYMMDD(display.trimmed()) + u'T' + hhmm + QStringLiteral(":00");
}

// The pages must be fully built, because their forms and the date field are dereferenced without a
// test. The changed flags for the e-mail and the other codes are not set here; a caller that wants
// keepChanges to act on them sets them on the result.
HeaderValues readHeader(const CustomerPage& customer, const JobPage& job, const QString& user, bool quote) {
    HeaderValues v;
    const widgets::Form& c = *customer.customerCont;
    v.customerId = c.value(QStringLiteral("ipCustomer"));
    v.company = c.value(QStringLiteral("ipCompany"));
    v.phone = c.value(QStringLiteral("ipPhone"));
    const widgets::Form& s = *customer.siteContainer;
    v.siteId = s.value(QStringLiteral("ipSiteId"));
    // The contact is read from the site form, while company and phone come from the customer form.
    v.contact = s.value(QStringLiteral("ipContact2"));
    v.mobile = s.value(QStringLiteral("ipMobile"));
    v.workPhone = s.value(QStringLiteral("ipWPhone"));
    v.email = s.value(QStringLiteral("ipEmail"));
    const widgets::Form& a = *customer.textArea2;
    v.billing = a.value(QStringLiteral("billing"));
    v.siteSub = a.value(QStringLiteral("siteSub"));
    v.siteState = a.value(QStringLiteral("siteState"));
    v.sitePCode = a.value(QStringLiteral("sPCode"));
    v.siteNote = widgets::memoText(customer.textAreaNote2);
    const widgets::Form& d = *job.detail1;
    v.jobName = d.value(QStringLiteral("jobName"));
    v.group = d.value(QStringLiteral("emp_group"));
    v.orderNumber = d.value(QStringLiteral("ordernumbe"));
    v.duration = d.value(QStringLiteral("estDuration"));
    v.jobDate = jobDateTime(job.dateTxt->text(), widgets::comboTime(job.Time0, job.Time1));
    v.status = d.value(QStringLiteral("status"));
    v.jobType = d.value(QStringLiteral("jobType"));
    v.dept = d.value(QStringLiteral("department"));
    v.serviceCode = d.value(QStringLiteral("seviceCode"));
    v.employee = d.value(QStringLiteral("EmId"));
    v.priority = d.value(QStringLiteral("priority"));
    v.other = d.value(QStringLiteral("other1"));
    v.other2 = d.value(QStringLiteral("other2"));
    v.serviceRequest = widgets::memoText(job.serviceComm);
    v.notes = widgets::memoText(job.notes);
    v.user = user;
    v.quote = quote;
    return v;
}

// A duration follows the same entry rule as an amount.
bool durationValid(const QString& text) {
    return editing::amountEntryOk(text);
}

FieldList newJobFields(const HeaderValues& v, HeaderTab tab, bool bothTabs) {
    const QString quote = flag(v.quote);
    FieldList f;
    // With the customer tab alone the job columns are left out and the user stands as the
    // employee.
    if (tab == HeaderTab::Customer && !bothTabs) {
        f = customerAndSite(v);
        f.add(QStringLiteral("employeeid"), v.user).add(QStringLiteral("Quote"), quote);
        return keepChanges(f, v);
    }
    if (tab == HeaderTab::Customer) {
        // An employee left empty falls back to the user here. The job tab's list further down has
        // no such fallback and sends the field as it is.
        f = newJobColumns(v, v.employee.isEmpty() ? v.user : v.employee);
        f.append(customerAndSite(v));
        f.add(QStringLiteral("servreques"), v.serviceRequest)
            .add(QStringLiteral("jobnote"), v.notes)
            .add(QStringLiteral("Quote"), quote);
        return keepChanges(f, v);
    }
    f = newJobColumns(v, v.employee);
    if (bothTabs)
        f.append(customerAndSite(v)).add(QStringLiteral("chkpilot"), QStringLiteral("true"));
    // Both other codes are always in this list, so the closing keepChanges can add only the
    // e-mail.
    f.add(QStringLiteral("servreques"), v.serviceRequest)
        .add(QStringLiteral("jobnote"), v.notes)
        .add(QStringLiteral("Quote"), quote)
        .add(QStringLiteral("other"), v.other)
        .add(QStringLiteral("other2"), v.other2);
    return keepChanges(f, v);
}

// The e-mail is written whether changed or not, so keepChanges can add only the other codes.
FieldList customerFields(const HeaderValues& v) {
    FieldList f = customerAndSite(v);
    f.add(QStringLiteral("employeeid"), v.user).add(QStringLiteral("email"), v.email);
    return keepChanges(f, v);
}

// Splits one save in two: header holds the columns of the record itself, jobLevel those of the job
// it belongs to. A stage saved from the job tab alone leaves jobLevel empty, and then even a
// changed e-mail is not added.
remote::JobHeaderFields existingRecordFields(const HeaderValues& v, HeaderTab tab, bool bothTabs, bool stage) {
    remote::JobHeaderFields parts;
    FieldList& job = parts.jobLevel;
    FieldList& header = parts.header;
    header.add(QStringLiteral("ordernumbe"), v.orderNumber)
        .add(QStringLiteral("group"), v.group)
        .add(QStringLiteral("duration"), v.duration)
        .add(QStringLiteral("jobdate"), v.jobDate)
        .add(name(stage, "Statuscode", "Status"), v.status);
    // The job name goes in exactly once, and the tab decides only whether it stands before the job
    // type or after the priority.
    const bool customerTab = tab == HeaderTab::Customer;
    if (customerTab)
        header.add(name(stage, "JobName", "Descrip"), v.jobName);
    header.add(QStringLiteral("jobtype"), v.jobType)
        .add(QStringLiteral("dept"), v.dept)
        .add(QStringLiteral("servicecod"), v.serviceCode)
        .add(QStringLiteral("employeeid"), v.employee)
        .add(QStringLiteral("priority"), v.priority);
    if (!customerTab)
        header.add(name(stage, "JobName", "Descrip"), v.jobName);
    // The notes of a stage or variation are its own; a job's stay in the part where they always stood.
    if (stage || (!customerTab && !bothTabs))
        header.add(name(stage, "jobnote", "notes"), v.notes);

    // The service request and the other codes are the job's alone: a stage's form does not show them,
    // so its save never writes them over the job's.
    if (stage) {
        if (customerTab || bothTabs)
            job = customerAndSite(v);
    } else if (customerTab) {
        job = customerAndSite(v);
        job.add(QStringLiteral("servreques"), v.serviceRequest).add(QStringLiteral("jobnote"), v.notes);
    } else if (!bothTabs) {
        // The notes are missing here because this case has already put them in the header part.
        // The other two job cases put them in this part instead, so a job's notes are written
        // once.
        job.add(QStringLiteral("servreques"), v.serviceRequest)
            .add(QStringLiteral("other"), v.other)
            .add(QStringLiteral("other2"), v.other2);
    } else {
        job.add(QStringLiteral("servreques"), v.serviceRequest).add(QStringLiteral("jobnote"), v.notes);
        job.append(customerAndSite(v));
        job.add(QStringLiteral("other"), v.other).add(QStringLiteral("other2"), v.other2);
    }
    // The job's own changed fields go to the job; a stage's form shows none of them but the e-mail.
    if (!job.isEmpty() || !stage)
        keepChanges(job, v);
    return parts;
}

// The values are matched by position, so their order must follow the members of the record.
records::JobCustomer jobCustomer(const HeaderValues& v) {
    return {v.company, v.customerId, v.phone};
}

records::JobSite jobSite(const HeaderValues& v) {
    return {v.billing,   v.contact,   v.mobile,  v.siteId,    v.siteNote,
            v.siteState, v.sitePCode, v.siteSub, v.workPhone, v.email};
}

// Only a stage or variation without an employee takes the user instead; a plain job keeps the
// empty field.
records::JobLogging jobLogging(const HeaderValues& v, bool stageOrVariation) {
    records::JobLogging l;
    l.dept = v.dept;
    l.duration = v.duration;
    l.employeeId = stageOrVariation && v.employee.isEmpty() ? v.user : v.employee;
    l.jobDate = v.jobDate;
    l.jobName = v.jobName;
    l.jobType = v.jobType;
    l.orderNumber = v.orderNumber;
    l.priority = v.priority;
    l.serviceCode = v.serviceCode;
    l.serviceRequested = v.serviceRequest;
    l.statusCode = v.status;
    l.other = v.other;
    l.other2 = v.other2;
    l.jobNote = v.notes;
    l.employeeGroup = v.group;
    return l;
}

} // namespace jobrecord
