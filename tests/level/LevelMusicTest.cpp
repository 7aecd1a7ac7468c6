// The mission's music and ambience, chosen by the level's frame and played by
// the real players on the headless platform: calm music, combat music while the
// alarm is up and fading for good while it cools down, the escape music counting
// its timer down (held while an intro jingle plays), and an ambience sound
// whenever nothing else sounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Game.h"
#include "Level/CAlarmManager.h"
#include "Level/Level.h"
#include "LevelDescriptor.h"
#include "Mp3Writer.h"
#include "ScriptWorld.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundTables.h"
#include "SoundRun.h"

using namespace datakit;
using namespace qvtest;

namespace {

enum {
    FRAME_MS = 50,
    COMBAT = 1, MISSION_MUSIC = 2, AMBIENCE = 6, DEATH = 22, ESCAPE = 23, JINGLE = 65,
    COOLING_PERCENT = 30, // 72 of 240: below the 80 of a cooling alarm
};

class LevelMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.ok());
        for (int id : {COMBAT, MISSION_MUSIC, AMBIENCE, DEATH, ESCAPE, JINGLE})
            ASSERT_TRUE(WriteMp3Tone(w.world->Host(std::string("/Res/") + Sound_FileName[id]), 30000, 330));
        level = w.level;
        sound = level->pSoundManager;
        ASSERT_NE(sound, nullptr);
        ASSERT_NE(level->m_pAlarmManager, nullptr);
        audio = w.game->GetLevelDescriptor()->levelAudio[0];
        for (int k = 0; k < LevelDescriptor::AUDIO_SLOTS; k++)
            audio[k] = -1;
        audio[0] = MISSION_MUSIC;
        level->m_nLevelFrameCnt = 1;
        w.Waypoint(0).flags |= TRIG_DISABLED;
    }
    // Level frames until `done` holds, checked after each frame and before the
    // next (players open between frames): the frames run, or -1.
    int FramesUntil(int limit, const std::function<bool()>& done, const std::function<void()>& before = {})
    {
        int found = -1;
        soundtest::RunFrames(FRAME_MS, limit, [&](int frame) {
            if (frame > 0 && done()) {
                found = frame;
                return false;
            }
            if (before)
                before();
            level->update();
            sound->update();
            if (done()) {
                found = frame + 1;
                return false;
            }
            return true;
        });
        return found;
    }
    int Music() { return sound->PlayingMusicId(); }

    ScriptWorld w{Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 10, 0, TRIG_HERO_IN, -1)}, {})};
    Level* level = nullptr;
    SoundManager* sound = nullptr;
    s32* audio = nullptr;
};

TEST_F(LevelMusic, CalmCombatAndTheCoolingAlarm)
{
    EXPECT_GT(FramesUntil(20, [&] { return Music() == MISSION_MUSIC; }), 0) << "calm: the mission's music";

    level->m_pAlarmManager->TriggerAllarm();
    EXPECT_GT(FramesUntil(20, [&] { return Music() == COMBAT; }), 0) << "the alarm: combat music";

    // Cooling down the combat music fades and does not come back.
    auto cooling = [&] { level->m_pAlarmManager->SetGlobalAlarmLevel(COOLING_PERCENT); };
    EXPECT_GT(FramesUntil(20, [&] { return Music() == -1; }, cooling), 0);
    EXPECT_EQ(FramesUntil(30, [&] { return Music() != -1; }, cooling), -1) << "nothing plays while it cools";

    level->m_pAlarmManager->SetGlobalAlarmLevel(0);
    EXPECT_GT(FramesUntil(20, [&] { return Music() == MISSION_MUSIC; }), 0) << "calm again";
}

TEST_F(LevelMusic, TheEscapeMusicCountsItsTimerDownUnlessAJinglePlays)
{
    ASSERT_GT(FramesUntil(20, [&] { return Music() == MISSION_MUSIC; }), 0);
    level->m_escape_timer = 60;
    EXPECT_GT(FramesUntil(20, [&] { return Music() == ESCAPE; }), 0) << "the escape music replaces the music";
    const int timer = level->m_escape_timer;
    EXPECT_LT(timer, 60);
    FramesUntil(10, [] { return false; });
    EXPECT_EQ(level->m_escape_timer, timer - 10) << "one a frame while the escape music plays";

    // An intro jingle holds the count.
    sound->playSound1D(JINGLE, 50);
    ASSERT_GT(FramesUntil(20, [&] { return Music() == JINGLE; }), 0);
    const int held = level->m_escape_timer;
    FramesUntil(10, [] { return false; });
    EXPECT_EQ(level->m_escape_timer, held);
}

TEST_F(LevelMusic, AnAmbienceSoundStartsWhenNothingSounds)
{
    // A mission without music and one ambience sound in entry 2 of the four.
    audio[0] = -1;
    audio[2] = AMBIENCE;
    EXPECT_GT(FramesUntil(20, [&] { return Music() == AMBIENCE; }), 3) << "from the fourth frame on";

    // Over another music it waits.
    sound->stopAllSounds(true);
    sound->playSound1D(JINGLE, 50);
    EXPECT_EQ(FramesUntil(20, [&] { return Music() == AMBIENCE; }), -1);
}

} // namespace
