#pragma once

#include <QObject>
#include <QTimer>

namespace app {

// Ends an online session by itself after 21 idle minutes: every tick is an idle minute, and input of
// any kind (pointer movement, key release, touch) starts the count again while a session runs.
class IdleTimer : public QObject {
    Q_OBJECT
public:
    explicit IdleTimer(QObject* parent, int minuteMs = 60000);
    ~IdleTimer() override;

    // The count runs only while a session is started.
    void setSessionStarted(bool started);
    bool sessionStarted() const { return m_sessionStart; }
    // Count from 0 again, a full minute to the next tick.
    void restart();
    void stopAndReset();
    int idleMinutes() const { return m_ticks; }
    bool running() const { return m_timer.isActive(); }

Q_SIGNALS:
    // At every tick past the twentieth: the expiry, again each minute until input or acknowledgement.
    void expired();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer; // myTimer
    int m_ticks = 0;
    bool m_sessionStart = false;
};

} // namespace app
