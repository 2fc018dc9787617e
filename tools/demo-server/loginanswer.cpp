/*
 * Builds the text a client receives at login: a series of XML parts read from the database and
 * joined with documentSeparator. loginAnswer sets the order of the parts; configuration makes the
 * first, and query and captions make the others from one SELECT each. The database is only read
 * here.
 */
#include "loginanswer.h"

#include "database.h"
#include "rowxml.h"
#include "soap.h"

#include <QDateTime>

namespace demo {

namespace {

// Only the value is escaped. The name goes in as it is, so setting names in LoginSetting must be
// valid element names.
QString element(const QString& name, const QString& value) {
    return QLatin1Char('<') + name + QLatin1Char('>') + escapeXml(value) + QLatin1String("</") + name +
           QLatin1Char('>');
}

QString configuration(Database& db, const QString& employeeId, const QString& role, const QString& serverVersion) {
    Table settings;
    // A setting given for the user's role stands in for the one given for everyone.
    db.query(QStringLiteral("SELECT s.name, coalesce(r.value, s.value) FROM LoginSetting s "
                            "LEFT JOIN LoginSetting r ON r.name = s.name AND r.role = ? "
                            "WHERE s.role = '' ORDER BY s.sortseq"),
             {role}, settings);
    QString login;
    for (const auto& row : settings.rows) {
        // The stored value of serverVersion is replaced by the argument, but the element appears
        // only if the table has a row of that name.
        const QString value = row[0].text == QLatin1String("serverVersion") ? serverVersion : row[1].text;
        login += element(row[0].text, value);
    }
    Table self;
    db.query(QStringLiteral("SELECT name FROM Employ WHERE EmployeeID = ?"), {employeeId}, self);
    login += element(QStringLiteral("emp_name"), self.value(0, QStringLiteral("name")));
    // Local time of the server, without a zone.
    login += element(QStringLiteral("ServerDate"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));

    // A technician sees only their own row; a supervisor sees everyone, their own row first.
    Table employees;
    const QString columns = QStringLiteral("EmployeeID AS employeeid, name, area, deflabtype, defloc, hourlycost, "
                                           "emptimegrp, costcentre");
    if (role == QLatin1String("supervisor"))
        db.query(
            QStringLiteral("SELECT %1 FROM Employ ORDER BY EmployeeID <> ? COLLATE NOCASE, EmployeeID").arg(columns),
            {employeeId}, employees);
    else
        db.query(QStringLiteral("SELECT %1 FROM Employ WHERE EmployeeID = ?").arg(columns), {employeeId}, employees);
    QString rows = rowElements(employees);
    rows.replace(QLatin1String("<myres>"), QLatin1String("<employ>"))
        .replace(QLatin1String("</myres>"), QLatin1String("</employ>"));

    // Takes a group other than FIELD if the employee has one; the second SELECT provides FIELD
    // when the first finds no row.
    const QString group =
        db.scalar(QStringLiteral("SELECT Groups FROM EmpGroup WHERE EmployeeID = ? AND Groups <> 'FIELD' "
                                 "UNION ALL SELECT 'FIELD' LIMIT 1"),
                  {employeeId});
    return QLatin1String("<config><login>") + login + QLatin1String("</login><employees>") + rows +
           QLatin1String("</employees><myres>") + element(QStringLiteral("group"), group) +
           QLatin1String("</myres></config>");
}

QString query(Database& db, const QString& sql, const QVariantList& values = {}) {
    Table table;
    db.query(sql, values, table);
    return rowsToXml(table);
}

// Captions of one tab in display order. The tab's name is not part of the result.
QString captions(Database& db, const char* tab) {
    Table table;
    db.query(QStringLiteral("SELECT Label AS caption FROM Labels WHERE Tab = ? ORDER BY sortseq"),
             {QString::fromUtf8(tab)}, table);
    return rowElements(table);
}

} // namespace

// Gives 14 parts: configuration, codes, scripts, nine tabs of captions, colleagues and the Hra
// captions. Since the caption parts do not name their tab, position tells them apart; a new part
// in the middle would shift those after it. A tab without labels still adds its part, so the count
// holds.
QString loginAnswer(Database& db, const QString& employeeId, const QString& role, const QString& serverVersion) {
    QStringList parts;
    parts << configuration(db, employeeId, role, serverVersion);
    parts << query(
        db, QStringLiteral("SELECT type, CodeID AS codeid, codetext, codeval, CodeVal2 AS codeval2, Dept AS dept "
                           "FROM Code ORDER BY sortseq"));
    parts << query(db, QStringLiteral("SELECT script, scriptmemo FROM Scripts ORDER BY rowid"));
    for (const char* tab :
         {"Job", "Customer", "Equipment", "Assignment", "WorkPerform", "Time", "Part", "Complete", "Status"})
        parts << captions(db, tab);
    parts << query(
        db,
        QStringLiteral("SELECT DISTINCT m.EmployeeID AS employeeid, m.name FROM EmpGroup m "
                       "WHERE m.Groups IN (SELECT Groups FROM EmpGroup WHERE EmployeeID = ?) ORDER BY m.EmployeeID"),
        {employeeId});
    parts << captions(db, "Hra");
    return parts.join(QLatin1String(documentSeparator));
}

} // namespace demo
