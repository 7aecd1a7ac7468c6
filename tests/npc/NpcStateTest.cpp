// The NPC's state machine frame by frame: the frozen far NPC, timed orders and
// their callback, arrival and the stuck test, the ground under a walker, the
// script's behaviour switch, lying after a knock-down, the fade-out, and the
// states a restored checkpoint can leave without what they need.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Entities/CPendul.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/HumanCombat.h"
#include "CharacterBoxes.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "KeyedObjectWriter.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

namespace npc_state_test {

using qvtest::NpcWorld;
using qvtest::TempBox;
typedef HumanState H;

namespace {

// Scales centimetres by 65536/100 in 64-bit arithmetic, because cm * 65536 would overflow a 32-bit
// int once cm passes 32767. For example, Fx(100) is 65536, Fx(1150) is 753664 and Fx(1) truncates
// to 655. Calls to world.Place and the z extents of TempBox take values scaled this way, while
// actor positions and targets are set in plain centimetres.
int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// Serves as the NPC's behaviour in these tests. Each callback only bumps a counter that the tests
// read. GetBehaviourType reports whatever a test puts in `type`, so the NPC can be made to see a
// combat behaviour without any combat logic behind it.
struct Recorder : CBaseBehaviour {
    // Defaults to the default behaviour type, so a scripted selection of BEHAVIOUR_DEFAULT matches
    // it and keeps it attached.
    int type = CActorHuman::BEHAVIOUR_DEFAULT;
    int finished = 0, stuck = 0, hang = 0, collisions = 0;
    void FreeBehaviour() override {}
    int GetBehaviourType() override { return type; }
    // Counted once for each order the NPC reports as finished; the timed-order tests compare this
    // count after each order.
    int StateFinishedCallback() override
    {
        ++finished;
        return 0;
    }
    void HandleStuckEvent(int) override { ++stuck; }
    void HandleWallHang(int) override { ++hang; }
    // Level and actor collisions share one counter, so the hook test can require that neither kind
    // was reported.
    void HandleLevelCollision(int, int, int) override { ++collisions; }
    void HandleActorCollision(int, CActor*) override { ++collisions; }
    void HandleNearFallEvent(int, int) override {}
};

// A visible guard at (10 m, 10 m) on the floor with the recorder attached; the
// hero 9 m away.
class NpcStates : public ::testing::Test {
protected:
    NpcWorld world;
    // Declared after world, so it is destroyed before world; TearDown therefore detaches it while
    // the NPC still exists, and the NPC is not left pointing at a destroyed recorder.
    Recorder rec;
    CActorHuman* npc = nullptr;

    // Puts the hero in place, adds one guard at (1000, 1000) cm and makes it visible so that
    // Update runs its states. It then hooks up the recorder and starts the guard idle. The ASSERT
    // on the alarm manager returns before Update is called through a null pointer.
    void SetUp() override
    {
        ASSERT_TRUE(world.ok());
        world.Place(Fx(100), Fx(100), 0, 0);
        npc = world.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1000, 1000, 0);
        npc->m_IsVisible = 1;
        npc->SetBehaviour(&rec);
        npc->ActionSetIdle(true);
        ASSERT_NE(world.level()->m_pAlarmManager, nullptr);
        world.level()->m_pAlarmManager->Update();
    }
    void TearDown() override
    {
        // Detaches only while the recorder is still the behaviour; tests that switch or clear the
        // behaviour leave nothing of the fixture's to detach.
        if (npc && npc->m_CurrentBehaviour == &rec)
            npc->SetBehaviour((CBaseBehaviour*)nullptr);
    }
    // Drives only the fixture's guard; NPCs added inside a test are updated through their own
    // Update calls.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            npc->Update();
    }
    int Incidents() { return world.level()->m_pAlarmManager->GetNumIncidents(); }
    // Returns -1 when there is no animation, so a before/after comparison still works without one.
    int Frame() { return npc->m_pAnimation ? npc->m_pAnimation->GetCurrentFrame() : -1; }
};

// Out of sight, the NPC skips its whole frame: the timed wait, the scripted movement, the
// animation and the alarm report. Only a dying NPC is carried on.
TEST_F(NpcStates, InvisibleNpcIsFrozenUnlessDying)
{
    npc->ActionWait(1, 10);
    npc->m_scriptSpeed.Init(5, 0, 0);
    npc->m_stance = E_Stance::STANCE_AGGRESSIVE;
    npc->m_IsVisible = 0;
    // The animation frame before the hidden updates; it must be the same after them.
    const int frame = Frame();
    Frames(5);
    // A crtTime of 0 and an x of 1000 show that neither the wait's clock nor the script speed of 5
    // was applied in any of the five frames.
    EXPECT_EQ(npc->crtTime, 0);
    EXPECT_EQ(npc->position.x, 1000);
    EXPECT_EQ(Frame(), frame);
    EXPECT_EQ(Incidents(), 0);

    npc->m_IsVisible = 1;
    Frames(1);
    // The first visible frame applies both: crtTime 1 and x = 1000 + 5 = 1005.
    EXPECT_EQ(npc->crtTime, 1);
    EXPECT_EQ(npc->position.x, 1005);
    // The aggressive stance set above is what makes this frame report an incident.
    EXPECT_EQ(Incidents(), 1) << "an aggressive guard reports itself every frame";

    // A dying NPC goes on dying out of sight.
    npc->m_IsVisible = 0;
    // The stance goes back to normal so that this frame raises no further report from it.
    npc->m_stance = E_Stance::STANCE_NORMAL;
    npc->crtTime = npc->maxTime;
    npc->SetHealthPoints(0);
    Frames(1);
    // Passing 0 to IsDeathState is how the test asks whether the NPC is in a death state after one
    // hidden frame with no health.
    EXPECT_TRUE(npc->IsDeathState(0));
}

// Timed orders report their end to the behaviour exactly once through StateFinishedCallback,
// whether they last zero frames, a few frames or an animation.
TEST_F(NpcStates, TimedOrdersEndWithOneCallback)
{
    // A wait of 0 frames ends in its first frame.
    npc->ActionWait(-1, 0);
    Frames(1);
    // The zero-length wait is already idle after one frame and has called back once.
    EXPECT_EQ(npc->GetState(), H::IDLE);
    EXPECT_EQ(rec.finished, 1);

    // Three frames of waiting and moving, the fourth ends it.
    npc->ActionWait(1, 3);
    // Moves 10 per frame along y while waiting, so after three frames y = 1000 + 3 * 10 = 1030.
    npc->m_scriptSpeed.Init(0, 10, 0);
    Frames(3);
    EXPECT_EQ(npc->GetState(), H::WAIT);
    EXPECT_EQ(npc->position.y, 1030);
    // The fourth frame ends the wait of 3 and makes the second callback.
    Frames(1);
    EXPECT_EQ(npc->GetState(), H::IDLE);
    EXPECT_EQ(rec.finished, 2);

    // Coughing in smoke does not move.
    world.level()->SmokeBombCough(npc);
    // The cough's length is set to 2 frames after it starts, so three frames are enough to see it
    // end.
    npc->maxTime = 2;
    Frames(3);
    EXPECT_EQ(npc->GetState(), H::IDLE);
    // y stays at 1030 although the script speed of 10 is still set, so the cough does not apply
    // it.
    EXPECT_EQ(npc->position.y, 1030);
    EXPECT_EQ(rec.finished, 3);
    // Clears the script speed so the animation orders below cannot drift the NPC.
    npc->m_scriptSpeed.Init(0, 0, 0);

    // A looping animation never ends its order.
    npc->ActionPlayAnim(300, CActorHuman::ANIM_LOOP);
    // Even after 200 frames the looping order is still running and has made no callback.
    Frames(200);
    EXPECT_EQ(npc->GetState(), H::PLAY_ANIM);
    EXPECT_EQ(rec.finished, 3);
    // A play-once animation does.
    npc->crtTime = npc->maxTime = 0;
    npc->ActionPlayAnim(300, CActorHuman::ANIM_ONCE);
    Frames(200);
    EXPECT_EQ(npc->GetState(), H::IDLE);
    EXPECT_EQ(rec.finished, 4);
}

TEST_F(NpcStates, AnimationStackPlaysInOrderAndCallsBackOnce)
{
    // Each call queues one animation; they must play back in the order they were pushed.
    npc->ActionPlayAnimWithStack(300);
    npc->ActionPlayAnimWithStack(310);
    npc->ActionPlayAnimWithStack(320);
    std::vector<int> seen;
    // Stops as soon as the state leaves PLAY_ANIM_W_STACK, or after 300 frames.
    for (int i = 0; i < 300 && npc->GetState() == H::PLAY_ANIM_W_STACK; ++i) {
        // Records an animation only when it differs from the last one seen, so each queued
        // animation shows up once.
        if (seen.empty() || seen.back() != npc->GetCurrentAnim())
            seen.push_back(npc->GetCurrentAnim());
        Frames(1);
    }
    EXPECT_EQ(seen, (std::vector<int>{300, 310, 320}));
    EXPECT_EQ(npc->GetState(), H::IDLE);
    // Only the end of the whole stack calls back, not the end of each animation in it.
    EXPECT_EQ(rec.finished, 1);

    // A stack emptied by a restored checkpoint ends the order instead of running off.
    npc->SetState(H::PLAY_ANIM_W_STACK);
    npc->SetAnim(300, CActorHuman::ANIM_ONCE);
    npc->m_AnimStackSize = 0;
    Frames(100);
    EXPECT_EQ(npc->GetState(), H::IDLE);
    // The size stays at 0 rather than being taken below it.
    EXPECT_EQ(npc->m_AnimStackSize, 0);
    EXPECT_EQ(rec.finished, 2);
}

