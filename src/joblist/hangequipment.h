#pragma once

#include "joblist/jobcentre.h"
#include "jobrecord/services.h"

#include <functional>

namespace jobrecord {
class AssignmentsTab;
class EquipmentTab;
} // namespace jobrecord

namespace joblist {

class RecordView;

// The open record's Job Equipment and Assignments tabs, hung in their containers and fed by each new
// package.
struct EquipmentScreens {
    jobrecord::EquipmentTab* equipment = nullptr;
    jobrecord::AssignmentsTab* assignments = nullptr;

    void applyCaptions();
    void applyConfiguration();
};

EquipmentScreens hangEquipment(RecordView& record, jobrecord::Services& services,
                               std::function<QString()> storedConfiguration);

} // namespace joblist
