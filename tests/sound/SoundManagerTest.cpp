// The sound manager against the real platform players, with short generated
// mp3 files and the virtual clock.
#include "SoundRun.h"

#include "Game.h"
#include "KeyPadWrapper/DeviceKey.h"
#include "Mp3Writer.h"
#include "Sound/BadaAudioListener.h"
#include "Sound/CSoundWrap.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace sound_manager_test {

using namespace Osp::Media;
using soundtest::ResFolder;
using soundtest::RunFrames;

namespace {

// Each frame of RunFrames is 50 ms of the virtual clock. The position checks below are measured
// against it, for example at most two frames' worth of music after a restart.
const int FRAME_MS = 50;
// Indexes into Sound_FileName for two music clips. MusicReplacePauseAndResume switches from one to
// the other to show that a different id replaces the music while the same id does not.
const int MUSIC_TITLE = 0, MUSIC_COMBAT = 1;
// Six effects are written, one more than the test that fills every effect player requests and
// plays.
const int FX_FIRST = 16; // 16..21 are effects
const int LEVEL1 = 1;

// Writes short mp3 tones into a temporary resource folder, then builds a cGame as g_pGame and a
// SoundManager with sfx 80, music 50 and master 100. The volume expectations in the tests start
// from these numbers.
class SoundManagerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each effect lasts 420 ms, and the recycling test waits for the first effect's position
        // to reach that length.
        for (int id = FX_FIRST; id < FX_FIRST + 6; ++id)
            Tone(Sound_FileName[id], 420);
        // 3000 ms is longer than the 1500 ms a 30-frame run covers, so the music is still playing
        // when each music test looks at it.
        Tone(Sound_FileName[MUSIC_TITLE], 3000);
        Tone(Sound_FileName[MUSIC_COMBAT], 3000);
        // The waterfall lasts 1500 ms, longer than the 1000 ms position at which its repeat starts
        // a second copy. The first copy therefore still plays when the second is asked for.
        Tone(Sound_FileName[SOUND_WATERFALL], 1500);
        // At 200 ms the line ends early in the 60-frame run, leaving frames to count the 20
        // updates up to the tap.
        Tone(voice_pack[LEVEL1 * 4][0], 200); // line 1 has no file
        game = new cGame(); // without InitAppData: no engines but the sound
        game->_nStateIndex = -1;
        g_pGame = game;
        // Voice is switched on so PlayVoice plays. VoiceRequestsOutsideTheTablesPlayNothing turns
        // it off for one call to show that nothing plays then.
        game->sound_voiceActive = 1;
        sm = new SoundManager();
        sm->SetSfxVolume(80);
        sm->SetMusicVolume(50);
        sm->SetMasterVolume(100);
    }
    // The manager is deleted first, and the game's pointer to it is cleared before the game itself
    // is deleted. This leaves the game no pointer to the freed manager.
    void TearDown() override
    {
        delete sm;
        game->pSoundManager = nullptr;
        delete game;
        g_pGame = nullptr;
    }
    // A failed ASSERT_TRUE here only returns from this helper, so SetUp carries on after a tone
    // that could not be written. The test then fails on this assertion.
    void Tone(const char* name, int ms) { ASSERT_TRUE(datakit::WriteMp3Tone(res.File(name), ms, 330)); }
    // A tone whose rate halves 300 ms in: the players cannot follow a format
    // that changes inside a clip, so it fails part-way.
    void ToneChangingRate(const char* name)
    {
        // Two mp3 streams are concatenated: 300 ms at 44100 Hz, then 600 ms at 22050 Hz. The rate
        // therefore changes inside one file.
        std::vector<uint8_t> bytes = datakit::EncodeMp3(datakit::SineTone(300, 330, 44100), 1, 44100);
        const std::vector<uint8_t> rest = datakit::EncodeMp3(datakit::SineTone(600, 330, 22050), 1, 22050);
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        // The bytes go to the same resource-folder path that Tone writes, replacing the tone SetUp
        // made under that name.
        FILE* f = fopen(res.File(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        fclose(f);
    }
    // The three accessors read the players straight from the listener instance, so tests see the
    // platform players' own state and volume rather than the manager's view of them.
    Player* Sfx(int i) { return _badaAudioListenerInstance->_sfxPlayer[i]; }
    Player* Music() { return _badaAudioListenerInstance->_musicPlayer; }
    Player* Voice() { return _badaAudioListenerInstance->_voicePlayer; }
    // Takes the key taps the manager sent since the last call.
    bool TookSelectTap()
    {
        // A tap counts only when both the pressed and the released masks hold Key_SELECT. Clearing
        // both masks afterwards makes each tap count once.
        bool tap = (game->m_tempKeyPressed & Key_SELECT) && (game->m_tempKeyReleased & Key_SELECT);
        game->m_tempKeyPressed = game->m_tempKeyReleased = 0;
        return tap;
    }

    // A member, so it is built before SetUp runs. Its constructor points the platform's resource
    // folder at a fresh directory, so SetUp's tones land there, and its destructor removes the
    // directory after TearDown.
    ResFolder res;
    cGame* game = nullptr;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerRun, FiveEffectsInOneFramePlayAndTheSixthIsDropped)
{
    // The six requests all go out in frame 0, before any open event has arrived. The two further
    // frames let the opened players reach the playing state.
    RunFrames(FRAME_MS, 3, [&](int frame) {
        if (frame == 0) {
            for (int i = 0; i < 6; ++i)
                sm->playSound(FX_FIRST + i, 0);
        }
        sm->update();
        return true;
    });
    // The first NUM_SFX_PLAYERS effects take the players in request order, each at the sfx volume
    // of 80.
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i) {
        EXPECT_EQ(_sfxId[i], FX_FIRST + i);
        EXPECT_EQ(Sfx(i)->GetState(), PLAYER_STATE_PLAYING) << "effect player " << i;
        EXPECT_EQ(Sfx(i)->GetVolume(), 80);
    }
    EXPECT_TRUE(sm->isPlaying(FX_FIRST + 4));
    EXPECT_FALSE(sm->isPlaying(FX_FIRST + 5));
    EXPECT_EQ(MaxNumPlayers(FX_FIRST), 1);
}

