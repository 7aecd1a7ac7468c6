// What the input, button and debug code asks of the hero, the loaded level, the
// running-game state and the player profile. Those classes implement these narrow
// interfaces; the level, the running-game state and the profile register themselves
// for the time they exist (the base constructors do it), so "no level" reads as a
// null Current().
#pragma once
#include "common/Types.h"

class CHeroQueries {
public:
    virtual ~CHeroQueries() {}
    virtual int getState() = 0;
    virtual bool IsDying() = 0;
    virtual bool IsCombatSwordState() = 0;
    virtual bool OponentIsBOSS_AXE() = 0;
    virtual bool OponentIsBOSS_CHARGER() = 0;
    virtual bool OponentIsBOSS_SG_X() = 0;
    virtual bool OponentIsBOSS_SG_Y() = 0;
    // Uses left of weapon 0 to 4 (-1 unlimited, 0 not owned).
    virtual int GetWeaponNumUses(int weapon) = 0;
    // 0 daggers, 1 crossbow, 2 sword, 3 bomb, 4 smoke bomb, 5 none.
    virtual int GetSelectedWeapon() = 0;
};

class CLevelQueries {
public:
    static CLevelQueries* Current() { return s_pCurrent; }

    virtual CHeroQueries* GetHeroQueries() = 0; // null before the hero exists
    virtual bool IsCutscenePlaying() = 0;
    virtual int GetTutorialActive() = 0; // m_nTutorialActive
    virtual bool WasTutorialActive() = 0;
    virtual void SetWasTutorialActive(bool was) = 0;
    virtual int GetInteractionIcon() = 0; // -1 for none

protected:
    CLevelQueries() { s_pCurrent = this; }
    virtual ~CLevelQueries()
    {
        if (s_pCurrent == this)
            s_pCurrent = nullptr;
    }

private:
    static CLevelQueries* s_pCurrent;
};

// The running-game state.
class CRunStateQueries {
public:
    static CRunStateQueries* Current() { return s_pCurrent; }

    virtual bool IsWeaponChoiceOpen() = 0; // m_nWeaponState nonzero
    virtual void SetKeyToTrigger(int key) = 0;

protected:
    CRunStateQueries() { s_pCurrent = this; }
    virtual ~CRunStateQueries()
    {
        if (s_pCurrent == this)
            s_pCurrent = nullptr;
    }

private:
    static CRunStateQueries* s_pCurrent;
};

// The profile fields the debug cheats change.
class CProfileCheatQueries {
public:
    static CProfileCheatQueries* Current() { return s_pCurrent; }

    virtual u16 GetTotalOrbs() = 0;
    virtual void SetTotalOrbs(u16 orbs) = 0;
    virtual u16 GetTotalGainedOrbs() = 0;
    virtual void SetTotalGainedOrbs(u16 orbs) = 0;
    virtual void ClearCheatUnlockLevels() = 0; // m_CheatUnlockLevels
    virtual void NewUnlockPoint(int a, int b, int c, int d) = 0;

protected:
    CProfileCheatQueries() { s_pCurrent = this; }
    virtual ~CProfileCheatQueries()
    {
        if (s_pCurrent == this)
            s_pCurrent = nullptr;
    }

private:
    static CProfileCheatQueries* s_pCurrent;
};

// The stick and the action buttons are not drawn without a hero, while the hero
// dies, or while the weapon choice is open over a hero who has the sword.
bool AreOnScreenControlsHidden();
