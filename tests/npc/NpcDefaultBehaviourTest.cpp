// The default behaviour: its script runner (a stacked animation held until it has
// played), its patrol over the waypoints (with a walk that cannot reach its
// waypoint), its reactions to the alarm stance and its movement handlers.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Clothes.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/CCutsceneManager.h"
#include "Level/Level.h"
#include "Lib3D/GX_Math.h"
#include "MissionResourceWriter.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"
#include "Storage/StoragePack.h"

using qvtest::NpcWorld;
typedef HumanState H;
typedef CDefaultBehaviour D;

namespace {

// A script held by the test: actions of (type, parameters).
struct TestScript {
    std::vector<std::vector<s16>> params;
    std::vector<SCRIPT_ACTION> actions;
    SCRIPT script{};

    TestScript(std::initializer_list<std::pair<s16, std::vector<s16>>> list)
    {
        for (const auto& a : list)
            params.push_back(a.second);
        for (size_t i = 0; i < params.size(); ++i) {
            const auto& a = *(list.begin() + i);
            actions.push_back(SCRIPT_ACTION{a.first, (s16)params[i].size(), params[i].empty() ? nullptr : params[i].data()});
        }
        script.categ = 2;
        script.nActions = (s16)actions.size();
        script.pActions = actions.data();
    }
};

CDefaultBehaviour* DefaultOf(CActorHuman* n)
{
    return n && n->m_CurrentBehaviour && n->m_CurrentBehaviour->GetBehaviourType() == D::BEHAVIOUR_TYPE
               ? static_cast<CDefaultBehaviour*>(n->m_CurrentBehaviour)
               : nullptr;
}

// An idle NPC of the default behaviour.
CActorHuman* AddDefaultNpc(NpcWorld& w, int wpType = CActorHuman::WP_GUARD, int appearance = 0)
{
    CActorHuman* n = w.AddNpc(wpType, appearance);
    if (!n)
        return nullptr;
    n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    n->ActionSetIdle(true);
    return n;
}

} // namespace

TEST(NpcDefaultBehaviour, InstantActionsRunInOneCallAndEndTheScript)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    TestScript s{{511, {1}}, {15, {1}}, {511, {0}}, {15, {0}}, {511, {1}}};
    n->m_script = &s.script;
    EXPECT_EQ(b->StartCurrentScript(), 1);
    EXPECT_EQ(b->m_state, D::IDLE);
    EXPECT_EQ(n->crtAction, 5);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    // The second combat switch (0) chose the default behaviour again, which it keeps.
    EXPECT_EQ(n->m_ScriptSelBehaviour, 0);
    EXPECT_EQ(DefaultOf(n), b);

    TestScript ring{{15, {}}};
    n->m_script = &ring.script;
    EXPECT_EQ(b->StartCurrentScript(), 1);
    EXPECT_EQ(n->m_ScriptSelBehaviour, 2);

    // No script, or an empty one, ends at once.
    n->m_script = nullptr;
    EXPECT_EQ(b->StartCurrentScript(), 1);
    EXPECT_EQ(b->m_state, D::IDLE);
    TestScript empty{};
    n->m_script = &empty.script;
    EXPECT_EQ(b->StartCurrentScript(), 1);
}

TEST(NpcDefaultBehaviour, WaitKeepsThePlayingStateUntilTheNpcFinishes)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    TestScript s{{1, {5, 1}}, {511, {1}}, {2, {1, 1}}, {1, {}}};
    n->m_script = &s.script;
    EXPECT_EQ(b->StartCurrentScript(), 0);
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(n->m_state, H::WAIT);
    EXPECT_EQ(n->maxTime, 5);
    for (int f = 0; f < 3; ++f) {
        b->Update();
        EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
        EXPECT_EQ(n->crtAction, 0);
    }
    // The state machine's notice, given with the NPC idle again: the next actions
    // start at once, up to the looping animation.
    n->SetState(H::IDLE);
    EXPECT_EQ(b->StateFinishedCallback(), 0);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_EQ(n->crtAction, 2);
    EXPECT_EQ(n->m_state, H::PLAY_ANIM);
    // A wait without parameters reads zeros and ends with the script.
    n->SetState(H::IDLE);
    EXPECT_EQ(b->StateFinishedCallback(), 0);
    EXPECT_EQ(n->crtAction, 3);
    EXPECT_EQ(n->m_state, H::WAIT);
    n->SetState(H::IDLE);
    EXPECT_EQ(b->StateFinishedCallback(), 1);
    EXPECT_EQ(b->m_state, D::IDLE);
    // Outside a script the notice does nothing.
    EXPECT_EQ(b->StateFinishedCallback(), 0);
    EXPECT_EQ(n->crtAction, 4);
}

