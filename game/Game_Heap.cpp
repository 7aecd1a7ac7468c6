// The global operator new and delete of every program built on the game, and the
// entry points the game's own libraries allocate through. They are linked into
// the executable itself (see game/CMakeLists.txt): from a shared library they
// would lose to the sanitizer runtime's, which comes first in the search order,
// and fresh objects would no longer start all zero.
#include "Game_Mem.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <malloc.h>
#include <new>

namespace {

// The heap the game's own code holds: the graphics driver and the system
// libraries allocate through the same global operator new, but from code outside
// the game's modules, so only calls made from their code are counted.
// Signed: a block the standard library allocates out of line and frees inline
// would otherwise wrap the count below zero.
std::atomic<long long> s_heapInUse{ 0 };
std::atomic<long long> s_heapPeak{ 0 };

// The game's code: the executable's and its own shared libraries' ("libqv_...")
// executable segments. They are all mapped before any of their code runs, so one
// look at the loaded modules finds them; nothing loaded later is the game's.
struct CodeRange {
    uintptr_t begin;
    uintptr_t end;
};

const int kMaxCodeRanges = 32;

struct GameCode {
    CodeRange ranges[kMaxCodeRanges];
    int count;
};

int AddGameModule(dl_phdr_info* info, size_t, void* data)
{
    GameCode& code = *static_cast<GameCode*>(data);
    const char* name = info->dlpi_name;
    const char* slash = strrchr(name, '/');
    const char* file = slash ? slash + 1 : name;
    // The executable is the module without a name.
    if (name[0] != '\0' && strncmp(file, "libqv_", 6) != 0)
        return 0;
    for (int i = 0; i < info->dlpi_phnum && code.count < kMaxCodeRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        code.ranges[code.count++] = CodeRange{ begin, begin + segment.p_memsz };
    }
    return 0;
}

GameCode FindGameCode()
{
    GameCode code{};
    dl_iterate_phdr(AddGameModule, &code);
    return code;
}

bool CalledFromGame(const void* caller)
{
    static const GameCode s_code = FindGameCode();
    const uintptr_t address = reinterpret_cast<uintptr_t>(caller);
    for (int i = 0; i < s_code.count; ++i) {
        if (address >= s_code.ranges[i].begin && address < s_code.ranges[i].end)
            return true;
    }
    return false;
}

// A block the game's own code asked for counts in its heap, by its usable size.
void CountIfGame(void* p, const void* caller)
{
    if (CalledFromGame(caller)) {
        const long long size = (long long)malloc_usable_size(p);
        long long now = s_heapInUse.fetch_add(size, std::memory_order_relaxed) + size;
        long long peak = s_heapPeak.load(std::memory_order_relaxed);
        while (now > peak && !s_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
    }
}

// The game relies on fresh objects and arrays starting all zero.
void* Allocate(std::size_t size, const void* caller)
{
    // calloc leaves alone the memory the system hands over already zero.
    void* p = calloc(1, size);
    if (p)
        CountIfGame(p, caller);
    return p;
}

// For callers that cannot go on without the block: a failure ends the run with
// a message (stderr is unbuffered, so writing it needs no memory).
void* AllocateOrEnd(std::size_t size, const void* caller)
{
    void* p = Allocate(size, caller);
    if (p)
        return p;
    fprintf(stderr,
            "Out of memory: %zu bytes could not be allocated for code that cannot go on without them. The run "
            "ends.\n",
            size);
    abort();
}

void Release(void* p, const void* caller)
{
    if (p && CalledFromGame(caller))
        s_heapInUse.fetch_sub((long long)malloc_usable_size(p), std::memory_order_relaxed);
    g_fDeallocator(p);
}

} // namespace

// The game's own libraries test every result of new for null (built with
// -fcheck-new): their calls to operator new and new[] are bound to these at link
// time (game/CMakeLists.txt), and get null when memory runs out.
extern "C" void* __wrap__Znwm(std::size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}

extern "C" void* __wrap__Znam(std::size_t size)
{
    return Allocate(size, __builtin_return_address(0));
}

// Everything else: the standard library's containers and threads, the platform
// layer and the system's libraries expect an exception, never a null.
void* operator new(std::size_t size)
{
    return AllocateOrEnd(size, __builtin_return_address(0));
}

void* operator new[](std::size_t size)
{
    return AllocateOrEnd(size, __builtin_return_address(0));
}

// A block its caller writes whole before reading it: null on failure, as the
// game's own code expects, and released as every other block.
void* operator new[](std::size_t size, const UnfilledTag&) noexcept
{
    void* p = malloc(size ? size : 1);
    if (p)
        CountIfGame(p, __builtin_return_address(0));
    return p;
}

// The nothrow forms, whose callers test the result (the platform layer, the
// cross-promotion), give null; they come from the same heap, so that every delete
// matches its new.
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
