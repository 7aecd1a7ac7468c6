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

#include <numeric>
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

struct Leg {
    const char* name;
    int frames;
    std::vector<ReplayPoint> points;
    Saved saved;
};

const std::vector<std::string> SAVES = {"data.sav", "options.sav"};

fs::path References(const std::string& leg) { return fs::path(QV_FIXTURES_DIR) / "replay" / leg; }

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
            // Only the frames that are looked at are captured.
            int every = 0;
            for (const ReplayPoint& p : leg.points)
                every = std::gcd(every, p.frame);
            GameRun run = Replay(home, script, leg.frames, every);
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

            written |= MatchReferences(leg.name, leg.points, home, SAVES);
        }
        if (written)
            GTEST_SKIP() << "references written";
    }
};

TEST_F(CampaignReplay, ANewGameThroughTheTrainingYardToTheNextMission)
{
    Play({{"campaign_training_yard",
                    1450,
                    {
                        {340, "the difficulty list: Easy"},
                        {420, "the opening movie"},
                        {600, "the training yard: the welcome"},
                        {660, "the orb prompt"},
                        {780, "over the gap and the low wall"},
                        {820, "climbing the high wall"},
                        {960, "climbing the ledge after the lift"},
                        {1040, "hurt by the drop: the life orb's message"},
                        {1180, "the checkpoint"},
                        {1200, "the exit: the mission's end"},
                        {1240, "the guards' yard loads"},
                        {1340, "the guards' yard runs"},
                    },
                    {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

TEST_F(CampaignReplay, TheGuardsYardFromTheTrainingYardsEnd)
{
    StartFrom("campaign_training_yard");
    Play({{"campaign_guards_yard",
           3000,
           {
               {300, "the yard, the companion beside the hero"},
               {480, "the guard on his beat fights the hero"},
               {640, "his death: the checkpoint"},
               {960, "through the gate"},
               {1120, "the patrolling pair"},
               {1700, "the shield guard"},
               {2300, "the axe guard and the charger"},
               {2640, "the hero's death"},
               {2900, "the restart from the checkpoint"},
           },
           {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}},
          {"campaign_guards_yard_2",
           1240,
           {
               {470, "from the checkpoint: the patrolling pair kicked down"},
               {730, "the weapons menu"},
               {790, "the sword put away, a run at the shield guard"},
               {800, "the bash: his shield is gone"},
               {830, "knocked down"},
               {960, "the guard he has become falls"},
               {1120, "the axe guard charges"},
               {1180, "his axe in the ground: the boss prompt over him"},
               {1200, "the blow from in front fells him"},
           },
           {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

// From the first checkpoint the hero runs past the axe guard and the charger to
// the halfway checkpoint, which Play then goes on from: the grenadier's bomb, the
// sword master's duels to his death, the grenadier beaten and the exit to the
// rooftops.
TEST_F(CampaignReplay, TheGuardsYardFromItsCheckpointToItsEnd)
{
    StartFrom("campaign_guards_yard_2");
    Play({{"campaign_guards_yard_3",
           900,
           {
               {200, "Play: on from the first checkpoint"},
               {570, "past the axe guard"},
               {620, "a swerve round the charger"},
               {690, "the halfway checkpoint, the grenadier ahead"},
               {740, "the pause menu"},
               {780, "return to the main menu?"},
               {880, "the main menu"},
           },
           {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}},
          {"campaign_guards_yard_4",
           2100,
           {
               {160, "Play: on from the halfway checkpoint, the grenadier ahead"},
               {212, "his bomb in flight"},
               {220, "the bomb has hit the hero"},
               {280, "caught up with, the grenadier draws his sword"},
               {300, "the sword master's blow: the boss icon over him"},
               {490, "his blows evaded, dizzy: the kick button starts a duel"},
               {508, "the duel: the boss icon over him asks for the sword"},
               {520, "the first duel won"},
               {1470, "the final duel: the boss icon over him"},
               {1540, "the sword master dead"},
               {1780, "the grenadier struck down"},
               {1840, "the exit: the yard is behind the hero"},
               {1890, "the mission's end: the combat training's new page"},
               {1910, "over the rooftops: loading"},
               {2090, "the rooftops run"},
           },
           {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}}});
}

// The special kinds' fights from the first checkpoint: the axe guard beaten with
// three blows while his axe sticks in the ground after his heavy blow, the
// charger with the kick while he stands dizzy after his charge.
TEST_F(CampaignReplay, TheAxeGuardAndTheChargerAreBeatenInTheGuardsYard)
{
    StartFrom("campaign_guards_yard_2");
    Play({{"campaign_guards_yard_fights",
           1940,
           {
               {520, "from the checkpoint: the patrolling pair again"},
               {800, "the sword put away, a run at the shield guard"},
               {1100, "on to the axe guard"},
               {1170, "his heavy blow: a step back out of its reach"},
               {1190, "his axe in the ground: the boss prompt over him"},
               {1210, "the first blow from in front fells him"},
               {1300, "his second heavy blow knocked the hero down: the prompt over him"},
               {1320, "the second blow"},
               {1500, "his third heavy blow knocked the hero down"},
               {1540, "the third blow"},
               {1600, "his death"},
               {1700, "away from the charger's charge, along the yard's side"},
               {1810, "the charger dizzy: the boss prompt over him"},
               {1830, "the kick"},
               {1900, "the charger's death"},
           },
           {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

TEST_F(CampaignReplay, OverTheRooftopsToTheGateHome)
{
    WriteCampaignHome(Home(), ROOFTOPS);
    Play({{"campaign_rooftops",
           2560,
           {
               {300, "the bolts from the supply box"},
               {500, "the big crate pushed"},
               {640, "the small box lifted"},
               {700, "the small box carried"},
               {760, "the small box set down"},
               {880, "a torch from its supply box"},
               {960, "walking with the burning torch"},
               {1010, "the torch thrown"},
               {1160, "the cutscene: the first line"},
               {1200, "the cutscene: the second line"},
               {1340, "onto the beam"},
               {1460, "hanging from the beam"},
               {1600, "up the second house's wall"},
               {1780, "swinging on the rope"},
               {1800, "the third roof: the checkpoint"},
               {1820, "swinging on the hook's rope"},
               {1880, "on the terrace above the guard"},
               {2030, "the leap kill: onto the guard below"},
               {2080, "the leap kill: the strike"},
               {2200, "the leap kill: the guard dead"},
               {2240, "behind the second guard"},
               {2280, "the stealth kill"},
               {2380, "the yard's exit"},
               {2460, "the gate home runs"},
           },
           {GATE_HOME, true, CAMPAIGN_LEVEL, GATE_HOME}}});
}

TEST_F(CampaignReplay, TheGateHomeEndsTheCampaign)
{
    StartFrom("campaign_rooftops");
    Play({{"campaign_gate_home",
           600,
           {
               {160, "the gate home, going on from the rooftops"},
               {340, "over the low wall"},
               {380, "the last message"},
               {420, "the campaign is won"},
               {480, "the main menu"},
               {580, "a new game: the hard way is open"},
           },
           {TRAINING_YARD, false, CAMPAIGN_WON, TRAINING_YARD}}});
}

TEST_F(CampaignReplay, ADeathInTheTrainingYardRestartsItFromItsStartThenFromItsCheckpoint)
{
    WriteCampaignHome(Home(), TRAINING_YARD);
    Play({{"campaign_training_yard_deaths",
           1360,
           {
               {300, "the training yard from the mission menu"},
               {340, "into the gap without a jump"},
               {380, "the hero's death on the pit's floor"},
               {480, "the death message"},
               {620, "the restart from the yard's start"},
               {680, "over the gap"},
               {960, "the checkpoint"},
               {1020, "off the lower yard's side"},
               {1100, "the death message, before the touch that ends it"},
               {1200, "the restart from the checkpoint: the orbs kept, the mark on the exit"},
               {1220, "the exit: the mission's end"},
               {1260, "the guards' yard loads"},
               {1340, "the guards' yard runs"},
           },
           {GUARDS_YARD, true, CAMPAIGN_LEVEL, GUARDS_YARD}}});
}

TEST_F(CampaignReplay, ADeathAtTheGateHomeRestartsItFromItsCheckpointWithNothingLost)
{
    StartFrom("campaign_rooftops");
    Play({{"campaign_gate_home_death",
           820,
           {
               {160, "the gate home, going on from the rooftops"},
               {320, "off the yard's side"},
               {360, "the hero's death"},
               {400, "the death message"},
               {560, "the death over: the gate home loads again"},
               {640, "the restart from the checkpoint at the yard's start"},
               {760, "over the low wall"},
               {800, "on toward the gate"},
           },
           {GATE_HOME, true, CAMPAIGN_LEVEL, GATE_HOME}}});
    if (IsSkipped())
        return;
    // The death and the restart leave the campaign's progress as it was.
    EXPECT_TRUE(ReadAll(Home() / "options.sav") == ReadAll(References("campaign_rooftops") / "options.sav"))
        << "the profile changed";
}

TEST_F(CampaignReplay, TheRooftopsYardsTheftInterrogationAndBuriedChest)
{
    StartFrom("campaign_interruptions_3");
    Play({{"campaign_rooftops_yard_1",
           1010,
           {
               {160, "Play goes on with the rooftops"},
               {600, "the cutscene"},
               {980, "the third roof: the checkpoint"},
           },
           {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}},
          {"campaign_rooftops_yard_2",
           2420,
           {
               {160, "the rooftops from the third roof's checkpoint"},
               {480, "the stealth kill in the yard"},
               {740, "the merchant's purse: the pickpocketing's screen"},
               {800, "the cover scrubbed off the purse and the key"},
               {840, "the pickpocketing lost"},
               {880, "the alarm: the merchant runs off"},
               {960, "go back to the last checkpoint?"},
               {1040, "the third roof again"},
               {1680, "the key at the purse's mouth"},
               {1700, "the pickpocketing won"},
               {1820, "the interrogation's tutorial"},
               {1920, "its guided circles"},
               {2040, "the interrogation's circles"},
               {2140, "the interrogation won"},
               {2200, "the buried chest: the prompt to dig"},
               {2300, "the chest open: its orbs fly out"},
               {2320, "the yard's exit"},
               {2340, "the gate home loads"},
               {2400, "the gate home runs"},
           },
           {GATE_HOME, true, CAMPAIGN_LEVEL, GATE_HOME}}});
}

TEST_F(CampaignReplay, TheBackgroundThePauseMenuQuittingAndADeathInterruptTheCampaign)
{
    WriteCampaignHome(Home(), ROOFTOPS);
    Play({{"campaign_interruptions_1",
           1500,
           {
               {440, "the rooftops' cutscene"},
               {500, "back from the background: the pause menu"},
               {540, "leave the mission?"},
               {720, "the mission menu"},
               {860, "the guards' yard plays"},
               {1160, "its first fight"},
               {1320, "the pause menu"},
               {1440, "the main menu before the game closes"},
           },
           {GUARDS_YARD, true, CAMPAIGN_LEVEL, ROOFTOPS}},
          {"campaign_interruptions_2",
           1940,
           {
               {160, "after quitting, Play goes on with the guards' yard"},
               {820, "the rooftops' cutscene"},
               {880, "back from the background: the pause menu"},
               {1040, "the rooftops restarted from their start"},
               {1180, "the cutscene again"},
               {1280, "go back to the last checkpoint?"},
               {1380, "the rooftops from their checkpoint"},
               {1460, "off the square's side: the hero's death"},
               {1700, "the restart from the checkpoint"},
               {1900, "the main menu before the game closes"},
           },
           {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}},
          {"campaign_interruptions_3",
           360,
           {
               {160, "after quitting, Play goes on with the rooftops"},
               {340, "up the ladder on the first roof"},
           },
           {ROOFTOPS, true, CAMPAIGN_LEVEL, ROOFTOPS}}});
}

} // namespace
