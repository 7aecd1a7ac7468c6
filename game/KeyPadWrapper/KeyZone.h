// The five on-screen action buttons. A finger that presses one turns into a key bit
// chosen from the hero's situation; the game object folds the bits into its key
// masks once per frame.
#pragma once
#include "KeyPadWrapper/DeviceKey.h"
#include "common/Types.h"

class cGame;

enum {
    KEYZONE_COUNT = 5,
    KEYZONE_SIZE = 70,
    KEYZONE_SPRITE = 26,
    KEYZONE_FRAME_NONE = -2,
};

class KeyZone {
public:
    KeyZone(short id, short sprite_id, short x, short y, short w, short h);

    // Strictly inside the rectangle: a touch on the edge hits nothing.
    bool isHit(short x, short y) const { return x1 < x && x < x2 && y1 < y && y < y2; }
    // Counts the draw, picks the picture frame (KEYZONE_FRAME_NONE for none) and
    // paints it from the button's sprite slot while the button is active.
    int DrawKeyZone(int id, bool _bInCombat, bool _bHasThrowing);
    // Lets go of the button: its key, if any, is released.
    void Release(cGame* pGame);

    s16 x1, y1, x2, y2;
    s16 id;
    s16 touchId;
    s16 sprite_id;
    int crtKeyAction;
    BOOL pressed, isActive, isBlinking;
    int frameCounter;
};

// Indexed by button id; empty slots are null.
extern KeyZone* s_keyzones[KEYZONE_COUNT];
// While positive the hero still counts as in combat for the buttons.
extern int g_SheatedWeaponTimer;
extern bool g_bSlowWalk;

// Touch side, called by the touch pipeline and the stick.
bool updatePressKeyZones(cGame* pGame, int x, int y, int touch);
bool updateReleaseKeyZones(cGame* pGame, int x, int y, int touch);
void releaseKeyZonesIfJoystick(cGame* pGame, int x, int y, int touch);
void releaseAllKeyZones();

// Situation of the hero.
bool isBOSS_AXE();
bool isBOSS_CHARGER();
bool isBOSS_SG_X();
bool isBOSS_SG_Y();
bool IsBossFight();
// Counts g_SheatedWeaponTimer down once per call outside a sword fight.
bool isInCombat();
bool hasThrowingWeapon();
// The key mask a press of button id means now (0 for none).
int getCurrentAction(int id, bool _bInCombat, bool _bHasThrowing);
int getWeaponFrame();
int getSpecialFrame();

// DEVICE_KEY mask of a key code of the stick and the buttons; 0 for other codes.
int GetKeyMask(int keyCode);
