/*
 * Checks how morph entries written by datakit load and what the loaded object then yields. Each
 * test builds a MorphObject, writes it to bytes and loads it with animtest::LoadEntry, then checks
 * the CAniObj, the CBaseMesh its BuildBaseMeshes fills, or a CAniMgr player made by
 * CAniMgr::LoadAni. Each frame list holds the root's three values, then three per vertex, then
 * seven per feature when the object has features.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjMA.h"
#include "AnimFixture.h"
#include "Lib3D/Mesh.h"

using datakit::MorphAnimation;
using datakit::MorphFace;
using datakit::MorphMesh;
using datakit::MorphObject;

// A file face from three vertex indices and a material, 1 unless given.
static MorphFace Face(int a, int b, int c, int material = 1)
{
    MorphFace f;
    f.v1 = (int16_t)a; f.v2 = (int16_t)b; f.v3 = (int16_t)c;
    f.material = (int16_t)material;
    return f;
}

TEST(MorphLoad, ExcludedAnimationIsSkippedInTheStream)
{
    MorphObject o = animtest::SteppingObject(3, 50);
    MorphAnimation second;
    second.name = "second";
    for (int i = 0; i < 2; ++i)
        second.frames.push_back({0, 0, 0, 7, 7, 7, 8, 8, 8, 9, 9, 9});
    o.animations.insert(o.animations.begin(), second); // excluded one comes first
    // The list given to LoadEntry excludes animation 0. The object still counts two animations,
    // but the excluded slot has no frames and a zero box. The animation stored after it still
    // reads its three frames and its own box, so the reader stepped past the excluded frame data.
    // The 9 names no animation and does not stop the load.
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(datakit::WriteMorphObject(o), "excl.bin", {0, 9}));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetAniCount(), 2);
    EXPECT_EQ(obj->GetFrmCount(0), 0);
    EXPECT_EQ(obj->GetFrmCount(1), 3);
    VEC min, max;
    obj->GetBoundingBox(0, 0, 0, min, max);
    EXPECT_EQ(max.x, 0);
    obj->GetBoundingBox(1, 0, 0, min, max);
    EXPECT_EQ(max.x, 10);
    EXPECT_EQ(max.y, 10);
}

TEST(MorphLoad, OddVertexCountAndFeatureFrames)
{
    MorphObject o;
    MorphMesh m;
    m.nv = 3;
    m.flags = 0; // UV assumed
    m.faces.push_back(Face(0, 1, 2));
    o.meshes.push_back(m);
    o.features = 1;
    MorphAnimation a;
    // root, 3 vertices, then the feature (x, y, z, qx, qy, qz, qw)
    a.frames.push_back({160, 320, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 100, 200, 300, 0, 0, 0, 4096});
    a.frames.push_back({480, 640, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 200, 400, 500, 0, 0, 0, 4096});
    o.animations.push_back(a);
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(datakit::WriteMorphObject(o), "feat.bin"));
    ASSERT_TRUE(obj);
    // The mesh has three vertices, yet the loaded morph data reports four.
    EXPECT_EQ(static_cast<CAniObjMA*>(obj.get())->pMorphani->nv, 4);
    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(obj.get()));
    p->SetAnim(0, 1, 1);
    // 512 is half of the 1024 units between the two frames, so the feature is read half way.
    p->SetFrame(512);
    int x, y, z, qx, qy, qz, qw;
    // The root values enter at one sixteenth (160 and 320 as 10 and 20, 480 and 640 as 30 and 40),
    // while z is the plain average of 300 and 500.
    ASSERT_EQ(p->GetOrientedPlaceholder(x, y, z, qx, qy, qz, qw, 0, 0, 0), 0);
    // Average of (100 + 10, 200 + 20) and (200 + 30, 400 + 40).
    EXPECT_EQ(x, 170);
    EXPECT_EQ(y, 330);
    EXPECT_EQ(z, 400);
    EXPECT_EQ(qw, 4096);
    EXPECT_EQ(p->GetOrientedPlaceholder(x, y, z, 0, 1, 0), -1);
}

TEST(MorphLoad, DamagedEntriesLoadAsNoObject)
{
    const std::vector<uint8_t> good = datakit::WriteMorphObject(animtest::SteppingObject(3, 10));
    EXPECT_EQ(animtest::LoadEntry(datakit::WriteEmptyObject(), "x.bin"), nullptr);
    // Every cut, from one byte to one short of the whole entry, loads as no object rather than as
    // part of one.
    for (size_t cut : {size_t(1), size_t(10), good.size() / 2, good.size() - 1}) {
        std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
        EXPECT_EQ(animtest::LoadEntry(truncated, "cut.bin"), nullptr) << cut;
    }
    MorphObject bad = animtest::SteppingObject(3, 10);
    bad.meshes[0].faces[0].v3 = 3; // past the mesh's vertices
    EXPECT_EQ(animtest::LoadEntry(datakit::WriteMorphObject(bad), "bad.bin"), nullptr);
    std::vector<uint8_t> unknown = good;
    // Changing only the first byte is enough for the load to refuse the entry.
    unknown[0] = 7;
    EXPECT_EQ(animtest::LoadEntry(unknown, "kind.bin"), nullptr);
}

TEST(MorphMeshes, SingleFrameObjectBecomesStaticWithSlabs)
{
    MorphObject o;
    MorphMesh m;
    m.nv = 6;
    m.faces.push_back(Face(0, 1, 2, 3));   // x 0, 8500, 4000: only 4000 lies inside a slab
    m.faces.push_back(Face(0, 0, 3, 3));   // all corners at the minimum x: dropped
    m.faces.push_back(Face(4, 5, 1, 4));   // x 3000, 5000, 8500
    o.meshes.push_back(m);
    MorphAnimation a;
    a.frames.push_back({32, 48, 0, 0, 0, 0, 8500, 0, 0, 4000, 100, 0, 0, 50, 0, 3000, 0, 0, 5000, 10, 0});
    o.animations.push_back(a);
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(datakit::WriteMorphObject(o), "wide.bin"));
    ASSERT_TRUE(obj);
    std::unique_ptr<CBaseMesh[]> meshes(new CBaseMesh[1]);
    ASSERT_EQ(obj->BuildBaseMeshes(meshes.get(), false), 0);
    CBaseMesh& bm = meshes[0];
    EXPECT_TRUE(bm.m_baseFlags & CBaseMesh::FLAG_STATIC);
    EXPECT_TRUE(bm.m_baseFlags & CBaseMesh::FLAG_OWN_VERTICES);
    EXPECT_EQ(bm.GetMinX(), 0);
    EXPECT_EQ(bm.GetMaxX(), 8500);
    ASSERT_NE(bm.m_grpMinX, nullptr);
    // 4 slabs of 2125; a corner on a slab end does not count.
    ASSERT_EQ(bm.GetGroupsNumber(), 3);
    // Slabs run 0-2125, 2125-4250, 4250-6375 and 6375-8500. Face 0 has only its 4000 corner inside
    // a slab, so it goes to the second slab under material 3. Face 2's corners at 3000 and 5000
    // put it in the second and third slabs under material 4, and its 8500 corner adds nothing.
    // That makes three groups of one face each.
    const int expectedMin[] = {2125, 2125, 4250};
    const int expectedTex[] = {3, 4, 4};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(bm.m_grpMinX[g], expectedMin[g]) << g;
        EXPECT_EQ(bm.m_grpMaxX[g], expectedMin[g] + 2125) << g;
        EXPECT_EQ(bm.GetGroupFacesNumber(g), 1) << g;
        EXPECT_EQ(bm.m_nbGroupTexIds[g], expectedTex[g]) << g;
    }
    // Corner order: A = second vertex, B = first, C = third.
    const TFace& f = bm.GetGroupFacesArray(0)[0];
    EXPECT_EQ(f.iA, 1);
    EXPECT_EQ(f.iB, 0);
    EXPECT_EQ(f.iC, 2);
    EXPECT_EQ(bm.GetVertexArray()[1].InitialPos.x, 8500);
    EXPECT_EQ(static_cast<CAniObjMA*>(obj.get())->m_nSavedOffset.x, 0) << "slab meshes keep no saved offset";

    CMesh inst(0);
    // Limits of 1000 to 2125 still show group 0, whose slab starts exactly at 2125, and hide group
    // 2, which starts at 4250.
    ASSERT_EQ(inst.init(&bm), 0);
    inst.SetXLimits(1000, 2125);
    EXPECT_TRUE(inst.IsGroupVisible(0));
    EXPECT_FALSE(inst.IsGroupVisible(2));
    inst.ClearXLimits();
    EXPECT_TRUE(inst.IsGroupVisible(2));
}

TEST(MorphPlayer, UpdateMeshBlendsTwoFrames)
{
    MorphObject o = animtest::SteppingObject(2, 0);
    // Frame 1 puts vertex 0 at x 100, vertex 1 at x 20 and vertex 2 at y 30.
    o.animations[0].frames[1] = {0, 0, 0, 100, 0, 0, 20, 0, 0, 0, 30, 0};
    o.animations.push_back(o.animations[0]); // two animations: not static
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(datakit::WriteMorphObject(o), "blend.bin"));
    ASSERT_TRUE(obj);
    // Meshes of animated objects use the level's shared vertex list; give this
    // one its own vertices to see what the player writes.
    CBaseMesh bm;
    uint16_t counts[1] = {1}, ids[1] = {1};
    // Three vertices and one group of one face with texture id 1, with a vertex array the player
    // can write into.
    ASSERT_TRUE(bm.init(3, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
    CMesh inst(0);
    ASSERT_EQ(inst.init(&bm), 0);
    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(obj.get()));
    p->SetAnim(0, 1, 0);
    // 256 is a quarter of a frame's 1024, so vertex 0 reaches 25, a quarter of frame 1's 100.
    p->SetFrame(256);
    EXPECT_EQ(p->UpdateMesh(&inst, 0, 0), 0);
    EXPECT_EQ(bm.GetVertexArray()[0].InitialPos.x, 25);
    EXPECT_EQ(bm.GetVertexArray()[1].InitialPos.x, 12);
    EXPECT_EQ(bm.GetVertexArray()[2].InitialPos.y, 15);
    EXPECT_EQ(p->UpdateMesh(&inst, 5, 0), 0) << "mesh index past the object";
}
