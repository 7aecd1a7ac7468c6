// A message screen that stops the game where it is: the halt text, wrapped and
// centred. The game has no path that opens it.
#pragma once
#include "GameStates/gxGameState.h"

class GS_Halt : public gxGameState {
public:
    GS_Halt();
    bool isKindOf(int kind) override { return kind == STATE_KIND_HALT; }
    void Update() override {}
    void Render() override;

    int m_nCount = 0;
};
