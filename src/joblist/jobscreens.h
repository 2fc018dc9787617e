#pragma once

#include "joblist/hangequipment.h"
#include "joblist/jobcentre.h"
#include "joblist/recordview.h"
#include "jobrecord/services.h"

#include <QObject>

#include <memory>

namespace joblist {

// The job centre and the opened record of one login session, made by the session with what they
// share and dropped with it.
class JobScreens : public QObject {
    Q_OBJECT
public:
    JobScreens(const jobrecord::Services& services, ListScreens screens, std::function<QString()> storedConfiguration,
               QObject* parent = nullptr);
    ~JobScreens() override;

    JobCentre& centre() { return *m_centre; }
    RecordView& record() { return *m_record; }
    // The equipment and assignment tabs and the all-assignments and all-tasks screens.
    const EquipmentScreens& equipmentScreens() const { return m_equipment; }

    // The login has reached the job centre.
    void jobCentreRequested();
    void configurationApplied();
    void refreshWanted();
    void listShown();
    void captionsApplied();

private:
    jobrecord::Services m_services;
    JobCentre* m_centre = nullptr;
    RecordView* m_record = nullptr;
    EquipmentScreens m_equipment;
};

} // namespace joblist
