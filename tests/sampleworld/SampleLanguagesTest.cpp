// The sample data set's six language files, read through the game's string
// manager: every text of the English file is there in each other language and is
// translated there, but for the few names that read the same (listed below), and
// every letter of the Latin-script languages has a glyph in their fonts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "EUCharMap.h"
#include "GameDirs.h"
#include "Texts.h"
#include "common/StringManager.h"

namespace {

enum { ENGLISH, GERMAN, FRENCH, ITALIAN, SPANISH, JAPANESE };

// Texts that read the same as in English: names, by string id (first and last),
// in every language, and words some languages spell alike, by language and id.
const std::pair<int, int> kNames[] = {
    {177, 182},     // the languages' own names
    {1071, 1083},   // the levels' numbers on the mission menu
    {45126, 45127}, // the credits' list of the languages
    {45147, 45148}, // the credits' list of the libraries
};
const std::set<std::pair<int, int>> kSameWords = {
    {GERMAN, 84},    {FRENCH, 84},    {SPANISH, 84},   // "Normal"
    {FRENCH, 1028},                                    // "Missions"
    {FRENCH, 1029},  {FRENCH, 1037},                   // "Options"
    {GERMAN, 1040},                                    // "Information"
    {FRENCH, 1045},  {ITALIAN, 1045},                  // "Volume"
    {ITALIAN, 1051}, {SPANISH, 1051},                  // "No"
    {FRENCH, 1089},                                    // "Temple"
    {GERMAN, 1095},  {ITALIAN, 1095}, {SPANISH, 1095}, // "Arena"
    {GERMAN, 45057}, {FRENCH, 45057},                  // "Version %s"
};

bool ReadsTheSame(int language, int id)
{
    for (const auto& [first, last] : kNames)
        if (id >= first && id <= last)
            return true;
    return kSameWords.count({language, id}) > 0;
}

std::u16string Text(const u16* s)
{
    std::u16string out;
    for (; s && *s; ++s)
        out.push_back(static_cast<char16_t>(*s));
    return out;
}

std::string Narrow(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? std::string(1, (char)c) : "\\u" + std::to_string((int)c);
    return out;
}

// Every text of a language file by string id, read as the game reads it.
std::vector<std::u16string> ReadLanguage(StringManager& strings, int language)
{
    strings.SetLanguage(language);
    for (int pack = 0; pack < StringManager::NUM_PACKS; ++pack)
        strings.UsePack(pack);
    EXPECT_EQ(strings.RefreshPacks(StringManager::REFRESH_RELOAD), 0) << language;
    std::vector<std::u16string> texts(StringManager::MAX_STRING_ID + 1);
    for (int id = 0; id <= StringManager::MAX_STRING_ID; ++id)
        texts[id] = Text(strings.GetString(id));
    return texts;
}

TEST(SampleLanguages, EveryEnglishTextIsThereAndTranslatedInEachLanguage)
{
    GameDirs dirs;
    for (int language = 0; language < mkdata::NUM_LANGUAGES; ++language)
        dirs.Put(std::string("/Res/") + mkdata::kLanguageFileNames[language], mkdata::BuildLanguage(language));
    StringManager strings;
    const std::vector<std::u16string> english = ReadLanguage(strings, ENGLISH);
    int englishTexts = 0;
    for (const std::u16string& text : english)
        englishTexts += !text.empty();
    EXPECT_GT(englishTexts, 300) << "the menus, the skills, the missions and the credits";
    for (int language = GERMAN; language <= JAPANESE; ++language) {
        SCOPED_TRACE(mkdata::kLanguageFileNames[language]);
        const std::vector<std::u16string> texts = ReadLanguage(strings, language);
        for (int id = 0; id <= StringManager::MAX_STRING_ID; ++id) {
            if (english[id].empty())
                continue;
            EXPECT_FALSE(texts[id].empty()) << "string " << id << " is missing: " << Narrow(english[id]);
            if (texts[id] == english[id] && !ReadsTheSame(language, id))
                ADD_FAILURE() << "string " << id << " is left in English: " << Narrow(english[id]);
        }
        if (language == JAPANESE)
            continue; // its glyphs are checked with its fonts
        for (const std::u16string& text : texts)
            for (char16_t c : text)
                EXPECT_TRUE(c == ' ' || c == '\n' || (c < 256 && kEUCharMap.glyph[c] != 0))
                    << "no glyph for " << (int)c << " in " << Narrow(text);
    }
}

} // namespace
