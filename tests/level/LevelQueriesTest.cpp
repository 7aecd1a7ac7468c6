// What actors ask of the level: ground height, the nearest active actor, the actor
// a line of fire meets; and the short effects they start.
#include <gtest/gtest.h>

#include <cmath>

#include "Actors/CActor.h"
#include "CPlayerProfile.h"
#include "CTrailMesh.h"
#include "Effects/CParticleEngine.h"
#include "Game.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "RigidWorld/g3dxmath.h"
#include "SceneObject.h"
#include "Storage/Pack.h"

using qvtest::LevelWorld;

namespace {

// 16.16 metres of a length in cm.
int M(int cm)
{
    // Widens to 64 bits before multiplying, which keeps large lengths from overflowing: M(500) =
    // 500 × 65536 / 100 = 327680, and M(100) = 65536.
    return (int)((long long)cm * 65536 / 100);
}

// Each test starts with mission 0 of the default world already loaded.
class LevelQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.ok());
        ASSERT_EQ(world.LoadMission(0), 0);
        level = world.level;
    }
    // Fills class list `k` with actors at the given (x, y) in cm, all active.
    void Place(int k, std::initializer_list<std::pair<int, int>> at)
    {
        // Replaces class list k with a new array and sets the class count to match.
        level->actors[k] = new CActor*[at.size()];
        level->nb_of_actors[k] = (int)at.size();
        int i = 0;
        for (auto [x, y] : at) {
            CActor* a = new CActor();
            a->SetActorType(k);
            a->position = Vector3d(x, y, 0);
            a->m_actorType = 2;
            level->actors[k][i++] = a;
        }
    }
    CActor* A(int k, int i) { return level->actors[k][i]; }

    LevelWorld world;
    Level* level = nullptr;
};

TEST_F(LevelQueries, GroundHeightInMetresAndCentimetres)
{
    // At (5 m, 5 m) the floor lies at height 0 in all three forms: 16.16 metres, the G-fixed call
    // and centimetres.
    EXPECT_EQ(level->getTerrainHeightGFixed(M(500), M(500), M(200)), 0);
    EXPECT_EQ(level->GetGroundZ(M(500), M(500), M(200)), 0);
    EXPECT_EQ(level->getTerrainHeight(500, 500, 200), 0);
    // Beyond the 20 m floor there is no ground.
    EXPECT_EQ(level->getTerrainHeightGFixed(M(-500), M(500), M(200)), Level::NO_GROUND_GFIXED);
    EXPECT_EQ(level->getTerrainHeight(-500, 500, 200), Level::NO_GROUND_CM);
    // At x = 25 m the expected result is -1000, not the NO_GROUND_CM returned at x = -5 m.
    EXPECT_EQ(level->getTerrainHeight(2500, 500, 200), -1000);
}

TEST_F(LevelQueries, ClosestActorTiesGoToTheHigherIndex)
{
    Place(0, {{0, 0}});
    Place(1, {{100, 0}, {0, 100}, {300, 0}});
    int d = -1;
    // The results are squared distances. A(1, 0) at (100, 0) and A(1, 1) at (0, 100) are both
    // 10000 away, and A(1, 2) is 90000. The tie goes to index 1.
    EXPECT_EQ(level->GetClosestActiveActor(A(0, 0), 1, -1, 1000, 1000000, &d), A(1, 1));
    EXPECT_EQ(d, 10000);
    // Kind filter, inactive actors and the limits.
    EXPECT_EQ(level->GetClosestActiveActor(A(0, 0), 1, 4, 1000, 1000000, &d), nullptr);
    EXPECT_EQ(d, 1000000);
    A(1, 1)->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(level->GetClosestActiveActor(A(0, 0), 1, -1, 1000, 1000000, nullptr), A(1, 0));
    // Both bounds are strict. The per-axis bound 100 rejects dx = 100, and the squared bound 10000
    // rejects d = 10000.
    EXPECT_EQ(level->GetClosestActiveActor(A(0, 0), 1, -1, 100, 1000000, nullptr), nullptr); // |dx| < 100 fails
    EXPECT_EQ(level->GetClosestActiveActor(A(0, 0), 1, -1, 1000, 10000, nullptr), nullptr);  // d < 10000 fails
    // From the point (290, 0), A(1, 2) is 10² = 100 away and A(1, 0) is 190² = 36100 away.
    EXPECT_EQ(level->GetClosestActiveActorToPoint(290, 0, 1, -1, 1000, 1000000), A(1, 2));
}

