/*
 * Maps script states onto the wall's state and attitude, and chooses which slot the formation
 * leaves open. Each frame, an idle member whose countdown has run out starts a looping angry
 * animation. Otherwise the member's countdown ticks down and it turns to face the hero.
 */
#include "Actors/Behaviours/CTrapWallBehavior.h"

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Level/Level.h"

// Script state 1 blocks the hero (hostile), 2 calls him (friendly), 3 blocks
// the guards.
void CTrapWallBehavior::SetNewState(int state)
{
    switch (state) {
    case 0:
        m_state = INACTIVE;
        m_attitude = 0;
        break;
    case 1:
        m_state = BLOCK_ZABRIN;
        m_attitude = 2;
        break;
    case 2:
        m_state = CALL_ZABRIN;
        m_attitude = 1;
        break;
    case 3:
        m_state = BLOCK_GUARDS;
        m_attitude = 1;
        break;
    case STATE_STANDING_IN:
    case STATE_STANDING_OUT: TakeStandingAttitude(); break;
    default: break;
    }
}

void CTrapWallBehavior::UpdateFormation()
{
    // -1 leaves no slot open, which fills the whole line when blocking the hero; NumSlots() - 1 is
    // the last slot.
    int open = -1;
    if (m_state == CALL_ZABRIN)
        open = 0;
    else if (m_state == BLOCK_GUARDS)
        open = NumSlots() - 1;
    FormUp(open);
}

void CTrapWallBehavior::PlayActorBehavior(int id)
{
    CActorHuman* n = MemberNpc(id);
    if (!n || !pLevel)
        return;
    int& t = m_actors[id].m_timer;
    // The early return skips the look at the hero on the frame an animation starts.
    if (n->IsIdleOnGround() && t <= 0 && m_state != INACTIVE) {
        const int anim =
            pLevel->getRand(0, 100) <= ANGRY_1_MAX_DRAW ? ZabrinAnim::NPC_ANGRY_1 : ZabrinAnim::NPC_ANGRY_2;
        n->ActionPlayAnim(anim, CActorHuman::ANIM_LOOP);
        // The next wait is a fresh draw, counted down one per frame by the lines below.
        t = pLevel->getRand(0, 100);
        return;
    }
    if (t > 0)
        --t;
    if (CActorHero* hero = pLevel->HeroActor())
        n->ActionLookAt(HumanUnits::CmFromFx(hero->m_vPos.x), HumanUnits::CmFromFx(hero->m_vPos.y));
}
