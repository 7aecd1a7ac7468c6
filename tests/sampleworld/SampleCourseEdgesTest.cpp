// The sample missions as a new player meets them, through the running level:
// the stick held any way from the start never walks the hero off the course;
// a trigger fires for a hero on its ground, jumping over it or passing along the
// course's side, never for one below it; the training yard's first orb is taken
// before the gap's warning, which is up until the hero reaches the gap; the last
// gate is reached along the side and ends the campaign after its message; the
// breach in the gate home's parapet is a fall to the hero's death; a wall climbed
// from the course never leads off it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "RigidWorld/RigidObject.h"
#include "SampleLevel.h"
#include "SampleMissionKit.h"
#include "MissionRun.h"
#include "SampleWorld.h"

namespace sample_course_edges_test {

using qvtest::KeyToward;
using qvtest::MissionRun;
using qvtest::ToCm;
using qvtest::ToFixed;

namespace {

enum {
    HOLD_FRAMES = 40,   // the stick held this long from the start
    FELL_CM = 60,       // this far below the start's ground is a fall
    SIDE_CM = 60,       // a hero running along the course's side
    LEFT_SIDE_CM = mkdata::COURSE_WIDTH - SIDE_CM,
    HERO_HEIGHT_CM = 180,
    JUMP_CM = 150,      // a hero's feet at the top of a jump
    GAP_X_CM = 1400,    // the training yard's gap
    GAP_WARNING = 1,    // the training yard's text that warns of it
    READ_AND_JUMP_FRAMES = 53, // 2.5 s to read the warning and jump
    RUN_FRAMES = 400,
    GATE_RUN_FROM_CM = 1600, // past the gate home's low wall
    GATE_TEXT = 1,           // the gate home's last message
    BREACH_MID_CM = (mkdata::GATE_BREACH_FROM + mkdata::GATE_BREACH_TO) / 2,
    END_WAIT_FRAMES = mkdata::MESSAGE_TIME * 20 / 16, // a message's time, in frames
    WALL_FRONT_CM = 40,     // where a hero stands to grab a wall
    ON_GROUND_CM = 10,
    CLIMB_FRAMES = 400,     // the stick held at a wall: up it and over its top
    OVER_THE_TOP_FRAMES = 30, // and on the same way once standing on it
};

// A sample mission loaded and started, played through its running level.
class CourseRun : public MissionRun {
protected:
    void Start(int mission)
    {
        MissionRun::Start(mission);
        if (::testing::Test::HasFatalFailure())
            return;
        hero->m_SlowDeltaSTime = 0;
        res = level->GetGameResource();
        ASSERT_NE(res, nullptr);
    }

    void PlaceHero(int x, int y, int z)
    {
        hero->position = Vector3d(x, y, z);
        hero->m_vPos = G3DXVECTOR3(ToFixed(x), ToFixed(y), ToFixed(z));
        hero->m_vSpd = G3DXVECTOR3();
        hero->SetState(ZabrinState::IDLE);
    }

    // One frame of the running level with `keys` held.
    void Frame(int keys)
    {
        game->_keysCurrent = keys;
        game->_keysPressed = 0;
        level->update();
    }

    CGameResource* res = nullptr;
};

// Each mission of the level, by its index.
class SampleCourse : public CourseRun, public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Start(GetParam()); }
};

class SampleTrainingYard : public CourseRun, public ::testing::Test {
protected:
    void SetUp() override { Start(0); }
};

class SampleGateHome : public CourseRun, public ::testing::Test {
protected:
    void SetUp() override { Start(mkdata::SAMPLE_MISSIONS - 1); }
};

// Directions of the world in the hero's units.
enum { DIR_AHEAD = 1024, DIR_LEFT = 2048 }; // +x, +y

int KeyAhead(const CActorHero* hero) { return KeyToward(hero, DIR_AHEAD); }

