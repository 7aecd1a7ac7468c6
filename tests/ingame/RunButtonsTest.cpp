// The running game's buttons with the hero in a level: the pause button and the
// pause request after an interruption (and when each is refused), and the weapon
// button with its choice overlay, which injects the chosen weapon's toggle key.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "Game.h"
#include "GameStates/GS_Run.h"
#include "GameStates/GS_WeaponSelect.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "menu/GS_InGameMenu.h"

namespace {

// Each test gets a fresh HeroWorld with a new GS_Run pushed on its game, and drives that run state
// directly through OnMouseAction and Update; TearDown empties the game's state stack before the
// world is deleted.
class RunButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        hw = new qvtest::HeroWorld();
        // A failed world ends SetUp here, so the test body is skipped and the fields below stay
        // null.
        ASSERT_TRUE(hw->ok());
        game = hw->game();
        level = hw->level();
        hero = hw->hero;
        run = new GS_Run(false);
        game->PushState(run);
    }
    void TearDown() override
    {
        game->ClearStateStack();
        delete hw;
    }
    // True only when the top state is a GS_InGameMenu: dynamic_cast yields null for any other
    // state type and for a null top state.
    bool PauseMenuOnTop() { return dynamic_cast<GS_InGameMenu*>(game->CurrentState()) != nullptr; }

    qvtest::HeroWorld* hw = nullptr;
    cGame* game = nullptr;
    Level* level = nullptr;
    CActorHero* hero = nullptr;
    GS_Run* run = nullptr;
};

TEST_F(RunButtons, PauseButtonOpensTheMenuUnlessTheHeroIsOutOrTheLevelSwitches)
{
    using Z = ZabrinState;
    // The hero's state and the level's switching flag are written directly before each tap. Both
    // checks use the same expectation: dying still opens the menu, while dead, failure or a level
    // switch refuse it.
    struct Case {
        const char* what;
        Z::_enum state;
        u8 switching;
        bool opens;
    } cases[] = {
        { "idle", Z::IDLE, 0, true },
        { "dying", Z::DYING, 0, true },
        { "dead", Z::DEAD, 0, false },
        { "failed", Z::FAILURE, 0, false },
        { "switching levels", Z::IDLE, 1, false },
    };
    for (const Case& c : cases) {
        hero->m_state = c.state;
        level->m_switchingLevels = c.switching;
        run->OnMouseAction(RECT_ID_PAUSE);
        EXPECT_EQ(PauseMenuOnTop(), c.opens) << c.what;
        EXPECT_EQ(game->IsInGameMenu, c.opens) << c.what;
        // An opened menu is popped so the next case starts with the run state on top. The ASSERT
        // stops the test if any other state was left behind.
        if (PauseMenuOnTop())
            game->PopState();
        ASSERT_EQ(game->CurrentState(), run);
    }
}

TEST_F(RunButtons, PauseRequestIsTakenOnceAndDroppedWhenTheMenuCannotOpen)
{
    // Each case sets fade, health and hero state, raises the request and runs one Update. The
    // request is always cleared, but the menu opens only with no fade, health above 0 and no
    // failure.
    struct Case {
        const char* what;
        int fade;
        int health;
        ZabrinState::_enum state;
        bool opens;
    } cases[] = {
        { "playing", 0, 100, ZabrinState::IDLE, true },
        { "during a fade", 1, 100, ZabrinState::IDLE, false },
        { "no health left", 0, 0, ZabrinState::IDLE, false },
        { "failed", 0, 100, ZabrinState::FAILURE, false },
    };
    for (const Case& c : cases) {
        game->m_fadeScreen = c.fade;
        hero->SetHealthPoints(c.health);
        hero->m_state = c.state;
        game->m_bPushIngameMenu = true;
        run->Update();
        EXPECT_FALSE(game->m_bPushIngameMenu) << c.what;
        EXPECT_EQ(PauseMenuOnTop(), c.opens) << c.what;
        if (PauseMenuOnTop())
            game->PopState();
        // The request is consumed even when refused, so nothing is left for a later update to act
        // on.
        EXPECT_FALSE(game->CheckIGM_Interrupt()) << c.what << ": no request left";
    }
    game->m_fadeScreen = 0;
}

