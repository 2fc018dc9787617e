#pragma once

#include <QString>

struct sqlite3;

namespace demo {

// The company's query dialect as the client writes it, turned into SQLite's. Every rule lives in dialect.cpp;
// when the client sends a construct that is not yet understood, the rule is added there:
//   .t. / .f.                      -> 1 / 0 (logical columns hold 0 or 1)
//   #  and  ==                     -> <>  and  =
//   ! (not followed by =)          -> NOT
//   NOFILTER                       -> dropped
//   cast(x as M)                   -> cast(x as TEXT)      (SQLite would cast to a number and give 0)
//   GETFIELD('t','f','k',v[,'c'])  -> (SELECT f FROM t WHERE k = v AND (c) LIMIT 1)
//   SELECT TOP n ...               -> SELECT ... LIMIT n
//   table.column where the table has an alias in FROM -> alias.column
//   desc, default, primary, group used as column names -> quoted
//   DECOMPRESS(x), EquipHist(seq), ALLTRIM(x), NVL(a,b), ISNULL(a,b) -> functions registered on the connection
QString translateQuery(const QString& sql);

// Registers the dialect's functions on the connection.
void registerDialectFunctions(sqlite3* db);

} // namespace demo
