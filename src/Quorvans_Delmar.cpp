/*
 * Runs the game as a platform application on one timer: OnAppInitializing checks the data folder,
 * hooks touch and key listeners to the frame, makes the EGL context current, sets up GL and the 2D
 * batcher, creates the game and builds the timer. Each timer expiry runs one frame (clear, game
 * tick, 2D flush), keeps the frame's orientation, swaps buffers and re-arms the timer. Foreground
 * and background start and cancel the timer and go through the pause functions of AppPause.cpp.
 * Touches are scaled from display pixels to the game's logical screen before they are queued.
 */
#include "src/Quorvans_Delmar.h"

#include "Game.h"
#include "GameStates/GS_Error.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "Sound/SoundManager.h"
#include "osp/Egl.h"
#include "osp/Log.h"

#include <GLES/gl.h>

using namespace Osp::Base;
using namespace Osp::Ui;

Quorvans_Delmar* quorvansDelmar = nullptr;
Controls::Frame* currentFrame = nullptr;
CTouchManager* m_touchManager = nullptr;
Lib3DGL* g_lib3DGL = nullptr;

namespace {
// Delay from the end of one frame to the next expiry; the timer is re-armed only after a frame
// finishes, so frames never overlap.
const int kFramePeriodMs = 5;
}

Quorvans_Delmar::Quorvans_Delmar()
    : __eglDisplay(EGL_NO_DISPLAY), __eglSurface(EGL_NO_SURFACE), __eglConfig(nullptr), __eglContext(EGL_NO_CONTEXT),
      __pTimer(nullptr), bButtonDown(false)
{
}

Quorvans_Delmar::~Quorvans_Delmar()
{
    delete __pTimer;
}

Osp::App::Application* Quorvans_Delmar::CreateInstance()
{
    quorvansDelmar = new Quorvans_Delmar();
    return quorvansDelmar;
}

void ExitGame()
{
    AppLog("The player quit the game.");
    if (quorvansDelmar)
        quorvansDelmar->Terminate();
}

// Order matters: the data folder is checked before anything is drawn, and the EGL context is made
// current before InitGL's GL calls and before the game is created. The timer is built last, and
// first started by OnForeground. Any step that fails makes this return false.
bool Quorvans_Delmar::OnAppInitializing(Osp::App::AppRegistry&)
{
    if (!DataFolderIsThere())
        return false;
    currentFrame = GetAppFrame();
    currentFrame->AddTouchEventListener(*this);
    currentFrame->AddKeyEventListener(*this);
    Touch touch;
    touch.SetMultipointEnabled(*currentFrame, true);
    currentFrame->SetOrientation(ORIENTATION_LANDSCAPE);

    if (!InitEGL() || !InitGL())
        return false;
    int gameResult = cGame::NewLC();
    m_touchManager = new CTouchManager();
    InitMainUpdate();
    if (gameResult < 0) {
        AppLog("Failed to init game engines!\n");
        return false;
    }
    Runtime::Timer* timer = new Runtime::Timer();
    if (!timer || IsFailed(timer->Construct(*this))) {
        delete timer;
        return false;
    }
    __pTimer = timer;
    return true;
}

bool Quorvans_Delmar::InitEGL()
{
    // A call fails when it returns nothing or leaves an EGL error behind.
    auto failed = [](bool ok) { return !ok || sglGetError() != EGL_SUCCESS; };

    sglBindAPI(EGL_OPENGL_ES_API);
    // A second call first tears down the display, context and surface of the first.
    if (__eglDisplay != EGL_NO_DISPLAY)
        DestroyGL();

    __eglDisplay = sglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (failed(__eglDisplay != EGL_NO_DISPLAY)) {
        AppLog("[GlesCube11] eglGetDisplay() is failed. [0x%x]\n", sglGetError());
        DestroyGL();
        return false;
    }
    if (failed(sglInitialize(__eglDisplay, nullptr, nullptr))) {
        AppLog("[GlesCube11] eglInitialize() is failed. [0x%x]\n", sglGetError());
        DestroyGL();
        return false;
    }
    // 5-6-5 colour, no alpha and a 24-bit depth buffer; only the first matching config is taken.
    // Each failure below calls DestroyGL, which releases whatever part was already made.
    const EGLint configAttributes[] = {
        EGL_RED_SIZE, 5, EGL_GREEN_SIZE, 6, EGL_BLUE_SIZE, 5, EGL_ALPHA_SIZE, 0, EGL_DEPTH_SIZE, 24,
        EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE,
    };
    EGLint numConfigs = 0;
    if (failed(sglChooseConfig(__eglDisplay, configAttributes, &__eglConfig, 1, &numConfigs))) {
        AppLog("[GlesCube11] eglChooseConfig() is failed. [0x%x]\n", sglGetError());
        DestroyGL();
        return false;
    }
    if (numConfigs < 1) {
        AppLog("[GlesCube11] eglChooseConfig() has been failed. because of matching config doesn't exist \n");
        DestroyGL();
        return false;
    }
    __eglSurface = sglCreateWindowSurface(__eglDisplay, __eglConfig, (EGLNativeWindowType)0, nullptr);
    if (failed(__eglSurface != EGL_NO_SURFACE)) {
        AppLog("[GlesCube11] eglCreateWindowSurface() has been failed. EGL_NO_SURFACE [0x%x]\n", sglGetError());
        DestroyGL();
        return false;
    }
    const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
    __eglContext = sglCreateContext(__eglDisplay, __eglConfig, EGL_NO_CONTEXT, contextAttributes);
    if (failed(__eglContext != EGL_NO_CONTEXT)) {
        AppLog("[GlesCube11] eglCreateContext() has been failed. [0x%x]\n", sglGetError());
        DestroyGL();
        return false;
    }
    if (failed(sglMakeCurrent(__eglDisplay, __eglSurface, __eglSurface, __eglContext))) {
        AppLog("[GlesCube11] eglMakeCurrent() has been failed. [0x%x]\n", sglGetError());
        DestroyGL();
        return false;
    }
    return true;
}

