/*
 * Splits the soft limit evenly: 1024 over 4 parts gives 256 each, over 100 parts the floor of 16.
 */
#include "common/DescriptorBudget.h"
#include <algorithm>
#include <sys/resource.h>

int DescriptorBudget::share(int parts)
{
    rlimit r{};
    if (getrlimit(RLIMIT_NOFILE, &r) != 0 || r.rlim_cur == RLIM_INFINITY)
        return 1 << 20;
    return std::max<int>(16, int(std::min<rlim_t>(r.rlim_cur, 1 << 24) / rlim_t(parts)));
}
