// The beam states' steps in small worlds: a step off a beam's side that hangs
// below it (turned about when there is no room on the side faced), a lower beam
// caught before the fall, a lost balance that hangs from the near side, turns a
// quarter to the far one or drops, the climb from below that ends on the beam
// from each side, the jumps from a hang and from the balance pose, and daggers
// thrown from the beam.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "HeroClimbWorld.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CAlarmManager.h"

namespace hero_beam_steps_test {

using namespace qvtest;
using namespace hero_climb;
typedef ZabrinState Z;

enum {
    HANG = 123863,       // the hands above the feet
    ABOVE_BEAM = 117964, // the balance pose stands this much higher than the hang
    END_MARGIN = 41943,  // 0.64 m
    LOST_DROP = 159907   // 2.44 m
};

// A beam 0.4 m wide along x, x 2..18 m, y 9.8..10.2 m, its top at 5 m, with
// `more` boxes beside it.
datakit::CollisionWorldData HighBeamAlongX(const std::vector<datakit::CollisionBox>& more = {})
{
    std::vector<datakit::CollisionBox> boxes = {
        RawBox(Metres(2), Metres(9.8), Metres(4.9), Metres(18), Metres(10.2), Metres(5), RIGID_KIND_BEAM)};
    boxes.insert(boxes.end(), more.begin(), more.end());
    return FloorWith(boxes);
}

// A wall under the min-y side of the high beam that leaves the hang's body room
// (0.62 m out and beyond), and one under its max-y side that does not.
datakit::CollisionBox WallOutMinY()
{
    return RawBox(Metres(2), Metres(8.8), 0, Metres(18), Metres(9.8) - 40632, Metres(4), 0);
}
datakit::CollisionBox WallCloseMinY()
{
    return RawBox(Metres(2), Metres(9), 0, Metres(18), Metres(9.7), Metres(4), 0);
}
datakit::CollisionBox WallCloseMaxY()
{
    return RawBox(Metres(2), Metres(10.3), 0, Metres(18), Metres(11), Metres(4), 0);
}

// The hero standing on the high beam at (x, y) facing `dir`, in its stance.
void StandOnBeam(HeroWorld& w, int x, int y, int dir)
{
    w.Place(x, y, Metres(5), dir);
    w.hero->m_state = Z::IDLE;
    w.hero->zabrinFallCD = 100000; // no random loss of balance
    w.Play(1);
}

// Walking off the beam's side across it: the hang below the beam on the side the
// hero faces, where there is room below it; else turned about, a climb down over
// the other side; with no room for the body below the edge stepped over, a fall. Near an end the
// hang keeps 0.64 m from it.
TEST(HeroBeamSteps, SteppingOffTheSideHangsBelowTheBeam)
{
    struct Case {
        const char* name;
        bool alongY; // the beam long in y: x 9.8..10.2 m, y 2..18 m
        std::vector<datakit::CollisionBox> more;
        int along;   // where on the beam's length the hero stands
        int key;     // the way he walks off
        Z::_enum state;
        int anim, dir;
        int hangX, hangY; // 16.16
    };
    const int minY = Metres(9.8), maxY = Metres(10.2), minX = Metres(2), maxX = Metres(18), mid = Metres(10);
    const Case cases[] = {
        {"room below the side faced", false, {}, mid, Key_UP, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 2048, mid, minY},
        {"room below the side faced, facing -y", false, {}, mid, Key_DOWN, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 0, mid, maxY},
        {"long in y, facing +x", true, {}, mid, Key_RIGHT, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 1024, minY, mid},
        {"long in y, facing -x", true, {}, mid, Key_LEFT, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 3072, maxY, mid},
        // The retry after the turn runs in the get-down the first grab started, so
        // it is the plain climb down over the far side.
        {"a wall out below it: turned about", false, {WallOutMinY()}, mid, Key_UP, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::HANGWALL_GETTING_DOWN, 0, mid, maxY - 18350},
        // The grab is tried at the edge stepped over (the beam is no longer the
        // platform once he is off it); with no room for the body below that edge the
        // hero falls unturned, whatever lies below the other side.
        {"no room below the edge stepped over: a fall", false, {WallCloseMinY(), WallCloseMaxY()}, mid, Key_UP,
         Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, 2048, 0, 0},
        {"no room below the edge stepped over, a wall out below the other: a fall", false,
         {WallOutMinY(), WallCloseMaxY()}, mid, Key_UP, Z::FALL, ZabrinAnim::JUMP_DOWN_IDLE, 2048, 0, 0},
        {"near the min-x end", false, {}, Metres(2.3), Key_UP, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 2048, minX + END_MARGIN, minY},
        {"near the max-x end", false, {}, Metres(17.7), Key_UP, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 2048, maxX - END_MARGIN, minY},
        {"at the max-x end: the hang found 0.48 m in", false, {}, Metres(17.8), Key_UP, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 2048, Metres(17.8) - 31457, minY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(c.alongY ? FloorWith({RawBox(minY, Metres(2), Metres(4.9), maxY, Metres(18), Metres(5),
                                                 RIGID_KIND_BEAM)})
                             : HighBeamAlongX(c.more));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        const int dirs[][2] = {{Key_UP, 2048}, {Key_DOWN, 0}, {Key_RIGHT, 1024}, {Key_LEFT, 3072}};
        int facing = 0;
        for (const auto& d : dirs)
            if (d[0] == c.key)
                facing = d[1];
        StandOnBeam(w, c.alongY ? mid : c.along, c.alongY ? c.along : mid, facing);
        ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        RigidAABOX* beam = h->m_pRigidPlatform;
        ASSERT_NE(beam, nullptr);
        w.SetInput(Keys(c.key, c.key));
        for (int i = 0; i < 40 && h->m_state == Z::BEAM_TOP; ++i)
            w.Play(1);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, c.dir);
        EXPECT_EQ(h->m_desired_dir, c.dir);
        if (c.state == Z::HANGWALL_GET_DOWN) {
            EXPECT_EQ(h->m_pRigidPlatform, beam);
            EXPECT_EQ(h->m_grab_direction, c.dir);
            EXPECT_EQ(h->m_vPos.x, c.hangX);
            EXPECT_EQ(h->m_vPos.y, c.hangY);
            EXPECT_EQ(h->m_vPos.z, Metres(5));
        }
    }
}

// Before a fall the step looks for a beam just below and across the way: a beam
// 0.6 m lower beside the one the hero walks off, or one under a run onto a beam.
TEST(HeroBeamSteps, ABeamBelowIsCaughtBeforeTheFall)
{
    {
        SCOPED_TRACE("walked off onto a lower beam beside");
        HeroWorld w(HighBeamAlongX(
            {RawBox(Metres(2), Metres(10.2), Metres(4.3), Metres(18), Metres(10.6), Metres(4.4), RIGID_KIND_BEAM)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        StandOnBeam(w, Metres(10), Metres(10), 2048);
        ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        const RigidAABOX* upper = h->m_pRigidPlatform;
        w.SetInput(Keys(Key_UP, Key_UP));
        for (int i = 0; i < 40 && h->m_vPos.z == Metres(5); ++i)
            w.Play(1);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
        EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_STAND_UNBALANCE_RETURN);
        EXPECT_EQ(h->m_vPos.z, Metres(4.4));
        EXPECT_EQ(h->m_vPos.y, Metres(10.2) + (Metres(10.6) - Metres(10.2)) / 2);
        EXPECT_EQ(h->m_vSpd.z, 0);
        EXPECT_TRUE(h->m_on_ground);
        ASSERT_NE(h->m_pRigidPlatform, nullptr);
        EXPECT_NE(h->m_pRigidPlatform, upper);
        EXPECT_EQ(h->m_pRigidPlatform->bb.maxZ, Metres(4.4));
        EXPECT_EQ(h->m_timer, 25);
    }
    {
        SCOPED_TRACE("a run onto a beam ending above it");
        HeroWorld w(BeamAlongX());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10.1), Metres(2.3), 1024);
        h->m_state = Z::RUN_TO_BEAM;
        h->SetAnim(ZabrinAnim::RUN, CActor::ANIM_MODE);
        for (int i = 0; i < 60 && h->m_state == Z::RUN_TO_BEAM; ++i)
            w.Frame(UpdateOnly);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
        EXPECT_EQ(h->m_vPos.z, Metres(2));
        EXPECT_EQ(h->m_vPos.y, Metres(9.8) + (Metres(10.2) - Metres(9.8)) / 2) << "across the beam's middle";
        EXPECT_EQ(h->m_timer, 25);
    }
}

// A lost balance on the high beam: the hang from the side the facing leads to
// (0.16 m inside it facing along the beam, at it facing across), 0.64 m in from
// an end; with no room there a quarter turn to the far side; with no room on
// either side a drop of 2.44 m and a fall.
TEST(HeroBeamSteps, ALostBalanceHangsTurnsOrDrops)
{
    struct Case {
        const char* name;
        bool alongY;
        std::vector<datakit::CollisionBox> more;
        int x, facing;
        Z::_enum state;
        int anim, dir;
        int hangX, hangY; // 16.16
    };
    const int in = 10485; // 0.16 m
    const int lo = Metres(9.8), hi = Metres(10.2), mid = Metres(10);
    const Case cases[] = {
        {"along x, facing +x", false, {}, mid, 1024, Z::HANGWALL_GET_DOWN, ZabrinAnim::ZABRIN_FALL_GRAB, 1024, mid,
         lo + in},
        {"along x, facing -x", false, {}, mid, 3072, Z::HANGWALL_GET_DOWN, ZabrinAnim::ZABRIN_FALL_GRAB, 3072, mid,
         hi - in},
        {"along x, near the min-x end", false, {}, Metres(2.3), 1024, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::ZABRIN_FALL_GRAB, 1024, Metres(2) + END_MARGIN, lo + in},
        {"along x, near the max-x end", false, {}, Metres(17.8), 1024, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::ZABRIN_FALL_GRAB, 1024, Metres(18) - END_MARGIN, lo + in},
        {"along y, facing +y", true, {}, mid, 2048, Z::HANGWALL_GET_DOWN, ZabrinAnim::ZABRIN_FALL_GRAB, 2048,
         hi - in, mid},
        {"along y, facing -y", true, {}, mid, 0, Z::HANGWALL_GET_DOWN, ZabrinAnim::ZABRIN_FALL_GRAB, 0, lo + in, mid},
        {"along y, facing +x across", true, {}, mid, 1024, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 1024, lo, mid},
        {"along y, facing -x across", true, {}, mid, 3072, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 3072, hi, mid},
        {"no room on the near side: a quarter turn", false, {WallCloseMinY()}, mid, 1024, Z::HANGWALL_GET_DOWN,
         ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, 0, mid, hi},
        {"no room on either side: the drop", false, {WallCloseMinY(), WallCloseMaxY()}, mid, 1024, Z::FALL,
         ZabrinAnim::JUMP_DOWN_IDLE, 1024, mid, mid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(c.alongY ? FloorWith({RawBox(lo, Metres(2), Metres(4.9), hi, Metres(18), Metres(5),
                                                 RIGID_KIND_BEAM)})
                             : HighBeamAlongX(c.more));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        StandOnBeam(w, c.alongY ? mid : c.x, c.alongY ? c.x : mid, c.facing);
        ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        RigidAABOX* beam = h->m_pRigidPlatform;
        h->m_state = Z::BEAM_BALANCE_LOST;
        h->SetAnim(ZabrinAnim::BEAM_UNBALANCED_LONG, CActor::ANIM_MODE);
        h->m_timer = 1;
        w.Frame(UpdateOnly);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, c.dir);
        EXPECT_EQ(h->m_vPos.x, c.hangX);
        EXPECT_EQ(h->m_vPos.y, c.hangY);
        if (c.state == Z::FALL) {
            EXPECT_EQ(h->m_vPos.z, Metres(5) - LOST_DROP);
            EXPECT_EQ(h->m_fall_initial_z, Metres(5) - LOST_DROP);
        } else {
            EXPECT_EQ(h->m_vPos.z, Metres(5));
            EXPECT_EQ(h->m_pRigidPlatform, beam);
        }
    }
}

// A lost balance with no hang from the beam on either side (a wall under each
// long side) and no hang after the quarter turn: the hero is put 0.64 m off one
// long side, chosen by his facing and the beam's long axis, and hangs from a
// lower beam there if there is one; a lower beam lies on each side, out of reach
// of the beam's own hangs, so the one he hangs from tells the side he was put on.
// Facing along the beam he hangs 0.16 m inside the edge behind him, facing across
// at the edge itself.
TEST(HeroBeamSteps, ALostBalanceWithNoHangStepsOffTheLongSideItFaces)
{
    struct Case {
        const char* name;
        bool alongY;
        int facing;
        bool maxSide; // put beyond the beam's max side (else its min side)
        int anim;
        int across; // 16.16: the hang's coordinate across the beams
    };
    const int in = 10485, lowMin = Metres(9), lowMax = Metres(11); // 0.16 m; the lower beams' outer edges
    const Case cases[] = {
        {"long in x, facing +x: the min-y side", false, 1024, false, ZabrinAnim::ZABRIN_FALL_GRAB, lowMin + in},
        {"long in x, facing -x: the max-y side", false, 3072, true, ZabrinAnim::ZABRIN_FALL_GRAB, lowMax - in},
        {"long in x, facing +y: the min-y side", false, 2048, false, ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, lowMin},
        {"long in x, facing -y: the max-y side", false, 0, true, ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, lowMax},
        {"long in y, facing +y: the max-x side", true, 2048, true, ZabrinAnim::ZABRIN_FALL_GRAB, lowMax - in},
        {"long in y, facing -y: the min-x side", true, 0, false, ZabrinAnim::ZABRIN_FALL_GRAB, lowMin + in},
        {"long in y, facing +x: the min-x side", true, 1024, false, ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, lowMin},
        {"long in y, facing -x: the max-x side", true, 3072, true, ZabrinAnim::BEAM_SPIDER_TO_BEAM_GRAB, lowMax},
    };
    // Across the beams (m): the high beam, the walls under it, and the lower beams
    // 0.5 m below its top, in reach from the points 0.64 m off its long sides.
    struct Span {
        double lo, hi, bottom, top;
        int kind;
    };
    const Span spans[] = {
        {9.8, 10.2, 4.9, 5, RIGID_KIND_BEAM}, {9, 9.7, 0, 4, 0},    {10.3, 11, 0, 4, 0},
        {9, 9.15, 4.4, 4.5, RIGID_KIND_BEAM}, {10.85, 11, 4.4, 4.5, RIGID_KIND_BEAM},
    };
    const int mid = Metres(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<datakit::CollisionBox> boxes;
        for (const Span& s : spans)
            boxes.push_back(c.alongY ? RawBox(Metres(s.lo), Metres(2), Metres(s.bottom), Metres(s.hi), Metres(18),
                                              Metres(s.top), s.kind)
                                     : RawBox(Metres(2), Metres(s.lo), Metres(s.bottom), Metres(18), Metres(s.hi),
                                              Metres(s.top), s.kind));
        HeroWorld w(FloorWith(boxes));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        StandOnBeam(w, mid, mid, c.facing);
        ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        h->m_state = Z::BEAM_BALANCE_LOST;
        h->SetAnim(ZabrinAnim::BEAM_UNBALANCED_LONG, CActor::ANIM_MODE);
        h->m_timer = 1;
        w.Frame(UpdateOnly);
        ASSERT_EQ(h->m_state, Z::HANGWALL_GET_DOWN);
        ASSERT_NE(h->m_pRigidPlatform, nullptr);
        const AABOX& b = h->m_pRigidPlatform->bb;
        EXPECT_EQ(b.maxZ, Metres(4.5)) << "a lower beam";
        EXPECT_EQ(c.alongY ? b.minX : b.minY, Metres(c.maxSide ? 10.85 : 9));
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_dir, c.facing);
        EXPECT_EQ(c.alongY ? h->m_vPos.x : h->m_vPos.y, c.across);
        EXPECT_EQ(c.alongY ? h->m_vPos.y : h->m_vPos.x, mid);
        EXPECT_EQ(h->m_vPos.z, Metres(4.5));
    }
}

