#pragma once

#include "core/row.h"

namespace dbLayer {

class Runner;

// Customers, sites and suppliers: the customer and site pickers and the search pop-ups.
// Reads throw db::Error, also for a search column outside the pop-up's list.
class Customers {
public:
    explicit Customers(Runner& runner) : m_runner(runner) {}

    core::Rows CustomerRetrieve(const QString& customerId);

    // Customers (type 1) whose column (city, orgname, customerid, address, phonenum, lastname,
    // workphone) begins with the text, or holds it when contains is set, ordered by that column.
    // custBySvcArea: the configuration's CustBySvcArea is "true" (any case); only customers of the
    // user's service area are found then. An empty text finds nothing.
    core::Rows customerSearch(bool contains, const QString& area, const QString& column, const QString& text,
                              bool custBySvcArea);
    // Every customer of type 1.
    core::Rows customerSearchAll();
    // Sites: customers of type 1, without the area condition, with the site columns.
    core::Rows siteSearch(bool contains, const QString& column, const QString& text);
    // Suppliers (type 2); an empty text finds every supplier.
    core::Rows supplierSearch(const QString& column, const QString& text, bool contains);

private:
    Runner& m_runner;
};

} // namespace dbLayer
