#pragma once

#include "core/row.h"

#include <QStringList>

#include <array>

namespace state {

// The server's words for the fields of each screen area: ten caption sets, each a list of rows
// whose "caption" is the text, in the order of the area's labels.
struct CaptionSets {
    enum Set { Job, Customer, Equipment, Assignment, WorkPerform, Time, Part, Complete, Status, Hra, Count };

    // "Job", "Customer", ... as the local caption store names the sets.
    static const QStringList& names();

    std::array<core::Rows, Count> sets;

    QStringList captions(Set set) const;
    // The stored caption text: each set as a "data" document followed by "xmlseperator".
    QString labels_str() const;
};

} // namespace state
