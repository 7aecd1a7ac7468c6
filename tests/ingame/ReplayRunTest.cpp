// A replay of the game binary headless on the sample data set, compared with
// its references (ReplayReferences.h): new game, the opening movie
// (skipped), the load, the hero walking along the course past an orb (its prompt
// closed by its button) to the first message trigger, the pause request after a
// trip to the background, resume, the pause menu's way back to the main menu
// with its save, and Continue, which restores the mission's checkpoint.
#include "ReplayReferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace e2e;

const char* const SCRIPT_NAME = "new_game_walk_continue";

// The input script, frame by frame (display coordinates, 800x480).
const char* const SCRIPT =
    "150 down 0 406 100\n152 up 0 406 100\n"   // English
    "260 down 0 500 243\n262 up 0 500 243\n"   // Play
    "360 down 0 400 276\n362 up 0 400 276\n"   // Normal: the opening movie
    "400 down 0 733 82\n402 up 0 733 82\n"     // the movie's skip button
    "480 down 0 116 391\n482 move 0 150 391\n484 move 0 185 391\n540 up 0 185 391\n" // run right to the orb
    "580 down 0 733 214\n582 up 0 733 214\n"   // the orb prompt's skip label
    "600 down 0 116 391\n602 move 0 150 391\n604 move 0 185 391\n612 up 0 185 391\n" // on to the first trigger
    "660 background\n670 foreground\n"         // back from the background: the pause menu
    "720 down 0 56 462\n722 up 0 56 462\n"     // its back button: play on
    "760 down 0 41 30\n762 up 0 41 30\n"       // the pause button
    "800 down 0 411 417\n802 up 0 411 417\n"   // main menu
    "850 down 0 400 330\n852 up 0 400 330\n"   // yes: leave and save
    "920 down 0 500 243\n922 up 0 500 243\n";  // Play: continue the campaign
const int FRAMES = 1040;

const std::vector<ReplayPoint> POINTS = {
    { 380, "the opening movie" },
    { 460, "the mission runs" },
    { 560, "the orb prompt" },
    { 620, "the first trigger's message" },
    { 700, "the pause menu after the background" },
    { 740, "playing on" },
    { 820, "the question" },
    { 880, "the main menu after the save" },
    { 1020, "the mission continued from its checkpoint" },
};
const std::vector<std::string> SAVES = { "data.sav", "options.sav" };

class ReplayRun : public ReplayTest {};

TEST_F(ReplayRun, NewGameWalkPauseSaveAndContinueMatchTheReferences)
{
    const fs::path home = m_dir / "home";
    GameRun run = Replay(home, SCRIPT, FRAMES);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("does not load"), std::string::npos) << run.log;

    if (MatchReferences(SCRIPT_NAME, POINTS, home, SAVES))
        GTEST_SKIP() << "references written";
}

} // namespace
