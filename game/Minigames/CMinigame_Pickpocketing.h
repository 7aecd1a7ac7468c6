// The pickpocketing minigame: the inside of the victim's bag under a dark cover.
// The player scrubs the cover away with one finger to find the objects, then drags
// the key object onto the exit with up to four fingers, without pushing anything
// against the bag's outline or the other objects, before the time runs out. A
// full-screen game state of the minigame kind with an intro, a countdown, a
// first-time tutorial and a result screen; success runs the victim's script,
// failure raises the alarm. It pops itself.
//
// The field comes from the pickpocketing sheet (sprite slot 35): frame n is
// configuration n, each of its frame-modules a record (u16 module, s16 x, s16 y,
// u8 flags: 255 decoration, else type = flags & 3, movement = (flags >> 2) & 3,
// axes = (flags >> 4) & 3); the modules' opaque spans are the shapes. The cover
// lives in the alpha of the game's shared render target.
//
// Split files: the state and tutorial (CMinigame_Pickpocketing.cpp), the playing
// field (CMinigame_PickpocketingField.cpp), the drawing and the cover
// (CMinigame_PickpocketingDraw.cpp).
#pragma once
#include "GameStates/gxGameState.h"
#include "Sprite.h"
#include "common/Types.h"

class CActor;
class CActorHero;
class CActorHuman;
class CSpriteAnimator;
class CUpdatableTexture;
class TTexture;

struct PICKPOCKENTITY {
    int m_entityType;
    int m_currentX, m_currentY;
    int m_width, m_height;
    int m_moduleIdx;
    int m_highLightModuleIdx;
    int m_collideModuleIdx;
    int m_movementType;
    int m_movementFlags;
    int m_reservedFlags;
    int m_speedX, m_speedY;
    int m_state;
    int m_initialMaskPx;
    int m_currentMaskPx;
    bool m_revealed;
    bool m_dragged;
    int m_currentFingerOffsetX, m_currentFingerOffsetY;
    LINEBOUNDS* m_mask;
    LINEBOUNDS* m_usedMask;
};

class CPickpocketMiniGame : public gxGameState {
public:
    enum { ENTITY_KEY = 0, ENTITY_OBJECT = 1, ENTITY_BAG = 2, ENTITY_EXIT = 3 };
    enum { MOVE_FIXED = 0, MOVE_DRAG = 1, MOVE_SELF = 2 };
    enum { ENT_NORMAL = 0, ENT_HIT = 1, ENT_GRABBED = 2 };
    // Blocking bits of the collision tests.
    enum { BLOCK_PX = 1, BLOCK_PY = 2, BLOCK_NX = 4, BLOCK_NY = 8 };
    enum { FINGERS = 4, NO_ENTITY = 255, MAX_BRUSH_QUADS = 50, START_TIME = 192, TIMEBAR_STEPS = 768 };
    // States of the machine.
    enum {
        ST_INTRO = 0, ST_COUNTDOWN = 1, ST_PLAY = 2, ST_RESULT = 3, ST_LEAVE = 4, ST_TUT_PAGE = 10,
        ST_TUT_PAGE2 = 11, ST_TUT_SCRUB = 12, ST_TUT_SCRUBBED = 13, ST_TUT_KEY = 14, ST_TUT_LAST = 15,
        ST_TUT_TIMEBAR = 17, ST_TUT_DONE = 18, ST_HELP = 19,
    };
    // Results of InitEntitiesFromSprite and init.
    enum { FIELD_OK = 0, FIELD_REFUSED = -1, FIELD_NO_MEMORY = -2 };

    CPickpocketMiniGame(int, int, CActorHuman* victim, CActorHero* hero, int time, signed char);
    ~CPickpocketMiniGame() override;

    bool isKindOf(int kind) override { return kind == STATE_KIND_MINIGAME; }
    int Create() override;
    void Update() override;
    void Render() override;

