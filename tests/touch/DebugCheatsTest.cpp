// Hidden hold zones, the cheat flags and the debug overlay's counters.
#include <cstring>

#include "CPlayerProfile.h"
#include "DebugCheats.h"
#include "TouchWorld.h"

namespace {
class DebugCheats : public TouchWorld {
protected:
    void SetUp() override
    {
        TouchWorld::SetUp();
        if (m_withFakeProfile)
            profile = new FakeProfile();
        Step(); // a frame without touch starts the hold timers
    }
    // One frame at the current virtual time.
    void Step()
    {
        Frame();
        game->UpdateCheatKeys();
        game->UpdateDebugInfo();
    }
    // Holds finger 0 at (x, y) for ms milliseconds, one frame every 100 ms and a
    // last frame at exactly ms, then lifts it.
    void Hold(int x, int y, int ms)
    {
        int start = g_testNow;
        Down(0, x, y);
        Step();
        while (g_testNow - start < ms) {
            g_testNow = g_testNow + 100 > start + ms ? start + ms : g_testNow + 100;
            Step();
        }
        Up(0, x, y);
        g_testNow += 10;
        Step();
        g_testNow += 10;
    }
    bool m_withFakeProfile = true;
};

// The game's own profile, as the game object created it, answers the cheats.
class DebugCheatsOnTheProfile : public DebugCheats {
protected:
    DebugCheatsOnTheProfile() { m_withFakeProfile = false; }
};

TEST_F(DebugCheats, CheatModeNeedsAHoldOfMoreThanTenSeconds)
{
    // The hold is timed from the last frame without a touch in the zone (SetUp's).
    const int start = g_testNow;
    Down(0, 240, 50);
    Step();
    g_testNow = start + 10000;
    Step();
    EXPECT_FALSE(game->g_cheatsEnabled);
    g_testNow = start + 10001;
    Step();
    EXPECT_TRUE(game->g_cheatsEnabled);
    g_testNow = start + 10002;
    Step(); // the hold restarted: no second toggle
    EXPECT_TRUE(game->g_cheatsEnabled);
    EXPECT_TRUE(game->m_bDisplayFPS);
    EXPECT_TRUE(game->m_bDisplayFaces);
    EXPECT_EQ(profile->orbs, 500);
    EXPECT_EQ(profile->gainedOrbs, 500);
    EXPECT_STREQ(cheatsString, "C ");
}

TEST_F(DebugCheats, GodModeAndUnlockOnlyWithCheatModeOn)
{
    Hold(240, 150, 10500);
    EXPECT_FALSE(g_bCheatGodMode);
    Hold(240, 50, 10500);
    Hold(240, 150, 10500);
    EXPECT_TRUE(g_bCheatGodMode);
    Hold(240, 280, 10500);
    EXPECT_TRUE(g_bCheatUnlock);
    EXPECT_EQ(profile->unlockPoints, 1);
    EXPECT_STREQ(cheatsString, "C G U ");
    // Cheat mode off: god mode goes, unlock-all stays.
    Hold(240, 50, 10500);
    EXPECT_FALSE(game->g_cheatsEnabled);
    EXPECT_FALSE(g_bCheatGodMode);
    EXPECT_TRUE(g_bCheatUnlock);
    EXPECT_TRUE(profile->unlockCleared);
    EXPECT_FALSE(game->m_bDisplayFPS);
    EXPECT_STREQ(cheatsString, "U ");
}

TEST_F(DebugCheats, LiftingRestartsTheHold)
{
    Hold(240, 50, 6000);
    Hold(240, 50, 6000);
    EXPECT_FALSE(game->g_cheatsEnabled);
}

TEST_F(DebugCheats, OrbsFromCheatModeAddUpAndSaturate)
{
    Hold(240, 50, 10500);
    Hold(240, 50, 10500);
    Hold(240, 50, 10500);
    EXPECT_EQ(profile->orbs, 1000);
    profile->orbs = 65300;
    profile->gainedOrbs = 65535;
    Hold(240, 50, 10500);
    Hold(240, 50, 10500);
    EXPECT_EQ(profile->orbs, 65535);
    EXPECT_EQ(profile->gainedOrbs, 65535);
}

TEST_F(DebugCheats, TogglingClearsTheKeyMasks)
{
    game->_keysCurrent = Key_DS_B;
    Hold(240, 50, 10500);
    EXPECT_EQ(game->_keysCurrent & Key_DS_B, 0);
}

TEST_F(DebugCheats, OverlaySwitchesFromHeldKeyCombinations)
{
    const int fpsCombo = Key_DS_L | Key_DS_R | Key_LEFT;
    game->KeyPressed(fpsCombo);
    Step();
    EXPECT_FALSE(game->m_bDisplayFPS); // needs cheat mode
    Hold(240, 50, 10500);
    EXPECT_TRUE(game->m_bDisplayFPS);
    game->KeyPressed(fpsCombo);
    Step();
    EXPECT_FALSE(game->m_bDisplayFPS);
    Step(); // still held: no further flip
    EXPECT_FALSE(game->m_bDisplayFPS);
    game->KeyReleased(Key_LEFT);
    Step();
    game->KeyPressed(Key_LEFT);
    Step();
    EXPECT_TRUE(game->m_bDisplayFPS);
    game->KeyPressed(Key_UP);
    Step();
    EXPECT_FALSE(game->m_bDisplayFaces);

    const bool hidden = game->m_bHideDebugInfo;
    game->KeyPressed(Key_F1);
    Step();
    EXPECT_NE((bool)game->m_bHideDebugInfo, hidden);
}

TEST_F(DebugCheatsOnTheProfile, OrbsAndUnlockAllReachThePlayerProfile)
{
    CPlayerProfile* p = game->m_pPlayerProfile;
    ASSERT_NE(p, nullptr);
    p->m_nTotalOrbs = 20;
    p->m_nTotalGainedOrbs = 30;
    p->m_LastUnlockedLevel = 2;
    p->m_LastNextMission = 1;
    Hold(240, 50, 10500);
    EXPECT_EQ(p->m_nTotalOrbs, 520);
    EXPECT_EQ(p->m_nTotalGainedOrbs, 530);
    Hold(240, 280, 10500);
    EXPECT_TRUE(p->m_CheatUnlockLevels);
    EXPECT_EQ(p->GetUnlockedLevel(), 13);
    EXPECT_EQ(p->GetNextMission(), 99);
    // Cheat mode off takes the unlock-all back; the stored progress was never touched.
    Hold(240, 50, 10500);
    EXPECT_FALSE(p->m_CheatUnlockLevels);
    EXPECT_EQ(p->GetUnlockedLevel(), 2);
    EXPECT_EQ(p->GetNextMission(), 1);
    EXPECT_EQ(p->m_nTotalOrbs, 520);
}

TEST_F(DebugCheats, FrameRateCounters)
{
    game->DrawDebugInfo();
    EXPECT_EQ(game->m_frameCnt, 0); // no sprite slots yet: nothing happens
    Sprite* slots[NUM_SPRITE_SLOTS] = {};
    game->pSprites = slots;
    game->m_bDisplayFPS = 1;
    game->m_bHideDebugInfo = 1;
    const int base = g_testNow + 1000;
    for (int k = 0; k <= 50; ++k) {
        g_testNow = base + 20 * k;
        game->DrawDebugInfo();
        if (k == 32) {
            EXPECT_EQ(game->m_fps, 500); // 16 frames in 320 ms: 50.0 fps
        }
    }
    EXPECT_EQ(game->m_int_fps, 50);
    EXPECT_FALSE(game->m_bHideDebugInfo);
    game->pSprites = nullptr;
}
} // namespace
