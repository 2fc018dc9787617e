#pragma once

#include "joblist/jobcentre.h"
#include "jobrecord/services.h"

#include <functional>

namespace jobrecord {
class AssignmentsTab;
class EquipmentTab;
} // namespace jobrecord

namespace joblist {

class AllAssignmentsScreen;
class AllTasksScreen;
class RecordView;

// The open record's Job Equipment and Assignments tabs, hung in their containers and fed by each new
// package, and the all-assignments and all-tasks screens that the list's rows open.
struct EquipmentScreens {
    jobrecord::EquipmentTab* equipment = nullptr;
    jobrecord::AssignmentsTab* assignments = nullptr;
    AllAssignmentsScreen* allAssignments = nullptr;
    AllTasksScreen* allTasks = nullptr;

    void applyCaptions();
    void applyConfiguration();
};

EquipmentScreens hangEquipment(RecordView& record, JobCentre& centre, jobrecord::Services& services,
                               ListScreens screens, std::function<QString()> storedConfiguration);

} // namespace joblist
