#include "Actors/Behaviours/CFleeBehaviour.h"

CBaseBehaviour* CFleeBehaviour::m_Root = nullptr;
CBaseBehaviour* CFleeBehaviour::m_FreeRoot = nullptr;

CFleeBehaviour* CFleeBehaviour::AllocBehaviour()
{
    return AllocPooled<CFleeBehaviour>(&m_Root, &m_FreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CFleeBehaviour::FreeBehaviour()
{
    FreeToPool(&m_Root, &m_FreeRoot);
}

void CFleeBehaviour::UpdateAll()
{
    UpdateList(m_Root);
}

void CFleeBehaviour::DrawAll()
{
    DrawList(m_Root);
}

void CFleeBehaviour::ClearAll()
{
    ClearList(&m_Root);
    ClearList(&m_FreeRoot);
}
