// Loading the collision section: what the world holds afterwards, the sections it
// refuses, switching boxes off and on, and the ordered list of dynamic boxes.
#include <algorithm>
#include <array>
#include <random>
#include <set>

#include "CollisionFixture.h"

using namespace coltest;
using datakit::CollisionWorldData;

namespace {

// Ground from (0, 0) to (10, 10) m at 1 m, a wall box and a ledge box.
CollisionWorldData SmallWorld()
{
    // Ground, wall and ledge give four vertices, two triangles and two boxes, the counts
    // SectionReadsIntoMeshAndBoxList checks.
    CollisionWorldData data;
    AddGround(data, 0, 0, 10, 10, 1);
    // The six codes go to mat_id_face in file order, and the loader takes the first code as
    // mat_id: 0 here and 6 for the ledge.
    data.boxes.push_back(FileBox(Box(2, 3, 0, 10, 0, 4), {0, 1, 2, 3, 4, 5}));
    data.boxes.push_back(FileBox(Box(5, 6, 1, 2, 0, 2), {6, 0, 7, 0, 5, 8}));
    datakit::LinkCollisionNeighbours(data);
    // Sorting is required, not cosmetic: the loader refuses triangles or boxes out of min-X order
    // (see DamagedSectionsAreRefused).
    datakit::SortCollisionWorld(data);
    return data;
}

// The world holds nothing: every query misses.
void ExpectEmpty(RigidWorld& w)
{
    // An empty world has no mesh, no boxes and a null list head, so each query below must find
    // nothing rather than read stale data.
    EXPECT_EQ(w.m_static_world.shape.nFaces, 0);
    EXPECT_EQ(w.m_static_world.shape.nVerts, 0);
    EXPECT_EQ(w.m_nAABoxes, 0);
    EXPECT_EQ(w.m_pListAABOX, nullptr);
    CollisionPoint none;
    EXPECT_EQ(w.IntersectsRayZNeg(Metres(1), Metres(1), Metres(50), INT32_MIN, none).result, 0);
    // A box 200 m wide round the origin would touch anything loaded, so a 0 here means no box and
    // no face is held.
    EXPECT_EQ(w.IntersectsAABox(Box(-100, 100, -100, 100, -100, 100)), 0);
    CollisionPoint hit;
    EXPECT_EQ(w.IntersectsRay(V(-50, 1, 1), V(50, 1, 1), hit), 0);
}

// Walks the list from its head and returns it in order, checking on the way that each Prev points
// back to the one before and that the tail is the last box reached. An empty list gives an empty
// vector and requires a null tail.
std::vector<RigidAABOX*> ListOf(RigidWorld& w)
{
    std::vector<RigidAABOX*> out;
    RigidAABOX* prev = nullptr;
    for (RigidAABOX* b = w.m_pListAABOX; b; b = b->Next()) {
        EXPECT_EQ(b->Prev(), prev);
        out.push_back(b);
        prev = b;
    }
    EXPECT_EQ(w.m_pListLastAABOX, prev);
    return out;
}

} // namespace

