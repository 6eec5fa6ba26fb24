#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

// What the site's timers run on. The site takes real time unless it is given
// one of these (a test's manual clock), so its sweeps, deadlines and close
// waits follow the time the test moves, the same time its `now` tells.
class SiteScheduler {
public:
    virtual ~SiteScheduler() = default;
    // Calls `fn` once, `ms` from now; the answer cancels it (harmless after the call).
    virtual std::function<void()> after(qint64 ms, std::function<void()> fn) = 0;
};

// The part of QTimer the site uses, on a SiteScheduler; with none, a QTimer.
class SiteTimer : public QObject {
    Q_OBJECT
public:
    explicit SiteTimer(SiteScheduler* scheduler, QObject* parent = nullptr);
    ~SiteTimer() override;
    void setScheduler(SiteScheduler* scheduler);
    void setInterval(int ms);
    void setSingleShot(bool single);
    void start();
    void start(int ms);
    void stop();
    bool isActive() const;

    // One call of `fn` after `ms`, unless `context` is gone by then.
    static void singleShot(SiteScheduler* scheduler, int ms, QObject* context, std::function<void()> fn);

signals:
    void timeout();

private:
    void arm();
    SiteScheduler* scheduler_;
    QTimer real_;
    int interval_ = 0;
    bool single_ = false;
    bool active_ = false;
    std::function<void()> cancel_;
};
