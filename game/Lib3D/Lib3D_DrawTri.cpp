// Triangle set-up of the software pipeline: per-pixel gradients and edge records
// for the five shading variants, handed to the selected scan-line filler.
#include "Lib3D/Lib3D.h"

namespace {
// Bits of SetupTriangle's attribs. UV and RGB choose which corner attributes are read; the others
// stay 0. PERSP premultiplies u and v by the corner's reciprocal depth.
enum { ATTR_UV = 1, ATTR_RGB = 2, ATTR_PERSP = 4 };

struct Corner {
    // One corner in set-up units: screen x and y, reciprocal depth h, texture u and v with 6
    // fraction bits, and colour with 2 fraction bits.
    int x, y, h, u, v, r, g, b;
};

// A zero divisor gives 0, so an edge with no rows or a span with no width yields zero steps rather
// than a division by zero.
int Div(int a, int b) { return b ? a / b : 0; }

// Per-row steps from one corner to another over `rows` rows. x first gets 16 fraction bits and h
// gets 12: from x 10 to 20 over 5 rows the step is (10 << 16) / 5 = 131072, two pixels a row. Red
// and green travel in the U and V fields.
LineParam Step(const Corner& from, const Corner& to, int rows)
{
    LineParam d;
    d.x = Div((to.x - from.x) << 16, rows);
    d.h = Div((to.h - from.h) << 12, rows);
    d.u = Div(to.u - from.u, rows);
    d.v = Div(to.v - from.v, rows);
    d.U = Div(to.r - from.r, rows);
    d.V = Div(to.g - from.g, rows);
    d.b = Div(to.b - from.b, rows);
    return d;
}

// The edge's value at its first corner, in the same scales as Step, so each row can add the step.
LineParam Start(const Corner& c)
{
    LineParam p;
    p.x = c.x << 16;
    p.h = c.h << 12;
    p.u = c.u;
    p.v = c.v;
    p.U = c.r;
    p.V = c.g;
    p.b = c.b;
    return p;
}
} // namespace

