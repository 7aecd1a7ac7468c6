// Climbing in scripted data-kit worlds: a ledge grabbed, shuffled along to its end
// and climbed; a ladder climbed to its top; a beam crossed, its balance lost and
// regained by width; a rope swung on and jumped off; the grappling-hook throw; and
// a hero whose ledge, ladder or beam box is taken away.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Entities/CGrapplingPoint.h"
#include "Actors/Entities/CRope.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "HeroClimbWorld.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "RigidWorld/RigidWorld.h"

using namespace qvtest;
using namespace hero_climb;
// Tests for the hero's climbing states, covering ledge hangs, climbable walls, ladders, beams,
// ropes and the grappling-hook throw. Each test builds a HeroWorld from collision boxes (FloorWith
// with RawBox, or BeamAlongX), checks ok() before touching the hero, and places the hero with
// Place or PlaceOnGround. It then forces a ZabrinState and an animation, and when a box must be
// held it attaches one with MountOn. After that it feeds held and newly pressed keys through
// SetInput(Keys(held, pressed)) and steps with Play, Frame or Update. Finally it compares m_state,
// the current animation and exact fixed-point positions, speeds or directions; HangFromLedge is
// the shared setup for a hero caught on a ledge.
typedef ZabrinState Z;

namespace {

// A ledge block x 6..8 m, y 8..12 m, its top at 5 m; the hero caught it from a jump.
void HangFromLedge(HeroWorld& w)
{
    // The hero starts 0.3 m before the ledge's min-x face at 6 m and 1.8 m below its 5 m top,
    // facing 1024, the facing the beam tests call +x. Forcing JUMP with JUMP_LONG and running one
    // Update lets the catch happen, so every caller asserts HANGWALL_IDLE next.
    w.Place(Metres(5.7), Metres(10), Metres(3.2), 1024);
    w.hero->m_state = Z::JUMP;
    w.hero->SetAnim(ZabrinAnim::JUMP_LONG, CActor::ANIM_MODE);
    w.hero->Update();
}

TEST(HeroClimb, LedgeStrafeStopsAtItsEndThenPullsUp)
{
    // The ledge is a single box on the floor, x 6..8 m, y 8..12 m, z 0..5 m, marked
    // RIGID_KIND_LEDGE.
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(8), Metres(12), Metres(5), RIGID_KIND_LEDGE)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    HangFromLedge(w);
    ASSERT_EQ(h->m_state, Z::HANGWALL_IDLE);
    // The hang position is the reference for every later step, so the assertions below are offsets
    // from where the catch put the hero.
    const G3DXVECTOR3 hang = h->m_vPos;

    // Along the wall toward +y: the shuffle left, 0.06 m a frame.
    w.SetInput(Keys(Key_UP, Key_UP));
    // Up is held and newly pressed, and one frame is enough to start the shuffle. Each frame moves
    // 3932 along +y and leaves x and z exactly as they were.
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::HANGWALL_STRAFE);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::HANGWALL_STRAFE_LEFT);
    EXPECT_EQ(h->m_vPos.y, hang.y + 3932);
    w.Play(1);
    EXPECT_EQ(h->m_vPos.y, hang.y + 2 * 3932);
    EXPECT_EQ(h->m_vPos.x, hang.x);
    EXPECT_EQ(h->m_vPos.z, hang.z);

    // Held for long: the shuffle stops where the grip ends and stays there.
    w.Play(150);
    // After 150 frames of holding, the hero has stopped somewhere in the last metre of the box,
    // between y 11 m and 12 m. The grip end is at or before the box's max-y face.
    const int stop = h->m_vPos.y;
    EXPECT_LE(stop, Metres(12));
    EXPECT_GT(stop, Metres(11));
    // Forty more frames with the key still held must not move him at all.
    w.Play(40);
    EXPECT_EQ(h->m_vPos.y, stop);
    // At the grip's end either the idle hang or the strafe state may remain. Only the position is
    // held fixed.
    EXPECT_TRUE(h->m_state == Z::HANGWALL_IDLE || h->m_state == Z::HANGWALL_STRAFE);
    // The trace covers every frame played so far, so no frame went past the stop and then came
    // back.
    for (const HeroTraceRow& r : w.Trace())
        EXPECT_LE(r.y, stop);

    // A new press toward the wall climbs over it onto the top.
    w.SetInput(Keys(0));
    // Two empty frames release Up. The following Right then counts as a new press, which the
    // pull-up needs, because a held key alone does nothing.
    w.Play(2);
    // Right points toward the wall, since the hero faces +x.
    w.SetInput(Keys(Key_RIGHT, Key_RIGHT));
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::HANGWALL_PULL_UP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::HANGWALL_PULL_UP);
    w.SetInput(Keys(0));
    // The loop is bounded at 60 frames, so a pull-up that never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 60 && h->m_state == Z::HANGWALL_PULL_UP; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_state, Z::IDLE);
    // The climb ends standing on the ledge top at 5 m, 34078 further along +x than the hang.
    EXPECT_EQ(h->m_vPos.z, Metres(5));
    EXPECT_EQ(h->m_vPos.x, hang.x + 34078);
}

TEST(HeroClimb, HangingMovesByStick)
{
    // Each case gives held and newly pressed keys and the expected state. anim is the expected
    // animation, or -1 to skip that check. roofed puts a block where the climb would end.
    struct Case {
        const char* name;
        int held, pressed;
        Z::_enum state;
        int anim;
        bool roofed = false; // a block on the ledge's top where the climb would end
    };
    const Case cases[] = {
        {"held toward the wall, no new press: nothing", Key_RIGHT, 0, Z::HANGWALL_IDLE, -1},
        {"a press toward the wall pulls up", Key_RIGHT, Key_RIGHT, Z::HANGWALL_PULL_UP, ZabrinAnim::HANGWALL_PULL_UP},
        {"a press away lets go", Key_LEFT, Key_LEFT, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE},
        {"the action key lets go", 0, Key_DS_A, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE},
        {"down the wall shuffles right", Key_DOWN, 0, Z::HANGWALL_STRAFE, ZabrinAnim::HANGWALL_STRAFE_RIGHT},
        {"a jump pulls up", 0, Key_DS_B, Z::HANGWALL_PULL_UP, ZabrinAnim::HANGWALL_PULL_UP},
        {"no room on top: a press toward the wall does nothing", Key_RIGHT, Key_RIGHT, Z::HANGWALL_IDLE,
         ZabrinAnim::HANGWALL_IDLE_WAIT, true},
        {"no room on top: a jump does nothing", 0, Key_DS_B, Z::HANGWALL_IDLE, ZabrinAnim::HANGWALL_IDLE_WAIT, true},
    };
    // Every case builds its own world, so no hero state or box change carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<datakit::CollisionBox> boxes = {
            RawBox(Metres(6), Metres(8), 0, Metres(8), Metres(12), Metres(5), RIGID_KIND_LEDGE)};
        // The roof box covers the ledge's whole top from 5 m to 6 m, so there is no room to stand
        // after a pull-up.
        if (c.roofed)
            boxes.push_back(RawBox(Metres(6), Metres(8), Metres(5), Metres(8), Metres(12), Metres(6), 0));
        HeroWorld w(FloorWith(boxes));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        HangFromLedge(w);
        ASSERT_EQ(h->m_state, Z::HANGWALL_IDLE);
        const G3DXVECTOR3 hang = h->m_vPos;
        // HANGWALL_IDLE_WAIT is forced here so that the roofed cases can prove the animation did
        // not change.
        h->SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, CActor::ANIM_MODE);
        w.SetInput(Keys(c.held, c.pressed));
        // A single InputOnly frame: the state and position checked below are that frame's reaction
        // to the keys.
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, c.state);
        if (c.anim >= 0) {
            EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        }
        // Letting go steps the hero 20971 back along -x. Every other outcome keeps x and z
        // exactly, and a strafe changes only y.
        if (c.state == Z::FALL) {
            EXPECT_EQ(h->m_vPos.x, hang.x - 20971) << "0.32 m back from the wall";
        } else {
            EXPECT_EQ(h->m_vPos.x, hang.x);
            EXPECT_EQ(h->m_vPos.z, hang.z);
        }
    }
}

TEST(HeroClimb, AMovingLedgeCarriesTheHeroOnlyWhileTheGripHolds)
{
    // A low block under the hanging body: lowered 0.5 m, the ledge leaves no room
    // for the body and the grip is lost.
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(8), Metres(12), Metres(5), RIGID_KIND_LEDGE),
                           RawBox(Metres(5), Metres(8), 0, Metres(5.5), Metres(12), Metres(3), 0)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    HangFromLedge(w);
    ASSERT_EQ(h->m_state, Z::HANGWALL_IDLE);
    // This is the box the hero holds. The test moves it by editing its bounds between frames, not
    // through any script.
    RigidAABOX* box = h->m_pRigidPlatform;
    const G3DXVECTOR3 hang = h->m_vPos;

    // Along the wall by 0.2 m: carried.
    box->bb.minY += Metres(0.2);
    box->bb.maxY += Metres(0.2);
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::HANGWALL_IDLE);
    // The hero is carried by exactly the box's shift. The height is unchanged because the move was
    // along the wall.
    EXPECT_EQ(h->m_vPos.y, hang.y + Metres(0.2));
    EXPECT_EQ(h->m_vPos.z, hang.z);

    // Down by 0.5 m: the carry is undone and the hero lets go.
    box->bb.minZ -= Metres(0.5);
    box->bb.maxZ -= Metres(0.5);
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::FALL);
    // This is the same 20971 step back that a let-go makes in HangingMovesByStick. The height is
    // only bounded, because the fall has begun.
    EXPECT_EQ(h->m_vPos.x, hang.x - 20971);
    EXPECT_LE(h->m_vPos.z, hang.z);
}

TEST(HeroClimb, HangingBelowABeam)
{
    // A beam 0.4 m wide along y, its top at 5 m; the hero hangs on its min-x side facing +x.
    const int top = Metres(5);
    struct Case {
        const char* name;
        int held, pressed;
        Z::_enum state;
        int anim;
        // The expected final x, or -1 to require the hang x unchanged.
        int x;        // -1: unchanged
        // The expected change of z from the hang height, top - 123863.
        int dz;       // height change
        int desired;  // m_desired_dir afterwards
    };
    // The hang x sits 5242 short of the beam's min-x face at 6 m, the same offset the
    // climbable-wall test reaches at its top.
    const int hangX = Metres(6) - 5242;
    // Going round ends at 6.4 m + 16384, past the beam's max-x face. There desired becomes 3072,
    // half a turn from the 1024 facing given the 1024-wide quarters used in the rope test.
    // Climbing and the balance pose both raise z by 117964.
    const Case cases[] = {
        {"toward the beam: onto it", Key_RIGHT, Key_RIGHT, Z::HANGWALL_PULL_UP, ZabrinAnim::ZABRIN_BEAM_CLIMB, -1,
         117964, 0},
        {"away: round to the other side", Key_LEFT, Key_LEFT, Z::HANGWALL_IDLE, -1, Metres(6.4) + 16384, 0, 3072},
        {"away with the balance key: up into the balance pose", Key_LEFT | Key_DS_R, Key_LEFT,
         Z::BEAM_BALANCING, ZabrinAnim::BEAM_GRABED_BALANCE, -1, 117964, 1024},
        {"along the beam: a shuffle", Key_UP, 0, Z::HANGWALL_STRAFE, ZabrinAnim::HANGWALL_STRAFE_LEFT, -1, 0, 1024},
        {"a jump: off beyond the far side", 0, Key_DS_B, Z::JUMP, ZabrinAnim::JUMP_LONG, Metres(6.4) + 16384, 0,
         1024},
        {"the action key lets go", 0, Key_DS_A, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, hangX - 20971, 0, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The beam box spans x 6..6.4 m, y 2..18 m and z 4.9..5 m, and is marked RIGID_KIND_BEAM.
        HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), Metres(4.9), Metres(6.4), Metres(18), top,
                                      RIGID_KIND_BEAM)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // The hero hangs 123863 below the beam's top, the hang height used for every beam and
        // ledge hang here.
        w.Place(hangX, Metres(10), top - 123863, 1024);
        // MountOn at a point inside the beam attaches it as the hero's platform. A null result
        // means no box was found there.
        ASSERT_NE(MountOn(w, Metres(6.2), Metres(10), Metres(4.95)), nullptr);
        h->m_state = Z::HANGWALL_IDLE;
        h->SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, CActor::ANIM_MODE);
        w.SetInput(Keys(c.held, c.pressed));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, c.state);
        if (c.anim >= 0) {
            EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        }
        // The -1 sentinel selects the unchanged hang x. Any other value is the exact x expected.
        EXPECT_EQ(h->m_vPos.x, c.x < 0 ? hangX : c.x);
        EXPECT_EQ(h->m_vPos.z, top - 123863 + c.dz);
        EXPECT_EQ(h->m_desired_dir, c.desired);
    }
}

TEST(HeroClimb, BeamClimbedFromBelowAndTheBalancePoseLeft)
{
    const int top = Metres(5), hangX = Metres(6) - 5242;
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), Metres(4.9), Metres(6.4), Metres(18), top,
                                  RIGID_KIND_BEAM)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(hangX, Metres(10), top - 123863, 1024);
    // The same beam hang as in HangingBelowABeam, but here MountOn's result is not checked.
    MountOn(w, Metres(6.2), Metres(10), Metres(4.95));
    h->m_state = Z::HANGWALL_IDLE;
    // A large fall countdown keeps a random loss of balance from interfering with the sequence.
    h->zabrinFallCD = 100000;

    // Into the balance pose and back down when the key is let go.
    w.SetInput(Keys(Key_LEFT | Key_DS_R, Key_LEFT));
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::BEAM_BALANCING);
    w.Play(5);
    EXPECT_EQ(h->m_state, Z::BEAM_BALANCING);
    // Releasing all keys leaves the pose. The hero is back in the hang at its original height, as
    // the next check shows.
    w.SetInput(Keys(0));
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::HANGWALL_IDLE);
    EXPECT_EQ(h->m_vPos.z, top - 123863);

    // Onto the beam: the climb ends standing on it, 0.16 m in from the side.
    w.SetInput(Keys(Key_RIGHT, Key_RIGHT));
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::HANGWALL_PULL_UP);
    w.SetInput(Keys(0));
    for (int i = 0; i < 60 && h->m_state == Z::HANGWALL_PULL_UP; ++i)
        w.Play(1);
    // Unlike the ledge, whose pull-up ends in IDLE, the beam pull-up ends in BEAM_TOP at the
    // beam's top height.
    EXPECT_EQ(h->m_state, Z::BEAM_TOP);
    EXPECT_EQ(h->m_vPos.z, top);
    EXPECT_EQ(h->m_vPos.x, hangX + 10485);
    // The climb ends with m_dir set to 0.
    EXPECT_EQ(h->m_dir, 0);
}

TEST(HeroClimb, ClimbableWallUpAlternatingTheLoopsThenEvadeAndLetGo)
{
    // The block is x 6..6.5 m and 6 m high. Its kind is 0, and the side flag
    // RIGID_SIDE_CLIMBABLE_WALL makes its faces climbable.
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), 0, Metres(6.5), Metres(18), Metres(6), 0,
                                  RIGID_SIDE_CLIMBABLE_WALL)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), Metres(1), 1024);
    // The climb check must return 0 at the start spot. A bad placement then fails here, not in the
    // climb below.
    ASSERT_EQ(h->CanWallClimbAt(1024, Metres(5.6), Metres(10), Metres(1), true), 0);
    h->m_state = Z::WALLCLIMB_IDLE;
    h->m_timer = 0;
    h->SetAnim(ZabrinAnim::ROPELADDER_IDLE, CActor::ANIM_MODE);

    // This records the animation chosen at each IDLE-to-MOVE change, so that the alternation of
    // the climb loops can be checked.
    std::vector<int> climbs;
    w.SetInput(Keys(Key_RIGHT));
    // Right is held throughout. The loop stops after three climbs or 200 frames.
    for (int i = 0; i < 200 && climbs.size() < 3; ++i) {
        const Z::_enum before = h->m_state;
        w.Play(1);
        if (before == Z::WALLCLIMB_IDLE && h->m_state == Z::WALLCLIMB_MOVE)
            climbs.push_back(h->GetCurrentAnim());
    }
    ASSERT_EQ(climbs.size(), 3u);
    // The first two climbs differ and the third repeats the first, so the two loops alternate A,
    // B, A.
    EXPECT_NE(climbs[0], climbs[1]);
    EXPECT_EQ(climbs[0], climbs[2]);
    for (int a : climbs)
        EXPECT_TRUE(a == ZabrinAnim::ROPELADDER_IDLE_U1_IDLE || a == ZabrinAnim::ROPELADDER_IDLE_U2_IDLE);
    // The last move is allowed to finish before the height is read.
    for (int i = 0; i < 60 && h->m_state == Z::WALLCLIMB_MOVE; ++i)
        w.Play(1);
    // Each of the three climbs raised the hero exactly 41943, with no drift off the wall along x.
    EXPECT_EQ(h->m_vPos.z, Metres(1) + 3 * 41943);
    EXPECT_EQ(h->m_vPos.x, Metres(5.6));

    // An evade held past its time lets go of the wall.
    w.SetInput(Keys(0));
    // The evade is only tried once the hero is back in the idle loop animation.
    for (int i = 0; i < 60 && h->GetCurrentAnim() != ZabrinAnim::ROPELADDER_IDLE; ++i)
        w.Play(1);
    // L starts an evade to the left.
    w.SetInput(Keys(Key_DS_L));
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_EVADE_L);
    // The evade lasts at least 49 frames and ends within two more, dropping the hero into FALL
    // with JUMP_LAND.
    w.Play(48);
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_EVADE_L);
    w.Play(2);
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LAND);
}

TEST(HeroClimb, ClimbableWallStrafeJumpAndDropAtTheBottom)
{
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), 0, Metres(6.5), Metres(18), Metres(6), 0,
                                  RIGID_SIDE_CLIMBABLE_WALL)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), Metres(1), 1024);
    ASSERT_EQ(h->CanWallClimbAt(1024, Metres(5.6), Metres(10), Metres(1), true), 0);
    h->m_state = Z::WALLCLIMB_IDLE;
    h->SetAnim(ZabrinAnim::ROPELADDER_IDLE, CActor::ANIM_MODE);

    // Up the screen is to the hero's left here: a jump 1.28 m along the wall.
    w.SetInput(Keys(Key_UP, Key_UP | Key_DS_B));
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::WALLCLIMB_STRAFE_JUMP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::ROPELADDER_JUMP_L);
    w.SetInput(Keys(0));
    for (int i = 0; i < 60 && h->m_state == Z::WALLCLIMB_STRAFE_JUMP; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_IDLE);
    // The jump moves 83886 along +y and keeps the climbing height.
    EXPECT_EQ(h->m_vPos.y, Metres(10) + 83886);
    EXPECT_EQ(h->m_vPos.z, Metres(1));

    // Down from 1 m: one step, then the bottom refuses the next and the hero lets go.
    w.SetInput(Keys(Key_LEFT));
    // Holding Left climbs down. The loop runs until the hero leaves the two wall states, bounded
    // at 100 frames.
    for (int i = 0; i < 100 && (h->m_state == Z::WALLCLIMB_IDLE || h->m_state == Z::WALLCLIMB_MOVE); ++i)
        w.Play(1);
    // The last traced frame already has the hero at floor height.
    EXPECT_EQ(w.Trace().back().z, 0);
    EXPECT_EQ(h->m_state, Z::LAND) << "let go 0.36 m up, on the floor in the same frame";
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LAND);
}

