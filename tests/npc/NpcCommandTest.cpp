// The NPC's commands: which states obey, what they set, and the landing damage.
#include <gtest/gtest.h>

#include "Actors/Human/CActorHuman.h"
#include "Actors/Human/HumanDamage.h"
#include "Level/Level.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
typedef HumanState H;

namespace {

// Collects ActionTakeDamage calls once installed as g_pHumanDamage: how many calls arrived, plus
// the amount and type of the last one, so a test can read back what ActionLand reported.
struct DamageRecorder : IHumanDamage {
    int calls = 0, amount = 0, type = -1;
    void ActionTakeDamage(CActorHuman*, int a, DamageTypes t) override
    {
        ++calls;
        amount = a;
        type = t;
    }
};

// One row of a state table. The NPC is forced into from, command runs once, and the state must
// then equal to. When anim is not -1, GetCurrentAnim() is compared with it as well. wpType picks
// the kind of NPC and stays civilian unless a row names another.
struct StateCase {
    const char* name;
    H::_enum from;
    void (*command)(CActorHuman&);
    H::_enum to;
    int anim; // -1: not checked
    int wpType = CActorHuman::WP_CIVILIAN;
};

// Rows that keep their from state show a refusal. The walk-to pair brackets a distance threshold
// along +x from the NPC's own position: 29 cm stays idle and 30 cm walks. Jump from idle and jump
// from run expect different animations, 8 and 15. The fall-on-wall-run row depends on
// RunStateCases putting m_wall_run_max_z above the NPC.
const StateCase STATE_CASES[] = {
    {"walk on idle does nothing", H::IDLE, [](CActorHuman& n) { n.ActionWalk(); }, H::IDLE, -1},
    {"run on idle does nothing", H::IDLE, [](CActorHuman& n) { n.ActionRun(); }, H::IDLE, -1},
    {"walk slows a run", H::RUN, [](CActorHuman& n) { n.ActionWalk(); }, H::WALK, 305},
    {"run speeds a walk", H::WALK, [](CActorHuman& n) { n.ActionRun(); }, H::RUN, 5},
    {"soft idle from suspicious ignored", H::SUSPICIOUS, [](CActorHuman& n) { n.ActionSetIdle(false); },
     H::SUSPICIOUS, -1},
    {"forced idle from suspicious", H::SUSPICIOUS, [](CActorHuman& n) { n.ActionSetIdle(true); }, H::IDLE, 1},
    {"soft idle from walk", H::WALK, [](CActorHuman& n) { n.ActionSetIdle(false); }, H::IDLE, 1},
    {"walk to 29 cm keeps the state", H::IDLE,
     [](CActorHuman& n) { n.ActionWalkTo(n.position.x + 29, n.position.y, 0); }, H::IDLE, -1},
    {"walk to 30 cm walks", H::IDLE, [](CActorHuman& n) { n.ActionWalkTo(n.position.x + 30, n.position.y, 0); },
     H::WALK, 305},
    {"run to", H::IDLE, [](CActorHuman& n) { n.ActionRunTo(n.position.x, n.position.y + 400, 0); }, H::RUN, 5},
    {"suspicious from idle", H::IDLE, [](CActorHuman& n) { n.ActionSuspicious(); }, H::SUSPICIOUS, 221},
    {"suspicious from look-at ignored", H::LOOK_AT, [](CActorHuman& n) { n.ActionSuspicious(); }, H::LOOK_AT, -1},
    {"curious", H::WALK, [](CActorHuman& n) { n.ActionCurious(); }, H::CURIOUS, 86},
    {"curious while pushed ignored", H::PUSHED, [](CActorHuman& n) { n.ActionCurious(); }, H::PUSHED, -1},
    {"look at", H::WALK, [](CActorHuman& n) { n.ActionLookAt(0, 0); }, H::LOOK_AT, 1},
    {"jump from idle", H::IDLE, [](CActorHuman& n) { n.ActionJump(); }, H::JUMP, 8},
    {"jump from run", H::RUN, [](CActorHuman& n) { n.ActionJump(); }, H::JUMP, 15},
    {"jump while falling ignored", H::FALL, [](CActorHuman& n) { n.ActionJump(); }, H::FALL, -1},
    {"fall from walk", H::WALK, [](CActorHuman& n) { n.ActionFall(); }, H::FALL, 19},
    {"fall low on a wall run ignored", H::WALL_RUN, [](CActorHuman& n) { n.ActionFall(); }, H::WALL_RUN, -1},
    {"climb", H::IDLE, [](CActorHuman& n) { n.ActionClimb(); }, H::HANG_PULL_UP, 25},
    {"play anim", H::WALK, [](CActorHuman& n) { n.ActionPlayAnim(300, 1); }, H::PLAY_ANIM, 300},
    {"throw a dagger", H::IDLE, [](CActorHuman& n) { n.ActionThrowDagger(n.position.x + 100, n.position.y, 50); },
     H::HUMAN_THROW_DAGGER, 329},
    {"wait with a negative anim plays idle", H::WALK, [](CActorHuman& n) { n.ActionWait(-5, 30); }, H::WAIT, 1},
};

// The shield guard's gaits, the beam, and the climbing orders a wait holds off.
const StateCase MORE_STATE_CASES[] = {
    {"a shield guard told to run slows to its walk", H::RUN, [](CActorHuman& n) { n.ActionRun(); }, H::WALK, 389,
     CActorHuman::WP_SHIELD},
    {"a shield guard told to run to a point walks there", H::IDLE,
     [](CActorHuman& n) { n.ActionRunTo(n.position.x, n.position.y + 400, 0); }, H::WALK, 389, CActorHuman::WP_SHIELD},
    {"walk to on a beam walks the beam", H::IDLE,
     [](CActorHuman& n) {
         // The beam flag is set before the command, and with it a 400 cm walk-to ends in BEAM_WALK
         // with animation 89 rather than WALK.
         n.m_IsOnBeam = 1;
         n.ActionWalkTo(n.position.x + 400, n.position.y, 0);
     },
     H::BEAM_WALK, 89},
    {"run to on a beam walks the beam", H::IDLE,
     [](CActorHuman& n) {
         // Run-to with the same flag also ends in BEAM_WALK with animation 89, not RUN.
         n.m_IsOnBeam = 1;
         n.ActionRunTo(n.position.x + 400, n.position.y, 0);
     },
     H::BEAM_WALK, 89},
    {"climb while waiting ignored", H::IDLE,
     [](CActorHuman& n) {
         // The wait on animation 300 for 30 frames runs first and leaves the NPC in WAIT. The
         // climb that follows is refused, so the row still expects WAIT and animation 300.
         n.ActionWait(300, 30);
         n.ActionClimb();
     },
     H::WAIT, 300},
    {"wall run while waiting ignored", H::IDLE,
     [](CActorHuman& n) {
         // The wall-run order, given a null collision point, is refused while the wait runs, so
         // WAIT and animation 300 remain.
         n.ActionWait(300, 30);
         n.ActionWallRun(nullptr, 0);
     },
     H::WAIT, 300},
    {"ladder while waiting ignored", H::IDLE,
     [](CActorHuman& n) {
         // The ladder order, also given a null point, is refused in the same way during the wait.
         n.ActionWait(300, 30);
         n.ActionUseLadder(nullptr, 0);
     },
     H::WAIT, 300},
};

// Each case on a new NPC of one world (it holds 24).
template <size_t N> void RunStateCases(const StateCase (&cases)[N])
{
    // One world serves the whole table. Each row adds its own NPC, so the NPCs of earlier rows
    // stay in the world while later rows run.
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is 0 for every row; only the wpType column varies the NPC.
        CActorHuman* n = w.AddNpc(c.wpType, 0);
        ASSERT_NE(n, nullptr);
        // The wall-run limit is put 217 above the NPC, so the NPC counts as low on the wall and
        // the fall-on-wall-run row is refused. JumpAndFallSpeeds shows that with z above the limit
        // the fall goes through.
        n->m_wall_run_max_z = n->position.z + 217;
        // The from state is written straight into m_state, bypassing the commands, so each row
        // starts exactly where it says, whatever state the new NPC spawned in.
        n->m_state = c.from;
        c.command(*n);
        EXPECT_EQ(n->m_state, c.to);
        // A negative anim skips this check for rows where only the state matters, such as the
        // refusals.
        if (c.anim >= 0) {
            EXPECT_EQ(n->GetCurrentAnim(), c.anim);
        }
    }
}

} // namespace

