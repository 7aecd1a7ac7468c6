// Footprints on the rooftops: where the game has switched prints on, a hero
// running by the direction key leaves them under his soles, left and right, on
// either side of his path and on the floor he runs on; the yard's soft ground
// switches them on as he walks into it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Actors/Hero/CActorHero.h"
#include "Effects/FootPrints.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "RooftopsPlayer.h"
#include "SampleWorld.h"

namespace {

using Footprints = qvtest::RooftopsPlayer;

// The prints the hero's update arms where the ground takes them: no budget, the
// print texture, 30 cm up.
enum { UNLIMITED = -1, PRINT_TEX = 158, PRINT_OFFSET = 30, RUN_FRAMES = 40 };
// The soles stand 9 cm either side of the path; a print lies flat on the floor.
enum { SOLE_SIDE_CM = 9, SLACK_CM = 3 };

TEST_F(Footprints, ARunLeavesPrintsUnderBothSoles)
{
    ASSERT_NE(level->m_pFootPrints, nullptr);
    level->m_pFootPrints->Enable(UNLIMITED, PRINT_TEX, PRINT_OFFSET);
    const int key = KeyToward(hero->m_dir);
    ASSERT_NE(key, 0);
    const Vector3d start = hero->position;
    for (int f = 0; f < RUN_FRAMES; ++f)
        Frame(key);
    const long long ax = hero->position.x - start.x, ay = hero->position.y - start.y;
    const long long run = FSqrtI((unsigned)(ax * ax + ay * ay));
    ASSERT_GT(run, 100);
    int lefts = 0, rights = 0, onFloor[2] = {0, 0};
    for (const FOOTPRINT& p : level->m_pFootPrints->m_pPrints) {
        if (p.life == 0)
            continue;
        (p.flip ? lefts : rights)++;
        // Beside the path: the cross product's sign says which side, its size how far.
        const long long side = (ax * (p.py - start.y) - ay * (p.px - start.x)) / run;
        EXPECT_NEAR(std::abs(side), SOLE_SIDE_CM, SLACK_CM);
        EXPECT_EQ(side < 0, p.flip == 1) << "a print under the other sole";
        onFloor[p.flip] += std::abs(p.pz - PRINT_OFFSET - start.z) <= SLACK_CM;
    }
    EXPECT_GT(lefts, 0);
    EXPECT_GT(rights, 0);
    EXPECT_GT(onFloor[0], 0);
    EXPECT_GT(onFloor[1], 0);
}

TEST_F(Footprints, WalkingIntoTheYardLeavesDustPrintsJustAboveItsGround)
{
    // The yard's trigger spans x 8500 to 8900 across the course; the hero walks
    // in from the terrace's foot, toward the gate.
    enum { YARD_ENTRY_X = 8420, LANE_Y = 300, TO_GATE = 1024, DUST_PRINT = 159, LIFT_CM = 1, SOLE_CM = 6, WALK_FRAMES = 60 };
    ASSERT_NE(level->m_pFootPrints, nullptr);
    ASSERT_EQ(level->m_pFootPrints->m_nMaxSpawned, 0) << "prints before the yard";
    const int ground = qvtest::ToCm(level->getTerrainHeightGFixed(qvtest::ToFixed(YARD_ENTRY_X), qvtest::ToFixed(LANE_Y),
                                                                  qvtest::ToFixed(3000)));
    StandBefore(YARD_ENTRY_X + 1, LANE_Y, TO_GATE, 1, ground);
    const int key = KeyToward(TO_GATE);
    ASSERT_NE(key, 0);
    // A print lies on the sole, which stands a boot's sole above the ground.
    int printed = 0, onGround = 0;
    for (int f = 0; f < WALK_FRAMES; ++f) {
        Frame(key);
        for (const FOOTPRINT& p : level->m_pFootPrints->m_pPrints)
            if (p.life > 0) {
                ++printed;
                EXPECT_EQ(p.tex, DUST_PRINT);
                const int below = qvtest::ToCm(level->getTerrainHeightGFixed(
                    qvtest::ToFixed(p.px), qvtest::ToFixed(p.py), qvtest::ToFixed(p.pz + 50)));
                EXPECT_GE(p.pz - below, 0) << "under the ground at " << p.px << "," << p.py;
                onGround += p.pz - below <= LIFT_CM + SOLE_CM;
            }
    }
    EXPECT_EQ(level->m_pFootPrints->m_nMaxSpawned, UNLIMITED) << "the yard's trigger did not arm the prints";
    EXPECT_GT(printed, 0);
    EXPECT_GT(onGround, 0);
}

} // namespace
