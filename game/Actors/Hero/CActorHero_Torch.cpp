// CActorHero: the burning torch -- taken from a supply box out of the level's
// torch pool, carried standing, walking and running, thrown, and dropped when it
// burns out, when the hero jumps, vaults or leaves the ground with it.
#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"

namespace {

typedef ZabrinState Z;
typedef ZabrinAnim A;

enum {
    // A torch burns this many game frames after it was taken.
    TORCH_BURN_FRAMES = 629,
    // The placeholder of the hand that holds it.
    PH_TORCH_HAND = 2,
    TAKE_FRAME = 3701,
    // The name of what was taken, as a supply box's message gives it.
    STR_TORCH = 145,
    THROW_FRAME = 4601,
    // The throw: 0.384 m forward and 0.352 m up per frame.
    THROW_H = 25164,
    THROW_V = 23068,
    // Wall sides a runner vaults or runs up (as the run step).
    WALL_SIDE_RUN = 3,
    WALL_SIDE_VAULT = 1
};

int FrameCounter()
{
    return g_pGame ? g_pGame->_nFrameCounter : 0;
}

} // namespace

bool CActorHero::IsTorchSpent() const
{
    // The counter may wrap: the difference is taken as the build wraps it.
    return FrameCounter() - m_torchPickupFrame > TORCH_BURN_FRAMES;
}

void CActorHero::DropTorchToIdle()
{
    ThrowObject(0, 0, 0, true);
    SetIdleAnim(A::IDLE_WAIT);
    SetState(Z::IDLE);
}

// ---- input ----

void CActorHero::HandleKeysTorch(KeyFrame& in)
{
    switch (m_state) {
    case Z::CARRY_TORCH_WALK:
        if (!m_on_ground || IsTorchSpent()) {
            DropTorchToIdle();
        } else if (in.moving) {
            KeepWalking(in.dir);
        } else {
            SetAnim(A::TORCH_IDLE, ANIM_MODE);
            SetState(Z::IDLE_WITH_TORCH);
        }
        return;
    case Z::IDLE_WITH_TORCH: {
        if (IsTorchSpent()) {
            DropTorchToIdle();
            return;
        }
        if (in.Pressed(Key_DS_A) || in.Pressed(Key_DS_KICK)) {
            SetAnim(A::TORCH_THROW, ANIM_MODE);
            SetState(Z::THROW_TORCH);
            return;
        }
        if (!in.moving)
            return;
        m_desired_dir = in.dir;
        if (TurnTest(m_dir, in.dir) > 1) {
            // Turning in place; m_prevState names the walk.
            SetState(Z::CARRY_TORCH_WALK);
            SetState(Z::IDLE_WITH_TORCH);
            m_vSpd = G3DXVECTOR3();
            return;
        }
        const bool walking = IsMovementFlagOn(MOVE_WALK);
        if (!in.jump) {
            SetAnim(walking ? A::TORCH_WALK : A::TORCH_RUN, ANIM_MODE);
            SetState(walking ? Z::CARRY_TORCH_WALK : Z::RUN_WITH_TORCH);
            m_vSpd = Along(in.dir, (walking ? 4 : 16) * m_speedFactor);
            return;
        }
        // A jump always leaves the torch behind.
        if (walking)
            TakeOff(in, in.dir, JUMP_IMPULSE_SHORT_H, JUMP_IMPULSE_SHORT_V, A::JUMP_SHORT, false);
        else
            TakeOff(in, in.dir, JUMP_IMPULSE_LONG_H, JUMP_IMPULSE_LONG_V, A::JUMP_LONG, false);
        ThrowObject(0, 0, 0, true);
        return;
    }
    case Z::RUN_WITH_TORCH: {
        if (IsTorchSpent()) {
            DropTorchToIdle();
            return;
        }
        if (!m_on_ground)
            return;
        if (in.jump) {
            m_bJumpKeyDisabled = 1;
            ThrowObject(0, 0, 0, true);
            const int anim = GetCurrentAnim();
            RunningJump(in, anim == A::JUMP_LONG_LAND || anim == A::JUMP_LONG2_LAND || anim == A::JUMP_LONG3_LAND);
            return;
        }
        if (in.moving) {
            RunningRedirect(in, A::TORCH_WALK);
            return;
        }
        m_vSpd.x /= 2;
        m_vSpd.y /= 2;
        m_vSpd.z = 0;
        SetIdleAnim(A::TORCH_IDLE);
        SetState(Z::IDLE_WITH_TORCH);
        return;
    }
    default:
        return;
    }
}

// ---- the steps ----

void CActorHero::UpdateTorch()
{
    const int frame = m_pAnimation ? m_pAnimation->GetCurrentFrame() : 0;
    switch (m_state) {
    case Z::TAKE_TORCH_FROM_BOX:
        if (frame >= TAKE_FRAME && !m_attachedObject) {
            Level* level = GetLevel();
            for (int i = 0; level && i < level->m_torches_num; ++i) {
                CActor* torch = level->GetActor(ACTOR_TYPE_LEVEL_OBJECT, level->m_torches_index_0 + i);
                if (!torch || torch->GetActorType() != ACTOR_TYPE_LEVEL_OBJECT || torch->IsActive())
                    continue;
                m_targetActor = m_attachedObject = torch;
                m_attachedObjectPH = PH_TORCH_HAND;
                m_torchPickupFrame = FrameCounter();
                // The box says what it gave, as the weapons' boxes do.
                SayTakenFromSupplyBox(1, STR_TORCH);
                break;
            }
        }
        if (m_bIsAnimEnded) {
            if (m_attachedObject) {
                SetAnim(A::TORCH_IDLE, ANIM_MODE);
                SetState(Z::IDLE_WITH_TORCH);
            } else {
                // Every torch of the pool is burning: nothing was taken, and the
                // supply box the action aimed at is let go.
                m_targetActor = nullptr;
                SetIdleAnim(A::IDLE_WAIT);
                SetState(Z::IDLE);
            }
        }
        return;
    case Z::IDLE_WITH_TORCH:
        if (m_bIsAnimEnded)
            SetAnim(A::TORCH_IDLE, ANIM_MODE);
        return;
    case Z::RUN_WITH_TORCH: {
        const bool wall = m_collision != COL_FREE && m_collision_dir >= 0 &&
                          (m_collision_face_id == WALL_SIDE_RUN || m_collision_face_id == WALL_SIDE_VAULT);
        if (wall) {
            // A wall too high to vault or climb that cannot be run up leaves the
            // hero running with the torch.
            if (RunIntoWall())
                ThrowObject(0, 0, 0, true);
            return;
        }
        if (!m_on_ground) {
            DropTorchToIdle();
            return;
        }
        if (IsMovementFlagOn(MOVE_WALK)) {
            SetAnim(A::TORCH_WALK, ANIM_MODE);
            SetState(Z::CARRY_TORCH_WALK);
        } else if (m_bIsAnimEnded) {
            SetAnim(A::TORCH_RUN, ANIM_MODE);
        }
        return;
    }
    case Z::THROW_TORCH:
        if (frame >= THROW_FRAME && m_targetActor)
            ThrowObject(0, -THROW_H, THROW_V, false);
        if (m_bIsAnimEnded) {
            SetIdleAnim(A::IDLE_WAIT);
            SetState(Z::IDLE);
        }
        return;
    default:
        return;
    }
}
