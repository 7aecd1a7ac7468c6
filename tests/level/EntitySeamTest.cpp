// What the running mission answers its entities: the level objects, tar pits,
// ropes, pendulums and platforms ask through the seams the mission start
// registers, and each answer comes from the real level and its hero.
#include <gtest/gtest.h>

#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Actors/Hero/CActorHero.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "ScriptWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

TEST(EntitySeam, AnswersComeFromTheRunningMission)
{
    ScriptWorld w(Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN | TRIG_DISABLED, 0)},
                          {MissionScript().Signal(4)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    ASSERT_EQ(l.InitMission(0), 0);
    w.PlaceHero(20, 30, 0);
    IEntityLevel* el = g_pEntityLevel;
    IMovingEntityLevel* ml = g_pMovingEntityLevel;
    ASSERT_NE(el, nullptr);
    ASSERT_NE(ml, nullptr);
    CActorHero* hero = w.hero;

    EXPECT_EQ(el->GetHero(), hero);
    EXPECT_EQ(ml->GetHero(), hero);
    hero->m_state = ZabrinState::KICK;
    EXPECT_EQ(el->GetHeroState(), (int)ZabrinState::KICK);
    hero->m_state = ZabrinState::IDLE;
    EXPECT_EQ(el->GetTimeStep(), l.GetTimeStep());
    EXPECT_EQ(el->GetGroundZ(100, 100, 500), l.GetGroundZ(100, 100, 500));
    // Waypoint 0 is a circle of radius 100 around the origin. So x=50 is inside, x=150 is outside,
    // and with a margin of 60 the reach grows to 160, which puts x=150 inside.
    EXPECT_TRUE(el->IsInsideWaypointArea(50, 0, 0, 0, -1));
    EXPECT_FALSE(el->IsInsideWaypointArea(150, 0, 0, 0, -1));
    EXPECT_TRUE(el->IsInsideWaypointArea(150, 0, 0, 60, -1)) << "grown by the margin";
    EXPECT_FALSE(el->IsInsideWaypointArea(0, 0, 1, 0, -1)) << "no waypoint 1";
    l.m_nLevelFrameCnt = 77;
    EXPECT_EQ(el->GetLevelFrameCount(), 77);

    // The hero stands in for any actor, so one pointer serves the target, picked and
    // pendulum-victim checks.
    CActor* other = hero;
    l.m_targetActor = other;
    l.m_pickedActor = other;
    EXPECT_EQ(el->GetTargetActor(), other);
    EXPECT_EQ(el->GetPickedActor(), other);
    el->ClearTargetActor();
    EXPECT_EQ(l.m_targetActor, nullptr);
    EXPECT_EQ(el->GetTarCount(), 0) << "no tar pits in this mission";
    EXPECT_EQ(el->GetTar(0), nullptr);
    EXPECT_EQ(el->GetPotionMgr(), l.m_pPotionsMgr);
    hero->m_movement_flags = 8;
    EXPECT_EQ(el->GetHeroMovementFlags(), 8);
    EXPECT_FALSE(el->IsHeroDying());
    // The hero is not an NPC, so both NPC queries give their fallback values: health 0, state -1.
    EXPECT_EQ(el->GetNpcHealth(hero), 0) << "the hero is no NPC";
    EXPECT_EQ(ml->GetNpcState(hero), -1);

    // A script run for an entity runs in the level.
    el->RunScript(0, -1, 0);
    // Script 0 is the mission's only script, Signal(4). Finding 4 in the level's signal field
    // shows the entity's call ran in the level.
    EXPECT_EQ(l.m_signalScript, 4);

    // Blows and touches reach the hero.
    const int health = hero->GetHealthPoints();
    // The check needs only a drop in health, not a particular amount.
    el->HurtZabrin(-10, DAMAGE_UNKNOWN);
    EXPECT_LT(hero->GetHealthPoints(), health);
    ml->SetTouchedByKillerPlatform(1024);
    EXPECT_EQ(hero->m_touchedByKillerPlatformDir, 1024);
    ml->SetTouchedByPendulum(other);
    EXPECT_EQ(hero->m_victim, other);
    EXPECT_EQ(hero->m_wasTouchedByPendulum, 1);
    EXPECT_EQ(ml->GetHeroVPos(), &hero->m_vPos);
    hero->m_on_ground = 1;
    EXPECT_TRUE(ml->IsHeroOnGround());
    EXPECT_EQ(ml->GetHeroGroundZ(100, 100, 500), hero->GetGroundZ(100, 100, 500));
    // The box starts zeroed, so bounds on both sides of the hero's x (20) prove the seam filled
    // it.
    AABOX box{};
    ml->GetHeroCollisionBox(box);
    EXPECT_LT(box.minX, hero->m_vPos.x);
    EXPECT_GT(box.maxX, hero->m_vPos.x);
    // Index -1 and nInstances sit just outside the valid range, and both must give null.
    EXPECT_EQ(ml->GetInstance(-1), nullptr);
    EXPECT_EQ(ml->GetInstance(l.nInstances), nullptr);

    // An incident of a known kind reaches the alarm; others are dropped.
    ASSERT_NE(l.m_pAlarmManager, nullptr);
    const int before = l.m_pAlarmManager->GetNumIncidents();
    el->ReportIncident(hero, EAlarmIncidentTypes::IT_MAJOR, Vector3d(10, 20, 30));
    // IT_MAJOR + 1 is past the known kinds, so only the first report raises the count.
    el->ReportIncident(hero, EAlarmIncidentTypes::IT_MAJOR + 1, Vector3d(0, 0, 0));
    ASSERT_EQ(l.m_pAlarmManager->GetNumIncidents(), before + 1);
    // The type is preset to IT_MINOR so that reading back IT_MAJOR proves GetIncident wrote it.
    EAlarmIncidentTypes::_enum type = EAlarmIncidentTypes::IT_MINOR;
    int x = 0, y = 0, z = 0;
    l.m_pAlarmManager->GetIncident(before, type, x, y, z);
    EXPECT_EQ(type, EAlarmIncidentTypes::IT_MAJOR);
    // The reported position 10, 20, 30 sums to 60.
    EXPECT_EQ(x + y + z, 60);
}

} // namespace