// One arrival case: the target's offset from the NPC in cm, and whether that offset counts as
// arrived.
struct ArrivalCase {
    int dx, dy, dz;
    bool arrives;
};

TEST_F(NpcStates, ArrivalWithin29CmAcrossAnd199CmInHeight)
{
    // The cases across the floor bracket the limit: offsets of 29 (squared 841) and (20, 20)
    // (squared 800) arrive, while (21, 21) (squared 882) and 30 (squared 900) do not. In height,
    // 199 arrives either way and 200 does not, even with only 10 cm across.
    const ArrivalCase cases[] = {
        {29, 0, 0, true},   {30, 0, 0, false},   {20, 20, 0, true},   {21, 21, 0, false},
        {0, 0, 199, true},  {0, 0, -199, true},  {0, 0, 200, false},  {10, 0, -200, false},
    };
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << ", " << c.dz);
        // Each case starts again from the same spot, since the NPC could otherwise have stepped in
        // an earlier frame.
        npc->position.Init(1000, 1000, 0);
        npc->m_targetX = 1000 + c.dx;
        npc->m_targetY = 1000 + c.dy;
        // The target z is absolute; the NPC stands at z 0, so dz is the height difference.
        npc->m_targetZ = c.dz;
        // Walking on the spot: the idle animation carries no root motion.
        npc->SetState(H::WALK);
        // Setting both animations as loops leaves the NPC on the spot, so a single frame checks
        // the arrival test alone.
        npc->SetAnim(0, CActorHuman::ANIM_LOOP);
        npc->SetAnim(1, CActorHuman::ANIM_LOOP);
        Frames(1);
        EXPECT_EQ(npc->position.x, 1000);
        // An arrival drops the walk into idle within the same frame; a miss leaves it walking.
        EXPECT_EQ(npc->GetState(), c.arrives ? H::IDLE : H::WALK);
        EXPECT_EQ(rec.finished, 0) << "arrival is not a finished order";
    }
}

