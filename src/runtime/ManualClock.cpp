#include "runtime/ManualClock.h"
#include <cmath>

void ManualClock::advanceTo(double target)
{
    if (!started_) {
        started_ = true;
        nextFrame_ = exact_ + 1000.0 / frameRate();
    }
    while (true) {
        const qint64 timer = nextTimerDue();
        const double frameAt = nextFrame_;
        double next = frameAt;
        bool isFrame = true;
        if (timer >= 0 && timer <= frameAt) {
            next = double(timer);
            isFrame = false;
        }
        if (next > target + 1e-9)
            break;
        exact_ = qMax(exact_, next);
        now_ = qint64(std::floor(exact_ + 1e-9));
        if (isFrame) {
            nextFrame_ = frameAt + 1000.0 / frameRate();
            fireFrame();
        } else {
            fireTimersUpTo(now_);
        }
    }
    exact_ = qMax(exact_, target);
    now_ = qint64(std::floor(exact_ + 1e-9));
}

void ManualClock::advance(qint64 ms)
{
    advanceTo(exact_ + double(qMax<qint64>(0, ms)));
}

void ManualClock::frames(int n)
{
    for (int i = 0; i < n; ++i) {
        if (!started_) {
            started_ = true;
            nextFrame_ = exact_ + 1000.0 / frameRate();
        }
        advanceTo(nextFrame_);
    }
}
