// The burning torch: it burns out after 629 frames in every torch state, a jump
// always leaves it behind, it is taken from a supply box out of the level's pool
// (and the take ends even when every torch of the pool is burning), thrown, and
// dropped when its carrier runs off an edge, vaults a wall, runs up one or takes
// a ladder.
#include <gtest/gtest.h>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Game.h"
#include "HeroCarry.h"
#include "KeyPadWrapper/DeviceKey.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;
typedef ZabrinAnim A;

namespace {

const int TAKEN = 5000;

bool Held(CarryWorld& w, LevelObject* torch)
{
    return w.hero->m_attachedObject == torch && w.hero->m_targetActor == torch;
}

// Dropped at the hero's feet: out of the hands, active, falling as dropped.
bool Dropped(CarryWorld& w, LevelObject* torch)
{
    return !w.hero->m_attachedObject && !w.hero->m_targetActor && torch->IsActive() &&
           torch->m_state == LevelObjectState::DROPPED;
}

} // namespace

TEST(HeroTorch, BurnsOutAfter629FramesInEveryTorchState)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int anim;
        int move;       // stick: 0 none, 1 walk, 2 run
        int runFirst;   // frames played before the torch's last frame comes
        int elapsed;
        bool dropped;
    };
    const Case cases[] = {
        {"standing, kept", Z::IDLE_WITH_TORCH, A::TORCH_IDLE, 0, 0, 629, false},
        {"standing, spent", Z::IDLE_WITH_TORCH, A::TORCH_IDLE, 0, 0, 630, true},
        {"walking, kept", Z::CARRY_TORCH_WALK, A::TORCH_WALK, 1, 0, 629, false},
        {"walking, spent", Z::CARRY_TORCH_WALK, A::TORCH_WALK, 1, 0, 630, true},
        {"mid-run, kept", Z::RUN_WITH_TORCH, A::TORCH_RUN, 2, 8, 629, false},
        {"mid-run, spent", Z::RUN_WITH_TORCH, A::TORCH_RUN, 2, 8, 630, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w;
        ASSERT_TRUE(w.ok());
        w.PlaceOnGround(Metres(5), Metres(10), 1024);
        w.HoldTorch(0, TAKEN);
        w.Enter(c.state, c.anim);
        HeroInput in;
        in.stick = {c.move, 1024};
        w.SetInput(in);
        w.SetFrameCounter(TAKEN);
        w.Play(c.runFirst);
        ASSERT_EQ(w.hero->m_state, c.state);
        w.SetFrameCounter(TAKEN + c.elapsed);
        w.Play(1);
        LevelObject* torch = w.Torch(0);
        if (c.dropped) {
            EXPECT_TRUE(Dropped(w, torch));
            EXPECT_EQ(w.hero->m_state, Z::IDLE);
        } else {
            EXPECT_TRUE(Held(w, torch));
            EXPECT_EQ(w.hero->m_state, c.state);
        }
    }
}

TEST(HeroTorch, AJumpLeavesTheTorchBehindAndStillJumps)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int anim;
        int move;
        int jumpAnim;
    };
    const Case cases[] = {
        {"standing, walk range: short jump", Z::IDLE_WITH_TORCH, A::TORCH_IDLE, 1, A::JUMP_SHORT},
        {"standing, run range: long jump", Z::IDLE_WITH_TORCH, A::TORCH_IDLE, 2, A::JUMP_LONG},
        {"running: running jump", Z::RUN_WITH_TORCH, A::TORCH_RUN, 2, A::JUMP_LONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w;
        ASSERT_TRUE(w.ok());
        w.PlaceOnGround(Metres(5), Metres(10), 1024);
        w.HoldTorch(0, TAKEN);
        w.SetFrameCounter(TAKEN);
        w.Enter(c.state, c.anim);
        if (c.state == Z::RUN_WITH_TORCH)
            w.hero->m_vSpd = G3DXVECTOR3(16777, 0, 0); // at full running speed
        HeroInput in;
        in.stick = {c.move, 1024};
        in.keysPressed = Key_DS_B;
        w.SetInput(in);
        w.Play(1);
        EXPECT_EQ(w.hero->m_state, Z::JUMP);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.jumpAnim);
        EXPECT_GT(w.hero->m_vSpd.z, 0);
        EXPECT_GT(w.hero->m_vSpd.x, 0);
        EXPECT_TRUE(Dropped(w, w.Torch(0)));
    }
}