// Every gait on open ground, 10 m from its target: the NPC keeps moving, so it
// is never taken for stuck, and it arrives.
TEST_F(NpcStates, EveryGaitOnOpenGroundWalksTenMetresWithoutAStuckEvent)
{
    // Selects the order and setup each case gets: a sword drawn, a beam placed, or a run instead
    // of a walk.
    enum Gait { WALK, SWORD_WALK, BEAM_WALK, RUN };
    const struct {
        const char* name;
        Gait gait;
        H::_enum state;
        // An anim of 0 accepts any animation in the state; otherwise the NPC must also be seen
        // playing that animation.
        int anim;
    } cases[] = {
        {"walk", WALK, H::WALK, 0},
        {"sword walk", SWORD_WALK, H::WALK, 301},
        {"beam walk", BEAM_WALK, H::BEAM_WALK, 89},
        {"run", RUN, H::RUN, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stuck count is reset for each case, and the NPC is returned to the start, off any
        // beam, with the sword hidden and idle.
        rec.stuck = 0;
        npc->position.Init(1000, 1000, 0);
        npc->m_IsOnBeam = 0;
        npc->SwordHide();
        npc->m_isSwordOut = 0;
        npc->ActionSetIdle(true);
        if (c.gait == SWORD_WALK) {
            npc->SwordShow();
            npc->m_isSwordOut = 1;
        }
        // A beam along the way, flush with the floor.
        std::unique_ptr<TempBox> beam;
        if (c.gait == BEAM_WALK)
            beam.reset(new TempBox(world.level()->GetRigidWorld(), 900, 2100, 980, 1020, -Fx(50), Fx(1), 4));
        if (c.gait == RUN)
            npc->ActionRunTo(2000, 1000, 0);
        else
            npc->ActionWalkTo(2000, 1000, 0);
        bool inGait = false;
        int frames = 0;
        // Runs until idle or for at most 400 frames; `frames` is kept for the failure message.
        for (; frames < 400 && npc->GetState() != H::IDLE; ++frames) {
            npc->Update();
            // inGait becomes true if the NPC is seen in the expected state, and animation where
            // one is given, in at least one frame.
            if (npc->GetState() == c.state && (c.anim == 0 || npc->GetCurrentAnim() == c.anim))
                inGait = true;
        }
        EXPECT_TRUE(inGait);
        EXPECT_EQ(rec.stuck, 0);
        EXPECT_EQ(npc->GetState(), H::IDLE) << "arrived after " << frames << " frames";
        // Arrival lands within 29 cm of the target, the same limit the arrival test checks.
        EXPECT_NEAR(npc->position.x, 2000, 29);
        EXPECT_NEAR(npc->position.y, 1000, 29);
    }
}

// A walk blocked by a wall raises the stuck event on frame 17 and then every 16 frames after it,
// so events come on frames 17 and 33; it raises none while the walk is locked or near its target.
TEST_F(NpcStates, WalkerAgainstAWallRaisesTheStuckEventEverySixteenFrames)
{
    // A wall 5 m high across the path, starting 30 cm ahead of the NPC at x 1000 and reaching from
    // y 600 to 1400.
    TempBox wall(world.level()->GetRigidWorld(), 1030, 1400, 600, 1400, 0, Fx(500), 1);
    npc->ActionWalkTo(2000, 1000, 0);
    ASSERT_EQ(npc->GetState(), H::WALK);
    Frames(16);
    EXPECT_EQ(rec.stuck, 0);
    Frames(1);
    EXPECT_EQ(rec.stuck, 1);
    Frames(16);
    EXPECT_EQ(rec.stuck, 2);
    // The NPC never moved, so each event came from standing still against the wall.
    EXPECT_EQ(npc->position.x, 1000);

    // Near the target, or locked, there is no stuck test.
    npc->m_StuckTestCnt = 0;
    npc->m_WalkLocked = 1;
    Frames(40);
    EXPECT_EQ(rec.stuck, 2);
    npc->m_WalkLocked = 0;
    // Moves the target to 400 cm ahead, which is inside the wall; 40 frames against the wall still
    // raise nothing.
    npc->m_targetX = 1400;
    Frames(40);
    EXPECT_EQ(rec.stuck, 2);
}

// Ground below a walker is handled differently from ground below a standing NPC: a walker 200 cm
// above the floor is put down onto it at once and keeps walking, while a standing NPC enters FALL.
TEST_F(NpcStates, WalkerIsSetDownOntoLowerGroundAndAStandingOneFalls)
{
    npc->position.z = 200;
    npc->ActionWalkTo(2000, 1000, 0);
    Frames(1);
    EXPECT_EQ(npc->position.z, 0);
    EXPECT_EQ(npc->GetState(), H::WALK);

    npc->ActionSetIdle(true);
    npc->position.z = 200;
    Frames(1);
    EXPECT_EQ(npc->GetState(), H::FALL);
    // Forty frames are allowed for the fall to reach the floor and hand over to another state.
    Frames(40);
    EXPECT_EQ(npc->position.z, 0);
    EXPECT_NE(npc->GetState(), H::FALL);
}

TEST_F(NpcStates, ScriptedBehaviourSwitchSkipsTheRestOfTheFrame)
{
    npc->ActionWait(1, 10);
    // The same type the recorder reports, so no switch takes place and the wait goes on as normal.
    npc->m_ScriptSelBehaviour = CActorHuman::BEHAVIOUR_DEFAULT;
    Frames(1);
    EXPECT_EQ(npc->m_CurrentBehaviour, &rec) << "the same type stays";
    EXPECT_EQ(npc->crtTime, 1);

    // A different type makes the NPC replace its behaviour. The crtTime check below shows that the
    // wait did not advance in the frame of the switch.
    npc->m_ScriptSelBehaviour = CActorHuman::BEHAVIOUR_COMBAT;
    Frames(1);
    ASSERT_NE(npc->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(npc->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_EQ(npc->crtTime, 1);
    Frames(1);
    EXPECT_EQ(npc->crtTime, 2);
    // Clears the behaviour created by the switch, so TearDown sees that the recorder is no longer
    // attached and leaves the NPC alone.
    npc->SetBehaviour((CBaseBehaviour*)nullptr);
}

// A pushed-down NPC stays walk-locked while it falls and then waits on the ground. The wait's
// timer is held at 15 while the hero stands on the body; once the hero leaves, the NPC gets up,
// turns angry and then goes idle.
TEST_F(NpcStates, LyingNpcWaitsWhileTheHeroStandsOverIt)
{
    npc->ActionPushFall(0);
    ASSERT_EQ(npc->GetState(), H::PUSHED_FALL);
    int frames = 0;
    // FallWaitTimer stays 0 until the body is on the ground; the loop is bounded at 100 frames.
    while (npc->FallWaitTimer == 0 && frames < 100) {
        Frames(1);
        ++frames;
        EXPECT_EQ(npc->m_WalkLocked, 1);
    }
    ASSERT_EQ(npc->FallWaitTimer, 15) << "the body reached the ground";
    EXPECT_GT(Incidents(), 0) << "a knocked-down NPC is a major incident";

    // Puts the hero on the NPC by passing its centimetre position through Fx, the units Place
    // takes.
    world.Place(Fx(npc->position.x), Fx(npc->position.y), 0, 0);
    Frames(30);
    // Thirty frames with the hero on the body leave the timer at 15 and the NPC still down.
    EXPECT_EQ(npc->FallWaitTimer, 15);
    EXPECT_EQ(npc->GetState(), H::PUSHED_FALL);

    // With the hero back at (1 m, 1 m), fifteen frames take the timer to -1.
    world.Place(Fx(100), Fx(100), 0, 0);
    Frames(15);
    EXPECT_EQ(npc->FallWaitTimer, -1) << "getting up";
    Frames(100);
    EXPECT_EQ(npc->GetState(), H::IDLE) << "up, angry, then idle";
    EXPECT_EQ(npc->m_WalkLocked, 0);
}

// Fading to death lowers the transparency by 512 each frame. On the frame after fifteen steps, the
// NPC is deactivated and stripped of its animation, meshes and behaviour.
TEST_F(NpcStates, FadeLowersTheTransparencyBy512AFrameThenRemovesTheNpc)
{
    npc->SetHealthPoints(0);
    npc->ActionFadeAndDie(0, 0);
    ASSERT_EQ(npc->GetState(), H::FADE_DIE_NO_ORB);
    // Starts from the opaque value, whatever ActionFadeAndDie set.
    npc->m_transparencyValue = CActor::FADE_OPAQUE;
    Frames(1);
    // One step down: 7936 - 512 = 7424.
    EXPECT_EQ(npc->m_transparencyValue, 7936 - 512);
    Frames(14);
    // After fifteen steps: 7936 - 7680 = 256, and the NPC is still active.
    EXPECT_EQ(npc->m_transparencyValue, 7936 - 15 * 512);
    EXPECT_TRUE(npc->IsActive());
    // The sixteenth frame removes the NPC instead of taking another step.
    Frames(1);
    EXPECT_FALSE(npc->IsActive());
    // The transparency and its step are reset, the animation and meshes are released, and the
    // behaviour is cleared, so TearDown has nothing to detach.
    EXPECT_EQ(npc->m_transparencyValue, 7936);
    EXPECT_EQ(npc->m_transparencyValueStep, 0);
    EXPECT_EQ(npc->m_pAnimation, nullptr);
    EXPECT_EQ(npc->nMeshes, 0);
    EXPECT_EQ(npc->m_CurrentBehaviour, nullptr);

    // In slow motion the step shrinks with the frame.
    CActorHuman* slow = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(slow, nullptr);
    slow->ActionFadeAndDie(1, 0);
    slow->m_transparencyValue = CActor::FADE_OPAQUE;
    // The global frame increment is changed only for this one Update and restored straight away,
    // so the following frames and tests run at the normal increment.
    const int normal = g_frameIncrement;
    g_frameIncrement = 393;
    slow->Update();
    g_frameIncrement = normal;
    // The step is scaled by the increment: 393 * 512 = 201216, and 201216 / 787 = 255 in integer
    // division, so the expected value is 7681.
    EXPECT_EQ(slow->m_transparencyValue, 7936 - 393 * 512 / 787);
}

// Two states lose what they depend on. A ladder climb with no ladder box drops into a fall that
// lands within 40 frames, and a crossbow shot with no target returns to crossbow idle after one
// frame.
TEST_F(NpcStates, LadderWithoutItsBoxAndCrossbowWithoutItsTargetLetGo)
{
    npc->position.z = 100;
    npc->SetState(H::LADDER_CLIMB);
    npc->m_ladder_box = nullptr;
    Frames(1);
    EXPECT_EQ(npc->GetState(), H::FALL);
    Frames(40);
    EXPECT_EQ(npc->position.z, 0);

    npc->ActionSetIdle(true);
    // The actor argument is null, so only the point is given.
    npc->ActionShootCrossbow(nullptr, Vector3d(2000, 1000, 0));
    ASSERT_EQ(npc->GetState(), H::CROSSBOW_IDLE_SHOOT);
    Frames(1);
    EXPECT_EQ(npc->GetState(), H::CROSSBOW_IDLE);
    EXPECT_EQ(npc->GetCurrentAnim(), 161);
}

TEST_F(NpcStates, LadderClimbsToItsTopAndPullsUp)
{
    // A ladder side from the floor to 3 m.
    TempBox ladder(world.level()->GetRigidWorld(), 1030, 1060, 980, 1020, 0, Fx(300), 5);
    // Starts the climb directly against the box, facing +x (1024) toward it; the box lies 30 to 60
    // cm ahead.
    npc->SetState(H::LADDER_CLIMB);
    npc->m_ladder_box = &ladder.box;
    npc->dir = 1024;
    Frames(1);
    EXPECT_EQ(npc->GetState(), H::LADDER_CLIMB);
    EXPECT_EQ(npc->GetCurrentAnim(), 81);
    // The first frame is already in the climb animation 81 and 14 cm up.
    EXPECT_EQ(npc->position.z, 14);
    int frames = 1;
    // `frames` counts across both loops, so the climb and the pull-up together are bounded at 400
    // frames.
    while (npc->GetState() == H::LADDER_CLIMB && frames < 200) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(npc->GetState(), H::LADDER_PULL_UP);
    // Reaching the top switches to the pull-up state and its animation 83.
    EXPECT_EQ(npc->GetCurrentAnim(), 83);
    while (npc->GetState() == H::LADDER_PULL_UP && frames < 400) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(npc->GetState(), H::IDLE);
    // Ends idle at x 1051, inside the box's x range of 1030 to 1060.
    EXPECT_EQ(npc->position.x, 1051) << "one step onto the ledge";
}

} // namespace

namespace {

// The sword combat's answers as a test needs them: the blows land or miss as
// told, and every call is counted.
struct CombatRecorder : IHumanCombat {
    // Sets whether each reach test reports a hit; the recorder itself never changes the hero.
    bool lands = true;
    int attacks = 0, combatFrames = 0;
    std::vector<int> blows; // damage of each reach test
    // Installs itself as the global combat handler for as long as it exists.
    CombatRecorder() { g_pHumanCombat = this; }
    // Sets the global to null on destruction rather than restoring an earlier handler;
    // RealSwordCombat is the one that restores.
    ~CombatRecorder() override { g_pHumanCombat = nullptr; }
    void UpdateCombat(CActorHuman*) override { ++combatFrames; }
    void UpdateCombatPosition(CActorHuman*) override {}
    void ActionAttackHero(CActorHuman*) override { ++attacks; }
    void LockOnHeroTarget(CActorHuman*, int) override {}
    // Records the damage exactly as passed and answers with `lands`.
    bool TryToHurtZabrin(CActorHuman*, int damage, int, int) override
    {
        blows.push_back(damage);
        return lands;
    }
    void ShieldGuyTriggerAlarm(CActorHuman*, int, int, int) override {}
    void ActionUnsheathSword(CActorHuman*) override {}
};

// In the ring, a guard looking at the hero starts a feint (PREPARE2HIT) only on a draw above 800,
// which also sets a 50-frame cool-down. The feint plays 463, 464 and 462, requests one attack at
// timer 8 and goes back to LOOK_AT. Afterwards a guard with the default behaviour counts the
// cool-down down by one each frame.
TEST_F(NpcStates, FeintInTheRingPlaysItsSequenceAroundOneAttack)
{
    // Installs the counting combat handler for this test, so the attack request is only counted
    // and no sword combat runs.
    CombatRecorder combat;
    Level* level = world.level();
    // The recorder reports combat, so the guard acts as a ring NPC while feinting.
    rec.type = CActorHuman::BEHAVIOUR_COMBAT;
    CActorHuman* other = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(other, nullptr);
    world.hero->m_opponent = other;
    npc->ActionLookAt(world.hero->position.x, world.hero->position.y);

    // Draws up to 800 keep it looking.
    level->m_nNPCPrepareToHitCD = 0;
    // Seeds the game's next draw in 0..1000 to come out as 800.
    qvtest::SeedNextDraw(world.game(), 0, 1000, 800);
    Frames(1);
    EXPECT_EQ(npc->GetState(), H::LOOK_AT);
    EXPECT_EQ(level->m_nNPCPrepareToHitCD, 0);

    // A draw of 801 starts the feint.
    qvtest::SeedNextDraw(world.game(), 0, 1000, 801);
    Frames(1);
    ASSERT_EQ(npc->GetState(), H::PREPARE2HIT);
    EXPECT_EQ(level->m_nNPCPrepareToHitCD, 50);
    std::vector<int> anims{npc->GetCurrentAnim()};
    int attackAt = -1;
    // Bounded at 400 frames; stops when the feint leaves PREPARE2HIT.
    for (int i = 0; i < 400 && npc->GetState() == H::PREPARE2HIT; ++i) {
        Frames(1);
        if (anims.back() != npc->GetCurrentAnim())
            anims.push_back(npc->GetCurrentAnim());
        // Records the feint timer on the first frame the attack count reaches one.
        if (combat.attacks == 1 && attackAt < 0)
            attackAt = npc->m_PrepareToHitTimer;
    }
    EXPECT_EQ(anims, (std::vector<int>{463, 464, 462}));
    EXPECT_EQ(combat.attacks, 1);
    EXPECT_EQ(attackAt, 8) << "the attack comes after the third feint";
    EXPECT_EQ(npc->GetState(), H::LOOK_AT);
    EXPECT_GT(combat.combatFrames, 0) << "the sword combat is driven every frame";

    // Another NPC in LOOK_AT counts the cool-down down.
    rec.type = CActorHuman::BEHAVIOUR_DEFAULT;
    const int cd = level->m_nNPCPrepareToHitCD;
    Frames(1);
    EXPECT_EQ(level->m_nNPCPrepareToHitCD, cd - 1);
    // Clears the hero's opponent so it does not stay set to the other guard.
    world.hero->m_opponent = nullptr;
}

// The game's own sword combat for the length of one test, and whatever answered
// before put back afterwards.
struct RealSwordCombat {
    // The default member initializer runs before the constructor body, so `before` holds whatever
    // handler was installed until then.
    IHumanCombat* before = g_pHumanCombat;
    // Installs the game's sword combat; the destructor puts `before` back.
    RealSwordCombat() { g_pHumanCombat = HumanSwordCombat(); }
    ~RealSwordCombat() { g_pHumanCombat = before; }
};

// At the third feint the sword combat starts the NPC's first attack on a hero
// within reach: against a hero swinging his own sword too, and against one
// standing by; a hero in mid-air is not attacked and the feint plays to its end.
TEST_F(NpcStates, TheFeintsAttackIsTheSwordCombatsFirstBlow)
{
    const struct {
        const char* name;
        ZabrinState::_enum heroState;
        bool attacks;
    } cases[] = {
        {"the hero swings", ZabrinState::COMBAT_ATTACK, true},
        {"the hero stands", ZabrinState::IDLE, true},
        {"the hero jumps", ZabrinState::JUMP, false},
    };
    // Kept so the end of the test can check that every case restored the handler.
    IHumanCombat* const before = g_pHumanCombat;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so the game's sword combat is installed and removed again for
        // each case.
        RealSwordCombat combat;
        // The hero stands 150 cm from the NPC along y, at (1000, 1150) cm.
        world.Place(Fx(1000), Fx(1150), 0, 0);
        npc->addActorFlag(ACTOR_FLAG_NO_GRAB);
        // Puts the NPC at the start of a feint: substate 0, animation 463, PREPARE2HIT, timer 0.
        npc->m_subState = 0;
        npc->SetAnim(463, CActorHuman::ANIM_LOOP);
        npc->SetState(H::PREPARE2HIT);
        npc->m_PrepareToHitTimer = 0;
        // The hero begins each case with no opponent and in the case's state.
        world.hero->SetOpponent(nullptr);
        world.hero->m_state = c.heroState;
        std::vector<int> anims{npc->GetCurrentAnim()};
        // Runs until the feint's state changes, or for at most 400 frames.
        for (int i = 0; i < 400 && npc->GetState() == H::PREPARE2HIT; ++i) {
            Frames(1);
            if (anims.back() != npc->GetCurrentAnim())
                anims.push_back(npc->GetCurrentAnim());
        }
        if (c.attacks) {
            EXPECT_EQ(npc->GetState(), H::COMBAT_ATTACK);
            EXPECT_EQ(npc->m_subState, ATTACK_1);
            EXPECT_EQ(npc->m_attackCounter, 1);
            EXPECT_EQ(npc->m_opponent, world.hero);
            // The first blow leaves the hero in COMBAT_HIT with the NPC as its opponent, and the
            // NPC with the hero as its opponent.
            EXPECT_EQ(world.hero->m_state, ZabrinState::COMBAT_HIT);
            EXPECT_EQ(world.hero->m_opponent, npc);
            EXPECT_EQ(npc->m_PrepareToHitTimer, 8) << "the attack came after the third feint";
        } else {
            EXPECT_EQ(anims, (std::vector<int>{463, 464, 462}));
            EXPECT_EQ(npc->GetState(), H::LOOK_AT);
            EXPECT_EQ(npc->m_attackCounter, 0);
            // The jump is untouched, and the full feint sequence played instead.
            EXPECT_EQ(world.hero->m_state, ZabrinState::JUMP);
        }
        // Resets the NPC and the hero's opponent so the next case starts clean.
        npc->ActionSetIdle(true);
        world.hero->SetOpponent(nullptr);
    }
    EXPECT_EQ(g_pHumanCombat, before) << "the answer from before is back";
}

// An axe guard's first attack plays through to its second, and the second ends in axe idle. Each
// swing sounds once and makes reach tests through the combat handler. The hero's reaction depends
// on its state: knocked down, blocking, or left alone when the reach test misses.
TEST_F(NpcStates, AxeSwingsHitThroughTheReachTestAndABlockHolds)
{
    // The counting handler records the damage of each reach test and decides whether it lands.
    CombatRecorder combat;
    CActorHuman* axe = world.AddNpc(CActorHuman::WP_AXE, 0);
    ASSERT_NE(axe, nullptr);
    // The axe guard stands at x 300 facing -x (3072), and the hero stands 100 cm in front of it at
    // x 200.
    axe->position.Init(300, 1000, 0);
    axe->m_IsVisible = 1;
    axe->dir = 3072;
    world.Place(Fx(200), Fx(1000), 0, 0);
    // Collects the ids of the sounds played while it exists.
    qvtest::NpcSounds heard;
    axe->SetAnim(260, CActorHuman::ANIM_LOOP);
    axe->SetState(H::AXEGUY_ATTACK1);
    // Bounded at 100 frames; stops when the first attack hands over to the next state.
    for (int i = 0; i < 100 && axe->GetState() == H::AXEGUY_ATTACK1; ++i)
        axe->Update();
    EXPECT_EQ(axe->GetState(), H::AXEGUY_ATTACK2);
    EXPECT_EQ(axe->GetCurrentAnim(), 261);
    EXPECT_EQ(heard.ids, (std::vector<int>{172})) << "the hero is near";
    // Two reach tests, made with damage 0 and then -40, as passed to the handler.
    EXPECT_EQ(combat.blows, (std::vector<int>{0, -40}));
    // The handler only records, so this knock-down is set by the axe guard's own state code.
    EXPECT_EQ(world.hero->m_state, ZabrinState::COMBAT_HIT_TO_GROUND);

    // A hero waiting in a block turns the next blow into COMBAT_BLOCK.
    world.hero->m_state = ZabrinState::COMBAT_BLOCK_WAIT;
    for (int i = 0; i < 100 && axe->GetState() == H::AXEGUY_ATTACK2; ++i)
        axe->Update();
    EXPECT_EQ(axe->GetState(), H::AXEGUY_IDLE);
    EXPECT_EQ(axe->GetCurrentAnim(), 262);
    EXPECT_EQ(heard.ids, (std::vector<int>{172, 173}));
    EXPECT_EQ(combat.blows, (std::vector<int>{0, -40, 0})) << "a block takes no damage";
    EXPECT_EQ(world.hero->m_state, ZabrinState::COMBAT_BLOCK);

    // A missed swing touches nothing.
    combat.lands = false;
    world.hero->m_state = ZabrinState::IDLE;
    axe->SetAnim(260, CActorHuman::ANIM_LOOP);
    axe->SetState(H::AXEGUY_ATTACK1);
    for (int i = 0; i < 100 && axe->GetState() == H::AXEGUY_ATTACK1; ++i)
        axe->Update();
    // A miss leaves the hero idle.
    EXPECT_EQ(world.hero->m_state, ZabrinState::IDLE);
}

// A shield guard facing -x throws only a hero standing in front and close. The thrown hero loses
// 30 health and gets m_dir 1024. In every case the bash ends idle with the opponent cleared.
TEST_F(NpcStates, ShieldBashThrowsAHeroInFrontOnly)
{
    CActorHuman* shield = world.AddNpc(CActorHuman::WP_SHIELD, 0);
    ASSERT_NE(shield, nullptr);
    shield->position.Init(300, 1000, 0);
    shield->m_IsVisible = 1;
    shield->dir = 3072; // facing -x
    struct BashCase {
        int heroX;
        bool thrown;
    };
    // x 200 is 100 cm in front of the guard, x 400 is behind it, and x 150 is 150 cm in front.
    for (BashCase c : {BashCase{200, true}, BashCase{400, false}, BashCase{150, false}}) {
        SCOPED_TRACE(c.heroX);
        world.Place(Fx(c.heroX), Fx(1000), 0, 0);
        // Each case starts the hero at full health, so the 30-point loss can be checked on its
        // own.
        world.hero->SetHealthPoints(world.hero->GetMaxHealthPoints());
        const int health = world.hero->GetHealthPoints();
        shield->SetAnim(347, CActorHuman::ANIM_LOOP);
        shield->SetState(H::SHIELDGUY_ATTACK);
        shield->SetOpponent(world.hero);
        // Runs until the bash animation 347 hands over to 348, or for at most 100 frames.
        for (int i = 0; i < 100 && shield->GetCurrentAnim() == 347; ++i)
            shield->Update();
        EXPECT_EQ(shield->GetCurrentAnim(), 348);
        EXPECT_EQ(world.hero->m_state == ZabrinState::COMBAT_HIT_TO_GROUND, c.thrown);
        EXPECT_EQ(world.hero->GetHealthPoints(), c.thrown ? health - 30 : health);
        if (c.thrown) {
            EXPECT_EQ(world.hero->m_dir, 1024) << "thrown away from the guard";
        }
        // Then runs until the bash state ends.
        for (int i = 0; i < 100 && shield->GetState() == H::SHIELDGUY_ATTACK; ++i)
            shield->Update();
        EXPECT_EQ(shield->GetState(), H::IDLE);
        EXPECT_EQ(shield->m_opponent, nullptr);
        // Stands the hero up again for the next case.
        world.hero->m_state = ZabrinState::IDLE;
    }
}

} // namespace

namespace {

// An NPC bound to an area is held inside it. When an update finds it outside, it gets back the x
// it had on its last update, while the new y is kept.
TEST(NpcStateArea, AreaBoundNpcIsKeptInsideByItsFrame)
{
    // A mission with two waypoints, a start and an area; their type and mode numbers are used as
    // given.
    datakit::MissionResource r;
    datakit::ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    datakit::ResWaypoint area;
    area.id = 1;
    area.type = 1;
    area.x = 500;
    area.y = 500;
    area.areaMode = 2;
    area.radius1 = 100;
    area.radius2 = 100;
    r.waypoints = {start, area};
    // A world built from this mission instead of the default one.
    NpcWorld world(&r);
    ASSERT_TRUE(world.ok());
    CActorHuman* n = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(n, nullptr);
    n->m_IsVisible = 1;
    n->ActionSetIdle(true);
    // Binds the NPC to the second of the resource's waypoints.
    n->m_AreaBound = &world.level()->GetGameResource()->m_waypoints[1];
    // Starts 20 cm from the area's centre on each axis, about 28 cm away, inside a radius of 100.
    n->position.Init(520, 480, 0);
    // This update inside the area gives the NPC an x of 520 to go back to.
    n->Update();
    // A shove out across x: the frame takes the last x back and keeps the new y.
    n->position.Init(700, 490, 0);
    n->Update();
    EXPECT_EQ(n->position.x, 520);
    EXPECT_EQ(n->position.y, 490);
}

} // namespace

namespace {

// An idle guard mumbles one of the sounds 121..125 only on a draw of 9 or below out of 0..100. It
// stays silent while the alarm is raised, when the hero is 180 cm or more above it, or when it is
// sleepy. A sleepy guard shows its icon until a suspicious stance clears it.
TEST_F(NpcStates, IdleGuardMumblesOnDrawsUpTo9AndASleeperShowsItsIcon)
{
    // Each call listens afresh and seeds every frame's draw to `draw`; it stops at the first sound
    // or after 60 frames.
    auto idleUntilTheAnimationLoops = [&](int draw) {
        qvtest::NpcSounds heard;
        for (int i = 0; i < 60 && heard.ids.empty(); ++i) {
            qvtest::SeedNextDraw(world.game(), 0, 100, draw);
            Frames(1);
        }
        return heard.ids;
    };
    world.Place(Fx(1000), Fx(900), 0, 0);
    // A draw of 10 keeps the guard silent; a draw of 9 gives exactly one sound.
    EXPECT_TRUE(idleUntilTheAnimationLoops(10).empty());
    const std::vector<int> voice = idleUntilTheAnimationLoops(9);
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_GE(voice[0], 121);
    EXPECT_LE(voice[0], 125);

    // Nor while the alarm is up.
    world.level()->m_pAlarmManager->SetGlobalAlarmLevel(50);
    EXPECT_TRUE(idleUntilTheAnimationLoops(0).empty());
    world.level()->m_pAlarmManager->SetGlobalAlarmLevel(0);

    // A hero 180 cm above, or a sleeper, hears nothing.
    world.Place(Fx(1000), Fx(900), 0, 0);
    // A height of 180 silences the guard, while 179 still lets it mumble.
    world.hero->position.z = 180;
    EXPECT_TRUE(idleUntilTheAnimationLoops(0).empty());
    world.hero->position.z = 179;
    EXPECT_EQ(idleUntilTheAnimationLoops(0).size(), 1u);
    world.Place(Fx(1000), Fx(900), 0, 0);
    // Made sleepy, the guard is silent on a draw of 0 and shows the sleepy icon.
    npc->ActionSetSleepy(1);
    EXPECT_TRUE(idleUntilTheAnimationLoops(0).empty());
    EXPECT_EQ(npc->m_iconAboveHead_type, ICON_SLEEPY);
    // A suspicious stance clears the icon within one frame.
    npc->m_stance = E_Stance::STANCE_SUSPICIOUS;
    Frames(1);
    EXPECT_EQ(npc->m_iconAboveHead_type, ICON_OBJECT_NONE) << "awake enough to look around";
}

} // namespace

// A wall run climbs exactly 25 per frame, moving from the run-up 29 into the loop 30. Once a step
// has carried it past m_wall_run_max_z with no ledge above, it falls and no hang is reported.
TEST_F(NpcStates, WallRunClimbs25CmAFrameAndFallsPastItsReachWithoutALedge)
{
    // A 5 m wall of climbable sides with no ledge on top, 30 cm ahead.
    TempBox wall(world.level()->GetRigidWorld(), 1030, 1430, 800, 1200, 0, Fx(500), 3);
    // The collision point only names the box the run is made against.
    CollisionPoint at;
    at.pRigidAABOX = &wall.box;
    npc->dir = 1024;
    npc->SetState(H::WALK);
    npc->ActionWallRun(&at, 1024);
    ASSERT_EQ(npc->GetState(), H::WALL_RUN);
    ASSERT_EQ(npc->GetCurrentAnim(), 29);
    std::vector<int> anims{29};
    // Tracks the height of the last frame still in WALL_RUN.
    int z = npc->position.z, frames = 0;
    while (npc->GetState() == H::WALL_RUN && frames < 40) {
        Frames(1);
        ++frames;
        // Leaves the loop before the height check on the frame the run ends, since the falling
        // frame does not climb 25.
        if (npc->GetState() != H::WALL_RUN)
            break;
        EXPECT_EQ(npc->position.z - z, 25) << frames;
        z = npc->position.z;
        if (npc->GetCurrentAnim() != anims.back())
            anims.push_back(npc->GetCurrentAnim());
    }
    // The run-up plays into the running cycle, which loops.
    EXPECT_EQ(anims, (std::vector<int>{29, 30}));
    EXPECT_EQ(npc->GetState(), H::FALL);
    // The last climbing height lies above the reach but within one 25 cm step of it, so the fall
    // follows the step that passed it.
    EXPECT_GT(z, npc->m_wall_run_max_z);
    EXPECT_LE(z, npc->m_wall_run_max_z + 25);
    EXPECT_EQ(rec.hang, 0);
}

// An NPC set hanging with animation 31 moves into the hang loop 24 and reports the hang to its
// behaviour once. It then stays at the same height for 100 frames with no further report.
TEST_F(NpcStates, HangingNpcSettlesIntoItsLoopAndTellsItsBehaviourOnce)
{
    npc->position.z = 100;
    npc->SetState(H::HANG_IDLE);
    npc->SetAnim(31, CActorHuman::ANIM_LOOP);
    int frames = 0;
    // Runs until animation 31 hands over, or for at most 100 frames.
    for (; frames < 100 && npc->GetCurrentAnim() == 31; ++frames)
        Frames(1);
    EXPECT_EQ(npc->GetCurrentAnim(), 24);
    EXPECT_EQ(rec.hang, 1);
    // Hanging on: the loop restarts without another call.
    Frames(100);
    EXPECT_EQ(npc->GetState(), H::HANG_IDLE);
    EXPECT_EQ(npc->GetCurrentAnim(), 24);
    EXPECT_EQ(npc->position.z, 100);
    EXPECT_EQ(rec.hang, 1);
}

// A trip back from 40 cm up lands and gets up into idle. A landing begun while another animation
// still plays first finishes that animation, then plays the get-up 272, and only the end of 272
// makes the NPC idle.
TEST_F(NpcStates, TrippedNpcLandsGetsUpAndStandsIdle)
{
    // Thrown back from 40 cm up: through the air, the landing, the get-up.
    npc->position.z = 40;
    npc->ActionCombatTripBack();
    // Records each state change, starting from the state the action set.
    std::vector<int> seen{npc->GetState()};
    for (int f = 0; f < 300 && npc->GetState() != H::IDLE; ++f) {
        Frames(1);
        if (npc->GetState() != seen.back())
            seen.push_back(npc->GetState());
    }
    EXPECT_EQ(seen, (std::vector<int>{H::COMBAT_TRIP_BACK, H::COMBAT_TRIP_BACK_LAND, H::IDLE}));
    EXPECT_EQ(npc->position.z, 0);

    // Landed with another animation still playing: the get-up (272) follows it,
    // and only its end stands the NPC up.
    npc->SetState(H::COMBAT_TRIP_BACK_LAND);
    // Puts the NPC in the landing state with animation 207 still playing.
    npc->SetAnim(207, CActorHuman::ANIM_LOOP);
    int frames = 0;
    // Waits for 207 to hand over, which must be to 272 while the state stays the landing.
    for (; frames < 100 && npc->GetCurrentAnim() == 207; ++frames)
        Frames(1);
    EXPECT_EQ(npc->GetCurrentAnim(), 272);
    EXPECT_EQ(npc->GetState(), H::COMBAT_TRIP_BACK_LAND);
    for (frames = 0; frames < 100 && npc->GetState() == H::COMBAT_TRIP_BACK_LAND; ++frames)
        Frames(1);
    EXPECT_EQ(npc->GetState(), H::IDLE);
    // The get-up took more than one frame, so the idle came from its end and not from its start.
    EXPECT_GT(frames, 1);
}

// An archer takes out its crossbow into crossbow idle (animation 161), with the crossbow slot at 1
// for "in the hands". It aims in that same state with the animation running on, and puts the
// crossbow back into idle (animation 1), where the slot changes to 5 once the put-back animation
// is at frame 4096 or later.
TEST_F(NpcStates, CrossbowComesIntoTheHandsHoldsAndGoesOntoTheBack)
{
    // A second NPC is used and updated through its own Update, since Frames drives only the
    // fixture's guard.
    CActorHuman* archer = world.AddNpc(CActorHuman::WP_ARCHER, 0);
    ASSERT_NE(archer, nullptr);
    archer->position.Init(1200, 1000, 0);
    archer->m_IsVisible = 1;
    archer->ActionSetIdle(true);
    // The index of m_actorObjectsPH that this test reads as the crossbow's slot.
    const int CROSSBOW = 0;
    archer->ActionTakeOutCrossbow();
    ASSERT_EQ(archer->GetState(), H::CROSSBOW_IDLE_TAKE_OUT);
    for (int f = 0; f < 100 && archer->GetState() == H::CROSSBOW_IDLE_TAKE_OUT; ++f)
        archer->Update();
    EXPECT_EQ(archer->GetState(), H::CROSSBOW_IDLE);
    EXPECT_EQ(archer->GetCurrentAnim(), 161);
    EXPECT_EQ(archer->m_actorObjectsPH[CROSSBOW], 1) << "in the hands";

    // Aiming goes on in the same state and animation, the animation running.
    const int first = archer->m_pAnimation->GetCurrentFrame();
    for (int f = 0; f < 100; ++f)
        archer->Update();
    EXPECT_EQ(archer->GetState(), H::CROSSBOW_IDLE);
    EXPECT_EQ(archer->GetCurrentAnim(), 161);
    EXPECT_NE(archer->m_pAnimation->GetCurrentFrame(), first);
    EXPECT_EQ(archer->m_actorObjectsPH[CROSSBOW], 1);

    // Put back: onto the back from the fourth frame on, then idle.
    archer->ActionPutBackCrossbow();
    ASSERT_EQ(archer->GetState(), H::CROSSBOW_IDLE_PUT_BACK);
    bool sawHands = false, sawBack = false;
    for (int f = 0; f < 100 && archer->GetState() == H::CROSSBOW_IDLE_PUT_BACK; ++f) {
        archer->Update();
        // Leaves the loop on the frame the state ends, since idle is checked separately below.
        if (archer->GetState() != H::CROSSBOW_IDLE_PUT_BACK)
            break;
        const bool back = archer->m_pAnimation->GetCurrentFrame() >= 4096;
        // Before frame 4096 the slot must read 1, and from then on 5.
        EXPECT_EQ(archer->m_actorObjectsPH[CROSSBOW], back ? 5 : 1) << archer->m_pAnimation->GetCurrentFrame();
        (back ? sawBack : sawHands) = true;
    }
    EXPECT_TRUE(sawHands);
    EXPECT_TRUE(sawBack);
    EXPECT_EQ(archer->GetState(), H::IDLE);
    EXPECT_EQ(archer->GetCurrentAnim(), 1);
    EXPECT_EQ(archer->m_actorObjectsPH[CROSSBOW], 5);
}

// A victim left by the hero's kill from behind holds in SILENT_KILL_IDLE for 32 frames, counting
// m_timer down, and then counters, ending idle and facing the hero as a guard. A former archer
// also gets the ex-archer flag, a combat behaviour and an emptied crossbow slot (-1); a plain
// guard gets no behaviour.
TEST_F(NpcStates, StealthKillVictimHolds32FramesThenTurnsOnTheHero)
{
    struct Case {
        const char* name;
        int wpType;
        bool exArcher;
    };
    const Case cases[] = {{"guard", CActorHuman::WP_GUARD, false}, {"archer", CActorHuman::WP_ARCHER, true}};
    // Raised by 200 before each case, so the victims stand apart at y 1400 and 1600.
    int y = 1200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 200;
        CActorHuman* v = world.AddNpc(c.wpType, 0);
        ASSERT_NE(v, nullptr);
        v->position.Init(1000, y, 0);
        v->m_IsVisible = 1;
        // The victim faces 2048 at the start and must end at 1024, toward the hero on its +x side.
        v->dir = 2048;
        // The hero 3 m to the victim's +X side.
        world.Place(Fx(1300), Fx(y), 0, 0);
        // As the hero's kill from behind leaves it.
        v->SetState(H::SILENT_KILL_HIT);
        v->SetAnim(339, CActorHuman::ANIM_LOOP);
        // Runs until the hit hands over, or for at most 100 frames.
        for (int f = 0; f < 100 && v->GetState() == H::SILENT_KILL_HIT; ++f)
            v->Update();
        ASSERT_EQ(v->GetState(), H::SILENT_KILL_IDLE);
        EXPECT_EQ(v->GetCurrentAnim(), 62);
        // The hold starts with animation 62 and a timer of 32.
        EXPECT_EQ(v->m_timer, 32);
        // Thirty-one frames bring the timer to 1 and the victim still holds.
        for (int f = 0; f < 31; ++f)
            v->Update();
        EXPECT_EQ(v->GetState(), H::SILENT_KILL_IDLE);
        EXPECT_EQ(v->m_timer, 1);
        // The thirty-second frame starts the counter, animation 342.
        v->Update();
        ASSERT_EQ(v->GetState(), H::SILENT_KILL_COUNTER);
        EXPECT_EQ(v->GetCurrentAnim(), 342);
        for (int f = 0; f < 100 && v->GetState() == H::SILENT_KILL_COUNTER; ++f)
            v->Update();
        EXPECT_EQ(v->GetState(), H::IDLE);
        EXPECT_EQ(v->GetCurrentAnim(), 101);
        EXPECT_EQ(v->dir, 1024) << "facing the hero";
        EXPECT_EQ(v->m_actorType, NPC_KIND_GUARD);
        EXPECT_EQ(v->getActorFlag(ACTOR_FLAG_EX_ARCHER) != 0, c.exArcher);
        if (c.exArcher) {
            ASSERT_NE(v->m_CurrentBehaviour, nullptr);
            EXPECT_EQ(v->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_COMBAT);
            EXPECT_EQ(v->m_actorObjectsPH[0], -1) << "the crossbow put away";
        } else {
            EXPECT_EQ(v->m_CurrentBehaviour, nullptr);
        }
    }
}

