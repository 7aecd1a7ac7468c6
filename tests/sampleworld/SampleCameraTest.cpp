// The game camera through the running level: a hero walked into the rooftops'
// corners (against a house by the square, along the parapets on the camera's
// side, off the roofs into the alleys and up the houses' faces out of them, over
// the terrace and to the yard's exit by its back wall) and along the other
// missions' parapets on the camera's side stays on the screen with nothing of
// the course drawn between the camera and him, while he walks and after he stops;
// and through the sword master's duel, started from any side of him on which
// the hero shows, the master's body never hides the hero's chest or head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CSwordGuyBehavior.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/HumanState.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "RooftopsPlayer.h"
#include "SampleMissionKit.h"

namespace sample_camera_test {

namespace {

enum {
    CHEST_CM = 100,   // the hero's middle, what the camera must see
    ON_GROUND_CM = 10,
    HEAD_CM = 170,
    SETTLE_FRAMES = 30,
    STAND_FRAMES = 40, // after the stick is let go
};

// The renderer's view: 30 degrees high on the 480x320 screen.
constexpr double FOV_DEGREES = 30, HALF_W_PX = 240, HALF_H_PX = 160;

struct Point {
    double x, y, z;
};

Point Sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point Cross(const Point& a, const Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point Unit(const Point& a)
{
    const double n = std::sqrt(Dot(a, a));
    return {a.x / n, a.y / n, a.z / n};
}
Point At(const Vector3d& v, int dz = 0) { return {(double)v.x, (double)v.y, (double)(v.z + dz)}; }

// Whether the segment from a to b passes through the inside of the box.
bool SegmentCrosses(const Point& a, const Point& b, const double (&lo)[3], const double (&hi)[3])
{
    const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 3; ++k) {
        const double step = to[k] - from[k];
        if (step == 0) {
            if (from[k] <= lo[k] || from[k] >= hi[k])
                return false;
            continue;
        }
        double ta = (lo[k] - from[k]) / step, tb = (hi[k] - from[k]) / step;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1)
            return false;
    }
    return true;
}

// Whether the segment from a to b passes through the inside of the block as it
// is drawn.
bool SegmentCrosses(const Point& a, const Point& b, const mkdata::SampleBlock& block)
{
    const mkdata::SampleBlock d = mkdata::DrawnPart(block);
    const double lo[3] = {(double)d.x0, (double)d.y0, (double)d.z0};
    const double hi[3] = {(double)d.x1, (double)d.y1, (double)d.z1};
    return SegmentCrosses(a, b, lo, hi);
}

// Whether the point is drawn inside the screen by a camera at `eye` looking at `look`.
bool OnScreen(const Point& eye, const Point& look, const Point& p)
{
    const Point ahead = Unit(Sub(look, eye));
    const Point right = Unit(Cross(ahead, {0, 0, 1}));
    const Point up = Cross(right, ahead);
    const Point v = Sub(p, eye);
    const double depth = Dot(v, ahead);
    if (depth <= 0)
        return false;
    const double nearPx = HALF_H_PX / std::tan(FOV_DEGREES * M_PI / 360);
    return std::fabs(Dot(v, right) / depth * nearPx) < HALF_W_PX && std::fabs(Dot(v, up) / depth * nearPx) < HALF_H_PX;
}

Point Eye(const Level* level)
{
    const CCamera* camera = level->pCamera;
    return {(double)camera->posX(), (double)camera->posY(), (double)camera->posZ()};
}

enum { N = 2048, E = 1024, W = 3072, ROOF = 400, TERRACE = 45, NEAR_FRONT = 60, MIDDLE = 400 };
// The training yard's ledge and the yard below it.
enum { LEDGE = 240, EXIT_YARD = -600 };

// A walk: where the hero starts, facing which way, the stick's directions (as
// headings, -1 none) and for how many frames it is held; whether it drops him
// off a roof into an alley, from which he climbs a house's face back onto a roof;
// the mission it is made in.
struct Walk {
    const char* name;
    int x, y, z, heading, stick1, stick2, frames;
    bool outOfAnAlley = false;
    mkdata::SampleMission (*mission)(int) = mkdata::Rooftops;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

class SampleCamera : public qvtest::RooftopsPlayer, public ::testing::WithParamInterface<Walk> {
protected:
    SampleCamera() : RooftopsPlayer(false, GetParam().mission) {}

