// NPCs in the level: placement from the waypoints' children, references through
// the actor resolver, the area bound, and the frame hold.
#include <gtest/gtest.h>

#include <vector>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CGrenardierBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"
#include "Storage/Pack.h"

using qvtest::NpcWorld;
using datakit::MissionResource;
using datakit::ResWaypoint;

namespace {

// Builds five waypoints for the tests below: a start, a guards waypoint whose three children are
// placed, not placed and placed, a pool, a bomber with one placed child, and an area at (500,500)
// with both radii 100 that the bound test uses.
MissionResource NpcResource()
{
    MissionResource r;
    ResWaypoint start;
    start.id = 0;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    r.waypoints.push_back(start);
    ResWaypoint guards;
    guards.id = 1;
    guards.type = 0;
    guards.x = 1000;
    guards.y = 1000;
    guards.z = 20;
    guards.props = {0, 6};
    // flags, x, y, z (x and y relative to the waypoint): placed, not placed, placed.
    guards.children = {{2, 50, 0, 0}, {0, -50, 0, 0}, {2, 0, 80, 0}};
    r.waypoints.push_back(guards);
    ResWaypoint pool;
    pool.id = 2;
    pool.type = 7;
    pool.props = {2};
    r.waypoints.push_back(pool);
    ResWaypoint bomber;
    bomber.id = 3;
    bomber.type = 23;
    bomber.x = 600;
    bomber.y = 600;
    bomber.children = {{2, 0, 0, 0}};
    r.waypoints.push_back(bomber);
    ResWaypoint area;
    area.id = 4;
    area.type = 1;
    area.x = 500;
    area.y = 500;
    area.areaMode = 2;
    area.radius1 = 100;
    area.radius2 = 100;
    r.waypoints.push_back(area);
    return r;
}

} // namespace

// Expects five human slots: two guards, one grenadier and two slots that are never placed.
TEST(NpcLevel, NpcsArePlacedOnTheChildrenOfTheirWaypoints)
{
    const MissionResource res = NpcResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    Level* lvl = w.level();
    // The fixture made an empty list; the level builds its own in its place.
    ASSERT_EQ(lvl->InitNPCs(), 0);
    ASSERT_EQ(lvl->nb_of_actors[ACTOR_TYPE_HUMAN], 5);

    CActorHuman* npcs[5];
    for (int k = 0; k < 5; ++k) {
        // The human list is ordered by actor id: slot k holds the NPC whose id is k.
        npcs[k] = static_cast<CActorHuman*>(lvl->actors[ACTOR_TYPE_HUMAN][k]);
        ASSERT_NE(npcs[k], nullptr);
        EXPECT_EQ(npcs[k]->GetActorType(), ACTOR_TYPE_HUMAN);
        EXPECT_EQ(npcs[k]->GetActorId(), k);
    }
    // Positions are compared with the level's own copy of the children, not with the offsets
    // written in NpcResource.
    WAYPOINT& g = lvl->m_gameResource.m_waypoints[1];
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        CActorHuman* n = npcs[k];
        // Child 1 has flags 0 and is skipped, so NPC 0 sits on child 0 and NPC 1 on child 2; each
        // placed child's actorId points back to its NPC.
        const int c = k == 0 ? 0 : 2;
        EXPECT_TRUE(n->IsActive());
        EXPECT_EQ(n->m_actorType, NPC_KIND_GUARD);
        EXPECT_EQ(n->m_appearence, 29);
        EXPECT_EQ(n->m_category, 3);
        EXPECT_EQ(n->position.x, g.pChildren[c].x);
        EXPECT_EQ(n->position.y, g.pChildren[c].y);
        // The z of 20 comes from the waypoint, since each child's own z is 0.
        EXPECT_EQ(n->position.z, 20);
        EXPECT_EQ(n->wID, 1);
        EXPECT_EQ(n->m_initialWaypointID, 1);
        EXPECT_EQ(n->cID, c);
        EXPECT_EQ(g.pChildren[c].actorId, k);
        ASSERT_NE(n->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
        // The first update places it.
        EXPECT_EQ(n->m_state, HumanState::NONE);
    }
    EXPECT_EQ(npcs[2]->m_actorType, NPC_KIND_GRENADIER);
    EXPECT_EQ(npcs[2]->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_GRENADIER);
    // Slots 3 and 4 exist but are not placed: they are inactive, parked at z -500, with wID -1 and
    // no behaviour.
    for (int k = 3; k < 5; ++k) {
        EXPECT_FALSE(npcs[k]->IsActive());
        EXPECT_EQ(npcs[k]->position.z, -500);
        EXPECT_EQ(npcs[k]->wID, -1);
        EXPECT_EQ(npcs[k]->m_CurrentBehaviour, nullptr);
    }
    // The frame walks the default behaviours, newest first; the clear frees them.
    lvl->UpdateBehaviours(false);
    // The default behaviour list must be non-empty after the update, so the empty roots checked
    // after ClearMission come from the clear itself, not from a list that was never filled.
    ASSERT_NE(CDefaultBehaviour::m_Root, nullptr);
    lvl->ClearMission(FALSE, false);
    EXPECT_EQ(CDefaultBehaviour::m_Root, nullptr);
    EXPECT_EQ(CGrenardierBehaviour::m_Root, nullptr);
}

