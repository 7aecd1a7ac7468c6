// The boxes a skeletal object computes at load, against a straightforward
// computation: every animation, every mesh, every whole frame posed with the
// player's own key decoding, and every point widening the s16 box in turn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObjSmp.h"
#include "AnimFixture.h"
#include "HeroModelWriter.h"
#include "KeyedObjectWriter.h"

using namespace datakit;

namespace {

// Points that did not fit the s16 box, over the last reference computation.
int s_outside = 0;

void WidenByPoint(int16_t* b, bool& seen, const VEC& p)
{
    const int v[3] = {p.x, p.y, p.z};
    for (int c = 0; c < 3; ++c) {
        if (v[c] < -32768 || v[c] > 32767)
            ++s_outside;
        if (!seen || v[c] < b[c])
            b[c] = (int16_t)v[c];
        if (!seen || v[c] > b[3 + c])
            b[3 + c] = (int16_t)v[c];
    }
    seen = true;
}

// The boxes as the object's record defines them, computed point by point.
std::vector<int16_t> ReferenceBoxes(CAniObjSmp& o, bool special)
{
    const int first = special ? 8 : 4, second = special ? 5 : 4;
    const int n = special ? 1 : o.m_nm;
    std::vector<int16_t> boxes(6 * n * o.m_na, 0);
    s_outside = 0;
    for (int a = 0; a < o.m_na; ++a) {
        const ANIMATION& an = o.pAniSmp->pAnimations[a];
        const bool keys = an.data && o.pAniSmp->nBones > 0;
        for (int mi = 0; mi < n; ++mi) {
            const ANIOBJ_MESHES* m = o.GetMesh(mi);
            int16_t* box = boxes.data() + 6 * (a * n + mi);
            bool seen = false;
            for (int e = 0; m && e < an.fCount; ++e) {
                if (keys) {
                    B_QUAT q[CAniMgr::MAX_BONES];
                    VEC root;
                    o.CalcQuatsSmpF(a, e << 10, q, root);
                    o.CalcMatsSmp(q, VEC());
                }
                if (!m->IsSkinned()) {
                    MAT mat;
                    mat.LoadIdentity();
                    o.GetObjectMatrixSmp(m, mat, a, e, first);
                    for (int k = 0; k < m->nv; ++k) {
                        const s16* v = m->RigidVertex(k);
                        const VEC p = VEC(v[0] << first, v[1] << first, v[2] << first) * mat;
                        WidenByPoint(box, seen, VEC(p.x >> second, p.y >> second, p.z >> second));
                    }
                } else if (keys) {
                    for (int k = 0; k < m->nv; ++k) {
                        const s16* l = m->Links(k);
                        VEC sum;
                        for (int i = 0; i < l[0]; ++i) {
                            const s16* link = l + 1 + 5 * i;
                            const VEC p = VEC(link[2], link[3], link[4]) * CAniMgr::pBoneMats[link[0]];
                            sum += VEC(link[1] * p.x, link[1] * p.y, link[1] * p.z);
                        }
                        WidenByPoint(box, seen, VEC(sum.x >> 17, sum.y >> 17, sum.z >> 17));
                    }
                }
            }
        }
    }
    return boxes;
}

// A fixed state of the shared bone matrices, so that the load and the
// reference start alike.
void ResetBoneMatrices()
{
    for (int j = 0; j < CAniMgr::MAX_BONES; ++j)
        CAniMgr::pBoneMats[j].LoadIdentity();
    CAniMgr::ClearCurrentQuats();
}

struct Lcg {
    uint32_t s;
    int Next(int lo, int hi) // lo..hi
    {
        s = s * 1664525u + 1013904223u;
        return lo + (int)((s >> 8) % (uint32_t)(hi - lo + 1));
    }
};

// A skeleton with turning bones (full keys, deltas and held frames), bones past
// 32, multi-link vertices, and rigid meshes on the root, on bones, on another
// mesh, baked and without own transform. `scale` multiplies the coordinates;
// large scales put points outside the s16 box and make products wrap (a
// skinned point, a 32-bit sum >> 17, always fits the box).
SkelObject TurningSkeleton(uint32_t seed, int bones, int scale)
{
    Lcg r{seed};
    SkelObject o;
    for (int j = 1; j < bones; ++j) {
        BoneRecord b;
        b.rotp = (int16_t)r.Next(0, j - 1);
        // Large scales hang the bones in one chain, far enough for the last
        // bone to carry its rigid mesh outside the s16 box.
        b.posp = (int16_t)(scale > 1 ? j - 1 : r.Next(0, j - 1));
        b.x = (int16_t)(r.Next(-50, 50) * scale);
        b.z = (int16_t)(scale > 1 ? r.Next(20000, 32000) : r.Next(0, 100));
        o.bones.push_back(b);
    }
    const int frameCounts[] = {1, 4, 9, 3, 12, 6};
    for (int fc : frameCounts) {
        SkelAnimation a;
        a.fStart = (int16_t)o.rootKeys.size();
        a.tEnd = fc * 64;
        for (int f = 0; f < fc; ++f) {
            const bool held = f > 0 && r.Next(0, 3) == 0;
            RootKey k;
            k.qx = (int16_t)(held ? o.rootKeys.back().qx : r.Next(-1500, 1500));
            k.qw = (int16_t)(held ? o.rootKeys.back().qw : r.Next(2500, 4096));
            o.rootKeys.push_back(k);
            std::vector<BoneKey> keys(bones - 1);
            for (int j = 1; j < bones; ++j) {
                BoneKey& bk = keys[j - 1];
                bk.full = j < 32 && (f == 0 || (!held && r.Next(0, 4) == 0));
                if (bk.full) {
                    for (int c = 0; c < 3; ++c)
                        bk.q[c] = (int16_t)r.Next(-2000, 2000);
                    bk.q[3] = (int16_t)r.Next(2000, 4096);
                } else {
                    for (int c = 0; c < 4; ++c)
                        bk.q[c] = (int16_t)(held ? 0 : r.Next(-100, 100));
                }
            }
            a.frames.push_back(keys);
        }
        o.animations.push_back(a);
    }
    const int K = (int)o.rootKeys.size();

    SkelMesh skin;
    skin.type = 1;
    skin.nv = 40;
    for (int k = 0; k < skin.nv; ++k) {
        std::vector<SkinLink> links(r.Next(0, 3));
        for (SkinLink& l : links) {
            l.bone = (int16_t)r.Next(0, bones - 1);
            l.weight = (int16_t)r.Next(0, 16384);
            l.x = (int16_t)(r.Next(-300, 300) * scale);
            l.y = (int16_t)(r.Next(-300, 300) * scale);
            l.z = (int16_t)(r.Next(-300, 300) * scale);
        }
        skin.links.push_back(links);
    }
    for (int k = 0; k + 2 < skin.nv; k += 3)
        skin.faces.push_back({{(int16_t)k, (int16_t)(k + 1), (int16_t)(k + 2)}, 1});
    o.meshes.push_back(skin);

    struct RigidCase { int16_t kind, index; int features; bool track; };
    const RigidCase rigid[] = {
        {-1, 0, FEAT_UV, true},               // on the root key, with a track
        {0, (int16_t)(bones - 1), FEAT_UV, false}, // on the last bone
        {0, 1, FEAT_UV, true},                // on bone 1, with a track
        {3, 0, FEAT_UV | FEAT_BAKED, false},  // baked into mesh 3's space
        {2, 0, FEAT_UV | FEAT_NO_OWN, false}, // no own transform
    };
    for (const RigidCase& c : rigid) {
        SkelMesh m;
        m.nv = 6;
        m.features = c.features;
        m.parentKind = c.kind;
        m.parentIndex = c.index;
        m.local[0] = (int16_t)(r.Next(-20, 20) * scale);
        m.local[2] = (int16_t)r.Next(1000, 4000);
        m.local[6] = 3000;
        for (int k = 0; k < 3 * m.nv; ++k)
            m.vertices.push_back((int16_t)(r.Next(-200, 200) * scale));
        m.faces = {{{0, 1, 2}, 1}, {{3, 4, 5}, 1}};
        if (c.track) {
            for (int k = 0; k < K; ++k) {
                RigidKey rk;
                rk.t[0] = r.Next(-3000, 3000) * scale * 40;
                rk.t[2] = r.Next(-3000, 3000) * scale * 40;
                rk.r[1] = (int16_t)r.Next(-1000, 1000);
                m.track.push_back(rk);
            }
        }
        m.nFrames = K;
        o.meshes.push_back(m);
    }
    return o;
}

class SkeletalBoxes : public ::testing::Test {
protected:
    // Loads the entry (boxes computed at load) and checks them against the
    // reference; `outside`: whether some points must fall outside the s16 box.
    void ExpectReferenceBoxes(const SkelObject& o, animtest::Trim trim, const char* what, bool outside = false)
    {
        SCOPED_TRACE(what);
        ASSERT_TRUE(o.boxes.empty());
        ResetBoneMatrices();
        std::unique_ptr<CAniObj> obj(animtest::LoadEntry(WriteSkeletalObject(o), "boxes.bin", trim));
        ASSERT_TRUE(obj);
        ASSERT_EQ(obj->GetType(), CAniObj::TYPE_SKELETAL);
        CAniObjSmp& smp = *static_cast<CAniObjSmp*>(obj.get());
        const int n = trim.special ? 1 : smp.m_nm;
        ASSERT_NE(smp.m_pAABox, nullptr);
        const std::vector<int16_t> loaded(smp.m_pAABox, smp.m_pAABox + 6 * n * smp.m_na);
        ResetBoneMatrices();
        const std::vector<int16_t> reference = ReferenceBoxes(smp, trim.special);
        EXPECT_EQ(s_outside > 0, outside);
        ASSERT_EQ(loaded.size(), reference.size());
        for (size_t i = 0; i < loaded.size(); ++i)
            ASSERT_EQ(loaded[i], reference[i]) << "entry " << i / 6 << " value " << i % 6;
        CAniMgr::ClearCurrentQuats();
    }
};

} // namespace

