// The difficulty choice and the options lists: locked entries, settings mode,
// toggles, sub-screens after the blink, and what back saves.
#include "MenuTestSupport.h"

#include "CPlayerProfile.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "menu/GS_ChooseDifficulty.h"
#include "menu/GS_ConfirmResetProfile.h"
#include "menu/GS_HelpMenu.h"
#include "menu/GS_OptionsMenu.h"
#include "menu/GS_OptionsSounds.h"
#include "menu/GS_PageMenu.h"
#include "menu/GS_SelectLanguage.h"

#include <filesystem>

using namespace menutest;

namespace {

template <class T> class MenuProbe : public Probe<T> {
public:
    using Probe<T>::Probe;
};

class SettingsMenus : public MenuTest {
protected:
    // Pushes the menu and runs up to 20 frames until its opening animation reaches the idle state,
    // so each test starts from a menu that takes input; the EXPECT flags a menu that never
    // settles.
    template <class T> T* Open(T* menu)
    {
        game->PushState(menu);
        for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
        return menu;
    }
    // Tells whether leaving a menu wrote the profile, by looking for its file in the host folder
    // behind "/Home".
    bool ProfileFileExists() { return std::filesystem::exists(dirs.Host("/Home/options.sav")); }
};

} // namespace

TEST_F(SettingsMenus, HardIsLockedUntilEarned)
{
    // The second argument true is the settings mode seen in the next test, where a choice is
    // stored and the list stays; false, further down, starts a new game instead.
    auto* menu = Open(new Probe<GS_ChooseDifficulty>(nullptr, true));
    // Entry 2 is Hard, and a fresh profile has not unlocked it, so its flags hold only the locked
    // bit.
    EXPECT_EQ(menu->m_pItems[2].flags, (u32)MENU_ITEM_LOCKED);
    // Never hovered, skipped by the keys, and the select key on it does nothing.
    menu->OnTouchDown(200, menu->FindRect(DIFFICULTY_HARD_LABEL)->y1 + 5);
    EXPECT_EQ(menu->m_nCrtHover, -1);
    menu->OnTouchUp();
    // From Normal, down skips the locked Hard and wraps to entry 0; from 0, up reaches 1, and a
    // second up wraps back to 0, again past Hard.
    menu->SetSelectedItem(1);
    Frame(Key_DOWN);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    Frame(Key_UP);
    EXPECT_EQ(menu->m_nCrtSelection, 1) << "up wraps past it too";
    Frame(Key_UP);
    EXPECT_EQ(menu->m_nCrtSelection, 0);
    menu->SetSelectedItem(2);
    // Difficulty is set to 1 first, so any change made by the select key on the locked entry would
    // show.
    game->m_pPlayerProfile->m_nDifficulty = 1;
    Frame(Key_DS_A);
    EXPECT_EQ(game->m_pPlayerProfile->m_nDifficulty, 1);
    // Dimmed: box and label at reduced alpha.
    g_lib3DGL->ClearQuads();
    menu->Render();
    bool dimmedBox = false;
    for (const spritetest::Quad& q : QuadsOfSize(BOX_W, BOX_H))
        dimmedBox |= q.y == 212 && (q.color >> 24) == 178;
    EXPECT_TRUE(dimmedBox);
    game->PopState();

    game->m_pPlayerProfile->UnlockHardMode();
    menu = Open(new Probe<GS_ChooseDifficulty>(nullptr, true));
    // Once hard mode is unlocked, a fresh list leaves entry 2 with no flags at all.
    EXPECT_EQ(menu->m_pItems[2].flags, 0u);
}

