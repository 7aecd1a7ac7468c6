// The behaviour framework: attaching and leaving, the pools and their lists, the
// class walk, the NPC list with its avoidance data, and the avoidance walk.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CGroupBehavior.h"
#include "Actors/Behaviours/CShieldGuyBehavior.h"
#include "Actors/Behaviours/CTrapStonesBehavior.h"
#include "Actors/Behaviours/CTrapWallBehavior.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
// H shortens the human state names used in the expected states below.
typedef HumanState H;

namespace {

// A per-NPC behaviour of the test's own with its lists, recording its updates;
// one may release its NPC during its update.
std::vector<int>* g_order = nullptr;

// Each test object is a per-NPC behaviour, so its single member sits in slot 0 and RemoveActor(0)
// empties it.
class CRecordingBehaviour : public CBaseBehaviour {
public:
    // Head of the live list: AllocPooled pushes each new object here, so it always points at the
    // newest one and UpdateList starts from it.
    static CBaseBehaviour* s_root;
    // Head of the free list that FreeToPool fills when an object is released.
    static CBaseBehaviour* s_free;
    // Pushed into g_order on every update, so the walk order can be read back as a list of tags.
    int tag = 0;
    bool releaseSelf = false;
    // Freeing goes through FreeToPool with this class's own two heads, which is how a released
    // object turns up on s_free.
    void FreeBehaviour() override { FreeToPool(&s_root, &s_free); }
    int GetBehaviourType() override { return 99; }
    // Records first and only then releases, so a self-releasing object still appears in the order
    // of the walk that released it.
    void Update() override
    {
        // g_order is null outside the class walk test, so updates elsewhere record nothing.
        if (g_order)
            g_order->push_back(tag);
        // The member count guard keeps an already emptied object from removing a second time.
        if (releaseSelf && m_NumActors > 0)
            RemoveActor(0);
    }
};
// Both heads start empty; the class walk test clears them again with ClearList before it ends.
CBaseBehaviour* CRecordingBehaviour::s_root = nullptr;
CBaseBehaviour* CRecordingBehaviour::s_free = nullptr;

} // namespace

// SetBehaviour by type: a repeat keeps the same object, a change to combat frees the default
// object and raises the alarm icon, NONE detaches, and the shield and charger types put their NPC
// into their own idle state and animation at once.
TEST(NpcBehaviour, SetBehaviourAttachesDetachesAndIgnoresTheSameType)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* npc = w.AddNpc(0, 0);
    ASSERT_NE(npc, nullptr);

    npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    CBaseBehaviour* first = npc->m_CurrentBehaviour;
    ASSERT_NE(first, nullptr);
    // The default object reports type 1 and holds this NPC in slot 0, its only member.
    EXPECT_EQ(first->GetBehaviourType(), 1);
    EXPECT_EQ(first->GetActorIdx(npc), 0);
    npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    // The repeated type returns before any allocation: the very same object stays attached.
    EXPECT_EQ(npc->m_CurrentBehaviour, first);

    npc->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_TRUE(npc->IsInCombat());
    EXPECT_EQ(npc->m_iconAboveHead_type, 0 + ICON_OBJECT_ALARM);
    // The per-NPC default object went back to its free list.
    EXPECT_EQ(CDefaultBehaviour::m_Root, nullptr);
    EXPECT_EQ(CDefaultBehaviour::m_FreeRoot, first);

    // The same type again changes nothing, not even the icon.
    npc->ResetIcon();
    npc->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_EQ(npc->m_iconAboveHead_type, 0);
    EXPECT_TRUE(npc->IsInCombat());

    // NONE leaves the NPC with no behaviour at all and no longer counted in combat.
    npc->SetBehaviour(CActorHuman::BEHAVIOUR_NONE);
    EXPECT_EQ(npc->m_CurrentBehaviour, nullptr);
    EXPECT_FALSE(npc->IsInCombat());
    // The shared ring stays, empty.
    ASSERT_NE(CCombatBehaviour::m_Root, nullptr);
    EXPECT_EQ(CCombatBehaviour::m_Root->m_NumActors, 0);

    // Special behaviours start their own idle.
    CActorHuman* shield = w.AddNpc(18, 0);
    ASSERT_NE(shield, nullptr);
    // The shield guard starts in plain IDLE with animation 432, the charger in CHARGERGUY_IDLE
    // with animation 326; both are set while attaching, before any update.
    shield->SetBehaviour(CActorHuman::BEHAVIOUR_SHIELD);
    EXPECT_EQ(shield->m_state, H::IDLE);
    EXPECT_EQ(shield->GetCurrentAnim(), 432);
    CActorHuman* charger = w.AddNpc(16, 31);
    ASSERT_NE(charger, nullptr);
    charger->SetBehaviour(CActorHuman::BEHAVIOUR_CHARGER);
    EXPECT_EQ(charger->m_state, H::CHARGERGUY_IDLE);
    EXPECT_EQ(charger->GetCurrentAnim(), 326);
}

