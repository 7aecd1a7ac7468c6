// The in-game sheets: the action buttons and HUD (slot 26), the reticles and boss
// prompts (slot 30), the NPCs' health bar (slot 31) and the message box with its
// skip labels (slot 75).
#pragma once
#include <cstdint>
#include <vector>

namespace mkdata {

std::vector<uint8_t> HudSheet();
std::vector<uint8_t> InterfaceMarks();
std::vector<uint8_t> NpcHealthBar();
std::vector<uint8_t> MessageBoxSheet();

} // namespace mkdata
