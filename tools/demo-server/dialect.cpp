/*
 * Turns a query written in the client's dialect into SQLite's and supplies the SQL functions that
 * such queries call. translateQuery cuts the text into tokens, lets five passes edit that one list
 * in place and joins it again, so an operator sign or keyword inside a string literal or quoted
 * name is not mistaken for a real one. Some passes rely on what an earlier one left, so their
 * order matters. This is token rewriting, not parsing: what no pass recognises goes through as
 * written, for SQLite to accept or reject. The functions work later, when SQLite runs the query on
 * a connection prepared by registerDialectFunctions.
 */
#include "dialect.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <sqlite3.h>

namespace demo {

namespace {

// Space is a kind of its own so that join gives the spacing back. String is a literal in single
// quotes, Quoted a name in brackets or double quotes; no keyword test matches either, since is()
// asks for a Word.
enum class Kind { Space, Word, Number, String, Quoted, Symbol };

struct Token {
    Kind kind;
    // What join writes out, quotes included. A pass may put blanks or several words into one
    // token, as with " NOT ", and is() then no longer matches the bare keyword.
    QString text;
};

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool is(const Token& token, const char* word) {
    return token.kind == Kind::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool isSymbol(const Token& token, const char* symbol) {
    return token.kind == Kind::Symbol && token.text == QLatin1String(symbol);
}

// Each round takes the token from i up to, not including, j. Two forms are already changed here:
// [name] becomes "name", and the logical constants become 1 or 0. A literal or quoted name that is
// never closed runs to the end of the text.
QList<Token> tokenize(const QString& sql) {
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Looks back past spaces for something that can end a name or value, after which a dot is a
    // qualifier. In a.t.b the first dot follows the Word a, so t stays a name; in x = .T. it
    // follows "=", and the three characters become 1.
    auto endsValue = [&] {
        for (qsizetype k = tokens.size() - 1; k >= 0; --k) {
            if (tokens[k].kind == Kind::Space)
                continue;
            return tokens[k].kind == Kind::Word || tokens[k].kind == Kind::Number || tokens[k].kind == Kind::Quoted ||
                   isSymbol(tokens[k], ")");
        }
        return false;
    };
    while (i < n) {
        const QChar c = sql[i];
        qsizetype j = i + 1;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            tokens.append({Kind::Space, sql.mid(i, j - i)});
        } else if (c == QLatin1Char('\'')) {
            for (;; ++j) {
                if (j >= n)
                    break;
                // Two quotes in a row stand for one quote inside the literal, so both are stepped
                // over: 'it''s' is a single token.
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\''))
                        ++j;
                    else {
                        ++j;
                        break;
                    }
                }
            }
            tokens.append({Kind::String, sql.mid(i, j - i)});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            while (j < n && sql[j] != close)
                ++j;
            tokens.append({Kind::Quoted, QLatin1Char('"') + sql.mid(i + 1, j - i - 1) + QLatin1Char('"')});
            // j stands on the closing sign, or at n when there is none; qMin keeps it from passing
            // the end.
            j = qMin(j + 1, n);
        } else if (c == QLatin1Char('.') && i + 2 < n && sql[i + 2] == QLatin1Char('.') &&
                   QStringLiteral("tTfF").contains(sql[i + 1]) && !endsValue()) {
            tokens.append(
                {Kind::Number, sql[i + 1].toLower() == QLatin1Char('t') ? QStringLiteral("1") : QStringLiteral("0")});
            j = i + 3;
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(sql[j]))
                ++j;
            tokens.append({Kind::Word, sql.mid(i, j - i)});
        } else if (c.isDigit()) {
            // Letters count as part of the number, so 1e5 and 0x1F stay in one piece.
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('.')))
                ++j;
            tokens.append({Kind::Number, sql.mid(i, j - i)});
        } else {
            const QString two = sql.mid(i, 2);
            static const QStringList pairs = {QStringLiteral("!="), QStringLiteral("<>"), QStringLiteral("<="),
                                              QStringLiteral(">="), QStringLiteral("=="), QStringLiteral("||")};
            // Pairs stay whole for rewriteOperators: split up, != would lose its "!" to NOT.
            if (pairs.contains(two))
                j = i + 2;
            tokens.append({Kind::Symbol, sql.mid(i, j - i)});
        }
        i = j;
    }
    return tokens;
}

