// The axe guard's axe as a still model: a wooden haft and an iron head.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

// Centimetres in the frame of the hand that holds it (the hand at the origin):
// the haft runs up +z from a short end below the hand, the blade's edge faces
// ahead (-y) so that a downward blow leads with it, the poll behind.
enum { AXE_HAFT_BOTTOM_CM = -15, AXE_HAFT_TOP_CM = 126, AXE_EDGE_CM = -34, AXE_HEAD_BOTTOM_CM = 86 };
std::vector<uint8_t> WriteAxeModel();

} // namespace datakit