TEST(RigidWorldLoad, SectionReadsIntoMeshAndBoxList)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        CollisionWorldData data = SmallWorld();
        Bytes section = datakit::BuildCollisionSection(data);
        // Inside a mission block: something before it and the next record after it.
        datakit::ByteWriter block;
        // Seven filler bytes before the section and a u32 after it make the loader start at an
        // offset and stop before a record it does not own.
        for (int i = 0; i < 7; i++)
            block.u8(0xAB);
        block.bytes(section);
        block.u32(0x04030201);
        const Bytes& file = block.data();
        RigidWorld w;
        int after = -1;
        // For the compressed pass, LoadBytes compresses the whole block, opens at 0 and skips the
        // 7 bytes in the decoded stream.
        ASSERT_EQ(LoadBytes(w, file, compressed, 7, &after), RigidWorld::LOAD_OK);
        // With 7 bytes before it, the stream must end at 7 + section size, so the trailing u32
        // stays unread.
        EXPECT_EQ(after, int(7 + section.size())) << "the stream stops where the section ends";

        const MESH& mesh = w.m_static_world.shape;
        ASSERT_EQ(mesh.nVerts, 4);
        ASSERT_EQ(mesh.nFaces, 2);
        EXPECT_EQ(w.m_nCrtFaces, 2);
        // The first and last face pointers cover the whole face array of the loaded mesh.
        EXPECT_EQ(w.m_pFirstFace, &mesh.pFace[0]);
        EXPECT_EQ(w.m_pLastFace, &mesh.pFace[1]);
        for (int i = 0; i < 2; i++) {
            const RFace& f = mesh.pFace[i];
            EXPECT_EQ(f.sign, 1); // AddQuad runs counter-clockwise seen from above
            EXPECT_EQ(f.nx, 0);
            EXPECT_EQ(f.ny, 0);
            // 1/100 m^2 in 16.16 is 655 raw: a long normal comes out a little short.
            EXPECT_EQ(f.nz, 65500);
            EXPECT_TRUE(SameBox(f.bb, Box(0, 10, 0, 10, 1, 1)));
            // LinkCollisionNeighbours joined the two triangles of the square, so each must list
            // the other among f0, f1 and f2.
            EXPECT_EQ(f.f0 == &mesh.pFace[1 - i] || f.f1 == &mesh.pFace[1 - i] || f.f2 == &mesh.pFace[1 - i], true);
        }
        EXPECT_EQ(mesh.pFace[0].v0, &mesh.pVert[0]);
        // Vertex 2 is the (x1, y1) corner AddGround adds third, so its x is 10 m in raw units.
        EXPECT_EQ(mesh.pVert[2].x, Metres(10));

        // The file's min, min, min, max, max, max order lands in the interleaved members.
        ASSERT_EQ(w.m_nAABoxes, 2);
        const RigidAABOX& wall = w.m_pArrayAABOX[0];
        // Box takes min and max per axis, while the file writes all three minimums and then all
        // three maximums; SameBox compares member by member.
        EXPECT_TRUE(SameBox(wall.bb, Box(2, 3, 0, 10, 0, 4)));
        EXPECT_EQ(wall.mat_id, 0);
        const RigidAABOX& ledge = w.m_pArrayAABOX[1];
        EXPECT_EQ(ledge.mat_id, 6);
        EXPECT_EQ(std::vector<int>(ledge.mat_id_face, ledge.mat_id_face + 6), (std::vector<int>{6, 0, 7, 0, 5, 8}));
        // Both boxes are static and already in min-X order (2 m, then 5 m), so the list runs in
        // array order.
        EXPECT_EQ(ListOf(w), (std::vector<RigidAABOX*>{&w.m_pArrayAABOX[0], &w.m_pArrayAABOX[1]}));

        // The per-axis maximum over all vertices and boxes: x and y reach 10 m on the ground and
        // the wall, and z reaches 4 m on the wall's top, above the ground's 1 m.
        EXPECT_EQ(w.m_vWorldMax, V(10, 10, 4));
    }
}

TEST(RigidWorldLoad, CodesAreSignExtendedAndDegenerateTrianglesKeepAZeroNormal)
{
    CollisionWorldData data;
    // a, b and c lie on the x axis, so their cross product is zero.
    int16_t a = data.AddVertex(0, 0, 0), b = data.AddVertex(Metres(1), 0, 0), c = data.AddVertex(Metres(2), 0, 0);
    int16_t d = data.AddVertex(0, Metres(1), 0);
    data.AddTriangle(a, b, c, -5); // on one line
    data.AddTriangle(a, d, b);     // clockwise seen from above
    data.boxes.push_back(FileBox(Box(0, 1, 0, 1, 0, 1), {-1, -2, -3, -4, -5, -6}));
    RigidWorld w;
    ASSERT_EQ(Load(w, data), 0);
    const RFace& line = w.m_static_world.shape.pFace[0];
    EXPECT_EQ(line.id, -5);
    // A zero normal is not counted as counter-clockwise, so the degenerate face gets sign -1 like
    // a clockwise one.
    EXPECT_EQ(line.sign, -1);
    EXPECT_EQ(G3DXVECTOR3(line.nx, line.ny, line.nz), G3DXVECTOR3(0, 0, 0));
    const RFace& cw = w.m_static_world.shape.pFace[1];
    EXPECT_EQ(cw.sign, -1);
    // -0x10000 is -1.0 in 16.16: a unit normal pointing straight down.
    EXPECT_EQ(cw.nz, -0x10000);
    EXPECT_EQ(w.m_pArrayAABOX[0].mat_id_face[5], -6);
    // Codes are read as signed bytes: -1 stays -1 instead of becoming 255.
    EXPECT_EQ(w.m_pArrayAABOX[0].mat_id, -1);
}

