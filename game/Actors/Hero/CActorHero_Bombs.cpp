// CActorHero: a bomb or smoke bomb held up, thrown at the NPC in the ring ahead
// or set down with its fuse, and the walk, run or rest that follows.
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
typedef ZabrinState Z;
typedef ZabrinAnim A;

// The throw: forward and up per frame (16.16 metres); the slowest forward speed.
const int THROW_H = 18873, THROW_V = 23068, THROW_H_MIN = 8388;
// The squared distance (cm) the throw speed is scaled over: 0.5 m to 5 m.
const long long THROW_D2_MIN = 2500, THROW_D2_MAX = 250000;
// A bomb set down burns this many frames; a smoke bomb starts at once.
const int FUSE_FRAMES = 105, SMOKE_FUSE = 1;
// The ring a bomb is thrown into (cm).
const int PERIMETER_MIN = 300, PERIMETER_MAX = 700, PERIMETER_Z = 150;

int FxMul(int a, int b) { return (int)(((long long)a * b) >> 16); }
} // namespace

int CActorHero::BombThrowSpeed() const
{
    if (!m_pActorInPerimeter)
        return THROW_H;
    const long long dx = m_pActorInPerimeter->position.x - position.x;
    const long long dy = m_pActorInPerimeter->position.y - position.y;
    long long d2 = dx * dx + dy * dy;
    if (d2 > THROW_D2_MAX)
        d2 = THROW_D2_MAX;
    const long long f = (((d2 - THROW_D2_MIN) >> 4) * 65536) / 15625;
    const int h = FxMul(THROW_H, (int)f);
    return h < THROW_H_MIN ? THROW_H_MIN : h;
}

void CActorHero::HandleKeysBombArmed(int keyCurrent, int wantedDir)
{
    // The stick turns the raised bomb; the throw searches from where it points.
    m_desired_dir = wantedDir;
    if (keyCurrent & Key_DS_Y)
        return;
    int angle = 0;
    m_pActorInPerimeter = FindActorInPerimeter(PERIMETER_MIN, PERIMETER_MAX, angle, PERIMETER_Z);
    if (m_pActorInPerimeter)
        m_desired_dir = (m_dir + angle) & 4095;
    SetAnim(A::BOMB_UP_TO_BOMB_THROW, ANIM_MODE);
    SetState(Z::BOMB_THROW);
}

void CActorHero::UpdateBombs()
{
    if (m_state == Z::BOMB_ARMED) {
        if (m_bIsAnimEnded)
            SetAnim(A::BOMB_UP_IDLE, ANIM_MODE);
        return;
    }
    if (!m_bIsAnimEnded || (m_selectedWeapon != WEAPON_BOMB && m_selectedWeapon != WEAPON_SMOKE_BOMB))
        return;

    if (m_targetActor && m_targetActor->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT) {
        LevelObject* bomb = static_cast<LevelObject*>(m_targetActor);
        if (m_state == Z::BOMB_DROPPED) {
            if (bomb->m_actorType & LevelObject::KIND_SMOKE_BOMB) {
                bomb->m_parameter = SMOKE_FUSE;
            } else {
                bomb->m_parameter = FUSE_FRAMES;
                if (Level* level = GetLevel())
                    level->StartUpScreenTimer(FUSE_FRAMES);
            }
            ThrowObject(0, 0, 0, true);
        } else {
            bomb->m_parameter = 0;
            ThrowObject(0, -BombThrowSpeed(), THROW_V, false);
        }
    }
    if (m_weaponNumUses[m_selectedWeapon] <= 0) {
        m_lastSelectedWeapon = WEAPON_SWORD;
        m_selectedWeapon = WEAPON_NONE;
    }

    if (!b_moving) {
        SetIdleAnim(A::PUTDOWN_TO_IDLE);
        SetState(Z::IDLE);
        return;
    }
    const bool walk = IsMovementFlagOn(MOVE_WALK);
    int s = (walk ? -4 : -16) * m_speedFactor;
    int anim;
    if (IsFlatGround()) {
        anim = walk ? (IsMovementFlagOn(MOVE_MONK_BLEND) ? A::MONK_WALK : A::WALK) : A::RUN;
    } else if (FacesUphill()) {
        anim = walk ? A::WALK : A::SLOPE_UP_RUN;
        if (!walk)
            s = -65 * m_speedFactor;
    } else {
        s = 0;
        PlayHeroSound1D(SND_SLOPE_SLIDE);
        anim = A::SLOPE_DOWN_SLIDE;
    }
    SetAnim(anim, ANIM_MODE);
    SetState(walk ? Z::WALK : Z::RUN);
    G3DXVECTOR3 v(0, s, 0);
    G3DXVec3RotateZ(&m_vSpd, &v, m_dir);
}

bool CActorHero::ArmSelectedBomb(int anim, ZabrinState::_enum state)
{
    if (m_selectedWeapon == WEAPON_BOMB)
        return ArmBomb(anim, state, FALSE, 0) != FALSE;
    if (m_selectedWeapon == WEAPON_SMOKE_BOMB)
        return ArmBomb(anim, state, FALSE, 1) != FALSE;
    return false;
}
