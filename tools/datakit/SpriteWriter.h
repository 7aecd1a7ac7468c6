// Sprite streams (the sheets and fonts of "/Res/sprites.bar"), the sprites archive
// of 122 slots, and the character-map entry of "/Res/data.bar".
//
// A sprite stream: u16 export format, s32 0, s16 module count, module positions
// (u16 x, u16 y), module sizes (u16 w, u16 h); s16 frame-module count and 7-byte
// records (u16 index, s16 ox, s16 oy, u8 flags); s16 frame count, per frame u16
// count and u16 first frame-module, then 4 s8 rectangle bytes per frame; s16
// animation-frame count and 5-byte records (u8 frame, u8 time, u8 ox, u8 oy, u8
// flags); s16 animation count, per animation u16 count and u16 first animation
// frame; s16 0, s16 texture width, s16 texture height, s32 0; then the pixels,
// bottom row first: format 0 an s32 size and a PVR block (52-byte header and
// PVRTC 4 bpp data), 1 RGBA8888, 2 RGBA4444 (alpha in the low nibble), 3 RGB565,
// any other format nothing.
#pragma once
#include "TextureWriter.h"

#include <cstdint>
#include <vector>

namespace datakit {

enum SpriteExportFormat {
    SPRITE_PVRTC = 0,
    SPRITE_RGBA8888 = 1,
    SPRITE_RGBA4444 = 2,
    SPRITE_RGB565 = 3,
    SPRITE_NO_TEXTURE = 7,
};

constexpr int kSpriteSlots = 122;

struct SpriteModule {
    int x, y, w, h;
};

// index holds the low 16 bits; flags bits 6-7 add bits 8-9, bit 4 names a frame,
// bits 0-1 flip.
struct SpriteFModule {
    int index;
    int ox, oy;
    int flags;
};

struct SpriteFrame {
    int firstFModule;
    int count;
};

struct SpriteAFrame {
    int frame; // low 8 bits; flags bits 6-7 add bits 8-9
    int time;
    int ox, oy;
    int flags;
};

struct SpriteAnim {
    int firstAFrame;
    int count;
};

struct SpriteSheet {
    int exportFormat = SPRITE_RGBA8888;
    std::vector<SpriteModule> modules;
    std::vector<SpriteFModule> fmodules;
    std::vector<SpriteFrame> frames;
    std::vector<SpriteAFrame> aframes;
    std::vector<SpriteAnim> anims;
    RgbaImage image; // rows top first; its size is the texture size
};

std::vector<uint8_t> BuildSpriteStream(const SpriteSheet& sheet);

// A ".bar" of kSpriteSlots entries: slot i holds streams[i], missing slots are empty.
std::vector<uint8_t> BuildSpritesBar(const std::vector<std::vector<uint8_t>>& streams);

// A character-map entry: u16 code count (the reader skips it), then the sorted
// u16 character codes; a glyph's index in the list is its frame-module.
std::vector<uint8_t> BuildCharMapEntry(const std::vector<uint16_t>& codes);

} // namespace datakit