TEST_F(SkeletalBoxes, TheHeroModelMatchesTheReference)
{
    animtest::Trim character;
    character.special = true;
    ExpectReferenceBoxes(BuildHeroModel(), character, "hero, as a mission loads it");
    character.animations = {0, 3, 5, 466};
    ExpectReferenceBoxes(BuildHeroModel(), character, "hero with excluded animations");
    ExpectReferenceBoxes(BuildHeroModel(), {}, "hero as an ordinary object");
}

TEST_F(SkeletalBoxes, TurningSkeletonsMatchTheReference)
{
    struct Case { const char* what; uint32_t seed; int bones; int scale; bool special; bool outside; };
    const Case cases[] = {
        {"few bones", 1, 3, 1, false, false},
        {"bones past 32", 2, 40, 1, false, false},
        {"character", 3, 40, 1, true, false},
        {"points past the s16 box", 4, 30, 60, false, true},
        {"character of a large skeleton", 5, 36, 90, true, false},
        {"wrapping products", 6, 60, 100, false, true},
    };
    for (const Case& c : cases) {
        animtest::Trim trim;
        trim.special = c.special;
        if (c.special)
            trim.animations = {2};
        ExpectReferenceBoxes(TurningSkeleton(c.seed, c.bones, c.scale), trim, c.what, c.outside);
    }
}

