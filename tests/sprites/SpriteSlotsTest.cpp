// The game's sprite slots from "/Res/sprites.bar", its fonts per language and the
// character map of "/Res/data.bar".
#include <gtest/gtest.h>

#include "BarWriter.h"
#include "Game.h"
#include "GameSprites.h"
#include "SpriteTestSupport.h"
#include "common/StringManager.h"

using namespace spritetest;

namespace {

// Each test gets a new cGame that the global g_pGame points at before InitAppData runs, on top of
// a freshly emptied 2D batcher. TearDown frees the sprites and character maps before deleting the
// game, then clears the global so no later test sees a deleted game.
class SpriteSlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBatcher();
        game = new cGame();
        g_pGame = game;
        ASSERT_TRUE(game->InitAppData());
    }
    void TearDown() override
    {
        game->FreeSprites();
        game->FreeCharMaps();
        delete game;
        g_pGame = nullptr;
    }
    // Slot i holds a sheet whose module 0 is i + 1 pixels wide.
    static std::vector<std::vector<uint8_t>> Streams(int n)
    {
        std::vector<std::vector<uint8_t>> streams;
        for (int i = 0; i < n; ++i)
            streams.push_back(datakit::BuildSpriteStream(GeometrySheet({{i + 1, 8}})));
        return streams;
    }
    void PutArchive(const std::vector<std::vector<uint8_t>>& streams)
    {
        // Each call writes the whole file again, so a loop that calls it replaces the archive the
        // previous pass wrote.
        dirs.Put("/Res/sprites.bar", datakit::BuildBar(streams));
    }
    int Loaded()
    {
        int n = 0;
        // The null check on pSprites makes this return 0 before any refresh has allocated the slot
        // array; otherwise it counts the non-null slots.
        for (int i = 0; game->pSprites && i < NUM_SPRITE_SLOTS; ++i)
            n += game->pSprites[i] != nullptr;
        return n;
    }
    GameDirs dirs;
    cGame* game = nullptr;
};

} // namespace

// Only slots marked in nSpriteNeeded load. Clearing a mark frees that slot on the next refresh,
// while a newly marked slot loads.
TEST_F(SpriteSlots, LoadsWhatIsNeededAndFreesTheRest)
{
    PutArchive(Streams(NUM_SPRITE_SLOTS));
    game->nSpriteNeeded[3] = game->nSpriteNeeded[121] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    EXPECT_EQ(Loaded(), 2);
    EXPECT_EQ(game->pSprites[121]->getModuleW(0), 122);
    game->nSpriteNeeded[3] = 0;
    game->nSpriteNeeded[50] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    EXPECT_EQ(game->pSprites[3], nullptr);
    EXPECT_EQ(game->pSprites[50]->getModuleW(0), 51);
}

// When every needed slot is already loaded, a refresh succeeds even with the archive deleted.
// Marking one more slot makes the refresh need the file, so it returns -1.
TEST_F(SpriteSlots, NothingMissingDoesNotOpenTheArchive)
{
    PutArchive(Streams(NUM_SPRITE_SLOTS));
    game->nSpriteNeeded[7] = 1;
    ASSERT_EQ(game->refreshSprites(), 0);
    std::remove(dirs.Host("/Res/sprites.bar").c_str());
    EXPECT_EQ(game->refreshSprites(), 0);
    game->nSpriteNeeded[8] = 1;
    EXPECT_EQ(game->refreshSprites(), -1);
}

// An archive with one entry too few or one too many is rejected with -1 and loads nothing, and so
// is a missing archive.
TEST_F(SpriteSlots, ArchivesOfAnotherSizeAreRefused)
{
    for (int n : {NUM_SPRITE_SLOTS - 1, NUM_SPRITE_SLOTS + 1}) {
        PutArchive(Streams(n));
        game->nSpriteNeeded[1] = 1;
        EXPECT_EQ(game->refreshSprites(), -1) << n;
        EXPECT_EQ(Loaded(), 0) << n;
    }
    std::remove(dirs.Host("/Res/sprites.bar").c_str());
    EXPECT_EQ(game->refreshSprites(), -1);
}

// Entry 20 loses its last 3 bytes, and entry 30 becomes 12 bytes of 0x7F. Slot 10 loads before the
// bad slot fails, so it stays set while the refresh returns -100.
TEST_F(SpriteSlots, ABrokenEntryStopsTheRefreshAndKeepsEarlierSlots)
{
    auto streams = Streams(NUM_SPRITE_SLOTS);
    streams[20].resize(streams[20].size() - 3);   // reads on into the next entry
    streams[30] = std::vector<uint8_t>(12, 0x7F); // counts far beyond the file
    for (int bad : {20, 30}) {
        PutArchive(streams);
        game->FreeSprites();
        // This clears both bad marks, so each pass needs only slot 10 and the current bad entry.
        game->nSpriteNeeded[20] = game->nSpriteNeeded[30] = 0;
        game->nSpriteNeeded[10] = game->nSpriteNeeded[bad] = 1;
        EXPECT_EQ(game->refreshSprites(), -100) << bad;
        EXPECT_NE(game->pSprites[10], nullptr);
        EXPECT_EQ(game->pSprites[bad], nullptr);
    }
    // Entry 20 ends early: it was never needed here, so the slots after it still load.
    game->FreeSprites();
    game->nSpriteNeeded[20] = game->nSpriteNeeded[30] = 0;
    game->nSpriteNeeded[25] = 1;
    EXPECT_EQ(game->refreshSprites(), 0);
    EXPECT_EQ(game->pSprites[25]->getModuleW(0), 26);
}

