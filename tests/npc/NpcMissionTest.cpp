// NPCs through the mission's own start and frames: the mission start places them
// from the waypoints, the frame walks their behaviours, and the clear frees them.
#include <gtest/gtest.h>

#include <memory>

#include "Actors/Behaviours/CDefaultBehaviour.h"
#include "Actors/Human/CActorHuman.h"
#include "HeroModelWriter.h"
#include "Level/Level.h"
#include "LevelWorld.h"

using namespace datakit;
using qvtest::LevelWorld;
using qvtest::LevelWorldData;

TEST(NpcMission, MissionStartPlacesNpcsAndTheFrameRunsTheirBehaviours)
{
    // Three waypoints: a start, a guards waypoint with two placed children, and a civilian
    // waypoint with one placed child whose props end in 3.
    MissionResource res;
    ResWaypoint start;
    start.type = 6;
    start.x = 100;
    start.y = 100;
    ResWaypoint guards;
    guards.id = 1;
    guards.type = 0;
    guards.x = 800;
    guards.y = 800;
    guards.props = {0, 2};
    guards.children = {{2, 0, 0, 0}, {2, 100, 0, 0}};
    ResWaypoint civilian;
    civilian.id = 2;
    civilian.type = 2;
    civilian.x = 400;
    civilian.y = 900;
    civilian.props = {0, 3};
    civilian.children = {{2, 0, 0, 0}};
    res.waypoints = {start, guards, civilian};

    LevelWorldData data;
    data.missions[0].resource = res;
    // Models for the NPCs' carried objects and for the hero go into the data before the mission
    // loads.
    data.extraObjects = NpcCarriedObjects();
    data.extraObjects.push_back({HERO_OBJECT_ID, WriteCharacterModel()});
    // The hero's own carried objects besides the sword and crossbow.
    for (uint16_t id : {146, 147, 148})
        data.extraObjects.push_back({id, WriteStillQuad(5, 10)});
    auto world = std::make_unique<LevelWorld>(data);
    ASSERT_TRUE(world->ok());
    ASSERT_EQ(world->LoadMission(0), 0);
    Level* level = world->level;
    // Only steps 0, 1, 2 and 4 run, in that order; each must return zero or more, and a failing
    // step is named in the message.
    for (int step : {0, 1, 2, 4})
        ASSERT_GE(level->InitMission(step), 0) << step;

    ASSERT_EQ(level->nb_of_actors[ACTOR_TYPE_HUMAN], 3);
    int guards_ = 0;
    for (int k = 0; k < 3; ++k) {
        CActorHuman* n = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][k]);
        EXPECT_TRUE(n->IsActive());
        ASSERT_NE(n->m_CurrentBehaviour, nullptr);
        guards_ += n->m_actorType == NPC_KIND_GUARD;
    }
    EXPECT_EQ(guards_, 2);
    // The guards waypoint comes before the civilian's, so the civilian lands in slot 2, with its
    // appearance taken from npc_clothes at the 3 in its props.
    const CActorHuman* civ = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][2]);
    EXPECT_EQ(civ->m_appearence, CActorHuman::npc_clothes[3]);

    // Five frames run the behaviours so that each NPC's default behaviour is on the active list.
    for (int f = 0; f < 5; ++f)
        level->update();
    // Three default behaviours on the active list.
    int listed = 0;
    // Counts from m_Root back through m_Prev, which should give one entry per NPC.
    for (CBaseBehaviour* b = CDefaultBehaviour::m_Root; b; b = b->m_Prev)
        ++listed;
    EXPECT_EQ(listed, 3);

    // Clearing must empty both the active list and the free list.
    level->ClearMission(FALSE, false);
    EXPECT_EQ(CDefaultBehaviour::m_Root, nullptr);
    EXPECT_EQ(CDefaultBehaviour::m_FreeRoot, nullptr);
}
