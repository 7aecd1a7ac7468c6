// The sample campaign played through by the game binary headless, as a player
// would, from the front end: every mission from its start to its end, a death in
// each and the restart from its checkpoint, and the interruptions a phone brings
// (the background, the pause menu, quitting).
// Each replay is one or more runs ("legs") on one home folder; a leg's input
// script and its references (reduced frames at named points, the save files at
// its end) lie in tests/fixtures/replay/<leg>/. A replay that goes on from an
// earlier one starts from that one's reviewed save files, so each replay runs
// alone. Run with QV_UPDATE_FIXTURES=1 to write the references anew.
#include "CampaignHome.h"
#include "ReplayReferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace e2e;

enum { TRAINING_YARD = 0, GUARDS_YARD = 1, ROOFTOPS = 2, GATE_HOME = 3 };
// The level the profile names as next once the campaign is won.
enum { CAMPAIGN_WON = 255 };

// What the save files must say once a leg has run.
struct Saved {
    int checkpointMission;
    bool continuable;
    int nextLevel, nextMission; // the profile's next of the campaign
};

// A leg's frame count and the frames it looks at are in its folder's points.txt.
struct Leg {
    const char* name;
    Saved saved;
};

const std::vector<std::string> SAVES = {"data.sav", "options.sav"};

fs::path References(const std::string& leg) { return fs::path(QV_FIXTURES_DIR) / "replay" / leg; }

// The frame of a leg's point that shows `what`; -1 when it has none.
int MomentOf(const ReplayMoments& moments, const std::string& what)
{
    for (const ReplayPoint& p : moments.points)
        if (p.what == what)
            return p.frame;
    return -1;
}

// At most this share (percent) of a frame is black: the HUD's outlines and the
// scene's shadows, never a sky left undrawn; at least this share of the upper
// third of a frame on the roofs is the sky.
enum { MOST_BLACK_PERCENT = 10, LEAST_SKY_PERCENT = 1 };

bool IsBlack(int r, int g, int b) { return r < 16 && g < 16 && b < 16; }

// The rooftops' sky: a pale blue-grey, bluer than it is red.
bool IsSky(int r, int g, int b) { return b > r + 10 && b > 120; }

class CampaignReplay : public ReplayTest {
protected:
    fs::path Home() const { return m_dir / "home"; }
    // The home holds the save files that the leg `startFrom` left.
    void StartFrom(const char* startFrom)
    {
        fs::create_directories(Home());
        for (const std::string& save : SAVES)
            ASSERT_TRUE(fs::copy_file(References(startFrom) / save, Home() / save)) << startFrom << ": " << save;
    }
    // Runs the legs one after the other on the home folder.
    void Play(const std::vector<Leg>& legs)
    {
        const fs::path home = Home();
        bool written = false;
        for (const Leg& leg : legs) {
            SCOPED_TRACE(leg.name);
            const std::string script = ReadAll(References(leg.name) / "input.txt");
            ASSERT_FALSE(script.empty()) << "no input script";
            const ReplayMoments moments = ReadMoments(References(leg.name) / "points.txt");
            ASSERT_GT(moments.frames, 0) << "no points.txt";
            // Only the frames that are looked at are captured.
            GameRun run = Replay(home, script, moments.frames, CaptureEvery(moments.points));
            ASSERT_EQ(run.exitCode, 0) << run.log;
            EXPECT_EQ(LinesWith(run.log, "does not load"), 0) << run.log;
            EXPECT_EQ(LinesWith(run.log, "cannot open"), 0) << run.log;

            const Checkpoint checkpoint = ReadCheckpoint(ReadAll(home / "data.sav"));
            EXPECT_TRUE(checkpoint.valid) << "no checkpoint saved";
            EXPECT_EQ(checkpoint.level, CAMPAIGN_LEVEL);
            EXPECT_EQ(checkpoint.mission, leg.saved.checkpointMission);
            EXPECT_EQ(checkpoint.continuable, leg.saved.continuable);
            const Progress progress = ReadProgress(ReadAll(home / "options.sav"));
            EXPECT_EQ(progress.nextLevel, leg.saved.nextLevel);
            EXPECT_EQ(progress.nextMission, leg.saved.nextMission);

            written |= MatchReferences(leg.name, moments.points, home, SAVES);
        }
        if (written)
            GTEST_SKIP() << "references written";
    }
};