TEST(NpcLevel, SavedReferencesResolveToTheNpc)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    // An NPC is added first so that the reference written below is not to the first NPC in the
    // list.
    w.AddNpc(2, 0);
    CActorHuman* second = w.AddNpc(0, 0);
    ASSERT_NE(second, nullptr);
    std::vector<u8> buffer(64);
    Pack out(buffer.data(), (int)buffer.size());
    // A reference and a null go back to back into the same 64-byte buffer and are read back in
    // that order.
    out.WriteEx(second);
    out.WriteEx(nullptr);
    Pack in(buffer.data(), (int)buffer.size());
    CActor* read = nullptr;
    in.ReadEx(&read);
    EXPECT_EQ(read, second);
    in.ReadEx(&read);
    EXPECT_EQ(read, nullptr);
    // An index the list does not have reads as none.
    Pack bad(buffer.data(), (int)buffer.size());
    bad.WriteS32(ACTOR_TYPE_HUMAN);
    bad.WriteS32(99);
    Pack back(buffer.data(), (int)buffer.size());
    // read starts non-null so the check shows ReadEx sets it to nullptr rather than leaving it
    // unchanged.
    read = second;
    back.ReadEx(&read);
    EXPECT_EQ(read, nullptr);
}

TEST(NpcLevel, AreaBoundKeepsTheNpcInsidePerAxis)
{
    const MissionResource res = NpcResource();
    NpcWorld w(&res);
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(0, 0);
    ASSERT_NE(n, nullptr);
    // With no area bound, any point, however far away, counts as inside.
    EXPECT_FALSE(n->IsOutsideBoundArea(99999, 99999, 0));
    n->KeepInsideBoundArea(); // no area: nothing
    WAYPOINT& area = w.level()->m_gameResource.m_waypoints[4];
    // The bound points into the level's waypoint 4, at (500,500) with both radii 100.
    n->m_AreaBound = &area;
    EXPECT_TRUE(n->IsAreaBound());

    // Outside before it was ever inside: nowhere to go back to.
    n->position.Init(650, 300, 0);
    n->KeepInsideBoundArea();
    EXPECT_EQ(n->position.x, 650);
    EXPECT_EQ(n->position.y, 300);
    EXPECT_FALSE(n->m_HasLastValidAreaPos);

    // A point inside the area gets recorded as the last valid position.
    n->position.Init(520, 530, 0);
    EXPECT_FALSE(n->IsOutsideBoundArea());
    n->KeepInsideBoundArea();
    EXPECT_TRUE(n->m_HasLastValidAreaPos);
    // Out along x only: x goes back, y stays.
    n->position.Init(650, 540, 0);
    EXPECT_TRUE(n->IsOutsideBoundArea());
    n->KeepInsideBoundArea();
    // x returns to 520, the last x that was inside.
    EXPECT_EQ(n->position.x, 520);
    EXPECT_EQ(n->position.y, 540);
    // Out along y only.
    n->position.Init(530, 300, 0);
    // y returns to 540, not the 530 first recorded: the y that stayed inside at the previous step
    // became the last valid y.
    n->KeepInsideBoundArea();
    EXPECT_EQ(n->position.x, 530);
    EXPECT_EQ(n->position.y, 540);
    // Out along both: back to the last position inside.
    n->position.Init(650, 300, 0);
    n->KeepInsideBoundArea();
    // Both axes come back as (530,540), each kept from the previous step where it was inside.
    EXPECT_EQ(n->position.x, 530);
    EXPECT_EQ(n->position.y, 540);
}

