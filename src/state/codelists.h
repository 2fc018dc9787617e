#pragma once

#include "core/row.h"

#include <QStringList>

#include <array>

namespace state {

// The server's code table split by code type, in the fixed order of the code types.
class CodeLists {
public:
    static constexpr int typeCount = 23;
    // The code type names; the index of a name is the index of its list.
    static const QStringList& dp_Type_arr();

    // Replaces every list with the rows of its type (exact match), in source order.
    void getCodeId(const core::Rows& codeRows);
    const core::Rows& list(int index) const { return dp_Array.at(static_cast<size_t>(index)); }
    const core::Rows& list(const QString& typeName) const;

    std::array<core::Rows, typeCount> dp_Array;
};

} // namespace state
