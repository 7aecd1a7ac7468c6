// A small palettised image (4-bit or 8-bit indices, one or more palettes of
// 15-bit colours) read from a resource stream. The game never draws one; the
// class keeps the record format and its checks.
//
// Record (little-endian): u16 width, u16 height (powers of two, 8..256); u8 format
// byte (bit 7 alpha, bits 0-5 format: 3 = 4-bit, 4 = 8-bit indices); u8 colours per
// palette (0 = 256, even); u8 palette count P; P palettes of u16 colours; then the
// indices, two per byte low nibble first for format 3, one per byte for format 4.
#pragma once
#include "common/Types.h"

class LZMAFile;

class OAMObject {
public:
    enum {
        FLAG_ALPHA = 4,
        FORMAT_4BIT = 3,
        FORMAT_8BIT = 4,
    };

    OAMObject();
    virtual ~OAMObject();
    OAMObject(const OAMObject&) = delete;
    OAMObject& operator=(const OAMObject&) = delete;

    void Clean();
    // 0; -100 bad width or the record ends early; -101 bad height; -102 odd colour
    // count; -1 unknown format or no memory.
    int Load(LZMAFile* file);
    // One index byte per pixel, rows as stored; null until loaded.
    u8* Data() { return m_objectVram; }
    const u8* Palettes() const { return m_objectPalette; }
    void Draw(int, int) {}
    void SetFlag(unsigned char flag) { m_flags |= flag; }
    void ResetFlag(unsigned char flag) { m_flags &= (u16)~flag; }

    u8 m_nShiftW, m_nShiftH;
    u16 m_flags;
    u16 m_nPaletteSize; // bytes per palette
    u8 m_nPalettes;
    bool m_bInitialised;
    u8 m_format;

private:
    // The pixel store (width x height index bytes) and the palettes, both owned.
    u8* m_objectVram;
    u8* m_objectPalette;
};
