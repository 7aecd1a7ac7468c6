// The fallback state shown when start-up fails. It lives outside the stack,
// owned by the game object, and has no way out.
#pragma once
#include "GameStates/gxGameState.h"

class GS_Error : public gxGameState {
public:
    // A new game object starts with nothing reported.
    GS_Error();
    // Shown by whatever path: reports why the game cannot go on.
    int Create() override;
    void Update() override;

    // Logs once why the game cannot go on (the noted load failure) and shows it
    // to the player in a message box.
    static void Report();
    // True once Report has run since the last GS_Error was made: the run
    // then ends in the error state.
    static bool WasReported();
};
