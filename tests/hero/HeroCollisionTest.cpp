// Collisions of the hero's proposed moves with the mission's collision world:
// steps, slopes, walls met straight and diagonally, corner pockets; the box and
// the small geometric queries.
#include <gtest/gtest.h>

#include <cmath>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "HeroWorld.h"

using namespace qvtest;
using datakit::Metres;
typedef ZabrinState Z;

namespace {

datakit::CollisionBox Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    datakit::CollisionBox b;
    b.minX = Metres(x0);
    b.minY = Metres(y0);
    b.minZ = Metres(z0);
    b.maxX = Metres(x1);
    b.maxY = Metres(y1);
    b.maxZ = Metres(z1);
    return b;
}

struct Move {
    G3DXVECTOR3 pos, spd;
    int result;
};

Move Propose(HeroWorld& w, G3DXVECTOR3 p, G3DXVECTOR3 n, int dir, Z::_enum state = Z::WALK)
{
    w.Place(p.x, p.y, p.z, dir);
    w.hero->m_state = state;
    G3DXVECTOR3 spd = n - p;
    w.hero->m_vSpd = spd;
    Move m;
    m.result = w.hero->UpdateCollisions(n, spd);
    m.pos = w.hero->m_vPos;
    m.spd = w.hero->m_vSpd;
    return m;
}

G3DXVECTOR3 V(double x, double y, double z)
{
    return G3DXVECTOR3(Metres(x), Metres(y), Metres(z));
}

// The midpoint of two coordinates as the collision step halves them, in metres.
double HalfWay(double a, double b)
{
    return ((Metres(a) + Metres(b)) / 2) / 65536.0;
}

TEST(HeroCollision, StepsUpToTheSnapLimit)
{
    struct Case {
        double height;
        bool taken;
    };
    const Case cases[] = {{0.30, true}, {0.48, true}, {0.49, false}, {0.80, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.height);
        HeroWorld w(FloorWith({Box(5.6, 3, 0, 8, 7, c.height)}));
        ASSERT_TRUE(w.ok());
        const Move m = Propose(w, V(5.3, 5, 0), V(5.9, 5, 0), 1024);
        EXPECT_EQ(m.result, 0);
        if (c.taken) {
            EXPECT_EQ(w.hero->m_collision, CActorHero::COL_FREE);
            EXPECT_EQ(m.pos.x, Metres(5.9));
            EXPECT_EQ(m.pos.z, Metres(c.height));
            EXPECT_EQ(w.hero->m_ground_z, Metres(c.height));
            EXPECT_EQ(w.hero->m_ground_point.result, 2) << "the step is a box";
        } else {
            EXPECT_EQ(w.hero->m_collision, CActorHero::COL_BLOCKED_X);
            EXPECT_EQ(m.pos.x, Metres(5.3));
            EXPECT_EQ(m.spd.x, 0);
            EXPECT_EQ(m.pos.z, 0);
        }
    }
}

