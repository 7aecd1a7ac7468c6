#include "Actors/Behaviours/CTrapWallBehavior.h"

CBaseBehaviour* CTrapWallBehavior::m_Root = nullptr;
CBaseBehaviour* CTrapWallBehavior::m_FreeRoot = nullptr;

CTrapWallBehavior* CTrapWallBehavior::AllocBehaviour()
{
    return AllocPooled<CTrapWallBehavior>(&m_Root, &m_FreeRoot);
}

void CTrapWallBehavior::FreeBehaviour()
{
    // The group stays on the active list without NPCs.
}

void CTrapWallBehavior::UpdateAll()
{
    UpdateList(m_Root);
}

void CTrapWallBehavior::DrawAll()
{
    DrawList(m_Root);
}

void CTrapWallBehavior::ClearAll()
{
    ClearList(&m_Root);
    ClearList(&m_FreeRoot);
}
