// The two pages of the skill tree: which skills the story has unlocked, with the
// name and description of the selected one. Skills are not bought here. A new
// skill blinks until it has been selected once; the next button, the shoulder
// keys and the select key turn the page.
#pragma once
#include "menu/skills/gxSkillMenu.h"

enum {
    SKILL_PAGE_A_COUNT = 11,
    SKILL_PAGE_B_COUNT = 6,
    SKILL_ITEM_LOCKED = 2,   // item flag of a skill not yet unlocked
    SKILL_ICON_SIZE = 40,
};

class GS_SkillTree_StepA : public gxSkillMenu {
public:
    explicit GS_SkillTree_StepA(int page);
    ~GS_SkillTree_StepA() override;

    // 0, or -1 rectangles, -2 items, -5 a skill, -6 back, -7 next rectangle.
    int Create() override;
    void Update() override;
    void Render() override;
    void DoAction(int id, int flags) override;
    void NextState() override;
    void PrevState() override;

    // Item index -> item id on page A: skills 7 and 8 have each other's id.
    static int SkillItemId(int page, int index);

protected:
    // The selected item, or null (nothing is selected after Resume).
    TMenuItem* SelectedItem();
    bool IsUnlocked(const TMenuItem& item) const;
    bool IsVisited(const TMenuItem& item) const;
    // Any of bits 11..16 unlocked but not yet looked at.
    static bool PageBHasNews();
    void DrawSkillText(const TMenuItem* item);

    u8 m_currentPage;
    u8 m_isPaletteSet;
};

class GS_SkillTree_StepB : public GS_SkillTree_StepA {
public:
    GS_SkillTree_StepB() : GS_SkillTree_StepA(1) {}
    void NextState() override;
    void PrevState() override;
};
