// Action buttons and the per-frame folding of presses and releases into key masks.
#include "TouchWorld.h"

namespace key_mask_test {

namespace {
// Short names for the touch event types and key masks used in the tables below.
const int D = TOUCH_EVENT_DOWN, M = TOUCH_EVENT_MOVE, U = TOUCH_EVENT_UP;
const int B = Key_DS_B, X = Key_DS_X, A = Key_DS_A;
const int TAP = Key_ONE_TAP;

class KeyMasks : public TouchWorld {
protected:
    // These accessors mask Key_ONE_TAP off, since a finger 0 touch raises it too.
    int Pressed() const { return game->_keysPressed & ~TAP; }
    int Current() const { return game->_keysCurrent & ~TAP; }
    int Released() const { return game->_keysReleased & ~TAP; }
};

TEST_F(KeyMasks, UpdateKeysFoldsPressesAndReleasesFrameByFrame)
{
    struct Step {
        int press, release, disable; // disable: DisableKeys(n) before the step, -1 none
        int pressed, current, released;
    };
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    // A press and release in one frame shows as pressed and current, with the release only on the
    // next frame. A key pressed again while held is not reported pressed a second time.
    const Script scripts[] = {
        {"press, hold, release", {{B, 0, -1, B, B, 0}, {0, 0, -1, 0, B, 0}, {0, B, -1, 0, 0, B}, {0, 0, -1, 0, 0, 0}}},
        {"press and release in one frame", {{B, B, -1, B, B, 0}, {0, 0, -1, 0, 0, B}, {0, 0, -1, 0, 0, 0}}},
        {"pressed on two frames", {{X, 0, -1, X, X, 0}, {X, 0, -1, 0, X, 0}, {0, X, -1, 0, 0, X}}},
        {"disabled drops presses, not releases",
         {{B, 0, -1, B, B, 0}, {A, B, 2, 0, 0, B}, {A, 0, -1, 0, 0, 0}, {A, 0, -1, A, A, 0}}},
        {"two keys", {{B, 0, -1, B, B, 0}, {X, B, -1, X, X, B}, {0, X, -1, 0, 0, X}}},
    };
    for (const Script& s : scripts) {
        // Each script starts with keys enabled and no release left over from the previous script.
        game->DisableKeys(0, true);
        game->_keysReleased = 0;
        int n = 0;
        for (const Step& st : s.steps) {
            if (st.disable >= 0)
                game->DisableKeys(st.disable, true);
            game->KeyPressed(st.press);
            game->KeyReleased(st.release);
            game->UpdateKeys();
            EXPECT_EQ(game->_keysPressed, st.pressed) << s.name << " step " << n;
            EXPECT_EQ(game->_keysCurrent, st.current) << s.name << " step " << n;
            EXPECT_EQ(game->_keysReleased, st.released) << s.name << " step " << n;
            ++n;
        }
    }
}

TEST_F(KeyMasks, OneTapOfFingerZero)
{
    // An empty frame first, so that the next down is a fresh tap.
    Frame();
    Frame({{D, 0, 50, 50}});
    EXPECT_EQ(game->_keysPressed, TAP);
    // A new tap on the next frame, far away (no double hit): held, no second press.
    Frame({{U, 0, 50, 50}, {D, 0, 300, 250}});
    EXPECT_EQ(game->_keysPressed, 0);
    EXPECT_EQ(game->_keysCurrent, TAP);
    EXPECT_EQ(game->_keysReleased, 0);
    Frame();
    EXPECT_EQ(game->_keysReleased, TAP);
    EXPECT_EQ(game->_keysCurrent, 0);
    // A double hit is no tap.
    Frame({{U, 0, 300, 250}});
    // A down 10 pixels from the last lift counts as a double hit, which GetTap reports as 3, and
    // raises no tap.
    Frame({{D, 0, 310, 250}});
    EXPECT_EQ(CTouchPad::GetTap(0), 3);
    EXPECT_EQ(game->_keysPressed, 0);
}

TEST_F(KeyMasks, ButtonPressGivesItsKeyOnTheNextFrame)
{
    EnterMission(true);
    // Button 4, which gives Key_DS_A, is switched on so the last rows can reach it.
    game->togleKeyZone(4, true, false);
    struct Case {
        int x, y;
        int key;
    };
    // Edges are exclusive: 410 and 480 miss button 0 across, and 160 and 230 miss it down. 161
    // hits it, and 159 hits button 4 just above.
    const Case cases[] = {
        {445, 195, B}, {430, 270, X}, {355, 285, Key_DS_Y}, {180, 285, Key_DS_BLOCK}, {445, 125, A},
        // Edges hit nothing: button 0 spans 410..480 x 160..230, button 4 90..160.
        {410, 195, 0}, {480, 195, 0}, {445, 160, 0}, {445, 230, 0}, {445, 161, B}, {445, 159, A},
    };
    for (const Case& c : cases) {
        // Down and up go in separate frames: the key is pressed and current after the first frame
        // and released after the second.
        Frame({{D, 0, c.x, c.y}});
        EXPECT_EQ(Pressed(), c.key) << c.x << "," << c.y;
        EXPECT_EQ(Current(), c.key);
        Frame({{U, 0, c.x, c.y}});
        EXPECT_EQ(Released(), c.key);
        EXPECT_EQ(Current(), 0);
    }
}

TEST_F(KeyMasks, QuickTapOnAButtonPressesAndHoldsThenReleasesNextFrame)
{
    EnterMission(false);
    // Down and up in one frame still press and hold B; the release comes a frame later.
    Frame({{D, 0, 445, 195}, {U, 0, 445, 195}});
    EXPECT_EQ(Pressed(), B);
    EXPECT_EQ(Current(), B);
    EXPECT_EQ(Released(), 0);
    Frame();
    EXPECT_EQ(Released(), B);
    EXPECT_EQ(Current(), 0);
}

TEST_F(KeyMasks, StickAndButtonHeldByTwoFingers)
{
    EnterMission(true);
    // Finger 0 goes on the stick and finger 1 on button 0 in the same frame.
    Frame({{D, 0, 70, 235}, {D, 1, 445, 195}});
    EXPECT_EQ(Pressed(), B);
    // A 1-pixel move keeps B held without a second press, while the stick, pulled 100 right, reads
    // type 2 at angle 1024.
    Frame({{M, 0, 170, 235}, {M, 1, 446, 196}});
    EXPECT_EQ(Pressed(), 0);
    EXPECT_EQ(Current(), B);
    EXPECT_EQ(game->m_pInputJoystick->GetCrtMovementType(), 2);
    EXPECT_EQ(game->m_pInputJoystick->GetCrtAngle(), 1024);
    // Lifting the button finger releases B and leaves the stick pulled.
    Frame({{U, 1, 446, 196}});
    EXPECT_EQ(Released(), B);
    EXPECT_EQ(game->m_pInputJoystick->GetCrtMovementType(), 2);
}

TEST_F(KeyMasks, SlidingBetweenButtons)
{
    EnterMission(false);
    Frame({{D, 0, 445, 195}});
    Frame({{M, 0, 430, 270}}); // from button 0 onto button 1
    // Sliding onto another button presses its key and releases the old one in the same frame.
    EXPECT_EQ(Pressed(), X);
    EXPECT_EQ(Released(), B);
    Frame({{M, 0, 300, 50}}); // off every button
    EXPECT_EQ(Released(), X);
    EXPECT_EQ(Current(), 0);
}

TEST_F(KeyMasks, ButtonSwitchedOffWhileHeldReleasesWhenTheFingerLifts)
{
    EnterMission(false);
    // Button 4 is switched on and pressed. Switching it off while it is held keeps A current until
    // the finger lifts, and the lift also clears the button's owner.
    game->togleKeyZone(4, true, true);
    Frame({{D, 0, 445, 125}});
    EXPECT_EQ(Current(), A);
    game->togleKeyZone(4, false, false);
    Frame({{U, 0, 445, 125}});
    EXPECT_EQ(Released(), A);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(s_keyzones[4]->touchId, -1);
}

TEST_F(KeyMasks, ButtonsIgnoreTouchesOutsideTheRunningGameOrInCutscenes)
{
    EnterMission(false);
    // During a cutscene, a press on button 0 gives nothing.
    level->cutscene = true;
    Frame({{D, 0, 445, 195}});
    EXPECT_EQ(Pressed(), 0);
    // The finger lifts before the cutscene ends, so the touch does not carry over.
    Frame({{U, 0, 445, 195}});
    level->cutscene = false;
    // With the state stack emptied and the run cleared, the buttons take no press.
    game->ClearStateStack();
    run = nullptr;
    Frame({{D, 0, 445, 195}});
    EXPECT_EQ(Pressed(), 0);
}

TEST_F(KeyMasks, ButtonActionsFollowTheHerosSituation)
{
    EnterMission(false);
    struct Case {
        const char* name;
        int weapon;
        bool sgX, sgY;
        int button;
        int key;
        int trigger;
    };
    // Button 1 gives X with the sword, Y with daggers, and X again when the bossSgY flag is set.
    // With daggers and bossSgX set it gives no key and asks for a sword toggle through
    // keyToTrigger instead.
    const Case cases[] = {
        {"sword, button 1", 2, false, false, 1, X, 0},
        {"daggers, button 1", 0, false, false, 1, Key_DS_Y, 0},
        {"daggers, SG_Y, button 1", 0, false, true, 1, X, 0},
        {"daggers, SG_X, button 1", 0, true, false, 1, 0, KEY_TOGGLE_SWORD},
        {"sword, SG_X, button 1", 2, true, false, 1, X, 0},
        {"daggers, button 2", 0, false, false, 2, 0, KEY_TOGGLE_SWORD},
        {"daggers, SG_Y, button 2", 0, false, true, 2, Key_DS_Y, 0},
        {"none, button 2", 5, false, false, 2, Key_DS_Y, 0},
    };
    for (const Case& c : cases) {
        hero->weapon = c.weapon;
        hero->bossSgX = c.sgX;
        hero->bossSgY = c.sgY;
        // Cleared for each row, so a toggle asked for in one row cannot show in the next.
        run->keyToTrigger = 0;
        EXPECT_EQ(getCurrentAction(c.button, false, hasThrowingWeapon()), c.key) << c.name;
        EXPECT_EQ(run->keyToTrigger, c.trigger) << c.name;
    }
    // A switched-off button, and indexes 7 and -1 outside the buttons, give no action.
    game->togleKeyZone(1, false, false);
    hero->weapon = 2;
    hero->bossSgX = false;
    EXPECT_EQ(getCurrentAction(1, false, false), 0);
    EXPECT_EQ(getCurrentAction(7, false, false), 0);
    EXPECT_EQ(getCurrentAction(-1, false, false), 0);
}

TEST_F(KeyMasks, InteractionInCombatKeepsTheHeroInCombat)
{
    EnterMission(false);
    game->togleKeyZone(4, true, false);
    // An interaction on button 4 during combat sets the sheathed-weapon timer to 20.
    getCurrentAction(4, true, false);
    EXPECT_EQ(g_SheatedWeaponTimer, 20);
    // Outside a sword fight each query counts the timer down.
    EXPECT_TRUE(isInCombat());
    EXPECT_EQ(g_SheatedWeaponTimer, 19);
    hero->swordFight = true;
    EXPECT_TRUE(isInCombat());
    EXPECT_EQ(g_SheatedWeaponTimer, 19);
    hero->swordFight = false;
    // From 1, the next query no longer reports combat.
    g_SheatedWeaponTimer = 1;
    EXPECT_FALSE(isInCombat());
}

TEST_F(KeyMasks, DrawnActivityFollowsTheWeapons)
{
    EnterMission(false);
    struct Case {
        const char* name;
        int weapon;
        int uses[5];
        int state;
        bool active[3]; // buttons 0, 1, 2
    };
    // The crossbow leaves button 0 off. With no weapon only button 0 stays on, unless a bomb is
    // armed, which turns button 1 on as well.
    const Case cases[] = {
        {"sword", 2, {0, 0, -1, 0, 0}, 0, {true, true, true}},
        {"crossbow", 1, {0, 5, -1, 0, 0}, 0, {false, true, true}},
        {"no sword, nothing selected", 5, {3, 0, 0, 0, 0}, 0, {true, false, false}},
        {"no weapons", 5, {0, 0, 0, 0, 0}, 0, {true, false, false}},
        {"no weapons, bomb armed", 5, {0, 0, 0, 0, 0}, 109, {true, true, false}},
    };
    for (const Case& c : cases) {
        hero->weapon = c.weapon;
        for (int w = 0; w < 5; ++w)
            hero->uses[w] = c.uses[w];
        hero->state = c.state;
        // drawKeyZones(false) recomputes each button's isActive from the hero.
        game->drawKeyZones(false);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ((bool)s_keyzones[b]->isActive, c.active[b]) << c.name << " button " << b;
    }
    // The crossbow hides button 0 and makes it inert.
    hero->weapon = 1;
    hero->uses[1] = 5;
    game->drawKeyZones(false);
    // The inactive button 0 takes no press.
    Frame({{D, 0, 445, 195}});
    EXPECT_EQ(Pressed(), 0);
}

TEST_F(KeyMasks, TutorialHighlightsItsButtons)
{
    EnterMission(false);
    struct Case {
        int tutorial;
        int active; // bit per button
    };
    // Each row's mask has one bit per button, and the same buttons blink: tutorial 512 lights
    // buttons 1 and 2 (6), and tutorial 32 lights none.
    const Case cases[] = {{4, 1 << 2}, {128, 1 << 3}, {512, 6}, {64, 2}, {8192, 2}, {1024, 1 << 4}, {32, 0}};
    for (const Case& c : cases) {
        level->tutorial = c.tutorial;
        // Drawing in tutorial mode sets wasTutorial. A normal draw with tutorial 0 clears it and
        // leaves button 3 on and button 4 off.
        game->drawKeyZones(true);
        for (int b = 0; b < KEYZONE_COUNT; ++b) {
            EXPECT_EQ((bool)s_keyzones[b]->isActive, (c.active >> b & 1) != 0) << c.tutorial << " button " << b;
            EXPECT_EQ((bool)s_keyzones[b]->isBlinking, (c.active >> b & 1) != 0);
        }
        EXPECT_TRUE(level->wasTutorial);
    }
    level->tutorial = 0;
    game->drawKeyZones(false);
    EXPECT_FALSE(level->wasTutorial);
    EXPECT_TRUE(s_keyzones[3]->isActive);
    EXPECT_FALSE(s_keyzones[4]->isActive);
}

TEST_F(KeyMasks, ButtonPictureFrames)
{
    EnterMission(false);
    KeyZone* b1 = s_keyzones[1];
    hero->weapon = 3; // the bomb
    // The bomb's picture on button 1 is frame 60.
    EXPECT_EQ(b1->DrawKeyZone(1, false, true), 60);
    // Blinking: the pressed picture for four draws out of eight.
    b1->isBlinking = TRUE;
    const int blink[] = {61, 61, 60, 60, 60, 60, 61, 61}; // draws 2 to 9
    for (int expected : blink)
        EXPECT_EQ(b1->DrawKeyZone(1, false, true), expected) << b1->frameCounter;
    // Boss moment: frame 9 blinking fast, two draws out of four.
    b1->isBlinking = FALSE;
    b1->frameCounter = 0;
    hero->bossSgX = true;
    const int fast[] = {10, 9, 9, 10}; // draws 1 to 4
    for (int expected : fast)
        EXPECT_EQ(b1->DrawKeyZone(1, false, true), expected) << b1->frameCounter;
    hero->bossSgX = false;
    // Outside the boss moment button 1 shows 9, and 10 while it is pressed.
    EXPECT_EQ(b1->DrawKeyZone(1, false, false), 9);
    b1->pressed = TRUE;
    EXPECT_EQ(b1->DrawKeyZone(1, false, false), 10);
    // Button 3 shows no picture unless its second argument is true; then it shows frame 11.
    EXPECT_EQ(s_keyzones[3]->DrawKeyZone(3, false, false), KEYZONE_FRAME_NONE);
    EXPECT_EQ(s_keyzones[3]->DrawKeyZone(3, true, false), 11);
    struct Icon {
        int icon, frame;
    };
    // Icons 1 and 25 share frame 79; -1 falls to frame 52.
    for (const Icon& i : {Icon{1, 79}, Icon{25, 79}, Icon{2, 77}, Icon{8, 66}, Icon{20, 73}, Icon{-1, 52}}) {
        level->icon = i.icon;
        EXPECT_EQ(getSpecialFrame(), i.frame) << i.icon;
    }
}

TEST_F(KeyMasks, KeyMaskOfKeyCodes)
{
    // Codes 48 and 96 share a mask, as do 57 and 105; -1, 4, 47 and 106 give 0.
    const int table[][2] = {
        {0, 5}, {1, 6}, {2, 9}, {3, 10}, {37, 1}, {38, 4}, {39, 2}, {40, 8}, {48, 0x200}, {96, 0x200},
        {98, Key_DS_B}, {99, Key_DS_BLOCK}, {100, Key_DS_Y}, {102, Key_DS_A}, {104, Key_DS_X}, {57, 0x800},
        {105, 0x800}, {-1, 0}, {4, 0}, {106, 0}, {47, 0},
    };
    for (const auto& row : table)
        EXPECT_EQ(GetKeyMask(row[0]), row[1]) << row[0];
}

TEST_F(KeyMasks, DestroyAndRecreateButtons)
{
    EnterMission(false);
    game->destroyKeyZones();
    // After destroyKeyZones every slot is null and isActive reports false.
    for (KeyZone* z : s_keyzones)
        EXPECT_EQ(z, nullptr);
    EXPECT_FALSE(game->isActive(0));
    game->togleKeyZone(0, true, true); // no button: nothing happens
    // Releasing with no buttons present is also allowed.
    releaseAllKeyZones();
    // Recreated buttons start with button 0 on and button 4 off, and index 5 reads as inactive.
    game->initKeyZones();
    EXPECT_TRUE(game->isActive(0));
    EXPECT_FALSE(game->isActive(4));
    EXPECT_FALSE(game->isActive(5));
}
} // namespace

namespace {

// A boss fight is a fight with the axe man, the charger or the first sword
// master; the second sword master does not count, nor a level without a hero.
TEST_F(KeyMasks, BossFightIsAnyOfTheFirstThreeBosses)
{
    // No level has been entered yet.
    EXPECT_FALSE(IsBossFight()) << "no level";
    EnterMission(false);
    struct Row {
        const char* opponent;
        bool axe, charger, sgX, sgY;
        bool bossFight;
    } rows[] = {
        {"none", false, false, false, false, false},
        {"axe", true, false, false, false, true},
        {"charger", false, true, false, false, true},
        {"sword master X", false, false, true, false, true},
        {"sword master Y", false, false, false, true, false},
    };
    for (const Row& row : rows) {
        hero->bossAxe = row.axe;
        hero->bossCharger = row.charger;
        hero->bossSgX = row.sgX;
        hero->bossSgY = row.sgY;
        EXPECT_EQ(IsBossFight(), row.bossFight) << row.opponent;
    }
    hero->bossAxe = true;
    // Without a hero there is no boss fight, even though the hero object left behind has the axe
    // flag set.
    level->hero = nullptr;
    EXPECT_FALSE(IsBossFight()) << "a level without a hero";
}

} // namespace

}  // namespace key_mask_test
