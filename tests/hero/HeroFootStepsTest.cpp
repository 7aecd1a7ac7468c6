// The state steps of the hero on foot and after his falls, one update each on the
// flat floor or a 20-degree ramp: the clip follows the ground and the walk and
// blend flags, a sword asked for is drawn, a hero lying on the ground falls
// lying, and wall slides, hard landings and knock-downs end.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "HeroWorld.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace hero_foot_steps_test {

enum { SND_SLOPE_SLIDE = 87, UP = 1024, DOWN = 3072 };

// Where the step runs: the floor, the ramp facing up or down it, or in the air.
enum Ground { FLAT, RAMP_UP, RAMP_DOWN, AIR };

struct Case {
    const char* what;
    Ground ground;
    Z::_enum from;
    int anim;
    u32 flags;  // movement flags the frame's input set
    bool ended; // the clip is on its last frame
    int swordRequest;
    Z::_enum state;
    int expectAnim;
    bool slideSound;
    // What else the step did, given where the hero stood before it.
    void (*check)(const CActorHero& h, const G3DXVECTOR3& before);
};

void RunCases(const Case* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        HeroWorld w(HeroRamp(20));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        switch (c.ground) {
        case FLAT: w.PlaceOnGround(Metres(2), Metres(5), UP); break;
        case RAMP_UP: w.PlaceOnGround(Metres(7), Metres(5), UP); break;
        case RAMP_DOWN: w.PlaceOnGround(Metres(7), Metres(5), DOWN); break;
        case AIR: w.Place(Metres(2), Metres(5), Metres(3), UP); break;
        }
        ASSERT_EQ((bool)h->m_on_ground, c.ground != AIR);
        h->m_state = c.from;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        if (c.ended)
            h->m_pAnimation->SetFrame(h->m_pAnimation->GetFramesCount());
        h->SetMovementFlagOn(c.flags);
        h->m_sheatUnsheatSword = c.swordRequest;
        w.ClearSounds();
        const G3DXVECTOR3 before = h->m_vPos;
        h->Update();
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.expectAnim);
        const std::vector<int>& s = w.PendingSounds();
        EXPECT_EQ(std::count(s.begin(), s.end(), (int)SND_SLOPE_SLIDE), c.slideSound ? 1 : 0);
        if (c.swordRequest == 2 && c.state != c.from) {
            EXPECT_TRUE(h->m_isSwordOut);
        }
        if (c.ground == AIR) {
            // The fall counts from where the frame's move left him.
            EXPECT_LE(h->m_fall_initial_z, Metres(3));
            EXPECT_GT(h->m_fall_initial_z, Metres(2.5));
        }
        if (c.check)
            c.check(*h, before);
    }
}

const u32 WALK = CActorHero::MOVE_WALK, BLEND = CActorHero::MOVE_WALK | CActorHero::MOVE_MONK_BLEND;

