/*
 * Writes a SpriteSheet as the stream laid out in the header: each table's count, then its records,
 * then the texture pixels flipped to bottom row first. The PVRTC case reuses the texture writer's
 * record and strips its head. BuildSpritesBar and BuildCharMapEntry wrap streams and character
 * codes into their containers.
 */
#include "SpriteWriter.h"

#include "BarWriter.h"
#include "ByteWriter.h"

namespace datakit {

namespace {

RgbaImage BottomUp(const RgbaImage& image)
{
    RgbaImage flipped = image;
    size_t row = (size_t)image.width * 4;
    // When the pixel buffer is shorter than width * height pixels, the copy is returned unflipped.
    if (image.pixels.size() < row * image.height)
        return flipped;
    for (int y = 0; y < image.height; ++y)
        std::copy(image.pixels.begin() + (image.height - 1 - y) * row,
                  image.pixels.begin() + (image.height - y) * row, flipped.pixels.begin() + y * row);
    return flipped;
}

void WritePixels(ByteWriter& w, const SpriteSheet& sheet)
{
    RgbaImage rows = BottomUp(sheet.image);
    switch (sheet.exportFormat) {
    case SPRITE_PVRTC: {
        // The PVR block is the texture record's, without its 6-byte head.
        ByteWriter record;
        WriteTextureRecord(record, rows, TEX_PVRTC_4BPP, false);
        // WriteTextureRecord begins with u16 width, height and format word. Dropping those 6 bytes
        // leaves the 52-byte PVR header and the encoded data.
        std::vector<uint8_t> block(record.data().begin() + 6, record.data().end());
        w.s32((int32_t)block.size());
        w.bytes(block);
        break;
    }
    case SPRITE_RGBA8888:
        w.bytes(ConvertPixels(rows, TEX_RGBA8888));
        break;
    case SPRITE_RGBA4444:
        w.bytes(ConvertPixels(rows, TEX_RGBA4444));
        break;
    case SPRITE_RGB565:
        w.bytes(ConvertPixels(rows, TEX_RGB565));
        break;
    // SPRITE_NO_TEXTURE and any other code write no pixels.
    default:
        break;
    }
}

} // namespace

std::vector<uint8_t> BuildSpriteStream(const SpriteSheet& sheet)
{
    ByteWriter w;
    w.u16(sheet.exportFormat);
    w.s32(0);
    w.s16((int32_t)sheet.modules.size());
    for (const auto& m : sheet.modules) {
        w.u16(m.x);
        w.u16(m.y);
    }
    // All module positions come before all sizes, so the same modules are walked twice.
    for (const auto& m : sheet.modules) {
        w.u16(m.w);
        w.u16(m.h);
    }
    w.s16((int32_t)sheet.fmodules.size());
    for (const auto& fm : sheet.fmodules) {
        // Only the u16 field of index is written, and flags go out as given, so the caller sets
        // flags bits 6-7 to carry the index's higher bits.
        w.u16(fm.index);
        w.s16(fm.ox);
        w.s16(fm.oy);
        w.u8(fm.flags);
    }
    w.s16((int32_t)sheet.frames.size());
    for (const auto& f : sheet.frames) {
        w.u16(f.count);
        w.u16(f.firstFModule);
    }
    // Four zero bytes per frame fill its rectangle bytes.
    for (size_t i = 0; i < sheet.frames.size(); ++i)
        w.u32(0);
    w.s16((int32_t)sheet.aframes.size());
    for (const auto& a : sheet.aframes) {
        w.u8(a.frame);
        w.u8(a.time);
        w.u8(a.ox);
        w.u8(a.oy);
        w.u8(a.flags);
    }
    w.s16((int32_t)sheet.anims.size());
    for (const auto& a : sheet.anims) {
        w.u16(a.count);
        w.u16(a.firstAFrame);
    }
    w.s16(0);
    w.s16(sheet.image.width);
    w.s16(sheet.image.height);
    w.s32(0);
    WritePixels(w, sheet);
    return w.data();
}

std::vector<uint8_t> BuildSpritesBar(const std::vector<std::vector<uint8_t>>& streams)
{
    std::vector<std::vector<uint8_t>> entries(kSpriteSlots);
    // Streams past slot 121 are dropped, and slots without a stream stay empty.
    for (size_t i = 0; i < streams.size() && i < entries.size(); ++i)
        entries[i] = streams[i];
    return BuildBar(entries);
}

std::vector<uint8_t> BuildCharMapEntry(const std::vector<uint16_t>& codes)
{
    ByteWriter w;
    w.u16((uint32_t)codes.size());
    // Codes are written in the given order, so the caller supplies them sorted.
    for (uint16_t c : codes)
        w.u16(c);
    return w.data();
}

} // namespace datakit
