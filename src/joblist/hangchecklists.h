#pragma once

#include "jobrecord/services.h"

class QWidget;

namespace checklists {
class AcceptRejectTab;
class JobChecklistTab;
class RecordChecklist;
class Stores;
enum class Use;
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

// The checklist of a record page (use Equipment or Assignment) on the page given, with the session's
// stores and the open record's edit and messages. Its page sets the record (setRecord) each time one
// is shown, opens it (openPage) when the page is chosen, and saves it after the record's own fields.
checklists::RecordChecklist* makeRecordChecklist(RecordView& view, QWidget* page, checklists::Use use);

} // namespace joblist
