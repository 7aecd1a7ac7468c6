// The player's moves on a ladder, a climbable wall and a rope, one frame of input
// each; a ladder into the floor; an overhang on a climbable wall; the waiting
// loops that start again while the hero stays; the rope's swing animations
// chained by the balance; and a climbable wall taken away under a strafe jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Hero/CActorHero.h"
#include "HeroClimbWorld.h"
#include "KeyPadWrapper/DeviceKey.h"

namespace hero_climb_moves_test {

using namespace qvtest;
using namespace hero_climb;
typedef ZabrinState Z;

enum {
    LADDER_SPEED = 9437,
    WALLCLIMB_STEP = 41943
};

// A ladder on the min-x side of a block x 6..7 m, y 8..12 m, 12 m high.
datakit::CollisionWorldData LadderWorld()
{
    return FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(7), Metres(12), Metres(12), 0, RIGID_SIDE_LADDER)});
}

// A climbable wall x 6..6.5 m along y 2..18 m, 6 m high.
datakit::CollisionWorldData ClimbableWall()
{
    return FloorWith(
        {RawBox(Metres(6), Metres(2), 0, Metres(6.5), Metres(18), Metres(6), 0, RIGID_SIDE_CLIMBABLE_WALL)});
}

void OnLadder(HeroWorld& w, Z::_enum state, int anim)
{
    w.Place(Metres(6) - 20000, Metres(10), Metres(1), 1024);
    MountOn(w, Metres(6.5), Metres(10), Metres(2));
    w.hero->m_state = state;
    w.hero->SetAnim(anim, CActor::ANIM_MODE);
}

void OnWall(HeroWorld& w, Z::_enum state, int anim)
{
    w.Place(Metres(5.6), Metres(10), Metres(1), 1024);
    MountOn(w, Metres(6.2), Metres(10), Metres(3));
    w.hero->m_state = state;
    w.hero->SetAnim(anim, CActor::ANIM_MODE);
}

// On a ladder facing +x: a sideways stick does nothing; a jump leaves it only
// where the mission allows wall jumps; a climb stops when the stick is let go and
// the climbing animation has ended.
TEST(HeroClimbMoves, LadderKeys)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int held, pressed;
        bool wallJumps;
        Z::_enum next;
        int anim;
        int dir;
    };
    const Case cases[] = {
        {"a sideways stick", Z::LADDER_IDLE, Key_UP, Key_UP, true, Z::LADDER_IDLE, ZabrinAnim::LADDER_IDLE, 1024},
        {"a jump with wall jumps", Z::LADDER_IDLE, 0, Key_DS_B, true, Z::JUMP, ZabrinAnim::WALLRUNNING_TO_JUMP, 3072},
        {"a jump without", Z::LADDER_IDLE, 0, Key_DS_B, false, Z::LADDER_IDLE, ZabrinAnim::LADDER_IDLE, 1024},
        {"the stick let go", Z::LADDER_CLIMB, 0, 0, false, Z::LADDER_IDLE, ZabrinAnim::LADDER_IDLE, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(LadderWorld());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        OnLadder(w, c.state, c.state == Z::LADDER_CLIMB ? ZabrinAnim::LADDER_CLIMB_C : ZabrinAnim::LADDER_IDLE);
        h->m_vSpd = c.state == Z::LADDER_CLIMB ? G3DXVECTOR3(0, 0, LADDER_SPEED) : G3DXVECTOR3();
        w.level()->m_activeWallJump = c.wallJumps;
        const int z = h->m_vPos.z;
        w.SetInput(Keys(c.held, c.pressed));
        if (c.state == Z::LADDER_CLIMB) {
            // Up until the climbing animation ends; then the hold.
            for (int i = 0; i < 60 && h->m_state == Z::LADDER_CLIMB; ++i)
                w.Play(1);
            EXPECT_GT(h->m_vPos.z, z);
        } else {
            w.Frame(InputOnly);
            EXPECT_EQ(h->m_vPos.z, z);
        }
        EXPECT_EQ(h->m_state, c.next);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, c.dir);
        if (c.next == Z::JUMP) {
            EXPECT_EQ(h->m_pRigidPlatform, nullptr);
            EXPECT_LT(h->m_vSpd.x, 0) << "away from the ladder";
            EXPECT_GT(h->m_vSpd.z, 0);
        } else {
            EXPECT_EQ(h->m_vSpd.z, 0);
        }
    }
}

