// Triggers that look at the NPCs: kill zones that take the NPCs standing in
// them (or fade them out) and a volume that fires while no NPC stands in it, on
// a running level with real NPCs.
#include <gtest/gtest.h>

#include "Actors/Human/CActorHuman.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "NpcWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

enum { ZONE_X = 10000, ZONE_Y = 10000, RADIUS = 200 };

MissionResource Zones(int16_t killFlags)
{
    MissionResource r;
    r.waypoints = {TriggerWaypoint(ZONE_X, ZONE_Y, 0, AREA_CIRCLE, RADIUS, 0, killFlags, -1),
                   TriggerWaypoint(ZONE_X, ZONE_Y, 0, AREA_CIRCLE, RADIUS, 0, TRIG_NO_NPC, -1)};
    for (size_t i = 0; i < r.waypoints.size(); i++)
        r.waypoints[i].id = (int16_t)i;
    return r;
}

TEST(TriggerNpc, KillZonesTakeTheNpcsStandingInThem)
{
    struct Case {
        const char* name;
        int16_t flags;
        int dx;         // the NPC's distance from the zone's centre
        bool dying;     // already dying before the sweep
        bool hurt;      // its health goes
        bool fades;     // it fades out instead
    } cases[] = {
        {"in the zone", TRIG_KILL_ZONE, 50, false, true, false},
        {"in a fading zone", TRIG_KILL_ZONE | TRIG_FADE_OUT, 50, false, false, true},
        {"beside the zone", TRIG_KILL_ZONE, RADIUS + 10, false, false, false},
        {"in a disabled zone", TRIG_KILL_ZONE | TRIG_DISABLED, 50, false, false, false},
        {"already dying in the zone", TRIG_KILL_ZONE, 50, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MissionResource resource = Zones(c.flags);
        NpcWorld w(&resource);
        ASSERT_TRUE(w.ok());
        Level* level = w.level();
        ASSERT_EQ(level->InitMission(0), 0); // collects the kill zones
        ASSERT_EQ(level->m_killNPCTriggerNum, 1);
        CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
        ASSERT_NE(npc, nullptr);
        npc->position.Init(ZONE_X + c.dx, ZONE_Y, 0);
        if (c.dying)
            npc->SetState(HumanState::FADE_DIE);
        const int health = npc->GetHealthPoints();
        const int state = npc->GetState();
        ASSERT_GT(health, 0);
        level->UpdateTrigger(0, 0);
        EXPECT_EQ(npc->GetHealthPoints() < health, c.hurt);
        EXPECT_EQ(npc->GetState() == HumanState::FADE_DIE_BY_SCRIPT, c.fades);
        if (!c.hurt && !c.fades) {
            EXPECT_EQ(npc->GetState(), state) << "left alone";
        }
        EXPECT_EQ(level->CheckTrigger(0), 0) << "a kill zone never fires as a trigger";
    }
}

TEST(TriggerNpc, AVolumeFiresWhileNoNpcStandsInIt)
{
    const MissionResource resource = Zones(TRIG_KILL_ZONE | TRIG_DISABLED);
    NpcWorld w(&resource);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.level()->CheckTrigger(1), 1) << "no NPC at all";
    CActorHuman* npc = w.AddNpc(CActorHuman::WP_GUARD, 0);
    ASSERT_NE(npc, nullptr);
    npc->position.Init(ZONE_X + 50, ZONE_Y - 50, 0);
    EXPECT_EQ(w.level()->CheckTrigger(1), 0) << "an NPC in the volume";
    npc->position.Init(ZONE_X + 50, ZONE_Y - 50, 400);
    EXPECT_EQ(w.level()->CheckTrigger(1), 1) << "above the volume";
    npc->position.Init(ZONE_X + RADIUS + 50, ZONE_Y, 0);
    EXPECT_EQ(w.level()->CheckTrigger(1), 1) << "beside it";
}

} // namespace
