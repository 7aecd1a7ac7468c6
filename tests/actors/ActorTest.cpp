// The actor base: loading objects, animation and root motion, placement, the
// repeatable random id, and the searches and explosion effects over the level's lists.
#include <gtest/gtest.h>

#include <functional>

#include "ActorFixture.h"
#include "Actors/Animation/AniMgr.h"
#include "Game.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "Lib3D/Mesh.h"
#include "RigidWorld/g3dxmath.h"

using namespace actortest;

namespace {

class ActorTest : public ::testing::Test {
protected:
    // A fatal assertion here stops the test before its body runs, so no test works on a level that
    // failed to build.
    void SetUp() override { ASSERT_TRUE(world.ok()); }
    // An actor placed in list t of the level.
    CActor* Add(int t, int x, int y, int z = 0)
    {
        // The fixture keeps ownership while the level list gets only the raw pointer, so every
        // actor made here lives until the fixture itself is torn down.
        owned.push_back(std::make_unique<CActor>());
        CActor* a = owned.back().get();
        // z defaults to 0, so most searches and explosions below happen on one flat plane.
        a->position.Init(x, y, z);
        world.level.actors[t].push_back(a);
        return a;
    }
    ActorWorld world;
    std::vector<std::unique_ptr<CActor>> owned;
};

} // namespace

// The exact flag word is pinned here and the base actor starts active. pLevel pointing at the
// fixture's level shows that construction picks up the current level without being told.
TEST_F(ActorTest, StartsWithTheDocumentedState)
{
    CActor a;
    EXPECT_EQ(a.getActorFlags(), 0x81000000u);
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(a.m_initialWaypointID, -1);
    EXPECT_EQ(a.m_actorScript, -1);
    EXPECT_EQ(a.m_transparencyValue, 7936);
    EXPECT_EQ(a.m_transparencyValueStep, 128);
    EXPECT_EQ(a.m_bCorrectHeight, 1);
    EXPECT_EQ(a.pLevel, &world.level);
}

// Type 1000 and type -1 both fail with -100 and leave nMeshes at 0. The library counter is read
// before the MISSING_MODEL load, because only that in-range type may reach the library; it then
// fails with -101.
TEST_F(ActorTest, LoadRejectsTypesOutsideTheLibraryRangeWithoutAskingIt)
{
    CActor a;
    for (int t : {1000, -1}) {
        EXPECT_EQ(a.Load(t), -100) << t;
        EXPECT_EQ(a.nMeshes, 0);
    }
    EXPECT_EQ(world.level.libraryCalls, 0);
    EXPECT_EQ(a.Load(MISSING_MODEL), -101);
}

// With a single-frame object the animation calls must do nothing: SetAnim leaves no current
// animation (-1), SetNextFrame returns 0, and there is neither motion nor root-motion speed.
TEST_F(ActorTest, ASingleFrameObjectIsStaticAndHasNoPlayer)
{
    CActor a;
    ASSERT_EQ(a.Load(STATIC_MODEL), 0);
    EXPECT_EQ(a.nMeshes, 1);
    EXPECT_EQ(a.m_pAnimation, nullptr);
    ASSERT_NE(a.pMeshes[0], nullptr);
    EXPECT_EQ(a.pMeshes[0]->m_pAnimation, nullptr);
    a.SetAnim(1, 17);
    EXPECT_EQ(a.SetNextFrame(0, 0), 0);
    EXPECT_EQ(a.GetCurrentAnim(), -1);
    EXPECT_EQ(a.isMoving(), 0);
    EXPECT_EQ(a.GetSpeedX(true), 0);
}

// All three sub-meshes share the actor's one player, and each sub-mesh carries its index as
// m_meshId. Loading a one-mesh model afterwards drops the count to 1 and still leaves a player.
TEST_F(ActorTest, AnAnimatedObjectKeepsItsPlayerAndASecondLoadReplacesTheMeshes)
{
    CActor a;
    ASSERT_EQ(a.Load(THREE_MESHES), 0);
    ASSERT_EQ(a.nMeshes, 3);
    ASSERT_NE(a.m_pAnimation, nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(a.pMeshes[i], nullptr);
        EXPECT_EQ(a.pMeshes[i]->m_pAnimation, a.m_pAnimation);
        EXPECT_EQ(a.pMeshes[i]->m_meshId, i);
    }
    EXPECT_EQ(a.GetCurrentAnim(), 0);
    a.SetAnim(1, 17);
    EXPECT_EQ(a.GetCurrentAnim(), 1);
    ASSERT_EQ(a.Load(ANIMATED_MODEL), 0);
    EXPECT_EQ(a.nMeshes, 1);
    EXPECT_NE(a.m_pAnimation, nullptr);
}

