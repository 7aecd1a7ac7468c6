// Group behaviours: the level's groups made from the group waypoints, their
// sizing, the script action that switches them (112), recruiting the members'
// NPCs and letting them go, the formation slots by state, the standings, and
// the search for the actors around a point.
#include <gtest/gtest.h>

#include "Actors/Behaviours/CGroupStandings.h"
#include "Lib3D/GX_Math.h"
#include "NpcGroupWorld.h"
#include "NpcLifeSupport.h"

using namespace qvtest;
typedef HumanState H;

namespace {

// Builds a group waypoint spec with the given kind, properties and spawn links, plus `slots` child
// slots laid out 100 cm apart along x starting at -100. For example, 3 gives children at x = -100,
// 0 and 100, all at y 0.
GroupSpec Spec(int16_t kind, std::vector<int16_t> props, std::vector<int16_t> links, int slots)
{
    GroupSpec g;
    g.kind = kind;
    g.props = props;
    g.links = links;
    // Drops any slots the spec starts with, so `slots` is the exact child count; 0 leaves the
    // waypoint childless, as the negative-request case needs for its size of 0.
    g.slots.clear();
    for (int s = 0; s < slots; ++s)
        g.slots.push_back({(int16_t)(-100 + 100 * s), 0});
    return g;
}

// Only the kind and the mission script are set; props, links and slots keep the GroupSpec defaults
// that the other group tests rely on.
GroupSpec Scripted(datakit::MissionScript script, int16_t kind = CGroupBehavior::KIND_TRAP_WALL)
{
    GroupSpec g;
    g.kind = kind;
    g.script = script;
    return g;
}

} // namespace

// The size comes out as the largest of three counts: the children, the requested size in props[1]
// (a negative one counts as nothing) and the links. For example, 3 children, a request of 5 and 4
// links give 5. Member i waits on link i's spawn waypoint, and members beyond the links get -1.
TEST(NpcGroup, SizedByChildrenRequestedSizeAndLinks)
{
    struct Case {
        const char* name;
        GroupSpec spec;
        int size;
        std::vector<int> spawns;
    };
    const Case cases[] = {
        {"3 children, props {0, 5}, 4 links", Spec(0, {0, 5}, {1, 2, 3, 5}, 3), 5, {1, 2, 3, 5, -1}},
        {"children decide", Spec(0, {0}, {1, 2}, 3), 3, {1, 2, -1}},
        {"links decide", Spec(1, {1, 1}, {4, 3, 2, 1}, 2), 4, {4, 3, 2, 1}},
        {"a negative request", Spec(0, {0, -3}, {}, 0), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupWorld w(c.spec);
        ASSERT_TRUE(w.ok());
        CGroupBehavior* g = w.Group();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->m_wpID, GW_GROUP);
        EXPECT_EQ(g->m_type, c.spec.props[0]);
        ASSERT_EQ(g->m_size, c.size);
        for (int i = 0; i < c.size; ++i) {
            EXPECT_EQ(g->m_actors[i].m_wpSpawnID, c.spawns[i]) << i;
            EXPECT_EQ(g->m_actors[i].m_actorID, -1);
            EXPECT_EQ(g->m_actors[i].slot, -1);
            EXPECT_EQ(g->m_formation[i], -1);
        }
        // A fresh group sits in state INACTIVE while its object still reports IsActive, so it
        // stays listed but has not yet recruited anyone.
        EXPECT_EQ(g->m_state, CGroupBehavior::INACTIVE);
        EXPECT_TRUE(g->IsActive());
    }

    // With the NPCs of the four links recruited only the three children are slots.
    GroupWorld w(Spec(0, {0, 5}, {1, 2, 3, 5}, 3));
    ASSERT_TRUE(w.ok());
    CActorHuman* first = w.Npc(1, 400, 600);
    w.Npc(2, 480, 600);
    w.Npc(3, 560, 600);
    w.Npc(5, 640, 600);
    CGroupBehavior* g = w.Group();
    // The state goes up before BuildGroup because an inactive group recruits nobody.
    // UpdateFormation then hands slots out in member order until the three children run out.
    g->SetNewState(1);
    g->BuildGroup();
    g->UpdateFormation();
    EXPECT_EQ(g->m_NumActors, 4);
    // The level's first NPC (index 0) is a member like any other.
    EXPECT_EQ(g->m_actors[0].m_actorID, 0);
    EXPECT_EQ(first->m_CurrentBehaviour, g);
    // The resume position is the NPC's own spot when it was recruited, taken in cm.
    EXPECT_EQ(g->m_actors[0].m_ResumePos.x, 400);
    EXPECT_EQ(g->m_actors[0].m_ResumePos.y, 600);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g->m_actors[i].slot, i);
    EXPECT_EQ(g->m_actors[3].slot, -1);
    EXPECT_EQ(g->m_actors[4].m_actorID, -1);
    EXPECT_EQ(g->m_formation[3], -1);
    EXPECT_EQ(g->m_formation[4], -1);
}

