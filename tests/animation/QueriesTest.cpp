// What each kind of animated object and player answers to the queries the
// renderer, the actors and the camera make: counts and lengths of the object,
// root rotations, track times, and the queries a kind has no data for, which
// leave their outputs as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjMA.h"
#include "Actors/Animation/AniObjSmp.h"
#include "Actors/Animation/AniReader.h"
#include "AnimFixture.h"
#include "KeyedObjectWriter.h"
#include "common/LZMAFile.h"

using namespace datakit;

namespace {

RootKey Turned(int qz, int qw)
{
    RootKey k;
    k.qz = (int16_t)qz;
    k.qw = (int16_t)qw;
    return k;
}

// Two animations over four root keys whose rotations differ; one mesh of 4
// vertices.
VtxObject TwoClips()
{
    VtxObject o;
    o.rootKeys = {Turned(0, 4096), Turned(100, 4000), Turned(200, 3900), Turned(300, 3800)};
    VtxAnimation a;
    a.tStart = 100;
    a.tEnd = 500;
    a.fCount = 2;
    VtxAnimation b;
    b.fStart = 2;
    b.fCount = 2;
    b.tEnd = 60;
    o.animations = {a, b};
    VtxMesh m;
    m.nv = 4;
    KeyedFace f;
    f.v[0] = 0; f.v[1] = 1; f.v[2] = 2;
    m.faces = {f};
    m.frames.assign(4, std::vector<int16_t>(12, 0));
    o.meshes = {m};
    return o;
}

// A skeleton of three bones (bone 2 turns with bone 1 and is placed on bone 0)
// whose root keys turn, and one triangle skinned on bone 2 with an oriented
// placeholder.
SkelObject Jointed()
{
    SkelObject o;
    BoneRecord b1, b2;
    b2.rotp = 1;
    b2.posp = 0;
    o.bones = {b1, b2};
    o.rootKeys = {Turned(0, 4096), Turned(50, 4090), Turned(90, 4080)};
    SkelAnimation a;
    a.tStart = 10;
    a.tEnd = 310;
    BoneKey k;
    k.full = true;
    k.q[3] = 4096;
    a.frames = {{k, k}, {k, k}, {k, k}};
    o.animations = {a};
    SkelMesh skin;
    skin.type = 1;
    skin.nv = 3;
    KeyedFace f;
    f.v[0] = 0; f.v[1] = 1; f.v[2] = 2;
    skin.faces = {f};
    SkinLink l;
    l.bone = 2;
    skin.links = {{l}, {l}, {l}};
    Placeholder grip;
    grip.bone = 2;
    const int16_t values[7] = {5, 6, 7, 1, 2, 3, 4000};
    std::copy(values, values + 7, grip.v);
    skin.oph = {grip};
    o.meshes = {skin};
    return o;
}

// The answers every query of the player gives that writes into its outputs,
// with the outputs filled beforehand by a mark.
struct Answers {
    int buildFrame, buildFrameAt;
    int unorientedXYZ, unorientedMat, orientedMat, orientedXYZ;
    int x, y, z, qx, qy, qz, qw;
    MAT m;
    int alpha, uv, vc;
    unsigned short a;
    int u, v;
    unsigned char r, g, b;
};

Answers Ask(CAniMgr& p)
{
    Answers s{};
    s.x = s.y = s.z = s.qx = s.qy = s.qz = s.qw = 77;
    s.m.m30 = 77;
    s.a = 77;
    s.u = s.v = 77;
    s.r = s.g = s.b = 77;
    s.buildFrame = p.BuildFrame();
    s.buildFrameAt = p.BuildFrame(0, 1024);
    s.unorientedXYZ = p.GetUnorientedPlaceholder(s.x, s.y, s.z, 0, 0, 4);
    s.unorientedMat = p.GetUnorientedPlaceholder(s.m, 0, 0, 4);
    s.orientedMat = p.GetOrientedPlaceholder(s.m, 0, 0, 4);
    s.orientedXYZ = p.GetOrientedPlaceholder(s.x, s.y, s.z, 0, 0, 4);
    s.alpha = p.GetCurrentALPHA(0, s.a, 0, 0);
    s.uv = p.GetCurrentUV(0, s.u, s.v, 0, 0, 0);
    s.vc = p.GetCurrentVC(0, s.r, s.g, s.b, 0, 0, 0);
    return s;
}

} // namespace

