// The mission checkpoint (pack 0 of the storage block) against cut and damaged
// copies of a full checkpoint with NPC records: each copy is stored as pack 0 and
// restored into the running mission, which must refuse it or take it without
// reading or writing past its tables.
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CheckpointWorld.h"
#include "Level/Level.h"
#include "FuzzTargets.h"
#include "RobustKind.h"

using namespace robust;
using qvtest::CheckpointWorld;

namespace {

// The checkpoint of the running mission, saved once the environment stands.
Bytes s_checkpoint;

// NPCs in the records the checkpoint writes differently: idle on the default
// behaviour, inactive, knocked down, shooting at the hero, with queued animations.
enum { NPCS = 5 };

bool AddNpcs(CheckpointWorld& world)
{
    for (int k = 0; k < NPCS; k++) {
        CActorHuman* n = world.AddNpc(k == 3 ? CActorHuman::WP_ARCHER : CActorHuman::WP_GUARD, 0);
        if (!n)
            return false;
        n->SetState(HumanState::IDLE);
        // Holding no waypoint, as the level's NPCs not placed on one.
        n->wID = n->wtID = n->cID = -1;
        n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    }
    CActor** npcs = world.level->actors[ACTOR_TYPE_HUMAN];
    static_cast<CActorHuman*>(npcs[1])->clearActorFlag(ACTOR_FLAG_ACTIVE);
    static_cast<CActorHuman*>(npcs[2])->SetState(HumanState::PUSHED_FALL);
    CActorHuman* archer = static_cast<CActorHuman*>(npcs[3]);
    archer->SetState(HumanState::CROSSBOW_IDLE_SHOOT);
    archer->m_target_actor = world.hero;
    static_cast<CActorHuman*>(npcs[4])->ActionPlayAnimWithStack(3);
    return true;
}

struct Env {
    CheckpointWorld world{CheckpointWorld::DefaultMission(), 2, NPCS};
    Env()
    {
        if (!world.ok() || !AddNpcs(world))
            return;
        world.level->ToggleCollisionBox(qvtest::BOX_X, qvtest::BOX_Y, qvtest::BOX_Z, false);
        world.level->nObjectives = 1;
        world.level->m_camera_actor_follow = world.hero;
        world.level->m_cameraType = 1;
        world.level->SaveGame(0, 0);
        s_checkpoint = world.DecodedPack0();
    }
};

Fixture Checkpoint()
{
    Fixture f;
    f.bytes = s_checkpoint;
    // The box count (one box: 12 bytes of point, 1 of state), then the hero's
    // two weapons and its placeholder count.
    f.fields = {{8, 4}, {25, 1}, {26, 1}, {27, 1}};
    return f;
}

int LoadCheckpoint(Env& env, const Bytes& bytes)
{
    env.world.PutDecodedPack0(bytes);
    const int rc = env.world.level->LoadGame();
    Level* level = env.world.level;
    EXPECT_LE(level->m_rw_adjustement_num, Level::MAX_BOX_SWITCHES);
    EXPECT_GE(level->m_rw_adjustement_num, 0);
    EXPECT_LE(level->nObjectives, Level::MAX_OBJECTIVES);
    return rc == 1 ? 0 : -1;
}

const Kind<Env> kKinds[] = {
    {"Checkpoint", Checkpoint, LoadCheckpoint},
};
[[maybe_unused]] const bool kFuzz = FuzzKinds(kKinds);

struct CheckpointKinds : ::testing::TestWithParam<Kind<Env>> {};

} // namespace

TEST_P(CheckpointKinds, DamagedFilesAreRefusedOrReadSafely)
{
    Env env;
    ASSERT_TRUE(env.world.ok());
    ASSERT_EQ(env.world.level->nb_of_actors[ACTOR_TYPE_HUMAN], (int)NPCS);
    RunKind(env, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Loaders, CheckpointKinds, ::testing::ValuesIn(kKinds), KindName<Env>);
