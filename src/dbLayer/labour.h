#pragma once

#include "dbLayer/labourrules.h"
#include "records/jobkey.h"

#include <QString>

namespace dbLayer {

class Runner;

// Hours, labour rates, billable hours and labour totals of time entries, worked out on the device
// with the server's rules over the downloaded code table, customer rates and the job's entries.
// Reads throw db::Error.
class Labour {
public:
    explicit Labour(Runner& runner) : m_runner(runner) {}

    static QString GetHours(const QString& start, const QString& finish) { return labour::GetHours(start, finish); }

    // The hourly rate of a labour type on a job: 0 when the job's priority does not charge labour
    // (a priority without a code row charges); else the first customer's own rate for the type,
    // then the second's, then the type's standard rate. Callers pass the bill-to customer first.
    double GetLabourRate(const QString& type, const QString& priority, const QString& firstCustomer,
                         const QString& secondCustomer);

    // The billable hours of an entry (seq 0 for one not yet saved) of the job: total, rate and hours
    // are the entry's labour total, hourly rate and worked hours. systemRounding: the login
    // configuration's SystemRounding, "" when it has none.
    double GetBillHours(const QString& start, const QString& finish, const QString& type, double total, double rate,
                        double hours, records::JobId job, qint64 seq, const QString& systemRounding);

    double GetTotal(const QString& type, double billHours, double rate);

    // The labour type's billing rules; all off for a type without a code row.
    labour::LabourCode labourCode(const QString& type);

private:
    Runner& m_runner;
};

} // namespace dbLayer
