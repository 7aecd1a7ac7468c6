// CPendul: drawing the chain as one indexed triangle list in the renderer's
// shared mesh buffers, the blade or weight at its end and the shadow below.
#include <GLES/gl.h>

#include "Actors/ActorLevel.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/Vertex.h"
#include "SceneObject.h"

namespace {

// The visibility box is ±150 cm across and ±1000 cm high around the position. The chain's ring
// corners sit 4 cm off its axis.
enum { HALF_WIDTH = 4, VIEW_HALF = 150, VIEW_HEIGHT = 1000, SHADOW_SCALE = 512 };
enum { CHAIN_R = 0x7F, CHAIN_G = 0x3F, CHAIN_B = 0x00 };
// 32 cm a link in 16.16 centimetres, rounded per ring.
enum { LINK_CM_FIXED = 2097100 };

} // namespace

// A null renderer counts as not visible.
bool CPendul::IsActorVisible(CLib3D* lib)
{
    TVertex mn, mx;
    mn.Init(position.x - VIEW_HALF, position.y - VIEW_HALF, position.z - VIEW_HEIGHT);
    mx.Init(position.x + VIEW_HALF, position.y + VIEW_HALF, position.z + VIEW_HEIGHT);
    return lib && lib->IsBBVisible(&mn, &mx);
}

int CPendul::Render(CLib3D* lib)
{
    if (!IsActorVisible(lib))
        return 0;
    // The pivot frame is built as translate, then turn about Z by the plane heading, then swing
    // about Y by the angle. Both the chain and the end mesh are drawn in it.
    CMatrix44* m = lib->PushMatrix();
    CMatrix44 placed, turn, swing;
    placed.DefTranslate(position.x, position.y, position.z);
    turn.DefRotateZ(m_nRotZ);
    swing.DefRotateY(m_nTheta >> 16);
    placed.Mult(&turn);
    placed.Mult(&swing);
    m->Mult(&placed);
    DrawChain(lib);
    // The second push adds a drop of the chain's length, so the blade or weight hangs at the
    // chain's end. Both pushes are popped below.
    CMatrix44* end = lib->PushMatrix();
    CMatrix44 down;
    // The fixed length is converted to cm, the unit of the pivot translation.
    down.DefTranslate(0, 0, -FXToCm(m_fixedLength));
    end->Mult(&down);
    for (int i = 0; i < nMeshes; ++i)
        if (pMeshes[i])
            pMeshes[i]->render(lib, RF_CULL, 1, position.y * 16, -1, -1, -1);
    lib->PopMatrix();
    lib->PopMatrix();

    SceneObject* shadow = pLevel ? pLevel->GetShadow() : nullptr;
    if (shadow) {
        const Vector3d tip = TipAt(m_nTheta);
        // The shadow sits 8 cm above the ground found below the tip, so it follows the swing.
        const int ground = FXToCm(MovingEntityGroundZ(FXFromCm(tip.x), FXFromCm(tip.y), FXFromCm(tip.z))) + 8;
        shadow->SetScale(SHADOW_SCALE);
        shadow->setTranslation(tip.x, tip.y, ground);
        shadow->Render(lib, RF_CULL);
        // The shared shadow object is moved on every frame, and its need-save flag is cleared
        // after each use.
        shadow->ClearNeedSaveFlag();
    }
    return 0;
}

void CPendul::DrawChain(CLib3D* lib)
{
    static const int CORNER[4][2] = {{-HALF_WIDTH, 0}, {0, -HALF_WIDTH}, {HALF_WIDTH, 0}, {0, HALF_WIDTH}};
    // The modulation alpha is rescaled from 0..31 to a byte. Example: 31 gives 255 and 16 gives
    // 131.
    const u8 alpha = (u8)(lib->m_currentModAlpha * 255u / 31u);
    int nv = 0, ni = 0;
    // The ring at the pivot, then one for each link.
    for (int r = 0; r <= m_numSegments; ++r) {
        // The +0x8000 rounds each ring to the nearest cm. Example: rings 2 and 3 land at -32 and
        // -64.
        const int z = r == 0 ? 0 : (0x8000 - (r - 1) * LINK_CM_FIXED) >> 16;
        for (int j = 0; j < 4; ++j, ++nv) {
            CMesh::s_vtx[nv * 3 + 0] = (s16)CORNER[j][0];
            CMesh::s_vtx[nv * 3 + 1] = (s16)CORNER[j][1];
            CMesh::s_vtx[nv * 3 + 2] = (s16)z;
            // The UVs alternate between 0 and 1 per corner and per ring, so the texture repeats on
            // every link.
            CMesh::s_uv[nv * 2 + 0] = (float)(j & 1);
            CMesh::s_uv[nv * 2 + 1] = (float)(r & 1);
            CMesh::s_color[nv * 4 + 0] = CHAIN_R;
            CMesh::s_color[nv * 4 + 1] = CHAIN_G;
            CMesh::s_color[nv * 4 + 2] = CHAIN_B;
            CMesh::s_color[nv * 4 + 3] = alpha;
        }
        if (r == 0)
            continue;
        // Each link joins the previous ring's four vertices to the current ring's with two
        // triangles per side, 24 indices a link. At 1023 links that is 4096 vertices and 24552
        // indices, within the 16-bit indices.
        const int prev = (r - 1) * 4, cur = r * 4;
        for (int j = 0; j < 4; ++j) {
            // Corner 3 wraps to corner 0 to close the ring.
            const int k = (j + 1) & 3;
            const u16 tri[6] = {(u16)(prev + j), (u16)(prev + k), (u16)(cur + k),
                                (u16)(prev + j), (u16)(cur + k), (u16)(cur + j)};
            for (u16 t : tri)
                CMesh::s_indices[ni++] = t;
        }
    }
    // Zero segments builds no triangles, so nothing is drawn.
    if (ni == 0)
        return;
    // The current matrix is loaded into GL here because the client arrays below bypass the mesh
    // renderer.
    glLoadMatrixf(lib->CurrentMatrix()->GetGLMatrix());
    glVertexPointer(3, GL_SHORT, 0, CMesh::s_vtx);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, CMesh::s_color);
    glTexCoordPointer(2, GL_FLOAT, 0, CMesh::s_uv);
    glDrawElements(GL_TRIANGLES, ni, GL_UNSIGNED_SHORT, CMesh::s_indices);
}
