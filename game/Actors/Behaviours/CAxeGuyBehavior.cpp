#include "Actors/Behaviours/CAxeGuyBehavior.h"

CBaseBehaviour* CAxeGuyBehavior::s_pRoot = nullptr;
CBaseBehaviour* CAxeGuyBehavior::s_pFreeRoot = nullptr;

CAxeGuyBehavior* CAxeGuyBehavior::AllocBehaviour()
{
    return AllocPooled<CAxeGuyBehavior>(&s_pRoot, &s_pFreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CAxeGuyBehavior::FreeBehaviour()
{
    FreeToPool(&s_pRoot, &s_pFreeRoot);
}

void CAxeGuyBehavior::UpdateAll()
{
    UpdateList(s_pRoot);
}

void CAxeGuyBehavior::DrawAll()
{
    DrawList(s_pRoot);
}

void CAxeGuyBehavior::ClearAll()
{
    ClearList(&s_pRoot);
    ClearList(&s_pFreeRoot);
}
