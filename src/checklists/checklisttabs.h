#pragma once

#include "checklists/checklistpane.h"
#include "core/row.h"
#include "editing/recordscreen.h"
#include "records/jobkey.h"

#include <functional>

namespace checklists {

// What a checklist tab needs of the record screen around it.
struct TabHost {
    std::function<void()> startEdit;              // the user changed something: edit mode, or the refusal
    std::function<bool()> editing;                // an edit is under way (Save shows)
    std::function<void()> nonGridButtons;         // the header of a tab without a list
    std::function<void(const QString&)> message;  // the message box
    std::function<bool()> shown;                  // the Jobs module shows this tab now
    std::function<void()> refresh;                // the header's Refresh: the list and the open record again
    std::function<void(const core::Rows&)> store; // the job's package keeps these rows for the tab
    std::function<void(bool)> busy;               // the busy indicator over the record's tabs
};

// Lays a tab's content into its container.
void fillContainer(QWidget* container, QWidget* content);

// The job's own checklist: the questions of the job, stage or variation that belong to none of its
// assignments and equipment items. Its rows come with the job's package; Save sends every answer and
// the package then holds what was stored.
class JobChecklistTab : public editing::RecordScreen {
    Q_OBJECT
public:
    JobChecklistTab(QWidget* container, ChecklistPane::Context context, TabHost host);

    ChecklistPane* pane() const { return m_pane; }

    // A package arrived: the open record's questions, shown at once, unsaved answers dropped.
    void load(const records::JobKey& key, const core::Rows& rows);

    // Choosing the tab shows the questions as the package holds them.
    void open() override;
    void save() override;
    void cancel() override;
    bool busy() const override { return m_saving; }

private:
    void rebuild();
    void onSaved(const core::Verdict& verdict);

    ChecklistPane* m_pane = nullptr;
    TabHost m_host;
    core::Rows m_rows;
    core::Rows m_sent;    // the answers of the last Save, as rows of the package
    bool m_fresh = false; // the rows were just shown by a load; opening the tab need not show them again
    bool m_saving = false;
};

} // namespace checklists