// A ladder whose box reaches below the floor: climbing down past its bottom lets
// go standing on the floor, not inside it.
TEST(HeroClimbMoves, ALadderIntoTheFloorLetsGoOnIt)
{
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), -Metres(1), Metres(7), Metres(12), Metres(6), 0,
                                  RIGID_SIDE_LADDER)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(6) - 20000, Metres(10), Metres(0.5), 1024);
    MountOn(w, Metres(6.5), Metres(10), Metres(2));
    h->m_state = Z::LADDER_IDLE;
    h->SetAnim(ZabrinAnim::LADDER_IDLE, CActor::ANIM_MODE);
    w.SetInput(Keys(Key_LEFT, Key_LEFT));
    int lowest = h->m_vPos.z;
    for (int i = 0; i < 60 && h->m_state != Z::FALL; ++i) {
        w.Play(1);
        lowest = std::min(lowest, (int)h->m_vPos.z);
    }
    ASSERT_EQ(h->m_state, Z::FALL);
    EXPECT_LT(lowest, 0) << "the climb went on below the floor's top";
    EXPECT_EQ(h->m_vPos.z, 0);
    EXPECT_EQ(h->m_ground_z, 0);
    EXPECT_EQ(h->m_fall_initial_z, 0);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LAND);
}

// On a climbable wall facing +x (+y is the hero's left): a step along the wall
// either way, a jump with the stick down lets go, a jump with the stick still
// leaves the wall where wall jumps are allowed, and an evade ends when its key
// is let go.
TEST(HeroClimbMoves, ClimbableWallKeys)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int startAnim;
        int held, pressed;
        Z::_enum next;
        int anim;
        int spdY;
    };
    const Case cases[] = {
        {"a step left", Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE, Key_UP, Key_UP, Z::WALLCLIMB_MOVE,
         ZabrinAnim::ROPELADDER_IDLE_L_IDLE, WALLCLIMB_STEP},
        {"a step right", Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE, Key_DOWN, Key_DOWN, Z::WALLCLIMB_MOVE,
         ZabrinAnim::ROPELADDER_IDLE_R_IDLE, -WALLCLIMB_STEP},
        {"a jump with the stick down", Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE, Key_LEFT, Key_LEFT | Key_DS_B,
         Z::FALL, ZabrinAnim::JUMP_LAND, 0},
        {"a jump with the stick still", Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE, 0, Key_DS_B, Z::JUMP,
         ZabrinAnim::WALLRUNNING_TO_JUMP, 0},
        {"the left evade let go", Z::WALLCLIMB_EVADE_L, ZabrinAnim::ROPELADDER_EVADE_L_C, 0, 0, Z::WALLCLIMB_IDLE,
         ZabrinAnim::ROPELADDER_EVADE_L_R, 0},
        {"the right evade let go", Z::WALLCLIMB_EVADE_R, ZabrinAnim::ROPELADDER_EVADE_R_C, 0, 0, Z::WALLCLIMB_IDLE,
         ZabrinAnim::ROPELADDER_EVADE_R_R, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(ClimbableWall());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        OnWall(w, c.state, c.startAnim);
        h->m_timer = 30;
        w.level()->m_activeWallJump = 1;
        const G3DXVECTOR3 at = h->m_vPos;
        w.SetInput(Keys(c.held, c.pressed));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, c.next);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        if (c.next == Z::JUMP) {
            EXPECT_EQ(h->m_dir, 3072) << "turned away from the wall";
            EXPECT_LT(h->m_vSpd.x, 0);
        } else {
            EXPECT_EQ(h->m_vSpd.y, c.spdY);
            EXPECT_EQ(h->m_vPos.x, at.x);
            EXPECT_EQ(h->m_vPos.y, at.y);
        }
        if (c.next == Z::FALL) {
            EXPECT_EQ(h->m_bJumpKeyDisabled, 1);
            EXPECT_EQ(h->m_fall_initial_z, at.z);
        }
    }
}