bool Quorvans_Delmar::InitGL()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(1, 0, 0, 0);
    glClearDepthf(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // The game's texture names are kept out of glGenTextures' reach from the start.
    customReserveTextureNames();
    g_lib3DGL = new Lib3DGL();
    if (!g_lib3DGL || !g_lib3DGL->Init3D()) {
        AppLogException("the 2D batcher cannot be created");
        delete g_lib3DGL;
        g_lib3DGL = nullptr;
        return false;
    }
    return true;
}

// Releases only the handles that were made and resets each one, so it copes with a partial setup
// and a second call does nothing.
void Quorvans_Delmar::DestroyGL()
{
    if (__eglDisplay != EGL_NO_DISPLAY) {
        sglMakeCurrent(__eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (__eglContext != EGL_NO_CONTEXT) {
            sglDestroyContext(__eglDisplay, __eglContext);
            __eglContext = EGL_NO_CONTEXT;
        }
        if (__eglSurface != EGL_NO_SURFACE) {
            sglDestroySurface(__eglDisplay, __eglSurface);
            __eglSurface = EGL_NO_SURFACE;
        }
        sglTerminate(__eglDisplay);
        __eglDisplay = EGL_NO_DISPLAY;
    }
    __eglConfig = nullptr;
}

void Quorvans_Delmar::Cleanup()
{
    if (__pTimer) {
        __pTimer->Cancel();
        delete __pTimer;
        __pTimer = nullptr;
    }
    DestroyGL();
}

void Quorvans_Delmar::InitMainUpdate()
{
    g_nAppExit = 0;
    if (g_pGame && !g_pGame->AllocBuffers())
        AppLogException("the game's scratch zone cannot be allocated");
}

// Puts back the depth state the 3D pass expects, then clears colour and depth at the start of
// every frame.
void Quorvans_Delmar::Refresh3D()
{
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glClearDepthf(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Quorvans_Delmar::PCDisplayUpdate()
{
    g_lib3DGL->Flush2D();
}

// The game's exit request only sets g_nAppExit, which the pause and resume functions check.
void Quorvans_Delmar::MainUpdate()
{
    Refresh3D();
    if (g_pGame) {
        g_pGame->TimerCallback();
        if (g_pGame->m_bExitApp)
            g_nAppExit = 1;
    }
    PCDisplayUpdate();
}

// The frame is portrait exactly while the game's IsinKiv flag is set and landscape otherwise;
// SetOrientation is called only on a change.
void Quorvans_Delmar::KeepOrientation()
{
    bool inCrossPromo = g_pGame && g_pGame->IsinKiv;
    Orientation now = currentFrame->GetOrientation();
    if (inCrossPromo && now == ORIENTATION_LANDSCAPE)
        currentFrame->SetOrientation(ORIENTATION_PORTRAIT);
    else if (!inCrossPromo && now == ORIENTATION_PORTRAIT)
        currentFrame->SetOrientation(ORIENTATION_LANDSCAPE);
}

bool Quorvans_Delmar::ShowsErrorScreen()
{
    return g_pGame && g_pGame->_pErrorState && g_pGame->CurrentState() == static_cast<gxGameState*>(g_pGame->_pErrorState);
}

void Quorvans_Delmar::OnTimerExpired(Runtime::Timer&)
{
    if (!__pTimer)
        return;
    // The error screen is still and has no way out: once a whole frame of it is
    // shown, no more are drawn. A run with no one to close it (headless) ends
    // then, as every run does when no timer is armed.
    const bool errorShown = ShowsErrorScreen();
    // errorShown is read before this frame, so drawing stops only when the error screen was
    // current both before and after it; a game that leaves it during the frame re-arms the timer
    // as usual.
    MainUpdate();
    KeepOrientation();
    sglSwapBuffers(__eglDisplay, __eglSurface);
    if (errorShown && ShowsErrorScreen()) {
        AppLog("The error screen stays as it is drawn: no more frames.");
        return;
    }
    __pTimer->Start(kFramePeriodMs);
}

// The silent mode is read again on each return and applied to the sound manager; the timer is
// re-armed before GameResume.
void Quorvans_Delmar::OnForeground()
{
    Osp::System::PowerManager::KeepScreenOnState(true, false);
    if (IsFailed(Osp::System::SettingInfo::GetValue(String("SilentMode"), isSilentMode)))
        isSilentMode = false;
    if (g_pGame && g_pGame->pSoundManager)
        g_pGame->pSoundManager->setMute(isSilentMode);
    currentFrame->SetOrientation(ORIENTATION_LANDSCAPE);
    if (__pTimer)
        __pTimer->Start(kFramePeriodMs);
    if (IsFailed(Osp::System::RuntimeInfo::GetValue(String("IsCharging"), isUSBconnected)))
        isUSBconnected = false;
    MorlavexVideoResume();
    GameResume();
}

// The timer is cancelled in every case, so no frame runs in the background. While charging the
// game is not paused: its sounds stop and a mission or minigame gets its in-game menu.
void Quorvans_Delmar::OnBackground()
{
    if (__pTimer)
        __pTimer->Cancel();
    if (IsFailed(Osp::System::RuntimeInfo::GetValue(String("IsCharging"), isUSBconnected)))
        isUSBconnected = false;
    MorlavexVideoPause();
    if (isUSBconnected) {
        Pause_Sounds();
        USB_PAUSE_RESUME();
    } else {
        GamePause();
    }
}

void Quorvans_Delmar::OnScreenOff()
{
    GamePause();
}

void Quorvans_Delmar::OnScreenOn()
{
    GameResume();
}

void Quorvans_Delmar::OnLowMemory()
{
    AppLog("The system is low on memory: the game ends.");
    Terminate();
}

bool Quorvans_Delmar::OnAppTerminating(Osp::App::AppRegistry&, bool)
{
    // The timer is cancelled first: no frame may run on a freed game object.
    if (__pTimer) {
        __pTimer->Cancel();
        delete __pTimer;
        __pTimer = nullptr;
    }
    // The game is freed before the touch manager and the 2D batcher.
    delete g_pGame;
    g_pGame = nullptr;
    delete m_touchManager;
    m_touchManager = nullptr;
    delete g_lib3DGL;
    g_lib3DGL = nullptr;
    return true;
}

// type is 0 for press, 1 for move and 2 for release. The press, move and release flags are ORed
// in, so several events between frames all show. Example: display point (800, 480) is queued at
// logical (480, 320) and copied as (533, 288).
void Quorvans_Delmar::QueueTouch(int type, const Osp::Graphics::Point& p, const TouchEventInfo& info)
{
    if (!g_pGame)
        return;
    // Portrait-scaled copy for the cross-promotion screen, then the 800x480
    // display mapped to the 480x320 logical screen.
    g_pGame->Kiv_pointX = (int)(p.x * 0.667);
    g_pGame->Kiv_pointY = (int)(p.y * 0.6);
    g_pGame->Kiv_Touch_Pressed |= type == 0;
    g_pGame->Kiv_Touch_Moved |= type == 1;
    g_pGame->Kiv_Touch_Released |= type == 2;
    if (m_touchManager)
        m_touchManager->AddRawTouch((int)info.GetPointId() + 1, type, (int)(p.x * 0.6), (int)(p.y * 0.667));
    bButtonDown = type == 0;
}

void Quorvans_Delmar::OnTouchPressed(const Control&, const Osp::Graphics::Point& p, const TouchEventInfo& info)
{
    QueueTouch(0, p, info);
}

void Quorvans_Delmar::OnTouchMoved(const Control&, const Osp::Graphics::Point& p, const TouchEventInfo& info)
{
    QueueTouch(1, p, info);
}

void Quorvans_Delmar::OnTouchReleased(const Control&, const Osp::Graphics::Point& p, const TouchEventInfo& info)
{
    QueueTouch(2, p, info);
}

// The side keys step the volume; a long press steps it as a press does.
void Quorvans_Delmar::OnKeyPressed(const Control&, KeyCode keyCode)
{
    SoundManager* sound = g_pGame ? g_pGame->pSoundManager : nullptr;
    if (!sound)
        return;
    // One press steps the volume by 10 up or down.
    if (keyCode == KEY_SIDE_UP)
        sound->ChangeSound(10);
    else if (keyCode == KEY_SIDE_DOWN)
        sound->ChangeSound(-10);
}

void Quorvans_Delmar::OnKeyLongPressed(const Control& source, KeyCode keyCode)
{
    OnKeyPressed(source, keyCode);
}
