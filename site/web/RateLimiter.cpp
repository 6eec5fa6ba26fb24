/*
 * Sweeps idle keys at most once per window, then judges one key by the attempt times left in its
 * queue.
 */
#include "web/RateLimiter.h"

bool RateLimiter::allow(const QString& key, qint64 now)
{
    if (now - lastSweep_ >= windowMs_)
        forgetStale(now);
    std::deque<qint64>& h = hits_[key];
    // With a window of 1000, an attempt at 5000 stops counting at exactly 6000.
    while (!h.empty() && h.front() <= now - windowMs_)
        h.pop_front();
    if (int(h.size()) >= attempts_)
        return false;
    h.push_back(now);
    return true;
}

void RateLimiter::forgetStale(qint64 now)
{
    lastSweep_ = now;
    for (auto it = hits_.begin(); it != hits_.end();) {
        if (it->empty() || it->back() <= now - windowMs_)
            it = hits_.erase(it);
        else
            ++it;
    }
}