    int init();
    void InitiatePickpocketing(CActorHuman* victim, CActorHero* hero, int time, signed char);
    void SetTimer(int time);
    bool IsPickpocketing() const { return m_pickpocketingInProgress != 0; }
    int GetTimer() const { return m_nTimerValue; }
    bool IsVictim(CActor* a) const { return a && a == m_victim; }
    bool IsFinished() const { return m_drawState == ST_LEAVE; }
    bool TestIfVictory() const { return m_bVictory != 0; }
    void Reinit();
    void ReinitForTutorial();
    void ReinitAfterTutorial();
    bool CheckIGMButton();
    bool CheckTutorialButton();
    void Minigame_PaintTimeBar(int value, int max);
    void UpdatePickpocketMinigame();

    // The playing field (CMinigame_PickpocketingField.cpp).
    // Builds the entities of configuration n: FIELD_OK; FIELD_REFUSED when the sheet
    // is missing, or the configuration has no key or no bag, or a key, object or
    // bag has no shape; FIELD_NO_MEMORY.
    int InitEntitiesFromSprite(int n);
    void FreeEntities();
    void UpdateRevealMaskTrace(int x0, int y0, int x1, int y1);
    void UpdateRevealMask(int x, int y);
    int GetObjectAtPos(int x, int y);
    void UpdateTouchDown(int x, int y, int finger);
    void UpdateTouchDrag(int x0, int y0, int x1, int y1, int finger);
    void UpdateTouchUp(int finger);
    int GetCollisionWithBag(int entity, int x, int y);
    int GetCollisionType(int entity, int x, int y, int other);
    void HandleCollisionWithObject(int entity, int other);
    void HandleCollisionWithBag(int entity);
    void ClearAllCollisions();
    void UpdateMovingObjects();
    bool CheckIfAllObjectsAreRevealed();

    // The cover and the drawing (CMinigame_PickpocketingDraw.cpp).
    void UpdateOverlayMask(int x0, int y0, int x1, int y1);
    void RenderOverlayMask();
    // The cover filled with one colour (opaque black, or clear once all is revealed).
    void ClearOverlay(float alpha);
    void RenderEntities(bool hideKey);

    int m_savedAIState;
    BOOL m_collisionWithBag;
    int m_arrowAnimationFrame;
    BOOL m_bVictory;
    CActor* m_victim;
    CActorHero* m_hero;
    int m_nTimerValue;
    int m_timer;
    BOOL m_pickpocketingInProgress;
    int m_drawState;
    int m_stateTimer;
    int m_timeBarStep;
    BOOL m_firstPickpocket;
    int m_configurationSaved;
    CSpriteAnimator* m_backgroundAnim;
    CSpriteAnimator* m_keyTutAnim;

    // The playing field.
    int m_nbEntities;
    PICKPOCKENTITY* m_pockEntities;
    int m_keyEntityIdx, m_bagEntityIdx, m_exitEntityIdx;
    u8 m_fingerAssignments[FINGERS];
    LINEBOUNDS* m_revealMask;
    int m_revealMaskW, m_revealMaskH;
    TTexture** m_largeMask;
    CUpdatableTexture* m_overlayMask;
    float m_uvOverlay[8];
    s16 m_vtxOverlay[8];
    float m_uvMasks[MAX_BRUSH_QUADS * 8];
    s16 m_vtxMasks[MAX_BRUSH_QUADS * 8];
    u16 m_quadIndices[MAX_BRUSH_QUADS * 6];
    BOOL m_hasAnyCollision;
    // The configuration could not be played: the minigame ends as a failure
    // without the alarm.
    bool m_bFieldRefused;

private:
    // The play step of state 2: the clock, the collisions and the pointers.
    void PlayStep();
    // Pointer 0 scrubs the cover from (x0, y0) to (x1, y1), visibly then logically.
    void Scrub(int x0, int y0, int x1, int y1);
    // Leaves the minigame: the victim's script on success, the alarm on a defeat.
    void Leave(bool victory, bool alarm);
    bool IsKeyOrObject(int i) const;
    // Drag step tests against every other entity but the bag: false when the drag
    // ends at once (the key reached the exit).
    bool BlockByObjects(int e, int x, int y, float& sx, float& sy);
    // What blocks a moving object at (x, y): the bag and every other key or object.
    int BlockBits(int e, int x, int y);
    void PaintField(bool hideKey);
};
