#include "joblist/jobscreens.h"

#include "jobrecord/jobframe.h"

namespace joblist {

JobScreens::JobScreens(const jobrecord::Services& services, ListScreens screens,
                       std::function<QString()> storedConfiguration, QObject* parent)
    : QObject(parent), m_services(services) {
    m_centre = new JobCentre(m_services, screens, storedConfiguration, this);
    m_record = new RecordView(m_services, screens, *m_centre, this);
    m_equipment = hangEquipment(*m_record, *m_centre, m_services, screens, storedConfiguration);
}

JobScreens::~JobScreens() = default;

void JobScreens::jobCentreRequested() {
    m_centre->getGroup();
}

void JobScreens::configurationApplied() {
    m_centre->configurationApplied();
    m_record->frame().applyConfiguration();
    m_equipment.applyConfiguration();
}

void JobScreens::captionsApplied() {
    m_record->applyCaptions();
    m_equipment.applyCaptions();
}

void JobScreens::listShown() {
    m_record->listShown();
}

void JobScreens::refreshWanted() {
    m_centre->refresh();
}

} // namespace joblist
