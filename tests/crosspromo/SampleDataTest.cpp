// The library on the sample data set's "/Res/kiv": the game description, the first
// run, every language's texts and the Japanese font mapping.
#include <filesystem>
#include <gtest/gtest.h>

#include "crosspromo/Kiv.h"
#include "crosspromo/KivUtil.h"
#include "crosspromo/KivcStr.h"
#include "crosspromo/cKiv.h"
#include "platform/Platform.h"

namespace {

// Each test gets the sample resources as its resource root, a fresh temporary home and headless
// mode, all set before any library call.
class KivSampleData : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qv_kiv_home_XXXXXX";
        // mkdtemp rewrites the XXXXXX in the writable array and returns that array, so home copies
        // the name before the array goes out of scope.
        home = mkdtemp(pattern);
        Platform::Config config;
        config.resDir = QV_SAMPLE_DATA_DIR;
        config.homeDir = home.c_str();
        config.headless = true;
        Platform::Configure(config);
    }
    void TearDown() override
    {
        // Library state and text buffers are freed before the home, with the files the library
        // wrote there, is removed.
        Kiv_release();
        KivcStr::Free();
        std::filesystem::remove_all(home);
    }
    std::string home;
};

TEST_F(KivSampleData, FirstRunStartsTheLibraryAndEveryLanguageHasItsTexts)
{
    Kiv_init("/Res/kiv", "/Res/kiv");
    KivSendGameInfo(0, "1.0.2", "/Res/kiv");
    // A first run writes the kiv/dateI file under the home.
    EXPECT_TRUE(std::filesystem::exists(home + "/kiv/dateI"));
    Kiv_enter(0);
    // One update after entering returns 1 and moves the state to KIV_STATE_ALLOC.
    EXPECT_EQ(Kiv_update(), 1);
    EXPECT_EQ(cKiv::s_kivInstance->m_iState, KIV_STATE_ALLOC);

    const std::u16string catalog[6] = { u"Catalog", u"\u30AB\u30BF\u30ED\u30B0", u"Katalog",
                                        u"Catalogue", u"Catalogo", u"Cat\u00E1logo" };
    for (int lang = 0; lang < 6; lang++) {
        // Buffers are allocated again before each language's LoadTexts, which gives 1 on success.
        KivcStr::AllocStringBuffers();
        ASSERT_EQ(KivcStr::LoadTexts(lang), 1) << lang;
        const uint16_t* t = Txt(2);
        EXPECT_EQ(std::u16string(t, t + m_wcslen(t)), catalog[lang]) << lang;
        EXPECT_GT(m_wcslen(Txt(51)), 0u) << "the last string id";
    }

    uint16_t* map = loadUnicodeFile("/Res/kiv/FontMapping_JP.map");
    ASSERT_NE(map, nullptr);
    EXPECT_GT(m_wcslen(map), 10u);
    // The map is the caller's to free with delete[].
    delete[] map;
}

} // namespace
