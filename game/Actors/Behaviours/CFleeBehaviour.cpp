// CFleeBehaviour: the pool and the dashes away from the hero.
#include "Actors/Behaviours/CFleeBehaviour.h"

#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

CFleeBehaviour::CFleeBehaviour() : m_FleeTimer(0), m_ResumePos() {}

void CFleeBehaviour::Init()
{
    CBaseBehaviour::Init();
    m_FleeTimer = 0;
}

bool CFleeBehaviour::AddActor(CActorHuman* Act)
{
    if (!CBaseBehaviour::AddActor(Act))
        return false;
    // The position is recorded only once the base class has accepted the NPC. Init leaves it as it
    // is, so it keeps the position from the last AddActor.
    m_ResumePos = Act->position;
    return true;
}

int CFleeBehaviour::DashSideX(int awayHeading)
{
    return awayHeading > 0 && awayHeading <= 2047 ? 1 : -1;
}

void CFleeBehaviour::DashTarget(const CActorHuman* n, int dx, int dy, int& x, int& y, int& z)
{
    // Atan2i plus 1024 is the heading the grenadier gives an NPC running at the hero; adding half
    // of the 4096 circle turns it away. Example: Atan2i 0 gives 3072, a side of -1, so x ends
    // about 100 cm lower, give or take 50.
    const int away = (Atan2i(dx, dy) + 1024 + 2048) % 4096;
    const int jitterX = g_pGame ? g_pGame->getRand(-DASH_JITTER_X, DASH_JITTER_X) : 0;
    const int jitterY = g_pGame ? g_pGame->getRand(-DASH_JITTER_Y, DASH_JITTER_Y) : 0;
    x = n->position.x + DashSideX(away) * DASH_STEP_X + jitterX;
    y = n->position.y + jitterY;
    z = n->position.z;
}

void CFleeBehaviour::Update()
{
    CBaseBehaviour::Update();
    CActorHuman* n = GetActor(0);
    if (!n)
        return;
    Level* level = g_pGame ? g_pGame->pLevel : nullptr;
    const int alarm = level && level->m_pAlarmManager ? level->m_pAlarmManager->GetGlobalAlarmLevel() : 0;
    // Calm again: back to the default behaviour, which frees this object; this
    // frame's dash still goes to the NPC.
    if (alarm == 0 && n->m_IsSCared == 0)
        n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    CActorHero* hero = level ? level->HeroActor() : nullptr;
    if (!hero)
        return;
    const int dx = HumanUnits::CmFromFx(hero->m_vPos.x) - n->position.x;
    const int dy = HumanUnits::CmFromFx(hero->m_vPos.y) - n->position.y;
    // Compared squared: the table root reads 4001 as 4000 and 1000 as 999.
    const long long d2 = (long long)dx * dx + (long long)dy * dy;
    // The countdown runs every frame the hero exists, including frames in which the NPC stands.
    if (m_FleeTimer > 0)
        --m_FleeTimer;
    if (d2 > (long long)FAR_DIST * FAR_DIST) {
        n->ActionSetIdle(true);
        return;
    }
    // Between the two distances, a dash starts only when the countdown is out. It is set to 20
    // after a dash and reaches 0 twenty updates later. Under 1000 cm the NPC dashes every frame.
    if (d2 >= (long long)NEAR_DIST * NEAR_DIST && m_FleeTimer != 0)
        return;
    int x = 0, y = 0, z = 0;
    DashTarget(n, dx, dy, x, y, z);
    n->ActionRunTo(x, y, z);
    m_FleeTimer = DASH_FRAMES;
}
