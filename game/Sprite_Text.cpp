// The font side of Sprite: character maps, measuring, drawing and wrapping of
// UTF-16 texts, with the in-text control codes (1 font or colour switch, 3 inline
// icon, 10 or backslash-n new line, 124 invisible break).
#include "Sprite.h"

#include "Game.h"
#include "GameSprites.h"
#include "common/StringManager.h"

namespace {

// Control codes and characters the text routines test; codes 1 and 3 each take the next character
// as their argument (font or colour number, icon glyph).
enum {
    CODE_SWITCH = 1,
    CODE_ICON = 3,
    CODE_NEWLINE = 10,
    CODE_RETURN = 13,
    CODE_SPACE = 32,
    CODE_PERCENT = 37,
    CODE_HYPHEN = 45,
    CODE_BACKSLASH = 92,
    CODE_BAR = 124,
};

// Colours given to SetColor by SwitchFont, which replaces only the low 24 bits and keeps the
// current alpha.
const u32 TEXT_COLOR_HIGHLIGHT = 0x93E0FF;
const u32 TEXT_COLOR_SPECIAL = 0x73E3FF;

// Counts code units up to the terminating 0; the string must not be null, which every caller
// checks first.
int Length(const u16* s)
{
    int n = 0;
    while (s[n])
        ++n;
    return n;
}

// True at a backslash followed by 'n', the two-character new line; s[i + 1] is in bounds because
// s[i] is then not the terminator.
bool IsBackslashNewline(const u16* s, int i)
{
    return s[i] == CODE_BACKSLASH && s[i + 1] == 'n';
}

// The icon font sheet held by the game, or null when the game or its sprite table is absent; icon
// codes then paint nothing and measure 0.
Sprite* IconFont()
{
    cGame* game = cGame::getGame();
    return game && game->pSprites ? game->pSprites[SPRITE_SLOT_ICON_FONT] : nullptr;
}

// Language of the string manager, or -1 when the game or its string manager is absent.
int CurrentLanguage()
{
    cGame* game = cGame::getGame();
    return game && game->m_pStringManager ? game->m_pStringManager->GetLanguage() : -1;
}

} // namespace

// Type 0 maps a character straight through a table indexed by its code, giving 0 past the table or
// without one; type 1 searches a sorted list and returns the position found, used as the glyph
// index; any other type maps every character to glyph 0.
int Sprite::GetModuleIndexFromMap(u16 character) const
{
    if (m_mapType == 0)
        return m_charMap && character < m_totalMapItems ? m_charMap[character] : 0;
    if (m_mapType == 1)
        return GetModuleIndexFromMap(character, 0, m_totalMapItems - 1);
    return 0;
}

// The sorted list is searched between exclusive bounds, so its first and last
// entries only bound the search and are never found.
int Sprite::GetModuleIndexFromMap(u16 character, int startIdx, int endIdx) const
{
    // Example: with 6 entries the search starts between 0 and 5, probes 2, then 3 and 4 or only 1,
    // and stops once the bounds are adjacent.
    while (m_charMap && startIdx < endIdx - 1) {
        int mid = (startIdx + endIdx) >> 1;
        if (m_charMap[mid] == character)
            return mid;
        if (character > m_charMap[mid])
            startIdx = mid;
        else
            endIdx = mid;
    }
    return CHARMAP_MISSING;
}

// Reads the module index from the first two bytes (little-endian) of frame 0's frame-module
// record; a record outside frame 0 or an index at or past the module count gives -1, which
// getModuleW reads as 0.
int Sprite::GlyphModule(int fm) const
{
    const u8* r = FModuleRecord(0, fm);
    if (!r)
        return -1;
    int m = r[0] | (r[1] << 8);
    return m < nModules ? m : -1;
}

// Pen advance of a glyph: module width, frame-module x offset and module spacing, so each measured
// line carries one spacing too many at its end, which the callers subtract.
int Sprite::GlyphAdvance(int fm) const
{
    return getModuleW(GlyphModule(fm)) + FModuleOX(fm) + m_moduleSpacing;
}

// A space measures module 0 and frame-module 0 directly, whatever the character map holds for code
// 32.
int Sprite::SpaceAdvance() const
{
    return getModuleW(0) + FModuleOX(0) + m_moduleSpacing;
}