// Hanging below a wide beam from each of its sides: the climb onto it ends
// standing on the beam's top facing along it, 0.16 m in from the side, and not
// beyond the beam's end when the hang was.
TEST(HeroBeamSteps, TheClimbFromBelowEndsOnTheBeamFromEachSide)
{
    struct Case {
        const char* name;
        bool alongY;     // the beam's long axis
        int facing, key; // the hang's facing and the press toward the beam
        int x, y;        // the hang, just beyond one end of the beam
        int endDir;
        int endX, endY;
    };
    // Beam along y: x 6..6.4 m, y 2..18 m; along x: x 2..18 m, y 6..6.4 m. The
    // hang is 0.08 m before a long side.
    const int gap = 5242, in = 10485;
    const int lo = Metres(6) - gap, hi = Metres(6.4) + gap;
    const Case cases[] = {
        {"from the min-x side", true, 1024, Key_RIGHT, lo, Metres(18.1), 0, lo + in, Metres(18)},
        {"from the max-x side", true, 3072, Key_LEFT, hi, Metres(1.9), 2048, hi - in, Metres(2)},
        {"from the min-y side", false, 2048, Key_UP, Metres(1.9), lo, 1024, Metres(2), lo + in},
        {"from the max-y side", false, 0, Key_DOWN, Metres(18.1), hi, 3072, Metres(18), hi - in},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int top = Metres(5);
        HeroWorld w(FloorWith({c.alongY ? RawBox(Metres(6), Metres(2), Metres(4.9), Metres(6.4), Metres(18), top,
                                                 RIGID_KIND_BEAM)
                                        : RawBox(Metres(2), Metres(6), Metres(4.9), Metres(18), Metres(6.4), top,
                                                 RIGID_KIND_BEAM)}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(c.x, c.y, top - HANG, c.facing);
        ASSERT_NE(MountOn(w, Metres(c.alongY ? 6.2 : 10), Metres(c.alongY ? 10 : 6.2), Metres(4.95)), nullptr);
        h->m_state = Z::HANGWALL_IDLE;
        h->zabrinFallCD = 100000;
        h->SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, CActor::ANIM_MODE);
        w.SetInput(Keys(c.key, c.key));
        w.Frame(InputOnly);
        ASSERT_EQ(h->m_state, Z::HANGWALL_PULL_UP);
        w.SetInput(Keys(0));
        for (int i = 0; i < 60 && h->m_state == Z::HANGWALL_PULL_UP; ++i)
            w.Frame(UpdateOnly);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
        EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::ZABRIN_BEAM_STANCE);
        EXPECT_EQ(h->m_dir, c.endDir);
        EXPECT_EQ(h->m_vPos.x, c.endX);
        EXPECT_EQ(h->m_vPos.y, c.endY);
        EXPECT_EQ(h->m_vPos.z, top);
        EXPECT_EQ(h->m_timer, 50);
    }
}

