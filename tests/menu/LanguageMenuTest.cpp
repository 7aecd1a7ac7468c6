// The language list: the stored language, the confirmation blink, the first start.
#include "MenuTestSupport.h"

#include "CPlayerProfile.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "common/FileNames.h"
#include "menu/GS_MainMenu.h"
#include "menu/GS_SelectLanguage.h"

using namespace menutest;

namespace {

// The probe exposes bounceframes, the blink countdown that the choice tests read.
class LanguageProbe : public Probe<GS_SelectLanguage> {
public:
    using GS_SelectLanguage::bounceframes;
};

class LanguageMenu : public MenuTest {
protected:
    // Open pushes a fresh menu and runs up to 20 frames until its opening ends in MAIN_MENU_IDLE.
    LanguageProbe* Open()
    {
        LanguageProbe* menu = new LanguageProbe();
        game->PushState(menu);
        for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
        return menu;
    }
};

} // namespace

TEST_F(LanguageMenu, TheOwnerLanguageComesFromTheProfile)
{
    // Stored values 0 to 5 come back unchanged and set the flag to 1. Values 6 and 255 give 0 and
    // clear the flag.
    struct Case {
        int stored;
        int language;
        u8 chosen;
    } cases[] = {{0, 0, 1}, {3, 3, 1}, {5, 5, 1}, {6, 0, 0}, {255, 0, 0}};
    for (const Case& c : cases) {
        game->m_pPlayerProfile->m_nLanguage = (u8)c.stored;
        // The flag starts at the opposite of the expected value, so the check shows
        // GetOwnerLanguage wrote it.
        g_bLanguageWasSelected = 1 - c.chosen;
        EXPECT_EQ(GetOwnerLanguage(), c.language) << c.stored;
        EXPECT_EQ(g_bLanguageWasSelected, c.chosen) << c.stored;
    }
}

TEST_F(LanguageMenu, TheCurrentLanguageIsHiddenOnceOneWasChosen)
{
    game->m_pStringManager->SetLanguage(2);
    LanguageProbe* menu = Open();
    // The language in use, 2, is disabled and its rect moved to y -500. The others keep 45 px
    // steps from 90 and close the gap, so language 3 sits at 180.
    EXPECT_NE(menu->m_pItems[2].flags & MENU_ITEM_DISABLED, 0u);
    EXPECT_EQ(menu->FindRect(2)->y1, -500);
    int expectedY[] = {90, 135, -500, 180, 225, 270};
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        EXPECT_EQ(menu->FindRect(i)->y1, expectedY[i]) << i;
    ASSERT_NE(menu->FindRect(RECT_ID_BACK), nullptr);
    // The up and down keys step over it.
    menu->SetSelectedItem(1);
    // Down from 1 skips the hidden item 2 and lands on 3.
    Frame(Key_DOWN);
    EXPECT_EQ(menu->m_nCrtSelection, 3);
}

TEST_F(LanguageMenu, AChoiceBlinksTenFramesInTheFixedPattern)
{
    // The language in use at the first start: nothing is applied, so the batch of
    // the last blink frame is not flushed by a font reload.
    g_bLanguageWasSelected = 0;
    LanguageProbe* menu = Open();
    RectEntry* r = menu->FindRect(0);
    int x1 = r->x1, y1 = r->y1;
    menu->TapRect(0);
    EXPECT_EQ(menu->bounceframes, 10);
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
        g_lib3DGL->ClearQuads();
        Frame();
        // The item's box is told apart by its position and width. Its height marks the blink art
        // as 2, the lit art as 1 and anything else as 0.
        for (const spritetest::Quad& q : spritetest::Queued())
            if (q.x == x1 && q.y == y1 && q.w == BOX_W)
                seen.push_back(q.h == BOX_BLINK_H ? 2 : (q.h == BOX_LIT_H ? 1 : 0));
        // The tenth frame may replace the menu, so only the first nine require it on top.
        if (i < 9) {
            ASSERT_EQ(game->CurrentState(), menu);
        }
    }
    EXPECT_EQ(seen, std::vector<int>({2, 1, 1, 2, 2, 1, 1, 2, 2, 1}));
}

