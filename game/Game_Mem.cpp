#include "Game_Mem.h"

#include <GLES/gl.h>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Linker-provided bounds of the executable's code: calls from there are the game's own.
extern "C" const char __executable_start[];
extern "C" const char etext[];

PFMALLOC g_fAllocator = M_Alloc_Heap;
PFFREE g_fDeallocator = M_Free_Heap;

void* M_Alloc_Heap(unsigned blocksize)
{
    return malloc(blocksize);
}

void M_Free_Heap(void* p)
{
    free(p);
}

namespace {

// The heap the game's own code holds: the graphics driver and the system
// libraries allocate through the same global operator new, but from code outside
// the executable, so only calls made from its code are counted.
// Signed: a block the standard library allocates out of line and frees inline
// would otherwise wrap the count below zero.
std::atomic<long long> s_heapInUse{ 0 };
std::atomic<long long> s_heapPeak{ 0 };

bool CalledFromGame(const void* caller)
{
    const char* c = static_cast<const char*>(caller);
    return c >= __executable_start && c < etext;
}

// The game tests every result of new for null (built with -fcheck-new), and
// relies on fresh objects and arrays starting all zero.
void* Allocate(std::size_t size, const void* caller)
{
    // calloc leaves alone the memory the system hands over already zero.
    void* p = calloc(1, size);
    if (!p)
        return nullptr;
    if (CalledFromGame(caller)) {
        const long long size = (long long)malloc_usable_size(p);
        long long now = s_heapInUse.fetch_add(size, std::memory_order_relaxed) + size;
        long long peak = s_heapPeak.load(std::memory_order_relaxed);
        while (now > peak && !s_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
    return p;
}

void Release(void* p, const void* caller)
{
    if (p && CalledFromGame(caller))
        s_heapInUse.fetch_sub((long long)malloc_usable_size(p), std::memory_order_relaxed);
    g_fDeallocator(p);
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}

// The nothrow forms (used by the platform layer) come from the same heap, so
// that every delete matches its new.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, __builtin_return_address(0));
}

void operator delete(void* p) noexcept
{
    Release(p, __builtin_return_address(0));
}

void operator delete[](void* p) noexcept
{
    Release(p, __builtin_return_address(0));
}

void operator delete(void* p, std::size_t) noexcept
{
    Release(p, __builtin_return_address(0));
}

void operator delete[](void* p, std::size_t) noexcept
{
    Release(p, __builtin_return_address(0));
}

GameHeapStats GetGameHeapStats()
{
    return GameHeapStats{ s_heapInUse.load(std::memory_order_relaxed), s_heapPeak.load(std::memory_order_relaxed) };
}

void ResetGameHeapPeak()
{
    s_heapPeak.store(s_heapInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

int GetFreeMem()
{
    return 0;
}

int DbgFreeMem(const char*, ...)
{
    return 0;
}

void dbg_gx_error(const char*)
{
    glGetError();
}

void DBG_ADDVideo(unsigned, unsigned) {}

void DBG_DELVideo(unsigned) {}
