// Memory: every allocation comes back zero-filled or null (never throws), and
// every release goes through one replaceable hook.
#pragma once
#include "common/Types.h"

typedef void* (*PFMALLOC)(unsigned size);
typedef void (*PFFREE)(void* p);

extern PFMALLOC g_fAllocator;
extern PFFREE g_fDeallocator;

void* M_Alloc_Heap(unsigned blocksize);
void M_Free_Heap(void* p);

// The heap held by the game's own code (allocations the graphics driver and the
// system libraries make through the same operator new are not counted), and its
// high-water mark since the start or the last reset. Sizes are the allocator's
// usable sizes.
struct GameHeapStats {
    long long inUse;
    long long peak;
};
GameHeapStats GetGameHeapStats();
void ResetGameHeapPeak();

// Debug accounting hooks, empty in the running game.
int GetFreeMem();
int DbgFreeMem(const char* fmt, ...);
void dbg_gx_error(const char* txt);
void DBG_ADDVideo(unsigned index, unsigned size);
void DBG_DELVideo(unsigned index);