// A stacked animation in a script queues it and holds the script until the
// queue has played out and the NPC stands idle again.
TEST(NpcDefaultBehaviour, StackedAnimationHoldsTheScriptUntilItHasPlayed)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    TestScript s{{687, {300}}, {511, {1}}};
    n->m_script = &s.script;
    EXPECT_EQ(b->StartCurrentScript(), 0);
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(n->m_state, H::PLAY_ANIM_W_STACK);
    EXPECT_EQ(n->m_AnimStackSize, 1);
    EXPECT_EQ(n->GetCurrentAnim(), 300);
    // The NPC's frame, then its behaviour's, until the NPC's frame moves the
    // script on (it ends with it, the rest being instant).
    int frames = 0;
    n->m_IsVisible = 1;
    for (; frames < 400; ++frames) {
        n->Update();
        if (n->crtAction != 0)
            break;
        EXPECT_EQ(n->m_IgnoreAlarm, 0) << frames;
        EXPECT_EQ(n->m_state, H::PLAY_ANIM_W_STACK) << frames;
        b->Update();
    }
    EXPECT_GT(frames, 1);
    EXPECT_EQ(n->crtAction, 2);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_EQ(n->m_AnimStackSize, 0);
    EXPECT_EQ(b->m_state, D::IDLE);
}

TEST(NpcDefaultBehaviour, SilentKillMarkWaitsOnItsAction)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    TestScript s{{347, {0, 1}}, {347, {0, 0}}};
    n->m_script = &s.script;
    EXPECT_EQ(b->StartCurrentScript(), 0);
    EXPECT_TRUE(n->getActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET));
    b->Update();
    b->Update();
    EXPECT_EQ(n->crtAction, 0);
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(b->StateFinishedCallback(), 0);
    EXPECT_EQ(n->crtAction, 1);
    EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET));
    EXPECT_EQ(b->StateFinishedCallback(), 1);
    EXPECT_EQ(b->m_state, D::IDLE);
}

TEST(NpcDefaultBehaviour, LongChainsOfInstantActionsGoOnInTheNextFrames)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    const int count = D::MAX_INSTANT_ACTIONS * 2 + 10;
    TestScript s{};
    s.params.assign(count, std::vector<s16>{1});
    for (int i = 0; i < count; ++i)
        s.actions.push_back(SCRIPT_ACTION{511, 1, s.params[i].data()});
    s.script.nActions = (s16)count;
    s.script.pActions = s.actions.data();
    n->m_script = &s.script;
    EXPECT_EQ(b->StartCurrentScript(), 0);
    EXPECT_EQ(n->crtAction, D::MAX_INSTANT_ACTIONS);
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    b->Update();
    EXPECT_EQ(n->crtAction, 2 * D::MAX_INSTANT_ACTIONS);
    b->Update();
    EXPECT_EQ(n->crtAction, count);
    EXPECT_EQ(b->m_state, D::IDLE);
}

namespace {
// Three waypoints in a row, 1000 cm apart, each with one child on it: 0 - 1 - 2,
// and a fourth one that no link reaches.
datakit::MissionResource PatrolResource()
{
    datakit::MissionResource res;
    for (int i = 0; i < 4; ++i) {
        datakit::ResWaypoint wp;
        wp.id = (int16_t)i;
        wp.type = 2;
        wp.x = (int16_t)(1000 + 1000 * i);
        wp.y = 1000;
        wp.props = {4, 0};
        wp.children = {{0, 0, 0, 0}};
        if (i < 3) {
            if (i > 0)
                wp.links.push_back((int16_t)(i - 1));
            if (i < 2)
                wp.links.push_back((int16_t)(i + 1));
        }
        res.waypoints.push_back(wp);
    }
    return res;
}

CActorHuman* AddPatroller(NpcWorld& w, int x)
{
    CActorHuman* n = AddDefaultNpc(w);
    if (!n)
        return nullptr;
    n->position.Init(x, 1000, 0);
    n->wID = n->wtID = n->m_initialWaypointID = 0;
    n->cID = -1;
    n->SelectWP(0);
    n->wtID = 0;
    return n;
}
} // namespace

TEST(NpcDefaultBehaviour, PatrolTreatsThirtyCentimetresAsArrived)
{
    const datakit::MissionResource res = PatrolResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());

    // 30 cm away (squared 900): on the waypoint, so on to the next one.
    CActorHuman* n = AddPatroller(w, 1030);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(n->wID, 0);
    ASSERT_EQ(n->cID, 0);
    b->Update();
    EXPECT_EQ(n->wID, 1);
    EXPECT_EQ(b->m_state, D::GOTO_WP);
    EXPECT_EQ(n->m_state, H::WALK);
    EXPECT_EQ(n->m_targetX, 2000);

    // 31 cm away: walks back onto its own waypoint.
    CActorHuman* m = AddPatroller(w, 1031);
    CDefaultBehaviour* c = DefaultOf(m);
    ASSERT_NE(c, nullptr);
    m->SelectWP(0);
    c->Update();
    EXPECT_EQ(m->wID, 0);
    EXPECT_EQ(c->m_state, D::GOTO_WP);
    EXPECT_EQ(m->m_state, H::WALK);
    EXPECT_EQ(m->m_targetX, 1000);
}