TEST(NpcCommands, CommandByStateTable)
{
    // Each table gets a fresh world of its own.
    RunStateCases(STATE_CASES);
    RunStateCases(MORE_STATE_CASES);
}

TEST(NpcCommands, ThrowDaggerAimsAtThePoint)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(22, 0);
    // Set to 1 first so the test can see ActionThrowDagger reset it to 0.
    n->m_throw_executed = 1;
    // The target lies 100 cm along +x at height 50. It is stored in m_target_pos with the z passed
    // in, and the NPC turns toward it.
    n->ActionThrowDagger(n->position.x + 100, n->position.y, 50);
    EXPECT_EQ(n->m_target_pos.x, n->position.x + 100);
    EXPECT_EQ(n->m_target_pos.z, 50);
    EXPECT_EQ(n->dir, 1024); // facing +X
    EXPECT_EQ(n->m_throw_executed, 0);
}

TEST(NpcCommands, WaitIsBusyUntilItsTimeExceptForShieldGuards)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(0, 0);
    n->m_state = H::WALK;
    // A negative animation, -5, falls back to animation 1. The state the NPC had, WALK, is kept in
    // m_prev_state, and the wait's clock starts at 0 and runs to 30.
    n->ActionWait(-5, 30);
    EXPECT_EQ(n->GetCurrentAnim(), 1);
    EXPECT_EQ(n->m_prev_state, H::WALK);
    EXPECT_EQ(n->crtTime, 0);
    EXPECT_EQ(n->maxTime, 30);
    EXPECT_TRUE(n->IsBusy());
    // While the wait runs, forced idle, walk-to and play-anim are all refused, even with force
    // set.
    n->ActionSetIdle(true);
    n->ActionWalkTo(0, 0, 0);
    n->ActionPlayAnim(300, 1);
    EXPECT_EQ(n->m_state, H::WAIT);
    // A new wait overrides the running one.
    n->ActionWait(300, 5);
    EXPECT_EQ(n->maxTime, 5);
    // crtTime equal to maxTime counts as run out, so the forced idle now goes through.
    n->crtTime = 5;
    n->ActionSetIdle(true);
    EXPECT_EQ(n->m_state, H::IDLE);

    // The NPC of kind 18 takes a soft idle even while a fresh 30-frame wait is running, and idles
    // on animation 432.
    CActorHuman* s = w.AddNpc(18, 0);
    s->ActionWait(1, 30);
    s->ActionSetIdle(false);
    EXPECT_EQ(s->m_state, H::IDLE);
    EXPECT_EQ(s->GetCurrentAnim(), 432);
}

