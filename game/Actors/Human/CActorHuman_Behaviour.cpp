// CActorHuman: attaching and leaving behaviours.
#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CFleeBehaviour.h"
#include "Actors/Behaviours/CFollowBehaviour.h"
#include "Actors/Behaviours/CGrenardierBehaviour.h"
#include "Actors/Behaviours/CShieldGuyBehavior.h"
#include "Actors/Behaviours/CSwordGuyBehavior.h"
#include "Actors/Human/CActorHuman.h"

namespace {
// The alarm icon's frame count, and the idle animations that SetBehaviour starts for the axe,
// charger, shield and sword master kinds.
enum { ALARM_ICON_FRAMES = 32, A_IDLE = 1, A_CHARGER_IDLE = 326, A_SHIELD_IDLE = 432 };
} // namespace

// Leaves the current behaviour, then allocates one of the requested type and joins it. Asking for
// the type already held changes nothing. An unlisted type, a null allocation or a refused AddActor
// leaves the NPC with no behaviour.
void CActorHuman::SetBehaviour(int NewBehaviour)
{
    if (m_CurrentBehaviour) {
        if (m_CurrentBehaviour->GetBehaviourType() == NewBehaviour)
            return;
        // The old behaviour is left before the new one is chosen. So every early return below
        // leaves the NPC detached, not still in the old behaviour.
        m_CurrentBehaviour->RemoveActor(this);
        m_CurrentBehaviour = nullptr;
    }

    CBaseBehaviour* b = nullptr;
    switch (NewBehaviour) {
    case BEHAVIOUR_DEFAULT: b = CDefaultBehaviour::AllocBehaviour(); break;
    case BEHAVIOUR_COMBAT: b = CCombatBehaviour::AllocBehaviour(); break;
    case BEHAVIOUR_FOLLOW: b = CFollowBehaviour::AllocBehaviour(); break;
    case BEHAVIOUR_AXE: b = CAxeGuyBehavior::AllocBehaviour(); break;
    case BEHAVIOUR_CHARGER: b = CChargerGuyBehavior::AllocBehaviour(); break;
    case BEHAVIOUR_FLEE: b = CFleeBehaviour::AllocBehaviour(); break;
    case BEHAVIOUR_SHIELD: b = CShieldGuyBehavior::AllocBehaviour(); break;
    case BEHAVIOUR_SWORDMASTER: b = CSwordGuyBehavior::AllocBehaviour(); break;
    case BEHAVIOUR_GRENADIER: b = CGrenardierBehaviour::AllocBehaviour(); break;
    default: return; // none; groups attach through SetBehaviour(CBaseBehaviour*)
    }
    if (!b)
        return;
    // A full behaviour (16 NPCs) leaves the NPC without one.
    if (!b->AddActor(this))
        return;
    m_CurrentBehaviour = b;

    // The axe, charger, shield and sword master kinds restart in their idle animation and state.
    // The default, follow, flee and grenadier behaviours keep the current state and animation.
    switch (NewBehaviour) {
    case BEHAVIOUR_COMBAT:
        // Shown once the NPC has joined the ring.
        SetIcon(ICON_OBJECT_ALARM, ALARM_ICON_FRAMES);
        break;
    case BEHAVIOUR_AXE:
        SetAnim(A_IDLE, ANIM_LOOP);
        SetState(HumanState::AXEGUY_IDLE);
        break;
    case BEHAVIOUR_CHARGER:
        SetAnim(A_CHARGER_IDLE, ANIM_LOOP);
        SetState(HumanState::CHARGERGUY_IDLE);
        break;
    case BEHAVIOUR_SHIELD:
        SetAnim(A_SHIELD_IDLE, ANIM_LOOP);
        SetState(HumanState::IDLE);
        break;
    case BEHAVIOUR_SWORDMASTER:
        SetAnim(A_IDLE, ANIM_LOOP);
        SetState(HumanState::IDLE);
        break;
    default:
        break;
    }
}

// Joins a behaviour object the caller supplies, the path groups take. Passing the one already held
// does nothing, and passing null leaves the NPC with no behaviour once the current one is left.
void CActorHuman::SetBehaviour(CBaseBehaviour* newBehavior)
{
    if (newBehavior == m_CurrentBehaviour)
        return;
    if (m_CurrentBehaviour)
        m_CurrentBehaviour->RemoveActor(this);
    m_CurrentBehaviour = nullptr;
    if (!newBehavior)
        return;
    newBehavior->AddActor(this);
    m_CurrentBehaviour = newBehavior;
    const int t = newBehavior->GetBehaviourType();
    // The minimap shows the members of a group.
    IsInGroupBehavior = t == BEHAVIOUR_GROUP || t == BEHAVIOUR_TRAP_WALL || t == BEHAVIOUR_TRAP_STONES ? 1 : 0;
}
