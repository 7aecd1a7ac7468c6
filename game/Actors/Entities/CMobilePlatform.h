// A platform that moves one box of the collision world, and optionally a placed
// scene instance that shows it, along a chain of waypoints: each leg in a fixed
// number of equal steps, a wait at each waypoint, and the waypoint's script on
// arrival. A killer platform (a crusher, a spike wall) hurts or kills the hero
// when its box closes on the hero; an ordinary one carries a falling hero along.
// The platform draws nothing itself.
#pragma once
#include "Actors/CActor.h"
#include "RigidWorld/RigidObject.h"

class SceneObject;
class StoragePack;
struct WAYPOINT;

class CMobilePlatform : public CActor {
public:
    // Results of Init, SetCurrentWayPoint and LoadPlatform.
    enum { ERR_NO_BOX = -1, ERR_WAYPOINT = -2, ERR_RECORD = -3 };
    enum { SND_SPIKES = 18, SND_STONE = 52, HERO_HEAR_DISTANCE = 1000 };
    enum { CRUSH_KILL = -1000, CRUSH_HURT = -5 };

    int m_nId;
    RigidAABOX* m_pRigidAABOX;
    G3DXVECTOR3 m_vRigidAABOXOffsetMin, m_vRigidAABOXOffsetMax;
    SceneObject* m_pSceneObject;
    Vector3d m_vSceneObjectOffset;
    int m_nWaitTime;
    int m_nNumSteps;
    int m_nCrtStep;
    G3DXVECTOR3 m_vP1;
    G3DXVECTOR3 m_vDelta;
    G3DXVECTOR3 m_vPos;
    u8 m_isKillerPlatform;
    u8 m_isMovingOnXAxis;
    u8 m_isInstantKill;
    u8 m_killerHasCollision;
    u8 m_SpikeHackCounter, m_StoneHackCounter;

    CMobilePlatform();

    // 0; ERR_WAYPOINT for a waypoint outside the mission, ERR_NO_BOX when no box
    // of the collision world contains the waypoint's position.
    int Init(int id, int wp_id, signed char isKiller, signed char isMovingOnXAxis, signed char intantKill);
    // Starts a leg at waypoint wp_id toward its first link (a waypoint without a
    // link is the end of the line: the leg has no length). 0, or ERR_WAYPOINT.
    int SetCurrentWayPoint(int wp_id);
    // A negative id changes nothing (0); -1 when the level has no such instance.
    int SetSceneObject(int scene_obj_id);
    void SetWaitTime(int wait_time) { m_nWaitTime = wait_time; }
    int Update() override;

    // The hero's 3D distance from the platform in cm (what its sounds are played
    // at), -1 without a hero.
    int HeroDistance() const;

    int SavePlatform(StoragePack* pack);
    // 0, or ERR_RECORD for a record that names no waypoint or instance of the
    // mission or holds an impossible leg; the whole record is read either way and
    // a refused one changes nothing.
    int LoadPlatform(StoragePack* pack);

private:
    WAYPOINT* Waypoint(int index) const;
    // The first link of a waypoint when it names a waypoint of the mission, else -1.
    int NextWaypoint(const WAYPOINT* w) const;
    void UpdateSounds();
    // Box at the position plus the offsets; a box that was off stays off.
    void MoveBox();
    void CrushHero();
    void CarryHero();
};
