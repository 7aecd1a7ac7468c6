// Memory: every allocation but an unfilled block comes back zero-filled, the
// game's own code gets null when memory runs out (never an exception;
// Game_Heap.cpp), and every release goes through one replaceable hook.
#pragma once
#include "common/Types.h"
#include "osp/Base.h"

#include <cstddef>
#include <map>

// `new (kUnfilled) T[n]` for a block its caller fills whole before reading it:
// the same heap, accounting and null on failure, without the zero fill (which
// would write every byte once more). Released with delete[].
struct UnfilledTag {};
constexpr UnfilledTag kUnfilled{};
void* operator new[](std::size_t size, const UnfilledTag&) noexcept;

typedef void* (*PFMALLOC)(unsigned size);
typedef void (*PFFREE)(void* p);

// The hooks (Game_MemHooks.cpp, linked into every executable with the heap). The
// running game uses only g_fDeallocator, through operator delete.
extern PFMALLOC g_fAllocator;
extern PFFREE g_fDeallocator;
// The next free byte of the bump buffer, null while none is installed.
extern u8* g_pAllocator;

void* M_Alloc_Heap(unsigned blocksize);
void M_Free_Heap(void* p);
// Bump allocation from g_pAllocator, with no alignment and no bound (null when no
// buffer is installed); its release does nothing.
void* M_Alloc_Buffer(unsigned blocksize);
void M_Free_Buffer(void* p);
// A buffer installs the bump pair as the hooks; null installs the heap pair.
void SetAllocator(u8* pAllocator);

// Array allocations of size bytes, zero-filled or null; Free_MEM2 deletes a block
// (null is allowed) and returns 1.
void* MAlloc_MEM2(unsigned size);
void* MAlloc_MEM2(unsigned size, int);
int Free_MEM2(void* addr);

// The video-memory accounting registry, texture id to size. InitMemory creates
// it empty; nothing fills or reads it (an insert from the game's code would take
// the null path of its allocations, which a standard map does not test).
typedef std::map<unsigned, int> TextureSizeMap;
extern TextureSizeMap* g_textures;
extern bool g_memoryInitialized;
void InitMemory();
void RegisterTexture(int, int, int, int, int);
void UnregisterTexture(int);

// Reads the platform's runtime value argKey ("AvailableMemory") into available_Mem:
// 0, or the platform's error, logged, with available_Mem left as it was.
Osp::Base::result GetRuntimeInformation(Osp::Base::String argKey);
extern long long available_Mem;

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

// Debug accounting hooks, empty in the running game. The first two count their
// calls, so that the loaders are seen to report at each step.
int GetFreeMem();
int DbgFreeMem(const char* fmt, ...);
extern int g_nFreeMemQueries;
extern int g_nDbgFreeMemCalls;
void debug_out(const char*, ...);
void CheckHeap();
void CheckTestBytes();
void PrintMemoryStats();
void dbg_gx_error(const char* txt);
void DBG_ADDVideo(unsigned index, unsigned size);
void DBG_DELVideo(unsigned index);