// The offset starts at 10 so the test can see that the step is added to what is already there, not
// written over it.
TEST_F(ActorTest, RootMotionAccumulatesFromTheStartOfTheAnimation)
{
    CActor a;
    ASSERT_EQ(a.Load(ANIMATED_MODEL), 0);
    a.SetAnim(1, 17);
    // The expectation compares with the player's own GetSpeedX(false) rather than with this 3,
    // because advancing the frame may change the speed.
    a.m_pAnimation->m_speed = VEC(3, -5, 1);
    a.m_nAnimOffsetX = 10;
    a.SetNextFrame(0, 0);
    // The step comes from the player after it advanced (the fixture model is still).
    EXPECT_EQ(a.m_nSpeedAnimOffsetX, a.m_pAnimation->GetSpeedX(false));
    EXPECT_EQ(a.m_nAnimOffsetX, 10 + a.m_nSpeedAnimOffsetX);
}

// The player's root-motion step per axis: only while a locomotion cycle plays,
// unless forced; nothing without a player.
TEST_F(ActorTest, RootMotionStepsPerAxis)
{
    // none is never loaded, so it has no player; it covers the last row, where even a forced read
    // gives 0.
    CActor still, walker, none;
    ASSERT_EQ(still.Load(ANIMATED_MODEL), 0);
    ASSERT_EQ(walker.Load(ANIMATED_MODEL), 0);
    still.m_pAnimation->m_speed = VEC(3, -5, 7);
    walker.m_pAnimation->m_speed = VEC(3, -5, 7);
    walker.m_pAnimation->m_crtAni1 = 123; // a locomotion cycle
    // The walker rows rely on this, since an unforced read is nonzero only while the actor is
    // moving.
    ASSERT_EQ(walker.isMoving(), 1);
    // Each row pairs an actor with a pointer to one of the three const getters, so one loop covers
    // every axis and the row name marks the failing case.
    const struct {
        const char* name;
        CActor* actor;
        int (CActor::*get)(bool) const;
        bool force;
        int want;
    } rows[] = {
        {"GetSpeedX still", &still, &CActor::GetSpeedX, false, 0},
        {"GetSpeedY still", &still, &CActor::GetSpeedY, false, 0},
        {"GetSpeedZ still", &still, &CActor::GetSpeedZ, false, 0},
        {"GetSpeedX still, forced", &still, &CActor::GetSpeedX, true, 3},
        {"GetSpeedY still, forced", &still, &CActor::GetSpeedY, true, -5},
        {"GetSpeedZ still, forced", &still, &CActor::GetSpeedZ, true, 7},
        {"GetSpeedX walking", &walker, &CActor::GetSpeedX, false, 3},
        {"GetSpeedY walking", &walker, &CActor::GetSpeedY, false, -5},
        {"GetSpeedZ walking", &walker, &CActor::GetSpeedZ, false, 7},
        {"GetSpeedZ without a player, forced", &none, &CActor::GetSpeedZ, true, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ((r.actor->*r.get)(r.force), r.want) << r.name;
}

// At heading 1024 the quarter turn sends +x to +y, so (100, 0) comes out as (0, 6). At 2048 the
// half turn negates y: -4096 * 200 >> 16 is -12.5, and the arithmetic shift rounds it down to -13,
// not -12. Scale 64 doubles the heading-0 result to 12.
TEST_F(ActorTest, AnimationOffsetsTurnIntoWorldCoordinates)
{
    CActor a;
    struct Case {
        int dir, ox, oy, scale, cx, cy;
    } cases[] = {
        // Heading 0: unchanged at scale 32; 4096 * 100 * 32 / 32 >> 16 = 6.
        {0, 100, 0, 32, 6, 0},
        {1024, 100, 0, 32, 0, 6},
        {2048, 0, 200, 32, 0, -13},
        {0, 100, 0, 64, 12, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99, so a pass shows they are written outright and not added to.
        int cx = 99, cy = 99;
        a.ConvertAnimOffsetsToWorldCoord(cx, cy, c.dir, c.ox, c.oy, c.scale);
        EXPECT_EQ(cx, c.cx) << c.dir;
        EXPECT_EQ(cy, c.cy) << c.dir;
    }
    // This overload reads the offset from the actor's own m_nAnimOffsetX, so 100 at heading 0 and
    // scale 32 gives the same 6 as the first case.
    a.m_nAnimOffsetX = 100;
    int cx = 0, cy = 0;
    a.ConvertAnimOffsetsToWorldCoord(cx, cy, 0, 32);
    EXPECT_EQ(cx, 6);
}

// Turning toward +x from (100, 100) gives 1024 and toward -y gives 0; GetMatrix at the end depends
// on the same convention.
TEST_F(ActorTest, PlacementHelpers)
{
    CActor a;
    a.position.Init(100, 100, 50);
    a.RotateTowards(200, 100);
    EXPECT_EQ(a.dir, 1024);
    a.RotateTowards(100, 0);
    EXPECT_EQ(a.dir, 0);

    // CorrectHeight copies the level's ground into z only while m_bCorrectHeight is set. After the
    // flag is cleared, the new ground of 99 is ignored and z stays 12.
    world.level.ground = 12;
    a.CorrectHeight();
    EXPECT_EQ(a.position.z, 12);
    a.m_bCorrectHeight = 0;
    world.level.ground = 99;
    a.CorrectHeight();
    EXPECT_EQ(a.position.z, 12);

    a.dir = 1024;
    const CMatrix44 m = a.GetMatrix();
    EXPECT_EQ(m.PosX(), 100);
    EXPECT_EQ(m.PosY(), 100);
    // 4096 is the fixed-point one of the matrix, so this entry shows the model's +x axis rotated
    // onto +y at heading 1024.
    EXPECT_EQ(m.m10, 4096); // +x of the model turns to +y
}

// The four quarter headings rotate the 5-unit vector onto one axis each, always leaving z (77)
// untouched.
TEST_F(ActorTest, SnapVectorToAngleKeepsTheLengthOnEightHeadings)
{
    const int len = 0x50000; // (3, 4) m
    struct Case {
        int dir, x, y;
    } cases[] = {{0, 0, -len}, {1024, len, 0}, {2048, 0, len}, {3072, -len, 0}};
    for (const Case& c : cases) {
        G3DXVECTOR3 v(0x30000, 0x40000, 77);
        CActor::SnapVectorToAngle(c.dir, &v);
        EXPECT_EQ(v.x, c.x) << c.dir;
        EXPECT_EQ(v.y, c.y) << c.dir;
        EXPECT_EQ(v.z, 77);
    }
    // At heading 512, halfway between -y and +x, each component becomes FXMul(len, 46340), with x
    // positive and y negative.
    G3DXVECTOR3 v(0x30000, 0x40000, 0);
    CActor::SnapVectorToAngle(512, &v);
    const int d = FXMul(len, 46340);
    EXPECT_EQ(v.x, d);
    EXPECT_EQ(v.y, -d);
    // 100 is not one of the eight headings, multiples of 512, so the vector comes back unchanged.
    G3DXVECTOR3 u(0x30000, 0x40000, 0);
    CActor::SnapVectorToAngle(100, &u);
    EXPECT_EQ(u.x, 0x30000);
    EXPECT_EQ(u.y, 0x40000);
}

// Both tables start at -y and turn clockwise, and entry 8 repeats entry 0 so an index one past the
// last heading still reads a valid step. The four-way table is every second entry of the eight-way
// one.
TEST_F(ActorTest, DirectionTablesStepEightAndFourWays)
{
    const int dx8[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0}, dy8[9] = {-1, -1, 0, 1, 1, 1, 0, -1, -1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(angle8_dx[i], dx8[i]);
        EXPECT_EQ(angle8_dy[i], dy8[i]);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(angle4_dx[i], angle8_dx[2 * i]);
        EXPECT_EQ(angle4_dy[i], angle8_dy[2 * i]);
    }
}

// The game object is installed as the global g_pGame for the test, and the global is cleared
// before the object is deleted so nothing is left pointing at it.
TEST_F(ActorTest, SetActorIdIsRepeatableAndLeavesTheGeneratorAlone)
{
    cGame* game = new cGame();
    g_pGame = game;
    // The seed is set to 5000 so the check at the end shows SetActorId puts the seed back, instead
    // of leaving it wherever its own draw moved it.
    game->g_RandomSeed = 5000;
    const u32 before = game->g_RandomSeed;
    CActor a, b;
    a.SetActorId(7);
    b.SetActorId(7);
    EXPECT_EQ(a.GetActorId(), 7);
    EXPECT_EQ(a.m_RandomID, b.m_RandomID);
    EXPECT_GE(a.m_RandomID, 0);
    EXPECT_LE(a.m_RandomID, 1000);
    EXPECT_EQ(game->g_RandomSeed, before);
    // The id comes from the generator seeded with 49.
    game->g_RandomSeed = 49;
    // Replaying one getRand(0, 1000) from seed 49 gives a's value. This moves the seed again,
    // which is harmless because the game is deleted at the end.
    EXPECT_EQ(game->getRand(0, 1000), a.m_RandomID);
    CActor c;
    c.SetActorId(8);
    EXPECT_NE(c.m_RandomID, a.m_RandomID);
    g_pGame = nullptr;
    delete game;
}

// The first case lies exactly 50 away (30² + 40² = 50²) with z at 999 and still hits, so the test
// ignores height and includes the boundary. The cases at about 56.6 and at 51 miss, and a zero
// radius at the actor's own spot hits.
TEST_F(ActorTest, IntersectionTests)
{
    CActor a;
    a.position.Init(100, 100, 0);
    struct Case {
        int x, y, z, r, hit;
    } cases[] = {{130, 140, 999, 50, 1}, {140, 140, 0, 50, 0}, {151, 100, 0, 50, 0}, {100, 100, 0, 0, 1}};
    for (const Case& c : cases) {
        Vector3d p(c.x, c.y, c.z);
        EXPECT_EQ(a.IsIntersecting(p, c.r), c.hit) << c.x << "," << c.y;
    }
    // A ray along +x from the origin passes the actor 100 cm away.
    Vector3d origin(0, 0, 0), dirX(4096, 0, 0), offset(0, -100, 0);
    // With this offset the hit comes back as the square 100 * 100; with a zero offset the same ray
    // finds nothing within radius 10 and returns -1.
    EXPECT_EQ(a.IsIntersectingWithRay(origin, dirX, offset, 10), 100 * 100);
    Vector3d far(0, 0, 0);
    EXPECT_EQ(a.IsIntersectingWithRay(origin, dirX, far, 10), -1);
}

// Clearing the low eight bits rounds the angle difference down, toward minus infinity: +255
// becomes 0 but -255 becomes -256. A window of 0 therefore accepts right and refuses left, while a
// window of 256 takes left.
TEST_F(ActorTest, FindActorAnglesRoundDownToMultiplesOf256)
{
    CActor* self = Add(1, 0, 0);
    self->dir = 0; // facing -y
    // Targets at +255 and -255 from the heading, 400 cm away.
    const int s = Sinus(255) * 400 / 4096, c = Cosinus(255) * 400 / 4096;
    CActor* right = Add(1, s, -c);
    CActor* left = Add(1, -s, -c);
    // These assertions check the geometry first, so a failure in FindActor below cannot come from
    // the test's own placement.
    ASSERT_EQ(AngleDiff(right->position.x, right->position.y, 0) & ~0xFF, 0);
    ASSERT_EQ(AngleDiff(left->position.x, left->position.y, 0) & ~0xFF, -256);
    EXPECT_EQ(self->FindActor(1, -1, 500, 0, 100, 0), right);
    left->clearActorFlag(ACTOR_FLAG_ACTIVE);
    right->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(self->FindActor(1, -1, 500, 0, 100, 0), nullptr);
    // left is active again but still refused, because its rounded difference of -256 lies outside
    // a window of 0.
    left->addActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(self->FindActor(1, -1, 500, 0, 100, 0), nullptr);
    EXPECT_EQ(self->FindActor(1, -1, 500, 256, 100, 0), left);
    // Behind: only without an angle window.
    CActor* behind = Add(1, 0, 300);
    left->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(self->FindActor(1, -1, 500, 2047, 100, 0), nullptr);
    EXPECT_EQ(self->FindActor(1, -1, 500, 2048, 100, 0), behind);
}

// b is nearer (50) than a (100) but comes later in the list, so the nearest flag decides which one
// wins. The kind filter is a mask: 8 matches b's type 8, and 4 matches neither type.
TEST_F(ActorTest, FindActorFiltersByKindRangeAndState)
{
    CActor* self = Add(1, 0, 0);
    CActor* a = Add(1, 100, 0);
    CActor* b = Add(1, 50, 0);
    a->m_actorType = 2;
    b->m_actorType = 8;
    Vector3d o(0, 0, 0);
    struct Case {
        int kind, dist, z;
        bool nearest;
        CActor* expect;
    } cases[] = {
        {-1, 500, 10, false, a},   // first in list order
        {-1, 500, 10, true, b},    // nearest
        {8, 500, 10, false, b},    // kind mask
        {4, 500, 10, false, nullptr},
        {-1, 99, 10, false, b},    // a is out of range
        {-1, 49, 10, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, c.kind, c.dist, 4096, c.z, c.nearest), c.expect) << c.kind;
    // Raised 20 above the point with a z tolerance of 10, a drops out even though its kind, 2,
    // matches.
    a->position.z = 20;
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 2, 500, 4096, 10, 0), nullptr);
    a->position.z = 0;
    // A diagonal beyond the circle but inside the square is out.
    a->position.Init(80, 80, 0);
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 2, 100, 4096, 10, 0), nullptr);

    // Special kinds; dying NPCs only for 102; destroyed actors never.
    a->position.Init(100, 0, 0);
    a->m_canBeQuorvanated = 1;
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 100, 500, 4096, 10, 0), a);
    b->addActorFlag(0x2000000);
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 101, 500, 4096, 10, 0), b);
    a->addActorFlag(0x4000000);
    world.level.dying.push_back(a);
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 102, 500, 4096, 10, 0), a);
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 100, 500, 4096, 10, 0), nullptr);
    b->addActorFlag(ACTOR_FLAG_DESTROYED);
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, 101, 500, 4096, 10, 0), nullptr);
    // The caller is never its own match.
    EXPECT_EQ(self->FindActorAroundPoint(o, 0, 1, -1, 10, 4096, 10, 0), nullptr);
}

