#pragma once

#include <QString>

namespace demo {

class Database;

inline constexpr const char* documentSeparator = "xmlseprator";

// The answer of a successful login: fourteen documents joined by "xmlseprator": the login configuration
// (settings, the employees the user may see, the user's group), the code rows, the phrases, the caption sets
// of Job, Customer, Equipment, Assignment, WorkPerform, Time, Part, Complete and Status, the members of the
// user's employee groups, and the caption set of Hra.
QString loginAnswer(Database& db, const QString& employeeId, const QString& role, const QString& serverVersion);

} // namespace demo
