/*
 * Turns a job row and its parts and labour lines into the ten figures of an invoice.
 * JobFigures::fromJobRow() reads the starting figures, invoiceLines() reads the lines, and
 * calculate() combines them with the paid amount. Online the tax and the total rest on the
 * server's figures; offline both are worked out here.
 */
#include "completion/invoice.h"

#include "core/amounts.h"
#include "state/loginconfig.h"

#include <cmath>

namespace completion {

namespace {

double number(const core::Row& row, QStringView column) {
    return row.value(column).trimmed().toDouble();
}

// Sums are kept free of binary noise, so that 110.10 less 100 is 10.10 and not 10.09.
double clean(double value) {
    return core::numberText(value).toDouble();
}

} // namespace

JobFigures JobFigures::fromJobRow(const core::Row& job, bool online, double billedHours) {
    JobFigures f;
    f.online = online;
    f.customerId = job.value(u"customerid");
    f.payType = job.value(u"paytype");
    f.quotedParts = number(job, u"qparts");
    f.quotedLabour = number(job, u"qlabour");
    f.delivery = number(job, u"delivery");
    f.serviceFee = number(job, u"servicefee");
    f.rounding = state::on(job.value(u"checkround"));
    f.roundingAmount = f.rounding ? number(job, u"rounding") : 0;
    if (online) {
        f.labourHours = number(job, u"lbhours");
        f.baseTax = number(job, u"taxamt");
        f.serverTotal = number(job, u"sctotal");
    } else {
        f.taxRate = number(job, u"taxrate");
        f.labourHours = billedHours;
        // With a service fee of 50, delivery of 10 and a rate of 10, the base tax is 6. Parts and
        // labour add theirs in calculate().
        f.baseTax = clean((f.serviceFee + f.delivery) * f.taxRate / 100);
    }
    return f;
}

QStringList Invoice::texts() const {
    QStringList out;
    for (double v : values)
        out.append(core::amountText(v));
    return out;
}

QList<InvoiceLine> invoiceLines(const core::Rows& rows) {
    QList<InvoiceLine> lines;
    for (const core::Row& row : rows)
        lines.append({number(row, u"total"), number(row, u"taxrate")});
    return lines;
}

Invoice calculate(const JobFigures& job, const QList<InvoiceLine>& parts, const QList<InvoiceLine>& labour,
                  double paid) {
    double tax = job.baseTax;
    // Besides returning the sum, this adds to tax when offline, so parts and labour must both have
    // been totalled before the tax is stored. A quoted 200 at rate 10 adds 20 and the lines are
    // ignored.
    const auto total = [&](double quoted, const QList<InvoiceLine>& lines) {
        if (quoted != 0) {
            if (!job.online)
                tax += quoted * job.taxRate / 100;
            return quoted;
        }
        double sum = 0;
        for (const InvoiceLine& line : lines) {
            sum += line.total;
            if (!job.online)
                tax += line.total * line.taxRate / 100;
        }
        return clean(sum);
    };
    Invoice inv;
    auto& v = inv.values;
    v[Invoice::Parts] = total(job.quotedParts, parts);
    v[Invoice::Labour] = total(job.quotedLabour, labour);
    v[Invoice::LabourHours] = job.labourHours;
    v[Invoice::ServiceFee] = job.serviceFee;
    v[Invoice::Delivery] = job.delivery;
    v[Invoice::SubTotal] = clean(v[Invoice::Labour] + v[Invoice::Parts] + job.delivery + job.serviceFee);
    if (job.online) {
        v[Invoice::Tax] = job.baseTax;
        v[Invoice::Total] = clean(job.serverTotal + job.baseTax);
    } else {
        v[Invoice::Tax] = clean(tax);
        v[Invoice::Total] = clean(v[Invoice::SubTotal] + v[Invoice::Tax]);
    }
    // A total of 10.10 with a rounding amount of 0.025 gives 1012.5 cents, then 1013, so 10.13.
    if (job.rounding)
        v[Invoice::Total] = std::floor(clean((v[Invoice::Total] + job.roundingAmount) * 100) + 0.5) / 100;
    v[Invoice::Paid] = paid;
    // Taken from the rounded total, so it must come last; it turns negative when more was paid.
    v[Invoice::Owing] = clean(v[Invoice::Total] - paid);
    return inv;
}

} // namespace completion