// One update of a hanging weight throws the standing guard below it into a fall, 100 cm along x. A
// guard that is already falling is left where it is.
TEST_F(NpcStates, SwingingWeightThrowsAStandingNpcIntoAFallAndLeavesAFallingOne)
{
    // The level answers the moving entities from the mission's start on.
    world.level()->RegisterEntitySeams(true);
    // Registering the seams must leave the global moving-entity level set before a pendulum is
    // made.
    ASSERT_NE(g_pMovingEntityLevel, nullptr);
    CActorHuman* falling = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(falling, nullptr);
    // A second guard 10 cm to the side of the fixture's guard and 60 cm up, put into a fall before
    // the weight exists.
    falling->position.Init(1010, 1000, 60);
    falling->ActionSetIdle(true);
    falling->ActionFall();
    ASSERT_EQ(falling->GetState(), H::FALL);
    // A weight hanging 1.92 m from 3 m up, at rest over both.
    CPendul weight;
    // Init must return 0 for the weight to be used.
    ASSERT_EQ(weight.Init(1000, 1000, 300, 6, 0, 0, 0, 0, 3, 0), 0);
    weight.Update();
    EXPECT_EQ(npc->GetState(), H::FALL);
    EXPECT_EQ(npc->position.x, 1100) << "thrown 100 cm the way the weight swings";
    EXPECT_EQ(npc->position.y, 1000);
    EXPECT_EQ(falling->GetState(), H::FALL);
    EXPECT_EQ(falling->position.x, 1010);
}

