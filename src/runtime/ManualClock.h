#pragma once
#include "runtime/Clock.h"

// Test and capture clock: time moves only when told. Frames fall every
// 1000/fps ms of clock time; timers fire in time order between them. While
// nothing listens to frames, time jumps straight to the next timer.
class ManualClock : public Clock {
public:
    qint64 now() const override { return now_; }
    // Moves time forward by `ms`, delivering the timers and frames it crosses.
    void advance(qint64 ms);
    // Delivers `n` frames, moving time one frame interval each.
    void frames(int n);
    // Moves time forward by `ms` as a main loop too busy for repeating timers
    // would: one-shot timers and frames run, repeating timers miss their ticks.
    void stall(qint64 ms);
    // Moves to the earliest due timer, but at most `ms` ahead, delivering the
    // frames before it; answers how far time moved. A waiting test's step.
    qint64 advanceToNextTimer(qint64 ms);

private:
    void start();
    void advanceTo(double t);
    bool skipIdleFrames(qint64 timer, double target);
    double frameTime(qint64 k) const;
    double nextFrame() const;
    // Moves past the next `n` frames.
    void passFrames(qint64 n);
    qint64 now_ = 0;
    double exact_ = 0;
    double frameOrigin_ = 0;  // time of the first frame at the current rate
    double frameStep_ = 0;
    qint64 framesFromOrigin_ = 0;
    bool started_ = false;
};
