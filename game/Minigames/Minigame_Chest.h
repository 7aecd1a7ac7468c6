// A buried chest: a chest under piles of earth at a waypoint of the mission (type
// 24). Near it the hero gets a prompt; each press of the action button blows one
// pile away with a fading animation; once the last pile is gone the next press
// walks the hero to the chest along a waypoint route, the lid opens and five orbs
// fly out. It runs inside the world: the level creates one per chest waypoint at
// the mission start, updates them every frame (cutscenes too), draws them and frees
// them with the mission.
//
// The route: the chest waypoint's `script` names a mission script whose actions
// are not run: each action's first parameter is a waypoint where the walk may
// start; from there the walk follows each waypoint's first link to a waypoint with
// no links, next to the chest.
#pragma once
#include "Lib3D/Vector.h"
#include "common/Types.h"

class cGame;
class CActorHero;
class CLib3D;
class Level;
class StaticSceneObject;
struct RigidAABOX;
struct WAYPOINT;

class TreasureChest {
public:
    enum {
        OBJ_MOUND = 0, OBJ_CHEST = 1, OBJ_PILES = 2, OBJ_BLOW = 3, NUM_OBJS = 4,
        TYPE_CHEST = 160, TYPE_PILES = 161, TYPE_BLOW = 162, TYPE_MOUND = 164,
    };
    enum {
        ST_WAITING = 0, ST_NEAR = 1, ST_BLOWING = 2, ST_UNCOVERED = 3, ST_WALKING = 4, ST_AT_CHEST = 5,
        ST_OPENING = 6, ST_REWARD = 7, ST_DONE = 8,
    };
    // Results of Init.
    enum { ERR_CREATE = -1, ERR_CHEST = -2, ERR_PILES = -3, ERR_BLOW = -4, ERR_MOUND = -5 };
    enum { PILE_OPAQUE = 31, ORBS = 5, STR_PROMPT = 89, ICON_BLOW = 26, ICON_OPEN = 23, SND_LID = 111 };

    TreasureChest();
    ~TreasureChest();
    TreasureChest(const TreasureChest&) = delete;
    TreasureChest& operator=(const TreasureChest&) = delete;

    int Init(WAYPOINT* wp);
    void Update();
    void Render(CLib3D* lib);
    void RenderSandPile(CLib3D* lib);
    void StartBlowingSand();
    void Activate();
    void Deactivate();
    void ComputeChestTgt();
    // Where orb i of n released from a chest at `chest` flies (cm).
    static Vector3d OrbTarget(const Vector3d& chest, int i, int n);
    // Piles in the piles object (one mesh each).
    int PileCount() const;

    StaticSceneObject* m_pObjs[NUM_OBJS];
    RigidAABOX* m_pCollisionBox;
    Level* m_pLevel;
    cGame* m_pGame;
    Vector3d m_tgtPos;
    Vector3d m_tgtDir;
    WAYPOINT* m_pCrtWP;
    WAYPOINT* m_pInitialWP;
    Vector3d m_pos;
    u8 m_nState;
    u8 m_nCurrentPile;
    u8 m_nPileAlpha;
    u8 m_nCounter;

private:
    void SetBox(int minX, int maxX, int minY, int maxY);
    void UpdateWalk();
    void Arrive(CActorHero* hero);
    // The route's start waypoint the hero sees and is nearest to, or null.
    WAYPOINT* FindRouteStart();
    WAYPOINT* Waypoint(int index) const;
    void ReleaseOrbs();
    bool ActionPressed() const;
};
