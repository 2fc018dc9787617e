#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/payment.h"

namespace dbLayer {

class Runner;

// Payments taken on the device; all are uploaded and every download empties the table.
class Payments {
public:
    explicit Payments(Runner& runner) : m_runner(runner) {}

    db::Status PaymentInsert(const records::Payment& payment);
    // The sum of the job's payments taken on the device; 0 when none. Throws db::Error.
    double getPaymentPaid(records::JobId job);

    // What the job's invoice adds up on the device, leaving out lines marked "delete" and quoted part
    // lines: columns total and taxrate, and bill for the time rows. Throw db::Error.
    core::Rows invoicePartLines(records::JobId job);
    core::Rows invoiceTimeLines(records::JobId job);
    // The amount the job row says was paid; 0 when none.
    double jobPaid(records::JobId job);

private:
    Runner& m_runner;
};

} // namespace dbLayer
