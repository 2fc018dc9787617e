#include "joblist/jobscreens.h"

#include "joblist/allassignments.h"
#include "joblist/alltasks.h"
#include "jobrecord/jobframe.h"
#include "state/session.h"

namespace joblist {

JobScreens::JobScreens(const jobrecord::Services& services, ListScreens screens,
                       std::function<QString()> storedConfiguration, QObject* parent)
    : QObject(parent), m_services(services), m_screens(screens), m_storedConfiguration(std::move(storedConfiguration)) {
    m_centre = new JobCentre(m_services, screens, m_storedConfiguration, this);
    // The list's openings come through here, so that the first one builds the screens it opens.
    connect(m_centre, &JobCentre::recordOpenRequested, this,
            [this](const records::JobKey& key, const QString& accepted) { record().open(key, accepted); });
    connect(m_centre, &JobCentre::assignmentOpenRequested, this, [this](const QString& seq, const QString& jobNo) {
        equipmentScreens().allAssignments->openAssignment(seq, jobNo);
    });
    connect(m_centre, &JobCentre::taskOpenRequested, this,
            [this](const QString& seq, const QString& jobNo) { equipmentScreens().allTasks->openTask(seq, jobNo); });
}

JobScreens::~JobScreens() = default;

RecordView& JobScreens::record() {
    buildRecord();
    return *m_record;
}

const EquipmentScreens& JobScreens::equipmentScreens() {
    buildRecord();
    return m_equipment;
}

const RecordChecklists& JobScreens::recordChecklists() {
    buildRecord();
    return m_recordChecklists;
}

void JobScreens::buildRecord() {
    if (m_record)
        return;
    m_record = new RecordView(m_services, m_screens, *m_centre, this);
    m_equipment = hangEquipment(*m_record, *m_centre, m_services, m_screens, m_storedConfiguration);
    m_recordChecklists = hangRecordChecklists(*m_record, m_equipment);
    if (m_configured)
        configureRecord();
    if (m_captioned)
        captionRecord();
    Q_EMIT recordBuilt();
}

void JobScreens::jobCentreRequested() {
    m_centre->getGroup();
}

void JobScreens::configurationApplied() {
    m_configured = true;
    m_centre->configurationApplied();
    if (m_record)
        configureRecord();
}

void JobScreens::configureRecord() {
    m_record->frame().applyConfiguration();
    m_equipment.applyConfiguration();
}

void JobScreens::captionsApplied() {
    m_captioned = true;
    if (m_record)
        captionRecord();
}

void JobScreens::captionRecord() {
    m_record->applyCaptions();
    m_equipment.applyCaptions();
    m_recordChecklists.applyCaptions(m_services.session.captions);
}

void JobScreens::listShown() {
    if (m_record)
        m_record->listShown();
    else
        m_centre->listShown();
}

void JobScreens::refreshWanted() {
    const Module module = m_centre->module();
    if (m_record && (module == Module::Jobs || module == Module::Quotes))
        m_record->dropTabCaches();
    m_centre->refresh();
}

} // namespace joblist