// The range query and the voice-over query ask the sample wrapper and the
// streaming voice-over, which this game never fills: with music, effects and a
// voice line all playing on the players they still answer false, whatever the
// range or the order of its ends.
TEST_F(SoundManagerRun, RangeAndVoiceOverQueriesAnswerFalseWhileThePlayersPlay)
{
    bool checked = false;
    // Frames pass until music, effect and voice line all report playing. Returning false then
    // stops the run after one check, and checked shows that the check was reached.
    RunFrames(FRAME_MS, 10, [&](int frame) {
        if (frame == 0) {
            sm->playSound(MUSIC_TITLE, 0);
            sm->playSound(FX_FIRST, 0);
            sm->LoadVoiceBuffers(LEVEL1, 0, false, false);
            sm->PlayVoice(sm->current_level, sm->current_mission, 0);
        }
        sm->update();
        if (!sm->isPlaying(MUSIC_TITLE) || !sm->isPlaying(FX_FIRST) || Voice()->GetState() != PLAYER_STATE_PLAYING)
            return true;
        // The ranges cover both orders of the same ends, a negative low end, a high end far past
        // the table, an all-negative range and one starting at NUM_SOUNDS.
        const struct {
            int low, high;
        } ranges[] = {
            {MUSIC_TITLE, MUSIC_COMBAT}, {MUSIC_COMBAT, MUSIC_TITLE}, {FX_FIRST, FX_FIRST + 5}, {FX_FIRST + 5, FX_FIRST},
            {-5, FX_FIRST},              {FX_FIRST, 1000},             {-2, -1},                   {(int)NUM_SOUNDS, 1000},
        };
        for (const auto& r : ranges)
            EXPECT_FALSE(sm->isPlaying(r.low, r.high)) << r.low << ".." << r.high;
        EXPECT_FALSE(sm->isVoicePlaying(-1));
        EXPECT_FALSE(sm->isVoicePlaying(0));
        checked = true;
        return false;
    });
    EXPECT_TRUE(checked);
}

