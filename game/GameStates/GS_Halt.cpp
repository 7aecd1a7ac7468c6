/*
 * Draws the halt string, wrapped to 470 pixels and centred on (240, 160), with line spacing 5 that
 * is reverted after drawing; Update does nothing.
 */
#include "GameStates/GS_Halt.h"

#include "Game.h"
#include "Sprite.h"

namespace {
enum { STRING_HALT = 80, FONT_HALT = 6, LINE_SPACING = 5, WRAP_WIDTH = 470 };
} // namespace

GS_Halt::GS_Halt()
{
    Render();
}

void GS_Halt::Render()
{
    // Counted on every call, even when the font is missing.
    ++m_nCount;
    Sprite* font = pGame ? pGame->getFont(FONT_HALT) : nullptr;
    if (!font)
        return;
    font->SetLineSpacing(LINE_SPACING);
    font->DrawWrappedPage(STRING_HALT, 240, 160, WRAP_WIDTH, ANCHOR_HCENTER | ANCHOR_VCENTER);
    font->RevertLineSpacing();
}
