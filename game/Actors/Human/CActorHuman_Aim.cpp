// CActorHuman: turning toward the hero or a waypoint to face -- the archer's
// aim that leads a moving hero, and the facing the level gives an NPC it places.
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/CActorHuman_Units.h"
#include "CGameResource.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

namespace {
typedef ZabrinState Z;
using HumanUnits::CmFromFx;

// Height of the aim above the feet (cm).
enum { AIM_HEIGHT = 120 };
// Waypoint type faced by an NPC at rest, and its flag bits: 0 off, 1 a mission-wide facing.
enum { WP_TYPE_FACE = 1, WP_FACE_OFF = 1, WP_FACE_ANYWHERE = 2 };

bool HeroMoves(int s)
{
    switch (s) {
    case Z::RUN:
    case Z::WALK:
    case Z::JUMP:
    case Z::FALL:
    case Z::COMBAT_WALK:
    case Z::COMBAT_WALK_UNSHEATH:
    case Z::COMBAT_RUN_SHEATH:
    case Z::COMBAT_RUN_UNSHEATH:
    case Z::COMBAT_RUN:
        return true;
    default:
        return false;
    }
}
} // namespace

void CActorHuman::LockOnHeroTarget(int speed)
{
    CActorHero* hero = TheHero();
    const CActor* target = m_target_actor ? m_target_actor : hero;
    if (!target)
        return;
    m_target_pos = target->position;
    m_target_pos.z += AIM_HEIGHT;
    // The arrow's flight time to where the hero is now, plus a frame, of his velocity ahead.
    if (hero && speed > 0 && HeroMoves(hero->m_state)) {
        const long long dx = m_target_pos.x - position.x, dy = m_target_pos.y - position.y;
        const long long dz = m_target_pos.z - (position.z + AIM_HEIGHT);
        const long long d2 = dx * dx + dy * dy + dz * dz;
        const int distCm = FSqrtI(d2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)d2);
        const long long dist = (long long)distCm * 65536 / 100;
        const long long k = (dist << 16) / speed + 65536;
        const long long px = hero->m_vPos.x + ((k * hero->m_vSpd.x) >> 16);
        const long long py = hero->m_vPos.y + ((k * hero->m_vSpd.y) >> 16);
        const long long pz = hero->m_vPos.z + ((k * hero->m_vSpd.z) >> 16);
        m_target_pos.Init(CmFromFx((int)px), CmFromFx((int)py), CmFromFx((int)pz) + AIM_HEIGHT);
    }
    RotateTowards(m_target_pos.x, m_target_pos.y);
}

void CActorHuman::RotateToTarget(int toHero)
{
    if (m_ai_state == 1)
        return;
    if (toHero) {
        if (const CActorHero* hero = TheHero())
            RotateTowards(hero->position.x, hero->position.y);
        return;
    }
    Level* level = TheLevel();
    CGameResource* res = level ? level->GetGameResource() : nullptr;
    if (!res || !res->m_waypoints)
        return;
    const int count = res->m_nWaypoints;
    WAYPOINT* face = nullptr;
    if (wID >= 0 && wID < count) {
        const WAYPOINT& here = res->m_waypoints[wID];
        for (int l = 0; here.pLinks && l < here.nLinks && !face; ++l) {
            const int t = here.pLinks[l];
            if (t >= 0 && t < count && res->m_waypoints[t].type == WP_TYPE_FACE &&
                !(res->m_waypoints[t].flags & WP_FACE_OFF))
                face = &res->m_waypoints[t];
        }
    }
    for (int i = 0; i < count && !face; ++i) {
        const WAYPOINT& w = res->m_waypoints[i];
        if (w.type == WP_TYPE_FACE && !(w.flags & WP_FACE_OFF) && (w.flags & WP_FACE_ANYWHERE))
            face = &res->m_waypoints[i];
    }
    if (face != targetWP) {
        targetWP = face;
        if (face) {
            const long long dx = face->x - position.x, dy = face->y - position.y;
            const long long d2 = dx * dx + dy * dy;
            targetDist = FSqrtI(d2 > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (unsigned)d2);
        } else {
            targetDist = INT_MAX;
        }
    }
    if (face)
        RotateTowards(face->x, face->y);
}
