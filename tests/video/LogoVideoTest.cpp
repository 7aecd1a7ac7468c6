// The start-up logo video in headless runs: a generated mp4 plays full screen
// over the game's picture at its own frame rate by the virtual clock, ends at
// CLOSED, and every failure ends it at once.
#include "VideoRun.h"

#include "ByteWriter.h"
#include "LogoVideoWriter.h"
#include "Video/BVideoPlayer.h"
#include "osp/App.h"
#include "src/Quorvans_Delmar.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace Osp::Base;
using namespace Osp::Media;
using videotest::Pixel;
using videotest::PresentedPixel;
using videotest::ResFolder;
using videotest::RunFrames;

namespace {

const int FRAME_MS = 65;      // the start-up's frame limit
const long long CLIP_MS = 1000; // 10 pictures at 10 per second
const char* const LOGO = "/Res/morlavex.mp4";

Osp::Ui::Controls::Frame* AppFrame()
{
    return Osp::App::Application::GetInstance()->GetAppFrame();
}

// Five red pictures, then five blue ones, with a tone.
bool WriteLogo(const std::string& path)
{
    datakit::LogoVideo v;
    v.fps = 10;
    for (int i = 0; i < 10; ++i)
        v.frameColours.push_back(i < 5 ? 0xFF0000 : 0x0000FF);
    return datakit::WriteLogoVideo(path, v);
}

struct Poll {
    PlayerState before;
    bool result;
};

class LogoVideo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteLogo(res.File("morlavex.mp4"))); }
    void TearDown() override
    {
        delete badaVideoPlayer;
        badaVideoPlayer = nullptr;
        isSilentMode = false;
    }
    // The poll of the start-up states; notes what it saw.
    bool PollVideo()
    {
        PlayerState before = badaVideoPlayer->pPlayer->GetState();
        bool r = badaVideoPlayer->UpdateVideo();
        polls.push_back(Poll{ before, r });
        if (before == PLAYER_STATE_OPENED)
            playedAt = Platform::GetTicks();
        return r;
    }
    void Start() { badaVideoPlayer = new BVideoPlayer(String(LOGO), AppFrame(), true); }
    // The end of the start-up: the video is over, the player goes.
    void Finish()
    {
        badaVideoPlayer->ExitVideo(true);
        delete badaVideoPlayer;
        badaVideoPlayer = nullptr;
    }

    ResFolder res;
    std::vector<Poll> polls;
    long long playedAt = -1;
};

TEST_F(LogoVideo, PlaysFullScreenAtItsFrameRateAndClosesAtItsEnd)
{
    long long stoppedAt = -1, firstRed = -1, firstBlue = -1;
    int endFrame = -1;
    bool fullScreen = false, whiteAfterEnd = false, soundOn = false;
    std::vector<bool> pollsAfterEnd;
    RunFrames(
        FRAME_MS, 60,
        [&](int frame) {
            if (frame == 0)
                Start();
            if (badaVideoPlayer) {
                PollVideo();
                if (badaVideoPlayer->pPlayer->GetState() == PLAYER_STATE_PLAYING)
                    soundOn = badaVideoPlayer->pPlayer->GetVolume() == BVideoPlayer::PLAY_VOLUME
                              && !badaVideoPlayer->pPlayer->IsMuted();
                if (badaVideoPlayer->IsStoped()) {
                    stoppedAt = Platform::GetTicks();
                    pollsAfterEnd = { badaVideoPlayer->UpdateVideo(), badaVideoPlayer->UpdateVideo() };
                    Finish();
                    endFrame = frame;
                }
            }
            return endFrame < 0 || frame < endFrame + 1;
        },
        [&](int frame) {
            long long t = Platform::GetTicks();
            Pixel centre = PresentedPixel(400, 240);
            if (centre.IsRed() && firstRed < 0) {
                firstRed = t;
                fullScreen = PresentedPixel(1, 1).IsRed() && PresentedPixel(798, 478).IsRed();
            }
            if (centre.IsBlue() && firstBlue < 0)
                firstBlue = t;
            if (endFrame >= 0 && frame > endFrame)
                whiteAfterEnd = centre.IsWhite();
        });

    ASSERT_GE(playedAt, 0);
    EXPECT_TRUE(soundOn);
    ASSERT_GE(firstRed, 0) << "no picture of the video reached the screen";
    EXPECT_TRUE(fullScreen);
    // The second half starts 500 ms into the clip; pictures reach the screen at
    // most two frames after they are due.
    ASSERT_GE(firstBlue, 0);
    EXPECT_GE(firstBlue - playedAt, 500);
    EXPECT_LE(firstBlue - playedAt, 500 + 2 * FRAME_MS);
    // Closed once the clip (and its sound) has played, not before.
    EXPECT_GE(stoppedAt - playedAt, CLIP_MS);
    EXPECT_LE(stoppedAt - playedAt, CLIP_MS + 250);
    EXPECT_EQ(pollsAfterEnd, (std::vector<bool>{ false, false }));
    EXPECT_TRUE(whiteAfterEnd) << "the video's form stayed over the game";

    // What each poll answered, by the state it found.
    const std::map<PlayerState, bool> expected = {
        { PLAYER_STATE_INITIALIZED, true }, { PLAYER_STATE_OPENED, true }, { PLAYER_STATE_PLAYING, true },
        { PLAYER_STATE_ENDOFCLIP, false },  { PLAYER_STATE_CLOSED, false },
    };
    std::map<PlayerState, int> seen;
    for (const Poll& p : polls) {
        ++seen[p.before];
        ASSERT_TRUE(expected.count(p.before)) << "state " << p.before;
        EXPECT_EQ(p.result, expected.at(p.before)) << "state " << p.before;
    }
    EXPECT_EQ(seen[PLAYER_STATE_INITIALIZED], 1);
    EXPECT_EQ(seen[PLAYER_STATE_OPENED], 1);
    EXPECT_EQ(seen[PLAYER_STATE_ENDOFCLIP], 1);
    EXPECT_GT(seen[PLAYER_STATE_PLAYING], 10);
}

