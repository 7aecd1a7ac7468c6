#include "Lib3D/Pvrtc.h"
#include "PvrtcEncoder.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

namespace {

const uint32_t RED_A_OPAQUE = 0x8000u | (31u << 10);
const uint32_t BLUE_B_OPAQUE = (0x8000u | 31u) << 16;

// Every block of the image gets the same modulation and colour words.
std::vector<u8> Uniform(int width, int height, bool twoBpp, uint32_t mod, uint32_t colour)
{
    std::vector<u8> data(pvrtc::DataSize(width, height, twoBpp));
    for (size_t b = 0; b < data.size(); b += 8)
        for (int i = 0; i < 4; ++i) {
            data[b + i] = (u8)(mod >> (8 * i));
            data[b + 4 + i] = (u8)(colour >> (8 * i));
        }
    return data;
}

struct Pixel { int x, y; u8 r, g, b, a; };

struct DecodeCase {
    const char* name;
    bool twoBpp;
    uint32_t mod;
    uint32_t colour;
    std::vector<Pixel> expect;
};

TEST(Pvrtc, HandBuiltBlocksDecode)
{
    const DecodeCase cases[] = {
        // 4 bpp, standard mode: value 1 is 3/8 of the way from A to B.
        {"4bpp standard", false, 0x55555555u, RED_A_OPAQUE | BLUE_B_OPAQUE, {{0, 0, 159, 0, 96, 255}, {7, 7, 159, 0, 96, 255}}},
        // Pixel 0 value 3 (all B), pixel 1 value 0 (all A).
        {"4bpp per pixel", false, 0x00000003u, RED_A_OPAQUE | BLUE_B_OPAQUE, {{0, 0, 0, 0, 255, 255}, {1, 0, 255, 0, 0, 255}}},
        // 4 bpp, punch-through mode: value 2 is half way and transparent, value 1 half way and opaque.
        {"4bpp punch-through", false, 0xAAAAAAAAu, RED_A_OPAQUE | BLUE_B_OPAQUE | 1u, {{3, 5, 128, 0, 128, 0}}},
        {"4bpp half way", false, 0x55555555u, RED_A_OPAQUE | BLUE_B_OPAQUE | 1u, {{3, 5, 128, 0, 128, 255}}},
        // Translucent colour A: 3-bit alpha 4 and red 15.
        {"4bpp translucent", false, 0u, 0x4F00u | BLUE_B_OPAQUE, {{2, 2, 255, 0, 0, 136}}},
        // 2 bpp, one bit per pixel: odd columns take B.
        {"2bpp one bit", true, 0xAAAAAAAAu, RED_A_OPAQUE | BLUE_B_OPAQUE, {{0, 0, 255, 0, 0, 255}, {1, 0, 0, 0, 255, 255}, {15, 7, 0, 0, 255, 255}}},
        // 2 bpp, two bits on a checkerboard, the others from all four neighbours.
        {"2bpp four neighbours", true, 0xFFFFFFFEu, RED_A_OPAQUE | BLUE_B_OPAQUE | 1u, {{0, 0, 96, 0, 159, 255}, {1, 0, 32, 0, 223, 255}}},
        // Row 0 stored as A, rows 1 to 3 as B: horizontal neighbours give A,
        // vertical ones B.
        {"2bpp horizontal", true, 0xFFEFFF01u, RED_A_OPAQUE | BLUE_B_OPAQUE | 1u, {{1, 0, 255, 0, 0, 255}}},
        {"2bpp vertical", true, 0xFFFFFF01u, RED_A_OPAQUE | BLUE_B_OPAQUE | 1u, {{1, 0, 0, 0, 255, 255}}},
    };
    for (const DecodeCase& c : cases) {
        int w = c.twoBpp ? 16 : 8, h = 8;
        std::vector<u8> data = Uniform(w, h, c.twoBpp, c.mod, c.colour);
        std::vector<u8> rgba(w * h * 4);
        ASSERT_TRUE(pvrtc::Decode(data.data(), (int)data.size(), w, h, c.twoBpp, rgba.data())) << c.name;
        for (const Pixel& p : c.expect) {
            const u8* px = &rgba[4 * (p.y * w + p.x)];
            EXPECT_EQ(px[0], p.r) << c.name << " at " << p.x << "," << p.y;
            EXPECT_EQ(px[1], p.g) << c.name;
            EXPECT_EQ(px[2], p.b) << c.name;
            EXPECT_EQ(px[3], p.a) << c.name;
        }
    }
}

TEST(Pvrtc, BlocksAreInMortonOrder)
{
    EXPECT_EQ(pvrtc::BlockIndex(0, 0, 4, 4), 0);
    EXPECT_EQ(pvrtc::BlockIndex(0, 1, 4, 4), 1);
    EXPECT_EQ(pvrtc::BlockIndex(1, 0, 4, 4), 2);
    EXPECT_EQ(pvrtc::BlockIndex(3, 3, 4, 4), 15);
    // A wide image: the extra column bits go on top.
    EXPECT_EQ(pvrtc::BlockIndex(2, 0, 4, 2), 4);
    EXPECT_EQ(pvrtc::DataSize(4, 4, false), 32);
    EXPECT_EQ(pvrtc::DataSize(32, 8, true), 64);
}

TEST(Pvrtc, RefusesShortDataAndBadSizes)
{
    std::vector<u8> data(pvrtc::DataSize(16, 16, false));
    std::vector<u8> rgba(16 * 16 * 4);
    EXPECT_FALSE(pvrtc::Decode(data.data(), (int)data.size() - 1, 16, 16, false, rgba.data()));
    EXPECT_FALSE(pvrtc::Decode(data.data(), (int)data.size(), 12, 16, false, rgba.data()));
    EXPECT_TRUE(pvrtc::Decode(data.data(), (int)data.size(), 16, 16, false, rgba.data()));
}

// A smooth test image that tiles, as PVRTC blends across the edges.
std::vector<u8> TestImage(int w, int h)
{
    auto tri = [](int v, int period) { int t = v % period; return t < period / 2 ? t : period - t; };
    std::vector<u8> img(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u8* p = &img[4 * (y * w + x)];
            p[0] = (u8)(tri(x, w) * 510 / w);
            p[1] = (u8)(tri(y, h) * 510 / h);
            p[2] = (u8)(255 - tri(x + y, w) * 255 / w);
            p[3] = 255;
        }
    return img;
}

TEST(Pvrtc, EncodeDecodeRoundTripStaysClose)
{
    struct RoundTrip { bool twoBpp; double meanLimit; int maxLimit; };
    const RoundTrip trips[] = {{false, 6.0, 64}, {true, 10.0, 64}};
    for (const RoundTrip& t : trips) {
        const int w = 64, h = 32;
        std::vector<u8> img = TestImage(w, h);
        std::vector<u8> data = datakit::EncodePvrtc(img.data(), w, h, t.twoBpp);
        ASSERT_EQ((int)data.size(), pvrtc::DataSize(w, h, t.twoBpp));
        std::vector<u8> out(w * h * 4);
        ASSERT_TRUE(pvrtc::Decode(data.data(), (int)data.size(), w, h, t.twoBpp, out.data()));
        long total = 0;
        int worst = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            int d = std::abs(out[i] - img[i]);
            total += d;
            worst = d > worst ? d : worst;
        }
        double mean = (double)total / out.size();
        EXPECT_LT(mean, t.meanLimit) << (t.twoBpp ? "2bpp" : "4bpp");
        EXPECT_LE(worst, t.maxLimit) << (t.twoBpp ? "2bpp" : "4bpp");
    }
}

} // namespace
