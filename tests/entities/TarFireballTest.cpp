// Tar pits, fireballs and supply boxes.
#include "Actors/Entities/CFireball.h"
#include "Actors/Entities/LevelObject.h"
#include "Actors/Entities/SupplyBox.h"
#include "Actors/Entities/Tar.h"
#include "CGameResource.h"
#include "EntityWorld.h"
#include "RigidWorld/RigidWorld.h"

using namespace qvtest;

// Fields are maximum damage, radius, offset and expected damage. Full damage reaches 100 out
// (60,80 is exactly 100). The cases then fit max × (1 − (d − 100) / radius), truncated: 200 of 300
// gives 33, 290 gives 18, and 300 or beyond gives 0. A radius of zero or below gives 0.
TEST(FireballDamage, FallsOffWithDistanceInsideTheRadius)
{
    struct Case {
        int max, radius, dx, dy, damage;
    } cases[] = {{50, 300, 0, 0, 50},    {50, 300, 100, 0, 50}, {50, 300, 60, 80, 50}, {50, 300, 200, 0, 33},
                 {50, 300, 0, -200, 33}, {50, 300, 290, 0, 18}, {50, 300, 300, 0, 0},  {50, 300, 220, 220, 0},
                 {50, 0, 0, 0, 0},       {50, -5, 0, 0, 0},
                 // Wide blasts: squares past 32 bits still compare and root right.
                 {50, 50000, 30000, 0, 20},  {50, 50000, 35000, 35000, 0}, {50, 100000, 40000, 40000, 21},
                 {50, 100000, 50000, 50000, 14}};
    for (const Case& c : cases)
        EXPECT_EQ(CFireball::DamageAt(c.max, c.radius, c.dx, c.dy), c.damage)
            << c.radius << " at " << c.dx << "," << c.dy;
}

namespace {

using Entities = EntityTest;

} // namespace

// The hero takes the distance from the blast; the near NPC takes the distance minus 100. At 300
// the hero is at the edge and takes nothing, while the NPC, 200 away, takes 33.
TEST_F(Entities, FireballHurtsTheHeroAndNpcsAroundItsPoint)
{
    CActorDummy* near = Npc(2, 600, 500, 0);
    CActorDummy* high = Npc(2, 500, 500, 400);
    SetList(ACTOR_TYPE_HUMAN, {near, high});
    struct Case {
        int distance, hurt, npcDamage;
    } cases[] = {{0, -50, 50}, {100, -50, 50}, {200, -33, 50}, {300, 0, 33}};
    for (const Case& c : cases) {
        standIn.hurts.clear();
        standIn.damages.clear();
        CFireball ball(0);
        ASSERT_EQ(ball.Init(500 + c.distance, 500, 1, 50, 300), 0);
        // Init, given a height of 1, sets the target height to 10.
        EXPECT_EQ(ball.m_targetZ, 10);
        ball.Update();
        if (c.hurt) {
            ASSERT_EQ(standIn.hurts.size(), 1u) << c.distance;
            EXPECT_EQ(standIn.hurts[0].change, c.hurt);
            // The hero is hurt as fire, while NPCs are damaged with DAMAGE_STONE.
            EXPECT_EQ(standIn.hurts[0].type, DAMAGE_FIRE);
        } else {
            EXPECT_TRUE(standIn.hurts.empty()) << c.distance;
        }
        // The NPC 400 cm up is out of the window; the one 100 cm along x is in it.
        ASSERT_EQ(standIn.damages.size(), 1u) << c.distance;
        EXPECT_EQ(standIn.damages[0].npc, near);
        EXPECT_EQ(standIn.damages[0].amount, c.npcDamage) << c.distance;
        EXPECT_EQ(standIn.damages[0].type, DAMAGE_STONE);
        // Its objects are not in the library: free again once it has gone off.
        EXPECT_EQ(ball.m_isUsed, 0);
    }
}

// Init and 30 updates bring the timer to 70, and the height stays where the test put it. From
// timer 69 the height is 10 + timer × 1000 / 30: 2310 at 69 and 43 at 1. The ball is still in use
// at timer 1.
TEST_F(Entities, FireballFallsInTheLastThirtyPercentOfItsTimer)
{
    CFireball ball(1);
    ball.Init(800, 800, 100, 50, 300);
    ball.position.z = 0;
    for (int i = 0; i < 30; ++i)
        ball.Update();
    EXPECT_EQ(ball.position.z, 0); // timer 70: not yet
    ball.Update();                 // timer 69
    EXPECT_EQ(ball.position.z, 10 + 69 * 1000 / 30);
    for (int i = 0; i < 68; ++i)
        ball.Update();
    EXPECT_EQ(ball.m_timer, 1);
    EXPECT_EQ(ball.position.z, 10 + 1000 / 30);
    EXPECT_EQ(ball.m_isUsed, 1);
}

TEST_F(Entities, TarPitWithoutMeshesNeverDrawsNorBurns)
{
    // With no mesh objects, Init still succeeds and places the pit at height 5. One Update makes
    // it sticky, Render draws nothing, and StartBurning does not light it.
    Tar tar(0);
    ASSERT_EQ(tar.Init(100, 100, 50, 0, 0, 0), 0);
    EXPECT_EQ(tar.position.z, 5);
    EXPECT_EQ(tar.m_state, Tar::STATE_APPEARING);
    tar.Update();
    EXPECT_EQ(tar.m_state, Tar::STATE_STICKY);
    EXPECT_TRUE(tar.m_stickyActive);
    EXPECT_EQ(tar.Render(nullptr), 0);
    tar.StartBurning();
    EXPECT_FALSE(tar.IsBurning());
}

