// The game camera through the running level: a hero walked into the rooftops'
// corners (against a house by the square, along the parapets on the camera's
// side, off the roofs into the alleys and up the houses' faces out of them, over
// the terrace and to the yard's exit by its back wall) and along the other
// missions' parapets on the camera's side stays on the screen with nothing of
// the course drawn between the camera and him, while he walks and after he stops;
// walked along and into every mission's walls, posts and edges, his chest and
// head are hidden by the course for no more than a few frames at a time; and
// through the sword master's duel, started from any side of him on which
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
#include "Sound/SoundManager.h"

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

// Every mission's walls, posts and edges, walked along and into by the hero: in
// every frame of play his chest and head show, with nothing of the course drawn
// between the camera's eye and them for more than a few frames at a time (while
// the camera catches up with a hero who has just crossed a wall).
enum { FEW_FRAMES = 8 };

// The stick held toward a heading for a number of frames.
struct Leg {
    int heading, frames;
};

// A route: the mission, where the hero starts and which way he faces, then the
// stick's legs, then the stick let go for a while.
struct WallRoute {
    int mission;
    const char* name;
    int x, y, z, facing;
    std::vector<Leg> legs;
};

enum { TRAINING = 0, GUARDS = 1, ROOFTOPS = 2, GATE_HOME = 3, S = 0 };