// Missing glyphs, CHARMAP_MISSING included, measure as glyph 0; glyph 124, the invisible break,
// measures 0.
int Sprite::MeasureGlyph(int fm) const
{
    if (GlyphModule(fm) < 0)
        return GlyphAdvance(0);
    return fm == CODE_BAR ? 0 : GlyphAdvance(fm);
}

// Matches the pen movement of PaintIcon: the icon sheet's glyph width and offset, this font's
// module spacing, and the icon spacing on both sides.
int Sprite::IconAdvance(int n) const
{
    Sprite* icon = IconFont();
    if (!icon)
        return 0;
    return icon->getModuleW(icon->GlyphModule(n)) + icon->FModuleOX(n) + m_moduleSpacing + 2 * m_spacingWithIcon;
}

// Measures characters pos1 through pos2 inclusive, both clamped to the string and swapped when
// reversed; height starts at one row of module 0 and grows by a line height per code 10, and width
// is the widest line. Example: advances 6 and 7 with spacing 1 give 13 - 1 = 12.
void Sprite::GetStringSize(const u16* str, int* pW, int* pH, int pos1, int pos2)
{
    if (!str)
        return;
    int length = Length(str);
    // For an empty string the positions end up -1 and 0 and the loop's i >= 0 test stops at once,
    // giving width 0 and one row's height.
    pos1 = pos1 < 0 ? 0 : pos1 > length - 1 ? length - 1 : pos1;
    pos2 = pos2 < 0 ? 0 : pos2 > length - 1 ? length - 1 : pos2;
    if (pos1 > pos2) {
        int t = pos1;
        pos1 = pos2;
        pos2 = t;
    }
    int width = 0, line = 0, height = getModuleH(0);
    for (int i = pos1; i >= 0 && i <= pos2 && i < length; ++i) {
        int c = str[i];
        // Codes 1 and 3 consume their argument character; a font switch measures nothing.
        if (c == CODE_SWITCH) {
            ++i;
        } else if (c == CODE_ICON) {
            line += IconAdvance(str[++i]);
        } else if (c == CODE_NEWLINE) {
            if (line > width)
                width = line;
            line = 0;
            height += GetLineHeight();
        } else if (c == CODE_RETURN) {
        } else if (c == CODE_SPACE) {
            line += SpaceAdvance();
        } else if (c == CODE_PERCENT) {
            // "%%" stands for one percent sign; a lone percent hides the next character.
            if (str[++i] == CODE_PERCENT)
                line += MeasureGlyph(CODE_PERCENT);
        } else if (c < 33 || c == CODE_BAR || c == CODE_BACKSLASH) {
            // Remaining control codes, the bar and the backslash use their own code as glyph index
            // instead of the map; only code 10 breaks the line here, so a backslash-n pair
            // measures as two glyphs.
            line += MeasureGlyph(c);
        } else {
            line += MeasureGlyph(GetModuleIndexFromMap((u16)c));
        }
    }
    if (line > width)
        width = line;
    // Removes the spacing added after the last glyph of the widest line.
    if (width > 0)
        width -= m_moduleSpacing;
    if (pW)
        *pW = width;
    if (pH)
        *pH = height;
}

void Sprite::GetStringSize(const u16* str, int* pW, int* pH)
{
    if (str)
        GetStringSize(str, pW, pH, 0, Length(str) - 1);
}

void Sprite::GetStringSize(int str_id, int* pW, int* pH, int pos1, int pos2)
{
    GetStringSize(getString(str_id), pW, pH, pos1, pos2);
}

void Sprite::GetStringSize(int str_id, int* pW, int* pH)
{
    GetStringSize(getString(str_id), pW, pH);
}

