/*
 * Serialises morph objects. A header of counts comes first, then each mesh's face table, whose
 * per-face fields depend on that mesh's flag bits, then each animation's frames, each forced to
 * exactly FrameValues values. VertexCount and PivotCount sum over all meshes. WriteObjectsLibrary
 * wraps ready-made entries into a library index.
 */
#include "ObjectWriter.h"

#include "ByteWriter.h"
#include "LibraryIndexWriter.h"

namespace datakit {

int MorphObject::VertexCount() const
{
    int n = 0;
    for (const MorphMesh& m : meshes)
        n += m.nv;
    return n;
}

int MorphObject::PivotCount() const
{
    int n = 0;
    for (const MorphMesh& m : meshes)
        n += m.nd;
    return n;
}

static void Name(ByteWriter& w, const std::string& name)
{
    w.bytes(name.data(), name.size());
    w.u8(0);
}

std::vector<uint8_t> WriteMorphObject(const MorphObject& obj)
{
    ByteWriter w;
    w.u16(0);
    int faces = 0;
    for (const MorphMesh& m : obj.meshes)
        faces += (int)m.faces.size();
    w.s16((int)obj.meshes.size());
    w.s16(obj.VertexCount());
    w.s16(faces);
    w.s16((int)obj.animations.size());
    w.s16(0);
    w.s16(0);
    // The pivot total and the feature count are written as single bytes, so values above 255 wrap.
    w.u8(obj.PivotCount());
    w.u8(obj.features);
    for (const MorphMesh& m : obj.meshes) {
        w.s16(m.nv);
        w.s16((int)m.faces.size());
        w.s16(m.nd);
        Name(w, m.name);
        w.u8(m.flags);
        // The flags byte is written unchanged, but when neither bit 0 nor bit 1 is set the faces
        // still carry the material and UV fields. For example, flags 4 writes the material, the
        // UVs and the smoothing for each face.
        const int flags = (m.flags & 3) ? m.flags : (m.flags | 1);
        for (const MorphFace& f : m.faces) {
            w.s16(f.v1);
            w.s16(f.v2);
            w.s16(f.v3);
            if (flags & 1) {
                w.s16(f.material);
                for (int16_t c : f.uv)
                    w.s16(c);
            }
            if (flags & 2)
                for (uint32_t c : f.colour)
                    w.u32(c & 0xFFFFFF);
            if (flags & 4)
                w.s16(f.smoothing);
        }
    }
    w.s16(0);
    // Short frames are padded with zeros and long frames are cut to this count. For example, one
    // mesh with 4 vertices and 1 pivot plus 2 features gives (4 + 1 + 1) * 3 + 14 = 32 values.
    const size_t values = (size_t)obj.FrameValues();
    for (const MorphAnimation& a : obj.animations) {
        w.s16((int)a.frames.size());
        Name(w, a.name);
        w.u8(0);
        for (const std::vector<int16_t>& f : a.frames)
            for (size_t i = 0; i < values; ++i)
                w.s16(i < f.size() ? f[i] : 0);
    }
    return w.data();
}

std::vector<uint8_t> WriteEmptyObject()
{
    return {'X'};
}

std::vector<uint8_t> WriteObjectsLibrary(const std::vector<LibraryObject>& objects)
{
    std::vector<LibraryRecord> records;
    for (const LibraryObject& o : objects)
        records.push_back({o.id, o.entry});
    return BuildLibrary(records);
}

} // namespace datakit
