// The game's 122 sprite slots, loaded on demand from "/Res/sprites.bar"; the fonts
// among them, their character maps and spacings; and the text helpers built on them.
#include "Game.h"

#include "GameSprites.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sprite.h"
#include "common/FileHeader.h"
#include "common/FileNames.h"
#include "common/LZMAFile.h"
#include "common/StringManager.h"

namespace {

// Slots loaded with the fonts at start-up: menu and screen sheets.
const u8 STARTUP_SLOTS[] = {15, 16, 17, 18, 19, 20, 21, 22, 23, 27, 28, 29, 31, 75, 76, 78};
const u8 EU_FONT_SLOTS[] = {2, 3, 4, 5, 6, 7, 8, 9, 32};
const u8 JAP_FONT_SLOTS[] = {FONT_SLOT_JAP_SMALL, FONT_SLOT_JAP_LARGE};

enum { KEEP = 127 }; // a font parameter left as it is

// Character map, spacings and replacement font (slot) of each font slot.
struct FontParams {
    u8 slot;
    u8 map; // 0 the Latin table, 1 the loaded Japanese list
    s8 moduleSpacing, lineSpacing, iconSpacing;
    s8 replacement;
};

const FontParams FONT_PARAMS[] = {
    {2, 0, KEEP, KEEP, KEEP, -1},  {3, 0, KEEP, 3, KEEP, -1},   {4, 0, -2, 2, 1, -1},
    {5, 0, 1, 5, KEEP, -1},        {6, 0, -5, KEEP, 2, 7},      {7, 0, -6, 3, 2, 6},
    {8, 0, KEEP, KEEP, KEEP, -1},  {9, 0, KEEP, KEEP, KEEP, -1}, {32, 0, KEEP, KEEP, KEEP, -1},
    {10, 1, -1, 1, 1, -1},         {11, 1, -1, 2, 1, -1},
};

const int TUTORIAL_FONT = 4;
const int TUTORIAL_WRAP_WIDTH = 466;
const u32 TUTORIAL_BACKGROUND = 0xAA000000;

} // namespace

const u16* getString(int str_id)
{
    cGame* game = cGame::getGame();
    if (!game || !game->m_pStringManager)
        return nullptr;
    return game->m_pStringManager->GetString(GetLeftHandedStringId(str_id));
}

int cGame::refreshSprites()
{
    if (pSprites) {
        bool missing = false;
        for (int i = 0; i < NUM_SPRITE_SLOTS; ++i) {
            if (!nSpriteNeeded[i] && pSprites[i]) {
                delete pSprites[i];
                pSprites[i] = nullptr;
            }
            missing |= nSpriteNeeded[i] && !pSprites[i];
        }
        if (!missing)
            return 0;
    }
    LZMAFile* file = LZMAFile::Open(KFile_Sprites, 0, 0, false);
    if (!file)
        return -1;
    static FileHeader s_header;
    if (s_header.LoadHeader(file, 0) != 0 || s_header.GetNumber() != NUM_SPRITE_SLOTS) {
        LZMAFile::Close(file);
        return -1;
    }
    if (!pSprites) {
        pSprites = new Sprite*[NUM_SPRITE_SLOTS];
        if (!pSprites) {
            LZMAFile::Close(file);
            return -2;
        }
    }
    // Entries are read strictly in order: a sprite that is not loaded is skipped.
    for (int i = 0; i < NUM_SPRITE_SLOTS; ++i) {
        unsigned entryEnd = s_header.GetOffset(i) + s_header.GetSize(i);
        if (!nSpriteNeeded[i]) {
            delete pSprites[i];
            pSprites[i] = nullptr;
        } else if (!pSprites[i]) {
            Sprite* sprite = new Sprite();
            if (!sprite) {
                LZMAFile::Close(file);
                return -3;
            }
            bool masks = i == SPRITE_SLOT_PICKPOCKET;
            int rc = sprite->loadSprite(file, i, 0, masks ? SPRITE_PICKPOCKET_MASK_MODULES : 0);
            // A stream that reads into the next entry is as broken as one that fails.
            if (rc < 0 || (unsigned)file->ftell() > entryEnd) {
                delete sprite;
                LZMAFile::Close(file);
                return -100;
            }
            pSprites[i] = sprite;
        }
        int pos = file->ftell();
        if ((unsigned)pos < entryEnd && file->skip((int)(entryEnd - (unsigned)pos)) != 0) {
            LZMAFile::Close(file);
            return -100;
        }
    }
    LZMAFile::Close(file);
    return 0;
}

void cGame::FreeSprites()
{
    if (!pSprites)
        return;
    for (int i = 0; i < NUM_SPRITE_SLOTS; ++i)
        delete pSprites[i];
    delete[] pSprites;
    pSprites = nullptr;
}

int cGame::loadZEQLogo()
{
    nSpriteNeeded[SPRITE_SLOT_LOGO] = 1;
    return refreshSprites();
}

int cGame::loadSprites()
{
    MarkAllFonts();
    for (u8 slot : STARTUP_SLOTS)
        nSpriteNeeded[slot] = 1;
    int rc = refreshSprites();
    if (rc != 0)
        return rc;
    m_bMustSwitchPalettes = 0;
    ApplyCharMapsAndParams();
    return 0;
}

void cGame::UnmarkAllFonts()
{
    for (u8 slot : EU_FONT_SLOTS)
        nSpriteNeeded[slot] = 0;
    for (u8 slot : JAP_FONT_SLOTS)
        nSpriteNeeded[slot] = 0;
}

