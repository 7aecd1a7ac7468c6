// The trap groups at work: the wall's slots by state, a member that acts at its
// slot or runs to it, the wall forming up and turning angry, the hero's blow on
// a civilian switching it off; the stone throwers aiming at the hero (whom the
// stone hurts) or at the guards around them; a member's death switching either
// trap off.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "NpcGroupWorld.h"
#include "NpcLifeSupport.h"

using namespace qvtest;
typedef HumanState H;
typedef ZabrinState Z;

namespace {

// The group of a world with three members recruited in state `state`.
CGroupBehavior* Recruited(GroupWorld& w, int state, std::vector<CActorHuman*>& npcs,
                          int wpType = CActorHuman::WP_CIVILIAN)
{
    npcs = w.Members(3, wpType);
    CGroupBehavior* g = w.Group();
    g->SetNewState(state);
    g->BuildGroup();
    return g;
}

bool Angry(CActorHuman* n)
{
    return n->GetState() == H::PLAY_ANIM &&
           (n->GetCurrentAnim() == ZabrinAnim::NPC_ANGRY_1 || n->GetCurrentAnim() == ZabrinAnim::NPC_ANGRY_2);
}

long long D2(const Vector3d& a, const Vector3d& b)
{
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

TEST(NpcTrapWall, SlotsByStateLeaveTheFirstOrTheLastOpen)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> npcs;
    CGroupBehavior* g = Recruited(w, 2, npcs);
    ASSERT_EQ(g->m_NumActors, 3);
    struct Step {
        int state;
        int slots[3];     // of members 0..2
        int formation[3]; // holder of slots 0..2
    };
    // Calling the hero leaves slot 0 open; blocking him fills it with the lowest
    // member without a slot; blocking the guards opens the last; calling again
    // moves the freed member into the lowest free slot.
    const Step steps[] = {
        {2, {1, 2, -1}, {-1, 0, 1}},
        {1, {1, 2, 0}, {2, 0, 1}},
        {3, {1, -1, 0}, {2, 0, -1}},
        {2, {1, 2, -1}, {-1, 0, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        g->SetNewState(s.state);
        g->UpdateFormation();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g->m_actors[i].slot, s.slots[i]) << "member " << i;
            EXPECT_EQ(g->m_formation[i], s.formation[i]) << "slot " << i;
        }
    }
}

TEST(NpcTrapStones, KeepEverySlotInBothStates)
{
    GroupSpec stones;
    stones.kind = CGroupBehavior::KIND_TRAP_STONES;
    GroupWorld ws(stones);
    ASSERT_TRUE(ws.ok());
    std::vector<CActorHuman*> npcs;
    CGroupBehavior* s = Recruited(ws, 2, npcs);
    for (int state : {2, 1}) {
        s->SetNewState(state);
        s->UpdateFormation();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s->m_actors[i].slot, i) << state;
    }
}

TEST(NpcTrapWall, MemberActsWithin30CmOfItsSlotAndRunsFrom31)
{
    struct Case {
        int dx, dy;
        bool runs;
    };
    const Case cases[] = {{30, 0, false}, {0, -30, false}, {31, 0, true}, {22, 22, true}, {21, 21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        GroupWorld w;
        ASSERT_TRUE(w.ok());
        std::vector<CActorHuman*> npcs;
        CGroupBehavior* g = Recruited(w, 1, npcs);
        g->UpdateFormation();
        ASSERT_EQ(g->m_actors[0].slot, 0);
        const Vector3d slot = w.Slot(0);
        CActorHuman* n = npcs[0];
        n->position.Init(slot.x + c.dx, slot.y + c.dy, 0);
        g->m_actors[0].m_timer = 0;
        g->UpdateBehaviors();
        if (c.runs) {
            EXPECT_EQ(n->GetState(), H::RUN);
        } else {
            EXPECT_TRUE(Angry(n)) << n->GetState() << " " << n->GetCurrentAnim();
        }
    }
}

TEST(NpcTrapWall, AngryAnimationWhenItsTimerIsOutElseALookAtTheHero)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> npcs;
    CGroupBehavior* g = Recruited(w, 1, npcs);
    cGame* game = w.w->game();
    CActorHuman* n = npcs[0];
    struct Case {
        int draw;
        int anim;
    };
    // A draw of 0..24 picks the first angry animation.
    for (const Case& c : {Case{24, ZabrinAnim::NPC_ANGRY_1}, Case{25, ZabrinAnim::NPC_ANGRY_2}}) {
        n->ActionSetIdle(true);
        g->m_actors[0].m_timer = 0;
        SeedNextDraw(game, 0, 100, c.draw);
        g->PlayActorBehavior(0);
        EXPECT_EQ(n->GetState(), H::PLAY_ANIM);
        EXPECT_EQ(n->GetCurrentAnim(), c.anim);
        EXPECT_GE(g->m_actors[0].m_timer, 0);
        EXPECT_LE(g->m_actors[0].m_timer, 100);
    }
    // Waiting: the timer runs down and the member turns to the hero.
    n->ActionSetIdle(true);
    g->m_actors[0].m_timer = 3;
    g->PlayActorBehavior(0);
    EXPECT_EQ(g->m_actors[0].m_timer, 2);
    EXPECT_EQ(n->GetState(), H::LOOK_AT);
    // Switched off: no animation even with the timer out.
    n->ActionSetIdle(true);
    g->m_actors[0].m_timer = 0;
    g->SetNewState(0);
    g->PlayActorBehavior(0);
    EXPECT_EQ(n->GetState(), H::LOOK_AT);
    EXPECT_EQ(g->m_actors[0].m_timer, 0);
}

