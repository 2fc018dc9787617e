/*
 * Turns query results into the XML rows a client reads, and reads the list of replaced fields a
 * client sends back. For rows, the element names and the logical columns are worked out once from
 * the result's header and then applied to each row by index. The way in is a double parse, since
 * the list arrives as escaped markup inside text.
 */
#include "rowxml.h"

#include "soap.h"

#include <QRegularExpression>

namespace demo {

// Makes a valid XML name from whatever SQLite calls the column. Different columns can end up with
// the same name: count(*) and count(seq) are both "cnt".
QString columnElementName(const QString& column) {
    QString name = column.trimmed().toLower();
    static const QRegularExpression call(QStringLiteral("^(\\w+)\\s*\\((.*)\\)$"));
    if (const auto match = call.match(name); match.hasMatch()) {
        if (match.captured(1) == QLatin1String("count"))
            return QStringLiteral("cnt");
        // "round(sum(qty))" becomes "round_sum(qty)" here, then "round_sum_qty_" and finally
        // "round_sum_qty" once the trailing underscore is cut.
        name = match.captured(1) + QLatin1Char('_') + match.captured(2);
    }
    static const QRegularExpression invalid(QStringLiteral("[^a-z0-9_]+"));
    name.replace(invalid, QStringLiteral("_"));
    // The size test keeps a name made up of nothing but underscores from being cut to nothing.
    while (name.endsWith(QLatin1Char('_')) && name.size() > 1)
        name.chop(1);
    // An XML name may not start with a digit, so a column called "1" becomes "exp_1".
    if (name.isEmpty() || name[0].isDigit())
        name.prepend(QLatin1String("exp_"));
    return name;
}

QString rowElements(const Table& table) {
    QStringList names;
    QList<bool> logical;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        names << columnElementName(table.columns[i]);
        // value() returns an empty type when the list has no entry for the column, so such a
        // column is written as plain text.
        logical << (table.declaredTypes.value(i) == QLatin1String("BOOLEAN"));
    }
    QString out;
    for (const auto& row : table.rows) {
        out += QLatin1String("<myres>");
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Table::Cell& cell = row[i];
            QString value = cell.text;
            // A NULL keeps its cell text instead of turning into "false", so no value and a stored
            // 0 are not mixed up.
            if (logical[i] && !cell.null)
                value = (value == QLatin1String("0") || value.isEmpty() ||
                         value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                            ? QStringLiteral("false")
                            : QStringLiteral("true");
            out += QLatin1Char('<') + names[i] + QLatin1Char('>') + escapeXml(value) + QLatin1String("</") + names[i] +
                   QLatin1Char('>');
        }
        out += QLatin1String("</myres>");
    }
    return out;
}

QString rowsToXml(const Table& table, const QString& root) {
    return QLatin1Char('<') + root + QLatin1Char('>') + rowElements(table) + QLatin1String("</") + root +
           QLatin1Char('>');
}

// The returned node belongs to doc, so doc must outlive every use of it. The node is also null
// when the markup is well formed but its root is not replaceFields.
pugi::xml_node replacedFields(const QString& text, pugi::xml_document& doc) {
    // The wrapper gives the bare text a root element. Parsing it undoes one level of escaping, so
    // "&lt;field&gt;" comes out as "<field>".
    const QByteArray wrapped = QByteArrayLiteral("<text>") + text.toUtf8() + QByteArrayLiteral("</text>");
    pugi::xml_document outer;
    if (!outer.load_buffer(wrapped.constData(), size_t(wrapped.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        return {};
    const std::string markup = outer.child("text").text().get();
    // This option keeps white space that is an element's sole content, so a field value of blanks
    // survives, while indentation between elements is dropped.
    if (!doc.load_buffer(markup.data(), markup.size(), pugi::parse_default | pugi::parse_ws_pcdata_single))
        return {};
    return doc.child("replaceFields");
}

// A missing child reads as an empty string, because pugixml lets a null node be queried.
QString childText(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.child(name).text().get());
}

} // namespace demo
