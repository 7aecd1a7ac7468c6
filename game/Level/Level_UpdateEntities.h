// What the running mission answers the level entities: the level objects, orbs,
// supply boxes, tar pits and fireballs (IEntityLevel) and the ropes, pendulums,
// platforms and grappling points (IMovingEntityLevel). The level registers one
// while a mission is initialised and running, and drops it with the clear.
#pragma once
#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/MovingEntityLevel.h"

class CActorHero;
class Level;

class MissionEntityLevel : public IEntityLevel, public IMovingEntityLevel {
public:
    explicit MissionEntityLevel(Level* level) : m_level(level) {}

    // Served for both kinds of entities.
    int GetGroundZ(int x, int y, int z) override;
    void RunScript(int script, int waypoint, int arg) override;
    CActorDummy* GetHero() override;
    int GetHeroState() override;
    void HurtZabrin(int change, DamageTypes type) override;

    // IEntityLevel
    int GetTimeStep() override;
    bool IsInsideWaypointArea(int x, int y, int waypoint, int margin, int height) override;
    void ExplodeBomb(CActor* bomb) override;
    void StartTutorial(int id) override;
    int GetLevelFrameCount() override;
    CActor* GetYsel() override;
    CActor* GetTargetActor() override;
    void ClearTargetActor() override;
    CActor* GetPickedActor() override;
    int GetTarCount() override;
    Tar* GetTar(int index) override;
    PotionMgr* GetPotionMgr() override;
    int GetHeroMovementFlags() override;
    bool IsHeroDying() override;
    int GetNpcHealth(CActor* npc) override;
    void SheatheSword(CActor* npc) override;
    void ReportIncident(CActor* npc, int type, const Vector3d& pos) override;

    // IMovingEntityLevel
    SceneObject* GetInstance(int index) override;
    void GetHeroCollisionBox(AABOX& box) override;
    G3DXVECTOR3* GetHeroVPos() override;
    bool IsHeroOnGround() override;
    int GetHeroGroundZ(int x, int y, int z) override;
    void SetTouchedByKillerPlatform(int dir) override;
    void SetTouchedByPendulum(CActor* pendulum) override;
    // `CActorHuman::GetState()` and `ActionFall()` of an NPC of list 1 (-1 and
    // nothing for another actor).
    int GetNpcState(CActor* npc) override;
    void ActionFall(CActor* npc) override;

private:
    CActorHero* Hero();
    Level* m_level;
};
