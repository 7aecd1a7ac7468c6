#include "GameStates/GS_LevelStates.h"

#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "menu/CombatTutorial.h"
#include "menu/GS_MainMenu.h"
#include "osp/Log.h"

GameLevelStates GameLevelStates::s_instance;

void GameLevelStates::RestartFromCheckpoint()
{
    cGame* game = g_pGame;
    game->StartLevelLoad_RestoreFromCheckpoint(1);
    game->ChangeState(new GS_LoadLevel(true, 0, true, false));
}

void GameLevelStates::EndGame()
{
    // The end-of-campaign screens come before the menu once they exist.
    cGame* game = g_pGame;
    game->quitGameToMenu();
    game->ClearStateStack();
    game->PushState(new GS_MainMenu());
}

void GameLevelStates::CombatTutorial()
{
    // The viewer opens on the new movie; its exit starts the next mission.
    g_pGame->ChangeState(new ::CombatTutorial(1, -17));
}

void GameLevelStates::LoadNextLevel(int level, int mission)
{
    cGame* game = g_pGame;
    // The world-map travel (GS_WorldMap) is not shown yet: the load starts at once.
    game->StartLevelLoad(level, mission);
    game->ChangeState(new GS_LoadLevel(true, -16, false, true));
}

void GameLevelStates::PlayVideoCutscene(const char* name, int, int)
{
    // Without the movie state the story movie is skipped and the next mission loads.
    AppLog("The story movie \"%s\" is not played", name ? name : "");
    if (Level* level = g_pGame->pLevel)
        LoadNextLevel(level->m_nextLevel, level->m_nextMission);
}
