// Jumps and falls in the sample missions through the running level, with the
// keys a player holds: a jump on level ground lands as it always has and is
// never hurt; a jump goes on as a fall from its highest point once its clips
// end, so one that goes down far is hurt like any fall: down the training
// yard's drop, and to death into its pit. Wherever a hero steps off or falls
// past the ground, in every mission, a floor catches him: walls close the pit's
// ends and the drop's foot, and the deadly floor lies under everything else.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "SampleLevel.h"
#include "SampleMissionKit.h"
#include "SampleWorld.h"

namespace sample_jumps_test {

using qvtest::SampleWorld;
using qvtest::ToCm;
using qvtest::ToFixed;

namespace {

using Z = ZabrinState;

enum {
    DIR_AHEAD = 1024, // +x, along the course
    DIR_RIGHT = 0,    // -y
    MIDDLE_CM = mkdata::COURSE_WIDTH / 2,
    ALONG_SIDE_CM = mkdata::COURSE_WIDTH - 60, // clear of the training yard's first orb
    RUN_UP_FRAMES = 15,   // a run is at full speed by then
    HELD_FRAMES = 15,     // the jump key held through the whole rise
    TAPPED_FRAMES = 2,    // a tap: the key down for two frames
    MAX_FRAMES = 300,
    ON_FLOOR_CM = 10,
    // The training yard: its gap and pit, and the ledge over its hurting drop.
    GAP_X0_CM = 1400,
    GAP_X1_CM = 1650,
    PIT_FLOOR_CM = mkdata::PIT_FLOOR,
    LEDGE_TOP_CM = 240,
    DROP_X_CM = 5000,
    DROP_FOOT_CM = -600,
    SCAN_STEP_CM = 25,
};

bool Dying(const CActorHero* hero)
{
    return hero->m_state == Z::DYING || hero->m_state == Z::DEAD;
}

// The ground (16.16) below (x, y) in cm seen from z (cm), or NO_GROUND_GFIXED.
int GroundBelow(Level* level, int x, int y, int z)
{
    return level->getTerrainHeightGFixed(ToFixed(x), ToFixed(y), ToFixed(z));
}

// A sample mission started, played through its running level with keys held.
struct Player {
    // Whether the mission started.
    bool Start(int mission)
    {
        hero = world.ok() ? world.StartMission(mission) : nullptr;
        if (!hero)
            return false;
        level = world.level;
        game = world.game;
        world.MakeStick();
        // No hit-stop: the test's clock stands still.
        hero->m_SlowDeltaSTime = 0;
        return true;
    }

    // The hero stands at (x, y, z) cm facing `dir`.
    void PlaceHero(int x, int y, int z, int dir = DIR_AHEAD)
    {
        hero->position = Vector3d(x, y, z);
        hero->m_vPos = G3DXVECTOR3(ToFixed(x), ToFixed(y), ToFixed(z));
        hero->m_vSpd = G3DXVECTOR3();
        hero->m_dir = hero->m_desired_dir = dir;
        hero->SetState(Z::IDLE);
    }

    int KeyToward(int dir) const { return qvtest::KeyToward(hero, dir); }

    // The hero walks as with the stick pushed a little (the walk key is the
    // triggers' to hold), or runs.
    void Walk(bool on)
    {
        if (on)
            hero->SetMovementFlagOn(CActorHero::MOVE_FORCED_WALK);
        else
            hero->SetMovementFlagOff(CActorHero::MOVE_FORCED_WALK);
    }

    void Frame(int keys)
    {
        game->_keysCurrent = keys;
        game->_keysPressed = 0;
        level->update();
    }

    // Frames with `keys` held until `done`, at most MAX_FRAMES; whether it came.
    template <typename Done> bool Until(int keys, Done done)
    {
        for (int f = 0; f < MAX_FRAMES; ++f) {
            if (done())
                return true;
            Frame(keys);
        }
        return done();
    }

