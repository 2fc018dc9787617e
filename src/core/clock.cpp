/*
 * Supplies the system wall clock and the tap clock. tapNow() asks the clock last given to
 * setTapClock() and, while that is empty, a steady timer that counts from its own first reading.
 */
#include "core/clock.h"

#include <QElapsedTimer>

namespace core {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

TapClock& tapClock() {
    static TapClock clock;
    return clock;
}

qint64 steadyNow() {
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}
} // namespace

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

qint64 tapNow() {
    const TapClock& clock = tapClock();
    return clock ? clock() : steadyNow();
}

TapClock setTapClock(TapClock clock) {
    return std::exchange(tapClock(), std::move(clock));
}

} // namespace core
