// The objectives each frame: the marked point of every objective (its waypoint or
// the nearest NPC of its kind) as an icon in the world, the icons' screen places,
// and the interaction prompt that the hero's actions announce.
#include "Actors/Animation/AniMgr.h"
#include "Actors/CActor.h"
#include "Actors/Human/CActorHuman.h"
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
    // The boss icon: kinds that have weak moments, the height over their feet,
    // its two sprite frames and the screen it stays on.
    BOSS_KINDS = NPC_KIND_AXE | NPC_KIND_CHARGER | NPC_KIND_SWORDMASTER,
    BOSS_ICON_HIGH = 279,
    BOSS_FRAME_A = 14,
    BOSS_FRAME_B = 16,
    BOSS_BLINK_BIT = 2,
    SCREEN_W = 480,
    SCREEN_H = 320,
};

// The boss icon's frame for a weak moment shown while the NPC is on screen, or -1.
int SteadyBossFrame(int state)
{
    switch (state) {
    case HumanState::AXEGUY_ATTACK3_IDLE:
    case HumanState::CHARGERGUY_DIZZY:
    case HumanState::SWORDGUY_DIZZY3:
        return BOSS_FRAME_A;
    case HumanState::SWORDGUY_ATTACK1:
        return BOSS_FRAME_B;
    default:
        return -1;
    }
}

// The frame for the sword master's quick-time moments, which show it late in
// their animation, or -1.
int QuickTimeBossFrame(int state)
{
    switch (state) {
    case HumanState::SWORDGUY_QTE1_START:
    case HumanState::SWORDGUY_QTE2_START2:
        return BOSS_FRAME_B;
    case HumanState::SWORDGUY_QTE2_START1:
        return BOSS_FRAME_A;
    default:
        return -1;
    }
}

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
    PlaceBossIcon();
}

void Level::PlaceBossIcon()
{
    const int n = GetActorsCount(ACTOR_TYPE_HUMAN);
    for (int i = 0; i < n; ++i) {
        CActorHuman* npc = static_cast<CActorHuman*>(actors[ACTOR_TYPE_HUMAN][i]);
        if (!npc || !(npc->m_actorType & BOSS_KINDS))
            continue;
        Vector3d point(npc->position.x, npc->position.y, npc->position.z + BOSS_ICON_HIGH), screen;
        auto show = [&](int frame, int x, int y) {
            m_bBossIconOn = 1;
            m_nBossIconX = (u16)x;
            m_nBossIconY = (u16)y;
            m_nBossIconUsed = (u8)frame;
        };
        const int steady = SteadyBossFrame(npc->m_state);
        if (steady >= 0) {
            ComputeScreenPosition(point, screen);
            if (screen.x >= 0 && screen.x < SCREEN_W && screen.y >= 0 && screen.y < SCREEN_H) {
                show(steady, screen.x, screen.y);
                m_nBossIconTimer = 0;
            }
            continue;
        }
        const int quick = QuickTimeBossFrame(npc->m_state);
        if (quick < 0)
            continue;
        // Progress through the animation, in quarters and eighths of its frames.
        CAniMgr* anim = npc->m_pAnimation;
        const long long frame = anim ? anim->GetCurrentFrame() : 0, frames = anim ? anim->GetFramesCount() : 0;
        const bool late = frame * 4 >= frames * 3, last = frame * 8 >= frames * 7;
        if (last && !(m_nBossIconTimer & BOSS_BLINK_BIT)) {
            ++m_nBossIconTimer; // the blink's dark frame
            continue;
        }
        m_nBossIconTimer = 0;
        if (!late)
            continue;
        ComputeScreenPosition(point, screen);
        show(quick, screen.x < 0 ? 0 : screen.x >= SCREEN_W ? SCREEN_W - 1 : screen.x,
             screen.y < 0 ? 0 : screen.y >= SCREEN_H ? SCREEN_H - 1 : screen.y);
        ++m_nBossIconTimer;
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