// Expects the corners sorted by screen y, top first. Gradients along a row are computed once at
// B's row into the m_d fields, then the edges A-C, A-B and B-C are set up. The upper part (down to
// B's row) and the lower part are handed to pfScanLine: the edge carrying the attributes goes in
// with its steps, and of the opposite edge only x and its step.
void CLib3D::SetupTriangle(TVxuv* pa, TVxuv* pb, TVxuv* pc, int attribs)
{
    TVxuv* src[3] = {pa, pb, pc};
    Corner c[3];
    for (int i = 0; i < 3; ++i) {
        const Vector3d& s = TVertex::FromInitialPos(src[i]->Vx)->ScreenPos;
        Corner& k = c[i];
        k.x = s.x;
        k.y = s.y;
        // h is InverseTable of screen z, shifted down by 2.
        k.h = InverseTable(s.z) >> 2;
        k.u = (attribs & ATTR_UV) ? src[i]->u << 6 : 0;
        k.v = (attribs & ATTR_UV) ? src[i]->v << 6 : 0;
        if (attribs & ATTR_PERSP) {
            // For perspective, u and v are taken back to their input scale and multiplied by h >>
            // 6. This is the usual perspective-correct form, where u*h, v*h and h are interpolated
            // linearly across the screen.
            k.u = (k.u >> 6) * (k.h >> 6);
            k.v = (k.v >> 6) * (k.h >> 6);
        }
        k.r = (attribs & ATTR_RGB) ? src[i]->r8 << 2 : 0;
        k.g = (attribs & ATTR_RGB) ? src[i]->g8 << 2 : 0;
        k.b = (attribs & ATTR_RGB) ? src[i]->b8 << 2 : 0;
    }
    const Corner &A = c[0], &B = c[1], &C = c[2];
    int height = C.y - A.y;
    // A flat triangle, or one whose corners are not in y order, is dropped.
    if (height <= 0)
        return;
    // The long edge A-C at B's row, and the span width there.
    int xLong = A.x + Div((C.x - A.x) * (B.y - A.y), height);
    int width = B.x - xLong;
    if (width == 0)
        return;
    int frac = B.y - A.y;
    // The attribute's value on the long edge at B's row, taken by the same proportion frac/height
    // as xLong.
    auto onLong = [&](int a, int cc) { return a + Div((cc - a) * frac, height); };
    // Gradient per pixel: B's value minus the long edge's value on the same row, over the width. h
    // gets the 12 fraction bits that Start gives it.
    m_dh = Div((B.h - onLong(A.h, C.h)) << 12, width);
    m_du = Div(B.u - onLong(A.u, C.u), width);
    m_dv = Div(B.v - onLong(A.v, C.v), width);
    m_dr = Div(B.r - onLong(A.r, C.r), width);
    m_dg = Div(B.g - onLong(A.g, C.g), width);
    m_db = Div(B.b - onLong(A.b, C.b), width);

    // When B shares A's row or C's row, Div makes that edge's steps zero.
    deltaAC = Step(A, C, height);
    deltaAB = Step(A, B, B.y - A.y);
    deltaBC = Step(B, C, C.y - B.y);
    valAC = Start(A);
    valAB = Start(A);
    valBC = Start(B);
    // The attributes ride on the long edge when it lies to the left.
    bool longLeft = width > 0;
    LineParam& attrEdge = longLeft ? valAC : valAB;
    LineParam& attrDelta = longLeft ? deltaAC : deltaAB;
    int top = A.y;
    // If the triangle starts above the screen, the attribute edge is moved down -top rows (a
    // negative count makes Substact add the steps), and drawing starts at row 0. With RGB the
    // colour fields move too; otherwise only x, h, u and v move.
    if (top < 0) {
        if (attribs & ATTR_RGB)
            attrEdge.Substact(top, attrDelta);
        else
            attrEdge.SubstactUV(top, attrDelta);
        top = 0;
    }
    // B's row is clamped into 0..viewport height, and C's row to at most the viewport height, so
    // neither half runs below the screen.
    int mid = B.y < 0 ? 0 : (B.y > m_viewport_height ? m_viewport_height : B.y);
    int bottom = C.y > m_viewport_height ? m_viewport_height : C.y;
    if (!pfScanLine)
        return;
    int otherX = (longLeft ? valAB : valAC).x;
    int otherDx = (longLeft ? deltaAB : deltaAC).x;
    if (mid > top)
        (this->*pfScanLine)(attrEdge, attrDelta, top, mid - top, otherX, otherDx);
    // The lower half pairs B-C with A-C, and the attribute edge is again whichever of the two lies
    // left.
    if (bottom > mid) {
        LineParam& lower = longLeft ? valAC : valBC;
        LineParam& lowerDelta = longLeft ? deltaAC : deltaBC;
        int lowerOtherX = (longLeft ? valBC : valAC).x;
        int lowerOtherDx = (longLeft ? deltaBC : deltaAC).x;
        (this->*pfScanLine)(lower, lowerDelta, mid, bottom - mid, lowerOtherX, lowerOtherDx);
    }
}

namespace {
// Perspective set-up is not worth it when the depths barely differ.
bool NearlyFlat(CLib3D* lib, TVxuv* a, TVxuv* b, TVxuv* c)
{
    // Reads each corner's reciprocal depth the same way SetupTriangle does. Pairwise differences
    // of at most 31 count as flat.
    int h[3];
    TVxuv* t[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        h[i] = lib->InverseTable(TVertex::FromInitialPos(t[i]->Vx)->ScreenPos.z) >> 2;
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(h[0], h[1]) <= 31 && d(h[1], h[2]) <= 31 && d(h[0], h[2]) <= 31;
}
} // namespace

void CLib3D::DrawTri_UV(TVxuv* a, TVxuv* b, TVxuv* c) { SetupTriangle(a, b, c, ATTR_UV); }
void CLib3D::DrawTri_RGB(TVxuv* a, TVxuv* b, TVxuv* c) { SetupTriangle(a, b, c, ATTR_RGB); }
void CLib3D::DrawTri_RGB_UV(TVxuv* a, TVxuv* b, TVxuv* c) { SetupTriangle(a, b, c, ATTR_UV | ATTR_RGB); }

void CLib3D::DrawTri_UVz(TVxuv* a, TVxuv* b, TVxuv* c)
{
    // Nearly equal depths take the affine path without ATTR_PERSP.
    if (NearlyFlat(this, a, b, c))
        DrawTri_UV(a, b, c);
    else
        SetupTriangle(a, b, c, ATTR_UV | ATTR_PERSP);
}

void CLib3D::DrawTri_RGB_UVz(TVxuv* a, TVxuv* b, TVxuv* c)
{
    if (NearlyFlat(this, a, b, c))
        DrawTri_RGB_UV(a, b, c);
    else
        SetupTriangle(a, b, c, ATTR_UV | ATTR_RGB | ATTR_PERSP);
}
