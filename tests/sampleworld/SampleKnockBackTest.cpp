// The training yard's swinging weight and walls through the running level: the
// weight shoves a hero standing by either wall a little at a time and he stays on
// the course's side of it; a jump at the low wall, whenever the weight swings by,
// never throws him back over the gap into the pit; and a vault moves the drawn
// hero steadily forward by its clip's travel on any facing, a blow of the weight
// on the way included, and ends him where the frame has him.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Actors/Entities/CPendul.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "MissionRun.h"
#include "SampleWorld.h"

using qvtest::MissionRun;
using qvtest::ToCm;
using qvtest::ToFixed;

namespace {

enum {
    MIDDLE_Y_CM = 400,     // the course's centre line, where the weight swings
    GAP_X1_CM = 1650,      // the far edge of the gap over the pit
    LOW_WALL_X1_CM = 2060,  // the low wall's face toward the weight
    HIGH_WALL_X0_CM = 2600, // the higher wall
    SWING_DEGREES = 35,     // the weight's amplitude
    BOX_HALF_CM = 25,       // the hero's collision box
    ON_GROUND_CM = 10,      // a frame's slip at a wall's foot included
    MOST_SHOVE_CM = 50,     // a shove moves the hero at most his own width in a frame
    MOST_STEP_CM = 30,      // a clip moves the drawn hero at most this in a frame
    SWINGS_FRAMES = 300,    // two full swings of the weight and more
    RUN_FROM_X_CM = 1700,   // a run at the low wall starts here
    JUMP_FRAMES = 60,
    PHASE_STEP = 9,         // frames between the weight's phases a jump meets
    PHASES = 16,
    VAULT_RUN_FROM_X_CM = 1850,
    VAULT_MOST_FRAMES = 80,
    LOW_VAULT_ANIM = 74,       // the vault over a wall 1 m high
    LOW_VAULT_TRAVEL_CM = 128, // the clip's travel
    STRUCK_AT_FRAME = 10,
    AT_PHYSICS_CM = 2,      // the drawn hero ends this near the frame's position
    TRAVEL_TOLERANCE_CM = 3,
};

enum { AHEAD = 1024, BACK = 3072 }; // +x, -x

class SampleKnockBack : public MissionRun, public ::testing::Test {
protected:
    void SetUp() override
    {
        Start(0);
        if (HasFatalFailure())
            return;
        hero->m_SlowDeltaSTime = 0;
        ASSERT_EQ(level->GetActorsCount(ACTOR_TYPE_PENDUL), 1);
        weight = static_cast<CPendul*>(level->GetActor(ACTOR_TYPE_PENDUL, 0));
        ASSERT_NE(weight, nullptr);
        ahead = qvtest::KeyToward(hero, AHEAD);
        ASSERT_NE(ahead, 0) << "camera offset " << hero->dir_offset;
    }

    // A fresh, standing hero at (x, y) on the ground facing `dir`.
    void PlaceHero(int x, int y, int dir)
    {
        hero->position = Vector3d(x, y, 0);
        hero->m_vPos = G3DXVECTOR3(ToFixed(x), ToFixed(y), 0);
        hero->m_vSpd = hero->m_vAcc = G3DXVECTOR3();
        hero->m_dir = hero->m_desired_dir = dir;
        hero->m_victim = nullptr;
        hero->m_wasTouchedByPendulum = 0;
        hero->SetHealthPoints(hero->GetMaxHealthPoints());
        hero->SetAnim(1, CActor::ANIM_MODE);
        hero->SetState(ZabrinState::IDLE);
    }

    // One frame of the running level with `keys` held, `pressed` newly; an orb's
    // prompt is read at once.
    void Frame(int keys, int pressed = 0)
    {
        level->m_nTutorialActive = 0;
        game->_keysCurrent = keys | pressed;
        game->_keysPressed = pressed;
        level->update();
    }

