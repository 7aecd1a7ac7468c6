#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "Actors/Animation/MorphData.h"
#include "Game.h"
#include "Lib3D/Mesh.h"

namespace {

// A game object for the length of a test, which counts the live triangles.
struct CountingGame {
    cGame* game = new cGame();
    CountingGame() { g_pGame = game; }
    ~CountingGame()
    {
        g_pGame = nullptr;
        delete game;
    }
};

// One face corner: the vertex it names, its texture coordinates and colour.
struct Corner {
    u16 vtx;
    u16 u, v;
    u8 r, g, b;
};
struct Tri {
    Corner a, b, c;
};
using Groups = std::vector<std::vector<Tri>>;

void SetCorner(const Corner& c, u16& idx, u16& u, u16& v, u8& r, u8& g, u8& b)
{
    idx = c.vtx;
    u = c.u;
    v = c.v;
    r = c.r;
    g = c.g;
    b = c.b;
}

// A mesh owning the given vertex positions, with the groups' triangles.
void BuildMesh(CBaseMesh& mesh, const std::vector<std::array<int, 3>>& positions, const Groups& groups)
{
    std::vector<u16> counts, ids;
    for (const std::vector<Tri>& g : groups) {
        counts.push_back((u16)g.size());
        ids.push_back((u16)(counts.size()));
    }
    ASSERT_TRUE(mesh.init((int)positions.size(), (u8)groups.size(), counts.data(), ids.data(),
                          CBaseMesh::FLAG_OWN_VERTICES));
    for (size_t i = 0; i < positions.size(); ++i)
        mesh.GetVertexArray()[i].Init(positions[i][0], positions[i][1], positions[i][2]);
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t k = 0; k < groups[g].size(); ++k) {
            TFace& f = mesh.m_faceGroups[g][k];
            const Tri& t = groups[g][k];
            SetCorner(t.a, f.iA, f.uA, f.vA, f.rA, f.gA, f.bA);
            SetCorner(t.b, f.iB, f.uB, f.vB, f.rB, f.gB, f.bB);
            SetCorner(t.c, f.iC, f.uC, f.vC, f.rC, f.gC, f.bC);
        }
}

// What the index lists of a mesh must be: its corners (B, A, C of each triangle,
// group after group) numbered by the first appearance of an equal one.
struct ExpectedLists {
    std::vector<CGlVertex> vertices;
    std::vector<std::vector<u16>> lists;
};
ExpectedLists Expect(const std::vector<std::array<int, 3>>& positions, const Groups& groups)
{
    using Key = std::tuple<int, int, int, int, int, int, int, int>;
    std::map<Key, u16> seen;
    ExpectedLists e;
    for (const std::vector<Tri>& g : groups) {
        e.lists.emplace_back();
        for (const Tri& t : g)
            for (const Corner* c : {&t.b, &t.a, &t.c}) {
                const std::array<int, 3>& p = positions[c->vtx];
                const Key key(p[0], p[1], p[2], c->u, c->v, c->r, c->g, c->b);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    it = seen.emplace(key, (u16)e.vertices.size()).first;
                    CGlVertex o = {};
                    o.m_OGL_Vtx_Pos_x = (s16)p[0];
                    o.m_OGL_Vtx_Pos_y = (s16)p[1];
                    o.m_OGL_Vtx_Pos_z = (s16)p[2];
                    o.m_OGL_Vtx_U = c->u * (1.0f / 1023.0f);
                    o.m_OGL_Vtx_V = c->v * (1.0f / 1023.0f);
                    o.m_OGL_Vtx_R = c->r;
                    o.m_OGL_Vtx_G = c->g;
                    o.m_OGL_Vtx_B = c->b;
                    o.m_OGL_Vtx_A = 255;
                    e.vertices.push_back(o);
                }
                e.lists.back().push_back(it->second);
            }
    }
    return e;
}

