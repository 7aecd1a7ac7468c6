/*
 * Each frame LookForHints reads the hero's position, heading and state, converts the position to
 * cm and pushes a record onto the newest-first trail. It pushes one when the hero enters a jump,
 * fall or wall run, or when it has moved far enough on the ground from the newest record. GetHint
 * then returns the closest record within a range in the plane.
 */
#include "Level/CHintManager.h"

CHintManager::CHintManager()
    : m_FollowHints(), m_NumFollowHints(0), m_last_hero_state(-1), m_next_hint_id(0), m_pHero(nullptr)
{
}

// 16.16 metres to cm, rounding down.
static int MetresToCm(int v)
{
    // Example: 1.5 m is 98304 in 16.16, which gives 150.
    return (int)(((long long)v * 100) >> 16);
}

void CHintManager::LookForHints()
{
    if (!m_pHero)
        return;
    int x, y, z;
    m_pHero->GetHintPosition(x, y, z);
    x = MetresToCm(x);
    y = MetresToCm(y);
    z = MetresToCm(z);
    const int dir = m_pHero->GetHintDir();
    const int state = m_pHero->GetHintState();
    // m_last_hero_state starts at -1, so the first frame always counts as a change.
    const bool changed = state != m_last_hero_state;
    m_last_hero_state = state;

    const bool airborne = state == HERO_JUMP || state == HERO_FALL || state == HERO_WALL_RUN;
    // Entering a jump, fall or wall run records one typed hint at the take-off point; staying
    // airborne records nothing more.
    if (changed && airborne) {
        const FollowHintTypes::_enum kind = state == HERO_FALL  ? FollowHintTypes::HINT_FALL
                                            : state == HERO_JUMP ? FollowHintTypes::HINT_JUMP
                                                                 : FollowHintTypes::HINT_CLIMB;
        AddFollowHint(x, y, z, dir, kind);
        return;
    }
    if (airborne)
        return;
    if (m_NumFollowHints > 0) {
        const long long dx = x - m_FollowHints[0].m_x, dy = y - m_FollowHints[0].m_y;
        // A waypoint needs about 110 cm in the plane from the newest record: 110² = 12100 passes,
        // 109² = 11881 does not.
        if (dx * dx + dy * dy < MIN_SQR_DIST)
            return;
    }
    AddFollowHint(x, y, z, dir, FollowHintTypes::HINT_WAYPOINT);
}

void CHintManager::AddFollowHint(int x, int y, int z, int dir, FollowHintTypes::_enum hint)
{
    // Shifting drops the oldest record; five slots are kept but the count stops at four.
    for (int i = MAX_RECORDS - 1; i > 0; --i)
        m_FollowHints[i] = m_FollowHints[i - 1];
    FollowHint& h = m_FollowHints[0];
    h.m_x = x;
    h.m_y = y;
    h.m_z = z;
    h.m_dir = dir;
    h.m_id = m_next_hint_id++;
    h.m_hint = hint;
    if (m_NumFollowHints < MAX_COUNT)
        ++m_NumFollowHints;
}

bool CHintManager::GetHint(int x, int y, int, int range, FollowHint& hint) const
{
    if (range < 0)
        return false;
    const long long limit = (long long)range * range;
    int best = -1;
    long long bestDist = 0;
    for (int i = 0; i < m_NumFollowHints; ++i) {
        const long long dx = (long long)x - m_FollowHints[i].m_x, dy = (long long)y - m_FollowHints[i].m_y;
        const long long d = dx * dx + dy * dy;
        // The strict < keeps the lower index, which is the newer record, on a tie.
        if (d <= limit && (best < 0 || d < bestDist)) {
            best = i;
            bestDist = d;
        }
    }
    if (best < 0)
        return false;
    hint = m_FollowHints[best];
    return true;
}
