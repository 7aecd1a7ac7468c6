/*
 * Holds the behaviour the skill and upgrade menus share: the level cached at construction for
 * sounds and exit, the back and next rectangles handled before the base menu sees a tap, and the
 * painting of both buttons with their touch feedback.
 */
#include "menu/skills/gxSkillMenu.h"

#include "CTouchPad.h"
#include "Game.h"
#include "Level/Level.h"
#include "Sound/SoundManager.h"
#include "Sprite.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"
#include "menu/skills/SkillIds.h"

namespace {
enum {
    FRAME_NEXT = 24,
    FRAME_NEXT_LIT = 25,
    FRAME_BACK = 0,
    FRAME_BACK_PRESSED = 1,
    NEXT_X = 478,
    BUTTONS_Y = 318,
    BACK_X = 2,
    JUMP_LOCK_FRAMES = 5,
};

bool Inside(const RectEntry* r, int x, int y)
{
    return r && x >= r->x1 && x <= r->x2 && y >= r->y1 && y <= r->y2;
}
} // namespace

// The level is taken once, when the menu is built; it is null when there is no game.
gxSkillMenu::gxSkillMenu() : gxMenu(0), pLevel(g_pGame ? g_pGame->pLevel : nullptr) {}

void PlayLevelSound(Level* level, int id)
{
    // Without a level or a sound manager the sound is silently dropped.
    if (level && level->pSoundManager)
        level->pSoundManager->playSound(id, 0);
}

void gxSkillMenu::OnBack()
{
    pGame->m_NeedsMinimapUpdate = 1;
    PlayLevelSound(SOUND_MENU_BACK);
    pGame->m_bMustSwitchPalettes = 1;
    if (pLevel)
        pLevel->m_jumpDisabledTimer = JUMP_LOCK_FRAMES;
    pGame->PopState();
}

void gxSkillMenu::OnMouseAction(int rectId)
{
    if (rectId == SKILL_RECT_BACK) {
        // Back and next are handled here and never reach the base menu.
        OnBack();
        return;
    }
    if (rectId == SKILL_RECT_NEXT) {
        NextState();
        return;
    }
    const int before = m_nCrtSelection;
    gxMenu::OnMouseAction(rectId);
    // The confirm sound plays only when the base menu's handling changed the selection.
    if (m_nCrtSelection != before)
        PlayLevelSound(SOUND_MENU_CONFIRM);
}

void gxSkillMenu::ForceTerminate()
{
    // Closing from outside clears the mission through the cached level.
    if (pLevel)
        pLevel->ClearMission(0, true);
}

void gxSkillMenu::PaintButtons(bool animateButtonNext)
{
    RectEntry* next = FindRect(SKILL_RECT_NEXT);
    RectEntry* back = FindRect(SKILL_RECT_BACK);
    int nextFrame = FRAME_NEXT;
    bool backPressed = false;
    u16 tx = 0, ty = 0;
    // While a touch lies inside a rectangle, edges included, next shows lit and back pressed.
    if (CTouchPad::GetCurrentTouch(&tx, &ty, 0)) {
        if (Inside(next, tx, ty))
            nextFrame = FRAME_NEXT_LIT;
        backPressed = Inside(back, tx, ty);
    }
    if (next) {
        // The animation lights next for 7 of every 16 frames (counter values 0..6 mod 16), with or
        // without a touch.
        if (animateButtonNext && (pGame->_nFrameCounter & 15) <= 6)
            nextFrame = FRAME_NEXT_LIT;
        // Both buttons are painted at fixed positions rather than at their rectangles; only the
        // back label is placed from its rectangle, centred and moved 9 right and 4 up.
        MenuPaintFrame(SLOT_SKILL_BUTTONS, nextFrame, NEXT_X, BUTTONS_Y);
    }
    if (back) {
        MenuPaintFrame(SLOT_SKILL_BUTTONS, backPressed ? FRAME_BACK_PRESSED : FRAME_BACK, BACK_X, BUTTONS_Y);
        if (Sprite* font = MenuFont(FONT_SKILL))
            font->DrawString(STRING_SKILL_BACK, (back->x1 + back->x2) / 2 + 9, (back->y1 + back->y2) / 2 - 4,
                             ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
}
