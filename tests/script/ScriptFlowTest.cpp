// The script interpreter's frame and its flow, waypoint, message, objective,
// level-switch and alarm actions, run against a real level with scripts
// compiled by the data kit.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "Level/Level.h"
#include "ScriptWorld.h"

using datakit::MissionScript;
using datakit::ResWaypoint;
using namespace qvtest;

namespace {

ResWaypoint Plain(int16_t flags = 0, std::vector<int16_t> props = {})
{
    ResWaypoint w;
    w.type = datakit::WPT_TRIGGER;
    w.flags = flags;
    w.props = std::move(props);
    return w;
}

// A trigger that fires while the hero stands in a 100 cm circle at (x, 0).
ResWaypoint HeroIn(int16_t x, int16_t script)
{
    return datakit::TriggerWaypoint(x, 0, 0, datakit::AREA_CIRCLE, 100, 0, datakit::TRIG_HERO_IN, script);
}

// The mission with `count` cutscenes of one long pause each.
datakit::MissionResource WithCutscenes(datakit::MissionResource r, int count)
{
    for (int i = 0; i < count; i++)
        r.cutscenes.push_back(datakit::CutsceneBuilder().Pause(1, datakit::CS_FOLLOW, 800).Build());
    return r;
}

} // namespace

TEST(ScriptFrame, MissingScriptsAndUnknownTypes)
{
    MissionScript s;
    // Ops 999, 200 and 98 are passed over without ending the script, so the signal between them
    // still takes effect.
    s.Op(999, {1, 2}).Op(200).Signal(5).Op(98);
    ScriptWorld w(Mission({Plain()}, {s}));
    ASSERT_TRUE(w.ok());
    // Script -1, and script 1 when only script 0 exists, both answer -1.
    EXPECT_EQ(w.level->RunScript(-1, 0, 0), -1);
    EXPECT_EQ(w.level->RunScript(1, 0, 0), -1);
    EXPECT_EQ(w.level->RunScript(0, 0, 0), 0);
    EXPECT_EQ(w.level->m_signalScript, 5);
    // A start past the end runs nothing; a short parameter list reads as zeros.
    w.level->m_signalScript = 9;
    EXPECT_EQ(w.level->RunScript(0, 0, 4), 0);
    EXPECT_EQ(w.level->m_signalScript, 9);
}

TEST(ScriptFrame, ShortParameterListReadsZeros)
{
    MissionScript s;
    // With no parameter, the signal number reads as 0.
    s.Op(datakit::OP_SIGNAL);
    ScriptWorld w(Mission({Plain()}, {s}));
    ASSERT_TRUE(w.ok());
    w.level->m_signalScript = 9;
    EXPECT_EQ(w.level->RunScript(0, 0, 0), 0);
    EXPECT_EQ(w.level->m_signalScript, 0);
}

struct WaypointCase {
    const char* name;
    std::vector<int16_t> flags; // of waypoints 0..3
    MissionScript script;
    std::vector<int> expected;
};