TEST(HeroFootSteps, StandingAndWalking)
{
    const Case cases[] = {
        {"standing up from prayer without the monks", FLAT, Z::IDLE, A::PRAY_IDLE, 0, false, 0, Z::IDLE, A::IDLE_WAIT,
         false, nullptr},
        {"lying on the ground, the ground lost: falls lying", AIR, Z::IDLE, A::ONGROUND_TO_SW_IDLE, 0, false, 0, Z::FALL,
         A::ONGROUND_DEATH_IDLE, false, nullptr},
        {"walking, the sword asked for is drawn", FLAT, Z::WALK, A::WALK, WALK, false, 2, Z::COMBAT_WALK_UNSHEATH,
         A::WALK_UNSHEATH, false, nullptr},
        {"a walk ended among the monks walks on with them", FLAT, Z::WALK, A::WALK, BLEND, true, 0, Z::WALK,
         A::MONK_WALK, false, nullptr},
        {"a walk up the ramp ended among the monks", RAMP_UP, Z::WALK, A::WALK, BLEND, true, 0, Z::WALK, A::MONK_WALK,
         false, nullptr},
        {"a walk down the ramp ended slides", RAMP_DOWN, Z::WALK, A::WALK, WALK, true, 0, Z::WALK, A::SLOPE_DOWN_SLIDE,
         true, nullptr},
        {"walking down the ramp slides", RAMP_DOWN, Z::WALK, A::WALK, WALK, false, 0, Z::WALK, A::SLOPE_DOWN_SLIDE,
         true, nullptr},
        {"setting off up the ramp walks", RAMP_UP, Z::WALK, A::IDLE_WAIT_TO_WALK, WALK, false, 0, Z::WALK, A::WALK,
         false, nullptr},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(HeroFootSteps, Running)
{
    const Case cases[] = {
        {"a run ended with the sword asked for draws it", FLAT, Z::RUN, A::RUN, 0, true, 2, Z::COMBAT_RUN_UNSHEATH,
         A::RUN_UNSHEATH, false, nullptr},
        {"a run's start ended runs on", FLAT, Z::RUN, A::IDLE_WAIT_TO_WALK, 0, true, 0, Z::RUN, A::RUN, false, nullptr},
        {"walking up the ramp from a run", RAMP_UP, Z::RUN, A::SLOPE_UP_RUN, WALK, false, 0, Z::WALK, A::WALK, false, nullptr},
        {"walking up the ramp among the monks from a run", RAMP_UP, Z::RUN, A::SLOPE_UP_RUN, BLEND, false, 0, Z::WALK,
         A::MONK_WALK, false, nullptr},
        {"walking down the ramp from a run slides", RAMP_DOWN, Z::RUN, A::RUN, WALK, false, 0, Z::WALK,
         A::SLOPE_DOWN_SLIDE, true, nullptr},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

// The hard landing carries the hero 0.82 m along his facing when it ends.
void SteppedOnFromTheHardLanding(const CActorHero& h, const G3DXVECTOR3& before)
{
    EXPECT_EQ(h.m_vPos.x, before.x + 53739);
    EXPECT_EQ(h.m_vPos.y, before.y);
}

void LiesForTheKnockDown(const CActorHero& h, const G3DXVECTOR3&) { EXPECT_EQ(h.m_timer, 40); }

void StoppedFalling(const CActorHero& h, const G3DXVECTOR3&) { EXPECT_EQ(h.m_vSpd.z, 0); }

TEST(HeroFootSteps, SlidesLandingsAndKnockDowns)
{
    const Case cases[] = {
        {"a wall slide reaching the ground lands", FLAT, Z::WALL_SLIDE, 78, 0, false, 0, Z::LAND, A::JUMP_LAND, false,
         StoppedFalling},
        {"a hard landing ended stands up further on", FLAT, Z::LAND, A::AL_LAND_HARD, 0, true, 0, Z::IDLE, A::IDLE_WAIT,
         false, SteppedOnFromTheHardLanding},
        {"a soft landing ended stands up where it is", FLAT, Z::LAND, A::JUMP_LAND, 0, true, 0, Z::IDLE, A::IDLE_WAIT,
         false, [](const CActorHero& h, const G3DXVECTOR3& before) { EXPECT_EQ(h.m_vPos.x, before.x); }},
        {"a knock-down ended in the air falls", AIR, Z::AUTO_FALL, A::CGDM2_TO_ONGROUND, 0, true, 0, Z::FALL,
         A::JUMP_DOWN_IDLE, false, nullptr},
        {"the second blow's knock-down ended lies on", FLAT, Z::AUTO_FALL, A::CGDM2_TO_ONGROUND, 0, true, 0,
         Z::COMBAT_ONGROUND, A::ONGROUND_TO_CGDM3, false, LiesForTheKnockDown},
        {"a knock-down ended lying gets up", FLAT, Z::AUTO_FALL, A::ONGROUND_DEATH_IDLE, 0, true, 0, Z::IDLE,
         A::ONGROUND_TO_SW_IDLE, false, nullptr},
    };
    RunCases(cases, sizeof cases / sizeof cases[0]);
}

// With the sword in hand, standing, walking and running go over to their combat
// states with the sword's clips; a draw asked for is then dropped as done.
TEST(HeroFootSteps, TheSwordInHandTurnsTheStepsToCombat)
{
    const struct {
        Z::_enum from;
        int anim;
        Z::_enum state;
        int expectAnim;
    } cases[] = {{Z::IDLE, A::IDLE_WAIT, Z::COMBAT_IDLE, A::SW_IDLE},
                 {Z::WALK, A::WALK, Z::COMBAT_WALK, A::AL_SWORD_STEP},
                 {Z::RUN, A::RUN, Z::COMBAT_RUN, A::SWORD_RUN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(10), Metres(10), UP);
        h->m_state = c.from;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->SwordShow();
        h->m_sheatUnsheatSword = 2;
        h->Update();
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.expectAnim);
        EXPECT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_SWORD);
        EXPECT_EQ(h->m_sheatUnsheatSword, 0);
    }
}

// The update turns the hero halfway to the wanted heading each frame; crouching,
// the last 100 units are taken at once.
TEST(HeroFootSteps, TurningHalfwayOrAtOnceCrouching)
{
    const struct {
        Z::_enum state;
        int anim;
        int dir;
    } cases[] = {{Z::IDLE, A::IDLE_WAIT, 1062}, {Z::CROUCH, A::CROUCH_IDLE, 1100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.PlaceOnGround(Metres(10), Metres(10), UP);
        h->m_state = c.state;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->m_desired_dir = 1100;
        h->Update();
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->m_dir, c.dir);
    }
}

} // namespace hero_foot_steps_test
