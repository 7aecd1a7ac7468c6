// The interface texts: one language out of "strings.bar", offsets that wrap past
// 64 KiB, and what is left of the table when the pack is missing or damaged.
#include <gtest/gtest.h>

#include "BarWriter.h"
#include "KivDirs.h"
#include "KivWriter.h"
#include "crosspromo/KivcStr.h"

namespace {

std::u16string Text(const uint16_t* t)
{
    std::u16string s;
    while (*t)
        s.push_back((char16_t)*t++);
    return s;
}

std::vector<std::vector<std::string>> SixLanguages()
{
    std::vector<std::vector<std::string>> languages;
    const char* codes[] = { "EN", "JP", "DE", "FR", "IT", "SP" };
    for (const char* code : codes)
        languages.push_back({ std::string("zero ") + code, std::string("one ") + code, "", "three" });
    languages[1][1] = "\xE3\x83\x86"; // a Japanese letter
    return languages;
}

class KivStrings : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kiv_init("/Res/kiv", "/Res/kiv");
        KivcStr::AllocStringBuffers();
    }
    KivDirs dirs;
};

TEST_F(KivStrings, EachLanguageReadsItsOwnEntries)
{
    dirs.Put("/Res/kiv/strings.bar", datakit::BuildKivStrings(SixLanguages()));
    ASSERT_EQ(KivcStr::LoadTexts(2), 1);
    EXPECT_EQ(Text(Txt(0)), u"zero DE");
    EXPECT_EQ(Text(Txt(1)), u"one DE");
    EXPECT_EQ(Text(Txt(2)), u"");
    EXPECT_EQ(Text(Txt(3)), u"three");
    EXPECT_EQ(Text(KivcStr::GetNSStringT(1)), u"one DE");
    char* low = KivcStr::GetNSString(3);
    EXPECT_STREQ(low, "three");
    delete[] low;
    EXPECT_EQ(Text(Txt(-1)), u"");
    EXPECT_EQ(Text(Txt(5000)), u"");

    KivcStr::AllocStringBuffers();
    ASSERT_EQ(KivcStr::LoadTexts(1), 1);
    EXPECT_EQ(Text(Txt(1)), u"\u30C6");
    EXPECT_STREQ(KivcStr::currentLanguageAsString(5), "SP");
    EXPECT_EQ(KivcStr::currentLanguageAsString(6), nullptr);
}

TEST_F(KivStrings, OffsetsThatWrapPast64KiB)
{
    KivcStr::ConvertOffsets(
        reinterpret_cast<const char*>(datakit::BuildKivOffsetsEntryRaw({ 0x0010, 0xFFF0, 0x0020 }).data()));
    EXPECT_EQ(KivcStr::_StrMgr_Offsets[0], 8u);
    EXPECT_EQ(KivcStr::_StrMgr_Offsets[1], 32760u);
    EXPECT_EQ(KivcStr::_StrMgr_Offsets[2], 32784u);
}

TEST_F(KivStrings, MissingOrDamagedPacksLeaveEmptyTexts)
{
    EXPECT_EQ(KivcStr::LoadTexts(0), 0);
    EXPECT_EQ(Text(Txt(0)), u"");
    EXPECT_EQ(Text(Txt(7)), u"");

    // The German offsets entry claims more offsets than it holds.
    auto languages = SixLanguages();
    std::vector<std::vector<uint8_t>> entries;
    for (const auto& strings : languages) {
        entries.push_back(datakit::BuildKivTextEntry(strings));
        entries.push_back(datakit::BuildKivOffsetsEntry(strings));
    }
    entries[5] = { 9, 0, 2, 0 }; // claims 9 offsets, holds 1
    dirs.Put("/Res/kiv/strings.bar", datakit::BuildBar(entries));
    ASSERT_EQ(KivcStr::LoadTexts(2), 1);
    EXPECT_EQ(Text(Txt(0)), u"zero DE");
    EXPECT_EQ(Text(Txt(1)), u"ero DE");
    EXPECT_EQ(Text(Txt(2)), u"zero DE"); // no offset read: slot still 0

    // An offsets entry longer than the language's 104 bytes converts only those.
    std::vector<uint16_t> many(200, 2);
    entries[5] = datakit::BuildKivOffsetsEntryRaw(many);
    dirs.Put("/Res/kiv/strings.bar", datakit::BuildBar(entries));
    KivcStr::AllocStringBuffers();
    ASSERT_EQ(KivcStr::LoadTexts(2), 1);
    EXPECT_EQ(KivcStr::_StrMgr_Offsets[50], 1u);
    EXPECT_EQ(KivcStr::_StrMgr_Offsets[51], 0u);

    // A pack with too few entries for the language.
    dirs.Put("/Res/kiv/strings.bar", datakit::BuildBar({ entries[0], entries[1] }));
    KivcStr::AllocStringBuffers();
    EXPECT_EQ(KivcStr::LoadTexts(2), 0);
    EXPECT_EQ(KivcStr::LoadTexts(9), 0);
}

TEST_F(KivStrings, WithoutBuffersNothingLoads)
{
    KivcStr::Free();
    dirs.Put("/Res/kiv/strings.bar", datakit::BuildKivStrings(SixLanguages()));
    EXPECT_EQ(KivcStr::LoadTexts(0), 0);
    EXPECT_EQ(Text(Txt(0)), u"");
}

TEST_F(KivStrings, ALibraryTextConvertsWholeToMultibyte)
{
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        { u"", "" },
        { u"a", "a" }, // one unit: a 2 x 1 - 1 byte limit would leave no room to end it
        { u"Sand and sails", "Sand and sails" },
        { u"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9" },
        { u"\u30C6\u30C6", "\xE3\x83\x86\xE3\x83\x86" }, // 3 bytes per unit, not cut
        { u"\U0001F600", "\xF0\x9F\x98\x80" },                // a pair joined
        { std::u16string(1, (char16_t)0xD800) + u"x", "\xEF\xBF\xBDx" }, // a lone surrogate
    };
    for (const auto& c : cases) {
        std::vector<uint16_t> units(c.text.begin(), c.text.end());
        units.push_back(0);
        char* out = KivcStr::GetNSStringFromACHAR(units.data());
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::string(out), c.bytes);
        delete[] out;
    }
    EXPECT_EQ(KivcStr::GetNSStringFromACHAR(nullptr), nullptr);

    // A text of the loaded table.
    dirs.Put("/Res/kiv/strings.bar", datakit::BuildKivStrings(SixLanguages()));
    ASSERT_EQ(KivcStr::LoadTexts(1), 1);
    char* letter = KivcStr::GetNSStringFromACHAR(Txt(1));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(std::string(letter), "\xE3\x83\x86");
    delete[] letter;
}

} // namespace