// A sleeping guard woken to suspicion mumbles once, and while it stays
// suspicious and ignores the alarm a new suspicion only keeps its icon up.
TEST(NpcCommands, SleepySuspicionMumblesAndThenOnlyRefreshesTheIcon)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // heard is made before any NPC exists, so its list covers every sound in the test; the final
    // count relies on this.
    qvtest::NpcSounds heard;
    CActorHuman* n = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(n, nullptr);
    // The forced idle puts the guard in IDLE before it is made sleepy, so m_prev_state records
    // IDLE.
    n->ActionSetIdle(true);
    n->ActionSetSleepy(1);
    n->ActionSuspicious();
    EXPECT_EQ(n->m_state, H::SUSPICIOUS);
    EXPECT_EQ(n->m_prev_state, H::IDLE);
    EXPECT_EQ(n->GetCurrentAnim(), 221);
    EXPECT_EQ(n->m_iconAboveHead_type, ICON_OBJECT_SUSPICIOUS);
    EXPECT_EQ(n->m_iconAboveHead_timer, 18);
    ASSERT_EQ(heard.ids.size(), 1u);
    EXPECT_GE(heard.ids[0], 127);
    EXPECT_LE(heard.ids[0], 129);

    // With m_IgnoreAlarm set, the icon timer lowered to 3 and looping animation 222 shown, the
    // second suspicion only raises the timer to 75. The state, the animation and the sound count
    // all stay the same.
    n->m_IgnoreAlarm = 1;
    n->m_iconAboveHead_timer = 3;
    n->SetAnim(222, CActorHuman::ANIM_LOOP);
    n->ActionSuspicious();
    EXPECT_EQ(n->m_iconAboveHead_timer, 75);
    EXPECT_EQ(n->m_state, H::SUSPICIOUS);
    EXPECT_EQ(n->GetCurrentAnim(), 222);
    EXPECT_EQ(heard.ids.size(), 1u);

    // An awake guard, or a sleeper already walking, says nothing and shows the icon longer.
    const struct {
        const char* name;
        bool sleepy;
        H::_enum from;
        int iconFrames;
    } quiet[] = {{"awake", false, H::IDLE, 40}, {"walking sleeper", true, H::WALK, 18}};
    for (const auto& c : quiet) {
        SCOPED_TRACE(c.name);
        CActorHuman* q = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(q, nullptr);
        // Sleepiness is set first and the state is written after it, so a sleeper can start
        // already walking.
        q->ActionSetSleepy(c.sleepy ? 1 : 0);
        q->m_state = c.from;
        q->ActionSuspicious();
        EXPECT_EQ(q->m_state, H::SUSPICIOUS);
        EXPECT_EQ(q->m_iconAboveHead_timer, c.iconFrames);
    }
    // Neither quiet row added a sound, so the only one heard is still the first mumble.
    EXPECT_EQ(heard.ids.size(), 1u);
}

