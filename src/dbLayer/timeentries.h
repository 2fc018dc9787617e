#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/timeentry.h"

namespace dbLayer {

class Runner;

// Time entries (labour) of jobs, stages and variations.
class TimeEntries {
public:
    explicit TimeEntries(Runner& runner) : m_runner(runner) {}

    core::Rows TimeRetrieve(qint64 seq);
    // The record's entries that are not deleted, in stored order.
    core::Rows TimeRetrieveAll(const records::JobKey& key);

    // A new entry under the seq the caller took from getNextID, with its start and end positions.
    db::Status TimeInsert(const records::TimeEntry& entry);
    // Writes everything but the positions, which keep where the entry was made.
    db::Status TimeUpdate(const records::TimeEntry& entry);

private:
    Runner& m_runner;
};

} // namespace dbLayer
