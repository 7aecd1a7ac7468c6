// Mission blocks, loaded by the level's load steps 3 and 4, against cut and damaged
// copies: the table of parts, the collision section, the placed instances and the
// mission resource.
#include "CollisionWriter.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "RobustKind.h"

using namespace robust;
using qvtest::LevelWorld;
using qvtest::LevelWorldData;
using qvtest::LevelWorldMission;

namespace {

// One level for every copy: each copy replaces the mission block in the level
// archive (the block is the archive's last entry, so the offsets stay right).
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

const Kind<Env> kKinds[] = {
    {"MissionBlock", Block, LoadBlock},
};

struct MissionBlockKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(MissionBlockKinds, DamagedBlocksAreRefusedOrReadSafely)
{
    Env env;
    ASSERT_TRUE(env.world.ok());
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Loaders, MissionBlockKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
