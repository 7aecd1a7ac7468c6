// Cutscene lines and their voice lines through the real voice player on the
// headless platform, frame by frame as the game runs them: the level's frame,
// the message box's paint, then the sound manager; and a cutscene's sound effect.
#include <gtest/gtest.h>

#include <string>

#include "CutsceneBuilder.h"
#include "Game.h"
#include "Level/Level.h"
#include "Mp3Writer.h"
#include "ScriptWorld.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundTables.h"
#include "SoundRun.h"
#include "menu/GS_VideoCutscene.h"

using namespace datakit;
using namespace qvtest;

namespace {

enum {
    FRAME_MS = 50,
    LEVEL = 1,               // the world's level, mission 0
    FIRST_LINE = 3072,       // its first dialogue string: voice line 0
    LINE_TIME = 20,          // a line's display time as written (the load scales it)
    VOICE_PACK = LEVEL * 4,
};

MissionResource Resource(const CutsceneBuilder& cutscene)
{
    MissionResource r = Mission({TriggerWaypoint(0, 0, 0, AREA_CIRCLE, 100, 0, TRIG_HERO_IN, -1)}, {});
    r.cutscenes.push_back(cutscene.Build());
    return r;
}

class CutsceneVoice : public ::testing::Test {
protected:
    // Two timed lines, each with a voice line of `percent` of its display time.
    void Start(int percent)
    {
        w = std::make_unique<ScriptWorld>(Resource(CutsceneBuilder()
                                                       .Message(1, CS_FOLLOW, LINE_TIME, FIRST_LINE, 0)
                                                       .Message(2, CS_FOLLOW, LINE_TIME, FIRST_LINE + 1, 1)));
        ASSERT_TRUE(w->ok());
        w->Waypoint(0).flags |= TRIG_DISABLED;
        lineFrames = w->level->m_gameResource.m_pCutscenes[0].pActions[0].time;
        ASSERT_GT(lineFrames, 0);
        for (int line = 0; line < 2; line++)
            ASSERT_TRUE(WriteMp3Tone(w->world->Host(std::string("/Res/") + voice_pack[VOICE_PACK][line]),
                                     lineFrames * FRAME_MS * percent / 100, 330 + line * 40));
        level = w->level;
        sound = level->pSoundManager;
        ASSERT_NE(sound, nullptr);
        level->m_cutsceneMgr.SetLevel(level);
    }
    // Frames until the cutscene ends (at most `limit`), noting the frame the
    // second line starts and whether the first stayed shown while its voice played.
    int Play(int limit)
    {
        EXPECT_EQ(level->m_cutsceneMgr.Init(0, 0), 0);
        int end = -1;
        soundtest::RunFrames(FRAME_MS, limit, [&](int frame) {
            level->update();
            w->game->PaintBottomScreen();
            if (secondLineAt < 0 && level->m_cutsceneMgr.m_pCutscene->pActions[1].inUse > 0)
                secondLineAt = frame;
            if (secondLineAt < 0 && sound->m_nCurrentVoice == 0 && level->m_isMessageActive <= 0)
                firstClosedUnderItsVoice = true;
            sound->update();
            if (!level->IsCutscenePlaying()) {
                end = frame;
                return false;
            }
            return true;
        });
        return end;
    }

