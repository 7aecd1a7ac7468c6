// The attack buttons as a new player meets them in the training yard, with no
// one to fight: a press of the sword button or of the kick button draws the
// sword, and each plays its own blow: the sword button's cut keeps the feet on
// the ground and sweeps the blade, which draws its trail; the kick button's
// kick swings the right boot up ahead while the blade stays still in the
// stance, so that no trail shows (it used to sway with the kick and draw one).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/ZabrinState.h"
#include "Game.h"
#include "GameStates/GS_Run.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "KeyPadWrapper/KeyZone.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "SampleLevel.h"
#include "SampleWorld.h"

namespace sample_sword_buttons_test {

using qvtest::SampleWorld;

namespace {

// The stick's place; the buttons' middles on the 480x320 screen; the finger.
enum { STICK_X = 120, STICK_Y = 360, KICK_X = 430, KICK_Y = 270, SWORD_X = 355, SWORD_Y = 285, FINGER = 3 };
// Frames a blow may take, and the heights (cm above the hero's feet) a boot
// stays below on the ground and rises above in a kick.
enum { BLOW_FRAMES_MAX = 60, BOOT_ON_GROUND_CM = 15, BOOT_KICKED_CM = 40 };
// How far the blade's tip travels while the trail is drawn (the hero stays put):
// a cut's sweep, and a blade held still.
enum { BLADE_SWEPT_CM = 40, BLADE_STILL_CM = 3 };

TEST(SampleSwordButtons, TheKickButtonKicksAndTheSwordButtonCutsWithTheSwordDrawn)
{
    const struct {
        const char* button;
        int x, y;
        int firstAnim;
        bool kicks;
    } cases[] = {{"the sword button", SWORD_X, SWORD_Y, ZabrinAnim::SW_IDLE_TO_SW_AT1, false},
                 {"the kick button", KICK_X, KICK_Y, ZabrinAnim::SW_IDLE_TO_SW_AT4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SampleWorld world;
        ASSERT_TRUE(world.ok());
        ASSERT_EQ(world.LoadMission(mkdata::SampleMissionTitled("The training yard")), 0);
        ASSERT_EQ(world.InitMission(), 0);
        cGame* game = world.game;
        game->PushState(new GS_Run(false));
        game->initKeyZones();
        if (!game->m_pInputJoystick)
            game->m_pInputJoystick = new CInputJoystick(STICK_X, STICK_Y, 0, true);
        CActorHero* hero = world.level->HeroActor();
        ASSERT_NE(hero, nullptr);
        // The hero's own frame, with the keys the buttons pressed.
        auto frame = [&] {
            game->UpdateKeys();
            hero->handleKeys(game->_keysCurrent, game->_keysPressed, game->m_pInputJoystick);
            hero->Update();
        };
        frame();
        ASSERT_EQ(hero->m_state, ZabrinState::IDLE);

        updatePressKeyZones(game, c.x, c.y, FINGER);
        frame();
        updateReleaseKeyZones(game, c.x, c.y, FINGER);
        frame();
        EXPECT_TRUE(hero->m_isSwordOut);
        ASSERT_EQ(hero->m_state, ZabrinState::COMBAT_ATTACK);
        ASSERT_EQ(hero->GetCurrentAnim(), c.firstAnim);
        int highest = 0, sweep = 0;
        std::vector<Vector3d> tips;
        for (int f = 0; f < BLOW_FRAMES_MAX && hero->GetCurrentAnim() == c.firstAnim; ++f) {
            const Vector3d boot = qvtest::FigureBoxInTheLevel(hero, qvtest::FIGURE_RIGHT_BOOT);
            highest = std::max(highest, boot.z - hero->position.z);
            if (hero->UseSwordTrail()) {
                const Vector3d tip = qvtest::BladeTipInTheLevel(hero);
                for (const Vector3d& t : tips)
                    sweep = std::max(sweep, (int)FSqrtI((unsigned)((t.x - tip.x) * (t.x - tip.x) + (t.y - tip.y) * (t.y - tip.y) +
                                                                  (t.z - tip.z) * (t.z - tip.z))));
                tips.push_back(tip);
            }
            frame();
        }
        EXPECT_NE(hero->GetCurrentAnim(), c.firstAnim) << "the blow ended";
        if (c.kicks) {
            EXPECT_GT(highest, BOOT_KICKED_CM);
            EXPECT_LE(sweep, BLADE_STILL_CM) << "the kick swings the blade";
        } else {
            EXPECT_LT(highest, BOOT_ON_GROUND_CM);
            EXPECT_GE(sweep, BLADE_SWEPT_CM) << "the cut does not sweep the blade";
        }
        game->destroyKeyZones();
        game->ClearStateStack();
        EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
    }
}

} // namespace

}  // namespace sample_sword_buttons_test