// MAX_ACTORS NPCs fill the shared combat ring; the next join finds no slot, and the NPC is left
// with no behaviour and no alarm icon, so the icon is raised only on a successful join.
TEST(NpcBehaviour, FullRingLeavesTheSeventeenthWithoutBehaviourOrIcon)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    for (int i = 0; i < CBaseBehaviour::MAX_ACTORS; ++i) {
        CActorHuman* n = w.AddNpc(0, 0);
        ASSERT_NE(n, nullptr);
        n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
        ASSERT_TRUE(n->IsInCombat());
    }
    CActorHuman* late = w.AddNpc(0, 0);
    ASSERT_NE(late, nullptr);
    late->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    EXPECT_EQ(late->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(late->m_iconAboveHead_type, 0);
}

// IsInGroupBehavior follows membership whichever way the NPC leaves, by the group's own
// RemoveActor or by switching to another type; an emptied trap wall group stays on m_Root and
// never reaches m_FreeRoot.
TEST(NpcBehaviour, GroupMembershipIsMarkedForTheMinimap)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* npc = w.AddNpc(0, 0);
    ASSERT_NE(npc, nullptr);
    // Trap groups come straight from their pool and are attached by pointer rather than by type.
    CTrapWallBehavior* group = CTrapWallBehavior::AllocBehaviour();
    ASSERT_NE(group, nullptr);
    npc->SetBehaviour(group);
    EXPECT_EQ(npc->m_CurrentBehaviour, group);
    EXPECT_EQ(npc->IsInGroupBehavior, 1);
    // Leaving by the group's own hand clears the mark too.
    group->RemoveActor(npc);
    EXPECT_EQ(npc->IsInGroupBehavior, 0);
    npc->SetBehaviour(group);
    EXPECT_EQ(npc->IsInGroupBehavior, 1);
    // The last NPC leaving a trap group leaves the group listed.
    npc->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(npc->IsInGroupBehavior, 0);
    EXPECT_EQ(group->m_NumActors, 0);
    EXPECT_EQ(CTrapWallBehavior::m_Root, group);
    EXPECT_EQ(CTrapWallBehavior::m_FreeRoot, nullptr);
}

// AllocBehaviour pushes onto m_Root, FreeBehaviour unlinks an object and moves it to m_FreeRoot,
// and the next AllocBehaviour takes from the free list first and resets its fields.
TEST(NpcBehaviour, FreedPoolObjectComesBackReinitialised)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CDefaultBehaviour* a = CDefaultBehaviour::AllocBehaviour();
    CDefaultBehaviour* b = CDefaultBehaviour::AllocBehaviour();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(CDefaultBehaviour::m_Root, b);
    // Fields dirtied on purpose; reuse must bring them back to 350 and 0, the values a fresh
    // default object carries.
    a->m_RandomDistLimit = 5;
    a->m_flags = 3;
    a->FreeBehaviour();
    EXPECT_EQ(CDefaultBehaviour::m_FreeRoot, a);
    EXPECT_EQ(CDefaultBehaviour::m_Root, b);
    // a sat below b, so freeing it must also clear b's link to it, not only touch the head.
    EXPECT_EQ(b->m_Prev, nullptr);
    CDefaultBehaviour* c = CDefaultBehaviour::AllocBehaviour();
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->m_RandomDistLimit, 350);
    EXPECT_EQ(c->m_flags, 0);
    EXPECT_EQ(c->m_NumActors, 0);
    EXPECT_EQ(CDefaultBehaviour::m_FreeRoot, nullptr);
    EXPECT_EQ(CDefaultBehaviour::m_Root, c);
    // The reused object becomes the new head above b, so b is again reached through its m_Prev.
    EXPECT_EQ(c->m_Prev, b);
}