    // What keeps the hero from view this frame: a block's index, -2 off the
    // screen, -1 nothing.
    int Hidden(const std::vector<mkdata::SampleBlock>& blocks) const
    {
        const Point eye = Eye(level), look = At(level->m_pGameCamera->m_targetPos);
        const Point chest = At(hero->position, CHEST_CM);
        if (!OnScreen(eye, look, chest) || !OnScreen(eye, look, At(hero->position, HEAD_CM)))
            return -2;
        for (size_t i = 0; i < blocks.size(); ++i)
            if (SegmentCrosses(eye, chest, blocks[i]))
                return (int)i;
        return -1;
    }
};

TEST_P(SampleCamera, TheHeroStaysInView)
{
    const Walk& c = GetParam();
    int keys = 0;
    for (int heading : {c.stick1, c.stick2}) {
        if (heading < 0)
            continue;
        const int key = KeyToward(heading);
        ASSERT_NE(key, 0);
        keys |= key;
    }
    const std::vector<mkdata::SampleBlock> blocks = maker(0).blocks;
    StandBefore(c.x, c.y, c.heading, 0, c.z);
    level->m_pGameCamera->MoveToPosition(hero->position);
    // The snap's update used up the flags that hand the mission's camera values
    // to the camera: it takes them again on the next frame.
    level->m_bMustUpdateOffsets = level->m_bMustUpdateNewCameraOffsets = 1;
    for (int f = 0; f < SETTLE_FRAMES; ++f)
        Frame(0);
    int hidden = 0, offScreen = 0;
    bool landed = false, climbed = false, backOnARoof = false;
    std::string first;
    const Vector3d from = hero->position;
    // The stick is let go after the walk's frames, or once the hero is back on a roof.
    int held = c.frames;
    for (int f = 0; f < held + STAND_FRAMES; ++f) {
        Frame(f < held ? keys : 0);
        landed = landed || hero->position.z < ON_GROUND_CM;
        climbed = climbed || hero->m_state == ZabrinState::WALLCLIMB_IDLE || hero->m_state == ZabrinState::WALLCLIMB_MOVE;
        if (c.outOfAnAlley && !backOnARoof && climbed && hero->position.z >= (int)ROOF - ON_GROUND_CM &&
            hero->m_state != ZabrinState::HANGWALL_PULL_UP) {
            backOnARoof = true;
            held = f + 1;
        }
        const int why = Hidden(blocks);
        if (why == -1)
            continue;
        if (first.empty()) {
            const Vector3d& p = hero->position;
            first = "frame " + std::to_string(f) + (why == -2 ? " off the screen" : " behind block " + std::to_string(why)) +
                    ", the hero at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
                    ") in state " + std::to_string(hero->m_state);
        }
        ++(why == -2 ? offScreen : hidden);
    }
    const Vector3d& to = hero->position;
    EXPECT_GT(std::abs(to.x - from.x) + std::abs(to.y - from.y), 100) << "the hero did not go anywhere";
    if (c.outOfAnAlley) {
        EXPECT_TRUE(landed) << "the hero did not drop into the alley";
        EXPECT_TRUE(climbed) << "the hero did not climb the house's face";
        EXPECT_TRUE(backOnARoof) << "the hero is not back on a roof";
        EXPECT_GE(to.z, (int)ROOF - ON_GROUND_CM) << "the hero did not stay on the roof";
    }
    EXPECT_EQ(hidden + offScreen, 0) << hidden << " frames hidden, " << offScreen << " off the screen; first: " << first;
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Corners, SampleCamera,
    ::testing::Values(
        Walk{"from the start into the square's corner by the first house", 300, MIDDLE, 0, E, E, N, 200},
        Walk{"along the square's parapet on the camera's side", 300, NEAR_FRONT, 0, E, E, -1, 150},
        Walk{"back along the square's parapet on the camera's side", 1700, NEAR_FRONT, 0, W, W, -1, 150},
        Walk{"along the second roof's parapet on the camera's side", 3700, NEAR_FRONT, ROOF, E, E, -1, 90},
        Walk{"off the second roof into the rope's alley and up the third house", 4450, MIDDLE, ROOF, E, E, -1, 400, true},
        Walk{"off the third roof into the hook's alley and up the fourth house", 6050, MIDDLE, ROOF, E, E, -1, 400, true},
        Walk{"off the third roof back into the rope's alley and up the second house", 5350, MIDDLE, ROOF, W, W, -1, 400,
             true},
        Walk{"off the fourth roof onto the terrace and into the yard", 7500, MIDDLE, ROOF, E, E, -1, 120},
        Walk{"along the terrace's edge on the camera's side", 7650, NEAR_FRONT, TERRACE, E, E, -1, 60},
        Walk{"to the yard's exit against its back wall", 10300, MIDDLE, 0, E, E, -1, 150},
        Walk{"into the yard's corner by its back wall on the camera's side", 10750, NEAR_FRONT, 0, E, E, -1, 150}));

// The training yard's start area, ledge and exit yard, the guards' first yard
// and far yard, and the gate home's yard on either side of its low wall.
INSTANTIATE_TEST_SUITE_P(
    NearParapets, SampleCamera,
    ::testing::Values(
        Walk{"along the training yard's start area", -700, NEAR_FRONT, 0, E, E, -1, 80, false, mkdata::MovementCourse},
        Walk{"back along the training yard's start area", 1300, NEAR_FRONT, 0, W, W, -1, 80, false,
             mkdata::MovementCourse},
        Walk{"along the training yard's ledge", 4250, NEAR_FRONT, LEDGE, E, E, -1, 25, false, mkdata::MovementCourse},
        Walk{"along the training yard's exit yard", 5100, NEAR_FRONT, EXIT_YARD, E, E, -1, 60, false,
             mkdata::MovementCourse},
        Walk{"along the guards' first yard", 200, NEAR_FRONT, 0, E, E, -1, 50, false, mkdata::GuardYard},
        Walk{"along the guards' far yard", 12500, NEAR_FRONT, 0, E, E, -1, 40, false, mkdata::GuardYard},
        Walk{"along the gate home's yard to its low wall", 300, NEAR_FRONT, 0, E, E, -1, 40, false, mkdata::Ending},
        Walk{"along the gate home's yard from its low wall to the gate", 1350, NEAR_FRONT, 0, E, E, -1, 50, false,
             mkdata::Ending}));

// The sword master's duel in the guards' yard as a player starts it: the hero
// walked up to the dizzy master from one side of him (the camera looks along
// +y), the kick button pressed, and the sword button late in the duel.
struct Approach {
    const char* name;
    int dx, dy; // the side of the master the hero comes from
};

void PrintTo(const Approach& a, std::ostream* os) { *os << a.name; }

// The master's body as the figure draws it at scale one (cm, in his own frame,
// facing -y): legs, trunk and head; the scale that is one.
constexpr double BODY_HALF_WIDTH = 17, BODY_HALF_DEPTH = 9, BODY_TOP = 180, SCALE_ONE = 32;
// Where the hero starts from the master and how near he is walked; the frames
// the walk and the duel may take, and the duel's frame of the late sword press.
constexpr double APPROACH_CM = 300, MET_CM = 130;
enum { WALK_FRAMES = 60, DUEL_FRAMES = 150, SWORD_PRESS_FRAME = 19 };

int HeadingOf(int dx, int dy)
{
    return (Atan2i(dx, dy) + 1024) & 4095;
}

bool InTheDuel(const CActorHuman* m)
{
    return m->m_state >= HumanState::SWORDGUY_QTE1_START && m->m_state <= HumanState::SWORDGUY_QTE2_SUCCESS;
}

class SampleDuelCamera : public qvtest::RooftopsPlayer, public ::testing::WithParamInterface<Approach> {
protected:
    SampleDuelCamera() : RooftopsPlayer(false, mkdata::GuardYard) {}

