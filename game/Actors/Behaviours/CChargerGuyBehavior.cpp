#include "Actors/Behaviours/CChargerGuyBehavior.h"

CBaseBehaviour* CChargerGuyBehavior::s_pRoot = nullptr;
CBaseBehaviour* CChargerGuyBehavior::s_pFreeRoot = nullptr;

CChargerGuyBehavior* CChargerGuyBehavior::AllocBehaviour()
{
    return AllocPooled<CChargerGuyBehavior>(&s_pRoot, &s_pFreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CChargerGuyBehavior::FreeBehaviour()
{
    FreeToPool(&s_pRoot, &s_pFreeRoot);
}

void CChargerGuyBehavior::UpdateAll()
{
    UpdateList(s_pRoot);
}

void CChargerGuyBehavior::DrawAll()
{
    DrawList(s_pRoot);
}

void CChargerGuyBehavior::ClearAll()
{
    ClearList(&s_pRoot);
    ClearList(&s_pFreeRoot);
}
