// The base of everything the level keeps in its nine actor lists: identity, flag
// word, position in cm with a heading, the meshes and animation player of one
// object of the objects library, the waypoint claims, root motion, and the
// searches for actors around a point.
#pragma once
#include "common/Types.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/Vector.h"

class CAniMgr;
class CLib3D;
class CMesh;
class IActorLevel;
class G3DXVECTOR3;

enum {
    ACTOR_TYPE_HERO = 0,
    ACTOR_TYPE_HUMAN = 1,
    ACTOR_TYPE_ROPE = 2,
    ACTOR_TYPE_LEVEL_OBJECT = 3,
    ACTOR_TYPE_GRAPPLING_POINT = 4,
    ACTOR_TYPE_AREA_FORCE = 5,
    ACTOR_TYPE_MOBILE_PLATFORM = 6,
    ACTOR_TYPE_PENDUL = 7,
    ACTOR_TYPE_SUPPLY_BOX = 8,
    NUM_ACTOR_TYPES = 9
};

enum : u32 {
    ACTOR_FLAG_ACTIVE = 0x80000000u,
    ACTOR_FLAG_DESTROYED = 0x20000000u,
    ACTOR_FLAG_VISIBLE = 0x01000000u,
};

// Steps of the eight headings (octant ((a + 256) >> 9) & 7; the ninth entry
// repeats the first) and of the four (quadrant ((a + 512) >> 10) & 3).
extern const int angle8_dx[9];
extern const int angle8_dy[9];
extern const int angle4_dx[4];
extern const int angle4_dy[4];

class CActor {
public:
    // Load results.
    enum { ERR_NO_ARRAY = -1, ERR_NO_MESH = -4, ERR_MESH_INIT = -5, ERR_TYPE = -100, ERR_NO_OBJECT = -101,
           ERR_NO_PLAYER = -102 };
    enum { MAX_OBJECT_TYPE = 999 };
    // Play mode of the animations actors start (forward, ignoring stops).
    enum { ANIM_MODE = 17 };
    // Query kinds of FindActor besides kind masks.
    enum { FIND_ALL = -1, FIND_QUORVANABLE = 100, FIND_FLAG_101 = 101, FIND_FLAG_102 = 102 };
    enum : u32 { FLAG_QUERY_101 = 0x2000000u, FLAG_QUERY_102 = 0x4000000u, FLAG_IGNORES_EXPLOSIONS = 0x20000u };
    enum { FLAGS_INITIAL = 0x81000000 };
    enum { FADE_OPAQUE = 7936 };
    // Length of the axes of the debug view (cm).
    enum { AXIS_LENGTH = 100 };
    // Mesh flag and render flag of the bounding-box cull.
    enum : u32 { RF_CULL = 0x2000000u };

    int m_RandomID;
    int actor_type;
    int actor_id;
    u32 m_flags;
    IActorLevel* pLevel;
    Vector3d position;
    int dir;
    int type;
    int m_actorType;
    CMesh** pMeshes;
    int nMeshes;
    int wID, wtID, cID;
    int m_initialWaypointID;
    int m_actorScript;
    CAniMgr* m_pAnimation;
    u8 m_bCorrectHeight;
    u8 m_canBeQuorvanated;
    int m_nAnimOffsetX, m_nAnimOffsetY, m_nAnimOffsetZ;
    int m_nSpeedAnimOffsetX, m_nSpeedAnimOffsetY, m_nSpeedAnimOffsetZ;
    short m_transparencyValueStep;
    short m_transparencyValue;

    CActor();
    virtual ~CActor();
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    // 0, or one of the ERR_ codes; what was made before a failure stays until the
    // next Load or the destructor.
    virtual int Load(int aType);
    virtual int ExecuteScript(int) { return 0; }
    virtual void SetAnim(int animId, int mode);
    // The end-of-animation flag of the player; 0 without one.
    virtual int SetNextFrame(int stop, int makeStatic);
    virtual int Render(CLib3D* lib);
    // Debug view: the actor's own axes, one metre long, at its matrix.
    virtual void RenderAxis(CLib3D* lib);
    virtual void handleKeys(int&, int&) {}
    virtual int Update() { return 0; }
    virtual void updateCamera();
    virtual int IsCollidable() { return 1; }
    virtual int IsIntersecting(Vector3d& centre, int radius);
    // Length2 of (position + offset - origin), or -1 when the line misses the sphere.
    virtual int IsIntersectingWithRay(Vector3d& origin, Vector3d& direction, Vector3d& offset, int radius);
    virtual int ActionPushActor(int, int, int, bool) { return 0; }
    virtual int CanBePushed() { return 0; }
    virtual int IsColFree(int, int, int) { return 0; }

