#pragma once
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <functional>

// QTest::qWaitFor, but between checks it sleeps only until the next event
// rather than 10 ms at a time, so a wait on a socket ends as soon as the
// bytes are in. The condition must become true through an event (bytes,
// connections, timers), or through the check itself when `checkEveryMs`
// re-checks it at that pace (a check that moves the manual clock, say).
template <typename Condition>
bool waitFor(Condition condition, int timeoutMs, int checkEveryMs = 0)
{
    if (condition())
        return true;
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;  // an event at the deadline, so the loop never sleeps past it
    wake.setSingleShot(true);
    wake.start(timeoutMs);
    QTimer pace;
    if (checkEveryMs > 0)
        pace.start(checkEveryMs);
    while (true) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

// True once the event loop has had nothing to do for `graceMs` of wall time:
// no event handled, no job of the global thread pool (module loads) running
// and nothing `busy` says is under way. Otherwise it has run what came,
// waiting at most `graceMs` for it. A test that moves the manual clock while
// the app is settled spends its waiting on computing, not on sleeping.
inline bool settled(int graceMs = 2, const std::function<bool()>& busy = nullptr)
{
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    bool did = d->processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (did)
        return false;
    const bool working = QThreadPool::globalInstance()->activeThreadCount() > 0 || (busy && busy());
    bool woke = false;
    QTimer alarm;
    alarm.setSingleShot(true);
    QObject::connect(&alarm, &QTimer::timeout, [&] { woke = true; });
    alarm.start(graceMs);
    d->processEvents(QEventLoop::WaitForMoreEvents);
    did = d->processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return woke && !did && !working;
}
