#pragma once

#include "joblist/allrecords.h"
#include "jobrecord/assignmentfields.h"

class QPushButton;

namespace widgets {
class TabGroup;
}
namespace remote {
class webService;
}
namespace jobrecord {
class AssignmentForm;
}

namespace joblist {

// The all-assignments screen: the technician's assignments of the list, one on its form (tab One, with
// its note on a second page) or on its checklist (tab Two, whose pane the checklists place in
// As_contain2). Opened from the list's row; switched in the compact list by key.
class AllAssignmentsScreen : public AllRecordsScreen {
    Q_OBJECT
public:
    AllAssignmentsScreen(jobrecord::Services& services, ListScreens screens, JobCentre& centre,
                         std::function<QString()> storedConfiguration);

    widgets::TabGroup* allAssignTabs = nullptr;
    QWidget* As_contain2 = nullptr;
    QPushButton* d1 = nullptr;
    QPushButton* d2 = nullptr;
    jobrecord::AssignmentForm* form = nullptr;
    // Tab Two's Save: the open assignment's answers.
    QPointer<editing::RecordScreen> checklistScreen;

    // "One" while the form is shown, "Two" while the checklist is.
    QString allasSTab() const;
    // Opens the list's assignment of that Seq.
    void openAssignment(const QString& seq, const QString& jobNo);

    void applyCaptions();
    void open() override;
    void save() override;
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void add() override;
    void cancel() override;
    bool busy() const override { return AllRecordsScreen::busy() || (checklistScreen && checklistScreen->busy()); }

protected:
    void chosen(const core::Row& listRow, const QString& before) override;
    void loadRecord() override;

private:
    void showNotes(bool notes);
    void refreshListRow();
    // The dates and the duration pass the save's checks; else its message shows and the edit stays open.
    bool entriesPass(const jobrecord::assignment::Values& v);
    void timeChanged(bool fromStart);
};

} // namespace joblist
