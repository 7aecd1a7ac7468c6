// The drawable meshes the skeletal and morph loaders build from an object's
// faces: groups by material in order of first appearance, corners in the file's
// order B, A, C, and what each kind adds (colours, alpha tracks, own vertices).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Actors/Animation/AniObj.h"
#include "AnimFixture.h"
#include "KeyedObjectWriter.h"
#include "Lib3D/Mesh.h"

namespace {

// A corner as a built triangle holds it.
struct Corner {
    u16 vertex, u, v;
    u8 r, g, b;
};

std::vector<Corner> Corners(const TFace& f)
{
    return {{f.iA, f.uA, f.vA, f.rA, f.gA, f.bA},
            {f.iB, f.uB, f.vB, f.rB, f.gB, f.bB},
            {f.iC, f.uC, f.vC, f.rC, f.gC, f.bC}};
}

// The built corners of a file face whose corner k names vertex v[k], has
// texture coordinates (uv[2k], uv[2k + 1]) and the colour colour[k] (0x00BBGGRR):
// A is the file's second corner, B the first, C the third.
std::vector<Corner> FileCorners(const int16_t v[3], const int16_t uv[6], const uint32_t colour[3], bool hasUv,
                                bool hasColour)
{
    std::vector<Corner> out;
    for (int k : {1, 0, 2}) {
        const uint32_t c = hasColour ? colour[k] : 0xFFFFFF;
        out.push_back({(u16)v[k], hasUv ? (u16)uv[2 * k] : (u16)0, hasUv ? (u16)uv[2 * k + 1] : (u16)0, (u8)c,
                       (u8)(c >> 8), (u8)(c >> 16)});
    }
    return out;
}

bool operator==(const Corner& a, const Corner& b)
{
    return a.vertex == b.vertex && a.u == b.u && a.v == b.v && a.r == b.r && a.g == b.g && a.b == b.b;
}

void PrintTo(const Corner& c, std::ostream* os)
{
    *os << "(vertex " << c.vertex << " uv " << c.u << "," << c.v << " rgb " << (int)c.r << "," << (int)c.g << ","
        << (int)c.b << ")";
}

// What a built mesh must hold: its groups' ids and, per group, the indices of
// its faces in the file.
struct ExpectedMesh {
    std::vector<u16> ids;
    std::vector<std::vector<int>> faces;
};

} // namespace

// Skeletal meshes: one with three materials, colours and alpha tracks (one for
// a material the mesh lacks, two for the same material: the first one counts),
// one of a single material without texture coordinates, and one without faces
// (a single group of none).
TEST(KeyedMeshes, GroupsByFirstAppearanceAndFillsCornersAlphaAndColours)
{
    using namespace datakit;
    auto tri = [](int a, int b, int c, int material, int seed) {
        KeyedFace f;
        f.v[0] = (int16_t)a; f.v[1] = (int16_t)b; f.v[2] = (int16_t)c;
        f.material = (int16_t)material;
        for (int k = 0; k < 6; ++k)
            f.uv[k] = (int16_t)(seed * 10 + k);
        for (int k = 0; k < 3; ++k) // multiples of 8 survive the file's 15-bit colours
            f.colour[k] = (uint32_t)(((seed + k) * 8 & 0xF8) | ((seed * 3 + k) * 8 & 0xF8) << 8 |
                                     ((seed * 5 + k) * 8 & 0xF8) << 16);
        return f;
    };
    SkelObject o;
    o.rootKeys = {RootKey(), RootKey()};
    SkelAnimation a;
    a.tEnd = 1000;
    a.frames = {{}, {}};
    o.animations = {a};
    SkelMesh mixed;
    mixed.nv = 4;
    mixed.vertices.assign(12, 0);
    mixed.features = FEAT_UV | FEAT_COLOR | FEAT_ALPHA_TRACKS;
    mixed.faces = {tri(0, 1, 2, 3, 1), tri(1, 2, 3, 5, 2), tri(2, 3, 0, 3, 3), tri(3, 0, 1, 7, 4),
                   tri(0, 2, 3, 5, 5)};
    AlphaTrack unused, fade, second;
    unused.material = 9;
    fade.material = 5;
    second.material = 5;
    for (AlphaTrack* t : {&unused, &fade, &second})
        t->keys = {{0, 128}};
    mixed.tracks.alpha = {unused, fade, second};
    SkelMesh plain = mixed;
    plain.features = 0;
    plain.faces = {tri(0, 1, 2, 4, 6), tri(1, 2, 3, 4, 7), tri(2, 3, 0, 4, 8)};
    plain.tracks = KeyedTracks();
    SkelMesh empty = plain;
    empty.faces.clear();
    o.meshes = {mixed, plain, empty};
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(WriteSkeletalObject(o), "groups.bin"));
    ASSERT_TRUE(obj);
    std::unique_ptr<CBaseMesh[]> meshes(new CBaseMesh[3]);
    ASSERT_EQ(obj->BuildBaseMeshes(meshes.get(), false), 0);

    const ExpectedMesh expected[] = {
        {{3, 5, 7}, {{0, 2}, {1, 4}, {3}}},
        {{4}, {{0, 1, 2}}},
        {{0}, {{}}},
    };
    const std::vector<s16> alpha = {-1, 1, -1};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "mesh " << i);
        const CBaseMesh& bm = meshes[i];
        const SkelMesh& m = o.meshes[i];
        ASSERT_EQ(bm.GetGroupsNumber(), (int)expected[i].ids.size());
        EXPECT_TRUE(bm.HasVColor());
        ASSERT_EQ(bm.m_alphaGroups != nullptr, i == 0);
        for (int g = 0; g < bm.GetGroupsNumber(); ++g) {
            SCOPED_TRACE(testing::Message() << "group " << g);
            EXPECT_EQ(bm.m_nbGroupTexIds[g], expected[i].ids[g]);
            if (bm.m_alphaGroups) {
                EXPECT_EQ(bm.m_alphaGroups[g], alpha[g]);
            }
            const std::vector<int>& faces = expected[i].faces[g];
            ASSERT_EQ(bm.GetGroupFacesNumber((u16)g), (int)faces.size());
            ASSERT_EQ(bm.GetGroupFacesArray((u16)g) == nullptr, faces.empty());
            for (size_t k = 0; k < faces.size(); ++k) {
                const KeyedFace& f = m.faces[faces[k]];
                EXPECT_EQ(Corners(bm.GetGroupFacesArray((u16)g)[k]),
                          FileCorners(f.v, f.uv, f.colour, m.features & FEAT_UV, m.features & FEAT_COLOR))
                    << "face " << k;
            }
        }
    }
}