// Builds the mesh's index lists and compares them, and its vertex array, with the expectation.
void CheckLists(const std::vector<std::array<int, 3>>& positions, const Groups& groups, const char* what)
{
    SCOPED_TRACE(what);
    CBaseMesh mesh;
    ASSERT_NO_FATAL_FAILURE(BuildMesh(mesh, positions, groups));
    const ExpectedLists e = Expect(positions, groups);
    for (const char* build : {"built", "rebuilt"}) {
        SCOPED_TRACE(build);
        ASSERT_TRUE(mesh.CreateOGLVertexes(true));
        ASSERT_EQ(CMesh::s_num_vtx, (int)e.vertices.size());
        for (size_t i = 0; i < e.vertices.size(); ++i)
            ASSERT_EQ(memcmp(&mesh.m_OGL_Vtx[i], &e.vertices[i], sizeof(CGlVertex)), 0) << "vertex " << i;
        for (size_t g = 0; g < groups.size(); ++g)
            EXPECT_EQ(std::vector<u16>(mesh.m_OGL_Vtx_IDXS[g], mesh.m_OGL_Vtx_IDXS[g] + mesh.m_OGL_Vtx_NUM_IDXS[g]),
                      e.lists[g])
                << "group " << g;
    }
}

Corner At(u16 vtx, u16 u = 0, u16 v = 0, u8 r = 255, u8 g = 255, u8 b = 255)
{
    return {vtx, u, v, r, g, b};
}

} // namespace

// Corners equal in position, u, v and colour share one vertex, across groups and
// across vertex entries; a difference in any one of them makes a vertex of its own.
TEST(MeshIndexLists, EqualCornersShareAVertexAndAnyDifferenceSplitsThem)
{
    // Entry 4 lies where entry 0 does.
    const std::vector<std::array<int, 3>> square = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}, {0, 0, 0}};
    struct Case {
        const char* what;
        Groups groups;
        int vertices;
        std::vector<std::vector<u16>> lists;
    };
    const Case cases[] = {
        {"two groups sharing an edge", {{{At(0), At(1), At(2)}}, {{At(2), At(1), At(3)}}}, 4, {{0, 1, 2}, {0, 2, 3}}},
        {"groups around one without triangles",
         {{{At(0), At(1), At(2)}}, {}, {{At(2), At(1), At(3)}}, {}},
         4,
         {{0, 1, 2}, {}, {0, 2, 3}, {}}},
        {"entries at one position", {{{At(0), At(4), At(1)}, {At(4), At(0), At(1)}}}, 2, {{0, 0, 1, 0, 0, 1}}},
        {"u, v, then swapped u and v",
         {{{At(0, 1, 2), At(0, 1, 0), At(0, 0, 1)}, {At(0, 2, 1), At(0), At(0, 1, 2)}}},
         5,
         {{0, 1, 2, 3, 4, 1}}},
        {"red, green, blue, then repeated exactly",
         {{{At(0, 0, 0, 254), At(0, 0, 0, 255, 254), At(0, 0, 0, 255, 255, 254)}}, {{At(0), At(0), At(0, 0, 0, 254)}}},
         4,
         {{0, 1, 2}, {3, 3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBaseMesh mesh;
        ASSERT_NO_FATAL_FAILURE(BuildMesh(mesh, square, c.groups));
        ASSERT_TRUE(mesh.CreateOGLVertexes(true));
        EXPECT_EQ(CMesh::s_num_vtx, c.vertices);
        ASSERT_EQ(mesh.GetGroupsNumber(), (int)c.lists.size());
        for (size_t g = 0; g < c.lists.size(); ++g)
            EXPECT_EQ(std::vector<u16>(mesh.m_OGL_Vtx_IDXS[g], mesh.m_OGL_Vtx_IDXS[g] + mesh.m_OGL_Vtx_NUM_IDXS[g]),
                      c.lists[g])
                << "group " << g;
    }
}

// Meshes of thousands of corners drawn from few positions, texture coordinates
// and colours, built one after another: each numbers its own vertices from 0 in
// order of first appearance, never finding those of the mesh before.
TEST(MeshIndexLists, ManyNearlyEqualCornersInMeshAfterMesh)
{
    std::vector<std::array<int, 3>> positions;
    for (int i = 0; i < 40; ++i) {
        const int j = i % 30; // entries 30 to 39 lie where 0 to 9 do
        positions.push_back({(j % 7) * 100 - 300, (j % 5) * -64, j % 3 ? 0 : -1});
    }
    const u16 uv[] = {0, 1, 1023};
    const u8 shade[] = {0, 255};
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int meshNo = 0; meshNo < 3; ++meshNo) {
        Groups groups(5);
        for (std::vector<Tri>& g : groups)
            for (int k = 0; k < 1500; ++k) {
                Corner c[3];
                for (Corner& x : c)
                    x = At((u16)next(40), uv[next(3)], uv[next(3)], shade[next(2)], shade[next(2)], shade[next(2)]);
                g.push_back({c[0], c[1], c[2]});
            }
        ASSERT_NO_FATAL_FAILURE(CheckLists(positions, groups, meshNo == 0 ? "first" : "next"));
    }
}

// A vertex of the mesh built before, still in the scratch past this mesh's own
// vertices, is not this mesh's.
TEST(MeshIndexLists, ASecondMeshDoesNotFindTheFirstOnesVertices)
{
    const std::vector<std::array<int, 3>> points = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 20, 0}};
    const Groups first = {{{At(0), At(1), At(2)}, {At(3), At(4), At(0, 5)}}};
    const Groups second = {{{At(4), At(0, 5), At(3)}}};
    CBaseMesh a;
    ASSERT_NO_FATAL_FAILURE(BuildMesh(a, points, first));
    ASSERT_TRUE(a.CreateOGLVertexes(true));
    ASSERT_EQ(CMesh::s_num_vtx, 6);
    ASSERT_NO_FATAL_FAILURE(CheckLists(points, second, "second"));
}

