// The collision geometry of one mission: a static triangle mesh and a list of
// axis-aligned boxes, all in 16.16 metres. The triangle array and the box list are both
// ordered by the min X of their bounds, so scans stop at the first element wholly beyond
// a query in +X. Static boxes belong to the world; boxes added with AddDynamicAABOX
// belong to the actor that added them and are only linked here.
#pragma once
#include "RigidWorld/RigidObject.h"

class LZMAFile;

class RigidWorld {
public:
    // Results of Load.
    enum {
        LOAD_OK = 0,
        LOAD_NO_VERTS = -1,   // the vertex array could not be allocated
        LOAD_NO_ARRAYS = -2,  // the triangle or box array could not be allocated
        LOAD_DAMAGED = -3     // the section is cut short or breaks its own rules (see Load)
    };
    // A box is switched off by mirroring its Z bounds: z -> -z - 40 m.
    enum {
        DISABLE_MIRROR_Z = 0x280000,  // 40 m
        DISABLED_MAX_Z = -0x140000    // -20 m: a box whose max Z lies below is off
    };
    // The smallest determinant the segment-triangle test accepts (raw units).
    enum { EPSILON = 2 };
    // Codes of GatherChecksInfo.
    enum { CHECKS_RESET = 1, CHECKS_START = 2, CHECKS_STOP = 4 };

    RigidWorld();
    ~RigidWorld();
    RigidWorld(const RigidWorld&) = delete;
    RigidWorld& operator=(const RigidWorld&) = delete;

    // Reads the collision section at the stream's position, then Init. A world that
    // failed to load stays safe to query and to delete.
    int Load(LZMAFile* f);
    int Init();
    void Release();

    // ---- boxes: switching off and on, lookup ----
    bool IsAABoxDisabled(RigidAABOX* box);
    // enable 0 switches the box off, non-zero on; returns the box.
    RigidAABOX* EnableAABox(RigidAABOX* box, signed char enable);
    // The box containing the point (switching on: by its Z range before mirroring).
    RigidAABOX* EnableAABox(const G3DXVECTOR3& point, signed char enable);
    RigidAABOX* GetAABox(const G3DXVECTOR3& point);
    RigidAABOX* GetAABox(const AABOX& bounds);
    RigidAABOX* GetDisabledAABox(const G3DXVECTOR3& point);

    // ---- dynamic boxes ----
    void AddDynamicAABOX(RigidAABOX* box);
    void RemoveDynamicAABOX(RigidAABOX* box);
    // After the owner moved the box: -1 moved toward the head, 1 toward the tail, 0 stayed.
    int DynamicAABOXChangedPos(RigidAABOX* box);

    void GatherChecksInfo(GU32 cmds);

    // ---- queries ----
    // Axis rays from (x, y, z) to the limit along one axis; boxes only, except the
    // downward ray, which then tries the triangles (lastCollision.pFace is its hint).
    CollisionPoint IntersectsRayXNeg(GFIXED x, GFIXED y, GFIXED z, GFIXED x2, CollisionPoint lastCollision);
    CollisionPoint IntersectsRayXPos(GFIXED x, GFIXED y, GFIXED z, GFIXED x2, CollisionPoint lastCollision);
    CollisionPoint IntersectsRayYNeg(GFIXED x, GFIXED y, GFIXED z, GFIXED y2, CollisionPoint lastCollision);
    CollisionPoint IntersectsRayYPos(GFIXED x, GFIXED y, GFIXED z, GFIXED y2, CollisionPoint lastCollision);
    CollisionPoint IntersectsRayZNeg(GFIXED x, GFIXED y, GFIXED z, GFIXED z2, CollisionPoint lastCollision);

    // The segment against every box and triangle; the nearest contact stays in collision.
    int IntersectsRay(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, CollisionPoint& collision);
    // The segment against one box; the contact goes to vCollision.
    int IntersectsRayAABox(const G3DXVECTOR3& vOrigin, const G3DXVECTOR3& vEnd, const AABOX& aabox,
                           G3DXVECTOR3& vCollision);
    int IntersectsSegAABox(const G3DXVECTOR3& v1, const G3DXVECTOR3& v2, const AABOX& aabox);
    int IntersectsRayFace(const Ray& ray, RFace& face, G3DXVECTOR3* pvCollision, int* pClosest);

    // Overlap of a box with any box or triangle; what was hit goes to m_last_intersection.
    int IntersectsAABox(const AABOX& aabox);
    int IntersectsAABoxTri(const AABOX& aabox, const G3DXVECTOR3& a, const G3DXVECTOR3& b, const G3DXVECTOR3& c);
    // Push-out vector of a box from the boxes it overlaps (per axis, the caller picks).
    int PenetrateAABox(const AABOX& aabox, G3DXVECTOR3* pvOut);
    RigidAABOX* IntersectsAABoxForBeam(const AABOX& aabox);
    // Where a body moving along vDir can grab the edge of a ledge or beam box.
    int CheckForEdge(const G3DXVECTOR3& vDir, const AABOX& aabox, GrabResult& grabResult);

    // Helpers of the downward ray.
    // The triangle step: writes a hit below z and above the limit into col.
    void IntersectsRayZNegStaticWorld(GFIXED x, GFIXED y, GFIXED z, GFIXED z2, RFace* hint, CollisionPoint& col);
    GFIXED GetBarycentricCoordZ(int x, int y, RFace* face);
    int ptInFace(int x, int y, RFace* face);

    // The first triangle that can reach x: the list is ordered by min X, so the
    // triangles before it end before x.
    int FirstFaceReaching(GFIXED x) const;

    G3DXVECTOR3 m_vWorldMax; // top corner of the loaded geometry
    int64_t m_maxFaceWidthX; // the widest triangle along X
    RigidMESH m_static_world;
    int m_nAABoxes;
    RigidAABOX* m_pArrayAABOX;
    int m_nFirstFace;
    int m_nCrtFaces;
    RFace* m_pFirstFace;
    RFace* m_pLastFace;
    RigidAABOX* m_pListAABOX;     // head of the box list
    RigidAABOX* m_pListLastAABOX; // tail
    CollisionPoint m_last_intersection;

    u8 m_bGatherChecksActive;
    int m_nRayXNegChecks;
    int m_nRayXPosChecks;
    int m_nRayYNegChecks;
    int m_nRayYPosChecks;
    int m_nRayZNegChecks;
    int m_nRayZPosChecks;
    int m_nAABoxChecks;

private:
    // A refused or failed load leaves the world empty.
    int Fail(int code)
    {
        Release();
        return code;
    }
    // The hint of the downward ray only when it points into this world's triangles.
    bool IsOwnFace(const RFace* face) const;
    void Count(int& counter)
    {
        if (m_bGatherChecksActive)
            counter++;
    }
    void Unlink(RigidAABOX* box);
    void LinkAfter(RigidAABOX* box, RigidAABOX* at);   // at null: the head
    void LinkBefore(RigidAABOX* box, RigidAABOX* at);  // at null: the tail
};
