// Key masks of the game object and the set-up, activity and drawing of the action
// buttons.
#include "CTouchPad.h"
#include "Game.h"
#include "GameQueries.h"
#include "KeyPadWrapper/KeyZone.h"

namespace {
struct KeyZoneLayout {
    short x, y;
};
// Top-left corners of buttons 0 to 4; all are KEYZONE_SIZE square.
const KeyZoneLayout KEYZONE_LAYOUT[KEYZONE_COUNT] = {{410, 160}, {395, 235}, {320, 250}, {145, 250}, {410, 90}};

// drawKeyZones compares the hero's state with this value: when no weapon has uses left, button 1
// is shown only in this state.
const int HERO_STATE_BOMB_ARMED = 109;

// Tutorial bits and the buttons each one highlights.
struct TutorialButtons {
    int tutorial;
    int buttons; // bit i: button i
};
// Matching is by equality, so only a single tutorial value is found; for example, 512 lights
// buttons 2 and 1.
const TutorialButtons TUTORIAL_BUTTONS[] = {
    {4, 1 << 2}, {128, 1 << 3}, {512, (1 << 2) | (1 << 1)}, {64, 1 << 1}, {8192, 1 << 1}, {1024, 1 << 4},
};

// A zone that was never created is skipped; the id must already be in range, which togleKeyZone
// checks.
void SetZone(int id, bool active, bool blink)
{
    if (KeyZone* zone = s_keyzones[id]) {
        zone->isActive = active;
        zone->isBlinking = blink;
    }
}
} // namespace

int GetKeyMask(int keyCode)
{
    // Codes 0 to 3 give diagonals made of two direction bits, and each action has two codes; for
    // example, 50 and 98 both give Key_DS_B. An unknown code gives 0.
    switch (keyCode) {
    case 0: return Key_LEFT | Key_UP;
    case 1: return Key_RIGHT | Key_UP;
    case 2: return Key_LEFT | Key_DOWN;
    case 3: return Key_RIGHT | Key_DOWN;
    case 37: return Key_LEFT;
    case 38: return Key_UP;
    case 39: return Key_RIGHT;
    case 40: return Key_DOWN;
    case 48: case 96: return Key_DS_SELECT;
    case 49: case 97: return Key_DS_START;
    case 50: case 98: return Key_DS_B;
    case 51: case 99: return Key_DS_BLOCK;
    case 52: case 100: return Key_DS_Y;
    case 53: case 101: return Key_DS_KICK;
    case 54: case 102: return Key_DS_A;
    case 55: case 103: return Key_DS_L;
    case 56: case 104: return Key_DS_X;
    case 57: case 105: return Key_DS_R;
    default: return 0;
    }
}

void cGame::RemoveEffect(int mask)
{
    // A press or release queued this frame is dropped before UpdateKeys sees it.
    m_tempKeyPressed &= ~mask;
    m_tempKeyReleased &= ~mask;
}

void cGame::updateGameKeys()
{
    // While the flag is set, R is queued as both pressed and released in every frame. UpdateKeys
    // keeps R down and defers its release, and the next frame's new pair cancels that release, so
    // R stays held until the flag clears.
    if (g_bSlowWalk) {
        KeyPressed(Key_DS_R);
        KeyReleased(Key_DS_R);
    }
}

void cGame::UpdateKeys()
{
    updateGameKeys();
    int tap = CTouchPad::GetTap(0) == 1 ? (int)Key_ONE_TAP : 0;
    // Keys both pressed and released since the last update are held for this frame and reported as
    // released in the next one.
    int both = m_tempKeyPressed & m_tempKeyReleased;
    if (_keysDisabled > 0)
        m_tempKeyPressed = 0;
    // A tap counts as a press only on the first frame of a run of taps; it is released on the
    // first frame without one.
    m_tempKeyPressed |= tap & ~_keysCurrentPadWin;
    _keysPressed = m_tempKeyPressed & ~_keysCurrent;
    _keysCurrent |= m_tempKeyPressed;
    m_tempKeyPressed = 0;
    // The release mask is the queued releases minus the one-frame keys, plus last frame's tap if
    // it has ended.
    m_tempKeyReleased = (m_tempKeyReleased & ~both) | (_keysCurrentPadWin & ~tap);
    _keysCurrentPadWin = tap;
    _keysCurrent &= ~m_tempKeyReleased;
    _keysReleased = m_tempKeyReleased;
    m_tempKeyReleased = both;
    // _keysDisabled counts the updates during which queued presses are dropped.
    if (_keysDisabled > 0)
        --_keysDisabled;
}

