// Ranged attacks from the level's pools: the stone's launch, the dagger at its
// frame, the crossbow's shot (plain and burning), the grenadier's bomb held and
// released, and the sniper's target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Actors/Animation/AniMgr.h"
#include "Actors/Entities/Tar.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "NpcLifeSupport.h"
#include "NpcWorld.h"

namespace npc_ranged_test {

using namespace qvtest;
typedef HumanState H;

namespace {

int Fx(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// An archer's waypoint that allows burning arrows (flag bit 2) and one that does not.
datakit::MissionResource ArcherMission()
{
    datakit::MissionResource r;
    datakit::ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    r.waypoints.push_back(start);
    datakit::ResWaypoint fire;
    fire.id = 1;
    fire.type = CActorHuman::WP_ARCHER;
    fire.flags = 0x4;
    r.waypoints.push_back(fire);
    datakit::ResWaypoint plain = fire;
    plain.id = 2;
    plain.flags = 0;
    r.waypoints.push_back(plain);
    return r;
}

class NpcRanged : public ::testing::Test {
protected:
    datakit::MissionResource mission = ArcherMission();
    NpcWorld world{&mission};
    Level* level = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(world.ok());
        world.Place(Fx(100), Fx(1000), 0, 0);
        level = world.level();
        ASSERT_NO_FATAL_FAILURE(MakePools(level));
    }
    CActorHuman* Npc(int wpType)
    {
        CActorHuman* n = world.AddNpc(wpType, 0);
        if (n) {
            n->position.Init(1000, 1000, 0);
            n->m_IsVisible = 1;
            n->ActionSetIdle(true);
        }
        return n;
    }
    void RunUntilLeft(CActorHuman* n, H::_enum s, int limit)
    {
        for (int i = 0; i < limit && n->GetState() == s; ++i)
            n->Update();
    }
    int ActiveIn(int first, int count)
    {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += PoolObject(level, first + i)->IsActive() ? 1 : 0;
        return n;
    }
};

TEST_F(NpcRanged, StoneStraightBelowTheHandFliesLevelAtItsThrowSpeed)
{
    CActorHuman* n = Npc(CActorHuman::WP_GUARD);
    ASSERT_NE(n, nullptr);
    n->dir = 1024;
    n->SetAnim(93, CActorHuman::ANIM_LOOP);
    Vector3d far(1300, 1000, 0);
    LevelObject* first = n->ThrowStoneAt(far);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, PoolObject(level, level->m_stone_index_0));
    EXPECT_EQ(first->m_state, THROWN);
    EXPECT_EQ(first->m_parent, n);
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->m_vAcc.z, -LevelObject::GRAVITY);
    // The stone leaves the hand: 16.16 and cm agree.
    const Vector3d hand = first->position;
    EXPECT_EQ(first->m_vPos.x, Fx(hand.x));
    EXPECT_EQ(first->m_vPos.z, Fx(hand.z));

    // At the hand's height 3 m ahead: 0.8 m a frame across, lobbed up for the
    // 3.75 frames of flight.
    Vector3d level3m = hand + Vector3d(300, 0, 0);
    LevelObject* lob = n->ThrowStoneAt(level3m);
    ASSERT_NE(lob, nullptr);
    EXPECT_NE(lob, first) << "the next free stone";
    EXPECT_EQ(lob->position.x, hand.x);
    EXPECT_EQ(lob->m_vSpd.x, CActorDummy::STONE_IMPULSE_H);
    EXPECT_EQ(lob->m_vSpd.y, 0);
    // t x gravity for t = 3 m / 0.8 m (the table square root may lose a centimetre).
    EXPECT_NEAR(lob->m_vSpd.z, (int)(((long long)245763 * 4194) >> 16), 60);
    EXPECT_EQ(lob->dir, 1024);

    // Straight below the hand there is no flight time: (0, -0.8 m, 0) turned.
    Vector3d below = hand - Vector3d(0, 0, 300);
    LevelObject* drop = n->ThrowStoneAt(below);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->m_vSpd.z, 0);
    G3DXVECTOR3 turned(0, -CActorDummy::STONE_IMPULSE_H, 0);
    G3DXVec3RotateZ(&turned, &turned, drop->dir);
    EXPECT_EQ(drop->m_vSpd.x, turned.x);
    EXPECT_EQ(drop->m_vSpd.y, turned.y);
    EXPECT_EQ((long long)drop->m_vSpd.x * drop->m_vSpd.x + (long long)drop->m_vSpd.y * drop->m_vSpd.y,
              (long long)CActorDummy::STONE_IMPULSE_H * CActorDummy::STONE_IMPULSE_H);

    // Ten stones, then the pool is dry.
    for (int i = 3; i < 10; ++i)
        ASSERT_NE(n->ThrowStoneAt(far), nullptr);
    EXPECT_EQ(n->ThrowStoneAt(far), nullptr);
}