TEST(NpcTrapWall, ScriptedWallFormsUpTurnsAngryAndABlowOnACivilianSwitchesItOff)
{
    GroupWorld w(GroupSpec{CGroupBehavior::KIND_TRAP_WALL, {}, false, {1, 2, 3}, {{-100, 0}, {0, 0}, {100, 0}},
                           datakit::MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 1})});
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> npcs = w.Members(3);
    CGroupBehavior* g = w.Group();
    w.RunScript();
    ASSERT_EQ(g->m_state, CTrapWallBehavior::BLOCK_ZABRIN);
    // Everyone reaches a slot, and the wall turns angry.
    bool formed = false, angry = false;
    for (int f = 0; f < 400 && !(formed && angry); ++f) {
        w.Frame();
        formed = g->m_NumActors == 3;
        for (int i = 0; i < 3; ++i)
            formed = formed && g->m_actors[i].slot == i && D2(npcs[i]->position, w.Slot(i)) <= 900;
        for (CActorHuman* n : npcs)
            angry = angry || Angry(n);
    }
    EXPECT_TRUE(formed);
    EXPECT_TRUE(angry);

    // The hero's blow lands on member 1.
    CActorHero* h = w.w->hero;
    CActorHuman* hit = npcs[1];
    hit->SetState(H::COMBAT_HIT);
    h->SetState(Z::COMBAT_ATTACK);
    h->m_subState = ATTACK_1;
    h->m_attackType = ATTACK_KEY_NONE;
    h->m_AttackTimer = 9999;
    h->SetOpponent(hit);
    hit->SetOpponent(h);
    h->AttackHurt();
    EXPECT_EQ(g->m_state, CTrapWallBehavior::INACTIVE);
    w.Frame();
    EXPECT_EQ(g->m_NumActors, 0);
    for (CActorHuman* n : npcs) {
        ASSERT_NE(n->m_CurrentBehaviour, nullptr);
        EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    }
}

TEST(NpcTrapWall, BlowOnAGuardMemberLeavesTheTrapOn)
{
    GroupWorld w;
    ASSERT_TRUE(w.ok());
    std::vector<CActorHuman*> npcs;
    CGroupBehavior* g = Recruited(w, 1, npcs, CActorHuman::WP_GUARD);
    CGroupBehavior::CivilianHit(npcs[0]);
    EXPECT_EQ(g->m_state, CTrapWallBehavior::BLOCK_ZABRIN);
    CGroupBehavior::CivilianHit(nullptr);
    // A civilian outside any trap changes nothing.
    CActorHuman* free = w.Npc(GW_SPAWNS, 300, 300);
    CGroupBehavior::CivilianHit(free);
    EXPECT_EQ(g->m_state, CTrapWallBehavior::BLOCK_ZABRIN);
}

TEST(NpcTrapGroups, MemberDeathSwitchesTheTrapOffAndItStaysListed)
{
    struct Case {
        const char* name;
        int16_t kind;
        CBaseBehaviour** root;
    };
    const Case cases[] = {{"wall", CGroupBehavior::KIND_TRAP_WALL, &CTrapWallBehavior::m_Root},
                          {"stones", CGroupBehavior::KIND_TRAP_STONES, &CTrapStonesBehavior::m_Root}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupSpec spec;
        spec.kind = c.kind;
        GroupWorld w(spec);
        ASSERT_TRUE(w.ok());
        std::vector<CActorHuman*> npcs;
        CGroupBehavior* g = Recruited(w, 1, npcs);
        ASSERT_EQ(g->GetBehaviourType(), c.kind == CGroupBehavior::KIND_TRAP_WALL ? CActorHuman::BEHAVIOUR_TRAP_WALL
                                                                                 : CActorHuman::BEHAVIOUR_TRAP_STONES);
        g->UpdateFormation();
        ASSERT_GE(g->m_formation[2], 0);
        npcs[2]->Die(0, 0);
        EXPECT_EQ(g->m_state, CGroupBehavior::INACTIVE);
        EXPECT_EQ(g->m_actors[2].m_actorID, -1);
        EXPECT_EQ(g->m_actors[2].slot, -1);
        EXPECT_EQ(g->m_formation[2], -1);
        EXPECT_EQ(g->m_NumActors, 2);
        w.Frame();
        EXPECT_EQ(g->m_NumActors, 0);
        EXPECT_EQ(ListLength(*c.root), 1);
        // Switched on again, the dead member switches it off at once.
        g->SetNewState(1);
        w.Frame();
        EXPECT_EQ(g->m_state, CGroupBehavior::INACTIVE);
    }
}

