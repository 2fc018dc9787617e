#pragma once

#include "core/row.h"
#include "records/jobkey.h"

#include <array>

namespace jobrecord {

// Everything the record screen shows of one open job, stage or variation, by slot: 0 the job row,
// 1 time entries, 2 quick-time legs, 3 part lines, 4 equipment, 5 assignments, 6 payments,
// 7 documents, 8 job checklist rows, 9 accept/reject questions, 10 the user's employee group.
struct JobPackage {
    enum Slot {
        JobRow,
        Time,
        QuickTime,
        Parts,
        Equipment,
        Assignments,
        Payments,
        Documents,
        Checklist,
        AcceptReject,
        EmployeeGroup,
        SlotCount
    };

    records::JobKey key;
    std::array<core::Rows, SlotCount> slots;
    QString siteorgname;      // offline: the company of the job's site
    core::Rows offQuickEntry; // offline: the job's quick-time row
    bool online = true;

    const core::Rows& slot(Slot s) const { return slots[static_cast<size_t>(s)]; }
    core::Rows& slot(Slot s) { return slots[static_cast<size_t>(s)]; }
    // The job row; an empty row when the package has none.
    core::Row jobRow() const { return slot(JobRow).isEmpty() ? core::Row() : slot(JobRow).first(); }
};

// The open record's context that the saves and the offline price and time rules read, taken from its
// job row when it is shown.
struct JobContext {
    QString myCusId;
    QString BillCust;
    QString myPriority;
    QString myTaxCode;
    QString mytaxrate;
    QString accepted;
    int myStage = 0;
    int myVar = 0;
};

} // namespace jobrecord