// Code 1's argument: 0 or 255 first returns from a replacement texture to the font's own one,
// keeping the colour, and resets the colour only when already on it, so two such codes undo both.
// 1 to 4 with a replacement sheet swap in its texture and reset the colour; otherwise the own
// texture returns and 1 tints highlight, 2 and 3 special, other values only restore the texture.
void Sprite::SwitchFont(int n)
{
    bool switched = p_glTextureNameSingle != (u32)m_glOwnTextureName;
    if (n == 0 || n == 255) {
        if (switched)
            p_glTextureNameSingle = (u32)m_glOwnTextureName;
        else
            ResetBlendColor();
        return;
    }
    if (n >= 1 && n < NUM_SWITCHING_FONTS && m_switchingFonts[n]) {
        // A replacement font has this font's layout with another texture.
        p_glTextureNameSingle = (u32)m_switchingFonts[n]->m_glOwnTextureName;
        ResetBlendColor();
        return;
    }
    if (switched)
        p_glTextureNameSingle = (u32)m_glOwnTextureName;
    if (n == 1)
        SetColor(TEXT_COLOR_HIGHLIGHT);
    else if (n == 2 || n == 3)
        SetColor(TEXT_COLOR_SPECIAL);
}

// Paints icon glyph n of the icon sheet's frame 0 at the pen, vertically at this font's first
// glyph offset plus half its module height, with flags 0; n is checked against this font's
// frame-module count, and a skipped icon leaves the pen where it was.
void Sprite::PaintIcon(int n, int& penX, int penY)
{
    Sprite* icon = IconFont();
    if (!icon || n >= nFModules)
        return;
    penX += m_spacingWithIcon;
    icon->PaintFModule(0, n, penX, penY + FModuleOY(0) + (getModuleH(0) >> 1), 0);
    penX += icon->getModuleW(icon->GlyphModule(n)) + icon->FModuleOX(n) + m_moduleSpacing + m_spacingWithIcon;
}

// Draws characters from pos1 up to but not including pos2, after shifting the pen by the anchor
// using a measurement of pos1 through pos2 clamped to the last character; always returns 1.
int Sprite::DrawSubString(const u16* str, int x, int y, int pos1, int pos2, int anchor)
{
    if (!str)
        return 1;
    int length = Length(str);
    if (pos1 < 0)
        pos1 = 0;
    if (pos2 > length)
        pos2 = length;
    int w = 0, h = 0;
    GetStringSize(str, &w, &h, pos1, pos2);
    int penX = x, penY = y;
    // RIGHT wins over HCENTER and BOTTOM over VCENTER; the vertical shift uses the full measured
    // height of every line in the range.
    if (anchor & ANCHOR_RIGHT)
        penX -= w;
    else if (anchor & ANCHOR_HCENTER)
        penX -= w >> 1;
    if (anchor & ANCHOR_BOTTOM)
        penY -= h;
    else if (anchor & ANCHOR_VCENTER)
        penY -= h >> 1;
    for (int i = pos1; i < pos2; ++i) {
        int c = str[i];
        int fm;
        if (c == CODE_SWITCH) {
            SwitchFont(str[++i]);
            continue;
        }
        if (c == CODE_ICON) {
            PaintIcon(str[++i], penX, penY);
            continue;
        }
        // Both code 10 and the backslash-n pair start a new line; the pen returns to x itself, not
        // to the anchored start column.
        if (c == CODE_NEWLINE || IsBackslashNewline(str, i)) {
            if (c == CODE_BACKSLASH)
                ++i;
            penX = x;
            penY += GetLineHeight();
            continue;
        }
        if (c == CODE_SPACE) {
            penX += SpaceAdvance();
            continue;
        }
        // The invisible break draws nothing and takes no width.
        if (c == CODE_BAR)
            continue;
        fm = c < 33 || c == CODE_BACKSLASH ? c : GetModuleIndexFromMap((u16)c);
        // A character without a glyph is skipped and the pen does not move.
        if (GlyphModule(fm) < 0)
            continue;
        PaintFModule(0, fm, penX, penY, m_textPaintFlags);
        penX += GlyphAdvance(fm);
    }
    return 1;
}

void Sprite::DrawString(const u16* str, int x, int y, int anchor)
{
    if (str)
        DrawSubString(str, x, y, 0, Length(str), anchor);
}

void Sprite::DrawString(int i_str, int x, int y, int anchor)
{
    DrawString(getString(i_str), x, y, anchor);
}

// Counts code 10 only, plus one; a null or empty string has 1 line.
int Sprite::GetNoLines(const u16* str) const
{
    int lines = 1;
    for (; str && *str; ++str)
        if (*str == CODE_NEWLINE)
            ++lines;
    return lines;
}

