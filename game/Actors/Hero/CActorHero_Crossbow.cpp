// CActorHero: the crossbow -- aiming with target cycling on the stick, the shot,
// the reload and putting it back, with the weapon that follows.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

namespace {
typedef ZabrinState Z;
typedef ZabrinAnim A;

// The frame (1/1024 frames) the bolt leaves, and the put-back frame's range.
const int SHOT_FRAME = 3072;
const int PUT_BACK_FRAME_FIRST = 5120, PUT_BACK_FRAME_LAST = 6143;
// The crossbow's placeholder once hung on the back.
const int CROSSBOW_ON_BACK = 5;
const int SND_SHOT_FIRST = 147, SND_SHOT_LAST = 148;
const int SND_SWORD_DRAW_FIRST = 149, SND_SWORD_DRAW_LAST = 152;
const unsigned char TRAIL_PLAIN = 0;
const int PUT_AWAY_KEYS = Key_LEFT | Key_RIGHT | Key_UP | Key_DOWN | KEY_TOGGLE_DAGGERS | KEY_TOGGLE_CROSSBOW |
                          KEY_TOGGLE_SWORD | KEY_TOGGLE_BOMB | KEY_TOGGLE_SMOKE_BOMB;

int Rand(int lo, int hi) { return g_pGame ? g_pGame->getRand(lo, hi) : lo; }
} // namespace

void CActorHero::HandleKeysCrossbowIdle(int keyPressed, int stickAngle)
{
    Level* level = GetLevel();
    if (stickAngle == -1) {
        m_crossbowStickStill = 1;
        if (level && !level->m_pickedActor)
            SetCrossbowTarget(true, false, false);
    } else if (m_crossbowStickStill && stickAngle > 0 && stickAngle != 2048) {
        if (stickAngle < 2048)
            SetCrossbowTarget(false, false, true);
        else
            SetCrossbowTarget(false, true, false);
        m_crossbowStickStill = 0;
    }

    // Any direction or weapon-toggle key starts the put-back. When several toggles are held, the
    // sword wins over daggers, then bomb, then smoke bomb. Movement alone leads to IDLE.
    // UpdateCrossbow reads m_nextState once the put-back animation ends.
    if (keyPressed & PUT_AWAY_KEYS) {
        SetState(Z::CROSSBOW_IDLE_PUT_BACK);
        SetAnim(A::CROSSBOW_IDLE_PUT_BACK, ANIM_MODE);
        m_nextState = (keyPressed & KEY_TOGGLE_SWORD)     ? Z::COMBAT_UNSHEATH
                      : (keyPressed & KEY_TOGGLE_DAGGERS) ? Z::SWITCH_TO_DAGGERS
                      : (keyPressed & KEY_TOGGLE_BOMB)    ? Z::SWITCH_TO_BOMB
                      : (keyPressed & KEY_TOGGLE_SMOKE_BOMB) ? Z::SWITCH_TO_SMOKE_BOMB
                                                             : Z::IDLE;
        return;
    }
    if (!(keyPressed & Key_DS_Y) || !level)
        return;
    // The shoot target is cleared whenever Y is pressed with a level present, even when the checks
    // below refuse the shot.
    level->m_targetShoot = 0;
    CActor* target = level->m_pickedActor;
    // A shot needs at least one use left and a picked human that CanBeTarget() accepts. Anything
    // else leaves the hero in CROSSBOW_IDLE.
    if (m_weaponNumUses[WEAPON_CROSSBOW] < 1 || !target || target->GetActorType() != ACTOR_TYPE_HUMAN ||
        !static_cast<CActorHuman*>(target)->CanBeTarget())
        return;
    // The use is spent as the shot animation starts. The reload test in CROSSBOW_IDLE_SHOOT_FLY
    // therefore sees the count that is left after this bolt.
    AddWeaponUses(WEAPON_CROSSBOW, -1);
    SetState(Z::CROSSBOW_IDLE_SHOOT);
    SetAnim(A::CROSSBOW_IDLE_SHOOT, ANIM_MODE);
}

