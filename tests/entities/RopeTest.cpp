// Ropes: set-up, the swing against the hero's collision check, climbs, grabs and
// their refusals, the re-grab lockout, impulses and the grappling hook's length.
#include <memory>

#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/CRope.h"
#include "MovingEntityWorld.h"

namespace qvtest {
namespace {

class RopeTest : public MovingEntityTest {
protected:
    void SetUp() override { Start(); }

    // A rope of n segments hanging from (1000, 1000, 1000) cm.
    std::unique_ptr<CRope> MakeRope(int n)
    {
        auto rope = std::make_unique<CRope>();
        EXPECT_EQ(rope->Init(1000, 1000, 1000, n), 0);
        return rope;
    }
};

TEST_F(RopeTest, InitHangsEverySegmentStraightBelowThePivot)
{
    auto rope = MakeRope(10);
    EXPECT_EQ(rope->m_vPos.z, Fx(1000));
    EXPECT_EQ(rope->m_nShadowPosZ, 8); // the floor at 0 cm, plus 8
    EXPECT_EQ(rope->m_nLinkSegment, 10);
    EXPECT_EQ(rope->m_IdleMovement, 0xE000);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rope->m_pSegmentsList[i].m_vPos.x, 0);
        EXPECT_EQ(rope->m_pSegmentsList[i].m_vPos.z, -(i + 1) * 20480);
    }
    CRope empty;
    EXPECT_EQ(empty.Init(0, 0, 0, 0), -1);
    EXPECT_EQ(empty.CanActorGrabAt(G3DXVECTOR3()), -1);
    EXPECT_EQ(empty.Update(), 0);
}

TEST_F(RopeTest, ClimbsAreRefusedNearTheEndsAndWhileSwinging)
{
    struct Case {
        int link, segments, angle, hook;
        int up, down;
    };
    const Case cases[] = {
        {3, 20, 0, 0, CRope::ERR_CLIMB_LIMIT, 0},  // link 3 is the top
        {4, 20, 0, 0, 0, 0},
        {16, 20, 0, 0, 0, 0},                      // 16 + 4 = 20 still fits
        {17, 20, 0, 0, 0, CRope::ERR_CLIMB_LIMIT}, // 17 + 4 > 20
        {10, 20, 56, 0, 0, 0},
        {10, 20, -56, 0, 0, 0},
        {10, 20, 57, 0, CRope::ERR_SWINGING, CRope::ERR_SWINGING},
        {10, 20, -57, 0, CRope::ERR_SWINGING, CRope::ERR_SWINGING},
        {10, 20, 0, 1, CRope::ERR_CLIMB_LIMIT, CRope::ERR_CLIMB_LIMIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "link " << c.link << " angle " << c.angle << " hook " << c.hook);
        for (int down = 0; down < 2; ++down) {
            auto rope = MakeRope(c.segments);
            rope->m_nLinkSegment = c.link;
            // A little above the whole angle: the damping step keeps it there.
            rope->m_nTheta = (c.angle << 16) + 0x100;
            rope->m_nOmega = 32 * 1000;
            rope->m_nGrapplingHook = c.hook;
            const int rc = down ? rope->ClimbDown() : rope->ClimbUp();
            EXPECT_EQ(rc, down ? c.down : c.up);
            EXPECT_EQ(rope->m_nLinkSegment, rc ? c.link : c.link + (down ? 2 : -2));
            // Refused or not, the swing is damped.
            EXPECT_EQ(rope->m_nOmega, 31 * 1000);
        }
    }
}

