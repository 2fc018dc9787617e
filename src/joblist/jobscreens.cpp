/*
 * Keeps the job list and the opened record working together, with the list made at once and the
 * record side when something first asks for it. Openings arrive as signals of the list and pass
 * through accessors that call buildRecord() before handing them on. Configuration and captions can
 * come before that build, so two flags remember them and buildRecord() catches up. After a lost
 * login, the rebuilt list triggers the reopening of the assignment or task that was open.
 */
#include "joblist/jobscreens.h"

#include "joblist/allassignments.h"
#include "joblist/alltasks.h"
#include "joblist/listrows.h"
#include "jobrecord/jobframe.h"
#include "remote/session.h"
#include "state/session.h"
#include "widgets/grid.h"

namespace joblist {

JobScreens::JobScreens(const jobrecord::Services& services, ListScreens screens,
                       std::function<QString()> storedConfiguration, QObject* parent)
    : QObject(parent), m_services(services), m_screens(screens), m_storedConfiguration(std::move(storedConfiguration)) {
    // The member is handed on here, since the parameter it came from has already been moved from.
    m_centre = new JobCentre(m_services, screens, m_storedConfiguration, this);
    // Ahead of the record view's own look at the rebuilt list, which reopens a job record.
    connect(m_centre, &JobCentre::listBuilt, this, &JobScreens::reopenAfterLostLogin);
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

void JobScreens::reopenAfterLostLogin() {
    remote::Session& remote = m_services.remote;
    const Module module = m_centre->module();
    // The module cannot change while a record is open, so the list rebuilt names the screen that was open.
    if (!remote.show_details || (module != Module::Assignments && module != Module::Tasks))
        return;
    // Cleared before the test for a record side, so a later rebuild of the list does not reopen
    // the row again unless the flag is set anew.
    remote.show_details = false;
    remote.con_lost = false;
    if (!m_record)
        return;
    const AllRecordsScreen* screen =
        module == Module::Tasks ? static_cast<AllRecordsScreen*>(m_equipment.allTasks) : m_equipment.allAssignments;
    const core::Row* row = screen ? screen->openRow() : nullptr;
    // The row is looked up by key, because the rebuilt list may hold it at another position; when
    // selectKey() fails, nothing is opened.
    if (row && m_centre->grid()->selectKey(row->value(field::key)))
        m_centre->getRowDetails();
}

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
    // Each step needs the one before it: the equipment hangs on the record view, the checklists on
    // both. With m_record set first, a nested call returns at once.
    m_record = new RecordView(m_services, m_screens, *m_centre, this);
    m_equipment = hangEquipment(*m_record, *m_centre, m_services, m_screens, m_storedConfiguration);
    m_recordChecklists = hangRecordChecklists(*m_record, m_equipment);
    // Settings that came earlier are applied before recordBuilt() goes out, so its listeners find
    // them in place.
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
    // The tab caches go before the list refreshes; on the assignment and task lists they are kept.
    if (m_record && (module == Module::Jobs || module == Module::Quotes))
        m_record->dropTabCaches();
    m_centre->refresh();
}

} // namespace joblist
