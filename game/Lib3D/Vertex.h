// A mesh vertex: model-space, camera-space and screen positions plus the frustum
// bits of its last transform.
#pragma once
#include "common/Types.h"
#include "Lib3D/Vector.h"

// Which of a vertex's positions a software-path accessor returns.
struct eVextexVxIndex {
    enum _enum : u8 { VEC_SCR = 0, VEC_WRD = 1, VEC_INI = 2 };
};

class TVertex {
public:
    Vector3d ScreenPos;  // projected screen position and depth
    Vector3d WorldTPos;  // camera space, 4 fraction bits
    Vector3d InitialPos; // model space, world units
    u32 m_visibilityMask;

    TVertex();
    TVertex(const TVertex& v);
    ~TVertex();
    TVertex& operator=(const TVertex& v);

    void Init(int x, int y, int z) { InitialPos.Init(x, y, z); }
    void ClearVMask() { m_visibilityMask = 0; }
    void AddVMask(int bits) { m_visibilityMask |= (u32)bits; }
    u32 Vmask() const { return m_visibilityMask; }

    // The vertex whose InitialPos is at `initialPos` (face corners point there).
    static TVertex* FromInitialPos(Vector3d* initialPos);
};