// A mesh may have as many distinct vertices as the scratch holds; corners equal
// to one of them still find it then, and one more distinct corner marks the
// lists failed, to be drawn without them.
TEST(MeshIndexLists, AFullScratchStillFindsItsVerticesAndFailsOnANewOne)
{
    const std::vector<std::array<int, 3>> points = {{0, 0, 0}};
    Groups groups(1);
    int n = 0;
    auto distinct = [&]() {
        const int k = n++;
        return At(0, (u16)(k % 1024), (u16)(k / 1024)); // the last, 29999, is (303, 29)
    };
    for (int k = 0; k < MESH_SCRATCH_SIZE / 3; ++k) {
        const Corner a = distinct(), b = distinct(), c = distinct();
        groups[0].push_back({b, a, c}); // taken B, A, C: in the order made
    }
    for (bool oneMore : {false, true}) {
        SCOPED_TRACE(oneMore ? "one distinct corner more" : "only corners seen before");
        Groups g = groups;
        g.push_back({{At(0, 5), At(0, 303, 29), oneMore ? At(0, 303, 29, 0) : At(0)}});
        CBaseMesh mesh;
        ASSERT_NO_FATAL_FAILURE(BuildMesh(mesh, points, g));
        ASSERT_EQ(mesh.CreateOGLVertexes(true), !oneMore);
        EXPECT_EQ(mesh.ListsFailed(), oneMore);
        EXPECT_EQ(CMesh::s_num_vtx, (int)MESH_SCRATCH_SIZE);
        if (!oneMore) {
            EXPECT_EQ(std::vector<u16>(mesh.m_OGL_Vtx_IDXS[1], mesh.m_OGL_Vtx_IDXS[1] + 3),
                      (std::vector<u16>{MESH_SCRATCH_SIZE - 1, 5, 0}));
        }
    }
}

namespace {

// A morph record of one mesh whose single frame puts vertex i at (xs[i], 0, 0).
struct OneFrameRecord {
    std::vector<s16> values;
    s16* frames[1] = {};
    OLD_M_ANIMATION ani = {};
    OLD_M_ANIMATION* anis[1] = {&ani};
    OLD_M_MESH mesh = {};
    OLD_MORPHANI data = {};
    OLD_MORPHANI* record = &data;

