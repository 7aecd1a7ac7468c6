/*
 * Keeps one standing per group kind, clamped to -20..20 and kept off zero, and turns it into an
 * attitude: certain from 10 up, drawn by chance below.
 */
#include "Actors/Behaviours/CGroupStandings.h"

#include "Level/Level.h"

void CGroupStandings::InitStandings(int dval)
{
    for (int& s : m_standings)
        s = dval;
}

int CGroupStandings::GetStanding(int type) const
{
    return type >= 0 && type < NUM_TYPES ? m_standings[type] : 0;
}

void CGroupStandings::UpdateStanding(int type, int val)
{
    if (type < 0 || type >= NUM_TYPES)
        return;
    // Summed wide: a huge val cannot wrap round.
    long long s = (long long)m_standings[type] + val;
    if (s > MAX_STANDING)
        s = MAX_STANDING;
    if (s < -MAX_STANDING)
        s = -MAX_STANDING;
    // Zero would belong to neither side; e.g. 1 + (-1) becomes -1, and -1 + 1 becomes 1.
    if (s == 0)
        s = val > 0 ? 1 : -1;
    m_standings[type] = (int)s;
}

void CGroupStandings::UpdateAllStandings(int value)
{
    for (int t = 0; t < NUM_TYPES; ++t)
        UpdateStanding(t, value);
}

int CGroupStandings::GetStandingResult(int type, Level* pLevel) const
{
    if (type < 0 || type >= NUM_TYPES)
        return RESULT_NONE;
    const int s = m_standings[type];
    // A standing of 0, which UpdateStanding never leaves, would count as hostile.
    const int side = s > 0 ? RESULT_FRIENDLY : RESULT_HOSTILE;
    if (s >= SURE_STANDING || s <= -SURE_STANDING)
        return side;
    if (!pLevel)
        return RESULT_NONE;
    const int chance = 10 * (s < 0 ? -s : s);
    // E.g. s = -4 gives a chance of 40: a draw below 40 makes the group hostile, otherwise the
    // result is none.
    return pLevel->getRand(0, 1000) < chance ? side : RESULT_NONE;
}
