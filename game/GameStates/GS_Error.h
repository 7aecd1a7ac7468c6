// The fallback state shown when start-up fails. It lives outside the stack,
// owned by the game object, and has no way out.
#pragma once
#include "GameStates/gxGameState.h"

class GS_Error : public gxGameState {
public:
    void Update() override;
};
