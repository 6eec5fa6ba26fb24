#pragma once
#include <QHash>
#include <QString>
#include <deque>

// Counts attempts per key (an address) in a sliding window. Keys whose
// attempts have all aged out are forgotten, so memory follows live traffic.
class RateLimiter {
public:
    RateLimiter(int attempts, qint64 windowMs) : attempts_(attempts), windowMs_(windowMs) {}

    // Records one attempt at `now`; false when the key is over its limit
    // (a refused attempt is not counted, so waiting always helps).
    bool allow(const QString& key, qint64 now);
    int trackedKeys() const { return int(hits_.size()); }

private:
    void forgetStale(qint64 now);
    int attempts_;
    qint64 windowMs_;
    QHash<QString, std::deque<qint64>> hits_;
    qint64 lastSweep_ = 0;
};