// props[0] picks the group class: 0 makes a wall and 1 makes stones. A kind of 2, a negative kind
// or a waypoint with no properties makes no group, and m_groupNum counts only the groups made.
TEST(NpcGroup, LevelMakesAWallOrAStonesGroupForEachGroupWaypoint)
{
    struct Case {
        std::vector<int16_t> props;
        int type; // 0: no group
    };
    const Case cases[] = {{{0}, CTrapWallBehavior::BEHAVIOUR_TYPE},
                          {{1, 4}, CTrapStonesBehavior::BEHAVIOUR_TYPE},
                          {{2}, 0},
                          {{-1}, 0},
                          {{}, 0}};
    for (const Case& c : cases) {
        // -99 only labels the case with no properties in the trace output.
        SCOPED_TRACE(c.props.empty() ? -99 : c.props[0]);
        GroupSpec spec;
        spec.props = c.props;
        spec.noProps = c.props.empty();
        GroupWorld w(spec);
        ASSERT_TRUE(w.ok());
        const int walls = c.type == CTrapWallBehavior::BEHAVIOUR_TYPE ? 1 : 0;
        const int stones = c.type == CTrapStonesBehavior::BEHAVIOUR_TYPE ? 1 : 0;
        ASSERT_EQ(w.level()->m_groupNum, walls + stones);
        if (c.type) {
            EXPECT_EQ(w.Group()->GetBehaviourType(), c.type);
        }
        // A retried mission step makes the groups anew, not twice.
        ASSERT_EQ(w.level()->InitGroups(), 0);
        EXPECT_EQ(w.level()->m_groupNum, walls + stones);
        EXPECT_EQ(ListLength(CTrapWallBehavior::m_Root), walls);
        EXPECT_EQ(ListLength(CTrapStonesBehavior::m_Root), stones);
    }
}

// An out-of-range waypoint id returns ERR_WAYPOINT, leaves a group of size 0 and clears its active
// flag. The later SetNewState, Update, SetSlot and ResetSlot calls run against no members and
// recruit none of the three NPCs present.
TEST(NpcGroup, WaypointOutsideTheMissionLeavesAnEmptyGroup)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    w.Members(3);
    CTrapWallBehavior* g = CTrapWallBehavior::AllocBehaviour();
    ASSERT_NE(g, nullptr);
    for (int wp : {-1, 999, 32767}) {
        EXPECT_EQ(g->InitFromWP(wp), CGroupBehavior::ERR_WAYPOINT) << wp;
        EXPECT_EQ(g->m_size, 0);
        EXPECT_FALSE(g->IsActive());
        g->SetNewState(1);
        g->Update();
        EXPECT_EQ(g->m_NumActors, 0);
        g->SetSlot(0, 0);
        g->ResetSlot(0);
    }
}