namespace {

// The sword out at rest: the guard comes on guard (225, then the stance 101)
// and counts its frames in the stance; the sword master stays as it is.
TEST_F(NpcStates, IdleAndLookingWithTheSwordOutComeOnGuardAndCountTheFrames)
{
    const struct {
        const char* name;
        int wpType;
        bool lookAt, ring;
        std::vector<int> anims;
        int perFrame;
    } cases[] = {
        {"idle guard", CActorHuman::WP_GUARD, false, false, {1, 225, 101}, 1},
        {"idle sword master", CActorHuman::WP_SWORDMASTER, false, false, {1}, 0},
        {"looking guard in the ring", CActorHuman::WP_GUARD, true, true, {225, 101}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own behaviour and NPC; the behaviour reports combat only for the ring
        // case.
        Recorder mind;
        mind.type = c.ring ? CActorHuman::BEHAVIOUR_COMBAT : CActorHuman::BEHAVIOUR_DEFAULT;
        CActorHuman* n = world.AddNpc(c.wpType, 0);
        ASSERT_NE(n, nullptr);
        n->position.Init(1000, 1400, 0);
        n->m_IsVisible = 1;
        n->SetBehaviour(&mind);
        n->ActionSetIdle(true);
        n->SwordShow();
        if (c.lookAt)
            n->ActionLookAt(1000, 2000);
        std::vector<int> anims{n->GetCurrentAnim()};
        // Stops once 101 is reached. The sword master never reaches it and runs the full 150
        // frames.
        for (int f = 0; f < 150 && anims.back() != 101; ++f) {
            n->Update();
            if (n->GetCurrentAnim() != anims.back())
                anims.push_back(n->GetCurrentAnim());
        }
        EXPECT_EQ(anims, c.anims);
        EXPECT_EQ(n->GetState(), c.lookAt ? H::LOOK_AT : H::IDLE);
        // Ten further frames must add 10 * perFrame: 10 for the guards and 0 for the sword master.
        const int before = n->m_EnGardeTimer;
        for (int f = 0; f < 10; ++f)
            n->Update();
        EXPECT_EQ(n->m_EnGardeTimer - before, 10 * c.perFrame);
        // Detaches the loop-local behaviour before it is destroyed at the end of the iteration,
        // while the NPC lives on.
        n->SetBehaviour((CBaseBehaviour*)nullptr);
    }
}

// Stepping off a beam the NPC goes back to the gait the beam interrupted.
TEST_F(NpcStates, BeamWalkerStepsOffIntoTheGaitItCameWith)
{
    const struct {
        const char* name;
        bool run;
        H::_enum gait;
        int anim;
    } cases[] = {{"walker", false, H::WALK, 305}, {"runner", true, H::RUN, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        npc->position.Init(1000, 1000, 0);
        npc->m_IsOnBeam = 0;
        npc->ActionSetIdle(true);
        // A beam flush with the floor for the first two metres of the way.
        TempBox beam(world.level()->GetRigidWorld(), 900, 1200, 980, 1020, -Fx(50), Fx(1), 4);
        if (c.run)
            npc->ActionRunTo(2000, 1000, 0);
        else
            npc->ActionWalkTo(2000, 1000, 0);
        std::vector<int> states{npc->GetState()};
        for (int f = 0; f < 400 && npc->GetState() != H::IDLE; ++f) {
            Frames(1);
            // Records only state changes, giving the sequence of gaits the walk went through.
            if (npc->GetState() != states.back()) {
                states.push_back(npc->GetState());
                // On the return to the gait, the NPC is off the beam, in the expected animation
                // and already past x 1170, within 30 cm of the beam's end.
                if (npc->GetState() == c.gait) {
                    EXPECT_EQ(npc->GetCurrentAnim(), c.anim);
                    EXPECT_EQ(npc->m_IsOnBeam, 0);
                    EXPECT_GT(npc->position.x, 1200 - 30);
                }
            }
        }
        EXPECT_EQ(states, (std::vector<int>{c.gait, H::BEAM_WALK, c.gait, H::IDLE}));
    }
}

// Jumps from a roof 20 m up: the take-off chains into its air animation and that
// into the landing pose (short: 8, 9, 7; long from a run: 15, 16, 11), which
// holds until the ground.
TEST_F(NpcStates, JumpChainsTakeOffAirAndLandingPose)
{
    const struct {
        const char* name;
        H::_enum from;
        std::vector<int> anims;
    } cases[] = {
        {"short", H::IDLE, {8, 9, 7}},
        {"long", H::RUN, {15, 16, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is detached for the jumps and reattached at the end of each case, so
        // TearDown still finds it.
        npc->SetBehaviour((CBaseBehaviour*)nullptr);
        // Each case starts at full health, so the second jump does not inherit the first landing's
        // damage.
        npc->SetHealthPoints(npc->GetMaxHealthPoints());
        npc->position.Init(500, 1000, 2000);
        npc->dir = 1024;
        // The state before ActionJump selects the jump: from idle the short one, from a run the
        // long one.
        npc->SetState(c.from);
        npc->ActionJump();
        ASSERT_EQ(npc->GetState(), H::JUMP);
        std::vector<int> anims{npc->GetCurrentAnim()};
        int frames = 0;
        for (; frames < 200 && npc->GetState() == H::JUMP; ++frames) {
            Frames(1);
            // Only animations played while still in JUMP are recorded, so whatever the landing
            // state plays is left out.
            if (npc->GetState() == H::JUMP && npc->GetCurrentAnim() != anims.back())
                anims.push_back(npc->GetCurrentAnim());
        }
        EXPECT_EQ(anims, c.anims) << "landed after " << frames << " frames";
        EXPECT_EQ(npc->position.z, 0);
        npc->SetBehaviour(&rec);
    }
}

// Pulled by the grappling hook the NPC slides on its back toward the hero until
// the body is down, then lies dizzy for 40 frames before it waits and gets up;
// a slide into the hero, another NPC or a wall stops there without an event.
TEST_F(NpcStates, HookPulledNpcSlidesTowardTheHeroAndLiesDizzy)
{
    // The one thing placed behind the NPC's slide in each case: nothing, the hero, another guard
    // or a wall.
    enum Blocker { NOTHING, HERO, NPC, WALL };
    const struct {
        const char* name;
        Blocker blocker;
        int stopsBeyond; // the lowest x the slide may end on
    } cases[] = {
        {"open floor", NOTHING, 0},
        {"the hero close behind", HERO, 920},
        {"another NPC close behind", NPC, 920},
        {"a wall close behind", WALL, 870 + 25},
    };
    // A single extra guard serves all cases; it is parked at (1900, 1900) unless it is the
    // blocker.
    CActorHuman* other = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(other, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero stands 100 cm behind the NPC at x 900 only in the hero case; otherwise it is at
        // x 100.
        world.Place(Fx(c.blocker == HERO ? 900 : 100), Fx(1000), 0, 0);
        // In the NPC case the other guard stands at (900, 1000), in the slide's path.
        other->position.Init(c.blocker == NPC ? 900 : 1900, c.blocker == NPC ? 1000 : 1900, 0);
        std::unique_ptr<TempBox> wall;
        if (c.blocker == WALL)
            wall.reset(new TempBox(world.level()->GetRigidWorld(), 840, 870, 600, 1400, 0, Fx(300), 1));
        rec.collisions = 0;
        npc->position.Init(1000, 1000, 0);
        npc->ActionSetIdle(true);
        // The hook pulls along the heading from the NPC to the hero (-x).
        npc->ActionGPHookPool(3072);
        ASSERT_EQ(npc->GetState(), H::PUSHED_FALL);
        // The NPC ends up facing 1024, the opposite way to the pull at 3072.
        EXPECT_EQ(npc->dir, 1024);
        int frames = 0, x = npc->position.x;
        // Runs while the hook fall lasts, or for at most 100 frames; x keeps the last position.
        for (; frames < 100 && npc->IsGHookFall; ++frames) {
            Frames(1);
            if (npc->IsGHookFall && c.blocker == NOTHING) {
                // On open floor each frame slides exactly 32 toward -x.
                EXPECT_EQ(npc->position.x, x - 32) << frames;
            }
            x = npc->position.x;
        }
        ASSERT_EQ(npc->IsGHookFall, 0) << "the body is down";
        if (c.blocker == NOTHING)
            EXPECT_LT(npc->position.x, 1000 - 5 * 32);
        else
            EXPECT_GE(npc->position.x, c.stopsBeyond);
        EXPECT_EQ(rec.collisions, 0);
        EXPECT_EQ(npc->FallSpeed, 0);
        // The body lies dizzy with m_timer at 40, while FallWaitTimer sits at 1.
        EXPECT_EQ(npc->m_timer, 40);
        EXPECT_EQ(npc->FallWaitTimer, 1);
        // Forty frames spend the dizzy timer without moving the body.
        Frames(40);
        EXPECT_EQ(npc->position.x, x) << "lying still";
        EXPECT_EQ(npc->m_timer, 0);
        EXPECT_EQ(npc->FallWaitTimer, 1);
        EXPECT_EQ(npc->GetState(), H::PUSHED_FALL);
        // The hero is moved away, and one frame later the NPC starts getting up.
        world.Place(Fx(100), Fx(1000), 0, 0);
        Frames(1);
        EXPECT_EQ(npc->FallWaitTimer, -1) << "getting up";
        // Runs until the NPC leaves PUSHED_FALL, or for at most 200 frames; it must come out ANGRY
        // and no longer walk-locked.
        for (frames = 0; frames < 200 && npc->GetState() == H::PUSHED_FALL; ++frames)
            Frames(1);
        EXPECT_EQ(npc->GetState(), H::ANGRY);
        EXPECT_EQ(npc->m_WalkLocked, 0);
    }
}

// Thrown back off a roof 30 m up, the trip animation (27 frames) ends in the air
// and the get-up (272) starts there; the landing, a fall of more than 6 m, takes
// all the NPC's health. By then it falls more than 1.8 m a frame, and still lands
// on the floor.
TEST_F(NpcStates, TrippedOffARoofStartsTheGetUpInTheAirAndDiesOnLanding)
{
    // The NPC starts 30 m up, at full health.
    npc->position.z = 3000;
    npc->SetHealthPoints(npc->GetMaxHealthPoints());
    npc->ActionCombatTripBack();
    int frames = 0;
    // Stops when the trip animation sets m_CombatFallEnded, when the state changes, or after 200
    // frames.
    for (; frames < 200 && npc->GetState() == H::COMBAT_TRIP_BACK && !npc->m_CombatFallEnded; ++frames)
        Frames(1);
    // The trip animation ended while the NPC was still in the air, and the get-up 272 has already
    // taken over.
    ASSERT_EQ(npc->GetState(), H::COMBAT_TRIP_BACK);
    EXPECT_EQ(npc->GetCurrentAnim(), 272);
    EXPECT_GT(npc->position.z, 0);
    // The anim is checked before each frame, so every frame spent falling in the trip state shows
    // 272.
    for (frames = 0; frames < 200 && npc->GetState() == H::COMBAT_TRIP_BACK; ++frames) {
        EXPECT_EQ(npc->GetCurrentAnim(), 272) << "the get-up holds until the ground";
        Frames(1);
    }
    EXPECT_EQ(npc->position.z, 0) << "on the floor, not through it";
    EXPECT_EQ(npc->GetHealthPoints(), 0);
    EXPECT_EQ(npc->GetState(), H::FADE_DIE_NO_ORB) << "a deadly trip fades the body out";
}

// The shared figure with animation `anim` held at animation time -t from its
// first frame to its last, as the game's sword animations are timed.
std::vector<uint8_t> FigureTimed(int anim, int t)
{
    // Starts from the shared character model built by the data kit.
    datakit::SkelObject o = datakit::BuildCharacterModel();
    // Giving the animation the same start and end of -t holds its time at one value for every
    // frame.
    o.animations[anim].tStart = o.animations[anim].tEnd = -t;
    // The boxes are computed again from the edited object before it is written.
    o.boxes = datakit::CharacterBoxes(o);
    // The written bytes are the figure each case's world is built with.
    return datakit::WriteSkeletalObject(o);
}

// A guard's sword attacks swing their blade, a sound of 166..169 drawn from the
// game's generator, once while the animation's time lies in its window (lower
// bound left out) and more than 200 from the last swing of any NPC; its block
// clashes, a sound of 162..165, in every frame of its window.
TEST(NpcCombatSounds, SwingsAndTheBlockSoundInTheirWindows)
{
    enum { NONE = -1 };
    const struct {
        const char* name;
        H::_enum state;
        int attack, anim, t, lastSwing;
        int sound; // the one sound of 162..169 heard, or NONE
    } cases[] = {
        {"attack 1 below its window", H::COMBAT_ATTACK, ATTACK_1, 191, 444519, 0, NONE},
        {"attack 1 at its window's start", H::COMBAT_ATTACK, ATTACK_1, 191, 444520, 0, 166},
        {"attack 1 at its window's end", H::COMBAT_ATTACK, ATTACK_1, 191, 444651, 0, 169},
        {"attack 1 past its window", H::COMBAT_ATTACK, ATTACK_1, 191, 444652, 0, NONE},
        {"attack 1 200 after the last swing", H::COMBAT_ATTACK, ATTACK_1, 191, 444600, 444400, NONE},
        {"attack 1 201 after the last swing", H::COMBAT_ATTACK, ATTACK_1, 191, 444600, 444399, 167},
        {"attack 2", H::COMBAT_ATTACK, ATTACK_2, 192, 444175, 0, 168},
        {"attack 3", H::COMBAT_ATTACK, ATTACK_3, 193, 443505, 0, 166},
        {"attack 4", H::COMBAT_ATTACK, ATTACK_4, 230, 374016, 0, 167},
        {"attack 5", H::COMBAT_ATTACK, ATTACK_5, 231, 372729, 0, 168},
        {"attack 6", H::COMBAT_ATTACK, ATTACK_6, 238, 354320, 0, 169},
        {"attack 8", H::COMBAT_ATTACK, ATTACK_8, 240, 350439, 0, 166},
        {"attack 7", H::COMBAT_ATTACK, ATTACK_7, 241, 347739, 0, 167},
        {"attack 1 outside attack 7's window", H::COMBAT_ATTACK, ATTACK_1, 191, 347739, 0, NONE},
        {"a counter-attack's swing", H::COMBAT_COUNTER_ATTACK, ATTACK_1, 191, 444520, 0, 168},
        {"the block below its window", H::COMBAT_BLOCK, ATTACK_1, 195, 437618, 0, NONE},
        {"the block at its window's start", H::COMBAT_BLOCK, ATTACK_1, 195, 437619, 0, 162},
        {"the block at its window's end", H::COMBAT_BLOCK, ATTACK_1, 195, 437815, 0, 165},
        {"the block past its window", H::COMBAT_BLOCK, ATTACK_1, 195, 437816, 0, NONE},
    };
    // Each case builds its own world with its own timed figure, so the animation time differs
    // between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcWorld w(nullptr, qvtest::LevelWorldMission::FloorWorld(), FigureTimed(c.anim, c.t));
        ASSERT_TRUE(w.ok());
        w.Place(Fx(100), Fx(100), 0, 0);
        CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1000, 1000, 0);
        npc->m_IsVisible = 1;
        // The sword is drawn before the attack or block state is set.
        npc->SwordShow();
        npc->m_isSwordOut = 1;
        npc->m_subState = c.attack;
        npc->SetState(c.state);
        // Blocks start from s_block_to_idle and attacks from s_attacks, both indexed by the case's
        // attack; the ASSERT checks the first animation is the one the figure holds at t.
        npc->StartAnimSequence(c.state == H::COMBAT_BLOCK ? s_block_to_idle[c.attack] : s_attacks[c.attack]);
        ASSERT_EQ(npc->GetCurrentAnim(), c.anim);
        // The last swing time is a static shared by all NPCs. On the 444600 cases, 444600 - 444400
        // = 200 keeps the swing silent, while 444600 - 444399 = 201 lets it sound.
        CActorHuman::m_last_frame3 = c.lastSwing;
        qvtest::NpcSounds heard;
        const bool block = c.state == H::COMBAT_BLOCK;
        std::vector<int> sounds;
        int clashes = 0;
        // Runs while the state and animation stay those of the case, or for at most 400 frames.
        for (int f = 0; f < 400 && npc->GetState() == c.state && npc->GetCurrentAnim() == c.anim; ++f) {
            // The draw is seeded only when a sound is expected, in the block's range 162..165 or
            // the swing's range 166..169.
            if (c.sound != NONE)
                qvtest::SeedNextDraw(w.game(), block ? 162 : 166, block ? 165 : 169, c.sound);
            // The heard sounds are cleared each frame, and only ids 162..169 are kept from them.
            heard.ids.clear();
            npc->Update();
            for (int id : heard.ids)
                if (id >= 162 && id <= 169)
                    sounds.push_back(id);
            // Swing sounds are collected across all frames; the block is checked frame by frame
            // below.
            if (!block)
                continue;
            // The clash sounds in each frame that ends still in the block, one draw each.
            const bool blocking = npc->GetState() == c.state && npc->GetCurrentAnim() == c.anim;
            EXPECT_EQ(sounds, c.sound != NONE && blocking ? std::vector<int>{c.sound} : std::vector<int>{});
            clashes += (int)sounds.size();
            sounds.clear();
        }
        if (block && c.sound != NONE) {
            // The clash repeats, so more than one frame of the block window made a sound.
            EXPECT_GT(clashes, 1);
        }
        if (!block) {
            // An attack swings at most once, and after it the shared last-swing time holds t.
            EXPECT_EQ(sounds, c.sound == NONE ? std::vector<int>{} : std::vector<int>{c.sound});
            if (c.sound != NONE) {
                EXPECT_EQ(CActorHuman::m_last_frame3, c.t);
            }
        }
        // Resets the shared static so the next case and any later test start from 0.
        CActorHuman::m_last_frame3 = 0;
    }
}

} // namespace

}  // namespace npc_state_test
