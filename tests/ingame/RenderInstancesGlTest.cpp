// The level's frame draws the placed instances near the hero only: those whose
// box (a quad from -60 to 60 cm in x) meets the hero's x +- 2000 cm are drawn and
// marked visible, the others neither.
#include <gtest/gtest.h>

#include "GameGlFixture.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "Lib3D/Lib3D.h"
#include "SceneObject.h"

using namespace qvtest;

TEST(RenderInstances, OnlyInstancesWhoseBoxMeetsTheHerosWindowAreDrawn)
{
    ASSERT_NO_FATAL_FAILURE(PrepareGl());
    struct Case {
        int16_t x;
        bool visible;
    } cases[] = {
        { 0, true }, { 2060, true }, { 2061, false }, { -2060, true }, { -2061, false }, { 30000, false },
    };
    LevelWorldData data;
    data.textures = true;
    for (const Case& c : cases)
        data.missions[0].instances.push_back(datakit::PlacedInstance{ LW_BAKED, c.x, 0, 0 });
    LevelWorld w(data);
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.LoadMission(0), 0);
    Level* level = w.level;
    ASSERT_EQ(level->nInstances, 6);
    ASSERT_NE(level->pLib3D, nullptr);
    level->pLib3D->BeginRendering(480, 320, false);
    for (int i = 0; i < 6; ++i)
        static_cast<StaticSceneObject*>(level->pInstances[i])->m_IsVisible = !cases[i].visible;
    level->RenderInstances(false, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<StaticSceneObject*>(level->pInstances[i])->m_IsVisible, cases[i].visible)
            << cases[i].x;
}