TEST_F(NpcRanged, StoneThrowOrderLetsGoAtItsFrameOnce)
{
    CActorHuman* n = Npc(CActorHuman::WP_GUARD);
    ASSERT_NE(n, nullptr);
    n->ActionThrowStoneAt(nullptr, Vector3d(1000, 1400, 0));
    ASSERT_EQ(n->GetState(), H::THROW_STONE_AT);
    EXPECT_EQ(n->dir, 2048);
    int frames = 0;
    while (!n->m_throw_executed && frames < 100) {
        n->Update();
        ++frames;
    }
    EXPECT_GE(n->m_pAnimation->GetCurrentFrame(), 8192);
    EXPECT_EQ(ActiveIn(level->m_stone_index_0, 10), 1);
    RunUntilLeft(n, H::THROW_STONE_AT, 100);
    EXPECT_EQ(n->GetState(), H::IDLE);
    EXPECT_EQ(ActiveIn(level->m_stone_index_0, 10), 1);
}

// The ballistic launch under gravity 12: the lower of the two elevations that
// reach the point, flat, uphill and downhill; four times the speed when the point
// is out of reach; the 45 degree launch when even that falls short.
TEST(NpcThrowLaunch, TheLowerElevationReachesThePoint)
{
    struct Case {
        int speed, dist, dz;
        bool reached;
        int launchSpeed; // the size of the launch
    } cases[] = {
        {100, 500, 0, true, 100},   {100, 500, 200, true, 100}, {100, 500, -300, true, 100},
        {100, 2000, 0, true, 400},  {100, 2000, 300, true, 400}, {60, 300, 0, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " to " << c.dist << ", " << c.dz);
        int vxy = c.speed, vz = -1;
        EXPECT_EQ(CActorHuman::ComputeThrowSpeedAndAngle(c.dist, c.dz, vxy, vz), c.reached);
        EXPECT_NEAR(std::sqrt((double)vxy * vxy + (double)vz * vz), c.launchSpeed, 2);
        ASSERT_GT(vxy, 0);
        // The flight to the point's distance ends at its height.
        const double t = (double)c.dist / vxy;
        EXPECT_NEAR(vz * t - 6 * t * t, c.dz, c.dist / 20.0 + 5);
        // The lower elevation: the other one, steeper, has a tangent above this one.
        const double v2 = (double)c.launchSpeed * c.launchSpeed;
        const double s = std::sqrt(v2 * v2 - 12.0 * (12.0 * c.dist * c.dist + 2.0 * c.dz * v2));
        EXPECT_NEAR((double)vz / vxy, (v2 - s) / (12.0 * c.dist), 0.05);
    }

    // Out of reach even at four times the speed: 45 degrees at that speed.
    int vxy = 100, vz = 0;
    EXPECT_FALSE(CActorHuman::ComputeThrowSpeedAndAngle(100000, 0, vxy, vz));
    EXPECT_EQ(vxy, 400 * Cosinus(512) >> 12);
    EXPECT_EQ(vz, 400 * Sinus(512) >> 12);
    // No speed reaches nothing.
    vxy = 0;
    EXPECT_FALSE(CActorHuman::ComputeThrowSpeedAndAngle(500, 0, vxy, vz));
    EXPECT_EQ(vxy, 0);
    EXPECT_EQ(vz, 0);
    // Beyond the bounds the request is refused and the speeds left alone.
    vxy = 5000;
    vz = 7;
    EXPECT_FALSE(CActorHuman::ComputeThrowSpeedAndAngle(500, 0, vxy, vz));
    EXPECT_EQ(vxy, 5000);
    EXPECT_EQ(vz, 7);
    vxy = 100;
    EXPECT_FALSE(CActorHuman::ComputeThrowSpeedAndAngle(1 << 25, 0, vxy, vz));
    EXPECT_FALSE(CActorHuman::ComputeThrowSpeedAndAngle(500, INT32_MIN, vxy, vz));
    EXPECT_EQ(vxy, 100);
}

