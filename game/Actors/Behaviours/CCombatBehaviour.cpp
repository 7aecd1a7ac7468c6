#include "Actors/Behaviours/CCombatBehaviour.h"

CBaseBehaviour* CCombatBehaviour::m_Root = nullptr;

CCombatBehaviour* CCombatBehaviour::AllocBehaviour()
{
    return AllocShared<CCombatBehaviour>(&m_Root, false);
}

// The shared object stays.
void CCombatBehaviour::FreeBehaviour()
{
    CleanUp();
}

void CCombatBehaviour::UpdateAll()
{
    UpdateList(m_Root);
}

void CCombatBehaviour::DrawAll()
{
    DrawList(m_Root);
}

void CCombatBehaviour::ClearAll()
{
    ClearList(&m_Root);
}
