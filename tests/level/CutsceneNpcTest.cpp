// Cutscene actors that are human NPCs: bound by their class and initial
// waypoint, placed with their walk targets, shown while active and hidden while
// not, and an inactive one brought in by the extra binding action.
#include <gtest/gtest.h>

#include "Actors/Human/CActorHuman.h"
#include "CutsceneBuilder.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

// Waypoint 1 at (400, 300) with a child at (450, 320); waypoint 2 at (900, 900).
MissionResource Resource()
{
    MissionResource r;
    r.waypoints = {TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 10, 0, TRIG_DISABLED, -1),
                   TriggerWaypoint(400, 300, 0, AREA_CIRCLE, 10, 0, TRIG_DISABLED, -1),
                   TriggerWaypoint(900, 900, 0, AREA_CIRCLE, 10, 0, TRIG_DISABLED, -1)};
    r.waypoints[1].children = {{0, 50, 20, 0}};
    for (size_t i = 0; i < r.waypoints.size(); i++)
        r.waypoints[i].id = (int16_t)i;
    // Slot 0: the NPC starting at waypoint 7; slot 1: an NPC of class 1 brought in
    // at waypoint 2 by the extra action.
    r.cutscenes = {CutsceneBuilder()
                       .Actor(10, 1, 7)
                       .Actor(11, 1, 2)
                       .Action(CS_ACTOR, CS_ACTOR_PLACE, 1, CS_FOLLOW, 0, {0, 1, 0})
                       .Action(CS_EXTRA, CS_EXTRA_BIND_CLASS, 2, CS_FOLLOW, 0, {1})
                       .Pause(3, CS_FOLLOW, 800)
                       .Build()};
    return r;
}

} // namespace

TEST(CutsceneNpc, BoundPlacedShownAndBroughtIn)
{
    const MissionResource resource = Resource();
    NpcWorld w(&resource);
    ASSERT_TRUE(w.ok());
    CActorHuman* bound = w.AddNpc(0, 0);
    CActorHuman* spare = w.AddNpc(0, 0);
    ASSERT_TRUE(bound && spare);
    bound->m_initialWaypointID = 7;
    spare->m_initialWaypointID = 99;
    spare->clearActorFlag(ACTOR_FLAG_ACTIVE);

    Level& l = *w.level();
    CCutsceneManager& mgr = l.m_cutsceneMgr;
    mgr.SetLevel(&l);
    ASSERT_EQ(mgr.Init(0, 0), 0);
    EXPECT_EQ(mgr.m_pCharacters[0], bound);
    EXPECT_EQ(mgr.GetActorIndex(10), 0);
    // Placed at waypoint 1's child 0, its walk target there.
    EXPECT_EQ(bound->position.x, 450);
    EXPECT_EQ(bound->position.y, 320);
    EXPECT_EQ(bound->m_targetX, 450);
    EXPECT_EQ(bound->m_targetY, 320);
    EXPECT_EQ(bound->wID, 1);
    EXPECT_EQ(bound->cID, 0);
    // The spare NPC fills slot 1 but is not found by id.
    EXPECT_EQ(mgr.m_pCharacters[1], spare);
    EXPECT_EQ(mgr.GetActorIndex(11), -1);
    EXPECT_TRUE(spare->IsActive());
    EXPECT_EQ(spare->wID, 2);
    EXPECT_EQ(spare->position.x, 900);
    EXPECT_EQ(spare->m_ai_state, 0);

    bound->clearActorFlag(ACTOR_FLAG_ACTIVE);
    mgr.Update();
    EXPECT_EQ(bound->m_IsVisible, 0);
    EXPECT_EQ(spare->m_IsVisible, 1);
}

TEST(CutsceneNpc, AWalkToActionWalksTheNpcThereAndEndsWhenItArrives)
{
    // The NPC starting at waypoint 7 walks to waypoint 2 (900, 900) from
    // (400, 900); then a shake of 6.
    MissionResource resource = Resource();
    resource.cutscenes = {CutsceneBuilder()
                              .Actor(10, 1, 7)
                              .Action(CS_ACTOR, CS_ACTOR_WALK_TO, 1, CS_FOLLOW, 0, {0, 2, -1})
                              .Shake(2, 1, 6)
                              .Pause(3, 2, 800)
                              .Build()};
    NpcWorld w(&resource);
    ASSERT_TRUE(w.ok());
    CActorHuman* walker = w.AddNpc(0, 0);
    ASSERT_NE(walker, nullptr);
    walker->m_initialWaypointID = 7;
    walker->position.Init(400, 900, 0);
    Level& l = *w.level();
    l.m_cutsceneMgr.SetLevel(&l);
    ASSERT_EQ(l.m_cutsceneMgr.Init(0, 0), 0);
    EXPECT_EQ(walker->m_ai_state, 1);
    EXPECT_EQ(walker->wID, 2);
    EXPECT_EQ(walker->wtID, 2);
    l.m_nLevelFrameCnt = 5;

    int frames = 0;
    while (l.m_cutsceneMgr.m_pCutscene->pActions[0].inUse != 0 && frames < 400) {
        l.update();
        frames++;
    }
    EXPECT_GT(frames, 20) << "500 cm take a walk";
    EXPECT_LT(frames, 400);
    EXPECT_NE(walker->m_ai_state, 1);
    const int dx = walker->position.x - 900, dy = walker->position.y - 900;
    EXPECT_LE(dx * dx + dy * dy, 29 * 29) << walker->position.x << "," << walker->position.y;
    EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene->pActions[1].inUse, 0) << "the shake followed";
    EXPECT_TRUE(l.IsCutscenePlaying());
}