    // The hero jumps with `move` held (direction keys, the walk key), the jump
    // key held for `jumpFrames`, once `jumpAt` says so; then `move` stays held
    // until `done`.
    template <typename At, typename Done> bool JumpWhen(int move, int jumpFrames, At jumpAt, Done done)
    {
        if (!Until(move, jumpAt))
            return false;
        for (int f = 0; f < jumpFrames; ++f)
            Frame(move | Key_DS_B);
        return Until(move, done);
    }

    SampleWorld world;
    Level* level = nullptr;
    CActorHero* hero = nullptr;
    cGame* game = nullptr;
};

// On the gate home's level ground: walking, running and standing jumps, the key
// tapped or held, and a running chain's second and third jumps (the second
// clears the low wall). Each lands with
// its own landing, unhurt, and the highest point of its flight is reached while
// it is still a jump: the fall it goes on as counts its height from there.
TEST(SampleJumps, AJumpOnLevelGroundLandsUnhurtAndIsAJumpUpToItsHighestPoint)
{
    const struct {
        const char* name;
        bool moving, walking;
        int jumpFrames, chain; // the last of `chain` jumps in a row is watched
        int takeOff, landing;
    } cases[] = {
        {"walking, tapped", true, true, TAPPED_FRAMES, 1, ZabrinAnim::JUMP_SHORT, ZabrinAnim::JUMP_SHORT_LAND},
        {"walking, held", true, true, HELD_FRAMES, 1, ZabrinAnim::JUMP_SHORT, ZabrinAnim::JUMP_SHORT_LAND},
        {"running, tapped", true, false, TAPPED_FRAMES, 1, ZabrinAnim::JUMP_LONG, ZabrinAnim::JUMP_LONG_LAND},
        {"running, held", true, false, HELD_FRAMES, 1, ZabrinAnim::JUMP_LONG, ZabrinAnim::JUMP_LONG_LAND},
        {"a chain's second, held", true, false, HELD_FRAMES, 2, ZabrinAnim::JUMP_LONG2, ZabrinAnim::JUMP_LONG_LAND},
        {"a chain's third, held", true, false, HELD_FRAMES, 3, ZabrinAnim::JUMP_LONG3, ZabrinAnim::JUMP_LONG_LAND},
        {"standing, tapped", false, false, TAPPED_FRAMES, 1, ZabrinAnim::JUMP_UP, ZabrinAnim::JUMP_LAND},
        {"standing, held", false, false, HELD_FRAMES, 1, ZabrinAnim::JUMP_UP, ZabrinAnim::JUMP_LAND},
    };
    Player p;
    ASSERT_TRUE(p.Start(mkdata::SAMPLE_MISSIONS - 1));
    CActorHero* hero = p.hero;
    const int ahead = p.KeyToward(DIR_AHEAD);
    ASSERT_NE(ahead, 0) << "camera offset " << hero->dir_offset;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.PlaceHero(200, MIDDLE_CM, 0);
        const int move = c.moving ? ahead : 0;
        p.Walk(c.walking);
        for (int f = 0; f < RUN_UP_FRAMES; ++f)
            p.Frame(move);
        const int health = hero->GetHealthPoints();
        int top = 0, topInJump = 0, takeOff = -1;
        auto watch = [&] {
            top = std::max(top, (int)hero->m_vPos.z);
            if (hero->m_state == Z::JUMP) {
                topInJump = std::max(topInJump, (int)hero->m_vPos.z);
                if (takeOff < 0)
                    takeOff = hero->GetCurrentAnim();
            }
            return hero->m_state == Z::LAND;
        };
        for (int jump = 0; jump < c.chain; ++jump) {
            if (jump > 0)
                p.Frame(move); // the key let go between two jumps
            top = topInJump = hero->m_vPos.z;
            takeOff = -1;
            for (int f = 0; f < c.jumpFrames && !(f > 0 && watch()); ++f)
                p.Frame(move | Key_DS_B);
            ASSERT_TRUE(p.Until(move, watch)) << "jump " << jump << " state " << (int)hero->m_state;
        }
        if (c.moving) { // a standing jump is past its preparation when it is a jump
            EXPECT_EQ(takeOff, c.takeOff);
        }
        EXPECT_EQ(hero->GetCurrentAnim(), c.landing);
        EXPECT_EQ(hero->GetHealthPoints(), health);
        EXPECT_GT(ToCm(top), 30) << "it was a jump";
        EXPECT_EQ(topInJump, top) << "the highest point is reached in the jump";
        EXPECT_EQ(hero->m_fall_initial_z, top) << "the landing counts from the highest point";
        EXPECT_NEAR(ToCm(hero->m_vPos.z), 0, 1);
    }
    EXPECT_TRUE(p.world.Errors().empty()) << p.world.Errors().front();
}

// Jumping into the training yard's pit is the death a player expects: running
// and jumping short of the gap's far side, or walking and jumping at its edge,
// the hero falls to the pit's floor and dies there, inside the pit.
TEST(SampleJumps, AHeroJumpingIntoTheTrainingYardsPitDiesOnItsFloor)
{
    const struct {
        const char* name;
        bool walking;
        int jumpAtCm, jumpFrames;
    } cases[] = {{"running, tapped short of the gap", false, 1200, TAPPED_FRAMES},
                 {"running, held short of the gap", false, 1050, HELD_FRAMES},
                 {"walking, at the edge", true, GAP_X0_CM - 40, TAPPED_FRAMES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p; // a yard of its own: the dead stay dead
        ASSERT_TRUE(p.Start(0));
        CActorHero* hero = p.hero;
        const int move = p.KeyToward(DIR_AHEAD);
        p.Walk(c.walking);
        p.PlaceHero(c.jumpAtCm - 350, ALONG_SIDE_CM, 0);
        ASSERT_TRUE(p.JumpWhen(
            move, c.jumpFrames, [&] { return ToCm(hero->m_vPos.x) >= c.jumpAtCm; }, [&] { return Dying(hero); }))
            << "alive in state " << (int)hero->m_state << " at x " << ToCm(hero->m_vPos.x) << " z "
            << ToCm(hero->m_vPos.z);
        EXPECT_LE(hero->GetHealthPoints(), 0);
        EXPECT_NEAR(ToCm(hero->m_vPos.z), PIT_FLOOR_CM, ON_FLOOR_CM) << "on the pit's floor";
        EXPECT_GT(ToCm(hero->m_vPos.x), GAP_X0_CM);
        EXPECT_LT(ToCm(hero->m_vPos.x), GAP_X1_CM);
        EXPECT_TRUE(p.world.Errors().empty()) << p.world.Errors().front();
    }
}

// The training yard's drop is "a long drop [that] hurts": a hero who runs off the
// ledge, or jumps off it, tapping the key or holding it, lands at its foot hurt.
TEST(SampleJumps, AJumpDownTheTrainingYardsDropHurtsAsMuchAsAFall)
{
    const struct {
        const char* name;
        int jumpFrames;
    } cases[] = {{"running off", 0}, {"jumping, tapped", TAPPED_FRAMES}, {"jumping, held", HELD_FRAMES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        ASSERT_TRUE(p.Start(0));
        CActorHero* hero = p.hero;
        const int ahead = p.KeyToward(DIR_AHEAD);
        p.PlaceHero(DROP_X_CM - 500, MIDDLE_CM, LEDGE_TOP_CM);
        const int health = hero->GetHealthPoints();
        ASSERT_TRUE(p.JumpWhen(
            ahead, c.jumpFrames, [&] { return ToCm(hero->m_vPos.x) >= DROP_X_CM - 60; },
            [&] { return hero->m_on_ground && ToCm(hero->m_vPos.z) <= DROP_FOOT_CM; }))
            << "state " << (int)hero->m_state << " at x " << ToCm(hero->m_vPos.x) << " z " << ToCm(hero->m_vPos.z);
        EXPECT_LT(hero->GetHealthPoints(), health) << "hurt by the drop";
        EXPECT_GT(hero->GetHealthPoints(), 0) << "but not to death";
        EXPECT_EQ(hero->m_state, Z::LAND);
    }
}

// Every mission, everywhere over its blocks and round them: below any ground
// there is more ground, down to the deadly floor, a deadly fall below the lowest
// ground. A hero who falls anywhere lands somewhere.
TEST(SampleFalls, UnderEveryGroundOfEveryMissionLiesTheDeadlyFloor)
{
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m) {
        SCOPED_TRACE(testing::Message() << "mission " << m);
        Player p;
        ASSERT_TRUE(p.Start(m));
        const mkdata::SampleMission mission = mkdata::SampleMissionData(m);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0, low = 0, high = 0;
        for (const mkdata::SampleBlock& b : mission.blocks) {
            x0 = std::min(x0, b.x0);
            y0 = std::min(y0, b.y0);
            x1 = std::max(x1, b.x1);
            y1 = std::max(y1, b.y1);
            low = std::min(low, b.z1);
            high = std::max(high, b.z1);
        }
        const int deadly = low + mkdata::PIT_FLOOR, margin = 1000;
        for (int x = x0 - margin; x <= x1 + margin; x += SCAN_STEP_CM)
            for (int y = y0 - margin; y <= y1 + margin; y += SCAN_STEP_CM) {
                int z = high + 100, ground = 0;
                do {
                    ground = GroundBelow(p.level, x, y, z);
                    ASSERT_NE(ground, Level::NO_GROUND_GFIXED)
                        << "nothing below (" << x << ", " << y << ") from " << z << " cm: a fall for ever";
                    z = ToCm(ground) - 1;
                } while (ToCm(ground) > deadly);
                ASSERT_EQ(ToCm(ground), deadly) << "at (" << x << ", " << y << ")";
            }
    }
}

// The training yard's open edges below the course: a hero on the pit's floor
// who walks to either end meets its wall and stays in the pit; one who walks off
// its side falls to the deadly floor and dies there; one at the drop's foot who
// walks back meets the drop's face, never the space under the ledge.
TEST(SampleFalls, TheTrainingYardsPitAndDropFootAreClosedOrDeadly)
{
    const struct {
        const char* name;
        int x, z, dir;
        bool dies;
        int minX, maxX;
    } cases[] = {
        {"the pit's near end", GAP_X0_CM + 100, PIT_FLOOR_CM, 3072, false, GAP_X0_CM, GAP_X1_CM},
        {"the pit's far end", GAP_X1_CM - 100, PIT_FLOOR_CM, DIR_AHEAD, false, GAP_X0_CM, GAP_X1_CM},
        {"the pit's side", (GAP_X0_CM + GAP_X1_CM) / 2, PIT_FLOOR_CM, DIR_RIGHT, true, GAP_X0_CM, GAP_X1_CM},
        {"back under the ledge", DROP_X_CM + 200, DROP_FOOT_CM, 3072, false, DROP_X_CM, DROP_X_CM + 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        ASSERT_TRUE(p.Start(0));
        CActorHero* hero = p.hero;
        const int key = p.KeyToward(c.dir);
        ASSERT_NE(key, 0);
        p.PlaceHero(c.x, MIDDLE_CM, c.z, c.dir);
        if (c.dies) {
            ASSERT_TRUE(p.Until(key, [&] { return Dying(hero); }))
                << "state " << (int)hero->m_state << " z " << ToCm(hero->m_vPos.z);
            EXPECT_NEAR(ToCm(hero->m_vPos.z), c.z + mkdata::PIT_FLOOR, ON_FLOOR_CM) << "on the deadly floor";
            continue;
        }
        for (int f = 0; f < 80; ++f)
            p.Frame(key);
        EXPECT_FALSE(Dying(hero));
        EXPECT_NEAR(ToCm(hero->m_vPos.z), c.z, 1) << "still on his ground";
        EXPECT_GT(ToCm(hero->m_vPos.x), c.minX);
        EXPECT_LT(ToCm(hero->m_vPos.x), c.maxX);
    }
}

} // namespace

}  // namespace sample_jumps_test
