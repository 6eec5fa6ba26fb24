#pragma once
#include "runtime/Clock.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

// Wall-clock time; frames from a precise Qt timer at the stage frame rate.
class RealClock : public Clock {
public:
    RealClock();
    ~RealClock() override;
    qint64 now() const override { return elapsed_.elapsed(); }
    qint64 wallTime() const override { return QDateTime::currentMSecsSinceEpoch(); }

protected:
    void timersChanged() override;
    void frameRateChanged() override;

private:
    QElapsedTimer elapsed_;
    QTimer frameTimer_;
    QTimer timerTimer_;
};