// An overhang on a tall climbable wall, far below its top: the climb up is
// refused there and the hero stays where he clings.
TEST(HeroClimbMoves, AnOverhangFarBelowTheTopStopsTheClimb)
{
    HeroWorld w(FloorWith(
        {RawBox(Metres(6), Metres(2), 0, Metres(6.5), Metres(18), Metres(8), 0, RIGID_SIDE_CLIMBABLE_WALL),
         RawBox(Metres(5.9), Metres(2), Metres(2.5), Metres(6), Metres(18), Metres(4), 0)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), Metres(1.2), 1024);
    ASSERT_EQ(h->CanWallClimbAt(1024, Metres(5.6), Metres(10), Metres(1.2), true), 0);
    h->m_state = Z::WALLCLIMB_IDLE;
    h->SetAnim(ZabrinAnim::ROPELADDER_IDLE, CActor::ANIM_MODE);
    const G3DXVECTOR3 at = h->m_vPos;
    w.SetInput(Keys(Key_RIGHT, Key_RIGHT));
    w.Frame(InputOnly);
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_IDLE);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::ROPELADDER_IDLE);
    EXPECT_EQ(h->m_vPos.x, at.x);
    EXPECT_EQ(h->m_vPos.z, at.z);
}

// A strafe jump along a climbable wall whose box is taken away before it lands:
// the hero falls instead of holding on to nothing.
TEST(HeroClimbMoves, AStrafeJumpWithTheWallGoneFalls)
{
    HeroWorld w(ClimbableWall());
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    OnWall(w, Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE);
    w.SetInput(Keys(Key_UP, Key_UP | Key_DS_B));
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::WALLCLIMB_STRAFE_JUMP);
    w.level()->GetRigidWorld()->EnableAABox(h->m_pRigidPlatform, 0);
    w.SetInput(Keys(0));
    for (int i = 0; i < 60 && h->m_state == Z::WALLCLIMB_STRAFE_JUMP; ++i)
        w.Frame(UpdateOnly);
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_DOWN_IDLE);
    EXPECT_EQ(h->m_vSpd.x, 0);
    EXPECT_EQ(h->m_vSpd.y, 0);
    EXPECT_EQ(h->m_vPos.y, Metres(10) + 83886) << "the jump's move made";
}