TEST_F(SoundManagerRun, FinishedEffectPlayersAreRecycledAndOpeningOnesAreNot)
{
    // The first effect ends while a second one is still opening: the end event
    // comes first and must leave the opening player alone.
    bool asked = false, secondPlayed = false;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0)
            sm->playSound(FX_FIRST, 0);
        // A 420 ms clip whose position has reached 420 still reports playing: its end event has
        // not been delivered yet. That gives the window in which a second effect is requested.
        if (!asked && Sfx(0)->GetPosition() >= 420) {
            EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_PLAYING); // its end is on the way
            sm->playSound(FX_FIRST + 1, 0);
            EXPECT_EQ(Sfx(1)->GetState(), PLAYER_STATE_OPENING);
            asked = true;
        }
        // Latched, because by the end of the run both players have gone on to be closed.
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

// An effect paused by the listener is not playing: the next clip's end (another
// effect's) stops it, closes it and frees its player with the finished one.
TEST_F(SoundManagerRun, APausedEffectIsStoppedAndClosedAtTheNextClipsEnd)
{
    bool paused = false;
    PlayerState pausedUntilTheEnd = PLAYER_STATE_PAUSED;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0)
            sm->playSound(FX_FIRST, 0);
        // Only the first frame in which the effect plays pauses it. The second effect is requested
        // in that same frame, so its end is the next clip end to arrive.
        if (!paused && Sfx(0)->GetState() == PLAYER_STATE_PLAYING) {
            _badaAudioListenerInstance->AudioPlayerPause(Sfx(0));
            EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_PAUSED);
            sm->playSound(FX_FIRST + 1, 0);
            paused = true;
        } else if (paused && Sfx(1)->GetState() == PLAYER_STATE_PLAYING) {
            // Sampled on every frame while the second effect plays. Any state other than paused
            // would show that the paused effect was touched before the second effect ended.
            pausedUntilTheEnd = Sfx(0)->GetState(); // while the second effect still plays
        }
        sm->update();
        return true;
    });
    ASSERT_TRUE(paused);
    EXPECT_EQ(pausedUntilTheEnd, PLAYER_STATE_PAUSED);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(Sfx(1)->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(_sfxId[0], -1);
    EXPECT_EQ(_sfxId[1], -1);
}

// The same for a voice line paused by the listener: an effect's end stops and
// closes it, and the line never counts as heard to its end.
TEST_F(SoundManagerRun, APausedVoiceLineIsStoppedAndClosedAtTheNextClipsEnd)
{
    bool paused = false;
    PlayerState pausedUntilTheEnd = PLAYER_STATE_PAUSED;
    // No update is called in this run, so only the listener's handling of the effect's end can
    // close the paused line.
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0) {
            sm->LoadVoiceBuffers(LEVEL1, 0, false, false);
            sm->PlayVoice(sm->current_level, sm->current_mission, 0);
        }
        if (!paused && Voice()->GetState() == PLAYER_STATE_PLAYING) {
            _badaAudioListenerInstance->AudioPlayerPause(Voice());
            EXPECT_EQ(Voice()->GetState(), PLAYER_STATE_PAUSED);
            sm->playSound(FX_FIRST, 0);
            paused = true;
        } else if (paused && Sfx(0)->GetState() == PLAYER_STATE_PLAYING) {
            pausedUntilTheEnd = Voice()->GetState(); // while the effect still plays
        }
        return true;
    });
    ASSERT_TRUE(paused);
    EXPECT_EQ(pausedUntilTheEnd, PLAYER_STATE_PAUSED);
    EXPECT_EQ(Voice()->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_CLOSED);
    // Vocie_End stays false: a line closed this way does not count as having been heard to its
    // end.
    EXPECT_FALSE(_badaAudioListenerInstance->Vocie_End);
}

