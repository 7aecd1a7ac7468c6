// CPendul: set-up, the swing with its scripted changes, hits and the checkpoint.
#include "Actors/Entities/CPendul.h"

#include <cstdint>

#include "Actors/ActorLevel.h"
#include "Actors/CActorDummy.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Game.h"
#include "Lib3D/GX_Math.h"
#include "Sound/SoundManager.h"
#include "Storage/StoragePack.h"

namespace {

// A body is hit when the tip lies within 60 cm of it across and between 60 cm
// below its feet and 240 cm above them.
enum { HIT_ABOVE = 240, HIT_BELOW = 60, HIT_ACROSS = 60 };

} // namespace

// Every swing and ramp field starts at zero with the trap at rest. Init puts it in motion.
CPendul::CPendul()
    : m_state(STATE_REST), m_nRotZ(0), m_nDesiredRotZ(0), m_maxAngle(0), m_nTheta(0), m_nOmega(0), m_speed(0),
      m_numSegments(0), m_fixedLength(0), m_accCoefficient(0), m_dropping(0), m_isBladePendul(0), m_angleStep(0),
      m_accelerationStep(0), m_desiredAcceleration(0), m_desiredAngle(0), m_numberOfSteps(0), m_SaveExtraBits(0)
{
}

// Positions arrive in cm and are stored as fixed-point metres. A nonzero direction turns the swing
// plane a quarter turn (1024 of 4096). The unnamed seventh parameter is ignored, and the result is
// always 0. Example: initialAngle 30 gives 30 × 2048 / 180 = 341 (truncated), shifted left by 16,
// and that value is also the amplitude.
int CPendul::Init(int x, int y, int z, int numSegments, int direction, int accCoefficient, int, int initialAngle,
                  int initialWPId, signed char isBladePendul)
{
    m_vPos = G3DXVECTOR3(FXFromCm(x), FXFromCm(y), FXFromCm(z));
    m_initialWaypointID = initialWPId;
    m_nRotZ = direction ? 1024 : 0;
    m_nTheta = PendulAngle(initialAngle);
    m_maxAngle = Abs(m_nTheta);
    m_nOmega = 0;
    // Example: 2000 segments is clamped to MAX_SEGMENTS (1023), and -3 becomes 0, which leaves a
    // chain of no length.
    m_numSegments = numSegments < 0 ? 0 : numSegments > MAX_SEGMENTS ? MAX_SEGMENTS : numSegments;
    m_fixedLength = m_numSegments * SEGMENT_HANG;
    position.Init(x, y, z);
    m_accCoefficient = accCoefficient;
    m_state = STATE_SWINGING;
    // The swing starts out dropping, and dir faces the same way Swing's dropping branch sets it.
    m_dropping = 1;
    dir = (m_nRotZ + 1024) & 4095;
    m_isBladePendul = isBladePendul ? 1 : 0;
    Load(m_isBladePendul ? OBJECT_BLADE : OBJECT_WEIGHT);
    return 0;
}

void CPendul::StartSwingChange(int steps, int accCoefficient, int angleDegrees)
{
    // A step count of 0 would divide by zero and never finish: it takes one frame.
    if (steps < 1)
        steps = 1;
    m_numberOfSteps = steps;
    m_desiredAcceleration = accCoefficient;
    m_desiredAngle = PendulAngle(angleDegrees);
    // Both steps come from integer division and Update subtracts them each frame, so the remainder
    // is never applied until the last frame snaps to the targets. Example: coefficient 10 to 4 in
    // 4 steps gives a step of 1, so the coefficient goes 9, 8, 7 and then 4.
    m_accelerationStep = (m_accCoefficient - accCoefficient) / steps;
    // This step is taken off the current angle m_nTheta, while m_maxAngle keeps the old amplitude
    // until the final frame.
    m_angleStep = (m_maxAngle - m_desiredAngle) / steps;
    // The flag makes SavePendul store the ramp. No shown code clears it afterwards.
    m_SaveExtraBits = 1;
}

// An inactive trap neither moves nor hits. Otherwise the order is: ramp step, then swing, then hit
// test.
int CPendul::Update()
{
    if (!IsActive())
        return 0;
    if (m_numberOfSteps) {
        if (--m_numberOfSteps) {
            m_accCoefficient -= m_accelerationStep;
            m_nTheta -= m_angleStep;
        } else {
            m_accCoefficient = m_desiredAcceleration;
            m_nTheta = m_desiredAngle;
            m_maxAngle = Abs(m_nTheta);
        }
        // Each ramp frame restarts the swing from rest at the adjusted angle.
        m_nOmega = 0;
        // The trap stops only when both the amplitude and the coefficient are zero.
        m_state = m_maxAngle || m_accCoefficient ? STATE_SWINGING : STATE_REST;
    }
    if (m_state == STATE_SWINGING)
        Swing();
    // Hits are tested even at rest, so a still blade keeps hurting whatever stands at its tip.
    HitActors();
    return 0;
}

void CPendul::Swing()
{
    const int a = m_nTheta >> 16;
    // The product is widened to 64 bits before dividing by 20, because the sine times a large
    // coefficient can overflow int.
    const int acc = static_cast<int>(int64_t(Sinus(a)) * 16 * -m_accCoefficient * 16 / 20);
    int theta = m_nTheta + (acc >> 1) + m_nOmega;
    int omega = m_nOmega + acc;
    // On the positive side the speed loses 1/128 each frame.
    if (theta > 0)
        omega = static_cast<int>(int64_t(omega) * 127 / 128);
    // Turning points snap to the amplitude, which therefore never decays.
    if (m_dropping && theta > m_nTheta) {
        // While dropping, a rise in the angle means the low turning point was passed. The angle
        // snaps to -amplitude, the speed to zero, and dir flips to face the other way.
        m_dropping = 0;
        dir = (m_nRotZ + 3072) & 4095;
        theta = -m_maxAngle;
        omega = 0;
    } else if (!m_dropping && theta < m_nTheta) {
        m_dropping = 1;
        dir = (m_nRotZ + 1024) & 4095;
        theta = m_maxAngle;
        omega = 0;
    }
    m_nTheta = theta;
    m_nOmega = omega;
}

