// What the level's load steps read, against cut and damaged copies: the particles
// file (step 0), the level sounds (step 1) and the mission block (steps 3 and 4:
// the table of parts, the collision section, the placed instances and the mission
// resource).
#include "BarWriter.h"
#include "CollisionWriter.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "ParticlesWriter.h"
#include "FuzzTargets.h"
#include "RobustKind.h"
#include "common/FileNames.h"

using namespace robust;
using qvtest::LevelWorld;
using qvtest::LevelWorldData;
using qvtest::LevelWorldMission;

namespace {

// One level for every copy: each copy replaces its file or entry. The descriptor
// read at the start keeps its offsets: the mission block is the archive's last
// entry and entry 1 is empty, so the entries the steps open do not move.
struct Env {
    LevelWorld world;
    Env() : world(Data()) {}
    static LevelWorldData Data()
    {
        LevelWorldData data;
        data.missions[0] = Mission();
        return data;
    }
    static LevelWorldMission Mission()
    {
        LevelWorldMission m;
        m.instances = {{qvtest::LW_BAKED, 1, 2, 3}, {qvtest::LW_ANIMATED, 4, 5, 6}, {qvtest::LW_BAKED_2, 7, 8, 9}};
        return m;
    }
};

Fixture Block()
{
    const LevelWorldMission m = Env::Mission();
    Fixture f;
    f.bytes = LevelWorld::MissionBlock(m);
    AddBarFields(f.bytes, 0, f.fields);
    const size_t collision = BarEntryStart(f.bytes, 0, 0);
    const datakit::CollisionCountOffsets counts =
        datakit::CollisionCounts(m.world.vertices.size(), m.world.triangles.size());
    for (size_t at : {counts.verts, counts.triangles, counts.boxes})
        f.fields.push_back({collision + at, 2});
    f.fields.push_back({BarEntryStart(f.bytes, 0, 1), 2});
    return f;
}

int LoadBlock(Env& env, const Bytes& bytes)
{
    LevelWorldData data = Env::Data();
    data.missions[0].blockOverride = bytes;
    env.world.PutLevelArchive(data);
    Level* level = env.world.level;
    level->ClearMission(0, true);
    int rc = 0;
    for (int step = 3; step <= 4 && rc == 0; ++step)
        rc = level->LoadMission(0, step);
    if (rc == 0) {
        // What a taken block gives its users: instances that each have their meshes.
        for (int i = 0; i < level->nInstances; ++i)
            EXPECT_NE(level->pInstances[i], nullptr);
        EXPECT_NE(level->pRigidWorld, nullptr);
        EXPECT_NE(level->GetGameResource(), nullptr);
    }
    return rc;
}

Fixture Particles()
{
    datakit::ParticleRecord r;
    std::vector<std::vector<uint8_t>> blocks(9, datakit::BuildParticleBlock({}));
    blocks[2] = datakit::BuildParticleBlock({r, r});
    Fixture f;
    f.bytes = datakit::BuildBar(blocks);
    AddBarFields(f.bytes, 0, f.fields);
    f.fields.push_back({BarEntryStart(f.bytes, 0, 2) + datakit::PARTICLE_BLOCK_HEADER - 4, 4});
    return f;
}

int LoadParticles(Env& env, const Bytes& bytes)
{
    env.world.Put(KFile_Particles, bytes);
    return env.world.level->LoadMission(0, 0);
}

Fixture Sounds()
{
    Fixture f;
    f.bytes = datakit::BuildBar({{1, 2, 3}, {4}, {5, 6, 7, 8, 9}});
    AddBarFields(f.bytes, 0, f.fields);
    return f;
}

int LoadSounds(Env& env, const Bytes& bytes)
{
    LevelWorldData data = Env::Data();
    data.soundsEntry = bytes;
    env.world.PutLevelArchive(data);
    Level* level = env.world.level;
    const int rc = level->LoadMission(0, 1);
    // What a taken table gives its users: every blob there with its size.
    for (int i = 0; rc == 0 && i < level->nlevelSounds; ++i)
        EXPECT_TRUE(level->levelSounds[i] != nullptr && level->levelSoundsSize[i] >= 0);
    return rc;
}

const Kind<Env> kKinds[] = {
    {"MissionBlock", Block, LoadBlock},
    {"ParticlesFile", Particles, LoadParticles},
    {"LevelSounds", Sounds, LoadSounds},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct LevelKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(LevelKinds, DamagedFilesAreRefusedOrReadSafely)
{
    Env env;
    ASSERT_TRUE(env.world.ok());
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Loaders, LevelKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
