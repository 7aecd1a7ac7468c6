// The level's group behaviours: a trap wall or a trap stones group for each
// group waypoint of the mission, the list the scripts find them in, and the
// script action that switches their state.
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CTrapStonesBehavior.h"
#include "Actors/Behaviours/CTrapWallBehavior.h"
#include "Level/Level.h"

int Level::InitGroups()
{
    // A retried mission step replaces the groups of the try before.
    FreeGroups();
    CTrapWallBehavior::ClearAll();
    CTrapStonesBehavior::ClearAll();
    int n = 0;
    for (int i = 0; i < ScannedWaypoints(); i++)
        n += m_gameResource.m_waypoints[i].type == WP_GROUP ? 1 : 0;
    if (n == 0)
        return 0;
    m_groupList = new CGroupBehavior*[n]();
    if (!m_groupList)
        return ERR_INIT_ALLOC;
    for (int i = 0; i < ScannedWaypoints(); i++) {
        const WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type != WP_GROUP || wp.nProps < 1 || !wp.pProps)
            continue;
        CGroupBehavior* g = nullptr;
        if (wp.pProps[0] == CGroupBehavior::KIND_TRAP_WALL)
            g = CTrapWallBehavior::AllocBehaviour();
        else if (wp.pProps[0] == CGroupBehavior::KIND_TRAP_STONES)
            g = CTrapStonesBehavior::AllocBehaviour();
        if (!g)
            continue;
        if (g->InitFromWP(i) == CGroupBehavior::ERR_ALLOC)
            return ERR_INIT_ALLOC;
        m_groupList[m_groupNum++] = g;
    }
    return 0;
}

void Level::FreeGroups()
{
    delete[] m_groupList;
    m_groupList = nullptr;
    m_groupNum = 0;
}

void Level::SetGroupsState(int wp, int state)
{
    if (!m_bResourceLoaded || wp < 0 || wp >= m_gameResource.m_nWaypoints ||
        m_gameResource.m_waypoints[wp].type != WP_GROUP)
        return;
    for (int i = 0; i < m_groupNum; i++)
        if (m_groupList[i] && m_groupList[i]->m_wpID == wp)
            m_groupList[i]->SetNewState(state);
}
