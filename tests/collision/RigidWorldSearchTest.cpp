// The segment, downward-ray and box-overlap queries search only the triangles whose span along X
// can reach the query, through the list's min-X order. Checked against a search of
// every triangle in array order on worlds of small triangles among a few very wide
// ones, so that a search starting too late or stopping too early shows.
#include "CollisionFixture.h"
#include "RigidWorld/RigidBounds.h"

#include <random>

using namespace coltest;
using datakit::CollisionWorldData;

namespace {

// Random triangles in a 40 m square, a few of them spanning most of it, with
// heights from -2 to 6 m.
CollisionWorldData Scatter(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-20, 20), size(0.2, 3), height(-2, 6);
    CollisionWorldData data;
    for (int i = 0; i < count; ++i) {
        const double x = pos(rng), y = pos(rng), s = i % 17 == 0 ? 30 : size(rng), z = height(rng);
        const int16_t a = data.AddVertex(Metres(x), Metres(y), Metres(z));
        const int16_t b = data.AddVertex(Metres(x + s), Metres(y), Metres(z + size(rng) - 1.5));
        const int16_t c = data.AddVertex(Metres(x + s / 2), Metres(y + s), Metres(z + size(rng) - 1.5));
        // Both windings, so that both sides of the segment query are met.
        if (i % 2)
            data.AddTriangle(a, b, c);
        else
            data.AddTriangle(a, c, b);
    }
    datakit::SortCollisionWorld(data);
    return data;
}

// The segment against every triangle, in array order.
CollisionPoint EverySegmentFace(RigidWorld& w, const G3DXVECTOR3& from, const G3DXVECTOR3& to)
{
    CollisionPoint hit;
    hit.x = to.x;
    hit.y = to.y;
    hit.z = to.z;
    Ray ray(from, to);
    int closest = ray.Length();
    const MESH& mesh = w.m_static_world.shape;
    for (int i = 0; closest > 0 && i < mesh.nFaces; i++) {
        G3DXVECTOR3 point(hit);
        if (w.IntersectsRayFace(ray, mesh.pFace[i], &point, &closest)) {
            hit.x = point.x;
            hit.y = point.y;
            hit.z = point.z;
            hit.result = 1;
            hit.pFace = &mesh.pFace[i];
        }
    }
    return hit;
}

// The first triangle in array order under (x, y) between z and z2.
RFace* FirstFaceBelow(RigidWorld& w, GFIXED x, GFIXED y, GFIXED z, GFIXED z2)
{
    const MESH& mesh = w.m_static_world.shape;
    for (int i = 0; i < mesh.nFaces; i++) {
        RFace* f = &mesh.pFace[i];
        if (f->bb.minX > x || x > f->bb.maxX || f->bb.minY > y || y > f->bb.maxY || z < f->bb.minZ ||
            z2 >= f->bb.maxZ)
            continue;
        const GFIXED h = w.GetBarycentricCoordZ(x, y, f);
        if (z2 < h && h <= z)
            return f;
    }
    return nullptr;
}

// The first triangle in array order that a box overlaps.
RFace* FirstFaceInBox(RigidWorld& w, const AABOX& box)
{
    const MESH& mesh = w.m_static_world.shape;
    for (int i = 0; i < mesh.nFaces; i++) {
        RFace* f = &mesh.pFace[i];
        if (rigid::Overlaps(f->bb, box) && w.IntersectsAABoxTri(box, *f->v0, *f->v1, *f->v2))
            return f;
    }
    return nullptr;
}

TEST(RigidWorldSearch, SegmentsRaysAndBoxesFindWhatAFullSearchFinds)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        RigidWorld w;
        ASSERT_EQ(Load(w, Scatter(seed, 400)), 0);
        std::mt19937 rng(seed * 7919);
        std::uniform_real_distribution<double> pos(-25, 25), height(-4, 8);
        int segmentHits = 0, downHits = 0, boxHits = 0;
        for (int q = 0; q < 1500; ++q) {
            const G3DXVECTOR3 from = V(pos(rng), pos(rng), height(rng)), to = V(pos(rng), pos(rng), height(rng));
            const CollisionPoint expected = EverySegmentFace(w, from, to);
            CollisionPoint hit;
            EXPECT_EQ(w.IntersectsRay(from, to, hit), expected.result) << "seed " << seed << " query " << q;
            EXPECT_EQ(hit.pFace, expected.pFace);
            EXPECT_EQ(hit.x, expected.x);
            EXPECT_EQ(hit.z, expected.z);
            segmentHits += expected.result;

            const GFIXED x = Metres(pos(rng)), y = Metres(pos(rng)), z = Metres(10);
            const CollisionPoint down = w.IntersectsRayZNeg(x, y, z, Metres(-10), CollisionPoint());
            RFace* first = FirstFaceBelow(w, x, y, z, Metres(-10));
            EXPECT_EQ(down.pFace, first) << "seed " << seed << " query " << q;
            downHits += first != nullptr;

            const double bx = pos(rng), by = pos(rng), bz = height(rng);
            const AABOX box = Box(bx, bx + 0.5, by, by + 0.5, bz, bz + 1.8);
            RFace* overlapped = FirstFaceInBox(w, box);
            EXPECT_EQ(w.IntersectsAABox(box), overlapped ? 1 : 0) << "seed " << seed << " query " << q;
            EXPECT_EQ(overlapped ? w.m_last_intersection.pFace : nullptr, overlapped);
            boxHits += overlapped != nullptr;
        }
        // The cases cover both answers.
        EXPECT_GT(segmentHits, 100);
        EXPECT_GT(downHits, 300);
        EXPECT_GT(boxHits, 100);
    }
}

} // namespace
