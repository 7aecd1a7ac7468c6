// The end of the campaign: a congratulation and a blinking prompt; a tap or the
// select key unlocks hard mode, resets the campaign's checkpoint, returns to the
// main menu and saves.
#pragma once
#include "GameStates/gxGameState.h"

class GS_EndGame : public gxGameState {
public:
    int Create() override;
    void Update() override;
    void Render() override;
    void OnMouseAction(int) override { Next(); }
    void Next();

    int m_nCnt = 0;
};
