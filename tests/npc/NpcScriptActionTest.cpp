// The mission interpreter's actions on NPCs: addressing by the waypoint an NPC
// was placed at ("all" and "first"), the settings, flags, behaviours and moves,
// the spawning of a waiting NPC, and the stop of a script at a failed spawn.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroModelWriter.h"
#include "HeroWorld.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"

namespace npc_script_action_test {

using namespace datakit;
using qvtest::NpcWorld;
typedef HumanState H;

namespace {

// Waypoints of the fixture: the two posts NPCs are placed at, a spawn point with
// two children and its script, a plain waypoint, and a spawn pool linked onward.
enum { WP_POST_A = 0, WP_POST_B = 1, WP_SPAWN = 2, WP_TARGET = 3, WP_POOL = 4, WP_AFTER_POOL = 5 };
// The table has four scripts. Entry 0 is left empty, and World fills S_UNDER_TEST with the script
// being tested.
enum { S_SPAWN_POINT = 1, S_UNDER_TEST = 2, S_SPAWN_STEPPED = 3 };

MissionResource ActionMission()
{
    MissionResource r;
    ResWaypoint a, b, spawn, target, pool, after;
    a.id = 10;
    a.type = 0;
    a.x = 100;
    a.y = 100;
    b.id = 11;
    b.type = 0;
    b.x = 200;
    b.y = 100;
    spawn.id = 12;
    spawn.type = 0;
    spawn.x = 400;
    spawn.y = 400;
    spawn.z = 0;
    // A spawn runs this waypoint's script for the NPC it brings in, and the tests read
    // m_isCombatOnSight to see whether it ran.
    spawn.script = S_SPAWN_POINT;
    // Two child slots. In the spawn test, child 1 places the NPC at (400, 440).
    spawn.children = {{0, 30, 0, 0}, {0, 0, 40, 0}};
    // A waypoint of type 1 linked from the post is the one an NPC placed there faces.
    spawn.links = {WP_TARGET};
    target.id = 13;
    target.type = 1;
    target.x = 700;
    target.y = 800;
    target.z = 30;
    pool.id = 14;
    pool.type = 7;
    pool.x = 900;
    pool.y = 900;
    // A type-7 pool with a link onward, used both by the move action and by a direct spawn.
    pool.links = {WP_AFTER_POOL};
    after.id = 15;
    after.type = 0;
    after.x = 950;
    after.y = 900;
    // A waypoint is taken as the next one while it has a free child.
    after.children = {{0, 0, 0, 0}};
    r.waypoints = {a, b, spawn, target, pool, after};
    r.scripts.resize(4);
    // The script sets combat on sight to 1, and that flag is how the tests tell that a waypoint's
    // script ran.
    r.scripts[S_SPAWN_POINT] = MissionScript().Op(NOP_COMBAT_ON_SIGHT, {1}).Build();
    r.scripts[S_SPAWN_STEPPED] =
        MissionScript().Op(NOP_COMBAT_ON_SIGHT, {1}).Build(SCRIPT_CATEG_NPC_STEPPED);
    return r;
}

// A world with the fixture mission, its NPCs placed at the given posts, and the
// script under test as script S_UNDER_TEST.
struct World {
    MissionResource res;
    std::unique_ptr<NpcWorld> w;
    std::vector<CActorHuman*> npcs;

