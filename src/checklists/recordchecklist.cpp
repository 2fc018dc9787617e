#include "checklists/recordchecklist.h"

namespace checklists {

RecordChecklist::RecordChecklist(QWidget* page, Use use, ChecklistPane::Context context, TabHost host)
    : QObject(page), m_host(std::move(host)) {
    m_pane = new ChecklistPane(page, use, std::move(context), QStringLiteral("checklist"));
    fillContainer(page, m_pane);
    connect(m_pane, &ChecklistPane::edited, this, [this] { m_host.startEdit(); });
    connect(m_pane, &ChecklistPane::message, this, [this](const QString& text) { m_host.message(text); });
    connect(m_pane, &ChecklistPane::working, this, [this](bool on) {
        if (m_host.busy)
            m_host.busy(on);
    });
    connect(m_pane, &ChecklistPane::saved, this, [this](const SaveVerdict& verdict) {
        if (!verdict.ok && !verdict.message.isEmpty())
            (m_host.confirm ? m_host.confirm : m_host.message)(verdict.message);
        // A refusal, a call that gave up or a lost login returns to the edit with the answers as they stand.
        if (!verdict.ok && (!verdict.message.isEmpty() || verdict.unanswered))
            m_host.startEdit();
        if (auto done = std::exchange(m_done, {}))
            done(verdict);
    });
}

void RecordChecklist::setRecord(const Target& target, bool adding) {
    if (m_source)
        m_pane->setContext(m_source());
    m_adding = adding;
    if (target != m_pane->target() || adding)
        m_read = false;
    // Another record drops the questions shown, answered or not.
    m_pane->setTarget(target);
    m_pane->setAddAllowed(!adding);
    if (adding)
        m_pane->clear();
}

void RecordChecklist::openPage() {
    if (m_adding)
        return;
    // Answers changed on this record wait for its Save, whichever page was shown meanwhile.
    if (m_read && m_pane->changed())
        return;
    reload();
}

void RecordChecklist::reload() {
    if (m_adding)
        return;
    m_read = true;
    m_pane->reload();
}

void RecordChecklist::save(std::function<void(const core::Verdict&)> done, bool onlyChanged) {
    // Offline the verdict comes within the save itself.
    m_done = std::move(done);
    if ((m_pane->changed() || !onlyChanged) && m_pane->save())
        return;
    if (auto nothing = std::exchange(m_done, {}))
        nothing({true, {}});
}

bool RecordChecklist::saveOffline(SqlliteMgr& db, bool onlyChanged) {
    if (m_pane->model().isEmpty() || (onlyChanged && !m_pane->changed()))
        return false;
    ChecklistStore::writeLocal(m_pane->model(), db);
    return true;
}

void RecordChecklist::cancel() {
    // A page on screen shows its questions as stored at once; any other reads them when next opened.
    m_pane->clear();
    m_read = false;
    if (m_pane->isVisible())
        reload();
}

ChecklistScreen::ChecklistScreen(RecordChecklist* checklist)
    : editing::RecordScreen(checklist), m_checklist(checklist) {
}

void ChecklistScreen::save() {
    m_checklist->save([this](const core::Verdict& verdict) { Q_EMIT saveEnded(verdict.ok); }, false);
}

editing::OfflineSave ChecklistScreen::saveOffline(SqlliteMgr& db) {
    return m_checklist->saveOffline(db, false) ? editing::OfflineSave::Saved : editing::OfflineSave::NotSaved;
}

} // namespace checklists
