// What the running mission does to its NPCs when an entity asks: the snake's
// bite puts the victim's sword away and a pendulum's weight knocks an NPC down,
// each through the seams the mission start registers, on real NPCs; the hero is
// no NPC and is left alone.
#include <gtest/gtest.h>

#include "Actors/Entities/EntityLevel.h"
#include "Actors/Entities/MovingEntityLevel.h"
#include "Actors/Hero/CActorHero.h"
#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

TEST(EntitySeamNpc, SheathingAndFallsReachOnlyTheNpcs)
{
    MissionResource r;
    r.waypoints = {TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_DISABLED, -1)};
    NpcWorld w(&r);
    ASSERT_TRUE(w.ok());
    ASSERT_EQ(w.level()->InitMission(0), 0);
    IEntityLevel* el = g_pEntityLevel;
    IMovingEntityLevel* ml = g_pMovingEntityLevel;
    ASSERT_NE(el, nullptr);
    ASSERT_NE(ml, nullptr);
    CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(npc, nullptr);
    CActorHero* hero = w.hero;
    ASSERT_NE(hero, nullptr);

    npc->SwordShow();
    ASSERT_TRUE(npc->HasSwordOut());
    el->SheatheSword(npc);
    EXPECT_FALSE(npc->HasSwordOut()) << "the NPC's sword is put away";
    el->SheatheSword(npc);
    EXPECT_FALSE(npc->HasSwordOut()) << "a sheathed sword stays sheathed";
    hero->SwordShow();
    ASSERT_TRUE(hero->HasSwordOut());
    el->SheatheSword(hero);
    EXPECT_TRUE(hero->HasSwordOut()) << "the hero keeps his";
    el->SheatheSword(nullptr);

    npc->SetState(HumanState::IDLE);
    const int heroState = hero->getState();
    ml->ActionFall(npc);
    EXPECT_EQ(npc->GetState(), HumanState::FALL) << "the NPC falls";
    EXPECT_EQ(ml->GetNpcState(npc), HumanState::FALL);
    ml->ActionFall(hero);
    EXPECT_EQ(hero->getState(), heroState) << "the hero is no NPC";
    ml->ActionFall(nullptr);
}

} // namespace
