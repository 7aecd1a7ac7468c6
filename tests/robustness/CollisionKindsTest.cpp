// The collision section of a mission block, raw and LZMA-compressed, against cut and
// damaged copies and random bytes: refused with an error code, or loaded into a world
// whose every query stays within its own triangles and boxes.
#include <random>

#include "../common/GameDirs.h"
#include "CollisionWriter.h"
#include "LzmaWriter.h"
#include "RigidWorld/RigidWorld.h"
#include "FuzzTargets.h"
#include "RobustKind.h"
#include "common/LZMAFile.h"

using namespace robust;

namespace {

// Gives the compressed streams a scratch zone of TEMP_ZONE_SIZE bytes for the test's lifetime and
// detaches it in the destructor, before the vector is freed.
struct Env {
    GameDirs dirs;
    std::vector<u8> zone = std::vector<u8>(LZMAFile::TEMP_ZONE_SIZE);

    Env() { LZMAFile::SetTempZone(zone.data()); }
    ~Env() { LZMAFile::SetTempZone(nullptr); }
};

// A 3 by 3 grid of vertices 4 metres apart (x from i % 3, y from i / 3) with heights from (i * 7)
// % 5 * 0.5, covered by four quads, plus two boxes; neighbours are linked and the world sorted
// before writing, which CheckWorld's order checks rely on.
datakit::CollisionWorldData World()
{
    using datakit::Metres;
    datakit::CollisionWorldData data;
    int16_t v[9];
    for (int i = 0; i < 9; i++)
        v[i] = data.AddVertex(Metres(i % 3 * 4), Metres(i / 3 * 4), Metres((i * 7) % 5 * 0.5));
    for (int row = 0; row < 2; row++)
        for (int col = 0; col < 2; col++)
            data.AddQuad(v[row * 3 + col], v[row * 3 + col + 1], v[row * 3 + col + 4], v[row * 3 + col + 3]);
    datakit::CollisionBox box;
    box.minX = Metres(1), box.maxX = Metres(2), box.minY = Metres(1), box.maxY = Metres(6);
    box.minZ = 0, box.maxZ = Metres(3), box.codes = {6, 0, 7, 5, 0, 8};
    data.boxes.push_back(box);
    // The second box keeps the first's Y range and minimum Z; only X, top and codes change.
    box.minX = Metres(3), box.maxX = Metres(7), box.maxZ = Metres(1), box.codes = {4, 0, 0, 0, 0, 0};
    data.boxes.push_back(box);
    datakit::LinkCollisionNeighbours(data);
    datakit::SortCollisionWorld(data);
    return data;
}

Fixture Section()
{
    datakit::CollisionWorldData data = World();
    Fixture f{datakit::BuildCollisionSection(data), {}};
    // Offsets of the vertex, triangle and box counts for a section of these sizes.
    datakit::CollisionCountOffsets at = datakit::CollisionCounts(data.vertices.size(), data.triangles.size());
    f.fields = {{at.verts, 2}, {at.triangles, 2}, {at.boxes, 2}};
    // Triangle records are 13 bytes after a 2-byte count; every third triangle gets a field for
    // each of its six 2-byte indices, so t = 3 starts at at.triangles + 41.
    for (size_t t = 0; t < data.triangles.size(); t += 3)
        for (size_t k = 0; k < 6; k++) // three vertex and three neighbour indices
            f.fields.push_back({at.triangles + 2 + 13 * t + 2 * k, 2});
    return f;
}

// The same section wrapped as an LZMA-alone stream; no fields are listed for it.
Fixture CompressedSection() { return {datakit::BuildLzmaAlone(Section().bytes), {}}; }

// True only for a pointer inside the loaded face array.
bool InFaces(RigidWorld& w, const RFace* f)
{
    const MESH& m = w.m_static_world.shape;
    return f >= m.pFace && f < m.pFace + m.nFaces;
}

bool InBoxes(RigidWorld& w, const RigidAABOX* b)
{
    return b >= w.m_pArrayAABOX && b < w.m_pArrayAABOX + w.m_nAABoxes;
}

// What the queries lean on holds, and every family of them answers within the world.
void CheckWorld(RigidWorld& w)
{
    const MESH& m = w.m_static_world.shape;
    // Each face's vertices must lie in the vertex array, each neighbour must be null or a face,
    // and faces must be ordered by bounding-box minimum X.
    for (int i = 0; i < m.nFaces; i++) {
        const RFace& f = m.pFace[i];
        for (const RVert* v : {f.v0, f.v1, f.v2})
            ASSERT_TRUE(v >= m.pVert && v < m.pVert + m.nVerts);
        for (const RFace* n : {f.f0, f.f1, f.f2})
            ASSERT_TRUE(!n || InFaces(w, n));
        if (i > 0) {
            ASSERT_LE(m.pFace[i - 1].bb.minX, f.bb.minX);
        }
    }
    // The box list must be ordered by minimum X as well; the loop stops at the last box.
    for (RigidAABOX* b = w.m_pListAABOX; b && b->Next(); b = b->Next())
        ASSERT_LE(b->bb.minX, b->Next()->bb.minX);

    // x and y run from -1.5 to 9 metres in 1.5-metre steps, eight values each, so the 64 probe
    // points reach past both sides of the 8-metre grid.
    const GFIXED step = datakit::Metres(1.5);
    CollisionPoint last;
    for (GFIXED x = -step; x <= datakit::Metres(9); x += step) {
        for (GFIXED y = -step; y <= datakit::Metres(9); y += step) {
            const GFIXED top = datakit::Metres(6), z = datakit::Metres(0.5);
            // Cast from 6 metres down to INT32_MIN; result 1 names a face, 2 a box, and each
            // result is passed back in as the previous hit of the next query.
            last = w.IntersectsRayZNeg(x, y, top, INT32_MIN, last);
            EXPECT_TRUE(last.result != 1 || InFaces(w, last.pFace));
            EXPECT_TRUE(last.result != 2 || InBoxes(w, last.pRigidAABOX));
            // The horizontal rays may report only boxes.
            for (CollisionPoint p :
                 {w.IntersectsRayXNeg(x, y, z, -step, last), w.IntersectsRayXPos(x, y, z, top, last),
                  w.IntersectsRayYNeg(x, y, z, -step, last), w.IntersectsRayYPos(x, y, z, top, last)})
                EXPECT_TRUE(p.result == 0 || InBoxes(w, p.pRigidAABOX));
            CollisionPoint hit;
            if (w.IntersectsRay(G3DXVECTOR3(x, y, top), G3DXVECTOR3(top - x, top - y, -step), hit)) {
                EXPECT_TRUE(hit.result == 2 ? InBoxes(w, hit.pRigidAABOX) : InFaces(w, hit.pFace));
            }
            AABOX q = {x, x + step, y, y + step, z, z + step};
            if (w.IntersectsAABox(q)) {
                EXPECT_TRUE(w.m_last_intersection.result == 2 ? InBoxes(w, w.m_last_intersection.pRigidAABOX)
                                                              : InFaces(w, w.m_last_intersection.pFace));
            }
            G3DXVECTOR3 push;
            // The push vector is not checked; the call only has to stay within the world.
            w.PenetrateAABox(q, &push);
            RigidAABOX* beam = w.IntersectsAABoxForBeam(q);
            EXPECT_TRUE(!beam || InBoxes(w, beam));
            GrabResult grab;
            if (w.CheckForEdge(G3DXVECTOR3(0, 0, -1), q, grab)) {
                EXPECT_TRUE(InBoxes(w, grab.pRigidAABOX));
            }
            // Off and on again at a point (a damaged box may not be found again by its
            // old Z range: then it is switched on directly).
            G3DXVECTOR3 point(x, y, z);
            if (RigidAABOX* box = w.EnableAABox(point, 0)) {
                EXPECT_TRUE(InBoxes(w, box));
                RigidAABOX* again = w.EnableAABox(point, 1);
                EXPECT_TRUE(!again || InBoxes(w, again));
                if (!again)
                    w.EnableAABox(box, 1);
            }
        }
    }
}

// Returns -1000 when the stream will not open, a code apart from the loader's own; a refused
// section must leave no faces, no boxes and no box list.
int LoadInto(Env& env, const Bytes& bytes, bool compressed)
{
    env.dirs.Put("/Res/mission.bin", bytes);
    LZMAFile* f = LZMAFile::Open("/Res/mission.bin", 0, 0, compressed);
    if (!f)
        return -1000;
    RigidWorld w;
    int rc = w.Load(f);
    LZMAFile::Close(f);
    if (rc == 0)
        CheckWorld(w);
    else
        EXPECT_TRUE(w.m_static_world.shape.nFaces == 0 && w.m_nAABoxes == 0 && !w.m_pListAABOX);
    return rc;
}

int LoadRaw(Env& env, const Bytes& bytes) { return LoadInto(env, bytes, false); }
int LoadCompressed(Env& env, const Bytes& bytes) { return LoadInto(env, bytes, true); }

const Kind<Env> kKinds[] = {
    {"CollisionSection", Section, LoadRaw, {4096, 4096, 200}},
    {"CompressedCollisionSection", CompressedSection, LoadCompressed},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct CollisionKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(CollisionKinds, DamagedSectionsAreRefusedOrReadSafely)
{
    Env env;
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Loaders, CollisionKinds, ::testing::ValuesIn(kKinds), KindName<Env>);

// Random bytes of every small length, and longer ones that start with small counts so
// that the loader reads far into them.
TEST(CollisionKindsRandom, RandomBytesAreRefusedOrReadSafely)
{
    Env env;
    // A fixed seed, so every run feeds the same 400 inputs.
    std::mt19937 rng(0xC011);
    for (int i = 0; i < 400; i++) {
        Bytes b(1 + rng() % (i < 200 ? 64 : 2048));
        for (uint8_t& c : b)
            c = uint8_t(rng());
        // In the second half the first two bytes form a little-endian count below 40, so the
        // loader accepts a small count and reads on into the random bytes.
        if (i >= 200 && b.size() > 2) {
            b[0] = uint8_t(rng() % 40);
            b[1] = 0;
        }
        SCOPED_TRACE(i);
        LoadRaw(env, b);
        // Stops at the first failing input so one bad case does not flood the log; SCOPED_TRACE
        // names it.
        if (::testing::Test::HasFailure())
            return;
    }
}
