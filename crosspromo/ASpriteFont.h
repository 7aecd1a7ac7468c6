// Bitmap fonts of the library: sprites whose frame 0 lists one frame module per
// glyph. Module 0 is the reference glyph: its width is the space advance, its height
// the line height. Texts are UTF-16 arrays ending with a 0 unit.
//
// A character without a glyph draws the glyph of "?"; when the font has no such
// glyph either, the character is skipped (no picture, no advance).
#pragma once
#include "crosspromo/ASprite.h"
#include "crosspromo/CGRect.h"

#include <cstdint>

class ASpriteFont : public ASpriteKiv {
public:
    enum {
        // The library language whose fonts and character map differ.
        LANGUAGE_JAPANESE = 1,
        // Anchor bits.
        ANCHOR_HCENTER = 0x01,
        ANCHOR_RIGHT = 0x02,
        ANCHOR_VCENTER = 0x10,
        ANCHOR_BOTTOM = 0x20,
        LINE_HEIGHT_LATIN = 14,
        LINE_HEIGHT_JAPANESE = 17,
        JAPANESE_RAISE = 5,
    };

    ASpriteFont();
    ~ASpriteFont();

    // The glyph (frame module of frame 0) of a character in the current library
    // language's map, a signed 16-bit number.
    int GetCharacterFModule(unsigned code) const;

    // Width and height of characters pos1 ... pos2 (clamped to the text, exchanged
    // when pos1 > pos2); either output may be null.
    void GetStringSize(const uint16_t* str, fixed* pW, fixed* pH, int pos1, int pos2, fixed scaleX, fixed scaleY,
                       bool bOnlyFirstLine);
    void GetStringSize(const uint16_t* str, fixed* pW, fixed* pH, fixed scaleX, fixed scaleY, bool bOnlyFirstLine);

    void DrawString(const uint16_t* str, fixed x, fixed y, fixed z, int anchor, char screenFlags, uint8_t flags,
                    int alpha, fixed scaleX, fixed scaleY);
    void DrawStringSub(const uint16_t* str, fixed x, fixed y, fixed z, int anchor, int pos1, int pos2,
                       uint8_t screenFlags, uint8_t flags, int alpha, fixed scaleX, fixed scaleY);

    // Newlines of the text times the language's line height; 0 for no text.
    int getHeight(const uint16_t* str) const;
    // Breaks the text into lines that fit r's width. Returns the text to use from
    // now on: for Japanese a new array when a break was needed (the given one is
    // then freed with delete[]); null for a null or empty text.
    uint16_t* AlignText(uint16_t* str, CGRect r);
    // Cuts the text in place to one line that fits r's width, ending in "...".
    void TrunkText(uint16_t* str, CGRect r);

    void SetModuleSpacing(int spacing) { m_moduleSpacing = spacing; }
    void setClip(CGRect* clip) { _clip = clip; }

    CGRect* _clip;
    int _line_spacing;
    int m_moduleSpacing;
    int16_t _rotCenterX = 0;
    int16_t _rotCenterY = 0;

private:
    bool IsJapanese() const;
    // The glyph drawn for a character, or -1 when the font has none for it.
    int GlyphOf(unsigned code) const;
    int ModuleWidth(int module) const;
    int ModuleHeight(int module) const;
    // Pen advance of a glyph, before scaling.
    int GlyphAdvance(int glyph) const;
    // Width and height of the line of the text from `start` up to its next newline
    // or past `last`, and the position where that line ends.
    void MeasureLine(const uint16_t* str, int start, int last, fixed scaleX, fixed scaleY, fixed& w, fixed& h,
                     int& end);
    fixed AnchorX(fixed x, fixed width, int anchor) const;
    // Width in whole pixels of characters s ... p at scale 1.0, first line only.
    int WidthOf(const uint16_t* str, int s, int p);
    void AlignLatin(uint16_t* str, int length, float width);
    uint16_t* AlignJapanese(uint16_t* str, int length, float width);
};