// A jump from a hang below a beam leaves from beyond the side the hero faces,
// whichever it is, and only when there is room there.
TEST(HeroBeamSteps, AJumpFromAHangLeavesBeyondTheSideFaced)
{
    struct Case {
        const char* name;
        bool alongY, blocked;
        int facing;
        double x, y; // m: the hang
        double jumpX, jumpY; // m: where the jump starts
    };
    const Case cases[] = {
        {"facing +x", true, false, 1024, 6 - 0.08, 10, 6.4 + 0.25, 10},
        {"facing -x", true, false, 3072, 6.4 + 0.08, 10, 6 - 0.25, 10},
        {"facing +y", false, false, 2048, 10, 6 - 0.08, 10, 6.4 + 0.25},
        {"facing -y", false, false, 0, 10, 6.4 + 0.08, 10, 6 - 0.25},
        {"a wall beyond", true, true, 1024, 6 - 0.08, 10, 6 - 0.08, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int top = Metres(5);
        std::vector<datakit::CollisionBox> boxes = {
            c.alongY ? RawBox(Metres(6), Metres(2), Metres(4.9), Metres(6.4), Metres(18), top, RIGID_KIND_BEAM)
                     : RawBox(Metres(2), Metres(6), Metres(4.9), Metres(18), Metres(6.4), top, RIGID_KIND_BEAM)};
        if (c.blocked)
            boxes.push_back(RawBox(Metres(6.5), Metres(2), 0, Metres(7), Metres(18), Metres(8), 0));
        HeroWorld w(FloorWith(boxes));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(c.x), Metres(c.y), top - HANG, c.facing);
        ASSERT_NE(MountOn(w, Metres(c.alongY ? 6.2 : 10), Metres(c.alongY ? 10 : 6.2), Metres(4.95)), nullptr);
        h->m_state = Z::HANGWALL_IDLE;
        h->SetAnim(ZabrinAnim::HANGWALL_IDLE_WAIT, CActor::ANIM_MODE);
        w.SetInput(Keys(0, Key_DS_B));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, c.blocked ? Z::HANGWALL_IDLE : Z::JUMP);
        EXPECT_EQ(h->m_vPos.x, Metres(c.jumpX));
        EXPECT_EQ(h->m_vPos.y, Metres(c.jumpY));
        EXPECT_EQ(h->m_vPos.z, top - HANG);
        EXPECT_EQ(h->m_bJumpKeyDisabled, 1);
        if (!c.blocked) {
            EXPECT_EQ(h->m_vSpd.z, 23068);
            EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LONG);
        }
    }
}

