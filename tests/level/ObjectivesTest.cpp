// Objectives on a loaded mission: the marked points of waypoint and NPC
// objectives, the icon table's limit, indices that the script got wrong, the
// interaction prompt's pop-in rules and the sword and block sparkle slots.
#include <gtest/gtest.h>

#include "Actors/CActor.h"
#include "FakeLevelHero.h"
#include "Game.h"
#include "Level/Level.h"
#include "SceneObject.h"
#include "LevelWorld.h"

using leveltest::FakeLevelHero;
using qvtest::LevelWorld;

namespace {

class Objectives : public ::testing::Test {
protected:
    void SetUp() override
    {
        qvtest::LevelWorldData data;
        datakit::ResWaypoint second;
        second.id = 1;
        second.x = 900;
        second.y = 400;
        second.z = 50;
        data.missions[0].resource.waypoints.push_back(second);
        world = new LevelWorld(data);
        ASSERT_TRUE(world->ok());
        ASSERT_EQ(world->LoadMission(0), 0);
        level = world->level;
        hero.position = Vector3d(0, 0, 0);
        level->SetHero(&hero);
        // Three NPCs: two guards (kind 2) and an archer (kind 8).
        const int kinds[3] = {2, 8, 2};
        const Vector3d places[3] = {Vector3d(1000, 0, 10), Vector3d(100, 0, 0), Vector3d(-600, 0, 20)};
        level->actors[1] = new CActor*[3];
        for (int i = 0; i < 3; ++i) {
            npcs[i] = new CActor();
            npcs[i]->SetActorType(1);
            npcs[i]->m_actorType = kinds[i];
            npcs[i]->position = places[i];
            npcs[i]->addActorFlag(ACTOR_FLAG_ACTIVE);
            level->actors[1][i] = npcs[i];
        }
        level->nb_of_actors[1] = 3;
    }
    void TearDown() override
    {
        level->SetHero(nullptr);
        delete world;
    }
    OBJECTIVE& Add(int type, int wID, int npcType, int icon)
    {
        OBJECTIVE& o = level->objectives[level->nObjectives++];
        o = OBJECTIVE();
        o.type = type;
        o.wID = wID;
        o.npcType = npcType;
        o.icon = icon;
        o.altitude = 30;
        return o;
    }