TEST_F(RopeTest, QuarterTurnsOnlyWhileHangingStillAndNotTurning)
{
    struct Case {
        int angle, hook, rotZ, desired, left;
        int rc, wantDesired;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, 1, 1024},
        {0, 0, 0, 0, 0, 1, 3072},          // wrapped into 0..4095
        {0, 0, 3072, 3072, 1, 1, 0},
        {56, 0, 1024, 1024, 0, 1, 0},
        {-56, 0, 1024, 1024, 1, 1, 2048},
        {57, 0, 0, 0, 1, 0, 0},            // swinging
        {-57, 0, 0, 0, 1, 0, 0},
        {0, 1, 0, 0, 1, 0, 0},             // a grappling rope
        {0, 0, 0, 1024, 1, 0, 1024},       // still turning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " hook " << c.hook << " plane " << c.rotZ << " -> "
                                        << c.desired << (c.left ? " left" : " right"));
        auto rope = MakeRope(10);
        const int theta = (c.angle << 16) + 0x100;
        rope->m_nTheta = theta;
        rope->m_nOmega = 32 * 1000;
        rope->m_nGrapplingHook = c.hook;
        rope->m_nRotZ = c.rotZ;
        rope->m_nDesiredRotZ = c.desired;
        EXPECT_EQ(rope->Rotate(c.left != 0), c.rc);
        EXPECT_EQ(rope->m_nDesiredRotZ, c.wantDesired);
        EXPECT_EQ(rope->m_nRotZ, c.rotZ) << "the plane itself turns in the update";
        // Turned or not, the swing is damped as a climb damps it.
        EXPECT_EQ(rope->m_nOmega, 31 * 1000);
        EXPECT_EQ(rope->m_nTheta, theta > 0 ? theta - 1 : theta + 1);
    }
}

TEST_F(RopeTest, ImpulsesStopAtTheAngularSpeedLimit)
{
    auto rope = MakeRope(10);
    rope->m_nOmega = CRope::OMEGA_MAX - 0x100;
    rope->AddForewardImpulse();
    EXPECT_EQ(rope->m_nOmega, CRope::OMEGA_MAX);
    rope->AddForewardImpulse();
    EXPECT_EQ(rope->m_nOmega, CRope::OMEGA_MAX);
    rope->m_nOmega = -CRope::OMEGA_MAX + 0x100;
    rope->AddBackwardImpulse();
    EXPECT_EQ(rope->m_nOmega, -CRope::OMEGA_MAX);
    rope->AddForewardImpulse();
    EXPECT_EQ(rope->m_nOmega, -CRope::OMEGA_MAX + 0xE000);
}

TEST_F(RopeTest, AHangingRopeIsGrabbedAtTheSegmentBesideTheHands)
{
    auto rope = MakeRope(10);
    // Hands 1 m below the grab reach of 0.64 m: segment 1 m / 3.2 m x 10 = 3.
    const G3DXVECTOR3 hands = FxPoint(1030, 1000, 1000 - 64 - 100);
    EXPECT_EQ(rope->CanActorGrabAt(hands), 3);
    // Near the top and the bottom the segment is held within 2 .. n - 2.
    EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1000, 1000, 1000 - 64)), 2);
    EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1000, 1000, 1000 - 64 - 318)), 8);
    // Too far below, above, or aside.
    EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1000, 1000, 1000 - 64 - 330)), -1);
    EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1000, 1000, 1000)), -1);
    EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1160, 1000, 800)), -1);
    EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1110, 1110, 800)), -1); // inside both axes, not the circle
    // A rope of fewer than four segments has no grab segment.
    auto shortRope = MakeRope(3);
    EXPECT_EQ(shortRope->CanActorGrabAt(FxPoint(1000, 1000, 900)), -1);
}

TEST_F(RopeTest, ARopeSwungToTheHorizontalOrBeyondCannotBeGrabbed)
{
    auto rope = MakeRope(10);
    for (int a : {1024, -1024, 1100, 2048}) {
        SCOPED_TRACE(a);
        rope->m_nTheta = a << 16;
        EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1000, 1000, 1000)), -1);
        EXPECT_EQ(rope->CanActorGrabAt(FxPoint(1100, 1000, 800)), -1);
    }
    // Swinging at 256 (22.5 degrees): the hands beside the rope's segment take it.
    rope->m_nTheta = 256 << 16;
    for (int i = 0; i < 10; ++i) {
        rope->m_pSegmentsList[i].m_nRot = 256;
        rope->m_pSegmentsList[i].m_vPos = G3DXVECTOR3((i + 1) * 5 * 1567, 0, -(i + 1) * 5 * 3784);
    }
    const int seg = rope->CanActorGrabAt(FxPoint(1000 + 50, 1000, 1000 - 64 - 100));
    EXPECT_GE(seg, 2);
    EXPECT_LE(seg, 8);
}

