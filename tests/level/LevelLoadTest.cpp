// The running mission's container: what it is after construction, loading a
// small mission from the data kit step by step, each load failure, clearing it
// and loading the next, and which loaded objects a clear keeps.
#include <gtest/gtest.h>

#include "Actors/CActor.h"
#include "BarWriter.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CHintManager.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "Lib3D/Mesh.h"
#include "Lib3D/MeshHost.h"
#include "RigidWorld/RigidWorld.h"
#include "SceneObject.h"

using namespace datakit;
using qvtest::LevelWorld;
using qvtest::LevelWorldData;
using qvtest::LevelWorldMission;

namespace {

// Object type id under which the data kit gets BigMesh's model as an extra object, and which the
// scratch test places as its only instance.
enum { BIG_MESH = 300 };

// Two of the four instances share LW_ANIMATED, so instances and object types do not match one to
// one; instance 1, at (40, 50, 60), is the one whose placement the load test checks.
LevelWorldMission FourInstances()
{
    LevelWorldMission m;
    m.instances = {{qvtest::LW_ANIMATED, 10, 20, 30}, {qvtest::LW_BAKED, 40, 50, 60}, {qvtest::LW_ANIMATED, 0, 0, 0},
                   {qvtest::LW_BAKED_2, 0, 0, 0}};
    return m;
}

// Casts without any check, so the caller must already have loaded a mission with more than i
// instances.
StaticSceneObject* Instance(Level* level, int i)
{
    return static_cast<StaticSceneObject*>(level->pInstances[i]);
}

TEST(Level, StartsEmptyWithItsDefaultsAndServesTheGame)
{
    LevelWorldData data;
    data.missions[0].params.minimap[0] = 11;
    data.missions[0].params.minimap[3] = 44;
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    Level* level = world.level;
    // -1 means no camera change is pending; ClearMission also puts it back to -1, as
    // ResetTargetAndCameraChangeRequests checks.
    EXPECT_EQ(level->m_change_camera, -1);
    EXPECT_EQ(level->m_activeWallJump, 1);
    EXPECT_EQ(level->m_nMsgFaceID[0], -1);
    EXPECT_EQ(level->m_nMsgFaceID[1], -1);
    EXPECT_EQ(level->m_lastMessageIdx, -1);
    EXPECT_EQ(level->m_ambient_g, 255);
    EXPECT_EQ(level->m_nCachedLevel, -1);
    EXPECT_EQ(level->m_nCachedMission, -1);
    EXPECT_EQ(level->m_minYOffset, 1000);
    EXPECT_EQ(level->m_lookAtOffsetZMax, -400);
    EXPECT_EQ(level->m_cameraRadiusOffset, 800);
    EXPECT_EQ(level->m_fadeAlphaEffectColor, 0xFFFFFF);
    EXPECT_EQ(level->m_particleManagerIds[1], 2753);
    EXPECT_EQ(level->m_particleManagerIds[8], 50);
    // Every particle manager already exists before any mission loads; the other mission-only
    // pointers below are still empty.
    for (ParticleManager* pm : level->mPM)
        EXPECT_NE(pm, nullptr);
    EXPECT_EQ(level->nInstances, 0);
    EXPECT_EQ(level->pRigidWorld, nullptr);
    EXPECT_EQ(level->GetGameResource(), nullptr);
    for (int k = 0; k < Level::NUM_ACTOR_CLASSES; ++k)
        EXPECT_EQ(level->GetActorsCount(k), 0);

    // The level is the meshes', effects', actors' and input's level for its whole life,
    // and the scene objects' only while a mission is loaded.
    EXPECT_EQ(g_pMeshLevel, level);
    EXPECT_EQ(g_pActorLevel, level);
    EXPECT_EQ(CLevelQueries::Current(), level);
    EXPECT_EQ(g_pSceneLevel, nullptr);

    // The descriptor load handed the level its minimap areas.
    ASSERT_NE(level->levelMinimapCoords, nullptr);
    EXPECT_EQ(level->levelMinimapCoords[0], 11);
    EXPECT_EQ(level->levelMinimapCoords[3], 44);

    // SetGlobalVertexMax keeps the largest value it has been given: 500 and then 200 leaves 500.
    level->SetGlobalVertexMax(500);
    level->SetGlobalVertexMax(200);
    EXPECT_EQ(level->m_globalVertexNumber, 500);

    // A default-built actor sits in no class list, so FindIndex reports -1 for it.
    CActor stranger;
    EXPECT_EQ(level->FindIndex(&stranger), -1);
}

TEST(Level, LoadsASmallMissionStepByStep)
{
    LevelWorldData data;
    data.missions[0] = FourInstances();
    // Two sound lists, {7, 8, 9} and {1}, so nlevelSounds is 2, the sizes are 3 and 1, and
    // levelSounds[0][2] is 9.
    data.sounds = {{7, 8, 9}, {1}};
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    Level* level = world.level;
    // The helper runs the whole load, and 0 means each step succeeded.
    ASSERT_EQ(world.LoadMission(0), 0);

    EXPECT_EQ(g_pSceneLevel, level);
    ASSERT_NE(level->m_pAlarmManager, nullptr);
    ASSERT_NE(level->m_pHintManager, nullptr);
    ASSERT_EQ(level->nlevelSounds, 2);
    EXPECT_EQ(level->levelSoundsSize[0], 3);
    EXPECT_EQ(level->levelSounds[0][2], 9);
    EXPECT_EQ(level->levelSoundsSize[1], 1);
    EXPECT_NE(level->m_objective_arrow, nullptr);
    EXPECT_NE(level->m_shadow, nullptr);
    EXPECT_EQ(level->Get3DIcon(0), nullptr);
    EXPECT_NE(level->Get3DIcon(9), nullptr);
    EXPECT_NE(level->m_dizzy_stars, nullptr);
    EXPECT_NE(level->m_FairyDustRedCenter, nullptr);
    ASSERT_NE(level->pRigidWorld, nullptr);
    ASSERT_NE(level->GetGameResource(), nullptr);
    // The default mission resource holds a single waypoint.
    EXPECT_EQ(level->GetGameResource()->m_nWaypoints, 1);

    // Instances in file order, placed, each face marked with its index + 1 and bit 11.
    ASSERT_EQ(level->nInstances, 4);
    const int types[] = {qvtest::LW_ANIMATED, qvtest::LW_BAKED, qvtest::LW_ANIMATED, qvtest::LW_BAKED_2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        StaticSceneObject* o = Instance(level, i);
        EXPECT_EQ(o->getObjectType(), types[i]);
        ASSERT_GT(o->nMeshes, 0);
        // The mask keeps bits 0 to 11. For i = 2 the expected value is 3 | 2048 = 2051, and higher
        // flag bits are ignored.
        EXPECT_EQ(o->pMeshes[0]->m_meshFlags & 0xFFFu, (u32)(i + 1) | 2048u);
        EXPECT_NE(level->ParticleRenderedMark(i), nullptr);
    }
    // The mark table has one entry per instance, so index 4, one past the last of four, gives
    // null.
    EXPECT_EQ(level->ParticleRenderedMark(4), nullptr);
    EXPECT_EQ(Instance(level, 1)->posX(), 40);
    EXPECT_EQ(Instance(level, 1)->posZ(), 60);
    // The comment gives the rotation as identity, so 1.0 appears as 4096 on the diagonal in this
    // matrix's fixed point.
    EXPECT_EQ(Instance(level, 1)->GetMatrix()->m00, 4096); // identity rotation

    // Baked models have their index lists from the load and drop their animation
    // data; animated ones keep it.
    EXPECT_TRUE(Instance(level, 1)->pMeshes[0]->m_baseMesh->HasIndexLists());
    EXPECT_EQ(level->m_objectsLibrary.GetObjAnim(qvtest::LW_BAKED), nullptr);
    EXPECT_NE(level->m_objectsLibrary.GetObjAnim(qvtest::LW_ANIMATED), nullptr);
    // These record which level and mission the loaded objects belong to; a clear sets them back to
    // -1 unless the objects are kept.
    EXPECT_EQ(level->m_nCachedLevel, 1);
    EXPECT_EQ(level->m_nCachedMission, 0);
}

// A quad whose one group holds more triangles than the mesh scratch.
std::vector<uint8_t> BigMesh()
{
    // (MESH_SCRATCH_SIZE / 3 + 1) faces of 3 indices each always exceed the scratch size. With a
    // size of 300, 101 faces need 303 entries. Every face repeats the triangle 0, 1, 2 over the
    // three vertices.
    MorphObject o;
    MorphMesh m;
    m.nv = 3;
    m.flags = 3;
    MorphFace f;
    f.v1 = 0;
    f.v2 = 1;
    f.v3 = 2;
    m.faces.assign(MESH_SCRATCH_SIZE / 3 + 1, f);
    o.meshes.push_back(m);
    // The model also gets one animation with a single frame.
    MorphAnimation an;
    an.frames.push_back({0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 10});
    o.animations.push_back(an);
    return WriteMorphObject(o);
}

TEST(Level, AnimatedSubMeshesDrawnFromAPoseHaveTheirListsOnceTheSharedVerticesExist)
{
    LevelWorldData data;
    data.missions[0].instances = {{qvtest::LW_ANIMATED_PAIR}};
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    ASSERT_EQ(world.LoadMission(0), 0);
    StaticSceneObject* o = Instance(world.level, 0);
    // The pair model yields two sub-meshes and keeps an animation, so sub-mesh 1 is drawn from a
    // pose.
    ASSERT_EQ(o->nMeshes, 2);
    ASSERT_NE(o->m_pAnimation, nullptr);
    CBaseMesh* base = o->pMeshes[1]->m_baseMesh;
    EXPECT_FALSE(base->HasIndexLists()); // its vertices live in the shared list, not made yet
    // The lists are only put off, not failed, unlike BigMesh's mesh, whose ListsFailed turns true
    // at load.
    EXPECT_FALSE(base->ListsFailed());
    // As the mission start makes the shared list.
    Level* level = world.level;
    ASSERT_GE(level->m_globalVertexNumber, 4);
    // Stands in for the mission start: it allocates m_globalVertexNumber vertices and records that
    // count as the last one, and only after that can PrepareInstanceIndexLists build the pending
    // lists.
    level->m_globalVertexList = new TVertex[level->m_globalVertexNumber];
    level->m_globalLastVertexNumber = level->m_globalVertexNumber;
    level->PrepareInstanceIndexLists();
    EXPECT_TRUE(base->HasIndexLists());
}

TEST(Level, AMeshThatOutgrowsTheScratchIsMarkedAtLoad)
{
    LevelWorldData data;
    data.extraObjects = {{BIG_MESH, BigMesh()}};
    data.missions[0].instances = {{BIG_MESH, 0, 0, 0}};
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    ASSERT_EQ(world.LoadMission(0), 0);
    const CBaseMesh* base = Instance(world.level, 0)->pMeshes[0]->m_baseMesh;
    EXPECT_FALSE(base->HasIndexLists());
    // The oversized group is marked failed during the load, so nothing is left waiting for a later
    // attempt.
    EXPECT_TRUE(base->ListsFailed());
}

TEST(Level, AMissionWithoutInstancesLoadsNoInstanceArray)
{
    LevelWorld world;
    ASSERT_TRUE(world.ok());
    ASSERT_EQ(world.LoadMission(0), 0);
    EXPECT_EQ(world.level->nInstances, 0);
    EXPECT_EQ(world.level->pInstances, nullptr);
    // Step 4 also returns 0 when pInstances is null.
    EXPECT_EQ(world.level->LoadMission(0, 4), 0);
}

std::vector<uint8_t> Collision()
{
    return BuildCollisionSection(LevelWorldMission::FloorWorld());
}

std::vector<uint8_t> Resource()
{
    return BuildMissionResource(LevelWorldMission::OneWaypoint());
}

// Each case damages one part of the mission block and names the step expected to fail and the code
// it should return. Steps before that step must still return 0.
TEST(Level, EachDamagedMissionBlockFailsItsStepWithItsCode)
{
    CollisionWorldData badWorld = LevelWorldMission::FloorWorld();
    CollisionTriangle t;
    // A triangle that refers to vertex 99 is meant to make the collision section fail with
    // ERR_WORLD_LOAD.
    t.verts = {1, 2, 99};
    badWorld.triangles.push_back(t);
    std::vector<uint8_t> cutInstances = BuildPlacedInstances({{qvtest::LW_BAKED}, {qvtest::LW_BAKED}});
    // Removing half a record from two records leaves the second one cut short.
    cutInstances.resize(cutInstances.size() - PLACED_INSTANCE_RECORD_SIZE / 2);
    std::vector<uint8_t> badResource = Resource();
    // Overwriting the first byte keeps the resource from loading at step 3.
    badResource[0] = 'x';
    const struct {
        const char* what;
        std::vector<uint8_t> block;
        int step, code;
    } cases[] = {
        {"two parts", BuildMissionBlockParts({Collision(), BuildPlacedInstances({})}), 3, Level::ERR_BLOCK_TABLE},
        {"four parts", BuildMissionBlockParts({Collision(), BuildPlacedInstances({}), Resource(), {1}}), 3,
         Level::ERR_BLOCK_TABLE},
        {"world", BuildMissionBlock(BuildCollisionSection(badWorld), {}, Resource()), 3, Level::ERR_WORLD_LOAD},
        {"instance record cut short", BuildMissionBlockParts({Collision(), cutInstances, {}}), 3, Level::ERR_INSTANCE},
        {"resource", BuildMissionBlock(Collision(), {}, badResource), 3, Level::ERR_RESOURCE},
        {"unknown object", BuildMissionBlock(Collision(), {{555}}, Resource()), 4, Level::ERR_OBJECT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorldData data;
        data.missions[0].blockOverride = c.block;
        LevelWorld world(data);
        ASSERT_TRUE(world.ok());
        // Runs steps 0 up to c.step - 1 in order, each of which has to succeed before the damaged
        // step is tried.
        for (int step = 0; step < c.step; ++step)
            ASSERT_EQ(world.level->LoadMission(0, step), 0);
        EXPECT_EQ(world.level->LoadMission(0, c.step), c.code);
        // A retry fails the same way and leaks nothing; the clear takes what was made.
        EXPECT_EQ(world.level->LoadMission(0, c.step), c.code);
        // A step 4 run after a failed step 3 finds nothing half-made.
        if (c.step == 3) {
            EXPECT_EQ(world.level->LoadMission(0, 4), 0);
        }
        // The clear has to leave no instances and no rigid world, whatever point the failure
        // stopped at.
        world.level->ClearMission(0, true);
        EXPECT_EQ(world.level->nInstances, 0);
        EXPECT_EQ(world.level->pRigidWorld, nullptr);
    }
}

TEST(Level, AParticlesFileWithoutNineBlocksFailsStepZeroEveryTime)
{
    // Both fewer and more than nine particle blocks fail. All three repeats return ERR_PARTICLES,
    // so a failed step 0 leaves nothing behind that would let a later try pass.
    for (int blocks : {8, 10}) {
        SCOPED_TRACE(blocks);
        LevelWorldData data;
        data.particleBlocks = blocks;
        LevelWorld world(data);
        ASSERT_TRUE(world.ok());
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(world.level->LoadMission(0, 0), Level::ERR_PARTICLES);
    }
}

TEST(Level, LevelSoundsNeedAReadableTable)
{
    const struct {
        std::vector<uint8_t> entry;
        int code, count;
    } cases[] = {
        {{1}, Level::ERR_SOUNDS_TABLE, 0},                   // the count is cut short
        {BuildBarTable(3, {0, 2, 1}), Level::ERR_SOUNDS_TABLE, 0}, // offsets go backwards
        {BuildBar({}), 0, 0},                                // a table of no sounds
    };
    for (const auto& c : cases) {
        LevelWorldData data;
        data.soundsEntry = c.entry;
        LevelWorld world(data);
        ASSERT_TRUE(world.ok());
        // Step 0 has to pass first; step 1 is the one that reads the sound table.
        ASSERT_EQ(world.level->LoadMission(0, 0), 0);
        EXPECT_EQ(world.level->LoadMission(0, 1), c.code);
        EXPECT_EQ(world.level->nlevelSounds, c.count);
        // No case keeps a sound array, not even the empty table that loads successfully with a
        // count of 0.
        EXPECT_EQ(world.level->levelSounds, nullptr);
    }
}

TEST(Level, LoadNeedsADescriptorAndAMissionOfTheLevel)
{
    LevelWorld world;
    ASSERT_TRUE(world.ok());
    // The default descriptor holds a single mission, so only index 0 is accepted, and both -1 and
    // 1 are out of range.
    EXPECT_EQ(world.level->LoadMission(1, 0), Level::ERR_MISSION_RANGE);
    EXPECT_EQ(world.level->LoadMission(-1, 0), Level::ERR_MISSION_RANGE);
    // A step number past 4 returns 0.
    EXPECT_EQ(world.level->LoadMission(0, 5), 0);
    world.game->nCurrentLevel = 3; // no descriptor loaded
    // Switching the game to level 3, which has no descriptor, makes even step 0 fail.
    EXPECT_EQ(world.level->LoadMission(0, 0), Level::ERR_NO_DESCRIPTOR);
}

TEST(Level, EveryStepCanBeRetried)
{
    LevelWorldData data;
    data.missions[0] = FourInstances();
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    // Every step runs twice in a row, and the counts at the end match a single load: four
    // instances and the default data's one sound list.
    for (int step = 0; step <= 4; ++step) {
        ASSERT_EQ(world.level->LoadMission(0, step), 0) << step;
        ASSERT_EQ(world.level->LoadMission(0, step), 0) << step;
    }
    EXPECT_EQ(world.level->nInstances, 4);
    EXPECT_EQ(world.level->nlevelSounds, 1);
}

TEST(Level, ClearEmptiesTheLevelAndTheNextMissionLoads)
{
    LevelWorldData data;
    data.missions = {FourInstances(), LevelWorldMission()};
    data.missions[1].instances = {{qvtest::LW_BAKED_2, 1, 2, 3}};
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    Level* level = world.level;
    ASSERT_EQ(world.LoadMission(0), 0);
    // Changed so the checks below can show the clear putting them back to 255 and -1.
    level->m_ambient_r = 10;
    level->m_signalScript = 4;

    level->ClearMission(0, true);
    EXPECT_EQ(level->nInstances, 0);
    EXPECT_EQ(level->pInstances, nullptr);
    EXPECT_EQ(level->pRigidWorld, nullptr);
    EXPECT_EQ(level->GetGameResource(), nullptr);
    EXPECT_EQ(level->m_pAlarmManager, nullptr);
    EXPECT_EQ(level->m_pHintManager, nullptr);
    EXPECT_EQ(level->m_shadow, nullptr);
    EXPECT_EQ(level->Get3DIcon(3), nullptr);
    EXPECT_EQ(level->nlevelSounds, 0);
    EXPECT_EQ(level->levelSounds, nullptr);
    EXPECT_EQ(level->m_nCachedLevel, -1);
    EXPECT_EQ(level->m_ambient_r, 255);
    EXPECT_EQ(level->m_signalScript, -1);
    EXPECT_EQ(g_pSceneLevel, nullptr);
    // A clear with keep = 0 also drops the loaded objects from the library.
    EXPECT_EQ(level->m_objectsLibrary.GetObjMesh(qvtest::LW_ANIMATED), nullptr);

    ASSERT_EQ(world.LoadMission(1), 0);
    ASSERT_EQ(level->nInstances, 1);
    EXPECT_EQ(level->pInstances[0]->getObjectType(), qvtest::LW_BAKED_2);
    EXPECT_EQ(level->m_nCachedMission, 1);
}

TEST(Level, AClearKeepsTheLoadedObjectsOnlyForTheSameMissionWhenAsked)
{
    LevelWorldData data;
    data.missions = {FourInstances(), FourInstances()};
    LevelWorld world(data);
    ASSERT_TRUE(world.ok());
    Level* level = world.level;
    const struct {
        int next;
        BOOL keep;
        bool kept;
    } cases[] = {{0, 1, true}, {0, 0, false}, {1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        ASSERT_EQ(world.LoadMission(0), 0);
        // Sets which mission comes next, which ClearMission compares with the cached one.
        world.game->nCurrentMission = c.next;
        level->ClearMission(c.keep, true);
        EXPECT_EQ(level->m_objectsLibrary.GetObjMesh(qvtest::LW_ANIMATED) != nullptr, c.kept);
        EXPECT_EQ(level->m_nCachedMission, c.kept ? 0 : -1);
        EXPECT_EQ(level->nInstances, 0);
    }
    // A reload on the kept cache rebuilds the instances.
    ASSERT_EQ(world.LoadMission(0), 0);
    // A reload on the kept objects still builds all four instances again.
    ASSERT_EQ(world.ReloadMission(0, true), 0);
    EXPECT_EQ(level->nInstances, 4);
}

} // namespace

namespace {

TEST(Level, TheAlphaListKeepsACopyOfEachMatrixAndHolds128Entries)
{
    LevelWorld world;
    ASSERT_TRUE(world.ok());
    Level* level = world.level;
    CMesh queued(0);
    CMesh* mesh = &queued;
    {
        CMatrix44 temporary;
        temporary.LoadIdentity().Translate(5, 6, 7);
        // The slot gets a copy of the matrix: the temporary is reset and goes out of scope, and
        // slot 0 still holds the translation.
        ASSERT_TRUE(level->AddInAlphaMeshesList(mesh, &temporary, 40, 3));
        temporary.LoadIdentity();
    }
    // Translate(5, ...) appears in m03 as 80, which is 5 << 4.
    EXPECT_EQ(level->m_pAlphaMeshesTM[0].m03, 5 << 4);
    EXPECT_EQ(level->m_pAlphaDepthValue[0], 40);
    EXPECT_EQ(level->m_particleInstancesIds[0], 3);
    // A null matrix leaves the slot's matrix as it was.
    level->m_nAlphaMeshes = 0;
    ASSERT_TRUE(level->AddInAlphaMeshesList(mesh, nullptr, 1, -1));
    EXPECT_EQ(level->m_pAlphaMeshesTM[0].m03, 5 << 4);
    // Fills the remaining MAX_ALPHA_MESHES - 1 slots. The add after that returns false and leaves
    // the count at the maximum.
    for (int i = 1; i < Level::MAX_ALPHA_MESHES; ++i)
        ASSERT_TRUE(level->AddInAlphaMeshesList(mesh, nullptr, i, -1));
    EXPECT_FALSE(level->AddInAlphaMeshesList(mesh, nullptr, 0, -1));
    EXPECT_EQ(level->m_nAlphaMeshes, Level::MAX_ALPHA_MESHES);
}

} // namespace