TEST(NpcCommands, AnimationStackHoldsTen)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(2, 0);
    // Eleven pushes of 300 to 310. The stack keeps ten, 300 to 309, and drops the eleventh; the
    // first one pushed is the one playing.
    for (int i = 0; i < 11; ++i)
        n->ActionPlayAnimWithStack(300 + i);
    EXPECT_EQ(n->m_AnimStackSize, 10);
    EXPECT_EQ(n->m_AnimStack[0], 300);
    EXPECT_EQ(n->m_AnimStack[9], 309);
    EXPECT_EQ(n->GetCurrentAnim(), 300);
    EXPECT_EQ(n->m_state, H::PLAY_ANIM_W_STACK);
    // A plain play-anim empties the stack.
    n->ActionPlayAnim(1, 17);
    EXPECT_EQ(n->m_AnimStackSize, 0);
}

TEST(NpcCommands, SwordIdleAndWalkAnimations)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(0, 0);
    // With the sword shown, a soft idle from WALK picks 101, while from LAND it picks 105.
    n->SwordShow();
    n->m_state = H::WALK;
    n->ActionSetIdle(false);
    EXPECT_EQ(n->GetCurrentAnim(), 101);
    // From other states the combat idle.
    n->m_state = H::LAND;
    n->ActionSetIdle(false);
    EXPECT_EQ(n->GetCurrentAnim(), 105);
    // From look-at the stance already shown stays.
    n->SetAnim(101, 17);
    n->m_state = H::LOOK_AT;
    n->ActionSetIdle(false);
    EXPECT_EQ(n->GetCurrentAnim(), 101);
    n->SetAnim(300, 17);
    n->m_state = H::LOOK_AT;
    n->ActionSetIdle(false);
    EXPECT_EQ(n->GetCurrentAnim(), 105);
    // With the sword out, SetWalkAnim(0) gives 301 and SetWalkAnim(1) gives 305.
    n->SetWalkAnim(0);
    EXPECT_EQ(n->GetCurrentAnim(), 301);
    n->SetWalkAnim(1);
    EXPECT_EQ(n->GetCurrentAnim(), 305);
    // On guard: from the sword walk straight to the stance, else through 225.
    n->SetAnim(301, 17);
    n->EnGarde();
    EXPECT_EQ(n->GetCurrentAnim(), 101);
    n->SetAnim(300, 17);
    n->EnGarde();
    EXPECT_EQ(n->GetCurrentAnim(), 225);
    // 305 counts as a walk for this NPC. For the kind-16 NPC with appearance 31 only 316 does, so
    // the walk set depends on the NPC.
    EXPECT_TRUE(n->IsAnimWalkNPC(305));
    CActorHuman* c = w.AddNpc(16, 31);
    EXPECT_TRUE(c->IsAnimWalkNPC(316));
    EXPECT_FALSE(c->IsAnimWalkNPC(305));
}