// A static morph mesh's triangles point at its own vertices, which hold the
// single frame; an animated mesh's point nowhere until its player poses them.
TEST(MorphMeshes, StaticTrianglesPointAtTheirOwnVertices)
{
    using namespace datakit;
    auto tri = [](int a, int b, int c, int material) {
        MorphFace f;
        f.v1 = (int16_t)a; f.v2 = (int16_t)b; f.v3 = (int16_t)c;
        f.material = (int16_t)material;
        f.uv[0] = (int16_t)(a + 100); f.uv[3] = (int16_t)(b + 200); f.uv[5] = (int16_t)(c + 300);
        return f;
    };
    for (int frames : {1, 2}) {
        SCOPED_TRACE(testing::Message() << frames << " frames");
        MorphObject o;
        MorphMesh m;
        m.nv = 4;
        m.faces = {tri(0, 1, 2, 2), tri(1, 2, 3, 1), tri(3, 0, 1, 2)};
        o.meshes = {m};
        MorphAnimation a;
        for (int f = 0; f < frames; ++f)
            a.frames.push_back({0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
        o.animations = {a};
        std::unique_ptr<CAniObj> obj(animtest::LoadEntry(WriteMorphObject(o), "points.bin"));
        ASSERT_TRUE(obj);
        std::unique_ptr<CBaseMesh[]> meshes(new CBaseMesh[1]);
        ASSERT_EQ(obj->BuildBaseMeshes(meshes.get(), false), 0);
        const CBaseMesh& bm = meshes[0];
        ASSERT_EQ(bm.GetGroupsNumber(), 2);
        const int order[2][2] = {{0, 2}, {1, -1}};
        const bool isStatic = frames == 1;
        ASSERT_EQ(bm.GetVertexArray() != nullptr, isStatic);
        for (int g = 0; g < 2; ++g)
            for (int k = 0; k < bm.GetGroupFacesNumber((u16)g); ++k) {
                SCOPED_TRACE(testing::Message() << "group " << g << " face " << k);
                const TFace& f = bm.GetGroupFacesArray((u16)g)[k];
                const MorphFace& file = m.faces[order[g][k]];
                EXPECT_EQ(f.iA, file.v2);
                EXPECT_EQ(f.iB, file.v1);
                EXPECT_EQ(f.iC, file.v3);
                EXPECT_EQ(f.uB, file.v1 + 100);
                EXPECT_EQ(f.vA, file.v2 + 200);
                EXPECT_EQ(f.vC, file.v3 + 300);
                if (!isStatic) {
                    EXPECT_TRUE(!f.VxA && !f.VxB && !f.VxC);
                    continue;
                }
                const TVertex* v = bm.GetVertexArray();
                ASSERT_EQ(f.VertexA(), &v[f.iA]);
                ASSERT_EQ(f.VertexB(), &v[f.iB]);
                ASSERT_EQ(f.VertexC(), &v[f.iC]);
                EXPECT_EQ(f.VxA->x, 10 + 30 * f.iA);
            }
    }
}
