#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// A part line of a job, stage or variation: actual, quoted, requisition or purchase order.
struct PartLine {
    qint64 seq = 0;
    JobKey key;
    qint64 stage = 0;
    qint64 varNo = 0;
    QString cost;
    QString description;
    QString discount;
    QString note;
    QString origPrice; // the list price
    QString price;     // the unit price charged
    QString productId;
    QString qty;
    QString quote; // "true" for a quoted line
    QString taxCode;
    QString taxRate;
    QString supplier;
    QString orderRef;
    QString total;
    QString account;
    QString request; // ".t." requisition, ".f." quote, else ""
    QString orseq;   // "" on a purchase-order line, else "0"; kept as the line was made
    QString esiseq;
    QString refno;
    QString siteId; // the job's site; kept as the line was made
};

} // namespace records