TEST(NpcTrapStones, StopperThrowsAtTheHeroAndTheStoneHurtsHim)
{
    GroupSpec spec;
    spec.kind = CGroupBehavior::KIND_TRAP_STONES;
    spec.links = {1};
    spec.slots = {{0, 0}};
    spec.script = datakit::MissionScript().Op(OP_GROUP_STATE, {GW_GROUP, 1});
    GroupWorld w(spec);
    ASSERT_TRUE(w.ok());
    ASSERT_NO_FATAL_FAILURE(MakePools(w.level()));
    // The flying stone asks the mission about what it meets.
    w.level()->RegisterEntitySeams(true);
    CActorHuman* n = w.Npc(1, GROUP_X, GROUP_Y);
    CActorHero* h = w.w->hero;
    // The hero 4 m away.
    w.w->PlaceOnGround(FxOfCmUp(GROUP_X + 400), FxOfCmUp(GROUP_Y), 0);
    const int health = h->GetHealthPoints();
    w.RunScript();
    CGroupBehavior* g = w.Group();
    ASSERT_EQ(g->m_state, CTrapStonesBehavior::STOP_ZABRIN);
    bool threw = false;
    for (int f = 0; f < 200 && h->GetHealthPoints() == health; ++f) {
        w.Frame();
        if (n->GetState() == H::THROW_STONE_AT && !threw) {
            threw = true;
            EXPECT_EQ(n->m_target_actor, h);
            EXPECT_EQ(n->m_target_pos.x, h->position.x);
            EXPECT_GE(g->m_actors[0].m_timer, CTrapStonesBehavior::THROW_WAIT_MIN);
            EXPECT_LE(g->m_actors[0].m_timer, CTrapStonesBehavior::THROW_WAIT_MAX);
        }
    }
    EXPECT_TRUE(threw);
    EXPECT_EQ(h->GetHealthPoints(), health - 3);
}

TEST(NpcTrapStones, HelperThrowsAtAGuardWithin1000CmAndWaitsWithoutOne)
{
    GroupSpec spec;
    spec.kind = CGroupBehavior::KIND_TRAP_STONES;
    spec.links = {1};
    spec.slots = {{0, 0}};
    GroupWorld w(spec);
    ASSERT_TRUE(w.ok());
    ASSERT_NO_FATAL_FAILURE(MakePools(w.level()));
    CActorHuman* n = w.Npc(1, GROUP_X, GROUP_Y);
    CGroupBehavior* g = w.Group();
    g->SetNewState(2);
    g->BuildGroup();
    g->UpdateFormation();
    ASSERT_EQ(g->m_actors[0].slot, 0);
    // A guard 1001 cm away and one 60 cm up do not count: the timer stays 0
    // and every frame looks again.
    CActorHuman* far = w.Npc(GW_SPAWNS, GROUP_X + 1001, GROUP_Y, CActorHuman::WP_GUARD);
    CActorHuman* high = w.Npc(GW_SPAWNS, GROUP_X + 300, GROUP_Y, CActorHuman::WP_GUARD);
    high->position.z = 60;
    for (int f = 0; f < 3; ++f) {
        g->UpdateBehaviors();
        EXPECT_NE(n->GetState(), H::THROW_STONE_AT);
        EXPECT_EQ(g->m_actors[0].m_timer, 0);
    }
    // A guard in reach: the stone is for him.
    far->position.x = GROUP_X + 900;
    g->UpdateBehaviors();
    EXPECT_EQ(n->GetState(), H::THROW_STONE_AT);
    EXPECT_EQ(n->m_target_actor, far);
    EXPECT_EQ(n->m_target_pos.x, GROUP_X + 900);
    const int t = g->m_actors[0].m_timer;
    EXPECT_GE(t, CTrapStonesBehavior::THROW_WAIT_MIN);
    EXPECT_LE(t, CTrapStonesBehavior::THROW_WAIT_MAX);
    // Idle again, it waits its frames out before the next stone.
    n->ActionSetIdle(true);
    g->UpdateBehaviors();
    EXPECT_EQ(g->m_actors[0].m_timer, t - 1);
    EXPECT_NE(n->GetState(), H::THROW_STONE_AT);
}
