#pragma once

#include "joblist/allrecords.h"

namespace remote {
class webService;
}
namespace jobrecord {
class TaskForm;
}

namespace joblist {

// The all-tasks screen: the technician's tasks of the list, one on the task form, switched in the
// compact list by key; a saved task brings its list row up to date.
class AllTasksScreen : public AllRecordsScreen {
    Q_OBJECT
public:
    AllTasksScreen(jobrecord::Services& services, ListScreens screens, JobCentre& centre,
                   std::function<QString()> storedConfiguration);

    jobrecord::TaskForm* form = nullptr;

    void openTask(const QString& seq, const QString& jobNo);
    void open() override;
    void save() override;
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void add() override;
    void cancel() override;

protected:
    void chosen(const core::Row& listRow, const QString& before) override;
    void loadRecord() override;

private:
    // The due and completion dates may be saved; else the message shows and the edit stays.
    bool datesPass();
    void refreshListRow();
    void showJobNumber(const QString& jobNo);
    // The header's stage and variation numbers of the task, each hidden when it has none.
    void showStageAndVariation(const QString& stage, const QString& variation);
};

} // namespace joblist
