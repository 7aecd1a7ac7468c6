/*
 * Keeps this frame's incident list and a global alarm level that decays by one each Update, which
 * also discards the incidents.
 */
#include "Level/CAlarmManager.h"

void CAlarmManager::Update()
{
    m_NumIncidents = 0;
    if (m_GAlarmLevel > 0)
        --m_GAlarmLevel;
}

void CAlarmManager::AddIncident(EAlarmIncidentTypes::_enum type, int x, int y, int z)
{
    if (m_NumIncidents >= MAX_INCIDENTS)
        return;
    CIncident& incident = m_Incidents[m_NumIncidents++];
    incident.m_x = x;
    incident.m_y = y;
    incident.m_z = z;
    incident.m_Type = type;
}

void CAlarmManager::GetIncident(int index, EAlarmIncidentTypes::_enum& type, int& x, int& y, int& z) const
{
    if (index < 0 || index >= m_NumIncidents)
        return;
    const CIncident& incident = m_Incidents[index];
    type = incident.m_Type;
    x = incident.m_x;
    y = incident.m_y;
    z = incident.m_z;
}

void CAlarmManager::SetGlobalAlarmLevel(int percent)
{
    // Integer scaling: 50 percent gives 50 x 240 / 100 = 120, read back as 50. No clamp is
    // applied.
    m_GAlarmLevel = percent * MAX_ALARM_LEVEL / 100;
}
