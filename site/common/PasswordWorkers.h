#pragma once
#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <QWaitCondition>
#include <functional>

// Runs password hashing off the event loop on a few threads, with a bounded
// queue: a job past the bound is refused at once so the caller can answer
// "busy". Results come back on the owner's thread; after the workers end,
// nothing more comes back.
class PasswordWorkers : public QObject {
    Q_OBJECT
public:
    PasswordWorkers(int threads, int queue, QObject* parent = nullptr);
    ~PasswordWorkers() override;

    // Runs `work` on a worker and `done` with its result here; false (nothing runs) when the queue is full.
    bool submit(std::function<QString()> work, std::function<void(const QString&)> done);
    int pending() const { return pending_; }
    // Holds started jobs before their work until released (tests that fill the queue).
    void hold(bool on);
    void end();

private:
    void waitIfHeld();
    QThreadPool pool_;
    int queue_;
    int pending_ = 0;
    bool ended_ = false;
    QMutex holdLock_;
    QWaitCondition released_;
    bool held_ = false;
};
