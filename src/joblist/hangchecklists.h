#pragma once

#include "jobrecord/services.h"

namespace checklists {
class AcceptRejectTab;
class JobChecklistTab;
class Stores;
} // namespace checklists

namespace joblist {

class JobCentre;
class RecordView;

struct ChecklistTabs {
    checklists::JobChecklistTab* checklist = nullptr;
    checklists::AcceptRejectTab* acceptReject = nullptr;
    // The stores every checklist pane of the session shares: a record's checklist page takes its
    // context from here (stores->context(online, db, config)) each time its record is shown.
    checklists::Stores* stores = nullptr;
};

// Hangs the job's checklist tab and its Accept/Reject tab in the open record's frame, filled from
// each package the record view loads.
ChecklistTabs hangChecklists(RecordView& view, jobrecord::Services& services, JobCentre& centre);

} // namespace joblist
