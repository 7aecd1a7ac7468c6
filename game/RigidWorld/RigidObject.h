// The pieces of the collision world and the records its queries answer with.
// Boxes are inclusive on every side unless a query says otherwise.
#pragma once
#include "RigidWorld/g3dxmath.h"

// Members interleaved per axis; the level file stores the bounds in another order.
struct AABOX {
    GFIXED minX, maxX, minY, maxY, minZ, maxZ;
};

typedef _G3DVECTOR RVert;

// Codes of a box (mat_id_face): [0] is the kind, [2] to [5] the min X, max X, min Y and
// max Y sides.
enum {
    RIGID_KIND_BEAM = 4,
    RIGID_KIND_LEDGE = 6,
    RIGID_SIDE_LADDER = 5,
    RIGID_SIDE_NO_GRAB = 7,
    RIGID_SIDE_CLIMBABLE_WALL = 8,
    RIGID_CODE_DYNAMIC = 1 // all six codes of a box an actor made for itself
};

struct RigidObject {
    int mat_id = 0;
    AABOX bb = {};
    RigidObject* prev = nullptr; // links of the box list; both null while not in it
    RigidObject* next = nullptr;
};

struct RigidAABOX : RigidObject {
    int mat_id_face[6] = {0, 0, 0, 0, 0, 0};

    RigidAABOX* Prev() const { return static_cast<RigidAABOX*>(prev); }
    RigidAABOX* Next() const { return static_cast<RigidAABOX*>(next); }
};

// A triangle of the static mesh.
struct RFace {
    RVert* v0 = nullptr;
    RVert* v1 = nullptr;
    RVert* v2 = nullptr;
    RFace* f0 = nullptr; // neighbours, null where there is none
    RFace* f1 = nullptr;
    RFace* f2 = nullptr;
    int id = 0;
    AABOX bb = {};
    s8 sign = -1; // +1 when v0, v1, v2 run counter-clockwise seen from above
    GFIXED nx = 0, ny = 0, nz = 0; // unit normal
};

struct MESH {
    int nVerts = 0;
    RVert* pVert = nullptr;
    int nFaces = 0;
    RFace* pFace = nullptr;
};

struct RigidMESH : RigidObject {
    MESH shape;

    RigidMESH() = default;
    RigidMESH(const RigidMESH&) = delete;
    RigidMESH& operator=(const RigidMESH&) = delete;
    virtual ~RigidMESH();
    // Frees the vertex and triangle arrays and sets the counts to 0.
    void Free();
};

// What a query hit. result: 0 nothing, 1 a triangle (pFace), 2 a box (pRigidAABOX).
struct CollisionPoint : _G3DVECTOR {
    int result;
    RFace* pFace;
    RigidAABOX* pRigidAABOX;

    CollisionPoint() : _G3DVECTOR{0, 0, 0}, result(0), pFace(nullptr), pRigidAABOX(nullptr) {}
};

// A grabbable edge: result 1 when one was found, the box, the grab point and the sum of
// the unit normals of the grabbed sides. RigidWorld::CheckForEdge sets every field.
struct GrabResult {
    int result = 0;
    RigidAABOX* pRigidAABOX = nullptr;
    G3DXVECTOR3 position;
    G3DXVECTOR3 normal;
};