// The script op takes (waypoint, state). State 1 is hostile (attitude 2), 2 is friendly (attitude
// 1), 3 blocks guards (attitude 1) and 0 switches the group off. An op aimed at a plain or spawn
// waypoint, at an id outside the mission, or given no parameters leaves the group INACTIVE with
// attitude 0.
TEST(NpcGroup, ScriptAction112SwitchesOnlyTheGroupsOfAGroupWaypoint)
{
    using datakit::MissionScript;
    struct Case {
        const char* name;
        MissionScript script;
        int state, attitude;
    };
    const Case cases[] = {
        {"hostile", MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 1}), CTrapWallBehavior::BLOCK_ZABRIN, 2},
        {"friendly", MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 2}), CTrapWallBehavior::CALL_ZABRIN, 1},
        {"guards", MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 3}), CTrapWallBehavior::BLOCK_GUARDS, 1},
        {"off again", MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 1}).Op(OP_GROUP_STATE, {GW_GROUP, 0}),
         CTrapWallBehavior::INACTIVE, 0},
        {"not a group waypoint", MissionScript().Op(OP_GROUP_STATE, {GW_PLAIN, 1}), CTrapWallBehavior::INACTIVE, 0},
        {"a spawn waypoint", MissionScript().Op(OP_GROUP_STATE, {GW_SPAWN_1, 1}), CTrapWallBehavior::INACTIVE, 0},
        {"negative", MissionScript().Op(OP_GROUP_STATE, {-1, 1}), CTrapWallBehavior::INACTIVE, 0},
        {"beyond the mission", MissionScript().Op(OP_GROUP_STATE, {999, 1}), CTrapWallBehavior::INACTIVE, 0},
        {"no parameters", MissionScript().Op(OP_GROUP_STATE, {}), CTrapWallBehavior::INACTIVE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupWorld w(Scripted(c.script));
        ASSERT_TRUE(w.ok());
        w.RunScript();
        EXPECT_EQ(w.Group()->m_state, c.state);
        EXPECT_EQ(w.Group()->m_attitude, c.attitude);
    }
}