TEST(HeroCollision, DropsBelowTheLimitAreFollowedOnFlatGround)
{
    struct Case {
        double ledge;
        bool snapped;
    };
    // Standing on a box, walking off its edge onto the floor below.
    const Case cases[] = {{0.40, true}, {0.48, true}, {0.50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drop " << c.ledge);
        HeroWorld w(FloorWith({Box(2, 3, 0, 5.5, 7, c.ledge)}));
        ASSERT_TRUE(w.ok());
        const Move m = Propose(w, V(5.4, 5, c.ledge), V(5.8, 5, c.ledge), 1024);
        EXPECT_EQ(m.pos.z, c.snapped ? 0 : Metres(c.ledge));
        EXPECT_EQ(w.hero->m_ground_z, 0);
    }
}

TEST(HeroCollision, SlopesScaleTheMoveOrStopIt)
{
    {
        // 65 degrees: stopped where it stands, with no speed left.
        HeroWorld w(HeroRamp(65));
        ASSERT_TRUE(w.ok());
        w.PlaceOnGround(Metres(5.05), Metres(5), 1024);
        ASSERT_TRUE(w.hero->m_on_ground);
        const G3DXVECTOR3 p = w.hero->m_vPos;
        G3DXVECTOR3 n = p + V(0.1, 0, 0), s = V(0.1, 0, 0);
        w.hero->m_state = Z::WALK;
        EXPECT_EQ(w.hero->UpdateCollisions(n, s), 0);
        EXPECT_EQ(w.hero->m_vPos, p);
        EXPECT_EQ(w.hero->m_vSpd, G3DXVECTOR3());
    }
    {
        // 20 degrees, walking down: the step shrinks by the normal's z and stays on the ramp.
        HeroWorld w(HeroRamp(20));
        ASSERT_TRUE(w.ok());
        const double t = std::tan(20 * M_PI / 180);
        w.PlaceOnGround(Metres(7), Metres(5), 3072);
        ASSERT_TRUE(w.hero->m_on_ground);
        ASSERT_EQ(w.hero->m_ground_point.result, 1);
        const int nz = w.hero->m_ground_point.pFace->nz;
        EXPECT_LE(nz, CActorHero::SLOPE_NZ);
        const G3DXVECTOR3 p = w.hero->m_vPos;
        G3DXVECTOR3 n = p - V(0.2, 0, 0.01), s = V(-0.2, 0, 0);
        w.hero->m_state = Z::WALK;
        EXPECT_EQ(w.hero->UpdateCollisions(n, s), 0);
        const int dx = (int)(((long long)-Metres(0.2) * nz) >> 16);
        EXPECT_NEAR(w.hero->m_vPos.x - p.x, dx, 2);
        EXPECT_EQ(w.hero->m_vPos.z, w.hero->m_ground_z);
        EXPECT_NEAR(w.hero->m_vPos.z, Metres((2 - 0.2 * nz / 65536.0) * t), 64);
    }
    {
        // 10 degrees: not a slope for the hero; the move stands.
        HeroWorld w(HeroRamp(10));
        ASSERT_TRUE(w.ok());
        const double t = std::tan(10 * M_PI / 180);
        w.PlaceOnGround(Metres(7), Metres(5), 3072);
        const G3DXVECTOR3 p = w.hero->m_vPos;
        G3DXVECTOR3 n = p - V(0.2, 0, 0.01), s = V(-0.2, 0, 0);
        w.hero->m_state = Z::WALK;
        w.hero->UpdateCollisions(n, s);
        EXPECT_EQ(w.hero->m_vPos.x, p.x - Metres(0.2));
        EXPECT_NEAR(w.hero->m_vPos.z, Metres(1.8 * t), 64);
    }
}

TEST(HeroCollision, WallsSlideAndPocketsStop)
{
    struct Case {
        const char* name;
        std::vector<datakit::CollisionBox> boxes;
        G3DXVECTOR3 p, n;
        int dir;
        int code, result;
        G3DXVECTOR3 expected;
    };
    const Case cases[] = {
        {"diagonal into a wall along X", {Box(0, 6, 0, 20, 7, 3)}, V(5, 5.5, 0), V(5.2, 5.9, 0), 1536,
         CActorHero::COL_BLOCKED_Y, 0, V(5.2, 5.5, 0)},
        {"diagonal into a wall along Y", {Box(6, 0, 0, 7, 20, 3)}, V(5.5, 5, 0), V(5.9, 5.2, 0), 1536,
         CActorHero::COL_BLOCKED_X, 0, V(5.5, 5.2, 0)},
        {"into a corner pocket", {Box(6, 0, 0, 7, 20, 3), Box(0, 6, 0, 20, 7, 3)}, V(5.7, 5.7, 0), V(5.9, 5.9, 0),
         1536, CActorHero::COL_STUCK, 1, V(5.7, 5.7, 0)},
        {"free", {Box(0, 6, 0, 20, 7, 3)}, V(5, 5, 0), V(5.2, 5.2, 0), 1536, CActorHero::COL_FREE, 0,
         V(5.2, 5.2, 0)},
        // A post ahead on x beside the start, a wall ahead on y: half the y step is kept.
        {"between a post and a wall: half way on y", {Box(5.55, 4, 0, 6, 4.9, 3), Box(4, 5.55, 0, 6, 6, 3)},
         V(5, 5, 0), V(5.4, 5.4, 0), 1536, CActorHero::COL_BLOCKED_Y, 0, V(5.4, HalfWay(5, 5.4), 0)},
        {"between a wall and a post: half way on x", {Box(5.55, 4, 0, 6, 6, 3), Box(4, 5.5, 0, 4.9, 6, 3)},
         V(5, 5, 0), V(5.4, 5.4, 0), 1536, CActorHero::COL_BLOCKED_X, 0, V(HalfWay(5, 5.4), 5.4, 0)},
        {"rising into a ceiling: kept at its height", {Box(0, 0, 2.1, 20, 20, 3)}, V(5, 5, 0), V(5.4, 5.4, 0.6),
         1536, CActorHero::COL_BLOCKED_Z, 0, V(5.4, 5.4, 0)},
        {"rising into a ceiling over a curb: half way up", {Box(0, 0, 2.2, 20, 20, 3), Box(5.5, 5.5, 0, 6, 6, 0.6)},
         V(5, 5, 0), V(5.4, 5.4, 0.6), 1536, CActorHero::COL_BLOCKED_Z, 0, V(5.4, 5.4, HalfWay(0, 0.6))},
        {"rising into a ceiling over a high curb: stuck half way", {Box(0, 0, 2.2, 20, 20, 3),
         Box(5.5, 5.5, 0, 6, 6, 1)}, V(5, 5, 0), V(5.4, 5.4, 0.6), 1536, CActorHero::COL_STUCK, 1,
         V(HalfWay(5, 5.4), HalfWay(5, 5.4), HalfWay(0, 0.6))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(FloorWith(c.boxes));
        ASSERT_TRUE(w.ok());
        const Move m = Propose(w, c.p, c.n, c.dir, Z::JUMP);
        EXPECT_EQ(w.hero->m_collision, c.code);
        EXPECT_EQ(m.result, c.result);
        EXPECT_EQ(m.pos, c.expected);
        if (c.code == CActorHero::COL_STUCK) {
            EXPECT_EQ(m.spd, G3DXVECTOR3());
        } else if (c.code == CActorHero::COL_BLOCKED_Y) {
            EXPECT_EQ(m.spd.y, 0);
        } else if (c.code == CActorHero::COL_BLOCKED_X) {
            EXPECT_EQ(m.spd.x, 0);
        } else if (c.code == CActorHero::COL_BLOCKED_Z) {
            EXPECT_EQ(m.spd.z, 0);
        }
    }
}

TEST(HeroCollision, RaisedCornersNudgeAndBoxEndsSlide)
{
    // Moving diagonally into the corner of a pillar: the raised corner pushes the
    // hero back toward -X -Y, the pillar's near end slides it along -X and -Y, and
    // the Y motion is cancelled (first trial).
    HeroWorld w(FloorWith({Box(5.2, 5.2, 0, 6, 6, 1.5)}));
    ASSERT_TRUE(w.ok());
    const Move m = Propose(w, V(4.9, 4.9, 0), V(5.0, 5.0, 0), 1536, Z::WALK);
    EXPECT_EQ(w.hero->m_collision, CActorHero::COL_BLOCKED_Y);
    EXPECT_EQ(m.pos, V(5.0, 4.9, 0));
    const int moved = Metres(5.0) - Metres(4.9);
    EXPECT_EQ(m.spd.x, moved - CActorHero::CORNER_PUSH - CActorHero::CORNER_SLIDE);
    EXPECT_EQ(m.spd.y, 0);

    // Jumping: no corner push, the slide stays.
    const Move j = Propose(w, V(4.9, 4.9, 0), V(5.0, 5.0, 0), 1536, Z::JUMP);
    EXPECT_EQ(j.spd.x, moved - CActorHero::CORNER_SLIDE);
}

TEST(HeroCollision, CollisionBoxByState)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    AABOX b;
    w.hero->m_state = Z::IDLE;
    w.hero->GetCollisionBox(&b, 65536, 0, 131072);
    EXPECT_EQ(b.minX, 65536 - 16384);
    EXPECT_EQ(b.maxY, 16384);
    EXPECT_EQ(b.minZ, 131072 + 31457);
    EXPECT_EQ(b.maxZ, 131072 + 117964);
    for (Z::_enum s : {Z::CROUCH, Z::CROUCH_ROLL}) {
        w.hero->m_state = s;
        w.hero->GetCollisionBox(&b, 0, 0, 0);
        EXPECT_EQ(b.maxZ, 73400);
        EXPECT_EQ(b.minZ, 31457);
    }
    // Evading on a climbable wall pulls one side in, by the facing quadrant.
    struct Case {
        int anim, dir;
        int AABOX::*side;
        int value;
    };
    const Case cases[] = {
        {251, 0, &AABOX::minX, 5899},    {254, 0, &AABOX::maxX, -5899},    {252, 1024, &AABOX::minY, 5899},
        {255, 1024, &AABOX::maxY, -5899}, {253, 2048, &AABOX::maxX, -5899}, {256, 2048, &AABOX::minX, 5899},
        {251, 3072, &AABOX::maxY, -5899}, {254, 3072, &AABOX::minY, 5899},
    };
    w.hero->m_state = Z::WALLCLIMB_EVADE_L;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << " " << c.dir);
        w.hero->CActor::SetAnim(c.anim, CActor::ANIM_MODE);
        w.hero->m_dir = c.dir;
        w.hero->GetCollisionBox(&b, 0, 0, 0);
        EXPECT_EQ(b.*c.side, c.value);
    }
}

