#pragma once

#include <QString>

// The labour rules that the device applies offline as the server does online: worked hours,
// billable hours and labour totals. Pure functions; the Labour topic reads their inputs.
namespace dbLayer::labour {

// The span between two clock times ("H:MM" or "HH:MM") as hours and hundredths of an hour, both
// cut, never rounded: 9:00 to 10:20 gives "01.33". A finish in an earlier hour than the start is on
// the next day. A finish before the start within the same hour is no duration: the text is then a
// message for the user, of 8 or more characters.
QString GetHours(QStringView start, QStringView finish);

// Whether a GetHours text is a duration rather than a message.
bool isDuration(QStringView hoursText);

// A labour type's billing rules from its code row; all zero or off when the type has no row.
struct LabourCode {
    bool nobill = false;
    double usualHours = 0; // other than 0 and 1: the labour type is a unit of that many hours
    double billHours = 0;  // a fixed number of billable hours
    double minHours = 0;
    double increment = 0;    // rounding step in minutes
    bool minOverAll = false; // the minimum applies to all of the job's entries of the type together
};

// The job's other entries of the same labour type: their count and their worked and billed hours.
struct OtherEntries {
    int count = 0;
    double hours = 0;
    double bill = 0;
};

struct BillQuery {
    QString start;
    QString finish;
    double total = 0; // the entry's labour total, for unit labour types
    double rate = 0;
    double hours = 0; // the entry's worked hours, as the caller has them
};

// The billable hours of one entry: from its start and finish, except that a minimum over all of the
// job's entries weighs the worked hours the caller gives against theirs. systemRounding is the login's rounding step in
// minutes ("" for none), used for labour types without an increment of their own.
double billHours(const LabourCode& code, const BillQuery& entry, const OtherEntries& others,
                 QStringView systemRounding);

// Hours raised to the next whole multiple of a step in minutes, counting in whole hundredths of an
// hour as the duration text does: 1.33 hours are 79.8 minutes.
double roundUp(double hours, double stepMinutes);

// The labour total: billable hours times rate, and times the usual hours of a unit labour type.
double total(double usualHours, double billableHours, double rate);

} // namespace dbLayer::labour
