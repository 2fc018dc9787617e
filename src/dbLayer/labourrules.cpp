/*
 * Works out durations, billable hours and labour totals from plain values, without database
 * access. GetHours turns two clock times into text, which billHours checks with isDuration before
 * reading it back as a number. billHours then tries its cases in a fixed order, the first match
 * returning, and ends with the minimum and the rounding by roundUp. For unit labour types
 * billHours and total are inverse calculations.
 */
#include "dbLayer/labourrules.h"

#include <cmath>

namespace dbLayer::labour {

namespace {

struct ClockTime {
    int hour = 0;
    int minute = 0;
};

// Text without a colon is a whole hour, so "9" is 9:00; a part that is not a number counts as 0.
ClockTime clockTime(QStringView text) {
    const auto colon = text.indexOf(u':');
    if (colon < 0)
        return {text.trimmed().toInt(), 0};
    return {text.left(colon).trimmed().toInt(), text.mid(colon + 1).trimmed().toInt()};
}

QString twoDigits(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

bool isUnit(double usualHours) {
    return usualHours != 0 && usualHours != 1;
}

} // namespace

QString GetHours(QStringView start, QStringView finish) {
    const ClockTime from = clockTime(start);
    ClockTime to = clockTime(finish);
    // From 22:30 to 1:15 the finish becomes 25:15, the span 9900 seconds and the result "02.75".
    if (from.hour > to.hour)
        to.hour += 24;
    const qint64 span = (to.hour * 3600LL + to.minute * 60LL) - (from.hour * 3600LL + from.minute * 60LL);
    if (span < 0)
        return QStringLiteral("The finish time must not be before the start time");
    const qint64 hours = span / 3600;
    const qint64 minutes = (span % 3600) / 60;
    return twoDigits(hours) + u'.' + twoDigits(minutes * 100 / 60);
}

bool isDuration(QStringView hoursText) {
    return hoursText.size() < 8;
}

double roundUp(double hours, double stepMinutes) {
    // With a step of 15, 1.33 hours are 79.8 minutes or 5.32 steps, raised to 6 and so 1.5 hours.
    // The step must not be 0; billHours checks that before both of its calls.
    const double minutes = std::round(hours * 100) * 60 / 100;
    if (minutes == 0)
        return 0;
    // A small allowance, so that 90.0000001 minutes are not raised to the next step of 15.
    const double steps = std::ceil(minutes / stepMinutes - 1e-9);
    return steps * stepMinutes / 60;
}

double billHours(const LabourCode& code, const BillQuery& entry, const OtherEntries& others,
                 QStringView systemRounding) {
    if (code.nobill)
        return 0;
    // A total of 240 at rate 60 for a unit of 8 hours gives 0.5 units. A rate of 0 makes the
    // division infinite or not a number, which becomes 0. Start and finish are not needed here, so
    // this comes before their check.
    if (isUnit(code.usualHours))
        return finiteOrZero(entry.total / (entry.rate * code.usualHours));
    if (entry.start.isEmpty() || entry.finish.isEmpty())
        return 0;
    if (code.billHours != 0)
        return code.billHours;

    const QString worked = GetHours(entry.start, entry.finish);
    if (!isDuration(worked))
        return 0;
    double hours = worked.toDouble();

    const double minimum = code.minHours;
    if (code.minOverAll && others.count > 0) {
        // If the others worked 1 hour but were billed 2, an entry of 0.5 leaves -0.5 and bills
        // nothing.
        const double remainder = others.hours + entry.hours - others.bill;
        if (remainder > 0)
            hours = remainder + others.bill < minimum ? minimum - others.bill : remainder;
        else
            hours = 0;
    } else if (minimum > 0 && hours < minimum) {
        // An entry that starts and finishes at the same time works out as 0 hours and is still
        // raised to the minimum.
        hours = minimum;
    }
    if (hours > 0 && minimum > 0 && hours < minimum)
        hours = minimum;

    if (code.increment != 0)
        return roundUp(hours, code.increment);
    if (!systemRounding.isEmpty()) {
        if (std::round(hours * 100) == 0)
            return 0;
        const double step = systemRounding.toDouble();
        // A rounding text that is not a number reads as step 0 and leaves the hours unrounded.
        return step == 0 ? hours : roundUp(hours, step);
    }
    return hours;
}

double total(double usualHours, double billableHours, double rate) {
    const double amount = billableHours * rate;
    return finiteOrZero(isUnit(usualHours) ? amount * usualHours : amount);
}

} // namespace dbLayer::labour