TEST(NpcDefaultBehaviour, ArrivalRestartsTheWaypointTimerAndStepsTheRouteOneHopAFrame)
{
    const datakit::MissionResource res = PatrolResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddPatroller(w, 1000);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    CGameResource* gr = w.level()->GetGameResource();
    ASSERT_NE(gr, nullptr);

    // The waypoint is two hops away: the first hop, then the waypoint.
    n->SelectWP(2);
    ASSERT_EQ(n->wID, 2);
    ASSERT_EQ(n->wtID, 1);
    b->GotoWP();
    EXPECT_EQ(b->m_state, D::GOTO_WP);
    EXPECT_EQ(n->m_targetX, 2000);
    b->Update(); // still walking
    EXPECT_EQ(n->wtID, 1);
    n->position.Init(2000, 1000, 0);
    n->ActionSetIdle(true);
    b->Update(); // the next hop, no command
    EXPECT_EQ(n->wtID, 2);
    EXPECT_EQ(n->m_state, H::IDLE);
    gr->m_waypoints[2].pChildren[0].timer = 0;
    b->Update(); // arrived (as far as the route goes): idle, timer restarted
    EXPECT_EQ(b->m_state, D::IDLE);
    EXPECT_EQ(gr->m_waypoints[2].pChildren[0].timer, 4 * 40 / 16);
    b->Update(); // the idle state walks it straight onto the waypoint
    EXPECT_EQ(b->m_state, D::GOTO_WP);
    EXPECT_EQ(n->m_targetX, 3000);
}

// Arrived at a waypoint the NPC runs the waypoint's script: a script of one-time
// actions in the same frame (here one that makes it move at a run, so it sets
// out for its next waypoint running), a stepped one action by action as the
// behaviour's own.
TEST(NpcDefaultBehaviour, ArrivalRunsTheWaypointsScript)
{
    enum Script { NONE, RUN_ON, STEPPED_WAIT };
    const struct {
        const char* name;
        Script script;
    } cases[] = {{"no script", NONE}, {"one-time script", RUN_ON}, {"stepped script", STEPPED_WAIT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        datakit::MissionResource res = PatrolResource();
        if (c.script != NONE) {
            res.waypoints[0].script = 1;
            res.scripts.resize(2);
            res.scripts[1] = c.script == STEPPED_WAIT
                                 ? datakit::MissionScript().NpcWait(50, 1).Build(datakit::SCRIPT_CATEG_NPC_STEPPED)
                                 : datakit::MissionScript().Op(datakit::NOP_MOVE_TYPE, {1}).Build();
        }
        NpcWorld w(&res);
        ASSERT_TRUE(w.ok());
        CActorHuman* n = AddPatroller(w, 1000);
        CDefaultBehaviour* b = DefaultOf(n);
        ASSERT_NE(b, nullptr);
        b->GotoWP();
        ASSERT_EQ(b->m_state, D::GOTO_WP);
        ASSERT_EQ(n->m_state, H::IDLE) << "already on it";
        b->Update();
        EXPECT_EQ(DefaultOf(n), b);
        if (c.script == STEPPED_WAIT) {
            EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
            EXPECT_EQ(n->m_state, H::WAIT);
            EXPECT_EQ(n->maxTime, 50);
            continue;
        }
        EXPECT_EQ(b->m_state, D::IDLE);
        EXPECT_EQ(n->m_move_type, c.script == RUN_ON ? 1 : 0);
        // The idle behaviour takes the NPC on to the next waypoint.
        b->Update();
        EXPECT_EQ(n->wID, 1);
        EXPECT_EQ(b->m_state, D::GOTO_WP);
        EXPECT_EQ(n->m_state, c.script == RUN_ON ? H::RUN : H::WALK);
        EXPECT_EQ(n->GetCurrentAnim(), c.script == RUN_ON ? 5 : 305);
        EXPECT_EQ(n->m_targetX, 2000);
    }
}

// Play never enters the wait for the next waypoint; a loaded block can hold it,
// and the NPC then goes on along its route once its own wait is over.
TEST(NpcDefaultBehaviour, ALoadedWaitForTheNextWaypointGoesOnOnceTheWaitIsOver)
{
    const datakit::MissionResource res = PatrolResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddPatroller(w, 1000);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    u8 bytes[64] = {};
    StoragePack pack(bytes, (int)sizeof(bytes));
    pack.WriteS32(0);
    pack.WriteU8(D::WAIT_NEXT_WP);
    pack.WriteU8(0);
    pack.WriteU8(0);
    const int size = pack.Size();
    pack.Reset();
    pack.SetStoredSize(size);
    ASSERT_EQ(b->LoadBehaviour(&pack), 0);
    ASSERT_EQ(b->m_state, D::WAIT_NEXT_WP);

    n->frames2Wait = 5;
    b->Update();
    EXPECT_EQ(b->m_state, D::WAIT_NEXT_WP);
    EXPECT_EQ(n->wID, 0);
    EXPECT_EQ(n->m_state, H::IDLE);
    n->frames2Wait = 0;
    b->Update();
    EXPECT_EQ(n->wID, 1);
    EXPECT_EQ(b->m_state, D::GOTO_WP);
    EXPECT_EQ(n->m_state, H::WALK);
    EXPECT_EQ(n->m_targetX, 2000);
}

TEST(NpcDefaultBehaviour, WaypointWithoutPathIsWalkedStraightAndGivenUpWhenStuck)
{
    const datakit::MissionResource res = PatrolResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddPatroller(w, 1000);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);

    // Heading for waypoint 3 with a hop from which no path leads there.
    n->SelectWP(3);
    n->wtID = 1;
    b->SetState(D::GOTO_WP);
    b->Update();
    EXPECT_EQ(n->wtID, 3);
    EXPECT_EQ(b->m_state, D::IDLE);
    b->Update();
    EXPECT_EQ(b->m_state, D::GOTO_WP);
    EXPECT_EQ(n->m_state, H::WALK);
    EXPECT_EQ(n->m_targetX, 4000);

    // The walk makes no progress: the stuck test gives up the waypoint.
    b->HandleStuckEvent(0);
    EXPECT_EQ(b->m_state, D::IDLE);
    EXPECT_EQ(n->m_state, H::IDLE);
    EXPECT_EQ(b->m_UnreachableWP, 3);
    for (int f = 0; f < 5; ++f) {
        b->Update();
        EXPECT_EQ(b->m_state, D::IDLE);
        EXPECT_EQ(n->m_state, H::IDLE);
    }
    // A new waypoint starts the patrol again: the NPC stands on waypoint 0 and
    // goes on to waypoint 1.
    n->SelectWP(0);
    n->wtID = 0;
    b->Update();
    EXPECT_EQ(b->m_state, D::GOTO_WP);
    EXPECT_EQ(n->wID, 1);
    EXPECT_EQ(n->m_targetX, 2000);
    // Stuck outside a walk to a waypoint: nothing given up.
    b->SetState(D::IDLE);
    b->HandleStuckEvent(0);
    EXPECT_EQ(b->m_UnreachableWP, 3);
}

