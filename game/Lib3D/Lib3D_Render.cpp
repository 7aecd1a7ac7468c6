// The software triangle pipeline: clipping against the view frustum, projection
// and face preparation, and the dispatch tables. No drawing path of the game
// uses it; everything visible goes through OpenGL ES.
#include "Lib3D/Lib3D.h"
#include "Lib3D/Texture.h"

namespace {
// The next corner in the cycle. Edge j runs from corner j to corner NEXT[j].
const int NEXT[3] = {1, 2, 0};

// A corner's attributes with its camera-space position, as one value.
MidPoint ReadCorner(const TVxuv* c)
{
    MidPoint m;
    m.Init(TVertex::FromInitialPos(c->Vx)->WorldTPos);
    m.u = c->u;
    m.v = c->v;
    m.r8 = c->r8;
    m.g8 = c->g8;
    m.b8 = c->b8;
    m.l8 = c->l8;
    return m;
}

// Views the face's corner i (0 is A, 1 is B, anything else is C) as a VertexUV, so the assignments
// below can write whole corners.
VertexUV& Corner(TFace* f, int i)
{
    TVxuv* c = i == 0 ? f->GetVxuvA() : (i == 1 ? f->GetVxuvB() : f->GetVxuvC());
    return *static_cast<VertexUV*>(c);
}
} // namespace

VertexUV& VertexUV::operator=(const VertexUV& o)
{
    // Copying a corner passes through a MidPoint. The target keeps its own vertex pointer and
    // receives the source's camera-space position and attributes.
    return *this = ReadCorner(&o);
}

VertexUV& VertexUV::operator=(const MidPoint& o)
{
    // The position is written into the vertex this corner refers to, so every face sharing that
    // vertex sees it.
    TVertex::FromInitialPos(Vx)->WorldTPos.Init(o.x, o.y, o.z);
    u = o.u;
    v = o.v;
    r8 = o.r8;
    g8 = o.g8;
    b8 = o.b8;
    l8 = o.l8;
    return *this;
}

void LineParam::Substact(int n, const LineParam& d)
{
    // Moves the edge value n rows back; a negative n moves it forward. This variant covers U, V
    // and b, the colour fields that Step fills. SubstactRGB covers r, g, b, and SubstactUV leaves
    // colour alone.
    x -= n * d.x; h -= n * d.h; u -= n * d.u; v -= n * d.v;
    U -= n * d.U; V -= n * d.V; b -= n * d.b;
}

void LineParam::SubstactRGB(int n, const LineParam& d)
{
    x -= n * d.x; h -= n * d.h; r -= n * d.r; g -= n * d.g; b -= n * d.b;
}

void LineParam::SubstactUV(int n, const LineParam& d)
{
    x -= n * d.x; h -= n * d.h; u -= n * d.u; v -= n * d.v;
}

void CLib3D::FillDispatchTables()
{
    // Every slot is nulled first, so ids without a function read as null; setCurrentScanline and
    // RasterizerOf pass that null on. Rasteriser slots 0 and 1 and several filler slots stay null.
    for (ScanLineFn& f : pfScanLineList)
        f = nullptr;
    for (RasterizeFn& f : pfRasterizeList)
        f = nullptr;
    pfRenderList[0] = &CLib3D::RenderFace;
    pfRenderList[1] = &CLib3D::RenderPSprite;
    pfRasterizeList[2] = &CLib3D::DrawTri_RGB;
    pfRasterizeList[3] = &CLib3D::DrawTri_RGB_UVz;
    pfRasterizeList[4] = &CLib3D::DrawTri_RGB_UV;
    pfRasterizeList[5] = &CLib3D::DrawPSprite;
    pfRasterizeList[6] = &CLib3D::DrawPSpriteBlend;
    pfScanLineList[0] = &CLib3D::DrawScanLineNone;
    pfScanLineList[2] = pfScanLineList[3] = &CLib3D::DrawScanLineRgbBlend;
    pfScanLineList[4] = pfScanLineList[5] = &CLib3D::DrawScanLineRgb;
    pfScanLineList[6] = &CLib3D::DrawScanLineRgbUV;
    pfScanLineList[7] = &CLib3D::DrawScanLineRgbUVz;
    pfScanLineList[8] = &CLib3D::DrawScanLineTranspRgbUV;
    pfScanLineList[9] = &CLib3D::DrawScanLineTranspRgbUVz;
    pfScanLineList[12] = &CLib3D::DrawScanLineBlendM;
    pfScanLineList[13] = &CLib3D::DrawScanLineBlendMZ;
    pfScanLineList[14] = &CLib3D::DrawScanLineBlendTranspM;
    pfScanLineList[15] = &CLib3D::DrawScanLineBlendTranspMZ;
}

