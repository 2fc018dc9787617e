#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/task.h"

namespace dbLayer {

class Runner;

// The tasks of the all-tasks list.
class Tasks {
public:
    explicit Tasks(Runner& runner) : m_runner(runner) {}

    core::Rows TaskRetrieve(qint64 seq);
    // A new task under the seq the caller took from getNextID; tasks keep the write counter at 0.
    db::Status TaskInsert(const records::Task& task);
    db::Status TaskUpdate(const records::Task& task);

private:
    Runner& m_runner;
};

} // namespace dbLayer
