// The hero's frame: speed limits by state, turning by half the remaining angle,
// the walking step-down, the runner held over a gap, running off the floor's
// edges with the stick, a platform switched off under the hero, the slow-motion
// ramp and the death check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Actors/Hero/CActorHero.h"
#include "DebugCheats.h"
#include "Game.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "RigidWorld/RigidWorld.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

GFIXED Horizontal(const G3DXVECTOR3& v)
{
    return FXSqrt64((uint64_t)((int64_t)v.x * v.x + (int64_t)v.y * v.y) >> 16);
}

TEST(HeroUpdate, SpeedLimitsByState)
{
    struct Case {
        const char* name;
        Z::_enum state;
        bool air;
        GFIXED limit;
    };
    const Case cases[] = {
        {"walking", Z::WALK, false, 256 * 32},
        {"running", Z::RUN, false, 256 * 65},
        {"falling keeps the idle value", Z::FALL, true, 256 * 131},
        {"pushing a crate", Z::PUSHING_CRATE, false, 256 * 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), c.air ? Metres(8) : 0, 1024);
        h->m_state = c.state;
        h->SetMovementFlagOn(CActorHero::MOVE_WALK);
        h->m_vSpd = G3DXVECTOR3(60000, 30000, 0);
        h->m_vAcc = G3DXVECTOR3();
        h->Update();
        const GFIXED len = Horizontal(h->m_vSpd);
        EXPECT_LE(len, c.limit);
        EXPECT_GE(len, c.limit - c.limit / 64);
    }
}

TEST(HeroUpdate, TurnsByHalfTheRemainingAngle)
{
    struct Case {
        int dir, desired, after;
    };
    const Case cases[] = {
        {0, 2048, 3072},    // exactly half a turn takes the long branch
        {0, 1024, 512},     {1024, 0, 512}, {100, 101, 101}, {0, 4095, 4095},
        {3900, 100, 4048},  // across zero along the shorter arc
        {100, 3900, 4048},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), 0, c.dir);
        h->m_state = Z::DEAD; // no handler and no physics: only the turn moves
        h->m_timer = 100;
        h->m_desired_dir = c.desired;
        h->Update();
        EXPECT_EQ(h->m_dir, c.after) << c.dir << " -> " << c.desired;
    }
}

TEST(HeroUpdate, WalkingStepDownSnapsUnderOnePointOneTwoMetres)
{
    struct Case {
        int drop;
        bool snapped;
    };
    const Case cases[] = {{73399, true}, {73400, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        HeroWorld w(FloorWith({RawBox(Metres(8), Metres(8), 0, Metres(10), Metres(12), c.drop)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10) - 100, Metres(10), c.drop, 1024);
        ASSERT_TRUE(h->m_on_ground);
        h->m_state = Z::WALK;
        h->SetMovementFlagOn(CActorHero::MOVE_WALK);
        h->m_vSpd = G3DXVECTOR3(8000, 0, 0);
        h->Update();
        if (c.snapped) {
            EXPECT_EQ(h->m_vPos.z, 0);
            EXPECT_TRUE(h->m_on_ground);
            EXPECT_EQ(h->m_state, Z::WALK);
        } else {
            EXPECT_EQ(h->m_state, Z::FALL);
            EXPECT_EQ(h->m_fall_initial_z, h->m_vPos.z);
        }
    }
}

TEST(HeroUpdate, RunnerOverAGapHoldsTwoFramesAndFallsOnTheThird)
{
    // A 3 m high platform ending at x = 10 m.
    HeroWorld w(FloorWith({RawBox(Metres(4), Metres(8), 0, Metres(10), Metres(12), Metres(3))}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(10) - 100, Metres(10), Metres(3), 1024);
    h->m_state = Z::RUN;
    h->SetAnim(5, CActor::ANIM_MODE);
    h->m_vSpd = G3DXVECTOR3(16000, 0, 0);
    const G3DXVECTOR3 start = h->m_vPos;
    for (int frame = 1; frame <= 2; ++frame) {
        h->Update();
        EXPECT_EQ(h->m_state, Z::RUN) << frame;
        EXPECT_EQ(h->m_vPos.x, start.x) << frame;
        EXPECT_EQ(h->m_vPos.z, start.z) << frame;
        EXPECT_EQ(h->m_framesNotOnGround, frame);
    }
    h->Update();
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->m_framesNotOnGround, 0);
    EXPECT_EQ(h->GetCurrentAnim(), 19);
    // A quarter of the running speed goes into the fall.
    EXPECT_LT(h->m_vSpd.x, 16000 / 4 + 1);
}

// Driven with the stick through its own frame, the hero runs from the middle of
// the 20 m floor over each of its edges and falls there: no ground holds it
// past the edge.
TEST(HeroUpdate, RunningOffTheFloorFallsAtEveryEdge)
{
    for (int angle : {0, 1024, 2048, 3072}) {
        SCOPED_TRACE(angle);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), 0, 1024);
        HeroInput in;
        in.stick = {2, angle};
        w.SetInput(in);
        bool fell = false;
        for (int frame = 0; frame < 120 && !fell; ++frame) {
            w.Play(1);
            const bool onFloor = h->m_vPos.x >= 0 && h->m_vPos.x <= Metres(20) && h->m_vPos.y >= 0 &&
                                 h->m_vPos.y <= Metres(20);
            if (onFloor) {
                EXPECT_EQ(h->m_vPos.z, 0) << "frame " << frame;
            }
            fell = h->m_state == Z::FALL && h->m_vPos.z < -Metres(1);
        }
        EXPECT_TRUE(fell) << "at " << h->m_vPos.x << ", " << h->m_vPos.y << ", " << h->m_vPos.z;
        EXPECT_GT(std::max(std::abs(h->m_vPos.x - Metres(10)), std::abs(h->m_vPos.y - Metres(10))), Metres(10));
    }
}

