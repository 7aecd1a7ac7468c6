// How overlay panels reach the screen: the live panels are listed, a media
// player finds the buffer it was given among them before it draws into it, and
// the buffer swap draws the panels that are on screen over the game's picture.
// Game thread only.
#pragma once
#include <cstdint>

namespace Osp {
namespace Ui {
namespace Controls {
class OverlayPanel;
}
} // namespace Ui
} // namespace Osp

namespace Platform {
namespace Ui {

void AddPanel(Osp::Ui::Controls::OverlayPanel* panel);
void RemovePanel(Osp::Ui::Controls::OverlayPanel* panel);

// The pixels of the live panel whose buffer is `pixels` and has exactly this
// shape (32-bit, rows `pitch` bytes apart), or null when no such panel exists
// any more.
uint8_t* FindPanelBuffer(const void* pixels, int width, int height, int pitch);

// Before a buffer swap, with the game's context current: draws every panel on
// screen over the current draw surface, in a context of its own so that none
// of the game's OpenGL state changes.
void DrawOverlays();

} // namespace Ui
} // namespace Platform
