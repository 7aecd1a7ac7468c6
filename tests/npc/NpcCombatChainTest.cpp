// A guard and the hero through the mission's own frames: the guard notices the
// hero, raises the alarm, turns aggressive, joins the combat ring, attacks and
// hurts the hero; the hero fights back until the guard dies.
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Behaviours/CCombatBehaviour.h"
#include "Actors/Animation/ZabrinAnim.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "LevelWorld.h"

using namespace datakit;
using qvtest::LevelWorld;
using qvtest::LevelWorldData;

namespace {
enum { GUARD_X = 1000, GUARD_Y = 1000, MAX_FRAMES = 600 };

int ToFixed(int cm)
{
    return (int)((long long)cm * 65536 / 100);
}

// A mission with the hero's start and one category-0 guard.
std::unique_ptr<LevelWorld> GuardMission()
{
    MissionResource res;
    ResWaypoint start;
    start.type = 6;
    start.x = 200;
    start.y = 200;
    ResWaypoint guard;
    guard.id = 1;
    guard.type = 0;
    guard.x = GUARD_X;
    guard.y = GUARD_Y;
    guard.props = {0, 0};
    guard.children = {{2, 0, 0, 0}};
    res.waypoints = {start, guard};

    LevelWorldData data;
    data.missions[0].resource = res;
    data.extraObjects = NpcCarriedObjects();
    data.extraObjects.push_back({HERO_OBJECT_ID, WriteCharacterModel()});
    for (uint16_t id : {146, 147, 148})
        data.extraObjects.push_back({id, WriteStillQuad(5, 10)});
    return std::make_unique<LevelWorld>(data);
}
} // namespace

TEST(NpcCombatChain, GuardNoticesAttacksAndDiesByTheHerosSword)
{
    auto world = GuardMission();
    ASSERT_TRUE(world->ok());
    ASSERT_EQ(world->LoadMission(0), 0);
    Level* level = world->level;
    for (int step : {0, 1, 2, 4})
        ASSERT_GE(level->InitMission(step), 0) << step;
    CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(level->nb_of_actors[ACTOR_TYPE_HUMAN], 1);
    CActorHuman* guard = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][0]);
    ASSERT_EQ(guard->m_actorType, NPC_KIND_GUARD);
    ASSERT_FALSE(guard->IsInCombat());

    // The mission's first frames place the hero at its start.
    for (int f = 0; f < 3; ++f)
        level->update();
    // The hero walks up in front of the guard, sword in hand.
    guard->dir = 0;
    hero->m_vPos = G3DXVECTOR3(ToFixed(GUARD_X), ToFixed(GUARD_Y - 400), 0);
    hero->position = Vector3d(GUARD_X, GUARD_Y - 400, 0);
    hero->m_vSpd = hero->m_vAcc = G3DXVECTOR3(0, 0, 0);
    hero->m_selectedWeapon = CActorDummy::WEAPON_SWORD;
    hero->SwordShow();
    hero->m_isSwordOut = 1;
    hero->SetAnim(ZabrinAnim::SW_IDLE, CActor::ANIM_MODE);
    hero->SetState(ZabrinState::COMBAT_IDLE);
    hero->m_SlowDeltaSTime = 0;
    const int heroHealth = hero->GetHealthPoints();
    ASSERT_GT(heroHealth, 0);
    // One frame of the game with the keys pressed in it. The render pass marks
    // the NPCs near the hero visible (far ones are frozen) and the test's clock
    // stands still, so no hit-stop slow-down is left running.
    auto play = [&](int keys) {
        world->game->_keysPressed = keys;
        guard->m_IsVisible = 1;
        level->update();
        hero->m_SlowDeltaSTime = 0;
        world->game->_keysPressed = 0;
    };

    // He swings his sword in view: the guard turns aggressive and joins the ring.
    int frame = 0;
    for (; frame < MAX_FRAMES && !guard->IsInCombat(); ++frame)
        play(frame % 8 == 0 ? (int)Key_DS_Y : 0);
    ASSERT_TRUE(guard->IsInCombat()) << "not in the ring after " << frame << " frames";
    EXPECT_EQ(guard->m_stance, E_Stance::STANCE_AGGRESSIVE);

    // The guard runs in, draws, goes on guard, steps in and strikes: the alarm
    // is up and the hero is hurt.
    for (frame = 0; frame < MAX_FRAMES && hero->GetHealthPoints() == heroHealth; ++frame)
        play(0);
    ASSERT_LT(hero->GetHealthPoints(), heroHealth) << "the guard never hurt the hero";
    // One blow of a category-0 guard.
    EXPECT_EQ(heroHealth - hero->GetHealthPoints(), 10);
    ASSERT_NE(level->m_pAlarmManager, nullptr);
    EXPECT_GT(level->m_pAlarmManager->GetGlobalAlarmLevel(), 0);
    EXPECT_TRUE(guard->HasSwordOut());

    // The hero strikes back until the guard dies.
    for (frame = 0; frame < 4 * MAX_FRAMES && !guard->IsDying(); ++frame)
        play(frame % 8 == 0 ? (int)Key_DS_Y : 0);
    ASSERT_TRUE(guard->IsDying()) << "the guard still has " << guard->GetHealthPoints() << " health";
    EXPECT_LE(guard->GetHealthPoints(), 0);
    EXPECT_GT(hero->GetHealthPoints(), 0);
    for (frame = 0; frame < MAX_FRAMES && guard->IsInCombat(); ++frame)
        play(0);
    EXPECT_FALSE(guard->IsInCombat());
    EXPECT_TRUE(guard->IsDeathState(0));
}
