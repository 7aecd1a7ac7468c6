// The NPC's own script actions: each opcode at once, scripts run all at once,
// and scripts of category 2 run action by action by the default behaviour, with
// waits, the stay of action 347, script switches and a script that loops on itself.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "CGameResource.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"

namespace npc_script_test {

using namespace datakit;
using qvtest::NpcWorld;
typedef HumanState H;
typedef CDefaultBehaviour D;

namespace {

// Scripts of the fixture mission, by index (0 cannot be started by an NPC).
enum {
    S_UNUSED = 0, S_AT_ONCE = 1, S_THREE_INSTANT = 2, S_WAIT_THEN = 3, S_STAY_347 = 4, S_SWITCH = 5,
    S_SWITCHED_TO = 6, S_SELF_LOOP = 7, S_SWITCH_NOWHERE = 8, S_LEVEL_SIGNAL = 9, S_CALLS_LEVEL = 10,
    // S_DIES_MIDWAY is 12, the highest index, so ScriptMission reserves thirteen script slots; any
    // index from 13 up, such as the 99 and 500 used below, is a script the mission lacks.
    S_CATEGORY2_INSTANT_THEN_WAIT = 11, S_DIES_MIDWAY = 12
};

// Builds the fixture mission anew on every call, so each World and the nesting test get their own
// copy to change. Scripts built with the stepped category run action by action under the default
// behaviour; those built without it run all at once.
MissionResource ScriptMission()
{
    MissionResource r;
    // Opcodes 12 and 672 take a position in this three-entry table, not the id field: parameter 1
    // reaches b at (300, 400, 20) although b.id is 7, and 3 is past the end.
    ResWaypoint a, b, area;
    a.id = 0;
    a.type = 1;
    a.x = 100;
    a.y = 100;
    b.id = 7;
    b.type = 1;
    b.x = 300;
    b.y = 400;
    b.z = 20;
    area.id = 8;
    area.type = 1;
    area.x = 500;
    area.y = 500;
    area.areaMode = AREA_BOX;
    area.radius1 = 100;
    area.radius2 = 100;
    r.waypoints = {a, b, area};
    const int16_t stepped = SCRIPT_CATEG_NPC_STEPPED;
    r.scripts.resize(13);
    r.scripts[S_UNUSED] = MissionScript().Build();
    // Runs at once: the position is first set to (100, 200, 0), then moved by (5, 6, 7), ending at
    // (105, 206, 7).
    r.scripts[S_AT_ONCE] = MissionScript().Op(NOP_SET_POSITION, {100, 200, 0}).Op(NOP_MOVE_BY, {5, 6, 7}).Build();
    // Three instant actions in a stepped script: all of them run while the script starts, leaving
    // crtAction at 3, one past the last.
    r.scripts[S_THREE_INSTANT] =
        MissionScript().NpcIgnoreAlarm(1).Op(NOP_COMBAT_SWITCH, {1}).Op(NOP_COMBAT_ON_SIGHT, {1}).Build(stepped);
    // The five-frame wait comes first, so m_IgnoreAlarm stays 0 until the wait ends and the second
    // action runs.
    r.scripts[S_WAIT_THEN] = MissionScript().NpcWait(5, 1).NpcIgnoreAlarm(1).Build(stepped);
    // The first action sets the silent-kill flag and holds the script at action 0 until the next
    // state notification; only then is the alarm ignored.
    r.scripts[S_STAY_347] = MissionScript().Op(NOP_SILENT_KILL_TARGET, {0, 1}).NpcIgnoreAlarm(1).Build(stepped);
    r.scripts[S_SWITCH] = MissionScript().NpcIgnoreAlarm(1).NpcSwitchScript(S_SWITCHED_TO).Build(stepped);
    r.scripts[S_SWITCHED_TO] =
        MissionScript().Op(NOP_COMBAT_ON_SIGHT, {1}).Op(NOP_CAN_TRIGGER_ALARM, {0}).Build(stepped);
    // Sets AI state 3, then switches back to itself, so the script never reaches an end on its
    // own.
    r.scripts[S_SELF_LOOP] = MissionScript().Op(NOP_AI_STATE, {3, 0}).NpcSwitchScript(S_SELF_LOOP).Build(stepped);
    // Index 99 is past the thirteen scripts, so the switch is skipped and the following action
    // still runs.
    r.scripts[S_SWITCH_NOWHERE] = MissionScript().NpcSwitchScript(99).NpcIgnoreAlarm(1).Build(stepped);
    r.scripts[S_LEVEL_SIGNAL] = MissionScript().Signal(42).Build();
    // Running this script sets the level's signal to 42 through S_LEVEL_SIGNAL, which shows the
    // level script ran.
    r.scripts[S_CALLS_LEVEL] = MissionScript().Op(NOP_LEVEL_SCRIPT, {S_LEVEL_SIGNAL}).Build();
    // The instant action runs at start; combat-on-sight only follows once the three-frame wait
    // ends.
    r.scripts[S_CATEGORY2_INSTANT_THEN_WAIT] =
        MissionScript().NpcIgnoreAlarm(1).NpcWait(3, 1).Op(NOP_COMBAT_ON_SIGHT, {1}).Build(stepped);
    // NOP_DIE with 0 removes the NPC, so the action after it must not run: m_isCombatOnSight is
    // expected to stay 0.
    r.scripts[S_DIES_MIDWAY] = MissionScript()
                                   .NpcIgnoreAlarm(1)
                                   .Op(NOP_DIE, {0})
                                   .Op(NOP_COMBAT_ON_SIGHT, {1})
                                   .Build(stepped);
    return r;
}

// One action built in memory, for RunOneTimeAction.
struct OneAction {
    // action.pParams and script.pActions point into this object, so it is used where it was built;
    // the vector owns the parameter storage.
    std::vector<s16> params;
    SCRIPT_ACTION action{};
    SCRIPT script{};
    OneAction(int type, std::vector<s16> p) : params(std::move(p))
    {
        action.type = (s16)type;
        action.nParams = (s16)params.size();
        action.pParams = params.empty() ? nullptr : params.data();
        // With one action, index 0 is the only valid one; the refusal test checks 1 and -1.
        script.nActions = 1;
        script.pActions = &action;
    }
};

struct World {
    // Members are set up in declaration order, so res is built before NpcWorld is handed its
    // address, and npc is filled only after the world exists.
    MissionResource res = ScriptMission();
    NpcWorld w{&res};
    CActorHuman* npc = nullptr;
    World()
    {
        // When the world fails to load, npc stays null and each test stops at its ASSERT_NE.
        if (w.ok())
            npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
    }
    CGameResource& resource() { return w.level()->m_gameResource; }
    // Returns the current behaviour only when it is a default behaviour and null otherwise, so
    // tests can both check that one is attached and reach its fields.
    D* behaviour() const
    {
        CBaseBehaviour* b = npc->m_CurrentBehaviour;
        return b && b->GetBehaviourType() == D::BEHAVIOUR_TYPE ? static_cast<D*>(b) : nullptr;
    }
};

} // namespace

TEST(NpcScript, EachOpcodeOfTheTableRunsAtOnce)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    WAYPOINT* wps = f.resource().m_waypoints;
    struct Case {
        const char* name;
        int type;
        std::vector<s16> params;
        std::function<void()> before;
        std::function<void()> check;
    };
    // All cases share one NPC and run in table order; each before step sets the field its check
    // reads, so a case does not pass on what an earlier one left behind.
    const Case cases[] = {
        {"5 runs", 5, {1}, [&] { n->SetState(H::WALK); }, [&] {
             EXPECT_EQ(n->m_move_type, 1);
             EXPECT_EQ(n->GetState(), H::RUN);
         }},
        {"5 walks", 5, {0}, [&] { n->SetState(H::RUN); }, [&] {
             EXPECT_EQ(n->m_move_type, 0);
             EXPECT_EQ(n->GetState(), H::WALK);
         }},
        {"6", 6, {}, [&] { n->m_runningToSafety = 1; n->m_move_type = 1; }, [&] {
             EXPECT_EQ(n->m_runningToSafety, 0);
             EXPECT_EQ(n->m_move_type, 0);
         }},
        {"7 on", 7, {1}, [&] { n->m_bCorrectHeight = 0; }, [&] { EXPECT_EQ(n->m_bCorrectHeight, 1); }},
        {"7 other", 7, {2}, [&] { n->m_bCorrectHeight = 1; }, [&] { EXPECT_EQ(n->m_bCorrectHeight, 0); }},
        {"8", 8, {1, -2, 3}, [] {}, [&] {
             EXPECT_EQ(n->m_scriptSpeed.x, 1);
             EXPECT_EQ(n->m_scriptSpeed.y, -2);
             EXPECT_EQ(n->m_scriptSpeed.z, 3);
         }},
        {"11", 11, {1}, [&] { n->wID = -1; }, [&] { EXPECT_EQ(n->wID, 1); }},
        {"12", 12, {1}, [&] { n->position.Init(0, 0, 0); }, [&] {
             EXPECT_EQ(n->wID, 1);
             EXPECT_EQ(n->position.x, 300);
             EXPECT_EQ(n->position.y, 400);
             EXPECT_EQ(n->position.z, 20);
         }},
        {"12 past the table", 12, {3}, [&] { n->wID = 0; n->position.Init(9, 9, 9); }, [&] {
             EXPECT_EQ(n->wID, 0);
             EXPECT_EQ(n->position.x, 9);
         }},
        {"201 one parameter", 201, {4}, [&] { n->frames2Wait = 10; }, [&] {
             EXPECT_EQ(n->m_ai_state, 4);
             EXPECT_EQ(n->frames2Wait, -1);
         }},
        {"201 two parameters", 201, {2, 30}, [] {}, [&] {
             EXPECT_EQ(n->m_ai_state, 2);
             EXPECT_EQ(n->frames2Wait, 30);
         }},
        {"202", 202, {1}, [&] { n->SetAnim(3, CActorHuman::ANIM_LOOP); }, [&] { EXPECT_EQ(n->GetCurrentAnim(), 1); }},
        {"219 on", 219, {1}, [&] { n->addActorFlag(ACTOR_FLAG_BLOCKS_HERO_PUSH); }, [&] {
             EXPECT_TRUE(n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
             EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_BLOCKS_HERO_PUSH));
         }},
        {"219 off", 219, {0}, [&] { n->addActorFlag(ACTOR_FLAG_NOT_PUSHABLE | ACTOR_FLAG_BLOCKS_HERO_PUSH); }, [&] {
             EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
             EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_BLOCKS_HERO_PUSH));
         }},
        {"220 on", 220, {1}, [] {}, [&] {
             EXPECT_TRUE(n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
             EXPECT_TRUE(n->getActorFlag(ACTOR_FLAG_BLOCKS_HERO_PUSH));
         }},
        {"220 off", 220, {0}, [] {}, [&] {
             EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_NOT_PUSHABLE));
             EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_BLOCKS_HERO_PUSH));
         }},
        {"670", 670, {1}, [] {}, [&] { EXPECT_EQ(n->m_isCombatOnSight, 1); }},
        {"671", 671, {0}, [] {}, [&] { EXPECT_EQ(n->m_CanTriggerAllarm, 0); }},
        {"672 a waypoint", 672, {2}, [&] { n->m_AreaBound = nullptr; }, [&] { EXPECT_EQ(n->m_AreaBound, &wps[2]); }},
        {"672 none", 672, {-1}, [&] { n->m_AreaBound = &wps[2]; }, [&] { EXPECT_EQ(n->m_AreaBound, nullptr); }},
        {"672 past the table", 672, {3}, [&] { n->m_AreaBound = &wps[2]; }, [&] {
             EXPECT_EQ(n->m_AreaBound, &wps[2]);
         }},
        {"673", 673, {12}, [] {}, [&] { EXPECT_EQ(n->m_ScriptOnSight, 12); }},
        {"4 a script", 4, {S_SWITCHED_TO}, [&] { n->m_script = nullptr; n->crtAction = 3; }, [&] {
             EXPECT_EQ(n->m_script, &f.resource().m_pScripts[S_SWITCHED_TO]);
             EXPECT_EQ(n->crtAction, 0);
         }},
        {"4 no script", 4, {99}, [&] { n->m_script = nullptr; n->crtAction = 3; }, [&] {
             EXPECT_EQ(n->m_script, nullptr);
             EXPECT_EQ(n->crtAction, 3);
         }},
    };
    // Each case runs its set-up, builds a one-action script and runs action 0, which must report
    // the opcode handled, before its check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        OneAction a(c.type, c.params);
        EXPECT_TRUE(n->RunOneTimeAction(&a.script, 0));
        c.check();
    }
}