TEST(NpcDefaultBehaviour, StanceSendsGuardsToTheRingAndCiviliansToFlee)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    Level* level = w.level();
    ASSERT_NE(level->m_pAlarmManager, nullptr);
    // The hero 200 cm in front of NPCs at (x, 500) facing -Y.
    w.hero->m_vPos = G3DXVECTOR3(0, 0, 0);

    CActorHuman* aggressive = AddDefaultNpc(w);
    aggressive->m_stance = E_Stance::STANCE_AGGRESSIVE;
    DefaultOf(aggressive)->Update();
    EXPECT_TRUE(aggressive->IsInCombat());

    // Ignoring the alarm, awake: the stance is not looked at.
    CActorHuman* ignoring = AddDefaultNpc(w);
    ignoring->m_IgnoreAlarm = 1;
    ignoring->m_stance = E_Stance::STANCE_AGGRESSIVE;
    DefaultOf(ignoring)->Update();
    EXPECT_NE(DefaultOf(ignoring), nullptr);
    // Ignoring but asleep: suspicion still shows.
    ignoring->addActorFlag(ACTOR_FLAG_SLEEPY);
    ignoring->m_stance = E_Stance::STANCE_SUSPICIOUS;
    DefaultOf(ignoring)->Update();
    EXPECT_EQ(ignoring->m_state, H::SUSPICIOUS);
    EXPECT_NE(DefaultOf(ignoring), nullptr);
    // Ignoring, asleep and aggressive: no ring; it goes on with its patrol, here
    // toward waypoint 0 at (100, 100).
    ignoring->m_stance = E_Stance::STANCE_AGGRESSIVE;
    ignoring->position.Init(600, 600, 0);
    ignoring->wID = ignoring->wtID = 0;
    ignoring->ActionSetIdle(true);
    DefaultOf(ignoring)->SetState(D::IDLE);
    DefaultOf(ignoring)->Update();
    ASSERT_NE(DefaultOf(ignoring), nullptr);
    EXPECT_FALSE(ignoring->IsInCombat());
    EXPECT_EQ(DefaultOf(ignoring)->m_state, D::GOTO_WP);
    EXPECT_EQ(ignoring->m_state, H::WALK);

    // Civilians: a scared one that sees the hero flees; a monk never does; hearing
    // alone is not enough.
    struct Case {
        int appearance, dir, scared;
        bool alarm, flees;
    };
    const Case cases[] = {
        {CLOTHES_PEASANT1, 0, 300, false, true},  {CLOTHES_PEASANT1, 0, 0, true, true},
        {CLOTHES_PEASANT1, 0, 0, false, false},   {CLOTHES_PEASANT1, 2048, 300, true, false},
        {CLOTHES_MONK, 0, 300, true, false},      {CLOTHES_LEAD_MONK, 0, 300, true, false},
    };
    for (const Case& c : cases) {
        CActorHuman* civ = AddDefaultNpc(w, CActorHuman::WP_CIVILIAN, 0);
        ASSERT_NE(civ, nullptr);
        civ->m_appearence = c.appearance;
        civ->position.Init(0, 200, 0);
        civ->dir = c.dir;
        civ->m_IsSCared = c.scared;
        level->m_pAlarmManager->SetGlobalAlarmLevel(c.alarm ? 100 : 0);
        DefaultOf(civ)->Update();
        const bool fled = civ->m_CurrentBehaviour && civ->m_CurrentBehaviour->GetBehaviourType() == 9;
        EXPECT_EQ(fled, c.flees) << c.appearance << " dir " << c.dir << " scared " << c.scared;
    }
}