TEST(ScriptFlow, WaypointActions)
{
    const int16_t D = datakit::TRIG_DISABLED;
    // In each case four waypoints with the given flags run script 0 once, and then the whole flag
    // words are compared. Negative or out-of-range waypoint numbers change nothing.
    // EnableIfBoth(a, b, c) enables c only when a and b are both enabled, and EnableIfEither
    // enables c when either one is. EnableOneOf(a, b, c) enables b when a is enabled and c
    // otherwise. Bit 40 lies beyond the 16-bit flags and is ignored.
    const std::vector<WaypointCase> cases = {
        {"disable", {0, 0, 0, 0}, MissionScript().DisableWaypoint(2), {0, 0, D, 0}},
        {"disable negative", {0, 0, 0, 0}, MissionScript().DisableWaypoint(-1), {0, 0, 0, 0}},
        {"disable out of range", {0, 0, 0, 0}, MissionScript().DisableWaypoint(40), {0, 0, 0, 0}},
        {"enable", {D, D, D, D}, MissionScript().EnableWaypoint(1), {D, 0, D, D}},
        {"both on", {0, 0, D, D}, MissionScript().EnableIfBoth(0, 1, 3), {0, 0, D, 0}},
        {"both, one off", {0, D, D, D}, MissionScript().EnableIfBoth(0, 1, 3), {0, D, D, D}},
        {"both, negative", {0, 0, D, D}, MissionScript().EnableIfBoth(-1, 1, 3), {0, 0, D, D}},
        {"either on", {D, 0, D, D}, MissionScript().EnableIfEither(0, 1, 2), {D, 0, 0, D}},
        {"either, both off", {D, D, D, D}, MissionScript().EnableIfEither(0, 1, 2), {D, D, D, D}},
        {"one of, test on", {0, D, D, D}, MissionScript().EnableOneOf(0, 1, 2), {0, 0, D, D}},
        {"one of, test off", {D, D, D, D}, MissionScript().EnableOneOf(0, 1, 2), {D, D, 0, D}},
        {"clear bit 6", {0x41, 0, 0, 0}, MissionScript().ClearWaypointBit(0, 6), {1, 0, 0, 0}},
        {"clear bit 40", {0x41, 0, 0, 0}, MissionScript().ClearWaypointBit(0, 40), {0x41, 0, 0, 0}},
    };
    for (const WaypointCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ResWaypoint> wps;
        for (int16_t f : c.flags)
            wps.push_back(Plain(f));
        ScriptWorld w(Mission(wps, {c.script}));
        ASSERT_TRUE(w.ok());
        EXPECT_EQ(w.level->RunScript(0, -1, 0), 0);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(w.Waypoint(i).flags, c.expected[i]) << "waypoint " << i;
    }
}

TEST(ScriptFlow, EnablingATimedWaypointLoadsItsCountdown)
{
    ScriptWorld w(Mission({Plain(datakit::TRIG_DISABLED | datakit::TRIG_TIMED, {16, 0, 200}),
                           Plain(datakit::TRIG_DISABLED | datakit::TRIG_TIMED, {-7, 0, 200}),
                           Plain(datakit::TRIG_DISABLED),
                           Plain(datakit::TRIG_DISABLED | datakit::TRIG_TIMED, {32000, 0, 200})},
                          {MissionScript().EnableWaypoint(0).EnableWaypoint(1).EnableWaypoint(2).EnableWaypoint(3)}));
    ASSERT_TRUE(w.ok());
    w.Waypoint(2).timer = 33;
    // Enabling a timed waypoint loads its timer from its first property scaled by 20/16, so 16
    // gives 20.
    w.level->RunScript(0, -1, 0);
    EXPECT_EQ(w.Waypoint(0).timer, 20);
    EXPECT_EQ(w.Waypoint(1).timer, -8); // -7 * 20 / 16 rounds toward zero
    EXPECT_EQ(w.Waypoint(2).timer, 33); // not timed: left alone
    EXPECT_EQ(w.Waypoint(3).timer, 32767); // 40000 frames held at the longest
}

TEST(ScriptCutscene, SuspendsAndResumesAfterTheCutscene)
{
    // Waypoint 0 runs script 0 (a cutscene first), waypoint 1 runs script 1.
    ScriptWorld w(WithCutscenes(Mission({HeroIn(0, 0), HeroIn(0, 1)},
                                        {MissionScript().Cutscene(3, 1).Signal(7).SlowMotion(100, true),
                                         MissionScript().JumpSkill(4)}),
                                4));
    ASSERT_TRUE(w.ok());
    w.level->m_cutsceneMgr.SetLevel(w.level); // as the mission start links it
    // The sweep reaches waypoint 0, whose cutscene records the resume point (waypoint 0, action 1)
    // and sets pause flag 2. The signal after the cutscene waits until it ends.
    w.level->UpdateTrigger(0, 0);
    EXPECT_EQ(w.level->m_lastWP, 0);
    EXPECT_EQ(w.level->m_lastAction, 1);
    EXPECT_EQ(w.level->m_cutscene_sceneId, 3);
    EXPECT_EQ(w.level->m_cutscene_mode, 1);
    EXPECT_EQ(w.level->m_savedMissionTimer, -1);
    EXPECT_NE(w.game->m_timePauseFlags & 2, 0);
    EXPECT_NE(w.level->m_signalScript, 7);
    EXPECT_EQ(w.hero->m_jumpSkill, 4) << "the sweep goes on with the next waypoint";

    // The cutscene ends: the resumed sweep runs script 0 from action 1 and the
    // other trigger's script from its start.
    w.hero->m_jumpSkill = 0;
    // Ending the cutscene resumes the recorded sweep.
    w.level->m_cutsceneMgr.EndCutscene();
    EXPECT_EQ(w.level->m_signalScript, 7);
    EXPECT_EQ(w.hero->m_jumpSkill, 4);
}