// Of the level objects only breakable (type 2, 100 away) is destroyed; crate (0x80) beside it and
// farBarrel 400 away stay. Of the NPCs only guard is hurt: heavy (0x10), immune (flag 0x20000) and
// above (300 up, type 1) are left alone.
TEST_F(ActorTest, ExplosionsDestroyObjectsAndHurtAllButTheHardyNpcs)
{
    CActor* bomb = Add(3, 0, 0);
    CActor* breakable = Add(3, 100, 0);
    breakable->m_actorType = 2;
    CActor* crate = Add(3, 100, 0);
    crate->m_actorType = 0x80;
    CActor* farBarrel = Add(3, 400, 0);
    farBarrel->m_actorType = 0x8000;
    CActor* guard = Add(1, 50, 50);
    guard->m_actorType = 2;
    CActor* heavy = Add(1, 50, 0);
    heavy->m_actorType = 0x10;
    CActor* immune = Add(1, 0, 50);
    immune->m_actorType = 2;
    immune->addActorFlag(0x20000);
    CActor* above = Add(1, 0, 10, 300);
    above->m_actorType = 1;
    bomb->KillNpcAfterExplosion(300, 200);
    // The sizes are asserted before index 0 is read, so a miss stops the test and never reads past
    // the vector.
    ASSERT_EQ(world.level.destroyed.size(), 1u);
    EXPECT_EQ(world.level.destroyed[0], breakable);
    ASSERT_EQ(world.level.damage.size(), 1u);
    EXPECT_EQ(world.level.damage[0].npc, guard);
    EXPECT_EQ(world.level.damage[0].amount, 1000);
    EXPECT_EQ(world.level.damage[0].kind, DAMAGE_STONE);
    // One explosion raises the alarm exactly once, however many actors it touches.
    EXPECT_EQ(world.level.alarms, 1);
}

