// Writers for the skeletal (kind 102, sub-kind 1) and vertex keyframe (kind 102,
// sub-kind 2) records of "/Res/objectslib.bar", with the face and track
// sections both share.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

enum KeyedFeature {
    FEAT_UV = 0x001,
    FEAT_COLOR = 0x002,
    FEAT_EXTRA = 0x004,
    FEAT_ALPHA_TRACKS = 0x010,
    FEAT_UV_TRACKS = 0x020,
    FEAT_VC_TRACKS = 0x040,
    FEAT_BAKED = 0x100,
    FEAT_NO_OWN = 0x200
};

struct KeyedFace {
    int16_t v[3] = {0, 0, 0};
    int16_t material = 0;
    int16_t extra = 0;
    int16_t uv[6] = {0, 0, 0, 0, 0, 0}; // u, v of corners 1, 2, 3
    uint32_t colour[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}; // 0x00BBGGRR
};

struct AlphaKey { uint32_t time; int16_t alpha; };
struct AlphaTrack { int16_t material = 0; std::vector<AlphaKey> keys; };
struct UvKey { uint32_t time; int16_t u, v; };
struct VcKey { uint32_t time; uint32_t colour; };

// The track sections; written for the feature bits that ask for them.
struct KeyedTracks {
    std::vector<AlphaTrack> alpha;
    std::vector<int16_t> uvRemap; // three per face
    std::vector<std::vector<UvKey>> uv;
    std::vector<int16_t> vcRemap;
    std::vector<std::vector<VcKey>> vc;
};

struct RootKey {
    int32_t time = 0;
    int16_t x = 0, y = 0, z = 0;
    int16_t qx = 0, qy = 0, qz = 0, qw = 4096;
};

// ---- skeletal ----

struct BoneRecord { int16_t rotp = 0, posp = 0, x = 0, y = 0, z = 0; };
struct SkinLink { int16_t bone = 0, weight = 4096, x = 0, y = 0, z = 0; };
// A bone key: full (s16 quaternion) or delta (each component -128..127).
struct BoneKey {
    bool full = true;
    int16_t q[4] = {0, 0, 0, 4096};
};
struct PlaceholderKey { uint32_t time = 0; int16_t v[7] = {0, 0, 0, 0, 0, 0, 0}; };
struct Placeholder {
    int16_t bone = -1; // written for skinned meshes only
    int16_t v[7] = {0, 0, 0, 0, 0, 0, 4096}; // x, y, z (unoriented: only these), qx, qy, qz, qw
    std::vector<PlaceholderKey> keys;
};
// Own transform of a rigid mesh at one root key.
struct RigidKey {
    int32_t t[3] = {0, 0, 0};
    int16_t r[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
};

struct SkelMesh {
    int type = 0; // 0 rigid, else skinned
    int features = FEAT_UV;
    int nv = 0;
    std::vector<KeyedFace> faces;
    // rigid
    std::vector<int16_t> vertices; // x, y, z per vertex
    int16_t parentKind = -1, parentIndex = 0;
    int16_t local[7] = {0, 0, 0, 0, 0, 0, 4096};
    std::vector<RigidKey> track; // written when not empty (track flag set)
    int noOwnBytes = 0;          // with FEAT_NO_OWN: the size of the track kept elsewhere
    int nFrames = 0;             // header frame count (the track's size when empty)
    // skinned
    std::vector<std::vector<SkinLink>> links; // per vertex
    std::vector<Placeholder> uph, oph;
    KeyedTracks tracks;
};

struct SkelAnimation {
    int32_t tStart = 0, tEnd = 0;
    int16_t fStart = 0;
    // frames[f][j - 1]: key of bone j. Frame 0 keys of bones below 32 must be full.
    std::vector<std::vector<BoneKey>> frames;
};

struct SkelObject {
    std::vector<BoneRecord> bones; // bones 1 .. B - 1
    std::vector<RootKey> rootKeys;
    std::vector<SkelAnimation> animations;
    std::vector<SkelMesh> meshes;
    // Written after an s16 when not empty: n x A x 6 values.
    std::vector<int16_t> boxes;

    int BoneCount() const { return (int)bones.size() + 1; }
};

// The entry bytes: u16 102, s16 1, then the skeletal record.
std::vector<uint8_t> WriteSkeletalObject(const SkelObject& obj);

// ---- vertex keyframe ----

struct VtxMesh {
    int features = FEAT_UV;
    int nv = 0, nuph = 0, noph = 0;
    std::vector<KeyedFace> faces;
    // Per stored frame: 3 nv vertex values, 3 nuph, then 7 noph.
    std::vector<std::vector<int16_t>> frames;
    KeyedTracks tracks;
};

struct VtxAnimation {
    int32_t tStart = 0, tEnd = 0;
    int16_t fStart = 0, fCount = 0;
};

struct VtxObject {
    std::vector<RootKey> rootKeys;
    std::vector<VtxAnimation> animations;
    std::vector<VtxMesh> meshes;
};

// The entry bytes: u16 102, s16 2, then the vertex keyframe record.
std::vector<uint8_t> WriteVertexObject(const VtxObject& obj);

} // namespace datakit
