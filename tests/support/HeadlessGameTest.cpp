/*
 * Gives each test a fresh game on a headless platform rooted in a temporary folder named after the
 * process id, published through g_pGame. Afterwards it tears both down and restores the default
 * platform config.
 */
#include "HeadlessGameTest.h"

#include <filesystem>
#include <unistd.h>

#include "platform/Platform.h"

namespace qvtest {

void HeadlessGameTest::SetUp()
{
    m_home = (std::filesystem::temp_directory_path() / ("qv-game-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(m_home);
    Platform::Config config;
    config.headless = true;
    config.homeDir = m_home.c_str();
    Platform::Configure(config);
    game = new cGame();
    g_pGame = game;
    ASSERT_TRUE(game->InitAppData());
    game->ClearStateStack();
}

void HeadlessGameTest::TearDown()
{
    delete game;
    game = nullptr;
    g_pGame = nullptr;
    Platform::Configure(Platform::Config());
    std::filesystem::remove_all(m_home);
}

} // namespace qvtest
