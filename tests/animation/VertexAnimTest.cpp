/*
 * Checks vertex-animated entries end to end: a VtxObject is serialised with WriteVertexObject,
 * loaded back through animtest::LoadEntry as a CAniObjVtx, and then played through CAniMgr. The
 * tests check how each stored frame is laid out and padded, that bounding boxes cover only
 * vertices, and how playback positions interpolate vertices and the root offset. A further test
 * checks that damaged or inconsistent entries load as no object at all.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Animation/AniMgrVtx.h"
#include "Actors/Animation/AniObjVtx.h"
#include "AnimFixture.h"
#include "KeyedObjectWriter.h"
#include "Lib3D/Mesh.h"

using namespace datakit;

// One mesh of 5 vertices and an oriented placeholder (22 values a frame), three
// stored frames whose vertex 0 x is 100 f, and a root that moves by 160 a frame.
static VtxObject Pentagon()
{
    VtxObject o;
    for (int k = 0; k < 3; ++k) {
        RootKey r;
        r.x = (int16_t)(160 * k);
        o.rootKeys.push_back(r);
    }
    VtxAnimation a;
    a.tEnd = 300;
    a.fCount = 3;
    o.animations = {a};
    VtxMesh m;
    m.nv = 5;
    m.noph = 1;
    KeyedFace f;
    f.v[0] = 0; f.v[1] = 1; f.v[2] = 4;
    m.faces = {f};
    for (int k = 0; k < 3; ++k) {
        std::vector<int16_t> frame(22, 0);
        frame[0] = (int16_t)(100 * k);
        frame[4] = 50; // vertex 1 y
        frame[15] = 999; // the placeholder's x: not a vertex
        m.frames.push_back(frame);
    }
    o.meshes = {m};
    return o;
}

TEST(VertexAnim, FramesArePaddedAndPlayed)
{
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(WriteVertexObject(Pentagon()), "vtx.bin"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetType(), CAniObj::TYPE_VERTEX);
    const ANIOBJ_MESHES* m = static_cast<CAniObjVtx*>(obj.get())->GetMesh(0);
    ASSERT_NE(m, nullptr);
    // 5 vertices times 3 plus one oriented placeholder of 7 makes 22 values, padded to 24, the
    // next multiple of 4.
    EXPECT_EQ(m->frameSize, 24);
    EXPECT_EQ(m->Frame(1)[0], 100);
    EXPECT_EQ(m->Frame(2)[15], 999);
    VEC min, max;
    obj->GetBoundingBox(0, 0, 0, min, max);
    // Frame 2 puts vertex 0 at x 200, while the placeholder's 999 at index 15 stays out of the
    // box.
    EXPECT_EQ(max.x, 200) << "boxes cover the vertices only";
    EXPECT_EQ(max.y, 50);

    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(obj.get()));
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->HasVertexAnimation());
    p->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    p->SetFrame(2560);
    // Frame 2560 is read back as 2048, the position of the last stored frame.
    EXPECT_EQ(p->GetCurrentFrame(), 2048);
    p->SetFrame(640);
    EXPECT_EQ(p->GetCurrentFrame(), 512);

    CBaseMesh base;
    u16 counts[1] = {1}, ids[1] = {1};
    ASSERT_TRUE(base.init(5, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
    CMesh inst(0);
    ASSERT_EQ(inst.init(&base), 0);
    EXPECT_EQ(p->UpdateMesh(&inst, 0, 0), 0);
    // At 512, half way from frame 0 to frame 1, vertex 0 x lies between 0 and 100, so it is 50;
    // vertex 1 y is 50 in every frame.
    EXPECT_EQ(base.GetVertexArray()[0].InitialPos.x, 50);
    EXPECT_EQ(base.GetVertexArray()[1].InitialPos.y, 50);

    VEC off;
    p->GetMovementOffset(off, 512, 0);
    // The root moves from 0 to 160 between keys 0 and 1, so half way it is 80; the shifted form
    // expects 5, a sixteenth of that.
    EXPECT_EQ(off.x, 80);
    p->GetMovementOffsetShift(off, 512, 0);
    EXPECT_EQ(off.x, 5);

    int x = 11, y = 12, z = 13, qx = 14, qy = 15, qz = 16, qw = 17;
    // The outputs keep their starting values, so the call is expected to write none of them.
    EXPECT_EQ(p->GetOrientedPlaceholder(x, y, z, qx, qy, qz, qw, 0, 0, 0), 0);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(qw, 17);
}

// Each stored frame holds the vertices, then the unoriented placeholders, then the
// oriented ones, each group after its own ignored word in the entry.
TEST(VertexAnim, PlaceholdersFollowTheVerticesInEachFrame)
{
    struct Case { int nv, nuph, noph, frameSize; } cases[] = {
        {3, 1, 0, 12}, {3, 2, 1, 24}, {5, 1, 1, 28},
    };
    for (const Case& c : cases) {
        // Labels each case by its counts, so 3, 2 and 1 show as 321.
        SCOPED_TRACE(c.nv * 100 + c.nuph * 10 + c.noph);
        VtxObject o = Pentagon();
        VtxMesh& m = o.meshes[0];
        m.nv = c.nv;
        m.nuph = c.nuph;
        m.noph = c.noph;
        // With only 3 vertices, vertex 4 would lie outside the mesh.
        m.faces[0].v[2] = 2;
        // uph and oph are where the unoriented and the oriented placeholders begin in a frame.
        const int uph = 3 * c.nv, oph = uph + 3 * c.nuph, values = oph + 7 * c.noph;
        for (int k = 0; k < 3; ++k) {
            std::vector<int16_t> frame(values);
            for (int i = 0; i < values; ++i)
                frame[i] = (int16_t)(1000 * k + i + 1);
            m.frames[k] = frame;
        }
        std::unique_ptr<CAniObj> obj(animtest::LoadEntry(WriteVertexObject(o), "vtx.bin"));
        ASSERT_TRUE(obj);
        const ANIOBJ_MESHES* mesh = static_cast<CAniObjVtx*>(obj.get())->GetMesh(0);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->frameSize, c.frameSize);
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < values; ++i)
                EXPECT_EQ(mesh->Frame(k)[i], 1000 * k + i + 1) << "frame " << k << " value " << i;
            for (int i = values; i < c.frameSize; ++i)
                EXPECT_EQ(mesh->Frame(k)[i], 0) << "padding of frame " << k;
        }
        // The vertices still play: the last vertex's z of frame 2.
        std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(obj.get()));
        ASSERT_TRUE(p);
        p->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
        p->SetFrame(2560);
        ASSERT_EQ(p->GetCurrentFrame(), 2048);
        CBaseMesh base;
        u16 counts[1] = {1}, ids[1] = {1};
        ASSERT_TRUE(base.init(c.nv, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
        CMesh inst(0);
        ASSERT_EQ(inst.init(&base), 0);
        EXPECT_EQ(p->UpdateMesh(&inst, 0, 0), 0);
        // The last vertex's z sits at index uph-1, so in frame 2 it holds 2000+(uph-1)+1.
        EXPECT_EQ(base.GetVertexArray()[c.nv - 1].InitialPos.z, 2000 + uph);
    }
}

TEST(VertexAnim, DamagedEntriesLoadAsNoObject)
{
    const std::vector<uint8_t> good = WriteVertexObject(Pentagon());
    // The entry is cut after 5 bytes, after 40 bytes, and one byte short of its end.
    for (size_t cut : {size_t(5), size_t(40), good.size() - 1}) {
        std::vector<uint8_t> truncated(good.begin(), good.begin() + cut);
        EXPECT_EQ(animtest::LoadEntry(truncated, "vcut.bin"), nullptr) << cut;
    }
    VtxObject late = Pentagon();
    // Starting at 1, three frames need root keys 1 to 3, but only keys 0 to 2 exist.
    late.animations[0].fStart = 1; // frames 1..3 of 3 root keys
    EXPECT_EQ(animtest::LoadEntry(WriteVertexObject(late), "vlate.bin"), nullptr);
}