// UpdateList starts at the head and moves to older objects, so the three run newest first: tags 2,
// 1, 0.
TEST(NpcBehaviour, ClassWalkVisitsNewestFirstAndSurvivesASelfRelease)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    std::vector<int> order;
    g_order = &order;
    CActorHuman* n1 = w.AddNpc(2, 0);
    CActorHuman* n2 = w.AddNpc(2, 0);
    CActorHuman* n3 = w.AddNpc(2, 0);
    CRecordingBehaviour* bs[3];
    CActorHuman* ns[3] = {n1, n2, n3};
    for (int i = 0; i < 3; ++i) {
        bs[i] = CBaseBehaviour::AllocPooled<CRecordingBehaviour>(&CRecordingBehaviour::s_root,
                                                                 &CRecordingBehaviour::s_free);
        ASSERT_NE(bs[i], nullptr);
        bs[i]->tag = i;
        ns[i]->SetBehaviour(bs[i]);
    }
    CBaseBehaviour::UpdateList(CRecordingBehaviour::s_root);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));

    // The middle one releases its NPC (and so itself): the older one still runs.
    order.clear();
    // Object 1 now removes its NPC inside its own update and is moved to s_free mid-walk, yet the
    // walk still reaches object 0.
    bs[1]->releaseSelf = true;
    CBaseBehaviour::UpdateList(CRecordingBehaviour::s_root);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(n2->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(CRecordingBehaviour::s_free, bs[1]);

    // Clearing the global and both lists detaches the two remaining NPCs, as the checks below
    // show.
    g_order = nullptr;
    CBaseBehaviour::ClearList(&CRecordingBehaviour::s_root);
    CBaseBehaviour::ClearList(&CRecordingBehaviour::s_free);
    EXPECT_EQ(n1->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(n3->m_CurrentBehaviour, nullptr);
}

// RemoveActor(0) fills the hole with the last member: c moves from slot 2 to slot 0 and takes its
// per-slot avoidance data along, while b keeps slot 1.
TEST(NpcBehaviour, RemovingSlotZeroMovesTheLastWithItsAvoidanceData)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* a = w.AddNpc(0, 0);
    CActorHuman* b = w.AddNpc(0, 0);
    CActorHuman* c = w.AddNpc(0, 0);
    for (CActorHuman* n : {a, b, c})
        n->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    CBaseBehaviour* ring = a->m_CurrentBehaviour;
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->m_NumActors, 3);
    // Slot 2 gets distinct values so they can be traced to slot 0 after the move.
    ring->m_IsResolvingCollision[2] = 1;
    ring->m_WasRunning[2] = 1;
    ring->m_DestX[2] = 11;
    ring->m_DestY[2] = 22;
    ring->m_DestZ[2] = 33;
    ring->RemoveActor(0);
    EXPECT_EQ(a->m_CurrentBehaviour, nullptr);
    ASSERT_EQ(ring->m_NumActors, 2);
    EXPECT_EQ(ring->GetActor(0), c);
    EXPECT_EQ(ring->GetActor(1), b);
    EXPECT_EQ(ring->GetActor(2), nullptr);
    EXPECT_EQ(ring->m_IsResolvingCollision[0], 1);
    EXPECT_EQ(ring->m_WasRunning[0], 1);
    EXPECT_EQ(ring->m_DestX[0], 11);
    EXPECT_EQ(ring->m_DestY[0], 22);
    EXPECT_EQ(ring->m_DestZ[0], 33);
    // Out of range and strangers are ignored; a second add is refused.
    ring->RemoveActor(5);
    ring->RemoveActor(a);
    EXPECT_EQ(ring->m_NumActors, 2);
    EXPECT_FALSE(ring->AddActor(b));
}

