// The running game: the world advances and is drawn in its Render; its touch
// rectangles are the HUD's buttons (pause, message skip, and the skill tree,
// upgrades and weapon buttons the HUD places while it shows them).
#pragma once
#include "GameQueries.h"
#include "GameStates/gxGameState.h"

class GS_Run : public gxGameState, public CRunStateQueries {
public:
    explicit GS_Run(bool bInit);
    ~GS_Run() override;
    bool isKindOf(int kind) override { return kind == STATE_KIND_RUN; }
    int Create() override;
    void Update() override;
    void Render() override;
    void Resume() override;
    void ForceTerminate() override;
    void OnMouseAction(int id) override;
    // Draws the scene once without advancing the world (an overlay closed over it).
    void DoResume();

    // CRunStateQueries.
    bool IsWeaponChoiceOpen() override { return m_nWeaponState != 0; }
    void SetKeyToTrigger(int key) override { m_nKeyToTrigger = key; }

    int m_nWeaponState;
    u8 m_bInit;
    static int m_nKeyToTrigger;
};
