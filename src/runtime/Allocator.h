#pragma once

// Every thread allocates from the one main heap arena. glibc otherwise gives
// each new thread (the module loader's worker, the network and name-lookup
// threads) an arena of its own, and malloc_trim() never hands back the free
// top of such an arena: resident memory grew with every game entry though
// the heap in use did not. The app's threads are few and mostly idle, so
// sharing the arena's lock costs nothing measurable. Call it before any
// thread starts; does nothing off glibc.
void useOneHeapArena();
