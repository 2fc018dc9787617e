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
    // Sends every answer: a record's Save only when one changed, its checklist tab's Save always.
    // done gets the verdict (at once, with success, when nothing was sent). A refusal shows its
    // message and returns to the edit; so does a call that gave up.
    void save(std::function<void(const core::Verdict&)> done = {}, bool onlyChanged = true);
    // The same within an offline Save, in its transaction: false when nothing was written.
    bool saveOffline(SqlliteMgr& db, bool onlyChanged = true);
    // That Save was kept.
    void savedOffline() { m_pane->markSaved(); }
    // Cancel: what was not saved goes; a page read for the record shows its questions as stored.
    void cancel();
    bool saving() const { return static_cast<bool>(m_done); }

private:
    ChecklistPane* m_pane = nullptr;
    TabHost m_host;
    bool m_adding = false;
    bool m_read = false; // the open record's questions have been read
    std::function<void(const core::Verdict&)> m_done;
    std::function<ChecklistPane::Context()> m_source;
};

// The checklist tab of the all-assignments screen as the header's buttons see it: its Save sends every
// answer of the open assignment, online at once and offline in the Save's transaction.
class ChecklistScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    explicit ChecklistScreen(RecordChecklist* checklist);

    void open() override {}
    void save() override;
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override { m_checklist->savedOffline(); }
    void cancel() override { m_checklist->cancel(); }
    bool busy() const override { return m_checklist->saving(); }

private:
    RecordChecklist* m_checklist;
};

} // namespace checklists