// In the balance pose above a beam: the pose's animation restarts while the stick
// holds along the facing; a jump leaves from 0.25 m beyond the side faced, at the
// hang's height.
TEST(HeroBeamSteps, TheBalancePoseHoldsAndJumpsOff)
{
    const int top = Metres(5), hangX = Metres(6) - 5242;
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), Metres(4.9), Metres(6.4), Metres(18), top,
                                  RIGID_KIND_BEAM)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(hangX, Metres(10), top - HANG, 1024);
    MountOn(w, Metres(6.2), Metres(10), Metres(4.95));
    h->m_state = Z::HANGWALL_IDLE;
    w.SetInput(Keys(Key_LEFT | Key_DS_R, Key_LEFT));
    w.Play(1);
    ASSERT_EQ(h->m_state, Z::BEAM_BALANCING);
    ASSERT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_GRABED_BALANCE);
    bool restarted = false;
    int last = AnimFrame(*h);
    for (int i = 0; i < 80 && !restarted; ++i) {
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::BEAM_BALANCING);
        ASSERT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_GRABED_BALANCE);
        restarted = AnimFrame(*h) < last;
        last = AnimFrame(*h);
    }
    EXPECT_TRUE(restarted);
    EXPECT_EQ(h->m_vPos.z, top - HANG + ABOVE_BEAM);

    w.SetInput(Keys(Key_DS_R, Key_DS_B));
    w.Frame(InputOnly);
    EXPECT_EQ(h->m_state, Z::JUMP);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::JUMP_LONG);
    EXPECT_EQ(h->m_vPos.x, Metres(6.4) + 16384);
    EXPECT_EQ(h->m_vPos.z, top - HANG);
    EXPECT_EQ(h->m_vSpd.z, 23068);
    EXPECT_GT(h->m_vSpd.x, 0);
}

