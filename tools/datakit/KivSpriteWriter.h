// Sprites of the cross-promotion library: "<folder>/<name>/sprite.bsprite" and its
// PNG "<folder>/<name>/image.mp3".
//
// ".bsprite": u8 export format; u16 module count and 10-byte modules (u16 type, x,
// y, w, h); u16 frame-module count and 8-byte frame modules (u16 index, s16 ox,
// s16 oy, u16 flags: bits 0-1 flip, bit 4 names a frame); u16 frame count and
// 12-byte frames (u16 count, u16 first frame module, s16 x, y, w, h); u16
// animation-frame count and 10-byte animation frames (u16 frame, u16 time, s16 ox,
// s16 oy, u16 flags); u16 animation count and 4-byte animations (u16 count, u16
// first animation frame). Little-endian throughout.
#pragma once
#include "TextureWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct KivSprite {
    struct Module {
        int x, y, w, h;
        int type = 0;
    };
    struct FModule {
        int index;
        int ox = 0, oy = 0;
        int flags = 0;
    };
    struct Frame {
        int firstFModule;
        int count;
        int x = 0, y = 0, w = 0, h = 0; // bounding box
    };
    struct AFrame {
        int frame;
        int time = 1;
        int ox = 0, oy = 0;
        int flags = 0;
    };
    struct Anim {
        int firstAFrame;
        int count;
    };

    int exportFormat = 0;
    std::vector<Module> modules;
    std::vector<FModule> fmodules;
    std::vector<Frame> frames;
    std::vector<AFrame> aframes;
    std::vector<Anim> anims;
    RgbaImage image; // rows top first
};

std::vector<uint8_t> BuildBSprite(const KivSprite& sprite);
// The sprite's image as an RGBA PNG; empty when it cannot be encoded.
std::vector<uint8_t> BuildKivSpriteImage(const KivSprite& sprite);
// Makes "<folder>/<name>/" and writes both files; false, with a message, on failure.
bool WriteKivSprite(const std::string& folder, const std::string& name, const KivSprite& sprite,
                    std::string* error = nullptr);

// A font of the library: frame 0 holds one frame module per glyph, every glyph a
// cell as wide as its advance less `spacing` (the pixels the library puts after
// each glyph of the font), or as its ink when that is wider, and as high as the
// line, all offsets 0. glyphChars[i] is the character drawn by glyph i (glyph 0 is
// the space cell, 0 draws nothing).
bool BuildKivFont(int pixelSize, const std::vector<uint32_t>& glyphChars, KivSprite& font,
                  std::string* error = nullptr, const std::string& fontPath = "", int spacing = 0);
// The glyph characters of the library's Latin-script fonts: glyph g draws the
// lowest character its character map sends to g.
std::vector<uint32_t> KivLatinGlyphChars();

} // namespace datakit
