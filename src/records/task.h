#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// A task of the all-tasks list, on a job, stage or variation.
struct Task {
    qint64 seq = 0;
    JobKey key;
    QString completed; // yyyy-mm-ddTHH:MM:00, or ""
    QString subject;
    QString due; // yyyy-mm-ddTHH:MM:00
    QString comments;
    QString employeeId;
    QString priority;
};

} // namespace records
