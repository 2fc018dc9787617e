#include "joblist/jobscreens.h"

#include "jobrecord/jobframe.h"

namespace joblist {

JobScreens::JobScreens(const jobrecord::Services& services, ListScreens screens,
                       std::function<QString()> storedConfiguration, QObject* parent)
    : QObject(parent), m_services(services) {
    m_centre = new JobCentre(m_services, screens, std::move(storedConfiguration), this);
    m_record = new RecordView(m_services, screens, *m_centre, this);
}

JobScreens::~JobScreens() = default;

void JobScreens::jobCentreRequested() {
    m_centre->getGroup();
}

void JobScreens::configurationApplied() {
    m_centre->configurationApplied();
    m_record->frame().applyConfiguration();
}

void JobScreens::captionsApplied() {
    m_record->applyCaptions();
}

void JobScreens::listShown() {
    m_record->listShown();
}

void JobScreens::refreshWanted() {
    m_centre->refresh();
}

} // namespace joblist
