// The logo video player: construction, the per-frame poll and the playing calls.
#include "Video/BVideoPlayer.h"

#include "osp/App.h"
#include "osp/Log.h"

using namespace Osp::Base;
using namespace Osp::Media;
using Osp::Ui::Controls::Frame;

extern bool isSilentMode;

bool isItNeedSeeking = true;
BVideoPlayer* badaVideoPlayer = nullptr;

namespace {
// Far more polls than a state change needs on this platform; a player that is
// not there by then is not going to get there.
const int MAX_STATE_POLLS = 1000;
} // namespace

bool WaitForPlayerState(Player* player, PlayerState state, bool logEachPoll)
{
    for (int i = 0; i < MAX_STATE_POLLS; ++i) {
        PlayerState now = player->GetState();
        if (logEachPoll)
            AppLogDebug("state %d", (int)now);
        if (now == state)
            return true;
    }
    return false;
}

BVideoPlayer::BVideoPlayer()
{
    isItNeedSeeking = true;
}

BVideoPlayer::BVideoPlayer(Frame* pFrame)
{
    isItNeedSeeking = true;
    InitPlayerForm(pFrame);
}

BVideoPlayer::BVideoPlayer(char* path)
{
    isItNeedSeeking = true;
    Osp::App::Application* app = Osp::App::Application::GetInstance();
    // Without an application instance the form is built with no frame.
    InitPlayerForm(app ? app->GetAppFrame() : nullptr);
    filename = String(path);
}

BVideoPlayer::BVideoPlayer(char* path, Frame* pFrame)
{
    AppLogDebug("IN CONSTRUCTOR");
    isItNeedSeeking = true;
    InitPlayerForm(pFrame);
    filename = String(path);
}

BVideoPlayer::BVideoPlayer(String path, Frame* pFrame, bool needSeeking)
{
    InitPlayerForm(pFrame);
    filename = path;
    isItNeedSeeking = needSeeking;
}

BVideoPlayer::~BVideoPlayer()
{
    // The form must not outlive the player it points to: it leaves the frame
    // (which deletes it) or, never added, is deleted here with its controls.
    if (pPlayerForm)
        pPlayerForm->pPlayer = nullptr;
    // A panel that was never added to the form has no parent and is deleted here; an added one
    // goes with its form.
    if (pPlayerPanel && !pPlayerPanel->GetParent())
        delete pPlayerPanel;
    if (pPlayerForm) {
        if (!pMainFrame || IsFailed(pMainFrame->RemoveControl(*pPlayerForm)))
            delete pPlayerForm;
    }
    ForgetForm();
    pPlayerForm = nullptr;
    // The listeners go before the player; it must not be used after this.
    delete pPlayerListener;
    delete pListener;
    delete pPlayer;
}

void BVideoPlayer::ForgetForm()
{
    pPlayerPanel = nullptr;
    pIndicator = nullptr;
    pBtPause = nullptr;
    pBtExit = nullptr;
}

bool BVideoPlayer::UpdateVideo()
{
    AppLogDebug("IN UpdateVideo");
    AppLogDebug("BVideoPlayer::UpdateVideo");
    if (filename.GetLength() == 0 || !pPlayer || m_bGaveUp)
        return false;
    // Each call looks at the player's state once and moves it one step: INITIALIZED opens the
    // file, OPENED sets mute and volume and plays, ENDOFCLIP and ERROR end the video.
    switch (pPlayer->GetState()) {
    case PLAYER_STATE_INITIALIZED: {
        AppLogDebug("PLAYER_STATE_INITIALIZED");
        result r = VideoPlay(filename);
        if (!IsFailed(r))
            return true;
        AppLog("Can't play video %s", GetErrorMessage(r));
        EndVideo();
        return false;
    }
    case PLAYER_STATE_OPENING:
        AppLogDebug("PLAYER_STATE_OPENING");
        return true;
    case PLAYER_STATE_OPENED: {
        AppLogDebug("PLAYER_STATE_OPENED");
        // Silent mode mutes the clip, but the volume is still set to PLAY_VOLUME.
        pPlayer->SetMute(isSilentMode);
        pPlayer->SetVolume(PLAY_VOLUME);
        result r = pPlayer->Play();
        if (!IsFailed(r))
            return true;
        EndVideo();
        AppLog("BVideoPlayer::UpdateVideo Play Failed %s", GetErrorMessage(r));
        return false;
    }
    case PLAYER_STATE_ENDOFCLIP:
        AppLogDebug("PLAYER_STATE_ENDOFCLIP");
        EndVideo();
        return false;
    case PLAYER_STATE_STOPPED:
        AppLogDebug("PLAYER_STATE_STOPPED");
        return true;
    case PLAYER_STATE_PAUSED:
        AppLogDebug("PLAYER_STATE_PAUSED");
        return true;
    case PLAYER_STATE_PLAYING:
        AppLogDebug("PLAYER_STATE_PLAYING");
        if (bShowMenuMovie && pIndicator) {
            pIndicator->Draw();
            pIndicator->Show();
        }
        return true;
    // A closed player ends the polling without going through EndVideo again.
    case PLAYER_STATE_CLOSED:
        AppLogDebug("PLAYER_STATE_CLOSED");
        return false;
    case PLAYER_STATE_ERROR:
        AppLog("PLAYER_STATE_ERROR");
        AppLog("BVideoPlayer::UpdateVideo() PLAYER_STATE_ERROR");
        EndVideo();
        return false;
    }
    // States not listed above keep the start-up polling.
    return true;
}

