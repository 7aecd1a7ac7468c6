// The pickpocketing tests' field: a sheet from the data kit in sprite slot 35 (on
// the headless GL context, since the masks come from the texture's alpha) and the
// minigame state built on it.
#pragma once
#include <gtest/gtest.h>
#include <vector>

#include "CPlayerProfile.h"
#include "GameGlFixture.h"
#include "GameSprites.h"
#include "LevelWorld.h"
#include "MinigameTestSupport.h"
#include "MinigameWriter.h"
#include "Minigames/CMinigame_Pickpocketing.h"

namespace minigametest {

using datakit::PickpocketFlags;
using datakit::PickpocketRecord;
using datakit::PickpocketShape;
using datakit::RectShape;

// Modules of the field sheet.
enum { M_BRUSH = 0, M_KEY = 1, M_OBJECT = 2, M_BAG = 3, M_EXIT = 4, M_SMALL = 5, M_DOT = 6 };
// The bag's inside: a 200x150 rectangle at (100, 100).
enum { BAG_X = 100, BAG_Y = 100, BAG_W = 200, BAG_H = 150 };

inline std::vector<PickpocketShape> FieldShapes()
{
    return {RectShape(30, 1), RectShape(20, 20), RectShape(20, 20), RectShape(BAG_W, BAG_H),
            RectShape(30, 30), RectShape(10, 10), RectShape(1, 1)};
}

inline PickpocketRecord Bag() { return {M_BAG, BAG_X, BAG_Y, PickpocketFlags(datakit::PICKPOCKET_BAG, 0, 0)}; }
inline PickpocketRecord Key(int x, int y) { return {M_KEY, x, y, PickpocketFlags(datakit::PICKPOCKET_KEY, 1, 0)}; }
inline PickpocketRecord Exit(int x, int y) { return {M_EXIT, x, y, PickpocketFlags(datakit::PICKPOCKET_EXIT, 0, 0)}; }
inline PickpocketRecord Object(int module, int x, int y, int movement, int axes = 0)
{
    return {module, x, y, PickpocketFlags(datakit::PICKPOCKET_OBJECT, movement, axes)};
}

class PickpocketField : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        world = new qvtest::LevelWorld();
        ASSERT_TRUE(world->ok());
        game = world->game;
        game->ClearStateStack();
        game->m_pPlayerProfile->m_pickpockTutorialPlayed = 1;
        game->m_pPlayerProfile->m_pickpocketConfiguration = 0;
        NoTouch();
    }
    void TearDown() override
    {
        NoTouch();
        game->ClearStateStack();
        delete state;
        delete world;
    }
    // The sheet with `fields` as configurations 0, 1, ... in slot 35.
    void LoadFields(const std::vector<std::vector<PickpocketRecord>>& fields)
    {
        const datakit::SpriteSheet sheet = datakit::PickpocketSheet(FieldShapes(), fields);
        ASSERT_NO_FATAL_FAILURE(LoadSlot(*world, SPRITE_SLOT_PICKPOCKET, sheet, SPRITE_PICKPOCKET_MASK_MODULES));
    }
    // A state (not on the stack) with configuration 0 built.
    CPickpocketMiniGame* Build(const std::vector<PickpocketRecord>& field)
    {
        LoadFields({field});
        state = new CPickpocketMiniGame(0, 0, nullptr, nullptr, CPickpocketMiniGame::START_TIME, 0);
        EXPECT_EQ(state->InitEntitiesFromSprite(0), CPickpocketMiniGame::FIELD_OK);
        return state;
    }
    PICKPOCKENTITY& E(int i) { return state->m_pockEntities[i]; }

    qvtest::LevelWorld* world = nullptr;
    cGame* game = nullptr;
    CPickpocketMiniGame* state = nullptr;
};

} // namespace minigametest
