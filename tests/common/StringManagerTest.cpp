// Language files, pack loading and string ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "BarWriter.h"
#include "GameDirs.h"
#include "StringPackWriter.h"
#include "common/StringManager.h"
#include "common/StringPack.h"
#include "tests/support/LogCapture.h"

namespace {

// Copies 16-bit units up to the first zero unit; a null pointer gives an empty string, so tests
// that expect no string compare the pointer with nullptr instead of comparing the text.
std::u16string Text(const u16* s)
{
    std::u16string out;
    if (s)
        for (; *s; s++)
            out.push_back(static_cast<char16_t>(*s));
    return out;
}

// Pack p, string i reads "<lang> p.i"; packs 0 and 1 hold 1024 strings, pack 44 holds 2.
std::vector<std::vector<std::string>> Packs(const std::string& lang)
{
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    for (int p = 0; p < datakit::kStringPacks; p++) {
        // Every pack other than 0, 1 and 44 holds 3 strings, so an id past index 2 of such a pack
        // finds nothing even when the pack is loaded.
        int n = p < 2 ? 1024 : p == 44 ? 2 : 3;
        for (int i = 0; i < n; i++)
            packs[p].push_back(lang + " " + std::to_string(p) + "." + std::to_string(i));
    }
    return packs;
}

// Each test starts from language 0, which reads UK.bar, with packs 0, 1 and 44 wanted and loaded;
// the other tests expect the other language numbers to read the other .bar names.
struct StringManagerTest : ::testing::Test {
    GameDirs dirs;
    StringManager sm;

