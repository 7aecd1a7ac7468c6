// Null-safe access to the menus' sprite slots, fonts and sounds: a slot that is not
// loaded or a missing sound manager draws or plays nothing.
#pragma once
#include "common/Types.h"

class Sprite;

Sprite* MenuSprite(int slot);
Sprite* MenuFont(int face);
void MenuPaintFrame(int slot, int frame, int x, int y, int flags = 0);
// The bounding rectangle {x1, y1, x2, y2} of a frame drawn at (0, 0); zeros when the
// slot is not loaded.
void MenuFrameRect(int slot, int frame, int rc[4]);
void MenuDrawString(int face, const u16* text, int x, int y, int anchor, u8 alpha = 255);

void MenuPlaySound(int id);
// Starts a music again when it is not playing.
void MenuKeepMusic(int id);
void MenuStopAllSounds();
// One of the three click sounds, picked at random.
void MenuPlayClick();
