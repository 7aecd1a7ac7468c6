#include "CharacterBoxes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <set>

#include "Actors/Animation/BoneMath.h"

namespace datakit {

namespace {

// The running bone values of one animation: a full key replaces a bone's value,
// a delta adds to it (frame 0's deltas, of bones from 32 up, start from zero).
void DecodeFrame(const std::vector<BoneKey>& keys, int nBones, int frame, std::vector<B_QUAT>& val)
{
    for (int j = 1; j < nBones; ++j) {
        const BoneKey k = (size_t)(j - 1) < keys.size() ? keys[j - 1] : BoneKey();
        const bool full = j < 32 && (frame == 0 || k.full);
        B_QUAT& v = val[j];
        if (full) {
            v = B_QUAT(k.q[0], k.q[1], k.q[2], k.q[3]);
        } else {
            const int base[4] = {frame == 0 ? 0 : v.x, frame == 0 ? 0 : v.y, frame == 0 ? 0 : v.z, frame == 0 ? 0 : v.w};
            v = B_QUAT(base[0] + (int8_t)k.q[0], base[1] + (int8_t)k.q[1], base[2] + (int8_t)k.q[2],
                       base[3] + (int8_t)k.q[3]);
        }
    }
}

// The bone matrices of one pose: each bone's rotation composed with its rotation
// parent's, its offset carried by its position parent's matrix.
void Pose(const SkelObject& obj, const std::vector<B_QUAT>& q, std::vector<MAT>& mats)
{
    mats[0].FromQuat(q[0], 2);
    for (int j = 1; j < obj.BoneCount(); ++j) {
        const BoneRecord& b = obj.bones[j - 1];
        mats[j].FromQuat(q[j], 2);
        mats[j].Mult33(mats[b.rotp]);
        const VEC offset = VEC(b.x, b.y, b.z) * mats[b.posp];
        mats[j].AddTrans(offset.x, offset.y, offset.z);
    }
}

// What an animation's box follows from: each frame's bone keys and root rotation.
std::vector<int16_t> PoseSignature(const SkelObject& obj, const SkelAnimation& a)
{
    std::vector<int16_t> sig;
    for (int e = 0; e < (int)a.frames.size(); ++e) {
        for (const BoneKey& k : a.frames[e])
            sig.insert(sig.end(), {(int16_t)k.full, k.q[0], k.q[1], k.q[2], k.q[3]});
        const RootKey& r = obj.rootKeys[a.fStart + e];
        sig.insert(sig.end(), {r.qx, r.qy, r.qz, r.qw, (int16_t)a.frames[e].size()});
    }
    return sig;
}

// The skin's vertices with distinct links: a vertex that another repeats (the
// same box worn in several looks) cannot move the box.
std::vector<std::vector<SkinLink>> DistinctLinks(const SkelMesh& skin)
{
    std::vector<std::vector<SkinLink>> distinct;
    std::set<std::vector<int16_t>> seen;
    for (int k = 0; k < skin.nv && k < (int)skin.links.size(); ++k) {
        std::vector<int16_t> key;
        for (const SkinLink& l : skin.links[k])
            key.insert(key.end(), {l.bone, l.weight, l.x, l.y, l.z});
        if (seen.insert(std::move(key)).second)
            distinct.push_back(skin.links[k]);
    }
    return distinct;
}

} // namespace

std::vector<int16_t> CharacterBoxes(const SkelObject& obj)
{
    const int B = obj.BoneCount();
    std::vector<int16_t> boxes;
    if (obj.meshes.empty() || obj.meshes[0].type == 0)
        return boxes;
    const std::vector<std::vector<SkinLink>> vertices = DistinctLinks(obj.meshes[0]);
    std::vector<B_QUAT> q(B);
    std::vector<MAT> mats(B);
    // Many animation ids play the same clip: each distinct clip is posed once.
    std::map<std::vector<int16_t>, std::array<int16_t, 6>> posed;
    for (const SkelAnimation& a : obj.animations) {
        std::vector<int16_t> signature = PoseSignature(obj, a);
        auto known = posed.find(signature);
        if (known != posed.end()) {
            boxes.insert(boxes.end(), known->second.begin(), known->second.end());
            continue;
        }
        int lo[3] = {INT_MAX, INT_MAX, INT_MAX}, hi[3] = {INT_MIN, INT_MIN, INT_MIN};
        for (int e = 0; e < (int)a.frames.size(); ++e) {
            DecodeFrame(a.frames[e], B, e, q);
            const RootKey& r = obj.rootKeys[a.fStart + e];
            q[0] = B_QUAT(r.qx, r.qy, r.qz, r.qw);
            Pose(obj, q, mats);
            for (const std::vector<SkinLink>& links : vertices) {
                // The player's link sum, >> 17 into model units.
                int s[3] = {0, 0, 0};
                for (const SkinLink& l : links) {
                    const VEC p = VEC(l.x, l.y, l.z) * mats[l.bone];
                    s[0] += l.weight * p.x;
                    s[1] += l.weight * p.y;
                    s[2] += l.weight * p.z;
                }
                for (int c = 0; c < 3; ++c) {
                    lo[c] = std::min(lo[c], s[c] >> 17);
                    hi[c] = std::max(hi[c], s[c] >> 17);
                }
            }
        }
        if (lo[0] > hi[0]) // no frame or no vertex: the box stays empty
            lo[0] = lo[1] = lo[2] = hi[0] = hi[1] = hi[2] = 0;
        const std::array<int16_t, 6> box = {(int16_t)lo[0], (int16_t)lo[1], (int16_t)lo[2],
                                            (int16_t)hi[0], (int16_t)hi[1], (int16_t)hi[2]};
        boxes.insert(boxes.end(), box.begin(), box.end());
        posed.emplace(std::move(signature), box);
    }
    return boxes;
}

} // namespace datakit
