// The count of the heap held by the game's own code: blocks allocated and freed
// by code of the executable or of the game's libraries move it and its
// high-water mark, by their usable size.
#include <gtest/gtest.h>

#include "Game_Mem.h"
#include "Storage/StorageMgr.h"

TEST(GameHeap, CountsTheGameCodesBlocksAndKeepsThePeak)
{
    ResetGameHeapPeak();
    const GameHeapStats before = GetGameHeapStats();
    EXPECT_EQ(before.peak, before.inUse);

    char* block = new char[100000];
    ASSERT_NE(block, nullptr);
    const GameHeapStats held = GetGameHeapStats();
    EXPECT_GE(held.inUse - before.inUse, 100000);
    EXPECT_GE(held.peak, held.inUse);

    delete[] block;
    const GameHeapStats after = GetGameHeapStats();
    EXPECT_EQ(after.inUse, before.inUse);
    EXPECT_EQ(after.peak, held.peak);

    ResetGameHeapPeak();
    EXPECT_EQ(GetGameHeapStats().peak, after.inUse);
}

TEST(GameHeap, CountsTheBlocksOfTheGamesLibraries)
{
    const GameHeapStats before = GetGameHeapStats();
    {
        // The storage manager allocates its save block inside the storage library.
        StorageMgr storage;
        ASSERT_EQ(storage.Init(), 0);
        EXPECT_GE(GetGameHeapStats().inUse - before.inUse, (long long)StorageMgr::BLOCK_SIZE);
    }
    EXPECT_EQ(GetGameHeapStats().inUse, before.inUse);
}
