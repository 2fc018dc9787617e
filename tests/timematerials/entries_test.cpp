// Every date and amount that a record's Save writes, online and offline, passes one check: what is
// refused shows its message and is never sent or stored; what passes is written in the form the
// server and the device take, never garbled.
#include "editing/checks.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/equipmentfields.h"
#include "jobrecord/headerfields.h"
#include "jobrecord/taskfields.h"
#include "timematerials/partline.h"
#include "timematerials/timeentry.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

namespace {

namespace as = jobrecord::assignment;
namespace eq = jobrecord::equipment;
namespace tk = jobrecord::task;

// What a technician leaves in a field, as the field holds it at Save: a date field rewrites only a
// whole valid date, so an impossible or half-typed one stays as typed.
struct Entry {
    const char* what;
    const char* date;
    const char* amount;
    bool passes; // a date and an amount of this kind are written
};
const Entry entries[] = {
    {"good", "05-Mar-2024", "12.50", true},       {"empty", "", "", true},
    {"impossible", "31-02-2024", "1e999", false}, {"impossible day", "31-Feb-2024", "--1", false},
    {"half-typed", "05-03-202", "12.", false},    {"letters", "05-Mar-20x4", "abc", false},
    {"two points", "05.03.2024", "1.2.3", false}, {"a comma", "05,03,2024", "1,5", false},
};

// One date or amount field of a record kind: whether its Save goes ahead with the value, and what it
// writes then (sent online, stored offline).
struct Field {
    const char* name;
    bool isDate;
    std::function<bool(const QString&)> saves;
    std::function<QString(const QString&)> written;
};

as::Values assignmentWith(const QString& date, const QString& completion = {}) {
    as::Values v;
    v.date = date;
    v.completionDate = completion;
    v.startHour = QStringLiteral("10");
    v.startMinute = QStringLiteral("00");
    v.completionHour = QStringLiteral("11");
    v.completionMinute = QStringLiteral("00");
    return v;
}

tk::Values taskWith(const QString& due, const QString& completion = {}) {
    tk::Values v;
    v.due = due;
    v.completionDate = completion;
    v.completedTicked = !completion.isEmpty();
    v.dueHour = v.completionHour = QStringLiteral("08");
    v.dueMinute = v.completionMinute = QStringLiteral("00");
    return v;
}

core::Row equipmentWith(const char* column, const QString& value) {
    core::Row r;
    r.set(QStringLiteral("productid"), QStringLiteral("PUMP"));
    r.set(QString::fromLatin1(column), value);
    return r;
}

timematerials::timeentry::Entry timeWith(QString timematerials::timeentry::Entry::*field, const QString& value) {
    timematerials::timeentry::Entry e;
    e.*field = value;
    return e;
}

const QList<Field>& fields() {
    using TimeEntry = timematerials::timeentry::Entry;
    static const QList<Field> all = {
        {"assignment date, job tab", true, [](const QString& d) { return as::jobTabDatePasses(assignmentWith(d)); },
         [](const QString& d) {
             return as::localJobTabAssignment(assignmentWith(d), -1, {}, true, QStringLiteral("TECH1")).jobDate;
         }},
        {"assignment date, all assignments", true,
         [](const QString& d) { return as::allAssignmentDatesPass(assignmentWith(d)); },
         [](const QString& d) { return as::changedAllAssignment(assignmentWith(d)).value(u"jobdate"); }},
        {"assignment completion date", true,
         [](const QString& d) { return as::allAssignmentDatesPass(assignmentWith({}, d)); },
         [](const QString& d) {
             return as::localAllAssignment(assignmentWith({}, d), -1, true, QStringLiteral("TECH1")).completed;
         }},
        {"task due date", true, [](const QString& d) { return tk::datesPass(taskWith(d)); },
         [](const QString& d) { return tk::localTask(taskWith(d), -1).due; }},
        {"task completion date", true, [](const QString& d) { return tk::datesPass(taskWith({}, d)); },
         [](const QString& d) { return tk::newTask(taskWith({}, d)).value(u"completed"); }},
        {"equipment installed date", true, [](const QString& d) { return !eq::check(equipmentWith("installed", d)); },
         [](const QString& d) { return eq::localItem(equipmentWith("installed", d), -1, {}).installed; }},
        {"equipment warranty date", true, [](const QString& d) { return !eq::check(equipmentWith("valid2date", d)); },
         [](const QString& d) { return eq::localItem(equipmentWith("valid2date", d), -1, {}).valid2Date; }},
        {"job date", true, [](const QString& d) { return jobrecord::jobDateValid(d); },
         [](const QString& d) { return jobrecord::jobDateTime(d, QStringLiteral("09:30")); }},
        {"time entry date", true,
         [](const QString& d) { return !timematerials::timeentry::refusal(timeWith(&TimeEntry::date, d)); },
         [](const QString& d) { return timematerials::timeentry::storedDate(d); }},
        {"equipment quantity", false, [](const QString& a) { return !eq::check(equipmentWith("qty", a)); }, {}},
        {"job estimated duration", false, [](const QString& a) { return jobrecord::durationValid(a); }, {}},
        {"time entry hours",
         false,
         [](const QString& a) { return !timematerials::timeentry::refusal(timeWith(&TimeEntry::hours, a)); },
         {}},
        {"time entry rate",
         false,
         [](const QString& a) { return !timematerials::timeentry::refusal(timeWith(&TimeEntry::rate, a)); },
         {}},
    };
    return all;
}

// The form a passing date is written in: the storage form (2024-03-05...) or the day-first one
// (05-03-2024...), or for an empty date nothing at all or the time chosen with no day; never a date
// with a part missing.
bool wellFormed(const QString& written) {
    static const QRegularExpression storage(QStringLiteral("^(2024-03-05|05-03-2024)(T\\d\\d:\\d\\d:00)?$"));
    static const QRegularExpression noDate(QStringLiteral("^(T\\d\\d:\\d\\d:00)?$"));
    return storage.match(written).hasMatch() || noDate.match(written).hasMatch();
}

TEST(RecordEntries, EveryDateAndAmountOfEveryRecordIsRefusedOrWrittenWhole) {
    for (const Field& f : fields())
        for (const Entry& e : entries) {
            const QString typed = QString::fromUtf8(f.isDate ? e.date : e.amount);
            // A half-typed amount ("12.") is a number; a half-typed date is not.
            const bool expected = e.passes || (!f.isDate && QStringView(u"half-typed") == QString::fromUtf8(e.what));
            EXPECT_EQ(f.saves(typed), expected) << f.name << ": " << e.what << " '" << typed.toStdString() << "'";
            if (f.written && f.saves(typed)) {
                const QString written = f.written(typed);
                EXPECT_TRUE(wellFormed(written)) << f.name << ": " << e.what << " written as " << written.toStdString();
            }
        }
}

// A part's quantity must also be a number other than 0: a comma never turns 1,5 into 15.
TEST(RecordEntries, APartQuantityIsANumberAsTyped) {
    for (const char* ok : {"1.5", "2", " 3 "})
        EXPECT_TRUE(timematerials::partline::validQuantity(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"", "0", "1,5", "1.2.3", "abc", "inf"})
        EXPECT_FALSE(timematerials::partline::validQuantity(QString::fromLatin1(bad))) << bad;
}

} // namespace
