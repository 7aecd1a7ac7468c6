// The grappling hook: the point the hero would aim at (a box ahead of it along
// its eight-way sector, nearest within 69 m² and 45 degrees of the heading), and
// the use of the hook: a throw at a scripted point or at an NPC to pull, or a
// swing from any other point at once.
#include "Actors/Hero/CActorHero.h"

#include <cstdlib>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"

using Z = ZabrinState;

namespace {

enum : int {
    M = 65536,
    WINDOW_X = 4 * M,         // half width and forward offset along x
    WINDOW_Y = 2 * M,         // along y
    WINDOW_FLOOR_GROUND = M / 4,  // on the ground: from 0.25 m above the feet
    WINDOW_FLOOR_AIR = -2 * M,    // in the air: from 2 m below them
    WINDOW_ABOVE = 12 * M,
    WINDOW_ANGLE = 512,
    BEST_D2 = 0x450000,       // 69 m²
    STAND_BY_RAISE = 80,      // cm above the NPC's feet
    SND_HOOK_SWING = 156
};

} // namespace

CGrapplingPoint* CActorHero::FindGrapplingPoint(CActor* skipPoint)
{
    Level* level = GetLevel();
    if (!level || !level->actors[ACTOR_TYPE_GRAPPLING_POINT])
        return nullptr;
    const int octant = ((m_dir + 256) >> 9) & 7;
    const long long cx = (long long)m_vPos.x + (long long)WINDOW_X * angle8_dx[octant];
    const long long cy = (long long)m_vPos.y + (long long)WINDOW_Y * angle8_dy[octant];
    const long long zMin = (long long)m_vPos.z + (m_on_ground ? WINDOW_FLOOR_GROUND : WINDOW_FLOOR_AIR);
    const long long zMax = (long long)m_vPos.z + WINDOW_ABOVE;
    CGrapplingPoint* best = nullptr;
    long long bestD2 = BEST_D2;
    for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_GRAPPLING_POINT]; ++i) {
        CActor* a = level->actors[ACTOR_TYPE_GRAPPLING_POINT][i];
        if (!a || a == skipPoint || a->GetActorType() != ACTOR_TYPE_GRAPPLING_POINT)
            continue;
        CGrapplingPoint* gp = static_cast<CGrapplingPoint*>(a);
        if (!gp->IsInitialWPEnabled() || gp->m_nDisabledTimer > 0)
            continue;
        const G3DXVECTOR3& p = gp->m_vPos;
        if (p.x < cx - WINDOW_X || p.x > cx + WINDOW_X || p.y < cy - WINDOW_Y || p.y > cy + WINDOW_Y ||
            p.z < zMin || p.z > zMax)
            continue;
        const long long dx = (long long)p.x - m_vPos.x, dy = (long long)p.y - m_vPos.y;
        const long long dz = (long long)p.z - m_vPos.z;
        if (std::abs(AngleDiff((int)dx, (int)dy, m_dir)) > WINDOW_ANGLE)
            continue;
        const long long d2 = ((dx * dx) >> 16) + ((dy * dy) >> 16) + ((dz * dz) >> 16);
        if (d2 < bestD2) {
            best = gp;
            bestD2 = d2;
        }
    }
    return best;
}

void CActorHero::PlaceStandByPointOn(const CActorHuman* npc)
{
    m_TempGP.position = npc->position + Vector3d(0, 0, STAND_BY_RAISE);
    const Vector3d& p = m_TempGP.position;
    m_TempGP.m_vPos = G3DXVECTOR3((GFIXED)((long long)p.x * M / 100), (GFIXED)((long long)p.y * M / 100),
                                  (GFIXED)((long long)p.z * M / 100));
}

BOOL CActorHero::TryToUseGrapplingHook()
{
    m_TempGPHuman = nullptr;
    if (IsMovementFlagOn(MOVE_MONK_BLEND))
        return false;
    CGrapplingPoint* point;
    CActorHuman* npc;
    if (m_state == Z::JUMP || m_state == Z::FALL || m_state == Z::BEAM_TOP) {
        point = FindGrapplingPoint(nullptr);
        npc = FindGHookOpponent();
    } else {
        point = static_cast<CGrapplingPoint*>(m_interactionableActors[IA_GRAPPLING_POINT]);
        npc = static_cast<CActorHuman*>(m_interactionableActors[IA_HOOK_NPC]);
    }
    if (!point) {
        if (!npc)
            return false;
        m_TempGPHuman = npc;
        PlaceStandByPointOn(npc);
        point = &m_TempGP;
    }
    if (point->m_ScriptTriggerId != -1 || point == &m_TempGP) {
        m_NextGP = point;
        switch (m_state) {
        case Z::IDLE:
        case Z::COMBAT_IDLE: SetAnim(ZabrinAnim::IDLE_TO_HOOKTHROW, ANIM_MODE); break;
        case Z::WALK:
        case Z::COMBAT_WALK: SetAnim(ZabrinAnim::WALK_TO_HOOKTHROW, ANIM_MODE); break;
        case Z::RUN:
        case Z::COMBAT_RUN: SetAnim(ZabrinAnim::RUN_TO_HOOKTHROW, ANIM_MODE); break;
        default: break;
        }
        SetState(Z::HOOK_TROW);
        return true;
    }
    // A swing needs the hero's own rope.
    if (!m_pGrapplingHook)
        return false;
    m_pRope = m_pGrapplingHook;
    const int speed = G3DXVec3Length(&m_vSpd);
    m_interactionableActors[IA_GRAPPLING_POINT] = point;
    m_pGrapplingHook->StartGrapplingHook(this, point, speed);
    m_vSpd = G3DXVECTOR3();
    m_nGrapplingHookState = 1;
    SetAnim(ZabrinAnim::ROPE_IDLE, ANIM_MODE);
    SetState(Z::ROPE_IDLE);
    PlayHeroSound(SND_HOOK_SWING);
    return true;
}
