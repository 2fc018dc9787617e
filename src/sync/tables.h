#pragma once

#include "dbLayer/sqlite.h"

#include <QString>
#include <QStringList>

namespace synchro::tables {

// The local tables that a download replaces, in the order they are emptied and filled: with the
// reference data (customers, products, codes, ...) or the job data alone.
const QStringList& replaced(bool withReference);

// A job document that waits for its upload. Such a row survives every emptying and every download.
inline constexpr char16_t kPendingDocument[] =
    u"(userAction is not null and synced is not null and synced <> '' and synced <> 'true')";

// The synced mark of a document whose lone upload the server refused: still pending, but from then
// on it travels only alone, so that it cannot hold up the rows.
inline constexpr char16_t kAloneMark[] = u"alone";

// Counts the rows, other than documents, that the next upload would carry.
QString pendingRowsQuery();
// Whether such rows wait: they are never downloaded over.
bool rowsWaiting(db::Connection& connection);

} // namespace synchro::tables