TEST(NpcLevel, QueriesOfStateAndKind)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(2, 1);
    EXPECT_TRUE(n->IsFemale());
    EXPECT_FALSE(n->IsDying());
    // The loop relies on every state value from FALL_TO_DEATH through FADE_DIE_NO_ORB being both a
    // death state and inert.
    for (int s = HumanState::FALL_TO_DEATH; s <= HumanState::FADE_DIE_NO_ORB; ++s) {
        n->m_state = (HumanState::_enum)s;
        EXPECT_TRUE(n->IsDeathState(0));
        EXPECT_TRUE(n->IsInert());
    }
    n->m_state = HumanState::DO_NOT_DIE_YET;
    EXPECT_FALSE(n->CanBeUndressed());
    // Undressing needs ACTOR_FLAG_UNDRESSABLE; the state alone does not allow it.
    n->addActorFlag(ACTOR_FLAG_UNDRESSABLE);
    EXPECT_TRUE(n->CanBeUndressed());
    n->m_state = HumanState::LOOK_AT;
    EXPECT_TRUE(n->IsIdleOnGround());
    EXPECT_TRUE(n->IsReadyForActions());
    // Locked walk commands stop the NPC counting as idle on the ground; unlocking clears that
    // before the next checks.
    n->LockWalkCommands();
    EXPECT_FALSE(n->IsIdleOnGround());
    n->UnLockWalkCommands();
    // Zero health makes it dying although the state is still LOOK_AT.
    n->SetHealthPoints(0);
    EXPECT_TRUE(n->IsDying());
    n->m_state = HumanState::COMBAT_HIT;
    EXPECT_TRUE(n->IsBeingHurt());
    n->m_state = HumanState::IDLE;
    // Being hurt is also read from the animation, so an IDLE NPC playing animation 350 counts as
    // hurt.
    n->SetAnim(350, 1);
    EXPECT_TRUE(n->IsBeingHurt());
    n->ActionSetSleepy(1);
    EXPECT_TRUE(n->getActorFlag(ACTOR_FLAG_SLEEPY));
    n->ActionSetSleepy(0);
    EXPECT_FALSE(n->getActorFlag(ACTOR_FLAG_SLEEPY));
}

TEST(NpcLevel, HealthBarByStateBehaviourAndKind)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* guard = w.AddNpc(0, 0);
    CActorHuman* civilian = w.AddNpc(2, 0);
    CActorHuman* archer = w.AddNpc(12, 0);
    CActorHuman* axe = w.AddNpc(15, 30);
    // A guard shows the bar in a combat state or a combat behaviour, but not while idle in its
    // default one.
    EXPECT_FALSE(guard->ShowsHealthBar());
    guard->m_state = HumanState::COMBAT_BLOCK;
    EXPECT_TRUE(guard->ShowsHealthBar());
    guard->m_state = HumanState::IDLE;
    guard->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_TRUE(guard->ShowsHealthBar());
    // Civilians never show it.
    civilian->m_state = HumanState::COMBAT_BLOCK;
    EXPECT_FALSE(civilian->ShowsHealthBar());
    // Archers while the hero fights, unless he is in a stealth kill.
    EXPECT_FALSE(archer->ShowsHealthBar());
    // Archers follow the hero's state, not their own.
    w.hero->m_state = ZabrinState::COMBAT_IDLE;
    EXPECT_TRUE(archer->ShowsHealthBar());
    w.hero->m_state = (ZabrinState::_enum)60;
    EXPECT_FALSE(archer->ShowsHealthBar());
    // The axe heavy in its behaviour, while no boss icon is up.
    axe->SetBehaviour(CActorHuman::BEHAVIOUR_AXE);
    EXPECT_EQ(axe->m_state, HumanState::AXEGUY_IDLE);
    EXPECT_TRUE(axe->ShowsHealthBar());
    // With the boss icon on, the axe NPC hides its bar even in that behaviour.
    w.level()->m_bBossIconOn = 1;
    EXPECT_FALSE(axe->ShowsHealthBar());
}
