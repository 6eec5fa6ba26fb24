#pragma once
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

// A scheduled callback's handle. Copies share the same registration;
// cancel() is safe to call any number of times, also after it fired.
class Handle {
public:
    Handle() = default;
    void cancel();
    bool active() const;

private:
    friend class Clock;
    friend class ModuleServices;
    explicit Handle(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    std::shared_ptr<bool> alive_;
};

// The one source of time: frames, timers and delayed calls. App code never
// uses QTimer directly, so tests can drive everything with a ManualClock.
class Clock {
public:
    Clock();
    virtual ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // Milliseconds since the clock started.
    virtual qint64 now() const = 0;
    // Milliseconds since 1 January 1970 UTC. A clock that does not follow
    // the system's moves from the wall time it was given, by now().
    virtual qint64 wallTime() const { return wallStart_ + now(); }
    void setWallStart(qint64 msSinceEpoch) { wallStart_ = msSinceEpoch; }

    Handle after(qint64 ms, std::function<void()> fn);
    Handle every(qint64 ms, std::function<void()> fn);
    Handle onFrame(std::function<void()> fn);
    // Runs at the end of every frame, after every onFrame listener.
    Handle onFrameEnd(std::function<void()> fn);

    void setFrameRate(double fps);
    double frameRate() const { return fps_; }
    qint64 frameCount() const { return frameCount_; }
    int pendingTimers() const;

protected:
    // Runs every timer due at or before `t`, earliest first.
    void fireTimersUpTo(qint64 t);
    void fireFrame();
    // Counts `n` frames that fell while nothing listened to them.
    void countFrames(qint64 n) { frameCount_ += n; }
    bool hasFrameListeners() const;
    // Due time of the earliest timer, or -1.
    qint64 nextTimerDue() const;
    // Repeating timers due at or before `t` lose those ticks: each is moved
    // to its first due time after `t` without running (a stalled loop).
    void dropRepeatingTicksUpTo(qint64 t);
    virtual void timersChanged() {}
    virtual void frameRateChanged() {}

private:
    struct Timer {
        qint64 interval;  // 0 for one-shot
        std::function<void()> fn;
        std::shared_ptr<bool> alive;
    };
    struct Frame {
        std::function<void()> fn;
        std::shared_ptr<bool> alive;
        bool last = false;
    };
    Handle addTimer(qint64 due, qint64 interval, std::function<void()> fn);

    std::map<std::pair<qint64, quint64>, Timer> timers_;
    std::map<quint64, Frame> frames_;
    quint64 seq_ = 0;
    double fps_ = 60;
    qint64 frameCount_ = 0;
    qint64 wallStart_;
};
