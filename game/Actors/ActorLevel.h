// What the actors need from the running mission. The level implements this and
// registers itself in g_pActorLevel while it exists; actors take the pointer when
// they are constructed. Without a level an actor loads nothing, finds nothing,
// keeps its height, throws nothing and draws no shadow, icon or sparkle; the
// operations below say what each call stands for in the level.
#pragma once
#include "Actors/DamageTypes.h"
#include "common/Types.h"
#include "Lib3D/Vector.h"

class CActor;
class CCamera;
class CGameResource;
class ObjectsLibrary;
class RigidWorld;
class SceneObject;
class G3DXVECTOR3;

// How a pooled projectile leaves the thrower's hand (all computed by the thrower).
struct ThrowLaunch {
    // Start in 16.16 metres (`m_vPos`) and speed per frame in 16.16 metres (`m_vSpd`).
    int posX, posY, posZ;
    int spdX, spdY, spdZ;
    // The object flies straight: the z component of its acceleration `m_vAcc` is 0.
    bool zeroAccZ;
    // `m_displayMesh`.
    int displayMesh;
    // `m_parent`.
    CActor* parent;
};

class IActorLevel {
public:
    virtual ~IActorLevel() {}

    // ---- the level's own state ----
    // `Level::m_objectsLibrary`.
    virtual ObjectsLibrary* GetObjectsLibrary() = 0;
    // `Level::actors[actorType]`: its length, and its entry (null outside the list).
    virtual int GetActorsCount(int actorType) = 0;
    virtual CActor* GetActor(int actorType, int index) = 0;
    // The mission resource with the waypoints; null before a mission is loaded.
    virtual CGameResource* GetGameResource() = 0;
    // `Level::getTerrainHeight(x, y, z)`: ground under the point, in cm.
    virtual int getTerrainHeight(int x, int y, int z) = 0;
    // `Level::pCamera`, or null.
    virtual CCamera* GetCamera() = 0;
    // `Level::m_shadow`, or null.
    virtual SceneObject* GetShadow() = 0;
    // `Level::m_ambient_r`, `m_ambient_g`, `m_ambient_b`.
    virtual void GetAmbient(int& r, int& g, int& b) = 0;
    // `Level::Get3DIcon(icon)`: the object of an `Icons3D` value; null for
    // `ICON_OBJECT_NONE` and for an icon the level has no object for.
    virtual SceneObject* Get3DIcon(int icon) = 0;
    // `Level::getRand(a, b)`.
    virtual int getRand(int a, int b) = 0;
    // The first index in `Level::actors[3]` of the pool of a thrown kind:
    // `m_arrow_index_0` for 0x800, `m_dagger_index_0` for 0x1000, else `m_stone_index_0`.
    virtual int GetPoolIndex0(int objectType) = 0;
    // Starts a pooled projectile (a `LevelObject`): its 16.16 position, speed, the
    // z acceleration when asked, `m_displayMesh`, `m_parent` and the state
    // `THROWN_START`. The thrower has set `position`, `dir` and the active flag.
    virtual void LaunchThrownObject(CActor* object, const ThrowLaunch& launch) = 0;
    // The first free slot of `m_block_sparkles_used` gets the position and counter 1;
    // nothing when all four are taken.
    virtual void AddBlockSparkles(const Vector3d& pos) = 0;
    // The same with `m_attack_sparkles_used`, `m_attack_sparkles_position` and
    // `m_attack_sparkles_type`.
    virtual void AddAttackSparkles(const Vector3d& pos, int type) = 0;
    // `CAlarmManager::TriggerAllarm()` of the level's alarm manager.
    virtual void TriggerAllarm() = 0;
    // The mission's collision world, or null.
    virtual RigidWorld* GetRigidWorld() = 0;
    // `Level::IntersectsRayActors`: the last actor of list actorType whose box the
    // segment (16.16 metres) meets, with the hit point in vCollision; or null.
    virtual CActor* IntersectsRayActors(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, int actorType,
                                        G3DXVECTOR3& vCollision, signed char useExtendedRadius) = 0;

    // ---- the level's actors of later classes, reached through the level ----
    // `CActorHuman::IsDying` of an NPC of list 1.
    virtual bool IsDying(CActor* npc) = 0;
    // `CActorHuman::ActionTakeDamage(amount, damageType)`.
    virtual void ActionTakeDamage(CActor* npc, int amount, DamageTypes damageType) = 0;
    // An NPC caught in smoke: previous state = its state, zero `m_vSpd` and
    // `m_vAcc`, animation 304 in mode 17, state `SMOKE_BOMB_COUGH` (110), script
    // timer `crtTime` 0 and `maxTime` 252.
    virtual void SmokeBombCough(CActor* npc) = 0;
    // `LevelObject::Destroy()` of a level object of list 3.
    virtual void Destroy(CActor* levelObject) = 0;
};

extern IActorLevel* g_pActorLevel;