void CLib3D::setCurrentScanline(int i)
{
    // Ids outside 0..16 select no filler, and SetupTriangle then returns before drawing.
    pfScanLine = i >= 0 && i < 17 ? pfScanLineList[i] : nullptr;
}

void CLib3D::setCurrentScanlineZ(int i)
{
    pfScanLineZ = i >= 0 && i < 17 ? pfScanLineList[i] : nullptr;
}

void CLib3D::setCurrentTexture(TTexture** t)
{
    // A null handle or a null texture clears both the bound texture and its parameters.
    m_bindTexture = t && *t ? (*t)->GetBaseTexturePtr() : nullptr;
    m_bindTextureParam = t && *t ? (*t)->GetBaseTextureParameter() : nullptr;
}

void CLib3D::RenderFace(TFace* F)
{
    if (!F || !F->VxA || !F->VxB || !F->VxC || !m_subFaceList)
        return;
    // The three vertices' outside masks are ORed. Zero means the face needs no clipping. Otherwise
    // the face is copied into sub-face slot 0 and clipped against each plane that some corner lies
    // outside.
    u32 m = F->VertexA()->Vmask() | F->VertexB()->Vmask() | F->VertexC()->Vmask();
    if (m == 0) {
        DrawFace(F, F->m_flag);
        return;
    }
    TFace* s = m_subFaceList[0];
    for (int i = 0; i < 3; ++i)
        Corner(s, i) = Corner(F, i);
    s->InitSubDivFace(F);
    s->ClearFlag(TFace::FLAG_CLIPPED);
    m_subFaceListSize = 1;

    // bit is the mask bit of the plane. kind 0 is the near z plane, 1 a plane through the y axis,
    // 2 a plane through the x axis. a and b are the plane normal's x-or-y and z components.
    struct Plane { u32 bit; int kind; int a; int b; };
    const Plane planes[] = {{16, 0, 0, 0},
                            {2, 1, frustumLeftX, frustumLeftZ},
                            {1, 1, -frustumLeftX, frustumLeftZ},
                            {8, 2, frustumBottomY, frustumBottomZ},
                            {4, 2, -frustumBottomY, frustumBottomZ}};
    for (const Plane& p : planes) {
        if (!(m & p.bit))
            continue;
        // i starts from the size taken before this plane's pass. Faces that ClipFace appends
        // during the pass sit above it and are not clipped again by the same plane.
        for (int i = m_subFaceListSize - 1; i >= 0; --i) {
            TFace* f = m_subFaceList[i];
            if (p.kind == 0)
                ClipByPlaneZ0(f);
            else if (p.kind == 1)
                ClipByPlaneXZ(f, p.a, p.b);
            else
                ClipByPlaneYZ(f, p.a, p.b);
        }
    }
    // Faces flagged as clipped lie wholly outside some plane and are skipped.
    for (int i = 0; i < m_subFaceListSize; ++i)
        if (!m_subFaceList[i]->TestFlag(TFace::FLAG_CLIPPED))
            DrawFace(m_subFaceList[i], F->m_flag);
}

void CLib3D::ClipByPlaneZ0(TFace* f)
{
    int d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = (TVertex::FromInitialPos(Corner(f, i).Vx)->WorldTPos.z >> 4) + 64;
    ClipFace(f, d);
}

void CLib3D::ClipByPlaneXZ(TFace* f, int nx, int nz)
{
    if (f->TestFlag(TFace::FLAG_CLIPPED))
        return;
    int d[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3d& p = TVertex::FromInitialPos(Corner(f, i).Vx)->WorldTPos;
        // Both the normal and the coordinates lose 4 bits before the products to limit their size;
        // the sum is then shifted by 14.
        d[i] = (p.z * (nz >> 4) + p.x * (nx >> 4)) >> 14;
    }
    ClipFace(f, d);
}

void CLib3D::ClipByPlaneYZ(TFace* f, int ny, int nz)
{
    if (f->TestFlag(TFace::FLAG_CLIPPED))
        return;
    int d[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3d& p = TVertex::FromInitialPos(Corner(f, i).Vx)->WorldTPos;
        d[i] = (p.z * (nz >> 4) + p.y * (ny >> 4)) >> 14;
    }
    ClipFace(f, d);
}