TEST(NpcDefaultBehaviour, NearFallHandlersTripJumpAndDrop)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    cGame* g = w.game();
    ASSERT_NE(g, nullptr);

    // Being hurt over a drop: a guard of category 3 trips on draws 0..9 only, of
    // category 2 on 0..14, of another category always.
    for (int category : {3, 2, 0}) {
        int trips = 0, draws = 0;
        for (u32 seed = 1; seed < 400; seed += 7) {
            CActorHuman* n = AddDefaultNpc(w);
            ASSERT_NE(n, nullptr);
            n->m_category = category;
            n->SetState(H::COMBAT_HIT);
            g->g_RandomSeed = seed;
            const int draw = g->getRand(0, 100);
            g->g_RandomSeed = seed;
            DefaultOf(n)->HandleNearFallEvent(0, 501);
            const bool tripped = n->m_state == H::COMBAT_TRIP_BACK;
            const int limit = category == 3 ? 9 : category == 2 ? 14 : 100;
            EXPECT_EQ(tripped, draw <= limit) << category << " draw " << draw;
            trips += tripped;
            ++draws;
            w.level()->nb_of_actors[ACTOR_TYPE_HUMAN]--;
            n->SetBehaviour(CActorHuman::BEHAVIOUR_NONE);
            delete n;
        }
        if (category == 0)
            EXPECT_EQ(trips, draws);
        else
            EXPECT_LT(trips, draws);
    }

    // Not hurt: the jump hint comes first and is used up; the drop hint stays.
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    n->m_targetZ = n->position.z;
    b->ScriptHintJump();
    b->ScriptHintFall();
    b->HandleNearFallEvent(0, 100);
    EXPECT_EQ(n->m_state, H::JUMP);
    EXPECT_EQ(b->m_HintJump, 0);
    EXPECT_EQ(b->m_HintFall, 1);
    n->ActionSetIdle(true);
    b->HandleNearFallEvent(0, CBaseBehaviour::NEAR_FALL_LIMIT + 1);
    EXPECT_EQ(b->m_HintFall, 0);
    EXPECT_NE(n->m_state, H::FALL);
    b->ScriptHintFall();
    n->ActionSetIdle(true);
    b->HandleNearFallEvent(0, CBaseBehaviour::NEAR_FALL_LIMIT);
    EXPECT_EQ(n->m_state, H::FALL);

    // Without hints the destination's height decides.
    CActorHuman* m = AddDefaultNpc(w);
    CDefaultBehaviour* c = DefaultOf(m);
    m->m_targetZ = m->position.z + 25;
    EXPECT_FALSE(c->ShouldJump(0));
    m->m_targetZ = m->position.z + 26;
    EXPECT_TRUE(c->ShouldJump(0));
    EXPECT_FALSE(c->ShouldWallRun(0));
    m->m_targetZ = m->position.z + 101;
    EXPECT_TRUE(c->ShouldWallRun(0));
    m->m_targetZ = m->position.z - 26;
    EXPECT_TRUE(c->ShouldFall(0));
    m->m_targetZ = m->position.z - 25;
    EXPECT_FALSE(c->ShouldFall(0));
}

TEST(NpcDefaultBehaviour, RecordRoundTripsAndRefusesAnUnknownState)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w);
    CDefaultBehaviour* b = DefaultOf(n);
    ASSERT_NE(b, nullptr);
    b->m_timer = -123456;
    b->m_state = D::CROSSBOW_HERO_HUNT;
    b->m_HintFall = 1;
    b->m_HintJump = 0;
    u8 bytes[64] = {};
    StoragePack pack(bytes, (int)sizeof(bytes));
    EXPECT_TRUE(b->SaveBehaviour(&pack));
    const int size = pack.Size();

    CActorHuman* m = AddDefaultNpc(w);
    CDefaultBehaviour* c = DefaultOf(m);
    pack.Reset();
    pack.SetStoredSize(size);
    EXPECT_EQ(c->LoadBehaviour(&pack), 0);
    EXPECT_EQ(pack.Size(), size);
    EXPECT_EQ(c->m_timer, -123456);
    EXPECT_EQ(c->m_state, D::CROSSBOW_HERO_HUNT);
    EXPECT_EQ(c->m_HintFall, 1);
    EXPECT_EQ(c->m_HintJump, 0);

    // A state byte beyond the known ones: refused, the behaviour idle.
    u8 badBytes[64] = {};
    StoragePack bad(badBytes, (int)sizeof(badBytes));
    bad.WriteS32(0);
    bad.WriteU8(D::YSEL_SNIPE + 1);
    bad.WriteU8(0);
    bad.WriteU8(0);
    const int badSize = bad.Size();
    bad.Reset();
    bad.SetStoredSize(badSize);
    EXPECT_EQ(c->LoadBehaviour(&bad), -1);
}

