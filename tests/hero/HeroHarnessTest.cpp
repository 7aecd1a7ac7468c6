// The hero model of the data kit and the hero harness: a clip for every
// animation id, walking and running in place, scripted input, the frame driver on the
// virtual clock and reproducible traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/CInputJoystick.h"
#include "platform/Platform.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// Centimetres the root motion carries the hero over `frames` play frames of `anim`
// (the offsets summed as the actor sums them, then turned into centimetres).
int RootTravelCm(HeroWorld& w, int anim, int frames)
{
    CActorHero* h = w.hero;
    h->m_dir = 0;
    h->SetAnim(anim, CActor::ANIM_MODE);
    int ox = 0, oy = 0;
    w.Frames(frames, [&](CActorHero& hero) {
        hero.SetNextFrame(0, 0);
        ox += hero.m_nSpeedAnimOffsetX;
        oy += hero.m_nSpeedAnimOffsetY;
    });
    int cx = 0, cy = 0;
    h->ConvertAnimOffsetsToWorldCoord(cx, cy, 0, ox, oy, h->m_nScale);
    return -cy; // facing -Y
}

TEST(HeroModel, EveryAnimationHasAClip)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CAniMgr* player = w.hero->m_pAnimation;
    ASSERT_NE(player, nullptr);
    for (int a = 0; a < datakit::HERO_ANIM_COUNT; ++a) {
        EXPECT_EQ(player->GetFramesCount(a), datakit::HeroClipOf(a).frames << 10) << "animation " << a;
        // Clips as short as what they time: the crate lock-on slides the hero by
        // a part of his gap to the crate on every frame of it; the leap kill's
        // crouch plays in the leap's slow motion and its take-off ends right
        // after its push-off; a jump's take-off and the clip over its top end
        // after its highest point; the step onto a wall run climbs what it
        // raises the hero by.
        static const int TIMED[] = {ZabrinAnim::CRATE_PUSH_LOCK, ZabrinAnim::IDLE_TO_JUMP_PREP3,
                                    ZabrinAnim::JUMP_PREP3_TO_TAKEOFF2,
                                    ZabrinAnim::JUMP_SHORT,      ZabrinAnim::JUMP_SHORT_UP,
                                    ZabrinAnim::WALLRUNNING_TO_JUMP, ZabrinAnim::JUMP_LONG,
                                    ZabrinAnim::JUMP_LONG_UP,    ZabrinAnim::JUMP_UP,
                                    ZabrinAnim::RUN_TO_WALLRUNNING, ZabrinAnim::ROPE_IDLE_TO_JUMP_LONG,
                                    ZabrinAnim::JUMP_LONG2,      ZabrinAnim::JUMP_LONG2_UP,
                                    ZabrinAnim::JUMP_LONG3,      ZabrinAnim::JUMP_LONG3_UP};
        const bool timed = std::find(std::begin(TIMED), std::end(TIMED), a) != std::end(TIMED);
        EXPECT_GE(datakit::HeroClipOf(a).frames, timed ? 2 : 8) << "animation " << a;
    }
}

TEST(HeroModel, WalksAndRunsInPlaceAndTheMovesThatCarryHimTravelTheirWay)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    // The physics moves a walking or running hero: their clips play in place.
    for (int anim : {3, 5, 107, 123, 141, 142, 146, 150, 151, 166, 170, 175, 210, 224, 1})
        EXPECT_EQ(RootTravelCm(w, anim, 21), 0) << "animation " << anim;
    // The moves whose end puts the hero elsewhere carry the drawn hero there
    // over the clip: the vaults, the climbs and the hard landing.
    const struct {
        int anim, cm;
    } carried[] = {{73, 128}, {74, 128}, {106, 192}, {75, 64}, {79, 64}, {85, 64}, {110, 82}};
    CAniMgr* player = w.hero->m_pAnimation;
    for (const auto& c : carried) {
        VEC start, end;
        player->GetMovementOffset(start, 0, c.anim);
        player->GetMovementOffset(end, player->GetFramesCount(c.anim), c.anim);
        EXPECT_NEAR((start.y - end.y) / datakit::HERO_ROOT_UNITS_PER_CM, c.cm, 1) << "animation " << c.anim;
    }
}