TEST(HeroUpdate, SwitchedOffPlatformDropsTheHero)
{
    HeroWorld w(FloorWith({RawBox(Metres(8), Metres(9.9), Metres(2), Metres(12), Metres(10.1), Metres(2.1),
                                  RIGID_KIND_BEAM)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(10), Metres(10), Metres(2.1), 1024);
    ASSERT_EQ(h->m_ground_point.result, 2);
    RigidAABOX* beam = h->m_ground_point.pRigidAABOX;
    h->m_state = Z::BEAM_TOP;
    h->m_pRigidPlatform = beam;
    h->m_vRigidPlatformOldPos = G3DXVECTOR3(beam->bb.minX, beam->bb.minY, beam->bb.minZ);
    w.level()->GetRigidWorld()->EnableAABox(beam, 0);
    h->Update();
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->m_pRigidPlatform, nullptr);
    EXPECT_EQ(h->m_fall_initial_z, Metres(2.1));
}

TEST(HeroUpdate, PlatformCarriesTheHero)
{
    HeroWorld w(FloorWith({RawBox(Metres(8), Metres(8), 0, Metres(12), Metres(12), Metres(1))}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(10), Metres(10), Metres(1), 1024);
    h->Update();
    RigidAABOX* box = h->m_pRigidPlatform;
    ASSERT_NE(box, nullptr);
    box->bb.minX += 1000;
    box->bb.maxX += 1000;
    h->Update();
    EXPECT_EQ(h->m_vPos.x, Metres(10) + 1000);
    EXPECT_TRUE(h->m_bPlatformMoved);
}

TEST(HeroUpdate, SlowMotionRampReachesFullSpeed)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.PlaceOnGround(Metres(10), Metres(10), 1024);
    const u32 now = (u32)cGame::GetTime();
    h->m_SlowDownSTime = now;
    h->m_SlowDeltaSTime = 1000;
    h->Update();
    EXPECT_LT(h->m_SlowDown, 10.0f);
    h->m_SlowDownSTime = now - 1000;
    h->Update();
    EXPECT_EQ(h->m_SlowDown, 100.0f);
    // A start in the future reads as a long elapsed time: full speed.
    h->m_SlowDownSTime = now + 5000;
    h->Update();
    EXPECT_EQ(h->m_SlowDown, 100.0f);
}

TEST(HeroUpdate, DeathCheckOnTheGroundAndInTheAir)
{
    struct Case {
        bool air;
        Z::_enum state;
        Z::_enum after;
    };
    const Case cases[] = {
        {false, Z::IDLE, Z::DYING},
        {true, Z::FALL, Z::DEAD},
        {false, Z::COMBAT_HIT_TO_GROUND, Z::COMBAT_HIT_TO_GROUND},
    };
    for (const Case& c : cases) {
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), c.air ? Metres(5) : 0, 1024);
        h->m_state = c.state;
        h->SetHealthPoints(0);
        h->Update();
        EXPECT_EQ(h->m_state, c.after) << (int)c.state;
        // The death clock starts and takes its first step in the same frame.
        if (c.after == Z::DEAD) {
            EXPECT_EQ(h->m_timer, CActorHero::DEATH_TIMER - 1);
        }
    }
    // God mode never dies here.
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(Metres(10), Metres(10), 1024);
    w.hero->SetHealthPoints(0);
    g_bCheatGodMode = true;
    w.hero->Update();
    g_bCheatGodMode = false;
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
}

TEST(HeroUpdate, DeadTimerIsSkippedOnlyWhenTheMessageAllows)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(10), Metres(10), Metres(5), 1024);
    h->m_state = Z::FALL;
    h->SetHealthPoints(0);
    h->Update();
    ASSERT_EQ(h->m_state, Z::DEAD);
    int cur = Key_DS_A, pressed = Key_DS_A;
    w.level()->m_bMsgSkippable = 0;
    h->handleKeys(cur, pressed, nullptr);
    EXPECT_EQ(h->m_timer, CActorHero::DEATH_TIMER - 1);
    w.level()->m_bMsgSkippable = 1;
    h->handleKeys(cur, pressed, nullptr);
    EXPECT_EQ(h->m_timer, 0);
}