void CLib3D::ClipFace(TFace* face, int* d)
{
    // d <= 0 means inside. Each edge whose ends lie on different sides gets a cut point in mid[j].
    // With no crossings the face is either kept whole or flagged when corner 0 (and so every
    // corner) is outside. With two crossings, one inside corner leaves a smaller triangle and two
    // leave a quadrilateral split into two faces.
    MidPoint corner[3], mid[3];
    bool crosses[3];
    int crossings = 0;
    for (int j = 0; j < 3; ++j)
        corner[j] = ReadCorner(&Corner(face, j));
    for (int j = 0; j < 3; ++j) {
        int k = NEXT[j];
        crosses[j] = (d[j] <= 0) != (d[k] <= 0);
        if (!crosses[j])
            continue;
        ++crossings;
        // ia is the end with the smaller d, the inside one, so the cut is measured from ia toward
        // ib.
        int ia = d[j] < d[k] ? j : k, ib = ia == j ? k : j;
        int da = d[ia], db = d[ib];
        // Wide spans are quartered at both ends, which keeps the ratio and keeps InverseTable's
        // argument smaller.
        if (db - da > 65567) {
            da >>= 2;
            db >>= 2;
        }
        // t is -da times InverseTable of the span, shifted by 8: the cut's fraction along the edge
        // from ia, in the form InterpolateShift16 takes.
        int t = (InverseTable(db - da) * (-da)) >> 8;
        const MidPoint& a = corner[ia];
        const MidPoint& b = corner[ib];
        MidPoint& m = mid[j];
        m.Init(InterpolateShift16(a.x, b.x, t), InterpolateShift16(a.y, b.y, t), InterpolateShift16(a.z, b.z, t));
        m.u = (u16)InterpolateShift16(a.u, b.u, t);
        m.v = (u16)InterpolateShift16(a.v, b.v, t);
        m.r8 = (u8)InterpolateShift16(a.r8, b.r8, t);
        m.g8 = (u8)InterpolateShift16(a.g8, b.g8, t);
        m.b8 = (u8)InterpolateShift16(a.b8, b.b8, t);
        // Lighting is not interpolated; the cut point takes the inside corner's value.
        m.l8 = a.l8;
    }
    if (crossings == 0) {
        if (d[0] > 0)
            face->SetFlag(TFace::FLAG_CLIPPED);
        return;
    }
    if (crossings != 2)
        return;
    int inside = (d[0] <= 0) + (d[1] <= 0) + (d[2] <= 0);
    // The triangle is inside corner i, the cut on edge i (i to i+1) and the cut on edge p (p to
    // i). Writing it from slot i onward keeps the winding.
    if (inside == 1) {
        int i = d[0] <= 0 ? 0 : (d[1] <= 0 ? 1 : 2);
        int p = NEXT[NEXT[i]];
        MidPoint tri[3] = {corner[i], mid[i], mid[p]};
        for (int c = 0; c < 3; ++c)
            Corner(face, (i + c) % 3) = tri[c];
        return;
    }
    // Two corners inside: the quadrilateral i, i+1, M(i+1, o), M(o, i).
    int o = d[0] > 0 ? 0 : (d[1] > 0 ? 1 : 2);
    int i = NEXT[o], i1 = NEXT[i];
    MidPoint quad[4] = {corner[i], corner[i1], mid[i1], mid[o]};
    MidPoint first[3] = {quad[0], quad[1], quad[2]};
    for (int c = 0; c < 3; ++c)
        Corner(face, c) = first[c];
    // When the sub-face list is full, the second half of the quadrilateral is dropped and only the
    // first triangle stays.
    if (m_subFaceListSize >= SUB_FACES)
        return;
    TFace* extra = m_subFaceList[m_subFaceListSize++];
    extra->InitSubDivFace(face);
    MidPoint second[3] = {quad[0], quad[2], quad[3]};
    for (int c = 0; c < 3; ++c)
        Corner(extra, c) = second[c];
}

void CLib3D::DrawFace(TFace* F, u32 faceFlags)
{
    TVertex* v[3] = {F->VertexA(), F->VertexB(), F->VertexC()};
    // Projects the three corners, culls back faces when the face flag asks for it, prepares and
    // sorts the corners, then selects the row fillers by the face's ids.
    for (TVertex* vx : v)
        DefProjection(&vx->WorldTPos, &vx->ScreenPos);
    const Vector3d &A = v[0]->ScreenPos, &B = v[1]->ScreenPos, &C = v[2]->ScreenPos;
    // The sign of the 2D cross product of edges A-B and A-C in screen space gives the winding. One
    // winding is dropped.
    if ((faceFlags & TFace::FLAG_CULL_BACK) && (A.y - C.y) * (A.x - B.x) < (A.x - C.x) * (A.y - B.y))
        return;
    TVxuv* sorted[3];
    if (!PrepareFace(F, sorted))
        return;
    setCurrentScanline(F->getScanlineId());
    setCurrentScanlineZ(F->getScanlineZId());
    (void)F->getRasterizeId(); // the rasteriser is selected, never called
}

