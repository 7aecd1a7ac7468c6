// The objectives' 2D overlays as queued for drawing: the boss icon's blink and
// bob and the up-screen timer's progress frame.
#include <gtest/gtest.h>

#include "FakeLevelHero.h"
#include "Game.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "QueuedQuads.h"

using leveltest::FakeLevelHero;
using leveltest::Quad;
using leveltest::QueuedQuads;
using qvtest::LevelWorld;

namespace {

// Each test builds a fresh LevelWorld with the fake hero attached. It puts a sprite in slot 30
// whose frame widths encode the frame number. TearDown detaches the hero before deleting the
// world.
class ObjectiveOverlays : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = new LevelWorld();
        ASSERT_TRUE(world->ok());
        level = world->level;
        game = world->game;
        level->SetHero(&hero);
        leveltest::PrepareQuadBatch();
        // The sprite table is made only if the game has none; the value-initialised array leaves
        // every other slot null.
        if (!game->pSprites)
            game->pSprites = new Sprite*[NUM_SPRITE_SLOTS]();
        // Interface sprite: frame k is k + 1 wide, so a quad's width names its frame.
        std::vector<std::pair<int, int>> sizes;
        for (int k = 0; k < 60; ++k)
            sizes.push_back({k + 1, 4});
        game->pSprites[30] = leveltest::SizedSprite(*world, sizes);
    }
    void TearDown() override
    {
        level->SetHero(nullptr);
        delete world;
    }
    std::vector<Quad> Draw()
    {
        // Clearing the batch first means the returned quads are only those this DrawObjectives
        // call queued.
        g_lib3DGL->ClearQuads();
        level->DrawObjectives();
        return QueuedQuads();
    }

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    cGame* game = nullptr;
    FakeLevelHero hero;
};

TEST_F(ObjectiveOverlays, UpScreenTimerShowsItsProgress)
{
    struct Case {
        int timer, max;
        int frame; // -1: not drawn
    } const cases[] = {{0, 16, 37}, {8, 16, 45}, {15, 16, 52}, {16, 16, -1}, {3, 0, -1}, {-2, 16, -1}, {50, 200, 41}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        level->m_nUpScreenTimer = c.timer;
        level->m_nUpScreenMaxTime = c.max;
        std::vector<Quad> q = Draw();
        if (c.frame < 0) {
            EXPECT_TRUE(q.empty());
            continue;
        }
        // Exactly one quad, so width and position below belong to the timer frame.
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].width, c.frame + 1);
        EXPECT_EQ(q[0].x, 446);
        EXPECT_EQ(q[0].y, 60);
    }
}

TEST_F(ObjectiveOverlays, BossIconBlinksAndBobs)
{
    level->m_bBossIconOn = 1;
    level->m_nBossIconUsed = 14;
    level->m_nBossIconX = 100;
    level->m_nBossIconY = 50;
    game->_nFrameCounter = 0;
    std::vector<Quad> q = Draw();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].width, 16); // frame 15, two pixels lower
    EXPECT_EQ(q[0].y, 52);
    // At counter 4 the icon shows the plain used frame at its set y.
    game->_nFrameCounter = 4;
    q = Draw();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].width, 15); // frame 14
    EXPECT_EQ(q[0].y, 50);
}

} // namespace
