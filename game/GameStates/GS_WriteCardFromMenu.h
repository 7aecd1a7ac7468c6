// Saving the storage block from the menus: the save runs in the first update and
// the state pops; a failed save (or a profile whose last save failed) shows
// GS_BackupMemoryError, which a tap dismisses.
// The profile's m_NeedsCardSave stays set until a save has succeeded. A damaged
// save is answered by GS_BackupMemoryCorrupt.
#pragma once
#include "GameStates/gxGameState.h"

class GS_WriteCardFromMenu : public gxGameState {
public:
    explicit GS_WriteCardFromMenu(int nStartBrightness);
    bool isKindOf(int kind) override { return kind == STATE_KIND_SAVE; }
    void Update() override;
    void Render() override;
    void OnMouseAction(int) override {}
    void DoAction(int, int) {}

    u8 m_nCounter;
    u32 m_nTime;
    s8 m_nBrightness;
};

class GS_BackupMemoryError : public gxGameState {
public:
    explicit GS_BackupMemoryError(const u16* str);
    int Create() override;
    void Update() override {}
    void Render() override;
    void OnMouseAction(int id) override;

    const u16* m_szText;
};

// A damaged save: a tap or the select key clears every pack and saves afresh.
class GS_BackupMemoryCorrupt : public gxGameState {
public:
    void Update() override;
    void Render() override;
    void OnMouseAction(int) override { DoAction(0, 0); }
    void DoAction(int, int);
};
