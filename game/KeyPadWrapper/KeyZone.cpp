/*
 * Turns touches on the five on-screen buttons into key presses of the game object, and draws the
 * buttons. For a touch going down or moving, updatePressKeyZones marks each active button under
 * the finger as held by that touch and sends the key mask from getCurrentAction to KeyPressed. A
 * button held by that touch but no longer under it is released. Every release path goes through
 * KeyZone::Release, which sends KeyReleased with the stored crtKeyAction, so the key let go is the
 * one pressed even if the hero's situation changed since. g_SheatedWeaponTimer is shared:
 * isInCombat counts it down and a press of button 4 re-arms it.
 */
#include "KeyPadWrapper/KeyZone.h"

#include "Game.h"
#include "GameQueries.h"
#include "GameStates/gxGameState.h"
#include "Sprite.h"

KeyZone* s_keyzones[KEYZONE_COUNT] = {};
// Starting at -1 makes isInCombat false until a sword fight or a press of button 4 sets it.
int g_SheatedWeaponTimer = -1;
bool g_bSlowWalk = false;

namespace {
// Key codes of the buttons' keys (see GetKeyMask).
enum {
    KEYCODE_NONE = -1,
    KEYCODE_DS_B = 98,
    KEYCODE_DS_BLOCK = 99,
    KEYCODE_DS_Y = 100,
    KEYCODE_DS_A = 102,
    KEYCODE_DS_X = 104,
};

enum { WEAPON_DAGGERS, WEAPON_CROSSBOW, WEAPON_SWORD, WEAPON_BOMB, WEAPON_SMOKE_BOMB, WEAPON_NONE };

CHeroQueries* Hero()
{
    CLevelQueries* level = CLevelQueries::Current();
    return level ? level->GetHeroQueries() : nullptr;
}

// Buttons react only while the running game is on top and no cutscene plays.
bool ButtonsListen(cGame* pGame)
{
    CLevelQueries* level = CLevelQueries::Current();
    if (level && level->IsCutscenePlaying())
        return false;
    gxGameState* top = pGame ? pGame->CurrentState() : nullptr;
    return top && top->isKindOf(STATE_KIND_RUN);
}

void TriggerSwordToggle()
{
    if (CRunStateQueries* run = CRunStateQueries::Current())
        run->SetKeyToTrigger(KEY_TOGGLE_SWORD);
}
} // namespace

// x2 and y2 are exclusive edges: x=10, w=70 gives x1=10, x2=80, so isHit accepts x from 11 to 79.
// A new button starts unheld (touchId -1), with no key, active and not blinking.
KeyZone::KeyZone(short id_, short sprite, short x, short y, short w, short h)
    : x1(x), y1(y), x2((s16)(x + w)), y2((s16)(y + h)), id(id_), touchId(-1), sprite_id(sprite), crtKeyAction(-1),
      pressed(FALSE), isActive(TRUE), isBlinking(FALSE), frameCounter(0)
{
}

void KeyZone::Release(cGame* pGame)
{
    pressed = FALSE;
    touchId = -1;
    // -1 means no key is held; resetting it after KeyReleased makes a second Release send nothing.
    if (crtKeyAction != -1) {
        if (pGame)
            pGame->KeyReleased(crtKeyAction);
        crtKeyAction = -1;
    }
}

