#include "AxeModelWriter.h"

#include "ShadedSolid.h"

namespace datakit {

namespace {

// 0x00BBGGRR: brown wood, dark iron, bright steel.
enum : uint32_t { WOOD = 0x2A4E7A, IRON = 0x645C5A, STEEL = 0xBEB4AF };

} // namespace

std::vector<uint8_t> WriteAxeModel()
{
    SolidPart parts[4];
    BoxCorners(-3, -3, AXE_HAFT_BOTTOM_CM, 3, 3, AXE_HAFT_TOP_CM, parts[0].corners);
    parts[0].colour = WOOD;
    BoxCorners(-4, -6, 96, 4, 6, AXE_HAFT_TOP_CM, parts[1].corners); // the eye round the haft
    parts[1].colour = IRON;
    BoxCorners(-3, 6, 104, 3, 14, 118, parts[2].corners); // the poll
    parts[2].colour = IRON;
    // The blade: thick and narrow at the eye, thin and bearded at the edge.
    for (int i = 0; i < 8; ++i) {
        const bool atEye = i & 2, top = i & 4;
        const int halfThickness = atEye ? 3 : 1;
        parts[3].corners[i][0] = (int16_t)(i & 1 ? halfThickness : -halfThickness);
        parts[3].corners[i][1] = (int16_t)(atEye ? -6 : AXE_EDGE_CM);
        parts[3].corners[i][2] = (int16_t)(atEye ? (top ? 122 : 100) : (top ? 138 : AXE_HEAD_BOTTOM_CM));
    }
    parts[3].colour = STEEL;
    return WriteStillSolids("axe", parts, 4);
}

} // namespace datakit
