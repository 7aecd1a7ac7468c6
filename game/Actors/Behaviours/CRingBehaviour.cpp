/*
 * Implements joining, leaving and the per-frame walk shared by the rings, and forwards movement
 * events to CombatRing, which works on the combatant records. AddActor fills the new NPC's record
 * after the base class has listed it. RemoveActor moves the last record into the removed one.
 * Update ends early as soon as a subclass reports that the NPC list changed.
 */
#include "Actors/Behaviours/CRingBehaviour.h"

#include "Actors/Behaviours/CombatRing.h"
#include "Actors/Human/CActorHuman.h"

using namespace CombatRing;

void CRingBehaviour::Init()
{
    CBaseBehaviour::Init();
    // Set after the base Init, so the ring's side step replaces the value the base left.
    m_RandomDistLimit = SIDE_STEP;
}

bool CRingBehaviour::AddActor(CActorHuman* Act)
{
    if (!CBaseBehaviour::AddActor(Act))
        return false;
    // The base call has just listed Act, so its record is the last one.
    Combatant& c = m_Combatants[m_NumActors - 1];
    Vector3d h;
    HeroCm(h);
    // The bearing points from the hero toward the NPC, jittered by up to JOIN_JITTER either way.
    c.m_CombatantsDir = BearingOf(Act->position.x - h.x, Act->position.y - h.y, GameRand(-JOIN_JITTER, JOIN_JITTER));
    c.m_CombatantsDist = LevelRand(RING_DIST_MIN, RING_DIST_MAX);
    c.m_CombatantsTime = LevelRand(SPOT_TIME_MIN, SPOT_TIME_MAX);
    c.m_CoolDownTimer = 0;
    c.m_StuckRecTimer = 0;
    c.m_bForcedCoolDown = 0;
    c.m_ResumePos = Act->position;
    c.m_bCloseCombatEngaged = JoinsEngaged() ? 1 : 0;
    return true;
}

void CRingBehaviour::RemoveActor(int Idx)
{
    if (Idx < 0 || Idx >= m_NumActors)
        return;
    // The last record moves into slot Idx, keeping the records packed in 0..m_NumActors-2;
    // removing the last one copies it onto itself.
    m_Combatants[Idx] = m_Combatants[m_NumActors - 1];
    CActorHuman* n = m_Actors[Idx];
    if (n->HasSwordOut())
        n->ActionSheathSword();
    CBaseBehaviour::RemoveActor(Idx);
}

void CRingBehaviour::Update()
{
    CBaseBehaviour::Update();
    Vector3d H;
    HeroCm(H);
    // Stops at the first false: after a Leave the list has changed, and later indices may no
    // longer match their records.
    for (int i = 0; i < m_NumActors; ++i)
        if (!UpdateCombatant(i, H))
            return;
}

void CRingBehaviour::SpreadAngles()
{
    CombatRing::SpreadAngles(m_Combatants, m_NumActors);
}

void CRingBehaviour::GetTargetXYZ(int& X, int& Y, int& Z)
{
    CombatRing::GetTargetXYZ(X, Y, Z);
}

bool CRingBehaviour::ShouldFall(int EvSrcIdx)
{
    return CombatRing::ShouldFall(*this, EvSrcIdx);
}

bool CRingBehaviour::ShouldJump(int EvSrcIdx)
{
    return CombatRing::ShouldClimb(*this, EvSrcIdx);
}

bool CRingBehaviour::ShouldClimb(int EvSrcIdx)
{
    return CombatRing::ShouldClimb(*this, EvSrcIdx);
}

void CRingBehaviour::HandleActorCollision(int EvSrcIdx, CActor* ColAct)
{
    CombatRing::HandleActorCollision(*this, EvSrcIdx, ColAct);
}

void CRingBehaviour::HandleWallCollision(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    CombatRing::HandleWallCollision(*this, EvSrcIdx, Point, Dir);
}

void CRingBehaviour::HandleLadderTouch(int EvSrcIdx, CollisionPoint* Point, int Dir)
{
    CombatRing::HandleLadderTouch(*this, EvSrcIdx, Point, Dir);
}

void CRingBehaviour::HandleWallHang(int EvSrcIdx)
{
    CombatRing::HandleWallHang(*this, EvSrcIdx);
}

void CRingBehaviour::HandleNearFallEvent(int EvSrcIdx, int DeltaZ)
{
    CombatRing::HandleNearFallEvent(*this, EvSrcIdx, DeltaZ);
}

void CRingBehaviour::HandleStuckEvent(int EvSrcIdx)
{
    if (EvSrcIdx < 0 || EvSrcIdx >= m_NumActors)
        return;
    // The retreat timer is counted down by the ring's UpdateCombatant, and the avoidance walk is
    // cancelled so it does not hold the NPC.
    m_Combatants[EvSrcIdx].m_StuckRecTimer = STUCK_RETREAT_FRAMES;
    CancelColAvoid(EvSrcIdx);
}
