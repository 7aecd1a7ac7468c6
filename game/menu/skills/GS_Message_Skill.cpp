/*
 * Shows one formatted message over the frozen mission with a back button. Create registers the
 * button's rectangle, and Render paints the upgrade screen art, the message and the button. A tap
 * on that rectangle or the B key pops the state.
 */
#include "menu/skills/GS_Message_Skill.h"

#include "CTouchPad.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "Sprite.h"
#include "WideFormat.h"
#include "menu/MenuDraw.h"
#include "menu/skills/SkillIds.h"

namespace {
enum {
    FRAME_BACK = 4,
    FRAME_BACK_PRESSED = 5,
    BACK_CX = 96,
    BACK_CY = 80,
    MESSAGE_Y = 76,
    MESSAGE_W = 400,
};
} // namespace

GS_Message_Skill::GS_Message_Skill(const u16* msg, int n)
{
    // With a null format the message stays empty, so Render draws no text.
    m_szMessage[0] = 0;
    if (msg)
        __wsprintf(m_szMessage, SKILL_MESSAGE_SIZE, msg, n);
}

int GS_Message_Skill::Create()
{
    if (!CreateRects(1))
        return -1;
    int rc[4];
    MenuFrameRect(SLOT_SKILL_BUTTONS, FRAME_SKILL_BUTTON, rc);
    const int w = rc[2], h = rc[3];
    // The button is centred on (96, 80); with a 75-pixel-wide frame, for example, its left edge
    // lands at 96 - 37 = 59.
    if (!AddRectangle(SKILL_RECT_BACK, BACK_CX - w / 2, BACK_CY - h / 2, w, h))
        return -2;
    return 0;
}

void GS_Message_Skill::Update()
{
    // Only B closes the message from the keys; other keys do nothing here.
    if (pGame->_keysPressed & Key_DS_B)
        pGame->PopState();
}

void GS_Message_Skill::OnMouseAction(int id)
{
    if (id == SKILL_RECT_BACK)
        pGame->PopState();
}

void GS_Message_Skill::ForceTerminate()
{
    if (pGame->pLevel)
        pGame->pLevel->ClearMission(0, true);
}

void GS_Message_Skill::Render()
{
    pGame->PaintLevelBackgroundEffect(false);
    MenuPaintFrame(SLOT_SKILL_PAGES, FRAME_UPGRADE_SCREEN, 0, 0);
    MenuPaintFrame(SLOT_SKILL_BUTTONS, FRAME_UPGRADE_PANEL, 0, 10);
    if (Sprite* font = MenuFont(FONT_SKILL)) {
        int rc[4];
        MenuFrameRect(SLOT_SKILL_BUTTONS, FRAME_UPGRADE_PANEL, rc);
        font->DrawWrappedPage(m_szMessage, (rc[2] - rc[0]) / 2, MESSAGE_Y, MESSAGE_W, ANCHOR_HCENTER | ANCHOR_VCENTER);
    }
    if (RectEntry* back = FindRect(SKILL_RECT_BACK)) {
        u16 tx = 0, ty = 0;
        // The back button shows pressed only while a current touch lies inside its rectangle,
        // edges included.
        const bool pressed = CTouchPad::GetCurrentTouch(&tx, &ty, 0) && tx >= back->x1 && tx <= back->x2 &&
                             ty >= back->y1 && ty <= back->y2;
        MenuPaintFrame(SLOT_SKILL_BUTTONS, pressed ? FRAME_BACK_PRESSED : FRAME_BACK, back->x1, back->y1);
    }
    // The minimap is painted last, over the dialog.
    pGame->Minimap_PaintReal();
}
