#include "app/idletimer.h"

#include <QCoreApplication>
#include <QEvent>

namespace app {

IdleTimer::IdleTimer(QObject* parent, int minuteMs) : QObject(parent) {
    m_timer.setInterval(minuteMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        ++m_ticks;
        if (m_ticks > 20)
            Q_EMIT expired();
    });
    QCoreApplication::instance()->installEventFilter(this);
}

IdleTimer::~IdleTimer() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void IdleTimer::setSessionStarted(bool started) {
    m_sessionStart = started;
}

void IdleTimer::restart() {
    if (!m_sessionStart)
        return;
    m_ticks = 0;
    m_timer.start();
}

void IdleTimer::stopAndReset() {
    m_timer.stop();
    m_ticks = 0;
}

bool IdleTimer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: // a tap, on a touch screen as with a mouse
    case QEvent::KeyRelease:
    case QEvent::TouchEnd:
        // Input reaches the application once per widget in its way: one restart is enough.
        if (watched->isWidgetType())
            restart();
        break;
    default:
        break;
    }
    return false;
}

} // namespace app
