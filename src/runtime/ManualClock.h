#pragma once
#include "runtime/Clock.h"

// Test and capture clock: time moves only when told. Frames fall every
// 1000/fps ms of clock time; timers fire in time order between them.
class ManualClock : public Clock {
public:
    qint64 now() const override { return now_; }
    // Moves time forward by `ms`, delivering the timers and frames it crosses.
    void advance(qint64 ms);
    // Delivers `n` frames, moving time one frame interval each.
    void frames(int n);

private:
    void advanceTo(double t);
    qint64 now_ = 0;
    double exact_ = 0;
    double nextFrame_ = 0;
    bool started_ = false;
};