TEST_P(SampleCourse, TheStickHeldAnyWayFromTheStartKeepsTheHeroOnTheCourse)
{
    const int keys[] = {Key_UP, Key_DOWN, Key_LEFT, Key_RIGHT};
    const WAYPOINT* start = nullptr;
    for (int w = 0; w < res->m_nWaypoints && !start; ++w)
        if (res->m_waypoints[w].type == datakit::WPT_HERO_START)
            start = &res->m_waypoints[w];
    ASSERT_NE(start, nullptr);
    // The course's back: the front of the wall behind the start.
    int back = start->x;
    for (const mkdata::SampleBlock& b : mkdata::SampleMissionData(GetParam()).blocks)
        back = std::min(back, b.x1);
    for (int key : keys) {
        SCOPED_TRACE(key);
        PlaceHero(start->x, start->y, start->z);
        for (int f = 0; f < HOLD_FRAMES; ++f)
            Frame(key);
        const int x = ToCm(hero->m_vPos.x), y = ToCm(hero->m_vPos.y), z = ToCm(hero->m_vPos.z);
        EXPECT_GT(z, start->z - FELL_CM) << "fell at x " << x << " y " << y;
        EXPECT_GT(x, back);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, mkdata::COURSE_WIDTH);
        EXPECT_NE(hero->m_state, ZabrinState::DYING);
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Every trigger the hero walks into, open or closed at the start: on its ground
// along the course's side, at the top of a jump, and a hero below it.
TEST_P(SampleCourse, TriggersFireOnTheirGroundAcrossTheCourseAndNotBelowIt)
{
    int tested = 0;
    for (int w = 0; w < res->m_nWaypoints; ++w) {
        WAYPOINT& t = res->m_waypoints[w];
        if (t.type != datakit::WPT_TRIGGER || !(t.flags & datakit::TRIG_HERO_IN))
            continue;
        SCOPED_TRACE(w);
        t.flags &= ~datakit::TRIG_DISABLED;
        const struct {
            const char* where;
            int y, dz;
            bool fires;
        } cases[] = {
            {"on its ground, mid-course", mkdata::COURSE_WIDTH / 2, 0, true},
            {"along the right side", SIDE_CM, 0, true},
            {"along the left side", LEFT_SIDE_CM, 0, true},
            {"jumping over it", mkdata::COURSE_WIDTH / 2, JUMP_CM, true},
            {"a hero's height below its ground", mkdata::COURSE_WIDTH / 2, -HERO_HEIGHT_CM, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.where);
            // The ground under it, a roof's or a ledge's top too.
            const int ground = t.z - mkdata::TRIGGER_LIFT;
            PlaceHero(t.x, c.y, ground + c.dz);
            EXPECT_EQ(level->CheckTrigger(w), c.fires ? 1 : 0);
        }
        ++tested;
    }
    EXPECT_GT(tested, 0);
}

// The training yard run straight ahead from the start, the first orb taken on
// the way: its prompt comes first, then the gap's warning, in time to be read
// and acted on, and up until the gap.
TEST_F(SampleTrainingYard, TheGapsWarningIsUpFromAfterTheFirstOrbToTheGap)
{
    const unsigned short* warning = getString(mkdata::SampleStringId(0, GAP_WARNING));
    ASSERT_NE(warning, nullptr);
    const int key = KeyAhead(hero);
    ASSERT_NE(key, 0) << "camera offset " << hero->dir_offset;

    bool prompted = false;
    int warnedAtX = -1, lastWarnedX = -1, warnedAtFrame = -1, f = 0;
    for (; f < RUN_FRAMES && ToCm(hero->m_vPos.x) < GAP_X_CM; ++f) {
        if (level->m_nTutorialActive) {
            prompted = true;
            EXPECT_LT(warnedAtX, 0) << "the orb's prompt hides the gap's warning";
            // The player reads the orb's prompt and taps it away, then closes the
            // one that follows it with its close button.
            if (level->m_isMessageActive) {
                level->Message_Deactivate();
                level->Cutscene_Paint();
            } else {
                level->m_nTutorialActive = 0;
            }
            Frame(0);
            continue;
        }
        Frame(key);
        // The HUD's paint runs the message's display time.
        if (level->m_isMessageActive)
            level->Message_Paint(false);
        const bool warned = level->m_isMessageActive > 0 && level->m_nMsgString[0] == warning;
        if (warned && warnedAtX < 0) {
            warnedAtX = ToCm(hero->m_vPos.x);
            warnedAtFrame = f;
        }
        if (warned)
            lastWarnedX = ToCm(hero->m_vPos.x);
    }
    EXPECT_TRUE(prompted) << "the first orb was not taken on the way";
    ASSERT_GE(warnedAtX, 0) << "no warning before the gap";
    // A running hero reaches the gap no sooner than the time it takes to read
    // the warning and act on it: it used to come under a second before.
    EXPECT_GE(f - warnedAtFrame, READ_AND_JUMP_FRAMES) << "the warning comes too late to be read, at x " << warnedAtX;
    EXPECT_GE(lastWarnedX, GAP_X_CM - 100) << "the warning is gone before the gap";
}

// The last gate run at along the course's side, the stick held ahead: it
// fires, its message is up, and the campaign ends once it was read.
TEST_F(SampleGateHome, TheGateIsReachedAlongTheCoursesSideAndEndsTheCampaignAfterItsMessage)
{
    const int key = KeyAhead(hero);
    ASSERT_NE(key, 0) << "camera offset " << hero->dir_offset;
    const unsigned short* last = getString(mkdata::SampleStringId(mkdata::SAMPLE_MISSIONS - 1, GATE_TEXT));
    ASSERT_NE(last, nullptr);
    PlaceHero(GATE_RUN_FROM_CM, SIDE_CM, 0);
    for (int f = 0; f < RUN_FRAMES && level->m_switchingLevels == 0 && level->m_nMsgString[0] != last; ++f)
        Frame(key);
    ASSERT_EQ(level->m_nMsgString[0], last) << "the gate did not fire; the hero stands at x "
                                          << ToCm(hero->m_vPos.x) << " y " << ToCm(hero->m_vPos.y);
    EXPECT_LT(ToCm(hero->m_vPos.y), mkdata::COURSE_WIDTH / 2 - mkdata::TRIGGER_RADIUS) << "not along the side";
    EXPECT_EQ(level->m_switchingLevels, 0) << "the campaign ends before the gate's message was read";
    int wait = 0;
    for (; wait <= END_WAIT_FRAMES && level->m_switchingLevels == 0; ++wait)
        Frame(0);
    EXPECT_NE(level->m_switchingLevels, 0);
    EXPECT_GE(wait, END_WAIT_FRAMES - 1);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The breach in the gate home's left parapet is its hazard: a hero who runs out
// through it falls to his death, one who runs at the parapet beside it stays in.
TEST_F(SampleGateHome, TheHeroRunningOutThroughTheParapetsBreachFallsToHisDeath)
{
    const int key = KeyToward(hero, DIR_LEFT);
    ASSERT_NE(key, 0) << "camera offset " << hero->dir_offset;
    const struct {
        int x;
        bool falls;
    } cases[] = {// the fall last: a dying hero is not set back on his feet
                 {mkdata::GATE_BREACH_FROM - 200, false},
                 {mkdata::GATE_BREACH_TO + 200, false},
                 {BREACH_MID_CM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        PlaceHero(c.x, mkdata::COURSE_WIDTH / 2, 0);
        bool dying = false;
        for (int f = 0; f < RUN_FRAMES && !dying; ++f) {
            Frame(key);
            dying = hero->m_state == ZabrinState::DYING || hero->m_state == ZabrinState::DEAD;
        }
        EXPECT_EQ(dying, c.falls) << "the hero stands at y " << ToCm(hero->m_vPos.y) << " z "
                                  << ToCm(hero->m_vPos.z);
        if (!c.falls) {
            EXPECT_LT(ToCm(hero->m_vPos.y), mkdata::COURSE_WIDTH);
        }
    }
}

// A climbable side of a block, met from the course's ground: where the hero
// stands before it and the heading that walks him into it.
struct ClimbableSide {
    int x, y, z, heading;
    const mkdata::SampleBlock* block;
};

std::vector<ClimbableSide> ClimbableSidesFromTheCourse(Level* level, const mkdata::SampleMission& m)
{
    std::vector<ClimbableSide> sides;
    for (const mkdata::SampleBlock& b : m.blocks) {
        if (b.ground)
            continue;
        const int midX = (b.x0 + b.x1) / 2;
        const int midY = (std::max(b.y0, 0) + std::min(b.y1, (int)mkdata::COURSE_WIDTH)) / 2;
        // The min X, max X, min Y and max Y sides: the hero before each, facing it.
        const ClimbableSide before[4] = {{b.x0 - WALL_FRONT_CM, midY, b.z0, 1024, &b},
                                         {b.x1 + WALL_FRONT_CM, midY, b.z0, 3072, &b},
                                         {midX, b.y0 - WALL_FRONT_CM, b.z0, 2048, &b},
                                         {midX, b.y1 + WALL_FRONT_CM, b.z0, 0, &b}};
        for (int side = 0; side < 4; ++side) {
            const ClimbableSide& s = before[side];
            if (b.codes[2 + side] != RIGID_SIDE_CLIMBABLE_WALL || s.y <= 0 || s.y >= mkdata::COURSE_WIDTH)
                continue;
            const int ground = level->getTerrainHeightGFixed(ToFixed(s.x), ToFixed(s.y), ToFixed(s.z + 100));
            if (ground != Level::NO_GROUND_GFIXED && std::abs(ToCm(ground) - s.z) <= ON_GROUND_CM)
                sides.push_back(s);
        }
    }
    return sides;
}

// Every climbable side the hero can walk up to: the stick held toward it takes
// him up and over its top, and on the same way a little; he is still on the
// course, alive. A wall at the course's edge, climbable from inside, used to
// drop him over its far side to his death.
TEST_P(SampleCourse, AWallClimbedFromTheCourseNeverLeadsOffIt)
{
    const mkdata::SampleMission m = mkdata::SampleMissionData(GetParam());
    const std::vector<ClimbableSide> sides = ClimbableSidesFromTheCourse(level, m);
    for (const ClimbableSide& s : sides) {
        SCOPED_TRACE(::testing::Message() << "the side faced heading " << s.heading << " from x " << s.x << " y "
                                          << s.y);
        const int key = KeyToward(hero, s.heading);
        ASSERT_NE(key, 0) << "camera offset " << hero->dir_offset;
        hero->SetHealthPoints(hero->GetMaxHealthPoints());
        PlaceHero(s.x, s.y, s.z);
        bool climbed = false, dying = false;
        int onTop = -1;
        for (int f = 0; f < CLIMB_FRAMES && !dying && (onTop < 0 || f - onTop < OVER_THE_TOP_FRAMES); ++f) {
            Frame(key);
            climbed = climbed || (hero->m_state >= ZabrinState::WALLCLIMB_IDLE &&
                                  hero->m_state <= ZabrinState::WALLCLIMB_EVADE_R);
            if (onTop < 0 && hero->m_on_ground && ToCm(hero->m_vPos.z) >= s.block->z1 - ON_GROUND_CM)
                onTop = f;
            dying = hero->m_state == ZabrinState::DYING || hero->m_state == ZabrinState::DEAD;
        }
        const int y = ToCm(hero->m_vPos.y);
        EXPECT_FALSE(dying) << "climbed " << climbed << ", dies at y " << y << " z " << ToCm(hero->m_vPos.z);
        EXPECT_GT(y, 0);
        EXPECT_LT(y, mkdata::COURSE_WIDTH);
        if (dying)
            return; // a dying hero is not set back on his feet
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMission, SampleCourse, ::testing::Range(0, (int)mkdata::SAMPLE_MISSIONS));

} // namespace

}  // namespace sample_course_edges_test
