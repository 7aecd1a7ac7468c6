// The level's frame draws NPCs only near the hero in x: one 1600 cm away is shown
// and marked visible, one 1601 cm away is neither; an inactive one never is.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "GameGlFixture.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace {

TEST(RenderNpc, OnlyNpcsWithin1600CmOfTheHeroInXAreDrawn)
{
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    qvtest::NpcWorld world;
    ASSERT_TRUE(world.ok());
    Level* level = world.level();
    ASSERT_NE(level->pLib3D, nullptr);
    world.hero->position.Init(1000, 500, 0);
    struct Case {
        const char* what;
        int dx;
        bool active;
        bool visible;
    } cases[] = {
        { "1600 cm ahead", 1600, true, true },
        { "1600 cm behind", -1600, true, true },
        { "1601 cm ahead", 1601, true, false },
        { "1601 cm behind", -1601, true, false },
        { "inactive beside the hero", 10, false, false },
    };
    CActorHuman* npcs[5] = {};
    for (int i = 0; i < 5; ++i) {
        npcs[i] = world.AddNpc(2, 0);
        ASSERT_NE(npcs[i], nullptr);
        npcs[i]->position.Init(1000 + cases[i].dx, 500, 0);
        if (!cases[i].active)
            npcs[i]->clearActorFlag(ACTOR_FLAG_ACTIVE);
        npcs[i]->m_IsVisible = cases[i].visible ? 0 : 1; // the frame must set it
    }
    level->render();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(npcs[i]->m_IsVisible != 0, cases[i].visible) << cases[i].what;
}

} // namespace
