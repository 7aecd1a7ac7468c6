// The guards' and the hero's swords as still models: a grip, a cross-guard and
// a steel blade, solid from every side.
#pragma once
#include <cstdint>
#include <vector>

namespace datakit {

// Centimetres in the frame of the hand that holds it (the hand at the origin,
// facing -y as the figure does at rest): the grip runs through the fist and the
// blade straight ahead (-y), in line with the forearm, its edges up and down; its
// point is the sword's tip that the hand's trail follows.
enum { SWORD_BLADE_CM = 90, SWORDMASTER_BLADE_CM = 110, SWORD_GRIP_BACK_CM = 9, SWORD_GUARD_CM = -5 };
std::vector<uint8_t> WriteSwordModel(int bladeCm);

} // namespace datakit