TEST(NpcGroup, ScriptAction112AttachesTheLinkedNpcsAndZeroHandsThemBack)
{
    GroupWorld on(Scripted(datakit::MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 1})));
    ASSERT_TRUE(on.ok());
    std::vector<CActorHuman*> npcs = on.Members(3);
    // An NPC at another spawn waypoint stays out.
    CActorHuman* other = on.Npc(7, 300, 300);
    CGroupBehavior* g = on.Group();
    // One frame before the script runs shows the group waiting, so any recruiting afterwards comes
    // from the state change alone.
    on.Frame();
    EXPECT_EQ(g->m_NumActors, 0) << "inactive: nobody recruited";
    on.RunScript();
    on.Frame();
    ASSERT_EQ(g->m_NumActors, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(npcs[i]->m_CurrentBehaviour, g) << i;
        EXPECT_EQ(npcs[i]->IsInGroupBehavior, 1);
        EXPECT_EQ(g->m_actors[i].m_actorID, i);
    }
    // The NPC at spawn 7 is not linked, so it keeps the default behaviour even though it stands in
    // the level with the members.
    EXPECT_EQ(other->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);

    // State 0: every NPC goes back to the default behaviour, idle; the group stays
    // listed and keeps running without NPCs.
    on.level()->SetGroupsState(GW_GROUP, 0);
    // State 0 releases the members on the next frame, not on the call. Each NPC gets the default
    // behaviour back and its IsInGroupBehavior flag cleared, while the group object stays in the
    // wall list.
    on.Frame();
    EXPECT_EQ(g->m_NumActors, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(npcs[i]->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(npcs[i]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
        EXPECT_EQ(npcs[i]->IsInGroupBehavior, 0);
        EXPECT_EQ(g->m_actors[i].m_actorID, -1);
        EXPECT_EQ(g->m_actors[i].slot, -1);
    }
    EXPECT_EQ(ListLength(CTrapWallBehavior::m_Root), 1);
    on.Frame();
    EXPECT_EQ(g->m_NumActors, 0);
}

// The wall and the stones are built directly, while the plain group comes from its pool. Every
// case first sets state 1, then attitude 7, so an attitude still at 7 afterwards means the new
// state left it alone.
TEST(NpcGroup, StatesOfTheWallTheStonesAndThePlainGroup)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    CTrapWallBehavior wall;
    CTrapStonesBehavior stones;
    CGroupBehavior* plain = CGroupBehavior::AllocBehaviour();
    ASSERT_NE(plain, nullptr);
    // The standings decide 256 and 257 for sure from 10 on.
    w.level()->m_groupstandings.InitStandings(10);
    struct Case {
        int state;
        int wall, wallAttitude, stones, stonesAttitude, plainAttitude;
    };
    // Each case starts from state 1 (hostile) with attitude 7.
    const Case cases[] = {
        {0, CTrapWallBehavior::INACTIVE, 0, CTrapStonesBehavior::INACTIVE, 0, 0},
        {1, CTrapWallBehavior::BLOCK_ZABRIN, 2, CTrapStonesBehavior::STOP_ZABRIN, 2, 2},
        {2, CTrapWallBehavior::CALL_ZABRIN, 1, CTrapStonesBehavior::HELP_ZABRIN, 1, 1},
        {3, CTrapWallBehavior::BLOCK_GUARDS, 1, CTrapStonesBehavior::STOP_ZABRIN, 7, 7},
        {256, CTrapWallBehavior::BLOCK_ZABRIN, 1, CTrapStonesBehavior::STOP_ZABRIN, 1, 7},
        {257, CTrapWallBehavior::BLOCK_ZABRIN, 1, CTrapStonesBehavior::STOP_ZABRIN, 1, 7},
        {4, CTrapWallBehavior::BLOCK_ZABRIN, 7, CTrapStonesBehavior::STOP_ZABRIN, 7, 7},
        {-1, CTrapWallBehavior::BLOCK_ZABRIN, 7, CTrapStonesBehavior::STOP_ZABRIN, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        wall.SetNewState(1);
        stones.SetNewState(1);
        wall.m_attitude = stones.m_attitude = plain->m_attitude = 7;
        wall.SetNewState(c.state);
        stones.SetNewState(c.state);
        // The plain group's attitude follows states 0 to 2 but ignores 3, 256 and 257. Its state
        // stays INACTIVE whatever is asked.
        plain->SetNewState(c.state);
        EXPECT_EQ(wall.m_state, c.wall);
        EXPECT_EQ(wall.m_attitude, c.wallAttitude);
        EXPECT_EQ(stones.m_state, c.stones);
        EXPECT_EQ(stones.m_attitude, c.stonesAttitude);
        EXPECT_EQ(plain->m_attitude, c.plainAttitude);
        EXPECT_EQ(plain->m_state, CGroupBehavior::INACTIVE);
    }
    // A hostile standing, read for the group's kind.
    w.level()->m_groupstandings.m_standings[CGroupBehavior::KIND_TRAP_STONES] = -10;
    stones.m_type = CGroupBehavior::KIND_TRAP_STONES;
    stones.SetNewState(256);
    EXPECT_EQ(stones.m_attitude, 2);
    // A kind the standings do not have decides nothing.
    stones.m_type = 7;
    stones.SetNewState(257);
    EXPECT_EQ(stones.m_attitude, 0);
}

TEST(NpcGroupStandings, ChanceBelowTenSureFromTenAndClampedUpdates)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    cGame* game = w.w->game();
    CGroupStandings st;
    // A fresh table holds 1 for types 0 to 2, and GetStanding returns 0 for any index outside
    // them.
    EXPECT_EQ(st.GetStanding(0), 1);
    EXPECT_EQ(st.GetStanding(2), 1);
    EXPECT_EQ(st.GetStanding(3), 0);
    EXPECT_EQ(st.GetStanding(-1), 0);
    struct Case {
        int standing, draw, result;
    };
    // A standing below 10 in size wins only when the draw lands below |standing| * 10. For
    // example, -9 with a draw of 89 gives 2 (hostile), but a draw of 90 gives 0. At 10 or beyond
    // the result is sure: 1 for positive and 2 for negative. A standing of 0 always gives 0.
    const Case cases[] = {
        {1, 9, 1},   {1, 10, 0},  {9, 89, 1},  {9, 90, 0},   {-9, 89, 2}, {-9, 90, 0},
        {0, 0, 0},   {10, 1000, 1}, {-10, 1000, 2}, {20, 1000, 1}, {-20, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standing << " draw " << c.draw);
        st.m_standings[1] = c.standing;
        // Fixes what the game's next random draw between 0 and 1000 returns, so each case's
        // outcome is known beforehand.
        SeedNextDraw(game, 0, 1000, c.draw);
        EXPECT_EQ(st.GetStandingResult(1, w.level()), c.result);
    }
    EXPECT_EQ(st.GetStandingResult(3, w.level()), 0);
    st.m_standings[1] = 5;
    // Without a level there is no draw to make, and the result is 0 even for a standing of 5.
    EXPECT_EQ(st.GetStandingResult(1, nullptr), 0);

    struct Update {
        int from, val, to;
    };
    // Sums are clamped to ±20, with no overflow: 3 + 0x7FFFFFFF gives 20. A sum of exactly 0 never
    // stays 0; it becomes 1 when val is positive and -1 otherwise. That is why 1 - 1 gives -1, -1
    // + 1 gives 1 and 0 + 0 gives -1.
    const Update updates[] = {{19, 5, 20}, {-19, -5, -20}, {1, -1, -1}, {-1, 1, 1}, {3, 0x7FFFFFFF, 20},
                              {-3, -0x7FFFFFFF, -20}, {0, 0, -1}};
    for (const Update& u : updates) {
        st.m_standings[0] = u.from;
        st.UpdateStanding(0, u.val);
        EXPECT_EQ(st.m_standings[0], u.to) << u.from << " + " << u.val;
    }
    st.InitStandings(1);
    // Index 3 lies outside the table and changes nothing. UpdateAllStandings(-4) then takes each
    // of the three standings from 1 to -3.
    st.UpdateStanding(3, 5);
    st.UpdateAllStandings(-4);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(st.GetStanding(t), -3);
}

