// CActorHuman: questions about the NPC's state, kind and area, without side effects.
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Clothes.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"

namespace {
// Animations of being hurt.
const int HURT_ANIMS[] = {196, 198, 200, 202, 204, 206, 207, 208, 209, 257, 279,
                          281, 287, 293, 311, 313, 350, 403, 415, 417, 421, 433};
// Each NPC kind has its own walk animation; chargers and shield bearers use theirs instead of the
// common one.
enum { A_WALK_NPC = 305, A_WALK_CHARGER = 316, A_WALK_SHIELD = 389 };
} // namespace

// The argument is ignored: only the current state is tested against the death range.
bool CActorHuman::IsDeathState(int) const
{
    return m_state >= HumanState::FALL_TO_DEATH && m_state <= HumanState::FADE_DIE_NO_ORB;
}

// An NPC counts as dying on zero or negative health even outside a death state.
bool CActorHuman::IsDying() const
{
    return m_nHealthPoints <= 0 || IsDeathState(0);
}

bool CActorHuman::IsInert() const
{
    return IsDying() || m_state == HumanState::FALL_TO_DEATH;
}

bool CActorHuman::IsIdleOnGround() const
{
    // Unlike IsReadyForActions, this accepts the suspicious state but not walking or running.
    return !m_WalkLocked && !IsDying() &&
           (m_state == HumanState::IDLE || m_state == HumanState::LOOK_AT || m_state == HumanState::SUSPICIOUS);
}

bool CActorHuman::IsReadyForActions() const
{
    return !m_WalkLocked && !IsDying() &&
           (m_state == HumanState::IDLE || m_state == HumanState::WALK || m_state == HumanState::RUN ||
            m_state == HumanState::LOOK_AT);
}

bool CActorHuman::IsInCombat() const
{
    return m_CurrentBehaviour && m_CurrentBehaviour->GetBehaviourType() == BEHAVIOUR_COMBAT;
}

bool CActorHuman::CanBeUndressed() const
{
    return getActorFlag(ACTOR_FLAG_UNDRESSABLE) && m_state == HumanState::DO_NOT_DIE_YET;
}

bool CActorHuman::IsBeingHurt() const
{
    // The current animation is matched against the hurt list first, and the three combat-hit
    // states also count.
    const int anim = GetCurrentAnim();
    for (int a : HURT_ANIMS)
        if (a == anim)
            return true;
    return m_state == HumanState::COMBAT_HIT || m_state == HumanState::COMBAT_HIT_TO_UNBALANCED ||
           m_state == HumanState::COMBAT_HIT_TO_GROUND;
}

bool CActorHuman::IsFemale() const
{
    return m_appearence == CLOTHES_WOMAN1 || m_appearence == CLOTHES_ISMETH || m_appearence == CLOTHES_WOMAN2 ||
           m_appearence == CLOTHES_WOMAN3 || m_appearence == CLOTHES_YSEL;
}

bool CActorHuman::IsOutsideBoundArea(int X, int Y, int) const
{
    // Without a bound area the NPC is never outside. Without a level it always counts as outside.
    if (!m_AreaBound)
        return false;
    Level* level = TheLevel();
    return !(level && level->IsInsideWaypointArea(X, Y, *m_AreaBound, 0, -1));
}

bool CActorHuman::IsAnimWalkNPC(int anim) const
{
    if (m_actorType == NPC_KIND_CHARGER)
        return anim == A_WALK_CHARGER;
    if (m_actorType == NPC_KIND_SHIELD)
        return anim == A_WALK_SHIELD;
    return anim == A_WALK_NPC;
}