    void SetUp() override
    {
        dirs.Put("/Res/UK.bar", datakit::BuildLanguageFile(Packs("en")));
        // The JP file's strings carry a non-ASCII prefix, so a switch to it can be seen in the
        // text that is read back.
        dirs.Put("/Res/JP.bar", datakit::BuildLanguageFile(Packs("\xe3\x81\x82")));
        sm.SetLanguage(0);
        sm.UsePack(0);
        sm.UsePack(1);
        sm.UsePack(44);
        // The refresh returns 0 when the packs load; a failure here stops the test before any test
        // body runs.
        ASSERT_EQ(sm.RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    }
};

} // namespace

// A string id is pack * 1024 + index: 45057 = 44 * 1024 + 1 reads pack 44's string 1, and 44 *
// 1024 + 2 is past that pack's 2 strings. 46079 is the last id pack 44 could have, and 46080 falls
// after the 45 packs. 2048 is pack 2, whose 3 strings are in the file but not wanted, so it reads
// null too.
TEST_F(StringManagerTest, StringIds)
{
    struct Case {
        int id;
        const char16_t* text;
    } cases[] = {
        {0, u"en 0.0"},  {1, u"en 0.1"},       {1023, u"en 0.1023"}, {1024, u"en 1.0"},
        {2047, u"en 1.1023"}, {44 * 1024 + 1, u"en 44.1"}, {44 * 1024 + 2, nullptr}, {46079, nullptr},
        {46080, nullptr}, {-1, nullptr},        {-5000, nullptr},     {2 * 1024, nullptr},
        {0x7FFFFFFF, nullptr},
    };
    for (const Case& c : cases) {
        // GetString returns a pointer into a loaded pack, or nullptr for an id that names no
        // loaded string.
        u16* s = sm.GetString(c.id);
        if (!c.text)
            EXPECT_EQ(s, nullptr) << c.id;
        else
            EXPECT_EQ(Text(s), std::u16string(c.text)) << c.id;
    }
}

// The wanted flags and the debug text, a row each.
TEST_F(StringManagerTest, PackFlagsAndTheDebugText)
{
    // All rows run on the fixture's one manager, in order: the third row leaves pack 3 wanted, and
    // the fourth clears every flag before the last rows run.
    struct Row {
        const char* query;
        std::function<std::string(StringManager&)> run;
        std::string answer;
    } rows[] = {
        {"PackUsed of a wanted pack", [](StringManager& m) { return std::to_string(m.PackUsed(44)); }, "1"},
        {"PackUsed of a pack not wanted", [](StringManager& m) { return std::to_string(m.PackUsed(3)); }, "0"},
        {"PackUsed after UsePack, before the refresh",
         [](StringManager& m) {
             // UsePack sets the wanted flag at once, so PackUsed reports 1 before any refresh has
             // loaded the pack.
             m.UsePack(3);
             return std::to_string(m.PackUsed(3));
         },
         "1"},
        {"PackUsed after FreeAllPack",
         [](StringManager& m) {
             // FreeAllPack clears the wanted flag of every pack, including the packs that are
             // loaded.
             m.FreeAllPack();
             return std::to_string(m.PackUsed(0));
         },
         "0"},
        {"PackUsed outside the packs", [](StringManager& m) { return std::to_string(m.PackUsed(-1) + m.PackUsed(50)); },
         "0"},
        {"GetDebugString is the same fixed text for any id",
         [](StringManager& m) { return std::string(m.GetDebugString(0)) + std::string(m.GetDebugString(123456)); },
         "!!ERR!!!!ERR!!"},
    };
    // The rows share state, so reordering them changes the answers that the later rows expect.
    for (const Row& row : rows)
        EXPECT_EQ(row.run(sm), row.answer) << row.query;
}

TEST_F(StringManagerTest, UnwantedPacksUnloadAndLanguagesSwitch)
{
    // With only pack 3 wanted, the reload drops packs 0, 1 and 44 and loads pack 3.
    sm.FreeAllPack();
    sm.UsePack(3);
    ASSERT_EQ(sm.RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    EXPECT_EQ(sm.GetString(0), nullptr);
    // 3 * 1024 + 2 = 3074 is pack 3, string 2.
    EXPECT_EQ(Text(sm.GetString(3 * 1024 + 2)), u"en 3.2");

    // Language 5 reads JP.bar, but nothing changes until a refresh reloads the packs.
    sm.SetLanguage(5);
    ASSERT_EQ(sm.RefreshPacks(0), 0); // loaded packs are kept without the reload flag
    EXPECT_EQ(Text(sm.GetString(3 * 1024 + 2)), u"en 3.2");
    // With the reload flag, the wanted packs are read again from the new language's file.
    ASSERT_EQ(sm.RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    EXPECT_EQ(Text(sm.GetString(3 * 1024 + 2)), u"\u3042 3.2");
}

// Each case starts from the loaded English packs. A missing file or no language gives -2, and a
// damaged table gives -3. Pack 0's string 1 must still read as English after every failure.
TEST_F(StringManagerTest, RefreshFailuresKeepLoadedPacks)
{
    // A file of 44 packs: its table has 45 entries, which is one more than its packs, while the
    // manager needs 46.
    auto tooFew = datakit::BuildBar(std::vector<std::vector<uint8_t>>(44, datakit::BuildStringPack({"x"})));
    auto pastEnd = datakit::BuildLanguageFile(Packs("de"));
    // Removing the last 3 bytes puts the final table entry, 45, past the end of the file.
    pastEnd.erase(pastEnd.end() - 3, pastEnd.end());
    auto disordered = datakit::BuildLanguageFile(Packs("de"));
    // Table entries are 4 bytes from byte 2. Copying entry 5 over entry 3 makes pack 3 start where
    // pack 5 does, so entry 4 is smaller than the entry before it.
    std::copy_n(disordered.begin() + 2 + 4 * 5, 4, disordered.begin() + 2 + 4 * 3); // pack 3 starts after pack 4
    struct Case {
        const char* what;
        int lang;
        std::vector<uint8_t> file;
        int code;
        const char* warning; // what the log says of the file's damage
    } cases[] = {
        {"missing file", 2, {}, -2, nullptr},
        {"no language", -1, {}, -2, nullptr},
        {"44 packs", 1, tooFew, -3, "its table counts 45 entries, fewer than 46"},
        {"text cut", 1, pastEnd, -3, "offset 45 of its table is outside the file"},
        {"packs out of order", 1, disordered, -3, "offset 4 of its table is out of order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case must run before any DE.bar exists, because a case with no bytes keeps the
        // file that an earlier case wrote.
        if (!c.file.empty())
            dirs.Put("/Res/DE.bar", c.file);
        sm.SetLanguage(c.lang);
        // A fresh capture for each case counts only the lines logged by this refresh.
        LogCapture log;
        EXPECT_EQ(sm.RefreshPacks(StringManager::REFRESH_RELOAD), c.code);
        EXPECT_EQ(Text(sm.GetString(1)), u"en 0.1");
        if (c.warning) {
            EXPECT_EQ(log.LinesWith({"\"/Res/DE.bar\" is damaged", c.warning}), 1) << log.All();
        } else {
            EXPECT_EQ(log.LinesWith({"is damaged"}), 0) << log.All();
        }
    }
}

// A pack is an s16 count, then one u16 byte offset per string into the text, then the UTF-16 text.
// Each writer below breaks one part of that layout.
TEST_F(StringManagerTest, MalformedPacksReadAsNull)
{
    // The text "ab" plus its 0 unit is 6 bytes, so offset 400 points far past it.
    datakit::ByteWriter badOffsets; // 2 strings, the second starting past the text
    badOffsets.s16(2);
    badOffsets.u16(0);
    badOffsets.u16(400);
    badOffsets.utf16("ab");
    badOffsets.u16(0);
    // Nothing is logged for this pack, yet its one string is still expected to read as "xyz".
    datakit::ByteWriter unterminated; // text without its final 0 unit
    unterminated.s16(1);
    unterminated.u16(0);
    unterminated.utf16("xyz");
    datakit::ByteWriter countTooLarge;
    // The count and one offset fill 4 bytes, far too few for 1000 offsets.
    countTooLarge.s16(1000);
    countTooLarge.u16(0);
    datakit::ByteWriter negativeCount;
    // The count and a u32 make 6 bytes, and the log reports the negative count against those 6
    // bytes.
    negativeCount.s16(-3);
    negativeCount.u32(0);
    std::vector<std::vector<uint8_t>> packs(45, datakit::BuildStringPack({}));
    packs[0] = badOffsets.data();
    packs[1] = unterminated.data();
    packs[2] = countTooLarge.data();
    packs[3] = negativeCount.data();
    packs[4] = {7}; // shorter than its count
    packs[5] = datakit::BuildStringPack({"fine"});
    // String 0, "a" plus its 0 unit, takes 4 bytes, but string 1 starts at byte 8, 2 units further
    // on. String 1 then reads "d".
    datakit::ByteWriter endsEarly; // the first of two strings ends before the second starts
    endsEarly.s16(2);
    endsEarly.u16(0);
    endsEarly.u16(8);
    endsEarly.utf16("a");
    endsEarly.u16(0);
    endsEarly.utf16("bc");
    endsEarly.utf16("d");
    endsEarly.u16(0);
    datakit::ByteWriter countedEmpty; // no string counted in bytes that hold some
    // A count of 0 with 8 bytes of text gives the 10 bytes that the log reports.
    countedEmpty.s16(0);
    countedEmpty.utf16("lost");
    datakit::ByteWriter backwards; // the third string starts before the second
    backwards.s16(3);
    // The texts sit at bytes 0, 4 and 8, so string 1 at 8 reads "c" and string 2 at 4 reads "b".
    for (int at : {0, 8, 4})
        backwards.u16(at);
    for (const char* t : {"a", "b", "c"}) {
        backwards.utf16(t);
        backwards.u16(0);
    }
    packs[6] = endsEarly.data();
    packs[7] = countedEmpty.data();
    packs[8] = backwards.data();
    dirs.Put("/Res/IT.bar", datakit::BuildBar(packs));
    sm.SetLanguage(3);
    for (int p = 0; p < 9; p++)
        sm.UsePack(p);
    LogCapture log;
    // Damage inside packs is only logged; the refresh still returns 0.
    ASSERT_EQ(sm.RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    // The log names each pack whose own layout shows the damage, and why.
    const struct {
        int pack;
        const char* why; // nullptr: nothing in the layout says it is damaged
    } named[] = {
        {0, "has the offset of string 1 past the end of its text"},
        {1, nullptr},
        {2, "counts 1000 strings, more than its 4 bytes hold"},
        {3, "counts -3 strings, more than its 6 bytes hold"},
        {4, "is shorter than its string count"},
        {5, nullptr},
        {6, "has string 0 ending 2 units before its length"},
        {7, "counts no string in its 10 bytes"},
        {8, "has the offset of string 2 out of order"},
    };
    for (const auto& n : named) {
        const std::string pack = "\"/Res/IT.bar\" is damaged: pack " + std::to_string(n.pack) + " ";
        // The space after the pack number keeps pack 1 from matching pack 10 and up. A pack must
        // be named exactly once when it has a reason, and never otherwise.
        EXPECT_EQ(log.LinesWith({pack.c_str()}), n.why ? 1 : 0) << n.pack << "\n" << log.All();
        if (n.why) {
            EXPECT_EQ(log.LinesWith({pack.c_str(), n.why}), 1) << log.All();
        }
    }
    // The strings read as the entries give them.
    EXPECT_EQ(Text(sm.GetString(6 * 1024)), u"a");
    // Pack 6's second string starts at byte 8 and reads "d", skipping "bc".
    EXPECT_EQ(Text(sm.GetString(6 * 1024 + 1)), u"d");
    EXPECT_EQ(sm.GetString(7 * 1024), nullptr);
    EXPECT_EQ(Text(sm.GetString(8 * 1024 + 1)), u"c");
    EXPECT_EQ(Text(sm.GetString(8 * 1024 + 2)), u"b");
    EXPECT_EQ(Text(sm.GetString(0)), u"ab");
    // String 1 of pack 0 has the offset 400, so it reads null while string 0 still reads "ab".
    EXPECT_EQ(sm.GetString(1), nullptr);
    EXPECT_EQ(Text(sm.GetString(1024)), u"xyz");
    // Packs 2, 3 and 4 are read as holding no strings.
    for (int p = 2; p < 5; p++)
        EXPECT_EQ(sm.GetString(p * 1024), nullptr) << p;
    EXPECT_EQ(Text(sm.GetString(5 * 1024)), u"fine");
}

// A language file whose middle third is zeros: every pack that reads otherwise
// than before is named in the log, and the packs before the zeros read as before.
TEST_F(StringManagerTest, AZeroedMiddleIsNamedPackByPack)
{
    const std::vector<std::vector<std::string>> texts = Packs("fr");
    std::vector<uint8_t> file = datakit::BuildLanguageFile(texts);
    // Zeros fill from size/3 to 2*size/3; a 3000-byte file would lose bytes 1000 to 1999. The
    // casts let the sizes be added to the iterators as signed values.
    std::fill(file.begin() + (long)file.size() / 3, file.begin() + 2 * (long)file.size() / 3, 0);
    dirs.Put("/Res/FR.bar", file);
    sm.SetLanguage(2);
    // Every pack is wanted, so every pack the zeros reach is read.
    for (int p = 0; p < StringManager::NUM_PACKS; p++)
        sm.UsePack(p);
    LogCapture log;
    ASSERT_EQ(sm.RefreshPacks(StringManager::REFRESH_RELOAD), 0);
    int changed = 0;
    for (int p = 0; p < StringManager::NUM_PACKS; p++) {
        bool same = true;
        // The loop stops at a pack's first string that differs. Widening the ASCII text one char
        // per unit gives the expected UTF-16.
        for (int i = 0; i < (int)texts[p].size() && same; i++) {
            const std::string& t = texts[p][i];
            same = Text(sm.GetString(p * 1024 + i)) == std::u16string(t.begin(), t.end());
        }
        const std::string named = "\"/Res/FR.bar\" is damaged: pack " + std::to_string(p) + " ";
        // A pack that reads differently must be named once; a pack that reads the same must not be
        // named.
        EXPECT_EQ(log.LinesWith({named.c_str()}), same ? 0 : 1) << p << "\n" << log.All();
        changed += same ? 0 : 1;
    }
    // The zeroed range must change at least one pack, or the test would prove nothing.
    EXPECT_GT(changed, 0);
}

TEST_F(StringManagerTest, APackWithoutTextKeepsOneOffsetTableAcrossRefreshes)
{
    // The offsets 0, 2 and 4 point into a text of zero bytes.
    datakit::ByteWriter noText; // three strings, no text bytes
    noText.s16(3);
    noText.u16(0);
    noText.u16(2);
    noText.u16(4);
    std::vector<std::vector<uint8_t>> packs(45, datakit::BuildStringPack({}));
    packs[7] = noText.data();
    dirs.Put("/Res/IT.bar", datakit::BuildBar(packs));
    sm.SetLanguage(3);
    sm.UsePack(7);
    // Even without the reload flag, a wanted pack that is not yet loaded is loaded.
    ASSERT_EQ(sm.RefreshPacks(0), 0);
    ASSERT_NE(sm.m_pPacks[7]->m_pOffsets, nullptr);
    // Refreshed without flag 1 the pack loads again, having no text: its first
    // offset table is freed, not left behind (the leak checker of the sanitizer
    // build sees it otherwise).
    ASSERT_EQ(sm.RefreshPacks(0), 0);
    ASSERT_EQ(sm.RefreshPacks(0), 0);
    // After three refreshes the pack still counts its 3 strings.
    EXPECT_EQ(sm.m_pPacks[7]->m_nStrings, 3);
    // Having no text, string 0 reads as null.
    EXPECT_EQ(sm.GetString(7 * 1024), nullptr);
}

TEST(UnicodeHelpers, CompareCopyConvert)
{
    u16 a[32], b[32];
    // asciiToUnicode widens a char string that unicode_strcpy then copies into the local buffers.
    StringManager::unicode_strcpy(a, StringManager::asciiToUnicode("abc"));
    StringManager::unicode_strcpy(b, StringManager::asciiToUnicode("abcd"));
    EXPECT_EQ(StringManager::unicode_strlen(a), 3);
    EXPECT_EQ(StringManager::unicode_strlen(nullptr), 0);
    // A prefix compares below the longer string, and null on either side gives -1.
    EXPECT_EQ(StringManager::unicode_strcmp(a, b), -1);
    EXPECT_EQ(StringManager::unicode_strcmp(b, a), 1);
    EXPECT_EQ(StringManager::unicode_strcmp(a, a), 0);
    EXPECT_EQ(StringManager::unicode_strcmp(nullptr, a), -1);
    EXPECT_EQ(StringManager::unicode_strcmp(a, nullptr), -1);
    // unicode_strcat also takes a char string, so "abc" becomes "abcd" and equals b.
    StringManager::unicode_strcat(a, "d");
    EXPECT_EQ(StringManager::unicode_strcmp(a, b), 0);
    StringManager::unicode_strcat(a, b);
    EXPECT_STREQ(StringManager::unicodeToAscii(a), "abcdabcd");
    u16 wide[2] = {0xFFFF, 0};
    // 0xFFFF compares above 'a', so units compare as unsigned.
    EXPECT_EQ(StringManager::unicode_strcmp(wide, a), 1);
    // The char 0xE9 widens to 0xE9, not to a sign-extended value.
    EXPECT_EQ(StringManager::asciiToUnicode(static_cast<char>(0xE9)), 0xE9);
    std::string longText(400, 'x');
    // 400 chars come back with a length of 255.
    EXPECT_EQ(StringManager::unicode_strlen(StringManager::asciiToUnicode(longText.c_str())), 255);
}