TEST(NpcGroup, RecruitingLeavesFightersAndStopsAtADeadOrMissingNpc)
{
    // A fighter is left alone until it has left its fight.
    {
        GroupWorld w;
        ASSERT_TRUE(w.ok());
        // The guard in its fight is passed over without switching the group off. The next
        // BuildGroup after it returns to the default behaviour fills its member slot.
        std::vector<CActorHuman*> npcs = w.Members(3, CActorHuman::WP_GUARD);
        npcs[1]->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
        CGroupBehavior* g = w.Group();
        g->SetNewState(1);
        g->BuildGroup();
        EXPECT_EQ(g->m_state, CTrapWallBehavior::BLOCK_ZABRIN);
        EXPECT_EQ(g->m_NumActors, 2);
        EXPECT_EQ(g->m_actors[1].m_actorID, -1);
        npcs[1]->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        g->BuildGroup();
        EXPECT_EQ(g->m_NumActors, 3);
        EXPECT_EQ(g->m_actors[1].m_actorID, 1);
    }
    // A dying or inactive NPC switches the group off at once; the members after it
    // are not looked at.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how ? "inactive" : "dying");
        GroupWorld w;
        ASSERT_TRUE(w.ok());
        std::vector<CActorHuman*> npcs = w.Members(3);
        if (how)
            npcs[1]->clearActorFlag(ACTOR_FLAG_ACTIVE);
        else
            npcs[1]->SetHealthPoints(0);
        CGroupBehavior* g = w.Group();
        g->SetNewState(2);
        // A nonzero counter shows that the switch-off resets it to 0, along with the state and the
        // attitude.
        g->m_active_counter = 5;
        g->BuildGroup();
        EXPECT_EQ(g->m_state, CTrapWallBehavior::INACTIVE);
        EXPECT_EQ(g->m_attitude, 0);
        EXPECT_EQ(g->m_active_counter, 0);
        EXPECT_EQ(g->m_actors[0].m_actorID, 0);
        EXPECT_EQ(g->m_actors[1].m_actorID, -1);
        EXPECT_EQ(g->m_actors[2].m_actorID, -1);
        // The next frame lets the one recruited go again.
        g->Update();
        EXPECT_EQ(g->m_NumActors, 0);
        EXPECT_EQ(npcs[0]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    }
    // A link without an NPC switches the group off, but the search goes on.
    {
        GroupWorld w;
        ASSERT_TRUE(w.ok());
        // Only spawns 1 and 3 get NPCs, with level indices 0 and 1. The member between them has
        // none, so the group switches off, yet member 2 still takes index 1.
        w.Npc(1, 480, 600);
        w.Npc(3, 640, 600);
        CGroupBehavior* g = w.Group();
        g->SetNewState(1);
        g->BuildGroup();
        EXPECT_EQ(g->m_state, CTrapWallBehavior::INACTIVE);
        EXPECT_EQ(g->m_actors[0].m_actorID, 0);
        EXPECT_EQ(g->m_actors[2].m_actorID, 1);
        EXPECT_EQ(g->m_NumActors, 2);
    }
}

