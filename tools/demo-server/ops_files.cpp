// The support files: the column layouts of the lists, whole for offline use, or one at a time.

#include "database.h"
#include "operation.h"
#include "soap.h"

#include <QDateTime>

namespace demo {

namespace {

// One Row element is written for each stored column of the named list. The name is bound as a
// value and matched exactly, and a list without rows gives an empty string, so callers add their
// own wrapper element.
QString layoutRows(Database& db, const QString& filename) {
    Table rows;
    // Ordering by rowid keeps the columns in the order the table holds them; Position is passed on
    // as data and does not sort the rows.
    db.query(QStringLiteral("SELECT \"Column\", Visibility, Position FROM LayoutRow WHERE filename = ? ORDER BY rowid"),
             {filename}, rows);
    QString out;
    for (const auto& row : rows.rows)
        out += QLatin1String("<Row><Column>") + escapeXml(row[0].text) + QLatin1String("</Column><Visibility>") +
               escapeXml(row[1].text) + QLatin1String("</Visibility><Position>") + row[2].text +
               QLatin1String("</Position></Row>");
    return out;
}

Answer getFiles(Call& call) {
    Table files;
    // Grouping gives each list once, and min(rowid) places it by its earliest row, so the order
    // stays the same from call to call.
    call.db.query(QStringLiteral("SELECT filename FROM LayoutRow GROUP BY filename ORDER BY min(rowid)"), {}, files);
    QString out = QStringLiteral("<dsData>");
    for (const auto& row : files.rows)
        out += QLatin1String("<TextFile filename=\"") + escapeXml(row[0].text) + QLatin1String("\">") +
               layoutRows(call.db, row[0].text) + QLatin1String("</TextFile>");
    // The stamp is the server's local time, written without a zone offset.
    out += QLatin1String("<Sync><LastSync>") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           QLatin1String("</LastSync></Sync></dsData>");
    return {out, {}, false};
}

Answer layout(Call& call) {
    return {QLatin1String("<Layout>") + layoutRows(call.db, call.value("fileName")) + QLatin1String("</Layout>"),
            {},
            false};
}

// The compact layout of a list is kept under its name with "C" in front.
Answer compactLayout(Call& call) {
    // A fileName of "jobs" reads the rows kept under "Cjobs".
    return {QLatin1String("<Layout>") + layoutRows(call.db, QLatin1Char('C') + call.value("fileName")) +
                QLatin1String("</Layout>"),
            {},
            false};
}

} // namespace

// The five ConfigListFileGet names share one handler, so the list returned depends on fileName
// alone and not on the suffix.
std::vector<Operation> fileOperations() {
    return {
        {"GetFiles", {}, getFiles},
        {"ConfigListFileGet", {{"fileName"}}, layout},
        {"ConfigListFileGet_eq", {{"fileName"}}, layout},
        {"ConfigListFileGet_as", {{"fileName"}}, layout},
        {"ConfigListFileGet_pa", {{"fileName"}}, layout},
        {"ConfigListFileGet_ti", {{"fileName"}}, layout},
        {"ConfigCompactFileGet", {{"fileName"}}, compactLayout},
    };
}

} // namespace demo
