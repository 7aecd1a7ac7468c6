// The checkpoint through the mission start: a mission started and played for a
// while is saved; a fresh load of the same mission restores it at the last start
// step instead of running its start scripts, and saves the same pack again. A
// checkpoint that does not fit is refused there and the start scripts run.
#include <gtest/gtest.h>

#include "Actors/Hero/CActorHero.h"
#include "CPlayerProfile.h"
#include "CarriedObject.h"
#include "CheckpointWorld.h"
#include "Game.h"
#include "HeroModelWriter.h"
#include "Actors/Entities/CFireball.h"
#include "Effects/CWeatherManager.h"
#include "Level/CAlarmManager.h"
#include "Lib3D/Lib3D.h"
#include "Level/Level.h"
#include "LevelWorld.h"
#include "MissionScriptBuilder.h"
#include "ObjectWriter.h"
#include "Storage/StorageMgr.h"

using namespace datakit;
using namespace qvtest;

namespace {

// The value the start trigger's script signals, so a test can read m_signalScript to tell whether
// the start scripts ran (START_SIGNAL) or not (-1).
enum { START_SIGNAL = 6 };

// A waypoint with no props, no flags and script -1 unless the caller passes them; only the start
// trigger below passes a script, 0.
ResWaypoint Wp(int16_t type, int16_t x, int16_t y, std::vector<int16_t> props = {}, int16_t flags = 0,
               int16_t script = -1)
{
    ResWaypoint w;
    w.type = type;
    w.x = x;
    w.y = y;
    w.props = std::move(props);
    w.flags = flags;
    w.script = script;
    return w;
}

// The hero's start, two level objects before the pools, a life orb and a start
// trigger whose script signals.
MissionResource StartMission()
{
    MissionResource res;
    // The trigger at index 5 carries TRIG_START and names script 0, the signal script built below.
    res.waypoints = {
        Wp(1, 0, 0),
        Wp(WPT_HERO_START, 300, 400),
        Wp(8, 100, 0, {LW_BAKED, 0, 0, 2, 0}),
        Wp(8, 150, 0, {LW_BAKED, 0, 0, 2, 0}),
        Wp(8, 200, 0, {0, 0, 1, 8, 0}),
        Wp(WPT_TRIGGER, 300, 1400, {0, 0, 100}, TRIG_START, 0),
    };
    // Each id equals the waypoint's index in the list, so an id and a position name the same
    // waypoint.
    for (size_t i = 0; i < res.waypoints.size(); i++)
        res.waypoints[i].id = (int16_t)i;
    MissionScript signal;
    signal.Signal(START_SIGNAL);
    // The signal script is the only script here and so sits at index 0, the one the trigger names;
    // StartWorld appends any extra scripts after it.
    res.scripts = {signal.Build()};
    return res;
}

struct StartWorld {
    std::unique_ptr<LevelWorld> world;
    Level* level = nullptr;
    StorageMgr* storage = nullptr;

    // On any failure the constructor returns early with level and storage still null, which every
    // test checks before going on.
    explicit StartWorld(int levelNo = 2, std::vector<MissionScript> extraScripts = {})
    {
        LevelWorldData data;
        data.level = levelNo;
        data.missions[0].resource = StartMission();
        for (MissionScript& script : extraScripts) {
            ResScript built = script.Build();
            // Ids follow on from the mission's own scripts: with the single signal script, the
            // first extra script gets id 1, the next 2, and so on.
            built.id = (int16_t)data.missions[0].resource.scripts.size();
            data.missions[0].resource.scripts.push_back(built);
        }
        AddHeroAndWhatHeCarries(data.extraObjects);
        world = std::make_unique<LevelWorld>(data);
        if (!world->ok() || world->LoadMission(0) != 0)
            return;
        cGame* game = world->game;
        // A storage manager is made and its packs cleared only when the game has none, so a fresh
        // world starts without an earlier checkpoint.
        if (!game->pStoreManager) {
            game->pStoreManager = new StorageMgr();
            if (game->pStoreManager->Init() != 0)
                return;
            game->pStoreManager->ClearAllPacks();
        }
        storage = game->pStoreManager;
        // Set last, so level stays null if the world or the storage failed above.
        level = world->level;
    }
    // Steps 0, 1 and 2 (the fixture writes no textures library for step 3).
    bool Prepare()
    {
        // Any negative result from a step stops the preparation; step 4 is left to the tests,
        // where it either restores a checkpoint or runs the start scripts.
        for (int step : {0, 1, 2})
            if (level->InitMission(step) < 0)
                return false;
        return true;
    }
    std::vector<uint8_t> Stored() const
    {
        // Takes the two bytes at TABLE_AT and the PackSize(0) bytes after them; the refusal test
        // treats those first two bytes as the pack's length, low byte first.
        const uint8_t* at = storage->m_pData + StorageMgr::TABLE_AT;
        return std::vector<uint8_t>(at, at + 2 + storage->PackSize(0));
    }
    void Put(const std::vector<uint8_t>& stored) const
    {
        // Writes a Stored() copy back at the same place, so a pack saved in one world can be
        // placed into a fresh one.
        std::copy(stored.begin(), stored.end(), storage->m_pData + StorageMgr::TABLE_AT);
    }
};

} // namespace

