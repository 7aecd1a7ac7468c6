// The in-game sheets: the action buttons and HUD (slot 26), the reticles and boss
// prompts (slot 30), the NPCs' health bar (slot 31) and the message box with its
// skip labels (slot 75), and the speakers' faces beside the messages (slots 44 on).
#pragma once
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace mkdata {

// A speaker's face, and the margin the message box keeps round it: the game
// scales a face to the box's height less the margin.
enum { kSpeakerFaceW = 67, kSpeakerFaceH = 78, kMessageFaceMargin = 5 };

std::vector<uint8_t> HudSheet();
std::vector<uint8_t> InterfaceMarks();
std::vector<uint8_t> NpcHealthBar();
std::vector<uint8_t> MessageBoxSheet();
std::vector<uint8_t> SpeakerFace(Rgba hair, Rgba clothes);

} // namespace mkdata
