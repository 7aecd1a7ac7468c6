// The collision section at the start of a mission block: s16 vertex count, vertices
// (s32 x, y, z in 16.16 metres), s16 triangle count, triangles (three s16 vertex
// indices, three s16 neighbour indices, all 1-based with 0 for none, then an s8 id),
// s16 box count, boxes (s32 minX, minY, minZ, maxX, maxY, maxZ, then six s8 codes).
// The game needs triangles and boxes ordered by min X: SortCollisionWorld does that.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datakit {

// 16.16 metres of a length in metres, truncated toward zero.
constexpr int32_t Metres(double m) { return static_cast<int32_t>(m * 65536.0); }

struct CollisionTriangle {
    std::array<int16_t, 3> verts = {0, 0, 0};      // 1-based vertex indices
    std::array<int16_t, 3> neighbours = {0, 0, 0}; // 1-based triangle indices, 0 for none
    int8_t id = 0;
};

struct CollisionBox {
    int32_t minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    // [0] the kind (4 beam, 6 ledge), [1] unused, [2] to [5] the min X, max X, min Y and
    // max Y sides (5 ladder, 7 not grabbable, 8 climbable wall).
    std::array<int8_t, 6> codes = {0, 0, 0, 0, 0, 0};
};

struct CollisionWorldData {
    std::vector<std::array<int32_t, 3>> vertices;
    std::vector<CollisionTriangle> triangles;
    std::vector<CollisionBox> boxes;

    // Adds a vertex and returns its 1-based index.
    int16_t AddVertex(int32_t x, int32_t y, int32_t z);
    // Adds a triangle of three 1-based vertex indices; returns its 1-based index.
    int16_t AddTriangle(int16_t a, int16_t b, int16_t c, int8_t id = 0);
    // A rectangle (two triangles, counter-clockwise seen from above) from four corners.
    void AddQuad(int16_t a, int16_t b, int16_t c, int16_t d);
};

// Each triangle's neighbour across its edges v0-v1, v1-v2 and v2-v0: a triangle sharing
// that edge, or 0.
void LinkCollisionNeighbours(CollisionWorldData& world);
// Orders the triangles by the min X of their vertices (neighbour indices follow) and
// the boxes by min X, both stable.
void SortCollisionWorld(CollisionWorldData& world);

// The section as the mission block stores it, counts written from the vector sizes.
std::vector<uint8_t> BuildCollisionSection(const CollisionWorldData& world);

// Byte offsets of the three counts in a section built from these sizes.
struct CollisionCountOffsets {
    size_t verts, triangles, boxes;
};
CollisionCountOffsets CollisionCounts(size_t nVerts, size_t nTriangles);

} // namespace datakit