// The sample models carry their box table: a mission load reads it instead of
// posing every frame, and it must hold what the poses reach.
TEST_F(SkeletalBoxes, StoredBoxesOfTheSampleModelsMatchTheReference)
{
    struct Case { const char* what; std::vector<uint8_t> entry; };
    const Case cases[] = {{"hero", WriteHeroModel()}, {"character with the NPCs' looks", WriteCharacterModel()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        animtest::Trim character;
        character.special = true;
        ASSERT_NE(c.entry, WriteSkeletalObject(BuildHeroModel())) << "the entry stores its boxes";
        std::unique_ptr<CAniObj> obj(animtest::LoadEntry(c.entry, "stored.bin", character));
        ASSERT_TRUE(obj);
        CAniObjSmp& smp = *static_cast<CAniObjSmp*>(obj.get());
        ASSERT_NE(smp.m_pAABox, nullptr);
        const std::vector<int16_t> stored(smp.m_pAABox, smp.m_pAABox + 6 * smp.m_na);
        ResetBoneMatrices();
        const std::vector<int16_t> reference = ReferenceBoxes(smp, true);
        ASSERT_EQ(stored.size(), reference.size());
        for (size_t i = 0; i < stored.size(); ++i)
            ASSERT_EQ(stored[i], reference[i]) << "animation " << i / 6 << " value " << i % 6;
        CAniMgr::ClearCurrentQuats();
    }
}
