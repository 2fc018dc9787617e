#include "widgets/kineticscroll.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScroller>
#include <QWidget>

#include <utility>

namespace widgets {

namespace {

// The filter has no meta-object of its own, so it is found by its name.
const QString name = QStringLiteral("kineticScroll");

// Drives the viewport's scroller from the mouse events that the system makes of a touch.
class KineticScroll : public QObject {
public:
    explicit KineticScroll(QWidget* viewport) : QObject(viewport), m_viewport(viewport) {
        setObjectName(name);
        viewport->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_viewport)
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->source() == Qt::MouseEventNotSynthesized)
            return false;
        QScroller* scroller = QScroller::scroller(m_viewport);
        switch (type) {
        case QEvent::MouseButtonPress:
            // A touch on a gliding list stops it; it is not a tap on the row under it.
            m_swallowing = scroller->state() == QScroller::Scrolling;
            scroller->handleInput(QScroller::InputPress, mouse->position(), mouse->timestamp());
            return m_swallowing;
        case QEvent::MouseMove:
            scroller->handleInput(QScroller::InputMove, mouse->position(), mouse->timestamp());
            if (!m_swallowing && scroller->state() == QScroller::Dragging) {
                m_swallowing = true;
                releaseAway(mouse);
            }
            return m_swallowing;
        default: {
            scroller->handleInput(QScroller::InputRelease, mouse->position(), mouse->timestamp());
            return std::exchange(m_swallowing, false);
        }
        }
    }

private:
    // The press the area already took ends far outside it, so that a drag is neither a click nor a
    // press held on a row.
    void releaseAway(const QMouseEvent* from) {
        const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent release(QEvent::MouseButtonRelease, away, away, Qt::LeftButton, Qt::NoButton, from->modifiers(),
                            from->pointingDevice());
        QCoreApplication::sendEvent(m_viewport, &release);
    }

    QWidget* m_viewport;
    bool m_swallowing = false;
};

} // namespace

void scrollKinetically(QAbstractScrollArea* area) {
    QWidget* viewport = area->viewport();
    if (!viewport->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        new KineticScroll(viewport);
}

} // namespace widgets
