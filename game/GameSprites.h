// Sprite slots with a fixed role, the languages the fonts depend on, and the
// character map of the Latin-script fonts.
#pragma once
#include "common/Types.h"

enum {
    SPRITE_SLOT_LOGO = 1,
    SPRITE_SLOT_MENU_BUTTONS = 18,
    SPRITE_SLOT_ICON_FONT = 27, // inline icons of texts (control code 3)
    SPRITE_SLOT_PICKPOCKET = 35,
    SPRITE_PICKPOCKET_MASK_MODULES = 9,
    FONT_SLOT_JAP_SMALL = 10,
    FONT_SLOT_JAP_LARGE = 11,
};

enum {
    LANGUAGE_FRENCH = 2,
    LANGUAGE_JAPANESE = 5,
};

// Character code (0..255) to glyph of the Latin-script fonts: a table map of
// EU_CHARMAP_ITEMS entries.
enum { EU_CHARMAP_ITEMS = 255 };
extern const u16 (&_map_char)[256];