TEST(NpcScript, OtherOpcodesAreRefusedAndChangeNothing)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->SetState(H::WALK);
    const Vector3d before = n->position;
    const u32 flags = n->getActorFlags();
    // 347 is refused here, while the stepped script S_STAY_347 still carries it out through the
    // default behaviour.
    for (int type : {1, 2, 3, 15, 99, 107, 347, 511, 687, 999}) {
        SCOPED_TRACE(type);
        OneAction a(type, {1, 2, 3});
        EXPECT_FALSE(n->RunOneTimeAction(&a.script, 0));
    }
    EXPECT_EQ(n->GetState(), H::WALK);
    EXPECT_EQ(n->position.x, before.x);
    EXPECT_EQ(n->getActorFlags(), flags);
    EXPECT_EQ(n->m_IgnoreAlarm, 0);
    // An action index outside the script is no action.
    OneAction a(670, {1});
    // Index 1 is one past the single action, -1 is before it, and a null script has none; all
    // three report false and opcode 670 is never applied.
    EXPECT_FALSE(n->RunOneTimeAction(&a.script, 1));
    EXPECT_FALSE(n->RunOneTimeAction(&a.script, -1));
    EXPECT_FALSE(n->RunOneTimeAction(nullptr, 0));
    EXPECT_EQ(n->m_isCombatOnSight, 0);
}