QString join(const QList<Token>& tokens) {
    QString out;
    for (const Token& token : tokens)
        out += token.text;
    return out;
}

// Index of the first token at or after from that is not a space, or -1.
qsizetype nextSignificant(const QList<Token>& tokens, qsizetype from) {
    for (qsizetype k = from; k < tokens.size(); ++k)
        if (tokens[k].kind != Kind::Space)
            return k;
    return -1;
}

// The same search backwards. from may be -1, as when a caller asks what stands before the first
// token; the answer is then -1 too.
qsizetype previousSignificant(const QList<Token>& tokens, qsizetype from) {
    for (qsizetype k = from; k >= 0; --k)
        if (tokens[k].kind != Kind::Space)
            return k;
    return -1;
}

// Drops the first and last character without looking at them, so the text must be a quoted
// literal. 'a = ''x''' becomes a = 'x'.
QString unquoteLiteral(const QString& literal) {
    QString inner = literal.mid(1, literal.size() - 2);
    return inner.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// GETFIELD(table, field, key column, key value[, condition]) reads one field of the first matching row.
void expandGetField(QList<Token>& tokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const qsizetype open = nextSignificant(tokens, i + 1);
        if (!is(tokens[i], "GETFIELD") || open < 0 || !isSymbol(tokens[open], "("))
            continue;
        QList<QList<Token>> args(1);
        // depth counts the parentheses opened inside the arguments. Only a comma at depth 0
        // separates two arguments, and only a ")" at depth 0 ends the call, so a function call
        // with commas can serve as the key value.
        qsizetype depth = 0, k = open + 1;
        for (; k < tokens.size(); ++k) {
            if (isSymbol(tokens[k], "(")) {
                ++depth;
            } else if (isSymbol(tokens[k], ")")) {
                if (depth-- == 0)
                    break;
            } else if (depth == 0 && isSymbol(tokens[k], ",")) {
                args.append(QList<Token>());
                continue;
            }
            args.last().append(tokens[k]);
        }
        // A call that is never closed or has fewer than four arguments is left as it stands.
        if (k >= tokens.size() || args.size() < 4)
            continue;
        auto literal = [&](int index) { return unquoteLiteral(join(args[index]).trimmed()); };
        // GETFIELD('Employ','name','EmployeeID',j.x) gives (SELECT name FROM Employ WHERE
        // EmployeeID = j.x LIMIT 1). The key value is an expression and keeps its quotes, while
        // the other arguments are literals whose content becomes SQL.
        QString sql = QStringLiteral("(SELECT ") + literal(1) + QStringLiteral(" FROM ") + literal(0) +
                      QStringLiteral(" WHERE ") + literal(2) + QStringLiteral(" = ") + join(args[3]).trimmed();
        if (args.size() > 4 && !literal(4).trimmed().isEmpty())
            sql += QStringLiteral(" AND (") + literal(4) + QLatin1Char(')');
        sql += QStringLiteral(" LIMIT 1)");
        // Cut into tokens again because the condition was a single String token until now, and the
        // later passes must see its operators and names. The loop then carries on inside the
        // replacement, so a GETFIELD within the key value is expanded as well.
        const QList<Token> replacement = tokenize(sql);
        tokens.remove(i, k - i + 1);
        for (qsizetype r = 0; r < replacement.size(); ++r)
            tokens.insert(i + r, replacement[r]);
    }
}

