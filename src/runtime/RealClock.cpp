/*
 * Drives frames and timers from two Qt timers, one repeating and one single-shot that
 * timersChanged() sets to the earliest due time.
 */
#include "runtime/RealClock.h"
#include <cmath>

RealClock::RealClock()
{
    elapsed_.start();
    frameTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frameTimer_, &QTimer::timeout, [this] { fireFrame(); });
    timerTimer_.setSingleShot(true);
    timerTimer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timerTimer_, &QTimer::timeout, [this] { fireTimersUpTo(now()); });
    frameRateChanged();
}

RealClock::~RealClock()
{
    frameTimer_.stop();
    timerTimer_.stop();
}

void RealClock::timersChanged()
{
    const qint64 due = nextTimerDue();
    if (due < 0) {
        timerTimer_.stop();
        return;
    }
    // An overdue timer fires at the next turn of the event loop. The one-day cap keeps the value
    // within int: 40 days would be 3456000000 ms.
    timerTimer_.start(int(qBound<qint64>(0, due - now(), 24LL * 3600 * 1000)));
}

void RealClock::frameRateChanged()
{
    frameTimer_.start(int(std::lround(1000.0 / frameRate())));
}
