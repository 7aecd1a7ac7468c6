// The mid-mission checkpoints of the sample level through the real game: reached
// as a player reaches them (the checkpoint's trigger, or the death of the guard
// whose death runs it), then the mission restarted from the checkpoint as after
// the hero's death. The restarted mission stands where the checkpoint left it:
// the hero at the checkpoint, the objective on the exit, the exit open, and the
// exit ends the mission.
#include <gtest/gtest.h>

#include "Actors/Human/CActorHuman.h"
#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "Level/Level.h"
#include "MissionScriptBuilder.h"
#include "SampleLevel.h"
#include "SampleMissionKit.h"
#include "SampleWorld.h"

#include <cstring>

namespace sample_checkpoint_test {

using qvtest::SampleWorld;
using qvtest::ToFixed;

namespace {

enum {
    OP_CHECKPOINT_AT = 684,
    SETTLE_FRAMES = 5,
    AT_WAYPOINT_CM = 2,
    END_WAIT_FRAMES = mkdata::MESSAGE_TIME * 20 / 16, // a message's time, in frames
};

class SampleCheckpoint : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        mission = mkdata::SampleMissionTitled(GetParam());
        ASSERT_GE(mission, 0) << GetParam() << " is not in the level's table";
        ASSERT_TRUE(world.ok());
        ASSERT_EQ(world.StartSavingMission(mission), 0);
        level = world.level;
        res = level->GetGameResource();
        ASSERT_NE(res, nullptr);
        // The mission's data: the script that keeps its first checkpoint, the
        // waypoint it puts the hero on, and the exit, the last trigger that starts
        // closed.
        const datakit::MissionResource& data = mkdata::SampleMissionData(mission).resource;
        for (const datakit::ResScript& s : data.scripts)
            for (const datakit::ResScriptAction& a : s.actions)
                if (a.type == OP_CHECKPOINT_AT && !a.params.empty() && checkpointScript < 0) {
                    checkpointScript = s.id;
                    checkpointWp = a.params[0];
                }
        for (const datakit::ResWaypoint& w : data.waypoints)
            if (w.type == datakit::WPT_TRIGGER && (w.flags & datakit::TRIG_DISABLED) &&
                (w.flags & datakit::TRIG_HERO_IN))
                exitWp = w.id;
        ASSERT_GE(checkpointScript, 0) << "no checkpoint in the mission";
        ASSERT_GE(exitWp, 0) << "no closed exit in the mission";
    }

    // The hero put at a waypoint, standing, and one sweep of the triggers.
    void SweepAt(const WAYPOINT& w)
    {
        CActorHero* hero = level->HeroActor();
        hero->position = Vector3d(w.x, w.y, w.z);
        hero->m_vPos = G3DXVECTOR3(ToFixed(w.x), ToFixed(w.y), ToFixed(w.z));
        level->UpdateTrigger(0, 0);
    }

    // The checkpoint reached as the player reaches it: standing in the trigger
    // that runs its script, or beating the guard whose death runs it.
    void ReachTheCheckpoint()
    {
        for (int w = 0; w < res->m_nWaypoints; ++w)
            if (res->m_waypoints[w].type == datakit::WPT_TRIGGER && res->m_waypoints[w].script == checkpointScript &&
                !(res->m_waypoints[w].flags & datakit::TRIG_DISABLED)) {
                SweepAt(res->m_waypoints[w]);
                return;
            }
        for (int f = 0; f < SETTLE_FRAMES; ++f)
            level->update();
        for (int i = 0; i < level->nb_of_actors[ACTOR_TYPE_HUMAN]; ++i) {
            CActorHuman* npc = static_cast<CActorHuman*>(level->actors[ACTOR_TYPE_HUMAN][i]);
            if (npc->m_actorScript != checkpointScript)
                continue;
            npc->SetHealthPoints(0);
            npc->m_IsVisible = 1;
            level->update();
            return;
        }
        ADD_FAILURE() << "nothing runs the checkpoint's script";
    }

    SampleWorld world;
    Level* level = nullptr;
    CGameResource* res = nullptr;
    int mission = -1, checkpointScript = -1, checkpointWp = -1, exitWp = -1;
};

TEST_P(SampleCheckpoint, TheMissionRestartedFromItsCheckpointGoesOnToItsExit)
{
    CPlayerProfile* profile = world.game->m_pPlayerProfile;
    ASSERT_NE(profile, nullptr);
    ASSERT_FALSE(profile->CanContinue());
    ReachTheCheckpoint();
    ASSERT_TRUE(profile->CanContinue()) << "no checkpoint saved";
    ASSERT_EQ(profile->GetContinueMission(), mission);

    // The restart after the hero's death.
    ASSERT_TRUE(world.game->StartLevelLoad_RestoreFromCheckpoint(1));
    ASSERT_EQ(world.LoadMission(mission), 0);
    ASSERT_EQ(world.InitMission(), 0);
    res = level->GetGameResource();
    ASSERT_NE(res, nullptr);

    const CActorHero* hero = level->HeroActor();
    ASSERT_NE(hero, nullptr);
    const WAYPOINT& at = res->m_waypoints[checkpointWp];
    EXPECT_NEAR(hero->position.x, at.x, AT_WAYPOINT_CM);
    EXPECT_NEAR(hero->position.y, at.y, AT_WAYPOINT_CM);
    EXPECT_NEAR(hero->position.z, at.z, AT_WAYPOINT_CM);
    ASSERT_EQ(level->nObjectives, 1);
    EXPECT_EQ(level->objectives[0].wID, exitWp) << "the objective is not on the exit";
    EXPECT_EQ(res->m_waypoints[exitWp].flags & datakit::TRIG_DISABLED, 0) << "the exit is closed";

    // The exit's message is read before the mission ends: one message time later.
    level->m_switchingLevels = 0;
    SweepAt(res->m_waypoints[exitWp]);
    EXPECT_TRUE(level->m_isMessageActive) << "the exit says nothing";
    const int sweeps = qvtest::SweepsUntilTheMissionEnds(level, END_WAIT_FRAMES);
    EXPECT_NE(level->m_switchingLevels, 0) << "the exit does not end the mission";
    EXPECT_GE(sweeps, END_WAIT_FRAMES) << "the mission ends before its last message was read";
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(CourseYardAndRooftops, SampleCheckpoint,
                         ::testing::Values("The training yard", "The guards' yard", "Over the rooftops"));

} // namespace

}  // namespace sample_checkpoint_test
