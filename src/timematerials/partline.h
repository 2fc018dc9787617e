#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "editing/listrecordtab.h"
#include "records/jobkey.h"
#include "remote/fields.h"

// The rules of part lines that need no screen: how the list shows them, what their totals are, and
// what a save writes for each kind of line.
namespace timematerials::partline {

enum class Kind { Stock, PurchaseOrder, Requisition, Quote };

QList<editing::ListRecordTab::Field> listFields(const QStringList& captions);
// A stored line as the list shows it: amounts cut to two decimals, the total after discount.
core::Row listRow(const core::Row& stored);

// Quantity times price less the discount in percent, as an amount: 3 x 19.90 is 59.70.
QString total(const QString& qty, const QString& price, const QString& discount);
// The unit price after discount the line is saved with: total over quantity in its shortest exact form.
QString unitPrice(const QString& total, const QString& qty);
// A quantity that a save accepts: a number other than 0.
bool validQuantity(const QString& qty);

// A line as the form holds it. Amounts hold their full value unless the user typed them.
struct Line {
    QString productId;
    QString description;
    QString qty;
    QString origPrice;
    QString discount;
    QString cost;
    QString total;
    QString account;
    QString refno;
    QString supplier;
    QString orderRef;
    qint64 esiseq = 0;
    QString location; // the line's location as the server holds it
};

struct Owner {
    records::JobKey key;
    int stage = 0;
    int varNo = 0;
    QString employeeLocation; // the logged-in employee's default location
};

// The fields a save writes for the line's kind, new or edited, in the server's order.
remote::FieldList fields(Kind kind, bool adding, const Line& line, const Owner& owner);

} // namespace timematerials::partline
