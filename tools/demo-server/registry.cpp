#include "operation.h"
#include "sessions.h"

namespace demo {

QString Call::value(const char* name) const {
    const qsizetype index = names.indexOf(QLatin1String(name));
    return index < 0 ? QString() : values.value(index);
}

bool Call::flag(const char* name) const {
    const QString text = value(name).trimmed().toLower();
    return text == QLatin1String("true") || text == QLatin1String("1");
}

using Operations = std::vector<Operation> (*)();

// The table of groups: a new group of operations is one file and one line here.
const std::vector<Operation>& allOperations() {
    static const std::vector<Operation> operations = [] {
        std::vector<Operation> all;
        // One group a line, so that groups added side by side never touch each other's lines.
        const std::vector<Operations> groups = {
            // clang-format off
            sessionOperations,
            queryOperations,
            fileOperations,
            syncOperations,
            signatureOperations,
            checklistOperations,
            recordOperations,
            ruleOperations,
            jobOperations,
            documentOperations,
            timeOperations,
            customerOperations,
            equipmentOperations,
            completionOperations,
            // clang-format on
        };
        for (const auto& group : groups) {
            auto more = group();
            all.insert(all.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        }
        return all;
    }();
    return operations;
}

const Operation* findOperation(const QString& name) {
    for (const Operation& operation : allOperations())
        if (name == QLatin1String(operation.name))
            return &operation;
    return nullptr;
}

} // namespace demo
