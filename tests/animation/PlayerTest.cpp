/*
 * Drives CAniMgr over a five-frame morph animation whose root moves 100 per frame. It checks
 * positions, return codes and the GetSpeedX delta for forward, looped, backward and ping-pong
 * play, and also repeated SetAnim calls, frame-increment scaling and saving and loading the
 * player's state. The fixture fixes each SetNextFrame step at 787 of the 1024 units in a frame,
 * and Off gives the root offset at any position, so each expected speed is a difference of Off
 * values. In these tests SetNextFrame returns 1 on a stop, wrap or turn, and 0 on a plain step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/AniObj.h"
#include "AnimFixture.h"
#include "Storage/StoragePack.h"

extern int g_frameIncrement;

// A 5-frame morph animation (L = 4096) whose root x is 100 per frame, so off(f)
// is 100 * f / 1024 and every delta can be checked by hand.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With g_frameIncrement at 787 and a step of 256, each SetNextFrame advances 787 units;
        // the animation ends at 4096.
        g_frameIncrement = 787;
        CAniMgr::SetFrameIncrement(256);
        obj.reset(animtest::LoadEntry(datakit::WriteMorphObject(animtest::SteppingObject(5, 100)), "step.bin"));
        ASSERT_TRUE(obj);
        player.reset(CAniMgr::LoadAni(obj.get()));
        ASSERT_TRUE(player);
    }
    // 100 per whole frame plus the fraction of 1024 scaled to 100 and rounded down, e.g. Off(787)
    // = 76, Off(1574) = 100 + 53 = 153, Off(3935) = 300 + 84 = 384.
    static int Off(int pos) { return (pos >> 10) * 100 + (((pos & 1023) * 100) >> 10); }

    std::unique_ptr<CAniObj> obj;
    std::unique_ptr<CAniMgr> player;
};

TEST_F(PlayerTest, PlayOnceStopsOnTheSecondToLastFrame)
{
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    // Three steps stay short of 3072, and each reports only the root's motion over that step.
    const int expected[] = {787, 1574, 2361};
    for (int pos : expected) {
        EXPECT_EQ(player->SetNextFrame(1), 0);
        EXPECT_EQ(player->GetCurrentFrame(), pos);
        EXPECT_EQ(player->GetSpeedX(false), Off(pos) - Off(pos - 787));
    }
    // The next step would pass 3072, the start of the last frame, so it holds there, returns 1 and
    // reports no motion, as does every call after it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(player->SetNextFrame(1), 1);
        EXPECT_EQ(player->GetCurrentFrame(), 3072);
        EXPECT_EQ(player->GetSpeedX(false), 0);
    }
}

TEST_F(PlayerTest, LoopWrapsWithTheDeltaAcrossTheEnd)
{
    player->SetAnim(0, CAniMgr::MODE_FORWARD | CAniMgr::MODE_IGNORE_STOP, 0);
    player->SetFrame(3935);
    // 3935 + 787 = 4722 wraps to 626, and the speed adds the motion to the end (400 - 384) to the
    // motion from 0 to 626 (61), giving 77.
    EXPECT_EQ(player->SetNextFrame(1), 1);
    EXPECT_EQ(player->GetCurrentFrame(), 626);
    EXPECT_EQ(player->GetSpeedX(false), Off(4096) - Off(3935) + Off(626) - Off(0));
}

// A root that does not start at 0: the offset of frame 0 must cancel out of the
// delta across a wrap, in both directions, leaving the same motion as above.
TEST_F(PlayerTest, TheWrapDeltaDoesNotCountTheRootsStart)
{
    std::unique_ptr<CAniObj> shifted(animtest::LoadEntry(datakit::WriteMorphObject(animtest::SteppingObject(5, 100, 700)), "shifted.bin"));
    ASSERT_TRUE(shifted);
    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(shifted.get()));
    ASSERT_TRUE(p);
    p->SetAnim(0, CAniMgr::MODE_FORWARD | CAniMgr::MODE_IGNORE_STOP, 0);
    p->SetFrame(3935);
    EXPECT_EQ(p->SetNextFrame(1), 1);
    EXPECT_EQ(p->GetCurrentFrame(), 626);
    EXPECT_EQ(p->GetSpeedX(false), Off(4096) - Off(3935) + Off(626));

    // Stepping 787 back from 500 passes 0 and wraps to 3809 even without the ignore-stop bit; the
    // delta -48 + 371 - 400 = -77 mirrors the forward wrap.
    p->SetAnim(0, CAniMgr::MODE_BACKWARD, 0);
    p->SetFrame(500);
    EXPECT_EQ(p->SetNextFrame(0), 1);
    EXPECT_EQ(p->GetCurrentFrame(), 4096 - 287);
    EXPECT_EQ(p->GetSpeedX(false), -Off(500) + Off(4096 - 287) - Off(4096));
}

TEST_F(PlayerTest, BackwardSteps)
{
    player->SetAnim(0, CAniMgr::MODE_BACKWARD, 0);
    EXPECT_EQ(player->GetCurrentFrame(), 3072);
    // Backward play starts at 3072 and, with SetNextFrame(1), reaches 0 within ten steps and stops
    // there with no motion; d below is negative, -77.
    int r = 0;
    for (int i = 0; i < 10 && r == 0; ++i)
        r = player->SetNextFrame(1);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
    EXPECT_EQ(player->GetSpeedX(false), 0);

    player->SetFrame(500);
    EXPECT_EQ(player->SetNextFrame(0), 1);
    EXPECT_EQ(player->GetCurrentFrame(), 4096 - 287);
    const int d = Off(0) - Off(500) + Off(4096 - 287) - Off(4096);
    EXPECT_EQ(player->GetSpeedX(false), d);
    EXPECT_LT(d, 0);
}

TEST_F(PlayerTest, PingPongTurnsAtBothEnds)
{
    // Twenty steps cover 15740 units, several 3072-unit legs, so at least two turns must occur.
    player->SetAnim(0, CAniMgr::MODE_PINGPONG_FORWARD | CAniMgr::MODE_IGNORE_STOP, 0);
    player->SetAniState(CAniMgr::STATE_FORWARD_LEG);
    int turns = 0, lastTurnPos = -1;
    for (int i = 0; i < 20; ++i)
        if (player->SetNextFrame(0) == 1) {
            ++turns;
            lastTurnPos = player->GetCurrentFrame();
        }
    EXPECT_GE(turns, 2);
    EXPECT_GE(lastTurnPos, 0);
    // Without the ignore-stop bit the backward leg stops at 0.
    player->SetAnim(-1, 0, 0);
    player->SetAnim(0, CAniMgr::MODE_PINGPONG_FORWARD, 0);
    player->SetAniState(CAniMgr::STATE_BACKWARD_LEG);
    player->SetFrame(500);
    EXPECT_EQ(player->SetNextFrame(0), 1);
    EXPECT_EQ(player->GetCurrentFrame(), 0);
}

// Either ping-pong mode: its first leg turns into the way back at its end; the
// way back turns again with the ignore-stop bit, and stops at its end without it.
TEST_F(PlayerTest, PingPongLegsInBothDirections)
{
    struct Case {
        int mode, firstLeg, backLeg, stopPos;
    };
    // stopPos is where the way back ends: 0 after a forward first leg, 3072 after a backward one.
    const Case cases[] = {
        {CAniMgr::MODE_PINGPONG_FORWARD, CAniMgr::STATE_FORWARD_LEG, CAniMgr::STATE_BACKWARD_LEG, 0},
        {CAniMgr::MODE_PINGPONG_BACKWARD, CAniMgr::STATE_BACKWARD_LEG, CAniMgr::STATE_FORWARD_LEG, 3072},
    };
    auto stepToTurn = [&] {
        int r = 0;
        for (int i = 0; i < 20 && r == 0; ++i)
            r = player->SetNextFrame(0);
        return r;
    };
    for (const Case& c : cases) {
        for (int ignoreStop : {(int)CAniMgr::MODE_IGNORE_STOP, 0}) {
            SCOPED_TRACE(c.mode | ignoreStop);
            player->SetAnim(-1, 0, 0);
            player->SetAnim(0, c.mode | ignoreStop, 0);
            player->SetAniState(c.firstLeg);
            player->SetFrame(1500);
            EXPECT_EQ(stepToTurn(), 1);
            EXPECT_EQ(player->m_state, c.backLeg);
            EXPECT_EQ(stepToTurn(), 1);
            if (ignoreStop) {
                EXPECT_EQ(player->m_state, c.firstLeg);
            } else {
                EXPECT_EQ(player->m_state, c.backLeg);
                EXPECT_EQ(player->GetCurrentFrame(), c.stopPos);
            }
        }
    }
}

TEST_F(PlayerTest, RepeatedSetAnimKeepsThePositionAndDropsTransientBits)
{
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 0);
    player->SetNextFrame(0);
    // 0x3A1 & 0xFC5F = 0x001, so bits 0x020, 0x080, 0x100 and 0x200 are dropped, while the
    // position 787 from the first step stays.
    player->SetAnim(0, 0x3A1, 0);
    EXPECT_EQ(player->GetCurrentFrame(), 787);
    EXPECT_EQ(player->GetAnimMode(), 0x3A1 & 0xFC5F);
}

TEST_F(PlayerTest, FrameIncrementFollowsTheGameStep)
{
    // Halving the step halves the increment, rounded down: 787 / 2 gives 393.
    CAniMgr::SetFrameIncrement(128);
    EXPECT_EQ(CAniMgr::s_frameIncrement, 393);
    CAniMgr::SetFrameIncrement(256);
    EXPECT_EQ(CAniMgr::s_frameIncrement, 787);
}

TEST_F(PlayerTest, SaveRecordIs13BytesAndDropsTheFraction)
{
    u8 buffer[64] = {};
    // The third argument comes back as m_bMakeStatic after the round trip.
    player->SetAnim(0, CAniMgr::MODE_FORWARD, 1);
    player->SetFrame(3935);
    player->SetAniState(2);
    StoragePack pack(buffer, sizeof(buffer));
    pack.Reset();
    player->SaveAnimState(&pack);
    pack.WriteU8(0x5A);
    pack.WriteU8(0); // the coder holds the last byte back
    pack.Reset();
    std::unique_ptr<CAniMgr> other(CAniMgr::LoadAni(obj.get()));
    other->LoadAnimState(&pack);
    EXPECT_EQ(pack.ReadU8(), 0x5A) << "the record is 13 bytes";
    EXPECT_EQ(other->GetCurrentAnim(), 0);
    // 3935 comes back as 3072, so only the whole frame survives.
    EXPECT_EQ(other->GetCurrentFrame(), 3072);
    EXPECT_EQ(other->GetAnimMode(), CAniMgr::MODE_FORWARD);
    EXPECT_EQ(other->m_state, 2);
    EXPECT_EQ(other->m_bMakeStatic, 1);
}

TEST_F(PlayerTest, LoadedStateIsCheckedAgainstTheObject)
{
    struct Case { int16_t ani, frame; int expectAni, expectFrame; };
    // Animations 7 and -5 lie outside the object's single animation and load as -1 at 0; frame 40
    // lies past the five frames and is held to 4096, and frame -3 to 0.
    const Case cases[] = {{7, 1, -1, 0}, {0, 40, 0, 4096}, {0, -3, 0, 0}, {-5, 0, -1, 0}};
    for (const Case& c : cases) {
        u8 buffer[64] = {};
        StoragePack pack(buffer, sizeof(buffer));
        pack.Reset();
        pack.WriteS16(c.ani); pack.WriteS16(c.ani); pack.WriteS16(c.frame); pack.WriteS16(0);
        pack.WriteS16(0); pack.WriteU16(1); pack.WriteU8(0); pack.WriteU8(0);
        pack.Reset();
        player->LoadAnimState(&pack);
        EXPECT_EQ(player->GetCurrentAnim(), c.expectAni) << c.ani << "/" << c.frame;
        EXPECT_EQ(player->GetCurrentFrame(), c.expectFrame) << c.ani << "/" << c.frame;
        player->SetNextFrame(1); // must stay inside the object
    }
}

TEST_F(PlayerTest, SingleFrameAnimationStaysAtZero)
{
    std::unique_ptr<CAniObj> one(animtest::LoadEntry(datakit::WriteMorphObject(animtest::SteppingObject(1, 100)), "one.bin"));
    ASSERT_TRUE(one);
    std::unique_ptr<CAniMgr> p(CAniMgr::LoadAni(one.get()));
    // A single frame leaves nowhere to move, so in each mode the first step returns 1, stays at 0
    // and reports no motion.
    for (int mode : {1, 2, 4, 17}) {
        p->SetAnim(-1, 0, 0);
        p->SetAnim(0, mode, 0);
        EXPECT_EQ(p->SetNextFrame(0), 1) << mode;
        EXPECT_EQ(p->GetCurrentFrame(), 0);
        EXPECT_EQ(p->GetSpeedX(false), 0);
    }
}
