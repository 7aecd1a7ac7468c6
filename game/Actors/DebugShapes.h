// Shapes of the actors' debug views, drawn at once as flat-coloured triangles in
// the renderer's current matrix; nothing in a normal frame draws them. The shapes
// set their own drawing state (DebugDrawState).
#pragma once
#include "common/Types.h"

class CAniMgr;
class CLib3D;

// Plain flat colours seen from either side: texturing and face culling are off while
// it lives and as they were afterwards.
class DebugDrawState {
public:
    DebugDrawState();
    ~DebugDrawState();
    DebugDrawState(const DebugDrawState&) = delete;
    DebugDrawState& operator=(const DebugDrawState&) = delete;

private:
    bool m_texture, m_cull;
};

// The box (x0, y0, z0) .. (x1, y1, z1) as its six sides, two triangles each.
void DrawDebugBox(CLib3D* lib, int x0, int y0, int z0, int x1, int y1, int z1, u8 r, u8 g, u8 b);
// The three axes from the origin, `length` long and tapering to their tips: x red,
// y green, z blue, each two crossed triangles so that it shows from any side.
void DrawDebugAxes(CLib3D* lib, int length);
// The bounding box of mesh 0 for the player's current animation; nothing without one.
void DrawDebugAnimationBox(CLib3D* lib, CAniMgr* player, u8 r, u8 g, u8 b);