    LevelWorld* world = nullptr;
    Level* level = nullptr;
    FakeLevelHero hero;
    CActor* npcs[3] = {};
};

TEST_F(Objectives, WaypointAndNpcObjectivesMarkTheirPoints)
{
    OBJECTIVE& wp = Add(0, 1, 0, 6);
    OBJECTIVE& guard = Add(1, 0, 2, 5);
    OBJECTIVE& missing = Add(1, 0, 1024, 7);
    level->UpdateObjectives();
    ASSERT_EQ(level->m_activeObjectives, 2);
    // The waypoint, raised by the altitude and the icon height.
    EXPECT_EQ(wp.x, 900);
    EXPECT_EQ(wp.y, 400);
    EXPECT_EQ(level->objectiveZ[0], 50 + 30 + 220);
    EXPECT_EQ(level->objectiveIconFrame[0], 6);
    EXPECT_EQ(wp.timer, 1);
    // The nearer guard, not the nearer archer nor the first guard in the list.
    EXPECT_EQ(guard.x, -600);
    EXPECT_EQ(level->objectiveX[1], -600);
    EXPECT_EQ(level->objectiveZ[1], 20 + 220);
    // No sword master: nothing listed and its timer stands still.
    EXPECT_EQ(missing.timer, 0);

    // An inactive guard is not searched; the timers count frames shown.
    npcs[2]->clearActorFlag(ACTOR_FLAG_ACTIVE);
    level->UpdateObjectives();
    EXPECT_EQ(guard.x, 1000);
    EXPECT_EQ(guard.timer, 2);
    EXPECT_EQ(level->m_objective_timer, 1024);
}

TEST_F(Objectives, ScriptIndicesOutsideTheirTablesMarkNothing)
{
    Add(0, 2, 0, 6);  // past the mission's waypoints
    Add(0, -1, 0, 6);
    Add(7, 0, 0, 6);  // no such objective type
    level->UpdateObjectives();
    EXPECT_EQ(level->m_activeObjectives, 0);
    // A count the script broke reads the five records only (the two unused
    // ones mark waypoint 0).
    level->nObjectives = 99;
    level->UpdateObjectives();
    EXPECT_EQ(level->m_activeObjectives, 2);
}

TEST_F(Objectives, AtMostThreeIconsAFrame)
{
    level->m_activeObjectives = 0;
    EXPECT_EQ(level->AddObjectiveIconOnScreen(1, 1, 1, 1, 0), 1);
    EXPECT_EQ(level->AddObjectiveIconOnScreen(2, 2, 2, 2, 0), 1);
    EXPECT_EQ(level->AddObjectiveIconOnScreen(3, 3, 3, 3, 0), 1);
    EXPECT_EQ(level->AddObjectiveIconOnScreen(4, 4, 4, 4, 0), 0);
    EXPECT_EQ(level->m_activeObjectives, 3);
    EXPECT_EQ(level->objectiveX[2], 3);
    EXPECT_EQ(level->Get3DIcon(0), nullptr);
    EXPECT_NE(level->Get3DIcon(9), nullptr);
    EXPECT_EQ(level->Get3DIcon(10), nullptr);
}

TEST_F(Objectives, InteractionPromptPopsInOnlyForANewIcon)
{
    level->SetInteraction(3);
    EXPECT_EQ(level->m_nInteractionFr, 0);
    EXPECT_EQ(level->GetInteractionIcon(), 3);
    // Frames without a request: the prompt drops after a few.
    for (int frame = 0; frame < 8; ++frame)
        level->DrawObjectives();
    EXPECT_EQ(level->GetInteractionIcon(), -1);
    // The same icon soon after: no pop-in.
    level->SetInteraction(3);
    EXPECT_EQ(level->m_nInteractionFr, 4);
    for (int frame = 0; frame < 8; ++frame)
        level->DrawObjectives();
    // Another icon pops in.
    level->SetInteraction(4);
    EXPECT_EQ(level->m_nInteractionFr, 0);
    // The same icon after a long time pops in again.
    for (int frame = 0; frame < 40; ++frame)
        level->DrawObjectives();
    level->SetInteraction(4);
    EXPECT_EQ(level->m_nInteractionFr, 0);
    // While the hero carries a crate the prompt stays.
    hero.Stay(ZabrinState::CARRY_CRATE_WALK);
    for (int frame = 0; frame < 20; ++frame)
        level->DrawObjectives();
    EXPECT_EQ(level->GetInteractionIcon(), 4);
}

TEST_F(Objectives, SparkleSlotsLiveAsLongAsTheirAnimation)
{
    // Sparkle models of three frames (two frame lengths).
    for (StaticSceneObject** slot : {&level->m_attack_sparkles2, &level->m_block_sparkles}) {
        delete *slot;
        *slot = new StaticSceneObject(qvtest::LW_ANIMATED, 0);
        ASSERT_EQ((*slot)->Load(qvtest::LW_ANIMATED, true), 0);
        ASSERT_NE((*slot)->GetAnimation(), nullptr);
    }
    level->AddAttackSparkles(Vector3d(1, 2, 3), 1);
    level->AddAttackSparkles(Vector3d(1, 2, 3), 5); // no such sparkle
    level->AddBlockSparkles(Vector3d(4, 5, 6));
    level->UpdateEffectObjects();
    EXPECT_EQ(level->m_attack_sparkles_used[0], 2);
    EXPECT_EQ(level->m_attack_sparkles_used[1], 0);
    EXPECT_EQ(level->m_block_sparkles_used[0], 2);
    level->UpdateEffectObjects();
    EXPECT_EQ(level->m_attack_sparkles_used[0], 3);
    EXPECT_EQ(level->m_block_sparkles_used[0], 3);
    level->UpdateEffectObjects();
    EXPECT_EQ(level->m_attack_sparkles_used[0], 0);
    EXPECT_EQ(level->m_block_sparkles_used[0], 0);
}

} // namespace
