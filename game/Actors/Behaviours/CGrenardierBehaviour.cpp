/*
 * Drives a bomb thrower by the hero's distance, checking the bands from farthest to nearest each
 * frame. Far away, it runs at the hero on a slightly random heading. At mid range it faces the
 * hero and throws whenever its cooldown is out. Nearer, it dashes aside using the flee behaviour's
 * dash target. Nearest, it draws its sword and turns aggressive. m_throwTimer carries the cooldown
 * between updates, and -1 means a throw may start.
 */
#include "Actors/Behaviours/CGrenardierBehaviour.h"

#include "Actors/Behaviours/CFleeBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

CGrenardierBehaviour::CGrenardierBehaviour() : m_throwTimer(-1), m_ResumePos() {}

void CGrenardierBehaviour::Init()
{
    CBaseBehaviour::Init();
    m_throwTimer = -1;
}

bool CGrenardierBehaviour::AddActor(CActorHuman* Act)
{
    if (!CBaseBehaviour::AddActor(Act))
        return false;
    m_ResumePos = Act->position;
    return true;
}

void CGrenardierBehaviour::Update()
{
    CBaseBehaviour::Update();
    CActorHuman* n = GetActor(0);
    if (!n || n->IsDying() || !n->IsActive())
        return;
    // The timer counts down to -1 and stays there, and a throw may start only at -1. After a throw
    // sets THROW_FRAMES, the next throw comes THROW_FRAMES+1 frames later at the earliest.
    if (m_throwTimer >= 0)
        --m_throwTimer;
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero)
        return;
    const int hx = HumanUnits::CmFromFx(hero->m_vPos.x), hy = HumanUnits::CmFromFx(hero->m_vPos.y);
    const int hz = HumanUnits::CmFromFx(hero->m_vPos.z);
    const int dx = hx - n->position.x, dy = hy - n->position.y;
    // Compared squared: the table root reads 900 as 899.
    const long long d2 = (long long)dx * dx + (long long)dy * dy;
    if (d2 >= (long long)RUN_DIST * RUN_DIST) {
        n->dir = (Atan2i(dx, dy) + 1024 + g_pGame->getRand(-RUN_JITTER, RUN_JITTER)) % 4096;
        n->ActionRunTo(hx, hy, hz);
    } else if (d2 >= (long long)THROW_DIST * THROW_DIST) {
        n->RotateTowards(hero->position.x, hero->position.y);
        // A failed ThrowBomb leaves the timer at -1, so the throw is tried again in the next
        // frame.
        if (m_throwTimer < 0 && n->ThrowBomb())
            m_throwTimer = THROW_FRAMES;
    } else if (d2 >= (long long)SWORD_DIST * SWORD_DIST) {
        // Caught in a throw: the bomb in hand leaves play.
        if (n->m_state == HumanState::GRENARDIER_THROW_BOMB && n->m_attachedObject) {
            n->m_attachedObject->clearActorFlag(ACTOR_FLAG_ACTIVE);
            n->m_attachedObject = nullptr;
        }
        int x = 0, y = 0, z = 0;
        CFleeBehaviour::DashTarget(n, dx, dy, x, y, z);
        n->ActionRunTo(x, y, z);
    } else {
        n->SetState(HumanState::GRENARDIER_GET_OUT_SWORD);
        n->m_stance = E_Stance::STANCE_AGGRESSIVE;
    }
}