    int GetActorType() const { return actor_type; }
    void SetActorType(int t) { actor_type = t; }
    int GetActorId() const { return actor_id; }
    // Also draws the repeatable m_RandomID from the game's generator seeded with
    // id * id, leaving the generator's sequence where it was.
    void SetActorId(int id);
    int getActorFlag(u32 f) const { return (m_flags & f) != 0; }
    u32 getActorFlags() const { return m_flags; }
    void setActorFlags(u32 f) { m_flags = f; }
    void addActorFlag(u32 f) { m_flags |= f; }
    void clearActorFlag(u32 f) { m_flags &= ~f; }
    int IsActive() const { return getActorFlag(ACTOR_FLAG_ACTIVE); }
    // The initial waypoint exists and is not disabled.
    int IsInitialWPEnabled();

    int GetCurrentAnim() const;
    int isMoving() const;
    int GetSpeedX(bool force) const;
    int GetSpeedY(bool force) const;
    int GetSpeedZ(bool force) const;
    void ConvertAnimOffsetsToWorldCoord(int& cx, int& cy, int dir, int scale) const;
    void ConvertAnimOffsetsToWorldCoord(int& cx, int& cy, int dir, int offsetX, int offsetY, int scale) const;

    int CorrectHeight();
    void RotateTowards(int x, int y);
    CMatrix44 GetMatrix() const;
    // Turns the horizontal part of the 16.16 vector onto the eight-way heading m8dir
    // (a multiple of 512), keeping its length; any other heading leaves v alone.
    static void SnapVectorToAngle(int m8dir, G3DXVECTOR3* v);
    void setCullFacesFlag(bool enable);

    CActor* FindActor(int actorType, int type, int maxDistance, int maxAngle, int maxZDistance,
                      signed char bGetNearest);
    CActor* FindActorAroundPoint(Vector3d pos, int _dir, int actorType, int type, int maxDistance, int maxAngle,
                                 int maxZDistance, signed char bGetNearest);
    void KillNpcAfterExplosion(int maxDistance, int maxZDist);
    void FreezeNpcAfterExplosion(int maxDistance, int maxZDist);

    // Waypoint claims and path steps over the mission resource's waypoints.
    int SelectWP(int newWP);
    int GetTargetWP(int nWP);
    int GetAdvanceWP();
    void GetWPPos(short& x, short& y, short& z);

protected:
    // Deletes the player, every mesh and the mesh array.
    void FreeMeshes();
    // Loads the object; `first` and `count` choose its sub-meshes (all for count < 0),
    // and with skipUnloaded the sub-meshes the object did not load stay empty.
    int LoadMeshes(int aType, int first, int count, bool skipUnloaded);
    // The player's root-motion step into the speed members, plus the movement
    // offset of the animations that carry one.
    void TakeSpeedFromPlayer();
    // An actor the searches may look at: not this one, active, not destroyed.
    bool IsCandidate(const CActor* a) const;
    // d = a.position - pos within maxDistance per axis and as a circle, and
    // within maxZ in height.
    static bool InRange(const Vector3d& d, int maxDistance, int maxZ);
    // NPCs that explosions and smoke reach: by kind and flag.
    bool IsExplosionTarget(const CActor* npc) const;
    // Releases the waypoint or child this actor holds (checked indices).
    void ReleaseWP();
};

// The smoke-bomb line test: whether the segment from the hero to the NPC (cm)
// crosses the rectangle [minX, maxX] x [minY, maxY] (edges included), or the hero
// stands inside it.
bool SmokeSegmentReaches(int heroX, int heroY, int npcX, int npcY, int minX, int minY, int maxX, int maxY);
