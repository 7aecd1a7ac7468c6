// What the ropes, pendulums, moving platforms and grappling points ask of the
// running mission, its hero and its NPCs beyond the actor seam (IActorLevel). The
// mission registers an implementation in g_pMovingEntityLevel while a mission
// runs. Without one these entities see no hero and no NPC state, run no script,
// find no scene instance and measure the ground as absent (-10 m).
//
// Operations that other entity seams declare with the same signature (ground,
// scripts, the hero and its state, HurtZabrin) are meant to be served by one
// implementation in the level.
#pragma once
#include "Actors/DamageTypes.h"
#include "RigidWorld/RigidObject.h"

class CActor;
class CActorDummy;
class SceneObject;

// `ZabrinState` values these entities test.
enum { ZABRIN_STATE_FALL = 9, ZABRIN_STATE_HANGWALL_GET_DOWN = 20 };
// `HumanState::FALL`.
enum { HUMAN_STATE_FALL = 12 };

class IMovingEntityLevel {
public:
    virtual ~IMovingEntityLevel() {}

    // ---- the mission ----
    // `Level::GetGroundZ` (16.16 metres in and out).
    virtual int GetGroundZ(int x, int y, int z) = 0;
    // `Level::RunScript(script, waypoint, arg)`.
    virtual void RunScript(int script, int waypoint, int arg) = 0;
    // `Level::pInstances[index]`, or null outside the mission's placed instances.
    virtual SceneObject* GetInstance(int index) = 0;

    // ---- the hero (`CActorHero`) ----
    // The hero of list 0, or null.
    virtual CActorDummy* GetHero() = 0;
    // Its `ZabrinState`.
    virtual int GetHeroState() = 0;
    // `CActorHero::HurtZabrin(change, type)`: a signed health change.
    virtual void HurtZabrin(int change, DamageTypes type) = 0;
    // `CActorHero::GetCollisionBox` placed at the hero's own 16.16 position.
    virtual void GetHeroCollisionBox(AABOX& box) = 0;
    // The hero's 16.16 position `m_vPos` (written by a carrying platform); null
    // without a hero.
    virtual G3DXVECTOR3* GetHeroVPos() = 0;
    // `m_on_ground`, and `CActorHero::GetGroundZ(x, y, z)` (16.16).
    virtual bool IsHeroOnGround() = 0;
    virtual int GetHeroGroundZ(int x, int y, int z) = 0;
    // `m_touchedByKillerPlatformDir` = dir (the hero's update pushes it away).
    virtual void SetTouchedByKillerPlatform(int dir) = 0;
    // `m_victim` = pendulum and `m_wasTouchedByPendulum` = 1 (a knock-back).
    virtual void SetTouchedByPendulum(CActor* pendulum) = 0;

    // ---- NPCs (`CActorHuman`) ----
    // `CActorHuman::GetState()` of an NPC of list 1.
    virtual int GetNpcState(CActor* npc) = 0;
    // `CActorHuman::ActionFall()`.
    virtual void ActionFall(CActor* npc) = 0;
};

extern IMovingEntityLevel* g_pMovingEntityLevel;

// Ground under a 16.16 point through the seam, -10 m without a level.
int MovingEntityGroundZ(int x, int y, int z);
