/*
 * Blocks input to a set of widgets by installing one event filter on them and dimming each with an
 * opacity effect. cover() records the widgets in m_covered, eventFilter() swallows their pointer,
 * key, touch and wheel events, and lift() undoes both. The list holds guarded pointers, so a
 * widget destroyed while covered is skipped.
 */
#include "editing/editcover.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace editing {

EditCover::EditCover(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("saveCover"));
}

void EditCover::cover(const QList<QWidget*>& controls) {
    // A control left out of the new list must get its input back.
    lift();
    for (QWidget* w : controls) {
        if (!w)
            continue;
        w->installEventFilter(this);
        auto* dim = new QGraphicsOpacityEffect(w);
        dim->setOpacity(0.5);
        w->setGraphicsEffect(dim);
        if (w->hasFocus())
            w->clearFocus();
        m_covered.append(w);
    }
}

void EditCover::lift() {
    for (const QPointer<QWidget>& w : std::as_const(m_covered)) {
        if (!w)
            continue;
        w->removeEventFilter(this);
        // The widget owns its effect, so setting none also deletes the one made in cover().
        w->setGraphicsEffect(nullptr);
    }
    m_covered.clear();
}

bool EditCover::covers(const QWidget* control) const {
    return std::any_of(m_covered.begin(), m_covered.end(), [control](const auto& w) { return w == control; });
}

bool EditCover::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Wheel:
        return true;
    // Focus can still arrive by Tab or from code, so it is given up again on arrival.
    case QEvent::FocusIn:
        if (auto* w = qobject_cast<QWidget*>(watched))
            w->clearFocus();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace editing