TEST_F(NpcRanged, DaggerOrderThrowsOneFromThePool)
{
    CActorHuman* n = Npc(CActorHuman::WP_GUARD);
    ASSERT_NE(n, nullptr);
    n->ActionThrowDagger(1000, 1500, 100);
    RunUntilLeft(n, H::HUMAN_THROW_DAGGER, 100);
    EXPECT_EQ(n->GetState(), H::IDLE);
    EXPECT_EQ(ActiveIn(level->m_dagger_index_0, 4), 1);
    LevelObject* d = PoolObject(level, level->m_dagger_index_0);
    EXPECT_EQ(d->m_parent, n);
    EXPECT_GT(d->m_vSpd.y, 0) << "toward +y";

    // A dry pool throws nothing and the order still ends.
    for (int i = 0; i < 4; ++i)
        PoolObject(level, level->m_dagger_index_0 + i)->addActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_FALSE(n->NPCThrowDagger());
}

TEST_F(NpcRanged, CrossbowShotFliesAtTheTargetThenTheArcherReloads)
{
    CActorHuman* n = Npc(CActorHuman::WP_ARCHER);
    ASSERT_NE(n, nullptr);
    n->m_initialWaypointID = 2;
    EXPECT_FALSE(n->Archer_CanShootFireArrows());
    NpcSounds heard;
    n->ActionShootCrossbow(world.hero, world.hero->position);
    ASSERT_EQ(n->GetState(), H::CROSSBOW_IDLE_SHOOT);
    RunUntilLeft(n, H::CROSSBOW_IDLE_SHOOT, 100);
    EXPECT_EQ(n->GetState(), H::CROSSBOW_IDLE_SHOOT_FLY);
    EXPECT_EQ(n->m_target_pos.z, world.hero->position.z + 120);
    ASSERT_EQ(ActiveIn(level->m_arrow_index_0, 10), 1);
    LevelObject* arrow = PoolObject(level, level->m_arrow_index_0);
    EXPECT_EQ(arrow->m_parameter, 0) << "a plain arrow";
    EXPECT_LT(arrow->m_vSpd.x, 0) << "toward the hero";
    ASSERT_EQ(heard.ids.size(), 1u);
    EXPECT_GE(heard.ids[0], 144);
    EXPECT_LE(heard.ids[0], 146);
    RunUntilLeft(n, H::CROSSBOW_IDLE_SHOOT_FLY, 200);
    EXPECT_EQ(n->GetState(), H::CROSSBOW_IDLE);
    EXPECT_EQ(n->GetCurrentAnim(), 161);
}

TEST_F(NpcRanged, HeroStuckInTarDrawsABurningArrowFromAFireArcher)
{
    CActorHuman* n = Npc(CActorHuman::WP_ARCHER);
    ASSERT_NE(n, nullptr);
    n->m_initialWaypointID = 1;
    EXPECT_TRUE(n->Archer_CanShootFireArrows());
    Tar tar(0);
    tar.position.Init(150, 1000, 0);
    world.hero->m_tarpitAttached = &tar;
    n->ActionShootCrossbow(world.hero, world.hero->position);
    RunUntilLeft(n, H::CROSSBOW_IDLE_SHOOT, 100);
    world.hero->m_tarpitAttached = nullptr;
    EXPECT_EQ(n->m_target_pos.x, 150);
    EXPECT_EQ(n->m_target_pos.z, 40);
    LevelObject* arrow = PoolObject(level, level->m_arrow_index_0);
    ASSERT_TRUE(arrow->IsActive());
    EXPECT_EQ(arrow->m_parameter, LevelObject::BURNING_ARROW);

    // Without the waypoint's leave the same archer shoots a plain one at the hero.
    arrow->clearActorFlag(ACTOR_FLAG_ACTIVE);
    n->m_initialWaypointID = 2;
    world.hero->m_tarpitAttached = &tar;
    n->ActionShootCrossbow(world.hero, world.hero->position);
    RunUntilLeft(n, H::CROSSBOW_IDLE_SHOOT, 100);
    world.hero->m_tarpitAttached = nullptr;
    EXPECT_EQ(n->m_target_pos.z, world.hero->position.z + 120);
    EXPECT_EQ(arrow->m_parameter, 0);
}

