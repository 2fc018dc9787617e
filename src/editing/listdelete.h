#pragma once

#include "editing/recordscreen.h"

#include <QString>

#include <functional>
#include <optional>

class QObject;
class SqlliteMgr;
namespace remote {
class CurrentRecord;
}

namespace editing {

class ListRecordTab;

// What Delete finds on a list-and-record tab: "No record found" on an empty list; the refusal when the
// user may not delete here (time entries and part lines keep their own rights); else the chosen row's
// key to ask about, or "No record found" with no row chosen.
DeleteCheck listDeleteCheck(const ListRecordTab& tab, std::optional<QString> refusal = std::nullopt);

// Deletes one row of a table, online by moving the server's record to it and deleting it there,
// offline through the local database (a downloaded row is marked for the next upload, a row made on
// the device goes at once). The row leaves the list only when the delete went through; otherwise
// `done` gets the words to show and the row stays.
struct RowDelete {
    QString table; // the alias: "SevItems", "assignment", "Time", "sevdetl", "Daily"
    QString key;   // the row's Seq
    bool online = true;
    std::function<remote::CurrentRecord&()> record;
    std::function<SqlliteMgr*()> db;
    QObject* owner = nullptr; // the answer goes nowhere once it has gone
    // A lost login is told by the record it reloads; from a list, with no record open, `done` tells it.
    bool fromList = false;
};
void deleteRow(const RowDelete& request, std::function<void(bool deleted, const QString& message)> done);

// The usual ending of a delete on a list-and-record tab: the row gone from its list and the grid shown,
// or the message and the row kept.
void deleteFromTab(ListRecordTab& tab, const RowDelete& request, std::function<void(const QString& message)> refused);

} // namespace editing
