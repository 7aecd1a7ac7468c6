// The mission frame on a real level with a placed hero: the first frame only
// counts, the trigger sweep runs scripts before anything moves, the explosion
// shake's countdown, a timed wait
// resumes on its frame, slow motion, timers, rotating instances, the death
// restart and the level switch reaching the game's states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Actors/Hero/CActorHero.h"
#include "CGameResource.h"
#include "CPlayerProfile.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Level/Level.h"
#include "SceneObject.h"
#include "ScriptWorld.h"

using namespace datakit;
using namespace qvtest;

namespace {

ResWaypoint HeroIn(int16_t script)
{
    return TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, script);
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
    void PlayVideoCutscene(const char* name, int intro, int loop) override
    {
        calls.push_back(std::string("movie ") + name + " " + std::to_string(intro) + " " + std::to_string(loop));
    }
};

// Runs frames until the level's signal script reads `signal`: the frame number
// (1 = the first update), or -1 within `limit` frames.
int FramesUntilSignal(Level& l, int signal, int limit)
{
    for (int f = 1; f <= limit; f++) {
        l.update();
        if (l.m_signalScript == signal)
            return f;
    }
    return -1;
}

} // namespace

TEST(LevelUpdate, TheFirstFrameOnlyCounts)
{
    ScriptWorld w(Mission({HeroIn(0)}, {MissionScript().Signal(3)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.m_nLevelFrameCnt = 0;
    l.count = 0;
    l.SetSlowMotionTarget(50, 0);
    l.update();
    EXPECT_EQ(l.m_nLevelFrameCnt, 1);
    EXPECT_EQ(l.count, 0);
    EXPECT_NE(l.m_signalScript, 3);
    EXPECT_EQ(g_frameIncrement, 787);
    l.update();
    EXPECT_EQ(l.count, 1);
    EXPECT_EQ(l.m_signalScript, 3);
    EXPECT_EQ(g_frameIncrement, 590);
    l.SetSlowMotionTarget(100, 0);
}

TEST(LevelUpdate, AnExplosionShakeCountsDownOncePerPlayFrame)
{
    // The trigger's script shakes the camera for 3 frames at intensity 2 (and
    // disables its waypoint): the frame that runs it shakes once already.
    ScriptWorld w(Mission({HeroIn(0)}, {MissionScript().DisableWaypoint(0).Op(608, {3, 2})}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    ASSERT_EQ(l.InitMission(0), 0);
    l.m_nLevelFrameCnt = 1;
    std::vector<int> left;
    for (int f = 0; f < 4; f++) {
        l.update();
        left.push_back(l.m_explosion_shake);
    }
    EXPECT_EQ(left, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(l.m_explosion_intensity, 2);
}

TEST(LevelUpdate, ATimedWaitResumesOnItsFrame)
{
    // Waypoint 0 fires once (its script disables it) and starts waypoint 1's
    // countdown of 8 script units = 10 frames; waypoint 1's script signals 5.
    ResWaypoint wait = TriggerWaypoint(3000, 3000, 0, AREA_CIRCLE, 10, 0, TRIG_TIMED | TRIG_DISABLED, 1, {8, 0, 100});
    ScriptWorld w(Mission({HeroIn(0), wait}, {MissionScript().DisableWaypoint(0).EnableWaypoint(1).Signal(4),
                                              MissionScript().Signal(5).DisableWaypoint(1)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.m_nLevelFrameCnt = 1;
    EXPECT_EQ(FramesUntilSignal(l, 4, 1), 1);
    // Counted down in the starting frame's sweep already: 10 .. 0 then below zero.
    EXPECT_EQ(FramesUntilSignal(l, 5, 40), 11);
    EXPECT_NE(w.Waypoint(1).flags & TRIG_DISABLED, 0);
}

TEST(LevelUpdate, APendingSwitchWaitsItsEighteenFrames)
{
    // Ending mission 0 of level 1 unlocks no combat movie: the next mission
    // loads. Ending mission 1 reaches the first combat movie: the mission is
    // cleared and the combat tutorial plays first.
    struct Case {
        const char* name;
        int mission;
        const char* call;
        bool cleared;
    };
    for (const Case& c : {Case{"no new combat movie", 0, "load 2 1", false},
                          Case{"the first combat movie unlocked", 1, "combat tutorial", true}}) {
        SCOPED_TRACE(c.name);
        ScriptWorld w(Mission({HeroIn(0)}, {MissionScript().DisableWaypoint(0).EndMission(2, 2)}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        RecordingStates states;
        l.m_pStates = &states;
        CPlayerProfile* profile = w.game->m_pPlayerProfile;
        ASSERT_NE(profile, nullptr);
        profile->m_LastUnlockedLevel = 1;
        profile->m_LastUnlockedMission = 0;
        w.game->nCurrentMission = c.mission;
        l.m_nLevelFrameCnt = 1;
        l.update();
        EXPECT_EQ(l.m_switchingLevels, 1);
        EXPECT_EQ(l.m_levelSwitchTimer, 18);
        for (int f = 0; f < 18; f++)
            l.update();
        EXPECT_TRUE(states.calls.empty());
        EXPECT_EQ(l.m_levelSwitchTimer, 0);
        l.update();
        EXPECT_EQ(l.m_switchingLevels, 0);
        ASSERT_EQ(states.calls.size(), 1u);
        EXPECT_EQ(states.calls[0], c.call);
        EXPECT_EQ(!l.m_bResourceLoaded, c.cleared);
    }
}

TEST(LevelUpdate, LevelSwitchValuesReachTheStates)
{
    struct Case {
        const char* name;
        int switching, nextLevel;
        const char* call;
    };
    const Case cases[] = {
        {"after the last level", 1, 255, "end game"},
        // No movie name in the string tables: the next mission loads instead.
        {"movie without a usable name", 2, 3, "load 3 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptWorld w(Mission({HeroIn(-1)}, {MissionScript().EndMissionMovie(9000, 65, 3, 1, 66)}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        RecordingStates states;
        l.m_pStates = &states;
        l.RunScript(0, -1, 0);
        l.m_nLevelFrameCnt = 1;
        l.m_switchingLevels = (u8)c.switching;
        l.m_nextLevel = (u8)c.nextLevel;
        l.m_levelSwitchTimer = 0;
        l.update();
        ASSERT_EQ(states.calls.size(), 1u);
        EXPECT_EQ(states.calls[0], c.call);
    }
}

TEST(LevelUpdate, MovieNamesArePlainNames)
{
    struct Case {
        const char* name;
        bool ok;
    };
    const Case cases[] = {{"intro_01", true}, {"Ending2", true}, {"", false},        {"../save", false},
                          {"a/b", false},     {"a.mv", false},   {"name ", false},   {"x\\y", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Level::IsMovieName(c.name), c.ok) << c.name;
}

TEST(LevelUpdate, DeathRestartsFromTheCheckpointAtNormalSpeed)
{
    ScriptWorld w(Mission({HeroIn(0)}, {MissionScript().Signal(3)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    RecordingStates states;
    l.m_pStates = &states;
    l.m_nLevelFrameCnt = 1;
    l.SetSlowMotionTarget(30, 1);
    w.PlaceHero(0, 0, 0, ZabrinState::DEAD);
    w.hero->m_timer = 2;
    l.update();
    EXPECT_TRUE(states.calls.empty());
    EXPECT_NE(l.m_signalScript, 3); // no trigger sweep while dead
    w.hero->m_timer = 0;
    l.update();
    ASSERT_EQ(states.calls, std::vector<std::string>{"restart"});
    EXPECT_EQ(g_frameIncrement, 787);
    EXPECT_EQ(g_frameIncrementTarget, 787);
}

TEST(SlowMotion, HalvesTowardsTheTargetAndSettlesOneShortFromBelow)
{
    ScriptWorld w(Mission({HeroIn(-1)}, {}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.SetSlowMotionTarget(100, 0);
    l.SetSlowMotionTarget(50, 0);
    EXPECT_EQ(g_frameIncrementTarget, 393);
    EXPECT_EQ(l.GetSlowMotionTarget(), 49);
    std::vector<int> steps;
    for (int f = 0; f < 10; f++) {
        l.UpdateSlowMotion();
        steps.push_back(g_frameIncrement);
    }
    EXPECT_EQ(steps, (std::vector<int>{590, 491, 442, 417, 405, 399, 396, 394, 393, 393}));
    EXPECT_EQ(l.GetTimeStep(), 32726);
    l.SetSlowMotionTarget(99, 0);
    EXPECT_EQ(g_frameIncrementTarget, 779);
    for (int f = 0; f < 20; f++)
        l.UpdateSlowMotion();
    EXPECT_EQ(g_frameIncrement, 778);
    l.SetSlowMotionTarget(100, 0);
    EXPECT_EQ(g_frameIncrement, 787);
    EXPECT_EQ(l.GetTimeStep(), 65536);
}

TEST(Timers, SixteenSlotsCountDownAndMoveTheLastIntoAFreedSlot)
{
    ScriptWorld w(Mission({HeroIn(-1)}, {}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    int actors[17];
    EXPECT_EQ(l.AddTimer(0, 1, &actors[0], nullptr, nullptr, nullptr, nullptr), -1);
    for (int k = 0; k < 16; k++)
        EXPECT_EQ(l.AddTimer(k == 0 ? 1 : 5, 1, &actors[k], nullptr, nullptr, nullptr, nullptr), k);
    EXPECT_EQ(l.AddTimer(5, 1, &actors[16], nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(l.CheckTimers(reinterpret_cast<CActor*>(&actors[0])), 1);
    l.UpdateTimers();
    EXPECT_EQ(l.m_activeTimersNumber, 15);
    EXPECT_EQ(l.CheckTimers(reinterpret_cast<CActor*>(&actors[0])), 0);
    // The last timer moved into slot 0 without being counted down again.
    EXPECT_EQ(l.m_activeTimers[0].m_param0, &actors[15]);
    EXPECT_EQ(l.m_activeTimers[0].m_timer, 5);
    EXPECT_EQ(l.m_activeTimers[1].m_timer, 4);
}

// One scene instance at angle 0, and scripts 0 and 1 that signal 1 and 2.
class RotatingInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        ASSERT_EQ(w.level->nInstances, 1);
        obj = w.level->pInstances[0];
        obj->SetZRot(0);
    }
    ScriptWorld w{Mission({HeroIn(-1)}, {MissionScript().Signal(1), MissionScript().Signal(2)}),
                  {PlacedInstance{LW_BAKED, 0, 0, 0}}};
    SceneObject* obj = nullptr;
};

TEST_F(RotatingInstances, TurnStepByStepAndRunTheirScript)
{
    Level& l = *w.level;
    // One frame turns the whole angle and runs the activation script at once.
    RotatingInstance one{1024, 1024, 0, 1, 0, 1};
    l.AddRotatingInstance(&one);
    l.UpdateRotatingInstances();
    EXPECT_EQ(obj->GetZRot(), 1024);
    EXPECT_EQ(l.m_signalScript, 1);
    // Three frames of 100 then 100 then 100 miss 1024: the reset script runs.
    RotatingInstance three{1024, 300, 0, 1, 0, 3};
    l.AddRotatingInstance(&three);
    l.UpdateRotatingInstances();
    l.UpdateRotatingInstances();
    EXPECT_EQ(obj->GetZRot(), 1224);
    EXPECT_EQ(l.m_signalScript, 1);
    l.UpdateRotatingInstances();
    EXPECT_EQ(obj->GetZRot(), 1324);
    EXPECT_EQ(l.m_signalScript, 2);
    EXPECT_EQ(l.m_rotInstances[0].nFrames, 0);
}

TEST_F(RotatingInstances, ClearedSlotsAreAllZeroAndTurnNothing)
{
    Level& l = *w.level;
    RotatingInstance turning{512, 1024, 0, 0, 0, 4};
    for (int i = 0; i < Level::NUM_ROTATING_INSTANCES; ++i)
        l.AddRotatingInstance(&turning);
    const int signal = l.m_signalScript;
    l.ClearRotatingInstances();
    for (const RotatingInstance& ri : l.m_rotInstances) {
        EXPECT_EQ(ri.nActivationAngle, 0);
        EXPECT_EQ(ri.nTgtAngle, 0);
        EXPECT_EQ(ri.nActivationScript, 0);
        EXPECT_EQ(ri.nResetScript, 0);
        EXPECT_EQ(ri.nObjIdx, 0);
        EXPECT_EQ(ri.nFrames, 0);
    }
    l.UpdateRotatingInstances();
    EXPECT_EQ(obj->GetZRot(), 0);
    EXPECT_EQ(l.m_signalScript, signal);
}

TEST(LevelUpdate, ATutorialPromptHoldsThePlayFrameUntilItsKey)
{
    ScriptWorld w(Mission({HeroIn(0)}, {MissionScript().Signal(3)}));
    ASSERT_TRUE(w.ok());
    Level& l = *w.level;
    l.m_nLevelFrameCnt = 1;
    l.m_nTutorialActive = 4; // the sword prompt ends on Key_DS_Y
    w.game->_keysPressed = 0;
    l.update();
    EXPECT_NE(l.m_signalScript, 3);
    EXPECT_EQ(l.count, 0);
    w.game->_keysPressed = Key_DS_Y;
    l.update();
    EXPECT_EQ(l.m_nTutorialActive, 0);
    EXPECT_EQ(l.m_signalScript, 3);
    EXPECT_EQ(l.count, 1);
    w.game->_keysPressed = 0;
}

TEST(LevelUpdate, TheAlarmTimeoutRunsItsScript)
{
    struct Case {
        bool coolDownRule;
        int fires; // frame of the script, -1 none within 10
    };
    // The alarm decays from its maximum at once, so with the cool-down rule the
    // level is never exactly 100 again and the countdown waits.
    const Case cases[] = {{false, 3}, {true, -1}};
    for (const Case& c : cases) {
        ScriptWorld w(Mission({HeroIn(0)}, {MissionScript().DisableWaypoint(0).RaiseAlarm().AlarmTimeout(1, 3, c.coolDownRule),
                                            MissionScript().Signal(9)}));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        l.m_nLevelFrameCnt = 1;
        l.update(); // the trigger raises the alarm and sets the time-out
        ASSERT_EQ(l.m_det_alm_script, 1);
        EXPECT_EQ(FramesUntilSignal(l, 9, 10), c.fires) << "cool-down rule " << c.coolDownRule;
        if (c.fires > 0) {
            EXPECT_EQ(l.m_det_alm_script, -1);
        }
    }
}

TEST(LevelUpdate, TheDebugKeyEndsTheMissionAsItsLastEndActionSays)
{
    // Script 0 ends the mission toward level 2 mission 3; script 1, later in
    // script order, through a movie toward level 4 mission 2: the movie wins.
    struct Case {
        const char* name;
        bool movie;
        int level, mission, switching;
    } cases[] = {
        {"a plain end", false, 2, 2, 1},
        {"a plain end, then one through a movie", true, 4, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MissionScript> scripts = {MissionScript().Signal(3).EndMission(2, 3)};
        if (c.movie)
            scripts.push_back(MissionScript().EndMissionMovie(9000, 65, 4, 2, 66));
        ScriptWorld w(Mission({HeroIn(-1)}, scripts));
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        RecordingStates states;
        l.m_pStates = &states;
        CPlayerProfile* profile = w.game->m_pPlayerProfile;
        ASSERT_NE(profile, nullptr);
        profile->m_LastNextLevel = 1;
        profile->m_LastNextMission = 0;
        l.m_nLevelFrameCnt = 1;
        l.update();
        EXPECT_EQ(l.m_switchingLevels, 0) << "nothing without the key";
        w.game->_keysCurrent |= Key_F3;
        l.update();
        w.game->_keysCurrent &= ~Key_F3;
        EXPECT_NE(l.m_signalScript, 3) << "no script ran";
        EXPECT_EQ(l.m_switchingLevels, c.switching);
        EXPECT_EQ(l.m_nextLevel, c.level);
        EXPECT_EQ(l.m_nextMission, c.mission);
        EXPECT_EQ(l.m_levelSwitchTimer, 7) << "8, less the frame that set it";
        EXPECT_EQ(l.m_pVideoScriptAction != nullptr, c.movie);
        EXPECT_EQ(w.game->m_fadeScreen, 1);
        EXPECT_EQ(profile->m_LastNextLevel, c.level);
        EXPECT_EQ(profile->m_LastNextMission, c.mission);
        EXPECT_TRUE(states.calls.empty());
    }
}

TEST(LevelUpdate, TheSpikeAndUpScreenTimersCountOncePerFrame)
{
    // The spike timer counts down while positive in play and cutscene frames
    // alike; the up-screen timer counts up to its maximum in both.
    MissionResource r = Mission({HeroIn(-1)}, {});
    r.cutscenes.push_back(CutsceneBuilder().Pause(1, CS_FOLLOW, 800).Build());
    for (bool cutscene : {false, true}) {
        SCOPED_TRACE(cutscene ? "cutscene frames" : "play frames");
        ScriptWorld w(r);
        ASSERT_TRUE(w.ok());
        Level& l = *w.level;
        l.m_nLevelFrameCnt = 1;
        if (cutscene) {
            l.m_cutsceneMgr.SetLevel(&l);
            ASSERT_EQ(l.m_cutsceneMgr.Init(0, 0), 0);
        }
        l.StartUpScreenTimer(3);
        StaticSceneObject::m_SpikeHackTimer = 2;
        std::vector<int> spikes, upScreen;
        for (int f = 0; f < 4; f++) {
            l.update();
            spikes.push_back(StaticSceneObject::m_SpikeHackTimer);
            upScreen.push_back(l.m_nUpScreenTimer);
        }
        EXPECT_EQ(l.IsCutscenePlaying(), cutscene);
        EXPECT_EQ(spikes, (std::vector<int>{1, 0, 0, 0}));
        EXPECT_EQ(upScreen, (std::vector<int>{1, 2, 3, 3}));
    }
}
