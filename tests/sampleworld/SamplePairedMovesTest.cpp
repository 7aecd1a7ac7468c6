// Where the model's placeholders put the figures in the guards' yard, through
// the moves that read them: the sword master's duel and his opening blow, the
// charger's hold and the blow that kills him, the stab at a guard on the ground,
// and the camera that circles the hero when the mission fails.
#include <gtest/gtest.h>

#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Behaviours/CBaseBehaviour.h"
#include "Actors/Behaviours/CChargerGuyBehavior.h"
#include "Actors/Behaviours/CSwordGuyBehavior.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Hero/CActorHero_CombatTables.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "Level/CGameCamera.h"
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/GX_Math.h"
#include "NpcCombatSupport.h"
#include "SampleLevel.h"
#include "SampleWorld.h"
#include "osp/Base.h"

namespace sample_paired_moves_test {

using qvtest::SampleWorld;
using H = HumanState;
using Z = ZabrinState;

namespace {

// How far a heading may stray from facing the other figure (4096 a turn).
enum { FACING_SLACK = 64 };

int HeadingOf(long long dx, long long dy)
{
    return (Atan2i((int)dx, (int)dy) + 1024) & 4095;
}

int Off(int heading, int wanted)
{
    const int d = (heading - wanted) & 4095;
    return d > 2048 ? 4096 - d : d;
}

class SamplePairedMoves : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int mission = mkdata::SampleMissionTitled("The guards' yard");
        ASSERT_GE(mission, 0);
        ASSERT_TRUE(world.ok());
        hero = world.StartMission(mission);
        ASSERT_NE(hero, nullptr);
        level = world.level;
    }

    CActorHuman* Npc(int kind) const
    {
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
            auto* n = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
            if (n->m_actorType == kind)
                return n;
        }
        return nullptr;
    }
    // The hero `dx` cm beside the NPC, idle with the sword out.
    void PutHeroBy(const CActorHuman* n, int dx)
    {
        const int x = n->position.x + dx, y = n->position.y, z = n->position.z;
        hero->position = Vector3d(x, y, z);
        hero->m_vPos = G3DXVECTOR3(qvtest::ToFixed(x), qvtest::ToFixed(y), qvtest::ToFixed(z));
        hero->m_vSpd = G3DXVECTOR3();
        hero->SetState(Z::COMBAT_IDLE);
        hero->SwordShow();
        hero->m_isSwordOut = true;
    }
    long long Apart(const CActorHuman* n) const
    {
        const long long dx = n->position.x - hero->position.x, dy = n->position.y - hero->position.y;
        return FSqrtI((unsigned)(dx * dx + dy * dy));
    }
    // The two figures `lo` to `hi` cm apart, the hero turned to the other, who
    // faces him or, from behind, faces away.
    void ExpectPaired(const CActorHuman* n, int lo, int hi, bool fromBehind = false) const
    {
        const long long apart = Apart(n);
        EXPECT_GE(apart, lo);
        EXPECT_LE(apart, hi);
        const long long dx = n->position.x - hero->position.x, dy = n->position.y - hero->position.y;
        EXPECT_LE(Off(hero->m_dir, HeadingOf(dx, dy)), FACING_SLACK) << "the hero looks away";
        const int otherFaces = fromBehind ? HeadingOf(dx, dy) : HeadingOf(-dx, -dy);
        EXPECT_LE(Off(n->dir, otherFaces), FACING_SLACK) << "the other is turned wrong";
    }

    SampleWorld world;
    Level* level = nullptr;
    CActorHero* hero = nullptr;
};

