#pragma once

#include <QString>

namespace records {

// What the Customer tab saves of a job.
struct JobCustomer {
    QString company;
    QString customerId;
    QString phone;
};

// What the Customer tab saves of a job's site.
struct JobSite {
    QString billing;
    QString contact;
    QString mobile;
    QString siteId;
    QString siteNote;
    QString siteState;
    QString sitePCode;
    QString siteSub;
    QString workPhone;
    QString email;
};

// What the Job tab saves of a job, a stage or a variation. A stage or variation stores its job name
// as its description and its job notes as its notes; other1, other2, the service request and the
// employee group belong to a job only.
struct JobLogging {
    QString dept;
    QString duration;
    QString employeeId;
    QString jobDate; // yyyy-mm-ddTHH:MM:00, or ""
    QString jobName;
    QString jobType;
    QString orderNumber;
    QString priority;
    QString serviceCode;
    QString serviceRequested;
    QString statusCode;
    QString other;
    QString other2;
    QString jobNote;
    QString employeeGroup;
};

// What the Work Performed tab saves.
struct JobWork {
    QString commenced; // "true" or "false"
    QString commTime;  // yyyy-mm-ddTHH:MM:00, or ""; a job's own only
    QString workPerformed;
};

// What the invoice panel saves of a job.
struct JobInvoice {
    QString delivery;
    QString quotedLabour;
    QString quotedParts;
    QString serviceFee;
    QString taxAmount;
    QString minCharge; // "true" or "false"
};

} // namespace records
