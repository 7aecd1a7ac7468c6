// The hero's figure as the sample level draws it: seen from behind and above, it
// stands on the ground where its feet are, about 1.8 m tall, in its own colours,
// and covers the screen between its projected head and feet; running, it moves
// its limbs over a stride.
#include <gtest/gtest.h>
#include <GLES/gl.h>

#include <algorithm>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "SampleWorld.h"
#include "SceneObject.h"

using qvtest::GlTestContext;
using qvtest::Rgba;
using qvtest::SampleWorld;

namespace {

// The camera stands behind the hero and a little above his head, looking at his waist.
const int EYE_BEHIND_CM = 600, EYE_HEIGHT_CM = 200, WAIST_CM = 90, HERO_HEIGHT_CM = 180, VIEWED_AT_X_CM = 500;
enum { STICK_X = 120, STICK_Y = 360, W = GlTestContext::WIDTH, H = GlTestContext::HEIGHT, RUN_PUSH = 34 };
// A finger pushing the stick to its run range, and the touch's id.
enum { STICK_TOUCH = 7, TOUCH_DOWN = 0, TOUCH_MOVE = 1 };
// Display pixels the figure's edges may lie off their projections (the ground
// hides the soles; the hair is rounded to the raster).
const int EDGE_SLACK = 8;

class HeroFigure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        world = new SampleWorld(true);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        ASSERT_EQ(world->InitMission(), 0);
        cGame* game = world->game;
        if (!game->m_pInputJoystick)
            game->m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, true);
        hero = world->level->HeroActor();
        ASSERT_NE(hero, nullptr);
        // One play frame: the hero takes his pose and settles on the ground.
        hero->handleKeys(game->_keysCurrent, game->_keysPressed, game->m_pInputJoystick);
        hero->Update();
        lib = world->level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete world; }

    // The level's blocks seen from behind the hero (the -x side) or from the -y
    // side, with or without him; the whole view read back.
    std::vector<Rgba> View(bool withHero, bool fromSide = false)
    {
        const Vector3d& p = hero->position;
        lib->SetRenderTarget(nullptr, 0, 0, 480, 320);
        lib->getCamera()->setPos(p.x - (fromSide ? 0 : EYE_BEHIND_CM), p.y - (fromSide ? EYE_BEHIND_CM : 0),
                                 p.z + EYE_HEIGHT_CM, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->lookAt(p.x, p.y, p.z + WAIST_CM, IPARAM::IMMEDIATE, 0);
        lib->getCamera()->updateMatrix();
        lib->BeginRendering(480, 320, false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        Level* level = world->level;
        for (int i = 0; i < level->nInstances; ++i)
            level->pInstances[i]->Render(lib, SceneObject::RF_CULL);
        if (withHero)
            hero->Render(lib);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        return qvtest::ReadRegion(0, 0, W, H);
    }

    // The hero's own frame as the level runs it.
    void PlayFrame()
    {
        cGame* game = world->game;
        hero->handleKeys(game->_keysCurrent, game->_keysPressed, game->m_pInputJoystick);
        hero->Update();
    }

    // Display row of a point `up` cm above the hero's feet.
    int RowAbove(int up) const
    {
        int sx = 0, sy = 0;
        lib->GetScreenPosition(hero->position.x, hero->position.y, hero->position.z + up, &sx, &sy);
        return qvtest::DisplayY(sy);
    }
    // Display column of the hero's middle.
    int Column() const
    {
        int sx = 0, sy = 0;
        lib->GetScreenPosition(hero->position.x, hero->position.y, hero->position.z, &sx, &sy);
        return qvtest::DisplayX(sx);
    }

    SampleWorld* world = nullptr;
    CActorHero* hero = nullptr;
    CLib3D* lib = nullptr;
};

bool Differs(const Rgba& a, const Rgba& b)
{
    return a.r != b.r || a.g != b.g || a.b != b.b;
}

TEST_F(HeroFigure, StandsOnTheGroundAtHisSizeInHisColours)
{
    // A few steps on from the start, so that the wall behind it does not hide
    // him from a view 6 m behind; still short of the first orb.
    hero->position = Vector3d(VIEWED_AT_X_CM, hero->position.y, hero->position.z);
    hero->m_vPos.x = qvtest::ToFixed(VIEWED_AT_X_CM);
    PlayFrame();
    const std::vector<Rgba> bare = View(false);
    const std::vector<Rgba> seen = View(true);
    const int column = Column(), feet = RowAbove(0), head = RowAbove(HERO_HEIGHT_CM);
    // The hero stands ahead of the camera, in the middle of the view, and
    // 1.8 m is a good part of the view's height from there.
    ASSERT_GT(column, W / 3);
    ASSERT_LT(column, 2 * W / 3);
    ASSERT_GT(head, EDGE_SLACK);
    ASSERT_LT(feet, H - EDGE_SLACK);
    ASSERT_GT(feet - head, H / 3);

    // The changed pixels of a column through one leg run from his head down to his feet.
    const int leg = column + (feet - head) / 24;
    int top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
        if (Differs(bare[(size_t)y * W + leg], seen[(size_t)y * W + leg])) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    EXPECT_NEAR(top, head, EDGE_SLACK);
    EXPECT_NEAR(bottom, feet, EDGE_SLACK);

    // He covers nearly all of the rows between: no gaps through the figure.
    int covered = 0;
    for (int y = head + EDGE_SLACK; y < feet - EDGE_SLACK; ++y)
        covered += Differs(bare[(size_t)y * W + leg], seen[(size_t)y * W + leg]);
    EXPECT_GE(covered, (feet - head - 2 * EDGE_SLACK) * 9 / 10);

    // Seen from behind: dark hair on top, the red tunic on the back, brown
    // trousers below.
    const int span = feet - head;
    const Rgba hair = seen[(size_t)(head + span / 20) * W + leg];
    const Rgba back = seen[(size_t)(head + span * 3 / 10) * W + leg];
    const Rgba legs = seen[(size_t)(head + span * 7 / 10) * W + leg];
    EXPECT_GT(back.r, back.g + 40);
    EXPECT_GT(back.r, back.b + 40);
    EXPECT_LT(hair.r + hair.g + hair.b, back.r + back.g + back.b);
    EXPECT_GT(legs.r, legs.g);
    EXPECT_GT(legs.g, legs.b);
    EXPECT_GT(legs.g, back.g + 20);
    // The figure is as wide as a body: about a third of its height at the shoulders.
    int width = 0;
    const size_t shoulders = (size_t)(head + span / 5) * W;
    for (int x = 0; x < W; ++x)
        width += Differs(bare[shoulders + x], seen[shoulders + x]);
    EXPECT_GT(width, span / 5);
    EXPECT_LT(width, span / 2);
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

// The pixels the hero covers in a view, against the bare level.
std::vector<bool> Figure(const std::vector<Rgba>& bare, const std::vector<Rgba>& seen)
{
    std::vector<bool> covered(bare.size());
    for (size_t i = 0; i < bare.size(); ++i)
        covered[i] = Differs(bare[i], seen[i]);
    return covered;
}

TEST_F(HeroFigure, RunningHeMovesHisLimbsOverAStride)
{
    // The stick pushed to its run range, toward the screen's right: he runs
    // along x, looked at from his side.
    cGame* game = world->game;
    game->m_pInputJoystick->handleJoystickInput(game, STICK_X, STICK_Y, TOUCH_DOWN, STICK_TOUCH);
    game->m_pInputJoystick->handleJoystickInput(game, STICK_X + RUN_PUSH, STICK_Y, TOUCH_MOVE, STICK_TOUCH);
    for (int f = 0; f < 30 && hero->GetCurrentAnim() != ZabrinAnim::RUN; ++f)
        PlayFrame();
    ASSERT_EQ(hero->GetCurrentAnim(), ZabrinAnim::RUN);
    PlayFrame();

    // A stride is the run clip's 16 frames, about 21 play frames: four looks a
    // quarter stride apart, with the frame within the stride read from the player.
    std::vector<std::vector<bool>> looks;
    std::vector<int> phases;
    for (int look = 0; look < 4; ++look) {
        if (look > 0)
            for (int f = 0; f < 5; ++f)
                PlayFrame();
        ASSERT_EQ(hero->GetCurrentAnim(), ZabrinAnim::RUN);
        phases.push_back(hero->m_pAnimation->GetCurrentFrame() >> CAniMgr::FRAME_SHIFT);
        const std::vector<Rgba> bare = View(false, true);
        looks.push_back(Figure(bare, View(true, true)));
    }
    int area = 0;
    for (bool c : looks[0])
        area += c;
    ASSERT_GT(area, W * H / 100) << "the hero is in view";
    // His legs (the lower half of the figure's rows) and his arms lie elsewhere
    // at each quarter of the stride: a good part of the figure's pixels change.
    for (size_t k = 1; k < looks.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "clip frames " << phases[k - 1] << " and " << phases[k]);
        EXPECT_NE(phases[k], phases[k - 1]);
        int changed = 0;
        for (size_t i = 0; i < looks[k].size(); ++i)
            changed += looks[k][i] != looks[k - 1][i];
        EXPECT_GT(changed, area / 8);
    }
    EXPECT_TRUE(world->Errors().empty()) << world->Errors().front();
}

} // namespace