TEST(RigidWorldLoad, LargeTrianglesGetTheirNormalWithoutWrapping)
{
    // 400 m on a side: the cross product is far beyond 32 bits.
    CollisionWorldData data;
    // Edges b - a = (400, 0, 0) m and c - a = (0, 400, 400) m give a cross product (0, -160000,
    // 160000) m², which in 16.16 units squared is far past 32 bits.
    int16_t a = data.AddVertex(Metres(-200), Metres(-200), 0), b = data.AddVertex(Metres(200), Metres(-200), 0);
    int16_t c = data.AddVertex(Metres(-200), Metres(200), Metres(400));
    data.AddTriangle(a, b, c);
    RigidWorld w;
    ASSERT_EQ(Load(w, data), 0);
    const RFace& f = w.m_static_world.shape.pFace[0];
    EXPECT_EQ(f.nx, 0);
    // 65536 / sqrt 2 is about 46341, so each component may be off by a couple of raw units.
    EXPECT_NEAR(f.ny, -46341, 2); // (0, -1, 1) / sqrt 2
    EXPECT_NEAR(f.nz, 46341, 2);
    CollisionPoint none;
    // The plane through a with normal (0, -1, 1) is z = y + 200 m, so a ray dropped from 500 m at
    // y = 100 m must hit at 300 m. INT32_MIN puts no floor under the ray.
    CollisionPoint g = w.IntersectsRayZNeg(Metres(-100), Metres(100), Metres(500), INT32_MIN, none);
    EXPECT_EQ(g.result, 1);
    EXPECT_NEAR(g.z, Metres(300), Metres(0.01)); // the normal's precision, over 300 m
}

TEST(RigidWorldLoad, EmptyOrNegativeCountsLoadAnEmptyWorld)
{
    // The three s16 counts of vertices, triangles and boxes are the whole section when none has
    // records; zero and negative counts both mean nothing to load.
    for (int16_t count : {0, -1, -32768}) {
        SCOPED_TRACE(count);
        datakit::ByteWriter b;
        b.s16(count);
        b.s16(count);
        b.s16(count);
        RigidWorld w;
        ASSERT_EQ(LoadBytes(w, b.data()), 0);
        ExpectEmpty(w);
        // With nothing loaded, the world maximum keeps its starting value of INT32_MIN on every
        // axis.
        EXPECT_EQ(w.m_vWorldMax, G3DXVECTOR3(INT32_MIN, INT32_MIN, INT32_MIN));
    }
}