TEST(HeroHarness, StickAndKeysAsScripted)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    struct Case {
        int move, angle, quadrant;
    };
    const Case cases[] = {{1, 1024, 1}, {2, 1024, 1}, {2, 2048, 2}, {1, 0, 0}, {2, 3072, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move << " " << c.angle);
        HeroInput in;
        in.stick = {c.move, c.angle};
        w.SetInput(in);
        w.ApplyInput();
        EXPECT_EQ(w.stick->GetCrtMovementType(), c.move);
        EXPECT_EQ(w.stick->GetCrtAngle4DirIdx(), c.quadrant);
        EXPECT_NEAR(w.stick->GetCrtAngle(), c.angle == 0 ? 0 : c.angle, 24);
    }
    HeroInput none;
    w.SetInput(none);
    w.ApplyInput();
    EXPECT_EQ(w.stick->GetCrtMovementType(), 0);

    // A key pressed in one frame is held in the next.
    HeroInput jump;
    jump.keysPressed = 1 << 7;
    w.SetInput(jump);
    w.ApplyInput();
    EXPECT_EQ(w.game()->_keysPressed, 1 << 7);
    EXPECT_EQ(w.game()->_keysCurrent, 1 << 7);
    w.ApplyInput();
    EXPECT_EQ(w.game()->_keysPressed, 0);
    EXPECT_EQ(w.game()->_keysCurrent, 1 << 7);
}

// A scripted walk toward a step too high to take, traced frame by frame.
std::string WalkIntoAStep(long long* elapsed = nullptr)
{
    datakit::CollisionWorldData world = LevelWorldMission::FloorWorld();
    datakit::CollisionBox step;
    step.minX = Metres(6);
    step.maxX = Metres(7);
    step.minY = Metres(3);
    step.maxY = Metres(7);
    step.maxZ = Metres(0.6);
    world.boxes.push_back(step);
    HeroWorld w(world);
    if (!w.ok())
        return "";
    w.Place(Metres(5), Metres(5), 0, 1024);
    const long long t0 = Platform::GetTicks();
    w.hero->SetState(Z::WALK);
    w.hero->SetAnim(3, CActor::ANIM_MODE);
    w.Frames(12, [](CActorHero& h) {
        h.SetNextFrame(0, 0);
        G3DXVECTOR3 n = h.m_vPos + G3DXVECTOR3(Metres(0.1), 0, 0), s(Metres(0.1), 0, 0);
        h.UpdateCollisions(n, s);
        if (h.m_collision != 0 && h.m_state == Z::WALK) {
            h.SetIdleAnim(1);
            h.SetState(Z::JUMP);
        }
    });
    if (elapsed)
        *elapsed = Platform::GetTicks() - t0;
    return w.TraceText();
}

TEST(HeroHarness, FramesStepTheVirtualClockAndTraceExactly)
{
    long long elapsed = 0;
    const std::string first = WalkIntoAStep(&elapsed);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(elapsed, 12 * HeroWorld::FRAME_MS);
    EXPECT_EQ(first, WalkIntoAStep()) << "the same script gives the same trace";

    // Frame 0: one step forward; the hero stops at the step (its box reaches
    // 0.25 m ahead) and the switch to JUMP is traced with its sound.
    std::istringstream lines(first);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "0 3 " + std::to_string(Metres(5) + Metres(0.1)) + " " + std::to_string(Metres(5)) + " 0 3");
    bool jumped = false;
    int lastX = 0;
    while (std::getline(lines, line)) {
        int frame, state, x, y, z, anim;
        ASSERT_EQ(sscanf(line.c_str(), "%d %d %d %d %d %d", &frame, &state, &x, &y, &z, &anim), 6) << line;
        EXPECT_LE(x + CActorHero::BOX_HALF, Metres(6)) << line;
        if (state == Z::JUMP && !jumped) {
            jumped = true;
            EXPECT_NE(line.find(" s88"), std::string::npos) << line;
            EXPECT_EQ(anim, 1);
        }
        lastX = x;
    }
    EXPECT_TRUE(jumped);
    EXPECT_GT(lastX, Metres(5.5));
}

} // namespace