void CActorHero::UpdateCrossbow()
{
    // Without an animation the frame stays 0, so the bolt never leaves and the put-back range is
    // never reached.
    const int frame = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    switch (m_state) {
    case Z::CROSSBOW_IDLE_TAKE_OUT:
        if (m_bIsAnimEnded) {
            SetAnim(A::CROSSBOW_IDLE, ANIM_MODE);
            SetState(Z::CROSSBOW_IDLE);
        }
        break;
    case Z::CROSSBOW_IDLE_PUT_BACK:
        // This span is one whole frame in 1/1024 units (5*1024 up to 6*1024-1). The weapon is put
        // away and hung on the back on every update that falls inside it.
        if (frame >= PUT_BACK_FRAME_FIRST && frame <= PUT_BACK_FRAME_LAST) {
            ActivateWeapon(WEAPON_CROSSBOW, false, WEAPON_NONE);
            if (m_actorObjectsPH && SLOT_CROSSBOW < m_nbActorObjects)
                m_actorObjectsPH[SLOT_CROSSBOW] = CROSSBOW_ON_BACK;
        }
        if (!m_bIsAnimEnded)
            break;
        SetIdleAnim(A::IDLE_WAIT);
        SetState(Z::IDLE);
        switch (m_nextState) {
        case Z::SWITCH_TO_DAGGERS: ActivateWeapon(WEAPON_DAGGERS, true, WEAPON_NONE); break;
        case Z::SWITCH_TO_BOMB: ActivateWeapon(WEAPON_BOMB, true, WEAPON_NONE); break;
        case Z::SWITCH_TO_SMOKE_BOMB: ActivateWeapon(WEAPON_SMOKE_BOMB, true, WEAPON_NONE); break;
        case Z::COMBAT_UNSHEATH:
            PlayHeroSound(Rand(SND_SWORD_DRAW_FIRST, SND_SWORD_DRAW_LAST));
            SetAnim(A::SW_UNSHEATH, ANIM_MODE);
            SetState(Z::COMBAT_UNSHEATH);
            ActivateWeapon(WEAPON_SWORD, true, WEAPON_NONE);
            m_isSwordOut = 1;
            break;
        default: break;
        }
        // m_nextState is reset so a later put-back, such as the one when the bolts run out, does
        // not repeat this switch.
        m_nextState = -1;
        break;
    case Z::CROSSBOW_IDLE_SHOOT:
        // The bolt leaves once, because the state moves on to CROSSBOW_IDLE_SHOOT_FLY in the same
        // update.
        if (frame < SHOT_FRAME)
            break;
        if (Level* level = GetLevel()) {
            level->AddTrailTo(ThrowObjectAt(level->m_targetPos, KIND_ARROW, 7), m_dir, TRAIL_PLAIN);
        }
        PlayHeroSound(Rand(SND_SHOT_FIRST, SND_SHOT_LAST));
        SetState(Z::CROSSBOW_IDLE_SHOOT_FLY);
        // This handles the new state in the same update, so an animation that has already ended
        // goes straight on to reload or put-back.
        UpdateCrossbow();
        break;
    case Z::CROSSBOW_IDLE_SHOOT_FLY:
        if (!m_bIsAnimEnded)
            break;
        // CROSSBOW_IDLE_SHOOT_FLY covers both the shot and the reload. The current animation tells
        // which one has just ended.
        if (GetCurrentAnim() == A::CROSSBOW_IDLE_SHOOT) {
            if (m_weaponNumUses[WEAPON_CROSSBOW] > 0) {
                SetAnim(A::CROSSBOW_IDLE_RELOAD, ANIM_MODE);
            } else {
                // With no bolts left the crossbow is put back. m_nextState = -1 means no weapon is
                // drawn when the put-back ends.
                m_lastSelectedWeapon = WEAPON_SWORD;
                m_selectedWeapon = WEAPON_NONE;
                SetAnim(A::CROSSBOW_IDLE_PUT_BACK, ANIM_MODE);
                SetState(Z::CROSSBOW_IDLE_PUT_BACK);
                m_nextState = -1;
            }
        } else if (GetCurrentAnim() == A::CROSSBOW_IDLE_RELOAD) {
            SetAnim(A::CROSSBOW_IDLE, ANIM_MODE);
            SetState(Z::CROSSBOW_IDLE);
        }
        break;
    default: break;
    }
}