TEST_F(SoundManagerRun, MusicReplacePauseAndResume)
{
    long before = 0;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        switch (frame) {
        // Frames 0 to 20 work on a single player. Each case depends on the state the previous case
        // left, and update runs after every case.
        case 0: sm->playSound(MUSIC_TITLE, 0); break;
        case 4:
            EXPECT_TRUE(sm->isMusicPlaying());
            EXPECT_TRUE(sm->isPlaying(43)); // any music id asks the music player
            EXPECT_EQ(Music()->GetVolume(), 50);
            before = Music()->GetPosition();
            // Requesting the music already playing leaves the position where it was, so the clip
            // is not reopened.
            sm->playSound(MUSIC_TITLE, 0); // the same music keeps playing
            EXPECT_EQ(Music()->GetPosition(), before);
            break;
        case 6:
            EXPECT_GT(Music()->GetPosition(), before);
            sm->playSound(MUSIC_COMBAT, 0);
            // A different music id reopens the player, so it is opening at once, and last_music_id
            // shows the switch by frame 10.
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_OPENING);
            break;
        case 10:
            EXPECT_EQ(_badaAudioListenerInstance->last_music_id, MUSIC_COMBAT);
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PLAYING);
            EXPECT_TRUE(sm->PauseMusic());
            before = Music()->GetPosition();
            // Stopping all sounds with a paused music leaves it paused. The position checked at
            // frame 14 then equals the one taken here.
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
            // Unlike at frame 4, asking for the paused current music restarts it. By frame 20 its
            // position is at most two frames from zero.
            sm->playSound(MUSIC_COMBAT, 0); // the same music while paused starts again
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_OPENING);
            break;
        case 20:
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PLAYING);
            EXPECT_LE(Music()->GetPosition(), 2 * FRAME_MS);
            sm->stopSound(MUSIC_COMBAT, 0);
            EXPECT_EQ(Music()->GetState(), PLAYER_STATE_STOPPED);
            // After the music is stopped and nothing else plays, isSilence reports 1.
            EXPECT_EQ(sm->isSilence(), 1);
            break;
        }
        sm->update();
        return true;
    });
}

TEST_F(SoundManagerRun, PausingMusicThatIsStillOpeningClosesIt)
{
    // No frame has run, so no open event has arrived and the music is still opening when it is
    // paused. Pausing closes it, and the three updates after that do not reopen it.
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
        // endedAt records the first frame after whose update the manager no longer has a current
        // line.
        if (endedAt < 0 && sm->m_nCurrentVoice == -1)
            endedAt = frame;
        if (TookSelectTap()) {
            EXPECT_EQ(tapAt, -1) << "one tap only";
            tapAt = frame;
        }
        // The run goes on three frames past the tap to catch any second one, and stops at 60
        // frames if no tap comes.
        return tapAt < 0 || frame < tapAt + 3;
    });
    ASSERT_GT(endedAt, 0);
    // The update that ends the line counts as the first of the 20. For example, a line ending in
    // frame 5 gives its tap in frame 24.
    EXPECT_EQ(tapAt - endedAt + 1, 20);
    // This is the cool-down value left after the three frames that follow the tap.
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

// An effect, the music and a voice line that fail while playing: the failure
// reaches the listener, which closes each of them at once and frees the
// effect's slot; the line then ends on the next update without the tap.
TEST_F(SoundManagerRun, PlayersThatFailWhilePlayingAreClosedByTheListener)
{
    ToneChangingRate(Sound_FileName[FX_FIRST]);
    ToneChangingRate(Sound_FileName[MUSIC_TITLE]);
    ToneChangingRate(voice_pack[LEVEL1 * 4][0]);
    bool played = false;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0) {
            sm->playSound(FX_FIRST, 0);
            sm->playSound(MUSIC_TITLE, 0);
            sm->LoadVoiceBuffers(LEVEL1, 0, false, false);
            sm->PlayVoice(sm->current_level, sm->current_mission, 0);
        }
        // No update: the listener alone answers the failures.
        played = played || (Sfx(0)->GetState() == PLAYER_STATE_PLAYING && Music()->GetState() == PLAYER_STATE_PLAYING &&
                            Voice()->GetState() == PLAYER_STATE_PLAYING);
        return true;
    });
    EXPECT_TRUE(played) << "each started";
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_EQ(_sfxId[0], -1);
    EXPECT_EQ(Music()->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_FALSE(_badaAudioListenerInstance->_musFlag);
    EXPECT_EQ(Voice()->GetState(), PLAYER_STATE_CLOSED);
    EXPECT_TRUE(_badaAudioListenerInstance->m_bVoiceFailed);
    // The listener alone leaves the line current while marking it failed. The next update ends it
    // and clears the failure mark.
    EXPECT_EQ(sm->m_nCurrentVoice, 0);
    sm->update();
    EXPECT_EQ(sm->m_nCurrentVoice, -1);
    EXPECT_FALSE(_badaAudioListenerInstance->m_bVoiceFailed);
    // Twenty-five updates go past the 20 after which a finished line's tap would come, so the tap
    // stays missing.
    for (int i = 0; i < 25; ++i) {
        sm->update();
        EXPECT_FALSE(TookSelectTap());
    }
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
        // An unopened player stays initialized, so none of these requests reached it.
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
    // Each id is tried with both the plain and the positioned play call.
    for (int id : {-1, (int)NUM_SOUNDS, 100000}) {
        sm->playSound(id, 0);
        sm->playSound1D(id, 0);
        EXPECT_FALSE(sm->isPlaying(id));
    }
    // No player was opened by any of them.
    for (int i = 0; i < NUM_SFX_PLAYERS; ++i)
        EXPECT_EQ(Sfx(i)->GetState(), PLAYER_STATE_INITIALIZED);
    EXPECT_EQ(Music()->GetState(), PLAYER_STATE_INITIALIZED);
}

