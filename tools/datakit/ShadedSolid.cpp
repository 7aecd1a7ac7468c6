/*
 * Builds flat-shaded closed solids for morph objects. Each solid adds twelve triangles over eight
 * new vertex indices to a mesh, and its eight corners are appended to a frame in the same order.
 * WriteStillSolids does both steps for each part in turn, so face indices and frame positions stay
 * aligned.
 */
#include "ShadedSolid.h"

namespace datakit {

uint32_t ShadeColour(uint32_t colour, uint32_t shade)
{
    uint32_t c = 0;
    for (int k = 0; k < 3; ++k)
        c |= ((colour >> (8 * k) & 0xFF) * shade / 256) << (8 * k);
    return c;
}

void BoxCorners(int16_t x0, int16_t y0, int16_t z0, int16_t x1, int16_t y1, int16_t z1, SolidCorners& out)
{
    for (int i = 0; i < 8; ++i) {
        // Corner i takes the high coordinate on each axis whose bit is set, so corner 5 is (x1,
        // y0, z1).
        out[i][0] = i & 1 ? x1 : x0;
        out[i][1] = i & 2 ? y1 : y0;
        out[i][2] = i & 4 ? z1 : z0;
    }
}

void AddShadedSolidFaces(MorphMesh& mesh, uint32_t colour)
{
    // Sides +z, -x, +x, -y, +y, -z: the top brightest, the bottom darkest.
    static const int sides[6][4] = {{4, 5, 7, 6}, {2, 0, 4, 6}, {1, 3, 7, 5}, {0, 1, 5, 4}, {3, 2, 6, 7}, {0, 2, 3, 1}};
    static const int shade[6] = {256, 200, 170, 215, 150, 90};
    const int first = mesh.nv;
    for (int side = 0; side < 6; ++side) {
        const uint32_t c = ShadeColour(colour, (uint32_t)shade[side]);
        // Each side's four corners split into two triangles that share the 0-2 diagonal and keep
        // the side's winding.
        const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& t : tris) {
            MorphFace f;
            f.v1 = (int16_t)(first + sides[side][t[0]]);
            f.v2 = (int16_t)(first + sides[side][t[1]]);
            f.v3 = (int16_t)(first + sides[side][t[2]]);
            for (uint32_t& fc : f.colour)
                fc = c;
            mesh.faces.push_back(f);
        }
    }
    // The count is raised only after the faces, which index from the old count, so the next solid
    // uses the following eight vertices.
    mesh.nv += 8;
}

void AppendCorners(std::vector<int16_t>& frame, const SolidCorners& corners)
{
    for (const auto& c : corners)
        frame.insert(frame.end(), c, c + 3);
}

std::vector<uint8_t> WriteStillSolids(const char* name, const SolidPart* parts, int count)
{
    MorphMesh mesh;
    mesh.name = name;
    mesh.flags = 2;
    MorphAnimation rest;
    std::vector<int16_t> frame = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        AddShadedSolidFaces(mesh, parts[i].colour);
        AppendCorners(frame, parts[i].corners);
    }
    rest.frames.push_back(frame);
    MorphObject o;
    o.meshes.push_back(mesh);
    o.animations.push_back(rest);
    return WriteMorphObject(o);
}

} // namespace datakit
