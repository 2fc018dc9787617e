/*
 * Turns a requested column name and typed text into the column and pattern of a LIKE search.
 */
#include "dbLayer/search.h"

#include "dbLayer/sqlite.h"

#include <sqlite3.h>

namespace dbLayer::search {

QString column(const QStringList& allowed, const QString& name) {
    for (const QString& known : allowed) {
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return known;
    }
    throw db::Error(SQLITE_MISUSE, QStringLiteral("no search by \"%1\"").arg(name));
}

QString pattern(const QString& text, Match match) {
    QString literal = text;
    // Backslashes are doubled first, or those put before "%" and "_" would be doubled too. With
    // Contains, "50%" becomes "%50\%%".
    literal.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return match == Match::Contains ? u'%' + literal + u'%' : literal + u'%';
}

QString wildcardPattern(const QString& text, Match match) {
    return match == Match::Contains ? u'%' + text + u'%' : text + u'%';
}

} // namespace dbLayer::search
