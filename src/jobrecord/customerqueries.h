#pragma once

#include <QList>
#include <QString>

namespace widgets {
struct Choice;
}

namespace jobrecord {

// The columns that the customer, site and supplier searches look in, as their pop-ups offer them, and the
// one they start on.
const QList<widgets::Choice>& searchColumns();
constexpr int customerIdColumn = 2;

// What a customer or site search asks of the server's customer table.
struct CustomerQuery {
    QString column;       // the column searched, one of the pop-up's list
    QString text;         // the search text, upper-cased
    bool contains = true; // the text may stand anywhere in the column; else the column starts with it
    bool byArea = false;  // customers are limited to the user's service area
    QString area;
    QString rowLimit; // the configuration's row limit for show-all and site searches
    bool pilotOnly = false;
};

// The statements the Customer tab sends to the server. Typed text enters only as a quoted literal, the
// column only from the pop-up's fixed list, the row limit only as a number.
namespace customerSql {

// True for one of the seven columns the search pop-ups offer.
bool isSearchColumn(const QString& column);
// The row limit as a number: 10 when the setting is empty or not a number.
int rowLimit(const QString& setting);

QString customerSearch(const CustomerQuery& q);
QString customerShowAll(const CustomerQuery& q);
QString siteSearch(const CustomerQuery& q);
QString siteShowAll(const CustomerQuery& q);
// All columns of one customer, and its company name alone.
QString customerRow(const QString& customerId);
QString companyOf(const QString& customerId);
// A typed id looked up whole: the customer lookup compares the id as stored, the site lookup upper-cased.
QString customerIdLookup(const QString& id);
QString siteIdLookup(const QString& id);

} // namespace customerSql
} // namespace jobrecord