TEST(NpcDefaultBehaviour, ShieldGuardsTurnToANearbyHeroEveryFrame)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w, CActorHuman::WP_SHIELD);
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(n->m_actorType, NPC_KIND_SHIELD);
    CActorHuman* guard = AddDefaultNpc(w);
    ASSERT_NE(guard, nullptr);
    for (CActorHuman* m : {n, guard}) {
        m->position.Init(2000, 2000, 0);
        m->dir = 0;
        m->ActionSetIdle(true);
    }
    // The hero 500 cm off on +X (heading 1024 faces +X).
    w.hero->m_vPos = G3DXVECTOR3(2500 * 65536 / 100 + 1, 2000 * 65536 / 100 + 1, 0);
    DefaultOf(n)->Update();
    DefaultOf(guard)->Update();
    EXPECT_EQ(n->dir, 1024);
    EXPECT_EQ(guard->dir, 0);
}

namespace {
// An archer's post: waypoint 0, a circle of 500 cm around (1000, 1000); and a
// sniper's post, waypoint 1, flagged for sniping.
datakit::MissionResource PostResource()
{
    datakit::MissionResource res;
    datakit::ResWaypoint post;
    post.id = 0;
    post.type = CActorHuman::WP_ARCHER;
    post.x = 1000;
    post.y = 1000;
    post.areaMode = 1;
    post.radius1 = 500;
    post.children = {{0, 0, 0, 0}};
    datakit::ResWaypoint snipe;
    snipe.id = 1;
    snipe.type = CActorHuman::WP_SNIPER;
    snipe.x = 3000;
    snipe.y = 3000;
    snipe.flags = 4;
    snipe.children = {{0, 0, 0, 0}};
    res.waypoints = {post, snipe};
    return res;
}

// An awake archer at its post facing -Y, on screen, with no patrol.
CActorHuman* AddArcher(NpcWorld& w)
{
    CActorHuman* n = AddDefaultNpc(w, CActorHuman::WP_ARCHER);
    if (!n)
        return nullptr;
    n->position.Init(1000, 1000, 0);
    n->dir = 0;
    n->m_initialWaypointID = 0;
    n->wID = n->wtID = n->cID = -1;
    n->m_isFrustrumVisible = 1;
    return n;
}

void PutHeroCm(CActorHero* hero, int x, int y, int z)
{
    hero->m_vPos = G3DXVECTOR3((x * 65536 + 99) / 100, (y * 65536 + 99) / 100, (z * 65536 + 99) / 100);
}
} // namespace

TEST(NpcDefaultBehaviour, CalmArcherTakesOutTheCrossbowOnlyForAHeroAheadInItsArea)
{
    const datakit::MissionResource res = PostResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CAlarmManager* alarm = w.level()->m_pAlarmManager;
    ASSERT_NE(alarm, nullptr);

    struct Case {
        int heroX, heroY;
        bool alarm, hunts;
    };
    const Case cases[] = {
        {1000, 700, false, true},   // ahead, inside
        {1000, 1300, false, false}, // behind, inside
        {1000, 1300, true, true},   // behind, during the alarm
        {1000, 1750, true, true},   // within the 300 cm margin
        {1000, 1850, true, false},  // beyond it
        {1500, 1000, false, false}, // 1024 off the facing
    };
    for (const Case& c : cases) {
        CActorHuman* n = AddArcher(w);
        ASSERT_NE(n, nullptr);
        alarm->SetGlobalAlarmLevel(c.alarm ? 100 : 0);
        PutHeroCm(w.hero, c.heroX, c.heroY, 0);
        CDefaultBehaviour* b = DefaultOf(n);
        b->Update();
        EXPECT_EQ(b->m_state == D::CROSSBOW_HERO_HUNT, c.hunts) << c.heroX << "," << c.heroY << " alarm " << c.alarm;
        EXPECT_EQ(n->m_state == H::CROSSBOW_IDLE_TAKE_OUT, c.hunts);
    }
    // A hero within sword reach makes the archer a swordsman of the ring.
    CActorHuman* close = AddArcher(w);
    close->SetState(H::IDLE);
    w.hero->position.Init(1000, 900, 0);
    PutHeroCm(w.hero, 1000, 900, 0);
    DefaultOf(close)->Update();
    EXPECT_TRUE(close->IsInCombat());
    EXPECT_EQ(close->m_actorType, NPC_KIND_GUARD);
    EXPECT_TRUE(close->getActorFlag(ACTOR_FLAG_EX_ARCHER));
    w.hero->position.Init(5000, 5000, 0);

    // An archer that ignores the alarm does not watch.
    CActorHuman* n = AddArcher(w);
    n->m_IgnoreAlarm = 1;
    PutHeroCm(w.hero, 1000, 700, 0);
    DefaultOf(n)->Update();
    EXPECT_EQ(DefaultOf(n)->m_state, D::IDLE);
    EXPECT_EQ(DefaultOf(n)->m_bHeroInsideWPArea, 0);
}

