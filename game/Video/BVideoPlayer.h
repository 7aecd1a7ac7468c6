// The start-up logo video: played full screen by the platform's media player on
// an overlay panel of a form that lies over the application's frame while the
// video runs. The start-up states poll UpdateVideo every frame until it returns
// false and IsStoped reports the end.
//
// The on-screen controls (pause and exit buttons, position slider) are built
// hidden and only act while bShowMenuMovie is set, which nothing sets in this
// game; the side keys change the video's volume.
#pragma once
#include "osp/Media.h"
#include "osp/Ui.h"
#include "osp/UiControls.h"

class BVideoPlayer;

// The form that holds the video's panel; pPlayer is not owned.
class PlayerForm : public Osp::Ui::Controls::Form {
public:
    PlayerForm() : pPlayer(nullptr) {}
    ~PlayerForm() override;
    Osp::Base::result ConstructForm();

    Osp::Media::Player* pPlayer;
};

class PlayerExampleListener : public Osp::Media::IPlayerEventListener {
public:
    explicit PlayerExampleListener(BVideoPlayer* player) : pBPlayer(player) {}
    void OnPlayerOpened(Osp::Base::result r) override;
    void OnPlayerEndOfClip() override;
    void OnPlayerBuffering(int percent) override {}
    void OnPlayerErrorOccurred(Osp::Media::PlayerErrorReason r) override;
    void OnPlayerInterrupted() override;
    void OnPlayerReleased() override {}

    BVideoPlayer* pBPlayer;
};

// The form's key listener: the side keys change the video's volume (0 to 30).
class PlayerTouchKeyListener : public Osp::Ui::IKeyEventListener, public virtual Osp::Ui::ITouchEventListener {
public:
    enum { VOLUME_STEP = 3, VOLUME_MAX = 30 };
    explicit PlayerTouchKeyListener(Osp::Media::Player* player) : pPlayer(player) {}
    void OnKeyPressed(const Osp::Ui::Control& source, Osp::Ui::KeyCode keyCode) override;
    void OnKeyReleased(const Osp::Ui::Control& source, Osp::Ui::KeyCode keyCode) override {}
    void OnKeyLongPressed(const Osp::Ui::Control& source, Osp::Ui::KeyCode keyCode) override {}
    void OnTouchLongPressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchReleased(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchMoved(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchDoublePressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusIn(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusOut(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchPressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}

    // The volume one key press gives from `volume`.
    static int VolumeAfterKey(int volume, Osp::Ui::KeyCode keyCode);

    Osp::Media::Player* pPlayer;
};

class BVideoPlayer : public virtual Osp::Ui::ITouchEventListener {
public:
    enum { PLAY_VOLUME = 30, PANEL_WIDTH = 800, PANEL_HEIGHT = 480 };

    BVideoPlayer();
    explicit BVideoPlayer(Osp::Ui::Controls::Frame* pFrame);
    explicit BVideoPlayer(char* path);
    BVideoPlayer(char* path, Osp::Ui::Controls::Frame* pFrame);
    BVideoPlayer(Osp::Base::String path, Osp::Ui::Controls::Frame* pFrame, bool needSeeking);
    ~BVideoPlayer() override;

    // True while the video is opening, playing, paused or stopped; false once
    // it has finished, failed or was closed, or when there is nothing to play.
    bool UpdateVideo();
    // True once the video is over: closed, or given up on.
    bool IsStoped();
    Osp::Base::result VideoPlay(Osp::Base::String filename);
    int VideoPause();
    int VideoResume();
    void VideoStop();
    void ExitVideo(bool Terminated);
    void SetPosIndicator(float newPos);
    bool InitPlayerForm(Osp::Ui::Controls::Frame* pFrame);
    void SetActivePlayer();
    void SetDeActivePlayer();
    void PauseVideo();
    void ResumeVideo();

    void OnTouchPressed(const Osp::Ui::Control& source, const Osp::Graphics::Point& pos, const Osp::Ui::TouchEventInfo& info) override;
    void OnTouchLongPressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchReleased(const Osp::Ui::Control& source, const Osp::Graphics::Point& pos, const Osp::Ui::TouchEventInfo& info) override;
    void OnTouchMoved(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchDoublePressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusIn(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusOut(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}

    Osp::Media::Player* pPlayer = nullptr;
    PlayerExampleListener* pListener = nullptr;
    Osp::Ui::Controls::OverlayPanel* pPlayerPanel = nullptr;
    PlayerForm* pPlayerForm = nullptr;
    Osp::Ui::Controls::Frame* pMainFrame = nullptr;
    PlayerTouchKeyListener* pPlayerListener = nullptr;
    bool isTerminated = false;
    Osp::Ui::Controls::Slider* pIndicator = nullptr;
    Osp::Ui::Controls::Button* pBtPause = nullptr;
    Osp::Ui::Controls::Button* pBtExit = nullptr;
    Osp::Base::String filename;
    int currentPosInd = 0;
    Osp::Ui::Controls::Panel* pSliderPanel = nullptr;
    bool bShowMenuMovie = false;
    bool isPauseMovie = false;
    // The video ended without reaching CLOSED (it could not be opened, or the
    // player could not be closed): the start-up must not wait for it.
    bool m_bGaveUp = false;

private:
    // Closes the player (when it can be), waits for CLOSED a bounded time and
    // takes the form off the frame: every way the video ends goes through here.
    void EndVideo();
    // Drops the pointers to the form and its controls (the frame deleted them).
    void ForgetForm();
};

// Polls the player until it reports `state`, a bounded number of times (the
// state follows a successful Stop or Close at once on this platform).
bool WaitForPlayerState(Osp::Media::Player* player, Osp::Media::PlayerState state, bool logEachPoll);

// The on-screen controls are enabled (set by the constructors).
extern bool isItNeedSeeking;
// The start-up logo video, from GS_NewLogo until the end of the start-up.
extern BVideoPlayer* badaVideoPlayer;
