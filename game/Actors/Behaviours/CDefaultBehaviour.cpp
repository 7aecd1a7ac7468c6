#include "Actors/Behaviours/CDefaultBehaviour.h"

CBaseBehaviour* CDefaultBehaviour::m_Root = nullptr;
CBaseBehaviour* CDefaultBehaviour::m_FreeRoot = nullptr;

CDefaultBehaviour* CDefaultBehaviour::AllocBehaviour()
{
    return AllocPooled<CDefaultBehaviour>(&m_Root, &m_FreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CDefaultBehaviour::FreeBehaviour()
{
    FreeToPool(&m_Root, &m_FreeRoot);
}

void CDefaultBehaviour::UpdateAll()
{
    UpdateList(m_Root);
}

void CDefaultBehaviour::DrawAll()
{
    DrawList(m_Root);
}

void CDefaultBehaviour::ClearAll()
{
    ClearList(&m_Root);
    ClearList(&m_FreeRoot);
}
