// The sound manager against the real platform players, with short generated
// mp3 files and the virtual clock.
#include "SoundRun.h"

#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Mp3Writer.h"
#include "Sound/BadaAudioListener.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundTables.h"

#include <gtest/gtest.h>

using namespace Osp::Media;
using soundtest::ResFolder;
using soundtest::RunFrames;

namespace {

const int FRAME_MS = 50;
const int MUSIC_TITLE = 0, MUSIC_COMBAT = 1;
const int FX_FIRST = 16; // 16..21 are effects
const int LEVEL1 = 1;

class SoundManagerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int id = FX_FIRST; id < FX_FIRST + 6; ++id)
            Tone(Sound_FileName[id], 420);
        Tone(Sound_FileName[MUSIC_TITLE], 3000);
        Tone(Sound_FileName[MUSIC_COMBAT], 3000);
        Tone(Sound_FileName[SOUND_WATERFALL], 1500);
        Tone(voice_pack[LEVEL1 * 4][0], 200); // line 1 has no file
        game = new cGame(); // without InitAppData: no engines but the sound
        game->_nStateIndex = -1;
        g_pGame = game;
        game->sound_voiceActive = 1;
        sm = new SoundManager();
        sm->SetSfxVolume(80);
        sm->SetMusicVolume(50);
        sm->SetMasterVolume(100);
    }
    void TearDown() override
    {
        delete sm;
        game->pSoundManager = nullptr;
        delete game;
        g_pGame = nullptr;
    }
    void Tone(const char* name, int ms) { ASSERT_TRUE(datakit::WriteMp3Tone(res.File(name), ms, 330)); }
    Player* Sfx(int i) { return _badaAudioListenerInstance->_sfxPlayer[i]; }
    Player* Music() { return _badaAudioListenerInstance->_musicPlayer; }
    Player* Voice() { return _badaAudioListenerInstance->_voicePlayer; }
    // Takes the key taps the manager sent since the last call.
    bool TookSelectTap()
    {
        bool tap = (game->m_tempKeyPressed & Key_SELECT) && (game->m_tempKeyReleased & Key_SELECT);
        game->m_tempKeyPressed = game->m_tempKeyReleased = 0;
        return tap;
    }

    ResFolder res;
    cGame* game = nullptr;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerRun, FiveEffectsInOneFramePlayAndTheSixthIsDropped)
{
    RunFrames(FRAME_MS, 3, [&](int frame) {
        if (frame == 0) {
            for (int i = 0; i < 6; ++i)
                sm->playSound(FX_FIRST + i, 0);
        }
        sm->update();
        return true;
    });
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        EXPECT_EQ(_sfxId[i], FX_FIRST + i);
        EXPECT_EQ(Sfx(i)->GetState(), PLAYER_STATE_PLAYING) << "effect player " << i;
        EXPECT_EQ(Sfx(i)->GetVolume(), 80);
    }
    EXPECT_TRUE(sm->isPlaying(FX_FIRST + 4));
    EXPECT_FALSE(sm->isPlaying(FX_FIRST + 5));
    EXPECT_EQ(MaxNumPlayers(FX_FIRST), 1);
}

TEST_F(SoundManagerRun, FinishedEffectPlayersAreRecycledAndOpeningOnesAreNot)
{
    // The first effect ends while a second one is still opening: the end event
    // comes first and must leave the opening player alone.
    bool asked = false, secondPlayed = false;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0)
            sm->playSound(FX_FIRST, 0);
        if (!asked && Sfx(0)->GetPosition() >= 420) {
            EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_PLAYING); // its end is on the way
            sm->playSound(FX_FIRST + 1, 0);
            EXPECT_EQ(Sfx(1)->GetState(), PLAYER_STATE_OPENING);
            asked = true;
        }
        secondPlayed = secondPlayed || Sfx(1)->GetState() == PLAYER_STATE_PLAYING;
        sm->update();
        return true;
    });
    ASSERT_TRUE(asked);
    EXPECT_TRUE(secondPlayed);
    // Both played to their ends and were recycled.
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(Sfx(1)->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(_sfxId[0], -1);
    EXPECT_EQ(_sfxId[1], -1);
}

