#pragma once

#include <QString>
#include <QStringList>

// What every local search shares: the search-by column from a fixed list, and the typed text as a
// bound LIKE pattern in which the user's own "%", "_" and "\" stand for themselves.
namespace dbLayer::search {

enum class Match { BeginsWith, Contains };

// The column of the list that the name names (any case); throws db::Error for any other name.
QString column(const QStringList& allowed, const QString& name);

// The pattern for "like ? escape '\'".
QString pattern(const QString& text, Match match);
// The pattern for a plain "like ?" of the customer, site and supplier searches, where the user's own
// "%" and "_" match as wildcards, as they always have there. It is still a bound value.
QString wildcardPattern(const QString& text, Match match);

} // namespace dbLayer::search