TEST(NpcCommands, JumpAndFallSpeeds)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // The run jump launches faster than the walk jump on both axes: y -25165 against -14679, and z
    // 23068 against 18874. The z acceleration is checked only after the run jump.
    CActorHuman* n = w.AddNpc(2, 0);
    n->m_state = H::RUN;
    n->ActionJump();
    EXPECT_EQ(n->m_vSpd.y, -25165);
    EXPECT_EQ(n->m_vSpd.z, 23068);
    EXPECT_EQ(n->m_vAcc.z, -4194);
    n->m_state = H::WALK;
    n->ActionJump();
    EXPECT_EQ(n->m_vSpd.y, -14679);
    EXPECT_EQ(n->m_vSpd.z, 18874);
    n->m_state = H::HANG_IDLE;
    n->m_state = H::WALL_RUN;
    // z 300 is above the 200 limit, so the NPC is high on the wall and the fall goes through. The
    // fall starts with y speed 5592 and records 300 as the start height that ActionLand later
    // measures from.
    n->position.z = 300;
    n->m_wall_run_max_z = 200;
    n->ActionFall();
    EXPECT_EQ(n->m_state, H::FALL);
    EXPECT_EQ(n->m_vSpd.y, 5592);
    EXPECT_EQ(n->m_FallStartZ, 300);
}

TEST(NpcCommands, LandingDamageByHeight)
{
    // The drop in cm falls into bands: up to 200 gives nothing, 201 gives 25, 301 gives 50, 401
    // gives 75 and 601 the full 100. The true flag cancels damage even from 900, and a landing
    // higher than the start, 0 to 50, gives none.
    EXPECT_EQ(CActorHuman::LandingDamagePercent(200, 0, false), 0);
    EXPECT_EQ(CActorHuman::LandingDamagePercent(201, 0, false), 25);
    EXPECT_EQ(CActorHuman::LandingDamagePercent(301, 0, false), 50);
    EXPECT_EQ(CActorHuman::LandingDamagePercent(401, 0, false), 75);
    EXPECT_EQ(CActorHuman::LandingDamagePercent(601, 0, false), 100);
    EXPECT_EQ(CActorHuman::LandingDamagePercent(900, 0, true), 0);
    EXPECT_EQ(CActorHuman::LandingDamagePercent(0, 50, false), 0);

    NpcWorld w;
    ASSERT_TRUE(w.ok());
    DamageRecorder rec;
    // The recorder is installed so ActionLand's damage can be read back. It is cleared at the end
    // because rec lives only inside this test.
    g_pHumanDamage = &rec;
    CActorHuman* n = w.AddNpc(0, 1); // 150 health
    // A drop from z 200 to 0 lies in the no-damage band, so the NPC enters LAND on animation 22
    // and no call is made.
    n->m_state = H::FALL;
    n->m_FallStartZ = 200;
    n->position.z = 0;
    n->ActionLand();
    EXPECT_EQ(rec.calls, 0);
    EXPECT_EQ(n->m_state, H::LAND);
    EXPECT_EQ(n->GetCurrentAnim(), 22);

    n->m_state = H::FALL;
    // A 250 cm drop lies in the 25 % band. 25 % of the 150 points is 37, reported as
    // DAMAGE_COMBAT_TRIP rather than DAMAGE_FALL.
    n->m_FallStartZ = 250;
    n->ActionLand();
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.amount, 150 * 25 / 100);
    EXPECT_EQ(rec.type, DAMAGE_COMBAT_TRIP);

    // A back trip lands in its own landing state. With start height 0 there is no drop and no new
    // call.
    n->m_state = H::COMBAT_TRIP_BACK;
    n->m_FallStartZ = 0;
    n->ActionLand();
    EXPECT_EQ(n->m_state, H::COMBAT_TRIP_BACK_LAND);
    EXPECT_EQ(rec.calls, 1);

    // Without health: set to 1 and one point of fall damage.
    n->m_state = H::FALL;
    n->SetHealthPoints(0);
    n->ActionLand();
    EXPECT_EQ(rec.calls, 2);
    EXPECT_EQ(rec.amount, 1);
    EXPECT_EQ(rec.type, DAMAGE_FALL);
    // Cleared so that later tests never reach the recorder after rec is gone.
    g_pHumanDamage = nullptr;
}

