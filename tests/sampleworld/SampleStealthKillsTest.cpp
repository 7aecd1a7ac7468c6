// The rooftops' guards killed unseen, as a player does it with the action
// button: the ground kill from behind drops the guard on his face away from the
// hero, and the leap kill leaves the ground soon after the press and strikes the
// guard before the hero flies into his body, from the terrace and on flat ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "RooftopsPlayer.h"

namespace {

enum {
    EAST = 1024,
    YARD_GUARD_X_CM = 9200, // where the yard's guard stands, his back to a hero from the start
    GUARD_Y_CM = 600,
    KILL_FROM_CM = 100,     // nearer than a ground kill's reach
    LEAP_FROM_CM = 200,     // past it: a leap kill on flat ground
    TERRACE_EDGE_CM = 7950,
    TERRACE_TOP_CM = 45,
    COURSE_MIDDLE_CM = 400,
    KILL_FRAMES = 120,
    TAKE_OFF_FRAMES = 25, // from the press to the leap, slow motion and all
    BODY_CM = 50,         // closer than this the two bodies stand in each other
    FALLEN_CM = 100,      // the head this far from the feet: lying
};

class SampleStealthKills : public qvtest::RooftopsPlayer {
protected:
    // The NPC standing nearest x along the course, within a metre.
    CActorHuman* GuardAt(int x)
    {
        for (int i = 0; i < level->GetActorsCount(ACTOR_TYPE_HUMAN); ++i) {
            CActor* a = level->GetActor(ACTOR_TYPE_HUMAN, i);
            if (std::abs(a->position.x - x) < 100)
                return static_cast<CActorHuman*>(a);
        }
        return nullptr;
    }

    static int Distance(const Vector3d& a, const Vector3d& b)
    {
        const long long dx = a.x - b.x, dy = a.y - b.y;
        return (int)std::llround(std::sqrt((double)(dx * dx + dy * dy)));
    }

    // Stands `cm` behind the guard, facing his back, and presses the action button.
    void PressBehind(CActorHuman* guard, int cm, int z)
    {
        StandBefore(guard->position.x, guard->position.y, EAST, cm, z);
        for (int f = 0; f < 5; ++f)
            Frame(0);
        Frame(0, Key_DS_A);
    }
};

TEST_F(SampleStealthKills, AGuardKilledFromBehindFallsOnHisFaceAwayFromTheHero)
{
    CActorHuman* guard = GuardAt(YARD_GUARD_X_CM);
    ASSERT_NE(guard, nullptr);
    PressBehind(guard, KILL_FROM_CM, 0);
    ASSERT_EQ(hero->m_state, ZabrinState::QUORVANATE);
    EXPECT_EQ(hero->GetCurrentAnim(), ZabrinAnim::IDLE_TO_KILLBACKMC);
    bool fell = false;
    for (int f = 0; f < KILL_FRAMES && !fell; ++f) {
        Frame(0);
        const Vector3d head = qvtest::FigureBoxInTheLevel(guard, qvtest::FIGURE_HEAD);
        ASSERT_GE(head.x, guard->position.x - BODY_CM) << "frame " << f << ": the guard falls back onto the hero";
        fell = guard->GetCurrentAnim() == ZabrinAnim::KILLBACKNPC_TO_DEAD01 && head.x > guard->position.x + FALLEN_CM;
    }
    EXPECT_TRUE(fell) << "the guard did not fall away from the hero";
    EXPECT_GE(Distance(hero->position, guard->position), KILL_FROM_CM - BODY_CM / 2);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SampleStealthKills, ALeapKillTakesOffSoonAndStrikesBeforeTheHeroIsInTheGuard)
{
    const struct {
        const char* name;
        int guardX, from, z;
    } cases[] = {
        // The guard below the terrace stands 3.5 m from its edge.
        {"from the terrace's edge", TERRACE_EDGE_CM + 350, 0, TERRACE_TOP_CM},
        {"from 2 m on flat ground", YARD_GUARD_X_CM, LEAP_FROM_CM, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CActorHuman* guard = GuardAt(c.guardX);
        ASSERT_NE(guard, nullptr);
        if (c.from > 0)
            PressBehind(guard, c.from, c.z);
        else {
            StandBefore(TERRACE_EDGE_CM, COURSE_MIDDLE_CM, EAST, 0, c.z);
            for (int f = 0; f < 5; ++f)
                Frame(0);
            Frame(0, Key_DS_A);
        }
        ASSERT_EQ(hero->m_state, ZabrinState::HAWK_QUORVANATE);
        const Vector3d start = hero->position;
        int takeOff = -1, strike = -1;
        for (int f = 0; f < KILL_FRAMES && strike < 0; ++f) {
            Frame(0);
            if (takeOff < 0 && Distance(hero->position, start) > 0)
                takeOff = f;
            if (hero->GetCurrentAnim() == ZabrinAnim::JUMP_KILL_TO_STAND_KILL_2) {
                strike = f;
                EXPECT_GE(Distance(hero->position, guard->position), BODY_CM) << "the hero strikes from inside the guard";
            }
        }
        EXPECT_GE(takeOff, 0) << "the hero never left the ground";
        EXPECT_LE(takeOff, TAKE_OFF_FRAMES) << "frames from the press to the leap";
        EXPECT_GE(strike, 0) << "the leap never struck";
        EXPECT_TRUE(guard->IsDying());
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace
