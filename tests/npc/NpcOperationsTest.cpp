// The NPC's small operations that the game itself does not use (the stance reset,
// the block started by hand, the distances to its target), and the behaviour
// classes' draw walk, which draws nothing.
#include <gtest/gtest.h>

#include <functional>

#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Behaviours/CFleeBehaviour.h"
#include "Actors/Behaviours/CFollowBehaviour.h"
#include "Actors/Behaviours/CGrenardierBehaviour.h"
#include "Actors/Behaviours/CShieldGuyBehavior.h"
#include "Actors/Behaviours/CTrapStonesBehavior.h"
#include "Actors/Behaviours/CTrapWallBehavior.h"
#include "Actors/Human/CActorHuman.h"
#include "NpcWorld.h"

using qvtest::NpcWorld;
typedef HumanState H;

// Each row runs one operation on the same NPC and compares its return value with the expected one,
// so the rows depend on their order: the animation row calls ActionBlock on an NPC that the row
// before has already put in COMBAT_BLOCK.
TEST(NpcOperations, StanceBlockAndTargetDistances)
{
    NpcWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(n, nullptr);
    // The target lies at (+300, -400, +1200) from the NPC. Across the ground that is a 3-4-5
    // triangle, 500 cm; with the height it is a 5-12-13 triangle, 1300 cm.
    n->position.Init(1000, 2000, 100);
    n->m_targetX = 1000 + 300;
    n->m_targetY = 2000 - 400;
    n->m_targetZ = 100 + 1200;

    const struct {
        const char* name;
        // The lambdas capture n by reference, so each runs on the live NPC only when the loop
        // calls it, not when the table is built.
        std::function<int()> call; // the operation, then what it is judged by
        int want;
        int tolerance; // the distances' square root is within 1 of the exact one
    } rows[] = {
        {"ResetAlarmLevel",
         [&] {
             n->m_stance = E_Stance::STANCE_AGGRESSIVE;
             n->ResetAlarmLevel();
             return (int)n->m_stance;
         },
         E_Stance::STANCE_NORMAL, 0},
        {"ActionBlock state",
         [&] {
             n->SetState(H::IDLE);
             n->ActionBlock(277);
             return n->m_state;
         },
         H::COMBAT_BLOCK, 0},
        {"ActionBlock animation",
         [&] {
             n->ActionBlock(105);
             return n->GetCurrentAnim();
         },
         105, 0},
        {"GetDistToTarget", [&] { return n->GetDistToTarget(); }, 500, 1},      // 300, 400: the height left out
        {"GetDistToTarget3D", [&] { return n->GetDistToTarget3D(); }, 1300, 1}, // 500 across, 1200 up
    };
    // The calls run in array order, and the row's name is printed beside any failure.
    for (const auto& r : rows)
        EXPECT_NEAR(r.call(), r.want, r.tolerance) << r.name;
}

namespace {

// The walk of one behaviour class over its active list.
struct DrawWalk {
    const char* name;
    int wpType;
    int behaviour;                        // given with SetBehaviour, or 0 for a group made here
    CBaseBehaviour* (*allocGroup)();      // for the trap groups
    void (*drawAll)();
    // The address of the class's static list head, so the head can be read both before and after
    // the walk.
    CBaseBehaviour** root;
};

// Adapts each trap class's static AllocBehaviour to the one function-pointer type that the table
// holds.
template <class T> CBaseBehaviour* AllocGroup() { return T::AllocBehaviour(); }

} // namespace

// For each behaviour class, one NPC joins that class's list; a snapshot of the list and the NPC is
// taken, DrawAll is called, and every recorded value must be unchanged.
TEST(NpcOperations, EachBehaviourClassDrawsNothing)
{
    typedef CActorHuman A;
    const DrawWalk rows[] = {
        {"default", A::WP_GUARD, A::BEHAVIOUR_DEFAULT, nullptr, CDefaultBehaviour::DrawAll,
         &CDefaultBehaviour::m_Root},
        {"combat ring", A::WP_GUARD, A::BEHAVIOUR_COMBAT, nullptr, CCombatBehaviour::DrawAll, &CCombatBehaviour::m_Root},
        {"shield ring", A::WP_SHIELD, A::BEHAVIOUR_SHIELD, nullptr, CShieldGuyBehavior::DrawAll,
         &CShieldGuyBehavior::m_Root},
        {"follow", A::WP_CIVILIAN, A::BEHAVIOUR_FOLLOW, nullptr, CFollowBehaviour::DrawAll, &CFollowBehaviour::m_Root},
        {"flee", A::WP_CIVILIAN, A::BEHAVIOUR_FLEE, nullptr, CFleeBehaviour::DrawAll, &CFleeBehaviour::m_Root},
        {"axe", A::WP_AXE, A::BEHAVIOUR_AXE, nullptr, CAxeGuyBehavior::DrawAll, &CAxeGuyBehavior::m_Root},
        {"charger", A::WP_CHARGER, A::BEHAVIOUR_CHARGER, nullptr, CChargerGuyBehavior::DrawAll,
         &CChargerGuyBehavior::m_Root},
        {"grenadier", A::WP_GRENADIER, A::BEHAVIOUR_GRENADIER, nullptr, CGrenardierBehaviour::DrawAll,
         &CGrenardierBehaviour::m_Root},
        {"trap wall", A::WP_GUARD, 0, AllocGroup<CTrapWallBehavior>, CTrapWallBehavior::DrawAll,
         &CTrapWallBehavior::m_Root},
        {"trap stones", A::WP_GUARD, 0, AllocGroup<CTrapStonesBehavior>, CTrapStonesBehavior::DrawAll,
         &CTrapStonesBehavior::m_Root},
    };
    for (const DrawWalk& r : rows) {
        // Each row gets its own world and NPC, so no class's list carries members from an earlier
        // row.
        NpcWorld w;
        ASSERT_TRUE(w.ok()) << r.name;
        CActorHuman* n = w.AddNpc(r.wpType, 0);
        ASSERT_NE(n, nullptr) << r.name;
        n->position.Init(500, 600, 0);
        // Trap groups are made here and attached by pointer; the other rows attach by behaviour
        // id.
        if (r.allocGroup) {
            CBaseBehaviour* group = r.allocGroup();
            ASSERT_NE(group, nullptr) << r.name;
            n->SetBehaviour(group);
        } else {
            n->SetBehaviour(r.behaviour);
        }
        CBaseBehaviour* b = n->m_CurrentBehaviour;
        ASSERT_NE(b, nullptr) << r.name;
        // A null head would mean the class has no active list for DrawAll to walk.
        ASSERT_NE(*r.root, nullptr) << r.name;
        const CBaseBehaviour* root = *r.root;
        // Snapshot of the group's member count and of the NPC's state, animation and facing, taken
        // before the walk.
        const int members = b->m_NumActors, state = n->m_state, anim = n->GetCurrentAnim(), dir = n->dir;

        r.drawAll();

        EXPECT_EQ(*r.root, root) << r.name;
        EXPECT_EQ(n->m_CurrentBehaviour, b) << r.name;
        EXPECT_EQ(b->m_NumActors, members) << r.name;
        // The NPC must still be the group's first member after the walk.
        EXPECT_EQ(b->GetActor(0), n) << r.name;
        EXPECT_EQ(n->m_state, state) << r.name;
        EXPECT_EQ(n->GetCurrentAnim(), anim) << r.name;
        EXPECT_EQ(n->dir, dir) << r.name;
        EXPECT_EQ(n->position.x, 500) << r.name;
        EXPECT_EQ(n->position.y, 600) << r.name;
    }
}