TEST(HeroTorch, TakenFromTheBoxOrNoneWhenThePoolBurns)
{
    struct Case {
        const char* name;
        int burning;   // torches of the pool already out, from the first
        Z::_enum after;
        int anim;
    };
    const Case cases[] = {
        {"the first free torch", 2, Z::IDLE_WITH_TORCH, A::TORCH_IDLE},
        {"all three burning: back to idle", 3, Z::IDLE, A::IDLE_WAIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w;
        ASSERT_TRUE(w.ok());
        ASSERT_EQ(w.level()->m_torches_num, 3);
        w.PlaceOnGround(Metres(5), Metres(10), 1024);
        for (int k = 0; k < c.burning; ++k)
            w.Torch(k)->addActorFlag(ACTOR_FLAG_ACTIVE);
        // The action aimed at a supply box: it is the target until a torch is taken.
        CActor box;
        w.hero->m_targetActor = &box;
        w.hero->m_attachedObject = nullptr;
        w.Enter(Z::TAKE_TORCH_FROM_BOX, A::TORCH_PICK_UP);
        w.SetFrameCounter(7000);
        int takenAt = -1;
        for (int i = 0; i < 60 && w.hero->m_state == Z::TAKE_TORCH_FROM_BOX; ++i) {
            w.Play(1);
            if (takenAt < 0 && w.hero->m_attachedObject) {
                takenAt = w.hero->m_pAnimation->GetCurrentFrame();
                w.SetFrameCounter(7100); // later frames keep the counter of the take
            }
        }
        EXPECT_EQ(w.hero->m_state, c.after);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.anim);
        if (c.burning < 3) {
            EXPECT_GE(takenAt, 3701);
            EXPECT_LT(takenAt, 3701 + 1024);
            EXPECT_TRUE(Held(w, w.Torch(c.burning)));
            EXPECT_EQ(w.hero->m_attachedObjectPH, 2);
            EXPECT_EQ(w.hero->m_torchPickupFrame, 7000);
        } else {
            EXPECT_EQ(w.hero->m_attachedObject, nullptr);
            EXPECT_EQ(w.hero->m_targetActor, nullptr);
        }
    }
}

TEST(HeroTorch, ThrownAtItsFrameThenIdle)
{
    CarryWorld w;
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(Metres(5), Metres(10), 1024);
    w.HoldTorch(0, TAKEN);
    w.SetFrameCounter(TAKEN);
    w.Enter(Z::IDLE_WITH_TORCH, A::TORCH_IDLE);
    HeroInput in;
    in.keysPressed = Key_DS_A;
    w.SetInput(in);
    w.Play(1);
    EXPECT_EQ(w.hero->m_state, Z::THROW_TORCH);
    LevelObject* torch = w.Torch(0);
    int thrownAt = -1;
    for (int i = 0; i < 60 && w.hero->m_state == Z::THROW_TORCH; ++i) {
        w.Play(1);
        if (thrownAt < 0 && !w.hero->m_attachedObject) {
            thrownAt = w.hero->m_pAnimation->GetCurrentFrame();
            // 0.384 m forward (heading +x) and 0.352 m up per frame.
            EXPECT_EQ(torch->m_state, LevelObjectState::THROWN);
            EXPECT_EQ(torch->m_vSpd.z, 23068);
            EXPECT_NEAR(torch->m_vSpd.x, 25164, 16);
            EXPECT_NEAR(torch->m_vSpd.y, 0, 16);
            EXPECT_TRUE(torch->IsActive());
        }
    }
    EXPECT_GE(thrownAt, 4601);
    EXPECT_LT(thrownAt, 4601 + 1024);
    EXPECT_EQ(w.hero->m_state, Z::IDLE);
}

TEST(HeroTorch, RunningOffAnEdgeDropsTheTorchBeforeTheFall)
{
    // A 2 m high platform ending at x = 6 m over the floor.
    const datakit::CollisionWorldData world = FloorWithBox(Metres(2), Metres(6), Metres(8), Metres(12), 0, Metres(2));
    CarryWorld w({}, world);
    ASSERT_TRUE(w.ok());
    w.Place(Metres(5.6), Metres(10), Metres(2), 1024);
    w.HoldTorch(0, TAKEN);
    w.SetFrameCounter(TAKEN);
    w.Enter(Z::RUN_WITH_TORCH, A::TORCH_RUN);
    w.hero->m_vSpd = G3DXVECTOR3(16777, 0, 0);
    HeroInput in;
    in.stick = {2, 1024};
    w.SetInput(in);
    Z::_enum previous = Z::RUN_WITH_TORCH;
    for (int i = 0; i < 20 && w.hero->m_state != Z::FALL; ++i) {
        previous = w.hero->m_state;
        w.Play(1);
    }
    EXPECT_EQ(w.hero->m_state, Z::FALL);
    EXPECT_EQ(previous, Z::IDLE);
    EXPECT_TRUE(Dropped(w, w.Torch(0)));
}

