#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "editing/listrecordtab.h"
#include "records/jobkey.h"
#include "remote/fields.h"

#include <QStringList>

#include <optional>

// The rules of time entries that need no screen: how the list shows them, which columns prices hide,
// what a save writes, and the labour type an entry is offered.
namespace timematerials::timeentry {

// The list's fields with their captions: the Time caption set's first seven, then Rate and Total.
QList<editing::ListRecordTab::Field> listFields(const QStringList& captions);
// A stored entry as the list shows it: the date in display form, the amounts with two decimals, cut.
core::Row listRow(const core::Row& stored);
// A stored amount as the list and the form show it: the number with two decimals, cut. The device writes
// worked hours as 01.50 and the server as 1.5; both read 1.50, so one duration never looks like two.
QString shownAmount(const QString& stored);
// A stored date (yyyy-mm-dd, a date-time, or dd-mm-yyyy as the device writes it) in display form.
QString displayDate(const QString& stored);

// An entry as the form holds it. Amounts hold their full value unless the user typed them.
struct Entry {
    QString employeeId;
    QString date;  // display form
    QString start; // HH:MM
    QString finish;
    QString hours;
    QString bill;
    QString rate;
    QString total;
    QString type;
    QString account;
    QString comment;
    qint64 esiseq = 0;
};

// The open record's values that every entry carries.
struct Owner {
    records::JobKey key;
    int stage = 0;
    int varNo = 0;
    QString taxCode;
    QString taxRate;
    QString latitude = QStringLiteral("0");
    QString longitude = QStringLiteral("0");
};

// The date as the entry is stored, dd-mm-yyyy; "" for an empty date or its placeholder.
QString storedDate(const QString& shown);
// Why a Save of the entry is refused before anything is written: a date typed in part or wrongly, or an
// hour, bill, rate or total figure that is not a number.
std::optional<QString> refusal(const Entry& e);

// The fields a new entry's save writes, with where it was made, and those of an edited one.
remote::FieldList newFields(const Entry& e, const Owner& o);
remote::FieldList editFields(const Entry& e, const Owner& o);

// The labour type offered for an entry without one, before the customer is asked: the user's own when
// the configuration lets it override, else the job's; "" when the customer is to be asked.
QString offeredType(const QString& userType, const QString& emplabover, const QString& jobType);

// The first of the employee's, the bill-to customer's and the customer's cost centre, else the
// configuration's.
QString costCentre(const QString& employee, const QString& billTo, const QString& customer, const QString& fallback);

// Bill hours times rate, cut to two decimals; "" when either is not a number.
QString typedTotal(const QString& bill, const QString& rate);

} // namespace timematerials::timeentry
