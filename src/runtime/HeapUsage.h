#pragma once
#include <QtGlobal>

// Bytes the process's allocator holds in use, -1 where the platform cannot tell.
qint64 heapBytesInUse();