TEST(NpcGroup, MembersSharingASpawnWaypointEachHoldTheirOwnNpc)
{
    GroupSpec spec;
    spec.links = {1, 1, 1};
    GroupWorld w(spec);
    ASSERT_TRUE(w.ok());
    CActorHuman* a = w.Npc(1, 480, 600);
    CActorHuman* b = w.Npc(1, 560, 600);
    CGroupBehavior* g = w.Group();
    g->SetNewState(1);
    // All three links point at spawn 1, and each member takes a different NPC from it. The third
    // member stays empty, and here that does not switch the group off: it stays BLOCK_ZABRIN.
    g->BuildGroup();
    g->UpdateFormation();
    EXPECT_EQ(g->m_NumActors, 2);
    EXPECT_EQ(g->MemberNpc(0), a);
    EXPECT_EQ(g->MemberNpc(1), b);
    EXPECT_EQ(g->m_actors[2].m_actorID, -1);
    EXPECT_EQ(g->m_actors[1].slot, 1);
    EXPECT_EQ(g->m_state, CTrapWallBehavior::BLOCK_ZABRIN);

    // The NPC that leaves releases its own member, not the first of its spawn.
    b->SetBehaviour(CActorHuman::BEHAVIOUR_FLEE);
    EXPECT_EQ(g->MemberNpc(0), a);
    EXPECT_EQ(g->m_actors[0].slot, 0);
    EXPECT_EQ(g->m_actors[1].m_actorID, -1);
    EXPECT_EQ(g->m_actors[1].slot, -1);
    EXPECT_EQ(g->m_formation[1], -1);
    // Many frames later no member holds an NPC twice.
    for (int f = 0; f < 5; ++f) {
        w.Frame();
        for (int i = 0; i < 3; ++i)
            for (int k = i + 1; k < 3; ++k)
                if (g->m_actors[i].m_actorID >= 0) {
                    EXPECT_NE(g->m_actors[i].m_actorID, g->m_actors[k].m_actorID);
                }
    }
}

