#pragma once

#include "checklists/checklisttabs.h"

class SqlliteMgr;

namespace checklists {

// The checklist of one record: the checklist page of an equipment item or of an assignment, and the
// checklist tab of the all-assignments screen. Its page reads the record's questions when opened; the
// record's Save sends the answers after the record's own fields whenever an answer or comment was
// changed, whichever page shows by then. Opening another record, or Cancel, drops what was not saved.
class RecordChecklist : public QObject {
    Q_OBJECT
public:
    // use: Equipment, Assignment or AllAssignments. The pane fills the page.
    RecordChecklist(QWidget* page, Use use, ChecklistPane::Context context, TabHost host);

    ChecklistPane* pane() const { return m_pane; }
    // Where the pane's stores and configuration come from, asked each time a record is set.
    void setContextSource(std::function<ChecklistPane::Context()> source) { m_source = std::move(source); }

    // The record now open. For an assignment, the key holds the stage and variation the assignment
    // belongs to, so that a stage's assignment finds its questions on the device. A new record
    // (adding) has no checklist yet: its page reads nothing and offers no Add.
    void setRecord(const Target& target, bool adding = false);
    // Its page is opened: the questions are read, unless answers changed for this record are waiting.
    void openPage();
    // The add panel closed, or the Save is answered: the questions as the store holds them now.
    void reload();

    // An answer or comment changed since the questions were read or saved.
    bool changed() const { return m_pane->changed(); }
    // Sends every answer when one changed; done gets the verdict (at once, with success, when there
    // was nothing to send). A refusal shows its message and returns to the edit.
    void save(std::function<void(const core::Verdict&)> done = {});
    // The same within the record's offline Save, in its transaction: false when nothing changed.
    bool saveOffline(SqlliteMgr& db);
    // That Save was kept.
    void savedOffline() { m_pane->markSaved(); }
    // Cancel: the questions read again, as stored.
    void cancel();

private:
    ChecklistPane* m_pane = nullptr;
    TabHost m_host;
    bool m_adding = false;
    bool m_read = false; // the open record's questions have been read
    std::function<void(const core::Verdict&)> m_done;
    std::function<ChecklistPane::Context()> m_source;
};

// A record tab with a checklist page, as the header's buttons see it: the tab's own behaviour, then its
// checklist's. The record's fields go first; the answers follow once they went through (the tab
// reports that through recordSaved), offline in the same transaction. Cancel drops the answers.
class WithChecklist : public editing::RecordScreen {
    Q_OBJECT
public:
    WithChecklist(editing::RecordScreen* tab, RecordChecklist* checklist);

    void open() override { m_tab->open(); }
    void save() override { m_tab->save(); }
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void add() override { m_tab->add(); }
    void remove() override { m_tab->remove(); }
    void removeRecord(const QString& key) override { m_tab->removeRecord(key); }
    void cancel() override;
    editing::DeleteCheck deleteCheck() const override { return m_tab->deleteCheck(); }
    bool busy() const override { return m_tab->busy() || m_saving; }
    void returnToGrid(bool added) override { m_tab->returnToGrid(added); }
    void editCommitted() override { m_tab->editCommitted(); }
    void rowsChanged() override { m_tab->rowsChanged(); }
    void lockProduct(bool locked) override { m_tab->lockProduct(locked); }
    void showWorkPerformed(const QString& text) override { m_tab->showWorkPerformed(text); }

    // The tab's own save has ended: the answers go next when it went through.
    void recordSaved(bool ok);

private:
    editing::RecordScreen* m_tab;
    RecordChecklist* m_checklist;
    bool m_saving = false;
    bool m_written = false; // the offline Save wrote the answers too
};

} // namespace checklists
