// The language list: at the first start (no language chosen yet) the first choice
// switches to the main menu; opened from the options it changes the language in
// place and stays until back.
#pragma once
#include "menu/gxMainMenu.h"

enum { LANGUAGE_LABEL_FIRST = 177, LANGUAGE_COUNT = 6 };

class GS_SelectLanguage : public gxMainMenu {
public:
    GS_SelectLanguage();

    int Create() override;
    void Resume() override;
    void Render() override;
    void DoAction(int id, int flags) override;
    void OnMouseAction(int rectId) override;
    void OnBack() override;

protected:
    void PaintBlinkingItem(int i);
    // Applies the blinked choice; true when this state has been replaced.
    bool ApplyChoice();

    int bounceframes;
    int bounceitem;
};