// The first collision saves the NPC's target and gait in its slot and locks walk commands; later
// collisions choose new side steps but keep that destination, and once the NPC stands idle Update
// sends it on to the destination and clears the flag.
TEST(NpcBehaviour, AvoidanceWalkKeepsTheFirstDestinationAndResumes)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    for (bool running : {false, true}) {
        SCOPED_TRACE(running);
        CActorHuman* n = w.AddNpc(2, 0);
        ASSERT_NE(n, nullptr);
        n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
        CBaseBehaviour* b = n->m_CurrentBehaviour;
        n->ActionSetIdle(true);
        // A point 900 units east along the NPC's row; it becomes the saved destination.
        const int dx = n->position.x + 900, dy = n->position.y;
        if (running)
            n->ActionRunTo(dx, dy, 0);
        else
            n->ActionWalkTo(dx, dy, 0);
        ASSERT_EQ(n->m_state, running ? H::RUN : H::WALK);

        // The first collision of the walk records dx and whether the NPC was running.
        b->HandleLevelCollision(0, 0, 0);
        EXPECT_EQ(b->m_IsResolvingCollision[0], 1);
        EXPECT_EQ(b->m_WasRunning[0], running ? 1 : 0);
        EXPECT_EQ(b->m_DestX[0], dx);
        EXPECT_EQ(n->m_WalkLocked, 1);
        // A second collision draws a new side step but keeps the destination.
        b->HandleActorCollision(0, w.hero);
        EXPECT_EQ(b->m_DestX[0], dx);
        // While the slot is resolving a collision, the behaviour reports it as not ready for
        // actions.
        EXPECT_EQ(b->ActorReadyForActions(0), 0);
        // Locked: nobody else redirects it.
        n->ActionWalkTo(0, 0, 0);
        EXPECT_NE(n->m_targetX, 0);

        // Still walking: nothing resumes.
        n->m_state = H::WALK;
        b->Update();
        EXPECT_EQ(b->m_IsResolvingCollision[0], 1);
        EXPECT_EQ(n->m_WalkLocked, 1);
        // Idle on the ground: on to the saved destination.
        n->m_state = H::IDLE;
        b->Update();
        EXPECT_EQ(b->m_IsResolvingCollision[0], 0);
        EXPECT_EQ(n->m_state, running ? H::RUN : H::WALK);
        EXPECT_EQ(n->m_targetX, dx);
        EXPECT_EQ(n->m_targetY, dy);
    }
}

// In a combat state such as COMBAT_BLOCK a wall collision drops the avoidance walk and unlocks
// walk commands instead of stepping aside.
TEST(NpcBehaviour, CollisionInCombatCancelsTheWalkAndNearFallLimit)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(0, 0);
    n->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    CBaseBehaviour* b = n->m_CurrentBehaviour;
    b->m_IsResolvingCollision[0] = 1;
    n->LockWalkCommands();
    n->m_state = H::COMBAT_BLOCK;
    b->HandleWallCollision(0, nullptr, 0);
    EXPECT_EQ(b->m_IsResolvingCollision[0], 0);
    EXPECT_EQ(n->m_WalkLocked, 0);

    // The default behaviour drops only toward a lower destination.
    n->m_targetZ = n->position.z - 100;
    n->m_state = H::WALK;
    // 0x50000 is the limit: a drop of exactly that keeps the NPC walking, 0x4FFFF starts a fall,
    // given that the target lies 100 units lower.
    b->HandleNearFallEvent(0, 0x50000);
    EXPECT_EQ(n->m_state, H::WALK);
    b->HandleNearFallEvent(0, 0x4FFFF);
    EXPECT_EQ(n->m_state, H::FALL);

    b->m_IsResolvingCollision[0] = 1;
    n->m_state = H::WALK;
    // CancelColAvoid clears the flag and stops the NPC where it stands, in IDLE.
    b->CancelColAvoid(0);
    EXPECT_EQ(b->m_IsResolvingCollision[0], 0);
    EXPECT_EQ(n->m_state, H::IDLE);
}