    // Whether the segment from a to b passes through the master's drawn body.
    static bool ThroughTheBody(const CActorHuman* m, const Point& a, const Point& b)
    {
        const double s = (double)m->m_nScale / SCALE_ONE;
        const double lo[3] = {-BODY_HALF_WIDTH * s, -BODY_HALF_DEPTH * s, 0};
        const double hi[3] = {BODY_HALF_WIDTH * s, BODY_HALF_DEPTH * s, BODY_TOP * s};
        return SegmentCrosses(InHisFrame(m, a), InHisFrame(m, b), lo, hi);
    }
    static Point InHisFrame(const CActorHuman* m, const Point& p)
    {
        Vector3d v((int)p.x - m->position.x, (int)p.y - m->position.y, (int)p.z - m->position.z);
        v.RotateZ((4096 - m->dir) & 4095);
        return At(v);
    }
    // What keeps the hero's chest or head from view: empty when nothing does.
    std::string Hidden(const CActorHuman* m) const
    {
        const Point eye = Eye(level), look = At(level->m_pGameCamera->m_targetPos);
        for (int box : {qvtest::FIGURE_CHEST, qvtest::FIGURE_HEAD}) {
            const Point p = At(qvtest::FigureBoxInTheLevel(hero, box));
            const char* part = box == qvtest::FIGURE_CHEST ? "chest" : "head";
            if (!OnScreen(eye, look, p))
                return std::string("his ") + part + " off the screen";
            if (ThroughTheBody(m, eye, p))
                return std::string("his ") + part + " behind the master";
        }
        return "";
    }
    // Where the two stand, for a failure's message.
    std::string Where(const CActorHuman* m) const
    {
        return "the hero at (" + std::to_string(hero->position.x) + ", " + std::to_string(hero->position.y) +
               "), the master at (" + std::to_string(m->position.x) + ", " + std::to_string(m->position.y) + ")";
    }
};

TEST_P(SampleDuelCamera, TheHeroShowsBesideTheSwordMasterThroughTheDuel)
{
    const Approach& c = GetParam();
    CActorHuman* master = world.FirstNpcOfKind(NPC_KIND_SWORDMASTER);
    ASSERT_NE(master, nullptr);
    auto* b = static_cast<CSwordGuyBehavior*>(master->m_CurrentBehaviour);
    ASSERT_NE(b, nullptr);
    const double away = std::hypot(c.dx, c.dy);
    StandBefore(master->position.x + (int)(c.dx * APPROACH_CM / away), master->position.y + (int)(c.dy * APPROACH_CM / away),
                HeadingOf(-c.dx, -c.dy), 0);
    level->m_pGameCamera->MoveToPosition(hero->position);
    level->m_bMustUpdateOffsets = level->m_bMustUpdateNewCameraOffsets = 1;
    master->SetAnim(ZabrinAnim::SGDIZZY_TO_SGDIZZY, CActorHuman::ANIM_ONCE);
    master->SetState(HumanState::SWORDGUY_DIZZY3);
    b->m_nDizzyLoops = CSwordGuyBehavior::DIZZY_LOOPS;

    int keys = 0;
    if (c.dx)
        keys |= KeyToward(HeadingOf(-c.dx, 0));
    if (c.dy)
        keys |= KeyToward(HeadingOf(0, -c.dy));
    ASSERT_NE(keys, 0);
    auto apart = [&] { return std::hypot(master->position.x - hero->position.x, master->position.y - hero->position.y); };
    for (int f = 0; f < WALK_FRAMES && apart() > MET_CM; ++f)
        Frame(keys);
    ASSERT_LE(apart(), MET_CM) << Where(master);
    Frame(0);
    ASSERT_EQ(master->m_state, HumanState::SWORDGUY_DIZZY3);
    const std::string before = Hidden(master);
    ASSERT_EQ(before, "") << "before the duel, " << Where(master);

    // The renderer marks the NPCs on the screen; this level is not drawn.
    master->m_IsVisible = master->m_isFrustrumVisible = 1;
    Frame(0, (int)Key_DS_X);
    ASSERT_TRUE(InTheDuel(master)) << "the kick started no duel: " << master->m_state;
    int frames = 0, hidden = 0;
    bool won = false;
    std::string first;
    for (; frames < DUEL_FRAMES && InTheDuel(master); ++frames) {
        won = won || master->m_state == HumanState::SWORDGUY_QTE1_SUCCESS;
        const std::string why = Hidden(master);
        if (!why.empty() && hidden++ == 0)
            first = "duel frame " + std::to_string(frames) + ": " + why + ", " + Where(master);
        Frame(0, frames == SWORD_PRESS_FRAME ? (int)Key_DS_Y : 0);
    }
    EXPECT_TRUE(won) << "the late sword press did not win the duel";
    EXPECT_FALSE(InTheDuel(master)) << "the duel did not end";
    EXPECT_EQ(hidden, 0) << hidden << " of " << frames << " duel frames hide the hero; first: " << first;
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Every side a player meets him from on which the hero shows before the duel.
INSTANTIATE_TEST_SUITE_P(
    Approaches, SampleDuelCamera,
    ::testing::Values(Approach{"from the camera's side", 0, -1}, Approach{"from the left", -1, 0},
                      Approach{"from the right", 1, 0}, Approach{"from the camera's side on the left", -1, -1},
                      Approach{"from the camera's side on the right", 1, -1},
                      Approach{"from the far side on the left", -1, 1},
                      Approach{"from the far side on the right", 1, 1}));

} // namespace

}  // namespace sample_camera_test