TEST_F(SettingsMenus, InSettingsModeAChoiceIsStoredAndTheListStays)
{
    game->m_pPlayerProfile->m_nDifficulty = 0;
    auto* menu = Open(new Probe<GS_ChooseDifficulty>(nullptr, true));
    menu->TapRect(DIFFICULTY_NORMAL_LABEL);
    EXPECT_EQ(game->m_pPlayerProfile->m_nDifficulty, 1);
    EXPECT_EQ(game->CurrentState(), menu);
    EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_IDLE);
    // A press and release at the corner, off every entry, so the lit box checked below comes from
    // the stored difficulty and not from a finger on an entry.
    menu->OnTouchDown(0, 0);
    menu->OnTouchUp();
    g_lib3DGL->ClearQuads();
    menu->Render();
    std::vector<spritetest::Quad> lit = QuadsOfSize(BOX_W, BOX_LIT_H);
    ASSERT_EQ(lit.size(), 1u);
    // Row 167 belongs to Normal, the stored value 1; Hard's row is 212.
    EXPECT_EQ(lit[0].y, 167) << "the stored difficulty is lit";
}

TEST_F(SettingsMenus, ANewGameClearsTheProgressButKeepsHardMode)
{
    CPlayerProfile* profile = game->m_pPlayerProfile;
    profile->UnlockHardMode();
    profile->m_nTotalOrbs = 40;
    profile->m_LastUnlockedLevel = 4;
    auto* menu = Open(new Probe<GS_ChooseDifficulty>(nullptr, false));
    // In new-game mode the tap stores difficulty 2, clears the orbs, keeps hard mode unlocked and
    // sets level 1, mission 0.
    menu->TapRect(DIFFICULTY_HARD_LABEL);
    EXPECT_EQ(profile->m_nDifficulty, 2);
    EXPECT_EQ(profile->m_nTotalOrbs, 0);
    EXPECT_TRUE(profile->IsHardModeUnlocked());
    EXPECT_EQ(game->nCurrentLevel, 1);
    EXPECT_EQ(game->nCurrentMission, 0);
}

TEST_F(SettingsMenus, TheBackButtonWorksDuringTheOpening)
{
    auto* menu = new Probe<GS_ChooseDifficulty>(nullptr, true);
    game->PushState(menu);
    ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
    menu->TapRect(RECT_ID_BACK);
    // The list was the only state, so going back leaves the stack empty.
    EXPECT_EQ(game->CurrentState(), nullptr);
}

TEST_F(SettingsMenus, EntriesOpenTheirScreensAfterTheBlink)
{
    struct Case {
        int id;
        bool (*is)(gxGameState*);
    } cases[] = {
        {OPTIONS_ITEM_GAME, [](gxGameState* s) { return dynamic_cast<GS_OptionsGameOptions*>(s) != nullptr; }},
        {OPTIONS_ITEM_LANGUAGE, [](gxGameState* s) { return dynamic_cast<GS_SelectLanguage*>(s) != nullptr; }},
        {OPTIONS_ITEM_SOUNDS, [](gxGameState* s) { return dynamic_cast<GS_OptionsSounds*>(s) != nullptr; }},
        {OPTIONS_ITEM_INFO, [](gxGameState* s) { return dynamic_cast<GS_OptionsInfo*>(s) != nullptr; }},
    };
    auto* menu = Open(new Probe<GS_OptionsMenu>());
    for (const Case& c : cases) {
        menu->TapRect(c.id);
        // A tap starts the closing blink; the sub-screen is pushed only on the fifth frame, and
        // not after the first four.
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_CLOSING);
        Frames(4);
        EXPECT_EQ(game->CurrentState(), menu) << c.id;
        Frame();
        EXPECT_TRUE(c.is(game->CurrentState())) << c.id;
        game->PopState();
        // After the pop the menu runs again up to idle, so the next tap meets the same state as
        // the first.
        for (int i = 0; i < 20 && menu->GetMenuState() != MAIN_MENU_IDLE; ++i)
            Frame();
    }
    auto* info = Open(new Probe<GS_OptionsInfo>());
    info->TapRect(OPTIONS_ITEM_HELP);
    Frames(5);
    EXPECT_NE(dynamic_cast<GS_HelpMenu*>(game->CurrentState()), nullptr);
    game->PopState();
    for (int i = 0; i < 20 && info->GetMenuState() != MAIN_MENU_IDLE; ++i)
        Frame();
    info->TapRect(OPTIONS_ITEM_CREDITS);
    Frames(5);
    EXPECT_NE(dynamic_cast<GS_PageMenu*>(game->CurrentState()), nullptr);
}

