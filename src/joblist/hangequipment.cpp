#include "joblist/hangequipment.h"

#include "joblist/recordview.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"

namespace joblist {

EquipmentScreens hangEquipment(RecordView& record, jobrecord::Services& services,
                               std::function<QString()> storedConfiguration) {
    jobrecord::OpenRecord open{
        [&record]() -> const jobrecord::JobPackage& { return record.package(); },
        [&record]() -> const jobrecord::JobContext& { return record.context(); },
        [&record](jobrecord::JobPackage::Slot slot, core::Rows rows) { record.replaceSlot(slot, std::move(rows)); },
        std::move(storedConfiguration)};
    jobrecord::JobFrame& frame = record.frame();
    EquipmentScreens screens;
    screens.equipment = new jobrecord::EquipmentTab(frame.container(QStringLiteral("Job Equipment")), services, open);
    frame.hang(QStringLiteral("Job Equipment"), screens.equipment);
    record.addLoader([tab = screens.equipment](const jobrecord::JobPackage&) { tab->packageLoaded(); });
    return screens;
}

} // namespace joblist
