#pragma once

#include <QDate>
#include <QString>

namespace demo {

class Database;

// Fills a new file with an invented company, Tarnwell Building Services: its staff (TECH1, a technician, and
// SUPER1, a supervisor, among them), customers, sites, suppliers, products, codes, checklists, captions,
// column layouts and about thirty jobs around the given day with their stages, variations, quotes,
// assignments, tasks, time, parts, equipment, checklist answers and documents. One transaction.
bool seedCompany(Database& db, const QString& password, const QDate& today, QString* error);

// Gives the demo logins a new password (each with a fresh salt).
bool setDemoPasswords(Database& db, const QString& password, QString* error);

} // namespace demo