TEST_F(LevelQueries, NextClosestIncludesTheDistanceOfThePreviousOne)
{
    Place(0, {{0, 0}});
    Place(1, {{100, 0}, {0, 100}, {300, 0}});
    int d = -1;
    // A(1, 0) lies exactly as far as A(1, 1): the inclusive bound returns it.
    EXPECT_EQ(level->GetNextClosestActiveActor(A(0, 0), A(1, 1), 10000, 1000, 1000000, &d), A(1, 0));
    EXPECT_EQ(d, 10000);
    EXPECT_EQ(level->GetNextClosestActiveActor(A(0, 0), A(1, 1), 10001, 1000, 1000000, &d), A(1, 2));
    EXPECT_EQ(d, 90000);
}

TEST_F(LevelQueries, ALineOfFireReturnsTheLastActorHitInListOrder)
{
    Place(1, {{500, 0}, {300, 0}, {900, 900}});
    G3DXVECTOR3 hit;
    const G3DXVECTOR3 from(0, 0, M(100)), to(M(1000), 0, M(100));
    // The ray runs along x at 1 m high through the actors at 3 m and 5 m. The result is A(1, 1),
    // the one later in the list, not the one nearer the start. The actor at (900, 900) lies off
    // the line.
    EXPECT_EQ(level->IntersectsRayActors(from, to, 1, hit, 0), A(1, 1));
    EXPECT_GE(hit.x, M(300) - Level::ACTOR_RAY_HALF);
    EXPECT_LE(hit.x, M(300) + Level::ACTOR_RAY_HALF);
    // Above the 1.8 m boxes nothing is hit; a wider box catches a near miss.
    EXPECT_EQ(level->IntersectsRayActors(G3DXVECTOR3(0, 0, M(200)), G3DXVECTOR3(M(1000), 0, M(200)), 1, hit, 0),
              nullptr);
    // A ray 30 cm to the side misses the boxes unless the last argument, 1, widens them.
    const G3DXVECTOR3 aside(0, M(30), M(100)), asideEnd(M(1000), M(30), M(100));
    EXPECT_EQ(level->IntersectsRayActors(aside, asideEnd, 1, hit, 0), nullptr);
    EXPECT_EQ(level->IntersectsRayActors(aside, asideEnd, 1, hit, 1), A(1, 1));
}

TEST_F(LevelQueries, SavedActorReferencesResolveAgainstTheLists)
{
    Place(1, {{0, 0}, {10, 0}});
    u8 buffer[64] = {};
    Pack pack(buffer, sizeof buffer);
    // An actor pointer and a null are written and read back unchanged, using the actors' places in
    // the level's lists.
    pack.WriteEx(A(1, 1));
    pack.WriteEx(nullptr);
    pack.Reset();
    CActor* read = nullptr;
    pack.ReadEx(&read);
    EXPECT_EQ(read, A(1, 1));
    pack.ReadEx(&read);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(level->FindIndex(A(1, 1)), 1);
}

