// The weapon choice over the frozen scene: one entry for each weapon the hero has
// uses of, and one for the previous weapon. A choice injects the weapon's toggle
// key into the running game, which resumes when the overlay closes.
#pragma once
#include "GameStates/gxGameState.h"

class GS_WeaponSelect : public gxGameState {
public:
    GS_WeaponSelect();
    ~GS_WeaponSelect() override;
    void Update() override {}
    void Render() override;
    void OnMouseAction(int id) override;
    // The panel, its title and the entries; places the entries' rectangles.
    void DrawWeaponSelection();

    enum { NUM_ENTRIES = 6, ENTRY_PREVIOUS = 5, ENTRY_SIZE = 104 };
};
