#include "common/SiteTimer.h"

SiteTimer::SiteTimer(SiteScheduler* scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler)
{
    connect(&real_, &QTimer::timeout, this, &SiteTimer::timeout);
}

SiteTimer::~SiteTimer()
{
    stop();
}

void SiteTimer::setScheduler(SiteScheduler* scheduler)
{
    stop();
    scheduler_ = scheduler;
}

void SiteTimer::setInterval(int ms)
{
    interval_ = ms;
    real_.setInterval(ms);
}

void SiteTimer::setSingleShot(bool single)
{
    single_ = single;
    real_.setSingleShot(single);
}

void SiteTimer::start(int ms)
{
    setInterval(ms);
    start();
}

void SiteTimer::start()
{
    stop();
    if (!scheduler_) {
        real_.start();
        return;
    }
    active_ = true;
    arm();
}

void SiteTimer::arm()
{
    QPointer<SiteTimer> self(this);
    cancel_ = scheduler_->after(interval_, [self] {
        if (!self || !self->active_)
            return;
        self->cancel_ = nullptr;
        if (self->single_)
            self->active_ = false;
        else
            self->arm();
        emit self->timeout();
    });
}

void SiteTimer::stop()
{
    real_.stop();
    active_ = false;
    if (cancel_) {
        auto cancel = std::move(cancel_);
        cancel_ = nullptr;
        cancel();
    }
}

bool SiteTimer::isActive() const
{
    return scheduler_ ? active_ : real_.isActive();
}

void SiteTimer::singleShot(SiteScheduler* scheduler, int ms, QObject* context, std::function<void()> fn)
{
    if (!scheduler) {
        QTimer::singleShot(ms, context, std::move(fn));
        return;
    }
    QPointer<QObject> alive(context);
    scheduler->after(ms, [alive, fn = std::move(fn)] {
        if (alive)
            fn();
    });
}