// Actor actions on a bound NPC. Script 1 of the mission sets an NPC's mind state
// to 7 at once. The pause labelled 2 starts once the action is done.
TEST(CutsceneNpc, ActorActionsSetTheNpcsMindHeadingAndMoves)
{
    enum { DIRECTION = 12, PLACE_STATE = 19, IDLE = 21, SCRIPT = 22, FACE_WAYPOINT = 23, MOVE_TYPE = 27 };
    enum { AI_SCRIPTED = 3, UNCHANGED = -100 };
    const struct {
        const char* name;
        int16_t type, p1, p2, p3;
        bool waits;
        int aiState, dir, moveType, x, y; // UNCHANGED: as before
    } rows[] = {
        {"a heading", DIRECTION, 1500, 0, 0, true, UNCHANGED, 1500, UNCHANGED, UNCHANGED, UNCHANGED},
        {"placed in a mind state at a child", PLACE_STATE, 5, 1, 0, false, 5, UNCHANGED, UNCHANGED, 450, 320},
        {"placed at a waypoint the mission lacks", PLACE_STATE, 5, 99, 0, false, UNCHANGED, UNCHANGED, UNCHANGED,
         UNCHANGED, UNCHANGED},
        {"idle", IDLE, 0, 0, 0, true, AI_SCRIPTED, UNCHANGED, UNCHANGED, UNCHANGED, UNCHANGED},
        {"its script", SCRIPT, 1, 0, 0, false, 7, UNCHANGED, UNCHANGED, UNCHANGED, UNCHANGED},
        {"a script the mission lacks", SCRIPT, 9, 0, 0, false, UNCHANGED, UNCHANGED, UNCHANGED, UNCHANGED,
         UNCHANGED},
        {"facing waypoint 2 on its +y side", FACE_WAYPOINT, 2, -1, 0, true, UNCHANGED, 2048, UNCHANGED, UNCHANGED,
         UNCHANGED},
        {"a way of moving", MOVE_TYPE, 2, 0, 0, true, UNCHANGED, UNCHANGED, 2, UNCHANGED, UNCHANGED},
    };
    // One cutscene a row, in one mission.
    MissionResource resource = Resource();
    resource.scripts = {MissionScript().Build(), MissionScript().Op(NOP_AI_STATE, {7}).Build()};
    resource.cutscenes.clear();
    for (const auto& r : rows)
        resource.cutscenes.push_back(CutsceneBuilder()
                                         .Actor(10, 1, 7)
                                         .Action(CS_ACTOR, r.type, 1, CS_FOLLOW, 8, {0, r.p1, r.p2, r.p3})
                                         .Pause(2, 1, 800)
                                         .Build());
    NpcWorld w(&resource);
    ASSERT_TRUE(w.ok());
    CActorHuman* npc = w.AddNpc(0, 0);
    ASSERT_NE(npc, nullptr);
    npc->m_initialWaypointID = 7;
    Level& l = *w.level();
    CCutsceneManager& mgr = l.m_cutsceneMgr;
    mgr.SetLevel(&l);
    for (size_t i = 0; i < resource.cutscenes.size(); i++) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.name);
        npc->position.Init(900, 0, 0);
        npc->dir = 5;
        npc->m_ai_state = 0;
        npc->m_move_type = 0;
        ASSERT_EQ(mgr.Init((int)i, 0), 0);
        ASSERT_EQ(mgr.m_pCharacters[0], npc);
        const CUTSCENE_ACTION* a = mgr.m_pCutscene->pActions;
        EXPECT_EQ(npc->m_ai_state, r.aiState == UNCHANGED ? 0 : r.aiState);
        EXPECT_EQ(npc->dir, r.dir == UNCHANGED ? 5 : r.dir);
        EXPECT_EQ(npc->m_move_type, r.moveType == UNCHANGED ? 0 : r.moveType);
        EXPECT_EQ(npc->position.x, r.x == UNCHANGED ? 900 : r.x);
        EXPECT_EQ(npc->position.y, r.y == UNCHANGED ? 0 : r.y);
        EXPECT_EQ(a[0].inUse != 0, r.waits);
        EXPECT_EQ(a[1].inUse != 0, !r.waits);
        mgr.EndCutscene();
    }
}

// An animation played by a bound NPC takes it out of its own mind and holds the
// cutscene until the animation ends. The NPC is inactive from then on, so that
// the cutscene alone moves its animation.
TEST(CutsceneNpc, AnAnimationActionRunsToTheAnimationsEnd)
{
    enum { PLAY_ANIM = 28, AI_SCRIPTED = 3 };
    MissionResource resource = Resource();
    resource.cutscenes = {CutsceneBuilder()
                              .Actor(10, 1, 7)
                              .Action(CS_ACTOR, PLAY_ANIM, 1, CS_FOLLOW, 0, {0, 1})
                              .Pause(2, 1, 800)
                              .Build()};
    NpcWorld w(&resource);
    ASSERT_TRUE(w.ok());
    CActorHuman* npc = w.AddNpc(0, 0);
    ASSERT_NE(npc, nullptr);
    npc->m_initialWaypointID = 7;
    Level& l = *w.level();
    CCutsceneManager& mgr = l.m_cutsceneMgr;
    mgr.SetLevel(&l);
    ASSERT_EQ(mgr.Init(0, 0), 0);
    EXPECT_EQ(npc->m_ai_state, AI_SCRIPTED);
    EXPECT_EQ(npc->GetCurrentAnim(), 1);
    npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
    const CUTSCENE_ACTION* a = mgr.m_pCutscene->pActions;
    int frames = 0;
    while (a[0].inUse != 0 && frames < 400) {
        mgr.Update();
        frames++;
    }
    EXPECT_EQ(a[0].inUse, 0);
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 400);
    EXPECT_NE(a[1].inUse, 0) << "its dependent started";
}
