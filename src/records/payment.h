#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// A payment taken on the device.
struct Payment {
    JobId job;
    QString customerId;
    QString refno;
    QString amount;
    QString txnDate;
    QString details;
    QString accName;
    QString authorisNo;
    QString expiryDate;
    QString bsb;
    QString bank;
    QString branch;
    QString payType;
    QString loggedBy;
    QString datePaid; // dd-mm-yyyy
};

} // namespace records