// Tables named in FROM and JOIN with an alias: a column qualified by the table's own name is qualified by
// the alias instead, as the company's dialect allows either.
void qualifyByAlias(QList<Token>& tokens) {
    // Words that can follow a table name without being its alias: in FROM ServCard WHERE, the
    // table has none.
    static const QStringList endOfTable = {QStringLiteral("WHERE"),  QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),
                                           QStringLiteral("INNER"),  QStringLiteral("OUTER"),   QStringLiteral("JOIN"),
                                           QStringLiteral("ON"),     QStringLiteral("GROUP"),   QStringLiteral("ORDER"),
                                           QStringLiteral("LIMIT"),  QStringLiteral("UNION"),   QStringLiteral("CROSS"),
                                           QStringLiteral("HAVING"), QStringLiteral("NATURAL"), QStringLiteral("FULL")};
    // Table name in lower case to alias as written. It is filled completely before any name is
    // changed, because the select list stands ahead of the FROM that declares the aliases.
    QHash<QString, QString> aliases;
    bool inFrom = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (is(tokens[i], "FROM") || is(tokens[i], "JOIN"))
            inFrom = true;
        else if (is(tokens[i], "WHERE") || is(tokens[i], "ON") || is(tokens[i], "GROUP") || is(tokens[i], "ORDER"))
            inFrom = false;
        // A comma introduces a table only within a FROM list; elsewhere it separates columns or
        // arguments.
        if (!inFrom || !(is(tokens[i], "FROM") || is(tokens[i], "JOIN") || isSymbol(tokens[i], ",")))
            continue;
        const qsizetype table = nextSignificant(tokens, i + 1);
        if (table < 0 || tokens[table].kind != Kind::Word)
            continue;
        qsizetype alias = nextSignificant(tokens, table + 1);
        if (alias >= 0 && is(tokens[alias], "AS"))
            alias = nextSignificant(tokens, alias + 1);
        if (alias >= 0 && tokens[alias].kind == Kind::Word && !endOfTable.contains(tokens[alias].text.toUpper()))
            aliases.insert(tokens[table].text.toLower(), tokens[alias].text);
    }
    if (aliases.isEmpty())
        return;
    for (qsizetype i = 0; i + 1 < tokens.size(); ++i) {
        // Only a name directly followed by a dot and not itself preceded by one is a qualifier to
        // replace. With FROM ServCard j, ServCard.JobDate becomes j.JobDate, while the ServCard
        // after FROM has no dot and stays.
        const qsizetype before = previousSignificant(tokens, i - 1);
        if (tokens[i].kind == Kind::Word && isSymbol(tokens[i + 1], ".") &&
            (before < 0 || !isSymbol(tokens[before], ".")) && aliases.contains(tokens[i].text.toLower()))
            tokens[i].text = aliases.value(tokens[i].text.toLower());
    }
}

bool startsExpression(const Token& token) {
    static const QStringList words = {QStringLiteral("SELECT"), QStringLiteral("BY"),       QStringLiteral("WHERE"),
                                      QStringLiteral("AND"),    QStringLiteral("OR"),       QStringLiteral("ON"),
                                      QStringLiteral("NOT"),    QStringLiteral("DISTINCT"), QStringLiteral("SET"),
                                      QStringLiteral("WHEN"),   QStringLiteral("THEN"),     QStringLiteral("ELSE")};
    if (token.kind == Kind::Word)
        return words.contains(token.text.toUpper());
    return token.kind == Kind::Symbol && !isSymbol(token, ")");
}

