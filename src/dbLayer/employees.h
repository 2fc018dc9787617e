#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"

namespace pugi {
class xml_node;
}

namespace dbLayer {

class Runner;

// The employees of the login configuration, copied at every online login so that the offline
// lists know the staff.
class Employees {
public:
    explicit Employees(Runner& runner) : m_runner(runner) {}

    // Replaces the stored employees with these rows (columns area, deflabtype, employeeid,
    // hourlycost, name, emptimegrp, costcentre; any other column is ignored). All or nothing.
    db::Status replace(const core::Rows& employees);

    // The employ rows of a login configuration's employees element; the node may be the
    // configuration, its document, or the employees element itself.
    static core::Rows fromConfiguration(const pugi::xml_node& configuration);

private:
    Runner& m_runner;
};

} // namespace dbLayer
