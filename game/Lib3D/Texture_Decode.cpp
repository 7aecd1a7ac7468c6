// Palette images expanded into RGB or RGBA bytes for an upload.
#include "Lib3D/Texture.h"

#include <GLES/gl.h>

// Static, so one scratch buffer is shared by every TTexture.
u8 TTexture::s_decodeBuffer[DECODE_BUFFER_SIZE];

namespace {
// A 15-bit colour, red in the low five bits, as bytes.
void PutColour(u8* out, u16 c)
{
    // Each 5-bit channel moves to the top of its byte, with the low three bits zero; for example,
    // red 31 gives 248.
    out[0] = (u8)(c << 3);
    out[1] = (u8)((c & 0x3E0) >> 2);
    out[2] = (u8)((c & 0x7C00) >> 7);
}
} // namespace

// Expands bufferSize palette indices into decodedBuff, at 4 bytes per pixel when the format
// carries alpha or transpIdx is 0, otherwise 3. It fails before writing anything if decodedSize
// can't hold them all. It stops at the first index at or past paletteColours, and the pixels
// before that stay written.
int TTexture::DecodeImage(unsigned char* decodedBuff, unsigned int& glInternalFormat, unsigned int& glDataFormat,
                          unsigned int& glDataPixelType, const unsigned char* indexedBuff,
                          const unsigned short* palette, unsigned int indexFormat, unsigned int transpIdx,
                          unsigned int bufferSize, unsigned int paletteColours, unsigned int decodedSize)
{
    const bool alphaFormat = indexFormat == INDEX_A3I5 || indexFormat == INDEX_A5I2;
    const bool rgba = alphaFormat || transpIdx == 0;
    const unsigned bytesPerPixel = rgba ? 4 : 3;
    if (!decodedBuff || !indexedBuff || !palette || bufferSize > decodedSize / bytesPerPixel)
        return DECODE_ERR_ARGUMENT;
    glInternalFormat = glDataFormat = rgba ? GL_RGBA : GL_RGB;
    glDataPixelType = GL_UNSIGNED_BYTE;
    u8* out = decodedBuff;
    for (unsigned i = 0; i < bufferSize; ++i, out += bytesPerPixel) {
        const u8 b = indexedBuff[i];
        unsigned index = b;
        // Plain 8-bit indices make index 0 transparent. A3I5 and A5I2 take alpha from the top bits
        // instead; for example, 0xE5 in A3I5 is index 5 with alpha 0xE0.
        u8 alpha = index == 0 ? 0 : 255;
        if (indexFormat == INDEX_A3I5) {
            index = b & 0x1F;
            alpha = b & 0xE0;
        } else if (indexFormat == INDEX_A5I2) {
            index = b & 0x03;
            alpha = b & 0xF8;
        }
        if (index >= paletteColours)
            return DECODE_ERR_INDEX;
        PutColour(out, palette[index]);
        if (rgba)
            out[3] = alpha;
    }
    return 0;
}
