// The logo video's form: building it on the frame, putting it over the frame
// and taking it off, the hidden on-screen controls, and the listeners.
#include "Video/BVideoPlayer.h"

#include "osp/Log.h"

using namespace Osp::Base;
using namespace Osp::Media;
using namespace Osp::Ui::Controls;
using Osp::Graphics::Rectangle;

// Builds a landscape form with an overlay panel that the platform Player draws video into, plus a
// 0–100 slider and pause and exit buttons that all start hidden. InitPlayerForm must run first: it
// builds the form, panel, controls and Player, and hands the form the Player so the form's
// destructor can stop a clip that is still playing. SetActivePlayer puts the form on the frame and
// attaches the volume-key listener. SetDeActivePlayer takes both off again, and is reached from
// the end-of-clip callback and from a failed resume. Touches matter only while isItNeedSeeking and
// bShowMenuMovie are both set.
PlayerForm::~PlayerForm()
{
    if (pPlayer && pPlayer->GetState() == PLAYER_STATE_PLAYING) {
        pPlayer->Stop();
        // The wait for the stopped state makes playback end before the form is destroyed.
        WaitForPlayerState(pPlayer, PLAYER_STATE_STOPPED, false);
    }
}

result PlayerForm::ConstructForm()
{
    result r = Construct(FORM_STYLE_NORMAL);
    // The orientation is set only after a successful construction, and the construction result is
    // returned either way.
    if (!IsFailed(r))
        SetOrientation(Osp::Ui::ORIENTATION_LANDSCAPE);
    return r;
}

bool BVideoPlayer::InitPlayerForm(Frame* pFrame)
{
    AppLogDebug("IN InitPlayerForm");
    // A null frame fails before any member is changed.
    if (!pFrame)
        return false;
    pMainFrame = pFrame;

    pPlayerForm = new PlayerForm();
    if (!pPlayerForm) {
        AppLog(">>>>>> new pPlayerForm() has been failed\n");
        return false;
    }
    // The half-built form is deleted and the pointer cleared, so later calls see no form.
    if (IsFailed(pPlayerForm->ConstructForm())) {
        AppLog(">>>>>> (MultiFormBase::InitializeMultiFormBase) Construct(FORM_STYLE_NORMAL, 0) has been failed\n");
        delete pPlayerForm;
        pPlayerForm = nullptr;
        return false;
    }

    pPlayerPanel = new OverlayPanel();
    if (!pPlayerPanel || IsFailed(pPlayerPanel->Construct(Rectangle{ 0, 0, PANEL_WIDTH, PANEL_HEIGHT }))) {
        delete pPlayerPanel;
        pPlayerPanel = nullptr;
        return false;
    }

    // bShowMenuMovie false matches the hidden controls below, so both touch handlers return at
    // once until something shows them.
    bShowMenuMovie = false;
    pIndicator = new Slider();
    // The slider spans x 100 to 700, between the pause button at x 20 and the exit button at x
    // 720, all near the panel's bottom.
    if (!pIndicator || IsFailed(pIndicator->Construct(Rectangle{ 100, 405, 600, 40 }, BACKGROUND_STYLE_NONE, false, 0, 100))) {
        delete pIndicator;
        pIndicator = nullptr;
        return false;
    }
    pIndicator->SetValue(0);
    pIndicator->SetShowState(false);
    pPlayerPanel->AddControl(*pIndicator);

    pBtPause = new Button();
    if (!pBtPause || IsFailed(pBtPause->Construct(Rectangle{ 20, 415, 60, 60 }, String("||")))) {
        AppLog(">>>>>> Button create has been failed\n");
        delete pBtPause;
        pBtPause = nullptr;
        return false;
    }
    pBtPause->SetShowState(false);
    // Both buttons report to this object, and its handlers tell the sources apart by comparing
    // addresses.
    pBtPause->AddTouchEventListener(*this);
    if (IsFailed(pPlayerPanel->AddControl(*pBtPause))) {
        AppLog("ADD BUTTON failed\n");
        delete pBtPause;
        pBtPause = nullptr;
        return false;
    }

    pBtExit = new Button();
    if (!pBtExit || IsFailed(pBtExit->Construct(Rectangle{ 720, 415, 60, 60 }, String("X")))) {
        delete pBtExit;
        pBtExit = nullptr;
        return false;
    }
    pBtExit->SetShowState(false);
    pBtExit->AddTouchEventListener(*this);
    pPlayerPanel->AddControl(*pBtExit);

    // The panel reports touches here too, so a tap on the video arrives with the panel as source
    // and hides the controls.
    pPlayerForm->AddControl(*pPlayerPanel);
    pPlayerPanel->AddTouchEventListener(*this);

    Osp::Graphics::BufferInfo buffer;
    // The Player is constructed with this buffer description, which is how its picture lands in
    // the panel.
    result r = pPlayerPanel->GetBackgroundBufferInfo(buffer);
    if (IsFailed(r)) {
        AppLog("GetBackgroundBufferInfo %s", GetErrorMessage(r));
        return false;
    }

    pPlayer = new Player();
    pListener = new PlayerExampleListener(this);
    // pListener holds this object, so the end of a clip can call SetDeActivePlayer.
    if (!pPlayer || !pListener || IsFailed(pPlayer->Construct(*pListener, &buffer))) {
        delete pPlayer;
        pPlayer = nullptr;
        return false;
    }
    // The form keeps the player only so that its destructor can stop playback.
    pPlayerForm->pPlayer = pPlayer;
    // The key listener gets the player itself to change its volume; SetActivePlayer attaches the
    // listener to the form.
    pPlayerListener = new PlayerTouchKeyListener(pPlayer);
    return true;
}