TEST_F(SoundManagerRun, DistantSoundsAreDropped)
{
    // 2001 is dropped and 2000 plays, so the limit includes 2000.
    sm->playSound1D(FX_FIRST, 2001);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_INITIALIZED);
    sm->playSound1D(FX_FIRST, 2000);
    EXPECT_EQ(Sfx(0)->GetState(), PLAYER_STATE_OPENING);
}

TEST_F(SoundManagerRun, AMissingEffectFileLeavesThePlayerFree)
{
    // With no file, the open fails before the slot is claimed: player 0 stays initialized and
    // unflagged. The next valid effect then takes player 0.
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
        // The repeat starts its copy in effect slot 1 while slot 0 still holds the first one.
        if (secondCopyAt < 0 && _sfxId[1] == SOUND_WATERFALL)
            secondCopyAt = frame;
        // Stopping everything at frame 30 also has to end the repeating.
        if (frame == 30)
            sm->stopAllSounds(true);
        return true;
    });
    // It starts when its open event arrives after frame 0 (50 ms); frame k runs at
    // (k + 1) x 50 ms, so its position first passes 1000 ms in frame 21.
    EXPECT_EQ(secondCopyAt, 21);
    // After the stop, the loop flag is clear and no effect player still plays.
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
    // A value above 100 is stored as 100.
    sm->SetMasterVolume(150);
    EXPECT_EQ(sm->m_nMasterVolume, 100);
    sm->SetMasterVolume(50);
    EXPECT_EQ(Music()->GetVolume(), 25);   // 50 x 50 / 100
    EXPECT_EQ(Voice()->GetVolume(), 40);   // 50 x 80 / 100
    // Effect players get the same scaled volume as the voice: 50 × 80 / 100 = 40.
    EXPECT_EQ(Sfx(3)->GetVolume(), 40);
    sm->setMute(true);
    EXPECT_TRUE(Music()->IsMuted());
    EXPECT_TRUE(Sfx(4)->IsMuted());
    sm->setMute(false);
    EXPECT_FALSE(Voice()->IsMuted());
}