const WallRoute kWallRoutes[] = {
    // The training yard: its walls across the course from either side, its ledge
    // and the foot of its drop, the exit's back wall, the start's wall.
    {TRAINING, "to the start's wall and along it", -500, MIDDLE, 0, W, {{W, 50}, {N, 40}, {S, 80}}},
    {TRAINING, "over the low wall", 1800, MIDDLE, 0, E, {{E, 60}}},
    {TRAINING, "back to the low wall and along it", 2400, MIDDLE, 0, W, {{W, 40}, {N, 40}, {S, 80}}},
    {TRAINING, "up the high wall, over it, on over the ledge and down the drop", 2400, MIDDLE, 0, E, {{E, 250}}},
    {TRAINING, "back up the high wall and over it", 2900, MIDDLE, 0, W, {{W, 150}}},
    {TRAINING, "along the wall-run wall", 2900, 700, 0, E, {{E, 100}, {N, 20}, {E, 40}}},
    {TRAINING, "up the ledge's face from the lift's side, down the drop, to the exit", 3900, 600, 0, E, {{E, 250}}},
    {TRAINING, "along the ledge and down the drop", 4300, 700, LEDGE, E, {{E, 80}}},
    {TRAINING, "back from the checkpoint to the foot of the drop and along it", 5800, MIDDLE, EXIT_YARD, W,
     {{W, 80}, {N, 40}, {S, 80}, {N, 80}}},
    {TRAINING, "into the drop's foot on the camera's side", 5300, NEAR_FRONT, EXIT_YARD, W, {{W, 60}}},
    {TRAINING, "to the exit's back wall and along it", 6300, MIDDLE, EXIT_YARD, E, {{E, 80}, {N, 40}, {S, 80}}},
    // The guards' yard: the start's wall, the first yard's wall, the gate's posts,
    // the halfway wall and its stile, the inner wall and the far wall.
    {GUARDS, "to the start's wall and along it", 500, MIDDLE, 0, W, {{W, 50}, {N, 40}, {S, 80}}},
    {GUARDS, "along the first yard's wall", 1300, 700, 0, E, {{E, 120}}},
    {GUARDS, "through the gate beside its near post and into it", 2900, 300, 0, E, {{E, 40}, {S, 20}, {E, 40}}},
    {GUARDS, "into the gate's near post from beyond it and through", 3600, 150, 0, W, {{W, 50}, {N, 30}, {W, 30}}},
    {GUARDS, "along the gate's far post and on", 2900, 500, 0, E, {{E, 60}, {N, 20}}},
    {GUARDS, "into the gate's near post from the gateway and back", 3230, MIDDLE, 0, S, {{S, 40}, {E, 20}, {W, 40}}},
    {GUARDS, "to the halfway wall and along it to the stile", 8800, 150, 0, E, {{E, 50}, {N, 60}, {S, 80}}},
    {GUARDS, "over the stile", 8800, MIDDLE, 0, E, {{E, 60}}},
    {GUARDS, "back to the halfway wall and along it", 9600, 150, 0, W, {{W, 50}, {N, 60}, {S, 80}}},
    {GUARDS, "to the inner wall and along it", 11000, 200, 0, E, {{E, 50}, {N, 60}, {S, 80}}},
    {GUARDS, "round the inner wall's end and back along it", 11000, 700, 0, E, {{E, 60}, {S, 40}, {W, 60}}},
    {GUARDS, "to the far wall and along it", 13100, MIDDLE, 0, E, {{E, 50}, {N, 40}, {S, 80}}},
    // Over the rooftops: the houses' faces from the square, the alleys and the
    // yard, the roofs' edges, the terrace and the yard's back wall.
    {ROOFTOPS, "to the start's wall and along it", 400, MIDDLE, 0, W, {{W, 50}, {N, 40}, {S, 80}}},
    {ROOFTOPS, "to the first house and along it", 1500, 150, 0, E, {{E, 40}, {N, 80}}},
    {ROOFTOPS, "along the first roof to its edge", 2100, 150, ROOF, E, {{E, 100}, {N, 60}}},
    {ROOFTOPS, "into the rope's alley and along the second house", 4450, 150, ROOF, E,
     {{E, 40}, {N, 80}, {W, 30}}},
    {ROOFTOPS, "into the hook's alley and along the fourth house", 6050, 650, ROOF, E,
     {{E, 40}, {S, 80}, {E, 30}}},
    {ROOFTOPS, "along the fourth roof's edge over the yard", 7000, 150, ROOF, E, {{E, 40}, {N, 80}}},
    {ROOFTOPS, "back to the terrace and the fourth house", 8600, MIDDLE, 0, W, {{W, 80}, {S, 60}}},
    {ROOFTOPS, "to the yard's back wall and along it", 10400, MIDDLE, 0, E, {{E, 60}, {N, 40}, {S, 80}}},
    // The gate home: the start's wall, the low wall from either side, the gate.
    {GATE_HOME, "to the start's wall and along it", 500, MIDDLE, 0, W, {{W, 50}, {N, 40}, {S, 80}}},
    {GATE_HOME, "over the low wall", 900, MIDDLE, 0, E, {{E, 60}}},
    {GATE_HOME, "back to the low wall and along it", 1600, MIDDLE, 0, W, {{W, 40}, {N, 40}, {S, 80}}},
    {GATE_HOME, "to the gate and along it", 2300, MIDDLE, 0, E, {{E, 70}, {N, 40}, {S, 80}}},
    {GATE_HOME, "to the gate along the camera's side", 2300, NEAR_FRONT, 0, E, {{E, 70}}},
};

// The missions' makers, in campaign order.
mkdata::SampleMission (*const kMissionMakers[])(int) = {mkdata::MovementCourse, mkdata::GuardYard, mkdata::Rooftops,
                                                        mkdata::Ending};

class SampleWallsCamera : public qvtest::RooftopsPlayer, public ::testing::WithParamInterface<int> {
protected:
    SampleWallsCamera() : RooftopsPlayer(false, kMissionMakers[GetParam()]) {}

