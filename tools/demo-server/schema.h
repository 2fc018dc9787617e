#pragma once

#include <QString>

namespace demo {

class Database;

// Creates the company's tables when the file has none. Their names and columns are those that the client's
// local database mirrors, plus the server's own tables (logins, cash, signatures, reports, documents,
// maintenance equipment, risk assessments, running timers, column layouts).
bool ensureSchema(Database& db, QString* error);

// Whether the file already holds a company (then it keeps its data).
bool hasCompany(Database& db);

} // namespace demo
