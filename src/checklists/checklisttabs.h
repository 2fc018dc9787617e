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
    std::function<void(const QString&)> confirm;  // the confirm box; the message box when there is none
    std::function<bool()> shown;                  // the Jobs module shows this tab now
    std::function<void()> refresh;                // the header's Refresh: the list and the open record again
    std::function<void(const core::Rows&)> store; // the job's package keeps these rows for the tab
    std::function<void(bool)> busy;               // the busy indicator over the record's tabs
};

// Lays a tab's content into its container, or into the layout the container has.
void fillContainer(QWidget* container, QWidget* content);
// The same, the content in an area that scrolls down when the window is shorter than it: a short tablet
// reaches the buttons under a tab's list.
void fillScrolling(QWidget* container, QWidget* content, const QString& name);

// A tab whose questions come with the job's package: the job's own checklist and its health-and-safety
// questions. Choosing the tab shows the questions as the package holds them, dropping unsaved answers;
// Save sends every answer, and the package then holds what was stored, so that the tab shown again,
// and the next Save, keep it.
class PackageChecklistTab : public editing::RecordScreen {
    Q_OBJECT
public:
    ChecklistPane* pane() const { return m_pane; }

    void open() override;
    void save() override;
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void cancel() override;
    bool busy() const override { return m_saving; }

protected:
    // The pane is made under paneParent, for the tab to lay out.
    PackageChecklistTab(QWidget* container, QWidget* paneParent, Use use, ChecklistPane::Context context, TabHost host);

    // A package arrived: the open record's questions, shown at once.
    void setRows(const records::JobKey& key, const core::Rows& rows);
    bool online() const;
    // Shows a refusal of the answers or of a decision.
    void refuse(const QString& text);

    // The questions were shown again.
    virtual void rebuilt() {}
    // A save of the answers begins, or has been stored.
    virtual void saving() {}
    virtual void stored() {}

    TabHost m_host;

private:
    void rebuild();
    void onSaved(const SaveVerdict& verdict);
    // The answers sent are stored: the package keeps them.
    void kept();

    ChecklistPane* m_pane = nullptr;
    core::Rows m_rows;
    core::Rows m_sent;    // the answers of the last Save, as rows of the package
    bool m_fresh = false; // the rows were just shown by a load; opening the tab need not show them again
    bool m_saving = false;
};

// The job's own checklist: the questions of the job, stage or variation that belong to none of its
// assignments and equipment items.
class JobChecklistTab : public PackageChecklistTab {
    Q_OBJECT
public:
    JobChecklistTab(QWidget* container, ChecklistPane::Context context, TabHost host);

    void load(const records::JobKey& key, const core::Rows& rows) { setRows(key, rows); }

protected:
    void stored() override;
};

} // namespace checklists