    explicit OneFrameRecord(const std::vector<int>& xs)
    {
        for (int x : xs)
            values.insert(values.end(), {(s16)x, 0, 0});
        frames[0] = values.data();
        ani.nframes = 1;
        ani.frames = frames;
        mesh.nv = (s16)xs.size();
        data.nMeshes = 1;
        data.nAnis = 1;
        data.mesh = &mesh;
        data.ani = anis;
    }
};

// Triangles over the vertices (an index may be past them); a face's uA tells it apart.
void BuildSlabMesh(CBaseMesh& mesh, OneFrameRecord& rec, const std::vector<std::vector<std::array<u16, 3>>>& groups)
{
    std::vector<u16> counts, ids;
    for (const auto& g : groups) {
        counts.push_back((u16)g.size());
        ids.push_back((u16)(10 + counts.size()));
    }
    ASSERT_TRUE(mesh.init(rec.mesh.nv, (u8)groups.size(), counts.data(), ids.data(), 0));
    u16 tag = 0;
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t k = 0; k < groups[g].size(); ++k) {
            TFace& f = mesh.m_faceGroups[g][k];
            f.SetVectorsIndexes(groups[g][k][0], groups[g][k][1], groups[g][k][2]);
            f.uA = tag++;
        }
    mesh.ComputeBoundingBox(rec.record, 0);
}

} // namespace

// The group count is 8 bits: a split that would make more than 255 groups keeps
// the mesh whole.
TEST(MeshSlabs, MoreThan255SlabGroupsKeepTheMeshWhole)
{
    // Extent 64000: 32 slabs of 2000; vertex s + 2 is slab s's centre.
    std::vector<int> xs = {-32000, 32000};
    for (int s = 0; s < 32; ++s)
        xs.push_back(-32000 + 2000 * s + 1000);
    OneFrameRecord rec(xs);
    struct Case {
        int fullGroups, lastGroupSlabs;
        bool split;
    };
    for (const Case& c : {Case{7, 31, true}, Case{7, 32, false}}) {
        SCOPED_TRACE(testing::Message() << c.fullGroups << " groups in every slab and one in " << c.lastGroupSlabs);
        std::vector<std::vector<std::array<u16, 3>>> groups(c.fullGroups + 1);
        groups[0].push_back({0, 1, 0});
        for (int g = 0; g <= c.fullGroups; ++g)
            for (int s = 0; s < (g < c.fullGroups ? 32 : c.lastGroupSlabs); ++s)
                groups[g].push_back({(u16)(s + 2), (u16)(s + 2), (u16)(s + 2)});
        CBaseMesh mesh;
        ASSERT_NO_FATAL_FAILURE(BuildSlabMesh(mesh, rec, groups));
        mesh.CreateSmallerGroups(rec.record, 0);
        ASSERT_EQ(mesh.m_grpMinX != nullptr, c.split);
        EXPECT_EQ(mesh.GetGroupsNumber(), c.split ? 255 : c.fullGroups + 1);
        if (c.split) {
            EXPECT_EQ(mesh.m_grpMinX[254], -32000 + 30 * 2000);
            EXPECT_EQ(mesh.m_nbGroupTexIds[254], 10 + c.fullGroups + 1);
        }
    }
}

