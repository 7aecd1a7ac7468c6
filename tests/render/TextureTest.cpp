// Texture records in all six formats, their failures, and the name pool.
#include "GameGlFixture.h"
#include "GlTestContext.h"
#include "Lib3D/Pvrtc.h"
#include "Lib3D/Texture.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "TextureWriter.h"
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>
#include <vector>


namespace {
using datakit::ByteWriter;
using datakit::RgbaImage;

// Reads a record from memory and remembers how far it got.
struct MemoryRecord {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    // Read fails with -1 without moving pos when fewer than size bytes remain. pos therefore
    // counts only the bytes of successful reads, which the tests compare against where loading
    // stopped.
    static int Read(void* ctx, void* buffer, unsigned size)
    {
        MemoryRecord* m = static_cast<MemoryRecord*>(ctx);
        if (m->pos + size > m->bytes.size())
            return -1;
        memcpy(buffer, m->bytes.data() + m->pos, size);
        m->pos += size;
        return 0;
    }
    // The reader hands this record as the context to the static Read callback.
    TexRecordReader Reader() { return TexRecordReader{this, Read}; }
};

// Builds a row-major image of w*h pixels, four RGBA bytes each, all the same colour.
RgbaImage Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    RgbaImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i)
        img.pixels.insert(img.pixels.end(), {r, g, b, a});
    return img;
}

class Textures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
        ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    }
    // Draws the texture over the whole screen and reads the centre.
    qvtest::Rgba Show(const TTexture& t)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        float uv[4] = {0, 0, 1, 1};
        g_lib3DGL->setColor(0xFFFFFFFF);
        // The colour is white so the texture's colour reaches the screen unchanged. Flush2D must
        // come before the read, or the batched quad would not be drawn yet.
        g_lib3DGL->paint2DModule(0, 0, 480, 320, t.m_glTextureName, uv, 0, false);
        g_lib3DGL->Flush2D();
        return qvtest::ReadPixel(400, 240);
    }
};

TEST_F(Textures, AllSixFormatsLoadAndDraw)
{
    // The tolerance follows each format's precision. RGBA4444 keeps 4 bits per channel, so values
    // step by 255/15 = 17. RGB565 keeps 5 or 6 bits, so steps are about 8.
    struct Case { datakit::TextureFormat format; bool alpha; int tolerance; };
    const Case cases[] = {
        {datakit::TEX_PVRTC_2BPP, false, 12}, {datakit::TEX_PVRTC_4BPP, false, 12},
        {datakit::TEX_RGBA8888, true, 0},     {datakit::TEX_RGB565, false, 8},
        {datakit::TEX_RGBA4444, true, 17},    {datakit::TEX_RGB888, false, 0},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        // The alpha argument is set only for RGBA8888. RGBA4444 is still expected to report alpha
        // without it.
        datakit::WriteTextureRecord(out, Solid(32, 16, 200, 100, 40, 255), c.format, c.format == datakit::TEX_RGBA8888);
        // A sentinel word after the record: LoadTex must stop exactly before it, as the pos check
        // below requires.
        out.u32(0xDEADBEEF); // the next record starts here
        MemoryRecord rec{out.data()};
        TTexture tex(7);
        ASSERT_EQ(tex.LoadTex(rec.Reader()), 0) << c.format;
        EXPECT_EQ(rec.pos, out.size() - 4) << c.format;
        EXPECT_EQ(tex.SizeX(), 32);
        EXPECT_EQ(tex.SizeY(), 16);
        EXPECT_EQ(tex.HasAlpha(), c.alpha) << c.format;
        EXPECT_NE(tex.m_glTextureName, 0u);
        // Names come from the custom pool, which stays within 1..700. Names from glGenTextures are
        // checked to lie above 700 further down.
        EXPECT_LE(tex.m_glTextureName, 700u);
        // The index is expected to be one more than the constructor's argument: 7 gives 8.
        EXPECT_EQ(tex.m_TexIdx, 8);
        qvtest::Rgba p = Show(tex);
        EXPECT_NEAR(p.r, 200, c.tolerance) << c.format;
        EXPECT_NEAR(p.g, 100, c.tolerance) << c.format;
        EXPECT_NEAR(p.b, 40, c.tolerance) << c.format;
    }
}

