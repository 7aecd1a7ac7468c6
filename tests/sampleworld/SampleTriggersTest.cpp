// The sample missions' triggers: a trigger runs its script on every frame the
// hero stands in it, so each one in the sample switches itself off when it fires
// (or ends the mission); otherwise a message would restart, or a checkpoint be
// written, on every frame.
#include <gtest/gtest.h>

#include "MissionScriptBuilder.h"
#include "SampleLevel.h"

using namespace datakit;

TEST(SampleTriggers, EveryTriggerSwitchesItselfOffOrEndsTheMission)
{
    for (int m = 0; m < mkdata::SAMPLE_MISSIONS; ++m) {
        const mkdata::SampleMission mission = mkdata::SampleMissionData(m);
        SCOPED_TRACE(mission.title[0]);
        for (const ResWaypoint& w : mission.resource.waypoints) {
            if (w.type != WPT_TRIGGER || w.script < 0 || (w.flags & (TRIG_START | TRIG_KILL_ZONE)))
                continue;
            ASSERT_LT((size_t)w.script, mission.resource.scripts.size()) << "waypoint " << w.id;
            bool once = false;
            for (const ResScriptAction& a : mission.resource.scripts[w.script].actions)
                once = once || a.type == OP_END_MISSION || a.type == OP_END_MISSION_MOVIE ||
                       (a.type == OP_DISABLE_WP && !a.params.empty() && a.params[0] == w.id);
            EXPECT_TRUE(once) << "waypoint " << w.id << " runs script " << w.script << " on every frame";
        }
    }
}
