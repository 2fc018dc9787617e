#pragma once

#include "records/jobheader.h"
#include "remote/fields.h"
#include "remote/saves.h"

#include <QString>

namespace jobrecord {

class CustomerPage;
class JobPage;

// The Customer and Job tabs as the user left them: what a header save writes.
struct HeaderValues {
    // Customer panel.
    QString customerId, company, phone;
    // Site panel.
    QString siteId, contact, mobile, workPhone, email, billing, siteSub, siteState, sitePCode, siteNote;
    // Job tab; codes by their value.
    QString jobName, group, orderNumber, duration, jobDate, status, jobType, dept, serviceCode, employee, priority;
    QString serviceRequest, notes, other, other2;
    QString user; // the logged-in employee
    bool quote = false;
    // Fields the user changed since the record was shown: a text that does not list them carries them
    // at its end, so that a change is never dropped by the tab it was not made on.
    bool emailChanged = false, otherChanged = false, other2Changed = false;
};

// The job date as the date field shows it, "" and the placeholder counting as no date.
bool noJobDate(const QString& display);
// Empty, or a date that exists.
bool jobDateValid(const QString& display);
// "yyyy-mm-ddTHH:MM:00" from the date field and the hour and minute choices; "" without a date.
QString jobDateTime(const QString& display, const QString& hhmm);

HeaderValues readHeader(const CustomerPage& customer, const JobPage& job, const QString& user, bool quote);
// Empty, ".00" or a number: the estimated duration may be written.
bool durationValid(const QString& text);

// Which tab is saved, and whether the other tab's changes go with it.
enum class HeaderTab { Customer, Job };

// The online texts of a new job or quote: the Customer tab alone, or with the Job tab (bothTabs); the
// Job tab alone, or with the customer and site.
remote::FieldList newJobFields(const HeaderValues& v, HeaderTab tab, bool bothTabs);
// The online text of an existing record's Customer tab alone.
remote::FieldList customerFields(const HeaderValues& v);
// The two parts of an existing record's save that goes through the job, stage and variation save.
// With a stage or variation open the notes belong to its header, and the job's part keeps only what
// the stage's form shows of its job: the customer, the site and the other codes.
remote::JobHeaderFields existingRecordFields(const HeaderValues& v, HeaderTab tab, bool bothTabs,
                                             bool stageOrVariation);

// The offline rows of the same values.
records::JobCustomer jobCustomer(const HeaderValues& v);
records::JobSite jobSite(const HeaderValues& v);
// A stage or variation without an employee is the user's.
records::JobLogging jobLogging(const HeaderValues& v, bool stageOrVariation);

} // namespace jobrecord
