/*
 * Exposes the constexpr glyph table as the 256-entry _map_char array.
 */
#include "EUCharMap.h"
#include "GameSprites.h"

const u16 (&_map_char)[256] = kEUCharMap.glyph;
