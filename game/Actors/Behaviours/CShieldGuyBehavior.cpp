#include "Actors/Behaviours/CShieldGuyBehavior.h"

CBaseBehaviour* CShieldGuyBehavior::m_Root = nullptr;

CShieldGuyBehavior* CShieldGuyBehavior::AllocBehaviour()
{
    return AllocShared<CShieldGuyBehavior>(&m_Root, false);
}

// The shared object stays.
void CShieldGuyBehavior::FreeBehaviour()
{
    CleanUp();
}

void CShieldGuyBehavior::UpdateAll()
{
    UpdateList(m_Root);
}

void CShieldGuyBehavior::DrawAll()
{
    DrawList(m_Root);
}

void CShieldGuyBehavior::ClearAll()
{
    ClearList(&m_Root);
}
