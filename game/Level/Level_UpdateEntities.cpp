/*
 * Answers the level entities' queries by forwarding them to the Level and its hero. Hero-based
 * calls check for a missing hero and then return -1, 0, null, false or NO_GROUND, or do nothing.
 * Index-taking calls check the index against the level's own counts. NPC calls check that the
 * actor is of type human before treating it as a CActorDummy.
 */
#include "Level/Level_UpdateEntities.h"

#include "Actors/Entities/LevelObject.h"
#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "SceneObject.h"

// Every hero-based method goes through this, and each one checks the result for null.
CActorHero* MissionEntityLevel::Hero()
{
    return m_level->HeroActor();
}

int MissionEntityLevel::GetGroundZ(int x, int y, int z)
{
    return m_level->GetGroundZ(x, y, z);
}

void MissionEntityLevel::RunScript(int script, int waypoint, int arg)
{
    m_level->RunScript(script, waypoint, arg);
}

CActorDummy* MissionEntityLevel::GetHero()
{
    return Hero();
}

int MissionEntityLevel::GetHeroState()
{
    CActorHero* h = Hero();
    // -1 stands for no hero, so it can be told apart from any real state.
    return h ? (int)h->m_state : -1;
}

void MissionEntityLevel::HurtZabrin(int change, DamageTypes type)
{
    if (CActorHero* h = Hero())
        h->HurtZabrin(change, type);
}

int MissionEntityLevel::GetTimeStep()
{
    return m_level->GetTimeStep();
}

bool MissionEntityLevel::IsInsideWaypointArea(int x, int y, int waypoint, int margin, int height)
{
    CGameResource* res = m_level->GetGameResource();
    // Without a game resource, or with a waypoint index outside 0..m_nWaypoints-1, the point
    // counts as outside, so m_waypoints is never read out of range.
    if (!res || waypoint < 0 || waypoint >= res->m_nWaypoints)
        return false;
    return m_level->IsInsideWaypointArea(x, y, res->m_waypoints[waypoint], margin, height);
}

void MissionEntityLevel::ExplodeBomb(CActor* bomb)
{
    // Level::ExplodeBomb takes a LevelObject, so any other actor is ignored and not cast.
    if (bomb && bomb->GetActorType() == ACTOR_TYPE_LEVEL_OBJECT)
        m_level->ExplodeBomb(static_cast<LevelObject*>(bomb));
}

void MissionEntityLevel::StartTutorial(int id)
{
    m_level->StartTutorial(id);
}

int MissionEntityLevel::GetLevelFrameCount()
{
    return m_level->m_nLevelFrameCnt;
}

CActor* MissionEntityLevel::GetTargetActor()
{
    return m_level->m_targetActor;
}

void MissionEntityLevel::ClearTargetActor()
{
    m_level->m_targetActor = nullptr;
}

CActor* MissionEntityLevel::GetPickedActor()
{
    return m_level->m_pickedActor;
}

int MissionEntityLevel::GetTarCount()
{
    // The count is 0 while the tar array is null. For example, m_tars null with m_numTarpits 3
    // gives 0, so GetTar returns null for every index.
    return m_level->m_tars ? m_level->m_numTarpits : 0;
}

Tar* MissionEntityLevel::GetTar(int index)
{
    return index >= 0 && index < GetTarCount() ? m_level->m_tars[index] : nullptr;
}

PotionMgr* MissionEntityLevel::GetPotionMgr()
{
    return m_level->m_pPotionsMgr;
}

int MissionEntityLevel::GetHeroMovementFlags()
{
    CActorHero* h = Hero();
    return h ? (int)h->m_movement_flags : 0;
}

bool MissionEntityLevel::IsHeroDying()
{
    CActorHero* h = Hero();
    return h && h->IsDying();
}

int MissionEntityLevel::GetNpcHealth(CActor* npc)
{
    // A null or non-human actor reads as 0 health.
    if (!npc || npc->GetActorType() != ACTOR_TYPE_HUMAN)
        return 0;
    return static_cast<CActorDummy*>(npc)->GetHealthPoints();
}

void MissionEntityLevel::SheatheSword(CActor* npc)
{
    if (!npc || npc->GetActorType() != ACTOR_TYPE_HUMAN)
        return;
    CActorDummy* d = static_cast<CActorDummy*>(npc);
    // Only an NPC whose sword is drawn is asked to hide it.
    if (d->HasSwordOut())
        d->SwordHide();
}

void MissionEntityLevel::ReportIncident(CActor*, int type, const Vector3d& pos)
{
    // The npc argument is unused. An incident type outside IT_GUARD_CURIOUS..IT_MAJOR is dropped,
    // and so is every incident when there is no alarm manager.
    if (!m_level->m_pAlarmManager || type < EAlarmIncidentTypes::IT_GUARD_CURIOUS ||
        type > EAlarmIncidentTypes::IT_MAJOR)
        return;
    m_level->m_pAlarmManager->AddIncident(static_cast<EAlarmIncidentTypes::_enum>(type), pos.x, pos.y, pos.z);
}

SceneObject* MissionEntityLevel::GetInstance(int index)
{
    if (!m_level->pInstances || index < 0 || index >= m_level->nInstances)
        return nullptr;
    return m_level->pInstances[index];
}

void MissionEntityLevel::GetHeroCollisionBox(AABOX& box)
{
    // The box is taken at the hero's m_vPos. Without a hero, the caller's box is left unchanged.
    if (CActorHero* h = Hero())
        h->GetCollisionBox(&box, h->m_vPos.x, h->m_vPos.y, h->m_vPos.z);
}

G3DXVECTOR3* MissionEntityLevel::GetHeroVPos()
{
    CActorHero* h = Hero();
    return h ? &h->m_vPos : nullptr;
}

bool MissionEntityLevel::IsHeroOnGround()
{
    CActorHero* h = Hero();
    return h && h->m_on_ground;
}

int MissionEntityLevel::GetHeroGroundZ(int x, int y, int z)
{
    CActorHero* h = Hero();
    // The hero's own ground query, not the level's. It gives NO_GROUND when there is no hero.
    return h ? h->GetGroundZ(x, y, z) : CActorHero::NO_GROUND;
}

void MissionEntityLevel::SetTouchedByKillerPlatform(int dir)
{
    if (CActorHero* h = Hero())
        h->m_touchedByKillerPlatformDir = dir;
}

void MissionEntityLevel::SetTouchedByPendulum(CActor* pendulum)
{
    if (CActorHero* h = Hero()) {
        // The pendulum is stored as the hero's victim together with the flag.
        h->m_victim = pendulum;
        h->m_wasTouchedByPendulum = 1;
    }
}