TEST_F(SoundManagerRun, MusicReplacePauseAndResume)
{
    long before = 0;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        switch (frame) {
        case 0: sm->playSound(MUSIC_TITLE, 0); break;
        case 4:
            EXPECT_TRUE(sm->isMusicPlaying());
            EXPECT_TRUE(sm->isPlaying(43)); // any music id asks the music player
            EXPECT_EQ(Music()->GetVolume(), 50);
            before = Music()->GetPosition();
            sm->playSound(MUSIC_TITLE, 0); // the same music keeps playing
            EXPECT_EQ(Music()->GetPosition(), before);
            break;
        case 6:
            EXPECT_GT(Music()->GetPosition(), before);
            sm->playSound(MUSIC_COMBAT, 0);
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_OPENING);
            break;
        case 10:
            EXPECT_EQ(_badaAudioListenerInstance->last_music_id, MUSIC_COMBAT);
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PLAYING);
            EXPECT_TRUE(sm->PauseMusic());
            before = Music()->GetPosition();
            sm->stopAllSounds(true); // a paused music stays paused
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PAUSED);
            break;
        case 14:
            EXPECT_EQ(Music()->GetPosition(), before);
            sm->ResumeMusic();
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PLAYING);
            break;
        case 18:
            EXPECT_GT(Music()->GetPosition(), before);
            EXPECT_TRUE(sm->PauseMusic());
            sm->playSound(MUSIC_COMBAT, 0); // the same music while paused starts again
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_OPENING);
            break;
        case 20:
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PLAYING);
            EXPECT_LE(Music()->GetPosition(), 2 * FRAME_MS);
            sm->stopSound(MUSIC_COMBAT, 0);
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_STOPPED);
            EXPECT_EQ(sm->isSilence(), 1);
            break;
        }
        sm->update();
        return true;
    });
}

TEST_F(SoundManagerRun, PausingMusicThatIsStillOpeningClosesIt)
{
    sm->playSound(MUSIC_TITLE, 0);
    EXPECT_TRUE(sm->PauseMusic());
    EXPECT_EQ(Music()->GetState(), PLAYER_STATE_CLOSED);
    RunFrames(FRAME_MS, 3, [&](int) {
        sm->update();
        return true;
    });
    EXPECT_EQ(Music()->GetState(), PLAYER_STATE_CLOSED);
}

TEST_F(SoundManagerRun, AVoiceLineEndsAndTheSelectTapComesOnThe20thUpdate)
{
    int endedAt = -1, tapAt = -1;
    RunFrames(FRAME_MS, 60, [&](int frame) {
        if (frame == 0) {
            sm->LoadVoiceBuffers(LEVEL1, 0, false, false);
            sm->PlayVoice(sm->current_level, sm->current_mission, 0);
            EXPECT_EQ(sm->m_nCurrentVoice, 0);
        }
        sm->update();
        if (endedAt < 0 && sm->m_nCurrentVoice == -1)
            endedAt = frame;
        if (TookSelectTap()) {
            EXPECT_EQ(tapAt, -1) << "one tap only";
            tapAt = frame;
        }
        return tapAt < 0 || frame < tapAt + 3;
    });
    ASSERT_GT(endedAt, 0);
    EXPECT_EQ(tapAt - endedAt + 1, 20);
    EXPECT_EQ(sm->m_nVoiceCoolDownTime, -4);
}

TEST_F(SoundManagerRun, AVoiceLineThatCannotPlayEndsAtOnceWithoutATap)
{
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0) {
            sm->PlayVoice(LEVEL1, 0, 1); // no file for this line
            EXPECT_EQ(sm->m_nCurrentVoice, -1);
        }
        sm->update();
        EXPECT_FALSE(TookSelectTap());
        return true;
    });
}