// Every group gets triangles of its own, all default (none for a group without
// any), the texture ids given and, with alpha tracks, no track yet; each
// triangle counts as live from init to the mesh's end.
TEST(MeshGroups, InitGivesEachGroupItsOwnDefaultTriangles)
{
    CountingGame counting;
    struct Case {
        const char* what;
        std::vector<u16> counts;
        u8 flags;
    };
    const Case cases[] = {
        {"groups around one without triangles, alpha tracks",
         {3, 0, 2, 0},
         CBaseMesh::FLAG_OWN_VERTICES | CBaseMesh::FLAG_ALPHA_TRACKS},
        {"a single group without triangles", {0}, 0},
        {"no groups", {}, CBaseMesh::FLAG_ALPHA_TRACKS},
        {"many groups of many triangles", std::vector<u16>(255, 300), CBaseMesh::FLAG_ALPHA_TRACKS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int groups = (int)c.counts.size();
        u16 counts[CBaseMesh::MAX_GROUPS] = {}, ids[CBaseMesh::MAX_GROUPS] = {};
        int total = 0;
        for (int g = 0; g < groups; ++g) {
            counts[g] = c.counts[g];
            ids[g] = (u16)(500 + g);
            total += counts[g];
        }
        {
            CBaseMesh mesh;
            ASSERT_TRUE(mesh.init(4, (u8)groups, counts, ids, c.flags));
            EXPECT_EQ(counting.game->m_nbAllocatedFace, total);
            ASSERT_EQ(mesh.GetGroupsNumber(), groups);
            ASSERT_EQ(mesh.m_alphaGroups != nullptr, groups > 0 && (c.flags & CBaseMesh::FLAG_ALPHA_TRACKS));
            for (int g = 0; g < groups; ++g) {
                ASSERT_EQ(mesh.GetGroupFacesNumber((u16)g), counts[g]);
                ASSERT_EQ(mesh.GetGroupFacesArray((u16)g) == nullptr, counts[g] == 0) << "group " << g;
                EXPECT_EQ(mesh.m_nbGroupTexIds[g], ids[g]);
                if (mesh.m_alphaGroups) {
                    EXPECT_EQ(mesh.m_alphaGroups[g], -1);
                }
                for (int k = 0; k < counts[g]; ++k) {
                    TFace& f = mesh.GetGroupFacesArray((u16)g)[k];
                    ASSERT_TRUE(f.m_flag == 0 && !f.next_face && !f.VxA && !f.VxB && !f.VxC && f.m_flag_special == 0)
                        << "group " << g << " triangle " << k;
                    ASSERT_TRUE(f.uA == 0 && f.vA == 0 && f.uB == 0 && f.vB == 0 && f.uC == 0 && f.vC == 0);
                    ASSERT_TRUE(f.rA == 255 && f.gA == 255 && f.bA == 255 && f.lA == 0 && f.rB == 255 &&
                                f.gB == 255 && f.bB == 255 && f.lB == 0 && f.rC == 255 && f.gC == 255 &&
                                f.bC == 255 && f.lC == 0);
                    ASSERT_TRUE(f.iA == 0 && f.iB == 0 && f.iC == 0);
                    f.uA = (u16)g; // tells whether a later group's triangles overlap this one's
                    f.vA = (u16)k;
                }
            }
            for (int g = 0; g < groups; ++g)
                for (int k = 0; k < counts[g]; ++k)
                    ASSERT_TRUE(mesh.m_faceGroups[g][k].uA == g && mesh.m_faceGroups[g][k].vA == k)
                        << "group " << g << " triangle " << k;
        }
        EXPECT_EQ(counting.game->m_nbAllocatedFace, 0);
    }
}

// Slab s of a mesh starts at its box's minimum x plus s widths, for the whole
// widths the extent holds; each slab of each group takes, in their order, the
// group's triangles with a corner strictly inside it, so a triangle may land in
// several slabs or in none. Compared with a plain reading of that rule, over
// corners on, next to and past the slab ends and indices past the vertices.
TEST(MeshSlabs, EachSlabTakesTheTrianglesWithACornerInsideInTheirOrder)
{
    CountingGame counting;
    std::mt19937 random(7);
    struct Case {
        int minX, maxX;
    };
    for (const Case& c : {Case{-2000, 2001}, Case{0, 8500}, Case{-32000, 32000}, Case{-100, 30000}}) {
        SCOPED_TRACE(testing::Message() << "x from " << c.minX << " to " << c.maxX);
        const int K = (c.maxX - c.minX) / CBaseMesh::SLAB_WIDTH, W = (c.maxX - c.minX) / K;
        std::vector<int> xs = {c.minX, c.maxX};
        for (int s = 0; s <= K; ++s)
            for (int d : {-1, 0, 1})
                if (c.minX + s * W + d >= c.minX && c.minX + s * W + d <= c.maxX)
                    xs.push_back(c.minX + s * W + d);
        for (int i = 0; i < 40; ++i)
            xs.push_back(std::uniform_int_distribution<int>(c.minX, c.maxX)(random));
        OneFrameRecord rec(xs);
        std::uniform_int_distribution<int> corner(0, (int)xs.size() + 1); // the last two name no vertex
        std::vector<std::vector<std::array<u16, 3>>> groups(5);
        groups[0].push_back({0, 1, 0}); // spans the box
        for (size_t g = 0; g < groups.size(); ++g)
            for (int k = 0; g != 2 && k < 60; ++k)
                groups[g].push_back({(u16)corner(random), (u16)corner(random), (u16)corner(random)});

        struct Slab {
            int id, minX, maxX;
            std::vector<u16> tags;
        };
        std::vector<Slab> expected;
        u16 tag = 0;
        std::vector<u16> firstTag;
        for (const auto& g : groups) {
            firstTag.push_back(tag);
            tag = (u16)(tag + g.size());
        }
        for (size_t g = 0; g < groups.size(); ++g)
            for (int s = 0; s < K; ++s) {
                Slab slab = {(int)(10 + g + 1), c.minX + s * W, c.minX + (s + 1) * W, {}};
                for (size_t k = 0; k < groups[g].size(); ++k) {
                    bool inside = false;
                    for (u16 v : groups[g][k])
                        inside |= v < xs.size() && xs[v] > slab.minX && xs[v] < slab.maxX;
                    if (inside)
                        slab.tags.push_back((u16)(firstTag[g] + k));
                }
                if (!slab.tags.empty())
                    expected.push_back(slab);
            }
        ASSERT_LE(expected.size(), (size_t)CBaseMesh::MAX_GROUPS);

        CBaseMesh mesh;
        ASSERT_NO_FATAL_FAILURE(BuildSlabMesh(mesh, rec, groups));
        ASSERT_EQ(mesh.GetMinX(), c.minX);
        ASSERT_EQ(mesh.GetMaxX(), c.maxX);
        mesh.CreateSmallerGroups(rec.record, 0);
        ASSERT_NE(mesh.m_grpMinX, nullptr);
        ASSERT_EQ(mesh.GetGroupsNumber(), (int)expected.size());
        int total = 0;
        for (size_t n = 0; n < expected.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "new group " << n);
            EXPECT_EQ(mesh.m_nbGroupTexIds[n], expected[n].id);
            EXPECT_EQ(mesh.m_grpMinX[n], expected[n].minX);
            EXPECT_EQ(mesh.m_grpMaxX[n], expected[n].maxX);
            std::vector<u16> tags;
            for (int k = 0; k < mesh.GetGroupFacesNumber((u16)n); ++k)
                tags.push_back(mesh.GetGroupFacesArray((u16)n)[k].uA);
            EXPECT_EQ(tags, expected[n].tags);
            total += mesh.GetGroupFacesNumber((u16)n);
        }
        EXPECT_EQ(counting.game->m_nbAllocatedFace, total) << "the old groups' triangles are gone";
    }
}