int Sprite::GetNoLines(int str_id) const
{
    return GetNoLines(getString(str_id));
}

// Applies the vertical anchor once for the whole block and strips it, so each line gets only the
// horizontal anchor. Example: three lines of height 20 anchored at the bottom start at y - 40,
// putting the last line's top on y; vertically centred they start at y - 20.
void Sprite::DrawPage(const u16* str, int x, int y, int anchor)
{
    if (!str)
        return;
    int newlines = GetNoLines(str) - 1;
    int lineHeight = GetLineHeight();
    if (anchor & ANCHOR_BOTTOM) {
        y -= newlines * lineHeight;
        anchor &= ~ANCHOR_BOTTOM;
    } else if (anchor & ANCHOR_VCENTER) {
        y -= (newlines * lineHeight) >> 1;
        anchor &= ~ANCHOR_VCENTER;
    }
    int start = 0;
    // Each segment from start up to the code 10 or terminator at i is drawn without that
    // character; the terminator ends the loop after the last segment.
    for (int i = 0;; ++i) {
        if (str[i] != CODE_NEWLINE && str[i] != 0)
            continue;
        DrawSubString(str, x, y, start, i, anchor);
        if (str[i] == 0)
            break;
        y += lineHeight;
        start = i + 1;
    }
}

void Sprite::DrawPage(int i_str, int x, int y, int anchor)
{
    DrawPage(getString(i_str), x, y, anchor);
}

// Line k (from 0) sits at sizes[2k+1], its exclusive end and the next line's start, and
// sizes[2k+2], its width without trailing spacing. Breaks fall at spaces, hyphens and bars; in
// French a space before ':', '!' or '?' is no break point. A word with no earlier break on its
// line is never split, so that line can be wider than width.
int Sprite::WrapText(const u16* str, s16* sizes, int width, int sizesLen)
{
    if (!sizes || sizesLen < 1)
        return 0;
    sizes[0] = 0;
    if (!str)
        return 0;
    const int maxLines = (sizesLen - 1) / 2;
    const int length = Length(str);
    const bool french = CurrentLanguage() == LANGUAGE_FRENCH;
    const int space = SpaceAdvance();
    int lines = 0;
    s16 lineW = 0, sinceBreak = 0;
    int lineStart = 0, lastBreak = -1;
    auto endLine = [&](int end, int w) {
        sizes[2 * lines + 1] = (s16)end;
        sizes[2 * lines + 2] = (s16)w;
        ++lines;
        lineW = sinceBreak = 0;
        lastBreak = -1;
    };
    for (int i = 0; i < length && lines < maxLines; ++i) {
        int c = str[i];
        if (c == CODE_SWITCH) {
            ++i;
            continue;
        }
        bool frenchNoBreak = c == CODE_SPACE && french && (str[i + 1] == ':' || str[i + 1] == '!' || str[i + 1] == '?');
        if ((c == CODE_SPACE && !frenchNoBreak) || c == CODE_HYPHEN || c == CODE_BAR) {
            // A hyphen counts a space's width, not its glyph's, and a bar counts none.
            if (c != CODE_BAR)
                lineW = (s16)(lineW + space);
            lastBreak = i;
            sinceBreak = 0;
            if (lineW - m_moduleSpacing <= width)
                continue;
            // An overflowing space ends the line before the run of spaces it closes, taking their
            // widths back off, and the next line starts after any spaces and bars that follow.
            if (c == CODE_SPACE)
                for (int j = i; j >= lineStart && str[j] == CODE_SPACE; --j)
                    lineW = (s16)(lineW - space);
            int next = i;
            while (next < length && (str[next] == CODE_SPACE || str[next] == CODE_BAR))
                ++next;
            // A hyphen that opens a line stays on it, or the line would never end.
            if (next == lineStart)
                continue;
            endLine(next, lineW - m_moduleSpacing);
            lineStart = next;
            // Resumes the scan at next, since the loop increments i; an overflowing hyphen is thus
            // measured again as the first character of the new line.
            i = next - 1;
            continue;
        }
        int advance;
        if (c == CODE_ICON) {
            advance = IconAdvance(str[++i]);
        } else if (c == CODE_NEWLINE || IsBackslashNewline(str, i)) {
            // The line ends at the newline itself (the backslash of a pair), and DrawWrap steps
            // over it when the next line starts there.
            endLine(i, lineW - m_moduleSpacing);
            if (c == CODE_BACKSLASH)
                ++i;
            lineStart = i + 1;
            continue;
        } else if (c < CODE_SPACE) {
            // Other control codes take no width here.
            continue;
        } else {
            int fm = GetModuleIndexFromMap((u16)c);
            if (fm < 0 || fm >= GetFModules(0) || GlyphModule(fm) < 0)
                continue;
            advance = GlyphAdvance(fm);
        }
        lineW = (s16)(lineW + advance);
        sinceBreak = (s16)(sinceBreak + advance);
        // Example with spacing 0, space 5 and glyphs of 10 at width 40: in "ab cd" the d brings
        // the line to 45, 5 comes off for the space, and the line ends at 3 with width 40 - 20 =
        // 20 (the "ab"); the scan resumes at c on a fresh line.
        if (lineW - m_moduleSpacing > width && lastBreak >= 0) {
            lineW = (s16)(lineW - space);
            int breakAt = lastBreak;
            endLine(breakAt + 1, lineW - sinceBreak - m_moduleSpacing);
            lineStart = breakAt + 1;
            i = breakAt;
        }
    }
    // A last line is recorded only if it has width, so text ending in a new line gets no empty
    // last line.
    if (lineW != 0 && lines < maxLines)
        endLine(length, lineW - m_moduleSpacing);
    sizes[0] = (s16)lines;
    return lines;
}

