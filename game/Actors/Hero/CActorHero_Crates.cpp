// CActorHero: carrying and pushing crates -- the input while a box is carried or
// a crate is pushed, the steps that lift, set down, lock on to, push, pull and let
// go of a crate, the let-go when a pushed crate's ground drops away, what a blow
// does to whatever the hands hold, and where the held object sits, taken from the
// animation's placeholders in the frame itself rather than from the drawing.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

namespace {

typedef ZabrinState Z;
typedef ZabrinAnim A;

enum {
    FRAME_ONE = 1024,
    // The hand holds the crate; the lift and push animations name the point of
    // the crate that the hand keeps (the offset placeholder).
    PH_HAND = 1,
    PH_LIFT = 3,
    PH_LIFT_TOP_BOX = 13,
    PH_PUSH = 4,
    LIFT_FRAME = 4 * FRAME_ONE,
    LIFT_TOP_BOX_FRAME = 3 * FRAME_ONE,
    LIFT_SOUND_FROM = 9 * FRAME_ONE,
    LIFT_SOUND_UNTIL = 10 * FRAME_ONE,
    PUT_DOWN_FRAME = 3701,
    SND_CRATE_PICK_UP = 81,
    SND_CRATE_SCRAPE = 140,
    // A crate leaves the hands at 0.096 m forward and 0.288 m up per frame.
    CRATE_THROW_H = 6291,
    CRATE_THROW_V = 18874,
    // The pusher stands this far from the crate's centre (cm).
    PUSH_STAND_OFF_CM = 129,
    // A crate let go over a drop goes this much further (cm); the pushed crate's
    // ground is tested this much behind where it is held (cm).
    OVER_EDGE_CM = 40,
    GROUND_TEST_BACK_CM = 40,
    // A bomb in the hand when a blow lands: the throw's climb per frame, the fuse
    // of a bomb set down and of a smoke bomb.
    BOMB_THROW_V = 23068,
    BOMB_FUSE_FRAMES = 105,
    SMOKE_BOMB_FUSE = 1
};

GFIXED CmToMetres(int cm)
{
    return (GFIXED)(((int64_t)cm << 16) / 100);
}

} // namespace

// ---- where the held object sits ----

void CActorHero::UpdateAttachPoint()
{
    if (!m_attachedObject || !m_pAnimation)
        return;
    m_pAnimation->BuildFrame();
    MAT holder;
    if (m_pAnimation->GetOrientedPlaceholder(holder, 0, m_attachedObjectPH, 8) < 0) {
        m_getAttachedObjectOffsets = NO_OFFSET_REQUEST;
        return;
    }
    m_attachedObjectPhX = holder.m30 >> 8;
    m_attachedObjectPhY = holder.m31 >> 8;
    m_attachedObjectPhZ = holder.m32 >> 8;
    if (m_getAttachedObjectOffsets == NO_OFFSET_REQUEST)
        return;
    SetCarriedObjectOffset();
    m_getAttachedObjectOffsets = NO_OFFSET_REQUEST;
}

Vector3d CActorHero::AttachPoint() const
{
    Vector3d p(m_attachedObjectPhX + m_attachedObjectOffsetX, m_attachedObjectPhY + m_attachedObjectOffsetY,
               m_attachedObjectPhZ + m_attachedObjectOffsetZ);
    p.RotateZ(m_dir);
    return p + position;
}

LevelObject* CActorHero::HeldObject() const
{
    return m_targetActor && m_targetActor->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT
               ? static_cast<LevelObject*>(m_targetActor)
               : nullptr;
}

void CActorHero::ThrowHeldCrate()
{
    if (LevelObject* crate = HeldObject()) {
        G3DXVECTOR3 v(0, -CRATE_THROW_H, 0);
        G3DXVec3RotateZ(&crate->m_vSpd, &v, m_dir);
        crate->m_vSpd.z = CRATE_THROW_V;
        crate->dir = m_dir;
        crate->m_state = LevelObjectState::THROWN;
        const Vector3d p = AttachPoint();
        crate->SetPosition(p.x, p.y, p.z);
    }
    m_targetActor = nullptr;
    m_attachedObject = nullptr;
}

