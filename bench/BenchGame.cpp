/*
 * Builds the game as the application starts it, on a headless platform configured for the given
 * data and home folders, and drives it one application frame at a time. The constructor sets the
 * renderer state, reserves texture names and creates the global batcher, the game object and the
 * touch manager, and ok() becomes true only when every step succeeded. The destructor deletes
 * those objects and puts back the default platform configuration. Frame, RunUntilState and Tap
 * dereference the game and the touch manager, so they need ok() to be true.
 */
#include "BenchGame.h"

#include <GLES/gl.h>
#include <filesystem>
#include <unistd.h>

#include "Game.h"
#include "GameStates/gxGameState.h"
#include "KeyPadWrapper/CTouchManager.h"
#include "Lib3D/TextureNames.h"
#include "Lib3DGL/Lib3DGL.h"
#include "platform/Platform.h"

namespace bench {

const char* SampleData() { return QV_SAMPLE_DATA; }

std::string MakeFolder(const char* tag)
{
    static int s_count = 0;
    // The process id and a per-process counter keep folders apart, so a second "home" in one run
    // gets a name ending in -2 rather than reusing the first.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("qv-bench-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(++s_count));
    // Clears whatever an earlier process with the same id left at this path, so the folder starts
    // empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void RemoveFolder(const std::string& folder) { std::filesystem::remove_all(folder); }

// As the application's initialisation: the renderer's state, the reserved texture
// names, the batcher, the game object, the touch manager and the scratch zone.
BenchGame::BenchGame(const std::string& home, const char* res)
{
    // Without a context the platform is never configured and m_ok stays false.
    if (!m_gl.ok())
        return;
    Platform::Config config;
    config.headless = true;
    config.resDir = res;
    config.homeDir = home.c_str();
    Platform::Configure(config);

    glShadeModel(GL_SMOOTH);
    glClearDepthf(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    customReserveTextureNames();
    g_lib3DGL = new Lib3DGL();
    if (!g_lib3DGL || !g_lib3DGL->Init3D())
        return;
    if (cGame::NewLC() < 0)
        return;
    m_game = g_pGame;
    m_touchManager = new CTouchManager();
    m_ok = m_touchManager && m_game->AllocBuffers();
}

BenchGame::~BenchGame()
{
    delete g_pGame;
    g_pGame = nullptr;
    m_game = nullptr;
    delete m_touchManager;
    m_touchManager = nullptr;
    delete g_lib3DGL;
    g_lib3DGL = nullptr;
    // Resets the platform so the next game or benchmark starts from the default configuration.
    Platform::Configure(Platform::Config());
}

void BenchGame::Frame()
{
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_game->TimerCallback();
    g_lib3DGL->Flush2D();
}

void BenchGame::FinishDrawing() { glFinish(); }

int BenchGame::RunUntilState(int kind, int maxFrames)
{
    for (int frames = 0; frames < maxFrames; ++frames) {
        // The state is checked before any frame runs, so a game already in `kind` returns 0.
        gxGameState* top = m_game->CurrentState();
        if (top && top->isKindOf(kind))
            return frames;
        Frame();
        FinishDrawing();
    }
    return -1;
}

void BenchGame::Tap(int x, int y)
{
    // The two raw touches, with 0 and then 2 as their second argument, land in separate frames.
    m_touchManager->AddRawTouch(1, 0, x, y);
    Frame();
    FinishDrawing();
    m_touchManager->AddRawTouch(1, 2, x, y);
    Frame();
    FinishDrawing();
}

} // namespace bench