// ShouldTestForJumpFall reads only the hero: it holds while he is on the ground in a state outside
// the eight listed values, and fails for each of those and whenever he is off the ground.
TEST(NpcBehaviour, JumpFallFollowsTheHeroOnlyOnTheGround)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(300 << 16, 300 << 16, 0);
    w.hero->m_state = ZabrinState::IDLE;
    EXPECT_TRUE(CBaseBehaviour::ShouldTestForJumpFall());
    for (int s : {5, 7, 9, 11, 20, 31, 102, 104}) {
        w.hero->m_state = (ZabrinState::_enum)s;
        EXPECT_FALSE(CBaseBehaviour::ShouldTestForJumpFall()) << s;
    }
    w.hero->m_state = ZabrinState::IDLE;
    w.hero->m_on_ground = 0;
    EXPECT_FALSE(CBaseBehaviour::ShouldTestForJumpFall());
}

// ClearMission empties every behaviour list, live and free, and sets the level's m_Ysel to null.
TEST(NpcBehaviour, MissionClearFreesEveryPool)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* a = w.AddNpc(0, 0);
    CActorHuman* b = w.AddNpc(18, 0);
    a->SetBehaviour(CActorHuman::BEHAVIOUR_DEFAULT);
    // The extra allocate and free leaves an object on the default free list, so the clear is
    // checked against a non-empty free list as well.
    CDefaultBehaviour::AllocBehaviour()->FreeBehaviour();
    b->SetBehaviour(CActorHuman::BEHAVIOUR_SHIELD);
    a->SetBehaviour(CActorHuman::BEHAVIOUR_COMBAT);
    w.level()->ClearMission(FALSE, false);
    EXPECT_EQ(CDefaultBehaviour::m_Root, nullptr);
    EXPECT_EQ(CDefaultBehaviour::m_FreeRoot, nullptr);
    EXPECT_EQ(CCombatBehaviour::m_Root, nullptr);
    EXPECT_EQ(CShieldGuyBehavior::m_Root, nullptr);
    EXPECT_EQ(w.level()->m_Ysel, nullptr);
}

// AddToList pushes onto the head, so c is the root; RemoveFromList unlinks only the head, clears
// both its links and makes the next older object the head with no m_Next.
TEST(NpcBehaviour, UnlinkingTheHeadLeavesTheOlderOnesListed)
{
    CBaseBehaviour* root = nullptr;
    CRecordingBehaviour a, b, c;
    for (CBaseBehaviour* x : {(CBaseBehaviour*)&a, (CBaseBehaviour*)&b, (CBaseBehaviour*)&c})
        CBaseBehaviour::AddToList(&root, x);
    ASSERT_EQ(root, &c);
    CBaseBehaviour::RemoveFromList(&root);
    EXPECT_EQ(root, &b);
    EXPECT_EQ(b.m_Next, nullptr);
    EXPECT_EQ(b.m_Prev, &a);
    EXPECT_EQ(c.m_Next, nullptr);
    EXPECT_EQ(c.m_Prev, nullptr);
    CBaseBehaviour::RemoveFromList(&root);
    CBaseBehaviour::RemoveFromList(&root);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(a.m_Next, nullptr);
    // An empty list stays empty.
    CBaseBehaviour::RemoveFromList(&root);
    EXPECT_EQ(root, nullptr);
}

