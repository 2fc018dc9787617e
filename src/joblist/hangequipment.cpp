/*
 * Builds the two equipment tabs of the open record and the two screens that reach beyond it, and
 * returns them together. The tabs work on the record's own package through accessors, and a loader
 * tells both when a new one has arrived.
 */
#include "joblist/hangequipment.h"

#include "joblist/allassignments.h"
#include "joblist/alltasks.h"
#include "joblist/hangcustomer.h"
#include "joblist/recordview.h"
#include "jobrecord/assignmentstab.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/productsearch.h"

namespace joblist {

EquipmentScreens hangEquipment(RecordView& record, JobCentre& centre, jobrecord::Services& services, ListScreens lists,
                               std::function<QString()> storedConfiguration) {
    // The tabs get functions and not the package, so they see whatever record is open at the call.
    // The return types are spelled out because a lambda would otherwise return a copy.
    jobrecord::OpenRecord open{
        [&record]() -> const jobrecord::JobPackage& { return record.package(); },
        [&record]() -> const jobrecord::JobContext& { return record.context(); },
        [&record](jobrecord::JobPackage::Slot slot, core::Rows rows) { record.replaceSlot(slot, std::move(rows)); },
        storedConfiguration};
    jobrecord::JobFrame& frame = record.frame();
    EquipmentScreens screens;
    screens.equipment = new jobrecord::EquipmentTab(frame.container(QStringLiteral("Job Equipment")), services, open);
    frame.hang(QStringLiteral("Job Equipment"), screens.equipment);
    screens.equipment->products->useLayouts(searchLayouts(record));
    QObject::connect(&record, &RecordView::otherRecordOpening, screens.equipment->products,
                     &jobrecord::ProductSearch::close);
    screens.assignments = new jobrecord::AssignmentsTab(frame.container(QStringLiteral("Assignments")), services, open);
    frame.hang(QStringLiteral("Assignments"), screens.assignments);
    // The struct is copied here while its last two pointers are still null, so this loader may use
    // only the equipment and assignments tabs.
    record.addLoader([screens](const jobrecord::JobPackage&) {
        screens.equipment->packageLoaded();
        screens.assignments->packageLoaded();
    });
    screens.allAssignments = new AllAssignmentsScreen(services, lists, centre, storedConfiguration);
    screens.allTasks = new AllTasksScreen(services, lists, centre, storedConfiguration);
    return screens;
}

void EquipmentScreens::applyCaptions() {
    equipment->applyCaptions();
    assignments->applyCaptions();
    allAssignments->applyCaptions();
}

// Of the four screens, the equipment tab alone takes the configuration here.
void EquipmentScreens::applyConfiguration() {
    equipment->applyConfiguration();
}

} // namespace joblist