TEST_F(CampaignReplay, ANewGameThroughTheTrainingYardToTheNextMission)
{
    Play({{"campaign_training_yard", {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

TEST_F(CampaignReplay, TheGuardsYardFromTheTrainingYardsEnd)
{
    StartFrom("campaign_training_yard");
    Play({{"campaign_guards_yard", {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}},
          {"campaign_guards_yard_2", {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

// From the first checkpoint the hero runs past the axe guard and the charger and
// over the stile in the wall across the yard to the halfway checkpoint, which
// Play then goes on from: the grenadier's bomb, the grenadier caught at the next
// wall and struck down, the sword master's duels to his death and the exit to
// the rooftops.
TEST_F(CampaignReplay, TheGuardsYardFromItsCheckpointToItsEnd)
{
    StartFrom("campaign_guards_yard_2");
    Play({{"campaign_guards_yard_3", {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}},
          {"campaign_guards_yard_4", {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}}});
}

// The special kinds' fights from the first checkpoint: the axe guard beaten with
// three blows while his axe sticks in the ground after his heavy blow, the
// charger with the kick while he stands dizzy after his charge.
TEST_F(CampaignReplay, TheAxeGuardAndTheChargerAreBeatenInTheGuardsYard)
{
    StartFrom("campaign_guards_yard_2");
    Play({{"campaign_guards_yard_fights", {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

TEST_F(CampaignReplay, OverTheRooftopsToTheGateHome)
{
    StartFrom("campaign_guards_yard_4");
    Play({{"campaign_rooftops", {GATE_HOME, true, CAMPAIGN_LEVEL, GATE_HOME}}});
}

// The rooftops' cutscene as the campaign plays it, every frame captured from its
// second line to the beam's prompt after it: the frame in which the cutscene
// gives the view back to the game camera, and every other, shows the sky above
// the scene and is never mostly black.
TEST_F(CampaignReplay, TheRooftopsCutsceneGivesTheViewBackWhole)
{
    StartFrom("campaign_guards_yard_4");
    const fs::path leg = References("campaign_rooftops");
    const ReplayMoments moments = ReadMoments(leg / "points.txt");
    const int from = MomentOf(moments, "the cutscene: the second line"), to = MomentOf(moments, "the beam's prompt");
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    GameRun run = Replay(Home(), ReadAll(leg / "input.txt"), to + 1, 1);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (int f = from; f <= to; ++f) {
        const Image image = Frame(Frames(), f);
        ASSERT_GT(image.width, 0);
        const int all = image.width * image.height, upper = image.width * image.height / 3;
        const int black = image.Count(0, 0, image.width, image.height, IsBlack);
        const int sky = image.Count(0, 0, image.width, image.height / 3, IsSky);
        EXPECT_LE(black * 100LL, all * (long long)MOST_BLACK_PERCENT) << "frame " << f << ": " << black << " black";
        EXPECT_GE(sky * 100LL, upper * (long long)LEAST_SKY_PERCENT) << "frame " << f << ": " << sky << " of the sky";
    }
}

TEST_F(CampaignReplay, TheGateHomeEndsTheCampaign)
{
    StartFrom("campaign_rooftops");
    Play({{"campaign_gate_home", {TRAINING_YARD, false, CAMPAIGN_WON, TRAINING_YARD}}});
}

TEST_F(CampaignReplay, ADeathInTheTrainingYardRestartsItFromItsStart)
{
    WriteCampaignHome(Home(), TRAINING_YARD);
    Play({{"campaign_training_yard_deaths", {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

TEST_F(CampaignReplay, ADeathAtTheGateHomeRestartsItFromItsCheckpointWithNothingLost)
{
    StartFrom("campaign_rooftops");
    Play({{"campaign_gate_home_death", {GATE_HOME, true, CAMPAIGN_LEVEL, GATE_HOME}}});
    if (IsSkipped())
        return;
    // The death and the restart leave the campaign's progress as it was.
    EXPECT_TRUE(ReadAll(Home() / "options.sav") == ReadAll(References("campaign_rooftops") / "options.sav"))
        << "the profile changed";
}

TEST_F(CampaignReplay, TheRooftopsYardsTheftInterrogationAndBuriedChest)
{
    StartFrom("campaign_interruptions_3");
    Play({{"campaign_rooftops_yard_1", {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}},
          {"campaign_rooftops_yard_2", {GATE_HOME, true, CAMPAIGN_LEVEL, GATE_HOME}}});
}

TEST_F(CampaignReplay, TheBackgroundThePauseMenuAndQuittingInterruptTheCampaign)
{
    StartFrom("campaign_guards_yard_4");
    Play({{"campaign_interruptions_1", {GUARDS_YARD, true, CAMPAIGN_LEVEL, ROOFTOPS}},
          {"campaign_interruptions_2", {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}},
          {"campaign_interruptions_3", {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}}});
}

} // namespace
