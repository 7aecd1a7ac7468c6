// Closed solids of flat colour for morph objects: each side shaded as it faces,
// so that the shape reads without lights and from every side.
#pragma once
#include <cstdint>
#include <vector>

#include "ObjectWriter.h"

namespace datakit {

// Eight corners numbered as a box's: bit 0 the +x side, bit 1 +y, bit 2 +z. The
// sides may lean (a wedge, a tapered haft), as long as each stays flat.
typedef int16_t SolidCorners[8][3];

// `colour` (0x00BBGGRR) with each channel scaled by shade / 256.
uint32_t ShadeColour(uint32_t colour, uint32_t shade);

// The corners of the box from (x0, y0, z0) to (x1, y1, z1).
void BoxCorners(int16_t x0, int16_t y0, int16_t z0, int16_t x1, int16_t y1, int16_t z1, SolidCorners& out);

// Appends the solid's twelve faces, counter-clockwise seen from outside, in
// `colour` (0x00BBGGRR) shaded side by side, on the mesh's next eight vertices;
// the caller appends the corners to each frame in the same order.
void AddShadedSolidFaces(MorphMesh& mesh, uint32_t colour);
// The corners appended to a frame.
void AppendCorners(std::vector<int16_t>& frame, const SolidCorners& corners);

// A still morph object of one mesh made of solids, each in its own colour.
struct SolidPart {
    SolidCorners corners;
    uint32_t colour; // 0x00BBGGRR
};
std::vector<uint8_t> WriteStillSolids(const char* name, const SolidPart* parts, int count);

} // namespace datakit
