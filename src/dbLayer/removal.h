#pragma once

#include "dbLayer/sqlite.h"

namespace dbLayer {

class Runner;

// The Delete of equipment items, assignments, time entries, part lines and tasks.
class Removal {
public:
    explicit Removal(Runner& runner) : m_runner(runner) {}

    // A row from the server (seq above 0) is marked "delete" and stays until it is uploaded; a row
    // made on the device is removed at once, with its signature, so that the next row given its id
    // inherits nothing. An equipment item or assignment also loses its checklist answers and their
    // signatures, and a removed device equipment item is no longer named by time entries and part
    // lines. The table is SevItems, Assignment, Time, SevDetl or Daily, in any case; any other name
    // is refused. All or nothing.
    db::Status deleteRow(const QString& table, qint64 seq);

private:
    Runner& m_runner;
};

} // namespace dbLayer