void CActorHero::SetDownHeldCrate()
{
    if (LevelObject* crate = HeldObject()) {
        crate->m_vSpd = G3DXVECTOR3();
        crate->dir = m_dir;
        const Vector3d p = AttachPoint();
        crate->SetPosition(p.x, p.y, p.z);
        crate->m_state = LevelObjectState::PUT_DOWN;
        if (GroundFromAbove(crate->m_vPos.x, crate->m_vPos.y, crate->m_vPos.z) < crate->m_vPos.z) {
            Vector3d on(0, -OVER_EDGE_CM, 0);
            on.RotateZ(m_dir);
            crate->SetPosition(p.x + on.x, p.y + on.y, p.z);
            crate->m_state = LevelObjectState::THROWN;
        }
    }
    m_targetActor = nullptr;
    m_attachedObject = nullptr;
}

// ---- input ----

void CActorHero::HandleKeysCrate(KeyFrame& in)
{
    auto stop = [this](int anim, ZabrinState::_enum state) {
        SetAnim(anim, ANIM_MODE);
        SetState(state);
        m_vSpd = m_vAcc = G3DXVECTOR3();
    };
    const bool letGo = in.Pressed(Key_DS_A) || in.Pressed(Key_DS_KICK);
    const GFIXED step = 4 * m_speedFactor;
    switch (m_state) {
    case Z::CARRY_CRATE_WALK:
        if (in.moving)
            KeepWalking(in.dir);
        else
            stop(A::CRATE_IDLE, Z::IDLE_WITH_CRATE);
        return;
    case Z::IDLE_WITH_CRATE:
        if (letGo) {
            SetAnim(A::CRATE_PUT_DOWN, ANIM_MODE);
            SetState(Z::PUT_DOWN_CRATE);
            return;
        }
        if (!in.moving)
            return;
        m_desired_dir = in.dir;
        if (TurnTest(m_dir, in.dir) > 1) {
            // Turning in place; m_prevState names the walk.
            SetState(Z::CARRY_CRATE_WALK);
            SetState(Z::IDLE_WITH_CRATE);
            m_vSpd = m_vAcc = G3DXVECTOR3();
            return;
        }
        m_vSpd = Along(in.dir, step);
        SetAnim(A::CRATE_WALK, ANIM_MODE);
        SetState(Z::CARRY_CRATE_WALK);
        return;
    case Z::PUSHING_CRATE:
    case Z::PULLING_CRATE: {
        // The frame set-up keeps dir on the facing axis: m_dir pushes, the
        // opposite heading pulls.
        const bool pushing = m_state == Z::PUSHING_CRATE;
        if (in.moving && (in.dir == m_dir) == pushing) {
            const G3DXVECTOR3 a = Along(in.dir, step);
            m_vAcc.x += a.x;
            m_vAcc.y += a.y;
            m_vSpd.z = 0;
        } else {
            stop(pushing ? A::CRATE_PUSH_IDLE : A::CRATE_PULL_TO_CRATE_PUSH, Z::IDLE_WITH_PUSHABLE_CRATE);
        }
        return;
    }
    case Z::IDLE_WITH_PUSHABLE_CRATE:
        if (GetCurrentAnim() != A::CRATE_PUSH_IDLE)
            return;
        if (letGo) {
            SetAnim(A::CRATE_RELEASE, ANIM_MODE);
            SetState(Z::RELEASE_CRATE);
            return;
        }
        if (!in.moving)
            return;
        if (in.dir == m_dir) {
            m_vSpd = Along(in.dir, step);
            SetAnim(A::CRATE_PUSH, ANIM_MODE);
            SetState(Z::PUSHING_CRATE);
        } else {
            // The first pulling frame leans toward the crate; the acceleration
            // carries the hero away from it from the next frame on.
            m_vSpd = Along(in.dir, -step);
            SetAnim(A::CRATE_PUSH_TO_CRATE_PULL, ANIM_MODE);
            SetState(Z::PULLING_CRATE);
        }
        return;
    default:
        return;
    }
}

