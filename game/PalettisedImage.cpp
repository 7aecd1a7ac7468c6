/*
 * Reads one palettised image record into an OAMObject. Load checks the header fields with the
 * helpers below and confirms the stream holds the palettes and indices before allocating anything.
 * It then reads the palettes and unpacks the indices to one byte per pixel. Clean runs first and
 * again on every failure after allocation, so a failed load leaves no buffers and m_bInitialised
 * false.
 */
#include "PalettisedImage.h"

#include "common/LZMAFile.h"

namespace {

bool ValidSide(int v)
{
    // Accepts a power of two from 8 to 256: v & (v - 1) clears the lowest set bit, which leaves 0
    // only when a single bit was set.
    return v >= 8 && v <= 256 && (v & (v - 1)) == 0;
}

int TrailingZeros(int v)
{
    // For a power of two this gives its log2 (64 gives 6), which is stored as the shift. v must be
    // nonzero or the loop never ends, and ValidSide ensures that.
    int n = 0;
    while (!(v & (1 << n)))
        ++n;
    return n;
}

bool HasBytes(LZMAFile* f, unsigned n)
{
    int pos = f->ftell();
    unsigned len = f->GetLength();
    // Compares n with the bytes left, rather than pos + n with the length, so a large n cannot
    // wrap around.
    return pos >= 0 && (unsigned)pos <= len && n <= len - (unsigned)pos;
}

int ReadU16(LZMAFile* f)
{
    return f->readShort() & 0xFFFF;
}

} // namespace

OAMObject::OAMObject() : m_objectVram(nullptr), m_objectPalette(nullptr)
{
    Clean();
}

OAMObject::~OAMObject()
{
    Clean();
}

void OAMObject::Clean()
{
    m_nShiftW = m_nShiftH = 0;
    m_flags = 0;
    m_nPaletteSize = 0;
    m_nPalettes = 0;
    m_bInitialised = false;
    m_format = 0;
    delete[] m_objectVram;
    m_objectVram = nullptr;
    delete[] m_objectPalette;
    m_objectPalette = nullptr;
}

int OAMObject::Load(LZMAFile* file)
{
    Clean();
    // The header needs 7 bytes: width, height, format byte, colour count and palette count.
    if (!file || !HasBytes(file, 7))
        return -100;
    int width = ReadU16(file), height = ReadU16(file);
    if (!ValidSide(width))
        return -100;
    if (!ValidSide(height))
        return -101;
    int formatByte = file->readChar() & 0xFF;
    if (formatByte & 0x80)
        SetFlag(FLAG_ALPHA);
    int format = formatByte & 0x3F;
    if (format != FORMAT_4BIT && format != FORMAT_8BIT)
        return -1;
    int colours = file->readChar() & 0xFF;
    if (colours == 0)
        colours = 256;
    if (colours & 1)
        return -102;
    int palettes = file->readChar() & 0xFF;
    // Each colour takes two bytes, so 2 palettes of 16 colours take 64 bytes. With 0 palettes
    // nothing is allocated and the palette pointer stays null.
    unsigned paletteBytes = (unsigned)(palettes * colours * 2);
    unsigned pixels = (unsigned)(width * height);
    // Sides are at least 8, so the pixel count is even and halves exactly: a 16 x 8 4-bit image
    // has 128 pixels in 64 bytes.
    unsigned indexBytes = format == FORMAT_4BIT ? pixels / 2 : pixels;
    // This check comes before any allocation, so a short record allocates nothing.
    if (!HasBytes(file, paletteBytes + indexBytes))
        return -100;
    m_format = (u8)format;
    m_nPaletteSize = (u16)(colours * 2);
    m_nPalettes = (u8)palettes;
    m_nShiftW = (u8)TrailingZeros(width);
    m_nShiftH = (u8)TrailingZeros(height);
    if (paletteBytes) {
        m_objectPalette = new u8[paletteBytes];
        if (!m_objectPalette)
            return -1;
        if (file->read(m_objectPalette, paletteBytes) != 0) {
            Clean();
            return -100;
        }
    }
    // The indices are unpacked into a store of one byte per pixel, owned here.
    u8* indices = new u8[indexBytes];
    m_objectVram = new u8[pixels];
    if (!indices || !m_objectVram) {
        delete[] indices;
        Clean();
        return -1;
    }
    int rc = file->read(indices, indexBytes) == 0 ? 0 : -100;
    if (rc == 0 && format == FORMAT_4BIT) {
        for (unsigned i = 0; i < indexBytes; ++i) {
            // The low nibble comes first: byte 0x3A gives pixel values 0xA and then 0x3.
            m_objectVram[2 * i] = indices[i] & 0xF;
            m_objectVram[2 * i + 1] = indices[i] >> 4;
        }
    } else if (rc == 0) {
        for (unsigned i = 0; i < indexBytes; ++i)
            m_objectVram[i] = indices[i];
    }
    delete[] indices;
    if (rc != 0) {
        Clean();
        return rc;
    }
    m_bInitialised = true;
    return 0;
}