TEST(NpcScript, Opcode205FadesTheNpcOutOrRemovesItAtOnce)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->SetState(H::IDLE);
    // 205 with 1 starts a fade and leaves the NPC active; with 0 it removes the NPC at once.
    OneAction fade(205, {1}), now(205, {0});
    EXPECT_TRUE(n->RunOneTimeAction(&fade.script, 0));
    EXPECT_EQ(n->GetState(), H::FADE_DIE_BY_SCRIPT);
    EXPECT_TRUE(n->IsActive());
    // A behaviour is attached first so that the removal can be seen to detach it.
    n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_TRUE(n->RunOneTimeAction(&now.script, 0));
    EXPECT_FALSE(n->IsActive());
    EXPECT_EQ(n->m_CurrentBehaviour, nullptr);
}

TEST(NpcScript, AScriptWhoseNpcIsRemovedStopsThere)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    // The first action runs, the second removes the NPC, and the third, combat-on-sight, is never
    // reached.
    n->ExecuteScript(S_DIES_MIDWAY);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_FALSE(n->IsActive());
    EXPECT_EQ(n->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(n->m_isCombatOnSight, 0);
}

TEST(NpcScript, HintsReachTheBehaviourWhenOneIsAttached)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    // Opcodes 13 and 14 take no parameters, and each sets only its own hint on the default
    // behaviour.
    OneAction jump(13, {}), fall(14, {});
    // Without a behaviour nothing happens.
    EXPECT_TRUE(f.npc->RunOneTimeAction(&jump.script, 0));
    f.npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    ASSERT_NE(f.behaviour(), nullptr);
    EXPECT_TRUE(f.npc->RunOneTimeAction(&jump.script, 0));
    EXPECT_EQ(f.behaviour()->m_HintJump, 1);
    EXPECT_EQ(f.behaviour()->m_HintFall, 0);
    EXPECT_TRUE(f.npc->RunOneTimeAction(&fall.script, 0));
    EXPECT_EQ(f.behaviour()->m_HintFall, 1);
}