// ---- the frame ----

void CActorHero::CheckPushedCrateGround()
{
    if (!m_attachedObject || (m_state != Z::IDLE_WITH_PUSHABLE_CRATE && m_state != Z::PUSHING_CRATE &&
                              m_state != Z::RELEASE_CRATE))
        return;
    Vector3d p(m_attachedObjectPhX + m_attachedObjectOffsetX,
               m_attachedObjectPhY + m_attachedObjectOffsetY + GROUND_TEST_BACK_CM,
               m_attachedObjectPhZ + m_attachedObjectOffsetZ);
    p.RotateZ(m_dir);
    p += position;
    const GFIXED z = CmToMetres(p.z);
    if (GroundFromAbove(CmToMetres(p.x), CmToMetres(p.y), z) < z) {
        SetAnim(A::CRATE_RELEASE, ANIM_MODE);
        SetState(Z::RELEASE_CRATE);
    }
}

void CActorHero::UpdateCrates()
{
    const int frame = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    const int anim = GetCurrentAnim();
    switch (m_state) {
    case Z::PICK_UP_CRATE:
        if (!m_attachedObject && m_targetActor) {
            const bool lift = anim == A::CRATE_PICK_UP && frame >= LIFT_FRAME;
            const bool liftTop = anim == A::PICK_UP_TOP_BOX && frame >= LIFT_TOP_BOX_FRAME;
            if (lift || liftTop) {
                m_attachedObject = m_targetActor;
                m_attachedObjectPH = PH_HAND;
                m_getAttachedObjectOffsets = lift ? PH_LIFT : PH_LIFT_TOP_BOX;
            }
        }
        if (m_attachedObject && frame >= LIFT_SOUND_FROM && frame < LIFT_SOUND_UNTIL &&
            !IsHeroSoundPlaying(SND_CRATE_PICK_UP))
            PlayHeroSound(SND_CRATE_PICK_UP);
        if (m_bIsAnimEnded) {
            SetAnim(A::CRATE_IDLE, ANIM_MODE);
            SetState(Z::IDLE_WITH_CRATE);
            m_vSpd = m_vAcc = G3DXVECTOR3();
        }
        return;
    case Z::IDLE_WITH_CRATE:
        if (m_bIsAnimEnded)
            SetAnim(A::CRATE_IDLE, ANIM_MODE);
        return;
    case Z::PUT_DOWN_CRATE:
        if (frame >= PUT_DOWN_FRAME && m_targetActor)
            ThrowHeldCrate();
        if (m_bIsAnimEnded) {
            m_vAcc = m_vSpd = G3DXVECTOR3();
            b_moving = 0;
            SetIdleAnim(A::IDLE_WAIT);
            SetState(Z::IDLE);
        }
        return;
    case Z::LOCK_ON_TO_PUSHABLE_CRATE: {
        if (!m_bIsAnimEnded) {
            // The hero slides into contact over the animation.
            if (frame >= FRAME_ONE)
                m_nAnimOffsetY += (m_pushCrateAddDistance / 4) * 16;
            return;
        }
        m_vSpd = m_vAcc = G3DXVECTOR3();
        m_pushCrateAddDistance = 0;
        m_dir = m_desired_dir = QuadrantOf(m_dir) * 1024;
        if (m_targetActor) {
            const int q = QuadrantOf(m_dir);
            const Vector3d& c = m_targetActor->position;
            m_vPos.x = CmToMetres(c.x - PUSH_STAND_OFF_CM * angle4_dx[q]);
            m_vPos.y = CmToMetres(c.y - PUSH_STAND_OFF_CM * angle4_dy[q]);
            if (!m_attachedObject) {
                m_attachedObject = m_targetActor;
                m_attachedObjectPH = PH_HAND;
                m_getAttachedObjectOffsets = PH_PUSH;
            }
        }
        SetAnim(A::CRATE_PUSH_IDLE, ANIM_MODE);
        SetState(Z::IDLE_WITH_PUSHABLE_CRATE);
        return;
    }
    case Z::PUSHING_CRATE:
    case Z::PULLING_CRATE:
        if (m_bIsAnimEnded)
            SetAnim(m_state == Z::PUSHING_CRATE ? A::CRATE_PUSH : A::CRATE_PULL, ANIM_MODE);
        if (!IsHeroSoundPlaying(SND_CRATE_SCRAPE))
            PlayHeroSound(SND_CRATE_SCRAPE);
        return;
    case Z::IDLE_WITH_PUSHABLE_CRATE:
        if (m_bIsAnimEnded)
            SetAnim(A::CRATE_PUSH_IDLE, ANIM_MODE);
        return;
    case Z::RELEASE_CRATE:
        if (m_targetActor)
            SetDownHeldCrate();
        if (m_bIsAnimEnded) {
            AddAnimOffsetToPosition();
            m_vAcc = m_vSpd = G3DXVECTOR3();
            b_moving = 0;
            SetIdleAnim(A::IDLE_WAIT);
            SetState(Z::IDLE);
        }
        return;
    default:
        return;
    }
}

