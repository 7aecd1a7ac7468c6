// CActorHuman: drawing with the health bar, the dizzy stars, the axe left in the
// ground, and the area bound.
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/Level.h"
#include "Lib3D/Lib3D.h"
#include "SceneObject.h"

namespace {
// HEAD_HEIGHT is the head height at scale SCALE_ONE, so DrawDizzy scales it by m_nScale / 32.
enum { DIZZY_FLAGS = 0x2000000, HEAD_HEIGHT = 180, SCALE_ONE = 32 };
// Hero states of the stealth kill.
enum { HERO_SILENT_KILL_FIRST = 59, HERO_SILENT_KILL_LAST = 63 };
} // namespace

// The checks run in order and the first match decides, so a civilian never shows the bar, even in
// combat. An archer also shows it while the hero fights, except during the hero's stealth-kill
// states 59 to 63. Axe and swordmaster NPCs show it while running their own behaviour, unless the
// level's boss icon is on.
bool CActorHuman::ShowsHealthBar() const
{
    if (IsOneOfTypes(NPC_KIND_CIVILIAN))
        return false;
    if (IsCombatState(m_state) || IsInCombat())
        return true;
    CActorHero* hero = TheHero();
    const int heroState = hero ? (int)hero->m_state : -1;
    if (hero && hero->IsInCombat() && IsOneOfTypes(NPC_KIND_ARCHER) &&
        !(heroState >= HERO_SILENT_KILL_FIRST && heroState <= HERO_SILENT_KILL_LAST))
        return true;
    Level* level = TheLevel();
    if (level && !level->m_bBossIconOn && m_CurrentBehaviour) {
        const int t = m_CurrentBehaviour->GetBehaviourType();
        if ((IsOneOfTypes(NPC_KIND_AXE) && t == BEHAVIOUR_AXE) ||
            (IsOneOfTypes(NPC_KIND_SWORDMASTER) && t == BEHAVIOUR_SWORDMASTER))
            return true;
    }
    return false;
}

int CActorHuman::Render(CLib3D* pLib3D)
{
    // The flag is cleared before the visibility test, so an actor that is culled this frame
    // reports 0.
    m_isFrustrumVisible = 0;
    if (!IsActorVisible(pLib3D))
        return 0;
    m_isFrustrumVisible = 1;
    // Drawn where the heavy enemies' root motion puts them this frame.
    int cx = 0, cy = 0;
    // For animations that only displace the drawing, SetNextPosition adds the offset to position
    // and returns it in cx, cy. Subtracting it after the draw puts the actor back. For root-motion
    // strides cx and cy stay 0, so the move it made is kept.
    SetNextPosition(cx, cy);
    CActorDummy::Render(pLib3D);
    position.x -= cx;
    position.y -= cy;
    if (ShowsHealthBar())
        DrawHealthBar(pLib3D);
    // This runs after the body is drawn, so on the strike frame the attached-object matrix it
    // relies on has already been stored.
    DrawAxeInTheGround(pLib3D);
    return 1;
}

void CActorHuman::DrawAxeInTheGround(CLib3D* pLib3D)
{
    // The frame the axe struck, the drawing above kept its matrix: from then on
    // the axe stays there, out of the guard's hands, until he pulls it free.
    if (m_nDetachedAxe == AXE_JUST_STRUCK) {
        // Saving of s_tmAttachedObj stops here, so later frames draw the axe with the matrix of
        // the strike frame.
        m_nDetachedAxe = AXE_IN_THE_GROUND;
        s_bSaveAttachedObjTM = FALSE;
        if (m_actorObjectsPH && OBJECT_AXE < m_nbActorObjects)
            m_actorObjectsPH[OBJECT_AXE] = -1;
        return;
    }
    if (m_nDetachedAxe != AXE_IN_THE_GROUND || !m_actorObjects || OBJECT_AXE >= m_nbActorObjects ||
        !m_actorObjects[OBJECT_AXE])
        return;
    // On later frames the axe meshes are drawn on their own, under the stored matrix pushed onto
    // the current one.
    CMatrix44* m = pLib3D->PushMatrix();
    m->Mult(&s_tmAttachedObj);
    RenderObjectMeshes(pLib3D, m_actorObjects[OBJECT_AXE], s_tmAttachedObj.m13);
    pLib3D->PopMatrix();
}

void CActorHuman::DrawDizzy(CLib3D* pLib3D)
{
    Level* level = TheLevel();
    SceneObject* stars = level ? level->m_dizzy_stars : nullptr;
    if (!stars)
        return;
    Vector3d p;
    // Example: at scale 32 the head is 180, so unbalanced stars sit 170 above the feet. At scale
    // 16 they sit 80 above.
    const int head = m_nScale * HEAD_HEIGHT / SCALE_ONE;
    switch (m_state) {
    case HumanState::COMBAT_UNBALANCED:
        p.Init(position.x, position.y, position.z + head - 10);
        break;
    case HumanState::SWORDGUY_DIZZY3:
        p.Init(0, -70, head - 15);
        // The offset turns with the NPC's facing before it is added to the position.
        p.RotateZ(dir);
        p += position;
        break;
    case HumanState::PUSHED_FALL:
        // A push fall shows stars only while its timer is running; once the timer is 0, nothing is
        // drawn.
        if (m_timer == 0)
            return;
        [[fallthrough]];
    case HumanState::COMBAT_ONGROUND:
        p.Init(0, 70, 50);
        p.RotateZ(dir);
        p += position;
        break;
    default:
        return;
    }
    stars->setTranslation(p);
    stars->Render(pLib3D, DIZZY_FLAGS);
}

void CActorHuman::KeepInsideBoundArea()
{
    Level* level = TheLevel();
    if (!m_AreaBound || !level)
        return;
    WAYPOINT& area = *m_AreaBound;
    // Each frame spent inside the area records the position as the fallback.
    if (level->IsInsideWaypointArea(position.x, position.y, area, 0, -1)) {
        m_LastValidAreaPos = position;
        m_HasLastValidAreaPos = true;
        return;
    }
    if (!m_HasLastValidAreaPos)
        return;
    // When outside, the code first tries to undo only x, then only y, so the NPC slides along the
    // edge. Only if neither single axis fits does it snap back to the last valid position.
    if (level->IsInsideWaypointArea(m_LastValidAreaPos.x, position.y, area, 0, -1)) {
        position.x = m_LastValidAreaPos.x;
        m_LastValidAreaPos = position;
    } else if (level->IsInsideWaypointArea(position.x, m_LastValidAreaPos.y, area, 0, -1)) {
        position.y = m_LastValidAreaPos.y;
        m_LastValidAreaPos = position;
    } else {
        position = m_LastValidAreaPos;
    }
}