void cGame::MarkEUFonts()
{
    for (u8 slot : EU_FONT_SLOTS)
        nSpriteNeeded[slot] = 1;
}

void cGame::MarkJapFonts()
{
    for (u8 slot : JAP_FONT_SLOTS)
        nSpriteNeeded[slot] = 1;
}

void cGame::MarkAllFonts()
{
    UnmarkAllFonts();
    if (m_pStringManager && m_pStringManager->GetLanguage() == LANGUAGE_JAPANESE)
        MarkJapFonts();
    else
        MarkEUFonts();
}

void cGame::ApplyCharMapsAndParams()
{
    if (!pSprites)
        return;
    for (const FontParams& p : FONT_PARAMS) {
        Sprite* font = pSprites[p.slot];
        if (!font)
            continue;
        if (p.map == 0)
            font->useCharMap(0, _map_char, EU_CHARMAP_ITEMS);
        else
            font->useCharMap(1, m_charMaps[0], m_charMaps[0] ? m_totalMapItems[0] : 0);
        if (p.moduleSpacing != KEEP)
            font->SetDefaultModuleSpacing(p.moduleSpacing);
        if (p.lineSpacing != KEEP)
            font->SetDefaultLineSpacing(p.lineSpacing);
        if (p.iconSpacing != KEEP)
            font->SetIconSpacing(p.iconSpacing);
        // Taken as the slot holds it now, so a freed partner never stays behind.
        if (p.replacement >= 0)
            font->SetReplacementSprite(1, pSprites[p.replacement]);
    }
}

Sprite* cGame::getFont(int fontFace)
{
    if (!pSprites || fontFace < 0 || fontFace >= NUM_SPRITE_SLOTS)
        return nullptr;
    if (!m_pStringManager || m_pStringManager->GetLanguage() != LANGUAGE_JAPANESE)
        return pSprites[fontFace];
    int slot = FONT_SLOT_JAP_SMALL;
    u32 color = 0xFFFFFFFF;
    switch (fontFace) {
    case 3:
    case 6:
    case 7:
    case 8:
    case 32:
        slot = FONT_SLOT_JAP_LARGE;
        break;
    case 9:
        slot = FONT_SLOT_JAP_LARGE;
        color = 0xFFFFD693;
        break;
    default:
        break;
    }
    Sprite* font = pSprites[slot];
    if (font)
        font->SetBlendColor(color);
    return font;
}

// Entry fileIdx of "/Res/data.bar": two bytes that are skipped, then the sorted
// u16 character codes of a font.
int cGame::LoadCharMap(int fileIdx, int mapIdx)
{
    if (mapIdx < 0 || mapIdx > 1)
        return -1;
    if (m_charMaps[mapIdx])
        return 0;
    LZMAFile* file = LZMAFile::Open(KFile_Data, 0, 0, false);
    if (!file)
        return -1;
    static FileHeader s_header;
    int rc = s_header.LoadHeader(file, 0) == 0 && fileIdx >= 0 && fileIdx < s_header.GetNumber() ? 0 : -1;
    unsigned size = rc == 0 ? s_header.GetSize((unsigned)fileIdx) : 0;
    // An entry without a single code is refused like one too short for its header.
    int count = size >= 2 ? (int)((size - 2) / 2) : 0;
    if (count == 0 || file->fseek(s_header.GetOffset((unsigned)fileIdx) + 2) != 0)
        rc = -1;
    u16* map = rc == 0 ? new u16[count] : nullptr;
    for (int i = 0; map && i < count; ++i) {
        u8 b[2];
        if (file->read(b, 2) != 0) {
            delete[] map;
            map = nullptr;
            break;
        }
        map[i] = (u16)(b[0] | (b[1] << 8));
    }
    LZMAFile::Close(file);
    if (!map)
        return -1;
    m_charMaps[mapIdx] = map;
    m_totalMapItems[mapIdx] = count;
    return 0;
}

void cGame::FreeCharMaps()
{
    for (int i = 0; i < 2; ++i) {
        delete[] m_charMaps[i];
        m_charMaps[i] = nullptr;
        m_totalMapItems[i] = 0;
    }
}

// The minigames' text box: the wrapped text over a dark band across the screen.
// The band colour is fixed; backgroundColor is not used.
void cGame::DrawSTutorialStringWithColoredbackground(int i_str, int x, int y, int anchor, unsigned)
{
    const u16* text = getString(i_str);
    Sprite* font = getFont(TUTORIAL_FONT);
    if (!text || !font || !g_lib3DGL)
        return;
    s16 sizes[Sprite::WRAP_TABLE_SIZE];
    int lines = font->WrapText(text, sizes, TUTORIAL_WRAP_WIDTH, Sprite::WRAP_TABLE_SIZE);
    int h = lines * font->GetLineHeight();
    if (h > 320 - y)
        h = 320 - y;
    int top = y;
    if (anchor & ANCHOR_VCENTER)
        top = y - h / 2;
    else if (anchor & ANCHOR_BOTTOM)
        top = y - h;
    top -= 6;
    h += 12;
    g_lib3DGL->setColor(TUTORIAL_BACKGROUND);
    g_lib3DGL->fillRect(0, top, 480, h);
    g_lib3DGL->setColor(0xFFFFFFFF);
    font->DrawWrappedPage(text, x, y, TUTORIAL_WRAP_WIDTH, anchor);
}

int cGame::GetMissionStringPackIndex(int level, int mission)
{
    int index = mission;
    for (int i = 0; i < level && i < NUM_LEVELS; ++i)
        index += NUMBER_MISSIONS[i];
    return index;
}
