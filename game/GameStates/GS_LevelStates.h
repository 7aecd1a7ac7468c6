// The states the running mission asks for (restart from the checkpoint, the next
// mission, the end of the campaign), registered with the level by the running game.
#pragma once
#include "Level/Level.h"

class GameLevelStates : public Level::ILevelStates {
public:
    void RestartFromCheckpoint() override;
    void EndGame() override;
    void CombatTutorial() override;
    void LoadNextLevel(int level, int mission) override;
    void PlayVideoCutscene(const char* name, int introMusic, int loopMusic) override;

    // The one instance the running game registers.
    static GameLevelStates s_instance;
};