TEST(HeroClimb, JumpsOffABeam)
{
    // The hero is placed at the beam's top height of 2 m, so one or two frames put him on it.
    HeroWorld w(BeamAlongX());
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(10), Metres(10), Metres(2), 1024);
    h->m_state = Z::IDLE;
    h->zabrinFallCD = 100000;
    // Two frames let him settle from IDLE into BEAM_TOP.
    w.Play(2);
    ASSERT_EQ(h->m_state, Z::BEAM_TOP);
    // Only B is newly pressed, with no stick input.
    w.SetInput(Keys(0, Key_DS_B));
    w.Frame(InputOnly);
    EXPECT_EQ(h->m_state, Z::JUMP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LONG);
    // The jump has a fixed vertical speed of 23068. It gains forward speed along +x, the 1024
    // facing, none along y, and the beam is no longer the platform.
    EXPECT_EQ(h->m_vSpd.z, 23068);
    EXPECT_GT(h->m_vSpd.x, 20000);
    EXPECT_EQ(h->m_vSpd.y, 0);
    EXPECT_EQ(h->m_pRigidPlatform, nullptr);
}

// A jump off a beam or from a hang below it starts the jump count again: a jump
// chain spent before the climb does not keep the next running jump from
// leaving the ground after the landing.
TEST(HeroClimb, JumpsOffABeamOrAHangStartTheJumpCountAgain)
{
    // Each case names a starting pose and says whether it is the hang below the beam.
    const struct {
        const char* name;
        bool hang;
    } cases[] = {{"standing on the beam", false}, {"hanging below it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(BeamAlongX());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        if (c.hang) {
            // On the beam's min-y side, facing it (+y).
            w.Place(Metres(10), Metres(9.8) - 5242, Metres(2) - 123863, 2048);
            // The MountOn point lies inside the beam, 5 cm under its top.
            ASSERT_NE(MountOn(w, Metres(10), Metres(10), Metres(1.95)), nullptr);
            h->m_state = Z::HANGWALL_IDLE;
            h->SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, CActor::ANIM_MODE);
        } else {
            w.Place(Metres(10), Metres(10), Metres(2), 1024);
            h->m_state = Z::IDLE;
            h->zabrinFallCD = 100000;
            w.Play(2);
            ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        }
        h->m_nJumpCount = -1; // a jump chain spent before the climb
        w.SetInput(Keys(0, Key_DS_B));
        w.Frame(InputOnly);
        ASSERT_EQ(h->m_state, Z::JUMP);
        // Whatever the count was before, the jump off the beam or hang leaves it at 0.
        EXPECT_EQ(h->m_nJumpCount, 0);

        // Down on the floor and running on: the next jump leaves the ground.
        w.SetInput(Keys(Key_RIGHT));
        // Running right until on the ground and in RUN, bounded at 120 frames, covers the fall and
        // the landing after the jump.
        for (int f = 0; f < 120 && !(h->m_on_ground && h->m_state == Z::RUN); ++f)
            w.Play(1);
        ASSERT_EQ(h->m_state, Z::RUN);
        // Right stays held and B is newly pressed. With the count reset this jump leaves the
        // ground, while the spent -1 count would have prevented it.
        w.SetInput(Keys(Key_RIGHT, Key_DS_B));
        w.Play(1);
        EXPECT_EQ(h->m_state, Z::JUMP);
    }
}

TEST(HeroClimb, RunToBeamWithNothingToHoldDropsBelow)
{
    // The default world has no beam, so RUN_TO_BEAM finds nothing to hold.
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    // The hero starts 3 m above the floor.
    w.Place(Metres(10), Metres(10), Metres(3), 1024);
    h->m_state = Z::RUN_TO_BEAM;
    h->SetAnim(ZabrinAnim::RUN, CActor::ANIM_MODE);
    int z = h->m_vPos.z;
    // z is taken before each frame, so after the loop it holds the height before the frame that
    // switched to FALL.
    for (int i = 0; i < 60 && h->m_state == Z::RUN_TO_BEAM; ++i) {
        z = h->m_vPos.z;
        w.Frame(UpdateOnly);
    }
    EXPECT_EQ(h->m_state, Z::FALL);
    // In that last frame the hero dropped exactly 117964.
    EXPECT_EQ(h->m_vPos.z, z - 117964);
}

TEST(HeroClimb, ClimbableWallClimbedOverItsTop)
{
    const int top = Metres(6);
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), 0, Metres(6.5), Metres(18), top, 0,
                                  RIGID_SIDE_CLIMBABLE_WALL)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), Metres(1), 1024);
    ASSERT_EQ(h->CanWallClimbAt(1024, Metres(5.6), Metres(10), Metres(1), true), 0);
    h->m_state = Z::WALLCLIMB_IDLE;
    h->SetAnim(ZabrinAnim::ROPELADDER_IDLE, CActor::ANIM_MODE);
    w.SetInput(Keys(Key_RIGHT));
    // Holding Right climbs for up to 400 frames, until the top refuses the next climb and a
    // pull-up starts.
    for (int i = 0; i < 400 && h->m_state != Z::HANGWALL_PULL_UP; ++i)
        w.Play(1);
    // Refused at the top: hanging 0.08 m before the face, then over it.
    ASSERT_EQ(h->m_state, Z::HANGWALL_PULL_UP);
    // The hero hangs 5242 before the face and 123863 below the top, the same offsets as a ledge
    // hang.
    EXPECT_EQ(h->m_vPos.x, Metres(6) - 5242);
    EXPECT_EQ(h->m_vPos.z, top - 123863);
    w.SetInput(Keys(0));
    for (int i = 0; i < 60 && h->m_state == Z::HANGWALL_PULL_UP; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_EQ(h->m_vPos.z, top);
    // The pull-up ends 34078 past the hang x, the same distance as in the ledge test.
    EXPECT_EQ(h->m_vPos.x, Metres(6) - 5242 + 34078);
}

