#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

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
