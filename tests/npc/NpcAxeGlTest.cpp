// The axe heavy's axe left in the ground, drawn through the level's render pass
// on a headless context: the drawing after the axe struck keeps its matrix and
// takes the axe out of his hands, later drawings leave it where it struck while
// he turns, and pulling it free puts it back in his hands.
#include <gtest/gtest.h>

#include <cstring>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CAxeGuyBehavior.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "GameGlFixture.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"
#include "NpcCombatSupport.h"
#include "NpcWorld.h"

using qvtest::SeedNextDraw;
typedef HumanState H;

namespace {
bool SameMatrix(const CMatrix44& a, const CMatrix44& b)
{
    return std::memcmp(&a, &b, sizeof(CMatrix44)) == 0;
}
} // namespace

TEST(NpcAxeGl, TheAxeStaysWhereItStruckTheGroundUntilHePullsItFree)
{
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareGl());
    ASSERT_NO_FATAL_FAILURE(qvtest::PrepareBatcher());
    qvtest::BehaviourWorld w;
    ASSERT_TRUE(w.ok());
    Level* level = w.level();
    ASSERT_NE(level->pLib3D, nullptr);
    CAxeGuyBehavior* b = w.Add<CAxeGuyBehavior>(CActorHuman::WP_AXE, CActorHuman::BEHAVIOUR_AXE);
    ASSERT_NE(b, nullptr);
    CActorHuman* n = w.n;
    // One frame of his: his own state step, then his behaviour's.
    auto frame = [&]() {
        n->m_IsVisible = 1;
        n->Update();
        b->Update();
    };
    ASSERT_GT(n->m_nbActorObjects, CActorHuman::OBJECT_AXE);
    ASSERT_EQ(n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], 1) << "the axe in his hands";

    // His heavy blow strikes the ground in front of the hero.
    n->SetAnim(ZabrinAnim::BG_IDLE, CActorHuman::ANIM_LOOP);
    n->SetState(H::AXEGUY_IDLE);
    w.PutHero(120, 0);
    SeedNextDraw(w.game(), 0, 100, 10);
    b->Update();
    ASSERT_EQ(n->m_state, H::AXEGUY_ATTACK3);
    for (int f = 0; f < 200 && n->m_state == H::AXEGUY_ATTACK3; ++f)
        b->Update();
    ASSERT_EQ(n->m_state, H::AXEGUY_ATTACK3_IDLE);
    // The hero steps round behind him: his counter leaves the axe in the ground.
    w.PutHero(-100, 0);
    for (int f = 0; f < 5 && n->m_state == H::AXEGUY_ATTACK3_IDLE; ++f)
        frame();
    ASSERT_EQ(n->m_state, H::AXEGUY_ATTACK3_COUNTER);
    EXPECT_EQ(n->m_nDetachedAxe, CActorHuman::AXE_JUST_STRUCK);

    // The next drawing keeps the axe's matrix and takes the axe out of his hands;
    // no drawing after it rewrites that matrix.
    // The view from 6 m south of him, at head height.
    CCamera* camera = level->pLib3D->getCamera();
    camera->setPos(n->position.x, n->position.y - 600, 170, IPARAM::IMMEDIATE, 0);
    camera->lookAt(n->position.x, n->position.y, 100, IPARAM::IMMEDIATE, 0);
    camera->updateMatrix();
    n->m_IsVisible = 1;
    level->render();
    ASSERT_EQ(n->m_isFrustrumVisible, 1);
    EXPECT_EQ(n->m_nDetachedAxe, CActorHuman::AXE_IN_THE_GROUND);
    EXPECT_FALSE(CActorDummy::s_bSaveAttachedObjTM);
    EXPECT_EQ(n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], -1);
    const CMatrix44 struck = CActorDummy::s_tmAttachedObj;
    n->dir = (n->dir + 1024) & 4095;
    level->render();
    EXPECT_TRUE(SameMatrix(CActorDummy::s_tmAttachedObj, struck)) << "the axe stays where it struck";
    EXPECT_EQ(n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], -1);

    // The counter over, the axe is back in his hands.
    for (int f = 0; f < 200 && n->m_state == H::AXEGUY_ATTACK3_COUNTER; ++f)
        frame();
    EXPECT_EQ(n->m_state, H::AXEGUY_ATTACK3_IDLE);
    EXPECT_EQ(n->m_nDetachedAxe, CActorHuman::AXE_IN_HANDS);
    EXPECT_EQ(n->m_actorObjectsPH[CActorHuman::OBJECT_AXE], 1);
    level->render();
    EXPECT_TRUE(SameMatrix(CActorDummy::s_tmAttachedObj, struck)) << "nothing saves it any more";
}