TEST(HeroClimb, LadderClimbedToItsTopEndsInAPullUp)
{
    // A ladder side on the min-x face of a 4 m block.
    const int top = Metres(4);
    // The block is x 6..7 m with its top at 4 m. Its seventh argument is 0 and its eighth,
    // RIGID_SIDE_LADDER, puts the ladder on its side.
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(7), Metres(12), top, 0, RIGID_SIDE_LADDER)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    // The hero starts on the floor 20000 before the block's min-x face, facing +x.
    w.Place(Metres(6) - 20000, Metres(10), 0, 1024);
    // MountOn at the block's centre attaches the ladder box. Its result is checked through
    // m_pRigidPlatform below.
    MountOn(w, Metres(6.5), Metres(10), Metres(2));
    ASSERT_NE(h->m_pRigidPlatform, nullptr);
    h->m_state = Z::LADDER_IDLE;
    h->SetAnim(ZabrinAnim::LADDER_IDLE, CActor::ANIM_MODE);

    w.SetInput(Keys(Key_RIGHT, Key_RIGHT));
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::LADDER_CLIMB);
    // The first frame climbs one step of 9437 from the floor.
    EXPECT_EQ(h->m_vPos.z, 9437);
    int lastZ = h->m_vPos.z;
    int frames = 0;
    // Each climbing frame adds exactly 9437. The loop is bounded at 400 frames in case the top is
    // never reached.
    while (h->m_state == Z::LADDER_CLIMB && frames < 400) {
        w.Play(1);
        ++frames;
        if (h->m_state == Z::LADDER_CLIMB) {
            EXPECT_EQ(h->m_vPos.z, lastZ + 9437);
            lastZ = h->m_vPos.z;
        }
    }
    // The head would pass the top: the get-up, played as a pull-up.
    EXPECT_EQ(h->m_state, Z::HANGWALL_PULL_UP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::LADDER_GET_UP);
    // Together the two bounds say the climb stopped on the first step that would carry lastZ +
    // 117964 past the top. For example, if lastZ + 117964 equals top - 100, the next step would
    // pass the top by 9337.
    EXPECT_LE(top, lastZ + 9437 + 117964);
    EXPECT_GE(top, lastZ + 117964);
    w.SetInput(Keys(0));
    for (int i = 0; i < 60 && h->m_state == Z::HANGWALL_PULL_UP; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_state, Z::IDLE);
    // The get-up ends 123863 above the last climbing height, which is the hang offset used
    // elsewhere.
    EXPECT_EQ(h->m_vPos.z, lastZ + 123863);
    EXPECT_EQ(h->m_vPos.x, Metres(6) - 20000 + 34078);

    // Climbing down past the bottom lands on the floor.
    w.Place(Metres(6) - 20000, Metres(10), 30000, 1024);
    MountOn(w, Metres(6.5), Metres(10), Metres(2));
    h->m_state = Z::LADDER_IDLE;
    w.SetInput(Keys(Key_LEFT, Key_LEFT));
    w.Play(1);
    // One Left press is one step down.
    EXPECT_EQ(h->m_vPos.z, 30000 - 9437);
    for (int i = 0; i < 10 && h->m_state == Z::LADDER_CLIMB; ++i)
        w.Play(1);
    // Below the bottom: let go where it is, then down to the floor.
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LAND);
    // The hero let go after three steps down. He was still above the floor, so FALL follows.
    EXPECT_EQ(h->m_vPos.z, 30000 - 3 * 9437);
    w.Play(5);
    EXPECT_EQ(h->m_vPos.z, 0);
}

TEST(HeroClimb, LadderTopTakesTheHeroDownOntoTheLadder)
{
    const int top = Metres(4);
    // Here both the seventh argument (the ladder-top mark) and the eighth (the ladder side) are
    // RIGID_SIDE_LADDER.
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(7), Metres(12), top, RIGID_SIDE_LADDER,
                                  RIGID_SIDE_LADDER)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    // The hero stands at the centre of the 4 m top, facing 3072.
    w.Place(Metres(6.5), Metres(10), top, 3072);
    h->m_state = Z::IDLE;
    w.Play(1);
    // The first frame on a ladder top already starts the get-down.
    ASSERT_EQ(h->m_state, Z::LADDER_GET_DOWN);
    for (int i = 0; i < 60 && h->m_state == Z::LADDER_GET_DOWN; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_state, Z::LADDER_IDLE);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::LADDER_IDLE);
    // He ends facing 1024, toward the block.
    EXPECT_EQ(h->m_dir, 1024);
    // The final x is derived from the 6 m face as 6 m + 18350 - 39321. The height is the usual
    // hang height below the top.
    EXPECT_EQ(h->m_vPos.x, Metres(6) + 18350 - 39321);
    EXPECT_EQ(h->m_vPos.z, top - 123863);
    // And down it to the floor.
    w.SetInput(Keys(Key_LEFT, Key_LEFT));
    // Holding Left climbs down until the hero lets go, bounded at 60 frames.
    for (int i = 0; i < 60 && h->m_state != Z::FALL; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_state, Z::FALL);
    w.SetInput(Keys(0));
    w.Play(5);
    EXPECT_EQ(h->m_vPos.z, 0);
}

TEST(HeroClimb, LadderTopWithoutALadderSideLeadsNowhere)
{
    // Marked as a ladder top, but no side carries the ladder code.
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(7), Metres(12), Metres(2), RIGID_SIDE_LADDER)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(6.5), Metres(10), Metres(2), 1024);
    h->m_state = Z::IDLE;
    // Three frames without input must leave the hero standing exactly where he was placed.
    w.Play(3);
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_EQ(h->m_vPos.x, Metres(6.5));
    EXPECT_EQ(h->m_vPos.z, Metres(2));
}

TEST(HeroClimb, BeamCrossedToItsEnd)
{
    HeroWorld w(BeamAlongX());
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    // He starts at x 3 m, well back from the beam's end at 18 m, facing along it.
    w.Place(Metres(3), Metres(10), Metres(2), 1024);
    h->m_state = Z::IDLE;
    h->zabrinFallCD = 100000; // no random loss of balance
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::BEAM_TOP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::ZABRIN_BEAM_STANCE);

    // Right is held and pressed to walk along +x.
    w.SetInput(Keys(Key_RIGHT, Key_RIGHT));
    int farthest = 0;
    // While on the beam, every frame keeps z and y fixed and plays the walk. farthest holds the
    // last x reached on it.
    for (int i = 0; i < 300 && h->m_state == Z::BEAM_TOP; ++i) {
        w.Play(1);
        if (h->m_state == Z::BEAM_TOP) {
            EXPECT_EQ(h->m_vPos.z, Metres(2));
            EXPECT_EQ(h->m_vPos.y, Metres(10));
            EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::ZABRIN_BEAM_WALK);
            EXPECT_EQ(h->m_timer, 24) << "input refills the balance clock";
            farthest = h->m_vPos.x;
        }
    }
    // The walk reached more than 17.8 m, close to the 18 m end.
    EXPECT_GT(farthest, Metres(17.8));
    // No hang from a beam's end: a step beyond it and a fall to the floor.
    EXPECT_EQ(h->m_state, Z::FALL);
    // The fall starts at least half of 125829 beyond the end.
    EXPECT_GE(h->m_vPos.x, Metres(18) + 125829 / 2);
    w.SetInput(Keys(0));
    for (int i = 0; i < 60 && h->m_state == Z::FALL; ++i)
        w.Play(1);
    EXPECT_EQ(h->m_vPos.z, 0);
    // The fall ends on the floor in LAND, bounded at 60 frames.
    EXPECT_EQ(h->m_state, Z::LAND);
}