// A sleeping archer takes no notice of the hero in its area; woken to suspicion
// it takes out the crossbow wherever the hero is, unless it ignores the alarm,
// when its suspicion only keeps the icon up; and while it stays suspicious the
// ready crossbow waits.
// While a cutscene plays the archer keeps no watch: a hero ahead in its area is
// not hunted.
TEST(NpcDefaultBehaviour, ArcherKeepsNoWatchDuringACutscene)
{
    datakit::MissionResource res = PostResource();
    res.cutscenes = {datakit::CutsceneBuilder().Pause(1, datakit::CS_FOLLOW, 800).Build()};
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddArcher(w);
    ASSERT_NE(n, nullptr);
    PutHeroCm(w.hero, 1000, 700, 0);
    CCutsceneManager& mgr = w.level()->m_cutsceneMgr;
    mgr.SetLevel(w.level());
    ASSERT_EQ(mgr.Init(0, 0), 0);
    ASSERT_TRUE(w.level()->IsCutscenePlaying());
    DefaultOf(n)->Update();
    EXPECT_NE(DefaultOf(n)->m_state, D::CROSSBOW_HERO_HUNT);
    EXPECT_NE(n->m_state, H::CROSSBOW_IDLE_TAKE_OUT);
}

TEST(NpcDefaultBehaviour, SleepyArcherHuntsOnlyOnceSuspicious)
{
    const datakit::MissionResource res = PostResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    const struct {
        const char* name;
        E_Stance::_enum stance;
        bool ignores;
        int heroY;
        bool hunts;
    } cases[] = {
        {"calm, the hero ahead in its area", E_Stance::STANCE_NORMAL, false, 700, false},
        {"suspicious, the hero far off", E_Stance::STANCE_SUSPICIOUS, false, 5000, true},
        {"suspicious, ignoring the alarm", E_Stance::STANCE_SUSPICIOUS, true, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CActorHuman* n = AddArcher(w);
        ASSERT_NE(n, nullptr);
        n->ActionSetSleepy(1);
        n->m_stance = c.stance;
        n->m_IgnoreAlarm = c.ignores;
        n->SetIcon(ICON_OBJECT_SUSPICIOUS, 10);
        PutHeroCm(w.hero, 1000, c.heroY, 0);
        CDefaultBehaviour* b = DefaultOf(n);
        b->Update();
        EXPECT_EQ(b->m_state == D::CROSSBOW_HERO_HUNT, c.hunts);
        EXPECT_EQ(n->m_state == H::CROSSBOW_IDLE_TAKE_OUT, c.hunts);
        EXPECT_EQ(n->m_iconAboveHead_type, ICON_OBJECT_SUSPICIOUS);
        if (c.ignores) {
            EXPECT_EQ(n->m_iconAboveHead_timer, 75);
        } else if (c.hunts) {
            EXPECT_EQ(n->m_iconAboveHead_timer, 18) << "a sleeper shows its suspicion as it takes out the crossbow";
        }
    }

    // Ready and suspicious with the hero in its area: no alarm, no shot, no turn.
    CAlarmManager* alarm = w.level()->m_pAlarmManager;
    ASSERT_NE(alarm, nullptr);
    alarm->SetGlobalAlarmLevel(0);
    CActorHuman* n = AddArcher(w);
    ASSERT_NE(n, nullptr);
    n->ActionSetSleepy(1);
    n->m_stance = E_Stance::STANCE_SUSPICIOUS;
    n->SetState(H::CROSSBOW_IDLE);
    CDefaultBehaviour* b = DefaultOf(n);
    b->m_state = D::CROSSBOW_HERO_HUNT;
    b->m_timer = 0;
    PutHeroCm(w.hero, 1300, 1000, 0);
    b->Update();
    EXPECT_EQ(alarm->GetGlobalAlarmLevel(), 0);
    EXPECT_EQ(n->m_state, H::CROSSBOW_IDLE);
    EXPECT_EQ(n->dir, 0);

    // Roused to aggression, it calms down as soon as the hero leaves its area.
    n->m_stance = E_Stance::STANCE_AGGRESSIVE;
    b->m_bHeroInsideWPArea = 1;
    PutHeroCm(w.hero, 5000, 5000, 0);
    b->Update();
    EXPECT_EQ(n->m_stance, E_Stance::STANCE_NORMAL);
    EXPECT_GE(b->m_timer, 20);
    EXPECT_LE(b->m_timer, 40);
    EXPECT_EQ(b->m_state, D::CROSSBOW_HERO_HUNT);
}

TEST(NpcDefaultBehaviour, ArcherShootsOnScreenOnlyExceptInOneMission)
{
    const datakit::MissionResource res = PostResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    cGame* g = w.game();
    CAlarmManager* alarm = w.level()->m_pAlarmManager;
    PutHeroCm(w.hero, 1000, 800, 30);

    struct Case {
        bool onScreen;
        int level, mission;
        bool shoots;
    };
    const Case cases[] = {{true, 1, 0, true}, {false, 1, 0, false}, {false, 12, 1, true}, {false, 12, 0, false}};
    for (const Case& c : cases) {
        CActorHuman* n = AddArcher(w);
        ASSERT_NE(n, nullptr);
        CDefaultBehaviour* b = DefaultOf(n);
        n->m_isFrustrumVisible = c.onScreen ? 1 : 0;
        n->SetState(H::CROSSBOW_IDLE);
        b->SetState(D::CROSSBOW_HERO_HUNT);
        b->m_timer = 1;
        g->nCurrentLevel = c.level;
        g->nCurrentMission = c.mission;
        alarm->SetGlobalAlarmLevel(0);
        b->Update();
        // In range: the alarm goes up; the timer runs out in this frame.
        EXPECT_EQ(alarm->GetGlobalAlarmLevel(), 100);
        EXPECT_EQ(n->m_state == H::CROSSBOW_IDLE_SHOOT, c.shoots) << c.onScreen << " " << c.level << "/" << c.mission;
        EXPECT_GE(b->m_timer, 16);
        EXPECT_LE(b->m_timer, 60);
        if (c.shoots) {
            EXPECT_EQ(n->m_target_actor, w.hero);
            EXPECT_EQ(n->m_target_pos.z, 150);
        }
    }
    g->nCurrentLevel = g->nCurrentMission = 0;
}

// An archer with the crossbow ready and the hero inside its watch turns toward
// him while it reloads, and while he stands in the watch's outer 300 cm, out of
// range; only a shot leaves the turning to the shot.
TEST(NpcDefaultBehaviour, ArcherNotShootingTurnsTowardTheHero)
{
    const datakit::MissionResource res = PostResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CAlarmManager* alarm = w.level()->m_pAlarmManager;
    struct Case {
        int heroDx, timer;
        bool shoots;
        int timerAfter;  // -1: a new reload time of 16..60
    };
    // The post's area is a circle of 500 cm; the watch reaches 300 cm further.
    const Case cases[] = {{300, 5, false, 4}, {650, 0, false, 0}, {650, 3, false, 2}, {300, 1, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero " << c.heroDx << " cm off, timer " << c.timer);
        CActorHuman* n = AddArcher(w);
        ASSERT_NE(n, nullptr);
        CDefaultBehaviour* b = DefaultOf(n);
        PutHeroCm(w.hero, 1000 + c.heroDx, 1000, 30);
        n->SetState(H::CROSSBOW_IDLE);
        b->SetState(D::CROSSBOW_HERO_HUNT);
        b->m_bHeroInsideWPArea = 1;
        b->m_timer = c.timer;
        alarm->SetGlobalAlarmLevel(0);
        b->Update();
        ASSERT_EQ(b->m_state, D::CROSSBOW_HERO_HUNT);
        EXPECT_EQ(alarm->GetGlobalAlarmLevel() == 100, c.heroDx < 500) << "in range";
        EXPECT_EQ(n->m_state == H::CROSSBOW_IDLE_SHOOT, c.shoots);
        if (!c.shoots) {
            EXPECT_EQ(n->dir, (Atan2i(c.heroDx, 0) + 1024) & 4095);
        }
        if (c.timerAfter >= 0) {
            EXPECT_EQ(b->m_timer, c.timerAfter);
        } else {
            EXPECT_GE(b->m_timer, 16);
            EXPECT_LE(b->m_timer, 60);
        }
    }
}

TEST(NpcDefaultBehaviour, ArcherPutsTheCrossbowAwayAfterTheHeroLeaves)
{
    const datakit::MissionResource res = PostResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddArcher(w);
    ASSERT_NE(n, nullptr);
    CDefaultBehaviour* b = DefaultOf(n);
    n->SetState(H::CROSSBOW_IDLE);
    b->SetState(D::CROSSBOW_HERO_HUNT);
    b->m_bHeroInsideWPArea = 1;
    PutHeroCm(w.hero, 5000, 5000, 0);
    b->Update();
    const int linger = b->m_timer;
    EXPECT_GE(linger, 20);
    EXPECT_LE(linger, 40);
    for (int f = 1; f < linger; ++f) {
        b->Update();
        ASSERT_EQ(b->m_state, D::CROSSBOW_HERO_HUNT) << f;
    }
    EXPECT_EQ(n->m_state, H::CROSSBOW_IDLE);
    b->Update();
    EXPECT_EQ(b->m_state, D::IDLE);
    EXPECT_EQ(n->m_state, H::CROSSBOW_IDLE_PUT_BACK);

    // Out of the crossbow states the hunt ends at once.
    b->SetState(D::CROSSBOW_HERO_HUNT);
    n->SetState(H::IDLE);
    b->Update();
    EXPECT_EQ(b->m_state, D::IDLE);
}

TEST(NpcDefaultBehaviour, SniperStartsSnipingOnArrivalAtItsPost)
{
    const datakit::MissionResource res = PostResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = AddDefaultNpc(w, CActorHuman::WP_SNIPER);
    ASSERT_NE(n, nullptr);
    ASSERT_TRUE(n->IsOneOfTypes(NPC_KIND_SNIPER));
    CDefaultBehaviour* b = DefaultOf(n);
    n->position.Init(3000, 3000, 0);
    n->wID = n->wtID = 1;
    n->cID = 0;
    b->SetState(D::GOTO_WP);
    b->Update();
    EXPECT_EQ(b->m_state, D::YSEL_SNIPE);
    EXPECT_EQ(n->m_state, H::YSEL_SNIPE_IDLE);
    EXPECT_EQ(w.level()->m_canTargetMinimapNPC, 1);
    b->Update();
    EXPECT_EQ(b->m_state, D::YSEL_SNIPE);
    n->SetState(H::IDLE);
    b->Update();
    EXPECT_EQ(b->m_state, D::IDLE);
}