void cGame::DisableKeys(int frames, bool disableInGameMenuKey)
{
    _keysDisabled = frames;
    _keysPressed = 0;
    _keysDown = 0;
    _keysCurrent = 0;
}

void cGame::initKeyZones()
{
    // Only missing zones are created, so a call on every level load keeps the existing ones.
    for (int i = 0; i < KEYZONE_COUNT; ++i)
        if (!s_keyzones[i])
            s_keyzones[i] = new KeyZone((short)i, KEYZONE_SPRITE, KEYZONE_LAYOUT[i].x, KEYZONE_LAYOUT[i].y,
                                        KEYZONE_SIZE, KEYZONE_SIZE);
    // Button 4 always starts inactive after this call.
    SetZone(4, false, false);
}

void cGame::destroyKeyZones()
{
    for (int i = 0; i < KEYZONE_COUNT; ++i) {
        delete s_keyzones[i];
        s_keyzones[i] = nullptr;
    }
}

void cGame::togleKeyZone(int id, bool active, bool blink)
{
    // Out-of-range ids are ignored.
    if (id >= 0 && id < KEYZONE_COUNT)
        SetZone(id, active, blink);
}

bool cGame::isActive(int id) { return id >= 0 && id < KEYZONE_COUNT && s_keyzones[id] && s_keyzones[id]->isActive; }

void cGame::drawKeyZones(bool isTutorialActive)
{
    if (AreOnScreenControlsHidden())
        return;
    CLevelQueries* level = CLevelQueries::Current();
    CHeroQueries* hero = level->GetHeroQueries();

    // During a tutorial every button is switched off first; then only the table's buttons for the
    // active tutorial are lit, blinking.
    if (isTutorialActive) {
        for (int i = 0; i < KEYZONE_COUNT; ++i)
            SetZone(i, false, false);
        int tutorial = level->GetTutorialActive();
        for (const TutorialButtons& t : TUTORIAL_BUTTONS)
            if (t.tutorial == tutorial)
                for (int i = 0; i < KEYZONE_COUNT; ++i)
                    if (t.buttons & (1 << i))
                        SetZone(i, true, true);
        level->SetWasTutorialActive(true);
    } else {
        // On the first frame after a tutorial only button 3 is left on; the weapon checks below
        // then set buttons 0 to 2 again.
        if (level->WasTutorialActive()) {
            for (int i = 0; i < KEYZONE_COUNT; ++i)
                SetZone(i, i == 3, false);
            level->SetWasTutorialActive(false);
        }
        int weapon = hero->GetSelectedWeapon();
        bool hasSword = hero->GetWeaponNumUses(2) != 0;
        bool hasAnyWeapon = false;
        for (int w = 0; w < 5; ++w)
            hasAnyWeapon = hasAnyWeapon || hero->GetWeaponNumUses(w) != 0;
        togleKeyZone(0, weapon != 1, false);
        togleKeyZone(2, hasSword, false);
        // With any weapon that has uses, button 1 shows when the sword has uses or the selected
        // weapon is not 5.
        if (hasAnyWeapon)
            togleKeyZone(1, hasSword || weapon != 5, false);
        else
            togleKeyZone(1, hero->getState() == HERO_STATE_BOMB_ARMED, false);
    }

    bool inCombat = isInCombat();
    bool hasThrowing = hasThrowingWeapon();
    // Only active zones are drawn; each is told about combat and throwing weapons.
    for (int i = 0; i < KEYZONE_COUNT; ++i)
        if (s_keyzones[i] && s_keyzones[i]->isActive)
            s_keyzones[i]->DrawKeyZone(i, inCombat, hasThrowing);
}
