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
    void add() override;
    void cancel() override;

protected:
    void chosen(const core::Row& listRow) override;
    void loadRecord() override;

private:
    void seek();
    void refreshListRow();
    void showJobNumber(const QString& jobNo);
};

} // namespace joblist
