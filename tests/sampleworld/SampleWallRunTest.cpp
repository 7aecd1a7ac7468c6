// The training yard's wall run through the running level: the wall on the
// course's left edge offers its face toward the course as the side a hero runs
// up, its other sides stay climbable; a hero who runs at that face, or jumps at
// it and keeps pushing, runs up the wall.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"
#include "SampleMissionKit.h"
#include "MissionRun.h"
#include "SampleWorld.h"
#include "osp/Base.h"

namespace sample_wall_run_test {

using qvtest::MissionRun;
using qvtest::ToFixed;
using qvtest::ToCm;

namespace {

enum {
    WALL_X0_CM = 3000,
    WALL_X1_CM = 4000,
    WALL_HEIGHT_CM = 400,
    RUN_START_Y_CM = 500, // 3 m short of the wall's face
    SIDE_WALL_RUN = 3,
    TOWARD_WALL = 2048,   // +y, the course's left
    FRAME_MS = 47,
    MAX_FRAMES = 80,
};

// The collision box of the wall-run wall, found by its bounds.
const RigidAABOX* WallRunBox(const RigidWorld* world)
{
    for (int i = 0; i < world->m_nAABoxes; ++i) {
        const RigidAABOX& b = world->m_pArrayAABOX[i];
        if (ToCm(b.bb.minX) == WALL_X0_CM && ToCm(b.bb.maxX) == WALL_X1_CM && ToCm(b.bb.minY) == mkdata::COURSE_WIDTH &&
            ToCm(b.bb.maxZ) == WALL_HEIGHT_CM)
            return &b;
    }
    return nullptr;
}

class SampleWallRun : public MissionRun, public ::testing::Test {
protected:
    void SetUp() override { Start(0); }

    // One frame of the hero's own input and update, `keys` held and `pressed` newly.
    void Frame(int keys, int pressed)
    {
        game->_keysCurrent = keys;
        game->_keysPressed = pressed;
        hero->handleKeys(game->_keysCurrent, game->_keysPressed, game->m_pInputJoystick);
        hero->Update();
        Osp::Base::Runtime::Thread::Sleep(FRAME_MS);
    }
};

TEST_F(SampleWallRun, TheWallsFaceTowardTheCourseIsItsOnlyRunSide)
{
    const RigidAABOX* wall = WallRunBox(level->pRigidWorld);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->mat_id_face[4], SIDE_WALL_RUN) << "the side facing the course (min Y)";
    for (int side : {2, 3, 5})
        EXPECT_EQ(wall->mat_id_face[side], RIGID_SIDE_CLIMBABLE_WALL) << "side " << side;
}

// Running at the face, or jumping at it and pressing toward it again while he
// slides on it: either way the hero runs up this wall, stuck to its face.
TEST_F(SampleWallRun, AHeroRunningOrJumpingAtTheWallRunsUpIt)
{
    const struct {
        const char* name;
        int jumpAtCm; // the jump is taken once this near the face; 0 no jump
    } cases[] = {{"running", 0}, {"jumping", 180}};
    const RigidAABOX* wall = WallRunBox(level->pRigidWorld);
    ASSERT_NE(wall, nullptr);
    const int toward = qvtest::KeyToward(hero, TOWARD_WALL);
    ASSERT_NE(toward, 0) << "camera offset " << hero->dir_offset;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hero->m_vPos = G3DXVECTOR3(ToFixed((WALL_X0_CM + WALL_X1_CM) / 2), ToFixed(RUN_START_Y_CM), 0);
        hero->m_dir = hero->m_desired_dir = TOWARD_WALL;
        hero->m_vSpd = G3DXVECTOR3();
        hero->SetState(ZabrinState::IDLE);
        bool slid = false;
        for (int frame = 0; frame < MAX_FRAMES && hero->m_state != ZabrinState::WALL_RUN; ++frame) {
            const bool jump = c.jumpAtCm && ToCm(hero->m_vPos.y) >= mkdata::COURSE_WIDTH - c.jumpAtCm;
            const bool sliding = hero->m_state == ZabrinState::WALL_SLIDE;
            slid = slid || sliding;
            Frame(toward | (jump && !sliding ? (int)Key_DS_B : 0), sliding ? toward : 0);
        }
        ASSERT_EQ(hero->m_state, ZabrinState::WALL_RUN)
            << "state " << (int)hero->m_state << " at y " << ToCm(hero->m_vPos.y) << " z " << ToCm(hero->m_vPos.z);
        EXPECT_EQ(slid, c.jumpAtCm != 0) << "a jump meets the face in the air";
        EXPECT_EQ(hero->m_pRigidPlatform, wall);
        EXPECT_EQ(hero->m_dir, TOWARD_WALL);
        EXPECT_NEAR(ToCm(hero->m_vPos.y), mkdata::COURSE_WIDTH - 35, 10) << "at the face";
        // Holding on, he runs up the face.
        const int z0 = hero->m_vPos.z;
        int top = z0;
        for (int frame = 0; frame < MAX_FRAMES && hero->m_state == ZabrinState::WALL_RUN; ++frame) {
            Frame(toward, 0);
            top = std::max(top, (int)hero->m_vPos.z);
        }
        EXPECT_GT(ToCm(top - z0), 100);
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace

}  // namespace sample_wall_run_test
