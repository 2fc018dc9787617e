#include "rowxml.h"

#include "soap.h"

#include <QRegularExpression>

namespace demo {

QString columnElementName(const QString& column) {
    QString name = column.trimmed().toLower();
    static const QRegularExpression call(QStringLiteral("^(\\w+)\\s*\\((.*)\\)$"));
    if (const auto match = call.match(name); match.hasMatch()) {
        if (match.captured(1) == QLatin1String("count"))
            return QStringLiteral("cnt");
        name = match.captured(1) + QLatin1Char('_') + match.captured(2);
    }
    static const QRegularExpression invalid(QStringLiteral("[^a-z0-9_]+"));
    name.replace(invalid, QStringLiteral("_"));
    while (name.endsWith(QLatin1Char('_')) && name.size() > 1)
        name.chop(1);
    if (name.isEmpty() || name[0].isDigit())
        name.prepend(QLatin1String("exp_"));
    return name;
}

QString rowElements(const Table& table) {
    QStringList names;
    QList<bool> logical;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        names << columnElementName(table.columns[i]);
        logical << (table.declaredTypes.value(i) == QLatin1String("BOOLEAN"));
    }
    QString out;
    for (const auto& row : table.rows) {
        out += QLatin1String("<myres>");
        for (qsizetype i = 0; i < names.size(); ++i) {
            const Table::Cell& cell = row[i];
            QString value = cell.text;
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

} // namespace demo
