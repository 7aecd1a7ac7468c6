// Words painted into sheet pictures (titles, button labels): one line of text
// rasterised with FreeType and centred in a box.
#pragma once
#include "Canvas.h"

#include <string>

namespace mkdata {

// Paints a UTF-8 text centred in (x, y, w, h), its ink shaded from `top` at the
// top of the letters to `bottom` at their foot; an empty font path is the
// default Latin font. False, painting nothing, when the font does not load.
bool PaintLettering(Canvas& canvas, int x, int y, int w, int h, const std::string& text, int pixelSize, Rgba top,
                    Rgba bottom, const std::string& fontPath = "");

} // namespace mkdata
