// The game's UTF-16 formatting and integer printing.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "WideFormat.h"

namespace {

std::u16string Text(const u16* s)
{
    std::u16string out;
    for (; *s; ++s)
        out.push_back((char16_t)*s);
    return out;
}

} // namespace

TEST(WideFormat, Conversions)
{
    const u16 wide[] = {0x3042, 'x', 0};
    struct Case {
        const char* what;
        std::u16string out;
        std::u16string expected;
    };
    // Formats into a 64-unit buffer from an 8-bit format and returns the text up to the
    // terminator.
    auto run = [](const char* format, auto... args) {
        u16 buf[64];
        __wsprintf(buf, 64, format, args...);
        return Text(buf);
    };
    // Each byte of a %s string widens to the code unit of the same value, and null strings print
    // nothing. %x writes nothing and takes no argument, so the 7 goes to %d.
    const Case cases[] = {
        {"negative number", run("%d", -45), u"-45"},
        {"zero and text", run("a%db", 0), u"a0b"},
        {"doubled percent", run("100%%"), u"100%"},
        {"8-bit string", run("[%s]", "\xe9t\xe9"), u"[\u00e9t\u00e9]"},
        {"null 8-bit string", run("[%s]", (const char*)nullptr), u"[]"},
        {"UTF-16 string", run("[%S]", wide), u"[\u3042x]"},
        {"null UTF-16 string", run("[%S]", (const u16*)nullptr), u"[]"},
        {"unknown conversion takes no argument", run("%x%d", 7), u"7"},
        {"trailing percent", run("ab%"), u"ab"},
        {"several", run("%s %d/%d", "lvl", 3, 14), u"lvl 3/14"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, c.expected) << c.what;

    const u16 format[] = {'%', 'd', '%', 'S', 0};
    u16 buf[16];
    // The format may be UTF-16 too; the return is the 4 units written, not counting the
    // terminator.
    EXPECT_EQ(__wsprintf(buf, 16, format, 12, wide), 4);
    EXPECT_EQ(Text(buf), u"12\u3042x");
}

TEST(WideFormat, TheDestinationSizeIsNeverPassed)
{
    u16 buf[8];
    for (u16& c : buf)
        c = 0xABCD;
    // A size of 5 leaves room for 4 units and the terminator at index 4; index 5 keeps its fill.
    EXPECT_EQ(__wsprintf(buf, 5, "%s-%d", "abcdef", 123456), 4);
    EXPECT_EQ(Text(buf), u"abcd");
    EXPECT_EQ(buf[5], 0xABCD);
    // Size 1 holds only the terminator, so no text is written and 0 is returned.
    EXPECT_EQ(__wsprintf(buf, 1, "abc"), 0);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(__wsprintf(buf, 0, "abc"), 0);
    EXPECT_EQ(buf[0], 0);
}

TEST(WideFormat, IntegersAndReversal)
{
    struct Case {
        int n;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {1234567890, "1234567890"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        // 12 bytes fit INT_MIN: a sign, ten digits and the terminator.
        char s[12];
        __itoa(c.n, s);
        EXPECT_STREQ(s, c.text);
    }
    char word[] = "abcd";
    reverse(word);
    EXPECT_STREQ(word, "dcba");
    char empty[] = "";
    reverse(empty);
    EXPECT_STREQ(empty, "");
}
