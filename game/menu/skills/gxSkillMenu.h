// Base of the skill and upgrade screens shown over the frozen mission: a back
// button that returns to the game and a next button that turns the page.
#pragma once
#include "GameStates/gxMenu.h"

class Level;

// Through the mission's sound manager; nothing without a level or one.
void PlayLevelSound(Level* level, int id);

class gxSkillMenu : public gxMenu {
public:
    gxSkillMenu();

    virtual void NextState() = 0;
    virtual void PrevState() = 0;

    void OnMouseAction(int rectId) override;
    // Back to the running game: minimap refresh, palette switch, 5 frames without jumps.
    void OnBack() override;
    void ForceTerminate() override;

    // The next (frame 24, 25 lit) and back buttons of slot 78, when their rectangles exist.
    void PaintButtons(bool animateButtonNext);

protected:
    void PlayLevelSound(int id) { ::PlayLevelSound(pLevel, id); }

    Level* pLevel;
};