TEST(HeroCollision, GroundAndEdgeQueries)
{
    HeroWorld w(FloorWith({Box(6, 0, 0, 6.5, 20, 2), Box(2, 2, 0, 4, 4, 1)}));
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    EXPECT_EQ(h->GetGroundZ(Metres(3), Metres(3), Metres(5)), Metres(1));
    EXPECT_EQ(h->m_tmp_collision_point.result, 2);
    EXPECT_EQ(h->GetGroundZ(Metres(30), Metres(30), Metres(5)), CActorHero::NO_GROUND);

    // Standing on the 1 m box: a step over its edge drops more than 0.64 m and is cancelled.
    w.Place(Metres(3.9), Metres(3), Metres(1), 1024);
    h->m_vSpd = V(0.2, 0.1, 0);
    h->PreventEdgeFall();
    EXPECT_EQ(h->m_vSpd.x, 0);
    EXPECT_EQ(h->m_vSpd.y, Metres(0.1));
    // The same over its edge along Y.
    w.Place(Metres(3), Metres(3.9), Metres(1), 2048);
    h->m_vSpd = V(0.1, 0.2, 0);
    h->PreventEdgeFall();
    EXPECT_EQ(h->m_vSpd.x, Metres(0.1));
    EXPECT_EQ(h->m_vSpd.y, 0);

    // A wall half a metre thick with room behind it.
    w.Place(Metres(5.4), Metres(5), 0, 1024);
    RigidAABOX wall;
    wall.bb = {Metres(6), Metres(6.5), 0, Metres(20), 0, Metres(2)};
    EXPECT_EQ(h->TestFreeTilesAfterWall(&wall, 1, 0), 2);
    EXPECT_EQ(h->TestFreeTilesAfterWall(&wall, 0, 0), -1);
    RigidAABOX thick = wall;
    thick.bb.maxX = Metres(7.5);
    EXPECT_EQ(h->TestFreeTilesAfterWall(&thick, 1, 0), 0);
    EXPECT_EQ(h->TestFreeTilesAfterWall(nullptr, 1, 0), -1);
    // A thin wall with the 2 m wall 0.96 m past its near side: no room.
    RigidAABOX before = wall;
    before.bb.minX = Metres(5.5);
    before.bb.maxX = Metres(5.7);
    EXPECT_EQ(h->TestFreeTilesAfterWall(&before, 1, 0), 0);
    // Across Y the room is looked for along Y; a diagonal takes the lesser room.
    RigidAABOX across;
    across.bb = {0, Metres(5), Metres(7), Metres(7.5), 0, Metres(2)};
    EXPECT_EQ(h->TestFreeTilesAfterWall(&across, 0, 1), 2);
    EXPECT_EQ(h->TestFreeTilesAfterWall(&across, 1, 1), 0) << "5 m deep along X";

    EXPECT_TRUE(h->HasCollisionInFrontOnX() == false) << "0.25 m ahead is still free";
    w.Place(Metres(5.8), Metres(5), 0, 1024);
    EXPECT_TRUE(h->HasCollisionInFrontOnX());
    h->m_dir = 0;
    EXPECT_FALSE(h->HasCollisionInFrontOnX());

    G3DXVECTOR3 p = V(1, 1, 0);
    const AABOX bb = {Metres(2), Metres(4), Metres(2), Metres(4), 0, Metres(1)};
    CActorHero::SnapToAABOXFace(&p, bb, 1024, Metres(0.32), true);
    EXPECT_EQ(p, G3DXVECTOR3(Metres(2) - Metres(0.32), Metres(3), 0));
    CActorHero::SnapToAABOXFace(&p, bb, 0, Metres(0.32), false);
    EXPECT_EQ(p.y, Metres(4) + Metres(0.32));
    const G3DXVECTOR3 kept = p;
    CActorHero::SnapToAABOXFace(&p, bb, 512, Metres(0.32), true);
    EXPECT_EQ(p, kept);
    // Centred on the face: X for the faces across Y, Y for those across X.
    CActorHero::SnapToAABOXFace(&p, bb, 0, Metres(0.32), true);
    EXPECT_EQ(p, G3DXVECTOR3(Metres(3), Metres(4) + Metres(0.32), 0));
    p = V(1, 1, 0);
    CActorHero::SnapToAABOXFace(&p, bb, 2048, Metres(0.32), true);
    EXPECT_EQ(p, G3DXVECTOR3(Metres(3), Metres(2) - Metres(0.32), 0));
    p = V(1, 1, 0);
    CActorHero::SnapToAABOXFace(&p, bb, 3072, Metres(0.32), true);
    EXPECT_EQ(p, G3DXVECTOR3(Metres(4) + Metres(0.32), Metres(3), 0));
}