// The morph and vertex keyframe kinds have no pose to build, no placeholder
// matrices and (the morph kind) no tracks: each such query gives 0 and leaves
// what it was handed as it was.
TEST(AnimationQueries, QueriesAKindHasNoDataForLeaveTheirOutputs)
{
    std::unique_ptr<CAniObj> morph(animtest::LoadEntry(WriteMorphObject(animtest::SteppingObject(3, 16)), "qm.bin"));
    std::unique_ptr<CAniObj> vtx(animtest::LoadEntry(WriteVertexObject(TwoClips()), "qv.bin"));
    ASSERT_TRUE(morph && vtx);
    struct Case {
        const char* kind;
        CAniObj* obj;
        bool tracks; // the kind evaluates track values
    };
    for (const Case& c : {Case{"morph", morph.get(), false}, Case{"vertex", vtx.get(), true}}) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(c.obj));
        ASSERT_TRUE(p);
        p->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
        const Answers s = Ask(*p);
        EXPECT_EQ(s.buildFrame, 0);
        EXPECT_EQ(s.buildFrameAt, 0);
        EXPECT_EQ(s.unorientedXYZ, 0);
        EXPECT_EQ(s.unorientedMat, 0);
        EXPECT_EQ(s.orientedMat, 0);
        EXPECT_EQ(s.orientedXYZ, c.tracks ? 0 : -1) << "the morph kind has no feature point 0";
        for (int v : {s.x, s.y, s.z, s.qx, s.qy, s.qz, s.qw, s.m.m30, (int)s.a, s.u, s.v, (int)s.r, (int)s.g, (int)s.b})
            EXPECT_EQ(v, 77);
        EXPECT_EQ(s.m.m00, 0);
        EXPECT_EQ(s.alpha, 0);
        EXPECT_EQ(s.uv, 0) << "no track";
        EXPECT_EQ(s.vc, 0);
        if (!c.tracks) {
            EXPECT_EQ(p->GetAnimTime(), 0);
        }
    }
}

// The object's counts and lengths as each kind keeps them.
TEST(AnimationQueries, CountsAndLengthsOfEachKind)
{
    std::unique_ptr<CAniObj> morph(animtest::LoadEntry(WriteMorphObject(animtest::SteppingObject(3, 16)), "cm.bin"));
    std::unique_ptr<CAniObj> vtx(animtest::LoadEntry(WriteVertexObject(TwoClips()), "cv.bin"));
    std::unique_ptr<CAniObj> smp(animtest::LoadEntry(WriteSkeletalObject(Jointed()), "cs.bin"));
    ASSERT_TRUE(morph && vtx && smp);
    struct Case {
        const char* kind;
        CAniObj* obj;
        int type, length0, length1, vertices, features, bones;
    };
    const Case cases[] = {
        {"morph", morph.get(), CAniObj::TYPE_MORPH, 0, 0, 3, 0, 0},
        {"vertex", vtx.get(), CAniObj::TYPE_VERTEX, 400, 60, 4, FEAT_UV, 0},
        {"skeletal", smp.get(), CAniObj::TYPE_SKELETAL, 300, 0, 3, FEAT_UV, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.obj->GetType(), c.type);
        EXPECT_EQ(c.obj->GetAniLenght(0), c.length0);
        EXPECT_EQ(c.obj->GetAniLenght(1), c.length1);
        EXPECT_EQ(c.obj->GetAniLenght(9), 0) << "no such animation";
        EXPECT_EQ(c.obj->GetVtxCount(0), c.vertices);
        EXPECT_EQ(c.obj->GetVtxCount(5), 0) << "no such mesh";
        EXPECT_EQ(c.obj->GetMeshFeatures(0), c.features);
        EXPECT_TRUE(c.obj->IsMeshLoaded(0));
        EXPECT_EQ(c.obj->GetBonesCount(), c.bones);
    }
    // The skeleton's parents: rotation parent without `which`, position parent with it.
    EXPECT_EQ(smp->GetBoneParent(2, 0), 1);
    EXPECT_EQ(smp->GetBoneParent(2, 1), 0);
    EXPECT_EQ(smp->GetBoneParent(3, 0), 0) << "no such bone";
    EXPECT_EQ(morph->GetBoneParent(2, 0), 0);
    EXPECT_EQ(vtx->GetBoneParent(2, 1), 0);
}

// An object of no kind the players know answers the base type, and no player
// is made for it (nor for no object).
TEST(AnimationQueries, AnObjectOfNoKnownKindGetsNoPlayer)
{
    class NoKind : public CAniObj {
    public:
        int Load(CAniReader&, u16*, u16, s16*, s16, s16*, s16, bool) override { return 0; }
        int BuildBaseMeshes(CBaseMesh*, bool) override { return 0; }
        int GetFrmCount(int) override { return 1; }
        int GetAniLenght(int) override { return 0; }
        int GetVtxCount(int) override { return 0; }
        int GetMeshFeatures(int) override { return 0; }
        bool IsMeshLoaded(int) override { return false; }
    } none;
    EXPECT_EQ(none.GetType(), CAniObj::TYPE_NONE);
    EXPECT_EQ(CAniMgr::LoadAni(&none), nullptr);
    EXPECT_EQ(CAniMgr::LoadAni(nullptr), nullptr);
}

