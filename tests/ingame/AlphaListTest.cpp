// The level's transparent-mesh list: the cap of 128 entries and the depth order
// of a flush (largest depth first); and the mission title ids of the loading screen.
#include <gtest/gtest.h>

#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "Level/Level.h"
#include "LevelWorld.h"

using namespace qvtest;

TEST(AlphaList, HoldsAtMost128EntriesAndSortsByDepthLargestFirst)
{
    LevelWorld w;
    ASSERT_TRUE(w.ok());
    Level* level = w.level;
    level->m_nAlphaMeshes = 0;
    for (int i = 0; i < Level::MAX_ALPHA_MESHES; ++i)
        ASSERT_TRUE(level->AddInAlphaMeshesList(nullptr, nullptr, i, -1));
    EXPECT_FALSE(level->AddInAlphaMeshesList(nullptr, nullptr, 999, -1));
    EXPECT_EQ(level->m_nAlphaMeshes, Level::MAX_ALPHA_MESHES);

    const std::vector<std::vector<int>> cases = {
        {10, 30, 20}, {5, 5, 5, 1}, {1, 2, 3, 4, 5, 6, 7}, {-4, 100, 0, 100, -4}, {42}};
    for (const auto& depths : cases) {
        level->m_nAlphaMeshes = 0;
        for (int d : depths)
            level->AddInAlphaMeshesList(nullptr, nullptr, d, -1);
        level->QuickSortAlphaMesshes(0, level->m_nAlphaMeshes - 1);
        std::vector<int> got;
        for (int i = 0; i < level->m_nAlphaMeshes; ++i)
            got.push_back(level->m_pAlphaDepthValue[level->m_pAlphaMeshesSortIndex[i]]);
        std::vector<int> want = depths;
        std::sort(want.rbegin(), want.rend());
        EXPECT_EQ(got, want);
    }
    // A flush without a renderer empties the list.
    level->FlushAlphaMeshesList();
    EXPECT_EQ(level->m_nAlphaMeshes, 0);
}

TEST(LoadingScreen, MissionTitleCountsTheMissionsOfEarlierLevels)
{
    const struct {
        int level, mission, id;
    } cases[] = {{0, 0, 1101}, {1, 0, 1101}, {1, 3, 1104}, {2, 1, 1106}, {3, 0, 1108}, {13, 0, 1141}};
    for (const auto& c : cases)
        EXPECT_EQ(GS_LoadLevel::MissionStringId(c.level, c.mission), c.id) << c.level << "/" << c.mission;
}
