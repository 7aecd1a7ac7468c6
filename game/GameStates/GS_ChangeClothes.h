// The disguise change: over the frozen scene the screen darkens, at its darkest
// the hero takes the victim's clothes and the victim fades out of play, then the
// screen brightens again and the state pops.
#pragma once
#include "GameStates/gxGameState.h"

class CActorHuman;

class GS_ChangeClothes : public gxGameState {
public:
    enum { STATE_DARKENING = 0, STATE_BRIGHTENING = 1, DARKEST = -16, OVERLAY_ALPHA_STEP = 15 };

    // The victim is not owned; the state renders once.
    explicit GS_ChangeClothes(CActorHuman* pVictim);
    void Update() override;
    void Render() override;

    int m_nBrightness;
    int m_nState;
    CActorHuman* m_pVictim;

private:
    // The hero in the victim's clothes, the victim fading out, one level frame.
    void TakeClothes();
};
