/*
 * Draws the debug shapes at once through the renderer's RenderFaceNow, each inside a
 * DebugDrawState scope that turns texturing and face culling off for the call and puts them back
 * on exit. The animation box takes the same path as the plain box: it reads mesh 0's bounds from
 * the animation manager and passes their corners to DrawDebugBox.
 */
#include "Actors/DebugShapes.h"

#include "Actors/Animation/AniMgr.h"
#include <GLES/gl.h>

#include "Lib3D/Lib3D.h"
#include "Lib3D/Vertex.h"

namespace {

// Half the width of an axis at its root, per unit of its length.
const int AXIS_WIDTH_DIV = 25;

} // namespace

// Reads the GL enable flags before changing them, so the destructor turns back on only what was
// on. Nested scopes also come out right: an inner one sees both flags already off and restores
// nothing.
DebugDrawState::DebugDrawState() : m_texture(glIsEnabled(GL_TEXTURE_2D)), m_cull(glIsEnabled(GL_CULL_FACE))
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
}

DebugDrawState::~DebugDrawState()
{
    if (m_texture)
        glEnable(GL_TEXTURE_2D);
    if (m_cull)
        glEnable(GL_CULL_FACE);
}

void DrawDebugBox(CLib3D* lib, int x0, int y0, int z0, int x1, int y1, int z1, u8 r, u8 g, u8 b)
{
    if (!lib)
        return;
    DebugDrawState state;
    TVertex c[8];
    // Corner i takes the max side on x when bit 0 is set, on y for bit 1 and on z for bit 2;
    // corner 5 (binary 101) is (x1, y0, z1).
    for (int i = 0; i < 8; ++i)
        c[i].Init(i & 1 ? x1 : x0, i & 2 ? y1 : y0, i & 4 ? z1 : z0);
    // Each row lists one side's four corners in order around the face; the two triangles below
    // split the side along the diagonal s[0]-s[2].
    static const u8 SIDES[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const u8* s : SIDES) {
        lib->RenderFaceNow(&c[s[0]], &c[s[1]], &c[s[2]], r, g, b, 0);
        lib->RenderFaceNow(&c[s[0]], &c[s[2]], &c[s[3]], r, g, b, 0);
    }
}

void DrawDebugAxes(CLib3D* lib, int length)
{
    if (!lib)
        return;
    DebugDrawState state;
    // The root half-width is length / 25, but at least 1: a length of 100 gives 4, and a length of
    // 10 gives 1 rather than a zero-width triangle.
    const int w = length / AXIS_WIDTH_DIV > 0 ? length / AXIS_WIDTH_DIV : 1;
    static const u8 COLOURS[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int axis = 0; axis < 3; ++axis) {
        int tip[3] = {0, 0, 0};
        tip[axis] = length;
        TVertex t;
        t.Init(tip[0], tip[1], tip[2]);
        // Across the root along each of the two other axes.
        for (int k = 1; k < 3; ++k) {
            int side[3] = {0, 0, 0};
            // For the x axis this sets y and then z to w, giving one triangle in the xy plane and
            // one in the xz plane.
            side[(axis + k) % 3] = w;
            TVertex a, b;
            a.Init(-side[0], -side[1], -side[2]);
            b.Init(side[0], side[1], side[2]);
            const u8* c = COLOURS[axis];
            lib->RenderFaceNow(&a, &b, &t, c[0], c[1], c[2], 0);
        }
    }
}

void DrawDebugAnimationBox(CLib3D* lib, CAniMgr* player, u8 r, u8 g, u8 b)
{
    if (!lib || !player)
        return;
    VEC lo, hi;
    player->GetMeshAABox(0, lo, hi);
    DrawDebugBox(lib, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z, r, g, b);
}
