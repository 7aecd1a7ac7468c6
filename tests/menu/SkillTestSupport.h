// The skill and upgrade screens over a running mission: the level of the level
// tests with its hero, the skill screens' art (slot 76 with a frame of skill
// positions, slot 78 whose frames all have sizes of their own), counting fonts
// and the texts the screens format.
#pragma once
#include "MenuTestSupport.h"

#include <memory>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "Level/Level.h"
#include "LevelHero.h"
#include "LevelWorld.h"
#include "menu/skills/GS_Confirm_Skill.h"
#include "menu/skills/GS_Message_Skill.h"
#include "menu/skills/GS_SkillTree.h"
#include "menu/skills/GS_SkillTree_StepC.h"

namespace skilltest {

using namespace menutest;

enum {
    PAGE_W = 480,
    PAGE_H = 320,
    SKILL_DOT = 40,
    SELECTED_SIZE = 41,
    LOCKED_SIZE = 42,
    SKILL_SLOTS = 17,
    LIFE_SLOT_HP = 60,   // difficulty 0
};

// Frame f of slot 78 measures (30 + f) x (20 + f).
inline int ButtonW(int frame) { return 30 + frame; }
inline int ButtonH(int frame) { return 20 + frame; }

// Where the skill of bit b sits on the pages (module b of frame 2 of slot 76).
inline int SkillX(int bit) { return 20 + (bit % 6) * 45; }
inline int SkillY(int bit) { return 60 + (bit / 6) * 50; }

// Slot 76: frames 0, 1 and 3..7 the pages, 2 the skill positions, 8 the selection,
// 9 the lock, 10 the upgrade screen.
inline datakit::SpriteSheet SkillPagesSheet()
{
    datakit::SpriteSheet sheet;
    sheet.exportFormat = datakit::SPRITE_NO_TEXTURE;
    sheet.image.width = 4096;
    sheet.image.height = 512;
    sheet.modules = {{0, 0, PAGE_W, PAGE_H}, {480, 0, SKILL_DOT, SKILL_DOT}, {520, 0, SELECTED_SIZE, SELECTED_SIZE},
                     {561, 0, LOCKED_SIZE, LOCKED_SIZE}, {603, 0, PAGE_W - 1, PAGE_H - 1}};
    auto single = [&](int module) {
        sheet.frames.push_back({(int)sheet.fmodules.size(), 1});
        sheet.fmodules.push_back({module, 0, 0, 0});
    };
    single(0);
    single(0);
    sheet.frames.push_back({(int)sheet.fmodules.size(), SKILL_SLOTS});
    for (int b = 0; b < SKILL_SLOTS; ++b)
        sheet.fmodules.push_back({1, SkillX(b), SkillY(b), 0});
    for (int f = 3; f <= 7; ++f)
        single(0);
    single(2);
    single(3);
    single(4);
    return sheet;
}

inline datakit::SpriteSheet SkillButtonsSheet()
{
    std::vector<std::pair<int, int>> sizes;
    for (int f = 0; f < 40; ++f)
        sizes.push_back({ButtonW(f), ButtonH(f)});
    datakit::SpriteSheet sheet = spritetest::GeometrySheet(sizes);
    sheet.image.width = 4096;
    return sheet;
}

// Slot 26, the HUD's sheet: frame f measures (150 + f) x (40 + f).
inline int HudW(int frame) { return 150 + frame; }
inline int HudH(int frame) { return 40 + frame; }
inline datakit::SpriteSheet HudSheet()
{
    std::vector<std::pair<int, int>> sizes;
    for (int f = 0; f < 83; ++f)
        sizes.push_back({HudW(f), HudH(f)});
    datakit::SpriteSheet sheet = spritetest::GeometrySheet(sizes);
    sheet.image.width = 32768;
    return sheet;
}

class SkillProbeA : public Probe<GS_SkillTree_StepA> {
public:
    using Probe<GS_SkillTree_StepA>::Probe;
    using GS_SkillTree_StepA::m_currentPage;
};

class SkillTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        spritetest::ResetBatcher();
        qvtest::LevelWorldData data;
        data.extraObjects.push_back({datakit::HERO_OBJECT_ID, datakit::WriteHeroModel()});
        world = std::make_unique<qvtest::LevelWorld>(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        game = world->game;
        level = world->level;
        hero = qvtest::AddLevelHero(level);
        ASSERT_NE(hero, nullptr);
        profile = game->m_pPlayerProfile;
        profile->m_nDifficulty = 0;
        game->m_pStringManager->SetLanguage(0);
        std::vector<std::vector<uint8_t>> streams(NUM_SPRITE_SLOTS);
        streams[18] = datakit::BuildSpriteStream(MenuSheet());
        streams[26] = datakit::BuildSpriteStream(HudSheet());
        streams[76] = datakit::BuildSpriteStream(SkillPagesSheet());
        streams[78] = datakit::BuildSpriteStream(SkillButtonsSheet());
        AddMenuFonts(streams);
        LoadSprites(*world, game, streams);
        LoadStrings(*world, game, {{8, "Missing %d orbs"}, {14, "Nothing left"}, {33, "Health"}, {34, "Sword"},
                                   {1050, "Yes"}, {1051, "No"}, {1052, "Ok"}});
    }
    void TearDown() override
    {
        if (game)
            game->ClearStateStack();
        g_lib3DGL->ClearQuads();
        if (game)
            game->FreeSprites();
        world.reset();
    }

    void SetHealthSlots(int slots)
    {
        hero->SetMaxHealthPoints(slots * LIFE_SLOT_HP);
        hero->SetHealthPoints(slots * LIFE_SLOT_HP);
    }

    template <class T> T* Push(T* state)
    {
        game->PushState(state);
        return state;
    }

    // One frame of the top state, as the menu tests run it.
    void Frame(int keys = 0)
    {
        game->_keysPressed = keys;
        gxGameState* s = game->CurrentState();
        ASSERT_NE(s, nullptr);
        s->Update();
        game->_keysPressed = 0;
        if (game->CurrentState() == s)
            s->Render();
    }

    // Taps the middle of a rectangle of the top state, or a point.
    void TapTop(int id)
    {
        RectEntry* r = game->CurrentState()->FindRect(id);
        ASSERT_NE(r, nullptr) << std::hex << id;
        TapAt((r->x1 + r->x2) / 2, (r->y1 + r->y2) / 2);
    }
    void TapAt(int x, int y) { GameStateTestAccess::Tap(game->CurrentState(), x, y); }

    std::unique_ptr<qvtest::LevelWorld> world;
    cGame* game = nullptr;
    Level* level = nullptr;
    CActorHero* hero = nullptr;
    CPlayerProfile* profile = nullptr;
};

} // namespace skilltest