TEST_F(LevelQueries, TenParticleSlotsAndSixEnginesOfAKind)
{
    int slots[10];
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(slots[i] = level->setParticles(2, 0, 0, 0, 7, 0, 0), i);
    EXPECT_EQ(level->setParticles(2, 0, 0, 0, 7, 0, 0), -1); // no engine of kind 2 left
    for (int i = 6; i < 10; ++i)
        ASSERT_EQ(slots[i] = level->setParticles(3, 0, 0, 0, 8, 0, 0), i);
    EXPECT_EQ(level->setParticles(4, 0, 0, 0, 9, 0, 0), -1); // no slot left
    // Frees every engine started with id 7, which are slots 0 to 5.
    level->resetParticlesByID(7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(level->pParticles[i], nullptr);
    int slot = 6;
    // Frees slot 6 and writes -1 through the reference, while slot 7 keeps its engine.
    level->resetParticles(slot);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(level->pParticles[6], nullptr);
    EXPECT_NE(level->pParticles[7], nullptr);
}

TEST_F(LevelQueries, ParticleRequestsOutsideTheTablesChangeNothing)
{
    // Kinds outside the seven, the "no owner" id -1 and slots outside the ten.
    const int started = level->setParticles(2, 0, 0, 0, 7, 0, 0);
    ASSERT_EQ(started, 0);
    // PARTICLE_KINDS is one past the last valid kind, so all three values are refused.
    for (int kind : {-1, (int)Level::PARTICLE_KINDS, 1000})
        EXPECT_EQ(level->setParticles(kind, 0, 0, 0, 7, 0, 0), -1) << kind;
    // The "no owner" id -1 must not match slot 0's engine, which was started with id 7.
    level->resetParticlesByID(-1);
    for (int index : {-1, (int)Level::NUM_PARTICLE_SLOTS, 99}) {
        int slot = index;
        level->resetParticles(slot);
        EXPECT_EQ(slot, -1) << index;
    }
    EXPECT_NE(level->pParticles[0], nullptr);
    for (int i = 1; i < Level::NUM_PARTICLE_SLOTS; ++i)
        EXPECT_EQ(level->pParticles[i], nullptr) << i;
    // Null actors give null rather than a match.
    EXPECT_EQ(level->GetClosestActiveActor(nullptr, ACTOR_TYPE_HUMAN, -1, 1000, 1000000, nullptr), nullptr);
    EXPECT_EQ(level->GetNextClosestActiveActor(nullptr, nullptr, 0, 1000, 1000000, nullptr), nullptr);
}

TEST_F(LevelQueries, FarOnlyEffectsStartBetweenTenAndThirtyMetresFromTheCamera)
{
    ASSERT_NE(level->pCamera, nullptr);
    const int cx = level->pCamera->posX(), cy = level->pCamera->posY();
    // Kind 1 starts only past 10 m from the camera: 5 m and exactly 10 m are refused, 10.01 m is
    // accepted, and 30 m is refused again.
    EXPECT_EQ(level->setParticles(1, cx + 500, cy, 0, 1, 0, 0), -1);
    EXPECT_EQ(level->setParticles(1, cx + 1000, cy, 0, 1, 0, 0), -1); // exactly 10 m
    EXPECT_GE(level->setParticles(1, cx + 1001, cy, 0, 1, 0, 0), 0);
    EXPECT_EQ(level->setParticles(1, cx + 3000, cy, 0, 1, 0, 0), -1);
}

TEST_F(LevelQueries, GrowingEffectFollowsItsTime)
{
    const struct {
        int time, maxTime, w, dv, gz;
    } cases[] = {{0, 100, 20, 10, 10}, {9, 100, 110, 28, 9010}, {50, 100, 120, 30, 14000}, {95, 100, 70, 20, 5010}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        int slot = level->setParticles(0, 0, 0, 0, 3, c.time, c.maxTime);
        ASSERT_GE(slot, 0);
        CParticleEngine* e = level->pParticles[slot];
        EXPECT_EQ(e->w, c.w);
        EXPECT_EQ(e->dvx, c.dv);
        EXPECT_EQ(e->gz, c.gz);
        // Frees the slot so every case starts from a free slot.
        level->resetParticles(slot);
    }
}

TEST_F(LevelQueries, LifeSlotFollowsTheDifficulty)
{
    ASSERT_NE(world.game->m_pPlayerProfile, nullptr);
    // Difficulty 0, 1 and 2 give 60, 40 and 20 hit points.
    const int hp[] = {60, 40, 20};
    for (int d = 0; d < 3; ++d) {
        world.game->m_pPlayerProfile->m_nDifficulty = (u8)d;
        EXPECT_EQ(GetLifeSlotHP(), hp[d]);
    }
}

} // namespace