// The message skip button: with a message up it skips the message once it has
// shown for more than 25 frames, or hands the skip to a playing cutscene at
// once; without one, like a tap outside every button, it asks the map for a
// target when the level allows picking one.
TEST_F(RunButtons, SkipButtonSkipsAMessageAfter25FramesOrAsksForAMapTarget)
{
    // The last three columns are the expected values of the three level flags. All three are
    // cleared before each tap, so a 1 can only come from that tap.
    struct Case {
        const char* what;
        int id;
        bool message, cutscene;
        int shownFor;
        bool canTarget;
        u8 skip, cutsceneSkip, target;
    } cases[] = {
        { "message shown 26 frames", RECT_ID_MESSAGE_SKIP, true, false, 26, true, 1, 0, 0 },
        { "message shown 25 frames", RECT_ID_MESSAGE_SKIP, true, false, 25, true, 0, 0, 0 },
        { "message in a cutscene", RECT_ID_MESSAGE_SKIP, true, true, 0, true, 0, 1, 0 },
        { "no message, targets allowed", RECT_ID_MESSAGE_SKIP, false, false, 30, true, 0, 0, 1 },
        { "no message, no targets", RECT_ID_MESSAGE_SKIP, false, false, 30, false, 0, 0, 0 },
        { "outside every button, targets allowed", RECT_ID_NONE, true, false, 30, true, 0, 0, 1 },
        { "outside every button, no targets", RECT_ID_NONE, false, false, 30, false, 0, 0, 0 },
    };
    // A zero-terminated 16-bit text for Message_Set; its contents do not matter to any case.
    unsigned short text[] = { 'W', 'a', 'i', 't', 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.message)
            level->Message_Set(text, true, 0, false);
        else
            level->m_isMessageActive = 0;
        level->m_cutsceneMgr.m_isPlaying = c.cutscene;
        // The timer is written after Message_Set, so the tap sees the case's frame count. For
        // example, 26 passes the more-than-25 test and sets the skip flag, while 25 leaves it at
        // 0.
        level->m_skipMessageTimer = c.shownFor;
        level->m_canTargetMinimapNPC = c.canTarget;
        level->m_skipMessage = 0;
        level->m_cutsceneMgr.m_skippingMessage = 0;
        level->m_checkForYselsTargetNPC = 0;
        run->OnMouseAction(c.id);
        EXPECT_EQ(level->m_skipMessage, c.skip);
        EXPECT_EQ(level->m_cutsceneMgr.m_skippingMessage, c.cutsceneSkip);
        EXPECT_EQ(level->m_checkForYselsTargetNPC, c.target);
        EXPECT_EQ(game->CurrentState(), run) << "no screen opens";
    }
    level->m_cutsceneMgr.m_isPlaying = 0;
}

TEST_F(RunButtons, WeaponChoiceInjectsTheToggleKeyOfANewWeaponOnly)
{
    // With every use count at 0, the weapon button opens no choice and the run state stays on top.
    for (int w = 0; w < CActorHero::NUM_WEAPONS; ++w)
        hero->m_weaponNumUses[w] = 0;
    run->OnMouseAction(RECT_ID_WEAPON_BUTTON);
    EXPECT_EQ(game->CurrentState(), run) << "no weapon: no choice";

    // Weapon 0 has uses and weapon 2 is the selected one. Entry 1 keeps 0 uses, so only entry 0
    // should inject a key.
    hero->m_weaponNumUses[0] = 3;
    hero->m_weaponNumUses[2] = -1;
    hero->m_selectedWeapon = 2;
    struct Case {
        const char* what;
        int entry;
        int key;
    } cases[] = {
        { "daggers", RECT_ID_WEAPON_FIRST + 0, KEY_TOGGLE_DAGGERS },
        { "the sword already held", RECT_ID_WEAPON_FIRST + 2, 0 },
        { "a weapon without uses", RECT_ID_WEAPON_FIRST + 1, 0 },
    };
    for (const Case& c : cases) {
        run->OnMouseAction(RECT_ID_WEAPON_BUTTON);
        gxGameState* choice = game->CurrentState();
        ASSERT_NE(dynamic_cast<GS_WeaponSelect*>(choice), nullptr) << c.what;
        EXPECT_TRUE(run->IsWeaponChoiceOpen()) << c.what;
        // While the choice overlay is up, g_bUpdate is expected false; a pick sets it back.
        EXPECT_FALSE(g_bUpdate) << c.what << ": the world is frozen";
        choice->OnMouseAction(-1);
        EXPECT_EQ(game->CurrentState(), choice) << c.what << ": a tap outside does nothing";
        choice->OnMouseAction(c.entry);
        EXPECT_EQ(game->CurrentState(), run) << c.what;
        EXPECT_TRUE(g_bUpdate) << c.what;
        EXPECT_FALSE(run->IsWeaponChoiceOpen()) << c.what;
        // The key store is cleared first so that the only key seen is one the run state injects.
        // The key arrives on the run's next Update, not at the tap itself.
        game->_keysPressed = 0;
        run->Update();
        EXPECT_EQ(game->_keysPressed, c.key) << c.what;
    }
}

} // namespace