TEST(ScriptCutscene, SkippedWhileTheMissionHasFailed)
{
    ScriptWorld w(Mission({Plain()}, {MissionScript().Cutscene(0, 0).Signal(7)}));
    ASSERT_TRUE(w.ok());
    // With the hero failed, the cutscene action is passed over. The script runs on to its signal,
    // the resume point stays as it was, and nothing is paused.
    w.PlaceHero(0, 0, 0, ZabrinState::FAILURE);
    w.level->m_lastAction = 42;
    EXPECT_EQ(w.level->RunScript(0, 0, 0), 0);
    EXPECT_EQ(w.level->m_signalScript, 7);
    EXPECT_EQ(w.level->m_lastAction, 42);
    EXPECT_EQ(w.game->m_timePauseFlags & 2, 0);
}

TEST(ScriptCutscene, TheFirstSuspensionOfASweepKeepsItsResumePoint)
{
    ScriptWorld w(WithCutscenes(Mission({HeroIn(0, 0), HeroIn(0, 1)},
                                        {MissionScript().Signal(1).Cutscene(0, 0).Signal(2),
                                         MissionScript().Cutscene(1, 0).Signal(3)}),
                                2));
    ASSERT_TRUE(w.ok());
    w.level->m_cutsceneMgr.SetLevel(w.level);
    // Both scripts start a cutscene, but only the first records the resume point: waypoint 0,
    // action 2, just after Signal(1). Script 1's cutscene neither replaces that point nor the
    // scene id.
    w.level->UpdateTrigger(0, 0);
    EXPECT_EQ(w.level->m_lastWP, 0);
    EXPECT_EQ(w.level->m_lastAction, 2);
    EXPECT_EQ(w.level->m_signalScript, 1);
    EXPECT_EQ(w.level->m_cutscene_sceneId, 0);
}