TEST_F(SoundManagerRun, VoiceRequestsOutsideTheTablesPlayNothing)
{
    struct Case {
        int level, mission, id;
    } cases[] = {
        {LEVEL1, 0, -1}, {LEVEL1, 0, 9}, {LEVEL1, 4, 0}, {LEVEL1, -1, 0}, {15, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {10, 0, 54}, {13, 0, 25},
    };
    for (const Case& c : cases) {
        sm->PlayVoice(c.level, c.mission, c.id);
        EXPECT_EQ(sm->m_nCurrentVoice, -1) << c.level << " " << c.mission << " " << c.id;
        EXPECT_EQ(Voice()->GetState(), PLAYER_STATE_INITIALIZED);
    }
    game->sound_voiceActive = 0;
    sm->PlayVoice(LEVEL1, 0, 0);
    EXPECT_EQ(sm->m_nCurrentVoice, -1);
    game->sound_voiceActive = 1;
    sm->PlayVoice(LEVEL1, 0, 1024); // ids wrap at 1024
    EXPECT_EQ(sm->m_nCurrentVoice, 0);
}

TEST_F(SoundManagerRun, SoundIdsOutsideTheTableDoNothing)
{
    for (int id : {-1, (int)NUM_SOUNDS, 100000}) {
        sm->playSound(id, 0);
        sm->playSound1D(id, 0);
        EXPECT_FALSE(sm->isPlaying(id));
    }
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        EXPECT_EQ(Sfx(i)->GetState(), PLAYER_STATE_INITIALIZED);
    EXPECT_EQ(Music()->GetState(), PLAYER_STATE_INITIALIZED);
}

TEST_F(SoundManagerRun, DistantSoundsAreDropped)
{
    sm->playSound1D(FX_FIRST, 2001);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_INITIALIZED);
    sm->playSound1D(FX_FIRST, 2000);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_OPENING);
}

TEST_F(SoundManagerRun, AMissingEffectFileLeavesThePlayerFree)
{
    sm->playSound(FX_FIRST + 10, 0); // no file was written for it
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_INITIALIZED);
    EXPECT_FALSE(_badaAudioListenerInstance->_sfxFlag[0]);
    sm->playSound(FX_FIRST, 0);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_OPENING);
    EXPECT_EQ(_sfxId[0], FX_FIRST);
}

TEST_F(SoundManagerRun, TheWaterfallRepeatsEachSecondUntilStopped)
{
    int secondCopyAt = -1;
    RunFrames(FRAME_MS, 40, [&](int frame) {
        if (frame == 0)
            sm->playSound(SOUND_WATERFALL, 0);
        sm->update();
        if (secondCopyAt < 0 && _sfxId[1] == SOUND_WATERFALL)
            secondCopyAt = frame;
        if (frame == 30)
            sm->stopAllSounds(true);
        return true;
    });
    // It starts when its open event arrives after frame 0 (50 ms); frame k runs at
    // (k + 1) x 50 ms, so its position first passes 1000 ms in frame 21.
    EXPECT_EQ(secondCopyAt, 21);
    EXPECT_FALSE(Sound_Check_Loop);
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        EXPECT_NE(Sfx(i)->GetState(), PLAYER_STATE_PLAYING) << i;
}

TEST_F(SoundManagerRun, Volumes)
{
    struct Case {
        int start, change, expected;
    } cases[] = {{95, 10, 100}, {5, -10, 0}, {50, 10, 60}, {0, -10, 0}};
    for (const Case& c : cases) {
        sm->SetMasterVolume((u8)c.start);
        sm->ChangeSound(c.change);
        EXPECT_EQ(sm->m_nMasterVolume, c.expected);
        EXPECT_EQ(game->sound_master, c.expected);
    }
    sm->SetMasterVolume(150);
    EXPECT_EQ(sm->m_nMasterVolume, 100);
    sm->SetMasterVolume(50);
    EXPECT_EQ(Music()->GetVolume(), 25);   // 50 x 50 / 100
    EXPECT_EQ(Voice()->GetVolume(), 40);   // 50 x 80 / 100
    EXPECT_EQ(Sfx(3)->GetVolume(), 40);
    sm->setMute(true);
    EXPECT_TRUE(Music()->IsMuted());
    EXPECT_TRUE(Sfx(4)->IsMuted());
    sm->setMute(false);
    EXPECT_FALSE(Voice()->IsMuted());
}

} // namespace