// Decides from the neighbouring tokens whether a reserved word is meant as a column. In ORDER BY
// desc DESC the first follows BY and is quoted; the second follows that Quoted token and remains
// the sort direction.
void quoteReservedColumns(QList<Token>& tokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (token.kind != Kind::Word)
            continue;
        const qsizetype before = previousSignificant(tokens, i - 1);
        const qsizetype after = nextSignificant(tokens, i + 1);
        bool column = false;
        if (is(token, "default") || is(token, "primary"))
            column = true;
        else if (is(token, "group"))
            column = after < 0 || !is(tokens[after], "BY");
        else if (is(token, "desc") || is(token, "asc"))
            column = before >= 0 && startsExpression(tokens[before]);
        if (column)
            token = {Kind::Quoted, QLatin1Char('"') + token.text + QLatin1Char('"')};
    }
}

void rewriteOperators(QList<Token>& tokens) {
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (isSymbol(token, "#"))
            token.text = QStringLiteral("<>");
        else if (isSymbol(token, "=="))
            token.text = QStringLiteral("=");
        else if (isSymbol(token, "!"))
            token = {Kind::Word, QStringLiteral(" NOT ")};
        else if (is(token, "NOFILTER"))
            token = {Kind::Space, QStringLiteral(" ")};
        else if (is(token, "M") || is(token, "MEMO")) {
            // M is a type only between AS and the closing parenthesis of a cast; anywhere else it
            // may be an alias or a column and is left alone.
            const qsizetype before = previousSignificant(tokens, i - 1);
            const qsizetype after = nextSignificant(tokens, i + 1);
            if (before >= 0 && is(tokens[before], "AS") && after >= 0 && isSymbol(tokens[after], ")"))
                token.text = QStringLiteral("TEXT");
        }
    }
}

// Handles only the SELECT that opens the statement, since the limit goes to the very end. SELECT
// DISTINCT TOP 5 name FROM Employ; ends up as SELECT DISTINCT name FROM Employ LIMIT 5, apart from
// spacing. TOP without a plain number after it is not touched.
void moveTopToLimit(QList<Token>& tokens) {
    const qsizetype select = nextSignificant(tokens, 0);
    if (select < 0 || !is(tokens[select], "SELECT"))
        return;
    qsizetype top = nextSignificant(tokens, select + 1);
    if (top >= 0 && is(tokens[top], "DISTINCT"))
        top = nextSignificant(tokens, top + 1);
    const qsizetype count = top < 0 ? -1 : nextSignificant(tokens, top + 1);
    if (top < 0 || !is(tokens[top], "TOP") || count < 0 || tokens[count].kind != Kind::Number)
        return;
    const QString limit = tokens[count].text;
    tokens.remove(top, count - top + 1);
    // The closing semicolon has to go, or LIMIT would land behind the end of the statement.
    while (!tokens.isEmpty() && (tokens.last().kind == Kind::Space || isSymbol(tokens.last(), ";")))
        tokens.removeLast();
    tokens.append({Kind::Word, QStringLiteral(" LIMIT ") + limit});
}

// DECOMPRESS(x): signatures are kept as their Base64 text, so there is nothing to undo.
void decompress(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_value(context, argv[0]);
}

// Removes white space at both ends, tabs and line breaks included. NULL stays NULL instead of
// turning into an empty text.
void allTrim(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))).trimmed();
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is gone when
    // the function returns.
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