// A section that breaks the rules the queries rest on is refused and leaves the world
// empty, never sorted or repaired.
TEST(RigidWorldLoad, DamagedSectionsAreRefused)
{
    // Each case damages one field of a section that has just loaded, so the refusal comes from
    // that field alone.
    struct Case {
        const char* what;
        void (*damage)(CollisionWorldData&);
    } cases[] = {
        {"vertex index 0", [](CollisionWorldData& d) { d.triangles[1].verts[2] = 0; }},
        {"vertex index past the count", [](CollisionWorldData& d) { d.triangles[0].verts[0] = 5; }},
        {"negative vertex index", [](CollisionWorldData& d) { d.triangles[0].verts[1] = -1; }},
        {"neighbour past the count", [](CollisionWorldData& d) { d.triangles[0].neighbours[2] = 3; }},
        {"negative neighbour", [](CollisionWorldData& d) { d.triangles[1].neighbours[0] = -2; }},
        {"triangles out of min-X order", [](CollisionWorldData& d) { std::swap(d.triangles[0], d.triangles[1]); }},
        {"boxes out of min-X order", [](CollisionWorldData& d) { std::swap(d.boxes[0], d.boxes[1]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionWorldData data;
        // Four vertices: file indices are 1-based, so 0 and 5 are both out of range, and so is a
        // neighbour 3 with two triangles.
        int16_t a = data.AddVertex(0, 0, 0), b = data.AddVertex(Metres(4), 0, 0);
        int16_t p = data.AddVertex(Metres(2), Metres(3), 0), q = data.AddVertex(Metres(6), Metres(3), 0);
        data.AddTriangle(a, b, p);
        // The second triangle starts at x = 4 m and the first at 0, so swapping them breaks min-X
        // order; the boxes start at 0 and 3 m for the same reason.
        data.AddTriangle(b, q, p);
        datakit::LinkCollisionNeighbours(data);
        data.boxes.push_back(FileBox(Box(0, 1, 0, 1, 0, 1)));
        data.boxes.push_back(FileBox(Box(3, 4, 0, 1, 0, 1)));
        RigidWorld good;
        // Without this check, a case could pass because the undamaged section was already refused.
        ASSERT_EQ(Load(good, data), 0) << "the undamaged section loads";
        c.damage(data);
        RigidWorld w;
        EXPECT_EQ(Load(w, data), RigidWorld::LOAD_DAMAGED);
        ExpectEmpty(w);
    }
}

TEST(RigidWorldLoad, CountsBeyondTheBytesLeftAreRefusedBeforeAllocating)
{
    CollisionWorldData data = SmallWorld();
    Bytes good = datakit::BuildCollisionSection(data);
    // Byte offsets of the three s16 counts, worked out from how many vertices and triangles come
    // before them.
    datakit::CollisionCountOffsets at = datakit::CollisionCounts(data.vertices.size(), data.triangles.size());
    for (size_t where : {at.verts, at.triangles, at.boxes}) {
        for (int16_t count : {int16_t(32767), int16_t(2000)}) {
            Bytes bytes = good;
            // Counts are little-endian: low byte first. 2000 vertices would need 24000 bytes at 12
            // per record, far more than the section holds.
            bytes[where] = uint8_t(count);
            bytes[where + 1] = uint8_t(count >> 8);
            RigidWorld w;
            int rc = LoadBytes(w, bytes);
            EXPECT_EQ(rc, RigidWorld::LOAD_DAMAGED) << "count at " << where << " set to " << count;
            ExpectEmpty(w);
        }
    }
    // Every truncation, from one byte to all but the last, must be refused, including cuts inside
    // the count fields.
    for (size_t cut = 1; cut < good.size(); cut++) {
        RigidWorld w;
        EXPECT_EQ(LoadBytes(w, Bytes(good.begin(), good.begin() + cut)), RigidWorld::LOAD_DAMAGED) << cut;
    }
}

// Records come in batches of a few KB: a 20 x 20 m patch of ground (1600 vertices, 800
// triangles) and 300 boxes span several batches of each kind, records straddling no
// batch boundary.
CollisionWorldData ManyRecordsWorld()
{
    CollisionWorldData data;
    // 400 unit squares give 1600 vertices and 800 triangles; heights step by 0.25 m between -0.5
    // and 0.5, for example x = 1, y = 0 gives 7 % 5 * 0.25 - 0.5 = 0.
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 20; y++)
            AddGround(data, x, y, x + 1, y + 1, (x * 7 + y * 3) % 5 * 0.25 - 0.5);
    // Min X rises by 0.5 m per box, so the boxes are already in order; the codes reach the
    // signed-byte limits -128 and 127 and wrap through int8(i * 3).
    for (int i = 0; i < 300; i++)
        data.boxes.push_back(FileBox(Box(i * 0.5, i * 0.5 + 1, -i, i, i % 7 - 3.5, 4),
                                     {int8_t(i), int8_t(-i), int8_t(i * 3), 1, -128, 127}));
    datakit::LinkCollisionNeighbours(data);
    datakit::SortCollisionWorld(data);
    // Ids are set after sorting so that triangle i has id int8(i * 37) in its final place, a value
    // that wraps and varies from record to record.
    for (size_t i = 0; i < data.triangles.size(); i++)
        data.triangles[i].id = int8_t(i * 37);
    return data;
}

TEST(RigidWorldLoad, EveryRecordOfALargeSectionLoadsAsWritten)
{
    CollisionWorldData data = ManyRecordsWorld();
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        RigidWorld w;
        int after = -1;
        Bytes section = datakit::BuildCollisionSection(data);
        ASSERT_EQ(LoadBytes(w, section, compressed, 0, &after), RigidWorld::LOAD_OK);
        EXPECT_EQ(after, int(section.size()));
        const MESH& mesh = w.m_static_world.shape;
        ASSERT_EQ(mesh.nVerts, int(data.vertices.size()));
        for (int i = 0; i < mesh.nVerts; i++) {
            const RVert& v = mesh.pVert[i];
            ASSERT_EQ((std::array<int32_t, 3>{v.x, v.y, v.z}), data.vertices[i]) << "vertex " << i;
        }
        // Turns a loaded pointer back into the file's 1-based index, with null as 0, so faces
        // compare directly with the records that were written.
        auto index = [](const auto* p, const auto* first) { return p ? int(p - first) + 1 : 0; };
        ASSERT_EQ(mesh.nFaces, int(data.triangles.size()));
        for (int i = 0; i < mesh.nFaces; i++) {
            const RFace& f = mesh.pFace[i];
            const datakit::CollisionTriangle& t = data.triangles[i];
            std::array<int, 7> got = {index(f.v0, mesh.pVert), index(f.v1, mesh.pVert), index(f.v2, mesh.pVert),
                                      index(f.f0, mesh.pFace), index(f.f1, mesh.pFace), index(f.f2, mesh.pFace),
                                      f.id};
            std::array<int, 7> want = {t.verts[0], t.verts[1], t.verts[2], t.neighbours[0], t.neighbours[1],
                                       t.neighbours[2], t.id};
            ASSERT_EQ(got, want) << "triangle " << i;
        }
        ASSERT_EQ(w.m_nAABoxes, int(data.boxes.size()));
        for (int i = 0; i < w.m_nAABoxes; i++) {
            const RigidAABOX& box = w.m_pArrayAABOX[i];
            const datakit::CollisionBox& b = data.boxes[i];
            ASSERT_TRUE(SameBox(box.bb, {b.minX, b.maxX, b.minY, b.maxY, b.minZ, b.maxZ})) << "box " << i;
            ASSERT_EQ(std::vector<int>(box.mat_id_face, box.mat_id_face + 6),
                      std::vector<int>(b.codes.begin(), b.codes.end()))
                << "box " << i;
        }
    }
}

// A section cut short inside its records is refused, whether the stream's length shows
// it (raw) or the data ends before the length its header declares (compressed): at and
// around the ends of batches and of each kind of record.
TEST(RigidWorldLoad, SectionsCutInsideTheRecordsAreRefused)
{
    CollisionWorldData data = ManyRecordsWorld();
    Bytes good = datakit::BuildCollisionSection(data);
    datakit::CollisionCountOffsets at = datakit::CollisionCounts(data.vertices.size(), data.triangles.size());
    // Batch sizes in bytes: 341 vertex records of 12 bytes make 4092, and 315 triangle records of
    // 13 bytes make 4095; boxes are 30 bytes, 136 to a 4080-byte batch.
    const size_t vertBatch = 4096 / 12 * 12, faceBatch = 4096 / 13 * 13;
    // The +2 skips each s16 count. For example, at.verts + 2 + 12 * 5 + 3 cuts 3 bytes into the
    // sixth vertex, and at.triangles - 12 drops the whole last vertex.
    std::vector<size_t> cuts = {at.verts + 2 + 12 * 5 + 3,
                                at.verts + 2 + vertBatch - 1,
                                at.verts + 2 + vertBatch,
                                at.verts + 2 + vertBatch + 1,
                                at.triangles - 12,
                                at.triangles + 1,
                                at.triangles + 2 + faceBatch,
                                at.triangles + 2 + 2 * faceBatch + 7,
                                at.boxes - 1,
                                at.boxes + 2 + 30 * 136,
                                good.size() - 30,
                                good.size() - 1};
    for (size_t cut : cuts) {
        ASSERT_LT(cut, good.size());
        Bytes part(good.begin(), good.begin() + cut);
        RigidWorld raw;
        EXPECT_EQ(LoadBytes(raw, part), RigidWorld::LOAD_DAMAGED) << "raw, cut at " << cut;
        ExpectEmpty(raw);

        // The header (properties, dictionary size, u64 decoded size) claims the whole section.
        Bytes file = datakit::BuildLzmaAlone(part);
        ASSERT_GT(file.size(), 13u);
        // Bytes 5 to 12 of the header, after the property byte and the 4-byte dictionary size,
        // hold the decoded size; the full section's length is written there so the data runs out
        // first.
        for (int i = 0; i < 8; i++)
            file[5 + i] = uint8_t(uint64_t(good.size()) >> (8 * i));
        GameDirs dirs;
        std::vector<u8> zone(LZMAFile::TEMP_ZONE_SIZE);
        LZMAFile::SetTempZone(zone.data());
        dirs.Put("/Res/world.bin", file);
        LZMAFile* f = LZMAFile::Open("/Res/world.bin", 0, 0, true);
        ASSERT_NE(f, nullptr);
        // The stream reports the declared length, so only running out of data can reveal the cut.
        EXPECT_EQ(int(f->GetLength()), int(good.size()));
        RigidWorld packed;
        EXPECT_EQ(packed.Load(f), RigidWorld::LOAD_DAMAGED) << "compressed, cut at " << cut;
        LZMAFile::Close(f);
        LZMAFile::SetTempZone(nullptr);
        ExpectEmpty(packed);
    }
}

TEST(RigidWorldBoxes, SwitchingOffMirrorsBelowTheWorldAndBackExactly)
{
    CollisionWorldData data;
    data.boxes.push_back(FileBox(Box(0, 2, 0, 2, -3.5, 7.25)));
    RigidWorld w;
    ASSERT_EQ(Load(w, data), 0);
    RigidAABOX* box = &w.m_pArrayAABOX[0];
    const AABOX before = box->bb;

    EXPECT_FALSE(w.IsAABoxDisabled(box));
    // Enabling a box that is already on returns it and leaves its bounds untouched.
    EXPECT_EQ(w.EnableAABox(box, 1), box); // on already: nothing
    EXPECT_TRUE(SameBox(box->bb, before));
    w.EnableAABox(box, 0);
    EXPECT_TRUE(w.IsAABoxDisabled(box));
    // Switching off maps z to -z - 40 m (0x280000 in 16.16): minZ -3.5 becomes -36.5 and maxZ 7.25
    // becomes -47.25. Applying the map twice returns the exact value.
    EXPECT_EQ(box->bb.minZ, -before.minZ - 0x280000);
    EXPECT_EQ(box->bb.maxZ, -before.maxZ - 0x280000);
    // The mirror swaps the order, so a box that is off has minZ above maxZ.
    EXPECT_GT(box->bb.minZ, box->bb.maxZ);
    w.EnableAABox(box, 0); // off twice stays off
    EXPECT_TRUE(w.IsAABoxDisabled(box));
    // After the mirror, the box's Z values lie between -47.25 and -36.5 m, below anything a query
    // above -20 m reaches.
    EXPECT_EQ(w.IntersectsAABox(Box(-1, 3, -1, 3, -19.9, 10)), 0) << "an off box is missed above -20 m";
    CollisionPoint none;
    EXPECT_EQ(w.IntersectsRayZNeg(Metres(1), Metres(1), Metres(20), Metres(-19.9), none).result, 0);
    w.EnableAABox(box, 1);
    EXPECT_TRUE(SameBox(box->bb, before));

    // Exactly -20 m counts as off for switching on and as on for switching off.
    box->bb.maxZ = RigidWorld::DISABLED_MAX_Z;
    box->bb.minZ = Metres(-21);
    EXPECT_FALSE(w.IsAABoxDisabled(box));
    // Switching on still mirrors the box: maxZ -20 maps to 20 - 40 = -20 and minZ -21 maps to 21 -
    // 40 = -19.
    w.EnableAABox(box, 1);
    EXPECT_EQ(box->bb.maxZ, RigidWorld::DISABLED_MAX_Z) << "-(-20) - 40 = -20";
    EXPECT_EQ(box->bb.minZ, Metres(-19));
    // Switching off mirrors again, since maxZ -20 is not counted as off, and minZ goes from -19 to
    // 19 - 40 = -21.
    w.EnableAABox(box, 0);
    EXPECT_EQ(box->bb.minZ, Metres(-21));
    EXPECT_EQ(w.EnableAABox(static_cast<RigidAABOX*>(nullptr), 1), nullptr);
}

TEST(RigidWorldBoxes, LookupByPointAndBounds)
{
    CollisionWorldData data;
    data.boxes.push_back(FileBox(Box(0, 2, 0, 2, 0, 2)));
    data.boxes.push_back(FileBox(Box(1, 3, 0, 2, 0, 2))); // overlaps the first
    data.boxes.push_back(FileBox(Box(5, 6, 5, 6, 3, 4)));
    RigidWorld w;
    ASSERT_EQ(Load(w, data), 0);
    RigidAABOX* b = w.m_pArrayAABOX;

    EXPECT_EQ(w.GetAABox(V(1.5, 1, 1)), &b[0]) << "the first in list order";
    // (2.5, 2, 2) lies on the second box's max Y and max Z faces, so both ends of each range
    // count.
    EXPECT_EQ(w.GetAABox(V(2.5, 2, 2)), &b[1]) << "bounds are inclusive";
    EXPECT_EQ(w.GetAABox(V(4, 1, 1)), nullptr);
    EXPECT_EQ(w.GetAABox(Box(1, 3, 0, 2, 0, 2)), &b[1]);
    // Lookup by bounds needs exact equality; 0.0001 m on a single member is enough to miss.
    EXPECT_EQ(w.GetAABox(Box(1, 3, 0, 2, 0, 2.0001)), nullptr);

    // Switched off at a point, found again by the Z range it had before.
    EXPECT_EQ(w.EnableAABox(V(5.5, 5.5, 3.5), 0), &b[2]);
    EXPECT_TRUE(w.IsAABoxDisabled(&b[2]));
    EXPECT_EQ(w.GetAABox(V(5.5, 5.5, 3.5)), nullptr);
    // The lookup un-mirrors the Z range of each box that is off, so 3.5 m falls in the original 3
    // to 4 m.
    EXPECT_EQ(w.GetDisabledAABox(V(5.5, 5.5, 3.5)), &b[2]);
    EXPECT_EQ(w.GetDisabledAABox(V(5.5, 5.5, 4.5)), nullptr);
    // The mirrored bounds run from -44 to -43 m; -43.5 lies there and still must not match.
    EXPECT_EQ(w.GetDisabledAABox(V(5.5, 5.5, -43.5)), nullptr) << "not by its mirrored bounds";
    EXPECT_EQ(w.GetDisabledAABox(V(1, 1, 1)), nullptr) << "boxes that are on are skipped";
    EXPECT_EQ(w.EnableAABox(V(5.5, 5.5, 3.5), 1), &b[2]);
    EXPECT_TRUE(SameBox(b[2].bb, Box(5, 6, 5, 6, 3, 4)));
    // No box holds (9, 9, 9), so both switching directions return null.
    EXPECT_EQ(w.EnableAABox(V(9, 9, 9), 0), nullptr);
    EXPECT_EQ(w.EnableAABox(V(9, 9, 9), 1), nullptr);
}

TEST(RigidWorldBoxes, DynamicBoxesJoinMoveAndLeaveTheList)
{
    RigidWorld w; // empty: the first dynamic box becomes head and tail
    RigidAABOX a, b, c;
    a.bb = Box(5, 6, 0, 1, 0, 1);
    b.bb = Box(5, 6, 0, 1, 0, 1);
    c.bb = Box(9, 10, 0, 1, 0, 1);
    w.AddDynamicAABOX(&a);
    EXPECT_EQ(w.m_pListAABOX, &a);
    EXPECT_EQ(w.m_pListLastAABOX, &a);
    w.AddDynamicAABOX(&c);
    // A box added with the same min X as one in the list goes in front of it rather than after.
    w.AddDynamicAABOX(&b); // same min X as a: in front of it, no pass
    EXPECT_EQ(ListOf(w), (std::vector<RigidAABOX*>{&b, &a, &c}));
    w.AddDynamicAABOX(&a); // already in: left alone
    EXPECT_EQ(ListOf(w), (std::vector<RigidAABOX*>{&b, &a, &c}));

    struct Move {
        RigidAABOX* box;
        double minX;
        int code;
        std::vector<RigidAABOX*> order;
    } moves[] = {
        {&a, 5, 0, {&b, &a, &c}},   // same min X as its neighbour: stays
        {&a, 4, -1, {&a, &b, &c}},  // passes b backward
        {&a, 9, 1, {&b, &a, &c}},   // to c's min X: does not pass it
        {&a, 12, 1, {&b, &c, &a}},  // passes c to the tail
        {&b, 20, 1, {&c, &a, &b}},  // from the head to the tail
        {&b, 0, -1, {&b, &c, &a}},  // and back to the head
    };
    for (const Move& m : moves) {
        m.box->bb.minX = Metres(m.minX);
        EXPECT_EQ(w.DynamicAABOXChangedPos(m.box), m.code) << m.minX;
        EXPECT_EQ(ListOf(w), m.order) << m.minX;
    }
    w.RemoveDynamicAABOX(&c);
    EXPECT_EQ(ListOf(w), (std::vector<RigidAABOX*>{&b, &a}));
    // Removal clears the box's own links as well as unlinking its neighbours.
    EXPECT_EQ(c.prev, nullptr);
    EXPECT_EQ(c.next, nullptr);
    // Removing a box that is not in the list changes nothing, so the list stays empty once b and a
    // leave.
    w.RemoveDynamicAABOX(&c); // not in the list: nothing
    w.RemoveDynamicAABOX(&b);
    w.RemoveDynamicAABOX(&a);
    EXPECT_EQ(w.m_pListAABOX, nullptr);
    EXPECT_EQ(w.m_pListLastAABOX, nullptr);
}

// Random additions, moves and removals among static boxes keep the list ordered by
// min X, linked both ways, and holding exactly the boxes that were added.
TEST(RigidWorldBoxes, RandomDynamicChangesKeepTheListOrdered)
{
    CollisionWorldData data;
    for (int i = 0; i < 12; i++)
        data.boxes.push_back(FileBox(Box(i * 2, i * 2 + 1, 0, 1, 0, 1)));
    RigidWorld w;
    ASSERT_EQ(Load(w, data), 0);
    // Twenty dynamic boxes join twelve static ones whose min X runs 0, 2, ..., 22 m.
    std::vector<RigidAABOX> dyn(20);
    std::set<RigidAABOX*> linked;
    for (int i = 0; i < w.m_nAABoxes; i++)
        linked.insert(&w.m_pArrayAABOX[i]);
    std::mt19937 rng(1234);
    for (int step = 0; step < 3000; step++) {
        RigidAABOX* box = &dyn[rng() % dyn.size()];
        switch (rng() % 4) {
        case 0:
            // Changing min X of a box that is in the list without DynamicAABOXChangedPos would
            // leave the list out of order; adding a listed box again does nothing.
            if (!linked.count(box)) // a box in the list moves only through DynamicAABOXChangedPos
                box->bb.minX = Metres(int(rng() % 30) - 3) + int(rng() % 3); // many equal values
            w.AddDynamicAABOX(box);
            linked.insert(box);
            break;
        case 1:
            w.RemoveDynamicAABOX(box);
            linked.erase(box);
            break;
        default: {
            // A third of the moves shift a static box, which sits in the same list; moving a box
            // that is not listed must leave it out, as the set comparison below requires.
            RigidAABOX* moved = (rng() % 3 == 0) ? &w.m_pArrayAABOX[rng() % w.m_nAABoxes] : box;
            // Shifts min X by up to 4 m either way, enough to pass several neighbours in one call.
            moved->bb.minX += int(rng() % Metres(8)) - Metres(4);
            w.DynamicAABOXChangedPos(moved);
            break;
        }
        }
        std::vector<RigidAABOX*> list = ListOf(w);
        ASSERT_EQ(std::set<RigidAABOX*>(list.begin(), list.end()), linked) << "step " << step;
        ASSERT_EQ(list.size(), linked.size());
        for (size_t i = 1; i < list.size(); i++)
            ASSERT_LE(list[i - 1]->bb.minX, list[i]->bb.minX) << "step " << step;
    }
}

TEST(RigidWorldBoxes, CountersRunOnlyWhileGathering)
{
    RigidWorld w;
    CollisionPoint none;
    // Before gathering starts, queries leave the counters at 0.
    w.IntersectsRayXNeg(0, 0, 0, 0, none);
    EXPECT_EQ(w.m_nRayXNegChecks, 0);
    // Reset and start combine in one call: counters go to zero and counting begins.
    w.GatherChecksInfo(RigidWorld::CHECKS_RESET | RigidWorld::CHECKS_START);
    w.IntersectsRayXNeg(0, 0, 0, 0, none);
    w.IntersectsRayXPos(0, 0, 0, 0, none);
    w.IntersectsRayYNeg(0, 0, 0, 0, none);
    w.IntersectsRayYPos(0, 0, 0, 0, none);
    w.IntersectsRayZNeg(0, 0, 0, 0, none);
    w.IntersectsAABox(Box(0, 1, 0, 1, 0, 1));
    w.IntersectsAABoxForBeam(Box(0, 1, 0, 1, 0, 1));
    EXPECT_EQ(w.m_nRayXNegChecks + w.m_nRayXPosChecks + w.m_nRayYNegChecks + w.m_nRayYPosChecks, 4);
    EXPECT_EQ(w.m_nRayZNegChecks, 1);
    // IntersectsAABoxForBeam adds to the same counter as IntersectsAABox, so the two box queries
    // count 2.
    EXPECT_EQ(w.m_nAABoxChecks, 2);
    w.GatherChecksInfo(RigidWorld::CHECKS_STOP);
    w.IntersectsAABox(Box(0, 1, 0, 1, 0, 1));
    EXPECT_EQ(w.m_nAABoxChecks, 2);
    // A reset alone zeroes the counters even while gathering is stopped.
    w.GatherChecksInfo(RigidWorld::CHECKS_RESET);
    EXPECT_EQ(w.m_nAABoxChecks, 0);
    EXPECT_EQ(w.m_nRayXNegChecks, 0);
}
