/*
 * Turns a part line into the ordered field list sent to the server, and a server row into the row
 * shown in the list. The order of the fields depends on the kind of record and on whether the line
 * is added or changed, so `order` holds the sequence and `fields` fills in the values by column
 * name. The price arithmetic works on text and is shared by both directions.
 */
#include "timematerials/partline.h"

#include "core/amounts.h"
#include "editing/checks.h"

#include <QRegularExpression>

#include <charconv>

namespace timematerials::partline {

namespace {

// Text that is not a number counts as 0, so a blank discount takes nothing off.
double number(const QString& text) {
    return text.trimmed().toDouble();
}

// Line breaks and tabs count as white space too, which keeps a description of several lines on
// one. The ends are not trimmed: a leading run becomes one leading space.
QString collapsed(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return QString(text).replace(runs, QStringLiteral(" "));
}

// The columns of each text by kind; "locEmp" and "locLine" are the two places the location goes.
QStringList order(Kind kind, bool adding) {
    // These twelve columns follow the head in the same order for each kind; only the head and the
    // flag vary.
    const QStringList amounts{QStringLiteral("Qty"),     QStringLiteral("Price"),    QStringLiteral("OrigPrice"),
                              QStringLiteral("Cost"),    QStringLiteral("Discount"), QStringLiteral("supplier"),
                              QStringLiteral("orderno"), QStringLiteral("stageseq"), QStringLiteral("varseq"),
                              QStringLiteral("Stage"),   QStringLiteral("esiseq"),   QStringLiteral("Varno")};
    const QString descrip = QStringLiteral("Descrip");
    const QString locEmp = QStringLiteral("locEmp");
    const QString refno = QStringLiteral("refno");
    const QString account = QStringLiteral("Account");
    const QString product = QStringLiteral("productid");
    QStringList head;
    QString flag;
    switch (kind) {
    case Kind::PurchaseOrder:
        head = {descrip, locEmp, refno, account, product};
        break;
    case Kind::Requisition:
        // Adding and changing place refno differently, so the two lists can't be merged.
        head = adding ? QStringList{descrip, refno, locEmp, account, product}
                      : QStringList{descrip, locEmp, account, product, refno};
        flag = QStringLiteral("request");
        break;
    case Kind::Quote:
        head = adding ? QStringList{descrip, locEmp, refno, account, product}
                      : QStringList{descrip, locEmp, account, product, refno};
        flag = QStringLiteral("quote");
        break;
    case Kind::Stock:
        // Stock has no "locEmp", so its location is sent once, at the end, where the other kinds
        // send it twice.
        head = adding ? QStringList{descrip, account, refno, product} : QStringList{descrip, account, product, refno};
        break;
    }
    // A requisition gives 5 head columns, 12 amounts, its flag and the closing location, 19 in
    // all; stock gives 4 + 12 + 1 = 17.
    QStringList all = head + amounts;
    if (!flag.isEmpty())
        all << flag;
    all << QStringLiteral("locLine");
    return all;
}

} // namespace

QList<editing::ListRecordTab::Field> listFields(const QStringList& captions) {
    const QStringList names{QStringLiteral("Product"), QStringLiteral("Description"), QStringLiteral("Qty"),
                            QStringLiteral("Total"), QStringLiteral("Price")};
    QList<editing::ListRecordTab::Field> fields;
    // Captions are matched by position, and a missing one falls back to the field's name. The
    // names must equal the keys that listRow sets.
    for (qsizetype i = 0; i < names.size(); ++i)
        fields.append({names[i], names[i], captions.value(i, names[i])});
    return fields;
}

// The discount is a percentage: 3 at 10 with a discount of 10 gives 3 * 10 * 0.9 = 27.
QString total(const QString& qty, const QString& price, const QString& discount) {
    return core::amountText(number(qty) * number(price) * (1 - number(discount) / 100));
}

// Divides the line's total back to one unit, so a discount contained in the total is contained in
// the result as well: 27 for 3 gives "9", against an original price of 10.
QString unitPrice(const QString& total, const QString& qty) {
    const double value = number(total) / number(qty);
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 10 / 4 gives "2.5" and nothing is rounded to cents. It writes no terminating zero, hence
    // the explicit length below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool validQuantity(const QString& qty) {
    // Zero is refused as well as blank text; unitPrice divides by the quantity.
    return !qty.trimmed().isEmpty() && editing::amountEntryOk(qty) && qty.trimmed().toDouble() != 0;
}

core::Row listRow(const core::Row& s) {
    core::Row r;
    r.set(QStringLiteral("Seq"), s.value(u"seq"));
    r.set(QStringLiteral("Product"), s.value(u"productid"));
    r.set(QStringLiteral("Qty"), core::converterPoint(s.value(u"qty")));
    // Price shows the amount before the discount, while Total below has it taken off, so Qty times
    // Price need not equal Total.
    r.set(QStringLiteral("Price"), core::converterPoint(s.value(u"origprice")));
    r.set(QStringLiteral("Total"), total(s.value(u"qty"), s.value(u"origprice"), s.value(u"discount")));
    r.set(QStringLiteral("Description"), collapsed(s.value(u"descrip")));
    return r;
}

remote::FieldList fields(Kind kind, bool adding, const Line& l, const Owner& o) {
    const bool ordered = kind == Kind::PurchaseOrder;
    remote::FieldList f;
    // Each name from `order` needs its own branch here: the last `else` takes whatever is left and
    // sends it as a set flag. Both location markers go out under the name "location", first the
    // employee's and then the line's. Supplier and orderno are sent for every kind, but empty
    // unless it is a purchase order, so the sequence stays intact.
    for (const QString& column : order(kind, adding)) {
        if (column == u"Descrip")
            f.add(column, l.description);
        else if (column == u"locEmp")
            f.add(QStringLiteral("location"), o.employeeLocation);
        else if (column == u"locLine")
            f.add(QStringLiteral("location"), l.location);
        else if (column == u"refno")
            f.add(column, l.refno);
        else if (column == u"Account")
            f.add(column, l.account);
        else if (column == u"productid")
            f.add(column, l.productId);
        else if (column == u"Qty")
            f.add(column, l.qty);
        else if (column == u"Price")
            f.add(column, unitPrice(l.total, l.qty));
        else if (column == u"OrigPrice")
            f.add(column, l.origPrice);
        else if (column == u"Cost")
            f.add(column, l.cost);
        else if (column == u"Discount")
            f.add(column, l.discount);
        else if (column == u"supplier")
            f.add(column, ordered ? l.supplier : QString());
        else if (column == u"orderno")
            f.add(column, ordered ? l.orderRef : QString());
        else if (column == u"stageseq")
            f.add(column, QString::number(o.key.stage.value));
        else if (column == u"varseq")
            f.add(column, QString::number(o.key.variation.value));
        else if (column == u"Stage")
            f.add(column, QString::number(o.stage));
        else if (column == u"esiseq")
            f.add(column, QString::number(l.esiseq));
        else if (column == u"Varno")
            f.add(column, QString::number(o.varNo));
        else // the kind's flag
            f.add(column, QStringLiteral(".t. "));
    }
    return f;
}

} // namespace timematerials::partline
