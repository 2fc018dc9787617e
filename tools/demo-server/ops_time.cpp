// Quick time: the three legs of a visit in one call. A finished leg becomes a time entry of the job with
// the server's hours, rate and total; an open leg is kept as the employee's running timer of that leg.

#include "database.h"
#include "operation.h"
#include "records.h"
#include "rowxml.h"
#include "sessions.h"

#include <pugixml.hpp>

#include <QDate>

namespace demo {

namespace {

// One row of the request as sent, with the times still as text. parseLegs fills it by position, so
// the order of the members has to match the list there.
struct Leg {
    // Empty on a leg that is not running: apply then only removes its timer.
    QString start;
    QString finish;
    QString type;
    QString note;
    // "Time" marks a finished leg that becomes a time entry; anything else is treated as a timer.
    QString table;
    // Read from the element labtype. With the job and the employee it identifies a running timer.
    int leg = 0;
    QString latStart;
    QString longStart;
    QString latEnd;
    QString longEnd;
    // This and the sequence numbers below are 0 when the element is missing or is no number.
    qlonglong job = 0;
    qlonglong stageSeq = 0;
    qlonglong varSeq = 0;
    qlonglong stage = 0;
};

// The rows are markup written as character data: read as such once, then parsed.
bool parseLegs(const QString& rowsText, std::vector<Leg>& legs) {
    // Declared here because pugixml nodes only point into their document: it has to live as long
    // as root is used.
    pugi::xml_document doc;
    const pugi::xml_node root = replacedFields(rowsText, doc);
    // False means unreadable markup. Readable markup without any field returns true with no legs,
    // which addQuickTime refuses itself.
    if (!root)
        return false;
    for (const pugi::xml_node field : root.children("field")) {
        // The values are matched to the members by position. The element names are case-sensitive,
        // hence Type with a capital beside the lower-case ones.
        Leg leg{childText(field, "start"),
                childText(field, "finish"),
                childText(field, "Type"),
                childText(field, "note"),
                childText(field, "table"),
                childText(field, "labtype").toInt(),
                childText(field, "lat_s"),
                childText(field, "long_s"),
                childText(field, "lat_e"),
                childText(field, "long_e"),
                childText(field, "servcardid").toLongLong(),
                childText(field, "stageseq").toLongLong(),
                childText(field, "varseq").toLongLong(),
                childText(field, "stage").toLongLong()};
        legs.push_back(leg);
    }
    return true;
}

bool writeEntry(Database& db, const Leg& leg, const QString& employee, double hours) {
    // A job or type without a rate does not stop the entry: it is written with a rate and a total
    // of 0.
    const double hourly = labourRate(db, leg.job, leg.type).value_or(0);
    // In the order of the columns below. The hours appear twice, as worked and as billed, and the
    // date is the server's own. With 1.5 hours at a rate of 80 the total is 120.
    const QVariantList values{
        leg.job,
        leg.stage,
        leg.stageSeq,
        leg.varSeq,
        employee,
        db.scalar(QStringLiteral("SELECT CustomerID FROM ServCard WHERE ServCardID = ?"), {leg.job}),
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
        leg.start,
        leg.finish,
        hours,
        hours,
        hourly,
        hours * hourly,
        leg.type,
        leg.note,
        leg.latStart,
        leg.longStart,
        leg.latEnd,
        leg.longEnd};
    // Twenty columns take nineteen values, because cost is a literal 0 between the rate and the
    // total. A column added here needs its value at the same position above.
    return db.run(
        QStringLiteral("INSERT INTO Time(Servcardid, Stage, Stageseq, Varseq, Employeeid, customerid, Date, "
                       "Start, Finish, Hours, Bill, Rate, cost, Total, Type, TScomment, lat_s, long_s, lat_e, "
                       "long_e) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
        values);
}

// Relies on the caller's transaction: the timer may already be deleted when a later step fails.
bool apply(Database& db, const Leg& leg, const QString& employee) {
    // Done for both sorts of leg. A finished leg ends its timer, and an open one replaces it, so
    // the insert below does not leave two timers for the same job, employee and leg.
    const bool dropped =
        db.run(QStringLiteral("DELETE FROM EMPTIMER WHERE servcardid = ? AND employeeid = ? AND leg = ?"),
               {leg.job, employee, QString::number(leg.leg)});
    if (!dropped)
        return false;
    if (leg.table.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) {
        // Times that give no hours make the leg fail, and with it the whole call.
        const auto hours = hoursBetween(leg.start, leg.finish);
        return hours && writeEntry(db, leg, employee, *hours);
    }
    // An open leg without a start has no timer to keep, so the deletion above was all there was to
    // do.
    if (leg.start.trimmed().isEmpty())
        return true;
    return db.run(
        QStringLiteral("INSERT INTO EMPTIMER(servcardid, stageseq, varseq, employeeid, leg, type, start, note, "
                       "lat_s, long_s) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {leg.job, leg.stageSeq, leg.varSeq, employee, QString::number(leg.leg), leg.type, leg.start, leg.note,
         leg.latStart, leg.longStart});
}

// Parameters: the legs' rows, the client's version number.
Answer addQuickTime(Call& call) {
    std::vector<Leg> legs;
    // The legs are filled by the first test before the second one looks at them. The answers are
    // text: "true," or "false," followed by the reason.
    if (!parseLegs(call.value("cXML"), legs) || legs.empty())
        return {QStringLiteral("false,The quick time could not be read"), {}, false};
    // All legs are checked before the transaction begins, so a bad pair of times is refused with
    // its own message and nothing is written.
    for (const Leg& leg : legs) {
        bool reversed = false;
        if (leg.table == QLatin1String("Time") && !hoursBetween(leg.start, leg.finish, &reversed))
            return {QStringLiteral("false,The finish time is before the start time"), {}, false};
    }
    // The entries go to the logged-in employee; the rows themselves are not asked for one.
    const QString employee = call.session->employeeId;
    if (!call.db.begin())
        return {QStringLiteral("false,") + call.db.lastError(), {}, false};
    // Applied in the order sent, so of two open legs with the same job and number the later one
    // remains. One failure undoes the legs before it as well.
    for (const Leg& leg : legs) {
        if (!apply(call.db, leg, employee)) {
            // Fetched before the rollback, which is a database call of its own and could replace
            // the message.
            const QString why = call.db.lastError();
            call.db.rollback();
            return {QStringLiteral("false,") + why, {}, false};
        }
    }
    call.db.commit();
    return {QStringLiteral("true,"), {}, false};
}

// Parameters: a product id (exact), a column and the text it begins with (or holds, with contains), a
// product type, a category, and search false for every product.
Answer productSearch(Call& call) {
    // The aliases set the names of the columns in the reply, with SQLite's rowid serving as seq.
    QString sql = QStringLiteral("SELECT ProductID AS productid, Descrip AS descrip, manuf, model, defsup, "
                                 "ProdType AS prodtype, rowid AS seq FROM Product");
    // The two lists grow together: the values have to follow the order of the placeholders in the
    // joined conditions.
    QStringList conditions;
    QVariantList values;
    // Without the search flag the other parameters are ignored and the whole product list is
    // returned.
    if (call.flag("lSearch")) {
        if (const QString id = call.value("cProductID"); !id.isEmpty()) {
            conditions << QStringLiteral("upper(ProductID) = upper(?)");
            values << id;
        }
        // A column name cannot be bound and goes into the SQL text, so only these names are
        // accepted. With any other name the condition is left out and the remaining ones still
        // apply.
        static const QStringList columns{QStringLiteral("descrip"), QStringLiteral("manuf"), QStringLiteral("model"),
                                         QStringLiteral("productid"), QStringLiteral("prodtype")};
        const QString column = call.value("cColumn").toLower();
        if (const QString value = call.value("cValue"); !value.isEmpty() && columns.contains(column)) {
            // "bo" searches for "bo%", or for "%bo%" with contains. SQLite's LIKE ignores the case
            // of ASCII letters.
            const QString like = call.flag("lContains") ? QStringLiteral("%") + value + u'%' : value + u'%';
            // A model is also looked for in the Model table, so a product is found by a model
            // listed only there.
            conditions << (column == u"model" ? QStringLiteral("(model LIKE ? OR ProductID IN (SELECT productid FROM "
                                                               "Model WHERE model LIKE ?))")
                                              : column + QStringLiteral(" LIKE ?"));
            values << like;
            // The model condition has two placeholders and needs the pattern a second time.
            if (column == u"model")
                values << like;
        }
        if (const QString type = call.value("cProdType"); !type.isEmpty()) {
            conditions << QStringLiteral("ProdType = ?");
            values << type;
        }
        if (const QString category = call.value("cCategory"); !category.isEmpty()) {
            // The category is compared with the product's spare column.
            conditions << QStringLiteral("spare = ?");
            values << category;
        }
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    Table table;
    // A failed query is answered like a search that found nothing: a reply without rows.
    if (!call.db.query(sql + QStringLiteral(" ORDER BY ProductID"), values, table))
        return {rowsToXml(Table{}), {}, false};
    return {rowsToXml(table), {}, false};
}

// Parameters: the supplier, the user, the device. The supplier's earliest order reference on any part line;
// else, after an empty first part, the user's next order number for a reference of the user's own.
Answer orderReference(Call& call) {
    // Lines whose reference is NULL or empty are left out. If no line remains, min yields NULL and
    // the reference counts as not found.
    const QString existing = call.db.scalar(
        QStringLiteral("SELECT min(orderno) FROM SevDetl WHERE Supplier = ? AND coalesce(orderno, '') <> ''"),
        {call.value("cSupplier")});
    // The comma separates two parts of which one is filled: "A12," is an existing reference, while
    // a reply that starts with the comma carries the order number.
    if (!existing.isEmpty())
        return {existing + u',', {}, false};
    Table next;
    // The counter is only read here, not advanced; an upload's Employ row is what sets it in the
    // synchronisation.
    call.db.query(QStringLiteral("SELECT NextOrder AS nextorder FROM Employ WHERE EmployeeID = ?"),
                  {call.session->employeeId}, next);
    return {u',' + rowsToXml(next), {}, false};
}

} // namespace

std::vector<Operation> timeOperations() {
    using T = ParamType;
    // The handlers read their parameters by these names, so both have to change together. A
    // parameter listed without a type gets the default one.
    return {
        {"AddQuickTime", {{"cXML"}, {"nVersion", T::Double}}, addQuickTime},
        {"orderRef", {{"cSupplier"}, {"cUser"}, {"cDevice"}}, orderReference},
        {"Productsearch",
         {{"cProductID"},
          {"cColumn"},
          {"cValue"},
          {"lContains", T::Boolean},
          {"cProdType"},
          {"cCategory"},
          {"lSearch", T::Boolean}},
         productSearch},
    };
}

} // namespace demo