TEST(HeroClimb, BeamStanceFacesAlongOrAcross)
{
    struct Case {
        int dir, anim;
    };
    // For a beam along x, facing 1024 or 3072 gives the along-the-beam stance. Facing 0 or 2048
    // gives BEAM_SPIDER_IDLE.
    const Case cases[] = {{1024, ZabrinAnim::ZABRIN_BEAM_STANCE},
                          {3072, ZabrinAnim::ZABRIN_BEAM_STANCE},
                          {2048, ZabrinAnim::BEAM_SPIDER_IDLE},
                          {0, ZabrinAnim::BEAM_SPIDER_IDLE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        HeroWorld w(BeamAlongX());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(2), c.dir);
        h->m_state = Z::IDLE;
        h->zabrinFallCD = 100000;
        // Forty frames of settling must keep the hero at the placed x.
        w.Play(40);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_vPos.x, Metres(10));
    }
}

// On a beam with the balance key held, a diagonal step that would bring the
// hero within 16 cm of the beam's side, over a drop of more than 48 cm, keeps
// him where he is across the beam; without the key, facing along the beam or
// away from its side, the step is taken.
TEST(HeroClimb, TheBalanceKeyKeepsADiagonalStepOnTheBeam)
{
    struct Case {
        const char* name;
        bool balance;
        int dir;
        // y is the starting position across the beam in metres. 10.0 is the middle case, and 9.85
        // is near the min-y side.
        double y; // m
        bool kept;
    };
    const Case cases[] = {
        {"balance key, diagonal, near the side", true, 512, 9.85, true},
        {"no balance key", false, 512, 9.85, false},
        {"facing along the beam", true, 1024, 9.85, false},
        {"in the middle of the beam", true, 512, 10.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(BeamAlongX());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // The direction 512 is the diagonal, halfway between 0 and 1024.
        w.Place(Metres(10), Metres(c.y), Metres(2), c.dir);
        h->m_state = Z::IDLE;
        h->zabrinFallCD = 100000;
        // One frame gets onto the beam, which is asserted below.
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        // The hero is placed again so the step begins exactly at the case's position and facing.
        w.Place(Metres(10), Metres(c.y), Metres(2), c.dir);
        // The balance flag is set directly, not through keys.
        h->m_right_trigger_pressed = c.balance;
        // The step speed is 0.02 m along -y, toward the near min-y side in the 9.85 cases.
        h->m_vSpd = G3DXVECTOR3(0, -Metres(0.02), 0);
        const GFIXED y = h->m_vPos.y;
        // A single Update performs the step. When kept, y stays exactly equal. Otherwise y
        // decreases, and the hero stays in BEAM_TOP in every case.
        h->Update();
        if (c.kept)
            EXPECT_EQ(h->m_vPos.y, y);
        else
            EXPECT_LT(h->m_vPos.y, y);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
    }
}

TEST(HeroClimb, AWalkOnABeamMayLoseTheBalanceOnceInAWhile)
{
    HeroWorld w(BeamAlongX());
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(3), Metres(10), Metres(2), 1024);
    h->m_state = Z::IDLE;
    // A zero fall countdown allows the random loss that the test is waiting for.
    h->zabrinFallCD = 0;
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::BEAM_TOP);
    // Walking with the balance key held: a loss is caught again at once.
    w.SetInput(Keys(Key_RIGHT | Key_DS_R, Key_RIGHT));
    int lost = -1;
    // The loop stops at the first frame in BEAM_BALANCE_LOST, bounded at 110 frames.
    for (int i = 0; i < 110 && lost < 0; ++i) {
        w.Play(1);
        if (h->m_state == Z::BEAM_BALANCE_LOST)
            lost = i;
    }
    ASSERT_GE(lost, 0) << "a loss within 110 frames of walking";
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_UNBALANCED_LONG);
    EXPECT_EQ(h->zabrinFallCD, 799) << "800, one frame counted";
    // With the balance key held, the loss is recovered on the very next frame.
    w.Play(1);
    EXPECT_EQ(h->m_state, Z::BEAM_TOP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_STAND_UNBALANCE_RETURN);
    // The pause: no second loss while it runs.
    for (int i = 0; i < 60; ++i) {
        w.Play(1);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
    }
}