TEST(MissionStartCheckpoint, APlayedMissionRestoresAtTheStartAndSavesTheSamePack)
{
    std::vector<uint8_t> saved;
    {
        StartWorld w;
        ASSERT_NE(w.level, nullptr);
        ASSERT_TRUE(w.Prepare());
        // No checkpoint exists yet, so step 4 runs the start scripts and the signal shows
        // START_SIGNAL.
        ASSERT_EQ(w.level->InitMission(4), 0);
        EXPECT_EQ(w.level->m_signalScript, START_SIGNAL);
        for (int frame = 0; frame < 30; frame++)
            w.level->update();
        CActorHero* hero = w.level->HeroActor();
        ASSERT_NE(hero, nullptr);
        // Gives the hero an attached object, so the pack must name a level object and bring it
        // back as a pointer into the fresh world's actor list.
        hero->m_attachedObject = w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][w.level->m_torches_index_0];
        w.level->m_cameraType = 1;
        w.level->m_pAlarmManager->SetGlobalAlarmLevel(0);
        // Cleared before saving, so a -1 after the restore cannot come from the start script
        // having run.
        w.level->m_signalScript = -1;
        ASSERT_EQ(w.level->SaveGame(0, 0), 1);
        saved = w.Stored();
    }
    StartWorld w;
    ASSERT_NE(w.level, nullptr);
    ASSERT_TRUE(w.Prepare());
    // Placed after steps 0 to 2 and before step 4, which is where the checkpoint is looked for.
    w.Put(saved);
    ASSERT_TRUE(w.world->game->m_pPlayerProfile->CanContinue());
    ASSERT_EQ(w.level->InitMission(4), 0);
    EXPECT_EQ(w.level->m_signalScript, -1) << "restored, not started: the start scripts did not run";
    CActorHero* hero = w.level->HeroActor();
    // The fresh world has played no frames, so the expected 32 (2 + 30), the index the played
    // world reached after its 30 frames, can only come from the checkpoint.
    EXPECT_EQ(w.level->m_torches_index_0, 2 + 30);
    EXPECT_EQ(hero->m_attachedObject, w.level->actors[ACTOR_TYPE_LEVEL_OBJECT][w.level->m_torches_index_0]);
    w.level->SaveGame(0, 0);
    // Saving straight after the restore must give back the exact bytes, so every field read is
    // written again unchanged.
    EXPECT_EQ(w.Stored(), saved);
}