// The handlers some behaviours leave empty: the heavy enemies and the sword
// master never drop down a ledge, the behaviours without a climb ignore a hang,
// the follower has no use for a stuck walk, a finished order, the script's hints
// or drawing, and the plain group has no formation, no acts and nothing to do
// at a death.
TEST(NpcBehaviour, HandlersLeftEmptyChangeNothing)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    w.PlaceOnGround(300 << 16, 300 << 16, 0);
    // A single plain group serves every group case; its m_state and m_attitude are set to odd
    // values before each call, so a handler that touched them would be caught.
    CGroupBehavior* plain = CGroupBehavior::AllocBehaviour();
    ASSERT_NE(plain, nullptr);
    struct Case {
        const char* name;
        int wpType, appearance, behaviour;
        std::function<void(CBaseBehaviour*)> call;
    };
    // A small drop, under the near-fall limit checked elsewhere.
    auto nearFall = [](CBaseBehaviour* b) { b->HandleNearFallEvent(0, 0x10000); };
    auto hang = [](CBaseBehaviour* b) { b->HandleWallHang(0); };
    auto stuck = [](CBaseBehaviour* b) { b->HandleStuckEvent(0); };
    // The follower's callback must also return 0.
    auto finished = [](CBaseBehaviour* b) { EXPECT_EQ(b->StateFinishedCallback(), 0); };
    auto hints = [](CBaseBehaviour* b) {
        b->ScriptHintFall();
        b->ScriptHintJump();
    };
    auto draw = [](CBaseBehaviour* b) { CBaseBehaviour::DrawList(b); };
    // Wraps a group-only call to fit the table's CBaseBehaviour* signature; the static_cast holds
    // only because the group cases attach the plain group.
    auto group = [](std::function<void(CGroupBehavior*)> f) {
        return [f](CBaseBehaviour* b) { f(static_cast<CGroupBehavior*>(b)); };
    };
    const Case cases[] = {
        {"axe guard near a drop", CActorHuman::WP_AXE, 0, CActorHuman::BEHAVIOUR_AXE, nearFall},
        {"charger near a drop", CActorHuman::WP_CHARGER, 31, CActorHuman::BEHAVIOUR_CHARGER, nearFall},
        {"sword master near a drop", CActorHuman::WP_SWORDMASTER, 0, CActorHuman::BEHAVIOUR_SWORDMASTER, nearFall},
        {"fleeing NPC hanging", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_FLEE, hang},
        {"grenadier hanging", CActorHuman::WP_GRENADIER, 0, CActorHuman::BEHAVIOUR_GRENADIER, hang},
        {"follower stuck", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_FOLLOW, stuck},
        {"follower's order finished", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_FOLLOW, finished},
        {"follower given hints", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_FOLLOW, hints},
        {"follower drawn", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_FOLLOW, draw},
        {"plain group's formation", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_GROUP,
         group([](CGroupBehavior* g) { g->UpdateFormation(); })},
        {"plain group's member act", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_GROUP,
         group([](CGroupBehavior* g) { g->PlayActorBehavior(0); })},
        {"plain group's member death", CActorHuman::WP_CIVILIAN, 0, CActorHuman::BEHAVIOUR_GROUP,
         group([](CGroupBehavior* g) { g->DieActorCallback(); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActorHuman* n = w.AddNpc(c.wpType, c.appearance);
        ASSERT_NE(n, nullptr);
        // A group cannot be attached by type here, so the shared plain object is attached by
        // pointer.
        if (c.behaviour == CActorHuman::BEHAVIOUR_GROUP)
            n->SetBehaviour(plain);
        else
            n->SetBehaviour(c.behaviour);
        CBaseBehaviour* b = n->m_CurrentBehaviour;
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetBehaviourType(), c.behaviour);
        // Walking at the edge, or idle for the group: a drop would start a fall.
        if (c.behaviour != CActorHuman::BEHAVIOUR_GROUP)
            n->SetState(H::WALK);
        plain->m_state = 1;
        plain->m_attitude = 2;
        // Snapshot taken before the call; each value compared afterwards must be unchanged.
        const int state = n->GetState(), anim = n->GetCurrentAnim(), members = b->m_NumActors;
        const Vector3d at = n->position;
        c.call(b);
        EXPECT_EQ(n->GetState(), state);
        EXPECT_EQ(n->GetCurrentAnim(), anim);
        EXPECT_EQ(n->position.x, at.x);
        EXPECT_EQ(n->position.z, at.z);
        EXPECT_EQ(n->m_CurrentBehaviour, b);
        EXPECT_EQ(b->m_NumActors, members);
        EXPECT_EQ(b->m_IsResolvingCollision[b->GetActorIdx(n)], 0);
        EXPECT_EQ(plain->m_state, 1);
        EXPECT_EQ(plain->m_attitude, 2);
        // The cast picks the pointer overload with a null object, detaching the NPC so the plain
        // group is empty for the next case.
        n->SetBehaviour((CBaseBehaviour*)nullptr);
    }
    // Sets the plain group back to INACTIVE, since m_state was forced to 1 for each case.
    plain->m_state = CGroupBehavior::INACTIVE;
}

// The last NPC leaving frees its behaviour by the class's discipline: a heavy
// enemy's object goes to its free list, a shared ring stays listed (emptied),
// and a trap group stays listed for its next members.
TEST(NpcBehaviour, TheLastNpcLeavingFreesItsBehaviourByItsClass)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    typedef CActorHuman N;
    struct Case {
        const char* name;
        int wpType, appearance, behaviour;
        CBaseBehaviour** root;
        CBaseBehaviour** freeRoot; // null: the object stays on its list
    };
    const Case cases[] = {
        {"axe guard", N::WP_AXE, 0, N::BEHAVIOUR_AXE, &CAxeGuyBehavior::m_Root, &CAxeGuyBehavior::m_FreeRoot},
        {"charger", N::WP_CHARGER, 31, N::BEHAVIOUR_CHARGER, &CChargerGuyBehavior::m_Root,
         &CChargerGuyBehavior::m_FreeRoot},
        {"combat ring", N::WP_GUARD, 0, N::BEHAVIOUR_COMBAT, &CCombatBehaviour::m_Root, nullptr},
        {"shield ring", N::WP_SHIELD, 0, N::BEHAVIOUR_SHIELD, &CShieldGuyBehavior::m_Root, nullptr},
        {"trap wall", N::WP_CIVILIAN, 0, N::BEHAVIOUR_TRAP_WALL, &CTrapWallBehavior::m_Root, nullptr},
        {"trap stones", N::WP_CIVILIAN, 0, N::BEHAVIOUR_TRAP_STONES, &CTrapStonesBehavior::m_Root, nullptr},
    };
    // Walks a live list from its head through the older objects via m_Prev.
    auto listed = [](CBaseBehaviour* root, CBaseBehaviour* b) {
        for (CBaseBehaviour* x = root; x; x = x->m_Prev)
            if (x == b)
                return true;
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CActorHuman* n = w.AddNpc(c.wpType, c.appearance);
        ASSERT_NE(n, nullptr);
        // Trap groups are allocated and attached by pointer, the other cases by type.
        if (c.behaviour == N::BEHAVIOUR_TRAP_WALL)
            n->SetBehaviour(CTrapWallBehavior::AllocBehaviour());
        else if (c.behaviour == N::BEHAVIOUR_TRAP_STONES)
            n->SetBehaviour(CTrapStonesBehavior::AllocBehaviour());
        else
            n->SetBehaviour(c.behaviour);
        CBaseBehaviour* b = n->m_CurrentBehaviour;
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->GetBehaviourType(), c.behaviour);
        // Switching to the default behaviour makes this the last NPC leaving; the emptied object
        // must then sit in exactly one place, on its free-list head or still on its live list.
        n->SetBehaviour(N::BEHAVIOUR_DEFAULT);
        EXPECT_EQ(b->m_NumActors, 0);
        EXPECT_EQ(listed(*c.root, b), c.freeRoot == nullptr);
        if (c.freeRoot) {
            EXPECT_EQ(*c.freeRoot, b);
        }
    }
}