// The root rotation at a whole frame: the identity for the morph kind, the root
// key of the animation's frame for the keyed kinds (the last frame past its end).
TEST(AnimationQueries, RootRotationAtAWholeFrame)
{
    std::unique_ptr<CAniObj> morph(animtest::LoadEntry(WriteMorphObject(animtest::SteppingObject(3, 16)), "rm.bin"));
    std::unique_ptr<CAniObj> vtx(animtest::LoadEntry(WriteVertexObject(TwoClips()), "rv.bin"));
    animtest::Trim character;
    character.special = true; // only the character model keeps its root keys
    std::unique_ptr<CAniObj> smp(animtest::LoadEntry(WriteSkeletalObject(Jointed()), "rs.bin", character));
    ASSERT_TRUE(morph && vtx && smp);
    struct Case {
        const char* kind;
        CAniObj* obj;
        int ani, frm, qz, qw;
    };
    const Case cases[] = {
        {"morph", morph.get(), 0, 2, 0, 4096},
        {"vertex, first clip", vtx.get(), 0, 1, 100, 4000},
        {"vertex, second clip starts at key 2", vtx.get(), 1, 1, 300, 3800},
        {"vertex, past the end", vtx.get(), 1, 7, 300, 3800},
        {"skeletal", smp.get(), 0, 2, 90, 4080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(c.obj));
        ASSERT_TRUE(p);
        B_QUAT q(1, 2, 3, 4);
        p->GetPivotRot(q, c.ani, c.frm);
        EXPECT_EQ(q.x, 0);
        EXPECT_EQ(q.y, 0);
        EXPECT_EQ(q.z, c.qz);
        EXPECT_EQ(q.w, c.qw);
    }
}

// The skeleton's oriented placeholder as stored, its position scaled by the
// precision and no bone applied; one past the mesh's count leaves the outputs.
// Keys a placeholder carries are loaded with it, but the queries read only its
// stored values.
TEST(AnimationQueries, TheSkeletonsOrientedPlaceholderAsStored)
{
    SkelObject o = Jointed();
    Placeholder& grip = o.meshes[0].oph[0];
    grip.keys = {{40, {50, 60, 70, 0, 0, 0, 4096}}, {90, {-5, -6, -7, 1, 1, 1, 4095}}};
    Placeholder mark = grip;
    mark.keys = {{30, {11, 12, 13}}};
    o.meshes[0].uph = {mark};
    std::unique_ptr<CAniObj> smp(animtest::LoadEntry(WriteSkeletalObject(o), "os.bin"));
    ASSERT_TRUE(smp);
    const ANIOBJ_MESHES* mesh = static_cast<CAniObjSmp*>(smp.get())->GetMesh(0);
    ASSERT_TRUE(mesh);
    ASSERT_EQ(mesh->pOph[0].nKeys, 2);
    EXPECT_EQ(mesh->pOph[0].pKeys[1].time, 90u);
    EXPECT_EQ(mesh->pOph[0].pKeys[1].px, -5);
    EXPECT_EQ(mesh->pOph[0].pKeys[1].qw, 4095);
    ASSERT_EQ(mesh->pUph[0].nKeys, 1);
    EXPECT_EQ(mesh->pUph[0].pKeys[0].time, 30u);
    EXPECT_EQ(mesh->pUph[0].pKeys[0].z, 13);
    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(smp.get()));
    ASSERT_TRUE(p);
    p->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    p->BuildFrame();
    int v[7] = {0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(p->GetOrientedPlaceholder(v[0], v[1], v[2], v[3], v[4], v[5], v[6], 0, 0, 4), 0);
    EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{80, 96, 112, 1, 2, 3, 4000}));
    int x = 0, y = 0, z = 0;
    EXPECT_EQ(p->GetOrientedPlaceholder(x, y, z, 0, 0, 0), 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(z, 7);
    int w[7] = {77, 77, 77, 77, 77, 77, 77};
    p->GetOrientedPlaceholder(w[0], w[1], w[2], w[3], w[4], w[5], w[6], 0, 1, 4);
    EXPECT_EQ(std::vector<int>(w, w + 7), std::vector<int>(7, 77));
}