// A library texture is its own only step: step 0 is itself, there is no other,
// and its per-frame update leaves it as it was, still drawing its colour.
TEST_F(Textures, ALibraryTextureIsItsOwnOnlyStepAndItsUpdateChangesNothing)
{
    ByteWriter out;
    datakit::WriteTextureRecord(out, Solid(16, 16, 40, 200, 100, 255), datakit::TEX_RGB565, false);
    MemoryRecord rec{out.data()};
    TTexture tex(3);
    ASSERT_EQ(tex.LoadTex(rec.Reader()), 0);
    // Only index 0 returns the texture itself; 1 and -1 both give null.
    EXPECT_EQ(tex.GetSubTexture(0), &tex);
    EXPECT_EQ(tex.GetSubTexture(1), nullptr);
    EXPECT_EQ(tex.GetSubTexture(-1), nullptr);
    const unsigned name = tex.m_glTextureName;
    tex.Update();
    EXPECT_EQ(tex.m_glTextureName, name);
    EXPECT_EQ(tex.GetBaseTexturePtr(), &tex);
    EXPECT_EQ(tex.SizeX(), 16);
    qvtest::Rgba p = Show(tex);
    EXPECT_NEAR(p.g, 200, 8);
}

// A set upload trace sees each image handed to the driver once, by its size and
// formats (the benchmark replays them); a PVRTC record goes up decoded where the
// driver lacks PVRTC.
TEST_F(Textures, EachUploadIsTracedWithItsSizeAndFormats)
{
    // The list is static because a lambda without captures can still reach a static local, and
    // SetUploadTrace takes that lambda with no context.
    static std::vector<std::vector<unsigned>> s_seen;
    TTexture::SetUploadTrace([](int w, int h, unsigned internal, unsigned format, unsigned type, int compressed) {
        s_seen.push_back({unsigned(w), unsigned(h), internal, format, type, unsigned(compressed)});
    });
    // The expected PVRTC upload depends on the driver. With support it is the compressed block
    // data: 32*16 texels at 4 bits is 256 bytes, the last traced field. Without support it is
    // decoded RGBA bytes with a compressed size of 0.
    const bool pvrtc = TTexture::HasPvrtcSupport();
    struct Case {
        datakit::TextureFormat format;
        std::vector<unsigned> upload;
    } cases[] = {
        {datakit::TEX_PVRTC_4BPP,
         pvrtc ? std::vector<unsigned>{32, 16, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 256}
               : std::vector<unsigned>{32, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0}},
        {datakit::TEX_RGBA8888, {32, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 0}},
        {datakit::TEX_RGB565, {32, 16, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0}},
        {datakit::TEX_RGBA4444, {32, 16, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0}},
        {datakit::TEX_RGB888, {32, 16, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 0}},
    };
    for (const Case& c : cases) {
        ByteWriter out;
        datakit::WriteTextureRecord(out, Solid(32, 16, 200, 100, 40, 255), c.format, false);
        MemoryRecord rec{out.data()};
        TTexture tex(7);
        s_seen.clear();
        ASSERT_EQ(tex.LoadTex(rec.Reader()), 0) << c.format;
        EXPECT_EQ(s_seen, std::vector<std::vector<unsigned>>{c.upload}) << c.format;
    }
    // Once the trace is cleared with null, a further load must record nothing.
    TTexture::SetUploadTrace(nullptr);
    s_seen.clear();
    ByteWriter out;
    datakit::WriteTextureRecord(out, Solid(32, 16, 200, 100, 40, 255), datakit::TEX_RGB565, false);
    MemoryRecord rec{out.data()};
    TTexture untraced(7);
    ASSERT_EQ(untraced.LoadTex(rec.Reader()), 0);
    EXPECT_TRUE(s_seen.empty());
}

namespace {
// Row r is coloured (r / 4, (r % 4) * 64, 255 - r / 4), so a read pixel names its row.
RgbaImage RowCoded(int width, int height)
{
    RgbaImage img;
    img.width = width;
    img.height = height;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            img.pixels.insert(img.pixels.end(), {(uint8_t)(r / 4), (uint8_t)(r % 4 * 64), (uint8_t)(255 - r / 4), 255});
    return img;
}
} // namespace

