// The objectives each frame: the marked point of every objective (its waypoint or
// the nearest NPC of its kind) as an icon in the world, the icons' screen places,
// and the interaction prompt that the hero's actions announce.
#include "Actors/CActor.h"
#include "CGameResource.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"

namespace {

enum {
    OBJECTIVE_WAYPOINT = 0,
    OBJECTIVE_NPC = 1,
    OBJECTIVE_PHASE_STEP = 512,
    OBJECTIVE_PHASE_MAX = 4095,
    SCREEN_MIN_X = 40,
    SCREEN_MAX_X = 440,
    SCREEN_MIN_Y = 30,
    SCREEN_MAX_Y = 290,
    POP_IN_SKIPPED = 4,
    LAST_ICON_KEPT = 30,
};

int Clamp(int v, int lo, int hi, bool& clamped)
{
    if (v < lo) {
        clamped = true;
        return lo;
    }
    if (v > hi) {
        clamped = true;
        return hi;
    }
    return v;
}

} // namespace

int Level::AddObjectiveIconOnScreen(int x, int y, int z, int icon, int timer)
{
    if (m_activeObjectives < 0 || m_activeObjectives >= MAX_ICONS_ON_SCREEN)
        return 0;
    const int i = m_activeObjectives++;
    objectiveX[i] = x;
    objectiveY[i] = y;
    objectiveZ[i] = z;
    objectiveIconFrame[i] = icon;
    objectiveDrawFrame[i] = icon;
    objectiveTimer[i] = timer;
    return 1;
}

void Level::UpdateObjectives()
{
    m_activeObjectives = 0;
    const int count = nObjectives < 0 ? 0 : nObjectives > MAX_OBJECTIVES ? MAX_OBJECTIVES : nObjectives;
    for (int k = 0; k < count; ++k) {
        OBJECTIVE& o = objectives[k];
        if (o.type == OBJECTIVE_WAYPOINT) {
            // Waypoint indices come from the mission script: checked against the mission.
            if (!m_bResourceLoaded || o.wID < 0 || o.wID >= m_gameResource.m_nWaypoints)
                continue;
            const WAYPOINT& wp = m_gameResource.m_waypoints[o.wID];
            o.x = wp.x;
            o.y = wp.y;
            AddObjectiveIconOnScreen(o.x, o.y, wp.z + o.altitude + OBJECTIVE_ICON_HIGH, o.icon, ++o.timer);
        } else if (o.type == OBJECTIVE_NPC) {
            if (!m_pHero)
                continue;
            const Vector3d& from = m_pHero->GetPosition();
            CActor* nearest = nullptr;
            long long best = 0;
            const int n = GetActorsCount(ACTOR_TYPE_HUMAN);
            for (int i = 0; i < n; ++i) {
                CActor* a = actors[ACTOR_TYPE_HUMAN][i];
                if (!a || a->IsActive() != 1 || a->m_actorType != o.npcType)
                    continue;
                const long long dx = (long long)a->position.x - from.x, dy = (long long)a->position.y - from.y;
                const long long d = dx * dx + dy * dy;
                if (!nearest || d < best) {
                    nearest = a;
                    best = d;
                }
            }
            if (!nearest)
                continue;
            o.x = nearest->position.x;
            o.y = nearest->position.y;
            AddObjectiveIconOnScreen(o.x, o.y, nearest->position.z + OBJECTIVE_ICON_HIGH, o.icon, ++o.timer);
        }
    }
    m_objective_timer += OBJECTIVE_PHASE_STEP;
    if (m_objective_timer > OBJECTIVE_PHASE_MAX)
        m_objective_timer = 0;
}

void Level::ComputeObjectivesScreenPositions()
{
    for (int i = 0; i < m_activeObjectives && i < MAX_ICONS_ON_SCREEN; ++i) {
        Vector3d world(objectiveX[i], objectiveY[i], objectiveZ[i]), screen;
        ComputeScreenPosition(world, screen);
        bool clamped = false;
        objectivePY[i] = Clamp(screen.y, SCREEN_MIN_Y, SCREEN_MAX_Y, clamped);
        objectivePX[i] = Clamp(screen.x, SCREEN_MIN_X, SCREEN_MAX_X, clamped);
        objectiveDrawFrame[i] = objectiveIconFrame[i] | (clamped ? ICON_CLAMPED : 0);
    }
}

void Level::SetInteraction(int icon)
{
    if (icon != m_nLastValidIcon || m_nLastValidCount > LAST_ICON_KEPT) {
        if (m_interactionIcon == -1)
            m_nInteractionFr = 0; // a new icon after none pops in
    } else if (m_interactionIcon == -1) {
        m_nInteractionFr = POP_IN_SKIPPED; // the same icon back soon: no pop-in
    }
    m_interactionIcon = icon;
    m_nLastValidIcon = icon;
    m_nLastValidCount = 0;
}