TEST(NpcScript, ExecuteScriptRunsOtherCategoriesAllAtOnce)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->position.Init(1, 1, 1);
    // Script 0 cannot be started this way, nor a script the mission lacks.
    EXPECT_EQ(n->ExecuteScript(0), 0);
    EXPECT_EQ(n->ExecuteScript(-3), 0);
    EXPECT_EQ(n->ExecuteScript(500), 0);
    EXPECT_EQ(n->position.x, 1);
    EXPECT_EQ(n->m_CurrentBehaviour, nullptr);

    // crtAction is set to 5 to show that a script run all at once neither uses nor moves the step
    // counter, and sets no m_script.
    n->crtAction = 5;
    EXPECT_EQ(n->ExecuteScript(S_AT_ONCE), 0);
    EXPECT_EQ(n->position.x, 105);
    EXPECT_EQ(n->position.y, 206);
    EXPECT_EQ(n->position.z, 7);
    EXPECT_EQ(n->m_script, nullptr);
    EXPECT_EQ(n->crtAction, 5);
    EXPECT_EQ(n->m_CurrentBehaviour, nullptr);

    // Opcode 206 runs a level script.
    f.w.level()->m_signalScript = -1;
    // Reaching 42 after the reset to -1 shows the level script ran within this call.
    n->ExecuteScript(S_CALLS_LEVEL);
    EXPECT_EQ(f.w.level()->m_signalScript, 42);
}