void BVideoPlayer::SetActivePlayer()
{
    if (!pPlayerForm || !pMainFrame)
        return;
    // The key listener is attached even when adding the form failed; the frame is then not
    // redrawn.
    result r = pMainFrame->AddControl(*pPlayerForm);
    if (pPlayerListener)
        pPlayerForm->AddKeyEventListener(*pPlayerListener);
    if (IsFailed(r)) {
        AppLog("Add Player Form failed %s", GetErrorMessage(r));
        return;
    }
    pMainFrame->SetShowState(true);
    pMainFrame->SetFocus();
    pMainFrame->Draw();
    pMainFrame->Show();
}

void BVideoPlayer::SetDeActivePlayer()
{
    // While isTerminated is set nothing is removed; ResumeVideo clears it just before calling
    // here.
    if (isTerminated)
        return;
    if (pPlayerForm) {
        if (pPlayerListener)
            pPlayerForm->RemoveKeyEventListener(*pPlayerListener);
        if (pPlayerPanel)
            pPlayerPanel->RemoveTouchEventListener(*this);
        // Removing controls deletes them; the form forgets the player before it
        // goes, since leaving the frame deletes it too.
        pPlayerForm->RemoveAllControls();
        pPlayerForm->pPlayer = nullptr;
        // pPlayerForm is cleared only when the frame really removed the form; otherwise the
        // pointer stays.
        if (pMainFrame && !IsFailed(pMainFrame->RemoveControl(*pPlayerForm)))
            pPlayerForm = nullptr;
    }
    ForgetForm();
    if (pMainFrame) {
        pMainFrame->Draw();
        pMainFrame->SetShowState(true);
        pMainFrame->Show();
    }
}

void BVideoPlayer::OnTouchPressed(const Osp::Ui::Control& source, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&)
{
    // Touches count only while seeking is allowed and the controls are shown.
    if (!isItNeedSeeking || !bShowMenuMovie)
        return;
    // The slider is neither button, so a touch on it pauses and then also hides every control in
    // the block below.
    if (&source == pIndicator)
        PauseVideo();
    // Any other source, such as the panel, hides all three controls and redraws the frame.
    if (&source != pBtPause && &source != pBtExit) {
        if (pIndicator)
            pIndicator->SetShowState(false);
        if (pBtPause)
            pBtPause->SetShowState(false);
        if (pBtExit)
            pBtExit->SetShowState(false);
        if (pMainFrame) {
            pMainFrame->Draw();
            pMainFrame->Show();
        }
        bShowMenuMovie = false;
    }
}

void BVideoPlayer::OnTouchReleased(const Osp::Ui::Control& source, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&)
{
    // A press on a non-button has already cleared bShowMenuMovie, so the release of that touch
    // returns here.
    if (!isItNeedSeeking || !bShowMenuMovie)
        return;
    if (&source == pBtExit) {
        ExitVideo(false);
    } else if (&source == pBtPause) {
        // The flag is flipped before the call because ResumeVideo does nothing while isPauseMovie
        // is set; the label shows what the next press will do.
        isPauseMovie = !isPauseMovie;
        if (isPauseMovie) {
            pBtPause->SetText(String("|>"));
            PauseVideo();
        } else {
            pBtPause->SetText(String("||"));
            ResumeVideo();
        }
    }
}

