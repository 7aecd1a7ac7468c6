// The one actor class (list 3) behind every small thing of a mission that is not
// a character: boxes and crates, breakable and scripted props, torches, the
// snake, invisible triggers, dagger targets, orbs and splashes, and the pooled
// projectiles and effects. A kind bit set (`m_actorType`) chooses what Update,
// Render and the checkpoint record do; `m_state` says where the object is in its
// life. Flights live in LevelObject_Flights.cpp, the snake in
// LevelObject_Snake.cpp, drawing and saving in LevelObject_Render.cpp.
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/RigidObject.h"

class CTrailMesh;
class IEntityLevel;
class StoragePack;
class Tar;

enum LevelObjectState : u8 {
    IDLE = 0,
    DESTROIED = 1,
    PLAY_ANIM_AND_DIE = 2,
    FADE_AND_DIE = 3,
    THROWN = 4,
    DROPPED = 5,
    PUT_DOWN = 6,
    THROWN_START = 7,
    POTION_TAKEN = 8,
    LEVEL_OBJECT_SNAKE_STATE_IDLE = 9,
    LEVEL_OBJECT_SNAKE_STATE_ALERT = 10,
    LEVEL_OBJECT_SNAKE_STATE_ATTACK = 11,
    TRACKING_ZABRIN = 12,
    ORB_INVISIBLE = 13,
    ORB_RADIAL = 14,
    NUM_STATES = 15
};

class LevelObject : public CActor {
public:
    // Kind values (low 16 bits a kind bit, above it the extended kinds).
    enum {
        KIND_BOX = 0x1,
        KIND_BREAKABLE = 0x2,
        KIND_SCRIPTED = 0x4,
        KIND_LIFE_ORB = 0x8,
        KIND_TORCH = 0x10,
        KIND_SNAKE = 0x40,
        KIND_CRATE = 0x80,
        KIND_POWERUP_ORB = 0x100,
        KIND_TRIGGER = 0x200,
        KIND_STONE = 0x400,
        KIND_ARROW = 0x800,
        KIND_DAGGER = 0x1000,
        KIND_BOMB = 0x2000,
        KIND_SMOKE_BOMB = 0x4000,
        KIND_EXPLOSION = 0x10000,
        KIND_SMOKE = 0x20000,
        KIND_LIFE_SPLASH = 0x40000,
        KIND_POWERUP_SPLASH = 0x100000,
        KIND_DAGGER_TARGET = 0x200000
    };
    // Kind masks: snapped to the ground at Init; given a collision box; with a
    // motion block in the checkpoint record.
    enum { KINDS_GROUNDED = 0x303CF, KINDS_WITH_BOX = 0x87, KINDS_SAVE_MOTION = 0x26189 };
    // Gravity per time step squared (16.16 m); the fall limit (-10 m).
    enum { GRAVITY = 4194, FALL_LIMIT = -0xA0000 };
    enum { BURNING_ARROW = 1 };
    // Frames an orb takes to fly into the hero.
    enum { ORB_FLIGHT_FRAMES = 10 };
    // Sounds.
    enum { SND_PICKUP = 16, SND_BREAK = 98, SND_LAND = 141, SND_HISS = 142, SND_SNAKE_DIE = 143, SND_BLOCK = 175,
           SND_BLOCK_FIRST = 162, SND_BLOCK_LAST = 165 };

    u8 m_CollisionState;
    u8 m_NeedsSave;
    LevelObjectState m_state;
    u32 m_animatedMesh;
    u32 m_playAnimation;
    AABOX m_objectBounds;
    RigidAABOX* m_collisionBox;
    G3DXVECTOR3 m_vPos, m_vSpd, m_vAcc;
    int m_displayMesh;
    CActor* m_parent;
    CTrailMesh* m_trail;
    int m_parameter;
    int m_scale;
    u8 m_objectDisabled;

    LevelObject();
    ~LevelObject() override;

    int Init(int x, int y, int z, int objectMesh, int animatedMesh, int anim, int objectType,
             int objectExtendedType, int script);
    int Update() override;
    int Render(CLib3D* lib) override;
    // Debug view: the actor's axes and the animation player's box at the object's matrix.
    void RenderAxis(CLib3D* lib) override;
    int IsColFree(int x, int y, int z) override;

    void SetPosition(int x, int y, int z);
    void DisableCollision();
    void EnableCollision();
    void UpdateCollisionBox();
    void Destroy();
    void DisableObject();
    void EnableObject();
    CActor* SnakeFindNPCVictim();
    void SetBurningArrow() { m_parameter = BURNING_ARROW; }
    Tar* FindTar();

    int SaveObject(StoragePack* pack);
    int LoadObject(StoragePack* pack);

    // Ends a pooled flight: state IDLE, inactive.
    void EndFlight();
    // The hero's bone-0 point (cm): where orbs fly and splashes sit. False
    // without a hero.
    static bool GetHeroBonePoint(Vector3d& out);

private:
    // The object's matrix onto m: placement, an arrow's pitch, the mesh scale.
    void MultObjectMatrix(CMatrix44* m) const;
    void UpdateIdle();
    void UpdateOrbTracking();
    void UpdateSnake();
    void UpdateBoxFlight();
    void UpdateTorchFlight();
    void UpdateProjectileFlight();
    // v' = v + a dt and p' = p + v' dt + a dt^2 / 2.
    void Integrate(G3DXVECTOR3& p, G3DXVECTOR3& v) const;
    void StoreFlight(const G3DXVECTOR3& p, const G3DXVECTOR3& v);
    // The cm position from m_vPos.
    void SyncPositionFromMetres();
    void DestroyScriptedPropWithBox(RigidAABOX* box);
    void HitActor(CActor* hit, int side);
    void ExplodeSelf();
    void PlaySoundAtHero(int sound, bool unlessPlaying);
    void RunOwnScript(int waypoint);
    int HeroDistance() const;
};

// The entity seam, or null.
IEntityLevel* EntityLevel();
// The level object of list 3 at `index`, or null.
LevelObject* GetLevelObject(int index);