// Tall images land each row in its place, whether they fit the decode buffer (a
// texture record) or need a buffer of their own (a sheet of 8 MiB), and the row
// sink sees every row once before the upload.
TEST_F(Textures, TallImagesLandOnTheirOwnRows)
{
    struct Case { int width, height; bool record; };
    // 64x1024 RGBA is 256 KiB, small enough for a texture record. 2048x1024x4 is 8 MiB, larger
    // than the decode buffer, as the assertion below checks.
    for (const Case c : {Case{64, 1024, true}, Case{2048, 1024, false}}) {
        SCOPED_TRACE(c.width);
        const RgbaImage img = RowCoded(c.width, c.height);
        unsigned name = 0;
        std::vector<int> sunk;
        MemoryRecord rec;
        TTexture tex(0);
        if (c.record) {
            ByteWriter out;
            datakit::WriteTextureRecord(out, img, datakit::TEX_RGBA8888, true);
            rec.bytes = out.data();
            ASSERT_EQ(tex.LoadTex(rec.Reader()), 0);
            name = tex.m_glTextureName;
        } else {
            ASSERT_GT(img.pixels.size(), (size_t)TTexture::DECODE_BUFFER_SIZE);
            rec.bytes = img.pixels;
            // The sink takes a stride of 2048*4 bytes per row, so it only fits the wide case. Each
            // row is decoded from its first pixel's red and green.
            const TexRowSink sink{&sunk, [](void* ctx, int first, int count, const u8* rows) {
                                      auto* seen = static_cast<std::vector<int>*>(ctx);
                                      for (int r = 0; r < count; ++r)
                                          seen->push_back(rows[r * 2048 * 4] * 4 + rows[r * 2048 * 4 + 1] / 64 - first);
                                  }};
            // The arguments are the raw pixels read through the same reader, 4 bytes per pixel,
            // with the sink reporting rows before the upload.
            ASSERT_EQ(TTexture::ReadGLTexture(name, rec.Reader(), c.width, c.height, 4, GL_RGBA, GL_UNSIGNED_BYTE,
                                              true, &sink),
                      0);
            ASSERT_EQ(sunk.size(), (size_t)c.height);
            for (int r = 0; r < c.height; ++r)
                ASSERT_EQ(sunk[r], r) << "the sink's row " << r;
        }
        // Both paths must consume the whole input.
        EXPECT_EQ(rec.pos, rec.bytes.size());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        float uv[4] = {0, 0, 1, 1};
        g_lib3DGL->setColor(0xFFFFFFFF);
        g_lib3DGL->paint2DModule(0, 0, 480, 320, name, uv, 0, false);
        g_lib3DGL->Flush2D();
        std::vector<int> rows;
        // The samples fall in the middle of each 8-row band of the 320-row screen, 40 in all, each
        // about 1024/320*8 = 25.6 image rows apart.
        for (int y = 4; y < 320; y += 8) {
            const qvtest::Rgba p = qvtest::ReadPixel(qvtest::DisplayX(240), qvtest::DisplayY(y));
            // Blue equal to 255 minus red, and green a multiple of 64, show that a pixel is an
            // exact row colour and not a blend of two rows.
            ASSERT_EQ(p.b, 255 - p.r) << "y " << y;
            ASSERT_EQ(p.g % 64, 0) << "y " << y;
            rows.push_back(p.r * 4 + p.g / 64);
        }
        // Across the screen the rows run one way, from one end of the image to the other.
        const bool up = rows.back() > rows.front();
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_EQ(rows[i] > rows[i - 1], up) << "sample " << i;
        EXPECT_LT(up ? rows.front() : rows.back(), 16);
        EXPECT_GT(up ? rows.back() : rows.front(), c.height - 16);
        // A name from ReadGLTexture has no TTexture to own it, so the test releases it.
        if (!c.record)
            TTexture::ReleaseGLTexture(name);
    }
}

TEST_F(Textures, NearestFilteringAndAlphaFromTheFormatWord)
{
    ByteWriter out;
    datakit::WriteTextureRecord(out, Solid(8, 8, 1, 2, 3, 4), datakit::TEX_RGBA8888, true);
    // Bytes 4 and 5 are the record's third 16-bit word, the format word that head() in the next
    // test also writes third. The alpha argument sets its second byte, and HasAlpha is expected to
    // follow it.
    EXPECT_EQ(out.data()[4], 2);
    EXPECT_EQ(out.data()[5], 1);
    MemoryRecord rec{out.data()};
    TTexture tex(0);
    ASSERT_EQ(tex.LoadTex(rec.Reader()), 0);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, tex.m_glTextureName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_NEAREST);
    EXPECT_TRUE(tex.HasAlpha());
}