void BVideoPlayer::PauseVideo()
{
    // Pause is sent only from the playing state, so pressing it while paused or stopped does
    // nothing.
    if (pPlayer && pPlayer->GetState() == PLAYER_STATE_PLAYING && IsFailed(pPlayer->Pause()))
        AppLog("pPlayer->Pause() FAIL");
}

void BVideoPlayer::ResumeVideo()
{
    // A user pause blocks any resume. Unmuting comes before the state check, so it also happens
    // when the player is not paused.
    if (isPauseMovie || !pPlayer)
        return;
    pPlayer->SetMute(false);
    if (pPlayer->GetState() != PLAYER_STATE_PAUSED)
        return;
    AppLogDebug("RESUME VIDEO -1");
    // If Play fails, the player is stopped, closed and taken off the frame.
    result r = pPlayer->Play();
    if (IsFailed(r)) {
        AppLog("pPlayer->Play() FAIL %s", GetErrorMessage(r));
        r = pPlayer->Stop();
        AppLogDebug("go to here pass stop");
        if (IsFailed(r))
            AppLog("pPlayer->Stop() FAIL %s", GetErrorMessage(r));
        else
            WaitForPlayerState(pPlayer, PLAYER_STATE_STOPPED, true);
        r = pPlayer->Close();
        if (IsFailed(r))
            AppLog("pPlayer->Close() FAIL %s", GetErrorMessage(r));
        // m_bGaveUp records that Close failed or the closed state never came.
        if (IsFailed(r) || !WaitForPlayerState(pPlayer, PLAYER_STATE_CLOSED, true))
            m_bGaveUp = true;
        // Cleared so that SetDeActivePlayer does not return early.
        isTerminated = false;
        SetDeActivePlayer();
    }
    // The frame is redrawn whether Play succeeded or not.
    if (!pMainFrame)
        return;
    result d = pMainFrame->Draw();
    if (IsFailed(d))
        AppLog("Draw MainFrame failed %s", GetErrorMessage(d));
    result s = pMainFrame->Show();
    if (IsFailed(s))
        AppLog("Show MainFrame failed %s", GetErrorMessage(s));
}

void PlayerExampleListener::OnPlayerOpened(result)
{
    // A newly opened clip starts with the indicator at 0 and no user pause, so ResumeVideo can act
    // on it.
    pBPlayer->SetPosIndicator(0);
    pBPlayer->isPauseMovie = false;
}

void PlayerExampleListener::OnPlayerEndOfClip()
{
    pBPlayer->SetDeActivePlayer();
}

void PlayerExampleListener::OnPlayerErrorOccurred(PlayerErrorReason r)
{
    // The error is only logged; the form stays on the frame.
    AppLog("Player error: %d", (int)r);
}

void PlayerExampleListener::OnPlayerInterrupted()
{
    AppLogDebug("Go to here");
}

// Side-down lowers the volume by VOLUME_STEP, floored at 0. Side-up raises it by VOLUME_STEP, or
// jumps to VOLUME_MAX once the volume is above VOLUME_MAX - 4. Any other key returns the volume
// unchanged.
int PlayerTouchKeyListener::VolumeAfterKey(int volume, Osp::Ui::KeyCode keyCode)
{
    if (keyCode == Osp::Ui::KEY_SIDE_DOWN)
        return volume > VOLUME_STEP ? volume - VOLUME_STEP : 0;
    if (keyCode == Osp::Ui::KEY_SIDE_UP)
        return volume > VOLUME_MAX - 4 ? VOLUME_MAX : volume + VOLUME_STEP;
    return volume;
}

void PlayerTouchKeyListener::OnKeyPressed(const Osp::Ui::Control&, Osp::Ui::KeyCode keyCode)
{
    // Only the two side keys act; any other key, or a missing player, is ignored.
    if (!pPlayer || (keyCode != Osp::Ui::KEY_SIDE_DOWN && keyCode != Osp::Ui::KEY_SIDE_UP))
        return;
    pPlayer->SetVolume(VolumeAfterKey(pPlayer->GetVolume(), keyCode));
}