    // The script goes into res before the NpcWorld is made from it. That is why w is a pointer
    // created in the body rather than a member built in the initializer list.
    World(const MissionScript& script, std::vector<int> posts, int wpType = CActorHuman::WP_GUARD)
    {
        res = ActionMission();
        res.scripts[S_UNDER_TEST] = script.Build();
        w = std::make_unique<NpcWorld>(&res);
        if (!w->ok())
            return;
        for (int post : posts) {
            // A post of -1 places an NPC nowhere, and the spawn tests use that for NPCs waiting to
            // be brought in.
            CActorHuman* n = w->AddNpc(wpType, 0);
            if (!n)
                return;
            // Both the placement and the current waypoint are set to the post, since the actions
            // below address NPCs by where they were placed.
            n->m_initialWaypointID = n->wID = post;
            n->SetState(H::IDLE);
            npcs.push_back(n);
        }
    }
    Level* level() { return w->level(); }
    // Each call runs the test script from its first action and returns the level's result code.
    int Run() { return level()->RunScript(S_UNDER_TEST, -1, 0); }
};

} // namespace

TEST(NpcScriptAction, AllActionsChangeEveryNpcAtTheWaypointAndFirstActionsOnlyOne)
{
    struct Case {
        const char* name;
        MissionScript script;
        std::function<void(CActorHuman*, CActorHuman*, CActorHuman*)> check; // first, second at A, the one at B
    };
    // The cases are named by the numbers of the actions they run. In each one, two NPCs are placed
    // at A and one at B.
    const std::vector<Case> cases = {
        {"99", MissionScript().Op(OP_NPC_DEATH_SCRIPT, {WP_POST_A, 7}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             EXPECT_EQ(a->m_actorScript, 7);
             EXPECT_EQ(b->m_actorScript, 7);
             EXPECT_EQ(c->m_actorScript, -1);
         }},
        {"306", MissionScript().Op(OP_NPC_QUORVANABLE, {WP_POST_A, 5}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             EXPECT_EQ(a->m_canBeQuorvanated, 1);
             EXPECT_EQ(b->m_canBeQuorvanated, 1);
             EXPECT_EQ(c->m_canBeQuorvanated, 0);
         }},
        {"309", MissionScript().Op(OP_NPC_PICKPOCKETABLE, {WP_POST_A, 1}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman*) {
             EXPECT_TRUE(a->getActorFlag(ACTOR_FLAG_PICKPOCKETABLE));
             EXPECT_FALSE(b->getActorFlag(ACTOR_FLAG_PICKPOCKETABLE));
         }},
        {"334 342 333 324 347", MissionScript()
                                    .Op(OP_NPC_NO_GRAB, {WP_POST_A, 1})
                                    .Op(OP_NPC_SILENT_KILL, {WP_POST_A, 1})
                                    .Op(OP_NPC_SLEEPY, {WP_POST_A, 1})
                                    .Op(OP_NPC_UNDRESSABLE, {WP_POST_A, 1})
                                    .Op(OP_NPC_IGNORES_MISSILES, {WP_POST_A, 1}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman*) {
             const u32 all = ACTOR_FLAG_NO_GRAB | ACTOR_FLAG_SILENT_KILL_TARGET | ACTOR_FLAG_SLEEPY |
                             ACTOR_FLAG_UNDRESSABLE | ACTOR_FLAG_IGNORES_MISSILES;
             EXPECT_EQ(a->getActorFlags() & all, all);
             EXPECT_EQ(b->getActorFlags() & all, 0u);
         }},
        {"332", MissionScript().Op(OP_NPC_NO_DAMAGE, {WP_POST_A, 1}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             EXPECT_TRUE(a->getActorFlag(ACTOR_FLAG_NO_DAMAGE));
             EXPECT_TRUE(b->getActorFlag(ACTOR_FLAG_NO_DAMAGE));
             EXPECT_FALSE(c->getActorFlag(ACTOR_FLAG_NO_DAMAGE));
         }},
        {"344", MissionScript().Op(OP_NPC_HEALTH, {WP_POST_A, 40}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             EXPECT_EQ(a->GetHealthPoints(), 40);
             EXPECT_EQ(b->GetHealthPoints(), 40);
             EXPECT_EQ(c->GetHealthPoints(), c->GetMaxHealthPoints());
         }},
        {"335", MissionScript().Op(OP_NPC_MAX_HEALTH, {WP_POST_A, 250}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman*) {
             EXPECT_EQ(a->GetMaxHealthPoints(), 250);
             EXPECT_EQ(a->GetHealthPoints(), 250);
             EXPECT_EQ(b->GetMaxHealthPoints(), 100);
         }},
        {"320 reads p3", MissionScript().Op(OP_NPC_SCALE, {WP_POST_A, 999, 999, 150}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             EXPECT_EQ(a->m_nScale, 48);
             EXPECT_EQ(b->m_nScale, 48);
             EXPECT_EQ(c->m_nScale, 32);
         }},
        {"331 674 675 676 678 679", MissionScript()
                                        .Op(OP_NPC_LOW_HEALTH_SCRIPT, {WP_POST_A, 30})
                                        .Op(OP_NPC_COMBAT_ON_SIGHT, {WP_POST_A, 1})
                                        .Op(OP_NPC_CAN_TRIGGER_ALARM, {WP_POST_A, 0})
                                        .Op(OP_NPC_SCRIPT_ON_SIGHT, {WP_POST_A, 3})
                                        .Op(OP_NPC_IGNORE_ALARM, {WP_POST_A, 1})
                                        .Op(OP_NPC_AGGRESSION, {WP_POST_A, 20}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             for (CActorHuman* n : {a, b}) {
                 EXPECT_EQ(n->m_activateScriptPercentage, 30);
                 EXPECT_EQ(n->m_isCombatOnSight, 1);
                 EXPECT_EQ(n->m_CanTriggerAllarm, 0);
                 EXPECT_EQ(n->m_ScriptOnSight, 3);
                 EXPECT_EQ(n->m_IgnoreAlarm, 1);
                 EXPECT_EQ(n->m_AgressionLevel, 20);
             }
             EXPECT_EQ(c->m_isCombatOnSight, 0);
             EXPECT_EQ(c->m_AgressionLevel, 0);
         }},
        {"508 509 510", MissionScript()
                            .Op(OP_NPC_ANIM, {WP_POST_A, 3})
                            .Op(OP_NPC_DIR, {WP_POST_A, 90})
                            .Op(OP_NPC_SWORD, {WP_POST_A, 1}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman*) {
             EXPECT_EQ(a->GetCurrentAnim(), 3);
             // A direction of 90 is stored as 1024 in the NPC's own units.
             EXPECT_EQ(a->dir, 1024);
             EXPECT_TRUE(a->HasSwordOut());
             EXPECT_FALSE(b->HasSwordOut());
         }},
        {"a negative address", MissionScript().Op(OP_NPC_DEATH_SCRIPT, {-1, 7}).Op(OP_NPC_PICKPOCKETABLE, {-1, 1}),
         [](CActorHuman* a, CActorHuman* b, CActorHuman* c) {
             for (CActorHuman* n : {a, b, c}) {
                 EXPECT_EQ(n->m_actorScript, -1);
                 EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_PICKPOCKETABLE));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, so flags and settings from one case never reach the next.
        World f(c.script, {WP_POST_A, WP_POST_A, WP_POST_B});
        ASSERT_EQ(f.npcs.size(), 3u);
        EXPECT_EQ(f.Run(), Level::SCRIPT_DONE);
        c.check(f.npcs[0], f.npcs[1], f.npcs[2]);
    }
}

TEST(NpcScriptAction, RemovalFadesOrTakesOutEveryNpcAtTheWaypoint)
{
    {
        // With 1, every NPC at A starts the scripted fading death.
        World f(MissionScript().Op(OP_NPC_REMOVE, {WP_POST_A, 1}), {WP_POST_A, WP_POST_A, WP_POST_B});
        ASSERT_EQ(f.npcs.size(), 3u);
        f.Run();
        EXPECT_EQ(f.npcs[0]->GetState(), H::FADE_DIE_BY_SCRIPT);
        EXPECT_EQ(f.npcs[1]->GetState(), H::FADE_DIE_BY_SCRIPT);
        EXPECT_EQ(f.npcs[2]->GetState(), H::IDLE);
    }
    {
        // With 0, every NPC at A is taken out at once, and the NPC at B stays active.
        World f(MissionScript().Op(OP_NPC_REMOVE, {WP_POST_A, 0}), {WP_POST_A, WP_POST_A, WP_POST_B});
        ASSERT_EQ(f.npcs.size(), 3u);
        f.Run();
        EXPECT_FALSE(f.npcs[0]->IsActive());
        EXPECT_FALSE(f.npcs[1]->IsActive());
        EXPECT_TRUE(f.npcs[2]->IsActive());
    }
}

TEST(NpcScriptAction, AreaBoundTakesAWaypointOrNoneAndIgnoresOneOutsideTheTable)
{
    World f(MissionScript().Op(OP_NPC_AREA_BOUND, {WP_POST_A, WP_TARGET}), {WP_POST_A});
    ASSERT_EQ(f.npcs.size(), 1u);
    WAYPOINT* wps = f.level()->m_gameResource.m_waypoints;
    f.Run();
    EXPECT_EQ(f.npcs[0]->m_AreaBound, &wps[WP_TARGET]);
    // This rewrites the second parameter of the loaded action so the next Run uses it. 40 is past
    // the six-entry table and leaves the bound as it was, while -1 clears it.
    f.level()->m_gameResource.m_pScripts[S_UNDER_TEST].pActions[0].pParams[1] = 40;
    f.Run();
    EXPECT_EQ(f.npcs[0]->m_AreaBound, &wps[WP_TARGET]);
    f.level()->m_gameResource.m_pScripts[S_UNDER_TEST].pActions[0].pParams[1] = -1;
    f.Run();
    EXPECT_EQ(f.npcs[0]->m_AreaBound, nullptr);
}

TEST(NpcScriptAction, BehaviourActionsPassOverTheKindsThatKeepTheirOwn)
{
    {
        // With the second parameter left out, the action only selects combat as the script's
        // behaviour.
        World f(MissionScript().Op(OP_NPC_COMBAT_SWITCH, {WP_POST_A}), {WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 1u);
        f.Run();
        EXPECT_EQ(f.npcs[0]->m_ScriptSelBehaviour, CActorHuman::BEHAVIOUR_COMBAT);
    }
    {
        // A 0 clears the selection and puts the NPC back on its default behaviour.
        World f(MissionScript().Op(OP_NPC_COMBAT_SWITCH, {WP_POST_A, 0}), {WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 1u);
        f.npcs[0]->m_ScriptSelBehaviour = 2;
        f.Run();
        EXPECT_EQ(f.npcs[0]->m_ScriptSelBehaviour, 0);
        ASSERT_NE(f.npcs[0]->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(f.npcs[0]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    }
    {
        // An archer keeps its fight: 218 passes over it.
        World f(MissionScript().Op(OP_NPC_COMBAT_SWITCH, {WP_POST_A, 1}), {WP_POST_A}, CActorHuman::WP_ARCHER);
        ASSERT_EQ(f.npcs.size(), 1u);
        f.Run();
        EXPECT_EQ(f.npcs[0]->m_ScriptSelBehaviour, 0);
    }
    {
        // Setting the follow behaviour also clears a selection made earlier.
        World f(MissionScript().Op(OP_NPC_BEHAVIOUR, {WP_POST_A, CActorHuman::BEHAVIOUR_FOLLOW}), {WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 1u);
        f.npcs[0]->m_ScriptSelBehaviour = 2;
        f.Run();
        EXPECT_EQ(f.npcs[0]->m_ScriptSelBehaviour, 0);
        ASSERT_NE(f.npcs[0]->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(f.npcs[0]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_FOLLOW);
    }
    {
        // The shield NPC is passed over, so it keeps no behaviour at all.
        World f(MissionScript().Op(OP_NPC_BEHAVIOUR, {WP_POST_A, CActorHuman::BEHAVIOUR_FOLLOW}), {WP_POST_A},
                CActorHuman::WP_SHIELD);
        ASSERT_EQ(f.npcs.size(), 1u);
        f.Run();
        EXPECT_EQ(f.npcs[0]->m_CurrentBehaviour, nullptr);
    }
}

TEST(NpcScriptAction, DaggersAreThrownByTheNpcsBeforeOneAlreadyThrowing)
{
    {
        // The NPCs are visited in list order. The walk stops at the first NPC already throwing,
        // even though that one is at B, so the NPC at A after it never throws.
        World f(MissionScript().Op(OP_NPC_THROW_DAGGER, {WP_POST_A, WP_TARGET}), {WP_POST_A, WP_POST_B, WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 3u);
        f.npcs[1]->SetState(H::HUMAN_THROW_DAGGER);
        f.Run();
        EXPECT_EQ(f.npcs[0]->GetState(), H::HUMAN_THROW_DAGGER);
        // The throw aims at the target waypoint's point (700, 800, 30).
        EXPECT_EQ(f.npcs[0]->m_target_pos.x, 700);
        EXPECT_EQ(f.npcs[0]->m_target_pos.z, 30);
        // The walk stopped at the NPC already throwing.
        EXPECT_EQ(f.npcs[2]->GetState(), H::IDLE);
    }
    {
        // When the first NPC at A is already throwing, the second never gets its turn.
        World f(MissionScript().Op(OP_NPC_THROW_DAGGER, {WP_POST_A, WP_TARGET}), {WP_POST_A, WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 2u);
        f.npcs[0]->SetState(H::HUMAN_THROW_DAGGER);
        f.Run();
        EXPECT_EQ(f.npcs[1]->GetState(), H::IDLE);
    }
    {
        // A target waypoint outside the table throws nothing.
        World f(MissionScript().Op(OP_NPC_THROW_DAGGER, {WP_POST_A, 60}), {WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 1u);
        f.Run();
        EXPECT_EQ(f.npcs[0]->GetState(), H::IDLE);
    }
}

TEST(NpcScriptAction, ScriptsRunForTheNpcsOnAWaypointChildOnly)
{
    // Only NPCs whose waypoint is B and whose child slot is 1 run the script.
    World f(MissionScript().Op(OP_NPC_RUN_SCRIPT_AT, {WP_POST_B, 1, S_SPAWN_POINT}), {WP_POST_A, WP_POST_A});
    ASSERT_EQ(f.npcs.size(), 2u);
    f.npcs[0]->wID = WP_POST_B;
    f.npcs[0]->cID = 1;
    f.npcs[1]->wID = WP_POST_B;
    f.npcs[1]->cID = 0;
    f.Run();
    EXPECT_EQ(f.npcs[0]->m_isCombatOnSight, 1);
    EXPECT_EQ(f.npcs[1]->m_isCombatOnSight, 0);
}

TEST(NpcScriptAction, ScriptsRunForNoNpcOnChildMinusOne)
{
    // A child of -1 matches no NPC, not even one whose own child is -1.
    World g(MissionScript().Op(OP_NPC_RUN_SCRIPT_AT, {WP_POST_B, -1, S_SPAWN_POINT}), {WP_POST_A});
    ASSERT_EQ(g.npcs.size(), 1u);
    g.npcs[0]->wID = WP_POST_B;
    g.npcs[0]->cID = -1;
    g.Run();
    EXPECT_EQ(g.npcs[0]->m_isCombatOnSight, 0);
}

TEST(NpcScriptAction, ScriptsRunForNoNpcAtANegativeWaypoint)
{
    // A waypoint of -1 matches no NPC, not even one whose own waypoint is -1.
    World g(MissionScript().Op(OP_NPC_RUN_SCRIPT_AT, {-1, 0, S_SPAWN_POINT}), {WP_POST_A});
    ASSERT_EQ(g.npcs.size(), 1u);
    g.npcs[0]->wID = -1;
    g.npcs[0]->cID = 0;
    g.Run();
    EXPECT_EQ(g.npcs[0]->m_isCombatOnSight, 0);
}

TEST(NpcScriptAction, MoveToWaypointPlacesTheFirstNpcAndClaimsItsNextWaypoint)
{
    World f(MissionScript().Op(OP_NPC_MOVE_TO_WP, {WP_POST_A, WP_POOL}), {WP_POST_A, WP_POST_A});
    ASSERT_EQ(f.npcs.size(), 2u);
    // The second NPC's position is recorded so the test can show it never moved.
    const int secondX = f.npcs[1]->position.x;
    f.Run();
    CActorHuman* n = f.npcs[0];
    EXPECT_EQ(n->position.x, 900);
    EXPECT_EQ(n->position.y, 900);
    // The NPC stands on the pool's point but has already claimed the waypoint after the pool.
    EXPECT_EQ(n->wID, WP_AFTER_POOL);
    ASSERT_NE(n->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(f.npcs[1]->position.x, secondX);
    // NPCs placed by World start with no behaviour, so a null here shows the action reached only
    // the first NPC.
    EXPECT_EQ(f.npcs[1]->m_CurrentBehaviour, nullptr);
}

TEST(NpcScriptAction, TheYselActionIdlesTheSniper)
{
    World f(MissionScript().Op(OP_YSEL_IDLE), {WP_POST_A}, CActorHuman::WP_SNIPER);
    ASSERT_EQ(f.npcs.size(), 1u);
    // A sniper set-up is registered as the level's m_Ysel as soon as it is made.
    EXPECT_EQ(f.level()->m_Ysel, f.npcs[0]);
    f.npcs[0]->SetState(H::YSEL_SNIPE_IDLE);
    f.Run();
    EXPECT_EQ(f.npcs[0]->GetState(), H::IDLE);
}

TEST(NpcScriptAction, SpawnBringsTheFirstWaitingNpcInAtTheWaypoint)
{
    // Only the NPC at A is placed. The two at -1 are cleared to inactive below and wait to be
    // brought in.
    World f(MissionScript().SpawnNpc(CActorHuman::WP_CIVILIAN, 3, WP_SPAWN, 1, 1).Signal(5), {WP_POST_A, -1, -1});
    ASSERT_EQ(f.npcs.size(), 3u);
    f.npcs[1]->clearActorFlag(ACTOR_FLAG_ACTIVE);
    f.npcs[2]->clearActorFlag(ACTOR_FLAG_ACTIVE);
    EXPECT_EQ(f.Run(), Level::SCRIPT_DONE);
    // The signal after the spawn ran, so the spawn let the script go on.
    EXPECT_EQ(f.level()->m_signalScript, 5);
    CActorHuman* n = f.npcs[1];
    EXPECT_TRUE(n->IsActive());
    // Only the first inactive NPC is taken, and the second stays out.
    EXPECT_FALSE(f.npcs[2]->IsActive());
    EXPECT_EQ(n->m_actorType, NPC_KIND_CIVILIAN);
    EXPECT_EQ(n->m_appearence, CActorHuman::npc_clothes[3]);
    EXPECT_EQ(n->GetState(), H::IDLE);
    EXPECT_EQ(n->wID, WP_SPAWN);
    EXPECT_EQ(n->wtID, WP_SPAWN);
    EXPECT_EQ(n->m_initialWaypointID, WP_SPAWN);
    EXPECT_EQ(n->cID, 1);
    EXPECT_EQ(n->position.x, 400);
    // Child 1 of the spawn point puts the NPC 40 along y from (400, 400).
    EXPECT_EQ(n->position.y, 440);
    EXPECT_EQ(n->m_transparencyValueStep, 128);
    // With a last argument of 1 the NPC starts at transparency 0 with a step of 128, while the
    // direct calls below pass 0 and come in opaque.
    EXPECT_EQ(n->m_transparencyValue, 0);
    ASSERT_NE(n->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    // The waypoint's own script ran for it.
    EXPECT_EQ(n->m_isCombatOnSight, 1);
    // It faces the waypoint linked from its post.
    CActor probe;
    // A separate actor placed at the same position and turned to the target's point (700, 800)
    // gives the direction to expect.
    probe.position = n->position;
    probe.RotateTowards(700, 800);
    EXPECT_EQ(n->dir, probe.dir);
    EXPECT_EQ(n->targetWP, &f.level()->m_gameResource.m_waypoints[WP_TARGET]);
}

TEST(NpcScriptAction, SpawnPlacementFadeAndBehaviourFollowTheWaypoint)
{
    {
        // Opaque at once; a child the waypoint lacks places it on the waypoint.
        World f(MissionScript(), {-1});
        ASSERT_EQ(f.npcs.size(), 1u);
        CActorHuman* n = f.npcs[0];
        // Child 5 is past the spawn point's two children, so the NPC stands on the waypoint's own
        // point (400, 400).
        EXPECT_EQ(f.level()->SpawnNPC(n, CActorHuman::WP_GUARD, 0, WP_SPAWN, 5, 0), 0);
        EXPECT_EQ(n->position.x, 400);
        EXPECT_EQ(n->position.y, 400);
        EXPECT_EQ(n->m_transparencyValueStep, 0);
        EXPECT_EQ(n->m_transparencyValue, CActor::FADE_OPAQUE);
    }
    {
        // From a spawn pool the NPC claims the next waypoint and runs no script.
        World f(MissionScript(), {-1});
        ASSERT_EQ(f.npcs.size(), 1u);
        CActorHuman* n = f.npcs[0];
        EXPECT_EQ(f.level()->SpawnNPC(n, CActorHuman::WP_GUARD, 0, WP_POOL, -1, 0), 0);
        EXPECT_EQ(n->wID, WP_AFTER_POOL);
        EXPECT_EQ(n->cID, 0);
        // The NPC keeps the pool as the waypoint it was placed at, even though it has moved on to
        // the next one.
        EXPECT_EQ(n->m_initialWaypointID, WP_POOL);
        ASSERT_NE(n->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    }
    {
        World f(MissionScript(), {-1});
        ASSERT_EQ(f.npcs.size(), 1u);
        CActorHuman* n = f.npcs[0];
        EXPECT_EQ(f.level()->SpawnNPC(n, CActorHuman::WP_GRENADIER, 0, WP_SPAWN, 0, 0), 0);
        ASSERT_NE(n->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_GRENADIER);
        // A grenadier gets its own behaviour, and the spawn point's script did not run for it.
        EXPECT_EQ(n->m_isCombatOnSight, 0);
    }
    {
        // A stepped script on the waypoint starts through the default behaviour.
        World f(MissionScript(), {-1});
        ASSERT_EQ(f.npcs.size(), 1u);
        // The loaded waypoint's script is switched to the stepped one.
        f.level()->m_gameResource.m_waypoints[WP_SPAWN].script = S_SPAWN_STEPPED;
        CActorHuman* n = f.npcs[0];
        EXPECT_EQ(f.level()->SpawnNPC(n, CActorHuman::WP_GUARD, 0, WP_SPAWN, 0, 0), 0);
        EXPECT_EQ(n->m_script, &f.level()->m_gameResource.m_pScripts[S_SPAWN_STEPPED]);
        // The stepped script has already run by the time SpawnNPC returns.
        EXPECT_EQ(n->m_isCombatOnSight, 1);
    }
}

TEST(NpcScriptAction, ASpawnThatCannotBeMadeStopsTheScriptAndLeavesTheNpcOut)
{
    // A type that spawns no NPC, or a waypoint outside the table: -1 and nothing changes.
    for (const MissionScript& s : {MissionScript().SpawnNpc(1, 0, WP_SPAWN, 0, 0).Signal(5),
                                   MissionScript().SpawnNpc(0, 0, 60, 0, 0).Signal(5)}) {
        World f(s, {-1});
        ASSERT_EQ(f.npcs.size(), 1u);
        f.npcs[0]->clearActorFlag(ACTOR_FLAG_ACTIVE);
        f.level()->m_signalScript = -1;
        // The run stops at the spawn, so the signal after it never runs and the NPC stays inactive
        // and unplaced.
        EXPECT_EQ(f.Run(), Level::SPAWN_REFUSED);
        EXPECT_EQ(f.level()->m_signalScript, -1);
        EXPECT_FALSE(f.npcs[0]->IsActive());
        EXPECT_EQ(f.npcs[0]->wID, -1);
    }
    {
        // Every NPC active: nothing happens and the script goes on.
        World f(MissionScript().SpawnNpc(0, 0, WP_SPAWN, 0, 0).Signal(5), {WP_POST_A});
        ASSERT_EQ(f.npcs.size(), 1u);
        // With no inactive NPC to take, the spawn does nothing and the run carries on to the
        // signal.
        EXPECT_EQ(f.Run(), Level::SCRIPT_DONE);
        EXPECT_EQ(f.level()->m_signalScript, 5);
        EXPECT_EQ(f.npcs[0]->wID, WP_POST_A);
    }
}

TEST(NpcScriptAction, ASpawnWhoseSetUpFailsLeavesTheNpcInactive)
{
    // Without the carried objects in the library a guard cannot be made.
    MissionResource res = ActionMission();
    res.scripts[S_UNDER_TEST] = MissionScript().SpawnNpc(CActorHuman::WP_GUARD, 0, WP_SPAWN, 0, 0).Signal(5).Build();
    // The world loads only a floor mission and the hero model, so the library lacks the objects a
    // guard carries.
    qvtest::HeroWorld w(qvtest::LevelWorldMission::FloorWorld(), {{HERO_OBJECT_ID, WriteCharacterModel()}}, &res);
    ASSERT_TRUE(w.ok());
    Level* level = w.level();
    // The level's human list is replaced with a one-entry array holding a single inactive NPC, so
    // the spawn can take only that one.
    delete[] level->actors[ACTOR_TYPE_HUMAN];
    level->actors[ACTOR_TYPE_HUMAN] = new CActor*[1];
    CActorHuman* npc = new CActorHuman();
    npc->SetActorType(ACTOR_TYPE_HUMAN);
    npc->SetActorId(0);
    npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
    level->actors[ACTOR_TYPE_HUMAN][0] = npc;
    level->nb_of_actors[ACTOR_TYPE_HUMAN] = 1;
    level->m_signalScript = -1;
    const int r = level->RunScript(S_UNDER_TEST, -1, 0);
    // The run fails with a negative code that is not SCRIPT_NONE, and the signal after the spawn
    // never runs.
    EXPECT_LT(r, 0);
    EXPECT_NE(r, Level::SCRIPT_NONE);
    EXPECT_EQ(level->m_signalScript, -1);
    EXPECT_FALSE(npc->IsActive());
    level->ClearBehaviours();
}

}  // namespace npc_script_action_test
