/*
 * A message without buttons. Update keeps the title music playing and pops this state on any touch
 * or the select key. Render draws the title and, when there is one, the message wrapped to 440
 * pixels and centred on y 160.
 */
#include "menu/GS_Confirm_Text.h"

#include "CTouchPad.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Sprite.h"
#include "menu/MenuDraw.h"
#include "menu/MenuIds.h"

namespace {
enum { MESSAGE_Y = 160, MESSAGE_WIDTH = 440 };
} // namespace

GS_Confirm_Text::GS_Confirm_Text(u16* title, u16* message) : gxMenu(MENU_FLAG_VERTICAL), m_szTitle(title), m_szMessage(message) {}

void GS_Confirm_Text::Update()
{
    MenuKeepMusic(SOUND_TITLE_MUSIC);
    // A touch anywhere on the pad closes the message.
    if (CTouchPad::IsPadTouched() || (pGame->_keysPressed & Key_DS_A))
        pGame->PopState();
}

void GS_Confirm_Text::Render()
{
    MenuPaintFrame(SLOT_MENU_BACKGROUND, 0, 0, 0);
    MenuDrawString(FONT_MESSAGE_TITLE, m_szTitle, TITLE_X, TITLE_Y, ANCHOR_HCENTER | ANCHOR_VCENTER);
    if (Sprite* font = MenuFont(FONT_MESSAGE))
        if (m_szMessage)
            font->DrawWrappedPage(m_szMessage, 240, MESSAGE_Y, MESSAGE_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
}
