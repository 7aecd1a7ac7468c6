// Between missions: a newly unlocked combat movie opens the viewer in place of the
// finished mission, and leaving it loads the level's next mission.
#include "SkillTestSupport.h"

#include "GameStates/GS_LevelStates.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WorldMap.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "menu/CombatTutorial.h"

using namespace skilltest;

namespace {

class BetweenMissions : public SkillTest {
protected:
    template <class T> T* Top() { return dynamic_cast<T*>(game->CurrentState()); }
    void ShowViewer(int nextLevel = 1)
    {
        game->PushState(new GS_LoadLevel(false, 0, false, false));   // stands for the running game
        level->m_nextLevel = nextLevel;
        level->m_nextMission = 1;
        GameLevelStates::s_instance.CombatTutorial();
        ASSERT_NE(Top<CombatTutorial>(), nullptr);
        EXPECT_EQ(game->_nStateIndex, 0);
    }
};

TEST_F(BetweenMissions, TheSelectKeyStartsTheNextMission)
{
    ShowViewer();
    game->_keysPressed = Key_DS_A;
    game->CurrentState()->Update();
    game->_keysPressed = 0;
    EXPECT_NE(Top<GS_LoadLevel>(), nullptr);
    EXPECT_EQ(game->nCurrentLevel, 1);
    EXPECT_EQ(game->nCurrentMission, 1);
}

TEST_F(BetweenMissions, TheExitButtonStartsTheNextMission)
{
    ShowViewer();
    TapTop(COMBAT_RECT_EXIT);
    EXPECT_NE(Top<GS_LoadLevel>(), nullptr);
    EXPECT_EQ(game->nCurrentMission, 1);
}

// The next mission on another level with a travel animation goes by the world
// map, which shows the journey before the load.
TEST_F(BetweenMissions, AMissionOnALevelWithATravelAnimationGoesByTheWorldMap)
{
    ASSERT_NE(WORLD_MAP_ANIMS[2], -1);
    ASSERT_NE(game->nCurrentLevel, 2);
    ShowViewer(2);
    game->_keysPressed = Key_DS_A;
    game->CurrentState()->Update();
    game->_keysPressed = 0;
    EXPECT_NE(Top<GS_WorldMap>(), nullptr);
    EXPECT_EQ(Top<CombatTutorial>(), nullptr);
    EXPECT_EQ(game->nCurrentLevel, 2);
    EXPECT_EQ(game->nCurrentMission, 1);
}

} // namespace