// The balance pose held over a box that is no beam: a jump press does nothing but
// use up the press.
TEST(HeroBeamSteps, TheBalancePoseJumpsOnlyFromABeam)
{
    HeroWorld w(FloorWith({RawBox(Metres(6), Metres(2), Metres(4.9), Metres(6.4), Metres(18), Metres(5), 0)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(6) - 5242, Metres(10), Metres(5) - HANG + ABOVE_BEAM, 1024);
    ASSERT_NE(MountOn(w, Metres(6.2), Metres(10), Metres(4.95)), nullptr);
    h->m_state = Z::BEAM_BALANCING;
    h->SetAnim(ZabrinAnim::BEAM_GRABED_BALANCE, CActor::ANIM_MODE);
    const G3DXVECTOR3 at = h->m_vPos;
    w.SetInput(Keys(Key_DS_R, Key_DS_B));
    w.Frame(InputOnly);
    EXPECT_EQ(h->m_state, Z::BEAM_BALANCING);
    EXPECT_EQ(h->GetCurrentAnim(), ZabrinAnim::BEAM_GRABED_BALANCE);
    EXPECT_EQ(h->m_bJumpKeyDisabled, 1);
    EXPECT_EQ(h->m_vPos.x, at.x);
    EXPECT_EQ(h->m_vPos.z, at.z);
    EXPECT_EQ(h->m_vSpd.z, 0);
}

// Daggers on a beam: the toggle key selects them; the throw key plays the beam's
// throw, standing or (already walking) walking, and the dagger leaves at the
// throw's first frame.
TEST(HeroBeamSteps, DaggersAreThrownFromABeam)
{
    struct Case {
        const char* name;
        int held;
        int startAnim, anim;
    };
    const Case cases[] = {
        {"standing", 0, ZabrinAnim::ZABRIN_BEAM_STANCE, ZabrinAnim::BEAM_IDLE_DAGGER},
        {"walking", Key_RIGHT, ZabrinAnim::ZABRIN_BEAM_WALK, ZabrinAnim::BEAM_WALK_DAGGER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(BeamAlongX());
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(10), Metres(10), Metres(2), 1024);
        h->m_state = Z::IDLE;
        h->zabrinFallCD = 100000;
        w.Play(1);
        ASSERT_EQ(h->m_state, Z::BEAM_TOP);
        h->m_weaponNumUses[CActorHero::WEAPON_DAGGERS] = 3;
        h->m_selectedWeapon = CActorHero::WEAPON_NONE;
        w.SetInput(Keys(0, KEY_TOGGLE_DAGGERS));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_selectedWeapon, CActorHero::WEAPON_DAGGERS);

        h->SetAnim(c.startAnim, CActor::ANIM_MODE);
        w.SetInput(Keys(c.held, c.held | Key_DS_Y));
        w.Frame(InputOnly);
        EXPECT_EQ(h->m_state, Z::BEAM_TOP);
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(h->m_throwingDagger, 1);
        CAlarmManager* alarm = w.level()->m_pAlarmManager;
        ASSERT_NE(alarm, nullptr);
        alarm->Update();
        const int incidents = alarm->GetNumIncidents();
        int frames = 0;
        for (; frames < 20 && h->m_throwingDagger; ++frames)
            w.Frame(UpdateOnly);
        EXPECT_EQ(h->m_throwingDagger, 0) << "released";
        EXPECT_LE(frames, 2) << "at the throw's first frame";
        EXPECT_EQ(h->GetCurrentAnim(), c.anim);
        EXPECT_EQ(alarm->GetNumIncidents(), incidents + 1);
    }
}

} // namespace hero_beam_steps_test