TEST_F(RopeTest, AReleasedRopeCannotBeGrabbedForTwentyFrames)
{
    auto rope = MakeRope(10);
    // 2 m below the pivot: 1.36 m below the grab reach, segment 1.36 / 3.2 x 10 = 4.
    const G3DXVECTOR3 hands = FxPoint(1000, 1000, 800);
    ASSERT_EQ(rope->CanActorGrabAt(hands), 4);
    rope->LinkActorAt(hero, 4, 0);
    EXPECT_EQ(rope->m_nDisabledTimer, -4); // five frames of smoothing, one already run
    EXPECT_EQ(rope->CanActorGrabAt(hands), -1);
    rope->UnlinkActor();
    rope->m_nTheta = rope->m_nOmega = 0;
    rope->m_IdleMovement = 0; // no sway: the grab window stays exact
    for (int frame = 1; frame <= 20; ++frame) {
        EXPECT_EQ(rope->CanActorGrabAt(hands), -1) << "frame " << frame;
        rope->Update();
    }
    EXPECT_EQ(rope->CanActorGrabAt(hands), 4);
}

TEST_F(RopeTest, LinkingKicksTheSwingWithinItsLimits)
{
    auto rope = MakeRope(10);
    hero->dir = 3000;
    rope->LinkActorAt(hero, 4, 1000000);
    EXPECT_EQ(rope->m_pActor, hero);
    EXPECT_EQ(rope->m_nLinkSegment, 4);
    // A still rope turns its plane to the hero's side.
    EXPECT_EQ(rope->m_nDesiredRotZ, 2048);
    // The kick is held to 1000 << 16 before the first step damps it.
    EXPECT_LE(rope->m_nOmega, CRope::OMEGA_MAX);
    EXPECT_GT(rope->m_nOmega, CRope::OMEGA_MAX / 2);
    // The hero hangs at the end of segment 3 and is brought there over five frames.
    G3DXVECTOR3 feet = FxPoint(1000, 1000, 0);
    rope->GetActorPos(&feet);
    EXPECT_NE(rope->m_vPosOffset.z, 0);
    for (int i = 0; i < 5; ++i)
        rope->Update();
    rope->GetActorPos(&feet);
    EXPECT_EQ(rope->m_vPosOffset.z, 0);
    EXPECT_EQ(rope->GetActorDir(), (rope->m_nRotZ + 1024) & 4095);
}

TEST_F(RopeTest, ASwingingRopeTakesTheHeroFromEitherSide)
{
    struct Case {
        int rotZ, heroDir;
        int rotZAfter, desiredAfter;
        bool flipped;
    };
    const Case cases[] = {
        {0, 3000, 2048, 2048, true},      // four eighths apart: the same swing seen from behind
        {512, 3000, 2560, 2560, true},    // three eighths: turned to the opposite plane
        {1536, 3000, 2048, 1536, false},  // one eighth: the plane takes the hero's side
        {1024, 3000, 1024, 1024, false},  // two eighths: the plane stays
        {0, 1000, 0, 0, false},           // the same side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane " << c.rotZ << " hero " << c.heroDir);
        auto rope = MakeRope(10);
        rope->m_IdleMovement = 0;
        rope->m_nRotZ = rope->m_nDesiredRotZ = c.rotZ;
        rope->m_nTheta = 100 << 16; // beyond the still window
        hero->dir = c.heroDir;
        rope->LinkActorAt(hero, 5, 0);
        // The link's own step has not reached the plane's turn yet.
        EXPECT_EQ(rope->m_nDesiredRotZ, c.desiredAfter);
        if (c.rotZAfter == c.desiredAfter) {
            EXPECT_EQ(rope->m_nRotZ, c.rotZAfter);
        } else {
            // Already one step of 113 on its way back to the desired plane.
            EXPECT_EQ((rope->m_nRotZ - c.rotZAfter) & 4095, 4096 - 113);
        }
        EXPECT_EQ(rope->m_nTheta < 0, c.flipped);
    }
}