TEST_F(LanguageMenu, AChoiceFromTheOptionsAppliesTheLanguageInPlace)
{
    // Language 4 gets a loadable file with empty string packs.
    dirs.Put(g_languageFiles[4], datakit::BuildLanguageFile(std::vector<std::vector<std::string>>(datakit::kStringPacks)));
    LanguageProbe* menu = Open();
    menu->TapRect(3);
    // A second tap during the blink restarts it on the new item.
    Frames(4);
    // The tap on 4 comes 4 frames into the blink for 3 and resets the countdown to 10.
    menu->TapRect(4);
    EXPECT_EQ(menu->bounceframes, 10);
    // After the ten frames the countdown is -1. Language 4 is stored and in use, the menu stays,
    // and it reopens with 4 hidden.
    Frames(10);
    EXPECT_EQ(game->CurrentState(), menu);
    EXPECT_EQ(menu->bounceframes, -1);
    EXPECT_EQ(game->m_pPlayerProfile->m_nLanguage, 4);
    EXPECT_EQ(game->m_pStringManager->GetLanguage(), 4);
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING) << "the list is laid out again";
    EXPECT_EQ(menu->FindRect(4)->y1, -500);
    EXPECT_EQ(menu->FindRect(0)->y1, 90);
}

TEST_F(LanguageMenu, AtTheFirstStartTheBackKeyIsIgnoredAndAChoiceOpensTheMainMenu)
{
    g_bLanguageWasSelected = 0;
    LanguageProbe* menu = Open();
    // At the first start there is no back rect. The six items start at y 49 in 45 px steps, so
    // item 5 sits at 274, and the back key leaves the menu in place.
    EXPECT_EQ(menu->FindRect(RECT_ID_BACK), nullptr);
    EXPECT_EQ(menu->FindRect(0)->y1, 49);
    EXPECT_EQ(menu->FindRect(5)->y1, 49 + 5 * 45);
    Frame(Key_DS_B);
    ASSERT_EQ(game->CurrentState(), menu);
    // The language already in use: nothing to apply, the main menu follows all the same.
    menu->TapRect(0);
    // When the blink ends, the main menu is on top and the flag is set.
    Frames(10);
    ASSERT_NE(game->CurrentState(), nullptr);
    EXPECT_TRUE(game->CurrentState()->isKindOf(STATE_KIND_MAIN_MENU));
    EXPECT_EQ(g_bLanguageWasSelected, 1);
}

TEST_F(LanguageMenu, FromTheOptionsBackReturns)
{
    LanguageProbe* menu = Open();
    (void)menu;
    // Opened from the options, the back key pops the menu.
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), nullptr);
}

TEST_F(LanguageMenu, AChoiceWhoseFileDoesNotLoadKeepsTheLanguageInUse)
{
    UseStrings({{177, "English"}});
    std::vector<uint8_t> english = dirs.Get(g_languageFiles[0]);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {{"missing", {}}, {"cut short", std::vector<uint8_t>(english.begin(), english.begin() + 9)}};
    for (const Case& c : cases) {
        // The file is removed at the start of every case, so the first case finds it missing.
        std::filesystem::remove(dirs.Host(g_languageFiles[3]));
        if (!c.file.empty())
            dirs.Put(g_languageFiles[3], c.file);
        game->m_pPlayerProfile->m_nLanguage = 0;
        game->m_pStringManager->SetLanguage(0);
        LanguageProbe* menu = Open();
        // The choice fails to load: language 0 stays in the profile and the string manager, no
        // options save is written, and string 177 still reads English.
        menu->TapRect(3);
        Frames(10);
        EXPECT_EQ(game->m_pPlayerProfile->m_nLanguage, 0) << c.what;
        EXPECT_EQ(game->m_pStringManager->GetLanguage(), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dirs.Host(KFile_Save_Options))) << c.what << ": nothing was stored";
        const u16* label = getString(177);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label[0], 'E') << c.what << ": the texts of the language in use are still there";
        // The menu is popped so the next case opens a fresh one.
        game->PopState();
    }
}
