// A title screen that waits for a tap: a small animation and a blinking prompt;
// the tap opens the main menu. Nothing in the game creates it.
#pragma once
#include "GameStates/gxMenu.h"

class GS_TouchToContinue : public gxMenu {
public:
    enum { ANIM_STEPS = 15, FLASH_PERIOD = 1999, FLASH_SHOWN = 1500 };

    GS_TouchToContinue();
    void Update() override;
    void Render() override;
    void DoAction(int id, int flags) override;
    void OnMouseAction(int id) override {}
    void OnBack() override {}

    int m_module;
    int touchFlashInitTime;
    int touchFlashCurrentTime;
};
