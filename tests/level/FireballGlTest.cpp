// A scripted fireball as the player meets it: the hero walks into a trigger whose
// script drops a fireball on a waypoint, the level's frames let it fall, and the
// level's props drawing shows its shadow, the ball, then the explosion, read
// back from the headless surface.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include "Actors/Entities/CFireball.h"
#include "CarriedObject.h"
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Level/Level.h"
#include "LevelGlFixture.h"
#include "HeroModelWriter.h"
#include "LevelWorld.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "MissionScriptBuilder.h"
#include "osp/Base.h"

namespace {

using namespace datakit;

// The floor is 20 m square from the origin: the hero starts well inside it.
enum { ACT_FIREBALL = 319, HERO_X = 1000, HERO_Y = 300, TARGET_Y = 900, FALL_TIME = 32, DAMAGE = 10, RADIUS = 100, MIDDLE_ROW = 240, FRAME_MS = 47 };

// What one drawing shows: the lit pixels' count and the highest lit row
// (display pixels, 0 at the top; 480 when nothing is lit).
struct Shown {
    int count = 0;
    int top = 480;
};

class FireballGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        qvtest::LevelWorldData data;
        data.textures = true;
        data.extraObjects = {{CFireball::OBJ_BALL, qvtest::LevelWorld::QuadObjectEntry(1)},
                             {CFireball::OBJ_EXPLOSION, qvtest::LevelWorld::QuadObjectEntry(3)}};
        qvtest::AddHeroAndWhatHeCarries(data.extraObjects);
        // Waypoint 0: the hero's start; 1: its trigger; 2: where the ball falls.
        MissionResource& r = data.missions[0].resource;
        ResWaypoint start, target;
        start.type = WPT_HERO_START;
        start.x = target.x = HERO_X;
        start.y = HERO_Y;
        target.y = TARGET_Y;
        r.waypoints = {start, TriggerWaypoint(HERO_X, HERO_Y, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, 0), target};
        for (size_t i = 0; i < r.waypoints.size(); i++)
            r.waypoints[i].id = (int16_t)i;
        ResScript s = MissionScript()
                          .DisableWaypoint(1)
                          .Op(ACT_FIREBALL, {2, FALL_TIME, DAMAGE, RADIUS})
                          .Build();
        r.scripts = {s};
        world = new qvtest::LevelWorld(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        level = world->level;
        for (int step : {0, 1, 2, 3, 4}) // the mission start
            ASSERT_EQ(level->InitMission(step), 0) << "step " << step;
        lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
    }
    void TearDown() override { delete world; }

    // One level frame after the frame limiter's wait (the virtual clock moves
    // only then).
    void Step()
    {
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
        level->update();
    }
    CFireball* Ball()
    {
        for (CFireball* f : level->m_fireballs)
            if (f && f->m_isUsed)
                return f;
        return nullptr;
    }
    // The level's props drawn by a camera 21 m south of the target, level with
    // a point 5 m above it.
    Shown Draw()
    {
        qvtest::BeginLevelFrame(lib, HERO_X, TARGET_Y - 2100, 500, HERO_X, TARGET_Y, 500);
        CActor* fairies[4];
        level->RenderProps(fairies, 4);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        const std::vector<qvtest::Rgba> px = qvtest::ReadRegion(0, 0, 800, 480);
        Shown s;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 800; ++x) {
                const qvtest::Rgba& p = px[y * 800 + x];
                if (p.r || p.g || p.b) {
                    ++s.count;
                    s.top = y < s.top ? y : s.top;
                }
            }
        return s;
    }

    qvtest::LevelWorld* world = nullptr;
    Level* level = nullptr;
    CLib3D* lib = nullptr;
};

TEST_F(FireballGl, FallsOntoItsWaypointUnderItsShadowThenExplodes)
{
    EXPECT_EQ(Draw().count, 0) << "nothing before the trigger";
    level->m_nLevelFrameCnt = 1;
    Step();
    CFireball* ball = Ball();
    ASSERT_NE(ball, nullptr) << "the trigger's script drops a fireball";
    EXPECT_EQ(ball->position.x, HERO_X);
    EXPECT_EQ(ball->position.y, TARGET_Y);
    const int frames = ball->m_initialTimer;
    ASSERT_EQ(frames, FALL_TIME * 20 / 16);

    // The first 30 % of its timer only the shadow marks the point, on the
    // ground below the eye's height (the screen's middle row); then the ball
    // comes down from above that row, lower on each frame.
    const Shown shadowOnly = Draw();
    EXPECT_GT(shadowOnly.count, 0);
    EXPECT_GT(shadowOnly.top, MIDDLE_ROW);
    int lastTop = -1, fallingFrames = 0;
    bool sawTheBallAboveTheEye = false, fellEveryFrame = true;
    while (ball->m_isUsed && ball->m_timer > 1) {
        Step();
        const Shown s = Draw();
        if (ball->m_timer >= frames * CFireball::VISIBLE_PERCENT / 100) {
            EXPECT_GT(s.top, MIDDLE_ROW) << "timer " << ball->m_timer;
            continue;
        }
        fallingFrames++;
        if (!sawTheBallAboveTheEye && s.top >= MIDDLE_ROW)
            continue; // still above the screen
        sawTheBallAboveTheEye = true;
        if (s.top < lastTop)
            fellEveryFrame = false;
        lastTop = s.top;
    }
    EXPECT_GT(fallingFrames, 5);
    EXPECT_TRUE(sawTheBallAboveTheEye);
    EXPECT_TRUE(fellEveryFrame);

    // The explosion, twice the ball's size, stands on the point; then the
    // fireball is free again and nothing is drawn.
    Step();
    ASSERT_EQ(ball->m_timer, 0);
    const Shown explosion = Draw();
    EXPECT_GT(explosion.count, shadowOnly.count) << "the explosion is drawn at twice the size";
    for (int f = 0; f < 10 && ball->m_isUsed; f++)
        Step();
    EXPECT_FALSE(ball->m_isUsed) << "the explosion's three frames are over";
    EXPECT_EQ(Draw().count, 0);
}

} // namespace