TEST(NpcScript, ThreeInstantActionsRunInOneStartAndLeaveTheBehaviourIdle)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->SetState(H::IDLE);
    // The stepped script attaches the default behaviour and runs its three instant actions before
    // ExecuteScript returns 0.
    EXPECT_EQ(n->ExecuteScript(S_THREE_INSTANT), 0);
    ASSERT_NE(f.behaviour(), nullptr);
    EXPECT_EQ(n->m_script, &f.resource().m_pScripts[S_THREE_INSTANT]);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    // Combat switch 1 only records the combat behaviour as the script's choice; the default
    // behaviour stays current.
    EXPECT_EQ(n->m_ScriptSelBehaviour, CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_EQ(n->m_isCombatOnSight, 1);
    EXPECT_EQ(n->crtAction, 3);
    EXPECT_EQ(f.behaviour()->m_state, D::IDLE);
    // RunAction at index 3, past the last action, returns 1, the script-ended result.
    EXPECT_EQ(f.behaviour()->RunAction(n->crtAction), 1);
    // Starting it again from the behaviour gives the same: 1, script ended.
    EXPECT_EQ(f.behaviour()->StartCurrentScript(), 1);
}

TEST(NpcScript, AWaitKeepsPlayScriptUntilTheWaitEnds)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->SetState(H::IDLE);
    n->ExecuteScript(S_WAIT_THEN);
    D* b = f.behaviour();
    ASSERT_NE(b, nullptr);
    // The wait holds the behaviour in PLAY_SCRIPT with the NPC in WAIT, at action 0, before the
    // alarm action has run.
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(n->GetState(), H::WAIT);
    EXPECT_EQ(n->maxTime, 5);
    EXPECT_EQ(n->crtAction, 0);
    EXPECT_EQ(n->m_IgnoreAlarm, 0);
    // While the wait lasts, RunAction returns 0 and does not advance.
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(b->RunAction(n->crtAction), 0);
        EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    }
    // The state machine ends the wait: the NPC idles and the next action runs
    // within the same notification.
    n->crtTime = n->maxTime;
    n->ActionSetIdle(true);
    EXPECT_EQ(b->StateFinishedCallback(), 1);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_EQ(b->m_state, D::IDLE);
    // Outside PLAY_SCRIPT the notification does nothing.
    EXPECT_EQ(b->StateFinishedCallback(), 0);
    // crtAction is 2, one past the last action, after the script ended.
    EXPECT_EQ(n->crtAction, 2);
}

TEST(NpcScript, FrameByFrameTheScriptWaitsOutItsWaitAndGoesOnInTheFrameItEnds)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->m_IsVisible = 1;
    n->SetState(H::IDLE);
    n->ExecuteScript(S_WAIT_THEN);
    D* b = f.behaviour();
    ASSERT_NE(b, nullptr);
    // Each frame updates the NPC, then the behaviour; the loop stops on the first frame in which
    // the alarm action ran.
    int frame = 1;
    for (; frame <= 20; ++frame) {
        n->Update();
        b->Update();
        if (n->m_IgnoreAlarm)
            break;
        EXPECT_EQ(b->m_state, D::PLAY_SCRIPT) << frame;
        EXPECT_EQ(n->GetState(), H::WAIT) << frame;
    }
    // Five frames of waiting; the sixth ends the wait and runs the next action.
    EXPECT_EQ(frame, 6);
    // The script is over: the behaviour went back to its patrol.
    EXPECT_NE(b->m_state, D::PLAY_SCRIPT);
}

TEST(NpcScript, InstantActionsBeforeAWaitRunAndTheRestFollowsIt)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    // Started without setting IDLE first, the script still runs its first action at once and stops
    // at the wait, action 1.
    n->ExecuteScript(S_CATEGORY2_INSTANT_THEN_WAIT);
    D* b = f.behaviour();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_EQ(n->crtAction, 1);
    EXPECT_EQ(n->GetState(), H::WAIT);
    EXPECT_EQ(n->m_isCombatOnSight, 0);
    // Ending the wait lets the callback run the combat-on-sight action that followed it.
    n->crtTime = n->maxTime;
    n->ActionSetIdle(true);
    EXPECT_EQ(b->StateFinishedCallback(), 1);
    EXPECT_EQ(n->m_isCombatOnSight, 1);
}