TEST(HeroClimb, LostBalanceIsRegainedOnlyOnABeamWiderThanEighteenCentimetres)
{
    struct Case {
        int width;
        Z::_enum state;
    };
    // 11795 and 11796 are the two widths on either side of the limit. Only the wider beam regains
    // balance.
    const Case cases[] = {{11795, Z::BEAM_BALANCE_LOST}, {11796, Z::BEAM_TOP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The beam is centred on y 10 m, where the hero is placed.
        const int y0 = Metres(10) - c.width / 2;
        HeroWorld w(FloorWith({RawBox(Metres(2), y0, Metres(1.9), Metres(18), y0 + c.width, Metres(2),
                                      RIGID_KIND_BEAM)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(6), Metres(10), Metres(2), 1024);
        MountOn(w, Metres(6), Metres(10), Metres(1.95));
        ASSERT_NE(h->m_pRigidPlatform, nullptr);
        // The lost state and zabrinFall are forced, so one input frame decides between regaining
        // balance and staying lost.
        h->m_state = Z::BEAM_BALANCE_LOST;
        h->zabrinFall = true;
        h->SetAnim(ZabrinAnim::BEAM_UNBALANCED_LONG, CActor::ANIM_MODE);
        // The balance key is held with Right.
        w.SetInput(Keys(Key_DS_R | Key_RIGHT));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, c.state);
        if (c.state == Z::BEAM_TOP) {
            // Regaining balance sets the timer to 25.
            EXPECT_EQ(h->m_timer, 25);
            EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_STAND_UNBALANCE_RETURN);
        }
    }
}

TEST(HeroClimb, ThinBeamLosesTheBalanceAndTheHeroHangsBelowIt)
{
    const int width = 11795, y0 = Metres(10) - width / 2;
    // This is the thinner of the two widths from the previous test, with its top at 5 m.
    HeroWorld w(FloorWith({RawBox(Metres(2), y0, Metres(4.9), Metres(18), y0 + width, Metres(5), RIGID_KIND_BEAM)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(6), Metres(10), Metres(5), 1024);
    h->m_state = Z::IDLE;
    // No countdown is set, so the hero loses balance within three frames of landing on the thin
    // beam.
    w.Play(3);
    EXPECT_EQ(h->m_state, Z::BEAM_BALANCE_LOST);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_UNBALANCED_LONG);
    // The lost animation runs out within 80 frames and the hero goes into HANGWALL_GET_DOWN.
    for (int i = 0; i < 80 && h->m_state == Z::BEAM_BALANCE_LOST; ++i)
        w.Play(1);
    // Facing along the beam, the quarter turn finds the hang beside it.
    EXPECT_EQ(h->m_state, Z::HANGWALL_GET_DOWN);
    w.Play(60);
    EXPECT_EQ(h->m_state, Z::HANGWALL_IDLE);
    EXPECT_EQ(h->m_vPos.z, Metres(5) - 123863);
    // m_dir is a multiple of 1024 with the 1024 bit clear, so it is 0 or 2048, which is across the
    // beam along x.
    EXPECT_EQ(h->m_dir & 1023, 0);
    EXPECT_EQ(h->m_dir & 1024, 0) << "across the beam";
    // The hang holds the same beam box that MountOn finds inside the beam.
    EXPECT_EQ(h->m_pRigidPlatform, MountOn(w, Metres(6), Metres(10), Metres(4.95)));
}

TEST(HeroClimb, RopeAnimationTable)
{
    struct Case {
        int anim, balance, next;
    };
    // Each row gives a current rope animation and a balance value, and the animation RopeNextAnim
    // must return. The function is checked alone, without a world. Balance 5 leaves 130 and 138
    // unchanged, and balance 0 leaves 130 unchanged.
    const Case cases[] = {
        {130, -1, 139}, {130, 0, 130}, {130, 1, 137}, {138, -1, 139}, {140, 1, 137}, {130, 5, 130}, {138, 5, 138},
        {133, -1, 133}, {133, 0, 140}, {139, 1, 140}, {132, -1, 138}, {137, 0, 138}, {132, 1, 132},
        {131, -1, 130}, {134, 1, 130}, {153, 0, 130},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CActorHero::RopeNextAnim(c.anim, c.balance), c.next) << c.anim << " balance " << c.balance;
}

TEST(HeroClimb, RopeSwungOnAndJumpedOff)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    CRope rope;
    // Init returns 0 when the rope is set up. A failure stops the test before any link is made.
    ASSERT_EQ(rope.Init(1000, 1000, 800, 10), 0);
    w.Place(Metres(10), Metres(10), Metres(4), 0);
    h->SetAnim(ZabrinAnim::ROPE_IDLE, CActor::ANIM_MODE);
    // Caught in flight: the catch starts the swing.
    rope.LinkActorAt(h, 4, 1000000);
    h->m_pRope = &rope;
    h->m_state = Z::ROPE_IDLE;
    // Each frame runs the hero's own frame first and then the rope's update, which moves the
    // linked hero.
    auto frame = [&rope](CActorHero& hero) {
        HeroWorld::HeroFrame(hero);
        rope.Update();
    };
    w.Frame(frame);
    // The rope carries the hero.
    G3DXVECTOR3 carried;
    // This is the position the rope gives the hero after the first frame. It is compared later to
    // show the swing moved him.
    rope.GetActorPos(&carried);
    EXPECT_EQ(h->m_dir, rope.GetActorDir());
    EXPECT_EQ(h->m_state, Z::ROPE_IDLE);

    // Pushing the stick to the facing side swings it forward.
    const int facing = ((h->m_dir + 512) >> 10) & 3;
    // An odd quarter is used as is, and an even one falls back to 1. With m_dir 0, side is 1,
    // Right is pushed and the balance should be -1. With m_dir 1024, both facing and side are 1,
    // so the balance should be +1.
    const int side = (facing & 1) ? facing : 1;
    static const int keys[4] = {Key_DOWN, Key_RIGHT, Key_UP, Key_LEFT};
    w.SetInput(Keys(keys[side], keys[side]));
    w.Frame(frame);
    EXPECT_EQ(h->m_rope_balance, side == facing ? 1 : -1);
    w.Frames(20, frame);
    EXPECT_EQ(h->m_state, Z::ROPE_IDLE);
    EXPECT_NE(rope.m_nOmega, 0);
    const G3DXVECTOR3 swung = h->m_vPos;
    EXPECT_TRUE(swung.x != carried.x || swung.y != carried.y || swung.z != carried.z) << "the rope carries the hero";

    // The jump lets go with the rope's impulse.
    const int omega = rope.m_nOmega;
    // The expected jump speed is built here: -JUMP_IMPULSE_ROPE_H along y, JUMP_IMPULSE_ROPE_V
    // upward, plus the rope's speed only when omega is positive.
    G3DXVECTOR3 impulse(0, -CActorHero::JUMP_IMPULSE_ROPE_H, CActorHero::JUMP_IMPULSE_ROPE_V);
    if (omega > 0)
        rope.AddActorSpeed(&impulse);
    w.SetInput(Keys(0, Key_DS_B));
    w.Frame(InputOnly);
    EXPECT_EQ(h->m_state, Z::JUMP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::ROPE_IDLE_TO_JUMP_LONG);
    EXPECT_EQ(h->m_pRope, nullptr);
    EXPECT_EQ(rope.m_pActor, nullptr);
    // Letting go takes 16 << 16 off the rope's omega, and the upward speed matches the expected
    // impulse.
    EXPECT_EQ(rope.m_nOmega, omega - (16 << 16));
    EXPECT_EQ(h->m_vSpd.z, impulse.z);
    EXPECT_FALSE(h->m_on_ground);
}

TEST(HeroClimb, RopeJumpAddsTheSwingOnlyWhenSwingingForward)
{
    // Three cases: no swing, a backward swing and a forward swing. Only the last adds the rope's
    // speed.
    for (int omega : {0, -(64 << 16), 64 << 16}) {
        SCOPED_TRACE(omega);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        CRope rope;
        ASSERT_EQ(rope.Init(1000, 1000, 800, 10), 0);
        w.Place(Metres(10), Metres(10), Metres(4), 0);
        rope.LinkActorAt(h, 4, 0);
        rope.m_nOmega = omega;
        h->m_pRope = &rope;
        h->m_state = Z::ROPE_IDLE;
        h->m_vSpd = G3DXVECTOR3();
        // The horizontal part is rotated by 0 into turned, and x and y are compared against it. z
        // is compared against the unrotated value.
        G3DXVECTOR3 expected(0, -CActorHero::JUMP_IMPULSE_ROPE_H, CActorHero::JUMP_IMPULSE_ROPE_V), turned;
        if (omega > 0)
            rope.AddActorSpeed(&expected);
        G3DXVec3RotateZ(&turned, &expected, 0);
        w.SetInput(Keys(0, Key_DS_B));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, Z::JUMP);
        EXPECT_EQ(h->m_vSpd.x, turned.x);
        EXPECT_EQ(h->m_vSpd.y, turned.y);
        EXPECT_EQ(h->m_vSpd.z, expected.z);
    }
}

