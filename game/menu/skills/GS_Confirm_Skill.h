// The purchase dialogs of the upgrade page, drawn over the frozen mission with the
// skill screens' art: the confirmation of a health slot or a sword level with its
// price (yes applies the upgrade and shows the congratulation), and the
// congratulation with a single ok button.
#pragma once
#include "menu/gxConfirmMsg.h"

class GS_Confirm_Skill : public gxConfirmMsg {
public:
    explicit GS_Confirm_Skill(int cost);

    // 0, or -1 when the confirmation's buttons cannot be made.
    int Create() override;
    void Render() override;
    // A tap acts on the button it lands in, without hover.
    void OnMouseAction(int rectId) override;
    void OnBack() override;
    void OnYes() override;
    virtual void OnOk();
    void ForceTerminate() override;

protected:
    // Yes and no off screen, ok centred at the bottom.
    void UseCongratulationLayout();
    // The hero's health slots: full, the newest blinking, empty, 8 in all.
    void PaintHealthSlots(int& flickerframe);
    void PaintSwords(int leftFrame, int rightFrame);
    void DrawDialogText(int stringId, bool wrapped);
    void PlaySound(int id);

    int m_nCost;
};

class GS_Confirm_UpgradeLife : public GS_Confirm_Skill {
public:
    explicit GS_Confirm_UpgradeLife(int cost) : GS_Confirm_Skill(cost), flickerframe(0) {}
    void Render() override;
    void OnYes() override;
    int flickerframe;
};

class GS_Confirm_UpgradeSword : public GS_Confirm_Skill {
public:
    explicit GS_Confirm_UpgradeSword(int cost) : GS_Confirm_Skill(cost) {}
    void Render() override;
    void OnYes() override;
};

class GS_Congrats_UpgradeLife : public GS_Confirm_Skill {
public:
    explicit GS_Congrats_UpgradeLife(int cost) : GS_Confirm_Skill(cost), flickerframe(0) {}
    void Render() override;
    int flickerframe;
};

class GS_Congrats_UpgradeSword : public GS_Confirm_Skill {
public:
    // Keeps the price paid as a negative cost (no price box) and draws once.
    explicit GS_Congrats_UpgradeSword(int cost);
    void Render() override;
    int flickerframe;
};