// ---- blows ----

bool CActorHero::InterruptHeldObjectState()
{
    switch (m_state) {
    case Z::CARRY_CRATE_WALK:
    case Z::IDLE_WITH_CRATE:
    case Z::PUT_DOWN_CRATE:
        if (m_targetActor)
            ThrowHeldCrate();
        SetIdleAnim(A::DAMAGE_IDLE);
        SetState(Z::IDLE);
        return true;
    case Z::PUSHING_CRATE:
    case Z::PULLING_CRATE:
    case Z::IDLE_WITH_PUSHABLE_CRATE:
        if (m_targetActor)
            SetDownHeldCrate();
        SetIdleAnim(A::DAMAGE_IDLE);
        SetState(Z::IDLE);
        return true;
    case Z::CARRY_TORCH_WALK:
        ThrowObject(0, 0, 0, true);
        SetState(Z::WALK);
        SetAnim(A::DAMAGE_WALK, ANIM_MODE);
        return true;
    case Z::IDLE_WITH_TORCH:
    case Z::THROW_TORCH:
        ThrowObject(0, 0, 0, true);
        SetState(Z::IDLE);
        SetAnim(A::DAMAGE_IDLE, ANIM_MODE);
        return true;
    case Z::RUN_WITH_TORCH:
        ThrowObject(0, 0, 0, true);
        SetState(Z::RUN);
        SetAnim(A::DAMAGE_RUN, ANIM_MODE);
        return true;
    case Z::BOMB_ARMED:
    case Z::BOMB_THROW:
    case Z::BOMB_DROPPED:
        if (LevelObject* bomb = HeldObject()) {
            if (m_state == Z::BOMB_THROW) {
                bomb->m_parameter = 0;
                ThrowObject(0, -BombThrowSpeed(), BOMB_THROW_V, false);
            } else {
                if (IsWeaponActive(WEAPON_SMOKE_BOMB)) {
                    bomb->m_parameter = SMOKE_BOMB_FUSE;
                } else {
                    bomb->m_parameter = BOMB_FUSE_FRAMES;
                    if (Level* level = GetLevel())
                        level->StartUpScreenTimer(BOMB_FUSE_FRAMES);
                }
                ThrowObject(0, 0, 0, true);
            }
        }
        SetState(Z::IDLE);
        return true;
    default:
        return false;
    }
}
