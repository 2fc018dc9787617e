#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/assignment.h"

namespace dbLayer {

class Runner;

// Assignments of employees to jobs, stages and variations.
class Assignments {
public:
    explicit Assignments(Runner& runner) : m_runner(runner) {}

    core::Rows AssignmentRetrieve(qint64 seq);
    // The record's assignments that are not deleted, in stored order.
    core::Rows AssignmentRetrieveAll(const records::JobKey& key);

    // A new assignment under the seq the caller took from getNextID.
    db::Status AssignmentInsert(const records::Assignment& assignment);
    // Writes the form's columns; Asgby, Compby, ackby and primary keep what the row holds.
    db::Status AssignmentUpdate(const records::Assignment& assignment);

private:
    Runner& m_runner;
};

} // namespace dbLayer
