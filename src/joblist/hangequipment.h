#pragma once

#include "joblist/jobcentre.h"
#include "jobrecord/services.h"

#include <functional>

namespace jobrecord {
class EquipmentTab;
}

namespace joblist {

class RecordView;

// The open record's Job Equipment tab, hung in its container and fed by each new package.
struct EquipmentScreens {
    jobrecord::EquipmentTab* equipment = nullptr;
};

EquipmentScreens hangEquipment(RecordView& record, jobrecord::Services& services,
                               std::function<QString()> storedConfiguration);

} // namespace joblist