TEST(MissionStartCheckpoint, ARefusedCheckpointStartsTheMissionFromItsStartScripts)
{
    std::vector<uint8_t> saved;
    {
        StartWorld w;
        ASSERT_NE(w.level, nullptr);
        ASSERT_TRUE(w.Prepare());
        ASSERT_EQ(w.level->InitMission(4), 0);
        w.level->SaveGame(0, 0);
        saved = w.Stored();
    }
    // The pack cut before its trailer (its stored length shortened to match).
    saved.resize(saved.size() - 20);
    // The two length bytes are rewritten to the new size less those two bytes, low byte then high,
    // so only the missing content makes the pack fail; a 502-byte copy gives 500 = 0x01F4, stored
    // as 0xF4 and then 0x01.
    saved[0] = (uint8_t)(saved.size() - 2);
    saved[1] = (uint8_t)((saved.size() - 2) >> 8);
    StartWorld w;
    ASSERT_NE(w.level, nullptr);
    ASSERT_TRUE(w.Prepare());
    w.Put(saved);
    ASSERT_TRUE(w.world->game->m_pPlayerProfile->CanContinue());
    ASSERT_EQ(w.level->InitMission(4), 0);
    // The refusal lets step 4 run the start scripts, and the continue point is cleared.
    EXPECT_EQ(w.level->m_signalScript, START_SIGNAL);
    EXPECT_FALSE(w.world->game->m_pPlayerProfile->CanContinue());
}

TEST(MissionStartCheckpoint, WeatherFireballsAndFogActionsAndTheWeatherRecord)
{
    // Level 1 has weather. Scripts 1 to 3 follow the start script.
    MissionScript weather, fireballs, fog;
    // After script 1 the weather type reads 2 and the weather is disabled, and a restored world
    // must show the same.
    weather.Op(500, {2}).Op(504, {0}).Op(505, {30, 40}).Op(506, {100, 7, 9});
    // The first three actions take every fireball: the first lands at waypoint 2 (x 100) and the
    // second at waypoint 3 (x 150); a timer of 16 becomes 20. The fourth finds none free, so its
    // 99 never shows.
    fireballs.Op(319, {2, 16, 10, 50}).Op(319, {3, 16, 10, 50}).Op(319, {-1, 16, 10, 50}).Op(319, {2, 99, 10, 50});
    // The first three values give the colour 0xFF0080; the last, 0, means no steps, so the initial
    // colour is set at once and m_total_steps stays 0.
    fog.Op(317, {255, 0, 128, 10, 20, 30, 40, 50, 0});
    std::vector<uint8_t> saved;
    {
        StartWorld w(1, {weather, fireballs, fog});
        ASSERT_NE(w.level, nullptr);
        ASSERT_TRUE(w.Prepare());
        ASSERT_EQ(w.level->InitMission(4), 0);
        Level* level = w.level;
        ASSERT_NE(level->m_weatherManager, nullptr);
        level->RunScript(1, -1, 0);
        EXPECT_EQ(level->m_weatherManager->m_nWeatherType, 2);
        EXPECT_EQ(level->m_weatherManager->bEnabled, 0);

        level->RunScript(2, -1, 0);
        for (CFireball* f : level->m_fireballs) {
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->m_isUsed, 1);
            EXPECT_EQ(f->m_initialTimer, 20) << "the fourth, with all three busy, changed nothing";
        }
        EXPECT_EQ(level->m_fireballs[0]->position.x, 100);
        EXPECT_EQ(level->m_fireballs[1]->position.x, 150);

        level->RunScript(3, -1, 0);
        CLib3D* lib = level->pLib3D;
        ASSERT_NE(lib, nullptr);
        EXPECT_EQ(lib->m_desired_color, 0xFF0080);
        EXPECT_EQ(lib->m_initial_color, 0xFF0080) << "no steps: at once";
        EXPECT_EQ(lib->m_first_distance, 20);
        EXPECT_EQ(lib->m_desired_second_intensity, 50);
        EXPECT_EQ(lib->m_total_steps, 0);

        level->m_cameraType = 1;
        level->m_pAlarmManager->SetGlobalAlarmLevel(0);
        ASSERT_EQ(level->SaveGame(0, 0), 1);
        saved = w.Stored();
    }
    StartWorld w(1, {weather, fireballs, fog});
    ASSERT_NE(w.level, nullptr);
    ASSERT_TRUE(w.Prepare());
    w.Put(saved);
    ASSERT_EQ(w.level->InitMission(4), 0);
    // The weather type and its disabled state are expected from the checkpoint's weather record,
    // not from a fresh start.
    EXPECT_EQ(w.level->m_weatherManager->m_nWeatherType, 2);
    EXPECT_EQ(w.level->m_weatherManager->bEnabled, 0);
    w.level->SaveGame(0, 0);
    EXPECT_EQ(w.Stored(), saved);
}