void BVideoPlayer::EndVideo()
{
    PlayerState state = pPlayer->GetState();
    // A player that was never opened or is already closed has nothing to close.
    if (state != PLAYER_STATE_INITIALIZED && state != PLAYER_STATE_CLOSED) {
        result r = pPlayer->Close();
        if (IsFailed(r) || !WaitForPlayerState(pPlayer, PLAYER_STATE_CLOSED, false))
            AppLog("pPlayer->Close() FAIL");
    }
    // Any player not left CLOSED is given up on, so IsStoped reports the end even then.
    if (pPlayer->GetState() != PLAYER_STATE_CLOSED)
        m_bGaveUp = true;
    isTerminated = false;
    SetDeActivePlayer();
}

bool BVideoPlayer::IsStoped()
{
    // A missing player counts as stopped, so the start-up never waits on one.
    if (!pPlayer || m_bGaveUp || pPlayer->GetState() == PLAYER_STATE_CLOSED) {
        AppLogDebug("STOPPEDDDDDDDDDDDDDD");
        return true;
    }
    AppLogDebug("NOT STOPPEDDDDDDDDDd");
    return false;
}

result BVideoPlayer::VideoPlay(String name)
{
    if (!pPlayer)
        return E_INVALID_STATE;
    // The player is made active before the file is opened; the OPENING and OPENED states that
    // UpdateVideo polls follow from this open.
    SetActivePlayer();
    result r = pPlayer->OpenFile(name, true);
    if (IsFailed(r))
        AppLog("Video Player Open failed!");
    return r;
}

int BVideoPlayer::VideoPause()
{
    // Pausing or resuming in any other state does nothing; both always return 0.
    if (pPlayer && pPlayer->GetState() == PLAYER_STATE_PLAYING)
        pPlayer->Pause();
    return 0;
}

int BVideoPlayer::VideoResume()
{
    if (pPlayer && pPlayer->GetState() == PLAYER_STATE_PAUSED)
        pPlayer->Play();
    return 0;
}

void BVideoPlayer::VideoStop()
{
    if (pPlayer)
        pPlayer->Stop();
}

void BVideoPlayer::ExitVideo(bool Terminated)
{
    // The flag is recorded even when there is nothing to stop.
    isTerminated = Terminated;
    if (!pPlayer)
        return;
    PlayerState state = pPlayer->GetState();
    if (state != PLAYER_STATE_PLAYING && state != PLAYER_STATE_PAUSED)
        return;
    // Close is tried even when Stop fails; only a failed Close marks the video as given up.
    if (IsFailed(pPlayer->Stop()))
        AppLog("pPlayer->Stop() FAIL");
    else
        WaitForPlayerState(pPlayer, PLAYER_STATE_STOPPED, false);
    result r = pPlayer->Close();
    if (IsFailed(r) || !WaitForPlayerState(pPlayer, PLAYER_STATE_CLOSED, false)) {
        AppLog("pPlayer->Close() FAIL");
        m_bGaveUp = true;
    }
    SetDeActivePlayer();
}

void BVideoPlayer::SetPosIndicator(float newPos)
{
    // The fraction is dropped, so 12.9 stores 12.
    currentPosInd = (int)newPos;
}