// What the hero stands on after the move: carrying or pushing a crate he never
// steps off a box nor onto a beam; the beam stance ends on a plain box; walking
// onto a beam takes the stance.
TEST(HeroUpdate, WhatTheHeroStandsOnAfterTheMove)
{
    enum { PLAIN = 0, BEAM = RIGID_KIND_BEAM };
    struct Case {
        const char* name;
        int kind;
        double x; // the hero's start on the 1 m box from x = 2 m to 4 m
        Z::_enum state;
        int anim;
        Z::_enum after;
        bool moved;
    };
    const Case cases[] = {
        {"carrying a crate off the box's edge", PLAIN, 3.95, Z::CARRY_CRATE_WALK, 123, Z::CARRY_CRATE_WALK, false},
        {"carrying a crate along a beam", BEAM, 3, Z::CARRY_CRATE_WALK, 123, Z::CARRY_CRATE_WALK, false},
        {"pushing a crate along a beam", BEAM, 3, Z::PUSHING_CRATE, 128, Z::PUSHING_CRATE, false},
        {"the beam stance on a plain box", PLAIN, 3, Z::BEAM_TOP, 88, Z::IDLE, true},
        {"walking onto a beam", BEAM, 3, Z::WALK, 3, Z::BEAM_TOP, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(FloorWith({RawBox(Metres(2), Metres(2), 0, Metres(4), Metres(4), Metres(1), c.kind)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(c.x), Metres(3), Metres(1), 1024);
        ASSERT_TRUE(h->m_on_ground);
        h->m_state = c.state;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->m_vSpd = G3DXVECTOR3(Metres(0.1), 0, 0);
        h->m_vAcc = G3DXVECTOR3();
        const G3DXVECTOR3 start = h->m_vPos;
        h->Update();
        EXPECT_EQ(h->m_state, c.after);
        EXPECT_TRUE(h->m_on_ground);
        EXPECT_EQ(h->m_vPos.z, Metres(1));
        if (c.moved)
            EXPECT_GT(h->m_vPos.x, start.x);
        else
            EXPECT_EQ(h->m_vPos.x, start.x);
        if (c.after == Z::BEAM_TOP) {
            EXPECT_EQ(h->m_timer, 24) << "25, and the beam's step of the same frame counts one";
        }
    }
}

// Deep inside a block of boxes (a platform moved into him, say) the hero cannot
// be pushed out along one axis: he returns to the last free place and its
// facing, on the ground there. Sunk a little into a box's top he is pushed up
// onto it, and that place becomes the safe one.
TEST(HeroUpdate, StuckInTheWorldTheHeroIsPushedOutOrReturned)
{
    // A 4 m block at (8..12, 8..12) with 2 m boxes on its four sides, 4 m high.
    const int H = Metres(4);
    HeroWorld w(FloorWith({RawBox(Metres(8), Metres(8), 0, Metres(12), Metres(12), H),
                           RawBox(Metres(6), Metres(8), 0, Metres(8), Metres(12), H),
                           RawBox(Metres(12), Metres(8), 0, Metres(14), Metres(12), H),
                           RawBox(Metres(8), Metres(6), 0, Metres(12), Metres(8), H),
                           RawBox(Metres(8), Metres(12), 0, Metres(12), Metres(14), H)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.PlaceOnGround(Metres(3), Metres(3), 2048);
    h->m_state = Z::IDLE;
    h->Update();
    EXPECT_EQ(h->m_vSafePos, h->m_vPos);
    EXPECT_EQ(h->m_nSafeDir, 2048);

    h->m_vPos = G3DXVECTOR3(Metres(10), Metres(10), Metres(1));
    h->m_dir = h->m_desired_dir = 1024;
    h->m_vSpd = h->m_vAcc = G3DXVECTOR3();
    h->Update();
    EXPECT_EQ(h->m_vPos.x, Metres(3));
    EXPECT_EQ(h->m_vPos.y, Metres(3));
    EXPECT_EQ(h->m_vPos.z, 0);
    EXPECT_EQ(h->m_dir, 2048);
    EXPECT_EQ(h->m_desired_dir, 2048);
    EXPECT_TRUE(h->m_on_ground);
    EXPECT_EQ(h->m_collision, CActorHero::COL_FREE);

    h->m_vPos = G3DXVECTOR3(Metres(10), Metres(10), H - Metres(0.05));
    h->m_dir = h->m_desired_dir = 1024;
    h->Update();
    EXPECT_EQ(h->m_vPos.x, Metres(10));
    EXPECT_EQ(h->m_vPos.y, Metres(10));
    EXPECT_EQ(h->m_vPos.z, H);
    EXPECT_TRUE(h->m_on_ground);
    EXPECT_EQ(h->m_vSafePos, h->m_vPos);
    EXPECT_EQ(h->m_nSafeDir, 1024);
}

} // namespace
