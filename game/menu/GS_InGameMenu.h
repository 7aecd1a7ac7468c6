// The pause menu over a running mission (or a minigame): restart, reload the
// checkpoint, options, help and back to the main menu; the back button and the
// start key resume the game. While it exists cGame::IsInGameMenu is set.
#pragma once
#include "menu/gxMainMenu.h"

enum {
    PAUSE_ITEM_RESTART = 1066,
    PAUSE_ITEM_RELOAD = 1067,
    PAUSE_ITEM_HIDDEN = 1068,
    PAUSE_ITEM_OPTIONS = 1029,
    PAUSE_ITEM_HELP = 1041,
    PAUSE_ITEM_MAIN_MENU = 1069,
};

class GS_InGameMenu : public gxMainMenu {
public:
    GS_InGameMenu();
    ~GS_InGameMenu() override;

    // 0; -432 no rectangles, -1 no items, -6 an item's and -234 the back
    // button's rectangle could not be added.
    int Create() override;
    void Update() override;
    void Render() override;
    void OnMouseAction(int rectId) override;
    // While idle an entry starts the closing blink; after it (or on a tap in any
    // other state) the entry is carried out.
    void DoAction(int id, int flags) override;
    // Resumes the game: the mission's pause music stopped, jumping locked for 5
    // frames, and the frozen scene drawn once.
    void OnBack() override;
    // Stops the current mission's pause music, when its audio row names one.
    void StopSound();
};