// For language 0 the listed slots load and slot 10 does not. getFont returns nullptr for an index
// outside 0..NUM_SPRITE_SLOTS-1.
TEST_F(SpriteSlots, FontsFollowTheLanguage)
{
    PutArchive(Streams(NUM_SPRITE_SLOTS));
    game->m_pStringManager->SetLanguage(0);
    ASSERT_EQ(game->loadSprites(), 0);
    for (int slot : {2, 3, 4, 5, 6, 7, 8, 9, 32, 15, 27, 78})
        EXPECT_NE(game->pSprites[slot], nullptr) << slot;
    EXPECT_EQ(game->pSprites[10], nullptr);
    EXPECT_EQ(game->getFont(3), game->pSprites[3]);
    EXPECT_EQ(game->getFont(4)->GetModuleSpacing(), -2);
    EXPECT_EQ(game->getFont(4)->GetLineSpacing(), 2);
    // 'A' (65) maps to module 33, so the index counts from the space character.
    EXPECT_EQ(game->getFont(4)->GetModuleIndexFromMap('A'), 'A' - 32);
    EXPECT_EQ(game->getFont(NUM_SPRITE_SLOTS), nullptr);
    EXPECT_EQ(game->getFont(-1), nullptr);

    game->m_pStringManager->SetLanguage(LANGUAGE_JAPANESE);
    game->MarkAllFonts();
    ASSERT_EQ(game->refreshSprites(), 0);
    game->ApplyCharMapsAndParams();
    EXPECT_EQ(game->pSprites[2], nullptr);
    Sprite* large = game->getFont(9);
    EXPECT_EQ(large, game->pSprites[FONT_SLOT_JAP_LARGE]);
    EXPECT_EQ(large->GetBlendColor(), 0xFFFFD693u);
    // getFont(9) and getFont(3) return the same sprite in Japanese. Each call sets that sprite's
    // blend colour, so the colour read afterwards depends on the last call.
    EXPECT_EQ(game->getFont(3), large);
    EXPECT_EQ(large->GetBlendColor(), 0xFFFFFFFFu);
    EXPECT_EQ(game->getFont(2), game->pSprites[FONT_SLOT_JAP_SMALL]);
}

// Entry 0 of data.bar is a character map of 5 codes and entry 1 is a single byte. A code's module
// index is its position in the list: 0x3044 is at position 2 and 0x3046 at position 3. The two
// bounding codes and the absent 0x3043 give CHARMAP_MISSING.
TEST_F(SpriteSlots, JapaneseCharacterMapComesFromTheDataArchive)
{
    // Sorted codes with a bounding entry at each end.
    std::vector<uint16_t> codes = {0, 0x3042, 0x3044, 0x3046, 0xFFFF};
    dirs.Put("/Res/data.bar", datakit::BuildBar({datakit::BuildCharMapEntry(codes), {1}}));
    EXPECT_EQ(game->LoadCharMap(1, 0), -1); // a one-byte entry
    EXPECT_EQ(game->LoadCharMap(2, 0), -1); // no such entry
    EXPECT_EQ(game->LoadCharMap(0, 2), -1); // no such map
    ASSERT_EQ(game->LoadCharMap(0, 0), 0);
    EXPECT_EQ(game->m_totalMapItems[0], 5);

    PutArchive(Streams(NUM_SPRITE_SLOTS));
    game->m_pStringManager->SetLanguage(LANGUAGE_JAPANESE);
    ASSERT_EQ(game->loadSprites(), 0);
    Sprite* font = game->pSprites[FONT_SLOT_JAP_SMALL];
    EXPECT_EQ(font->GetModuleIndexFromMap(0x3044), 2);
    EXPECT_EQ(font->GetModuleIndexFromMap(0x3046), 3);
    EXPECT_EQ(font->GetModuleIndexFromMap(0), CHARMAP_MISSING);
    EXPECT_EQ(font->GetModuleIndexFromMap(0xFFFF), CHARMAP_MISSING);
    EXPECT_EQ(font->GetModuleIndexFromMap(0x3043), CHARMAP_MISSING);
    EXPECT_EQ(font->GetLineSpacing(), 1);

    std::remove(dirs.Host("/Res/data.bar").c_str());
    // The map loaded earlier is still held, so this returns 0 without the file. Once the maps are
    // freed, reloading needs the file again.
    EXPECT_EQ(game->LoadCharMap(0, 0), 0); // already loaded
    game->FreeCharMaps();
    EXPECT_EQ(game->LoadCharMap(0, 0), -1);
}

// Level 13 mission 0 gives 40, and a level far past it (99) gives 41.
TEST_F(SpriteSlots, MissionStringPacksCountTheMissionsOfEarlierLevels)
{
    EXPECT_EQ(cGame::GetMissionStringPackIndex(0, 0), 0);
    EXPECT_EQ(cGame::GetMissionStringPackIndex(2, 1), 5);
    EXPECT_EQ(cGame::GetMissionStringPackIndex(13, 0), 40);
    EXPECT_EQ(cGame::GetMissionStringPackIndex(99, 0), 41);
}