TEST_F(Textures, BadRecordsFailWithoutATexture)
{
    struct Case { const char* name; std::vector<uint8_t> bytes; int rc; size_t consumed; };
    // A bare record head: width, height and format as three 16-bit words, 6 bytes.
    auto head = [](int w, int h, int format) {
        ByteWriter b;
        b.u16(w);
        b.u16(h);
        b.u16(format);
        return b.data();
    };
    // Writes a PVRTC record and then overwrites the PVR header's height at offset 4 and width at
    // offset 8, each little-endian and counted from the header's start after the 6-byte head.
    auto pvr = [](int recW, int recH, int hdrW, int hdrH, uint32_t dataSize) {
        ByteWriter b;
        datakit::WriteTextureRecordData(b, recW, recH, datakit::TEX_PVRTC_4BPP, false,
                                        std::vector<uint8_t>(dataSize), false);
        std::vector<uint8_t> v = b.data();
        v[6 + 4] = (uint8_t)hdrH; v[6 + 5] = (uint8_t)(hdrH >> 8);
        v[6 + 8] = (uint8_t)hdrW; v[6 + 9] = (uint8_t)(hdrW >> 8);
        return v;
    };
    // 100 bytes are too few for the pixels of an 8x8 format-2 image, so the read fails. It is
    // still reported as TEX_ERR_WIDTH, and pos stays at 6.
    std::vector<uint8_t> truncated = head(8, 8, 2);
    truncated.resize(6 + 100);
    // Width and height failures stop after 4 bytes and a bad format after 6. Widths of 2, 1025 and
    // 12 (not a power of two) and a height of 2048 are all rejected. PVR failures stop at 58
    // bytes: the 6-byte head plus a 52-byte header, before any data is read, even when the data
    // size matches the header, as in the 2048 case.
    const Case cases[] = {
        {"width 2", head(2, 4, 3), TEX_ERR_WIDTH, 4},
        {"width 1025", head(1025, 4, 3), TEX_ERR_WIDTH, 4},
        {"width 12", head(12, 4, 3), TEX_ERR_WIDTH, 4},
        {"height 2048", head(4, 2048, 3), TEX_ERR_HEIGHT, 4},
        {"format 9", head(8, 8, 9), TEX_ERR_FORMAT, 6},
        {"short pixels", truncated, TEX_ERR_WIDTH, 6},
        {"header wider than its data", pvr(64, 64, 128, 64, pvrtc::DataSize(64, 64, false)), TEX_ERR_HEIGHT, 58},
        {"header taller than its data", pvr(64, 64, 64, 128, pvrtc::DataSize(64, 64, false)), TEX_ERR_HEIGHT, 58},
        {"header width 0", pvr(64, 64, 0, 64, pvrtc::DataSize(64, 64, false)), TEX_ERR_HEIGHT, 58},
        {"header height 0", pvr(64, 64, 64, 0, pvrtc::DataSize(64, 64, false)), TEX_ERR_HEIGHT, 58},
        {"header width 48", pvr(64, 64, 48, 64, pvrtc::DataSize(64, 64, false)), TEX_ERR_HEIGHT, 58},
        {"header width 2048", pvr(64, 64, 2048, 64, pvrtc::DataSize(2048, 64, false)), TEX_ERR_HEIGHT, 58},
        {"data too small", pvr(64, 64, 64, 64, 100), TEX_ERR_HEIGHT, 58},
        {"data too large", pvr(64, 64, 64, 64, 1 << 20), TEX_ERR_HEIGHT, 58},
    };
    for (const Case& c : cases) {
        MemoryRecord rec{c.bytes};
        TTexture tex(0);
        EXPECT_EQ(tex.LoadTex(rec.Reader()), c.rc) << c.name;
        // No failure may leave a GL name or an initialised texture behind.
        EXPECT_EQ(tex.m_glTextureName, 0u) << c.name;
        EXPECT_EQ(tex.m_bInitialised, 0) << c.name;
        EXPECT_EQ(rec.pos, c.consumed) << c.name;
    }
}