TEST(NpcCommands, WallRunAndLadderSnapToTheBox)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(2, 0);
    // The bounds are 16.16 fixed-point metres: x from 5 to 6 m and y from 2 to 8 m.
    RigidAABOX box;
    box.bb.minX = 5 * 65536;
    box.bb.maxX = 6 * 65536;
    box.bb.minY = 2 * 65536;
    box.bb.maxY = 8 * 65536;
    CollisionPoint p;
    p.pRigidAABOX = &box;
    n->position.Init(450, 300, 100);
    n->m_state = H::WALK;
    // A wall run facing 1024 sets x to 5 m minus 22937 in fixed point, which is 304743; times 100
    // and shifted right by 16 that gives 465 cm. y stays at 300.
    n->ActionWallRun(&p, 1024);
    EXPECT_EQ(n->m_state, H::WALL_RUN);
    EXPECT_EQ(n->dir, 1024);
    EXPECT_EQ(n->position.x, (int)(((long long)(5 * 65536 - 22937) * 100) >> 16));
    EXPECT_EQ(n->position.y, 300);
    // 2.18 m as the hero's table gives it in whole cm (x 100 >> 16).
    EXPECT_EQ(n->m_wall_run_max_z, 100 + 217);
    // Heading 0 on the ladder moves y past the box's max y. 8 m plus 20971 is 545259; times 100
    // and shifted right by 16 that gives 831 cm. The box itself is kept in m_ladder_box.
    n->ActionUseLadder(&p, 0);
    EXPECT_EQ(n->m_state, H::LADDER_CLIMB);
    EXPECT_EQ(n->m_ladder_box, &box);
    EXPECT_EQ(n->position.y, (int)(((long long)(8 * 65536 + 20971) * 100) >> 16));

    // Half a metre off each side of the box (x 5..6 m, y 2..8 m), the other
    // coordinate kept or centred on the box; a heading between the sides moves nothing.
    const struct {
        int face;
        signed char centre;
        int x, y;
    } faces[] = {
        {0, 0, 450, 850},    {0, 1, 550, 850},    {1024, 0, 450, 300}, {1024, 1, 450, 500},
        {2048, 0, 450, 150}, {2048, 1, 550, 150}, {3072, 0, 650, 300}, {3072, 1, 650, 500},
        {512, 1, 450, 300},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(testing::Message() << f.face << (f.centre ? " centred" : ""));
        n->position.Init(450, 300, 100);
        // 32768 is half a metre in 16.16. For example, face 3072 puts x at 6 m plus 0.5 m, which
        // is 650 cm, and when centred puts y at the box's middle, (200 + 800) / 2 = 500 cm. Face
        // 512 leaves the NPC at 450, 300.
        n->SnapToAABOXFace(box.bb, f.face, 32768, f.centre);
        EXPECT_EQ(n->position.x, f.x);
        EXPECT_EQ(n->position.y, f.y);
        EXPECT_EQ(n->position.z, 100);
    }
}