// The game options' reset entry asks before wiping the profile; the pause
// menu's sounds entry opens the sound options, both after the entry's blink.
TEST_F(SettingsMenus, ResetAndInGameSoundsEntriesOpenTheirScreensAfterTheBlink)
{
    // Waits up to 20 frames for another state to replace the menu, then empties the stack so that
    // the second case starts alone.
    auto opens = [&](auto* menu, int id, bool (*is)(gxGameState*)) {
        Open(menu);
        menu->TapRect(id);
        EXPECT_EQ(menu->GetMenuState(), MAIN_MENU_CLOSING);
        for (int i = 0; i < 20 && game->CurrentState() == menu; ++i)
            Frame();
        EXPECT_TRUE(is(game->CurrentState())) << id;
        game->ClearStateStack();
    };
    opens(new Probe<GS_OptionsGameOptions>(), OPTIONS_ITEM_RESET,
          [](gxGameState* s) { return dynamic_cast<GS_ConfirmResetProfile*>(s) != nullptr; });
    opens(new Probe<GS_InGameOptions>(), OPTIONS_ITEM_SOUNDS,
          [](gxGameState* s) { return dynamic_cast<GS_OptionsSounds*>(s) != nullptr; });
}

TEST_F(SettingsMenus, JoystickSnappingTogglesAtOnce)
{
    game->m_joyBehaviour = 0;
    auto* options = Open(new Probe<GS_OptionsGameOptions>());
    // Snapping flips on the tap itself, with no blink, and the menu stays idle, so a second tap
    // turns it back.
    options->TapRect(OPTIONS_ITEM_JOYSTICK);
    EXPECT_EQ(game->m_joyBehaviour, 1);
    EXPECT_EQ(options->GetMenuState(), MAIN_MENU_IDLE);
    options->TapRect(OPTIONS_ITEM_JOYSTICK);
    EXPECT_EQ(game->m_joyBehaviour, 0);
    game->PopState();

    game->m_pInputJoystick = new CInputJoystick(60, 260, 0, false);
    auto* ingame = Open(new Probe<GS_InGameOptions>());
    ingame->TapRect(OPTIONS_ITEM_JOYSTICK);
    EXPECT_EQ(game->m_joyBehaviour, 1);
}

TEST_F(SettingsMenus, HintsToggleEvenDuringTheOpening)
{
    game->m_pPlayerProfile->m_hintsOn = 1;
    auto* menu = new Probe<GS_InGameOptions>();
    game->PushState(menu);
    ASSERT_EQ(menu->GetMenuState(), MAIN_MENU_OPENING);
    // Called directly while the menu still opens: hints flip from 1 to 0, but the joystick entry
    // changes nothing.
    menu->DoAction(OPTIONS_ITEM_HINTS, 0);
    EXPECT_EQ(game->m_pPlayerProfile->m_hintsOn, 0);
    menu->DoAction(OPTIONS_ITEM_JOYSTICK, 0);
    EXPECT_EQ(game->m_joyBehaviour, 0) << "snapping waits for the idle state";
}

TEST_F(SettingsMenus, BackSavesTheProfileExceptFromTheInformationMenu)
{
    Open(new Probe<GS_OptionsInfo>());
    // Back from the information list empties the stack and writes no profile file; back from the
    // game options, below, writes it.
    Frame(Key_DS_B);
    EXPECT_EQ(game->CurrentState(), nullptr);
    EXPECT_FALSE(ProfileFileExists());
    Open(new Probe<GS_OptionsGameOptions>());
    Frame(Key_DS_B);
    EXPECT_TRUE(ProfileFileExists());
}
