// A tar pit: a sticky puddle on the ground (one per waypoint of type 19) that
// slows the hero once it has appeared, and that a thrown torch or a burning
// arrow sets on fire; the fire hurts the NPCs standing in it and runs the pit
// waypoint's script. Not an actor: the level keeps the pits, updates them after
// the actors and draws them.
#pragma once
#include "common/Types.h"
#include "Lib3D/Vector.h"

class CLib3D;
class IActorLevel;
class StaticSceneObject;

class Tar {
public:
    enum { STATE_INACTIVE = 0, STATE_APPEARING = 1, STATE_STICKY = 2, STATE_BURNING = 3 };
    // The fire above the tar: its object, height, scale and object flag.
    enum { FIRE_ABOVE_OBJECT = 57, FIRE_ABOVE_HEIGHT = 20, FIRE_ABOVE_SCALE = 307, FIRE_ABOVE_FLAG = 64 };
    enum { GROUND_OFFSET = 5, BURN_DAMAGE = 2, BURN_HEIGHT = 59, DRAW_WINDOW = 2000 };
    // LoadAnimations results.
    enum { ERR_TAR_ALLOC = -1, ERR_TAR_LOAD = -2, ERR_FIRE_ALLOC = -3, ERR_FIRE_LOAD = -4, ERR_ABOVE_ALLOC = -5,
           ERR_ABOVE_LOAD = -6 };

    StaticSceneObject* m_tarAnimation;
    StaticSceneObject* m_fireOnTarAnimation;
    StaticSceneObject* m_fireAboveTarAnimation;
    Vector3d position;
    IActorLevel* pLevel;
    int m_fireMeshID;
    int m_tarMeshID;
    int m_InstanceID;
    u8 m_state;
    BOOL m_stickyActive;
    int m_initialWP;

    explicit Tar(int InstanceID);
    ~Tar();
    Tar(const Tar&) = delete;
    Tar& operator=(const Tar&) = delete;

    // 0, or a LoadAnimations error.
    int Init(int posX, int posY, int posZ, int tarMesh, int fireMesh, int initialWP);
    int LoadAnimations();
    void Activate();
    int StartBurning();
    bool IsActive() const { return m_state != STATE_INACTIVE; }
    bool IsBurning() const { return m_state == STATE_BURNING; }
    int Update();
    int Render(CLib3D* lib);

private:
    void FreeAnimations();
};
