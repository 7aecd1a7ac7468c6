// The sample data set's pickpocketing field as the rooftops' merchant shows it,
// drawn on the headless surface and read back: under the black cover the finger
// uncovers the purse and the key with the brush texture the game loads, and the
// key found there is dragged to the purse's mouth.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include "Game.h"
#include "GameGlFixture.h"
#include "GameSprites.h"
#include "GlTestContext.h"
#include "Lib3D/Texture.h"
#include "Lib3D/UpdatableTexture.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Minigames/CMinigame_Pickpocketing.h"
#include "SampleWorld.h"

using qvtest::DisplayX;
using qvtest::DisplayY;
using qvtest::ReadPixel;
using qvtest::Rgba;
using qvtest::SampleWorld;
using PM = CPickpocketMiniGame;

namespace {

enum { ROOFTOPS = 2, TARGET = 512 };

bool Black(const Rgba& p) { return p.r < 16 && p.g < 16 && p.b < 16; }
// The purse's leather: brown, red above green above blue.
bool Leather(const Rgba& p) { return p.r > 80 && p.r > p.g + 20 && p.g > p.b + 15; }
// The key: gold, red and green high, blue low.
bool Gold(const Rgba& p) { return p.r > 180 && p.g > 140 && p.b < 110; }

class SamplePickpocket : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(ROOFTOPS), 0);
        game = world->game;
        ASSERT_EQ(game->loadSprites(), 0);
        game->nSpriteNeeded[SPRITE_SLOT_PICKPOCKET] = 1;
        ASSERT_EQ(game->refreshSprites(), 0);
        // The level load's render target, which holds the cover.
        target = new CUpdatableTexture(TARGET, TARGET);
        ASSERT_TRUE(target->IsComplete());
        game->m_renderToTex = target;
        state = new PM(0, 0, nullptr, nullptr, PM::START_TIME, 0);
        ASSERT_EQ(state->init(), PM::FIELD_OK);
        state->m_drawState = PM::ST_PLAY;
    }
    void TearDown() override
    {
        delete state;
        if (game)
            game->m_renderToTex = nullptr;
        delete target;
        delete world;
    }
    void Draw()
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        state->Render();
        g_lib3DGL->Flush2D();
    }
    Rgba At(int x, int y) { return ReadPixel(DisplayX(x), DisplayY(y)); }
    PICKPOCKENTITY& Key() { return state->m_pockEntities[state->m_keyEntityIdx]; }

    SampleWorld* world = nullptr;
    cGame* game = nullptr;
    CUpdatableTexture* target = nullptr;
    PM* state = nullptr;
};

TEST_F(SamplePickpocket, TheFingerUncoversThePurseAndTheKeyUnderTheCoverAndNothingElse)
{
    ASSERT_NE(state->m_largeMask, nullptr) << "the brush texture is in the textures library";
    ASSERT_NE(*state->m_largeMask, nullptr);
    EXPECT_NE((*state->m_largeMask)->m_glTextureName, 0u);
    const PICKPOCKENTITY& bag = state->m_pockEntities[state->m_bagEntityIdx];
    const int kx = Key().m_currentX + Key().m_width / 2, ky = Key().m_currentY + Key().m_height / 2;
    const int farX = bag.m_currentX + bag.m_width - 30, farY = bag.m_currentY + bag.m_height - 20;

    Draw();
    EXPECT_TRUE(Black(At(kx, ky))) << "covered";
    EXPECT_TRUE(Black(At(farX, farY)));

    // A touch on the key: the brush clears the cover around it.
    state->UpdateTouchDown(kx, ky, 0);
    Draw();
    EXPECT_TRUE(Gold(At(kx, ky))) << "the key shows";
    EXPECT_TRUE(Leather(At(kx, ky + 14))) << "the purse around it";
    EXPECT_TRUE(Black(At(kx + 40, ky))) << "outside the brush";
    EXPECT_TRUE(Black(At(farX, farY)));
    EXPECT_TRUE(Key().m_revealed);
    EXPECT_EQ(state->m_fingerAssignments[0], state->m_keyEntityIdx) << "the found key is held";
}

TEST_F(SamplePickpocket, TheKeyDraggedBelowTheCoinToThePursesMouthWins)
{
    const PICKPOCKENTITY& exit = state->m_pockEntities[state->m_exitEntityIdx];
    int x = Key().m_currentX + Key().m_width / 2, y = Key().m_currentY + Key().m_height / 2;
    state->UpdateTouchDown(x, y, 0);
    ASSERT_EQ(state->m_fingerAssignments[0], state->m_keyEntityIdx);
    const int goalX = exit.m_currentX + exit.m_width / 2, goalY = exit.m_currentY + exit.m_height / 2;
    // Along the key's row to below the mouth, then up into it, in finger steps.
    for (int step = 0; step < 40 && !state->m_bVictory; ++step) {
        const int nx = x < goalX ? std::min(x + 20, goalX) : x;
        const int ny = x < goalX ? y : std::max(y - 20, goalY);
        state->ClearAllCollisions();
        state->UpdateTouchDrag(x, y, nx, ny, 0);
        EXPECT_FALSE(state->m_hasAnyCollision) << "nothing is bumped into on the way, step " << step;
        x = nx;
        y = ny;
    }
    EXPECT_TRUE(state->m_bVictory);
    EXPECT_EQ(state->m_nTimerValue, PM::START_TIME) << "no time lost";
}

} // namespace