QString textOf(sqlite3_value* value) {
    // The text is asked for before the byte count: this call may convert the value, and the count
    // must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// UPPER and LOWER of every letter, as the company's server has them, not only of A to Z.
void upper(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    resultText(context, textOf(argv[0]).toUpper());
}

void lower(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    resultText(context, textOf(argv[0]).toLower());
}

// LIKE without regard to the case of any letter: both sides case folded, then SQLite's own matcher.
void like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // Upper case first: "Straße" in capitals is "STRASSE", which a case fold alone leaves apart from it.
    const auto folded = [](const QString& text) { return text.toUpper().toCaseFolded(); };
    // 0 means no escape character, which is the case for the form with two arguments.
    unsigned int escape = 0;
    if (argc == 3) {
        const QString given = textOf(argv[2]);
        if (given.toUcs4().size() != 1)
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
        // The pattern is folded below, so the escape character must be folded too: with ESCAPE 'X'
        // the pattern's X has become x, and only x would be found there.
        const QList<uint> codes = folded(given).toUcs4();
        escape = codes.size() == 1 ? codes.first() : given.toUcs4().first();
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    // SQLite passes the pattern first and the tested text second, the reverse of how x LIKE y
    // reads.
    const QByteArray pattern = folded(textOf(argv[0])).toUtf8();
    const QByteArray text = folded(textOf(argv[1])).toUtf8();
    // sqlite3_strlike returns 0 for a match, hence the comparison.
    sqlite3_result_int(context, sqlite3_strlike(pattern.constData(), text.constData(), escape) == 0);
}

// Hands on the chosen value itself, so a number stays a number. Also registered as isnull with two
// arguments.
void nvl(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3_result_value(context, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// EquipHist(seq): the earlier services of the same piece of equipment (by its maintenance record), newest
// first, one line each: the job date, the job number and what was done.
void equipHist(sqlite3_context* context, int, sqlite3_value** argv) {
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* stmt = nullptr;
    // o are the other services with the same itemseq as the given row e. An itemseq of 0 is
    // excluded, so rows holding 0 are not taken for one shared piece of equipment.
    const char* sql =
        "SELECT substr(j.JobDate, 1, 10), j.ServCardID, coalesce(o.ServDesc, ''), coalesce(j.Workperf, '') "
        "FROM SevItems e JOIN SevItems o ON o.itemseq = e.itemseq AND o.Seq <> e.Seq "
        "JOIN ServCard j ON j.ServCardID = o.ServCardID "
        "WHERE e.Seq = ?1 AND e.itemseq <> 0 ORDER BY j.JobDate DESC LIMIT 10";
    QString history;
    // When the statement cannot be prepared the history stays empty and the caller gets an empty
    // text, not an error.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_value(stmt, 1, argv[0]);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            };
            // The work noted on the job comes before the service description. Only its first line
            // is used, which keeps each service to one line.
            const QString work = text(3).isEmpty() ? text(2) : text(3);
            history += text(0) + QStringLiteral("  Job ") + text(1) + QStringLiteral(": ") +
                       work.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n');
        }
    }
    sqlite3_finalize(stmt);
    const QByteArray utf8 = history.trimmed().toUtf8();
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

// The order counts. GETFIELD goes first so that its condition text gets all later rewriting.
// Operators come before aliases, or the NOFILTER in FROM ServCard NOFILTER would be taken for an
// alias. Quoting follows the alias pass, which looks only at Word tokens.
QString translateQuery(const QString& sql) {
    QList<Token> tokens = tokenize(sql.trimmed());
    expandGetField(tokens);
    rewriteOperators(tokens);
    qualifyByAlias(tokens);
    quoteReservedColumns(tokens);
    moveTopToLimit(tokens);
    return join(tokens);
}

// Has to run on each connection that executes translated queries, because SQLite keeps functions
// per connection.
void registerDialectFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "decompress", 1, flags, nullptr, decompress, nullptr, nullptr);
    sqlite3_create_function(db, "alltrim", 1, flags, nullptr, allTrim, nullptr, nullptr);
    sqlite3_create_function(db, "nvl", 2, flags, nullptr, nvl, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, flags, nullptr, upper, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, flags, nullptr, lower, nullptr, nullptr);
    // These replace SQLite's own like, which the LIKE operator calls: two arguments for the plain
    // form, three with ESCAPE.
    sqlite3_create_function(db, "like", 2, flags, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(db, "isnull", 2, flags, nullptr, nvl, nullptr, nullptr);
    // Not marked deterministic: its result depends on table contents, not on the argument alone.
    sqlite3_create_function(db, "equiphist", 1, SQLITE_UTF8, nullptr, equipHist, nullptr, nullptr);
}

} // namespace demo
