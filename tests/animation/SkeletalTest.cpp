/*
 * Loads skeletal entries built by WriteSkeletalObject and checks what the loaded object and its
 * CAniMgr player give back: decoded bone keys, root motion for a character and a prop, excluded
 * animations, skinned and rigid meshes, placeholders, tracks, character trimming, boxes and
 * refused entries. A player is used in one order: SetAnim, then SetFrame or a frame position, then
 * BuildFrame. Only after that are the shared statics CAniMgr::pQuats1, pBoneMats and
 * pTransformMatrix read. Those statics are shared by every player, so each load clears the current
 * quats to keep a pose built earlier from being taken as the current one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Actors/Animation/AniMgrSmp.h"
#include "Actors/Animation/AniObjSmp.h"
#include "AnimFixture.h"
#include "KeyedObjectWriter.h"
#include "Lib3D/Mesh.h"

using namespace datakit;

// A key flagged full replaces the bone's rotation outright: in WholeAndBlendedPositions bone 1 at
// frame 2 reads z 200, frame 2's key alone.
static BoneKey Full(int x, int y, int z, int w)
{
    BoneKey k;
    k.full = true;
    k.q[0] = (int16_t)x; k.q[1] = (int16_t)y; k.q[2] = (int16_t)z; k.q[3] = (int16_t)w;
    return k;
}

// The same four components with the full flag cleared; a delta adds to the rotation built so far,
// so bone 2 in SmallSkeleton reaches x 8 + 2 + 2 = 12 and w 4096 - 1 - 1 = 4094 at frame 2.
static BoneKey Delta(int x, int y, int z, int w)
{
    BoneKey k = Full(x, y, z, w);
    k.full = false;
    return k;
}

// Material defaults to 1, the material the trimming tests keep while dropping 3 and 5.
static KeyedFace Tri(int a, int b, int c, int material = 1)
{
    KeyedFace f;
    f.v[0] = (int16_t)a; f.v[1] = (int16_t)b; f.v[2] = (int16_t)c;
    f.material = (int16_t)material;
    return f;
}

// Sets only the position; the rotation fields keep their defaults.
static RootKey Root(int x, int y, int z)
{
    RootKey k;
    k.x = (int16_t)x; k.y = (int16_t)y; k.z = (int16_t)z;
    return k;
}

// Three bones (bone 2 hangs 64 above bone 1), a skinned triangle on bone 2 and
// a rigid triangle on bone 1. Animation 0 has 4 frames in which bone 1 turns
// (z = 100 f) and bone 2 only has frame 0's key plus deltas; animation 1 has
// 2 frames. Root keys move by 100 in x and 10 in z per frame.
static SkelObject SmallSkeleton()
{
    SkelObject o;
    BoneRecord b1, b2;
    // Bone 2 takes both its rotation and its position from bone 1, 64 up in z, so rest-pose points
    // skinned on it rise by 64 before scaling.
    b2.rotp = 1; b2.posp = 1; b2.z = 64;
    o.bones = {b1, b2};
    // Six keys, four for animation 0 (fStart 0) and two for animation 1 (fStart 4); key k sits at
    // (100 k, 0, 10 k).
    for (int k = 0; k < 6; ++k)
        o.rootKeys.push_back(Root(100 * k, 0, 10 * k));
    SkelAnimation a;
    a.tStart = 0;
    a.tEnd = 4000;
    a.fStart = 0;
    for (int f = 0; f < 4; ++f)
        a.frames.push_back({Full(0, 0, 100 * f, 4000), f == 0 ? Full(8, 0, 0, 4096) : Delta(2, 0, 0, -1)});
    SkelAnimation b;
    b.fStart = 4;
    b.tEnd = 100;
    // The zero delta of frame 1 keeps bone 2 at the identity with w 4096, which the two-skin test
    // reads back.
    b.frames = {{Full(0, 0, 0, 4096), Full(0, 0, 0, 4096)}, {Full(0, 0, 0, 4096), Delta(0, 0, 0, 0)}};
    o.animations = {a, b};

    SkelMesh skin;
    skin.type = 1;
    skin.nv = 3;
    skin.faces = {Tri(0, 1, 2)};
    SkinLink l;
    l.bone = 2;
    l.weight = 4096;
    skin.links = {{l}, {l}, {l}};
    // With weight 4096 a link's share is 4096 / 2^17 = 1/32 of its point, so x 320 poses at 10 and
    // the rest offset 64 poses at z 2.
    skin.links[1][0].x = 320;
    skin.links[2][0].y = 320;
    Placeholder hand;
    hand.bone = 2;
    // Placeholder x 5 on bone 2, read back by the placeholder queries at shift 4.
    hand.v[0] = 5;
    skin.oph = {hand};
    skin.uph = {hand};
    SkelMesh rigid;
    rigid.nv = 3;
    rigid.faces = {Tri(0, 1, 2)};
    rigid.vertices = {0, 0, 0, 10, 0, 0, 0, 10, 0};
    // Parent kind 0 hangs the rigid mesh on the bone named by parentIndex, here bone 1.
    rigid.parentKind = 0;
    rigid.parentIndex = 1;
    o.meshes = {skin, rigid};
    return o;
}

class Skeletal : public ::testing::Test {
protected:
    // Builds the entry, loads it with the given trim, makes a player for it, and clears the
    // current quats so the first BuildFrame of each test poses from scratch.
    void Load(const SkelObject& o, animtest::Trim trim = {})
    {
        obj.reset(animtest::LoadEntry(WriteSkeletalObject(o), "skel.bin", trim));
        ASSERT_TRUE(obj);
        player.reset(CAniMgr::LoadAni(obj.get()));
        ASSERT_TRUE(player);
        CAniMgr::ClearCurrentQuats();
    }
    // Valid only after a skeletal load; tests use it to read the loaded record directly.
    CAniObjSmp* Smp() { return static_cast<CAniObjSmp*>(obj.get()); }

    std::unique_ptr<CAniObj> obj;
    std::unique_ptr<CAniMgr> player;
};

TEST_F(Skeletal, WholeAndBlendedPositions)
{
    Load(SmallSkeleton());
    EXPECT_EQ(obj->GetType(), CAniObj::TYPE_SKELETAL);
    EXPECT_EQ(obj->GetBonesCount(), 3);
    EXPECT_EQ(obj->GetBoneParent(2, 1), 1);
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    // Positions count 1024 per frame: 2048 is frame 2 and 2560 lies halfway between frames 2 and
    // 3.
    player->SetFrame(2048);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pQuats1[1].z, 200) << "frame 2's key alone";
    // Bone 2: frame 0's full key plus the deltas of frames 1 and 2.
    EXPECT_EQ(CAniMgr::pQuats1[2].x, 12);
    EXPECT_EQ(CAniMgr::pQuats1[2].w, 4094);

    player->SetFrame(2560);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pQuats1[1].z, 250) << "frames 2 and 3 blended 512:512";
    // Half of frame 3's delta of 2 added to 12.
    EXPECT_EQ(CAniMgr::pQuats1[2].x, 13);
}

// Every skinned mesh carries the key blocks again: the last ones read stay, in
// one pool, and the animations play from them as from a single mesh's.
TEST_F(Skeletal, ASecondSkinnedMeshsKeyBlocksReplaceTheFirstOnes)
{
    SkelObject o = SmallSkeleton();
    // A second skinned mesh without placeholders, so its own copy of the key blocks is the last
    // one read.
    o.meshes.push_back(o.meshes[0]);
    o.meshes.back().oph.clear();
    o.meshes.back().uph.clear();
    Load(o);
    const ANIMATION* an = Smp()->pAniSmp->pAnimations;
    ASSERT_NE(an[0].data, nullptr);
    // Animation 0's keys start at the pool's first byte.
    EXPECT_EQ(an[0].data, Smp()->pAniSmp->pKeyBlocks);
    EXPECT_GT(an[1].data, an[0].data) << "the second block follows the first in the pool";
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(2560);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pQuats1[1].z, 250);
    EXPECT_EQ(CAniMgr::pQuats1[2].x, 13);
    player->SetAnim(1, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(1024);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pQuats1[2].w, 4096);
}

TEST_F(Skeletal, PoseCacheKeyCoversMakeStaticAndIsClearedPerFrame)
{
    Load(SmallSkeleton());
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(1024);
    player->BuildFrame();
    // A sentinel in a bone matrix: it survives only if BuildFrame skips the rebuild.
    CAniMgr::pBoneMats[1].m30 = 12345; // would be rebuilt by a cache miss
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pBoneMats[1].m30, 12345) << "same state: cache hit";
    CAniMgr::ClearCurrentQuats();
    player->BuildFrame();
    EXPECT_NE(CAniMgr::pBoneMats[1].m30, 12345) << "cleared: recomputed";

    // A second instance in the same position but static must not reuse the pose.
    std::unique_ptr<CAniMgr> other(CAniMgr::LoadAni(obj.get()));
    // The last SetAnim argument makes this instance static; at the same animation and frame it
    // must still rebuild.
    other->SetAnim(0, CAniMgr::MODE_FORWARD, 1);
    other->SetFrame(1024);
    CAniMgr::pBoneMats[1].m30 = 12345;
    other->BuildFrame();
    EXPECT_NE(CAniMgr::pBoneMats[1].m30, 12345);
}

TEST_F(Skeletal, RootOfTheCharacterAndOfAProp)
{
    // The last trim field marks the object as the character, whose root keys are kept.
    Load(SmallSkeleton(), {{}, {}, {}, true});
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(1024);
    player->BuildFrame();
    // The character's root keeps its vertical motion (frame 1's z 10, times 16) but not its
    // horizontal one.
    EXPECT_EQ(CAniMgr::pBoneMats[0].m30, 0) << "horizontal motion left to the owner";
    EXPECT_EQ(CAniMgr::pBoneMats[0].m32, 10 * 16);
    VEC off;
    player->GetMovementOffsetShift(off, 1536, 0);
    // At position 1536 the root lies halfway between x 100 and x 200, at 150; the expected offset
    // is half of that.
    EXPECT_EQ(off.x, 150 >> 1);
    // Once the player is static, the root's x is put into the bone matrix as well: frame 1's 100
    // times 16.
    player->ForceStaticState(1);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pBoneMats[0].m30, 100 * 16);
    EXPECT_EQ(player->SetNextFrame(0), 0);
    EXPECT_EQ(player->GetSpeedX(false), (100 * (1024 + 787) >> 10) - 100);

    // A second Load replaces both the object and the player held by the fixture.
    Load(SmallSkeleton()); // not special: every root key is skipped
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 1);
    player->SetFrame(2048);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pBoneMats[0].m30, 0);
    EXPECT_EQ(CAniMgr::pBoneMats[0].m32, 0);
    player->GetMovementOffset(off, 2048, 0);
    EXPECT_EQ(off.x, 0);
}

TEST_F(Skeletal, ExcludedAnimationKeepsNoRootKeys)
{
    // Animations 0 and 500 are excluded; 500 names no animation. Animation 0's four root keys are
    // dropped, so animation 1 now starts at key 0, and its frame 1 is the old key 5 with x 500.
    Load(SmallSkeleton(), {{0, 500}, {}, {}, true});
    const ANIOBJ_SMP* r = Smp()->pAniSmp;
    EXPECT_EQ(r->nFrames, 2);
    EXPECT_EQ(r->pAnimations[1].fStart, 0);
    EXPECT_EQ(r->pAnimations[0].data, nullptr);
    EXPECT_EQ(obj->GetFrmCount(0), 0);
    VEC off;
    player->GetMovementOffset(off, 1024, 1);
    EXPECT_EQ(off.x, 500) << "root key 5 now at index 1";
}

// An excluded animation's key block is passed over, not kept: the next block
// still reads from its own place, and a damaged excluded block still fails.
TEST_F(Skeletal, AnExcludedAnimationsKeyBlockIsCheckedAndPassedOver)
{
    SkelObject o = SmallSkeleton();
    // Distinct values in animation 1's second frame show whether its block was read from its own
    // place after the excluded block.
    o.animations[1].frames[1] = {Full(0, 0, 300, 4000), Delta(3, 0, 0, -1)};
    Load(o, {{0}, {}, {}, false});
    EXPECT_EQ(Smp()->pAniSmp->pAnimations[0].data, nullptr);
    player->SetAnim(1, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(1024);
    player->BuildFrame();
    EXPECT_EQ(CAniMgr::pQuats1[1].z, 300);
    EXPECT_EQ(CAniMgr::pQuats1[2].x, 3);
    // The delta of 3 and -1 applied to frame 0's identity key for bone 2.
    EXPECT_EQ(CAniMgr::pQuats1[2].w, 4095);

    // Animation 0's flags ask for more full keys than its record counts.
    o.animations[0].frames[1][1] = Full(0, 0, 1, 4096);
    std::vector<uint8_t> lying = WriteSkeletalObject(o);
    const size_t sizeField = 4 + 32 + 12; // first animation record's full-key count
    ASSERT_EQ(lying[sizeField], 4);
    lying[sizeField] = 3;
    EXPECT_EQ(animtest::LoadEntry(lying, "flags.bin", std::vector<uint16_t>{0}), nullptr);
}

TEST_F(Skeletal, SkinnedAndRigidMeshesAndPlaceholders)
{
    Load(SmallSkeleton());
    player->SetAnim(1, CAniMgr::MODE_FORWARD, 0);
    CBaseMesh base;
    u16 counts[1] = {1}, ids[1] = {1};
    ASSERT_TRUE(base.init(3, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
    CMesh inst(0);
    ASSERT_EQ(inst.init(&base), 0);
    player->BuildFrame();
    // UpdateMesh returns 1 when it wrote the mesh and 0 for an index past the meshes.
    ASSERT_EQ(player->UpdateMesh(&inst, 0, 0), 1);
    // Rest pose: bone 2 sits 64 above the origin; a link position p becomes
    // (4096 * (p + (0, 0, 64))) >> 17 = (p + 64) / 32.
    const TVertex* v = base.GetVertexArray();
    EXPECT_EQ(v[0].InitialPos.z, 2);
    EXPECT_EQ(v[1].InitialPos.x, 10);
    EXPECT_EQ(v[2].InitialPos.y, 10);
    EXPECT_EQ(CAniMgr::pTransformMatrix.m00, 4096) << "skinned mesh: identity transform";

    // Rigid triangle on bone 1 at rest: vertex 1 at (10, 0, 0) stays at x 10.
    ASSERT_EQ(player->UpdateMesh(&inst, 1, 0), 1);
    EXPECT_EQ(v[1].InitialPos.x, 10);
    EXPECT_EQ(player->UpdateMesh(&inst, 2, 0), 0) << "no such mesh";

    MAT m;
    // The matrix holds the point at shift 4, x 5 << 4 = 80, with z 64 from bone 2's offset; the
    // unoriented query below gives the same point shifted back down, x 5 and z 64 >> 4 = 4.
    ASSERT_EQ(player->GetOrientedPlaceholder(m, 0, 0, 4), 0);
    EXPECT_EQ(m.m30, 5 << 4);
    EXPECT_EQ(m.m32, 64);
    int x = 0, y = 0, z = 0;
    ASSERT_EQ(player->GetUnorientedPlaceholder(x, y, z, 0, 0, 4), 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(z, 64 >> 4);
    MAT untouched;
    untouched.m30 = 77;
    // An index past the placeholders returns -1 and leaves the matrix as it was.
    EXPECT_EQ(player->GetOrientedPlaceholder(untouched, 0, 1, 4), -1) << "past the mesh's placeholders";
    EXPECT_EQ(untouched.m30, 77);
    EXPECT_EQ(player->GetOrientedPlaceholder(untouched, 1, 0, 4), -1) << "the rigid mesh has none";
}

// A rigid mesh whose track is kept elsewhere: its bytes are read past, so the
// mesh, its placeholder and the mesh after it read as if it had no track.
TEST_F(Skeletal, ARigidTrackKeptElsewhereIsReadPast)
{
    // The mesh list is the skin, a rigid mesh with placeholder tip, and a plain copy of the rigid
    // mesh. With foreignTrack the middle mesh is also flagged FEAT_NO_OWN and carries track bytes
    // the reader must skip.
    auto object = [](bool foreignTrack) {
        SkelObject o = SmallSkeleton();
        SkelMesh rigid = o.meshes[1];
        Placeholder tip;
        tip.v[0] = 3; tip.v[1] = 4; tip.v[2] = 5;
        rigid.uph = {tip};
        if (foreignTrack) {
            rigid.features |= FEAT_NO_OWN;
            rigid.track.resize(200); // (2 * 200 + 7) >> 8 = 1 byte of marks
            rigid.noOwnBytes = 9;
        }
        o.meshes = {o.meshes[0], rigid, o.meshes[1]};
        return o;
    };
    struct Read { int mesh1[3], placeholder[3], mesh2[3]; };
    // For meshes 1 and 2 this records vertex 1's x and the transform's m30 and m00, plus mesh 1's
    // placeholder 0 at shift 0. Every value must be the same with and without the foreign track.
    auto read = [this](const SkelObject& o) {
        Read r = {};
        Load(o);
        EXPECT_TRUE(obj->IsMeshLoaded(1));
        EXPECT_TRUE(obj->IsMeshLoaded(2));
        player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
        player->BuildFrame();
        for (int mesh : {1, 2}) {
            CBaseMesh base;
            u16 counts[1] = {1}, ids[1] = {1};
            EXPECT_TRUE(base.init(3, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
            CMesh inst(0);
            EXPECT_EQ(inst.init(&base), 0);
            player->UpdateMesh(&inst, mesh, 0);
            const auto& m = CAniMgr::pTransformMatrix;
            int* out = mesh == 1 ? r.mesh1 : r.mesh2;
            out[0] = base.GetVertexArray()[1].InitialPos.x;
            out[1] = m.m30;
            out[2] = m.m00;
        }
        player->GetUnorientedPlaceholder(r.placeholder[0], r.placeholder[1], r.placeholder[2], 1, 0, 0);
        return r;
    };
    const Read plain = read(object(false));
    const Read foreign = read(object(true));
    EXPECT_EQ(plain.mesh1[0], 10);
    EXPECT_EQ(plain.mesh2[0], 10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(foreign.mesh1[i], plain.mesh1[i]) << i;
        EXPECT_EQ(foreign.placeholder[i], plain.placeholder[i]) << i;
        EXPECT_EQ(foreign.mesh2[i], plain.mesh2[i]) << i;
    }
}

// Alpha, UV and colour tracks on a rigid triangle.
static SkelObject TrackedProp()
{
    SkelObject o;
    // Two root keys and frames with no bone keys, so only the mesh's tracks move.
    o.rootKeys = {Root(0, 0, 0), Root(0, 0, 0)};
    SkelAnimation a;
    a.tStart = 0;
    a.tEnd = 2000;
    a.frames = {{}, {}};
    o.animations = {a};
    SkelMesh m;
    m.nv = 3;
    m.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    m.features = FEAT_UV | FEAT_ALPHA_TRACKS | FEAT_UV_TRACKS | FEAT_VC_TRACKS;
    // Material 7 ties the face to the alpha track below.
    m.faces = {Tri(0, 1, 2, 7)};
    AlphaTrack fade;
    fade.material = 7;
    fade.keys = {{0, 0}, {1000, 128}};
    m.tracks.alpha = {fade};
    // A remap r selects UV track r + 1, so -1 picks track 0, 0 picks track 1 and 1 picks a track
    // that does not exist.
    m.tracks.uvRemap = {-1, 0, 1};
    m.tracks.uv = {{{0, 10, 20}}, {{0, 0, 0}, {100, 100, 1000}}};
    m.tracks.vcRemap = {-1, -1, -1};
    // The colour track runs its low byte from 0 to 255 over 0..1000, which the test reads as red
    // 127 at time 500.
    m.tracks.vc = {{{0, 0x000000}, {1000, 0x0000FF}}};
    o.meshes = {m};
    return o;
}

TEST_F(Skeletal, TrackValues)
{
    Load(TrackedProp());
    unsigned short alpha = 0;
    struct Case { int time; int alpha; };
    // Alpha runs linearly from 0 to 128 over times 0..1000, so time 500 gives 64; past the last
    // key it holds 128.
    for (const Case& c : {Case{0, 0}, Case{500, 64}, Case{1000, 128}, Case{5000, 128}}) {
        ASSERT_EQ(player->GetCurrentALPHA(c.time, alpha, 0, 0), 1);
        EXPECT_EQ(alpha, c.alpha) << c.time;
    }
    EXPECT_EQ(player->GetCurrentALPHA(0, alpha, 0, 1), 0) << "no such track";

    int u = 0, v = 0;
    ASSERT_EQ(player->GetCurrentUV(50, u, v, 0, 0, 0), 1);
    EXPECT_EQ(u, 10) << "remap -1 selects track 0";
    ASSERT_EQ(player->GetCurrentUV(50, u, v, 0, 0, 1), 1);
    // Track 1 at time 50 lies halfway between (0, 0) and (100, 1000).
    EXPECT_EQ(u, 50);
    EXPECT_EQ(v, 500);
    EXPECT_EQ(player->GetCurrentUV(50, u, v, 0, 0, 2), 0) << "remap 1 would read past the two tracks";
    EXPECT_EQ(player->GetCurrentUV(50, u, v, 0, 1, 0), 0) << "no such face";

    unsigned char r = 0, g = 0, b = 0;
    ASSERT_EQ(player->GetCurrentVC(500, r, g, b, 0, 0, 0), 1);
    EXPECT_EQ(r, 127);

    // Drawing writes the group alpha and the corner coordinates.
    std::unique_ptr<CBaseMesh[]> bases(new CBaseMesh[1]);
    ASSERT_EQ(obj->BuildBaseMeshes(bases.get(), false), 0);
    ASSERT_NE(bases[0].m_alphaGroups, nullptr);
    EXPECT_EQ(bases[0].m_alphaGroups[0], 0);
    CMesh inst(0);
    ASSERT_EQ(inst.init(&bases[0]), 0);
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    player->SetFrame(256); // time 2000 * 256 / 2048 = 250
    EXPECT_EQ(player->GetAnimTime(), 250);
    player->UpdateMeshStart(&inst, 0);
    // Alpha at time 250: 128 * 250 / 1000 = 32.
    EXPECT_EQ(inst.m_alphaValueGroups[0], 32);
    player->UpdateMesh(&inst, 0, 0);
    const TFace& f = bases[0].m_faceGroups[0][0];
    // At time 250 track 1 is past its last key at 100 and holds u 100; corner B's track 0 has one
    // key, u 10.
    EXPECT_EQ(f.uA, 100) << "corner A asks for file corner 1";
    EXPECT_EQ(f.uB, 10) << "corner B asks for file corner 0";
}

TEST_F(Skeletal, CharacterTrimming)
{
    SkelObject o = SmallSkeleton();
    o.meshes[0].faces = {Tri(0, 1, 2, 3), Tri(0, 1, 2, 5), Tri(0, 1, 2, 1)};
    o.meshes[0].nv = 3;
    SkelMesh extra = o.meshes[1];
    extra.faces = {Tri(0, 1, 2, 3), Tri(0, 2, 1, 4)};
    // Sixteen copies of the extra rigid mesh make meshes 1 to 16.
    o.meshes.resize(17, extra);
    // Materials 3 and 5 are dropped from the character; of the extra meshes, only mesh 16 is
    // expected to load.
    Load(o, {{}, {3, 5}, {0}, true});
    EXPECT_TRUE(obj->IsMeshLoaded(0));
    for (int i = 1; i <= 15; ++i)
        EXPECT_FALSE(obj->IsMeshLoaded(i)) << i;
    ASSERT_TRUE(obj->IsMeshLoaded(16));
    const ANIOBJ_MESHES* body = Smp()->GetMesh(0);
    EXPECT_EQ(body->nf, 1) << "faces of materials 3 and 5 dropped";
    EXPECT_EQ(body->Face(0)[3], 1);
    const ANIOBJ_MESHES* m16 = Smp()->GetMesh(16);
    EXPECT_EQ(m16->nf, 2) << "other meshes keep their count";
    EXPECT_EQ(m16->Face(0)[3], 4);
    // Mesh 16 loses its material-3 face, the material-4 face moves to the front, and the freed
    // slot reads zeros.
    EXPECT_EQ(m16->Face(1)[2], 0) << "zero-filled at the end";
    const CHARACTER_MESH_STRUCT* cms = obj->GetCMS();
    ASSERT_NE(cms, nullptr);
    // The body's one remaining face, of material 1, uses three vertices; dropped material 3 lists
    // none.
    EXPECT_EQ(cms->nVerts[1], 3);
    EXPECT_EQ(cms->nVerts[3], 0);
    // Mesh 5 was not loaded, so nothing is drawn for it.
    EXPECT_EQ(player->UpdateMesh(nullptr, 5, 1), 0);
    VEC min, max;
    obj->GetBoundingBox(0, 0, 5, min, max); // one box per animation
    EXPECT_EQ(Smp()->m_use_first_mesh_bsphere, true);
}

// A body vertex that only dropped faces use keeps its place but not its links:
// it poses at the origin, and what follows it in the entry still reads in place.
TEST_F(Skeletal, ABodyVertexOnlyDroppedFacesUseHasNoLinks)
{
    SkelObject o = SmallSkeleton();
    SkelMesh& body = o.meshes[0];
    body.nv = 4;
    // Vertex 3 copies vertex 1's link and adds a second one, so if its links were kept it would
    // pose away from the origin.
    body.links.push_back(body.links[1]); // vertex 3 would sit where vertex 1 does
    body.links[3].push_back(body.links[3][0]);
    body.faces = {Tri(0, 1, 2, 1), Tri(1, 3, 2, 3)};
    Load(o, {{}, {3}, {}, false});
    ASSERT_EQ(Smp()->GetMesh(0)->nf, 1);
    player->SetAnim(1, CAniMgr::MODE_FORWARD, 0);
    CBaseMesh base;
    u16 counts[1] = {1}, ids[1] = {1};
    ASSERT_TRUE(base.init(4, 1, counts, ids, CBaseMesh::FLAG_OWN_VERTICES));
    CMesh inst(0);
    ASSERT_EQ(inst.init(&base), 0);
    player->BuildFrame();
    ASSERT_EQ(player->UpdateMesh(&inst, 0, 0), 1);
    const TVertex* v = base.GetVertexArray();
    EXPECT_EQ(v[1].InitialPos.x, 10);
    EXPECT_EQ(v[2].InitialPos.y, 10);
    // The vertex used only by the dropped material-3 face is posed at the origin.
    EXPECT_EQ(v[3].InitialPos.x, 0);
    EXPECT_EQ(v[3].InitialPos.z, 0);
    int x = 0, y = 0, z = 0;
    ASSERT_EQ(player->GetUnorientedPlaceholder(x, y, z, 0, 0, 4), 0);
    EXPECT_EQ(x, 5) << "the placeholders after the links read in place";
    ASSERT_TRUE(obj->IsMeshLoaded(1));
}

// A character's body lists, per material, the vertices its faces use, in the
// order the faces of that material first use them, each once per material.
TEST_F(Skeletal, CharacterVertexListsPerMaterial)
{
    SkelObject o = SmallSkeleton();
    o.meshes[0].nv = 6;
    o.meshes[0].links.resize(6, o.meshes[0].links[0]);
    // Material 1's faces (2, 3, 0) and (4, 2, 5) list 2, 3, 0, 4, 5. Material 2's faces (0, 1, 2)
    // and (3, 1, 4) list 0, 1, 2, 3, 4. The repeated 5 of material 127 is listed once.
    o.meshes[0].faces = {Tri(0, 1, 2, 2), Tri(2, 3, 0, 1), Tri(3, 1, 4, 2), Tri(4, 2, 5, 1), Tri(5, 5, 0, 127)};
    Load(o, {{}, {}, {}, true});
    const CHARACTER_MESH_STRUCT* cms = obj->GetCMS();
    ASSERT_NE(cms, nullptr);
    const std::vector<int16_t> want[] = {{}, {2, 3, 0, 4, 5}, {0, 1, 2, 3, 4}};
    for (int mat = 0; mat < 3; ++mat)
        EXPECT_EQ(std::vector<int16_t>(cms->verts[mat], cms->verts[mat] + cms->nVerts[mat]), want[mat]) << mat;
    EXPECT_EQ(std::vector<int16_t>(cms->verts[127], cms->verts[127] + cms->nVerts[127]), (std::vector<int16_t>{5, 0}));
}

TEST_F(Skeletal, BoxesComputedWhenTheEntryHasNone)
{
    SkelObject o = SmallSkeleton();
    Load(o);
    VEC min, max;
    // With no table in the entry, the boxes come from posing the rigid triangle on bone 1.
    obj->GetBoundingBox(1, 0, 1, min, max);
    // The rigid triangle on bone 1 at rest: (0..10, 0..10, 0) with shifts 4 and 4.
    EXPECT_EQ(max.x, 10);
    EXPECT_EQ(max.y, 10);
    EXPECT_EQ(min.z, 0);

    // Two animations times two meshes times six values, all 7, so a box read from this table is
    // easy to recognise.
    o.boxes = std::vector<int16_t>(2 * 2 * 6, 7);
    Load(o);
    obj->GetBoundingBox(1, 0, 1, min, max);
    EXPECT_EQ(max.x, 7) << "the entry's table is used";
}

TEST(SkeletalLoad, DamagedEntriesLoadAsNoObject)
{
    const SkelObject good = SmallSkeleton();
    const std::vector<uint8_t> bytes = WriteSkeletalObject(good);
    std::unique_ptr<CAniObj> ok(animtest::LoadEntry(bytes, "good.bin"));
    ASSERT_TRUE(ok);
    // Cuts inside the header, early in the records, in the middle and one byte short of the end.
    for (size_t cut : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + cut);
        EXPECT_EQ(animtest::LoadEntry(truncated, "cut.bin"), nullptr) << cut;
    }
    struct Case { const char* what; SkelObject o; };
    std::vector<Case> cases;
    SkelObject manyBones = good;
    // Sixty bone records plus the root make 61 bones.
    manyBones.bones.resize(60);
    cases.push_back({"61 bones", manyBones});
    SkelObject badParent = good;
    // Bone 3 does not exist in a three-bone skeleton.
    badParent.bones[1].posp = 3;
    cases.push_back({"parent past the bones", badParent});
    SkelObject badLink = good;
    badLink.meshes[0].links[0][0].bone = 3;
    cases.push_back({"link to a missing bone", badLink});
    SkelObject badSpan = good;
    // Starting at key 5, two frames need keys 5 and 6, but only keys 0 to 5 exist.
    badSpan.animations[1].fStart = 5;
    cases.push_back({"animation past the root keys", badSpan});
    SkelObject badFace = good;
    // Vertex 3 of a three-vertex mesh.
    badFace.meshes[1].faces[0].v[2] = 3;
    cases.push_back({"face past the vertices", badFace});
    for (const Case& c : cases)
        EXPECT_EQ(animtest::LoadEntry(WriteSkeletalObject(c.o), "bad.bin"), nullptr) << c.what;

    // A key block whose flags ask for more full keys than the record's count.
    SkelObject flagged = good;
    flagged.animations[0].frames[1][1] = Full(0, 0, 1, 4096);
    std::vector<uint8_t> lying = WriteSkeletalObject(flagged);
    const size_t sizeField = 4 + 32 + 12; // first animation record's full-key count
    ASSERT_EQ(lying[sizeField], 4);
    lying[sizeField] = 3;
    EXPECT_EQ(animtest::LoadEntry(lying, "flags.bin"), nullptr);
    // A full-key count the entry cannot hold: refused before any block is kept.
    lying[sizeField] = 0xFF;
    lying[sizeField + 1] = 0x7F;
    EXPECT_EQ(animtest::LoadEntry(lying, "count.bin"), nullptr);
}

TEST(SkeletalLoad, BonesFrom32OnAreAlwaysDeltas)
{
    SkelObject o;
    o.bones.resize(33); // B = 34: bones 32 and 33 have no flag bit
    o.rootKeys = {Root(0, 0, 0), Root(0, 0, 0)};
    SkelAnimation a;
    std::vector<BoneKey> f0(33, Full(0, 0, 0, 4096)), f1(33, Delta(0, 0, 0, 0));
    // Keys are indexed by bone minus one, so index 31 is bone 32.
    f0[31] = Delta(3, 0, 0, 1); // bone 32 at frame 0
    f1[31] = Delta(2, 0, 0, 0);
    f1[2] = Full(0, 7, 0, 4096); // bone 3 full in frame 1
    a.frames = {f0, f1};
    o.animations = {a};
    SkelMesh m;
    m.type = 1;
    m.nv = 1;
    m.links = {{SkinLink()}};
    o.meshes = {m};
    std::unique_ptr<CAniObj> obj(animtest::LoadEntry(WriteSkeletalObject(o), "b34.bin"));
    ASSERT_TRUE(obj);
    B_QUAT q[CAniMgr::MAX_BONES];
    VEC root;
    // Position 1024 is frame 1.
    static_cast<CAniObjSmp*>(obj.get())->CalcQuatsSmpF(0, 1024, q, root);
    // Bone 32 has no flag bit, so both of its keys are deltas applied to zero: x 3 + 2 and w 1 +
    // 0. Bone 3 takes its full key of frame 1, and bone 4 keeps its identity.
    EXPECT_EQ(q[32].x, 5);
    EXPECT_EQ(q[32].w, 1);
    EXPECT_EQ(q[3].y, 7);
    EXPECT_EQ(q[4].w, 4096);
}
