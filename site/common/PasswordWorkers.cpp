/*
 * Sends jobs to a thread pool and brings results back by a queued call. pending_ and ended_ carry
 * no lock, so submit and end belong on the owner's thread; held_ is shared with the workers under
 * holdLock_.
 */
#include "common/PasswordWorkers.h"
#include <QPointer>

PasswordWorkers::PasswordWorkers(int threads, int queue, QObject* parent)
    : QObject(parent), queue_(qMax(1, queue))
{
    pool_.setMaxThreadCount(qMax(1, threads));
}

PasswordWorkers::~PasswordWorkers()
{
    end();
}

void PasswordWorkers::end()
{
    if (ended_)
        return;
    ended_ = true;
    pool_.clear();
    // Must come before the wait: a worker still held in waitIfHeld would never finish.
    hold(false);
    pool_.waitForDone();
    // Results already posted back are dropped with this object's events.
}

bool PasswordWorkers::submit(std::function<QString()> work, std::function<void(const QString&)> done)
{
    if (ended_ || pending_ >= queue_)
        return false;
    ++pending_;
    pool_.start([this, work = std::move(work), done = std::move(done)]() mutable {
        waitIfHeld();
        const QString result = work();
        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(done), result] {
                // Counted down on delivery, so a finished job keeps its place until the owner's
                // event loop runs.
                --pending_;
                if (!ended_)
                    done(result);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void PasswordWorkers::hold(bool on)
{
    QMutexLocker lock(&holdLock_);
    held_ = on;
    if (!on)
        released_.wakeAll();
}

void PasswordWorkers::waitIfHeld()
{
    QMutexLocker lock(&holdLock_);
    // A loop, because a wait may wake without a release.
    while (held_)
        released_.wait(&holdLock_);
}
