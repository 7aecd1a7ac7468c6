// What the level entities (level objects, orbs, supply boxes, tar pits and
// fireballs) ask of the running mission's frame, its scripts, its hero and its
// NPCs beyond the actor seam (IActorLevel). The mission frame registers an
// implementation in g_pEntityLevel while a mission runs. Without one the
// entities see no hero, run no script, explode no bomb, find no tar pit, show no
// prompt, move at the normal time step and treat no point as inside a waypoint.
#pragma once
#include "Actors/DamageTypes.h"
#include "Lib3D/Vector.h"

class CActor;
class CActorDummy;
class PotionMgr;
class Tar;

// `ZabrinState` values the entities test.
enum {
    ZABRIN_IDLE = 0,
    ZABRIN_WALK = 3,
    ZABRIN_RUN = 4,
    ZABRIN_FALL = 9,
    ZABRIN_COMBAT_IDLE = 39,
    ZABRIN_COMBAT_BLOCK_WAIT = 47
};
// The hero's movement flag of slow walking.
enum { ZABRIN_MOVE_WALK = 2 };
// NPC flag bits: immune to thrown weapons; marked on the minimap.
enum : unsigned { NPC_FLAG_THROW_IMMUNE = 0x20000u, NPC_FLAG_MINIMAP_MARK = 0x40000u };
// Alarm incident kinds (`EAlarmIncidentTypes`).
enum { INCIDENT_MAJOR = 4 };

class IEntityLevel {
public:
    virtual ~IEntityLevel() {}

    // ---- the mission ----
    // `Level::GetGroundZ` (16.16 metres in and out).
    virtual int GetGroundZ(int x, int y, int z) = 0;
    // `Level::GetTimeStep()`: 65536 at normal speed.
    virtual int GetTimeStep() = 0;
    // `Level::IsInsideWaypointArea(x, y, waypoint, margin, height)`.
    virtual bool IsInsideWaypointArea(int x, int y, int waypoint, int margin, int height) = 0;
    // `Level::RunScript(script, waypoint, arg)`.
    virtual void RunScript(int script, int waypoint, int arg) = 0;
    // `Level::ExplodeBomb(bomb)`.
    virtual void ExplodeBomb(CActor* bomb) = 0;
    // `Level::StartTutorial(id)`.
    virtual void StartTutorial(int id) = 0;
    // `Level::m_nLevelFrameCnt`.
    virtual int GetLevelFrameCount() = 0;
    // `Level::m_Ysel`, the companion NPC, or null.
    virtual CActor* GetYsel() = 0;
    // `Level::m_targetActor` (the locked target) and `Level::m_pickedActor`.
    virtual CActor* GetTargetActor() = 0;
    virtual void ClearTargetActor() = 0;
    virtual CActor* GetPickedActor() = 0;
    // The level's tar pits.
    virtual int GetTarCount() = 0;
    virtual Tar* GetTar(int index) = 0;
    // `Level::m_pPotionsMgr`, or null.
    virtual PotionMgr* GetPotionMgr() = 0;

    // ---- the hero (`CActorHero`) ----
    // The hero of list 0, or null.
    virtual CActorDummy* GetHero() = 0;
    // Its `ZabrinState` and movement flags.
    virtual int GetHeroState() = 0;
    virtual int GetHeroMovementFlags() = 0;
    // `CActorHero::IsDying`.
    virtual bool IsHeroDying() = 0;
    // `CActorHero::HurtZabrin(change, type)`: a signed health change.
    virtual void HurtZabrin(int change, DamageTypes type) = 0;

    // ---- NPCs (`CActorHuman`) ----
    // Health points of an NPC of list 1.
    virtual int GetNpcHealth(CActor* npc) = 0;
    // `SwordHide` when the NPC's sword is drawn.
    virtual void SheatheSword(CActor* npc) = 0;
    // The NPC reports an alarm incident at a point (cm).
    virtual void ReportIncident(CActor* npc, int type, const Vector3d& pos) = 0;
};

extern IEntityLevel* g_pEntityLevel;