namespace {

// The vertex-array handle and the owner bits, a row each: the base mesh's handle
// is the address of its array pointer, an instance forwards to its base (none
// without one), and the owner takes the low 12 bits of the flags alone.
TEST(MeshInstance, VertexArrayHandleAndOwnerBits)
{
    CountingGame counting;
    CBaseMesh base;
    BuildMesh(base, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
              {{Tri{{0, 0, 0, 255, 255, 255}, {1, 0, 0, 255, 255, 255}, {2, 0, 0, 255, 255, 255}}}});
    CMesh bound(1), unbound(2);
    ASSERT_EQ(bound.init(&base), 0);
    bound.m_meshFlags = 0xABC00123;
    bound.setMeshOwnerInfo(0xF456);
    struct Row {
        const char* query;
        bool holds;
    } rows[] = {
        {"the base mesh's handle leads to its vertex array", **base.GetVertexArrayPointer() == base.GetVertexArray()},
        {"an instance hands out its base mesh's handle", bound.GetVertexArrayPointer() == base.GetVertexArrayPointer()},
        {"an instance without a base mesh has none", unbound.GetVertexArrayPointer() == nullptr},
        {"setMeshOwnerInfo replaces the low 12 bits only", bound.m_meshFlags == 0xABC00456u},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(row.holds) << row.query;
}

} // namespace
