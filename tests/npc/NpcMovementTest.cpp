// The NPC's steps through the collision world: drops, vaulting heights, walls of
// each height and side code, shoves and knock-downs, with a behaviour that
// records the events the movement raises.
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "NpcWorld.h"
#include "RigidWorld/RigidWorld.h"

namespace npc_movement_test {

using qvtest::NpcWorld;
using qvtest::TempBox;
typedef HumanState H;

namespace {

int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

struct EventRecorder : CBaseBehaviour {
    int level = 0, actor = 0, wall = 0, ladder = 0, nearFall = 0;
    int wallDir = -1, nearFallDrop = 0;
    bool pushable = true;
    void FreeBehaviour() override {}
    int GetBehaviourType() override { return 1; }
    void HandleLevelCollision(int, int, int) override { ++level; }
    void HandleActorCollision(int, CActor*) override { ++actor; }
    void HandleWallCollision(int, CollisionPoint*, int d) override
    {
        ++wall;
        wallDir = d;
    }
    void HandleLadderTouch(int, CollisionPoint*, int) override { ++ladder; }
    void HandleNearFallEvent(int, int dz) override
    {
        ++nearFall;
        nearFallDrop = dz;
    }
    bool IsActorPushable(int) override { return pushable; }
};

// An NPC at (10 m, 10 m) facing +X with the recorder attached, the hero far away.
class NpcMovement : public ::testing::Test {
protected:
    NpcWorld world;
    EventRecorder events;
    CActorHuman* npc = nullptr;
    RigidWorld* rigid = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(world.ok());
        world.Place(Fx(100), Fx(100), 0, 0);
        npc = world.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(1000, 1000, 0);
        npc->dir = 1024;
        npc->SetState(H::WALK);
        npc->SetBehaviour(&events);
        rigid = world.level()->GetRigidWorld();
        ASSERT_NE(rigid, nullptr);
    }
    void TearDown() override
    {
        if (npc)
            npc->SetBehaviour((CBaseBehaviour*)nullptr);
    }
    // One 10 cm step toward +X.
    void Step() { npc->UpdatePositionSpd(1024, 0, -10, 0, 0); }
};

TEST_F(NpcMovement, NearFallStartsOneUnitBeyondTheLimit)
{
    // The NPC stands 96 cm up (62914 in 16.16); the ground ahead is a box whose top
    // makes the drop exactly 62913, then one unit more.
    npc->position.z = 96;
    {
        TempBox low(rigid, 1000, 1400, 800, 1200, -Fx(100), 1, 1);
        Step();
        EXPECT_EQ(events.nearFall, 0);
        EXPECT_EQ(events.level, 0);
        EXPECT_EQ(npc->position.x, 1010);
        EXPECT_EQ(npc->position.z, 96);
    }
    npc->position.x = 1000;
    {
        TempBox low(rigid, 1000, 1400, 800, 1200, -Fx(100), 0, 1);
        Step();
        EXPECT_EQ(events.nearFall, 1);
        EXPECT_EQ(events.nearFallDrop, 62914);
        EXPECT_EQ(events.level, 1) << "the slide along the drop fails as well";
        EXPECT_EQ(npc->position.x, 1000);
    }
}

// Where the first slide keeps the step along the NPC's facing and clears the
// other, the second slide does nothing at all.
TEST_F(NpcMovement, SecondSlideLeavesTheStepAndTheNpcAlone)
{
    int dx = 10, dy = 7;
    ASSERT_TRUE(npc->TrySlideMove1(dx, dy));
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 0);
    dx = 10;
    dy = 7;
    npc->TrySlideMove2(dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, 7);
    EXPECT_EQ(npc->position.x, 1000);
    EXPECT_EQ(npc->position.y, 1000);
    EXPECT_EQ(npc->position.z, 0);
    EXPECT_EQ(npc->dir, 1024);
    EXPECT_EQ(npc->m_state, H::WALK);
    EXPECT_EQ(events.level + events.actor + events.wall + events.ladder + events.nearFall, 0);
}