TEST(NpcGroup, AFullGroupTakesNoSeventeenthNpc)
{
    GroupSpec spec;
    spec.props = {0, 18};
    spec.links.assign(18, 1);
    GroupWorld w(spec);
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> npcs;
    for (int i = 0; i < 18; ++i)
        npcs.push_back(w.Npc(1, 100 + 50 * i, 300));
    CGroupBehavior* g = w.Group();
    ASSERT_EQ(g->m_size, 18);
    g->SetNewState(1);
    // Several frames give recruiting time to fill every member it will.
    for (int f = 0; f < 3; ++f)
        w.Frame();
    // Recruiting stops once MAX_ACTORS NPCs are held. Members 16 and 17 stay empty, and their NPCs
    // keep the default behaviour.
    EXPECT_EQ(g->m_NumActors, CBaseBehaviour::MAX_ACTORS);
    EXPECT_EQ(g->m_actors[15].m_actorID, 15);
    EXPECT_EQ(g->m_actors[16].m_actorID, -1);
    EXPECT_EQ(g->m_actors[17].m_actorID, -1);
    for (int i = 16; i < 18; ++i)
        EXPECT_EQ(npcs[i]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    // Three slots for sixteen members.
    int slotted = 0;
    // The default spec's three children cap the slots, however many members there are.
    for (int i = 0; i < 18; ++i)
        slotted += g->m_actors[i].slot >= 0 ? 1 : 0;
    EXPECT_EQ(slotted, 3);
}

// Found means a guard-kind NPC that is active and not destroyed, within 1000 cm on the plane and
// within 50 cm in height. Its heading from the point must also lie within maxAngle of the facing,
// and 4096 (a whole turn) lifts that limit. For example, (707, 707) lies 999698 cm² away, inside
// 1000000, while (708, 708) lies at 1002528, outside.
TEST(NpcGroup, FindActorsAroundPositionByPlaneHeightKindAndFlags)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    const Vector3d at(1000, 1000, 0);
    // Facing +x.
    const int east = (Atan2i(1, 0) + 1024) & 4095;
    struct Case {
        const char* name;
        int dx, dy, dz, wpType;
        u32 clear, set;
        int maxAngle, found;
    };
    const Case cases[] = {
        {"1000 cm along x", 1000, 0, 0, CActorHuman::WP_GUARD, 0, 0, 4096, 1},
        {"1001 cm along x", 1001, 0, 0, CActorHuman::WP_GUARD, 0, 0, 4096, 0},
        {"1000 cm along -y", 0, -1000, 0, CActorHuman::WP_GUARD, 0, 0, 4096, 1},
        {"diagonal inside", 707, 707, 0, CActorHuman::WP_GUARD, 0, 0, 4096, 1},
        {"diagonal outside", 708, 708, 0, CActorHuman::WP_GUARD, 0, 0, 4096, 0},
        {"50 cm up", 100, 0, 50, CActorHuman::WP_GUARD, 0, 0, 4096, 1},
        {"51 cm up", 100, 0, 51, CActorHuman::WP_GUARD, 0, 0, 4096, 0},
        {"50 cm down", 100, 0, -50, CActorHuman::WP_GUARD, 0, 0, 4096, 1},
        {"a civilian", 100, 0, 0, CActorHuman::WP_CIVILIAN, 0, 0, 4096, 0},
        {"inactive", 100, 0, 0, CActorHuman::WP_GUARD, ACTOR_FLAG_ACTIVE, 0, 4096, 0},
        {"destroyed", 100, 0, 0, CActorHuman::WP_GUARD, 0, ACTOR_FLAG_DESTROYED, 4096, 0},
        {"ahead in a quarter turn", 500, 0, 0, CActorHuman::WP_GUARD, 0, 0, 1024, 1},
        {"at the side of a quarter turn", 0, 500, 0, CActorHuman::WP_GUARD, 0, 0, 1024, 1},
        {"behind a quarter turn", -500, 10, 0, CActorHuman::WP_GUARD, 0, 0, 1024, 0},
    };
    CTrapStonesBehavior g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* l = w.level();
        // Each case first switches off every human already placed, so only the NPC placed next can
        // be found.
        for (int i = 0; i < l->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i)
            l->actors[ACTOR_TYPE_HUMAN][i]->clearActorFlag(ACTOR_FLAG_ACTIVE);
        CActorHuman* n = w.Npc(1, at.x + c.dx, at.y + c.dy, c.wpType);
        ASSERT_NE(n, nullptr);
        n->position.z = at.z + c.dz;
        n->clearActorFlag(c.clear);
        n->addActorFlag(c.set);
        CActor* found[CGroupBehavior::MAX_FOUND] = {};
        // The arguments are: radius 1000 cm, then the case's angle limit, then 50 cm of height.
        // The side case sits exactly 1024 off the facing and still counts.
        EXPECT_EQ(g.FindActorsAroundPosition(at, east, ACTOR_TYPE_HUMAN, NPC_KIND_GUARD, 1000, c.maxAngle, 50, found),
                  c.found);
        if (c.found) {
            EXPECT_EQ(found[0], n);
        }
    }
}

TEST(NpcGroup, FindActorsAroundPositionKeepsTheFirstTenInListOrder)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> guards;
    for (int i = 0; i < 12; ++i)
        guards.push_back(w.Npc(1, 1000 + 10 * i, 1000, CActorHuman::WP_GUARD));
    CTrapStonesBehavior g;
    CActor* found[CGroupBehavior::MAX_FOUND] = {};
    // All twelve guards qualify, yet only ten come back, and they come in the level's list order
    // rather than by distance.
    ASSERT_EQ(g.FindActorsAroundPosition(Vector3d(1000, 1000, 0), 0, ACTOR_TYPE_HUMAN, NPC_KIND_GUARD, 1000, 4096, 50,
                                         found),
              10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(found[i], guards[i]);
    // A list the level does not have finds nothing.
    EXPECT_EQ(g.FindActorsAroundPosition(Vector3d(1000, 1000, 0), 0, 42, -1, 1000, 4096, 50, found), 0);
    EXPECT_EQ(g.FindActorsAroundPosition(Vector3d(1000, 1000, 0), 0, -1, -1, 1000, 4096, 50, found), 0);
}

