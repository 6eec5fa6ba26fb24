/*
 * Runs delayed, repeating and per-frame callbacks when its owner tells it how far time has moved.
 * Timers are kept sorted by due time and then by a running number, so those due at the same moment
 * fire in the order they were queued. A callback shares a flag with the Handle given out:
 * cancelling just clears the flag, and the entry is removed when a later pass meets it.
 */
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include <QDateTime>
#include <vector>

void Handle::cancel()
{
    if (alive_)
        *alive_ = false;
}

bool Handle::active() const { return alive_ && *alive_; }

Clock::Clock() : wallStart_(QDateTime::currentMSecsSinceEpoch()) {}

Clock::~Clock()
{
    // Handles can outlive the clock; clearing the flags makes their active() answer false.
    for (auto& [k, t] : timers_)
        *t.alive = false;
    for (auto& [k, f] : frames_)
        *f.alive = false;
}

Handle Clock::after(qint64 ms, std::function<void()> fn)
{
    return addTimer(now() + qMax<qint64>(0, ms), 0, std::move(fn));
}

Handle Clock::every(qint64 ms, std::function<void()> fn)
{
    // At least 1, because an interval of 0 marks a one-shot timer.
    const qint64 interval = qMax<qint64>(1, ms);
    return addTimer(now() + interval, interval, std::move(fn));
}

Handle Clock::addTimer(qint64 due, qint64 interval, std::function<void()> fn)
{
    auto alive = std::make_shared<bool>(true);
    timers_.emplace(std::make_pair(due, ++seq_), Timer{interval, std::move(fn), alive});
    timersChanged();
    return Handle(alive);
}

Handle Clock::onFrame(std::function<void()> fn)
{
    auto alive = std::make_shared<bool>(true);
    frames_.emplace(++seq_, Frame{std::move(fn), alive, false});
    return Handle(alive);
}

Handle Clock::onFrameEnd(std::function<void()> fn)
{
    auto alive = std::make_shared<bool>(true);
    frames_.emplace(++seq_, Frame{std::move(fn), alive, true});
    return Handle(alive);
}

void Clock::setFrameRate(double fps)
{
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(fps > 0) || fps == fps_)
        return;
    fps_ = qBound(1.0, fps, 240.0);
    frameRateChanged();
}

bool Clock::hasFrameListeners() const
{
    for (const auto& [k, f] : frames_) {
        if (*f.alive)
            return true;
    }
    return false;
}

int Clock::pendingTimers() const
{
    int n = 0;
    // Cancelled timers may still be in the table, so the flags are counted rather than the
    // entries.
    for (const auto& [k, t] : timers_)
        n += *t.alive ? 1 : 0;
    return n;
}

qint64 Clock::nextTimerDue() const
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (*it->second.alive)
            return it->first.first;
    }
    return -1;
}

void Clock::fireTimersUpTo(qint64 t)
{
    while (!timers_.empty()) {
        auto it = timers_.begin();
        if (!*it->second.alive) {
            timers_.erase(it);
            continue;
        }
        const qint64 due = it->first.first;
        if (due > t)
            break;
        Timer timer = std::move(it->second);
        timers_.erase(it);
        // Queued again before the callback runs, with the flag shared, so the callback can cancel
        // its own repetition. The next due time builds on the last one, not on t: due 100,
        // interval 40 and t 200 fire for 100, 140 and 180, leaving 220.
        if (timer.interval > 0)
            timers_.emplace(std::make_pair(due + timer.interval, ++seq_), timer);
        else
            *timer.alive = false;
        Runtime::guard(timer.fn);
    }
    timersChanged();
}

void Clock::dropRepeatingTicksUpTo(qint64 t)
{
    std::vector<Timer> moved;
    std::vector<qint64> dues;
    for (auto it = timers_.begin(); it != timers_.end() && it->first.first <= t;) {
        if (it->second.interval > 0 && *it->second.alive) {
            qint64 due = it->first.first;
            // Moves to the first tick after t in the same rhythm: due 100, interval 40 and t 200
            // give 100 + (2 + 1) * 40 = 220. One-shot timers keep their place and still fire.
            due += ((t - due) / it->second.interval + 1) * it->second.interval;
            dues.push_back(due);
            moved.push_back(std::move(it->second));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < moved.size(); ++i)
        timers_.emplace(std::make_pair(dues[i], ++seq_), std::move(moved[i]));
    timersChanged();
}

void Clock::fireFrame()
{
    ++frameCount_;
    // Listeners added during this frame start with the next one.
    std::vector<std::pair<std::function<void()>, std::shared_ptr<bool>>> now, last;
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (!*it->second.alive) {
            it = frames_.erase(it);
            continue;
        }
        (it->second.last ? last : now).emplace_back(it->second.fn, it->second.alive);
        ++it;
    }
    // Listeners from onFrameEnd go behind the ordinary ones, whatever order they were added in.
    now.insert(now.end(), last.begin(), last.end());
    for (auto& [fn, alive] : now) {
        // Checked again here, since a listener earlier in this frame may have cancelled this one.
        if (*alive)
            Runtime::guard(fn);
    }
}
