/*
 * Limits glibc's malloc to one arena through mallopt().
 */
#include "runtime/Allocator.h"
#include <cstdlib>  // defines __GLIBC__
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void useOneHeapArena()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}
