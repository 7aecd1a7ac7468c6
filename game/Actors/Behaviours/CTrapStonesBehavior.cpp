/*
 * Maps script states onto the stones' state and attitude. Each frame, an idle member whose
 * countdown has run out throws a stone: at the hero when stopping him, or at a random guard near
 * itself when helping. It then draws a new wait of 10..40 frames.
 */
#include "Actors/Behaviours/CTrapStonesBehavior.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"

// Script state 1 stops the hero (hostile), 2 helps him (friendly); 3 means
// nothing to the stones.
void CTrapStonesBehavior::SetNewState(int state)
{
    // Script numbers and enum values cross: script 1 gives STOP_ZABRIN (2) and script 2 gives
    // HELP_ZABRIN (1). The standing states leave m_state untouched in this switch.
    switch (state) {
    case 0:
        m_state = INACTIVE;
        m_attitude = 0;
        break;
    case 1:
        m_state = STOP_ZABRIN;
        m_attitude = 2;
        break;
    case 2:
        m_state = HELP_ZABRIN;
        m_attitude = 1;
        break;
    case STATE_STANDING_IN:
    case STATE_STANDING_OUT: TakeStandingAttitude(); break;
    default: break;
    }
}

void CTrapStonesBehavior::PlayActorBehavior(int id)
{
    CActorHuman* n = MemberNpc(id);
    if (!n || !pLevel || !n->IsIdleOnGround() || m_state == INACTIVE)
        return;
    // A reference, so the wait drawn at the end is stored in the member's own record.
    int& t = m_actors[id].m_timer;
    if (t > 0) {
        --t;
        return;
    }
    CActor* target = nullptr;
    if (m_state == STOP_ZABRIN) {
        target = pLevel->HeroActor();
    } else if (m_state == HELP_ZABRIN) {
        CActor* guards[MAX_FOUND];
        // Only kind-2 humans within 1000 cm around the thrower and 50 cm in height count. The
        // choice is redrawn for every throw.
        const int found = FindActorsAroundPosition(n->position, n->dir, ACTOR_TYPE_HUMAN, GUARD_KINDS, GUARD_REACH,
                                                   ANY_ANGLE, GUARD_HEIGHT, guards);
        if (found > 0)
            target = guards[pLevel->getRand(0, found - 1)];
    }
    // Nobody to throw at: the timer stays 0 and the next frame looks again.
    if (!target)
        return;
    n->ActionThrowStoneAt(target, target->position);
    t = pLevel->getRand(THROW_WAIT_MIN, THROW_WAIT_MAX);
}
