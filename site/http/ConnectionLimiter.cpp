/*
 * Enforces a total and a per-address cap, moving both counts together.
 */
#include "http/ConnectionLimiter.h"

bool ConnectionLimiter::admit(const QString& address)
{
    int& n = byAddress_[address];
    if (open_ >= total_ || n >= perAddress_) {
        // The lookup above inserted this zero entry; refused addresses must not pile up.
        if (n == 0)
            byAddress_.remove(address);
        return false;
    }
    ++n;
    ++open_;
    return true;
}

void ConnectionLimiter::release(const QString& address)
{
    const auto it = byAddress_.find(address);
    if (it == byAddress_.end())
        return;
    --open_;
    if (--*it <= 0)
        byAddress_.erase(it);
}