// A diagonal step off the side of a 2 m platform raises the near-fall event and
// the NPC slides on along the axis it faces, when that stays on the platform.
TEST_F(NpcMovement, DiagonalStepOffAnEdgeSlidesAlongTheFacingAxis)
{
    TempBox platform(rigid, 800, 1200, 800, 1200, 0, Fx(200), 1);
    const struct {
        const char* name;
        int facing, x, y, toX, toY;
    } cases[] = {
        {"facing +x along the +y edge", 1024, 1000, 1195, 1010, 1195},
        {"facing +y along the +x edge", 2048, 1195, 1000, 1195, 1009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.nearFall = events.level = 0;
        npc->position.Init(c.x, c.y, 200);
        npc->dir = c.facing;
        // 14 cm toward +x +y: 10 cm across x and 9 cm across y.
        npc->UpdatePositionSpd(1536, 0, -14, 0, 0);
        EXPECT_EQ(events.nearFall, 1);
        EXPECT_EQ(events.nearFallDrop, Fx(200));
        EXPECT_EQ(events.level, 0);
        EXPECT_EQ(npc->position.x, c.toX);
        EXPECT_EQ(npc->position.y, c.toY);
        EXPECT_EQ(npc->position.z, 200);
    }
}

TEST_F(NpcMovement, AreaBoundNpcGetsNoNearFall)
{
    WAYPOINT* bound = reinterpret_cast<WAYPOINT*>(&events); // only tested for null
    npc->m_AreaBound = bound;
    npc->position.z = 200;
    Step();
    npc->m_AreaBound = nullptr;
    EXPECT_EQ(events.nearFall, 0);
    EXPECT_EQ(events.level, 1);
}

TEST_F(NpcMovement, SmallCrateOfVaultingHeightBlocksTheStep)
{
    // A 1 m crate (perimeter 2.4 m) under the target.
    TempBox crate(rigid, 1005, 1065, 940, 1060, 0, Fx(100), 1);
    npc->m_UseLevelCollision = 0; // the step test alone
    Step();
    EXPECT_EQ(events.level, 1);
    EXPECT_EQ(events.wall, 0);
    EXPECT_EQ(npc->position.x, 1000);
}

struct WallCase {
    const char* name;
    int heightCm;
    int code;
    bool smallBox;
    bool areaBound;
    int level, wall, ladder; // events expected
    bool moves;
};

const WallCase WALL_CASES[] = {
    {"1.55 m code 1 is a low wall", 155, 1, false, false, 0, 0, 0, true},
    {"1.55 m code 3 is a low wall", 155, 3, false, false, 0, 0, 0, true},
    {"1.5 m small box is a vault", 150, 1, true, false, 1, 0, 0, false},
    {"2 m code 1 blocks", 200, 1, false, false, 1, 0, 0, false},
    {"2 m code 3 is climbable", 200, 3, false, false, 0, 1, 0, false},
    {"3 m code 3 is climbable", 300, 3, false, false, 0, 1, 0, false},
    {"3 m code 3 area-bound blocks", 300, 3, false, true, 1, 0, 0, false},
    {"5 m code 3 blocks", 500, 3, false, false, 1, 0, 0, false},
    {"ladder side", 300, RIGID_SIDE_LADDER, false, false, 0, 0, 1, false},
    {"ladder side area-bound blocks", 300, RIGID_SIDE_LADDER, false, true, 1, 0, 0, false},
    {"no usable side blocks", 300, RIGID_SIDE_NO_GRAB, false, false, 1, 0, 0, false},
};

TEST_F(NpcMovement, WallHeightsAndSideCodes)
{
    for (const WallCase& c : WALL_CASES) {
        SCOPED_TRACE(c.name);
        events.level = events.wall = events.ladder = 0;
        events.wallDir = -1;
        npc->position.Init(1000, 1000, 0);
        npc->m_AreaBound = c.areaBound ? reinterpret_cast<WAYPOINT*>(&events) : nullptr;
        // The wall's near side is 30 cm ahead: the body (25 cm) touches it after the step.
        const int farX = c.smallBox ? 1100 : 1430, halfY = c.smallBox ? 60 : 200;
        TempBox wall(rigid, 1030, farX, 1000 - halfY, 1000 + halfY, 0, Fx(c.heightCm), c.code);
        Step();
        EXPECT_EQ(events.level, c.level);
        EXPECT_EQ(events.wall, c.wall);
        EXPECT_EQ(events.ladder, c.ladder);
        if (c.wall) {
            EXPECT_EQ(events.wallDir, 1024);
        }
        EXPECT_EQ(npc->position.x, c.moves ? 1010 : 1000);
    }
    npc->m_AreaBound = nullptr;
}

// An NPC stuck inside a 3 m box: its blocked step moves it to the first of the six
// points 50 cm around it, from straight toward -y on by sixths of a turn, where
// its body is free, and the step is still reported blocked to the behaviour
// (nothing there is a wall ahead); with none free it stays.
TEST_F(NpcMovement, AStepInsideGeometryMovesTheNpcToTheFirstFreePointAround)
{
    const struct {
        const char* name;
        int minX, maxX, minY, maxY; // the box, cm
        int point;                  // the first free point, -1 none
    } cases[] = {
        {"a post through the NPC", 990, 1010, 990, 1010, 0},
        {"a block over the -y and -x sides", 900, 1015, 900, 1100, 1},
        {"a block over the -y side", 900, 1100, 900, 995, 2},
        {"a block over the -y and +x sides", 980, 1100, 900, 1020, 3},
        {"a block round it", 900, 1100, 900, 1100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.level = events.wall = events.actor = 0;
        npc->position.Init(1000, 1000, 0);
        TempBox box(rigid, c.minX, c.maxX, c.minY, c.maxY, 0, Fx(300), 1);
        Step();
        int x = 1000, y = 1000;
        if (c.point >= 0) {
            const int a = c.point * 682;
            x += (50 * Sinus(a)) >> 12;
            y -= (50 * Cosinus(a)) >> 12;
        }
        EXPECT_EQ(npc->position.x, x);
        EXPECT_EQ(npc->position.y, y);
        EXPECT_EQ(npc->position.z, 0);
        EXPECT_EQ(events.level, 1);
        EXPECT_EQ(events.wall + events.actor, 0);
    }
}

// A jump blocked ahead loses its forward speed and rises on; only a climbable
// side up to 4.58 m above the NPC tells the behaviour of a wall to run up, and
// only in a jump: a fall against it is stopped without a word.
TEST_F(NpcMovement, BlockedJumpStopsForwardAndFindsOnlyAClimbableWall)
{
    enum Blocker { WALL, HERO };
    const struct {
        const char* name;
        Blocker blocker;
        int heightCm, code;
        int wall;
        bool fall; // walked off 2 m up instead of a jump
    } cases[] = {
        {"3 m climbable side", WALL, 300, 3, 1, false},
        {"5 m climbable side", WALL, 500, 3, 0, false},
        {"3 m plain side", WALL, 300, 1, 0, false},
        {"the hero", HERO, 0, 0, 0, false},
        {"3 m climbable side in a fall", WALL, 300, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.level = events.wall = events.actor = 0;
        events.wallDir = -1;
        npc->position.Init(1000, 1000, c.fall ? 200 : 0);
        npc->dir = 1024;
        npc->SetState(c.fall ? H::WALK : H::IDLE);
        if (c.fall) {
            npc->ActionFall();
            ASSERT_EQ(npc->GetState(), H::FALL);
            ASSERT_LT(npc->m_vSpd.y, 0) << "forward";
        } else {
            npc->ActionJump();
            ASSERT_EQ(npc->GetState(), H::JUMP);
        }
        std::unique_ptr<TempBox> wall;
        if (c.blocker == WALL)
            wall.reset(new TempBox(rigid, 1030, 1430, 800, 1200, 0, Fx(c.heightCm), c.code));
        else
            world.Place(Fx(1060), Fx(1000), 0, 0);
        npc->UpdateJumpPosition();
        EXPECT_EQ(npc->position.x, 1000);
        if (!c.fall) {
            EXPECT_EQ(npc->position.z, 28) << "still rising";
            EXPECT_EQ(npc->m_vSpd.z, 18874);
        }
        EXPECT_EQ(npc->m_vSpd.x, 0);
        EXPECT_EQ(npc->m_vSpd.y, 0);
        EXPECT_EQ(events.wall, c.wall);
        if (c.wall) {
            EXPECT_EQ(events.wallDir, 1024);
        }
        EXPECT_EQ(events.level + events.actor, 0);
        world.Place(Fx(100), Fx(100), 0, 0);
    }
}

TEST_F(NpcMovement, HeroAndOtherNpcsStopTheStep)
{
    world.Place(Fx(1040), Fx(1000), 0, 0);
    Step();
    EXPECT_EQ(events.actor, 1);
    EXPECT_EQ(npc->position.x, 1000);

    // A sliding knocked-down NPC loses its slide and raises nothing.
    events.actor = 0;
    npc->SetState(H::PUSHED_FALL);
    npc->FallSpeed = 512;
    Step();
    EXPECT_EQ(events.actor, 0);
    EXPECT_EQ(npc->FallSpeed, 0);
}

// An NPC falling to its death is inert: whatever blocks its step stops it
// without a word to its behaviour.
TEST_F(NpcMovement, AnInertNpcIsStoppedSilently)
{
    enum Blocker { HERO, NPC_HERE, WALL };
    const struct {
        const char* name;
        Blocker blocker;
    } cases[] = {{"the hero ahead", HERO}, {"an NPC where it stands", NPC_HERE}, {"a 2 m wall ahead", WALL}};
    CActorHuman* other = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(other, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.level = events.actor = events.wall = 0;
        npc->position.Init(1000, 1000, 0);
        npc->SetState(H::FALL_TO_DEATH);
        ASSERT_TRUE(npc->IsInert());
        other->position.Init(c.blocker == NPC_HERE ? 1020 : 3000, 1000, 0);
        world.Place(c.blocker == HERO ? Fx(1040) : Fx(100), Fx(c.blocker == HERO ? 1000 : 100), 0, 0);
        std::unique_ptr<TempBox> wall;
        if (c.blocker == WALL)
            wall.reset(new TempBox(rigid, 1030, 1430, 800, 1200, 0, Fx(200), 1));
        Step();
        EXPECT_EQ(npc->position.x, 1000);
        EXPECT_EQ(events.level + events.actor + events.wall, 0);
    }
}

TEST_F(NpcMovement, DisabledActorCollisionsSeeNoNpc)
{
    CActorHuman* other = world.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(other, nullptr);
    other->position.Init(1040, 1000, 0);
    Vector3d probe;
    probe.Init(1030, 1000, 0);
    EXPECT_EQ(npc->IsCollidingWithActors(probe), other);
    world.level()->m_disableActorsCollisions = 1;
    EXPECT_EQ(npc->IsCollidingWithActors(probe), nullptr);
    world.level()->m_disableActorsCollisions = 0;
}

TEST_F(NpcMovement, ShoveRefusesGroundHalfAMetreHigher)
{
    npc->SetState(H::IDLE);
    {
        TempBox step(rigid, 1005, 1300, 800, 1200, 0, Fx(50), 1);
        EXPECT_EQ(npc->ActionPushActor(3072, 1024, 20, false), 0);
        EXPECT_EQ(npc->position.x, 1000);
        EXPECT_EQ(npc->GetState(), H::PUSHED);
    }
    npc->HeroPushStartTimer = 0;
    {
        TempBox step(rigid, 1005, 1300, 800, 1200, 0, Fx(47), 1);
        EXPECT_EQ(npc->ActionPushActor(3072, 1024, 20, false), 1);
        EXPECT_EQ(npc->position.x, 1020);
    }
}

TEST_F(NpcMovement, PushRefusals)
{
    npc->SetState(H::IDLE);
    events.pushable = false;
    EXPECT_EQ(npc->ActionPushActor(3072, 1024, 20, false), 0);
    events.pushable = true;
    npc->m_actorType = NPC_KIND_SNIPER;
    EXPECT_EQ(npc->CanBePushed(), 0);
    npc->m_actorType = NPC_KIND_GUARD;
    npc->SetState(H::DIE);
    EXPECT_EQ(npc->CanBePushed(), 0);
    npc->SetState(H::IDLE);
    EXPECT_EQ(npc->CanBePushed(), 1);

    // A touch twice stays in one PUSHED.
    EXPECT_EQ(npc->ActionPushActor(3072, 1024, 0, false), 1);
    EXPECT_EQ(npc->GetState(), H::PUSHED);
    EXPECT_EQ(npc->GetCurrentAnim(), 46);
    EXPECT_EQ(npc->dir, 3072);

    // Not-pushable NPCs (the shield guards) are not knocked down.
    npc->SetState(H::IDLE);
    npc->addActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
    npc->ActionPushFall(0);
    EXPECT_EQ(npc->GetState(), H::IDLE);
    npc->clearActorFlag(ACTOR_FLAG_NOT_PUSHABLE);
    npc->ActionPushFall(0);
    EXPECT_EQ(npc->GetState(), H::PUSHED_FALL);
    EXPECT_EQ(npc->dir, 2048);
    EXPECT_EQ(npc->IsCollidable(), 0);
}

// The hero's shoves from the NPC's first balance on: a forced or unbalanced first
// shove throws it down 60 cm on; steady shoves stagger it along the first shove's
// direction until 2 m in all throw it down.
TEST_F(NpcMovement, ShovesThrowTheNpcDownWhenForcedUnbalancedOrPushedTwoMetres)
{
    const struct {
        const char* name;
        bool force;
        int balance;
        H::_enum state;
        int anim, dir, x, totalDist, balanceAfter;
    } first[] = {
        {"forced", true, 1000, H::PUSHED_FALL, 52, 1024, 1060, 120, 0},
        {"unbalanced", false, 99, H::PUSHED_FALL, 52, 1024, 1060, 120, 0},
        {"steady", false, 1000, H::PUSHED, 46, 3072, 1020, 40, 700},
    };
    for (const auto& c : first) {
        SCOPED_TRACE(c.name);
        npc->position.Init(1000, 1000, 0);
        npc->SetAnim(1, CActorHuman::ANIM_LOOP);
        npc->SetState(H::IDLE);
        npc->HeroPushStartTimer = 0;
        npc->SelfEquilibrium = c.balance;
        // The hero on the NPC's -x side shoves it toward +x.
        EXPECT_EQ(npc->ActionPushActor(3072, 1024, 20, c.force), 1);
        EXPECT_EQ(npc->GetState(), c.state);
        EXPECT_EQ(npc->GetCurrentAnim(), c.anim);
        EXPECT_EQ(npc->dir, c.dir);
        EXPECT_EQ(npc->position.x, c.x);
        EXPECT_EQ(npc->position.y, 1000);
        EXPECT_EQ(npc->HeroPushTotalDist, c.totalDist);
        EXPECT_EQ(npc->SelfEquilibrium, c.balanceAfter);
    }

    // Steady shoves go on along +x whatever direction they give, and the one
    // after 2 m in all throws the NPC down facing the hero.
    int pushes = 0;
    while (npc->GetState() == H::PUSHED && pushes < 20) {
        EXPECT_EQ(npc->ActionPushActor(3072, 0, 20, false), 1);
        ++pushes;
    }
    EXPECT_EQ(pushes, 10);
    EXPECT_EQ(npc->GetState(), H::PUSHED_FALL);
    EXPECT_EQ(npc->GetCurrentAnim(), 52);
    EXPECT_EQ(npc->dir, 1024);
    EXPECT_EQ(npc->SelfEquilibrium, 0);
    EXPECT_EQ(npc->position.x, 1020 + 10 * 20);
    EXPECT_EQ(npc->position.y, 1000);
    EXPECT_EQ(npc->ActionPushActor(3072, 1024, 20, false), 0) << "down already";

    // Stood up again while the shove goes on: the next shove staggers it anew.
    npc->ActionSetIdle(true);
    npc->HeroPushStartTimer = 3;
    npc->HeroPushTotalDist = 0;
    EXPECT_EQ(npc->ActionPushActor(3072, 1024, 20, false), 1);
    EXPECT_EQ(npc->GetState(), H::PUSHED);
}

// Knock-downs and anger an NPC cannot take leave it as it is.
TEST_F(NpcMovement, RefusedKnockDownsAndAngerChangeNothing)
{
    const struct {
        const char* name;
        void (*set)(CActorHuman&);
        void (*order)(CActorHuman&);
    } cases[] = {
        {"thrown down without damage", [](CActorHuman& n) { n.addActorFlag(ACTOR_FLAG_NO_DAMAGE); },
         [](CActorHuman& n) { n.ActionThrowDown(0); }},
        {"thrown down unpushable", [](CActorHuman& n) { n.addActorFlag(ACTOR_FLAG_NOT_PUSHABLE); },
         [](CActorHuman& n) { n.ActionThrowDown(0); }},
        {"thrown down when down", [](CActorHuman& n) { n.SetState(H::PUSHED_FALL); },
         [](CActorHuman& n) { n.ActionThrowDown(0); }},
        {"hooked without damage", [](CActorHuman& n) { n.addActorFlag(ACTOR_FLAG_NO_DAMAGE); },
         [](CActorHuman& n) { n.ActionGPHookPool(0); }},
        {"hooked when down", [](CActorHuman& n) { n.SetState(H::PUSHED_FALL); },
         [](CActorHuman& n) { n.ActionGPHookPool(0); }},
        {"pushed down in death", [](CActorHuman& n) { n.SetState(H::DIE); },
         [](CActorHuman& n) { n.ActionPushFall(0); }},
        {"angry while waiting", [](CActorHuman& n) { n.ActionWait(300, 30); },
         [](CActorHuman& n) { n.ActionAngry(); }},
        {"angry when angry", [](CActorHuman& n) { n.SetState(H::ANGRY); },
         [](CActorHuman& n) { n.ActionAngry(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        npc->clearActorFlag(ACTOR_FLAG_NO_DAMAGE | ACTOR_FLAG_NOT_PUSHABLE);
        npc->crtTime = npc->maxTime;
        npc->ActionSetIdle(true);
        npc->SetAnim(300, CActorHuman::ANIM_LOOP);
        npc->dir = 1024;
        npc->FallSpeed = 0;
        npc->IsGHookFall = 0;
        c.set(*npc);
        const int state = npc->GetState();
        c.order(*npc);
        EXPECT_EQ(npc->GetState(), state);
        EXPECT_EQ(npc->GetCurrentAnim(), 300);
        EXPECT_EQ(npc->dir, 1024);
        EXPECT_EQ(npc->FallSpeed, 0);
        EXPECT_EQ(npc->IsGHookFall, 0);
    }
}

TEST_F(NpcMovement, WallRunGrabsTheLedgeAhead)
{
    // A ledge block from x = 6 m, its top 5 m up; the NPC runs up the wall at 5.7 m.
    TempBox ledge(rigid, 600, 800, 800, 1200, 0, Fx(500), 0);
    ledge.box.mat_id_face[0] = RIGID_KIND_LEDGE;
    GrabResult g;
    EXPECT_TRUE(npc->CanGrabAt(G3DXVECTOR3(Fx(570), Fx(1000), Fx(320)), 1, 0, &g));
    EXPECT_EQ(g.result, 1);
    EXPECT_EQ(g.position.z, Fx(500));
    EXPECT_FALSE(npc->CanGrabAt(G3DXVECTOR3(Fx(830), Fx(1000), Fx(320)), 1, 0, &g)) << "facing away";

    npc->position.Init(570, 1000, 320);
    npc->dir = 1100;
    ASSERT_TRUE(npc->TryToGrabEdge());
    EXPECT_EQ(npc->dir, 1024);
    EXPECT_EQ(npc->position.x, (int)(((long long)(Fx(600) - 5242) * 100) >> 16));
    EXPECT_EQ(npc->position.z, (int)(((long long)(Fx(500) - 123863) * 100) >> 16));
}

TEST_F(NpcMovement, LowLedgeGivesALowHang)
{
    // Ground 1.5 m below the ledge: only the short hang fits.
    TempBox ledge(rigid, 600, 800, 800, 1200, 0, Fx(150), 0);
    ledge.box.mat_id_face[0] = RIGID_KIND_LEDGE;
    GrabResult g;
    EXPECT_TRUE(npc->CanGrabAt(G3DXVECTOR3(Fx(570), Fx(1000), 0), 1, 0, &g));
    EXPECT_EQ(g.result, 2);
}

TEST_F(NpcMovement, CombatTripBackThrowsTheNpcBackOnce)
{
    npc->SetState(H::IDLE);
    npc->position.z = 40;
    npc->ActionCombatTripBack();
    EXPECT_EQ(npc->GetState(), H::COMBAT_TRIP_BACK);
    EXPECT_EQ(npc->GetCurrentAnim(), 207);
    EXPECT_EQ(npc->m_vSpd.y, _WALK_MAX_SPEED);
    EXPECT_EQ(npc->m_vSpd.z, _WALK_MAX_SPEED);
    EXPECT_EQ(npc->m_vAcc.z, -4194);
    EXPECT_EQ(npc->m_FallStartZ, 40);
    npc->m_vSpd.y = 0;
    npc->ActionCombatTripBack();
    EXPECT_EQ(npc->m_vSpd.y, 0) << "a second trip is ignored";
}

TEST_F(NpcMovement, HookPullTurnsAnArcherIntoASwordGuard)
{
    npc->m_actorType = NPC_KIND_ARCHER;
    npc->SetState(H::IDLE);
    npc->ActionGPHookPool(1024);
    EXPECT_EQ(npc->GetState(), H::PUSHED_FALL);
    EXPECT_EQ(npc->m_actorType, NPC_KIND_GUARD);
    EXPECT_TRUE(npc->getActorFlag(ACTOR_FLAG_EX_ARCHER));
    EXPECT_EQ(npc->FallSpeed, 512);
    EXPECT_EQ(npc->IsGHookFall, 1);
    npc->SetBehaviour((CBaseBehaviour*)nullptr);
}

} // namespace

}  // namespace npc_movement_test
