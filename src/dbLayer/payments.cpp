/*
 * Stores payments taken on the device and reads the amounts that a job's invoice and its paid
 * figure are made of. Inserts go through the runner's write(), so a failure comes back as a
 * status; the reads call the runner directly. Money paid has two separate sources, the Payment
 * rows and the job row's own paidamt, and nothing here adds them together.
 */
#include "dbLayer/payments.h"

#include "dbLayer/runner.h"

namespace dbLayer {

db::Status Payments::PaymentInsert(const records::Payment& p) {
    // An empty amount is stored as "0", so the column holds a number for the sum in
    // getPaymentPaid.
    const QString amount = p.amount.isEmpty() ? QStringLiteral("0") : p.amount;
    return m_runner.write([&] {
        m_runner.insert(QStringLiteral("Payment"), {{QStringLiteral("customerid"), p.customerId},
                                                    {QStringLiteral("refno"), p.refno},
                                                    {QStringLiteral("amount"), amount},
                                                    {QStringLiteral("txndate"), p.txnDate},
                                                    {QStringLiteral("details"), p.details},
                                                    {QStringLiteral("accname"), p.accName},
                                                    {QStringLiteral("authorisno"), p.authorisNo},
                                                    {QStringLiteral("expirydate"), p.expiryDate},
                                                    {QStringLiteral("bsb"), p.bsb},
                                                    {QStringLiteral("bank"), p.bank},
                                                    {QStringLiteral("branch"), p.branch},
                                                    {QStringLiteral("paytype"), p.payType},
                                                    {QStringLiteral("servcardid"), p.job.value},
                                                    {QStringLiteral("loggedby"), p.loggedBy},
                                                    {QStringLiteral("datepaid"), p.datePaid}});
    });
}

// SQLite's total() gives 0.0 over no rows, where sum() would give NULL.
double Payments::getPaymentPaid(records::JobId job) {
    return m_runner
        .getData1(QStringLiteral("select total(amount) as paid from Payment where servcardid = ?"), {job.value})
        .toDouble();
}

// The "is null" tests are needed because NULL <> 'delete' is NULL in SQL, which would drop
// unmarked lines. Quote is compared in lower case, so "True" also counts as quoted.
core::Rows Payments::invoicePartLines(records::JobId job) {
    return m_runner.getData(QStringLiteral("select total, taxrate from SevDetl where servcardid = ? and "
                                           "(userAction is null or userAction <> 'delete') and "
                                           "(Quote is null or lower(Quote) <> 'true')"),
                            {job.value});
}

// Time rows are filtered on the delete mark alone.
core::Rows Payments::invoiceTimeLines(records::JobId job) {
    return m_runner.getData(QStringLiteral("select total, taxrate, bill from Time where servcardid = ? and "
                                           "(userAction is null or userAction <> 'delete')"),
                            {job.value});
}

double Payments::jobPaid(records::JobId job) {
    return m_runner
        .getData1(QStringLiteral("select paidamt as PaidAmount from servcard where servcardid = ?"), {job.value})
        .toDouble();
}

} // namespace dbLayer
