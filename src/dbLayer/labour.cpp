/*
 * Reads codes, customer rates and the job's other time entries, and passes them to the pure rules
 * of dbLayer::labour. GetBillHours loads the type's code through labourCode, adds the sums of the
 * other entries when the minimum spans them, and leaves the arithmetic to labour::billHours.
 * GetTotal does the same with labour::total, while GetLabourRate finds its rate by queries alone.
 * Nothing is cached between calls, so each one sees the tables as they stand.
 */
#include "dbLayer/labour.h"

#include "dbLayer/runner.h"

namespace dbLayer {

double Labour::GetLabourRate(const QString& type, const QString& priority, const QString& firstCustomer,
                             const QString& secondCustomer) {
    const core::Rows charge = m_runner.getData(
        QStringLiteral("select charge_l from Code where type = 'Priority Code' and CodeID = ? limit 1"), {priority});
    // The comparison is exact: a priority row with anything but the text true in charge_l makes
    // the rate 0, before customer rates are looked at.
    if (!charge.isEmpty() && charge.first().value(u"charge_l") != u"true")
        return 0;
    // An empty CustPriceX spares the two customer lookups.
    if (m_runner.getData1(QStringLiteral("select count(*) as count from CustPriceX")).toLongLong() > 0) {
        for (const QString& customer : {firstCustomer, secondCustomer}) {
            const core::Rows rate = m_runner.getData(
                QStringLiteral("select rate from CustPriceX where customerid = ? and labtype = ? limit 1"),
                {customer, type});
            // The first row found ends the search even if its rate is 0, so a customer can have a
            // type free of charge.
            if (!rate.isEmpty())
                return rate.first().value(u"rate").toDouble();
        }
    }
    return m_runner
        .getData1(QStringLiteral("select codeval from Code where type = 'Labour Type' and CodeID = ? limit 1"), {type})
        .toDouble();
}

labour::LabourCode Labour::labourCode(const QString& type) {
    const core::Rows rows =
        m_runner.getData(QStringLiteral("select nobill, usual_hrs, billhours, minhours, increment, aminhours from Code "
                                        "where type = 'Labour Type' and CodeID = ? limit 1"),
                         {type});
    if (rows.isEmpty())
        return {};
    const core::Row& row = rows.first();
    labour::LabourCode code;
    code.nobill = row.value(u"nobill") == u"true";
    code.usualHours = row.value(u"usual_hrs").toDouble();
    code.billHours = row.value(u"billhours").toDouble();
    code.minHours = row.value(u"minhours").toDouble();
    code.increment = row.value(u"increment").toDouble();
    code.minOverAll = row.value(u"aminhours") == u"true";
    return code;
}

double Labour::GetBillHours(const QString& start, const QString& finish, const QString& type, double total, double rate,
                            double hours, records::JobId job, qint64 seq, const QString& systemRounding) {
    const labour::LabourCode code = labourCode(type);
    labour::OtherEntries others;
    // The sums matter only to a minimum over all entries; otherwise the others stay at zero and
    // the query is saved. The entry's own row is left out by seq, since its hours arrive as an
    // argument and would count twice.
    if (code.minOverAll) {
        // Downloaded entries count too: the minimum is billed once over all of the job's entries.
        const core::Rows sums = m_runner.getData(
            QStringLiteral("select count(*) as count, total(bill) as bill, total(hours) as hours from Time "
                           "where servcardid = ? and type = ? and seq <> ? and ") +
                notDeleted(),
            {job.value, type, seq});
        // An aggregate query without grouping returns one row even when nothing matches, and
        // SQLite's total() then gives 0 instead of null, so first() has a row to read.
        others.count = sums.first().value(u"count").toInt();
        others.bill = sums.first().value(u"bill").toDouble();
        others.hours = sums.first().value(u"hours").toDouble();
    }
    return labour::billHours(code, {start, finish, total, rate, hours}, others, systemRounding);
}

double Labour::GetTotal(const QString& type, double billHours, double rate) {
    const double usual =
        m_runner.getData1(QStringLiteral("select usual_hrs from Code where CodeID = ? limit 1"), {type}).toDouble();
    return labour::total(usual, billHours, rate);
}

} // namespace dbLayer
