// The travel across the world map and the damaged-save screen on a real game
// object: the horse icon on its line between two marks of each animation frame
// (a frame without time places it at the first mark instead of dividing by 0),
// the prompt after the last frame or the select key, and the load a tap starts;
// a damaged save cleared and saved afresh.
#include "tests/menu/MenuTestSupport.h"

#include "MenuGameSupport.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WorldMap.h"
#include "GameStates/GS_WriteCardFromMenu.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Storage/StorageMgr.h"
#include "menu/GS_MainMenu.h"

namespace {

using namespace menutest;

enum { SLOT_WORLD_MAP = 43, LEVEL_WITH_MAP = 2, MAP_ANIM = 1 };

// A state that the test taps.
template <class T> class Tapped : public T {
public:
    void Tap(int x, int y)
    {
        this->OnTouchDown(x, y);
        this->OnTouchUp();
    }
};

// Frames 0..4 of 2x2; frames 5..7 carry marks 2 and 3 (modules 2 and 3) at the
// travel's points. Animation 1 runs frames 5, 6 and 7 for 4, 0 and 2 updates.
datakit::SpriteSheet MapSheet()
{
    datakit::SpriteSheet sheet;
    sheet.image.width = sheet.image.height = 16;
    sheet.image.pixels.assign(16 * 16 * 4, 255);
    sheet.modules = { { 0, 0, 2, 2 } };
    for (int f = 0; f < 5; ++f) {
        sheet.frames.push_back({ (int)sheet.fmodules.size(), 1 });
        sheet.fmodules.push_back({ 0, 0, 0, 0 });
    }
    const int marks[3][4] = { { 100, 40, 140, 80 }, { 140, 80, 200, 80 }, { 200, 80, 200, 120 } };
    for (const auto& m : marks) {
        sheet.frames.push_back({ (int)sheet.fmodules.size(), 4 });
        sheet.fmodules.push_back({ 0, 0, 0, 0 });
        sheet.fmodules.push_back({ 0, 0, 0, 0 });
        sheet.fmodules.push_back({ 0, m[0], m[1], 0 });
        sheet.fmodules.push_back({ 0, m[2], m[3], 0 });
    }
    sheet.aframes = { { 0, 1, 0, 0, 0 }, { 5, 4, 0, 0, 0 }, { 6, 0, 0, 0, 0 }, { 7, 2, 0, 0, 0 } };
    sheet.anims = { { 0, 1 }, { 1, 3 } };
    return sheet;
}

class WorldMap : public MenuTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(ingametest::AddLevelAndStorage(game));
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        streams[SLOT_WORLD_MAP] = datakit::BuildSpriteStream(MapSheet());
        dirs.Put("/Res/sprites.bar", datakit::BuildSpritesBar(streams));
        game->nCurrentLevel = LEVEL_WITH_MAP;
        game->PushState(new GS_MainMenu());
    }
};

TEST_F(WorldMap, TheIconTravelsItsLinesAndAFrameWithoutTimeHoldsItAtTheStart)
{
    auto* map = new Tapped<GS_WorldMap>();
    game->PushState(map);
    ASSERT_EQ(map->m_worldMapAnim, MAP_ANIM);
    ASSERT_EQ(map->m_worldMapAnimNoFrames, 2);
    struct Step {
        int frame, x, y;
    } steps[] = {
        { 0, 100, 40 }, { 0, 110, 50 }, { 0, 120, 60 }, { 0, 130, 70 }, { 0, 140, 80 }, // 4 updates along the first line
        { 1, 140, 80 },                                                                  // no time: the first mark
        { 2, 200, 80 }, { 2, 200, 100 }, { 2, 200, 120 },
    };
    for (const Step& s : steps) {
        Frame();
        EXPECT_EQ(map->m_worldMapFrame, s.frame);
        EXPECT_EQ(map->m_iconPosX, s.x) << "frame " << s.frame;
        EXPECT_EQ(map->m_iconPosY, s.y) << "frame " << s.frame;
    }
    EXPECT_EQ(map->m_nState, GS_WorldMap::STATE_TRAVELLING);
    Frames(2); // past the last frame, then the prompt
    EXPECT_EQ(map->m_nState, GS_WorldMap::STATE_PROMPT);
    map->Tap(20, 20);
    EXPECT_NE(dynamic_cast<GS_LoadLevel*>(game->CurrentState()), nullptr);
}

TEST_F(WorldMap, TheSelectKeyShowsThePromptWithin25Updates)
{
    auto* map = new Tapped<GS_WorldMap>();
    game->PushState(map);
    Frame(Key_DS_A);
    int updates = 1;
    while (map->m_nState == GS_WorldMap::STATE_TRAVELLING && updates < 40) {
        Frame();
        ++updates;
    }
    EXPECT_EQ(map->m_nState, GS_WorldMap::STATE_PROMPT);
    EXPECT_LE(updates, 25);
    // A tap on the corner rectangle during the travel shows it at once.
    game->PopState();
    map = new Tapped<GS_WorldMap>();
    game->PushState(map);
    map->Tap(400, 280);
    EXPECT_EQ(map->m_nState, GS_WorldMap::STATE_PROMPT);
}

TEST_F(WorldMap, ADamagedSaveIsClearedAndSavedAfresh)
{
    StoragePack* pack = game->pStoreManager->SetCurrentPack(0);
    for (int i = 0; i < 8; ++i)
        pack->WriteU8(7);
    game->pStoreManager->CommitPackChanges();
    ASSERT_GT(game->pStoreManager->PackSize(0), 0);
    auto* corrupt = new Tapped<GS_BackupMemoryCorrupt>();
    game->PushState(corrupt);
    corrupt->Tap(100, 100);
    EXPECT_EQ(game->pStoreManager->PackSize(0), 0);
    EXPECT_NE(dynamic_cast<GS_WriteCardFromMenu*>(game->CurrentState()), nullptr);
}

} // namespace