TEST(HeroCollision, DirectionChanges)
{
    HeroWorld w;
    ASSERT_TRUE(w.ok());
    CActorHero* h = w.hero;
    u8 changed = 0, starts = 0;
    h->m_state = Z::IDLE;
    h->WasDirectionChanged(1024, 3072, changed, starts);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(starts);
    h->WasDirectionChanged(1024, 1536, changed, starts);
    EXPECT_FALSE(changed);
    h->WasDirectionChanged(1024, 0, changed, starts);
    EXPECT_TRUE(changed) << "no X part any more";
    EXPECT_FALSE(starts);
    h->m_bPlatformMoved = 1;
    h->WasDirectionChanged(1024, 1024, changed, starts);
    EXPECT_FALSE(starts);
    EXPECT_TRUE(h->StartMovingOnY(1024, 1536));
    EXPECT_FALSE(h->StartMovingOnY(1536, 2048));
}

TEST(HeroCollision, ClimbingASlopeByTheNormal)
{
    HeroWorld w(HeroRamp(20));
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(Metres(7), Metres(5), 1024);
    EXPECT_TRUE(w.hero->TestIfClimbingSlope(1, 0)) << "up the ramp";
    EXPECT_FALSE(w.hero->TestIfClimbingSlope(-1, 0)) << "down it";
    EXPECT_TRUE(w.hero->TestIfClimbingSlope(0, 1)) << "across it";
    // A face falling toward +Y: down it along Y is not climbing.
    RFace face;
    face.ny = 16000;
    face.nz = 63000;
    w.hero->m_ground_point.pFace = &face;
    EXPECT_FALSE(w.hero->TestIfClimbingSlope(0, 1));
    EXPECT_TRUE(w.hero->TestIfClimbingSlope(0, -1));
    w.hero->m_ground_point = CollisionPoint();
}

} // namespace

