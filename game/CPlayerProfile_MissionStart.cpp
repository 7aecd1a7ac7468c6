// The profile at the start of a mission: a replayed mission starts with what the
// player had when it was first played; a first play records that.
#include "CPlayerProfile.h"
#include "Game.h"

bool CPlayerProfile::OnMissionStart()
{
    if (CanContinue() || !g_pGame)
        return false;
    const bool hardMode = IsHardModeUnlocked();
    const int level = g_pGame->nCurrentLevel, mission = g_pGame->nCurrentMission;
    if (level < 0 || level >= PROFILE_LEVELS || mission < 0 || mission >= PROFILE_MISSIONS)
        return false;
    bool restored = false;
    if (m_PlayedMissions[level][mission]) {
        m_nSwordUpgrade = m_rpl_SwordUpgrade[level][mission];
        m_nUnlockedSkills = m_rpl_UnlockedSkills[level][mission] & 0xFF;
        m_nMaxHealthSlots = m_rpl_health_upgrades[level][mission];
        m_nTotalGainedOrbs = (u16)m_rpl_total_gained_orbs[level][mission];
        m_nTotalOrbs = (u16)m_rpl_total_orbs[level][mission];
        restored = true;
    } else {
        m_PlayedMissions[level][mission] = 1;
        m_rpl_SwordUpgrade[level][mission] = m_nSwordUpgrade;
        m_rpl_UnlockedSkills[level][mission] = (u8)m_nUnlockedSkills;
        m_rpl_health_upgrades[level][mission] = m_nMaxHealthSlots;
        m_rpl_total_gained_orbs[level][mission] = m_nTotalGainedOrbs;
        m_rpl_total_orbs[level][mission] = m_nTotalOrbs;
    }
    if (hardMode)
        UnlockHardMode();
    return restored;
}
