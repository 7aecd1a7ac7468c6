// CRope: drawing the rope as a square tube of flat-coloured sides, and the
// ground shadow of a level rope.
#include "Actors/ActorLevel.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Lib3D.h"
#include "Lib3D/Matrix.h"
#include "Lib3D/Vertex.h"
#include "SceneObject.h"

namespace {

enum { HALF_WIDTH = 4, SHADOW_SCALE = 384 };
// Side colours in ring order for a plane below 1024; each further quarter turn
// starts one place later.
const u32 SIDE_COLOURS[4] = {0x73060B, 0xE60D17, 0xAC0911, 0x390305};

int ToCm(int v) { return (v * 100 + 0x8000) >> 16; }

struct Ring {
    TVertex v[4];
};

// The four corners around a segment end (cm), in the horizontal plane for a rope
// more vertical than horizontal, in the vertical plane for one more horizontal.
void MakeRing(Ring& r, int x, int z, int shape)
{
    static const int H[4][3] = {{-HALF_WIDTH, 0, 0}, {0, -HALF_WIDTH, 0}, {HALF_WIDTH, 0, 0}, {0, HALF_WIDTH, 0}};
    static const int V[4][3] = {{0, 0, -HALF_WIDTH}, {0, -HALF_WIDTH, 0}, {0, 0, HALF_WIDTH}, {0, HALF_WIDTH, 0}};
    static const int E[4][3] = {{0, 0, 0}, {0, -HALF_WIDTH, 0}, {0, 0, 0}, {0, HALF_WIDTH, 0}};
    const int(*o)[3] = shape < 0 ? H : shape > 0 ? V : E;
    for (int j = 0; j < 4; ++j)
        r.v[j].Init(x + o[j][0], o[j][1], z + o[j][2]);
}

} // namespace

int CRope::Render(CLib3D* lib)
{
    if (!lib || !m_pSegmentsList || m_nSegments < 1)
        return 0;
    const G3DXVECTOR3& first = m_pSegmentsList[0].m_vPos;
    const int ax = Abs(first.x), az = Abs(first.z);
    const int shape = ax < az ? -1 : ax > az ? 1 : 0;
    const int quarter = (m_nRotZ & 4095) >> 10;
    // A hook reaching out over its first frames hides the segments nearest the pivot.
    const int hidden = m_nGrapplingHook && m_nDisabledTimer < 0 ? -m_nDisabledTimer * m_nSegments / 5 : 0;

    CMatrix44* m = lib->PushMatrix();
    CMatrix44 placed, turn;
    placed.DefTranslate(position.x, position.y, position.z);
    turn.DefRotateZ(m_nRotZ);
    placed.Mult(&turn);
    m->Mult(&placed);
    Ring rings[2];
    MakeRing(rings[0], 0, 0, shape);
    for (int i = 0; i < m_nSegments; ++i) {
        Ring& prev = rings[i & 1];
        Ring& cur = rings[(i + 1) & 1];
        const G3DXVECTOR3& e = m_pSegmentsList[i].m_vPos;
        MakeRing(cur, ToCm(e.x), ToCm(e.z), shape);
        if (i < hidden)
            continue;
        for (int j = 0; j < 4; ++j) {
            const u32 c = SIDE_COLOURS[(j + quarter) & 3];
            const u8 r = (u8)(c >> 16), g = (u8)(c >> 8), b = (u8)c;
            const int k = (j + 1) & 3;
            lib->RenderFaceNow(&prev.v[j], &prev.v[k], &cur.v[k], r, g, b, 0);
            lib->RenderFaceNow(&prev.v[j], &cur.v[k], &cur.v[j], r, g, b, 1);
        }
    }
    lib->PopMatrix();
    if (!m_nGrapplingHook)
        DrawShadow(lib);
    return 0;
}

void CRope::DrawShadow(CLib3D* lib)
{
    SceneObject* shadow = pLevel ? pLevel->GetShadow() : nullptr;
    if (!shadow)
        return;
    m_nShadowPosZ = FXToCm(MovingEntityGroundZ(m_vPos.x, m_vPos.y, m_vPos.z)) + 8;
    shadow->SetScale(SHADOW_SCALE);
    shadow->setTranslation(FXToCm(m_vPos.x), FXToCm(m_vPos.y), m_nShadowPosZ);
    shadow->Render(lib, RF_CULL);
    shadow->ClearNeedSaveFlag();
}
