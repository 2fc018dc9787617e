// The server's rules on its current record: what a chosen customer, site or product brings into the
// job or the part line, the quantity check, and the times, hours and rates of assignments and time
// entries. Nothing is committed here; the client reads the record back and saves or cancels it.

#include "database.h"
#include "operation.h"
#include "records.h"
#include "sessions.h"

#include <QTime>

namespace demo {

namespace {

Answer verdict(bool ok, const QString& message = {}) {
    return {(ok ? QStringLiteral("true,") : QStringLiteral("false,")) + message, {}, false};
}

// Null when the login has no open record of the table, so each handler tests it first. The record
// belongs to the login's Records, and what is set through the pointer stays there for later calls.
CurrentRecord* current(Call& call, const char* table) {
    return Records::of(*call.session).current(QString::fromLatin1(table));
}

// One row of a table by a key column, columns by name; an empty table when there is none.
Table lookUp(Call& call, const QString& sql, const QString& key) {
    Table table;
    // The statement must have exactly one placeholder, which takes the trimmed key. Callers tell a
    // missing row by testing rows.empty().
    call.db.query(sql, {key.trimmed()}, table);
    return table;
}

// The customer on the line itself comes first, and the job's customer is used only when the line
// has none.
QString jobCustomer(Call& call, const CurrentRecord& record) {
    const QString own = record.value(u"customerid");
    if (!own.isEmpty())
        return own;
    return call.db.scalar(QStringLiteral("SELECT CustomerID FROM ServCard WHERE ServCardID = ?"),
                          {record.value(u"servcardid").toLongLong()});
}

// Takes no arguments: the client has to write CustomerID into the open job first, and the rule
// reads it from there.
Answer customerChosen(Call& call) {
    CurrentRecord* job = current(call, "ServCard");
    if (!job)
        return verdict(false, QStringLiteral("No job is open"));
    const QString id = job->value(u"CustomerID");
    const Table customer = lookUp(
        call, QStringLiteral("SELECT orgname, phonenum, billcust, deflabtype FROM Customer WHERE CustomerID = ?"), id);
    // Only a customer that was given and not found is refused. A blank one passes, and the lines
    // below then work from an empty result.
    if (!id.trimmed().isEmpty() && customer.rows.empty())
        return verdict(false, QStringLiteral("Customer %1 was not found").arg(id));
    job->set(u"Company", customer.value(0, QStringLiteral("orgname")));
    job->set(u"Phone", customer.value(0, QStringLiteral("phonenum")));
    job->set(u"BillCust", customer.value(0, QStringLiteral("billcust")));
    job->set(u"Deflabtype", customer.value(0, QStringLiteral("deflabtype")));
    return verdict(true);
}

// Unlike the customer, the site arrives as an argument and is written to the job here.
Answer siteChosen(Call& call) {
    CurrentRecord* job = current(call, "ServCard");
    if (!job)
        return verdict(false, QStringLiteral("No job is open"));
    const QString id = call.value("siteId");
    const Table site = lookUp(call,
                              QStringLiteral("SELECT contname, mobile, workphone, email, address, sitesub, State, "
                                             "postalcode, note FROM Customer WHERE CustomerID = ?"),
                              id);
    // The test comes before any change to the job, so an unknown site leaves the old site details
    // in place.
    if (site.rows.empty())
        return verdict(false, QStringLiteral("Site %1 was not found").arg(id));
    // Each pair is the job's column and the column it is filled from. Sites are rows of Customer
    // too, so the names differ: the site's address goes to Billing and its contname to Contact. A
    // source column added here must also be added to the SELECT above.
    const std::pair<const char16_t*, const char*> columns[] = {
        {u"Contact", "contname"}, {u"Mobile", "mobile"},        {u"WorkPhone", "workphone"},
        {u"email", "email"},      {u"Billing", "address"},      {u"SiteSub", "sitesub"},
        {u"SiteState", "State"},  {u"SitePCode", "postalcode"}, {u"SiteNote", "note"},
    };
    job->set(u"SiteID", id.trimmed());
    for (const auto& [column, source] : columns)
        job->set(column, site.value(0, QString::fromLatin1(source)));
    return verdict(true);
}

// The line's total is its quantity at the undiscounted price, less the discount once.
void lineTotal(CurrentRecord& line) {
    // OrigPrice is used because Price already has the discount taken off. Qty 3, OrigPrice 20 and
    // Discount 25 give 3 * 20 * 0.75 = 45; starting from the net price of 15 would take the
    // discount twice and give 33.75.
    line.setNumber(u"total", line.number(u"Qty") * line.number(u"OrigPrice") * (1 - line.number(u"Discount") / 100));
}

// A product brings its description, cost and the customer's price: a special price, else the price of
// the customer's level. That price is the line's undiscounted price; a special discount applies to it,
// and the net unit price is what remains.
Answer productChosen(Call& call) {
    CurrentRecord* line = current(call, "SevDetl");
    if (!line)
        return verdict(false, QStringLiteral("No part line is open"));
    // With lQty set only the quantity has changed, so the product is not looked up again and a
    // price, discount or description edited on the line is kept. The total is still worked out
    // below.
    if (!call.flag("lQty")) {
        const QString id = line->value(u"Productid");
        const Table product = lookUp(call,
                                     QStringLiteral("SELECT Descrip, Cost, Price1, Price2, Price3, Price4, Price5, "
                                                    "costcentre, taxcode FROM Product WHERE ProductID = ?"),
                                     id);
        // An unknown product is refused before anything on the line is changed.
        if (product.rows.empty())
            return verdict(false, QStringLiteral("Product %1 was not found").arg(id));
        const QString customer = jobCustomer(call, *line);
        // The product has the columns Price1 to Price5, so the customer's Code is held to that
        // range: 3 picks Price3, a blank or unreadable code counts as 0 and picks Price1, and 8
        // picks Price5.
        const int level = qBound(
            1, call.db.scalar(QStringLiteral("SELECT Code FROM Customer WHERE CustomerID = ?"), {customer}).toInt(), 5);
        double price = product.value(0, QStringLiteral("Price%1").arg(level)).toDouble();
        double discount = 0;
        Table special;
        // A special without an expiry does not run out, and one that expires today still counts.
        call.db.query(QStringLiteral("SELECT type, price, discount FROM CustProdX WHERE customerid = ? AND "
                                     "productid = ? AND (Expiry IS NULL OR Expiry >= date('now'))"),
                      {customer, id.trimmed()}, special);
        // Type P replaces the level price and leaves the discount at 0. For other types the level
        // price stays and the special gives a discount in percent. Only the first matching row is
        // used.
        if (!special.rows.empty() && special.value(0, QStringLiteral("type")) == QLatin1String("P"))
            price = special.value(0, QStringLiteral("price")).toDouble();
        else if (!special.rows.empty())
            discount = special.value(0, QStringLiteral("discount")).toDouble();
        line->set(u"Descrip", product.value(0, QStringLiteral("Descrip")));
        line->setNumber(u"Cost", product.value(0, QStringLiteral("Cost")).toDouble());
        line->setNumber(u"OrigPrice", price);
        // With a level price of 200 and a special discount of 15, OrigPrice is 200, Price 170 and
        // Discount 15, so a quantity of 2 totals 340. With a type P price of 150, OrigPrice and
        // Price are both 150.
        line->setNumber(u"Price", price * (1 - discount / 100));
        line->setNumber(u"Discount", discount);
        line->set(u"Taxcode", product.value(0, QStringLiteral("taxcode")));
        // An account already on the line is kept; the product's cost centre only fills an empty
        // one.
        if (line->value(u"Account").isEmpty())
            line->set(u"Account", product.value(0, QStringLiteral("costcentre")));
    }
    lineTotal(*line);
    return verdict(true);
}

// Checks the quantity that is already in the line, so the client must write Qty before calling. A
// quantity of 0 or less is refused and the old total stays.
Answer quantityCheck(Call& call) {
    CurrentRecord* line = current(call, "SevDetl");
    if (!line)
        return verdict(false, QStringLiteral("No part line is open"));
    if (line->number(u"Qty") <= 0)
        return verdict(false, QStringLiteral("The quantity must be more than 0"));
    lineTotal(*line);
    return verdict(true);
}

const QString finishFirst = QStringLiteral("The finish time is before the start time");

// Works on the times sent with the call, not on those in the record, and changes nothing when they
// are reversed.
Answer assignmentTime(Call& call) {
    CurrentRecord* assignment = current(call, "Assignment");
    if (!assignment)
        return verdict(false, QStringLiteral("No assignment is open"));
    bool reversed = false;
    // Reversed times are told apart from times that give no hours: the first are refused, while
    // the second only leave Duration unchanged.
    const auto hours = hoursBetween(call.value("cStart"), call.value("cFinish"), &reversed);
    if (reversed)
        return verdict(false, finishFirst);
    const QDate date = QDate::fromString(call.value("dDate").trimmed(), QStringLiteral("yyyy-MM-dd"));
    // Jobdate is replaced only when both parts can be read; a start of 08:30 puts T08:30:00 after
    // the date. A bad date or start does not fail the call, it just leaves Jobdate alone.
    if (date.isValid() && QTime::fromString(call.value("cStart").trimmed(), QStringLiteral("HH:mm")).isValid())
        assignment->set(u"Jobdate", date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                                        call.value("cStart").trimmed() + QStringLiteral(":00"));
    if (hours)
        assignment->setNumber(u"Duration", *hours);
    return verdict(true);
}

// Empty when no rate is found, which the callers treat differently: timeCalc goes on with 0 and
// labourType refuses.
std::optional<double> entryRate(Call& call, const CurrentRecord& entry) {
    return labourRate(call.db, entry.value(u"servcardid").toLongLong(), entry.value(u"Type"));
}

// Hours and Bill change only when the two times give hours, but Total is worked out in either
// case. Unless manualBill is set, Bill is overwritten even when it has a value, whereas saveTime
// fills only an empty one. Bill 2 at Rate 60 gives a Total of 120.
void timeTotals(CurrentRecord& entry, bool manualBill) {
    bool reversed = false;
    if (const auto hours = hoursBetween(entry.value(u"Start"), entry.value(u"Finish"), &reversed)) {
        entry.setNumber(u"Hours", *hours);
        if (!manualBill)
            entry.setNumber(u"Bill", *hours);
    }
    entry.setNumber(u"Total", entry.number(u"Bill") * entry.number(u"Rate"));
}

Answer timeCalc(Call& call) {
    CurrentRecord* entry = current(call, "Time");
    if (!entry)
        return verdict(false, QStringLiteral("No time entry is open"));
    const QString time = call.value("cTime").trimmed();
    // Case is ignored, and anything other than START is taken as the finish time.
    const bool start = call.value("cMethod").compare(QLatin1String("START"), Qt::CaseInsensitive) == 0;
    bool reversed = false;
    // The new time is tried against the other end already in the record, and only the reversed
    // flag is wanted. Doing this before the set keeps a refused time out of the entry.
    hoursBetween(start ? time : entry->value(u"Start"), start ? entry->value(u"Finish") : time, &reversed);
    if (reversed)
        return verdict(false, finishFirst);
    entry->set(start ? u"Start" : u"Finish", time);
    // A rate already on the entry is kept, so changing a time does not undo one that was entered;
    // 0 counts as not yet set.
    if (entry->number(u"Rate") == 0)
        entry->setNumber(u"Rate", entryRate(call, *entry).value_or(0));
    timeTotals(*entry, call.flag("lManualBill"));
    return verdict(true);
}

// Reads the Type already in the entry, and replaces Rate even when it is not 0, because a new type
// brings its own rate.
Answer labourType(Call& call) {
    CurrentRecord* entry = current(call, "Time");
    if (!entry)
        return verdict(false, QStringLiteral("No time entry is open"));
    const auto rate = entryRate(call, *entry);
    if (!rate)
        return verdict(false, QStringLiteral("Labour type %1 was not found").arg(entry->value(u"Type")));
    entry->setNumber(u"Rate", *rate);
    // Passing true keeps Bill as it is, since only the rate has changed, and Total is worked out
    // anew from it.
    timeTotals(*entry, true);
    return verdict(true);
}

} // namespace

std::vector<Operation> ruleOperations() {
    using T = ParamType;
    return {
        {"QOR_Sclucodeid_LostFocus", {}, customerChosen},
        {"QOR_SiteID_LostFocus", {{"siteId"}}, siteChosen},
        {"QOR_ProductID_LostFocus", {{"lFirst", T::Boolean}, {"lQty", T::Boolean}}, productChosen},
        {"QOR_pQty_Valid", {{"cCheck"}}, quantityCheck},
        {"QOR_Adetl_TimeCalc", {{"cType"}, {"cStart"}, {"cFinish"}, {"dDate"}}, assignmentTime},
        {"QOR_TimeCalc",
         {{"cTime"}, {"cMethod"}, {"nSeq", T::Int}, {"lNew", T::Boolean}, {"lManualBill", T::Boolean}},
         timeCalc},
        {"QOR_LabType_Valid", {{"lNew", T::Boolean}, {"nSeq", T::Int}}, labourType},
    };
}

} // namespace demo
