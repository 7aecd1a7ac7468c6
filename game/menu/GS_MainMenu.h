// The title screen and root of the front end: continue or new game, combat
// tutorials and missions as an animated list, the options, more-games and exit
// corner buttons, a scrolling smoke layer, the logo of the language, and an exit
// prompt drawn inside the state. It stays at the bottom of the stack during a
// mission.
#pragma once
#include "menu/gxMainMenu.h"

// The exit prompt is shown.
extern int ExitConfirmation;

enum {
    MAIN_ITEM_PLAY = 1026,
    MAIN_ITEM_COMBAT_MOVIES = 1031,
    MAIN_ITEM_MISSIONS = 1028,
    MAIN_RECT_OPTIONS = 1029,
    MAIN_RECT_MORE_GAMES = 100000,
    MAIN_RECT_EXIT = 99,
    MAIN_RECT_EXIT_YES = 100,
    MAIN_RECT_EXIT_NO = 101,
    MAIN_ACTION_CONFIRM_NEW_GAME = 1025,
    MAIN_ACTION_CONTINUE = 1027,
};

class GS_MainMenu : public gxMainMenu {
public:
    GS_MainMenu();

    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override;
    bool isKindOf(int kind) override { return kind == STATE_KIND_MAIN_MENU; }
    void OnMouseAction(int rectId) override;
    void DoAction(int id, int flags) override;
    // The back key does nothing here.
    void OnBack() override {}

protected:
    // Greys the entries that have nothing to open yet.
    void RefreshItemFlags();
    void OpenExitPrompt();
    // A checkpoint to continue, or a campaign begun in the stored checkpoint.
    bool IsCampaignContinuable();
    void ContinueCampaign();
    void PaintExitPrompt();
    void PaintItems();

    int x_offset_smoke;
    int x_max_smoke;
    int fade_timer;
    int fade_option_selected;
    int exitButtonTimer;
};
