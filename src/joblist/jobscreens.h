#pragma once

#include "joblist/hangequipment.h"
#include "joblist/hangrecordchecklists.h"
#include "joblist/jobcentre.h"
#include "joblist/recordview.h"
#include "jobrecord/services.h"

#include <QObject>

#include <memory>

namespace joblist {

// The job centre and the opened record of one login session, made by the session with what they
// share and dropped with it. The record side (the record frame with its tabs, the all-assignments and
// all-tasks screens) is built at its first need, the first opening from the list, so that the login
// panel comes up without it.
class JobScreens : public QObject {
    Q_OBJECT
public:
    JobScreens(const jobrecord::Services& services, ListScreens screens, std::function<QString()> storedConfiguration,
               QObject* parent = nullptr);
    ~JobScreens() override;

    JobCentre& centre() { return *m_centre; }
    // These build the record side when it is not there yet.
    RecordView& record();
    // The equipment and assignment tabs and the all-assignments and all-tasks screens.
    const EquipmentScreens& equipmentScreens();
    // The checklists of those records.
    const RecordChecklists& recordChecklists();
    // The record view once built; null before, when no record can be open or being edited.
    RecordView* builtRecord() const { return m_record; }
    // Builds the record side now, when it is not there yet.
    void buildRecord();

    // The login has reached the job centre.
    void jobCentreRequested();
    void configurationApplied();
    void refreshWanted();
    void listShown();
    void captionsApplied();

Q_SIGNALS:
    // The record side has just been built, before the opening that needed it goes on.
    void recordBuilt();

private:
    // After a lost server login: the assignment or task that was open comes back once its list is in.
    void reopenAfterLostLogin();
    void configureRecord();
    void captionRecord();

    jobrecord::Services m_services;
    ListScreens m_screens;
    std::function<QString()> m_storedConfiguration;
    JobCentre* m_centre = nullptr;
    RecordView* m_record = nullptr;
    EquipmentScreens m_equipment;
    RecordChecklists m_recordChecklists;
    // What the session applied so far; a record side built later takes it too.
    bool m_configured = false;
    bool m_captioned = false;
};

} // namespace joblist
