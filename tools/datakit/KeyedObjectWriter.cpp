/*
 * Serialises keyed models into byte buffers through a ByteWriter: WriteSkeletalObject for
 * bone-driven models whose meshes are rigid pieces or skinned, and WriteVertexObject for models
 * stored as whole vertex frames. Both write a header, then per-animation entries and root keys,
 * then for each mesh its counts, faces, body and material tracks. The static helpers emit fixed
 * pieces of that layout, so the order of the calls is the file order. Counts in headers are taken
 * from the same vectors that are written later, so the two stay in step.
 */
#include "KeyedObjectWriter.h"

#include "ByteWriter.h"

namespace datakit {

// Each face writes its vertex indices and material, then only the optional fields its mesh's
// features enable. Colours keep only their low 24 bits, so 0xFF102030 is written as 0x102030.
static void Faces(ByteWriter& w, const std::vector<KeyedFace>& faces, int features)
{
    for (const KeyedFace& f : faces) {
        for (int16_t v : f.v)
            w.s16(v);
        w.s16(f.material);
        if (features & FEAT_EXTRA)
            w.s16(f.extra);
        if (features & FEAT_UV)
            for (int16_t c : f.uv)
                w.s16(c);
        if (features & FEAT_COLOR)
            for (uint32_t c : f.colour)
                w.u32(c & 0xFFFFFF);
    }
}

// Writes a leading zero, then one entry per face corner (three per face). Corners beyond the given
// remap get -1, so an empty remap gives all -1 entries.
static void Remap(ByteWriter& w, const std::vector<int16_t>& remap, size_t faces)
{
    w.s16(0);
    for (size_t i = 0; i < 3 * faces; ++i)
        w.s16(i < remap.size() ? remap[i] : -1);
}

// Each track group is written only when its feature bit is set. The UV and colour groups are each
// preceded by a corner remap sized from the face count.
static void Tracks(ByteWriter& w, const KeyedTracks& t, int features, size_t faces)
{
    if (features & FEAT_ALPHA_TRACKS)
        for (const AlphaTrack& a : t.alpha) {
            w.s16(a.material);
            w.s16((int)a.keys.size());
            for (const AlphaKey& k : a.keys) {
                w.u32(k.time);
                w.s16(k.alpha);
            }
        }
    if (features & FEAT_UV_TRACKS) {
        Remap(w, t.uvRemap, faces);
        for (const std::vector<UvKey>& keys : t.uv) {
            w.s16((int)keys.size());
            for (const UvKey& k : keys) {
                w.u32(k.time);
                w.s16(k.u);
                w.s16(k.v);
            }
        }
    }
    if (features & FEAT_VC_TRACKS) {
        Remap(w, t.vcRemap, faces);
        for (const std::vector<VcKey>& keys : t.vc) {
            w.s16((int)keys.size());
            for (const VcKey& k : keys) {
                w.u32(k.time);
                w.u32(k.colour);
            }
        }
    }
}

// The header's key and track counts: alpha, UV, colour.
static void TrackCounts(ByteWriter& w, const KeyedTracks& t)
{
    // For each kind, the total keys over all its tracks come before the track count: two alpha
    // tracks of 3 and 4 keys give 7, then 2.
    size_t a = 0, u = 0, c = 0;
    for (const AlphaTrack& tr : t.alpha)
        a += tr.keys.size();
    for (const auto& tr : t.uv)
        u += tr.size();
    for (const auto& tr : t.vc)
        c += tr.size();
    w.s16((int)a);
    w.s16((int)t.alpha.size());
    w.s16((int)u);
    w.s16((int)t.uv.size());
    w.s16((int)c);
    w.s16((int)t.vc.size());
}

static void Root(ByteWriter& w, const RootKey& k)
{
    w.s32(k.time);
    for (int16_t v : {k.x, k.y, k.z, k.qx, k.qy, k.qz, k.qw})
        w.s16(v);
}

static void Placeholders(ByteWriter& w, const std::vector<Placeholder>& phs, bool oriented, bool withBone)
{
    // Unoriented placeholders carry 3 values per rest entry and per key, oriented ones 7. Skinned
    // meshes also prefix each placeholder with its bone.
    const int n = oriented ? 7 : 3;
    for (const Placeholder& p : phs) {
        if (withBone)
            w.s16(p.bone);
        for (int c = 0; c < n; ++c)
            w.s16(p.v[c]);
        w.s16((int)p.keys.size());
        for (const PlaceholderKey& k : p.keys) {
            w.u32(k.time);
            for (int c = 0; c < n; ++c)
                w.s16(k.v[c]);
        }
    }
}

static int FullKeysAfterFrame0(const SkelAnimation& a)
{
    // Counts the keys after frame 0 that KeyBlock writes in full. Entry j belongs to bone j + 1,
    // and only bones below 32 have a flag bit, so later bones never count.
    int n = 0;
    for (size_t f = 1; f < a.frames.size(); ++f)
        for (size_t j = 0; j < a.frames[f].size(); ++j)
            n += (a.frames[f][j].full && j + 1 < 32) ? 1 : 0;
    return n;
}

static void KeyBlock(ByteWriter& w, const SkelAnimation& a, int nBones)
{
    // Each later frame first writes a 32-bit mask with bit j set for each full bone j. A full bone
    // takes four s16 values, every other bone four bytes holding each value's low byte. In frame 0
    // every bone below 32 is full. Missing keys are written as a default BoneKey, and bone 0 is
    // never written.
    for (size_t f = 0; f < a.frames.size(); ++f) {
        const std::vector<BoneKey>& keys = a.frames[f];
        if (f > 0) {
            uint32_t flags = 0;
            for (int j = 1; j < nBones && j < 32; ++j)
                if ((size_t)(j - 1) < keys.size() && keys[j - 1].full)
                    flags |= 1u << j;
            w.u32(flags);
        }
        for (int j = 1; j < nBones; ++j) {
            const BoneKey k = (size_t)(j - 1) < keys.size() ? keys[j - 1] : BoneKey();
            const bool full = j < 32 && (f == 0 || k.full);
            for (int c = 0; c < 4; ++c) {
                if (full)
                    w.s16(k.q[c]);
                else
                    w.u8((uint8_t)(int8_t)k.q[c]);
            }
        }
    }
}

std::vector<uint8_t> WriteSkeletalObject(const SkelObject& obj)
{
    ByteWriter w;
    // Both writers open with the same leading value. The value after it is 1 here and 2 for vertex
    // objects.
    w.u16(102);
    w.s16(1);
    size_t U = 0, O = 0;
    for (const SkelMesh& m : obj.meshes) {
        U += m.uph.size();
        O += m.oph.size();
    }
    // Header slots not set here stay zero. The placeholder totals in slots 12 and 13 are summed
    // over all meshes.
    int16_t h[16] = {};
    h[1] = (int16_t)obj.meshes.size();
    h[10] = (int16_t)obj.animations.size();
    h[11] = (int16_t)obj.rootKeys.size();
    h[12] = (int16_t)U;
    h[13] = (int16_t)O;
    h[14] = (int16_t)obj.BoneCount();
    for (int16_t v : h)
        w.s16(v);
    for (const SkelAnimation& a : obj.animations) {
        w.s32(a.tStart);
        w.s32(a.tEnd);
        w.s16(a.fStart);
        w.s16((int)a.frames.size());
        w.s16(FullKeysAfterFrame0(a));
    }
    for (const RootKey& k : obj.rootKeys)
        Root(w, k);
    for (const SkelMesh& m : obj.meshes) {
        // Type 0 marks a rigid mesh. Any other type is written as skinned and adds a total link
        // count to its header.
        const bool rigid = m.type == 0;
        w.s16(m.type);
        w.s16(m.nv);
        w.s16((int)m.faces.size());
        // The frame count is the rigid track's length when it has one, else nFrames.
        w.s16(m.track.empty() ? m.nFrames : (int)m.track.size());
        TrackCounts(w, m.tracks);
        w.s16((int)m.uph.size());
        w.s16((int)m.oph.size());
        w.s16(m.features);
        if (!rigid) {
            size_t links = 0;
            for (const auto& l : m.links)
                links += l.size();
            w.s16((int)links);
        }
        Faces(w, m.faces, m.features);
        if (rigid) {
            // Vertex coordinates are padded with zeros or cut to exactly 3 * nv values.
            for (int i = 0; i < 3 * m.nv; ++i)
                w.s16(i < (int)m.vertices.size() ? m.vertices[i] : 0);
            w.s16(m.parentKind);
            // A negative parentKind is written alone, with no parent index.
            if (m.parentKind >= 0)
                w.s16(m.parentIndex);
            for (int16_t v : m.local)
                w.s16(v);
            w.s16(m.track.empty() ? 0 : 1);
            // Baked meshes write no track body even though the flag above says 1. With
            // FEAT_NO_OWN, only a byte count and filler are written: 200 keys and noOwnBytes 10
            // give (400 + 7) >> 8 = 1, plus 10, so 11 bytes.
            if (!m.track.empty() && !(m.features & FEAT_BAKED)) {
                if (!(m.features & FEAT_NO_OWN)) {
                    for (const RigidKey& k : m.track) {
                        for (int32_t t : k.t)
                            w.s32(t);
                        for (int16_t r : k.r)
                            w.s16(r);
                    }
                } else {
                    w.s32(m.noOwnBytes);
                    for (int i = 0; i < ((2 * (int)m.track.size() + 7) >> 8) + m.noOwnBytes; ++i)
                        w.u8(0xA5);
                }
            }
            Placeholders(w, m.uph, false, false);
            Placeholders(w, m.oph, true, false);
        } else {
            // A vertex beyond the links list gets an empty link list. Every skinned mesh repeats
            // the object's whole bone table and all its key blocks.
            for (int k = 0; k < m.nv; ++k) {
                const std::vector<SkinLink> none;
                const std::vector<SkinLink>& l = k < (int)m.links.size() ? m.links[k] : none;
                w.s16((int)l.size());
                for (const SkinLink& s : l)
                    for (int16_t v : {s.bone, s.weight, s.x, s.y, s.z})
                        w.s16(v);
            }
            for (const BoneRecord& b : obj.bones)
                for (int16_t v : {b.rotp, b.posp, b.x, b.y, b.z})
                    w.s16(v);
            Placeholders(w, m.uph, false, true);
            Placeholders(w, m.oph, true, true);
            for (const SkelAnimation& a : obj.animations)
                KeyBlock(w, a, obj.BoneCount());
        }
        Tracks(w, m.tracks, m.features, m.faces.size());
    }
    // A box list, if present, follows the meshes after a zero.
    if (!obj.boxes.empty()) {
        w.s16(0);
        for (int16_t v : obj.boxes)
            w.s16(v);
    }
    return w.data();
}

std::vector<uint8_t> WriteVertexObject(const VtxObject& obj)
{
    ByteWriter w;
    w.u16(102);
    w.s16(2);
    int16_t h[14] = {};
    h[1] = (int16_t)obj.meshes.size();
    h[10] = (int16_t)obj.animations.size();
    h[11] = (int16_t)obj.rootKeys.size();
    for (int16_t v : h)
        w.s16(v);
    for (const VtxAnimation& a : obj.animations) {
        w.s32(a.tStart);
        w.s32(a.tEnd);
        w.s16(a.fStart);
        w.s16(a.fCount);
    }
    for (const RootKey& k : obj.rootKeys)
        Root(w, k);
    for (const VtxMesh& m : obj.meshes) {
        w.s16(m.nv);
        w.s16((int)m.faces.size());
        w.s16((int)m.frames.size());
        TrackCounts(w, m.tracks);
        w.s16(m.nuph);
        w.s16(m.noph);
        w.s16(m.features);
        Faces(w, m.faces, m.features);
        // Each frame's flat values are split into parts, each preceded by a zero: 3 * nv
        // positions, then 3 * nuph and 7 * noph placeholder values, each only when its count is
        // non-zero. Short frames are padded with zeros and surplus values are never written; nv 2,
        // nuph 1, noph 0 writes 0, six values, 0, three values.
        for (const std::vector<int16_t>& f : m.frames) {
            size_t i = 0;
            auto part = [&](int values) {
                w.s16(0);
                for (int c = 0; c < values; ++c, ++i)
                    w.s16(i < f.size() ? f[i] : 0);
            };
            part(3 * m.nv);
            if (m.nuph)
                part(3 * m.nuph);
            if (m.noph)
                part(7 * m.noph);
        }
        Tracks(w, m.tracks, m.features, m.faces.size());
    }
    return w.data();
}

} // namespace datakit