// ChangeMasterVolume moves all three volumes by the same step, each within 0..100,
// and gives the music and voice players the scaled volumes.
TEST_F(SoundManagerRun, ChangingTheMasterVolumeMovesAllThree)
{
    struct Row {
        int master, music, sfx, change;
        int newMaster, newMusic, newSfx, musicPlayer, voicePlayer;
    } rows[] = {
        {50, 50, 80, 10, 60, 60, 90, 36, 54},
        {95, 50, 80, 10, 100, 60, 90, 60, 90},
        {5, 50, 80, -10, 0, 40, 70, 0, 0},
        {100, 100, 100, -100, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        sm->SetMasterVolume((u8)r.master);
        sm->SetMusicVolume((u8)r.music);
        sm->SetSfxVolume((u8)r.sfx);
        // Effect player 2 is set to 33 and expected to stay at 33, so ChangeMasterVolume does not
        // touch the effect players.
        Sfx(2)->SetVolume(33);
        sm->ChangeMasterVolume(r.change);
        const std::vector<int> got{sm->m_nMasterVolume,
                                   sm->m_nMusicVolume,
                                   sm->m_nSoundVolume,
                                   _badaAudioListenerInstance->m_nMusicVolume,
                                   _badaAudioListenerInstance->m_nSoundVolume,
                                   Music()->GetVolume(),
                                   Voice()->GetVolume(),
                                   Sfx(2)->GetVolume()};
        EXPECT_EQ(got, (std::vector<int>{r.newMaster, r.newMusic, r.newSfx, r.musicPlayer, r.voicePlayer, r.musicPlayer,
                                         r.voicePlayer, 33}))
            << r.master << " " << r.change;
    }
}

// The listener's helpers on the music player while it plays, a row each in turn:
// the player's state (and looping) after each.
TEST_F(SoundManagerRun, ListenerHelpersPauseAndStopThePlayerTheyAreGiven)
{
    struct Row {
        const char* helper;
        std::function<void(BadaAudioListener&, Player*)> run;
        PlayerState state;
        bool looping;
    } rows[] = {
        {"AudioPlayerPlay does nothing", [](BadaAudioListener& l, Player* p) { l.AudioPlayerPlay(p); },
         PLAYER_STATE_PLAYING, true},
        {"AssignCurrentPlayer does nothing", [](BadaAudioListener& l, Player* p) { l.AssignCurrentPlayer(p); },
         PLAYER_STATE_PLAYING, true},
        {"the empty callbacks do nothing",
         [](BadaAudioListener& l, Player*) {
             l.OnPlayerSeekCompleted(Osp::Base::E_SUCCESS);
             l.OnPlayerBuffering(50);
             l.OnPlayerInterrupted();
             l.OnPlayerReleased();
         },
         PLAYER_STATE_PLAYING, true},
        {"AudioPlayerPause pauses a playing player",
         [](BadaAudioListener& l, Player* p) {
             l.AudioPlayerPause(p);
             // A null player is passed too and must change nothing.
             l.AudioPlayerPause(nullptr);
         },
         PLAYER_STATE_PAUSED, true},
        {"AudioPlayerPause leaves a paused one", [](BadaAudioListener& l, Player* p) { l.AudioPlayerPause(p); },
         PLAYER_STATE_PAUSED, true},
        {"AudioPlayerStop ends the looping and stops a paused one",
         [](BadaAudioListener& l, Player* p) {
             l.AudioPlayerStop(p);
             l.AudioPlayerStop(nullptr);
         },
         PLAYER_STATE_STOPPED, false},
        {"AudioPlayerStop leaves a stopped one", [](BadaAudioListener& l, Player* p) { l.AudioPlayerStop(p); },
         PLAYER_STATE_STOPPED, false},
    };
    bool ran = false;
    RunFrames(FRAME_MS, 20, [&](int frame) {
        if (frame == 0)
            sm->playSound(MUSIC_TITLE, 0);
        if (Music()->GetState() != PLAYER_STATE_PLAYING)
            return true;
        // Looping is set first so the rows can show which helper ends it.
        Music()->SetLooping(true);
        for (const Row& row : rows) {
            row.run(*_badaAudioListenerInstance, Music());
            EXPECT_EQ(Music()->GetState(), row.state) << row.helper;
            EXPECT_EQ(Music()->IsLooping(), row.looping) << row.helper;
        }
        ran = true;
        return false;
    });
    EXPECT_TRUE(ran);
}

// The parts of a loading and streaming design that this game leaves empty change
// nothing of the manager nor of a playing music.
TEST_F(SoundManagerRun, EmptyOperationsChangeNothing)
{
    bool ran = false;
    RunFrames(FRAME_MS, 20, [&](int frame) {
        if (frame == 0)
            sm->playSound(MUSIC_TITLE, 0);
        sm->update();
        if (Music()->GetState() != PLAYER_STATE_PLAYING)
            return true;
        // The manager's bytes are copied before and after the calls. Equal copies show that no
        // field changed, and the music must still be playing.
        std::vector<unsigned char> before(sizeof(SoundManager)), after(sizeof(SoundManager));
        // The cast to void* lets memcpy read the object's bytes even though SoundManager is not a
        // trivially copyable type.
        memcpy(before.data(), static_cast<void*>(sm), sizeof(SoundManager));
        // These two report 1 and 0 without loading anything.
        EXPECT_EQ(sm->loadNeededSounds(true), 1);
        EXPECT_EQ(sm->LoadSoundBuffers(), 0);
        sm->PreLoadFirstVoice();
        sm->LoadAmbianceMusic(true, false);
        sm->PlayAmbianceMusic(1, 2);
        sm->PlayVoice(3);
        sm->destroy(false);
        sm->stopFade(MUSIC_TITLE);
        sm->lockProcessing();
        sm->unlockProcessing();
        memcpy(after.data(), static_cast<void*>(sm), sizeof(SoundManager));
        EXPECT_EQ(before, after);
        EXPECT_EQ(Music()->GetState(), PLAYER_STATE_PLAYING);
        ran = true;
        return false;
    });
    EXPECT_TRUE(ran);
}

// The sample wrapper keeps bookkeeping only, a row each: what each operation leaves.
TEST(SoundWrap, OperationsKeepOnlyTheirBookkeeping)
{
    struct Row {
        const char* operation;
        std::function<void(CSoundWrap&)> run;
        std::vector<int> state; // loaded 5, loaded 6, playing 5, resumed, started, in call, mute in call, stopped, volume
    } rows[] = {
        {"SampleLoad marks the sound loaded, and nothing outside the table",
         [](CSoundWrap& w) {
             char data[4] = {};
             w.SampleLoad(5, data, 4);
             w.SampleLoad(-1, data, 4);
             w.SampleLoad(NUM_SOUNDS, data, 4);
         },
         {1, 0, 0, 1, 1, 1, 1, 1, 9}},
        {"SampleFree clears it",
         [](CSoundWrap& w) {
             w.SampleLoad(5, nullptr, 0);
             w.SampleLoad(6, nullptr, 0);
             w.SampleFree(5);
         },
         {0, 1, 0, 1, 1, 1, 1, 1, 9}},
        {"Init resumes and clears the other flags",
         [](CSoundWrap& w) { EXPECT_TRUE(w.Init()); }, {0, 0, 0, 1, 0, 0, 0, 0, 9}},
        {"the empty operations change nothing",
         [](CSoundWrap& w) {
             w.SampleLoad(5, nullptr, 0);
             w.Start();
             w.Stop();
             w.Update();
             w.Suspend();
             w.Resume();
             w.SetMasterVolume(50);
             w.SetSfxVolume(50);
             w.SetMusicVolume(50);
             w.SampleStart(5, true, true);
             w.SampleStop(5);
             w.MusicStart(true);
             w.MusicStop();
         },
         {1, 0, 0, 1, 1, 1, 1, 1, 9}},
    };
    for (const Row& row : rows) {
        CSoundWrap w;
        // Each row starts from a fresh wrapper with every flag true and the volume at 9, so any
        // value that differs in a row's expectation is one that row's operation changed.
        w.m_bIsResumed = w.m_bIsStarted = w.m_bInPhoneCall = w.m_bMuteWhenInCall = w.m_bStoppedVol = true;
        w.m_bMasterVolume = 9;
        row.run(w);
        // SampleLoaded is called on the class rather than on w. Its values are therefore not tied
        // to the fresh wrapper each row builds.
        const std::vector<int> state{CSoundWrap::SampleLoaded(5), CSoundWrap::SampleLoaded(6), w.SamplePlaying(5),
                                     w.m_bIsResumed, w.m_bIsStarted, w.m_bInPhoneCall, w.m_bMuteWhenInCall,
                                     w.m_bStoppedVol, w.m_bMasterVolume};
        EXPECT_EQ(state, row.state) << row.operation;
    }
}

} // namespace

}  // namespace sound_manager_test