TEST_F(NpcRanged, GrenadierHoldsItsBombThenLetsItGoAtItsFrame)
{
    CActorHuman* n = Npc(CActorHuman::WP_GRENADIER);
    ASSERT_NE(n, nullptr);
    LevelObject* bomb = PoolObject(level, level->m_bomb_index_0 + 1);
    LevelObject* blast = PoolObject(level, level->m_explosion_index_0 + 1);

    bomb->addActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_FALSE(n->ThrowBomb()) << "its bomb is still flying";
    bomb->clearActorFlag(ACTOR_FLAG_ACTIVE);
    blast->addActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_FALSE(n->ThrowBomb()) << "its explosion is still going";
    blast->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(n->GetState(), H::IDLE);

    PoolObject(level, level->m_bomb_index_0)->addActorFlag(ACTOR_FLAG_ACTIVE);
    ASSERT_TRUE(n->ThrowBomb()) << "the hero's bomb does not matter";
    EXPECT_EQ(n->GetState(), H::GRENARDIER_THROW_BOMB);
    EXPECT_EQ(n->dir, 3072) << "facing the hero";
    EXPECT_EQ(n->m_attachedObject, bomb);
    EXPECT_EQ(n->m_attachedObjectPH, 1);
    EXPECT_TRUE(bomb->IsActive());
    EXPECT_EQ(bomb->m_parent, n);

    while (n->m_attachedObject && n->GetState() == H::GRENARDIER_THROW_BOMB)
        n->Update();
    EXPECT_GE(n->m_pAnimation->GetCurrentFrame(), 8192);
    EXPECT_EQ(bomb->m_state, THROWN);
    EXPECT_EQ(bomb->dir, 3072);
    EXPECT_EQ(bomb->m_vSpd.z, 16384);
    EXPECT_EQ(bomb->m_vSpd.x, -65536) << "thrown toward the hero";
    EXPECT_EQ(bomb->m_vSpd.y, 0);
    EXPECT_EQ(bomb->m_vPos.x, Fx(bomb->position.x));
    // From the hand, in centimetres: the model's placeholder scaled as it is drawn.
    EXPECT_GT(bomb->position.z - n->position.z, 100);
    EXPECT_LT(bomb->position.z - n->position.z, 250);
    RunUntilLeft(n, H::GRENARDIER_THROW_BOMB, 100);
    EXPECT_EQ(n->GetState(), H::IDLE);

    // The bomb goes off: its explosion ends, though this world has no model and so
    // no animation for it to play, and the grenadier has his next bomb.
    bomb->EndFlight();
    ASSERT_EQ(level->ExplodeBomb(bomb), blast);
    EXPECT_TRUE(blast->IsActive());
    for (int i = 0; i < 100 && blast->IsActive(); ++i)
        blast->Update();
    EXPECT_FALSE(blast->IsActive());
    EXPECT_TRUE(n->ThrowBomb()) << "a second bomb";
}

TEST_F(NpcRanged, SniperWaitsForItsTargetThenThrows)
{
    CActorHuman* n = Npc(CActorHuman::WP_SNIPER);
    ASSERT_NE(n, nullptr);
    n->Ysel_StartSniping();
    EXPECT_EQ(n->GetState(), H::YSEL_SNIPE_IDLE);
    EXPECT_EQ(level->m_canTargetMinimapNPC, 1);
    for (int i = 0; i < 30; ++i)
        n->Update();
    EXPECT_EQ(n->GetState(), H::YSEL_SNIPE_IDLE);

    CActorHuman* target = Npc(CActorHuman::WP_GUARD);
    ASSERT_NE(target, nullptr);
    target->position.Init(1000, 1600, 0);
    level->m_YselsTarget = target;
    n->Update();
    EXPECT_EQ(n->GetState(), H::YSEL_SNIPE_SHOOT);
    EXPECT_EQ(level->m_canTargetMinimapNPC, 0);
    EXPECT_EQ(n->dir, 2048);
    while (level->m_YselsTarget && n->GetState() == H::YSEL_SNIPE_SHOOT)
        n->Update();
    EXPECT_EQ(level->m_YselsTarget, nullptr);
    EXPECT_EQ(level->m_targetActor, target);
    EXPECT_EQ(ActiveIn(level->m_dagger_index_0, 4), 1);
    RunUntilLeft(n, H::YSEL_SNIPE_SHOOT, 100);
    EXPECT_EQ(n->GetState(), H::YSEL_SNIPE_IDLE);
    EXPECT_EQ(level->m_canTargetMinimapNPC, 1);
}

} // namespace

}  // namespace npc_ranged_test
