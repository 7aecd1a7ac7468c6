// The game's memory: its own code gets null when memory runs out and tests it,
// every other caller of operator new ends the run with a message; the release
// hook, the bump allocator, the texture registry and the runtime memory value.
#include <gtest/gtest.h>

#include "../hero/FailingAlloc.h"
#include "../support/LogCapture.h"
#include "Game_Mem.h"
#include "Lib3D/GX_Math.h"
#include "Storage/StorageMgr.h"
#include "platform/Platform.h"

#include <new>
#include <string>
#include <vector>

namespace {

// A size nothing else in these tests allocates.
const unsigned kFailingSize = 12347;

// Each case arms one failure for its exact size and then runs one of the game's own allocations.
// If the failure is still armed afterwards, that allocation never asked for this size.
TEST(GameMemory, TheGamesOwnAllocationsGiveNullWhenMemoryRunsOut)
{
    struct {
        const char* what;
        unsigned size;
        bool (*failed)();
    } cases[] = {
        { "MAlloc_MEM2", kFailingSize, [] { return MAlloc_MEM2(kFailingSize) == nullptr; } },
        { "MAlloc_MEM2 with a pool", kFailingSize, [] { return MAlloc_MEM2(kFailingSize, 1) == nullptr; } },
        { "the storage library's block", StorageMgr::BLOCK_SIZE,
          [] {
              StorageMgr storage;
              // Init reports the failed allocation of the save block by returning -1.
              return storage.Init() == -1;
          } },
        { "the texture registry", sizeof(TextureSizeMap),
          [] {
              InitMemory();
              // A failed allocation of the registry leaves g_textures null and memory marked as
              // not initialised.
              return g_textures == nullptr && !g_memoryInitialized;
          } },
    };
    for (const auto& c : cases) {
        qvtest::FailNextAllocationOf(c.size);
        EXPECT_TRUE(c.failed()) << c.what;
        EXPECT_FALSE(qvtest::AllocationFailureArmed()) << c.what << ": the failure was not reached";
        // Disarming with 0 keeps a failure that was never reached from hitting some later
        // allocation.
        qvtest::FailNextAllocationOf(0);
    }
}

TEST(GameMemory, CallersThatCannotTestForNullEndTheRunWithAMessage)
{
    // The threadsafe style runs each death statement in a freshly started copy of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* message = "Out of memory: 12347 bytes could not be allocated";
    EXPECT_DEATH(
        {
            qvtest::FailNextAllocationOf(kFailingSize);
            std::vector<char> bytes(kFailingSize);
        },
        message);
    // The string's kFailingSize - 1 characters plus its terminator ask for kFailingSize bytes.
    EXPECT_DEATH(
        {
            qvtest::FailNextAllocationOf(kFailingSize);
            std::string text(kFailingSize - 1, 'x');
        },
        message);
    EXPECT_DEATH(
        {
            qvtest::FailNextAllocationOf(kFailingSize);
            ::operator delete[](::operator new[](kFailingSize));
        },
        message);

    // The nothrow form's callers test the result: they get null.
    qvtest::FailNextAllocationOf(kFailingSize);
    EXPECT_EQ(new (std::nothrow) char[kFailingSize], nullptr);
    EXPECT_FALSE(qvtest::AllocationFailureArmed());
}

// Points at the test's vector only while RecordRelease is installed as the hook.
std::vector<void*>* s_released = nullptr;

void RecordRelease(void* p)
{
    if (s_released)
        s_released->push_back(p);
    // The block is still freed, so the hook records each release without leaking memory.
    M_Free_Heap(p);
}

TEST(GameMemory, BlocksOfAnySizeAreZeroAndEveryReleaseGoesThroughTheHook)
{
    // Even a size of 0 gives a non-null block; Free_MEM2 returns 1 for every block and for null.
    for (unsigned size : { 0u, 1u, 4096u }) {
        u8* block = static_cast<u8*>(MAlloc_MEM2(size));
        ASSERT_NE(block, nullptr) << size;
        for (unsigned i = 0; i < size; ++i)
            ASSERT_EQ(block[i], 0) << size;
        EXPECT_EQ(Free_MEM2(block), 1);
    }
    EXPECT_EQ(Free_MEM2(nullptr), 1) << "null is allowed";

    std::vector<void*> released;
    // Reserving space first stops push_back inside the hook from reallocating, which would send
    // the old storage's release through the hook while it is recording.
    released.reserve(4);
    void* block = MAlloc_MEM2(64);
    ASSERT_NE(block, nullptr);
    s_released = &released;
    g_fDeallocator = RecordRelease;
    Free_MEM2(block);
    ::operator delete(nullptr);
    g_fDeallocator = M_Free_Heap;
    s_released = nullptr;
    EXPECT_EQ(released, (std::vector<void*>{ block, nullptr })) << "a null delete reaches the hook too";
}

TEST(GameMemory, TheBumpAllocatorHandsOutItsBufferInOrderWhileInstalled)
{
    u8 buffer[64];
    SetAllocator(buffer);
    // Every release in this process goes nowhere while the buffer is installed:
    // the results are only looked at after the heap pair is back.
    const PFMALLOC allocator = g_fAllocator;
    const PFFREE deallocator = g_fDeallocator;
    void* first = g_fAllocator(10);
    void* second = g_fAllocator(3);
    g_fDeallocator(first);
    // The next free byte: 10 + 3 = 13 bytes into the buffer, and the release of first did not move
    // it back.
    u8* next = g_pAllocator;
    // Installing null puts the heap pair back and clears the buffer pointer.
    SetAllocator(nullptr);

    EXPECT_EQ(allocator, M_Alloc_Buffer);
    EXPECT_EQ(deallocator, M_Free_Buffer);
    EXPECT_EQ(first, buffer);
    EXPECT_EQ(second, buffer + 10) << "no alignment";
    EXPECT_EQ(next, buffer + 13);

    EXPECT_EQ(g_fAllocator, M_Alloc_Heap);
    EXPECT_EQ(g_fDeallocator, M_Free_Heap);
    EXPECT_EQ(g_pAllocator, nullptr);
    // Back on the heap, a block comes from the system's allocator and goes back to it.
    u8* heap = static_cast<u8*>(g_fAllocator(64));
    ASSERT_NE(heap, nullptr);
    EXPECT_TRUE(heap < buffer || heap >= buffer + sizeof buffer);
    heap[0] = 1;
    heap[63] = 2;
    g_fDeallocator(heap);
    // With no buffer installed, the buffer allocator returns null and leaves the pointer null.
    EXPECT_EQ(M_Alloc_Buffer(8), nullptr) << "no buffer installed";
    EXPECT_EQ(g_pAllocator, nullptr);
}

TEST(GameMemory, TheTextureRegistryStartsEmptyAndNothingFillsIt)
{
    InitMemory();
    ASSERT_NE(g_textures, nullptr);
    EXPECT_TRUE(g_memoryInitialized);
    EXPECT_TRUE(g_textures->empty());
    // Registering and unregistering a texture leave the registry empty.
    RegisterTexture(7, 64, 64, 4, 16384);
    EXPECT_TRUE(g_textures->empty());
    UnregisterTexture(7);
    InitMemory(); // again: a fresh empty registry in place of the old
    ASSERT_NE(g_textures, nullptr);
    EXPECT_TRUE(g_textures->empty());
}

TEST(GameMemory, TheDebugEntryPointsWriteAndHoldNothing)
{
    LogCapture log;
    const GameHeapStats before = GetGameHeapStats();
    // Each of the three counters should go up by exactly one, while the heap count and the log
    // stay unchanged.
    const int queries = g_nFreeMemQueries, reports = g_nDbgFreeMemCalls, yields = g_nYieldCalls;
    debug_out("%d", 1);
    EXPECT_EQ(GetFreeMem(), 0);
    EXPECT_EQ(DbgFreeMem("free %d", 1), 0);
    TempYieldFunc();
    EXPECT_EQ(g_nFreeMemQueries - queries, 1) << "each call is counted";
    EXPECT_EQ(g_nDbgFreeMemCalls - reports, 1);
    EXPECT_EQ(g_nYieldCalls - yields, 1);
    CheckHeap();
    CheckTestBytes();
    PrintMemoryStats();
    EXPECT_EQ(GetGameHeapStats().inUse, before.inUse);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(GameMemory, TheRuntimeMemoryValueIsReadOrTheFailureLogged)
{
    LogCapture log;
    const long long platformDefault = 256LL << 20;
    Platform::SetAvailableMemory(123456789);
    // A successful read stores the value in available_Mem and logs nothing.
    EXPECT_EQ(GetRuntimeInformation(Osp::Base::String("AvailableMemory")), Osp::Base::E_SUCCESS);
    EXPECT_EQ(available_Mem, 123456789);
    EXPECT_TRUE(log.Lines().empty());

    struct {
        const char* key;
        Osp::Base::result error;
    } failures[] = { { "IsCharging", Osp::Base::E_INVALID_ARG }, { "NoSuchValue", Osp::Base::E_OBJ_NOT_FOUND } };
    for (const auto& f : failures) {
        log.Clear();
        EXPECT_EQ(GetRuntimeInformation(Osp::Base::String(f.key)), f.error) << f.key;
        EXPECT_EQ(available_Mem, 123456789) << f.key << ": the last value is kept";
        ASSERT_EQ(log.Lines().size(), 1u) << f.key;
        EXPECT_NE(log.Lines()[0].find("MyRuntimeInfo: To get a value is failed"), std::string::npos) << f.key;
    }
    // The available memory is set back at the end so later tests see the default again.
    Platform::SetAvailableMemory(platformDefault);
}

} // namespace