TEST_F(SamplePairedMoves, TheSwordMastersDuelKeepsTheHeroOnHisSideAndHisOpeningBlowPlaysFaceToFace)
{
    CActorHuman* master = Npc(NPC_KIND_SWORDMASTER);
    ASSERT_NE(master, nullptr);
    auto* b = static_cast<CSwordGuyBehavior*>(master->m_CurrentBehaviour);
    ASSERT_NE(b, nullptr);
    master->m_IsVisible = 1;
    master->m_isFrustrumVisible = 1;

    // The duel on a dizzy master, from either side: he is turned away from the
    // hero, who stays on his own side, never carried through his body.
    for (int side : {150, -150}) {
        SCOPED_TRACE(side);
        master->SetAnim(ZabrinAnim::SW_IDLE, CActorHuman::ANIM_LOOP);
        master->SetState(H::SWORDGUY_DIZZY3);
        PutHeroBy(master, side);
        hero->AttackStart(ATTACK_KEY_2, true);
        ASSERT_EQ(master->m_state, H::SWORDGUY_QTE1_START);
        ExpectPaired(master, 90, 150, true);
        EXPECT_GT((long long)(hero->position.x - master->position.x) * side, 0) << "the hero went to the master's far side";
    }

    // His opening blow from standing, the hero caught 250 cm away.
    master->SetAnim(ZabrinAnim::SW_IDLE, CActorHuman::ANIM_LOOP);
    master->SetState(H::IDLE);
    PutHeroBy(master, 250);
    hero->SetState(Z::IDLE);
    b->m_nLastAttackTime = (u32)cGame::GetTime() - 2001;
    qvtest::SeedNextDraw(world.game, 0, 100, 0);
    b->Update();
    ASSERT_EQ(master->m_state, H::SWORDGUY_ATTACK1);
    ASSERT_EQ(hero->m_state, Z::SG_BLOCK);
    ExpectPaired(master, 110, 170);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SamplePairedMoves, TheChargerHoldsTheHeroAgainstHimAndIsKilledFromBehind)
{
    CActorHuman* charger = Npc(NPC_KIND_CHARGER);
    ASSERT_NE(charger, nullptr);
    auto* b = static_cast<CChargerGuyBehavior*>(charger->m_CurrentBehaviour);
    ASSERT_NE(b, nullptr);

    // The hold: caught 150 cm away, the hero is drawn in against him.
    PutHeroBy(charger, 150);
    hero->SetState(Z::IDLE);
    ASSERT_TRUE(b->StartAttack1());
    b->Update();
    ExpectPaired(charger, 50, 90);

    // The kill of the dizzy charger: he is turned away from the hero, who strikes
    // at his back.
    charger->SetState(H::CHARGERGUY_DIZZY);
    PutHeroBy(charger, 150);
    hero->AttackStart(ATTACK_KEY_2, true);
    ASSERT_EQ(charger->m_state, H::CHARGERGUY_HURT);
    ASSERT_EQ(hero->m_state, Z::CG_KILL_SUCCESS);
    ExpectPaired(charger, 80, 120, true);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SamplePairedMoves, AGuardOnTheGroundIsStabbedFromBesideHisBody)
{
    CActorHuman* guard = Npc(NPC_KIND_GUARD);
    ASSERT_NE(guard, nullptr);
    guard->m_IsVisible = 1;
    guard->m_isFrustrumVisible = 1;
    guard->dir = 0;
    guard->SetAnim(ZabrinAnim::ONGROUND_IDLE, CActorHuman::ANIM_LOOP);
    guard->SetState(H::COMBAT_ONGROUND);
    guard->m_timer = 100;
    PutHeroBy(guard, 120);
    hero->AttackStart(ATTACK_KEY_1, true);
    ASSERT_EQ(hero->m_state, Z::COMBAT_ATTACK);
    // In the guard's own frame (he faces -y and lies on his back along +y): the
    // hero stands off his body to the side, within a blade's reach of his chest.
    Vector3d local(hero->position.x - guard->position.x, hero->position.y - guard->position.y, 0);
    local.RotateZ((4096 - guard->dir) & 4095);
    EXPECT_LE(local.x, -25) << "standing in the body";
    EXPECT_GE(local.x, -60);
    EXPECT_GE(local.y, -20);
    EXPECT_LE(local.y, 80);
    // Turned along the body toward the head.
    EXPECT_LE(Off(hero->m_dir, (guard->dir + 2048) & 4095), FACING_SLACK);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(SamplePairedMoves, TheFailedMissionsCameraCirclesAboveTheHerosBody)
{
    hero->SetState(Z::FAILURE);
    CGameCamera* cam = level->m_pGameCamera;
    ASSERT_NE(cam, nullptr);
    cam->SetState(CGameCamera::CAM_DEATH_ROTATE);
    for (int i = 0; i < 3; ++i) {
        cam->UpdateDeathCamera(1);
        // The body point is at the chest: the eye 1 m above it.
        EXPECT_GE(level->pCamera->posZ() - hero->position.z, 180);
        EXPECT_LE(level->pCamera->posZ() - hero->position.z, 260);
    }
}

} // namespace

}  // namespace sample_paired_moves_test
