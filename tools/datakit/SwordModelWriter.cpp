/*
 * Builds a still sword from three solids: a leather grip box, an iron cross-guard box and a
 * tapered steel blade.
 */
#include "SwordModelWriter.h"

#include "ShadedSolid.h"

namespace datakit {

namespace {

// 0x00BBGGRR: dark leather, dark iron, bright steel.
enum : uint32_t { LEATHER = 0x1E3050, IRON = 0x645C5A, STEEL = 0xD2CAC4 };

} // namespace

std::vector<uint8_t> WriteSwordModel(int bladeCm)
{
    SolidPart parts[3];
    BoxCorners(-2, SWORD_GUARD_CM, -2, 2, SWORD_GRIP_BACK_CM, 2, parts[0].corners);
    parts[0].colour = LEATHER;
    BoxCorners(-3, SWORD_GUARD_CM - 3, -10, 3, SWORD_GUARD_CM, 10, parts[1].corners);
    parts[1].colour = IRON;
    // The blade narrows from the guard to its point.
    for (int i = 0; i < 8; ++i) {
        // Corners with bit 1 (+y) sit at the guard end, 3 cm past the guard; the others sit at
        // -bladeCm. With 90, the blade spans y -90 to -8 and narrows from 4 by 8 cm to 2 by 2 cm.
        const bool atGuard = i & 2;
        const int halfWidth = atGuard ? 4 : 1, halfThickness = atGuard ? 2 : 1;
        parts[2].corners[i][0] = (int16_t)(i & 1 ? halfThickness : -halfThickness);
        parts[2].corners[i][1] = (int16_t)(atGuard ? SWORD_GUARD_CM - 3 : -bladeCm);
        parts[2].corners[i][2] = (int16_t)(i & 4 ? halfWidth : -halfWidth);
    }
    parts[2].colour = STEEL;
    return WriteStillSolids("sword", parts, 3);
}

} // namespace datakit
