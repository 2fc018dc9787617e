#pragma once

#include <QString>
#include <QStringList>

namespace platform {
struct Paths;
}

namespace dbLayer {

class Runner;

inline constexpr char16_t kDatabaseName[] = u"PDA_DB.db";

// Makes sure the storage folder holds a working copy of the database: when it has none, the
// install folder's template is copied there under a temporary name and then renamed, so that a copy
// cut short never passes for a database. An existing working copy is never replaced.
// Returns "" when the copy is in place, else what went wrong.
QString placeWorkingCopy(const platform::Paths& paths);

// Brings a working copy made by an older client up to the columns and tables of this one. Each step
// probes a column and, when it is missing, adds it and its companions. Returns the additions that
// the database refused (other than those of columns already present).
QStringList upgradeSchema(Runner& runner);

} // namespace dbLayer
