/*
 * Adds arena bytes to mmapped ones, which glibc counts apart; without mallinfo2 (glibc 2.33)
 * answers -1.
 */
#include "runtime/HeapUsage.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

qint64 heapBytesInUse()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#else
    return -1;
#endif
}