// The vertex kind's track time runs from the animation's start to its end
// across its frames, and wraps with the position.
TEST(AnimationQueries, TrackTimeOfTheVertexKind)
{
    std::unique_ptr<CAniObj> vtx(animtest::LoadEntry(WriteVertexObject(TwoClips()), "tv.bin"));
    ASSERT_TRUE(vtx);
    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(vtx.get()));
    ASSERT_TRUE(p);
    p->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    EXPECT_EQ(p->GetAnimTime(), 100);
    p->m_crtFrame1 = 1024; // half of the two frames' span
    EXPECT_EQ(p->GetAnimTime(), 300);
    p->m_crtFrame1 = 2048 + 512;
    EXPECT_EQ(p->GetAnimTime(), 200) << "a position past the end wraps";
}

// Only the counts of a morph entry are read for an object whose meshes were
// built before; any other kind gives no object.
TEST(AnimationQueries, AMinimalLoadReadsOnlyTheMorphCounts)
{
    MorphObject o = animtest::SteppingObject(3, 16);
    o.animations.push_back(o.animations[0]);
    const std::vector<uint8_t> bytes = WriteMorphObject(o);
    LZMAFile* f = animtest::OpenWritten(bytes, "min.bin");
    ASSERT_NE(f, nullptr);
    std::unique_ptr<CAniObj> obj(CAniObj::LoadMinimalObj(f, (int)bytes.size()));
    LZMAFile::Close(f);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->GetType(), CAniObj::TYPE_MORPH);
    EXPECT_EQ(obj->GetMeshCount(), 1);
    EXPECT_EQ(obj->GetAniCount(), 2);
    EXPECT_EQ(static_cast<CAniObjMA*>(obj.get())->pMorphani, nullptr) << "no record read";
    EXPECT_EQ(obj->m_pAABox, nullptr);

    const std::vector<uint8_t> skel = WriteSkeletalObject(Jointed());
    f = animtest::OpenWritten(skel, "minskel.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(CAniObj::LoadMinimalObj(f, (int)skel.size()), nullptr);
    LZMAFile::Close(f);
    // The keyed kinds read nothing in a minimal load.
    std::unique_ptr<CAniObj> vtx(animtest::LoadEntry(WriteVertexObject(TwoClips()), "minv.bin"));
    ASSERT_TRUE(vtx);
    f = animtest::OpenWritten(skel, "minskel.bin");
    CAniReader rd(f, (int)skel.size());
    EXPECT_EQ(vtx->LoadMinimal(rd), 0);
    EXPECT_EQ(rd.U8(), CAniObj::KIND_EXTENDED) << "the entry's first byte is still to read";
    EXPECT_EQ(vtx->GetAniCount(), 2);
    EXPECT_EQ(vtx->GetMeshCount(), 1);
    LZMAFile::Close(f);
}

// Blending two poses: quaternions per bone towards the second by t/1024 (the
// second taken negated when they point apart), and a vector by the same weight.
TEST(AnimationQueries, BlendsOfRotationsAndPositions)
{
    B_QUAT a[3] = {B_QUAT(0, 0, 0, 4096), B_QUAT(1024, 0, 0, 2048), B_QUAT(7, 7, 7, 7)};
    const B_QUAT b[3] = {B_QUAT(0, 0, 4096, 0), B_QUAT(-1024, 0, 0, -2048), B_QUAT(0, 0, 0, 0)};
    CAniMgr::InterpQuats(a, b, 256, 2);
    EXPECT_EQ(a[0].z, 1024);
    EXPECT_EQ(a[0].w, 3072);
    EXPECT_EQ(a[1].x, 1024) << "the opposite sign of the same rotation";
    EXPECT_EQ(a[1].w, 2048);
    EXPECT_EQ(a[2].x, 7) << "past the count";
    EXPECT_EQ(a[2].w, 7);

    struct Case { VEC from, to; int t; VEC out; };
    const Case cases[] = {
        {VEC(0, 0, 0), VEC(1024, -1024, 10), 512, VEC(512, -512, 5)},
        {VEC(100, 200, 300), VEC(0, 0, 0), 0, VEC(100, 200, 300)},
        {VEC(100, 200, 300), VEC(-4, 8, 12), 1024, VEC(-4, 8, 12)},
    };
    for (const Case& c : cases) {
        VEC v = c.from;
        CAniMgr::InterpVec(v, c.to, c.t);
        EXPECT_EQ(v.x, c.out.x) << c.t;
        EXPECT_EQ(v.y, c.out.y) << c.t;
        EXPECT_EQ(v.z, c.out.z) << c.t;
    }
}
