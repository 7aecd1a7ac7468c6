// Where a cutscene meets the rest of the mission: a mission cleared while one
// plays, a cutscene asked for while one plays (from its actions, its final
// actions or a second trigger of the same sweep), an index that names none, and
// the resume of a start script through its trigger and of a script that belongs
// to no waypoint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "LevelHero.h"
#include "ScriptWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

enum { PAUSE_CUTSCENE = 2, LONG_PAUSE = 800 };

ResWaypoint HeroIn(int16_t script, int16_t x = 0)
{
    return TriggerWaypoint(x, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, script);
}

struct RecordingStates : Level::ILevelStates {
    std::vector<std::string> calls;
    void RestartFromCheckpoint() override { calls.push_back("restart"); }
    void EndGame() override { calls.push_back("end game"); }
    void CombatTutorial() override { calls.push_back("combat tutorial"); }
    void LoadNextLevel(int level, int mission) override
    {
        calls.push_back("load " + std::to_string(level) + " " + std::to_string(mission));
    }
    void PlayVideoCutscene(const char*, int, int) override { calls.push_back("movie"); }
};

MissionResource WithCutscenes(MissionResource r, const std::vector<CutsceneBuilder>& cutscenes)
{
    for (const CutsceneBuilder& c : cutscenes)
        r.cutscenes.push_back(c.Build());
    return r;
}

// Runs level frames until no cutscene plays: the number of frames, or -1.
int FramesUntilCutsceneEnds(Level& l, int limit)
{
    for (int f = 1; f <= limit; f++) {
        l.update();
        if (!l.IsCutscenePlaying())
            return f;
    }
    return -1;
}

} // namespace

