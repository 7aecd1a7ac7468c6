#include "Actors/Behaviours/CSwordGuyBehavior.h"

CBaseBehaviour* CSwordGuyBehavior::m_pRoot = nullptr;
CBaseBehaviour* CSwordGuyBehavior::m_pFreeRoot = nullptr;

CSwordGuyBehavior* CSwordGuyBehavior::AllocBehaviour()
{
    return AllocPooled<CSwordGuyBehavior>(&m_pRoot, &m_pFreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CSwordGuyBehavior::FreeBehaviour()
{
    FreeToPool(&m_pRoot, &m_pFreeRoot);
}

void CSwordGuyBehavior::UpdateAll()
{
    UpdateList(m_pRoot);
}

void CSwordGuyBehavior::ClearAll()
{
    ClearList(&m_pRoot);
    ClearList(&m_pFreeRoot);
}
