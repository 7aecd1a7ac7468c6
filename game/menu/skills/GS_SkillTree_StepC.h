// The upgrade page: the orb count, the next health slot and the next sword level
// with their prices; a tap on either opens the message or the purchase dialog.
// In the tutorial mode three explained steps walk through the page, every tap or
// select key advancing one step, and the third closes it.
#pragma once
#include "menu/skills/gxSkillMenu.h"

enum {
    UPGRADE_ITEM_ORBS = 32,
    UPGRADE_ITEM_LIFE = 33,
    UPGRADE_ITEM_SWORD = 34,
    UPGRADE_ITEM_COUNT = 3,
    UPGRADE_TUTORIAL_STEPS = 3,
};

class GS_SkillTree_StepC : public gxSkillMenu {
public:
    explicit GS_SkillTree_StepC(bool bTutorial);
    ~GS_SkillTree_StepC() override;

    // 0, or -1 rectangles, -2 items, -10 - i item i's rectangle, -6 back rectangle.
    int Create() override;
    void Update() override;
    void Render() override;
    void OnMouseAction(int rectId) override;
    void DoAction(int id, int flags) override;
    void NextState() override {}
    void PrevState() override {}

    // The sword icon (frame of slot 78) for the next upgrade's price.
    static int SwordFrameForCost(int cost);

protected:
    void AdvanceTutorial();
    void DrawItem(int i);

    int m_nTutStep;
    int m_nBlinkIdx;
    int m_nCnt;
};
