// The mission's global alarm level and this frame's noise incidents. Guards and
// the hero report incidents at a position; NPCs read the frame's incidents to
// react. Alarm-raising events set the level to its maximum, and it decays by one
// per frame. The level is kept in units of 0..240 and exchanged as a percentage.
#pragma once

struct EAlarmIncidentTypes {
    enum _enum { IT_GUARD_CURIOUS = 0, IT_GUARD_AGGRESSIVE = 1, IT_DECOR_DIE = 2, IT_MINOR = 3, IT_MAJOR = 4 };
};

class CAlarmManager {
public:
    enum { MAX_INCIDENTS = 512, MAX_ALARM_LEVEL = 240, COOL_DOWN_LEVEL = MAX_ALARM_LEVEL / 3 };

    struct CIncident {
        int m_x, m_y, m_z; // cm
        EAlarmIncidentTypes::_enum m_Type;
    };

    CAlarmManager() : m_NumIncidents(0), m_GAlarmLevel(0) {}

    // Once per level frame: drops the incidents and lowers the level by one.
    void Update();
    // Ignored once MAX_INCIDENTS are stored this frame.
    void AddIncident(EAlarmIncidentTypes::_enum type, int x, int y, int z);
    int GetNumIncidents() const { return m_NumIncidents; }
    // An index outside this frame's incidents leaves the outputs untouched.
    void GetIncident(int index, EAlarmIncidentTypes::_enum& type, int& x, int& y, int& z) const;
    void TriggerAllarm() { m_GAlarmLevel = MAX_ALARM_LEVEL; }
    // Percent: level x 100 / 240.
    int GetGlobalAlarmLevel() const { return m_GAlarmLevel * 100 / MAX_ALARM_LEVEL; }
    // From a percent: percent x 240 / 100.
    void SetGlobalAlarmLevel(int percent);
    int GetMaxAlarmLevel() const { return MAX_ALARM_LEVEL; }
    bool IsAlarmCoolingDown() const { return m_GAlarmLevel < COOL_DOWN_LEVEL; }

private:
    CIncident m_Incidents[MAX_INCIDENTS];
    int m_NumIncidents;
    int m_GAlarmLevel;
};
