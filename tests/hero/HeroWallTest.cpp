// Wall contact: ladders and climbable walls found by the probes in front of the
// hero, the Y side winning on a diagonal, the climbing step, and the redirects
// of walking and running.
#include <gtest/gtest.h>

#include <algorithm>

#include "Actors/Hero/CActorHero.h"
#include "HeroWorld.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

// A box with side codes: min X, max X, min Y, max Y.
datakit::CollisionBox Box(double x0, double y0, double z0, double x1, double y1, double z1, int minXSide = 0,
                          int maxXSide = 0, int minYSide = 0, int maxYSide = 0)
{
    datakit::CollisionBox b;
    b.minX = Metres(x0);
    b.minY = Metres(y0);
    b.minZ = Metres(z0);
    b.maxX = Metres(x1);
    b.maxY = Metres(y1);
    b.maxZ = Metres(z1);
    // The first two codes stay 0 and the four side codes follow in min X, max X, min Y, max Y
    // order, so Box(6, 4, 0, 6.5, 6, 4, 5) puts code 5 on the face at x = 6 m and leaves the other
    // sides plain.
    b.codes = {0, 0, (int8_t)minXSide, (int8_t)maxXSide, (int8_t)minYSide, (int8_t)maxYSide};
    return b;
}

// Each case calls the wall check once on a walking hero. A grabbed ladder centres him on the box's
// middle along the face: the box spans y 4..6, so he lands at y = 5 m. A grabbed climbable wall
// keeps his y. Both put him WALL_SNAP short of the face. Any miss leaves state and position as
// placed.
TEST(HeroWalls, GrabsLaddersAndClimbableWalls)
{
    struct Case {
        const char* name;
        datakit::CollisionBox box;
        double x, y;
        int desired;
        bool grabbed;
        Z::_enum state;
        int anim, dir;
        int snapX, snapY;
    };
    // The distance the hero is set back from the face: toward +X he ends at 6 m − snap, toward −Y
    // at 3 m + snap.
    const int snap = CActorHero::WALL_SNAP;
    const Case cases[] = {
        {"ladder met toward +X", Box(6, 4, 0, 6.5, 6, 4, 5), 5.6, 4.5, 1024, true, Z::LADDER_IDLE, 77, 1024,
         Metres(6) - snap, Metres(5)},
        {"ladder met toward -Y", Box(4, 2, 0, 6, 3, 4, 0, 0, 0, 5), 5.5, 3.4, 0, true, Z::LADDER_IDLE, 77, 0, Metres(5),
         Metres(3) + snap},
        {"climbable wall toward +X", Box(6, 4, 0, 6.5, 6, 4, 8), 5.6, 4.5, 1024, true, Z::WALLCLIMB_IDLE, 237, 1024,
         Metres(6) - snap, Metres(4.5)},
        {"climbable wall too short", Box(6, 4, 0, 6.5, 6, 1.0, 8), 5.6, 4.5, 1024, false, Z::WALK, -1, 1024,
         Metres(5.6), Metres(4.5)},
        {"side that cannot be grabbed", Box(6, 4, 0, 6.5, 6, 4, 7), 5.6, 4.5, 1024, false, Z::WALK, -1, 1024,
         Metres(5.6), Metres(4.5)},
        {"plain side behind the hero", Box(6, 4, 0, 6.5, 6, 4, 5), 5.6, 4.5, 3072, false, Z::WALK, -1, 1024,
         Metres(5.6), Metres(4.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(FloorWith({c.box}));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        w.Place(Metres(c.x), Metres(c.y), 0, 1024);
        h->m_desired_dir = c.desired;
        h->m_state = Z::WALK;
        // Clip 3 is the walk clip that the other WALK cases set.
        h->CActor::SetAnim(3, CActor::ANIM_MODE);
        h->m_vSpd = G3DXVECTOR3(1000, 1000, 0);
        // Called directly rather than through a frame, so any change to position, state or speed
        // comes from the check alone.
        EXPECT_EQ((bool)h->CheckWallCollision(h->m_vPos), c.grabbed);
        EXPECT_EQ(h->m_state, c.state);
        EXPECT_EQ(h->m_vPos.x, c.snapX);
        EXPECT_EQ(h->m_vPos.y, c.snapY);
        if (c.grabbed) {
            EXPECT_EQ(h->CActor::GetCurrentAnim(), c.anim);
            EXPECT_EQ(h->m_dir, c.dir);
            EXPECT_EQ(h->m_desired_dir, c.dir);
            EXPECT_EQ(h->m_vSpd, G3DXVECTOR3());
            // A grab makes the box his platform and records its min corner, here x = 6 m.
            ASSERT_NE(h->m_pRigidPlatform, nullptr);
            EXPECT_EQ(h->m_vRigidPlatformOldPos.x, c.box.minX);
        }
    }
}

// Facing 1536 at (5.6, 5.6), the hero has a ladder face at x = 6 m and a climbable face at y = 6
// m, each 0.4 m ahead. The Y face is chosen: direction 2048, code 8. He is set 0.32 m back from it
// on y only.
TEST(HeroWalls, OnADiagonalTheYSideWins)
{
    HeroWorld w(FloorWith({Box(6, 0, 0, 7, 5.9, 4, 5), Box(0, 6, 0, 5.9, 7, 4, 0, 0, 8)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(5.6), 0, 1536);
    h->m_desired_dir = 1536;
    EXPECT_TRUE(h->CheckWallCollision(h->m_vPos));
    EXPECT_EQ(h->m_collision_dir, 2048);
    EXPECT_EQ(h->m_collision_face_id, 8);
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_IDLE);
    EXPECT_EQ(h->m_dir, 2048);
    EXPECT_EQ(h->m_vPos.y, Metres(6) - Metres(0.32));
    EXPECT_EQ(h->m_vPos.x, Metres(5.6)) << "a climbable wall is not centred on";
}

TEST(HeroWalls, ProbesAndClimbChecks)
{
    // The tall wall carries code 8 on min X and 3 on max X; the second box is a climbable wall
    // only 0.9 m high.
    HeroWorld w(FloorWith({Box(6, 4, 0, 6.5, 6, 4, 8, 3), Box(2, 2, 0, 3, 3, 0.9, 8)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    w.Place(Metres(5.6), Metres(5), 0, 1024);
    CollisionPoint cp;
    // The probe returns the code of the first face within reach: the face is 0.4 m ahead, so a
    // 0.64 m reach finds it and 0.2 m does not.
    EXPECT_EQ(h->GetCollisionSurfaceXY(1024, Metres(5.6), Metres(5), Metres(1), 0, Metres(0.64), &cp), 8);
    EXPECT_EQ(cp.result, 2);
    EXPECT_EQ(h->GetCollisionSurfaceXY(1024, Metres(5.6), Metres(5), Metres(1), 0, Metres(0.2), nullptr), -1)
        << "out of reach";
    // Looking −X from x = 7 m reaches the max X face at 6.5 m.
    EXPECT_EQ(h->GetCollisionSurfaceXY(3072, Metres(7), Metres(5), Metres(1), 0, Metres(0.64), nullptr), 3)
        << "the max X side seen from +X";
    EXPECT_EQ(h->GetCollisionSurfaceXY(0, Metres(5.6), Metres(5), Metres(1), 0, Metres(0.64), nullptr), -1);
    // A plain face returns 0, distinct from −1 for no face. The hit point is on the face at y = 6
    // m.
    EXPECT_EQ(h->GetCollisionSurfaceXY(0, Metres(6.2), Metres(6.3), Metres(1), 0, Metres(0.64), &cp), 0)
        << "the plain max Y side seen from +Y";
    EXPECT_EQ(cp.y, Metres(6));

    RigidAABOX* before = h->m_pRigidPlatform;
    // The result codes are 0 for climbable, −1 for no climbable side ahead, −2 for a wall too low
    // and −3 for a hero too close. Only the last argument lets the check set the platform.
    EXPECT_EQ(h->CanWallClimbAt(1024, Metres(5.6), Metres(5), 0, false), 0);
    EXPECT_EQ(h->m_pRigidPlatform, before) << "without bSetPlatform nothing changes";
    EXPECT_EQ(h->CanWallClimbAt(1024, Metres(1.6), Metres(2.5), 0, false), -2) << "the low wall ends below 1.12 m";
    EXPECT_EQ(h->CanWallClimbAt(0, Metres(5.6), Metres(5), 0, false), -1);
    // At 5.9 m the face is 0.1 m away, so the hero's box would overlap the wall.
    EXPECT_EQ(h->CanWallClimbAt(1024, Metres(5.9), Metres(5), 0, false), -3) << "the hero's box would be inside";
    EXPECT_EQ(h->CanWallClimbAt(1024, Metres(5.6), Metres(5), 0, true), 0);
    EXPECT_NE(h->m_pRigidPlatform, nullptr);

    // One climbing step up the wall, then one that would leave its top.
    h->m_state = Z::WALLCLIMB_IDLE;
    h->m_dir = 1024;
    h->m_vSpd = G3DXVECTOR3(0, 0, Metres(0.1));
    // With upward speed from z = 0, a step starts the climbing move and its clip. At z = 3.5 m on
    // the 4 m wall the step would pass the top and is refused, leaving state and speed as given.
    EXPECT_TRUE(h->TryWallClimbMove(238));
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_MOVE);
    EXPECT_EQ(h->CActor::GetCurrentAnim(), 238);
    h->m_state = Z::WALLCLIMB_IDLE;
    h->m_vPos.z = Metres(3.5);
    EXPECT_FALSE(h->TryWallClimbMove(239));
    EXPECT_EQ(h->m_state, Z::WALLCLIMB_IDLE);
    EXPECT_EQ(h->m_vSpd.z, Metres(0.1)) << "the caller's speed stays";
}

// KeepWalking scales the speed by the turn: kept at 0°, rotated at full length at 45°, halved at
// 90°, zeroed at 135° and beyond. It always clears the vertical speed, which starts at 777.
TEST(HeroWalls, WalkingRedirects)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    struct Case {
        int from, to;
        int spdX, spdY; // after, from (0.1 m, 0) along +X
    };
    const int s = Metres(0.1);
    const Case cases[] = {
        {1024, 1024, s, 0},       // no turn: the speed stays
        {1024, 1536, -1, -1},     // 45 degrees: full length turned (checked below)
        {1024, 2048, 0, s / 2},   // 90 degrees: half of it
        {1024, 2560, 0, 0},       // 135 degrees: stopped
        {1024, 3072, 0, 0},       // 180 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        h->m_dir = c.from;
        h->m_vSpd = G3DXVECTOR3(s, 0, 777);
        h->m_vAcc = G3DXVECTOR3();
        h->KeepWalking(c.to);
        EXPECT_EQ(h->m_desired_dir, c.to);
        EXPECT_EQ(h->m_vSpd.z, 0);
        if (c.spdX >= 0) {
            EXPECT_NEAR(h->m_vSpd.x, c.spdX, 2);
            EXPECT_NEAR(h->m_vSpd.y, c.spdY, 2);
        } else {
            EXPECT_NEAR(G3DXVec3Length(&h->m_vSpd), s, 12) << "the rotation's own rounding";
        }
        // The expected acceleration is 4·256 along the new heading, built by the same rotation of
        // a −Y vector. KeepRunning at 1024 gives 8·256 along +X.
        G3DXVECTOR3 a(0, -4 * 256, 0), ra;
        G3DXVec3RotateZ(&ra, &a, c.to);
        EXPECT_EQ(h->m_vAcc.x, ra.x);
        EXPECT_EQ(h->m_vAcc.y, ra.y);
    }
    h->m_dir = 1024;
    h->m_vAcc = G3DXVECTOR3();
    h->KeepRunning(1024);
    EXPECT_EQ(h->m_vAcc.x, 8 * 256);
}

TEST(HeroWalls, PhysicsBasedStates)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    const std::vector<int> physical = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 15, 33, 37, 38, 39, 42, 43, 44, 49,
                                       58, 80, 82, 83, 86, 87, 88, 91, 93, 114, 118};
    // Every state number is checked against the list, so a state added or renumbered in
    // ZabrinState shows up as a failing case.
    for (int s = 0; s < ZabrinState::NUM_STATES; ++s) {
        w.hero->m_state = (Z::_enum)s;
        const bool expected = std::find(physical.begin(), physical.end(), s) != physical.end();
        EXPECT_EQ((bool)w.hero->IsPhysicsBasedState(), expected) << "state " << s;
    }
}

} // namespace
