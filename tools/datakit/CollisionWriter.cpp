/*
 * Builds a mission's collision world in memory and serializes it. Callers add vertices and
 * triangles through 1-based indices, then LinkCollisionNeighbours fills edge adjacency, and
 * SortCollisionWorld reorders by min X and remaps those neighbour links. BuildCollisionSection
 * then writes the result. Linking must come before sorting, because sorting only renumbers the
 * links that already exist.
 */
#include "CollisionWriter.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

#include "ByteWriter.h"

namespace datakit {

int16_t CollisionWorldData::AddVertex(int32_t x, int32_t y, int32_t z)
{
    vertices.push_back({x, y, z});
    // The size after the push equals the new element's 1-based index; AddTriangle uses the same
    // rule.
    return static_cast<int16_t>(vertices.size());
}

int16_t CollisionWorldData::AddTriangle(int16_t a, int16_t b, int16_t c, int8_t id)
{
    CollisionTriangle t;
    t.verts = {a, b, c};
    t.id = id;
    triangles.push_back(t);
    return static_cast<int16_t>(triangles.size());
}

void CollisionWorldData::AddQuad(int16_t a, int16_t b, int16_t c, int16_t d)
{
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void LinkCollisionNeighbours(CollisionWorldData& world)
{
    // Undirected edge -> the triangles (1-based) and edge slots that use it.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> edges;
    for (size_t i = 0; i < world.triangles.size(); i++) {
        const auto& v = world.triangles[i].verts;
        for (int e = 0; e < 3; e++) {
            int a = v[e], b = v[(e + 1) % 3];
            // Keying on the ordered vertex pair makes the edges a-b and b-a match, whichever way
            // each triangle winds.
            edges[{std::min(a, b), std::max(a, b)}].push_back({int(i), e});
        }
    }
    // Clearing first means a second call gives the same result as the first.
    for (auto& tri : world.triangles)
        tri.neighbours = {0, 0, 0};
    for (const auto& [edge, users] : edges) {
        // Each slot takes the first other triangle that uses the edge. For the quad (a,b,c) plus
        // (a,c,d), the first triangle's slot 2 (c-a) gets 2 and the second's slot 0 (a-c) gets 1.
        for (const auto& [tri, slot] : users)
            for (const auto& [other, otherSlot] : users)
                if (other != tri && world.triangles[tri].neighbours[slot] == 0)
                    world.triangles[tri].neighbours[slot] = static_cast<int16_t>(other + 1);
    }
}

void SortCollisionWorld(CollisionWorldData& world)
{
    auto minX = [&](const CollisionTriangle& t) {
        // A triangle with no valid vertex index keeps INT32_MAX and sorts last.
        int32_t m = INT32_MAX;
        for (int16_t v : t.verts)
            if (v >= 1 && size_t(v) <= world.vertices.size())
                m = std::min(m, world.vertices[v - 1][0]);
        return m;
    };
    std::vector<int> order(world.triangles.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps insertion order among triangles with equal min X.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return minX(world.triangles[a]) < minX(world.triangles[b]); });
    std::vector<int16_t> newIndex(world.triangles.size() + 1, 0); // old 1-based -> new 1-based
    for (size_t i = 0; i < order.size(); i++)
        newIndex[order[i] + 1] = static_cast<int16_t>(i + 1);
    std::vector<CollisionTriangle> sorted;
    for (int old : order) {
        CollisionTriangle t = world.triangles[old];
        // Only valid neighbour links are renumbered; 0 and out-of-range values pass through
        // unchanged. Vertex indices stay as they are, since vertices are not reordered.
        for (int16_t& n : t.neighbours)
            n = n >= 1 && size_t(n) < newIndex.size() ? newIndex[n] : n;
        sorted.push_back(t);
    }
    world.triangles = std::move(sorted);
    std::stable_sort(world.boxes.begin(), world.boxes.end(),
                     [](const CollisionBox& a, const CollisionBox& b) { return a.minX < b.minX; });
}

std::vector<uint8_t> BuildCollisionSection(const CollisionWorldData& world)
{
    ByteWriter w;
    // The counts are stored as s16 no matter how large the vectors are.
    w.s16(static_cast<int32_t>(world.vertices.size()));
    for (const auto& v : world.vertices)
        for (int32_t c : v)
            w.s32(c);
    w.s16(static_cast<int32_t>(world.triangles.size()));
    for (const auto& t : world.triangles) {
        for (int16_t v : t.verts)
            w.s16(v);
        for (int16_t n : t.neighbours)
            w.s16(n);
        w.u8(static_cast<uint8_t>(t.id));
    }
    w.s16(static_cast<int32_t>(world.boxes.size()));
    for (const auto& b : world.boxes) {
        for (int32_t c : {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ})
            w.s32(c);
        for (int8_t c : b.codes)
            w.u8(static_cast<uint8_t>(c));
    }
    return w.data();
}

// Offsets follow the section layout: each vertex takes 12 bytes and each triangle 13 (six s16 plus
// one byte). With 4 vertices and 2 triangles, the triangle count sits at byte 50 and the box count
// at byte 78.
CollisionCountOffsets CollisionCounts(size_t nVerts, size_t nTriangles)
{
    size_t triangles = 2 + 12 * nVerts;
    return {0, triangles, triangles + 2 + 13 * nTriangles};
}

} // namespace datakit
