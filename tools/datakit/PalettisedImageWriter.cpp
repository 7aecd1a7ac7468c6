/*
 * Serialises a PalettisedImage record: the header fields, then every palette colour, then the
 * pixel indices, packed two to a byte for the 4-bit format.
 */
#include "PalettisedImageWriter.h"
#include "ByteWriter.h"

namespace datakit {

std::vector<uint8_t> WritePalettisedImage(const PalettisedImage& image)
{
    ByteWriter out;
    out.u16(image.width);
    out.u16(image.height);
    out.u8((image.alpha ? 0x80 : 0) | image.format);
    out.u8(image.coloursPerPalette & 0xFF);
    const size_t perPalette = image.coloursPerPalette ? image.coloursPerPalette : 256;
    // The palette count is the colour total divided by the palette size. For example, 48 colours
    // at 16 per palette gives 3; the result is truncated to a byte.
    out.u8(image.colours.size() / perPalette);
    for (uint16_t c : image.colours)
        out.u16(c);
    if (image.format == PALETTE_4BIT) {
        // An odd trailing index is not written, because the loop needs a full pair.
        for (size_t i = 0; i + 1 < image.indices.size(); i += 2)
            out.u8((image.indices[i] & 0x0F) | (image.indices[i + 1] << 4));
    } else {
        out.bytes(image.indices);
    }
    return out.data();
}

} // namespace datakit
