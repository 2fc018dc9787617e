#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// A time entry (labour) of a job, stage or variation.
struct TimeEntry {
    qint64 seq = 0;
    JobKey key;
    qint64 stage = 0;
    qint64 varNo = 0;
    QString bill; // billable hours
    QString cost;
    QString customerId;
    QString date; // dd-mm-yyyy
    QString employeeId;
    QString start; // HH:MM
    QString finish;
    QString hours;
    QString rate;
    QString taxCode;
    QString taxRate;
    QString comment;
    QString total;
    QString type;    // labour type
    QString account; // cost centre; "null" from an unselected list is stored empty
    QString esiseq;  // the equipment item the entry is for, or ""
    // Where the entry was started and finished; stored when the entry is made, never changed.
    QString latStart = QStringLiteral("0");
    QString longStart = QStringLiteral("0");
    QString latEnd = QStringLiteral("0");
    QString longEnd = QStringLiteral("0");
};

} // namespace records
