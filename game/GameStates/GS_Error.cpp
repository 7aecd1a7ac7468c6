#include "GameStates/GS_Error.h"

#include "Game.h"
#include "Sprite.h"

namespace {
const u16 ERROR_TEXT[] = {'E', 'r', 'r', 'o', 'r', '!', '!', '!', 0};
const int ERROR_FONT = 3;
} // namespace

void GS_Error::Update()
{
    Sprite* font = pGame ? pGame->getFont(ERROR_FONT) : nullptr;
    if (font)
        font->DrawPage(ERROR_TEXT, 240, 130, ANCHOR_HCENTER);
}
