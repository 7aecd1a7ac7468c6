// Writers for "/Res/objectslib.bar": the objects index and the morph object record.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct MorphFace {
    int16_t v1 = 0, v2 = 0, v3 = 0;
    int16_t material = 0;
    int16_t uv[6] = {0, 0, 0, 0, 0, 0}; // u1, v1, u2, v2, u3, v3
    uint32_t colour[3] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}; // 0x00BBGGRR
    int16_t smoothing = 0;
};

struct MorphMesh {
    std::string name = "mesh";
    int nv = 0;
    int nd = 0; // pivots
    int flags = 1; // bit 0 UV, bit 1 colours, bit 2 smoothing
    std::vector<MorphFace> faces;
};

struct MorphAnimation {
    std::string name = "anim";
    // Each frame: (V + P + 1) * 3 + 7 * E values: root, then every mesh's
    // vertices and pivots, then the features.
    std::vector<std::vector<int16_t>> frames;
};

struct MorphObject {
    std::vector<MorphMesh> meshes;
    int features = 0;
    std::vector<MorphAnimation> animations;

    int VertexCount() const;
    int PivotCount() const;
    int FrameValues() const { return (VertexCount() + PivotCount() + 1) * 3 + 7 * features; }
};

// The entry bytes: kind 0, then the morph record.
std::vector<uint8_t> WriteMorphObject(const MorphObject& obj);
// The entry of an index slot without an object.
std::vector<uint8_t> WriteEmptyObject();

struct LibraryObject {
    uint16_t id = 0;
    std::vector<uint8_t> entry;
};
// "/Res/objectslib.bar": the library index over the object entries, in id order.
std::vector<uint8_t> WriteObjectsLibrary(const std::vector<LibraryObject>& objects);

} // namespace datakit
