// Ledges, beams and ladders: the grab test and its two results, the grab from a
// jump, climbing onto a beam or hanging from a thin one, the single get-down try
// and its 4 m rule, the get-down played out, a landing off an edge that grabs it
// when asked, stepping onto a beam and onto a ladder top by each side, the climb
// from a jump played out or refused, and the fall damage of a fall that ends on a
// grabbed edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/FallDamage.h"
#include "HeroWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "RigidWorld/RigidObject.h"

namespace hero_ledge_test {

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// A ledge block from x = 6 m on, its top at `top`.
datakit::CollisionBox Ledge(int top, int minXSide = 0)
{
    return RawBox(Metres(6), Metres(8), 0, Metres(8), Metres(12), top, RIGID_KIND_LEDGE, minXSide);
}

TEST(HeroLedges, GrabTestResults)
{
    struct Case {
        const char* name;
        int top;
        int heroZ;
        int side;
        bool ok;
        int result;
    };
    const Case cases[] = {
        {"free below the ledge", Metres(5), Metres(3.2), 0, true, 1},
        {"ground 1.5 m below the ledge", Metres(1.5), 0, 0, true, 2},
        {"ground 1 m below the ledge", Metres(1.0), -Metres(0.2), 0, false, 0},
        {"side that cannot be grabbed", Metres(5), Metres(3.2), RIGID_SIDE_NO_GRAB, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(FloorWith({Ledge(c.top, c.side)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        GrabResult g;
        const G3DXVECTOR3 at(Metres(5.7), Metres(10), c.heroZ);
        EXPECT_EQ(h->CanGrabAt(at, 1, 0, &g), c.ok);
        if (c.ok) {
            EXPECT_EQ(g.result, c.result);
            EXPECT_EQ(g.position.x, Metres(6));
            EXPECT_EQ(g.position.z, c.top);
        }
        // Facing away, the same ledge is never grabbed.
        const G3DXVECTOR3 beyond(Metres(8.3), Metres(10), c.heroZ);
        EXPECT_FALSE(h->CanGrabAt(beyond, 1, 0, &g));
    }
}

// The ledge ahead is grabbed from a jump, a leap kill or a wall run, each with
// its own way into the hang.
TEST(HeroLedges, JumpGrabsTheLedgeAhead)
{
    struct Case {
        Z::_enum state;
        int anim;
    };
    const Case cases[] = {{Z::JUMP, ZabrinAnim::JUMP_TO_HANGWALL},
                          {Z::HAWK_QUORVANATE, ZabrinAnim::JUMP_TO_HANGWALL},
                          {Z::WALL_RUN, ZabrinAnim::WALLRUNNING_TO_HANGWALL_IDLE_WAIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        HeroWorld w(FloorWith({Ledge(Metres(5))}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(5.7), Metres(10), Metres(3.2), 1100);
        h->m_state = c.state;
        h->SetAnim(15, CActor::ANIM_MODE);
        h->Update();
        EXPECT_EQ(h->m_state, Z::HANGWALL_IDLE);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, 1024);
        EXPECT_EQ(h->m_vPos.x, Metres(6) - 5242);
        EXPECT_EQ(h->m_vPos.z, Metres(5) - 123863);
        EXPECT_NE(h->m_pRigidPlatform, nullptr);
    }
}

TEST(HeroLedges, ThinBeamIsHungFromAndAWiderOneClimbed)
{
    struct Case {
        int width;
        Z::_enum state;
        int below;
    };
    const Case cases[] = {{11795, Z::HANGWALL_IDLE, 123863}, {11796, Z::AUTO_CLIMB, 83886}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const int top = Metres(1.0);
        HeroWorld w(FloorWith({RawBox(Metres(6), Metres(6), Metres(0.9), Metres(6) + c.width, Metres(14), top,
                                      RIGID_KIND_BEAM)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(5.6), Metres(10), 0, 1024);
        EXPECT_TRUE(h->TryToClimbEdge());
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->m_vPos.z, top - c.below);
        EXPECT_EQ(h->m_vPos.x, Metres(6) - 16384);
    }
}

TEST(HeroLedges, GetDownTryNeedsFourMetresOrTheRequest)
{
    struct Case {
        double height;
        bool request;
        bool grabbed;
    };
    const Case cases[] = {{3, false, false}, {5, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " request " << c.request);
        const int top = Metres(c.height);
        HeroWorld w(FloorWith({RawBox(Metres(4), Metres(8), 0, Metres(6), Metres(12), top, RIGID_KIND_LEDGE)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // Just over the edge, the floor far below.
        w.Place(Metres(6) + 3000, Metres(10), top, 1024);
        h->m_grab_activated = c.request;
        const G3DXVECTOR3 before = h->m_vPos;
        EXPECT_EQ(h->TryToGetDownAndGrabEdge(3072, -1, 0, 0), c.grabbed);
        if (c.grabbed) {
            EXPECT_EQ(h->m_state, Z::HANGWALL_GET_DOWN);
            EXPECT_EQ(h->m_vPos.x, Metres(6) - 18350);
            EXPECT_EQ(h->m_vPos.z, top);
            EXPECT_EQ(h->m_dir, 3072);
            EXPECT_EQ(h->m_grab_direction, 3072);
        } else {
            EXPECT_EQ(h->m_vPos.x, before.x);
            EXPECT_EQ(h->m_state, Z::IDLE);
        }
    }
}

// A walker off a 5 m edge climbs down into a hang from it, 0.08 m before the
// face and 1.89 m below its top; a ladder or a climbable wall on that face takes
// the hero on instead.
TEST(HeroLedges, RunnerOffAHighEdgeHangsFromIt)
{
    struct Case {
        const char* name;
        int face;
        Z::_enum state;
        int anim;
        int x;
    };
    const int top = Metres(5);
    const Case cases[] = {
        {"a plain face", 0, Z::HANGWALL_IDLE, ZabrinAnim::HANGWALL_IDLE_WAIT, Metres(6) + 5242},
        {"a ladder", RIGID_SIDE_LADDER, Z::LADDER_IDLE, ZabrinAnim::LADDER_IDLE, -1},
        {"a climbable wall", RIGID_SIDE_CLIMBABLE_WALL, Z::WALLCLIMB_IDLE, ZabrinAnim::ROPELADDER_IDLE, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(FloorWith({RawBox(Metres(4), Metres(8), 0, Metres(6), Metres(12), top, RIGID_KIND_LEDGE, 0,
                                      c.face)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(6) - 100, Metres(10), top, 1024);
        h->m_state = Z::WALK;
        h->SetMovementFlagOn(CActorHero::MOVE_WALK);
        h->m_vSpd = G3DXVECTOR3(8000, 0, 0);
        h->Update();
        ASSERT_EQ(h->m_state, Z::HANGWALL_GET_DOWN);
        EXPECT_EQ(h->m_dir, 3072);
        EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::HANGWALL_GETTING_DOWN);
        for (int i = 0; i < 60 && h->m_state == Z::HANGWALL_GET_DOWN; ++i)
            w.Frame([](CActorHero& hero) { hero.Update(); });
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, 3072);
        EXPECT_EQ(h->m_vPos.z, top - 123863);
        if (c.x >= 0) {
            EXPECT_EQ(h->m_vPos.x, c.x);
        }
    }
}

// A landing that finds no ground under it hangs from the edge just passed when
// the stick points back at it, and falls otherwise.
TEST(HeroLedges, ALandingOffAnEdgeGrabsItOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        int key;
        Z::_enum state;
        int anim;
    };
    const Case cases[] = {
        {"the stick back toward the edge", Key_LEFT, Z::HANGWALL_GET_DOWN, ZabrinAnim::HANGWALL_GETTING_DOWN},
        {"the stick let go", 0, Z::FALL, ZabrinAnim::JUMP_LONG_DOWN_IDLE},
    };
    const int top = Metres(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(FloorWith({RawBox(Metres(4), Metres(8), 0, Metres(6), Metres(12), top, RIGID_KIND_LEDGE)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(6.05), Metres(10), top, 1024);
        ASSERT_FALSE(h->m_on_ground);
        h->m_state = Z::LAND;
        h->SetAnim(ZabrinAnim::JUMP_LAND, CActor::ANIM_MODE);
        HeroInput in;
        in.keysCurrent = c.key;
        w.SetInput(in);
        w.Play(1);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_grab_activated, 0);
        if (c.state == Z::HANGWALL_GET_DOWN) {
            EXPECT_EQ(h->m_dir, 3072);
            EXPECT_EQ(h->m_vPos.x, Metres(6) - 18350);
            EXPECT_EQ(h->m_vPos.z, top);
        }
    }
}

// A climb onto a low ledge needs room behind the hero at the climb's start
// height: with a wall there the jump goes on.
TEST(HeroLedges, AClimbNeedsRoomBehind)
{
    const int top = Metres(1.0);
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(6), Metres(0.6), Metres(8), Metres(14), top, RIGID_KIND_LEDGE),
                           RawBox(Metres(4.9), Metres(6), 0, Metres(5.2), Metres(14), Metres(3), 0)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(10), Metres(0.3), 1024);
    EXPECT_FALSE(h->TryToClimbEdge());
    EXPECT_EQ(h->m_pRigidPlatform, nullptr);
    h->m_state = Z::JUMP;
    h->SetAnim(15, CActor::ANIM_MODE);
    w.Play(1);
    EXPECT_NE(h->m_state, Z::AUTO_CLIMB);
    EXPECT_NE(h->m_state, Z::HANGWALL_IDLE);
}

TEST(HeroLedges, SteppingOntoABeamOrALadderTop)
{
    struct Case {
        const char* name;
        int kind, ladderSide, dir;
        Z::_enum state;
        int anim;
        int x, y, endDir; // where the ladder takes the hero
    };
    // The box: x 9.8..10.2 m, y 6..14 m; sides 2..5 are min x, max x, min y, max y.
    const int midX = Metres(9.8) + (Metres(10.2) - Metres(9.8)) / 2, midY = Metres(10);
    const Case cases[] = {
        {"beam along Y, facing along it", RIGID_KIND_BEAM, 0, 0, Z::BEAM_TOP, 88, 0, 0, 0},
        {"beam along Y, facing across", RIGID_KIND_BEAM, 0, 1024, Z::BEAM_TOP, 122, 0, 0, 0},
        {"ladder top, ladder on min x", 5, 2, 1024, Z::LADDER_GET_DOWN, 26, Metres(9.8) + 18350, midY, 1024},
        {"ladder top, ladder on max x", 5, 3, 1024, Z::LADDER_GET_DOWN, 26, Metres(10.2) - 18350, midY, 3072},
        {"ladder top, ladder on min y", 5, 4, 1024, Z::LADDER_GET_DOWN, 26, midX, Metres(6) + 18350, 2048},
        {"ladder top, ladder on max y", 5, 5, 1024, Z::LADDER_GET_DOWN, 26, midX, Metres(14) - 18350, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        datakit::CollisionBox box = RawBox(Metres(9.8), Metres(6), Metres(1.9), Metres(10.2), Metres(14), Metres(2),
                                           c.kind);
        if (c.ladderSide)
            box.codes[c.ladderSide] = RIGID_SIDE_LADDER;
        HeroWorld w(FloorWith({box}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(2), c.dir);
        h->m_state = Z::IDLE;
        h->Update();
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        if (c.state == Z::BEAM_TOP) {
            // 25 on stepping on, one frame of the beam's balance clock spent.
            EXPECT_EQ(h->m_timer, 24);
        } else {
            EXPECT_EQ(h->m_vPos.x, c.x);
            EXPECT_EQ(h->m_vPos.y, c.y);
            EXPECT_EQ(h->m_dir, c.endDir);
            EXPECT_EQ(h->m_desired_dir, c.endDir);
        }
    }
}

// A jump under a ledge whose top is within reach climbs it; when the climb has
// played out the hero stands on the top, on a beam held 0.16 m inside its sides,
// the climb taken along X or along Y.
TEST(HeroLedges, AJumpUnderALowLedgeClimbsOntoIt)
{
    struct Case {
        const char* name;
        int kind;
        int depth; // along the climb
        bool alongY;
        Z::_enum state;
    };
    const Case cases[] = {
        {"block", RIGID_KIND_LEDGE, Metres(2), false, Z::IDLE},
        {"beam", RIGID_KIND_BEAM, Metres(0.4), false, Z::BEAM_TOP},
        {"beam, climbed along Y", RIGID_KIND_BEAM, Metres(0.4), true, Z::BEAM_TOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int top = Metres(1.0);
        // (along, across) of the climb in world x and y.
        auto box = [&](int a0, int b0, int a1, int b1) {
            return c.alongY ? RawBox(b0, a0, Metres(0.6), b1, a1, top, c.kind)
                            : RawBox(a0, b0, Metres(0.6), a1, b1, top, c.kind);
        };
        HeroWorld w(FloorWith({box(Metres(6), Metres(6), Metres(6) + c.depth, Metres(14))}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        if (c.alongY)
            w.Place(Metres(10), Metres(5.6), Metres(0.3), 2048);
        else
            w.Place(Metres(5.6), Metres(10), Metres(0.3), 1024);
        auto along = [&]() { return c.alongY ? h->m_vPos.y : h->m_vPos.x; };
        auto across = [&]() { return c.alongY ? h->m_vPos.x : h->m_vPos.y; };
        h->m_state = Z::JUMP;
        h->SetAnim(15, CActor::ANIM_MODE);
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::AUTO_CLIMB) << w.TraceText();
        EXPECT_EQ(h->GetCurrentAnim(), 85);
        EXPECT_EQ(h->m_vPos.z, top - 83886);
        const GFIXED start = along();
        int frames = 0;
        while (h->m_state == Z::AUTO_CLIMB && frames < 100) {
            w.Play(1);
            ++frames;
        }
        ASSERT_EQ(h->m_state, c.state) << w.TraceText();
        EXPECT_GT(frames, 1) << "the climb plays out first";
        EXPECT_EQ(h->m_vPos.z, top);
        EXPECT_TRUE(h->m_on_ground);
        EXPECT_EQ(across(), Metres(10));
        EXPECT_GT(along(), start) << "carried forward by the climb";
        if (c.kind == RIGID_KIND_BEAM) {
            // The climb would carry him past the far side: held 0.16 m inside it.
            EXPECT_EQ(along(), Metres(6) + c.depth - 10485);
            EXPECT_EQ(h->m_timer, 25);
            EXPECT_EQ(h->GetCurrentAnim(), 122) << "standing across the beam";
        } else {
            EXPECT_GT(along(), Metres(6)) << "on the block's top";
            EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::IDLE_WAIT);
        }
    }
}

// A fall that ends on a grabbed edge costs what a landing from that height
// costs: nothing below 4 m, then by whole metres above 4 m, the most from 11 m.
TEST(HeroLedges, AFallEndingOnAGrabbedEdgeHurtsByItsHeight)
{
    struct Case {
        int height; // from the fall's start to the ledge top
        int fallClass; // -1 no damage
        int health; // 0 full
    };
    const Case cases[] = {
        {0x3FFFF, -1, 0}, {0x40000, 0, 0},    {0x50000, 1, 0},    {0xAFFFF, 6, 0},
        {0xB0000, 7, 0},  {Metres(20), 7, 0}, {Metres(11), 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " health " << c.health);
        const int top = Metres(5);
        HeroWorld w(FloorWith({RawBox(Metres(4), Metres(8), 0, Metres(6), Metres(12), top, RIGID_KIND_LEDGE)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        // Just past the edge, falling.
        w.Place(Metres(6) + 3000, Metres(10), top, 1024);
        h->SetAnim(19, CActor::ANIM_MODE);
        h->SetState(Z::FALL);
        h->m_prevState = Z::FALL;
        h->m_fall_initial_z = top + c.height;
        const int health = c.health ? c.health : h->GetMaxHealthPoints();
        h->SetHealthPoints(health);
        w.ClearSounds();
        w.Play(1);
        const int damage = c.fallClass < 0 ? 0 : GetFallDamage(c.fallClass);
        if (health + damage > 0) {
            EXPECT_EQ(h->m_state, Z::HANGWALL_GET_DOWN) << w.TraceText();
            EXPECT_EQ(h->GetHealthPoints(), health + damage);
        } else {
            EXPECT_EQ(h->m_state, Z::DYING) << w.TraceText();
            EXPECT_EQ(h->GetCurrentAnim(), 173);
            const std::vector<int>& s = w.Trace().back().sounds;
            EXPECT_NE(std::find(s.begin(), s.end(), 74), s.end());
        }
    }
}

} // namespace

}  // namespace hero_ledge_test
