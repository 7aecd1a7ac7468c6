// Footprints on the rooftops: where the game has switched prints on, a hero
// running by the direction key leaves them under his soles, left and right, on
// either side of his path and on the floor he runs on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Actors/Hero/CActorHero.h"
#include "Effects/FootPrints.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "RooftopsPlayer.h"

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

} // namespace
