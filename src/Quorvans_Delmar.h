// The application class: the platform-facing shell that owns the EGL surface,
// the frame timer and the platform callbacks, and runs one game frame per tick.
#pragma once
#include "osp/App.h"
#include "osp/System.h"
#include "osp/Ui.h"

#include <EGL/egl.h>

class Quorvans_Delmar : public Osp::App::Application,
                        public Osp::System::IScreenEventListener,
                        public Osp::Base::Runtime::ITimerEventListener,
                        public Osp::Ui::ITouchEventListener,
                        public Osp::Ui::IKeyEventListener {
public:
    Quorvans_Delmar();
    ~Quorvans_Delmar() override;

    bool OnAppInitializing(Osp::App::AppRegistry& appRegistry) override;
    bool OnAppTerminating(Osp::App::AppRegistry& appRegistry, bool urgentTermination = false) override;
    void OnForeground() override;
    void OnBackground() override;
    void OnLowMemory() override;
    void OnBatteryLevelChanged(Osp::App::BatteryLevel batteryLevel) override {}
    void OnScreenOn() override;
    void OnScreenOff() override;
    void OnTimerExpired(Osp::Base::Runtime::Timer& timer) override;
    void OnTouchDoublePressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusIn(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchFocusOut(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchLongPressed(const Osp::Ui::Control&, const Osp::Graphics::Point&, const Osp::Ui::TouchEventInfo&) override {}
    void OnTouchMoved(const Osp::Ui::Control& source, const Osp::Graphics::Point& currentPosition, const Osp::Ui::TouchEventInfo& touchInfo) override;
    void OnTouchPressed(const Osp::Ui::Control& source, const Osp::Graphics::Point& currentPosition, const Osp::Ui::TouchEventInfo& touchInfo) override;
    void OnTouchReleased(const Osp::Ui::Control& source, const Osp::Graphics::Point& currentPosition, const Osp::Ui::TouchEventInfo& touchInfo) override;
    void OnKeyLongPressed(const Osp::Ui::Control& source, Osp::Ui::KeyCode keyCode) override;
    void OnKeyPressed(const Osp::Ui::Control& source, Osp::Ui::KeyCode keyCode) override;
    void OnKeyReleased(const Osp::Ui::Control&, Osp::Ui::KeyCode) override {}

    static Osp::App::Application* CreateInstance();
    bool InitEGL();
    bool InitGL();
    void DestroyGL();
    void InitMainUpdate();
    void MainUpdate();
    void Refresh3D();
    void PCDisplayUpdate();
    void Cleanup();

private:
    // Scales a display point to the logical screen and queues it (0 press, 1 move, 2 release).
    void QueueTouch(int type, const Osp::Graphics::Point& p, const Osp::Ui::TouchEventInfo& info);
    void KeepOrientation();
    // False, after telling the player in a message box, when the run names a data
    // folder that does not exist: the start then ends (status 7).
    static bool DataFolderIsThere();
    // The game shows its error screen (a start-up step failed).
    static bool ShowsErrorScreen();

    EGLDisplay __eglDisplay;
    EGLSurface __eglSurface;
    EGLConfig __eglConfig;
    EGLContext __eglContext;
    Osp::Base::Runtime::Timer* __pTimer;
    bool bButtonDown;
};

extern Quorvans_Delmar* quorvansDelmar;
extern Osp::Ui::Controls::Frame* currentFrame;
extern bool isSilentMode;
extern bool isUSBconnected;
extern bool m_bIsAppPaused;
extern int noInterrupts;
extern int g_nAppExit;

// Exported entry points of the shell.
extern "C" int OspMain(int argc, char* argv[]);
extern "C" void GamePause();
extern "C" void Pause_Sounds();
extern "C" void USB_PAUSE_RESUME();
extern "C" void GameResume();
void ExitGame();
void MorlavexVideoPause();
void MorlavexVideoResume();
// The device orientation polled by the game; the landscape device gives 1.
int GetPhoneOrientation();
