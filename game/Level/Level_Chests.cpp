// Level: the buried chests of the mission.
#include "Level/Level.h"
#include "Minigames/Minigame_Chest.h"

// Counts the chest waypoints first, so the array gets exactly one slot per chest; it stays null
// and returns 0 when the mission has none.
int Level::InitChests()
{
    FreeChests();
    const int n = ScannedWaypoints();
    int count = 0;
    for (int i = 0; i < n; i++)
        if (m_gameResource.m_waypoints[i].type == WP_CHEST)
            count++;
    if (count == 0)
        return 0;
    m_chests = new TreasureChest*[count]();
    if (!m_chests)
        return ERR_INIT_ALLOC;
    // Set before the fill loop: if a chest's Init fails midway, FreeChests still deletes the
    // chests made so far, and the rest of the slots are null.
    m_numChests = count;
    int k = 0;
    for (int i = 0; i < n; i++) {
        WAYPOINT& wp = m_gameResource.m_waypoints[i];
        if (wp.type != WP_CHEST)
            continue;
        TreasureChest* chest = new TreasureChest();
        if (!chest)
            return ERR_INIT_ALLOC;
        m_chests[k++] = chest;
        if (chest->Init(&wp) < 0)
            return ERR_INIT_CHEST;
    }
    return 0;
}

void Level::UpdateChests()
{
    // Slots can be null after a failed InitChests, so each one is checked.
    for (int i = 0; m_chests && i < m_numChests; i++)
        if (m_chests[i])
            m_chests[i]->Update();
}

void Level::RenderChests()
{
    for (int i = 0; m_chests && i < m_numChests; i++)
        if (m_chests[i])
            m_chests[i]->Render(pLib3D);
}

void Level::FreeChests()
{
    for (int i = 0; m_chests && i < m_numChests; i++)
        delete m_chests[i];
    delete[] m_chests;
    m_chests = nullptr;
    m_numChests = 0;
}
