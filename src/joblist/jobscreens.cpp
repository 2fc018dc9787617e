#include "joblist/jobscreens.h"

namespace joblist {

JobScreens::JobScreens(const jobrecord::Services& services, ListScreens screens,
                       std::function<QString()> storedConfiguration, QObject* parent)
    : QObject(parent), m_services(services) {
    m_centre = new JobCentre(m_services, screens, std::move(storedConfiguration), this);
}

JobScreens::~JobScreens() = default;

void JobScreens::jobCentreRequested() {
    m_centre->getGroup();
}

void JobScreens::configurationApplied() {
    m_centre->configurationApplied();
}

void JobScreens::refreshWanted() {
    m_centre->refresh();
}

} // namespace joblist