// A PVRTC record's image is the size its PVR header gives, whatever the record's
// own words said: a 256 x 128 header in a record of 64 x 64 loads, is drawn whole
// and is 256 x 128. The header's own size field is not looked at.
TEST_F(Textures, ThePvrHeaderGivesThePvrtcImageItsSize)
{
    static std::vector<int> s_sizes;
    // The trace keeps the size of the last upload only.
    TTexture::SetUploadTrace([](int w, int h, unsigned, unsigned, unsigned, int) { s_sizes = {w, h}; });
    ByteWriter out;
    // Its right half another colour than its left: both halves fill the screen.
    RgbaImage image = Solid(256, 128, 200, 100, 40, 255);
    for (int y = 0; y < 128; ++y)
        for (int x = 128; x < 256; ++x) {
            uint8_t* p = &image.pixels[(size_t)(y * 256 + x) * 4];
            p[0] = 40;
            p[2] = 200;
        }
    datakit::WriteTextureRecord(out, image, datakit::TEX_PVRTC_4BPP, false);
    std::vector<uint8_t> bytes = out.data();
    // The record's words claim 64x64 and the header's size field is zeroed, but the load must
    // still use the header's 256x128.
    bytes[0] = 64; bytes[1] = 0; // the record's width and height
    bytes[2] = 64; bytes[3] = 0;
    bytes[6] = bytes[7] = bytes[8] = bytes[9] = 0; // dwHeaderSize
    MemoryRecord rec{bytes};
    TTexture tex(0);
    ASSERT_EQ(tex.LoadTex(rec.Reader()), 0);
    TTexture::SetUploadTrace(nullptr);
    EXPECT_EQ(rec.pos, bytes.size());
    EXPECT_EQ(s_sizes, (std::vector<int>{256, 128}));
    // The shifts are log2 of the size: 1<<8 = 256 and 1<<7 = 128.
    EXPECT_EQ(tex.m_nShiftW, 8);
    EXPECT_EQ(tex.m_nShiftH, 7);
    EXPECT_EQ(tex.SizeX(), 256);
    EXPECT_EQ(tex.SizeY(), 128);
    Show(tex);
    // Raw screen coordinates 200 and 600 fall in the left and right halves of the full-screen
    // quad.
    const qvtest::Rgba left = qvtest::ReadPixel(200, 240), right = qvtest::ReadPixel(600, 240);
    EXPECT_NEAR(left.r, 200, 12);
    EXPECT_NEAR(left.b, 40, 12);
    EXPECT_NEAR(right.r, 40, 12);
    EXPECT_NEAR(right.b, 200, 12);
}

TEST_F(Textures, NamePoolHandsOutLowestFirstAndStaysApartFromGenTextures)
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(customGenTextures(1, &a), 0);
    ASSERT_EQ(customGenTextures(1, &b), 0);
    ASSERT_EQ(customGenTextures(1, &c), 0);
    // Fresh names come out consecutively. After b is freed, the next request returns b again,
    // because the lowest free name comes first.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, a + 2);
    customdeleteTextures(1, &b);
    ASSERT_EQ(customGenTextures(1, &d), 0);
    EXPECT_EQ(d, b);
    unsigned zero = 0;
    customdeleteTextures(1, &zero); // ignored

    // Names from glGenTextures never fall into the pool, released names included.
    GLuint names[32];
    glGenTextures(32, names);
    // glGenTextures names all lie above 700, so they cannot clash with the pool's names.
    for (GLuint n : names)
        EXPECT_GT(n, 700u);
    glDeleteTextures(32, names);
    // The pool names are returned so that later tests start from an empty pool.
    customdeleteTextures(1, &a);
    customdeleteTextures(1, &c);
    customdeleteTextures(1, &d);
}

TEST_F(Textures, FullPoolFailsTheLoad)
{
    std::vector<unsigned> taken;
    unsigned n = 0;
    // The loop takes names until the pool refuses. On refusal the output is set to 0.
    while (customGenTextures(1, &n) == 0)
        taken.push_back(n);
    EXPECT_EQ(n, 0u);
    ByteWriter out;
    datakit::WriteTextureRecord(out, Solid(8, 8, 1, 2, 3, 255), datakit::TEX_RGB888, false);
    MemoryRecord rec{out.data()};
    TTexture tex(0);
    // The load fails for want of a name, but only after reading the whole record, so a following
    // record would still be found.
    EXPECT_EQ(tex.LoadTex(rec.Reader()), TEX_ERR_NO_TEXTURE);
    EXPECT_EQ(rec.pos, out.size()); // the record was consumed all the same
    EXPECT_EQ(tex.m_glTextureName, 0u);
    for (unsigned t : taken)
        customdeleteTextures(1, &t);
    // After every taken name is returned, the lowest name, 1, comes out first.
    ASSERT_EQ(customGenTextures(1, &n), 0);
    EXPECT_EQ(n, 1u);
    customdeleteTextures(1, &n);
}

} // namespace