TEST(HeroClimb, RopeClimbDownAtItsEndDrops)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    CRope rope;
    ASSERT_EQ(rope.Init(1000, 1000, 800, 10), 0);
    w.Place(Metres(10), Metres(10), Metres(4), 0);
    // The hero is linked at the last segment, so a climb down has nowhere to go.
    rope.LinkActorAt(h, rope.m_nSegments - 1, 0);
    // Zeroing omega and theta holds the rope still, so it does not swing during the frame.
    rope.m_nOmega = rope.m_nTheta = 0;
    h->m_pRope = &rope;
    h->m_state = Z::ROPE_IDLE;
    h->SetAnim(ZabrinAnim::ROPE_IDLE, CActor::ANIM_MODE);
    // Down held and pressed at the rope's end drops the hero. Both the hero and the rope clear
    // their links to each other.
    w.SetInput(Keys(Key_DOWN, Key_DOWN));
    w.Frame(InputOnly);
    EXPECT_EQ(h->m_state, Z::FALL);
    EXPECT_EQ(h->m_pRope, nullptr);
    EXPECT_EQ(rope.m_pActor, nullptr);
}

TEST(HeroClimb, HookThrowAtAPointWaitsForTheRopeThenReturnsToIdle)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    CGrapplingPoint gp;
    ASSERT_EQ(gp.Init(1000, 1000, 1000), 0);
    // -1 means the point has no script to run.
    gp.m_ScriptTriggerId = -1;
    w.PlaceOnGround(Metres(10), Metres(10), 0);
    h->m_NextGP = &gp;
    h->m_state = Z::HOOK_TROW;
    h->SetAnim(ZabrinAnim::IDLE_TO_HOOKTHROW, CActor::ANIM_MODE);
    // Sounds are cleared so that the trace's sounds come only from the throw.
    w.ClearSounds();
    bool thrown = false;
    // The loop waits, up to 60 frames, for the throw to reach HOOKTHROW_IDLE.
    for (int i = 0; i < 60 && !thrown; ++i) {
        w.Play(1);
        thrown = h->GetCurrentAnim() == ZabrinAnim::HOOKTHROW_IDLE;
    }
    ASSERT_TRUE(thrown);
    EXPECT_EQ(h->m_state, Z::HOOK_TROW);
    // Once thrown, the trigger state is 6. The hook is the hero's rope, and that frame's row holds
    // exactly sound 156.
    EXPECT_EQ(h->m_nTriggerHookState, 6);
    EXPECT_EQ(h->m_pRope, h->m_pGrapplingHook);
    const std::vector<HeroTraceRow>& t = w.Trace();
    EXPECT_EQ(t.back().sounds, std::vector<int>{156});
    // The trigger state runs down; then the arm comes back and the hero stands.
    for (int i = 0; i < 80 && h->m_state == Z::HOOK_TROW; ++i)
        w.Play(1);
    // When the throw ends, both hook states are back to 0 and the hero is IDLE.
    EXPECT_EQ(h->m_state, Z::IDLE);
    EXPECT_EQ(h->m_nTriggerHookState, 0);
    EXPECT_EQ(h->m_nGrapplingHookState, 0);
}

// The throw runs the script of the point it is aimed at, when the point has one.
TEST(HeroClimb, HookThrowRunsThePointsScript)
{
    datakit::MissionResource resource;
    // The point's script is a single Signal(4) with id 0, stored in the mission resource given to
    // the world.
    datakit::ResScript script = datakit::MissionScript().Signal(4).Build();
    script.id = 0;
    resource.scripts.push_back(script);
    // Id 0 names the script and -1 names none.
    for (int id : {0, -1}) {
        SCOPED_TRACE(id);
        HeroWorld w(LevelWorldMission::FloorWorld(), {}, &resource);
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        CGrapplingPoint gp;
        ASSERT_EQ(gp.Init(1000, 1000, 1000), 0);
        gp.m_ScriptTriggerId = id;
        w.PlaceOnGround(Metres(10), Metres(10), 0);
        h->m_NextGP = &gp;
        h->m_state = Z::HOOK_TROW;
        h->SetAnim(ZabrinAnim::IDLE_TO_HOOKTHROW, CActor::ANIM_MODE);
        // The loop waits, up to 60 frames, for the wind-up animation to end.
        for (int i = 0; i < 60 && h->GetCurrentAnim() == ZabrinAnim::IDLE_TO_HOOKTHROW; ++i)
            w.Play(1);
        ASSERT_EQ(h->GetCurrentAnim(), ZabrinAnim::HOOKTHROW_IDLE);
        // The signal is 4 only when the point names the script. With -1 it stays -1.
        EXPECT_EQ(w.level()->m_signalScript, id < 0 ? -1 : 4);
    }
}

TEST(HeroClimb, TakenAwayBoxesLetTheHeroFall)
{
    // A ledge box disabled by a script under a hanging hero.
    {
        HeroWorld w(FloorWith({RawBox(Metres(6), Metres(8), 0, Metres(8), Metres(12), Metres(5), RIGID_KIND_LEDGE)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        HangFromLedge(w);
        ASSERT_EQ(h->m_state, Z::HANGWALL_IDLE);
        const int z = h->m_vPos.z;
        // Disabling the held ledge box in the rigid world, without moving it, is enough to drop
        // the hero.
        w.level()->GetRigidWorld()->EnableAABox(h->m_pRigidPlatform, 0);
        w.Play(1);
        EXPECT_EQ(h->m_state, Z::FALL);
        EXPECT_EQ(h->m_pRigidPlatform, nullptr);
        // In the same frame the platform is cleared and the hero drops below the hang height.
        EXPECT_LT(h->m_vPos.z, z);
    }
    // No box under a hang, a ladder climb, a beam stance or a beam grab; no rope
    // under a rope hang.
    struct Case {
        const char* name;
        Z::_enum state;
        int anim;
        int held;
    };
    // Each case forces a climbing state and animation, and holds a key that would normally keep
    // the hero climbing.
    const Case cases[] = {
        {"hang", Z::HANGWALL_IDLE, ZabrinAnim::HANGWALL_IDLE_WAIT, Key_RIGHT},
        {"ladder climb", Z::LADDER_CLIMB, ZabrinAnim::LADDER_CLIMB_C, Key_RIGHT},
        {"beam stance", Z::BEAM_TOP, ZabrinAnim::ZABRIN_BEAM_WALK, 0},
        {"beam grab", Z::HANGWALL_GET_DOWN, ZabrinAnim::ZABRIN_FALL_GRAB, 0},
        {"rope", Z::ROPE_IDLE, ZabrinAnim::ROPE_IDLE, Key_UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w;
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(3), 1024);
        // The platform is cleared, so no climbing state starts with a box to hold.
        h->m_pRigidPlatform = nullptr;
        h->m_state = c.state;
        h->zabrinFallCD = 100000;
        // The countdown and timer are set so that balance or timer effects do not decide the
        // outcome.
        h->m_timer = 25;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        w.SetInput(Keys(c.held));
        // Every case must leave its state for FALL within 60 frames.
        for (int i = 0; i < 60 && h->m_state == c.state; ++i)
            w.Play(1);
        EXPECT_EQ(h->m_state, Z::FALL);
    }
}

} // namespace