// Rejects faces wholly left or right of the viewport and clamps each corner's screen x into
// 0..width, writing into the vertices themselves. It then sorts the corners by screen y with a
// three-element bubble sort (ys 30, 10, 20 become 10, 20, 30), and rejects faces below, above or
// of zero height.
bool CLib3D::PrepareFace(TFace* F, TVxuv** sorted)
{
    TVxuv* c[3] = {F->GetVxuvA(), F->GetVxuvB(), F->GetVxuvC()};
    Vector3d* s[3];
    int minX = 0x7FFFFFFF, maxX = -0x7FFFFFFF;
    for (int i = 0; i < 3; ++i) {
        s[i] = &TVertex::FromInitialPos(c[i]->Vx)->ScreenPos;
        minX = s[i]->x < minX ? s[i]->x : minX;
        maxX = s[i]->x > maxX ? s[i]->x : maxX;
    }
    if (maxX < 0 || minX >= m_viewport_width)
        return false;
    for (Vector3d* p : s)
        p->x = p->x < 0 ? 0 : (p->x > m_viewport_width ? m_viewport_width : p->x);
    for (int i = 0; i < 3; ++i)
        sorted[i] = c[i];
    auto y = [](TVxuv* t) { return TVertex::FromInitialPos(t->Vx)->ScreenPos.y; };
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2 - i; ++j)
            if (y(sorted[j]) > y(sorted[j + 1])) {
                TVxuv* t = sorted[j];
                sorted[j] = sorted[j + 1];
                sorted[j + 1] = t;
            }
    int top = y(sorted[0]), bottom = y(sorted[2]);
    return !(top >= m_viewport_height || bottom < 0 || top == bottom);
}

CLib3D::RasterizeFn CLib3D::RasterizerOf(const TFace* F) const
{
    int id = F->getRasterizeId();
    // Ids from 7 upward give null, like the empty slots.
    return id < 7 ? pfRasterizeList[id] : nullptr;
}

void CLib3D::RenderPSprite(TFace* F)
{
    if (!F || !F->VxA || !F->VxB || !F->VxC)
        return;
    // A is the sprite's anchor, and B receives the projected opposite corner. The size comes from
    // uC and vC, scaled in 1/256 by the bound texture's parameters.
    TVertex* A = F->VertexA();
    TVertex* B = F->VertexB();
    int w = F->uC, h = F->vC;
    if (m_bindTextureParam) {
        w = (w * m_bindTextureParam->m_scale_w) >> 8;
        h = (h * m_bindTextureParam->m_scale_h) >> 8;
    }
    // Align codes in lC: 1 centres and 2 right-aligns horizontally; 16 centres and 32
    // bottom-aligns vertically. The shift is written into A's camera-space position itself.
    u8 align = F->lC;
    // Camera space has y upwards.
    if (align == 2)
        A->WorldTPos.x -= w;
    else if (align == 1)
        A->WorldTPos.x -= w / 2;
    if (align == 32)
        A->WorldTPos.y += h;
    else if (align == 16)
        A->WorldTPos.y += h / 2;
    DefProjection(&A->WorldTPos, &A->ScreenPos);
    Vector3d corner(A->WorldTPos.x + w, A->WorldTPos.y - h, A->WorldTPos.z);
    DefProjection(&corner, &B->ScreenPos);
    // A sprite further than -128000 in z is projected but not drawn.
    if (A->WorldTPos.z < -128000)
        return;
    RasterizeFn fn;
    // Without texture parameters, the face's own rasteriser id chooses. m_raster 0 draws a plain
    // sprite with the face flags cleared, 1 draws a blended one, and any other value falls back to
    // the id.
    if (!m_bindTextureParam) {
        fn = RasterizerOf(F);
        if (fn)
            (this->*fn)(F->GetVxuvA(), F->GetVxuvB(), nullptr);
        return;
    }
    if (m_bindTextureParam->m_raster == 0) {
        F->m_flag = 0;
        DrawPSprite(F->GetVxuvA(), F->GetVxuvB(), nullptr);
    } else if (m_bindTextureParam->m_raster == 1) {
        DrawPSpriteBlend(F->GetVxuvA(), F->GetVxuvB(), nullptr);
    } else if ((fn = RasterizerOf(F))) {
        (this->*fn)(F->GetVxuvA(), F->GetVxuvB(), nullptr);
    }
}
