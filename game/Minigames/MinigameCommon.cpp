// Helpers shared by the full-screen minigames.
#include "Minigames/MinigameCommon.h"

#include "CTouchPad.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "LevelDescriptor.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"

namespace {
// Thin wrappers that the full-screen minigames share. Each one looks up a slot's loaded sheet or
// the game's sound manager, and does nothing, or returns false or null, when that is missing.
// Touch counts only as a new first touch of pointer 0, which serves both the continue test and the
// pause button.
enum { SND_MUSIC_A = 1, SND_MUSIC_B = 23, BAR_Y = 6, BAR_H = 9 };
} // namespace

namespace Minigame {

Sprite* GetSprite(int slot)
{
    cGame* game = cGame::getGame();
    // The slot is range-checked before the sheet array is indexed.
    if (!game || !game->pSprites || slot < 0 || slot >= NUM_SPRITE_SLOTS)
        return nullptr;
    return game->pSprites[slot];
}

void PaintFrame(int slot, int frame, int x, int y)
{
    if (Sprite* s = GetSprite(slot))
        s->PaintFrame(frame, x, y, 0);
}

void PaintModule(int slot, int module, int x, int y)
{
    if (Sprite* s = GetSprite(slot))
        s->PaintModule(module, x, y, 0x7FFF, 0x7FFF, 0, 1.0f, 1.0f);
}

bool InFrameRect(int slot, int frame, int fx, int fy, int grow, int x, int y)
{
    Sprite* s = GetSprite(slot);
    // The frame index is checked against the sheet's count before its rectangle is computed.
    if (!s || frame < 0 || frame >= s->GetFrameCount())
        return false;
    int rc[4];
    s->ComputeFrameRect(rc, frame, fx, fy, 0, 0, 0);
    // rc holds left, top, right, bottom: with grow 8, a frame spanning x 0..40 accepts x from -8
    // to 48.
    return x >= rc[0] - grow && x <= rc[2] + grow && y >= rc[1] - grow && y <= rc[3] + grow;
}

bool NewTouch(int& x, int& y)
{
    // Both tests are needed, so a touch still held from an earlier frame does not count again.
    if (!CTouchPad::IsPadTouched(0) || !CTouchPad::IsFirstTouch(0))
        return false;
    // The position of the touch that went down this frame.
    u16 tx = 0, ty = 0;
    CTouchPad::GetFirstTouch(&tx, &ty, 0);
    x = tx;
    y = ty;
    return true;
}

bool Continue(cGame* game)
{
    int x, y;
    return NewTouch(x, y) || (game && (game->_keysPressed & Key_DS_A));
}

bool CheckPauseButton(cGame* game, int grow)
{
    int x, y;
    // The game is checked first, so without it the touch is not even read.
    if (!game || !NewTouch(x, y) ||
        !InFrameRect(MINIGAME_SLOT_PAUSE, MINIGAME_PAUSE_FRAME, MINIGAME_PAUSE_X, MINIGAME_PAUSE_Y, grow, x, y))
        return false;
    // The shell's pause request: the next frame's CheckIGM_Interrupt opens the
    // pause menu over the minigame, as after an interruption.
    game->m_bPushIngameMenu = true;
    return true;
}

void PaintPauseButton() { PaintFrame(MINIGAME_SLOT_PAUSE, MINIGAME_PAUSE_FRAME, MINIGAME_PAUSE_X, MINIGAME_PAUSE_Y); }

void StopMissionMusic(cGame* game)
{
    if (!game || !game->pSoundManager)
        return;
    game->pSoundManager->stopSound(SND_MUSIC_A, 0);
    game->pSoundManager->stopSound(SND_MUSIC_B, 0);
    LevelDescriptor* desc = game->GetLevelDescriptor();
    const int mission = game->nCurrentMission;
    // The mission's first audio entry is stopped only when the mission index is in range and the
    // entry is not -1.
    if (desc && mission >= 0 && mission < LevelDescriptor::MAX_MISSIONS && desc->levelAudio[mission][0] != -1)
        game->pSoundManager->stopSound(desc->levelAudio[mission][0], 0);
}

bool IsPlaying(cGame* game, int sound) { return game && game->pSoundManager && game->pSoundManager->isPlaying(sound); }

void Play(cGame* game, int sound)
{
    if (game && game->pSoundManager)
        game->pSoundManager->playSound(sound, 0);
}

void Stop(cGame* game, int sound)
{
    if (game && game->pSoundManager)
        game->pSoundManager->stopSound(sound, 0);
}

void PaintTimeBar(int w, int offset, int endSlot, int endFrameOrModule, bool endIsModule)
{
    // With w 200 and offset 50, the bar fills x 0..150 (151 wide) and the end piece goes at x 150.
    // The colour is set back to white after the fill.
    if (w - offset > 0 && g_lib3DGL) {
        g_lib3DGL->setColor((unsigned)MINIGAME_BAR_COLOR);
        g_lib3DGL->fillRect(0, BAR_Y, w - offset + 1, BAR_H);
        g_lib3DGL->setColor(0xFFFFFFFF);
    }
    if (endIsModule)
        PaintModule(endSlot, endFrameOrModule, w - offset, BAR_Y);
    else
        PaintFrame(endSlot, endFrameOrModule, w - offset, BAR_Y);
}

void PaintText(cGame* game, int stringId, int x, int y)
{
    if (game)
        game->DrawSTutorialStringWithColoredbackground(stringId, x, y, ANCHOR_HCENTER | ANCHOR_VCENTER, 0);
}

} // namespace Minigame