    std::unique_ptr<ScriptWorld> w;
    Level* level = nullptr;
    SoundManager* sound = nullptr;
    int lineFrames = 0;
    int secondLineAt = -1;
    bool firstClosedUnderItsVoice = false;
};

TEST_F(CutsceneVoice, AVoiceLongerThanItsLineHoldsTheLineThenTheNextLinePlays)
{
    Start(200);
    const int end = Play(lineFrames * 8);
    EXPECT_FALSE(firstClosedUnderItsVoice);
    EXPECT_GE(secondLineAt, lineFrames * 2 - 2) << "the first line waits for its voice";
    EXPECT_LE(secondLineAt, lineFrames * 2 + 4);
    EXPECT_GE(end, secondLineAt + lineFrames * 2 - 2) << "the second line waits for its voice too";
    EXPECT_LE(end, secondLineAt + lineFrames * 2 + 4);
}

TEST_F(CutsceneVoice, AVoiceShorterThanItsLineLeavesTheLineItsTime)
{
    Start(50);
    const int end = Play(lineFrames * 8);
    EXPECT_EQ(secondLineAt, lineFrames);
    EXPECT_EQ(end, secondLineAt + lineFrames);
}

TEST_F(CutsceneVoice, ALineStoppedBeforeItsEndHoldsNoLaterLine)
{
    // A line closed while it is heard stays requested; with the voices then
    // turned off the cutscene's lines request none of their own.
    Start(200);
    sound->PlayVoice(LEVEL, 0, 0);
    soundtest::RunFrames(FRAME_MS, 3, [&](int) {
        sound->update();
        return true;
    });
    sound->StopVoice();
    ASSERT_EQ(sound->m_nCurrentVoice, 0);
    w->game->sound_voiceActive = 0;
    const int end = Play(lineFrames * 8);
    EXPECT_EQ(secondLineAt, lineFrames);
    EXPECT_EQ(end, secondLineAt + lineFrames);
}

TEST_F(CutsceneVoice, AMoviesLinesWaitForAVoiceStillHeardOnly)
{
    // The mission's last line speaks as the movie starts (level 1, mission 0:
    // its table clears the box at 0 ms). While it is heard the record waits; cut
    // short before its end (as clearing the mission does) it stays requested,
    // and the record goes on.
    Start(400);
    sound->PlayVoice(LEVEL, 0, 0);
    soundtest::RunFrames(FRAME_MS, 3, [&](int) {
        sound->update();
        return true;
    });
    ASSERT_TRUE(sound->isCurrentVoiceSounding());
    w->game->nCurrentLevel = LEVEL;
    w->game->nCurrentMission = 0;
    GS_VideoCutscene movie("no_such_movie", -1, -1);
    ASSERT_EQ(movie.Create(), 0);
    const u16* first = movie.m_pMsgPtr;
    ASSERT_NE(first, nullptr);
    auto frames = [&](int n) {
        soundtest::RunFrames(FRAME_MS, n, [&](int) {
            movie.Update();
            sound->update();
            return true;
        });
    };
    frames(3);
    EXPECT_EQ(movie.m_pMsgPtr, first) << "a line still heard";
    sound->StopVoice();
    ASSERT_EQ(sound->m_nCurrentVoice, 0) << "still requested";
    frames(3);
    EXPECT_GT(movie.m_pMsgPtr, first) << "a line stopped before its end";
}

// A cutscene's sound effect plays through the real players, unless the level
// is switching to the next mission.
TEST(CutsceneSound, AnEffectSoundPlaysUnlessTheLevelIsSwitching)
{
    enum { SOUND = 105 };
    const struct {
        const char* name;
        int switching;
        bool plays;
    } rows[] = {
        {"while the mission runs", 0, true},
        {"while the level switches", 1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ScriptWorld w(Resource(CutsceneBuilder()
                                   .Action(CS_EFFECT, CS_FX_SOUND, 1, CS_FOLLOW, 0, {SOUND, 1, 0, 0})
                                   .Pause(2, CS_FOLLOW, 40)));
        ASSERT_TRUE(w.ok());
        w.Waypoint(0).flags |= TRIG_DISABLED;
        ASSERT_TRUE(WriteMp3Tone(w.world->Host(std::string("/Res/") + Sound_FileName[SOUND]), 30000, 330));
        Level* level = w.level;
        SoundManager* sound = level->pSoundManager;
        ASSERT_NE(sound, nullptr);
        level->m_cutsceneMgr.SetLevel(level);
        level->m_switchingLevels = r.switching;
        ASSERT_EQ(level->m_cutsceneMgr.Init(0, 0), 0);
        bool played = false;
        soundtest::RunFrames(FRAME_MS, 5, [&](int) {
            sound->update();
            played = played || sound->isPlaying(SOUND);
            return !played;
        });
        EXPECT_EQ(played, r.plays);
        level->m_switchingLevels = 0;
    }
}

} // namespace