// The waiting loops start again when they end while the hero stays put.
TEST(HeroClimbMoves, WaitingLoopsStartAgain)
{
    struct Case {
        const char* name;
        Z::_enum state;
        int anim;
        bool ladder;
    };
    const Case cases[] = {
        {"on a ladder", Z::LADDER_IDLE, ZabrinAnim::LADDER_IDLE, true},
        {"climbing a ladder", Z::LADDER_CLIMB, ZabrinAnim::LADDER_CLIMB_C, true},
        {"on a climbable wall", Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE, false},
        {"the hook out", Z::HOOK_TROW, ZabrinAnim::HOOKTHROW_IDLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(c.ladder ? LadderWorld() : ClimbableWall());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        if (c.ladder)
            OnLadder(w, c.state, c.anim);
        else
            OnWall(w, c.state, c.anim);
        if (c.state == Z::LADDER_CLIMB)
            h->m_vSpd = G3DXVECTOR3(0, 0, LADDER_SPEED / 4);
        if (c.state == Z::HOOK_TROW)
            h->m_nGrapplingHookState = 1; // the rope still at work
        bool restarted = false;
        int last = AnimFrame(*h);
        for (int i = 0; i < 80 && !restarted; ++i) {
            w.Frame(UpdateOnly);
            ASSERT_EQ(h->m_state, c.state);
            ASSERT_EQ(h->GetCurrentAnim(), c.anim);
            restarted = AnimFrame(*h) < last;
            last = AnimFrame(*h);
        }
        EXPECT_TRUE(restarted);
    }
}

// A hero on a rope, facing as the rope says, at segment 4 of 10.
class RopeHang {
public:
    explicit RopeHang(HeroWorld& w) : m_w(w)
    {
        ok = rope.Init(1000, 1000, 800, 10) == 0;
        w.Place(Metres(10), Metres(10), Metres(4), 0);
        rope.LinkActorAt(w.hero, 4, 0);
        rope.m_nOmega = rope.m_nTheta = 0;
        w.hero->m_pRope = &rope;
        w.hero->m_state = Z::ROPE_IDLE;
        w.hero->SetAnim(ZabrinAnim::ROPE_IDLE, CActor::ANIM_MODE);
        w.hero->m_dir = w.hero->m_desired_dir = rope.GetActorDir();
    }
    ~RopeHang()
    {
        if (rope.m_pActor)
            rope.UnlinkActor();
        m_w.hero->m_pRope = nullptr;
    }
    // The key of the stick side (left or right on screen) the hero does not face.
    int BackwardKey() const
    {
        static const int keys[4] = {Key_DOWN, Key_RIGHT, Key_UP, Key_LEFT};
        const int q = ((m_w.hero->m_dir + 512) >> 10) & 3;
        if (q & 1)
            return keys[(q + 2) & 3];
        return keys[1]; // neither side faced: both swing backward
    }
    CRope rope;
    bool ok = false;

private:
    HeroWorld& m_w;
};

// On a rope: up and down the stick climbs while the hero hangs still; the side
// the hero does not face swings him backward.
TEST(HeroClimbMoves, RopeKeys)
{
    struct Case {
        const char* name;
        int key;       // 0: the side not faced
        int startAnim;
        int anim;
        int climb; // segments along the rope
        int balance;
    };
    const Case cases[] = {
        {"up", Key_UP, ZabrinAnim::ROPE_IDLE, ZabrinAnim::ROPE_CLIMB_UP, -2, 0},
        {"down", Key_DOWN, ZabrinAnim::ROPE_IDLE, ZabrinAnim::ROPE_CLIMB_DOWN, 2, 0},
        {"down while climbing", Key_DOWN, ZabrinAnim::ROPE_CLIMB_UP, ZabrinAnim::ROPE_CLIMB_UP, 0, 0},
        {"the side not faced", 0, ZabrinAnim::ROPE_IDLE, ZabrinAnim::ROPE_IDLE, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        RopeHang hang(w);
        ASSERT_TRUE(hang.ok);
        CActorHero* h = w.hero;
        h->SetAnim(c.startAnim, CActor::ANIM_MODE);
        const int key = c.key ? c.key : hang.BackwardKey();
        const int segment = hang.rope.m_nLinkSegment;
        w.SetInput(Keys(key, key));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, Z::ROPE_IDLE);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(hang.rope.m_nLinkSegment, segment + c.climb);
        EXPECT_EQ(h->m_rope_balance, c.balance);
        EXPECT_EQ(hang.rope.m_nOmega != 0, c.balance != 0);
    }
}

// The swing's animations follow the balance when each one ends: into the swing,
// the swing held, and back to the still hang.
TEST(HeroClimbMoves, RopeSwingAnimationsFollowTheBalance)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    RopeHang hang(w);
    ASSERT_TRUE(hang.ok);
    CActorHero* h = w.hero;
    std::vector<int> seen = {h->GetCurrentAnim()};
    auto playUntilChange = [&](int balance) {
        for (int i = 0; i < 80; ++i) {
            h->m_rope_balance = balance;
            const int before = AnimFrame(*h);
            w.Frame(UpdateOnly);
            if (h->GetCurrentAnim() != seen.back() || AnimFrame(*h) < before)
                break;
        }
        seen.push_back(h->GetCurrentAnim());
    };
    playUntilChange(1);
    playUntilChange(1);
    playUntilChange(1);
    playUntilChange(0);
    playUntilChange(0);
    const std::vector<int> expected = {ZabrinAnim::ROPE_IDLE, ZabrinAnim::ROPE_IDLE_TO_BALANCE_FOREWARD,
                                       ZabrinAnim::ROPE_BALANCE_FOREWARD, ZabrinAnim::ROPE_BALANCE_FOREWARD,
                                       ZabrinAnim::ROPE_BALANCE_FOREWARD_TO_IDLE, ZabrinAnim::ROPE_IDLE};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(h->m_state, Z::ROPE_IDLE);
    EXPECT_EQ(h->m_dir, hang.rope.GetActorDir());
}

} // namespace hero_climb_moves_test
