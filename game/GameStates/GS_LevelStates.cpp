/*
 * Implements the level's requests by replacing the current state through the global g_pGame: a
 * restart reloads from the checkpoint, the next level loads or falls back to the world map, and
 * the rest open the end of the game, the combat tutorial or a video.
 */
#include "GameStates/GS_LevelStates.h"

#include "Game.h"
#include "GameStates/GS_LoadLevel.h"
#include "GameStates/GS_WorldMap.h"
#include "menu/CombatTutorial.h"
#include "menu/GS_EndGame.h"
#include "menu/GS_VideoCutscene.h"

GameLevelStates GameLevelStates::s_instance;

void GameLevelStates::RestartFromCheckpoint()
{
    cGame* game = g_pGame;
    // The checkpoint restore is set up before the loader exists; with fade on and brightness 0 the
    // loader starts in its fade-out, and it keeps the cache.
    game->StartLevelLoad_RestoreFromCheckpoint(1);
    game->ChangeState(new GS_LoadLevel(true, 0, true, false));
}

void GameLevelStates::EndGame()
{
    g_pGame->ChangeState(new GS_EndGame());
}

void GameLevelStates::CombatTutorial()
{
    g_pGame->ChangeState(new ::CombatTutorial(1, -17));
}

void GameLevelStates::LoadNextLevel(int level, int mission)
{
    cGame* game = g_pGame;
    // A refused load goes to the world map; an accepted one opens the loader at brightness -16
    // (fade-in) with textures reset.
    if (game->StartLevelLoad(level, mission))
        game->ChangeState(new GS_LoadLevel(true, -16, false, true));
    else
        game->ChangeState(new GS_WorldMap());
}

void GameLevelStates::PlayVideoCutscene(const char* name, int introMusic, int loopMusic)
{
    g_pGame->ChangeState(new GS_VideoCutscene(name, introMusic, loopMusic));
}