    CPendul* weight = nullptr;
    int ahead = 0;
};

// A script may make the weight swing harder (its swing change): a blow of any
// strength stops the hero at the wall.
TEST_F(SampleKnockBack, TheWeightShovesAHeroByEitherWallAndHeStaysBetweenTheWalls)
{
    const struct {
        const char* wall;
        int heroX;
        int facingShoved; // his facing when the weight shoves him toward the wall
    } walls[] = {
        {"by the low wall", LOW_WALL_X1_CM + BOX_HALF_CM + 5, AHEAD},
        {"by the high wall", HIGH_WALL_X0_CM - BOX_HALF_CM - 5, BACK},
    };
    const struct {
        const char* name;
        int coefficient; // 0: the sample's own
        int mostStepCm;
    } strengths[] = {{"the sample's weight", 0, MOST_SHOVE_CM}, {"swung harder by a script", 20, 0}};
    const int ownCoefficient = weight->m_accCoefficient;
    for (const auto& s : strengths) {
        SCOPED_TRACE(s.name);
        weight->StartSwingChange(1, s.coefficient ? s.coefficient : ownCoefficient, SWING_DEGREES);
        for (const auto& c : walls) {
            SCOPED_TRACE(c.wall);
            // He faces along the walls: the weight's blow turns him toward it.
            PlaceHero(c.heroX, MIDDLE_Y_CM, 0);
            bool shovedAtTheWall = false;
            for (int f = 0; f < SWINGS_FRAMES; ++f) {
                const int before = ToCm(hero->m_vPos.x);
                Frame(0);
                const int x = ToCm(hero->m_vPos.x);
                if (s.mostStepCm) {
                    ASSERT_LE(std::abs(x - before), s.mostStepCm) << "frame " << f << " from x " << before;
                }
                ASSERT_GE(x - BOX_HALF_CM, LOW_WALL_X1_CM) << "frame " << f << ": beyond the low wall";
                ASSERT_LE(x + BOX_HALF_CM, HIGH_WALL_X0_CM) << "frame " << f << ": beyond the high wall";
                ASSERT_NEAR(ToCm(hero->m_vPos.z), 0, ON_GROUND_CM) << "frame " << f << ": on the wall or falling";
                shovedAtTheWall = shovedAtTheWall || hero->m_dir == c.facingShoved;
            }
            EXPECT_TRUE(shovedAtTheWall) << "the weight never shoved him toward the wall";
        }
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SampleKnockBack, AJumpAtTheLowWallNeverThrowsTheHeroIntoThePit)
{
    // Taken at these distances from the wall, the jump meets it, lands on it or
    // clears it; the weight swings by at a new phase each time.
    for (int takeOffX : {1800, 1850, 1900, 1950}) {
        for (int phase = 0; phase < PHASES; ++phase) {
            SCOPED_TRACE(testing::Message() << "jump from x " << takeOffX << ", phase " << phase);
            PlaceHero(RUN_FROM_X_CM, MIDDLE_Y_CM, AHEAD);
            for (int f = 0; f < PHASE_STEP; ++f)
                Frame(0);
            bool jumped = false, landed = false;
            int lowest = 0, back = 0;
            for (int f = 0; f < JUMP_FRAMES; ++f) {
                const int before = ToCm(hero->m_vPos.x);
                const bool jump = !jumped && before >= takeOffX;
                jumped = jumped || jump;
                // The stick is let go once he is down again.
                landed = landed || (jumped && !jump && hero->m_on_ground);
                Frame(landed ? 0 : ahead, jump ? (int)Key_DS_B : 0);
                lowest = std::min(lowest, ToCm(hero->m_vPos.z));
                back = std::max(back, before - ToCm(hero->m_vPos.x));
            }
            ASSERT_TRUE(jumped);
            EXPECT_GT(lowest, -10) << "fell, the lowest at z " << lowest;
            EXPECT_GE(ToCm(hero->m_vPos.x), GAP_X1_CM);
            EXPECT_LE(back, MOST_SHOVE_CM) << "thrown back";
        }
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Run at the low wall until the vault starts, then face `facing` as it plays;
// `struck`: the weight's blow lands partway through.
TEST_F(SampleKnockBack, AVaultCarriesTheDrawnHeroSteadilyByItsTravelOnAnyFacing)
{
    const struct {
        const char* name;
        int facing;
        bool struck;
    } cases[] = {
        {"ahead", AHEAD, false},
        {"ahead and left", AHEAD + 512, false},
        {"ahead and right", AHEAD - 512, false},
        {"ahead, struck by the weight", AHEAD, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the struck case meets the weight: the others measure the clip alone.
        if (c.struck)
            weight->addActorFlag(ACTOR_FLAG_ACTIVE);
        else
            weight->clearActorFlag(ACTOR_FLAG_ACTIVE);
        PlaceHero(VAULT_RUN_FROM_X_CM, MIDDLE_Y_CM, AHEAD);
        for (int f = 0; f < VAULT_MOST_FRAMES && hero->m_state != ZabrinState::WALL_JUMP; ++f)
            Frame(ahead);
        ASSERT_EQ(hero->m_state, ZabrinState::WALL_JUMP);
        ASSERT_EQ(hero->GetCurrentAnim(), LOW_VAULT_ANIM);
        hero->m_dir = hero->m_desired_dir = c.facing;
        const Vector3d start = hero->position;
        const G3DXVECTOR3 forward = CActorHero::Along(c.facing, 65536);
        Vector3d last = start;
        for (int f = 0; f < VAULT_MOST_FRAMES && hero->m_state == ZabrinState::WALL_JUMP; ++f) {
            if (c.struck && f == STRUCK_AT_FRAME) {
                hero->m_victim = weight;
                hero->m_wasTouchedByPendulum = 1;
            }
            Frame(0);
            const int dx = hero->position.x - last.x, dy = hero->position.y - last.y;
            const long long ahead = ((long long)dx * forward.x + (long long)dy * forward.y) >> 16;
            ASSERT_LE(dx * dx + dy * dy, MOST_STEP_CM * MOST_STEP_CM) << "frame " << f;
            ASSERT_GE(ahead, 0) << "frame " << f << ": back";
            last = hero->position;
        }
        ASSERT_NE(hero->m_state, ZabrinState::WALL_JUMP) << "still vaulting";
        EXPECT_EQ(hero->m_dir, c.facing);
        EXPECT_NEAR(hero->position.x, ToCm(hero->m_vPos.x), AT_PHYSICS_CM);
        EXPECT_NEAR(hero->position.y, ToCm(hero->m_vPos.y), AT_PHYSICS_CM);
        const int dx = hero->position.x - start.x, dy = hero->position.y - start.y;
        EXPECT_NEAR(std::sqrt((double)(dx * dx + dy * dy)), LOW_VAULT_TRAVEL_CM, TRAVEL_TOLERANCE_CM);
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

} // namespace
