#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace demo {

class Database;

// A file the server has put in its WebReports folder: rendered reports and published documents,
// served at /WebReports/<name>.
struct WebFile {
    QByteArray contentType;
    QByteArray body;
};

// The file of that (decoded) name, or none.
std::optional<WebFile> findWebFile(Database& db, const QString& name);

} // namespace demo
