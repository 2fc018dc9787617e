// The customer's own note, and the number of the job a login has just made.

#include "database.h"
#include "operation.h"

namespace demo {

namespace {

// The customer's note is kept with the customer, not the job.
Answer updateCustomerNote(Call& call) {
    const QString customer = call.value("cCustomerID").trimmed();
    if (customer.isEmpty() || call.db.scalar(QStringLiteral("SELECT count(*) FROM Customer WHERE CustomerID = ?"),
                                             {customer}) == QLatin1String("0"))
        return {QStringLiteral("false,No customer %1").arg(customer), {}, false};
    const bool ok = call.db.run(QStringLiteral("UPDATE Customer SET note = ? WHERE CustomerID = ?"),
                                {call.value("cNote"), customer});
    return {ok ? QStringLiteral("true") : QStringLiteral("false,") + call.db.lastError(), {}, false};
}

// The newest job: the one the last committed Add made.
Answer readServCardId(Call& call) {
    const QString id = call.db.scalar(QStringLiteral("SELECT max(ServCardID) FROM ServCard"));
    return {id + QStringLiteral(","), {}, false};
}

} // namespace

std::vector<Operation> customerOperations() {
    return {
        {"Update_CustNote", {{"cCustomerID"}, {"cNote"}}, updateCustomerNote},
        {"READ_servcardId", {}, readServCardId},
    };
}

} // namespace demo
