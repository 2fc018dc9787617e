#pragma once

#include <QDateTime>

#include <functional>

namespace core {

// The one source of "now" for the client, so that timers and stamps are tested without waiting.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;

    static Clock& system();
};

// A clock that tests move by hand.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime when) { m_now = std::move(when); }
    void advanceSecs(qint64 secs) { m_now = m_now.addSecs(secs); }

private:
    QDateTime m_now;
};

} // namespace core

namespace core {

// Milliseconds of a steady clock, by which taps are told apart: a button that has just appeared, and
// a second tap of one finger, are measured by it. One for the whole client, so that every box, pop-up
// and the header agree.
using TapClock = std::function<qint64()>;
qint64 tapNow();
// Replaces the tap clock (empty: the system's steady clock) and returns the one it replaced.
TapClock setTapClock(TapClock clock);

} // namespace core