TEST(NpcScript, Action347SetsTheFlagAndStaysUntilTheNextNotification)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->ExecuteScript(S_STAY_347);
    D* b = f.behaviour();
    ASSERT_NE(b, nullptr);
    // The flag is set as soon as action 0 runs, but the script stays on that action.
    EXPECT_TRUE(n->getActorFlag(ACTOR_FLAG_SILENT_KILL_TARGET));
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    EXPECT_EQ(n->crtAction, 0);
    EXPECT_EQ(n->m_IgnoreAlarm, 0);
    // Repeated RunAction calls return 0 and leave crtAction at 0; only the notification moves on.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(b->RunAction(n->crtAction), 0);
    EXPECT_EQ(n->crtAction, 0);
    EXPECT_EQ(b->StateFinishedCallback(), 1);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_EQ(b->m_state, D::IDLE);
}

TEST(NpcScript, ASwitchedScriptStartsFromItsFirstAction)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    // The switch is the second action; the switched-to script runs from its action 0 within the
    // same start.
    n->ExecuteScript(S_SWITCH);
    ASSERT_NE(f.behaviour(), nullptr);
    EXPECT_EQ(n->m_IgnoreAlarm, 1);
    EXPECT_EQ(n->m_script, &f.resource().m_pScripts[S_SWITCHED_TO]);
    // Action 0 of the new script ran, then action 1.
    EXPECT_EQ(n->m_isCombatOnSight, 1);
    EXPECT_EQ(n->m_CanTriggerAllarm, 0);
    EXPECT_EQ(f.behaviour()->m_state, D::IDLE);
}

TEST(NpcScript, ASwitchToAScriptTheMissionLacksIsPassedOver)
{
    World g;
    ASSERT_NE(g.npc, nullptr);
    // The switch to 99 is skipped: m_script still points at S_SWITCH_NOWHERE, and its next action
    // set the alarm flag.
    g.npc->ExecuteScript(S_SWITCH_NOWHERE);
    ASSERT_NE(g.behaviour(), nullptr);
    EXPECT_EQ(g.npc->m_script, &g.resource().m_pScripts[S_SWITCH_NOWHERE]);
    EXPECT_EQ(g.npc->m_IgnoreAlarm, 1);
    EXPECT_EQ(g.behaviour()->m_state, D::IDLE);
}

TEST(NpcScript, AScriptThatSwitchesToItselfRunsABoundedShareEachFrame)
{
    World f;
    ASSERT_NE(f.npc, nullptr);
    CActorHuman* n = f.npc;
    n->ExecuteScript(S_SELF_LOOP);
    D* b = f.behaviour();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(n->m_ai_state, 3);
    EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    // A pending action after start shows the self-switch stopped the run for this frame instead of
    // looping on.
    EXPECT_EQ(b->m_bActionPending, 1);
    // Every frame's update goes on where the last one stopped, and returns.
    for (int frame = 0; frame < 3; ++frame) {
        // AI state is reset each frame, so seeing 3 again proves the update ran the script's first
        // action once more.
        n->m_ai_state = 0;
        b->Update();
        EXPECT_EQ(n->m_ai_state, 3);
        EXPECT_EQ(b->m_state, D::PLAY_SCRIPT);
    }
}

TEST(NpcScript, ScriptsStartedFromScriptsNestOnlySoDeep)
{
    // An NPC script that runs a level script that runs the NPC script again.
    MissionResource res = ScriptMission();
    // The two appended scripts take indices 13 and 14, after the thirteen of the fixture.
    const int16_t npcScript = (int16_t)res.scripts.size(), levelScript = (int16_t)(npcScript + 1);
    // The NPC script calls the level script before moving, so each level's move by 1 happens as
    // the nesting unwinds.
    res.scripts.push_back(MissionScript().Op(NOP_LEVEL_SCRIPT, {levelScript}).Op(NOP_MOVE_BY, {1, 0, 0}).Build());
    res.scripts.push_back(MissionScript().Op(OP_NPC_RUN_SCRIPT_AT, {1, 0, npcScript}).Build());
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(n, nullptr);
    // The first two parameters of OP_NPC_RUN_SCRIPT_AT, 1 and 0, equal the wID and cID set here.
    n->wID = 1;
    n->cID = 0;
    n->position.Init(0, 0, 0);
    n->ExecuteScript(npcScript);
    // x ends equal to the number of NPC script runs allowed: with a limit of 3, three runs each
    // add 1 for x = 3.
    EXPECT_EQ(n->position.x, CActorHuman::MAX_SCRIPT_NESTING);
}

}  // namespace npc_script_test
