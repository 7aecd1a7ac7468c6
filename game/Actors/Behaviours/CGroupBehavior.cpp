#include "Actors/Behaviours/CGroupBehavior.h"

CBaseBehaviour* CGroupBehavior::m_Root = nullptr;

CGroupBehavior* CGroupBehavior::AllocBehaviour()
{
    return AllocShared<CGroupBehavior>(&m_Root, true);
}

// The shared object stays.
void CGroupBehavior::FreeBehaviour()
{
    CleanUp();
}

void CGroupBehavior::ClearAll()
{
    ClearList(&m_Root);
}
