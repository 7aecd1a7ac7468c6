// The flee behaviour: the side of a dash for each direction of the hero, a dash
// every frame near the hero and every 20 frames farther out, standing beyond
// 4000 cm, and the way back to the default behaviour.
#include <gtest/gtest.h>

#include "Actors/Behaviours/CFleeBehaviour.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "NpcWorld.h"

namespace npc_flee_test {

using qvtest::NpcWorld;
typedef HumanState H;

namespace {
enum { NPC_X = 10000, NPC_Y = 10000 };

int FxOf(int cm) { return (int)(((long long)cm * 65536 + 99) / 100); }

void PutHero(CActorHero* hero, int dx, int dy)
{
    hero->m_vPos = G3DXVECTOR3(FxOf(NPC_X + dx), FxOf(NPC_Y + dy), 0);
}

CFleeBehaviour* FleeOf(CActorHuman* n)
{
    return n && n->m_CurrentBehaviour && n->m_CurrentBehaviour->GetBehaviourType() == CFleeBehaviour::BEHAVIOUR_TYPE
               ? static_cast<CFleeBehaviour*>(n->m_CurrentBehaviour)
               : nullptr;
}

struct FleeWorld : NpcWorld {
    CActorHuman* AddFleeing()
    {
        CActorHuman* n = AddNpc(CActorHuman::WP_CIVILIAN, 0);
        if (!n)
            return nullptr;
        n->position.Init(NPC_X, NPC_Y, 0);
        n->m_IsSCared = 300;
        n->SetBehaviour(CActorHuman::BEHAVIOUR_FLEE);
        n->ActionSetIdle(true);
        return n;
    }
};
} // namespace

TEST(NpcFlee, DashSideFollowsTheAwayHeading)
{
    struct Case {
        int heading, side;
    };
    const Case cases[] = {{0, -1}, {1, 1}, {1024, 1}, {2047, 1}, {2048, -1}, {3072, -1}, {4095, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CFleeBehaviour::DashSideX(c.heading), c.side) << c.heading;
}

TEST(NpcFlee, DashesGoToTheSideAwayFromTheHero)
{
    FleeWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddFleeing();
    CFleeBehaviour* b = FleeOf(n);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_ResumePos.x, NPC_X);
    EXPECT_EQ(b->m_ResumePos.y, NPC_Y);

    // The hero (dx, dy) from the NPC, within 1000 cm: a dash on every frame to x
    // one step (+-100, jitter +-50) on the side the away heading gives.
    struct Case {
        int dx, dy, side;
    };
    const Case cases[] = {
        {0, 500, -1},  // away heading 0 (-Y)
        {0, -500, -1}, // 2048 (+Y)
        {-500, 0, 1},  // 1024 (+X)
        {500, 0, -1},  // 3072 (-X)
        {-300, 300, 1},
        {300, -300, -1},
    };
    for (const Case& c : cases) {
        PutHero(w.hero, c.dx, c.dy);
        for (int f = 0; f < 3; ++f) {
            n->ActionSetIdle(true);
            b->Update();
            EXPECT_EQ(n->m_state, H::RUN) << c.dx << "," << c.dy;
            EXPECT_EQ(b->m_FleeTimer, CFleeBehaviour::DASH_FRAMES);
            const int stepX = n->m_targetX - NPC_X;
            EXPECT_GE(stepX * c.side, 50) << c.dx << "," << c.dy;
            EXPECT_LE(stepX * c.side, 150) << c.dx << "," << c.dy;
            EXPECT_LE(n->m_targetY - NPC_Y, 130);
            EXPECT_GE(n->m_targetY - NPC_Y, -130);
            EXPECT_EQ(n->m_targetZ, 0);
        }
    }
}

TEST(NpcFlee, FartherOutDashesWaitForTheTimerAndBeyond4000TheNpcStands)
{
    FleeWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddFleeing();
    CFleeBehaviour* b = FleeOf(n);
    ASSERT_NE(b, nullptr);

    PutHero(w.hero, 0, 1000);
    b->Update();
    EXPECT_EQ(n->m_state, H::RUN);
    EXPECT_EQ(b->m_FleeTimer, 20);
    // The dash runs; no new command while the timer counts down.
    n->ActionSetIdle(true);
    n->m_targetX = -1;
    for (int f = 0; f < 19; ++f) {
        b->Update();
        EXPECT_EQ(n->m_state, H::IDLE) << f;
        EXPECT_EQ(n->m_targetX, -1);
    }
    EXPECT_EQ(b->m_FleeTimer, 1);
    b->Update();
    EXPECT_EQ(n->m_state, H::RUN);
    EXPECT_EQ(b->m_FleeTimer, 20);

    // 999 cm dashes at once, whatever the timer says.
    PutHero(w.hero, 0, 999);
    n->ActionSetIdle(true);
    b->Update();
    EXPECT_EQ(n->m_state, H::RUN);
    EXPECT_EQ(b->m_FleeTimer, 20);

    // 4000 cm away still dashes; 4001 stands.
    PutHero(w.hero, 4000, 0);
    b->m_FleeTimer = 0;
    n->ActionSetIdle(true);
    b->Update();
    EXPECT_EQ(n->m_state, H::RUN);
    PutHero(w.hero, 4001, 0);
    b->m_FleeTimer = 0;
    b->Update();
    EXPECT_EQ(n->m_state, H::IDLE);
    EXPECT_EQ(b->m_FleeTimer, 0);
}

TEST(NpcFlee, CalmCivilianReturnsToDefaultAndStillGetsThisFramesDash)
{
    FleeWorld w;
    ASSERT_TRUE(w.ok());
    CActorHuman* n = w.AddFleeing();
    CFleeBehaviour* b = FleeOf(n);
    ASSERT_NE(b, nullptr);
    CAlarmManager* alarm = w.level()->m_pAlarmManager;
    ASSERT_NE(alarm, nullptr);
    PutHero(w.hero, 0, 300);

    // While the alarm is up the civilian keeps fleeing, scared or not.
    n->m_IsSCared = 0;
    alarm->TriggerAllarm();
    b->Update();
    EXPECT_EQ(FleeOf(n), b);

    alarm->SetGlobalAlarmLevel(0);
    n->ActionSetIdle(true);
    b->Update();
    ASSERT_NE(n->m_CurrentBehaviour, nullptr);
    EXPECT_EQ(n->m_CurrentBehaviour->GetBehaviourType(), CActorHuman::BEHAVIOUR_DEFAULT);
    EXPECT_EQ(n->m_state, H::RUN);
    EXPECT_LT(n->m_targetX, NPC_X);
    // The freed object went back to its pool.
    EXPECT_EQ(CFleeBehaviour::m_FreeRoot, b);
    EXPECT_EQ(CFleeBehaviour::m_Root, nullptr);
}

}  // namespace npc_flee_test
