/*
 * Runs a save from the menus and its two message screens. GS_WriteCardFromMenu draws the saving
 * string with cycling dots and saves in its first update. It then either clears the profile's
 * card-save flag and pops, or replaces itself with GS_BackupMemoryError. That error state shows a
 * page of text over a full-screen back button. GS_BackupMemoryCorrupt clears all packs and starts
 * a new save.
 */
#include "GameStates/GS_WriteCardFromMenu.h"

#include "CPlayerProfile.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"
#include "Storage/StorageMgr.h"

namespace {
enum {
    SLOT_LOADING_BACKGROUND = 17,
    SLOT_TITLE_BACKGROUND = 19,
    STRING_CORRUPT_TEXT = 78,
    STRING_CORRUPT_TITLE = 79,
    STRING_SAVING = 74,
    STRING_SAVE_FAILED = 77,
    FONT_TEXT = 3,
    FONT_TITLE = 32,
};
} // namespace

GS_WriteCardFromMenu::GS_WriteCardFromMenu(int nStartBrightness)
    : m_nCounter(0), m_nTime((u32)cGame::GetTime()), m_nBrightness((s8)nStartBrightness)
{
    // Drawing in the constructor puts the message on screen before the first update runs the save.
    Render();
}

void GS_WriteCardFromMenu::Update()
{
    if (m_nBrightness < 0)
        ++m_nBrightness;
    ++m_nCounter;
    cGame* game = pGame;
    // The profile was saved with the checkpoint's record just before: a profile
    // that could not be written is a failed save too, told on the same screen.
    const bool profileSaved = !game->m_pPlayerProfile || !game->m_pPlayerProfile->m_bLastSaveFailed;
    // A missing store manager counts as a failed save, as does a negative SaveToFile result.
    const bool saved = game->pStoreManager && game->pStoreManager->SaveToFile() >= 0 && profileSaved;
    // The counter is already incremented, so this render shows one dot.
    Render();
    if (!saved) {
        // The error screen replaces this state, so its dismissing tap pops to the state that
        // pushed the save.
        game->ChangeState(new GS_BackupMemoryError(getString(STRING_SAVE_FAILED)));
        return;
    }
    if (game->m_pPlayerProfile)
        game->m_pPlayerProfile->m_NeedsCardSave = false;
    // The card-save flag is cleared only on this success path; a failure leaves it set.
    game->PopState();
}

void GS_WriteCardFromMenu::Render()
{
    if (pGame->pSprites && pGame->pSprites[SLOT_LOADING_BACKGROUND])
        pGame->pSprites[SLOT_LOADING_BACKGROUND]->PaintFrame(1, 0, 0, 0);
    Sprite* title = pGame->getFont(FONT_TITLE);
    const u16* text = getString(STRING_SAVING);
    if (!title || !pGame->getFont(FONT_TEXT) || !text)
        return;
    int w = 0, h = 0;
    title->GetStringSize(text, &w, &h);
    // The title is centred: a width of 200 gives x = 140. The dots follow its right end, so the
    // title stays still while they change.
    const int x = (480 - w) / 2;
    title->DrawString(text, x, 160, ANCHOR_VCENTER);
    static const u16 DOTS[4][4] = { { 0 }, { '.', 0 }, { '.', '.', 0 }, { '.', '.', '.', 0 } };
    // m_nCounter%4 picks zero to three dots. The u8 wraps at 256, a multiple of 4, so the cycle
    // continues unbroken.
    title->DrawString(DOTS[m_nCounter % 4], x + w, 160, ANCHOR_VCENTER);
}

GS_BackupMemoryError::GS_BackupMemoryError(const u16* str) : m_szText(str) {}

int GS_BackupMemoryError::Create()
{
    CreateRects(1);
    // The back rectangle covers the whole screen, so any tap dismisses the message.
    AddRectangle(RECT_ID_BACK, 0, 0, 480, 320);
    return 0;
}

void GS_BackupMemoryError::Render()
{
    Sprite* font = pGame->getFont(FONT_TEXT);
    if (font && m_szText)
        font->DrawPage(m_szText, 240, 160, ANCHOR_HCENTER | ANCHOR_VCENTER);
}

void GS_BackupMemoryError::OnMouseAction(int id)
{
    // A tap dismisses the message; the next save the game makes tries again.
    if (id == RECT_ID_BACK)
        pGame->PopState();
}

void GS_BackupMemoryCorrupt::Update()
{
    // The A key does the same as a tap.
    if (pGame->_keysPressed & Key_DS_A)
        DoAction(0, 0);
}

void GS_BackupMemoryCorrupt::DoAction(int, int)
{
    if (pGame->pStoreManager)
        pGame->pStoreManager->ClearAllPacks();
    // Replaces this state with a new save screen at brightness 0, which writes the cleared
    // storage.
    pGame->ChangeState(new GS_WriteCardFromMenu(0));
}

void GS_BackupMemoryCorrupt::Render()
{
    if (Sprite* background = pGame->HudSprite(SLOT_TITLE_BACKGROUND))
        background->PaintFrame(0, 0, 0, 0);
    if (Sprite* title = pGame->getFont(FONT_TITLE))
        title->DrawString(STRING_CORRUPT_TITLE, 240, 40, ANCHOR_HCENTER | ANCHOR_VCENTER);
    if (Sprite* font = pGame->getFont(FONT_TEXT))
        font->DrawString(STRING_CORRUPT_TEXT, 240, 160, ANCHOR_HCENTER | ANCHOR_VCENTER);
}
