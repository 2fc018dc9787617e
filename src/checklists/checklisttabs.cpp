#include "checklists/checklisttabs.h"

#include <QVBoxLayout>

namespace checklists {

void fillContainer(QWidget* container, QWidget* content) {
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
}

JobChecklistTab::JobChecklistTab(QWidget* container, ChecklistPane::Context context, TabHost host)
    : editing::RecordScreen(container), m_host(std::move(host)) {
    m_pane = new ChecklistPane(container, Use::Job, std::move(context), QStringLiteral("checklist"));
    fillContainer(container, m_pane);
    connect(m_pane, &ChecklistPane::edited, this, [this] { m_host.startEdit(); });
    connect(m_pane, &ChecklistPane::message, this, [this](const QString& text) { m_host.message(text); });
    connect(m_pane, &ChecklistPane::saved, this, &JobChecklistTab::onSaved);
    // The added questions come with the job's package, read again.
    connect(m_pane, &ChecklistPane::checklistAdded, this, [this] { m_host.refresh(); });
}

void JobChecklistTab::load(const records::JobKey& key, const core::Rows& rows) {
    m_pane->setTarget({Use::Job, key});
    m_rows = rows;
    rebuild();
    m_fresh = true;
}

void JobChecklistTab::open() {
    // An edit begun on another tab goes on; its Save must stay.
    if (!m_host.editing())
        m_host.nonGridButtons();
    if (!std::exchange(m_fresh, false))
        rebuild();
}

void JobChecklistTab::cancel() {
    rebuild();
}

void JobChecklistTab::rebuild() {
    m_pane->showRows(m_rows);
}

void JobChecklistTab::save() {
    m_fresh = false;
    m_sent = m_pane->model().toRows();
    m_saving = true;
    if (!m_pane->save()) {
        m_saving = false;
        Q_EMIT saveEnded(true);
    }
}

void JobChecklistTab::onSaved(const core::Verdict& verdict) {
    m_saving = false;
    if (!verdict.ok) {
        // A call that gave up has been reported already, and its Save comes back from there.
        if (!verdict.message.isEmpty()) {
            m_host.message(verdict.message);
            m_host.startEdit();
        }
        Q_EMIT saveEnded(false);
        return;
    }
    // The package holds what was stored, so that the tab shown again, and the next Save, keep it.
    m_rows = m_sent;
    m_host.store(m_rows);
    Q_EMIT saveEnded(true);
    if (m_pane->context().store && m_pane->context().store->online() && m_host.shown())
        m_host.refresh();
}

} // namespace checklists
