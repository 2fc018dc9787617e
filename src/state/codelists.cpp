#include "state/codelists.h"

namespace state {

const QStringList& CodeLists::dp_Type_arr() {
    static const QStringList types = {
        QStringLiteral("Cost Centre"),
        QStringLiteral("Department"),
        QStringLiteral("Priority Code"),
        QStringLiteral("Status Code"),
        QStringLiteral("Service Code"),
        QStringLiteral("Job Code"),
        QStringLiteral("Other"),
        QStringLiteral("Other2"),
        QStringLiteral("Manufacturer"),
        QStringLiteral("Labour Type"),
        QStringLiteral("Payment Type"),
        QStringLiteral("Product Type"),
        QStringLiteral("Assignment Type"),
        QStringLiteral("Fault Code"),
        QStringLiteral("Repair Code"),
        QStringLiteral("codeval2"),
        QStringLiteral("Employee Group"),
        QStringLiteral("Risk Class"),
        QStringLiteral("Hazards"),
        QStringLiteral("PP Equipment"),
        QStringLiteral("Check List"),
        QStringLiteral("Check Group"),
        QStringLiteral("Assignment Status"),
    };
    return types;
}

void CodeLists::getCodeId(const core::Rows& codeRows) {
    const QStringList& types = dp_Type_arr();
    for (auto& list : dp_Array)
        list.clear();
    for (const core::Row& row : codeRows) {
        const int index = static_cast<int>(types.indexOf(row.value(u"type")));
        if (index >= 0)
            dp_Array[static_cast<size_t>(index)].append(row);
    }
}

const core::Rows& CodeLists::list(const QString& typeName) const {
    static const core::Rows none;
    const int index = static_cast<int>(dp_Type_arr().indexOf(typeName));
    return index < 0 ? none : list(index);
}

} // namespace state