// A missing, unreadable or damaged video ends the logo in the first frame.
TEST_F(LogoVideo, AVideoThatCannotBeOpenedEndsAtOnce)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes; // empty: no file
    };
    const Case cases[] = {
        { "missing", {} },
        { "not a video", std::vector<uint8_t>(4000, 0x5A) },
        { "empty", std::vector<uint8_t>{ 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(res.File("morlavex.mp4").c_str());
        if (!c.bytes.empty()) {
            ASSERT_TRUE(datakit::WriteFile(res.File("morlavex.mp4"), c.bytes));
        }
        bool first = true, stopped = false, second = true, formGone = false, white = false;
        RunFrames(
            FRAME_MS, 3,
            [&](int frame) {
                if (frame == 0) {
                    Start();
                    first = badaVideoPlayer->UpdateVideo();
                    stopped = badaVideoPlayer->IsStoped();
                    second = badaVideoPlayer->UpdateVideo();
                    formGone = AppFrame()->GetControlCount() == 0;
                    Finish();
                }
                return true;
            },
            [&](int frame) { white = PresentedPixel(400, 240).IsWhite(); });
        EXPECT_FALSE(first);
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(second);
        EXPECT_TRUE(formGone);
        EXPECT_TRUE(white);
    }
}

// A logo whose first pictures are damaged (the first half of its media data
// zeroed, its index intact) still plays to its end, and the log names the file
// and what is wrong with it.
TEST_F(LogoVideo, ADamagedVideoIsNamedInTheLog)
{
    std::vector<uint8_t> file;
    {
        std::ifstream in(res.File("morlavex.mp4"), std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const char mdat[] = {'m', 'd', 'a', 't'};
    auto at = std::search(file.begin(), file.end(), mdat, mdat + 4);
    ASSERT_NE(at, file.end());
    const size_t start = (size_t)(at - file.begin()) + 4;
    const size_t size = (size_t)file[start - 8] << 24 | file[start - 7] << 16 | file[start - 6] << 8 | file[start - 5];
    std::fill(file.begin() + (long)start, file.begin() + (long)(start + size / 2), 0);
    ASSERT_TRUE(datakit::WriteFile(res.File("morlavex.mp4"), file));
    LogCapture log;
    bool stopped = false;
    RunFrames(
        FRAME_MS, 60,
        [&](int frame) {
            if (frame == 0)
                Start();
            if (badaVideoPlayer) {
                PollVideo();
                stopped = badaVideoPlayer->IsStoped();
                if (stopped)
                    Finish();
            }
            return !stopped;
        },
        [](int) {});
    EXPECT_TRUE(stopped);
    EXPECT_EQ(log.LinesWith({"the video \"/Res/morlavex.mp4\" is damaged"}), 1) << log.All();
}

TEST_F(LogoVideo, PlaysMutedInSilentMode)
{
    isSilentMode = true;
    bool checked = false;
    RunFrames(FRAME_MS, 10, [&](int frame) {
        if (frame == 0)
            Start();
        PollVideo();
        if (badaVideoPlayer->pPlayer->GetState() != PLAYER_STATE_PLAYING)
            return true;
        EXPECT_TRUE(badaVideoPlayer->pPlayer->IsMuted());
        EXPECT_EQ(badaVideoPlayer->pPlayer->GetVolume(), BVideoPlayer::PLAY_VOLUME);
        checked = true;
        Finish();
        return false;
    });
    EXPECT_TRUE(checked);
}

// The side keys reach the video's form through the frame; touches change nothing.
TEST_F(LogoVideo, SideKeysChangeItsVolumeAndTouchesDoNothing)
{
    std::vector<int> volumes;
    int playingFrame = -1;
    bool stillPlaying = false;
    RunFrames(FRAME_MS, 12, [&](int frame) {
        if (frame == 0)
            Start();
        PollVideo();
        BVideoPlayer* v = badaVideoPlayer;
        if (playingFrame < 0 && v->pPlayer->GetState() == PLAYER_STATE_PLAYING)
            playingFrame = frame;
        if (playingFrame < 0)
            return true;
        volumes.push_back(v->pPlayer->GetVolume());
        switch (frame - playingFrame) {
        case 0:
            videotest::PressKey(Osp::Ui::KEY_SIDE_DOWN);
            break;
        case 1:
        case 2:
            videotest::PressKey(Osp::Ui::KEY_SIDE_UP);
            break;
        case 3:
            // On the (hidden) pause and exit buttons, the slider and the picture.
            // Every touch report, and the side key's long-press report alone.
            for (Osp::Graphics::Point p : { Osp::Graphics::Point{ 50, 445 }, Osp::Graphics::Point{ 750, 445 },
                                            Osp::Graphics::Point{ 400, 425 }, Osp::Graphics::Point{ 400, 240 } }) {
                for (Platform::InputType t : { Platform::InputType::Down, Platform::InputType::LongPress,
                                               Platform::InputType::Move, Platform::InputType::Up,
                                               Platform::InputType::DoublePress, Platform::InputType::FocusOut,
                                               Platform::InputType::FocusIn })
                    videotest::Touch(t, p.x, p.y);
            }
            videotest::PressKey(Osp::Ui::KEY_SIDE_DOWN, 3);
            break;
        case 4:
            stillPlaying = v->pPlayer->GetState() == PLAYER_STATE_PLAYING && !v->isPauseMovie && !v->bShowMenuMovie
                           && AppFrame()->GetControlCount() == 1;
            Finish();
            return false;
        }
        return true;
    });
    EXPECT_EQ(volumes, (std::vector<int>{ 30, 27, 30, 30, 30 }));
    EXPECT_TRUE(stillPlaying);
}

// The shell pauses the video in the background: the clip's clock stops with it,
// and the start-up's poll counts a paused video as still running.
TEST_F(LogoVideo, PausedFromTheShellItResumesWhereItWas)
{
    const int PAUSED_FRAMES = 6;
    int pausedAt = -1;
    long long stoppedAt = -1;
    std::vector<PlayerState> whilePaused;
    std::vector<bool> pollsWhilePaused;
    RunFrames(FRAME_MS, 60, [&](int frame) {
        if (frame == 0)
            Start();
        if (pausedAt >= 0 && frame < pausedAt + PAUSED_FRAMES) {
            pollsWhilePaused.push_back(badaVideoPlayer->UpdateVideo());
            whilePaused.push_back(badaVideoPlayer->pPlayer->GetState());
            return true;
        }
        if (pausedAt >= 0 && frame == pausedAt + PAUSED_FRAMES)
            MorlavexVideoResume();
        PollVideo();
        if (pausedAt < 0 && badaVideoPlayer->pPlayer->GetState() == PLAYER_STATE_PLAYING
            && badaVideoPlayer->pPlayer->GetPosition() >= 300) {
            MorlavexVideoPause();
            pausedAt = frame;
            return true;
        }
        if (!badaVideoPlayer->IsStoped())
            return true;
        stoppedAt = Platform::GetTicks();
        Finish();
        return false;
    });
    ASSERT_GE(pausedAt, 0);
    EXPECT_EQ(whilePaused, std::vector<PlayerState>(PAUSED_FRAMES - 1, PLAYER_STATE_PAUSED));
    EXPECT_EQ(pollsWhilePaused, std::vector<bool>(PAUSED_FRAMES - 1, true));
    EXPECT_GE(stoppedAt - playedAt, CLIP_MS + (PAUSED_FRAMES - 1) * FRAME_MS);
}

std::vector<std::string>* s_videoLog = nullptr;

// The controls' pause and resume, used on a playing video: the pause holds it,
// a second pause changes nothing, the resume does nothing while the pause button
// is held and otherwise unmutes it and plays on; with the controls shown, the
// pause button's release pauses it showing "|>" and the next one plays on showing
// "||"; the player's seek, buffering, error, interruption and release callbacks
// and the form's listeners that have nothing to do leave it playing at its volume
// (an error is logged with its reason). The video still plays to its end.
TEST_F(LogoVideo, TheControlsPauseAndResumeItAndThePlayersCallbacksLeaveItPlaying)
{
    std::vector<std::string> log;
    s_videoLog = &log;
    Platform::SetLogSink([](const char* line) { s_videoLog->push_back(line); });
    std::vector<PlayerState> states;
    std::vector<Osp::Base::String> labels;
    bool unmuted = false, done = false;
    RunFrames(FRAME_MS, 60, [&](int frame) {
        if (frame == 0)
            Start();
        if (!done && badaVideoPlayer->pPlayer->GetState() == PLAYER_STATE_PLAYING) {
            Player* p = badaVideoPlayer->pPlayer;
            PlayerExampleListener* l = badaVideoPlayer->pListener;
            l->OnPlayerSeekCompleted(Osp::Base::E_SUCCESS);
            l->OnPlayerBuffering(50);
            l->OnPlayerErrorOccurred(PLAYER_ERROR_DEVICE_FAILED);
            l->OnPlayerInterrupted();
            l->OnPlayerReleased();
            // The form's listeners that have nothing to do, each called once.
            const Osp::Ui::Control& form = *badaVideoPlayer->pPlayerForm;
            const Osp::Graphics::Point at(400, 240);
            const Osp::Ui::TouchEventInfo info(0);
            PlayerTouchKeyListener* keys = badaVideoPlayer->pPlayerListener;
            BVideoPlayer* v = badaVideoPlayer;
            const int volume = p->GetVolume();
            const std::function<void()> quiet[] = {
                [&] { keys->OnKeyReleased(form, Osp::Ui::KEY_SIDE_UP); },
                [&] { keys->OnKeyLongPressed(form, Osp::Ui::KEY_SIDE_DOWN); },
                [&] { keys->OnTouchPressed(form, at, info); },
                [&] { keys->OnTouchReleased(form, at, info); },
                [&] { keys->OnTouchMoved(form, at, info); },
                [&] { keys->OnTouchLongPressed(form, at, info); },
                [&] { keys->OnTouchDoublePressed(form, at, info); },
                [&] { keys->OnTouchFocusIn(form, at, info); },
                [&] { keys->OnTouchFocusOut(form, at, info); },
                [&] { v->OnTouchLongPressed(form, at, info); },
                [&] { v->OnTouchMoved(form, at, info); },
                [&] { v->OnTouchDoublePressed(form, at, info); },
                [&] { v->OnTouchFocusIn(form, at, info); },
                [&] { v->OnTouchFocusOut(form, at, info); },
            };
            for (const std::function<void()>& call : quiet) {
                call();
                EXPECT_EQ(p->GetState(), PLAYER_STATE_PLAYING);
                EXPECT_EQ(p->GetVolume(), volume);
                EXPECT_FALSE(v->isPauseMovie);
                EXPECT_FALSE(v->bShowMenuMovie);
            }
            states.push_back(p->GetState());
            badaVideoPlayer->PauseVideo();
            states.push_back(p->GetState());
            badaVideoPlayer->PauseVideo();
            states.push_back(p->GetState());
            p->SetMute(true);
            badaVideoPlayer->isPauseMovie = true;
            badaVideoPlayer->ResumeVideo();
            states.push_back(p->GetState());
            badaVideoPlayer->isPauseMovie = false;
            badaVideoPlayer->ResumeVideo();
            states.push_back(p->GetState());
            unmuted = !p->IsMuted();
            badaVideoPlayer->bShowMenuMovie = true;
            for (int release = 0; release < 2; ++release) {
                badaVideoPlayer->OnTouchReleased(*badaVideoPlayer->pBtPause, at, info);
                states.push_back(p->GetState());
                labels.push_back(badaVideoPlayer->pBtPause->GetText());
            }
            badaVideoPlayer->bShowMenuMovie = false;
            done = true;
        }
        PollVideo();
        if (!badaVideoPlayer->IsStoped())
            return true;
        Finish();
        return false;
    });
    Platform::SetLogSink(nullptr);
    s_videoLog = nullptr;
    EXPECT_EQ(states, (std::vector<PlayerState>{PLAYER_STATE_PLAYING, PLAYER_STATE_PAUSED, PLAYER_STATE_PAUSED,
                                                PLAYER_STATE_PAUSED, PLAYER_STATE_PLAYING, PLAYER_STATE_PAUSED,
                                                PLAYER_STATE_PLAYING}));
    EXPECT_EQ(labels, (std::vector<Osp::Base::String>{Osp::Base::String("|>"), Osp::Base::String("||")}));
    EXPECT_TRUE(unmuted);
    EXPECT_EQ(badaVideoPlayer, nullptr) << "played to its end";
    int errors = 0;
    for (const std::string& line : log)
        errors += line.find("Player error: " + std::to_string((int)PLAYER_ERROR_DEVICE_FAILED)) != std::string::npos;
    EXPECT_EQ(errors, 1);
}

// ExitVideo(true) stops and closes a playing video but leaves the form on the
// frame; deleting the player then takes the form away.
TEST_F(LogoVideo, ExitWhilePlayingClosesItAndDeletingTheFormFollows)
{
    bool closed = false, formKept = false, formGone = false, white = false;
    int exitFrame = -1;
    RunFrames(
        FRAME_MS, 20,
        [&](int frame) {
            if (frame == 0)
                Start();
            if (exitFrame >= 0)
                return false;
            PollVideo();
            if (badaVideoPlayer->pPlayer->GetState() != PLAYER_STATE_PLAYING)
                return true;
            badaVideoPlayer->ExitVideo(true);
            closed = badaVideoPlayer->pPlayer->GetState() == PLAYER_STATE_CLOSED && badaVideoPlayer->IsStoped();
            formKept = AppFrame()->GetControlCount() == 1;
            delete badaVideoPlayer;
            badaVideoPlayer = nullptr;
            formGone = AppFrame()->GetControlCount() == 0;
            exitFrame = frame;
            return true;
        },
        [&](int frame) {
            if (exitFrame >= 0)
                white = PresentedPixel(400, 240).IsWhite();
        });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(formKept);
    EXPECT_TRUE(formGone);
    EXPECT_TRUE(white);
}

// VideoStop stops a playing video where it is; the poll then still counts it as
// running (stopped, not closed).
TEST_F(LogoVideo, StopLeavesAPlayingVideoStopped)
{
    std::vector<PlayerState> after;
    bool running = false;
    RunFrames(FRAME_MS, 30, [&](int frame) {
        if (frame == 0)
            Start();
        PollVideo();
        if (badaVideoPlayer->pPlayer->GetState() != PLAYER_STATE_PLAYING)
            return true;
        badaVideoPlayer->VideoStop();
        after.push_back(badaVideoPlayer->pPlayer->GetState());
        badaVideoPlayer->VideoStop(); // a stopped player stays stopped
        after.push_back(badaVideoPlayer->pPlayer->GetState());
        running = badaVideoPlayer->UpdateVideo();
        Finish();
        return false;
    });
    EXPECT_EQ(after, (std::vector<PlayerState>{PLAYER_STATE_STOPPED, PLAYER_STATE_STOPPED}));
    EXPECT_TRUE(running);
}

// The constructors that the start-up does not use, a row each: whether each builds
// the form, the path it keeps, and that each turns the controls on.
TEST_F(LogoVideo, FurtherConstructorsBuildTheirFormAndKeepTheirPath)
{
    char first[] = "/Res/first.mp4", second[] = "/Res/second.mp4";
    struct Row {
        const char* constructor;
        std::function<BVideoPlayer*()> make;
        bool form;
        String path;
    } rows[] = {
        {"BVideoPlayer()", [] { return new BVideoPlayer(); }, false, String("")},
        {"BVideoPlayer(Frame*)", [] { return new BVideoPlayer(AppFrame()); }, true, String("")},
        {"BVideoPlayer(char*)", [&] { return new BVideoPlayer(first); }, true, String(first)},
        {"BVideoPlayer(char*, Frame*)", [&] { return new BVideoPlayer(second, AppFrame()); }, true, String(second)},
    };
    RunFrames(FRAME_MS, 1, [&](int) {
        for (const Row& row : rows) {
            isItNeedSeeking = false;
            BVideoPlayer* v = row.make();
            EXPECT_EQ(v->pPlayerForm != nullptr, row.form) << row.constructor;
            EXPECT_TRUE(v->filename == row.path) << row.constructor;
            EXPECT_TRUE(isItNeedSeeking) << row.constructor;
            delete v;
        }
        return false;
    });
    isItNeedSeeking = true;
}

} // namespace
