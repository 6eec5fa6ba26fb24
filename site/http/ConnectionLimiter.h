#pragma once
#include <QHash>
#include <QString>

// Counts open connections per address and in all. A connection is counted
// from `admit` to its `release`; everything is on the one event-loop thread.
class ConnectionLimiter {
public:
    ConnectionLimiter(int total, int perAddress) : total_(total), perAddress_(perAddress) {}

    // Counts one more for `address`, or answers false (nothing counted) when a cap is reached.
    bool admit(const QString& address);
    void release(const QString& address);
    int open() const { return open_; }
    int openFrom(const QString& address) const { return byAddress_.value(address); }

private:
    int total_;
    int perAddress_;
    int open_ = 0;
    QHash<QString, int> byAddress_;
};
