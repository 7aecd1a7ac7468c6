// What the full-screen minigames share: their sprite slots and sounds, the
// "continue" input, the pause button, stopping the mission music and drawing a
// sheet's frame only when the sheet is loaded.
#pragma once
#include "common/Types.h"

class cGame;
class Sprite;

enum {
    MINIGAME_SLOT_INTERROGATION = 33,
    MINIGAME_SLOT_INTERROGATION_UI = 34,
    MINIGAME_SLOT_PAUSE = 26,
    MINIGAME_PAUSE_FRAME = 82,
    MINIGAME_PAUSE_X = 0,
    MINIGAME_PAUSE_Y = 18,
    MINIGAME_STR_TOUCH = 54,
    MINIGAME_SND_INTERROGATION = 43,
    MINIGAME_SND_PICKPOCKET = 44,
    MINIGAME_SND_LOSE = 63,
    MINIGAME_SND_WIN = 64,
    MINIGAME_SND_HIT = 113,
    MINIGAME_BAR_COLOR = (int)0xFFEA1219,
    MINIGAME_SCREEN_W = 480,
    MINIGAME_SCREEN_H = 320,
};

namespace Minigame {

// The sprite of a slot, or null when it is not loaded.
Sprite* GetSprite(int slot);
void PaintFrame(int slot, int frame, int x, int y);
void PaintModule(int slot, int module, int x, int y);
// Whether (x, y) lies in the rectangle of a sheet frame drawn at (fx, fy), grown by
// `grow` pixels on every side (edges included); false without the sheet.
bool InFrameRect(int slot, int frame, int fx, int fy, int grow, int x, int y);

// A new touch of pointer 0 this frame, at its position.
bool NewTouch(int& x, int& y);
// "Continue": a new touch of pointer 0 or a new press of the action key.
bool Continue(cGame* game);
// A new touch of pointer 0 on the pause button (grown by `grow` px) asks the shell
// for the pause menu, which opens it over the minigame: true when it did.
bool CheckPauseButton(cGame* game, int grow);
void PaintPauseButton();
// Stops sounds 1 and 23 and the current mission's music.
void StopMissionMusic(cGame* game);
bool IsPlaying(cGame* game, int sound);
void Play(cGame* game, int sound);
void Stop(cGame* game, int sound);
// A horizontal bar of width w - offset + 1 from x 0 at y 6 (drawn when positive),
// then the bar's end frame at (w - offset, 6).
void PaintTimeBar(int w, int offset, int endSlot, int endFrameOrModule, bool endIsModule);
// A text of the tutorials over a dark band.
void PaintText(cGame* game, int stringId, int x, int y);

} // namespace Minigame
