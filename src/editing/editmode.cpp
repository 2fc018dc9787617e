/*
 * Keeps the viewing or editing state and the two single-shot timers chained behind it. Changes
 * from watched forms and controls reach userChanged(), which checks permission, opens the edit and
 * restarts the warning timer; the warning's timeout starts the automatic save timer, and leave()
 * stops both.
 */
#include "editing/editmode.h"

#include "widgets/form.h"

namespace editing {

EditMode::EditMode(Hooks hooks, Options options, QObject* parent) : QObject(parent), m_hooks(std::move(hooks)) {
    m_warning.setSingleShot(true);
    m_warning.setInterval(options.warningMs);
    m_autoSave.setSingleShot(true);
    m_autoSave.setInterval(options.autoSaveMs);
    connect(&m_warning, &QTimer::timeout, this, [this] {
        if (!m_editing)
            return;
        // With both defaults of 300000 ms, an edit left alone gets autoSaveDue() 600000 ms after
        // its last online change.
        m_autoSave.start();
        Q_EMIT warningDue();
    });
    connect(&m_autoSave, &QTimer::timeout, this, [this] {
        if (m_editing)
            Q_EMIT autoSaveDue();
    });
}

bool EditMode::userChanged() {
    // An unset allowed hook permits the edit, while an unset online hook counts as offline: no
    // ping and no warning.
    if (m_hooks.allowed && !m_hooks.allowed()) {
        if (m_hooks.denied)
            m_hooks.denied();
        return false;
    }
    const bool online = m_hooks.online && m_hooks.online();
    const bool entering = !m_editing;
    // One keep-alive per edit, on its first change, before Save shows.
    if (entering && online && m_hooks.ping)
        m_hooks.ping();
    if (entering) {
        // Set before the signal, since slots such as ListRecordTab's read editing() at once.
        m_editing = true;
        Q_EMIT entered();
    }
    if (m_hooks.activity)
        m_hooks.activity();
    if (online)
        m_warning.start();
    return true;
}

bool EditMode::enter() {
    const bool wasEditing = m_editing;
    if (!userChanged())
        return false;
    // userChanged() emits entered() only when the edit opens, so either way it is emitted once.
    if (wasEditing)
        Q_EMIT entered();
    return true;
}

void EditMode::leave() {
    m_warning.stop();
    m_autoSave.stop();
    if (!m_editing)
        return;
    m_editing = false;
    Q_EMIT left();
}

void EditMode::warningDismissed() {
    m_warning.stop();
}

void EditMode::watch(widgets::Form& form) {
    connect(&form, &widgets::Form::edited, this, [this] {
        // A counter rather than a flag, so nested Quiet objects work.
        if (m_quiet == 0)
            userChanged();
    });
}

void EditMode::watch(QWidget* control) {
    widgets::onUserEdit(control, this, [this] {
        if (m_quiet == 0)
            userChanged();
    });
}

} // namespace editing