TEST(HeroTorch, AWallVaultedOrRunUpLeavesTheTorchBehind)
{
    struct Case {
        const char* name;
        int top;   // the wall's height (16.16 m)
        int side;  // the code of its side toward the runner
        Z::_enum state;
        bool dropped;
    };
    const Case cases[] = {
        {"low wall: vaulted", 62914, 1, Z::WALL_JUMP, true},
        {"high wall that can be run up", Metres(3), 3, Z::WALL_RUN, true},
        {"high wall that cannot: keeps running", Metres(3), 1, Z::RUN_WITH_TORCH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A wall across +X at x = 6 m.
        const datakit::CollisionWorldData world = FloorWithBox(
            Metres(6), Metres(6.5), Metres(2), Metres(18), 0, c.top, {0, 0, (int8_t)c.side, 0, 0, 0});
        CarryWorld w({}, world);
        ASSERT_TRUE(w.ok());
        w.Place(Metres(5.6), Metres(10), 0, 1024);
        w.HoldTorch(0, TAKEN);
        w.SetFrameCounter(TAKEN);
        w.Enter(Z::RUN_WITH_TORCH, A::TORCH_RUN);
        w.hero->m_vSpd = G3DXVECTOR3(16000, 0, 0);
        HeroInput in;
        in.stick = {2, 1024};
        w.SetInput(in);
        for (int i = 0; i < 10 && w.hero->m_state == Z::RUN_WITH_TORCH; ++i)
            w.Play(1);
        EXPECT_EQ(w.hero->m_state, c.state);
        EXPECT_EQ(c.dropped ? Dropped(w, w.Torch(0)) : Held(w, w.Torch(0)), true);
    }
}

TEST(HeroTorch, ALadderTakenWithTheTorchLeavesItBehind)
{
    // A ladder side (code 5) across +X at x = 6 m.
    const datakit::CollisionWorldData world = FloorWithBox(
        Metres(6), Metres(6.5), Metres(4), Metres(6), 0, Metres(4), {0, 0, 5, 0, 0, 0});
    CarryWorld w({}, world);
    ASSERT_TRUE(w.ok());
    w.Place(Metres(5.6), Metres(4.5), 0, 1024);
    w.hero->Update(); // the cm position of the place
    w.HoldTorch(0, TAKEN);
    w.hero->m_state = Z::CARRY_TORCH_WALK;
    EXPECT_TRUE(w.hero->CheckWallCollision(w.hero->m_vPos));
    EXPECT_EQ(w.hero->m_state, Z::LADDER_IDLE);
    EXPECT_TRUE(Dropped(w, w.Torch(0)));
}

// Running with the torch: the stick let go stands with it, the walk range walks
// with it, a clip ended picks the run cycle up again, and in the air the keys
// wait (a jump is not taken there). The torch stays in the hand throughout.
TEST(HeroTorch, RunningWithTheTorchStopsWalksAndRunsOn)
{
    struct Case {
        const char* name;
        int anim;
        bool atEnd, inAir;
        int move;
        int keys;
        Z::_enum state;
        int expectAnim;
    };
    const Case cases[] = {
        {"the stick let go", A::TORCH_RUN, false, false, 0, 0, Z::IDLE_WITH_TORCH, A::TORCH_IDLE},
        {"the stick in the walk range", A::TORCH_RUN, false, false, 1, 0, Z::CARRY_TORCH_WALK, A::TORCH_WALK},
        {"a turn's clip ended", A::TORCH_WALK, true, false, 2, 0, Z::RUN_WITH_TORCH, A::TORCH_RUN},
        {"a jump in the air", A::TORCH_RUN, false, true, 2, Key_DS_B, Z::RUN_WITH_TORCH, A::TORCH_RUN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarryWorld w;
        ASSERT_TRUE(w.ok());
        if (c.inAir)
            w.Place(Metres(5), Metres(10), Metres(3), 1024);
        else
            w.PlaceOnGround(Metres(5), Metres(10), 1024);
        w.HoldTorch(0, TAKEN);
        w.SetFrameCounter(TAKEN);
        w.Enter(Z::RUN_WITH_TORCH, c.anim);
        if (c.atEnd)
            w.hero->m_pAnimation->SetFrame(w.hero->m_pAnimation->GetFramesCount());
        w.hero->m_vSpd = G3DXVECTOR3(c.inAir ? 0 : 8000, 0, 0);
        HeroInput in;
        in.stick = {c.move, 1024};
        in.keysCurrent = in.keysPressed = c.keys;
        w.SetInput(in);
        if (c.inAir) {
            // The keys alone: the frame's fall would drop the torch.
            w.Frames(1, [&w](CActorHero& h) {
                cGame* g = w.game();
                h.handleKeys(g->_keysCurrent, g->_keysPressed, w.stick);
            });
            EXPECT_TRUE(Held(w, w.Torch(0)));
            EXPECT_EQ(w.hero->m_vSpd.z, 0) << "no jump taken";
        } else {
            w.Play(1);
            EXPECT_TRUE(Held(w, w.Torch(0)));
        }
        EXPECT_EQ(w.hero->m_state, c.state);
        EXPECT_EQ(w.hero->GetCurrentAnim(), c.expectAnim);
    }
}