namespace {

// On a 20-degree ramp the slope's pull s = ((nx nz) 4000, (ny nz) 4000, (nz nz)
// 4000) joins the acceleration the frame already holds (a, a, 0): standing, it
// slides the hero only facing down, and not while he stands braced on the slope;
// running or walking down, the axis of the face's minor horizontal normal is
// dropped first; going up, a run takes half of s and a walk a third. It does not
// pull a crouching hero.
TEST(HeroCollision, TheSlopesPullByStateAndFacing)
{
    enum { A = 1000, DOWN = 3072, UP = 1024, DOWN_Y = 0, I = ZabrinAnim::IDLE_WAIT };
    struct Case {
        const char* name;
        Z::_enum state;
        int anim;
        bool alongY;
        int dir;
        // Expected acceleration from the pull s and the held value a.
        G3DXVECTOR3 (*acc)(const G3DXVECTOR3& s);
    };
    const Case cases[] = {
        {"standing, facing down", Z::IDLE, I, false, DOWN,
         [](const G3DXVECTOR3& s) { return G3DXVECTOR3(A + 4 * s.x, A + 4 * s.y, 4 * s.z); }},
        {"standing, facing up", Z::IDLE, I, false, UP, [](const G3DXVECTOR3&) { return G3DXVECTOR3(A, A, 0); }},
        {"standing braced, facing down", Z::IDLE, ZabrinAnim::SLOPE_IDLE, false, DOWN,
         [](const G3DXVECTOR3&) { return G3DXVECTOR3(A, A, 0); }},
        {"crouching, facing down", Z::CROUCH, ZabrinAnim::CROUCH_IDLE, false, DOWN,
         [](const G3DXVECTOR3&) { return G3DXVECTOR3(A, A, 0); }},
        {"running down", Z::RUN, I, false, DOWN,
         [](const G3DXVECTOR3& s) { return G3DXVECTOR3(4 * s.x, A + 4 * s.y, 4 * s.z); }},
        {"running down a ramp along Y", Z::RUN, I, true, DOWN_Y,
         [](const G3DXVECTOR3& s) { return G3DXVECTOR3(A + 4 * s.x, 4 * s.y, 4 * s.z); }},
        {"walking down", Z::WALK, I, false, DOWN,
         [](const G3DXVECTOR3& s) { return G3DXVECTOR3(4 * s.x, A + 4 * s.y, 4 * s.z); }},
        {"running up", Z::RUN, I, false, UP,
         [](const G3DXVECTOR3& s) { return G3DXVECTOR3(A + s.x / 2, A + s.y / 2, s.z); }},
        {"walking up", Z::WALK, I, false, UP,
         [](const G3DXVECTOR3& s) { return G3DXVECTOR3(A + s.x / 3, A + s.y / 3, s.z / 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeroWorld w(HeroRamp(20, c.alongY));
        ASSERT_TRUE(w.ok());
        CActorHero* h = w.hero;
        if (c.alongY)
            w.PlaceOnGround(Metres(5), Metres(7), c.dir);
        else
            w.PlaceOnGround(Metres(7), Metres(5), c.dir);
        ASSERT_TRUE(h->m_on_ground);
        ASSERT_EQ(h->m_ground_point.result, 1);
        const RFace* f = h->m_ground_point.pFace;
        ASSERT_LE(f->nz, CActorHero::SLOPE_NZ);
        const G3DXVECTOR3 s(FXMul(FXMul(f->nx, f->nz), 4000), FXMul(FXMul(f->ny, f->nz), 4000),
                            FXMul(FXMul(f->nz, f->nz), 4000));
        h->m_state = c.state;
        h->SetAnim(c.anim, CActor::ANIM_MODE);
        h->m_vAcc = G3DXVECTOR3(A, A, 0);
        h->Update();
        EXPECT_EQ(h->m_vAcc, c.acc(s));
    }
}

} // namespace
