// What the level does with its hero: the hint trail follows it, crossbow aiming
// against the NPCs and the world, and the damage and tunnel-vision overlays.
#include <gtest/gtest.h>

#include "Actors/CActorDummy.h"
#include "Game.h"
#include "Level/CHintManager.h"
#include "Level/Level.h"
#include "Level/LevelHero.h"
#include "LevelWorld.h"

using qvtest::LevelWorld;
using qvtest::LevelWorldData;

namespace {

// A character that answers for the hero as the test sets it.
class TestHero : public CActorDummy, public ILevelHero {
public:
    int getState() override { return state; }
    bool IsDying() override { return dying; }
    bool IsCombatSwordState() override { return false; }
    bool OponentIsBOSS_AXE() override { return false; }
    bool OponentIsBOSS_CHARGER() override { return false; }
    bool OponentIsBOSS_SG_X() override { return false; }
    bool OponentIsBOSS_SG_Y() override { return false; }
    int GetWeaponNumUses(int) override { return -1; }
    int GetSelectedWeapon() override { return weapon; }
    const Vector3d& GetPosition() override { return position; }
    int GetDir() override { return dir; }
    int GetCurrentAnim() override { return anim; }
    CAniMgr* GetAnimation() override { return nullptr; }
    void GetHintPosition(int& x, int& y, int& z) override
    {
        x = position.x * 65536 / 100;
        y = position.y * 65536 / 100;
        z = position.z * 65536 / 100;
    }
    int GetHintDir() override { return dir; }
    int GetHintState() override { return state; }
    CActorDummy* GetCharacter() override { return this; }
    void SetAimDirection(int d) override { dir = aimed = d; }

    int state = 1, weapon = 1, anim = Level::ANIM_CROSSBOW_AIM, aimed = -1;
    bool dying = false;
};

class LevelHero : public ::testing::Test {
protected:
    void SetUp() override { Start(LevelWorldData()); }
    void Start(const LevelWorldData& data)
    {
        delete world;
        world = new LevelWorld(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        level = world->level;
        // The hero in list 0 and one NPC in list 1, as the mission places them.
        hero = new TestHero();
        hero->SetActorType(0);
        hero->position = Vector3d(100, 100, 0);
        hero->SetMaxHealthPoints(100);
        hero->SetHealthPoints(100);
        level->actors[0] = new CActor*[1]{hero};
        level->nb_of_actors[0] = 1;
        npc = new CActor();
        npc->SetActorType(1);
        npc->position = Vector3d(600, 100, 0);
        level->actors[1] = new CActor*[1]{npc};
        level->nb_of_actors[1] = 1;
        level->SetHero(hero);
    }
    void TearDown() override { delete world; }

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    TestHero* hero = nullptr;
    CActor* npc = nullptr;
};

TEST_F(LevelHero, TheLevelAnswersForItsHeroUntilTheClear)
{
    EXPECT_EQ(level->GetHero(), static_cast<ISceneHero*>(hero));
    EXPECT_EQ(level->GetHeroQueries(), static_cast<CHeroQueries*>(hero));
    EXPECT_EQ(CLevelQueries::Current()->GetHeroQueries()->GetSelectedWeapon(), 1);
    level->m_pHintManager->Update();
    ASSERT_EQ(level->m_pHintManager->GetNumFollowHints(), 1);
    EXPECT_EQ(level->m_pHintManager->GetFollowHint(0).m_x, 100);
    level->ClearMission(0, true);
    EXPECT_EQ(level->GetHero(), nullptr);
    EXPECT_EQ(level->GetHeroQueries(), nullptr);
}

TEST_F(LevelHero, AimingAtAPickedNpcTurnsTheHeroAndFindsTheLineOfFire)
{
    level->m_pickedActor = npc;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_useTarget, 1);
    EXPECT_EQ(level->m_targetActor, npc);
    EXPECT_EQ(level->m_targetPos.x, 600);
    EXPECT_EQ(level->m_targetPos.z, 0);
    EXPECT_GE(hero->aimed, 0);
    EXPECT_LT(hero->aimed, 4096);

