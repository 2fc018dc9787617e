#pragma once

namespace checklists {
class RecordChecklist;
}
namespace state {
struct CaptionSets;
}

namespace joblist {

class RecordView;
struct EquipmentScreens;

// The checklists of the records: the checklist pages of the equipment items and assignments on the
// Job Equipment and Assignments tabs, and the checklist tab of the all-assignments screen. A record
// tab's Save sends the changed answers once the record's own fields went through.
struct RecordChecklists {
    checklists::RecordChecklist* equipment = nullptr;
    checklists::RecordChecklist* assignment = nullptr;
    // Its Save with the checklist tab open is this checklist's.
    checklists::RecordChecklist* allAssignments = nullptr;

    // The server's words: its Equipment set names the comment of the assignment's checklist.
    void applyCaptions(const state::CaptionSets& captions) const;
};

RecordChecklists hangRecordChecklists(RecordView& view, const EquipmentScreens& screens);

} // namespace joblist