namespace {

TEST_F(LevelQueries, TrailsAreHandedOutUntilAllTenAreInUse)
{
    // Builds every trail beforehand, because AddTrail only hands out trails that already exist.
    for (CTrailMesh*& t : level->m_Trails) {
        t = new CTrailMesh(0);
        ASSERT_EQ(t->CreateTrail(8, 10, 0, 2, 1, 0, 0), 1);
    }
    for (int i = 0; i < Level::NUM_TRAILS; ++i) {
        // Hands out the first unused trail in array order, marks it used and gives it the colour.
        CTrailMesh* t = level->AddTrail(1024, Vector3d(10, 20, 30), 2);
        ASSERT_EQ(t, level->m_Trails[i]);
        EXPECT_EQ(t->m_bIsUsed, 1);
        EXPECT_EQ(t->m_trailColor, 2);
    }
    EXPECT_EQ(level->AddTrail(0, Vector3d(), 0), nullptr);
    // Freeing trail 4 makes it the next one handed out.
    level->m_Trails[4]->m_bIsUsed = 0;
    EXPECT_EQ(level->AddTrail(0, Vector3d(), 0), level->m_Trails[4]);
}

TEST_F(LevelQueries, InstanceFlagsByObjectTypeAndLibraryTypes)
{
    world.level->ClearMission(0, true);
    qvtest::LevelWorldData data;
    data.missions[0].instances = {{qvtest::LW_BAKED}, {qvtest::LW_BAKED_2}, {qvtest::LW_BAKED}};
    // Replaces the archive, so that mission 0 loads as two LW_BAKED instances with an LW_BAKED_2
    // between them.
    world.PutLevelArchive(data);
    ASSERT_EQ(world.LoadMission(0), 0);
    // The flag goes to every instance of the type, which are 0 and 2 here, and the LW_BAKED_2
    // instance is left alone.
    level->SetObjectTypeFlag(qvtest::LW_BAKED, SceneObject::FLAG_LATCH);
    EXPECT_TRUE(level->pInstances[0]->getObjectFlag(SceneObject::FLAG_LATCH));
    EXPECT_FALSE(level->pInstances[1]->getObjectFlag(SceneObject::FLAG_LATCH));
    EXPECT_TRUE(level->pInstances[2]->getObjectFlag(SceneObject::FLAG_LATCH));
    level->ClearObjectTypeFlag(qvtest::LW_BAKED, SceneObject::FLAG_LATCH);
    EXPECT_FALSE(level->pInstances[2]->getObjectFlag(SceneObject::FLAG_LATCH));

    const int index = level->m_objectsLibrary.GetObjIndex(qvtest::LW_BAKED_2);
    EXPECT_EQ(level->GetObjectType(index), qvtest::LW_BAKED_2);
    EXPECT_EQ(level->GetObjectType(-1), -1);
    // GetObjectType maps a library index to its type. -1 and m_objNumber, one past the last index,
    // both give -1.
    EXPECT_EQ(level->GetObjectType(level->m_objectsLibrary.m_objNumber), -1);
}

// Screen offsets and field-of-view angles through the renderer: 0 is 0, the near
// plane's distance is 45 degrees, the offset is scaled by a percentage first,
// and an angle goes back to its offset.
TEST_F(LevelQueries, ScreenOffsetsAndFieldOfViewAngles)
{
    ASSERT_NE(level->pLib3D, nullptr);
    // If 45 degrees is 512, a full turn is 4096 units.
    const int near = level->pLib3D->m_distToNear;
    ASSERT_GT(near, 0);
    struct Case {
        int offset, percent, angle;
    } cases[] = {{0, 100, 0}, {near, 100, 512}, {-near, 100, -512}, {2 * near, 50, 512}, {near, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " at " << c.percent << "%");
        // The arctangent table is good to a few units.
        EXPECT_NEAR(level->ScreenXToAngleZ(c.offset, c.percent), c.angle, 3);
        EXPECT_NEAR(level->ScreenYToAngleX(c.offset, c.percent), c.angle, 3);
    }
    EXPECT_EQ(level->AngleZToScreenX(0), 0);
    EXPECT_EQ(level->AngleXToScreenY(0), 0);
    EXPECT_NEAR(level->AngleZToScreenX(512), near, 1);
    EXPECT_NEAR(level->AngleXToScreenY(-512), -near, 1);
    // An offset converted to an angle and back lands within 4 of where it started.
    for (int x : {7, 120, -200, 239})
        EXPECT_NEAR(level->AngleZToScreenX(level->ScreenXToAngleZ(x, 100)), x, 4) << x;

    // Without a renderer there is nothing to convert through.
    CLib3D* lib = level->pLib3D;
    // Put back afterwards so the rest of the fixture keeps its renderer.
    level->pLib3D = nullptr;
    EXPECT_EQ(level->ScreenXToAngleZ(near, 100), 0);
    EXPECT_EQ(level->AngleXToScreenY(512), 0);
    level->pLib3D = lib;
}

// The hit point lies the given distance along the camera's sight, turned toward
// the aiming point on the screen.
TEST_F(LevelQueries, TheHitPointLiesAlongTheSightUnderTheAimingPoint)
{
    CCamera* camera = level->pCamera;
    ASSERT_NE(camera, nullptr);
    // The camera at (100, 200, 300) looks along +y, so 500 cm at the centre lands on (100, 700,
    // 300).
    camera->setPos(100, 200, 300, IPARAM::IMMEDIATE, 0);
    camera->lookAt(100, 1200, 300, IPARAM::IMMEDIATE, 0);
    camera->updateMatrix();

    // At the screen's centre: straight along the sight.
    level->m_targetDX = 240;
    level->m_targetDY = 160;
    Vector3d p = level->ComputeHitPoint(500);
    EXPECT_NEAR(p.x, 100, 2);
    EXPECT_NEAR(p.y, 700, 2);
    EXPECT_NEAR(p.z, 300, 2);

    // Off the centre: right of it to +x, below it downward, each by the field-of-view
    // angle of its offset (the near plane 599 px away), still 800 cm from the camera.
    const double near = level->pLib3D->m_distToNear;
    struct Aim {
        int x, y;
    } aims[] = {{400, 160}, {60, 160}, {240, 300}, {240, 20}};
    for (const Aim& a : aims) {
        SCOPED_TRACE(testing::Message() << a.x << "," << a.y);
        level->m_targetDX = a.x;
        level->m_targetDY = a.y;
        p = level->ComputeHitPoint(800);
        const double dx = p.x - 100.0, dy = p.y - 200.0, dz = p.z - 300.0;
        // For aim (400, 160) the offset is 160, so the expected yaw is atan(160 / 599) ≈ 0.261
        // rad, about 15 degrees, and the distance is still 800.
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 800, 8);
        EXPECT_NEAR(std::atan2(dx, dy), std::atan((a.x - 240) / near), 0.01);
        // Screen y grows downward, so an aim below the centre gives a negative dz, and the check
        // compares -dz with the angle.
        EXPECT_NEAR(std::atan2(-dz, std::sqrt(dx * dx + dy * dy)), std::atan((a.y - 160) / near), 0.01);
    }

    // Without a camera there is no sight.
    level->pCamera = nullptr;
    // With no camera the result is the zero vector. The pointer is restored afterwards.
    p = level->ComputeHitPoint(800);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    level->pCamera = camera;
}

TEST_F(LevelQueries, ResetTargetAndCameraChangeRequests)
{
    Place(1, {{0, 0}});
    level->m_useTarget = 1;
    level->m_targetDX = 240;
    level->m_pickedActor = A(1, 0);
    // ResetTarget turns targeting off, zeroes the offset and drops the picked actor.
    level->ResetTarget();
    EXPECT_EQ(level->m_useTarget, 0);
    EXPECT_EQ(level->m_targetDX, 0);
    EXPECT_EQ(level->m_pickedActor, nullptr);
    // Stores the requested camera and the actor to follow, and ClearMission clears both.
    level->prepareCameraChange(3, A(1, 0));
    EXPECT_EQ(level->m_change_camera, 3);
    EXPECT_EQ(level->m_camera_actor_follow, A(1, 0));
    level->ClearMission(0, true);
    EXPECT_EQ(level->m_change_camera, -1);
    EXPECT_EQ(level->m_camera_actor_follow, nullptr);
}

} // namespace
