/*
 * Filters the events of watched controls and swallows a tap that comes too soon. Show and Move
 * events stamp m_placedAt, an accepted tap stamps m_tappedAt, and takesTap() compares both stamps
 * with the clock. The rules given to watch() decide which stamps are kept for a control.
 */
#include "frame/tapguard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace frame {

bool startsTap(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
    }
    default:
        return false;
    }
}

TapGuard::TapGuard(QObject* parent) : QObject(parent) {
}

qint64 TapGuard::now() const {
    return m_clock ? m_clock() : core::tapNow();
}

void TapGuard::watch(QWidget* control, int rules) {
    const auto known = m_rules.constFind(control);
    if (known != m_rules.constEnd() && *known == rules)
        return;
    if (known == m_rules.constEnd()) {
        control->installEventFilter(this);
        connect(control, &QObject::destroyed, this, [this](QObject* gone) {
            // The maps are keyed by address, so a later object at the same address must not
            // inherit these entries.
            m_rules.remove(gone);
            m_placedAt.remove(gone);
            m_tappedAt.remove(gone);
        });
    }
    m_rules.insert(control, rules);
}

void TapGuard::appeared(const QWidget* control) {
    if (m_rules.value(control) & Appearing)
        m_placedAt.insert(control, now());
}

bool TapGuard::takesTap(const QWidget* control) const {
    if (m_refuses && m_refuses(control))
        return false;
    const auto placed = m_placedAt.constFind(control);
    const auto tapped = m_tappedAt.constFind(control);
    if (placed == m_placedAt.constEnd() && tapped == m_tappedAt.constEnd())
        return true;
    const qint64 at = now();
    // A stamp at 1000 blocks a tap at 1399 (399 ms) and lets one at 1400 through.
    return (placed == m_placedAt.constEnd() || at - *placed >= settleMs) &&
           (tapped == m_tappedAt.constEnd() || at - *tapped >= settleMs);
}

bool TapGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
        appeared(static_cast<QWidget*>(watched));
    } else if (startsTap(event)) {
        if (!takesTap(static_cast<QWidget*>(watched)))
            return true;
        // A refused tap has already returned above, so it does not lengthen the interval.
        if (m_rules.value(watched) & Repeating)
            m_tappedAt.insert(watched, now());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frame