int KeyZone::DrawKeyZone(int zoneId, bool _bInCombat, bool _bHasThrowing)
{
    // The blink phases below read this counter, which advances on every draw, even while the
    // button is inactive.
    ++frameCounter;
    int frame = KEYZONE_FRAME_NONE;
    bool fastBlink = false;
    switch (zoneId) {
    case 0:
        frame = 3;
        break;
    case 1:
        if (isBOSS_AXE() || isBOSS_CHARGER() || isBOSS_SG_X()) {
            frame = 9;
            fastBlink = true;
        } else {
            frame = _bHasThrowing ? getWeaponFrame() : 9;
        }
        break;
    case 2:
        frame = 5;
        fastBlink = isBOSS_SG_Y();
        break;
    case 3:
        frame = _bInCombat ? 11 : KEYZONE_FRAME_NONE;
        break;
    case 4:
        frame = getSpecialFrame();
        break;
    default:
        break;
    }
    // KEYZONE_FRAME_NONE is negative, so button 3 outside combat paints nothing and returns it.
    if (frame < 0)
        return KEYZONE_FRAME_NONE;
    // A held button shows frame + 1. Otherwise a blinking one shows + 1 on four of every eight
    // draws, and a fast blink on two of every four.
    if (pressed) {
        frame += 1;
    } else {
        if (isBlinking && (frameCounter & 7) <= 3)
            frame += 1;
        if (fastBlink && (frameCounter & 3) <= 1)
            frame += 1;
    }
    cGame* game = cGame::getGame();
    // The sprite slot is range-checked. The frame is painted at the rectangle's centre: x1=10,
    // x2=80 gives x 45.
    Sprite* sprite = game && game->pSprites && sprite_id >= 0 && sprite_id < NUM_SPRITE_SLOTS ? game->pSprites[sprite_id] : nullptr;
    if (sprite && isActive)
        sprite->PaintFrame(frame, x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2, 0);
    return frame;
}

bool updatePressKeyZones(cGame* pGame, int x, int y, int touch)
{
    // Every path returns false, so the result never says whether a button was hit.
    if (!ButtonsListen(pGame))
        return false;
    // Computed once, so all buttons see the same situation, and isInCombat's countdown runs once
    // per call.
    bool inCombat = isInCombat();
    bool hasThrowing = hasThrowingWeapon();
    for (int i = 0; i < KEYZONE_COUNT; ++i) {
        KeyZone* zone = s_keyzones[i];
        if (!zone)
            continue;
        if (zone->isActive && zone->isHit((short)x, (short)y)) {
            zone->pressed = TRUE;
            zone->touchId = (s16)touch;
            // For some buttons getCurrentAction triggers the sword toggle and returns 0, and that
            // 0 is what KeyPressed receives.
            zone->crtKeyAction = getCurrentAction(i, inCombat, hasThrowing);
            pGame->KeyPressed(zone->crtKeyAction);
        } else if (zone->touchId == touch) {
            // Also for a button switched off while held, so its key is not left down.
            zone->Release(pGame);
        }
    }
    return false;
}

// x and y are unused: release goes by touch id alone.
bool updateReleaseKeyZones(cGame* pGame, int x, int y, int touch)
{
    // A button switched off while held still lets go of its key when its finger lifts.
    for (int i = 0; i < KEYZONE_COUNT; ++i)
        if (s_keyzones[i] && s_keyzones[i]->touchId == touch)
            s_keyzones[i]->Release(pGame);
    return false;
}

void releaseKeyZonesIfJoystick(cGame* pGame, int x, int y, int touch)
{
    for (int i = 0; i < KEYZONE_COUNT; ++i)
        if (s_keyzones[i] && s_keyzones[i]->touchId == touch)
            s_keyzones[i]->Release(pGame);
}

void releaseAllKeyZones()
{
    // The game comes from cGame::getGame; with null, Release still clears each button's state.
    cGame* game = cGame::getGame();
    for (int i = 0; i < KEYZONE_COUNT; ++i)
        if (s_keyzones[i])
            s_keyzones[i]->Release(game);
}

bool isBOSS_AXE()
{
    CHeroQueries* hero = Hero();
    return hero && hero->OponentIsBOSS_AXE();
}

bool isBOSS_CHARGER()
{
    CHeroQueries* hero = Hero();
    return hero && hero->OponentIsBOSS_CHARGER();
}

bool isBOSS_SG_X()
{
    CHeroQueries* hero = Hero();
    return hero && hero->OponentIsBOSS_SG_X();
}

bool isBOSS_SG_Y()
{
    CHeroQueries* hero = Hero();
    return hero && hero->OponentIsBOSS_SG_Y();
}

