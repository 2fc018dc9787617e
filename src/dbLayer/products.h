#pragma once

#include "core/row.h"

namespace dbLayer {

class Runner;

// Products: the product id entries and the product search pop-ups. Reads throw db::Error.
class Products {
public:
    explicit Products(Runner& runner) : m_runner(runner) {}

    core::Rows ProductRetrieve(const QString& productId);

    // With search false every product. Otherwise the products meeting each condition given: the
    // product id; the column (descrip, manuf, model, productid, prodtype) beginning with the value,
    // or holding it when contains is set, where a model may also be one of the product's extra
    // models; the product type; the category (spare). Same arguments, in the same order, as the
    // server's product search.
    core::Rows Productsearch(const QString& productId, const QString& column, const QString& value, bool contains,
                             const QString& productType, const QString& category, bool search);

private:
    Runner& m_runner;
};

} // namespace dbLayer