    // What keeps the hero's chest or head from view this frame: empty when nothing does.
    std::string Hidden(const std::vector<mkdata::SampleBlock>& blocks) const
    {
        const Point eye = Eye(level), look = At(level->m_pGameCamera->m_targetPos);
        for (int box : {qvtest::FIGURE_CHEST, qvtest::FIGURE_HEAD}) {
            // As high as the figure draws it, over the hero's feet: a climber
            // leans his head into the face he climbs, a vaulter over the wall.
            const Point p = {(double)hero->position.x, (double)hero->position.y,
                             (double)qvtest::FigureBoxInTheLevel(hero, box).z};
            const char* part = box == qvtest::FIGURE_CHEST ? "chest" : "head";
            if (!OnScreen(eye, look, p))
                return std::string("his ") + part + " off the screen";
            for (size_t i = 0; i < blocks.size(); ++i)
                if (SegmentCrosses(eye, p, blocks[i]))
                    return std::string("his ") + part + " behind block " + std::to_string(i);
        }
        return "";
    }
    // Where the hero and the eye are, for a failure's message.
    std::string Where() const
    {
        const Point eye = Eye(level);
        const Vector3d& p = hero->position;
        return "the hero at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
               ") in state " + std::to_string(hero->m_state) + ", the eye at (" + std::to_string((int)eye.x) + ", " +
               std::to_string((int)eye.y) + ", " + std::to_string((int)eye.z) + ")";
    }
    // One frame of play; a tutorial prompt is read and closed as the player does,
    // and a frame of it or of a cutscene is none of play. The HUD's paint runs a
    // message's display time, on which a cutscene's lines wait.
    bool PlayFrame(int keys)
    {
        if (level->m_nTutorialActive) {
            if (level->m_isMessageActive > 0) {
                level->Message_Deactivate();
                level->Cutscene_Paint();
            } else {
                level->m_nTutorialActive = 0;
            }
            Frame(0);
            return false;
        }
        // No player runs here to tell the end of a cutscene's voice line: each
        // ends as soon as it starts.
        if (level->IsCutscenePlaying() && level->pSoundManager)
            level->pSoundManager->markVoiceEnded();
        Frame(keys);
        if (level->m_isMessageActive > 0)
            level->Message_Paint(false);
        return !level->IsCutscenePlaying();
    }
};

TEST_P(SampleWallsCamera, TheHeroShowsAlongEveryWall)
{
    const std::vector<mkdata::SampleBlock> blocks = maker(0).blocks;
    int routes = 0;
    for (const WallRoute& r : kWallRoutes) {
        if (r.mission != GetParam())
            continue;
        ++routes;
        SCOPED_TRACE(r.name);
        hero->SetHealthPoints(hero->GetMaxHealthPoints());
        StandBefore(r.x, r.y, r.facing, 0, r.z);
        level->m_pGameCamera->MoveToPosition(hero->position);
        level->m_bMustUpdateOffsets = level->m_bMustUpdateNewCameraOffsets = 1;
        for (int f = 0; f < SETTLE_FRAMES; ++f)
            PlayFrame(0);
        const Vector3d from = hero->position;
        // The longest run of frames in which the hero is hidden, and where it began.
        int run = 0, longest = 0, hidden = 0, frame = 0;
        std::string runStart, worst;
        auto play = [&](int keys, int frames) {
            for (int f = 0; f < frames; ++f, ++frame) {
                if (!PlayFrame(keys))
                    continue;
                const std::string why = Hidden(blocks);
                if (why.empty()) {
                    run = 0;
                    continue;
                }
                ++hidden;
                if (run++ == 0)
                    runStart = "from frame " + std::to_string(frame) + ": " + why + ", " + Where();
                if (run > longest) {
                    longest = run;
                    worst = runStart;
                }
            }
        };
        for (const Leg& leg : r.legs) {
            const int key = KeyToward(leg.heading);
            ASSERT_NE(key, 0);
            play(key, leg.frames);
        }
        play(0, STAND_FRAMES);
        const Vector3d& to = hero->position;
        EXPECT_GT(std::abs(to.x - from.x) + std::abs(to.y - from.y), 100) << "the hero did not go anywhere";
        EXPECT_LE(longest, FEW_FRAMES) << "hidden " << longest << " frames in a row (" << hidden
                                       << " in all) " << worst;
    }
    EXPECT_GT(routes, 0);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(EveryMission, SampleWallsCamera, ::testing::Range(0, (int)mkdata::SAMPLE_MISSIONS));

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