TEST_F(Entities, TarPitReportsWhichObjectFailedToLoad)
{
    Tar tar(0);
    // An unknown fourth object fails with ERR_TAR_LOAD; a valid tar with an unknown fifth object
    // fails with ERR_FIRE_LOAD.
    EXPECT_EQ(tar.Init(100, 100, 0, 999, 0, 0), Tar::ERR_TAR_LOAD);
    Tar fire(1);
    EXPECT_EQ(fire.Init(100, 100, 0, EW_TAR, 999, 0), Tar::ERR_FIRE_LOAD);
}

TEST_F(Entities, BurningTarHurtsNpcsStandingInItByTwoAFrame)
{
    Tar tar(0);
    ASSERT_EQ(tar.Init(100, 100, 0, EW_TAR, EW_TAR, 0), 0);
    int frames = 0;
    // The loop is capped at 20 updates so that a pit which never turns sticky fails the check
    // below instead of hanging.
    while (tar.m_state == Tar::STATE_APPEARING && frames < 20) {
        tar.Update();
        ++frames;
    }
    EXPECT_EQ(tar.m_state, Tar::STATE_STICKY);
    CActorDummy* inside = Npc(2, 120, 80, 40);
    CActorDummy* above = Npc(2, 100, 100, 80);
    CActorDummy* outside = Npc(2, 400, 100, 0);
    SetList(ACTOR_TYPE_HUMAN, {inside, above, outside});
    // A sticky pit that is not burning damages nobody.
    tar.Update();
    EXPECT_TRUE(standIn.damages.empty());

    // A torch thrown over it sets it on fire.
    LevelObject* torch = Object(LevelObject::KIND_TORCH, 110, 110, 30);
    SetList(ACTOR_TYPE_LEVEL_OBJECT, {torch});
    standIn.tars = {&tar};
    torch->position.z = 30;
    torch->m_vPos = G3DXVECTOR3(Metres(110), Metres(110), Metres(30));
    torch->m_state = THROWN;
    torch->Update();
    EXPECT_FALSE(torch->IsActive());
    ASSERT_TRUE(tar.IsBurning());
    for (int i = 0; i < 3; ++i)
        tar.Update();
    // Three burning updates give three hits of 2 fire damage, all to the NPC at (120, 80, 40); the
    // NPC higher up and the one 300 along x take none.
    ASSERT_EQ(standIn.damages.size(), 3u);
    for (const auto& d : standIn.damages) {
        EXPECT_EQ(d.npc, inside);
        EXPECT_EQ(d.amount, 2);
        EXPECT_EQ(d.type, DAMAGE_FIRE);
    }
}

TEST_F(Entities, SupplyBoxStandsOnTheGroundAsASolidBox)
{
    SupplyBox* box = new SupplyBox();
    SetList(ACTOR_TYPE_SUPPLY_BOX, {box});
    // The box is asked for at height 300 but stands at 0, with its collision box registered in the
    // rigid world.
    ASSERT_EQ(box->Init(700, 700, 300, LevelObject::KIND_BOMB, -1), 0);
    EXPECT_EQ(box->position.z, 0);
    EXPECT_EQ(box->GetActorType(), ACTOR_TYPE_SUPPLY_BOX);
    EXPECT_EQ(box->m_numObjects, -1);
    ASSERT_NE(box->m_collisionBox, nullptr);
    EXPECT_TRUE(level->GetRigidWorld()->IntersectsAABox(box->m_collisionBox->bb));
    const struct {
        int kind, model;
    } models[] = {{0x8, 77}, {0x10, 76}, {0x800, 73}, {0x1000, 72}, {0x2000, 74}, {0x4000, 75}, {0x400, 72}};
    for (const auto& m : models)
        EXPECT_EQ(SupplyBox::ModelOf(m.kind), m.model);
}

// The pit's script comes from waypoint 0, which is first given script 5 and then -1.
TEST_F(Entities, ATarPitSetOnFireRunsItsWaypointsScriptOnce)
{
    CGameResource* res = level->GetGameResource();
    ASSERT_GT(res->m_nWaypoints, 0);
    struct Case {
        const char* name;
        int script;
    } cases[] = {{"a waypoint with script 5", 5}, {"a waypoint without a script", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standIn.scripts.clear();
        res->m_waypoints[0].script = (s16)c.script;
        Tar tar(0);
        ASSERT_EQ(tar.Init(100, 100, 0, EW_TAR, EW_TAR, 0), 0);
        tar.StartBurning();
        ASSERT_TRUE(tar.IsBurning());
        // A second StartBurning on a burning pit must not run the script again, so exactly one run
        // is expected.
        tar.StartBurning(); // burning already: nothing more
        if (c.script < 0) {
            EXPECT_TRUE(standIn.scripts.empty());
            continue;
        }
        ASSERT_EQ(standIn.scripts.size(), 1u);
        EXPECT_EQ(standIn.scripts[0].script, c.script);
        EXPECT_EQ(standIn.scripts[0].waypoint, 0);
    }
}