TEST(CutsceneLifetime, AClearedMissionLeavesThePlayerIdleForTheNext)
{
    // Waypoint 0 starts a long cutscene; its first action runs script 1, which
    // queues the end of the mission. The mission is then left either the way the
    // pause menu leaves it (restart, main menu, last checkpoint: the load clears
    // it) or through the queued switch; the next mission then runs its frames.
    struct Case {
        const char* name;
        bool bySwitch;
    };
    for (const Case& c : {Case{"the load clears the mission", false}, Case{"the queued switch", true}}) {
        SCOPED_TRACE(c.name);
        MissionScript second;
        if (c.bySwitch)
            second.EndMission(2, 1);
        ScriptWorld w(WithCutscenes(Mission({HeroIn(0)}, {MissionScript().Cutscene(0, 0).Signal(3), second}),
                                    {CutsceneBuilder().RunScript(1, CS_FOLLOW, 1).Pause(2, 1, LONG_PAUSE).Pause(
                                        3, 2, LONG_PAUSE)}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        RecordingStates states;
        l.m_pStates = &states;
        ASSERT_EQ(l.InitMission(0), 0);
        l.m_nLevelFrameCnt = 1;
        l.update();
        ASSERT_TRUE(l.IsCutscenePlaying());
        ASSERT_NE(w.game->m_timePauseFlags & PAUSE_CUTSCENE, 0);

        if (c.bySwitch) {
            // Ending mission 1 of level 1 unlocks the first combat movie: the
            // switch clears the mission before the combat tutorial.
            CPlayerProfile* profile = w.game->m_pPlayerProfile;
            ASSERT_NE(profile, nullptr);
            profile->m_LastUnlockedLevel = 1;
            profile->m_LastUnlockedMission = 0;
            w.game->nCurrentMission = 1;
            for (int f = 0; f < 40 && states.calls.empty(); f++)
                l.update();
            ASSERT_EQ(states.calls.size(), 1u);
            EXPECT_EQ(states.calls[0], "combat tutorial");
        } else {
            l.ClearMission(0, true);
        }
        EXPECT_FALSE(l.IsCutscenePlaying()) << "the clear stops the cutscene";
        EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene, nullptr);
        EXPECT_EQ(w.game->m_timePauseFlags & PAUSE_CUTSCENE, 0) << "mission time counts again";

        // The next mission: loaded, a hero, its start; then its frames.
        ASSERT_EQ(w.world->LoadMission(0), 0);
        ASSERT_NE(AddLevelHero(&l), nullptr);
        ASSERT_EQ(l.InitMission(0), 0);
        l.m_nLevelFrameCnt = 1;
        w.Waypoint(0).flags |= TRIG_DISABLED;
        for (int f = 0; f < 5; f++)
            l.update();
        EXPECT_FALSE(l.IsCutscenePlaying());
        for (int i = 0; i < CCutsceneManager::MAX_CHARACTERS; i++)
            EXPECT_EQ(l.m_cutsceneMgr.m_pCharacters[i], nullptr) << "slot " << i;
    }
}

TEST(CutsceneLifetime, TheMissionStartLeavesThePlayerIdle)
{
    ScriptWorld w(WithCutscenes(Mission({HeroIn(0)}, {MissionScript().Cutscene(0, 0)}),
                                {CutsceneBuilder().Actor(1, 0, 0).Pause(1, CS_FOLLOW, LONG_PAUSE)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    ASSERT_EQ(l.InitMission(0), 0);
    ASSERT_EQ(l.RunScript(0, 0, 0), Level::SCRIPT_SUSPENDED);
    ASSERT_TRUE(l.IsCutscenePlaying());
    ASSERT_EQ(l.InitMission(0), 0);
    EXPECT_FALSE(l.IsCutscenePlaying());
    EXPECT_EQ(l.m_cutsceneMgr.m_nCharacters, 0);
    EXPECT_EQ(l.m_cutsceneMgr.m_pCharacters[0], nullptr);
}

TEST(CutsceneNesting, ACutsceneAskedForWhileOnePlaysIsRefusedAndItsScriptGoesOn)
{
    // Cutscene 0 (six actions) runs script 1 either from its second action or
    // from its final actions; script 1 asks for cutscene 1 (one action, the last
    // of the mission's actions) and then adds an objective. Cutscene 0 plays to
    // its own end, cutscene 1 never starts, script 1 goes on past its request and,
    // once cutscene 0 is over, the trigger's script resumes.
    struct Case {
        const char* name;
        bool fromFinal;
    };
    for (const Case& c : {Case{"from a running action", false}, Case{"from a final action", true}}) {
        SCOPED_TRACE(c.name);
        CutsceneBuilder first;
        first.Pause(1, CS_FOLLOW, 2);
        if (c.fromFinal) {
            first.Pause(2, 1, 1).Final(CS_EXTRA, CS_EXTRA_RUN_SCRIPT, {1});
        } else {
            first.RunScript(2, 1, 1);
        }
        first.Pause(3, 2, 2).Pause(4, 3, 2).Pause(5, 4, 2).Pause(6, 5, 2);
        ScriptWorld w(WithCutscenes(
            Mission({HeroIn(0)}, {MissionScript().Cutscene(0, 0).Signal(3).DisableWaypoint(0),
                                  MissionScript().Cutscene(1, 0).AddObjective(0, 0, 0, 0, 0, 6, 9)}),
            {first, CutsceneBuilder().Shake(1, CS_FOLLOW, 9)}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        ASSERT_EQ(l.InitMission(0), 0);
        l.m_nLevelFrameCnt = 1;
        l.update();
        ASSERT_TRUE(l.IsCutscenePlaying());
        const CUTSCENE* played = &l.m_gameResource.m_pCutscenes[0];
        int frames = 0;
        while (l.IsCutscenePlaying() && frames < 200) {
            EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene, played);
            l.update();
            frames++;
        }
        EXPECT_FALSE(l.IsCutscenePlaying()) << "cutscene 1 never starts";
        EXPECT_EQ(l.m_cutscene_sceneId, 0);
        EXPECT_EQ(l.nObjectives, 1) << "script 1 went on past its request";
        EXPECT_EQ(l.m_signalScript, 3) << "the trigger's script resumed";
        EXPECT_NE(w.Waypoint(0).flags & TRIG_DISABLED, 0);
        EXPECT_EQ(w.game->m_timePauseFlags & PAUSE_CUTSCENE, 0);
    }
}

TEST(CutsceneNesting, TwoCutsceneTriggersInOneSweepPlayOneAfterTheOther)
{
    // The hero stands in waypoints 0 and 1; each script starts its own cutscene,
    // then signals and disables its waypoint. Cutscene 0 shakes by 5, cutscene 1
    // by 7, each then pauses.
    ScriptWorld w(WithCutscenes(
        Mission({HeroIn(0), HeroIn(1, 10)}, {MissionScript().Cutscene(0, 0).Signal(3).DisableWaypoint(0),
                                             MissionScript().Cutscene(1, 0).Signal(4).DisableWaypoint(1)}),
        {CutsceneBuilder().Shake(1, CS_FOLLOW, 5).Pause(2, 1, 8),
         CutsceneBuilder().Shake(1, CS_FOLLOW, 7).Pause(2, 1, 8)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    ASSERT_EQ(l.InitMission(0), 0);
    l.m_nLevelFrameCnt = 1;
    l.update();
    ASSERT_TRUE(l.IsCutscenePlaying());
    EXPECT_EQ(l.m_cutscene_sceneId, 0) << "the first trigger's cutscene plays";
    EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene, &l.m_gameResource.m_pCutscenes[0]);
    EXPECT_EQ(l.m_lastWP, 0);
    EXPECT_EQ(l.m_lastAction, 1);
    EXPECT_EQ(l.m_explosion_shake, 5);
    EXPECT_EQ(w.Waypoint(1).flags & TRIG_DISABLED, 0) << "the second script has not run";

    // Cutscene 0 ends: script 0 goes on, then the resumed sweep reaches waypoint
    // 1, whose script starts cutscene 1 in the same frame.
    for (int f = 0; f < 40 && l.IsCutscenePlaying() && l.m_cutscene_sceneId == 0; f++)
        l.update();
    ASSERT_TRUE(l.IsCutscenePlaying()) << "cutscene 1 follows without a frame between";
    EXPECT_EQ(l.m_signalScript, 3);
    EXPECT_NE(w.Waypoint(0).flags & TRIG_DISABLED, 0);
    EXPECT_EQ(l.m_cutscene_sceneId, 1);
    EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene, &l.m_gameResource.m_pCutscenes[1]);
    EXPECT_EQ(l.m_lastWP, 1);
    EXPECT_NE(w.game->m_timePauseFlags & PAUSE_CUTSCENE, 0);

    EXPECT_GT(FramesUntilCutsceneEnds(l, 40), 0);
    EXPECT_EQ(l.m_signalScript, 4);
    EXPECT_NE(w.Waypoint(1).flags & TRIG_DISABLED, 0);
    EXPECT_EQ(w.game->m_timePauseFlags & PAUSE_CUTSCENE, 0);
}

TEST(CutsceneScripts, AnIndexThatNamesNoCutsceneLetsTheScriptGoOn)
{
    ScriptWorld w(WithCutscenes(Mission({HeroIn(-1)}, {MissionScript().Cutscene(4, 0).Signal(3)}),
                                {CutsceneBuilder().Pause(1, CS_FOLLOW, 8)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    ASSERT_EQ(l.InitMission(0), 0);
    EXPECT_EQ(l.RunScript(0, -1, 0), Level::SCRIPT_DONE);
    EXPECT_FALSE(l.IsCutscenePlaying());
    EXPECT_EQ(l.m_signalScript, 3);
    EXPECT_EQ(w.game->m_timePauseFlags & PAUSE_CUTSCENE, 0) << "mission time keeps counting";
}

TEST(CutsceneScripts, AScriptNoTriggerRanResumesItselfAfterItsCutscene)
{
    // Waypoint 0 fires for the hero and its script 0 signals 5. The alarm
    // time-out runs script 1 (cutscene, then signal 3): when the cutscene ends,
    // script 1 goes on, and waypoint 0's script is not run from action 1.
    ScriptWorld w(WithCutscenes(Mission({HeroIn(0)}, {MissionScript().Signal(5).Signal(6),
                                                      MissionScript().Cutscene(0, 0).Signal(3)}),
                                {CutsceneBuilder().Pause(1, CS_FOLLOW, 8)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    ASSERT_EQ(l.InitMission(0), 0);
    w.Waypoint(0).flags |= TRIG_DISABLED;
    l.m_det_alm_script = 1;
    l.m_det_alm_timer = 0;
    ASSERT_NE(l.m_pAlarmManager, nullptr);
    l.m_pAlarmManager->TriggerAllarm();
    l.m_nLevelFrameCnt = 1;
    l.update();
    ASSERT_TRUE(l.IsCutscenePlaying());
    w.Waypoint(0).flags &= ~TRIG_DISABLED;
    EXPECT_GT(FramesUntilCutsceneEnds(l, 40), 0);
    EXPECT_EQ(l.m_signalScript, 3);
}

TEST(CutsceneScripts, AStartScriptResumesOnlyWhileItsTriggerStillFires)
{
    // Start waypoint 0 fires for the hero; its script 0 starts a cutscene at the
    // mission start, then signals 3. When the cutscene ends, the waypoint's
    // trigger is tested again: the rest runs only if it still fires.
    struct Case {
        const char* name;
        int heroX;
        int signal;
    };
    for (const Case& c : {Case{"the hero still stands in it", 0, 3}, Case{"the hero has left it", 1000, -1}}) {
        SCOPED_TRACE(c.name);
        ResWaypoint start = HeroIn(0);
        start.flags |= TRIG_START;
        ScriptWorld w(WithCutscenes(Mission({start}, {MissionScript().Cutscene(0, 0).Signal(3)}),
                                    {CutsceneBuilder().Pause(1, CS_FOLLOW, 8)}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        w.PlaceHero(0, 0, 0);
        ASSERT_EQ(l.InitMission(0), 0);
        ASSERT_EQ(l.InitMission(4), 0); // the start: its start scripts run
        ASSERT_TRUE(l.IsCutscenePlaying());
        EXPECT_EQ(l.m_lastWP, 0);
        EXPECT_EQ(l.m_lastAction, 1);
        EXPECT_EQ(l.m_lastScript, -1) << "the waypoint's own script resumes through its trigger";
        w.PlaceHero(c.heroX, 0, 0);
        EXPECT_GT(FramesUntilCutsceneEnds(l, 40), 0);
        EXPECT_EQ(l.m_signalScript, c.signal);
    }
}
