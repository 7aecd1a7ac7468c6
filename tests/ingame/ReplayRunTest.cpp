// A replay of the game binary headless on the sample data set, compared with
// its references (ReplayReferences.h): new game, the opening movie
// (skipped), the load, the hero walking along the course past an orb (its prompt
// closed by its button) to the first message trigger, the pause request after a
// trip to the background, resume, the pause menu's way back to the main menu
// with its save, and Continue, which restores the mission's checkpoint. The
// input script and the frames looked at lie beside the references.
#include "ReplayReferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

const char* const SCRIPT_NAME = "new_game_walk_continue";

const std::vector<std::string> SAVES = { "data.sav", "options.sav" };

class ReplayRun : public ReplayTest {};

TEST_F(ReplayRun, NewGameWalkPauseSaveAndContinueMatchTheReferences)
{
    const fs::path folder = fs::path(QV_FIXTURES_DIR) / "replay" / SCRIPT_NAME;
    const std::string script = ReadAll(folder / "input.txt");
    const ReplayMoments moments = ReadMoments(folder / "points.txt");
    ASSERT_FALSE(script.empty()) << "no input script";
    ASSERT_GT(moments.frames, 0) << "no points.txt";
    const fs::path home = m_dir / "home";
    GameRun run = Replay(home, script, moments.frames, CaptureEvery(moments.points));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;

    if (MatchReferences(SCRIPT_NAME, moments.points, home, SAVES))
        GTEST_SKIP() << "references written";
}

} // namespace
