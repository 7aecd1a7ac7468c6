#include "Actors/Behaviours/CFollowBehaviour.h"

CBaseBehaviour* CFollowBehaviour::m_Root = nullptr;
CBaseBehaviour* CFollowBehaviour::m_FreeRoot = nullptr;

CFollowBehaviour* CFollowBehaviour::AllocBehaviour()
{
    return AllocPooled<CFollowBehaviour>(&m_Root, &m_FreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CFollowBehaviour::FreeBehaviour()
{
    FreeToPool(&m_Root, &m_FreeRoot);
}

void CFollowBehaviour::UpdateAll()
{
    UpdateList(m_Root);
}

void CFollowBehaviour::DrawAll()
{
    DrawList(m_Root);
}

void CFollowBehaviour::ClearAll()
{
    ClearList(&m_Root);
    ClearList(&m_FreeRoot);
}
