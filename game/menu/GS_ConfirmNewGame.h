// Starting over while a campaign is in progress: yes clears the progress and opens
// the difficulty choice for a new game.
#pragma once
#include "menu/gxConfirmMsg.h"

class GS_Confirm_NewGame : public gxConfirmMsg {
public:
    GS_Confirm_NewGame();

    int Create() override;
    void Render() override;
    void OnYes() override;
};
