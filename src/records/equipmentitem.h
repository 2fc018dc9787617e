#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// An equipment item serviced on a job.
struct EquipmentItem {
    qint64 seq = 0;
    JobId job;
    QString assetNo;
    QString installed; // dd-mm-yyyy
    QString comments;
    QString counter1;
    QString counter2;
    QString counter3;
    QString counter4;
    QString counter5;
    QString description;
    QString manufacturer;
    QString model;
    QString productId;
    QString qty;
    QString serialNum;
    QString serviceRequested;
    QString jobType;
    QString location;
    QString master;
    QString revision;
    QString serviceCode;
    QString valid2Date; // yyyy-mm-dd
    QString version;
    QString workedOn; // "true" or "false"
    QString fault;
    QString action; // the repair code
};

} // namespace records