// A segment counts as reaching if the hero stands inside the box or if it crosses the box.
// Vertical segments are listed on their own, since they have no slope. For the left-edge case, at
// x = -250 the line is at y = 750 * 100 / 1200 = 62.5, inside 65. The corner case enters through
// the bottom edge at (0, -65), and the hero exactly on the corner counts.
TEST(SmokeSegment, TheLineFromTheHeroMustCrossTheSmoke)
{
    // Smoke at the origin: x -250..250, y -65..65.
    struct Case {
        int hx, hy, nx, ny;
        bool reaches;
        const char* what;
    } cases[] = {
        {0, 0, 900, 900, true, "hero inside"},
        {-400, 0, 400, 0, true, "horizontal line through"},
        {0, -300, 0, 300, true, "vertical line through (no slope)"},
        {100, -300, 100, 300, true, "vertical line through off centre"},
        {300, -300, 300, 300, false, "vertical line beside"},
        {-400, -100, 400, -100, false, "horizontal line below"},
        {-400, -200, -300, 200, false, "both left of it"},
        {-1000, 500, 100, 100, false, "hidden NPC: the line misses"},
        {-1000, 0, 200, 100, true, "line entering through the left edge"},
        {-500, -315, 500, 185, true, "diagonal through a corner region"},
        {-250, 65, -250, 65, true, "hero on the corner"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SmokeSegmentReaches(c.hx, c.hy, c.nx, c.ny, -250, -65, 250, 65), c.reaches) << c.what;
}

// From the hero at (-1000, 0), the line to behind crosses the smoke at the origin, but the line to
// aside does not. sniper lies on a crossing line yet stays out, so its type 0x80 is what spares
// it.
TEST_F(ActorTest, SmokeFreezesOnlyTheNpcsItHidesFromTheHero)
{
    CActor* hero = Add(0, -1000, 0);
    CActor* smoke = Add(3, 0, 0);
    CActor* behind = Add(1, 300, 30);
    behind->m_actorType = 2;
    CActor* aside = Add(1, -100, 300);
    aside->m_actorType = 2;
    CActor* sniper = Add(1, 100, 0);
    sniper->m_actorType = 0x80;
    smoke->FreezeNpcAfterExplosion(400, 200);
    ASSERT_EQ(world.level.coughing.size(), 1u);
    EXPECT_EQ(world.level.coughing[0], behind);
    // The list is cleared so the second explosion's count stands on its own.
    world.level.coughing.clear();
    hero->position.Init(0, 0, 0);
    smoke->FreezeNpcAfterExplosion(400, 200);
    EXPECT_EQ(world.level.coughing.size(), 2u) << "a hero inside the smoke loses sight of every NPC in range";
}

// What a subclass that overrides nothing gets from the base: the placeholders'
// fixed answers, and the level's camera moved on by one step.
TEST_F(ActorTest, BaseOperationsOfAPlainActor)
{
    // The camera is a local that the level points at; the pointer is set back to null at the end,
    // before the camera goes away.
    CCamera camera;
    world.level.camera = &camera;
    CActor a;
    a.position.Init(10, 20, 30);
    // Every row is a lambda that captures by reference, so all rows act on the same actor and
    // camera, and the loop can check that none of them moves the actor.
    const struct {
        const char* name;
        std::function<int()> call;
        int want;
    } rows[] = {
        {"ExecuteScript", [&] { return a.ExecuteScript(7); }, 0},
        {"Update", [&] { return a.Update(); }, 0},
        {"IsCollidable", [&] { return a.IsCollidable(); }, 1},
        {"ActionPushActor", [&] { return a.ActionPushActor(50, -50, 0, true); }, 0},
        {"CanBePushed", [&] { return a.CanBePushed(); }, 0},
        {"IsColFree", [&] { return a.IsColFree(10, 20, 30); }, 0},
        // No input of its own: both masks come back as they went in.
        {"handleKeys",
         [&] {
             // Packing both masks as current * 10 + pressed turns 5 and 3 into 53, so one integer
             // checks both.
             int current = 5, pressed = 3;
             a.handleKeys(current, pressed);
             return current * 10 + pressed;
         },
         53},
        // A linear move of speed 1024 takes one update.
        {"updateCamera",
         [&] {
             camera.setPos(100, 200, 300, IPARAM::LINEAR, 1024);
             a.updateCamera();
             // The position is packed into one integer, so (100, 200, 300) becomes 100200300; this
             // only works while y and z stay below 1000.
             return camera.posX() * 1000000 + camera.posY() * 1000 + camera.posZ();
         },
         100200300},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.call(), r.want) << r.name;
        EXPECT_EQ(a.position.x, 10) << r.name;
        EXPECT_EQ(a.position.z, 30) << r.name;
    }
    // A level without a camera: the pending move stays pending.
    camera.setPos(500, 200, 300, IPARAM::LINEAR, 1024);
    world.level.camera = nullptr;
    a.updateCamera();
    EXPECT_EQ(camera.posX(), 100);
}
