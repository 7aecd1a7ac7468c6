#include "Actors/Behaviours/CGrenardierBehaviour.h"

CBaseBehaviour* CGrenardierBehaviour::m_Root = nullptr;
CBaseBehaviour* CGrenardierBehaviour::m_FreeRoot = nullptr;

CGrenardierBehaviour* CGrenardierBehaviour::AllocBehaviour()
{
    return AllocPooled<CGrenardierBehaviour>(&m_Root, &m_FreeRoot);
}

// Cleaned up and kept on the free list for the next NPC.
void CGrenardierBehaviour::FreeBehaviour()
{
    FreeToPool(&m_Root, &m_FreeRoot);
}

void CGrenardierBehaviour::UpdateAll()
{
    UpdateList(m_Root);
}

void CGrenardierBehaviour::DrawAll()
{
    DrawList(m_Root);
}

void CGrenardierBehaviour::ClearAll()
{
    ClearList(&m_Root);
    ClearList(&m_FreeRoot);
}
