#include "checklists/checklisttabs.h"

#include "widgets/pages.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace checklists {

void fillContainer(QWidget* container, QWidget* content) {
    // A record's page may come with its layout already.
    if (QLayout* layout = container->layout()) {
        layout->addWidget(content);
        return;
    }
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
}

void fillScrolling(QWidget* container, QWidget* content, const QString& name) {
    fillContainer(container, widgets::scrollingPage(content, name));
}

PackageChecklistTab::PackageChecklistTab(QWidget* container, QWidget* paneParent, Use use,
                                         ChecklistPane::Context context, TabHost host)
    : editing::RecordScreen(container), m_host(std::move(host)) {
    m_pane = new ChecklistPane(paneParent, use, std::move(context), QStringLiteral("checklist"));
    connect(m_pane, &ChecklistPane::edited, this, [this] { m_host.startEdit(); });
    connect(m_pane, &ChecklistPane::message, this, [this](const QString& text) { m_host.message(text); });
    connect(m_pane, &ChecklistPane::working, this, [this](bool on) {
        if (m_host.busy)
            m_host.busy(on);
    });
    connect(m_pane, &ChecklistPane::saved, this, &PackageChecklistTab::onSaved);
}

bool PackageChecklistTab::online() const {
    return m_pane->context().store && m_pane->context().store->online();
}

void PackageChecklistTab::refuse(const QString& text) {
    (m_host.confirm ? m_host.confirm : m_host.message)(text);
}

void PackageChecklistTab::setRows(const records::JobKey& key, const core::Rows& rows) {
    const bool another = m_pane->target().key != key;
    m_pane->setTarget({m_pane->use(), key});
    m_rows = rows;
    rebuild();
    m_fresh = true;
    // Another record's questions are read from the top, where its buttons are, not where the last one was left;
    // the same record read again (after a Save) stays where the finger left it.
    for (QWidget* w = another ? m_pane->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            area->verticalScrollBar()->setValue(0);
            break;
        }
}

void PackageChecklistTab::open() {
    // An edit begun on another tab goes on; its Save must stay.
    if (!m_host.editing())
        m_host.nonGridButtons();
    if (!std::exchange(m_fresh, false))
        rebuild();
}

void PackageChecklistTab::cancel() {
    rebuild();
}

void PackageChecklistTab::rebuild() {
    m_pane->showRows(m_rows);
    rebuilt();
}

void PackageChecklistTab::save() {
    m_fresh = false;
    if (m_pane->model().isEmpty()) {
        Q_EMIT saveEnded(true);
        return;
    }
    saving();
    m_sent = m_pane->model().toRows();
    // A pane with no store sends nothing, and would otherwise leave the tab busy for good.
    m_saving = m_pane->save();
    if (!m_saving)
        Q_EMIT saveEnded(false);
}

void PackageChecklistTab::onSaved(const SaveVerdict& verdict) {
    m_saving = false;
    if (!verdict.ok) {
        // A call that gave up, or a lost login, has been reported already.
        if (!verdict.message.isEmpty()) {
            m_host.busy(false);
            refuse(verdict.message);
        }
        // Back to the edit, so that the answers can be saved again as they stand, and an Accept asks
        // for that Save first.
        if (!verdict.message.isEmpty() || verdict.unanswered)
            m_host.startEdit();
        Q_EMIT saveEnded(false);
        return;
    }
    kept();
    Q_EMIT saveEnded(true);
    stored();
}

editing::OfflineSave PackageChecklistTab::saveOffline(SqlliteMgr& db) {
    m_fresh = false;
    if (m_pane->model().isEmpty())
        return editing::OfflineSave::NotSaved;
    saving();
    m_sent = m_pane->model().toRows();
    ChecklistStore::writeLocal(m_pane->model(), db);
    return editing::OfflineSave::Saved;
}

void PackageChecklistTab::savedOffline() {
    m_pane->markSaved();
    kept();
    stored();
}

void PackageChecklistTab::kept() {
    m_rows = m_sent;
    m_host.store(m_rows);
}

JobChecklistTab::JobChecklistTab(QWidget* container, ChecklistPane::Context context, TabHost host)
    : PackageChecklistTab(container, container, Use::Job, std::move(context), std::move(host)) {
    fillScrolling(container, pane(), QStringLiteral("checklistScroll"));
    // The added questions come with the job's package, read again.
    connect(pane(), &ChecklistPane::checklistAdded, this, [this] { m_host.refresh(); });
}

void JobChecklistTab::stored() {
    // Online the job is read again, so that the tab shows what the server stored.
    if (online() && m_host.shown())
        m_host.refresh();
}

} // namespace checklists
