#pragma once
#include "common/SiteTimer.h"
#include "runtime/Clock.h"

// The site's timers on a test's clock: its sweeps, deadlines and close waits
// come when the test moves that clock, as its `now` does.
class ClockSiteTimers : public SiteScheduler {
public:
    explicit ClockSiteTimers(Clock& clock) : clock_(clock) {}
    std::function<void()> after(qint64 ms, std::function<void()> fn) override
    {
        Handle h = clock_.after(ms, std::move(fn));
        return [h]() mutable { h.cancel(); };
    }

private:
    Clock& clock_;
};
