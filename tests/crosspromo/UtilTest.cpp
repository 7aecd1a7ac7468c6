// The library's small helpers: powers of two, easing, triangles, texts, the scanner,
// and file resolution over the resource folder and its writable twin.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "KivDirs.h"
#include "KivWriter.h"
#include "crosspromo/KivImage.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/NSScanner.h"
#include "crosspromo/cKiv.h"
#include "osp/Base.h"
#include "osp/Io.h"

namespace {

// Powers of two map to themselves, 0 gives 1, and other values go up to the next power: 1000 gives
// 1024, 4097 gives 8192.
TEST(KivUtil, NextHigherPowerOfTwo)
{
    const unsigned cases[][2] = { { 0, 1 }, { 1, 1 }, { 3, 4 }, { 4, 4 }, { 5, 8 }, { 1000, 1024 }, { 4097, 8192 } };
    for (const auto& c : cases)
        EXPECT_EQ(nexthigher(c[0]), c[1]) << c[0];
}

TEST(KivUtil, EasingCurves)
{
    // The cases clamp the position to the range: 2 gives the end value 1, -1 gives the start 0.8,
    // and 0.5 of a span from 0 to 10 gives 5.
    EXPECT_FLOAT_EQ(lineal(2, 1, 0.8f, 1), 1);
    EXPECT_FLOAT_EQ(lineal(-1, 1, 0.8f, 1), 0.8f);
    EXPECT_FLOAT_EQ(lineal(0.5f, 1, 0, 10), 5);
    // The curve runs from 1 at 0 to 0 at 480; halfway, at 240, it is 0.25, and inputs below 0
    // clamp to the start.
    EXPECT_FLOAT_EQ(parabolic(0, 480, 1, 0), 1);
    EXPECT_FLOAT_EQ(parabolic(480, 480, 1, 0), 0);
    EXPECT_FLOAT_EQ(parabolic(240, 480, 1, 0), 0.25f);
    EXPECT_FLOAT_EQ(parabolic(-5, 480, 1, 0), 1);
    // Large differences are held to ±100, while -30 yields -10.
    EXPECT_FLOAT_EQ(blendDif(1000, 0), 100);
    EXPECT_FLOAT_EQ(blendDif(-30, 0), -10);
    EXPECT_FLOAT_EQ(blendDif(-1000, 0), -100);
}

TEST(KivUtil, PointInTriangle)
{
    // Legs of 10 and 10 give an area of 50; (5, 5) lies on the hypotenuse and counts as inside,
    // while (6, 6) lies past it.
    EXPECT_FLOAT_EQ(Triangle_Area(0, 0, 10, 0, 0, 10), 50);
    EXPECT_TRUE(pointInTriangle(2, 2, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(pointInTriangle(5, 5, 0, 0, 10, 0, 0, 10)); // on the edge
    EXPECT_FALSE(pointInTriangle(6, 6, 0, 0, 10, 0, 0, 10));
    EXPECT_FALSE(pointInTriangle(-1, 0, 0, 0, 10, 0, 0, 10));
}

TEST(KivUtil, ReplacingTheFirstOccurrence)
{
    struct Case {
        const char *str, *token, *replace, *expected;
    };
    // Only the first match is replaced: "abab" with an empty replacement keeps the second "ab",
    // and an empty token leaves the text unchanged.
    const Case cases[] = {
        { "abcdef", "cd", "X", "abXef" },
        { "abcdef", "zz", "X", "abcdef" },
        { "aab", "ab", "X", "aab" }, // the second a resets the match and is not retried
        { "abab", "ab", "", "ab" },
        { "x", "", "Y", "x" },
    };
    for (const Case& c : cases) {
        // initWithCString makes the working copy that is passed to the replace call; an empty
        // source gives null.
        char* copy = initWithCString(c.str);
        char* out = stringByReplacingOccurrencesOfString(copy, c.token, c.replace, true);
        ASSERT_NE(out, nullptr);
        EXPECT_STREQ(out, c.expected) << c.str << " / " << c.token;
        delete[] out;
    }
    EXPECT_EQ(initWithCString(""), nullptr);
}

TEST(KivUtil, EmailAddresses)
{
    // A quoted local part may hold an escaped space and may join dotted parts, but an unescaped
    // space inside quotes, a quote glued to plain characters, doubled or edge dots, a missing
    // domain dot and control bytes are all refused.
    const char* good[] = { "a@b.c", "first.last@example.org", "\"john\\ doe\"@mail.example.com",
                           "x+y@sub.domain.net", "\"john\".smith@example.com", "first.\"x\"@c.d",
                           "\"a\".\"b\"@c.d" };
    const char* bad[] = { "", "@b.c", "a@b", "a.@b.c", "a@.b.c", "a@b..c", "a b@c.d", "a@b@c.d", "a(b)@c.d", "\"john doe\"@c.d",
                          "\"open@b.c", "a@b.c\x01", "\"john\"smith@c.d", "\"a\".@c.d", "a\"b\"@c.d" };
    for (const char* a : good)
        EXPECT_TRUE(spc_email_isvalid(a)) << a;
    for (const char* a : bad)
        EXPECT_FALSE(spc_email_isvalid(a)) << a;
}

TEST(KivUtil, ScannerCutsTheTextInPlace)
{
    // Results point into this buffer, because the scanner writes terminators into the text itself.
    char text[] = "GB 3;US 5;";
    NSScanner s(text);
    EXPECT_STREQ(s.scanUpToCharactersFromSet(' ', true), "GB");
    // The space after "GB" has already been consumed, so asking for it returns null.
    EXPECT_EQ(s.scanString(" ", true), nullptr);
    EXPECT_STREQ(s.scanUpToCharactersFromSet(';', true), "3");
    s.scanString(";", false);
    // Without a result the scan still advances: "US" is skipped and pos stops on the space at
    // index 7.
    EXPECT_EQ(s.scanUpToCharactersFromSet(' ', false), nullptr);
    EXPECT_EQ(s.pos, 7u);
    s.scanString(" ", false);
    // With no '!' the scan runs to the end and returns "5;".
    EXPECT_STREQ(s.scanUpToCharactersFromSet('!', true), "5;"); // runs to the end
    EXPECT_TRUE(s.isAtEnd());
    EXPECT_EQ(s.scanUpToCharactersFromSet(';', true), nullptr);

    // The first scan reads "12.5" and stops at index 4; "1.2.3" gives 0 because of its second '.'.
    char numbers[] = "12.5x1.2.3";
    NSScanner f(numbers);
    EXPECT_FLOAT_EQ(f.scanFloat(), 12.5f);
    EXPECT_EQ(f.pos, 4u);
    f.scanString("x", false);
    EXPECT_FLOAT_EQ(f.scanFloat(), 0); // a second '.'
}

TEST(KivUtil, Utf16Texts)
{
    // Bytes pair up low first into UTF-16 units, and a terminator is appended.
    const char bytes[] = { 'A', 0, 'B', 0, 'C' };
    uint16_t* text = bufferToACHAR(bytes, 5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 'A');
    EXPECT_EQ(text[1], 'B');
    EXPECT_EQ(text[2], 0); // the odd last byte is dropped
    EXPECT_EQ(m_wcslen(text), 2u);
    EXPECT_EQ(m_wcslen(nullptr), 0u);
    delete[] text;
    EXPECT_EQ(bufferToACHAR(nullptr, 4), nullptr);
}

class KivFiles : public ::testing::Test {
protected:
    KivDirs dirs;
};

TEST_F(KivFiles, UnicodeFilesNeedTheMark)
{
    Kiv_init("/Res/kiv", "/Res/kiv");
    // Only the FF FE mark makes a text: the marked file gives "hi" with its odd trailing byte
    // dropped, while an unmarked, a one-byte and a missing file give null.
    dirs.Put("/Res/kiv/marked.txt", { 0xFF, 0xFE, 'h', 0, 'i', 0, '!' });
    dirs.Put("/Res/kiv/plain.txt", { 'h', 0, 'i', 0 });
    dirs.Put("/Res/kiv/short.txt", { 0xFF });
    uint16_t* text = loadUnicodeFile("/Res/kiv/marked.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 'h');
    EXPECT_EQ(text[1], 'i');
    EXPECT_EQ(text[2], 0);
    delete[] text;
    EXPECT_EQ(loadUnicodeFile("/Res/kiv/plain.txt"), nullptr);
    EXPECT_EQ(loadUnicodeFile("/Res/kiv/short.txt"), nullptr);
    EXPECT_EQ(loadUnicodeFile("/Res/kiv/missing.txt"), nullptr);
}

TEST_F(KivFiles, DemoTextsComeFromTheWritableFolder)
{
    Kiv_init("/Res/kiv", "/Res/kiv");
    // Demo titles are read from /Home/kiv under code_gametitle_language.txt; the description has
    // no file, so it is null, and a code holding a path is refused.
    dirs.Put("/Home/kiv/ABCD_gametitle_EN.txt", datakit::BuildUnicodeTextFile("Demo"));
    uint16_t* title = loadDemoTitle("ABCD", "EN");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(m_wcslen(title), 4u);
    delete[] title;
    EXPECT_EQ(loadDemoDescription("ABCD", "EN"), nullptr);
    EXPECT_EQ(loadDemoTitle("../x", "EN"), nullptr);
}

TEST_F(KivFiles, ResolutionPrefersTheWritableFolder)
{
    // Before Kiv_init there is no controller and resolution fails; after it, true selects
    // /Home/kiv and false selects /Res/kiv.
    char path[KIV_PATH_SIZE];
    EXPECT_FALSE(GetFileName("a", false, path, sizeof(path))); // no controller
    Kiv_init("/Res/kiv", "/Res/kiv");
    ASSERT_TRUE(GetFileName("a", true, path, sizeof(path)));
    EXPECT_STREQ(path, "/Home/kiv/a");
    ASSERT_TRUE(GetFileName("a", false, path, sizeof(path)));
    EXPECT_STREQ(path, "/Res/kiv/a");
    // "/Home/kiv/a" needs 12 bytes with its terminator, so 8 bytes fail and leave an empty string;
    // names with a separator or ".." are refused.
    char small[8];
    EXPECT_FALSE(GetFileName("a", true, small, sizeof(small)));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(GetFileName("../a", false, path, sizeof(path)));
    EXPECT_FALSE(GetFileName("b/a", false, path, sizeof(path)));

    // openFile reads the /Home/kiv copy when both exist and falls back to /Res/kiv; a name found
    // in neither gives null.
    dirs.Put("/Res/kiv/both", { 'r' });
    dirs.Put("/Home/kiv/both", { 'h' });
    dirs.Put("/Res/kiv/resonly", { 'r' });
    dirs.Put("/Home/kiv/homeonly", { 'h' });
    const struct {
        const char* name;
        char first;
    } cases[] = { { "both", 'h' }, { "resonly", 'r' }, { "homeonly", 'h' } };
    for (const auto& c : cases) {
        Osp::Io::File* f = openFile(c.name);
        ASSERT_NE(f, nullptr) << c.name;
        char b = 0;
        EXPECT_EQ(f->Read(&b, 1), 1);
        EXPECT_EQ(b, c.first) << c.name;
        delete f;
    }
    EXPECT_EQ(openFile("none"), nullptr);
    EXPECT_TRUE(fileExists("homeonly"));
    EXPECT_FALSE(fileExists("none"));
}

TEST(KivUtil, WritableFolder)
{
    char out[32];
    // A /Res prefix maps to /Home and a /Home path stays as it is;
    // "/Home/a-very-long-folder-name-here" needs 35 bytes, more than the 32 available, so it
    // fails.
    ASSERT_TRUE(KivWritableFolder("/Res/kiv", out, sizeof(out)));
    EXPECT_STREQ(out, "/Home/kiv");
    ASSERT_TRUE(KivWritableFolder("/Home/kiv", out, sizeof(out)));
    EXPECT_STREQ(out, "/Home/kiv");
    EXPECT_FALSE(KivWritableFolder("/Res/a-very-long-folder-name-here", out, sizeof(out)));
}

TEST_F(KivFiles, ImageRecordsAreSkipped)
{
    // The first record is flag 0, length 3 and "abc", so skipping reads 1 + 4 + 3 = 8 bytes; the
    // second, flag 1 with length 0, ends at 8 + 5 = 13.
    datakit::ByteWriter w;
    w.u8(0);
    w.s32(3);
    w.bytes("abc", 3);
    w.u8(1);
    w.s32(0);
    w.u8(0x5A);
    w.u8(0);
    w.s32(-4);
    dirs.Put("/Res/records", w.data());
    Osp::Io::File f;
    ASSERT_FALSE(Osp::Base::IsFailed(f.Construct("/Res/records", "rb")));
    EXPECT_TRUE(skipTexture(&f));
    EXPECT_EQ(f.Tell(), 8);
    EXPECT_TRUE(skipTexture(&f));
    EXPECT_EQ(f.Tell(), 13);
    uint8_t mark = 0;
    EXPECT_TRUE(KivReadU8(&f, mark));
    EXPECT_EQ(mark, 0x5A);
    EXPECT_FALSE(skipTexture(&f)); // a negative length
}

// The helpers nothing in the library uses: the clock in seconds, byte copies, the
// save folder's path, a length-prefixed buffer, and the image and integer scans
// that give nothing.
TEST_F(KivFiles, SpareHelpers)
{
    // The buffers file holds 4 + 3 bytes, then 4 + 9 bytes, so the cut third record starts at
    // offset 20.
    Kiv_init("/Res/kiv", "/Res/kiv");
    datakit::ByteWriter w;
    w.s32(3);
    w.bytes("abc", 3);
    w.s32(9); // more than the buffer holds
    w.bytes("too long!", 9);
    w.s32(4); // cut short
    w.bytes("ab", 2);
    dirs.Put("/Res/buffers", w.data());
    Osp::Io::File f;
    ASSERT_FALSE(Osp::Base::IsFailed(f.Construct("/Res/buffers", "rb")));
    char buff[8] = {};
    int len = -1;
    char path[KIV_PATH_SIZE];
    char text[] = "42 and more";
    NSScanner scanner(text);
    const char bytes[5] = {'a', 0, 'b', '\xff', 'c'};

    const struct {
        const char* name;
        std::function<int()> call;
        int want;
    } rows[] = {
        // The clock in whole seconds: 1999 ms still reads 1 s, 2000 ms reads 2 s.
        {"getCurrTimeSc on a second's last ms",
         [] {
             // Sleeping 2000 - ms % 1000 - 1 ms lands on the last millisecond of a second, where
             // seconds × 1000 + 999 equals the millisecond clock.
             Osp::Base::Runtime::Thread::Sleep(2000 - getCurrTimeMs() % 1000 - 1);
             return getCurrTimeSc() * 1000 + 999 - getCurrTimeMs();
         },
         0},
        {"getCurrTimeSc a ms later",
         [] {
             // This row runs straight after the one above, on a second's last millisecond, so 1 ms
             // later the seconds have moved on by one.
             const int before = getCurrTimeSc();
             Osp::Base::Runtime::Thread::Sleep(1);
             return getCurrTimeSc() - before;
         },
         1},
        {"imageWithData copies every byte, the zeros too",
         [&] {
             // The copy is compared over all five bytes, so the 0 at index 1 must not end it.
             char* copy = imageWithData(bytes, 5);
             const int same = copy && memcmp(copy, bytes, 5) == 0;
             delete[] copy;
             return same;
         },
         1},
        {"imageWithData of nothing", [] { return imageWithData(nullptr, 4) == nullptr; }, 1},
        {"getSaveFileName is the writable folder's",
         [&] { return getSaveFileName("sv", path, sizeof(path)) && strcmp(path, "/Home/kiv/sv") == 0; }, 1},
        {"getSaveFileName of a path", [&] { return (int)getSaveFileName("../sv", path, sizeof(path)); }, 0},
        {"bufferFromFile reads its length's bytes",
         [&] { return bufferFromFile(&f, buff, sizeof(buff), &len) && len == 3 && memcmp(buff, "abc", 3) == 0; }, 1},
        // Refused, and the length read is not handed out.
        {"bufferFromFile refuses more than the buffer holds",
         [&] { return bufferFromFile(&f, buff, sizeof(buff), &len) ? -1 : len; }, 3},
        {"bufferFromFile of a cut record", [&] {
             // Seeks to offset 20, where the third record claims 4 bytes but only 2 follow.
             f.Seek(Osp::Io::FILESEEKPOSITION_BEGIN, 20);
             return (int)bufferFromFile(&f, buff, sizeof(buff), &len);
         }, 0},
        {"imageFromBuffer", [&] { return imageFromBuffer(bytes, 5) == nullptr; }, 1},
        {"scanInteger", [&] { return scanner.scanInteger(); }, 0},
    };
    // The rows run in order and share f, len and scanner: the bufferFromFile rows read consecutive
    // records, the refused one hands back the 3 left by the row before it, and the clock rows
    // depend on each other.
    for (const auto& r : rows)
        EXPECT_EQ(r.call(), r.want) << r.name;
    // scanInteger on "42 and more" returns 0 and leaves pos at 0.
    EXPECT_EQ(scanner.pos, 0u) << "the integer scan moves nothing";
}

} // namespace