TEST_F(RopeTest, ASwingAgainstAWallStopsOnTheBlockedStepAndMovesOnTheNext)
{
    auto rope = MakeRope(10);
    // The hero's feet may not pass 60 cm beside the pivot.
    const int wall = Fx(1060);
    hero->free = [wall](int x, int, int) { return x < wall; };
    hero->dir = 1024;
    rope->LinkActorAt(hero, 6, 0);
    rope->m_nTheta = 0;
    rope->m_nOmega = 40 << 16;
    bool blocked = false;
    for (int frame = 0; frame < 40 && !blocked; ++frame) {
        const int theta = rope->m_nTheta;
        const int wasBlocked = rope->m_nCollisionState;
        rope->Update();
        if (rope->m_nCollisionState && !wasBlocked) {
            blocked = true;
            EXPECT_EQ(rope->m_nTheta, theta);
            EXPECT_EQ(rope->m_nOmega, 0);
            // The rigid part still points where it did: its end is short of the wall.
            const G3DXVECTOR3& end = rope->m_pSegmentsList[5].m_vPos;
            EXPECT_LT(rope->m_vPos.x + end.x, wall);
        }
    }
    ASSERT_TRUE(blocked);
    const int theta = rope->m_nTheta;
    rope->Update();
    EXPECT_NE(rope->m_nTheta, theta);
}

TEST_F(RopeTest, TheSwingDiesDownAndTheTrailingSegmentsRejoin)
{
    auto rope = MakeRope(12);
    rope->m_IdleMovement = 0;
    rope->LinkActorAt(hero, 6, 0);
    rope->m_nTheta = 300 << 16;
    for (int i = 0; i < 50; ++i)
        rope->Update();
    // Below the hands two segments hang straight.
    EXPECT_EQ(rope->m_pSegmentsList[6].m_nRot, 0);
    EXPECT_EQ(rope->m_pSegmentsList[7].m_nRot, 0);
    rope->UnlinkActor();
    for (int i = 0; i < 2000 && (rope->m_nTheta || rope->m_nOmega || rope->m_nLinkSegment < 12); ++i)
        rope->Update();
    EXPECT_EQ(rope->m_nTheta, 0);
    EXPECT_EQ(rope->m_nOmega, 0);
    EXPECT_EQ(rope->m_nLinkSegment, 12);
    EXPECT_EQ(rope->m_nRotZ, 0);
}

TEST_F(RopeTest, AStillRopeSwaysByItself)
{
    auto rope = MakeRope(10);
    bool swayed = false;
    for (int i = 0; i < 200 && !swayed; ++i) {
        rope->Update();
        swayed = rope->m_nOmega != 0 || rope->m_nTheta != 0;
    }
    EXPECT_TRUE(swayed);
}

TEST_F(RopeTest, AHookCountsItsSegmentsFromDistanceAndGround)
{
    CRope hook;
    ASSERT_EQ(hook.InitGrapplingHook(), 0);
    ASSERT_EQ(hook.m_nSegments, 16);
    struct Case {
        int ax, ay, az;
        int segments;
    };
    const Case cases[] = {
        {1900, 500, 1500, 16}, // 20 m away and high above the floor
        {500, 500, 200, 4},    // 2 m above the floor: no room below, at least 4
        {500, 500, 400, 6},    // 4 m up: (4 - 1.8) / 0.32 = 6 by the ground and by distance 4 / 0.32 = 12
        {700, 500, 160, 4},    // short and low
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << "," << c.az);
        CGrapplingPoint gp;
        ASSERT_EQ(gp.Init(c.ax, c.ay, c.az), 0);
        hook.m_nGrapplingHook = 0;
        hook.StartGrapplingHook(hero, &gp, 0);
        EXPECT_EQ(hook.m_nSegments, c.segments);
        EXPECT_EQ(hook.m_nLinkSegment, c.segments - 2);
        EXPECT_EQ(hook.m_nGrapplingHook, 1);
        EXPECT_EQ(hook.m_pGP, &gp);
        EXPECT_EQ(hook.m_pActor, hero);
        EXPECT_EQ(hook.m_vPos, gp.m_vPos);
    }
    // The hook in flight ignores the ground and leaves the hook flag alone.
    CGrapplingPoint low;
    low.Init(500, 500, 200);
    hook.m_nGrapplingHook = 0;
    const G3DXVECTOR3 from = FxPoint(500, 500, 0);
    hook.StartGrapplingTrigger(from.x, from.y, from.z, &low);
    EXPECT_EQ(hook.m_nSegments, 6); // 2 m / 0.32 m
    EXPECT_EQ(hook.m_nGrapplingHook, 0);
    EXPECT_EQ(hook.m_pActor, nullptr);
    // A rope without the hook's array does nothing.
    CRope bare;
    bare.StartGrapplingHook(hero, &low, 0);
    EXPECT_EQ(bare.m_pActor, nullptr);
}

