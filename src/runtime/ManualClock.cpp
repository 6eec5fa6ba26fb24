#include "runtime/ManualClock.h"
#include <cmath>

void ManualClock::start()
{
    if (started_)
        return;
    started_ = true;
    frameStep_ = 1000.0 / frameRate();
    frameOrigin_ = exact_ + frameStep_;
    framesFromOrigin_ = 0;
}

// Frame times are counted from the last rate change rather than summed frame
// by frame, so a long run does not drift and a jump lands where steps would.
double ManualClock::frameTime(qint64 k) const { return frameOrigin_ + double(k) * frameStep_; }

double ManualClock::nextFrame() const { return frameTime(framesFromOrigin_); }

void ManualClock::passFrames(qint64 n)
{
    const double last = frameTime(framesFromOrigin_ + n - 1);
    const double step = 1000.0 / frameRate();
    if (step != frameStep_) {
        // A new rate takes effect after the frame already due.
        frameOrigin_ = last + step;
        frameStep_ = step;
        framesFromOrigin_ = 0;
    } else {
        framesFromOrigin_ += n;
    }
    exact_ = qMax(exact_, last);
    now_ = qint64(std::floor(exact_ + 1e-9));
}

void ManualClock::advanceTo(double target)
{
    start();
    while (true) {
        const qint64 timer = nextTimerDue();
        if (!hasFrameListeners() && skipIdleFrames(timer, target))
            continue;
        const double frameAt = nextFrame();
        if (timer >= 0 && timer <= frameAt) {
            if (double(timer) > target + 1e-9)
                break;
            exact_ = qMax(exact_, double(timer));
            now_ = qint64(std::floor(exact_ + 1e-9));
            fireTimersUpTo(now_);
            continue;
        }
        if (frameAt > target + 1e-9)
            break;
        passFrames(1);
        fireFrame();
    }
    exact_ = qMax(exact_, target);
    now_ = qint64(std::floor(exact_ + 1e-9));
}

// With nobody listening, the frames before the next timer (or up to the
// target) do nothing but count: pass them in one step, so a test can move
// days ahead. A frame due at a timer's own time still comes after that
// timer, which may add a listener for it.
bool ManualClock::skipIdleFrames(qint64 timer, double target)
{
    if (1000.0 / frameRate() != frameStep_)
        return false;  // the frame already due at the old rate comes first
    const bool timerFirst = timer >= 0 && double(timer) <= target + 1e-9;
    const double limit = timerFirst ? double(timer) : target + 1e-9;
    auto fits = [&](qint64 k) {
        const double t = frameTime(framesFromOrigin_ + k - 1);
        return timerFirst ? t < limit : t <= limit;
    };
    qint64 n = qint64(std::floor((limit - nextFrame()) / frameStep_)) + 1;
    while (n > 0 && !fits(n))
        --n;
    while (fits(n + 1))
        ++n;
    if (n <= 1)
        return false;  // one frame takes the ordinary path
    passFrames(n);
    countFrames(n);
    return true;
}

void ManualClock::advance(qint64 ms)
{
    advanceTo(exact_ + double(qMax<qint64>(0, ms)));
}

qint64 ManualClock::advanceToNextTimer(qint64 ms)
{
    start();
    const qint64 before = now_;
    const double limit = exact_ + double(qMax<qint64>(0, ms));
    const qint64 due = nextTimerDue();
    advanceTo(due >= 0 && double(due) < limit ? qMax(exact_, double(due)) : limit);
    return now_ - before;
}

void ManualClock::stall(qint64 ms)
{
    start();
    const double target = exact_ + double(qMax<qint64>(0, ms));
    dropRepeatingTicksUpTo(qint64(std::floor(target + 1e-9)));
    advanceTo(target);
}

void ManualClock::frames(int n)
{
    start();
    for (int i = 0; i < n; ++i)
        advanceTo(nextFrame());
}
