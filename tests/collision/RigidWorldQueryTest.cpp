// The queries of the collision world: axis rays, the downward ray over boxes and
// triangles, the segment query, box overlap, push-out, beams and ledges.
#include "CollisionFixture.h"

using namespace coltest;
using datakit::CollisionWorldData;

namespace {

const CollisionPoint kNoHint;

struct World {
    RigidWorld w;
    explicit World(CollisionWorldData data)
    {
        datakit::SortCollisionWorld(data);
        EXPECT_EQ(Load(w, data), 0);
    }
    RigidAABOX* box(int i) { return &w.m_pArrayAABOX[i]; }
    RFace* face(int i) { return &w.m_static_world.shape.pFace[i]; }
};

CollisionWorldData Boxes(std::initializer_list<AABOX> boxes)
{
    CollisionWorldData data;
    for (const AABOX& b : boxes)
        data.boxes.push_back(FileBox(b));
    return data;
}

} // namespace

TEST(RigidWorldAxisRays, NearestFaceWithinTheLimit)
{
    // Box 0 and box 1 share their max X (3 m) and min X (2 m); box 2 lies beyond.
    World t(Boxes({Box(2, 3, 0, 4, 0, 4), Box(2, 3, 2, 6, 0, 4), Box(6, 7, 0, 4, 0, 4)}));
    RigidWorld& w = t.w;
    struct Case {
        const char* what;
        CollisionPoint (RigidWorld::*ray)(GFIXED, GFIXED, GFIXED, GFIXED, CollisionPoint);
        G3DXVECTOR3 from;
        double limit;
        int result;
        double at;     // the hit coordinate along the ray's axis
        int box;       // which box, when hit
    } cases[] = {
        {"-X hits the max X face", &RigidWorld::IntersectsRayXNeg, V(5, 1, 1), 0, 2, 3, 0},
        {"-X from beyond both", &RigidWorld::IntersectsRayXNeg, V(9, 1, 1), 0, 2, 7, 2},
        {"-X starting on the face", &RigidWorld::IntersectsRayXNeg, V(3, 1, 1), 0, 2, 3, 0},
        {"-X limit on the face misses", &RigidWorld::IntersectsRayXNeg, V(5, 1, 1), 3, 0, 0, 0},
        {"-X same face twice: first in list", &RigidWorld::IntersectsRayXNeg, V(5, 3, 1), 0, 2, 3, 0},
        {"-X outside Z", &RigidWorld::IntersectsRayXNeg, V(5, 1, 4.5), 0, 0, 0, 0},
        {"+X hits the min X face", &RigidWorld::IntersectsRayXPos, V(0, 1, 1), 10, 2, 2, 0},
        {"+X nearest of two", &RigidWorld::IntersectsRayXPos, V(4, 1, 1), 10, 2, 6, 2},
        {"+X starting on the face", &RigidWorld::IntersectsRayXPos, V(2, 1, 1), 10, 2, 2, 0},
        {"+X limit on the face misses", &RigidWorld::IntersectsRayXPos, V(0, 1, 1), 2, 0, 0, 0},
        {"+X same face twice: first in list", &RigidWorld::IntersectsRayXPos, V(0, 3, 1), 10, 2, 2, 0},
        {"-Y hits the max Y face", &RigidWorld::IntersectsRayYNeg, V(2.5, 9, 1), -10, 2, 6, 1},
        {"-Y limit on the face misses", &RigidWorld::IntersectsRayYNeg, V(2.5, 9, 1), 6, 0, 0, 0},
        {"-Y inside X bounds only", &RigidWorld::IntersectsRayYNeg, V(4, 9, 1), -10, 0, 0, 0},
        {"+Y hits the min Y face", &RigidWorld::IntersectsRayYPos, V(6.5, -3, 1), 10, 2, 0, 2},
        {"+Y nearest of two", &RigidWorld::IntersectsRayYPos, V(2.5, -3, 1), 10, 2, 0, 0},
        {"+Y limit on the face misses", &RigidWorld::IntersectsRayYPos, V(6.5, -3, 1), 0, 0, 0, 0},
        {"+Y starting on the face", &RigidWorld::IntersectsRayYPos, V(2.5, 2, 1), 10, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionPoint p = (w.*c.ray)(c.from.x, c.from.y, c.from.z, Metres(c.limit), kNoHint);
        EXPECT_EQ(p.result, c.result);
        if (c.result == 0)
            continue;
        bool alongX = c.ray == &RigidWorld::IntersectsRayXNeg || c.ray == &RigidWorld::IntersectsRayXPos;
        EXPECT_EQ(alongX ? p.x : p.y, Metres(c.at));
        EXPECT_EQ(p.pRigidAABOX, t.box(c.box));
    }
}

TEST(RigidWorldDownRay, BoxTopsThenTheFirstTriangleInArrayOrder)
{
    CollisionWorldData data;
    AddGround(data, 0, 0, 10, 10, 1); // triangles 0 and 1
    // A roof over part of the ground, added after it but starting further left, so it
    // comes first in the array: the first hit in array order wins, not the highest.
    int16_t a = data.AddVertex(Metres(-1), Metres(0), Metres(0.5));
    int16_t b = data.AddVertex(Metres(6), Metres(0), Metres(0.5));
    int16_t c = data.AddVertex(Metres(6), Metres(6), Metres(0.5));
    data.AddTriangle(a, b, c);
    data.boxes.push_back(FileBox(Box(20, 22, 0, 2, 0, 3)));
    data.boxes.push_back(FileBox(Box(20, 22, 5, 7, -1, 0.25)));
    datakit::LinkCollisionNeighbours(data);
    World t(data);
    RigidWorld& w = t.w;
    RFace* low = t.face(0); // min X -1: sorted first
    ASSERT_EQ(low->bb.minX, Metres(-1));

    struct Case {
        const char* what;
        G3DXVECTOR3 from;
        double limit;
        const CollisionPoint* hint;
        int result;
        double z;
    } cases[] = {
        {"box top from above", V(21, 1, 10), -100, &kNoHint, 2, 3},
        {"starting exactly on the top", V(21, 1, 3), -100, &kNoHint, 2, 3},
        {"limit equal to the top misses", V(21, 1, 10), 3, &kNoHint, 0, 0},
        {"below the box", V(21, 1, 2.9), -100, &kNoHint, 0, 0},
        {"ground only", V(8, 8, 5), -100, &kNoHint, 1, 1},
        {"first in array order: the lower triangle", V(5, 1, 5), -100, &kNoHint, 1, 0.5},
        {"start between the two", V(5, 1, 0.75), -100, &kNoHint, 1, 0.5},
        {"start below both", V(5, 1, 0.25), -100, &kNoHint, 0, 0},
        {"limit between the two", V(5, 1, 5), 0.5, &kNoHint, 1, 1},
        {"point on the roof's edge is inside", V(6, 3, 5), -100, &kNoHint, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionPoint p = w.IntersectsRayZNeg(c.from.x, c.from.y, c.from.z, Metres(c.limit), *c.hint);
        EXPECT_EQ(p.result, c.result);
        if (c.result) {
            EXPECT_EQ(p.z, Metres(c.z));
        }
    }

    // The hint is tried first: standing on the ground, the ground answers.
    CollisionPoint onGround = w.IntersectsRayZNeg(Metres(8), Metres(8), Metres(5), INT32_MIN, kNoHint);
    ASSERT_EQ(onGround.result, 1);
    CollisionPoint p = w.IntersectsRayZNeg(Metres(5), Metres(1), Metres(5), INT32_MIN, onGround);
    EXPECT_EQ(p.z, Metres(1));
    EXPECT_NE(p.pFace, low);
    // A hint that is not one of this world's triangles is not followed.
    RFace foreign = *onGround.pFace;
    CollisionPoint stale;
    stale.pFace = &foreign;
    EXPECT_EQ(w.IntersectsRayZNeg(Metres(5), Metres(1), Metres(5), INT32_MIN, stale).pFace, low);

    // A triangle hit keeps the box the box step found below it.
    CollisionPoint under = w.IntersectsRayZNeg(Metres(21), Metres(6), Metres(5), INT32_MIN, kNoHint);
    EXPECT_EQ(under.result, 2);
    EXPECT_EQ(under.z, Metres(0.25));
    CollisionWorldData over = data;
    AddGround(over, 19, 4, 23, 8, 2);
    World t2(over);
    CollisionPoint both = t2.w.IntersectsRayZNeg(Metres(21), Metres(6), Metres(5), INT32_MIN, kNoHint);
    EXPECT_EQ(both.result, 1);
    EXPECT_EQ(both.z, Metres(2));
    ASSERT_NE(both.pRigidAABOX, nullptr);
    EXPECT_EQ(both.pRigidAABOX->bb.maxZ, Metres(0.25));
}

TEST(RigidWorldDownRay, SlopesAndVerticalTriangles)
{
    CollisionWorldData data;
    // A slope rising 1 m per metre along Y, and a vertical wall triangle in the plane x = 5.
    int16_t a = data.AddVertex(0, 0, 0), b = data.AddVertex(Metres(4), 0, 0);
    int16_t c = data.AddVertex(Metres(4), Metres(4), Metres(4));
    data.AddTriangle(a, b, c);
    int16_t d = data.AddVertex(Metres(5), 0, Metres(7)), e = data.AddVertex(Metres(5), Metres(4), Metres(7));
    int16_t f = data.AddVertex(Metres(5), Metres(4), Metres(9));
    data.AddTriangle(d, e, f);
    World t(data);
    RigidWorld& w = t.w;
    CollisionPoint p = w.IntersectsRayZNeg(Metres(3), Metres(1), Metres(10), INT32_MIN, kNoHint);
    EXPECT_EQ(p.result, 1);
    EXPECT_NEAR(p.z, Metres(1), 2);
    EXPECT_EQ(w.GetBarycentricCoordZ(Metres(1), Metres(3), t.face(0)), INT32_MIN) << "outside seen from above";
    // Seen from above the wall is a line; a point on it is inside and gets v0's height.
    RFace* wall = t.face(1);
    ASSERT_EQ(wall->nz, 0);
    EXPECT_EQ(w.GetBarycentricCoordZ(Metres(5), Metres(2), wall), Metres(7));
    EXPECT_EQ(w.ptInFace(Metres(5), Metres(2), wall), 1);
    EXPECT_EQ(w.ptInFace(Metres(5.01), Metres(2), wall), 0);
}

TEST(RigidWorldSegment, BoxesAndFrontFacingTriangles)
{
    CollisionWorldData data = Boxes({Box(4, 5, -1, 1, -1, 1), Box(7, 8, -1, 1, -1, 1)});
    // A wall at x = 10 facing -X (toward origins left of it) and one at x = 12 facing +X.
    auto wall = [&](double x, bool facingMinusX) {
        int16_t a = data.AddVertex(Metres(x), Metres(-2), Metres(-2));
        int16_t b = data.AddVertex(Metres(x), Metres(2), Metres(-2));
        int16_t c = data.AddVertex(Metres(x), Metres(0), Metres(2));
        facingMinusX ? data.AddTriangle(a, c, b) : data.AddTriangle(a, b, c);
    };
    wall(10, true);
    wall(12, false);
    World t(data);
    RigidWorld& w = t.w;
    struct Case {
        const char* what;
        G3DXVECTOR3 from, to;
        int result;
        G3DXVECTOR3 at;
        int index; // box or triangle
    } cases[] = {
        {"nearest box contact", V(0, 0, 0), V(20, 0, 0), 2, V(4, 0, 0), 0},
        {"from the other side", V(9, 0.5, 0), V(0, 0.5, 0), 2, V(8, 0.5, 0), 1},
        {"starting inside a box: the start point", V(4.5, 0, 0), V(20, 0, 0), 2, V(4.5, 0, 0), 0},
        {"front-facing wall", V(9, 0, 0), V(20, 0, 0), 1, V(10, 0, 0), 0},
        {"back of the first wall, then the second from its back", V(11, 0, 0), V(9.5, 0, 0), 0, V(9.5, 0, 0), 0},
        {"the second wall facing +X", V(13, 0, 0), V(9.5, 0, 0), 1, V(12, 0, 0), 1},
        {"nothing in the way", V(0, 5, 0), V(20, 5, 0), 0, V(20, 5, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionPoint hit;
        EXPECT_EQ(w.IntersectsRay(c.from, c.to, hit), c.result != 0 ? 1 : 0);
        EXPECT_EQ(hit.result, c.result);
        EXPECT_NEAR(hit.x, c.at.x, 2);
        EXPECT_NEAR(hit.y, c.at.y, 2);
        EXPECT_NEAR(hit.z, c.at.z, 2);
        if (c.result == 2) {
            EXPECT_EQ(hit.pRigidAABOX, t.box(c.index));
        } else if (c.result == 1) {
            EXPECT_EQ(hit.pFace, t.face(c.index));
        }
    }
}

TEST(RigidWorldSegment, TinyTrianglesAndCrossingsBehindTheOrigin)
{
    CollisionWorldData data;
    // Legs of 256 raw units: det = 1, below EPSILON. Legs of 512: det = 4. Both at y = 5 m.
    const int32_t y0 = Metres(5);
    for (int leg : {256, 512}) {
        int32_t x0 = leg == 256 ? 0 : Metres(1);
        int16_t a = data.AddVertex(x0, y0, 0), b = data.AddVertex(x0 + leg, y0, 0), c = data.AddVertex(x0, y0 + leg, 0);
        data.AddTriangle(a, b, c);
    }
    // Kept as the game has it: a plane crossing behind the origin counts, at its |t|.
    // This wall lies in the plane x = z - 1 and faces away along -X.
    int16_t a = data.AddVertex(Metres(-3), Metres(-2), Metres(-2));
    int16_t b = data.AddVertex(Metres(-3), Metres(2), Metres(-2));
    int16_t c = data.AddVertex(Metres(1), Metres(0), Metres(2));
    data.AddTriangle(a, c, b);
    World t(data);
    RigidWorld& w = t.w;

    CollisionPoint hit;
    EXPECT_EQ(w.IntersectsRay(G3DXVECTOR3(64, y0 + 64, Metres(1)), G3DXVECTOR3(64, y0 + 64, Metres(-1)), hit), 0);
    EXPECT_EQ(w.IntersectsRay(G3DXVECTOR3(Metres(1) + 128, y0 + 128, Metres(1)),
                              G3DXVECTOR3(Metres(1) + 128, y0 + 128, Metres(-1)), hit),
              1);
    EXPECT_EQ(hit.result, 1);
    EXPECT_EQ(hit.z, 0);

    EXPECT_EQ(w.IntersectsRay(V(0, 0, 0), V(5, 0, 0), hit), 1);
    EXPECT_EQ(hit.result, 1);
    EXPECT_NEAR(hit.x, Metres(-1), 2) << "one metre behind the origin";
    EXPECT_EQ(w.IntersectsRay(V(0, 0, 0), V(0.5, 0, 0), hit), 0) << "farther behind than the segment is long";
}

TEST(RigidWorldSegment, SingleBoxClipAndBisection)
{
    RigidWorld w;
    const AABOX box = Box(1, 3, 1, 3, 0, 1);
    struct Case {
        const char* what;
        G3DXVECTOR3 from, to;
        int seg;          // IntersectsSegAABox
        int touches;      // IntersectsRayAABox
        G3DXVECTOR3 at;   // its contact
    } cases[] = {
        {"through the min X face", V(0, 2, 0.5), V(5, 2, 0.5), 1, 1, V(1, 2, 0.5)},
        {"through the max Y face", V(2, 5, 0.5), V(2, 0, 0.5), 1, 1, V(2, 3, 0.5)},
        {"down through the top", V(2, 2, 4), V(2, 2, -4), 1, 1, V(2, 2, 1)},
        {"one end inside", V(2, 2, 0.5), V(9, 9, 9), 1, 1, V(2, 2, 0.5)},
        {"both beyond the same face", V(0, 0, 0.5), V(0.5, 9, 0.5), 0, 0, V(0, 0, 0)},
        {"past the corner", V(0, 1.5, 0.5), V(1.5, 0, 0.5), 0, 0, V(0, 0, 0)},
        {"across a corner", V(0, 2.5, 0.5), V(2.5, 0, 0.5), 1, 1, V(1, 1.5, 0.5)},
        // Kept as the game has it: touching counts even when no face crossing moved the
        // contact, which then stays at the end point.
        {"ending on a face", V(0, 2, 0.5), V(1, 2, 0.5), 1, 1, V(1, 2, 0.5)},
        {"entering through an edge", V(0, 0, 0.5), V(2, 2, 0.5), 1, 1, V(2, 2, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w.IntersectsSegAABox(c.from, c.to, box), c.seg);
        G3DXVECTOR3 at(-7, -7, -7);
        EXPECT_EQ(w.IntersectsRayAABox(c.from, c.to, box, at), c.touches);
        if (c.touches) {
            EXPECT_NEAR(at.x, c.at.x, 2);
            EXPECT_NEAR(at.y, c.at.y, 2);
            EXPECT_NEAR(at.z, c.at.z, 2);
        } else {
            EXPECT_EQ(at, G3DXVECTOR3(-7, -7, -7));
        }
    }
}

TEST(RigidWorldOverlap, BoxesThenTrianglesInclusive)
{
    CollisionWorldData data = Boxes({Box(0, 1, 0, 1, 0, 1)});
    AddGround(data, 5, 0, 10, 5, 0);
    World t(data);
    RigidWorld& w = t.w;
    EXPECT_EQ(w.IntersectsAABox(Box(1, 2, 1, 2, 1, 2)), 1) << "touching a corner";
    EXPECT_EQ(w.m_last_intersection.result, 2);
    EXPECT_EQ(w.m_last_intersection.pRigidAABOX, t.box(0));
    EXPECT_EQ(w.IntersectsAABox(Box(6, 7, 1, 2, -0.5, 0.5)), 1);
    EXPECT_EQ(w.m_last_intersection.result, 1);
    EXPECT_TRUE(w.m_last_intersection.pFace == t.face(0) || w.m_last_intersection.pFace == t.face(1));
    EXPECT_EQ(w.IntersectsAABox(Box(6, 7, 1, 2, 0, 1)), 1) << "resting on the ground touches it";
    EXPECT_EQ(w.IntersectsAABox(Box(6, 7, 1, 2, 0.001, 1)), 0);
    EXPECT_EQ(w.m_last_intersection.result, 0);
    EXPECT_EQ(w.IntersectsAABox(Box(1.001, 4.9, 0, 1, 0, 1)), 0);
}

TEST(RigidWorldOverlap, PushOutPerAxis)
{
    // Two boxes pressing a body from both sides along X: the pushes partly cancel.
    World t(Boxes({Box(0, 2, 0, 10, 0, 10), Box(2.5, 5, 0, 10, 0, 10)}));
    RigidWorld& w = t.w;
    G3DXVECTOR3 out(1, 2, 3);
    AABOX body = Box(1.75, 2.75, 4, 5, 4, 5);
    EXPECT_EQ(w.PenetrateAABox(body, &out), 1);
    // Left box: a = 2 - 1.75 + raw 1 < b = 2.75 - 0 + raw 1: pushes +X by 0.25 m.
    // Right box: a = 5 - 1.75 + 1 > b = 2.75 - 2.5 + 1: pushes -X by 0.25 m.
    GFIXED px = Metres(2) - Metres(1.75) + 1, nx = Metres(2.75) - Metres(2.5) + 1;
    EXPECT_EQ(out.x, px - nx);
    // Y and Z: deep inside both boxes; a = 10 - 4 + 1 is not below b = 5 - 0 + 1: toward -.
    EXPECT_EQ(out.y, -(Metres(5) + 1));
    EXPECT_EQ(out.z, -(Metres(5) + 1));
    EXPECT_EQ(w.PenetrateAABox(Box(6, 7, 0, 1, 0, 1), &out), 0);
    EXPECT_EQ(out, G3DXVECTOR3(0, 0, 0));
}

TEST(RigidWorldOverlap, BeamsAndLedges)
{
    CollisionWorldData data;
    data.boxes.push_back(FileBox(Box(0, 4, 0, 0.2, 2, 2.2), {RIGID_KIND_BEAM, 0, 0, 0, 0, 0}));
    data.boxes.push_back(FileBox(Box(0, 1, 1, 2, 0, 2), {0, 0, 0, 0, 0, 0}));          // plain
    // A ledge whose min Y side cannot be grabbed.
    data.boxes.push_back(FileBox(Box(6, 6.5, 0, 4, 0, 2), {RIGID_KIND_LEDGE, 0, 0, 0, 7, 0}));
    World t(data);
    RigidWorld& w = t.w;
    EXPECT_EQ(w.IntersectsAABoxForBeam(Box(0.5, 0.6, 1.5, 1.6, 0, 3)), nullptr) << "a plain box is no beam";
    EXPECT_EQ(w.IntersectsAABoxForBeam(Box(2, 2.5, 0, 0.1, 1.5, 2.5)), t.box(0));

    // A body reaching up at the ledge top, wider in X than the ledge: both X sides pass
    // (dir.x = 0), their normals cancel, and the grab point takes the max X (applied last).
    GrabResult g;
    AABOX body = Box(5.75, 6.75, 1, 2, 1.5, 2.5);
    EXPECT_EQ(w.CheckForEdge(V(0, 0, -1), body, g), 1);
    EXPECT_EQ(g.result, 1);
    EXPECT_EQ(g.pRigidAABOX, t.box(2));
    EXPECT_EQ(g.position.x, Metres(6.5));
    EXPECT_EQ(g.normal.x, 0);
    EXPECT_EQ(g.position.z, Metres(2)) << "the top";
    EXPECT_EQ(g.normal.z, 0x10000);
    EXPECT_EQ(g.position.y, (Metres(1) + Metres(2)) / 2) << "no Y side: the middle";
    EXPECT_EQ(g.normal.y, 0);

    // Moving +Y into the ledge from below its min Y side, which is marked not grabbable.
    AABOX below = Box(6.1, 6.4, -0.5, 0.5, 0.5, 1.5);
    EXPECT_EQ(w.CheckForEdge(V(0, 1, 0), below, g), 0);
    EXPECT_EQ(g.pRigidAABOX, nullptr);
    EXPECT_EQ(g.normal, G3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(g.position, G3DXVECTOR3(Metres(6.1) + (Metres(6.4) - Metres(6.1)) / 2, Metres(0.5), Metres(1)));

    // Reaching up at the ledge from under its bottom: only the bottom side passes.
    AABOX under = Box(6.1, 6.4, 1, 2, -0.5, 0.5);
    EXPECT_EQ(w.CheckForEdge(V(0, 0, 1), under, g), 1);
    EXPECT_EQ(g.pRigidAABOX, t.box(2));
    EXPECT_EQ(g.position.z, Metres(0)) << "the bottom, below the body's top";
    EXPECT_EQ(g.normal, G3DXVECTOR3(0, 0, -0x10000));
    EXPECT_EQ(g.position.x, Metres(6.1) + (Metres(6.4) - Metres(6.1)) / 2);
    // The same body moving down: no side of its own box range passes.
    EXPECT_EQ(w.CheckForEdge(V(0, 0, -1), under, g), 0);

    // Over the beam, moving down: its top.
    EXPECT_EQ(w.CheckForEdge(V(1, 0, -1), Box(1, 1.5, -0.2, 0.4, 1.9, 3), g), 1);
    EXPECT_EQ(g.pRigidAABOX, t.box(0));
    EXPECT_EQ(g.position.z, Metres(2.2));
    EXPECT_EQ(g.position.x, Metres(1.5)) << "dir.x > 0: the body's max X";
}

// A ground triangle 600 m across: its products pass 32 bits in every query family.
TEST(RigidWorldSegment, LargeTrianglesAnswerEveryQueryWithoutWrapping)
{
    CollisionWorldData data;
    int16_t a = data.AddVertex(Metres(-300), Metres(-300), Metres(2));
    int16_t b = data.AddVertex(Metres(300), Metres(-300), Metres(2));
    int16_t c = data.AddVertex(Metres(0), Metres(300), Metres(2));
    data.AddTriangle(a, b, c);
    World t(data);
    RigidWorld& w = t.w;
    CollisionPoint hit;
    EXPECT_EQ(w.IntersectsRay(V(100, -200, 50), V(100, -200, -50), hit), 1);
    EXPECT_EQ(hit.result, 1);
    EXPECT_NEAR(hit.z, Metres(2), 2);
    EXPECT_NEAR(hit.x, Metres(100), 2);
    EXPECT_EQ(w.IntersectsRay(V(100, -200, -50), V(100, -200, 50), hit), 0) << "from below: its back";
    EXPECT_EQ(w.IntersectsRayZNeg(Metres(-120), Metres(0), Metres(10), INT32_MIN, kNoHint).z, Metres(2));
    EXPECT_EQ(w.IntersectsAABox(Box(-120, -119, 0, 1, 1.5, 2.5)), 1);
    EXPECT_EQ(w.IntersectsAABox(Box(-120, -119, 0, 1, 2.01, 2.5)), 0);
    EXPECT_EQ(w.IntersectsAABox(Box(-200, -199, 200, 201, 1, 3)), 0) << "beside the triangle, inside its bounds";
}