TEST_F(RopeTest, TheHookLaysItsRopeAtTheSameAngleFromAboveOrBelowTheHero)
{
    // Anchors 2 m beside the hero, 1 m above or 1 m below: the rope is laid
    // out at the same tilt either way, and straight below an anchor not at all.
    CRope hook;
    ASSERT_EQ(hook.InitGrapplingHook(), 0);
    PlaceHero(500, 500, 300);
    CGrapplingPoint above, below, overhead;
    ASSERT_EQ(above.Init(700, 500, 400), 0);
    ASSERT_EQ(below.Init(700, 500, 200), 0);
    ASSERT_EQ(overhead.Init(500, 500, 600), 0);
    hook.StartGrapplingHook(hero, &above, 0);
    const int tilt = hook.m_nTheta >> 16;
    EXPECT_LT(tilt, -600);
    EXPECT_GT(tilt, -800) << "about 63 degrees from the vertical";
    hook.StartGrapplingHook(hero, &below, 0);
    EXPECT_EQ(hook.m_nTheta >> 16, tilt);
    hook.StartGrapplingHook(hero, &overhead, 0);
    EXPECT_EQ(hook.m_nTheta >> 16, 0);
}

TEST_F(RopeTest, TheHookHangsTheHeroBelowTheAnchor)
{
    CRope hook;
    ASSERT_EQ(hook.InitGrapplingHook(), 0);
    CGrapplingPoint gp;
    gp.Init(500, 500, 1000);
    hook.StartGrapplingHook(hero, &gp, 0);
    // Straight below the anchor: no swing, the plane faces -y (the hero is below).
    EXPECT_EQ(hook.m_nTheta >> 16, 0);
    for (int i = 0; i < 10; ++i)
        hook.Update();
    G3DXVECTOR3 feet;
    hook.GetActorPos(&feet);
    // 16 segments, link 14: 14 x 0.3125 m below the anchor, then 1.8 m to the feet.
    EXPECT_NEAR(feet.z, gp.m_vPos.z - 14 * CRope::SEGMENT_LEN - CRope::HERO_HEIGHT, 0x100);
    EXPECT_EQ(hook.position.x, 500);
}

TEST(RopeDistances, PointToSegmentMeasuresTheSegmentItself)
{
    const int M = 65536;
    struct Case {
        int px, py, ax, ay, bx, by, sqr;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 2 * M, -2 * M, 0},         // on a falling segment's end
        {M, -M, 0, 0, 2 * M, -2 * M, 0},        // on its middle
        {M, M, 0, 0, 2 * M, 0, M},              // beside a horizontal one
        {-M, 0, 0, 0, 2 * M, 0, M},             // beyond its start
        {3 * M, 0, 0, 0, 2 * M, 0, M},          // beyond its end
        {M, 0, 0, -M, 0, M, M},                 // beside a vertical one
        {0, 2 * M, 0, -M, 0, M, M},             // beyond its end
        {M, M, 0, 0, 0, 0, 2 * M},              // a segment of no length
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRope::SqrDistPointSegment2D(c.px, c.py, c.ax, c.ay, c.bx, c.by), c.sqr)
            << c.px << "," << c.py << " to " << c.ax << "," << c.ay << "-" << c.bx << "," << c.by;
    EXPECT_EQ(CRope::SqrDistPointPoint2D(0, 0, 3 * M, 4 * M), 25 * M);
}

} // namespace
} // namespace qvtest
