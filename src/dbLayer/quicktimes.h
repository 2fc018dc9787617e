#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/quicktime.h"

namespace core {
class Clock;
}

namespace dbLayer {

class Runner;
class Labour;
class TimeEntries;

// The QuickTime tab offline: the legs of a visit, each finished one turned into a time entry as the
// server would, the open ones kept in the job's one quick-time row.
class QuickTimes {
public:
    QuickTimes(Runner& runner, Labour& labour, TimeEntries& time, const core::Clock& clock)
        : m_runner(runner), m_labour(labour), m_time(time), m_clock(clock) {}

    core::Rows QuickTimeRetrieve(records::JobId job);
    db::Status QuickTimeInsert(const records::QuickTimeRow& row);

    // The open job's values that its time entries take.
    struct OpenJob {
        QString priority;
        QString billCustomer;
        QString customerId;
        qint64 stage = 0;
        qint64 varNo = 0;
        QString taxCode;
        QString taxRate;
        QString systemRounding; // the login configuration's SystemRounding, "" when none
    };

    struct Saved {
        db::Status status;
        // Finished legs whose finish lies before their start: kept open, with the message to show.
        QList<int> keptOpen;
        QString message;
    };
    // Saves the tab's legs (travel to, on site, travel from) as one write: all of it or nothing.
    Saved save_QuickTime_Offline(const QList<records::QuickTimeLeg>& legs, const OpenJob& job);

    // The legs of the tab's save document: a data element with one field element per leg.
    static QList<records::QuickTimeLeg> legsFromXml(const QString& xml);

private:
    void writeEntry(const records::QuickTimeLeg& leg, const QString& hours, const OpenJob& job);

    Runner& m_runner;
    Labour& m_labour;
    TimeEntries& m_time;
    const core::Clock& m_clock;
};

} // namespace dbLayer