// Mirrors the three-boss test used in DrawKeyZone and getCurrentAction; SG_Y is not part of it.
bool IsBossFight() { return isBOSS_AXE() || isBOSS_CHARGER() || isBOSS_SG_X(); }

// Without a level the timer is only read. In a sword fight the result is true and the timer is
// left alone. Otherwise each call decrements first: from 20, the next 19 calls return true and the
// 20th returns false.
bool isInCombat()
{
    CLevelQueries* level = CLevelQueries::Current();
    if (!level)
        return g_SheatedWeaponTimer > 0;
    CHeroQueries* hero = level->GetHeroQueries();
    if (hero && hero->IsCombatSwordState())
        return true;
    --g_SheatedWeaponTimer;
    return g_SheatedWeaponTimer > 0;
}

bool hasThrowingWeapon()
{
    CHeroQueries* hero = Hero();
    if (!hero)
        return false;
    // Only the sword and WEAPON_NONE count as non-throwing.
    int weapon = hero->GetSelectedWeapon();
    return weapon == WEAPON_DAGGERS || weapon == WEAPON_CROSSBOW || weapon == WEAPON_BOMB
        || weapon == WEAPON_SMOKE_BOMB;
}

// Button 0 always means B. Button 1 in one of the three boss fights toggles the sword when a
// throwing weapon is selected, else X; outside them it means Y with a throwing weapon unless
// fighting SG_Y, else X. Button 2 means Y when fighting SG_Y or without a throwing weapon;
// otherwise it toggles the sword. Button 3 blocks. Button 4 means A and, when active in combat,
// re-arms the timer to 20.
int getCurrentAction(int id, bool _bInCombat, bool _bHasThrowing)
{
    KeyZone* zone = id >= 0 && id < KEYZONE_COUNT ? s_keyzones[id] : nullptr;
    bool active = zone && zone->isActive;
    int code = KEYCODE_NONE;
    switch (id) {
    case 0:
        code = KEYCODE_DS_B;
        break;
    case 1:
        if (isBOSS_AXE() || isBOSS_CHARGER() || isBOSS_SG_X()) {
            if (_bHasThrowing)
                TriggerSwordToggle();
            else
                code = KEYCODE_DS_X;
        } else {
            code = _bHasThrowing && !isBOSS_SG_Y() ? KEYCODE_DS_Y : KEYCODE_DS_X;
        }
        break;
    case 2:
        if (isBOSS_SG_Y() || !_bHasThrowing)
            code = KEYCODE_DS_Y;
        else
            TriggerSwordToggle();
        break;
    case 3:
        code = KEYCODE_DS_BLOCK;
        break;
    case 4:
        if (active && _bInCombat)
            g_SheatedWeaponTimer = 20;
        code = KEYCODE_DS_A;
        break;
    default:
        break;
    }
    // A missing or inactive button yields 0, whatever code was chosen above.
    return active ? GetKeyMask(code) : 0;
}

// With no hero, or a weapon not listed, the frame is 7.
int getWeaponFrame()
{
    CHeroQueries* hero = Hero();
    if (!hero)
        return 7;
    switch (hero->GetSelectedWeapon()) {
    case WEAPON_DAGGERS: return 54;
    case WEAPON_CROSSBOW: return 56;
    case WEAPON_SWORD: return 9;
    case WEAPON_BOMB: return 60;
    case WEAPON_SMOKE_BOMB: return 62;
    default: return 7;
    }
}

// The frame follows the level's interaction icon; no level, or an icon not listed, gives 52.
int getSpecialFrame()
{
    CLevelQueries* level = CLevelQueries::Current();
    if (!level)
        return 52;
    switch (level->GetInteractionIcon()) {
    case 1:
    case 25: return 79;
    case 2: return 77;
    case 3: return 48;
    case 4: return 69;
    case 5:
    case 7: return 75;
    case 6: return 71;
    case 8: return 66;
    case 19:
    case 20: return 73;
    default: return 52;
    }
}
