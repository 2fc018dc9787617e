#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// An assignment of an employee to a job, stage or variation.
struct Assignment {
    qint64 seq = 0;
    JobKey key;
    qint64 stage = 0; // the stage and variation numbers of the open record
    qint64 varNo = 0;
    QString asgby;
    QString compby;
    QString completed; // the completion stamp, or ""
    QString duration;  // hours
    QString employeeId;
    QString jobDate; // yyyy-mm-ddTHH:MM:00
    QString note;
    QString reference;
    QString ackby;
    QString acknowledged;
    QString primary;
    QString statusCode;
    QString type;
};

} // namespace records