void Sprite::DrawWrap(const u16* s, const s16* sizes, int x, int y, int startLine, int maxLines, int anchor)
{
    if (!s || !sizes)
        return;
    int n = sizes[0];
    if (startLine < 0)
        startLine = 0;
    if (startLine >= n)
        return;
    if (maxLines == -1 || startLine + maxLines > n)
        maxLines = n - startLine;
    int length = Length(s);
    int lineHeight = getModuleH(0) + _line_spacing;
    // BOTTOM puts the block's end, including the last line's spacing, at y; VCENTER centres it
    // without that spacing. Example: 3 lines, module height 16, spacing 4: y moves up 60 or (60 -
    // 4) / 2 = 28.
    if (anchor & ANCHOR_BOTTOM)
        y -= maxLines * lineHeight;
    else if (anchor & ANCHOR_VCENTER)
        y -= (maxLines * lineHeight - _line_spacing) >> 1;
    for (int i = startLine; i < startLine + maxLines; ++i) {
        // Only the low 12 bits of a stored end are used, so positions run to 4095.
        int start = i == 0 ? 0 : sizes[2 * i - 1] & 0xFFF;
        if (start > length)
            start = length;
        // A line that follows a new line starts on it, so the newline or the backslash-n pair is
        // stepped over.
        if (s[start] == CODE_NEWLINE)
            ++start;
        else if (IsBackslashNewline(s, start))
            start += 2;
        int end = sizes[2 * i + 1] & 0xFFF;
        int lineW = sizes[2 * i + 2];
        // The horizontal anchor is applied here from the stored width, and DrawSubString gets
        // anchor 0.
        int lineX = (anchor & ANCHOR_RIGHT) ? x - lineW : (anchor & ANCHOR_HCENTER) ? x - (lineW >> 1) : x;
        DrawSubString(s, lineX, y + (i - startLine) * lineHeight, start, end, 0);
    }
}

void Sprite::DrawWrappedPage(const u16* str, int x, int y, int maxWidth, int anchor)
{
    // The table lives on the stack for this call only; WrapText fills it before DrawWrap reads it,
    // and text beyond its last recorded line is not drawn.
    s16 sizes[WRAP_TABLE_SIZE];
    WrapText(str, sizes, maxWidth, WRAP_TABLE_SIZE);
    DrawWrap(str, sizes, x, y, 0, -1, anchor);
}

void Sprite::DrawWrappedPage(int i_str, int x, int y, int maxWidth, int anchor)
{
    DrawWrappedPage(getString(i_str), x, y, maxWidth, anchor);
}