    // Another animation keeps everything; another weapon or an inactive NPC drops the target.
    hero->anim = 0;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_pickedActor, npc);
    hero->anim = Level::ANIM_CROSSBOW_AIM;
    npc->clearActorFlag(ACTOR_FLAG_ACTIVE);
    level->UpdateTarget1();
    EXPECT_EQ(level->m_pickedActor, nullptr);
    EXPECT_EQ(level->m_targetActor, nullptr);
    npc->addActorFlag(ACTOR_FLAG_ACTIVE);
    level->m_pickedActor = npc;
    hero->weapon = 0;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_useTarget, 0);
    EXPECT_EQ(level->m_pickedActor, nullptr);
}

TEST_F(LevelHero, AWallOnTheLineOfFireTakesTheShot)
{
    LevelWorldData data;
    datakit::CollisionBox wall;
    wall.minX = datakit::Metres(3);
    wall.maxX = datakit::Metres(3.5);
    wall.minY = datakit::Metres(-2);
    wall.maxY = datakit::Metres(4);
    wall.maxZ = datakit::Metres(3);
    data.missions[0].world.boxes.push_back(wall);
    ASSERT_NO_FATAL_FAILURE(Start(data));
    level->m_pickedActor = npc;
    level->UpdateTarget1();
    EXPECT_EQ(level->m_targetActor, nullptr);
    EXPECT_GE(level->m_targetPos.x, 299);
    EXPECT_LE(level->m_targetPos.x, 351);
}

TEST_F(LevelHero, AHitFadesTheDamageOverlayInTwentyFrames)
{
    level->StartDamageEffect();
    std::vector<int> alphas;
    for (int i = 0; i < 22; ++i)
        alphas.push_back(level->DamageEffectAlpha());
    EXPECT_EQ(alphas[0], 255);
    EXPECT_EQ(alphas[1], 255 - 255 / 20);
    EXPECT_EQ(alphas[20], 0);
    EXPECT_EQ(alphas[21], 0);
    for (int i = 1; i < 21; ++i)
        EXPECT_LT(alphas[i], alphas[i - 1]);
}

TEST_F(LevelHero, BelowOneFifthOfItsHealthTheOverlayPulsesWithoutEnd)
{
    hero->SetHealthPoints(19);
    int low = 255, high = 0;
    for (int i = 0; i < 200; ++i) {
        const int a = level->DamageEffectAlpha();
        low = a < low ? a : low;
        high = a > high ? a : high;
    }
    EXPECT_EQ(low, 93);
    EXPECT_EQ(high, 221);
    // Dead, or without health, nothing is drawn.
    hero->state = 103;
    EXPECT_EQ(level->DamageEffectAlpha(), 0);
    hero->state = 1;
    hero->SetHealthPoints(0);
    EXPECT_EQ(level->DamageEffectAlpha(), 0);
}

TEST_F(LevelHero, TheTunnelRisesInItsStatesAndFallsAfterwards)
{
    const struct {
        int state;
        bool dying;
        int step;
        int colour;
    } cases[] = {{33, false, 10, 0xFFFFFF}, {76, false, 4, 0xFFFFFF}, {78, true, 5, 0x000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        level->m_fadeAlphaEffect = 0;
        hero->state = c.state;
        hero->dying = c.dying;
        level->DrawTunelEffect();
        EXPECT_EQ(level->m_fadeAlphaEffect, c.step);
        EXPECT_EQ(level->m_fadeAlphaEffectColor, c.colour);
        for (int i = 0; i < 100; ++i)
            level->DrawTunelEffect();
        EXPECT_EQ(level->m_fadeAlphaEffect, 255);
    }
    hero->state = 1;
    level->DrawTunelEffect();
    EXPECT_EQ(level->m_fadeAlphaEffect, 255 - 21);
    for (int i = 0; i < 20; ++i)
        level->DrawTunelEffect();
    EXPECT_EQ(level->m_fadeAlphaEffect, 0);
}

} // namespace
