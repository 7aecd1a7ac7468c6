/*
 * Each helper checks the game, the sprite array, the slot range or the sound manager before using
 * it, and otherwise returns null or does nothing. This lets menus call them before their sheets
 * are loaded.
 */
#include "menu/MenuDraw.h"

#include "Game.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "menu/MenuIds.h"

Sprite* MenuSprite(int slot)
{
    if (!g_pGame || !g_pGame->pSprites || slot < 0 || slot >= NUM_SPRITE_SLOTS)
        return nullptr;
    return g_pGame->pSprites[slot];
}

Sprite* MenuFont(int face)
{
    return g_pGame && g_pGame->pSprites ? g_pGame->getFont(face) : nullptr;
}

void MenuPaintFrame(int slot, int frame, int x, int y, int flags)
{
    if (Sprite* s = MenuSprite(slot))
        s->PaintFrame(frame, x, y, flags);
}

void MenuFrameRect(int slot, int frame, int rc[4])
{
    rc[0] = rc[1] = rc[2] = rc[3] = 0;
    if (Sprite* s = MenuSprite(slot))
        s->ComputeFrameRect(rc, frame, 0, 0, 0, 0, 0);
}

void MenuDrawString(int face, const u16* text, int x, int y, int anchor, u8 alpha)
{
    Sprite* font = MenuFont(face);
    if (!font || !text)
        return;
    // The alpha is changed only for translucent text and set back to opaque afterwards, so later
    // strings drawn with the same font are not left translucent.
    if (alpha != ALPHA_OPAQUE)
        font->SetAlpha(alpha);
    font->DrawString(text, x, y, anchor);
    if (alpha != ALPHA_OPAQUE)
        font->SetAlpha(ALPHA_OPAQUE);
}

void MenuPlaySound(int id)
{
    if (g_pGame && g_pGame->pSoundManager)
        g_pGame->pSoundManager->playSound(id, 0);
}

// Callers run this every frame, so a music that stops is started again at once, which makes
// one-shot playback behave as a loop.
void MenuKeepMusic(int id)
{
    if (g_pGame && g_pGame->pSoundManager && !g_pGame->pSoundManager->isPlaying(id))
        g_pGame->pSoundManager->playSound(id, 0);
}

void MenuStopAllSounds()
{
    if (g_pGame && g_pGame->pSoundManager)
        g_pGame->pSoundManager->stopAllSounds(true);
}

void MenuPlayClick()
{
    // getRand chooses the id between the first and last click sound.
    if (g_pGame)
        MenuPlaySound(g_pGame->getRand(SOUND_MENU_CLICK_FIRST, SOUND_MENU_CLICK_LAST));
}