TEST(ScriptObjectives, AddAndRemove)
{
    MissionScript add;
    for (int16_t k = 0; k < 4; k++)
        add.AddObjective(int16_t(k - 1), 5, 1, 200, 2, 3, int16_t(10 + k));
    ScriptWorld w(Mission({Plain()}, {add, MissionScript().RemoveObjective(0, 7), MissionScript().RemoveObjective(0, 11),
                                      MissionScript().RemoveObjective(1, 0), MissionScript().RemoveObjective(-1, -1),
                                      MissionScript().RemoveObjective(5, 0)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.RunScript(0, -1, 0);
    ASSERT_EQ(l.nObjectives, 3); // the fourth is refused
    EXPECT_EQ(l.objectives[0].type, 1);
    EXPECT_EQ(l.objectives[1].type, 0);
    EXPECT_EQ(l.objectives[2].id, 12);
    EXPECT_EQ(l.objectives[2].altitude, 200);
    l.RunScript(1, -1, 0); // no objective has id 7
    EXPECT_EQ(l.nObjectives, 3);
    l.RunScript(5, -1, 0); // index past the count
    EXPECT_EQ(l.nObjectives, 3);
    l.RunScript(2, -1, 0); // by id 11: the later one moves down
    ASSERT_EQ(l.nObjectives, 2);
    EXPECT_EQ(l.objectives[1].id, 12);
    l.RunScript(3, -1, 0); // by index 1
    ASSERT_EQ(l.nObjectives, 1);
    EXPECT_EQ(l.objectives[0].id, 10);
    l.RunScript(4, -1, 0);
    EXPECT_EQ(l.nObjectives, 0);
}

TEST(ScriptMessages, DurationsAndFailure)
{
    ScriptWorld w(Mission({Plain()}, {MissionScript().Message(0, true, 1, -5), MissionScript().Message(0, false, 1, 16),
                                      MissionScript().FailMission(0), MissionScript().CloseMessage()}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.RunScript(0, -1, 0);
    // A negative duration falls back to 75.
    EXPECT_EQ(l.m_messageTimer, 75);
    EXPECT_EQ(l.m_isMessageActive, 1);
    l.RunScript(1, -1, 0);
    // 16 becomes 20, the same 20/16 scaling as the waypoint countdowns.
    EXPECT_EQ(l.m_messageTimer, 20);
    EXPECT_EQ(l.m_bMsgSkippable, 0);
    l.RunScript(2, -1, 0);
    EXPECT_EQ(l.m_messageTimer, 155);
    EXPECT_EQ(w.hero->m_state, ZabrinState::FAILURE);
    EXPECT_EQ(w.hero->m_timer, 150);
    l.RunScript(3, -1, 0);
    EXPECT_NE(l.m_isMessageActive, 1); // closing
}

TEST(ScriptLevelSwitch, EndOfMissionValuesReachTheLevel)
{
    ScriptWorld w(Mission({Plain()}, {MissionScript().EndMission(3, 2), MissionScript().EndMissionMovie(4, 65, 5, 1, 66)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.RunScript(0, -1, 0);
    EXPECT_EQ(l.m_nextLevel, 3);
    // The mission number is stored one lower, so 2 becomes 1.
    EXPECT_EQ(l.m_nextMission, 1);
    EXPECT_EQ(l.m_levelSwitchTimer, 18);
    EXPECT_EQ(l.m_switchingLevels, 1);
    EXPECT_EQ(l.m_pVideoScriptAction, nullptr);
    // Run again on a later frame (the hero still in the exit's trigger), the end
    // under way keeps its wait and its next mission.
    l.m_levelSwitchTimer = 7;
    l.RunScript(1, -1, 0);
    l.RunScript(0, -1, 0);
    EXPECT_EQ(l.m_levelSwitchTimer, 7);
    EXPECT_EQ(l.m_nextLevel, 3);
    EXPECT_EQ(l.m_switchingLevels, 1);
    // Once that end has been dealt with, the movie's end takes its place.
    l.m_switchingLevels = 0;
    l.RunScript(1, -1, 0);
    // The movie's end stores level 5 and mission 1 less one. It marks the switch as 2 and keeps
    // the action itself, so its fifth parameter (66) can be read later.
    EXPECT_EQ(l.m_nextLevel, 5);
    EXPECT_EQ(l.m_nextMission, 0);
    EXPECT_EQ(l.m_switchingLevels, 2);
    ASSERT_NE(l.m_pVideoScriptAction, nullptr);
    EXPECT_EQ(l.m_pVideoScriptAction->type, datakit::OP_END_MISSION_MOVIE);
    EXPECT_EQ(l.m_pVideoScriptAction->pParams[4], 66);
}

TEST(ScriptAlarm, TimeoutSlowMotionAndKeys)
{
    ScriptWorld w(Mission({Plain()}, {MissionScript().AlarmTimeout(2, 90, true).SlowMotion(50, true).MaskKeys(),
                                      MissionScript().SlowMotion(100, false)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    w.game->_keysCurrent = 0x0F;
    w.game->m_keyFilter = 0x05;
    l.RunScript(0, -1, 0);
    EXPECT_EQ(l.m_det_alm_script, 2);
    EXPECT_EQ(l.m_det_alm_timer, 90);
    EXPECT_EQ(l.m_det_alm_timer_initial, 90);
    EXPECT_EQ(l.m_det_alm_cool_down, 1);
    // Half of the normal step of 787 is 393 after truncation, and both the target and the current
    // step take it.
    EXPECT_EQ(g_frameIncrementTarget, 393);
    EXPECT_EQ(g_frameIncrement, 393);
    // MaskKeys removes the filtered bits from the held keys, so 0x0F less 0x05 leaves 0x0A.
    EXPECT_EQ(w.game->_keysCurrent, 0x0A);
    l.RunScript(1, -1, 0);
    // At 100 percent the step returns to 787.
    EXPECT_EQ(g_frameIncrement, 787);
}
