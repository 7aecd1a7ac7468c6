// The cutscene block of the checkpoint: a checkpoint taken after a cutscene keeps
// what its final actions did; one written while it plays restarts it from its
// beginning with the suspended script's resume point; an unknown cutscene index
// refuses the checkpoint.
#include <gtest/gtest.h>

#include "CheckpointWorld.h"
#include "CutsceneBuilder.h"
#include "Game.h"
#include "Level/Level.h"

using namespace datakit;
using namespace qvtest;

namespace {

enum { MODE = 1234, RESUME_WP = 1, RESUME_ACTION = 3 };

// The checkpoint mission with one cutscene: a 10-frame pause, and a final action
// running script 0, which disables waypoint 1.
MissionResource Resource()
{
    MissionResource r = CheckpointWorld::DefaultMission();
    ResScript s = MissionScript().DisableWaypoint(1).Build();
    r.scripts = {s};
    r.cutscenes = {CutsceneBuilder().Pause(1, CS_FOLLOW, 8).Final(CS_EXTRA, CS_EXTRA_RUN_SCRIPT, {0}).Build()};
    return r;
}

std::unique_ptr<CheckpointWorld> World()
{
    auto w = std::make_unique<CheckpointWorld>(Resource());
    if (w->ok())
        w->level->m_cutsceneMgr.SetLevel(w->level); // as the mission start links it
    return w;
}

bool Waypoint1Disabled(Level& l)
{
    return (l.m_gameResource.m_waypoints[1].flags & TRIG_DISABLED) != 0;
}

// Starts the cutscene as a script suspended at RESUME_WP, RESUME_ACTION would.
void StartCutscene(Level& l)
{
    l.m_lastWP = RESUME_WP;
    l.m_lastAction = RESUME_ACTION;
    l.m_cutscene_sceneId = 0;
    l.m_cutscene_mode = MODE;
    ASSERT_EQ(l.m_cutsceneMgr.Init(0, MODE), 0);
}

} // namespace

TEST(CutsceneCheckpoint, TakenAfterACutsceneRestoresItsFinalState)
{
    std::vector<uint8_t> saved;
    {
        auto w = World();
        ASSERT_TRUE(w->ok());
        Level& l = *w->level;
        StartCutscene(l);
        EXPECT_EQ(l.SaveGame(0, 0), 1);
        EXPECT_LE(w->StoredPack0().size(), 3u) << "refused while it plays";
        for (int f = 0; f < 10 && l.IsCutscenePlaying(); f++)
            l.m_cutsceneMgr.Update();
        ASSERT_FALSE(l.IsCutscenePlaying());
        ASSERT_TRUE(Waypoint1Disabled(l));
        EXPECT_EQ(l.SaveGame(0, 0), 1);
        saved = w->StoredPack0();
    }
    auto w = World();
    ASSERT_TRUE(w->ok());
    ASSERT_FALSE(Waypoint1Disabled(*w->level));
    w->PutStoredPack0(saved);
    ASSERT_EQ(w->level->LoadGame(), 1);
    EXPECT_TRUE(Waypoint1Disabled(*w->level));
    EXPECT_FALSE(w->level->IsCutscenePlaying());
}

TEST(CutsceneCheckpoint, WrittenWhileItPlaysRestartsItFromItsBeginning)
{
    std::vector<uint8_t> content;
    {
        auto w = World();
        ASSERT_TRUE(w->ok());
        StartCutscene(*w->level);
        for (int f = 0; f < 4; f++)
            w->level->m_cutsceneMgr.Update();
        EXPECT_EQ(w->level->SaveGame(0, 1), 1);
        content = w->DecodedPack0();
    }
    auto load = [&](const std::vector<uint8_t>& pack, std::unique_ptr<CheckpointWorld>& w) {
        w.reset(); // one game at a time
        w = World();
        ASSERT_TRUE(w->ok());
        w->PutDecodedPack0(pack);
    };
    std::unique_ptr<CheckpointWorld> w;
    load(content, w);
    Level& l = *w->level;
    ASSERT_EQ(l.LoadGame(), 1);
    ASSERT_TRUE(l.IsCutscenePlaying());
    EXPECT_EQ(l.m_cutsceneMgr.m_mode, MODE);
    EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene->pActions[0].inUse, 1);
    EXPECT_EQ(l.m_cutsceneMgr.m_pCutscene->pActions[0].crtTime, 0);
    EXPECT_EQ(l.m_lastWP, RESUME_WP);
    EXPECT_EQ(l.m_lastAction, RESUME_ACTION);

    // The same checkpoint naming a cutscene the mission does not hold is refused.
    const int at = FindS32(content, MODE);
    ASSERT_GE(at, 4);
    std::vector<uint8_t> hostile = content;
    PutS32(hostile, at - 4, 1);
    load(hostile, w);
    EXPECT_EQ(w->level->LoadGame(), Level::LOAD_REJECTED);
    EXPECT_FALSE(w->level->IsCutscenePlaying());
}

TEST(CutsceneCheckpoint, AScriptNoTriggerRanKeepsItsResumePoint)
{
    std::vector<uint8_t> saved;
    {
        auto w = World();
        ASSERT_TRUE(w->ok());
        StartCutscene(*w->level);
        w->level->m_lastScript = 0; // as a start or time-out script suspends
        EXPECT_EQ(w->level->SaveGame(0, 1), 1);
        saved = w->StoredPack0();
    }
    auto w = World();
    ASSERT_TRUE(w->ok());
    w->PutStoredPack0(saved);
    Level& l = *w->level;
    ASSERT_EQ(l.LoadGame(), 1);
    ASSERT_TRUE(l.IsCutscenePlaying());
    EXPECT_EQ(l.m_lastScript, 0);
    EXPECT_EQ(l.m_lastAction, RESUME_ACTION);
}
