// A start-up check of the save data: a missing file is written fresh, a damaged
// one is reported (and cleared on a tap), then the main menu follows.
#pragma once
#include "GameStates/gxGameState.h"

class GS_CheckCard : public gxGameState {
public:
    enum { STATE_CHECK = 1, STATE_DONE = 2 };

    GS_CheckCard() : m_nState(STATE_CHECK) {}
    void Update() override;
    void Render() override {}

    int m_nState;
};
