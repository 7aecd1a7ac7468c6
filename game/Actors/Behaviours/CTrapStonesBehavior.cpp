#include "Actors/Behaviours/CTrapStonesBehavior.h"

CBaseBehaviour* CTrapStonesBehavior::m_Root = nullptr;
CBaseBehaviour* CTrapStonesBehavior::m_FreeRoot = nullptr;

CTrapStonesBehavior* CTrapStonesBehavior::AllocBehaviour()
{
    return AllocPooled<CTrapStonesBehavior>(&m_Root, &m_FreeRoot);
}

void CTrapStonesBehavior::FreeBehaviour()
{
    // The group stays on the active list without NPCs.
}

void CTrapStonesBehavior::UpdateAll()
{
    UpdateList(m_Root);
}

void CTrapStonesBehavior::DrawAll()
{
    DrawList(m_Root);
}

void CTrapStonesBehavior::ClearAll()
{
    ClearList(&m_Root);
    ClearList(&m_FreeRoot);
}
