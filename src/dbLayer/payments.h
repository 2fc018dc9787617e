#pragma once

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

private:
    Runner& m_runner;
};

} // namespace dbLayer