Vector3d CPendul::TipAt(int theta) const
{
    // The 12 low fraction bits are dropped so that L times Sinus stays within int.
    const int L = m_fixedLength >> 12;
    const int b = theta >> 16;
    G3DXVECTOR3 off(-L * Sinus(b), 0, 0), turned;
    G3DXVec3RotateZ(&turned, &off, m_nRotZ);
    // At θ = 0 the tip lies straight below the pivot, the chain's full length down.
    return Vector3d(FXToCm(m_vPos.x + turned.x), FXToCm(m_vPos.y + turned.y), FXToCm(m_vPos.z - L * Cosinus(b)));
}

bool CPendul::Hits(const Vector3d& tip, const Vector3d& pos)
{
    // Example: with feet at z 0, a tip at z 239 and 60 cm across hits. A tip at z 240, or at z
    // -60, does not, because the vertical limits are strict.
    return tip.z < pos.z + HIT_ABOVE && pos.z - HIT_BELOW < tip.z && Abs(tip.x - pos.x) <= HIT_ACROSS &&
           Abs(tip.y - pos.y) <= HIT_ACROSS;
}

void CPendul::HitActors()
{
    const Vector3d tip = TipAt(m_nTheta);
    IMovingEntityLevel* ml = g_pMovingEntityLevel;
    // Without a level no NPC is tested, but the hero still is.
    const int nNpcs = pLevel ? pLevel->GetActorsCount(ACTOR_TYPE_HUMAN) : 0;
    for (int i = 0; i < nNpcs; ++i) {
        CActor* npc = pLevel->GetActor(ACTOR_TYPE_HUMAN, i);
        if (!npc || !npc->IsActive() || npc->getActorFlag(ACTOR_FLAG_DESTROYED) || !Hits(tip, npc->position))
            continue;
        if (m_isBladePendul) {
            // Damage repeats on every frame the tip stays inside the hit box.
            pLevel->ActionTakeDamage(npc, BLADE_DAMAGE, DAMAGE_PENDUL);
        } else if (ml && ml->GetNpcState(npc) != HUMAN_STATE_FALL) {
            // Thrown 100 cm away from the side the weight comes from.
            const int a = (dir + 2048) & 4095;
            // The push is 100 times the unit vector opposite dir, scaled down by 12 bits and added
            // in cm.
            npc->position.x += -(Sinus(a) * WEIGHT_PUSH) >> 12;
            npc->position.y += (Cosinus(a) * WEIGHT_PUSH) >> 12;
            ml->ActionFall(npc);
        }
    }
    CActorDummy* hero = ml ? ml->GetHero() : nullptr;
    if (!hero || !Hits(tip, hero->position))
        return;
    if (m_isBladePendul) {
        // HurtZabrin takes the damage as a negative amount.
        ml->HurtZabrin(-BLADE_DAMAGE, DAMAGE_PENDUL);
    } else if (ml->GetHeroState() != ZABRIN_STATE_HANGWALL_GET_DOWN) {
        // Only a weight reports the touch, and not while the hero is in the hang-wall get-down
        // state.
        ml->SetTouchedByPendulum(this);
        if (g_pGame && g_pGame->pSoundManager)
            g_pGame->pSoundManager->playSound(g_pGame->getRand(SND_WEIGHT_FIRST, SND_WEIGHT_LAST), 0);
    }
}

int CPendul::SavePendul(StoragePack* pack)
{
    // The read order in LoadPendul must match: flags first, so the active test on both sides sees
    // the same flags.
    pack->WriteU32(m_flags);
    if (IsActive())
        pack->WriteU16(m_state);
    pack->WriteU8(m_SaveExtraBits);
    if (m_SaveExtraBits == 1) {
        pack->WriteS32(m_numberOfSteps);
        pack->WriteS32(m_desiredAcceleration);
        pack->WriteS32(m_desiredAngle);
        pack->WriteS32(m_accelerationStep);
        pack->WriteS32(m_angleStep);
    }
    return 0;
}

int CPendul::LoadPendul(StoragePack* pack)
{
    m_flags = pack->ReadU32();
    if (IsActive())
        m_state = pack->ReadU16() ? STATE_SWINGING : STATE_REST;
    // Any value other than 1 means no ramp record follows.
    m_SaveExtraBits = pack->ReadU8() == 1 ? 1 : 0;
    if (m_SaveExtraBits) {
        m_numberOfSteps = pack->ReadS32();
        m_desiredAcceleration = pack->ReadS32();
        m_desiredAngle = pack->ReadS32();
        m_accelerationStep = pack->ReadS32();
        m_angleStep = pack->ReadS32();
        // A stored count below 0 would never run out.
        if (m_numberOfSteps < 0)
            m_numberOfSteps = 0;
        // Coefficient, angle and amplitude take the ramp's targets at once. The steps left then
        // keep counting down from these values in Update.
        m_accCoefficient = m_desiredAcceleration;
        m_nTheta = m_desiredAngle;
        m_maxAngle = Abs(m_nTheta);
    }
    return 0;
}