TEST(NpcGroup, AutoActivationOnlyChangesTheAttitudeAndOnlyWhenEnabled)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    WAYPOINT& wp = w.level()->GetGameResource()->m_waypoints[GW_GROUP];
    wp.areaMode = 1;
    wp.radius1 = 300;
    // With every standing at -10 the standing's answer is always hostile (2), so any attitude
    // change here comes from AutoActivate's own area check.
    w.level()->m_groupstandings.InitStandings(-10);
    CGroupBehavior* g = w.Group();
    g->SetNewState(1);
    g->m_attitude = 7;
    struct Case {
        u8 enabled, active;
        int heroDx;
        int attitude;
    };
    // Areamode 1 uses radius1 = 300 cm, and a hero at 300 cm or more counts as outside. The
    // attitude changes only on entering while inactive or on being outside while active. The state
    // stays BLOCK_ZABRIN in every case.
    const Case cases[] = {
        {0, 0, 0, 7},   // not enabled: nothing
        {1, 0, 299, 2}, // inside, not yet active: the standing's hostile answer
        {1, 0, 300, 7}, // on the circle is outside
        {1, 1, 0, 7},   // inside and active already
        {1, 1, 300, 2}, // outside while active
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.enabled << (int)c.active << " " << c.heroDx);
        w.w->Place(FxOfCmUp(GROUP_X + c.heroDx), FxOfCmUp(GROUP_Y), 0, 0);
        g->m_autoActivate = c.enabled;
        g->m_active = c.active;
        g->m_attitude = 7;
        g->AutoActivate();
        EXPECT_EQ(g->m_attitude, c.attitude);
        EXPECT_EQ(g->m_state, CTrapWallBehavior::BLOCK_ZABRIN);
    }
}

TEST(NpcGroup, ClearingWithoutForceKeepsTheNpcsWithin700CmOfTheHero)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> npcs = w.Members(3);
    CGroupBehavior* g = w.Group();
    g->SetNewState(1);
    g->BuildGroup();
    w.w->Place(FxOfCmUp(100), FxOfCmUp(100), 0, 0);
    const int heroX = w.w->hero->position.x, heroY = w.w->hero->position.y;
    npcs[0]->position.Init(heroX + 700, heroY, 0);
    npcs[1]->position.Init(heroX + 701, heroY, 0);
    npcs[2]->position.Init(heroX + 400, heroY + 400, 0);
    // Without force, only NPCs farther than 700 cm from the hero are released. The NPC at (400,
    // 400) lies about 566 cm away and stays, as does the one at exactly 700.
    g->ClearFormation(false);
    EXPECT_EQ(npcs[0]->m_CurrentBehaviour, g);
    EXPECT_EQ(npcs[1]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(npcs[2]->m_CurrentBehaviour, g);
    EXPECT_EQ(g->m_actors[1].m_actorID, -1);
    EXPECT_EQ(g->m_NumActors, 2);
    // With force every member is released, whatever its distance.
    g->ClearFormation(true);
    EXPECT_EQ(g->m_NumActors, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g->m_actors[i].m_actorID, -1);
}

TEST(NpcGroup, MissionStartResetsTheStandingsAndMakesTheGroups)
{
    GroupWorld w;
    ASSERT_TRUE(w.w->ok());
    Level* l = w.level();
    // The level's groups are freed and the standings set to 5 first, so the calls below have to
    // rebuild both.
    l->FreeGroups();
    l->m_groupstandings.InitStandings(5);
    // InitMission(0) puts every standing back to 1, the same value a fresh table holds.
    ASSERT_EQ(l->InitMission(0), 0);
    for (int t = 0; t < CGroupStandings::NUM_TYPES; ++t)
        EXPECT_EQ(l->m_groupstandings.GetStanding(t), 1);
    // InitMission(2) builds the group list: one wall group from the group waypoint.
    ASSERT_EQ(l->InitMission(2), 0);
    ASSERT_EQ(l->m_groupNum, 1);
    EXPECT_EQ(l->m_groupList[0]->m_wpID, GW_GROUP);
    EXPECT_EQ(l->m_groupList[0]->GetBehaviourType(), CTrapWallBehavior::BEHAVIOUR_TYPE);
}
