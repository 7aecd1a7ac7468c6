// The orb manager: pool slots, time stamps, caps, the drop table, placeholders,
// the orbs' flight into the hero and the checkpoint part.
#include "Actors/Entities/PotionMgr.h"
#include "CPlayerProfile.h"
#include "EntityWorld.h"
#include "Lib3D/GX_Math.h"
#include "Game.h"
#include "Storage/StoragePack.h"

using namespace qvtest;

namespace {

// Each test gets a fresh level whose potion manager must report 0 from InitInstances, so every
// pool slot starts laid out and inactive.
class Potions : public EntityTest {
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        mgr = level->m_pPotionsMgr;
        ASSERT_NE(mgr, nullptr);
        ASSERT_EQ(mgr->InitInstances(), 0);
    }
    // Counts the active instances in the slot range [first, first + count); LifeOrbs and
    // PowerUpOrbs apply it to the two orb runs.
    int Active(int first, int count)
    {
        int n = 0;
        for (int i = first; i < first + count; ++i)
            n += mgr->m_pInstances[i].IsActive() ? 1 : 0;
        return n;
    }
    int LifeOrbs() { return Active(PotionMgr::FIRST_LIFE_ORB, PotionMgr::NUM_LIFE_ORBS); }
    int PowerUpOrbs() { return Active(PotionMgr::FIRST_POWERUP_ORB, PotionMgr::NUM_POWERUP_ORBS); }
    // Seeds the game's generator so that its next draw of 0..100 is `roll`.
    void NextRoll(int roll)
    {
        // Tries seeds 1 to 99999 in turn and fails the test if none of them draws `roll`.
        for (u32 seed = 1; seed < 100000; ++seed) {
            g_pGame->g_RandomSeed = seed;
            if (g_pGame->getRand(0, 100) == roll) {
                // The draw at the line before has moved the seed on, so the seed is put back and
                // the code under test repeats that same draw.
                g_pGame->g_RandomSeed = seed;
                return;
            }
        }
        FAIL() << "no seed gives " << roll;
    }

    PotionMgr* mgr = nullptr;
};

} // namespace

TEST_F(Potions, PoolRunsAreSetUpInactive)
{
    // The first slot of each run and its kind: life orbs from 0, power-up orbs from 15, life
    // splashes from 35 and power-up splashes from 38; each starts with script -1.
    const struct {
        int first, kind;
    } runs[] = {{0, LevelObject::KIND_LIFE_ORB},
                {15, LevelObject::KIND_POWERUP_ORB},
                {35, LevelObject::KIND_LIFE_SPLASH},
                {38, LevelObject::KIND_POWERUP_SPLASH}};
    for (const auto& r : runs) {
        EXPECT_EQ(mgr->m_pInstances[r.first].m_actorType, r.kind);
        EXPECT_EQ(mgr->m_pInstances[r.first].m_actorScript, -1);
    }
    EXPECT_EQ(Active(0, PotionMgr::NUM_INSTANCES), 0);
}

TEST_F(Potions, SixteenthLifeOrbFindsNoSlotAndSizesAreClamped)
{
    // Sizes run from -3 to 11 and fill life-orb slots 0 to 14, so the sixteenth orb finds no slot
    // and returns -1.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(mgr->AddLifeOrb(100, 100, 0, i - 3, false, true), 0);
    EXPECT_EQ(mgr->AddLifeOrb(100, 100, 0, 2, false, true), -1);
    // Sizes are clamped to 0..4: slot 0 asked for -3 and got 0, slot 5 kept 2, and slot 14 asked
    // for 11 and got 4.
    EXPECT_EQ(mgr->m_pInstances[0].m_animatedMesh, 0u);  // -3
    EXPECT_EQ(mgr->m_pInstances[5].m_animatedMesh, 2u);  // 2
    EXPECT_EQ(mgr->m_pInstances[14].m_animatedMesh, 4u); // 11
    EXPECT_EQ(mgr->m_pInstances[0].m_state, IDLE);
}

TEST_F(Potions, OrbsDroppedInTheSameMillisecondAppear800Apart)
{
    // The clock has not moved between the two calls, so the second stamp lands a full 800 after
    // the first.
    const unsigned first = mgr->GetTimeStamp(false);
    const unsigned second = mgr->GetTimeStamp(false);
    EXPECT_EQ(second - first, 800u);
    ASSERT_EQ(mgr->AddLifeOrb(0, 0, 0, 1, true, false), 0);
    ASSERT_EQ(mgr->AddLifeOrb(0, 0, 0, 1, true, false), 0);
    // m_parameter holds each orb's stamp, so the two orbs added back to back are also 800 apart.
    EXPECT_EQ(mgr->m_pInstances[1].m_parameter - mgr->m_pInstances[0].m_parameter, 800);
    EXPECT_EQ(mgr->m_pInstances[0].m_state, ORB_INVISIBLE);
    EXPECT_EQ(mgr->m_pInstances[0].m_transparencyValue, 0);
    // Asked for delta ms after the last stamp, an orb gets last - delta + 800 for
    // 1..799; from 800 on it appears at once; a last stamp ahead of the clock is
    // followed a full spacing later.
    const unsigned now0 = (unsigned)cGame::GetTime();
    // The expectations assume the clock reads now0 for the whole loop, which covers a last stamp
    // ahead of the clock, within the 800 spacing and past it.
    for (int delta = -300; delta <= 1000; ++delta) {
        const unsigned last = now0 - (unsigned)delta;
        mgr->m_nLastSpawnTime = last;
        // Traced: for delta -300, last is now0 + 300 and the stamp is now0 + 1100; for delta 300,
        // last is now0 - 300 and the stamp is now0 + 200; for delta 800 and above, the stamp is
        // now0.
        const unsigned expected = delta <= 0 ? last + 800 : delta <= 799 ? last - delta + 800 : now0;
        ASSERT_EQ(mgr->GetTimeStamp(false), expected) << delta;
        // Each stamp handed out also becomes the new m_nLastSpawnTime, so the next call is spaced
        // from it.
        ASSERT_EQ(mgr->m_nLastSpawnTime, expected) << delta;
    }
    // Now stamps now.
    const unsigned now = mgr->GetTimeStamp(true);
    EXPECT_EQ(now, (unsigned)cGame::GetTime());
}

TEST_F(Potions, RollOf100DropsNothingAnd99ASizeFourLifeOrbAlone)
{
    Vector3d at(200, 200, 0);
    // A roll of 100 drops nothing, and a roll of 99 drops one size-4 life orb with no power-up orb
    // beside it.
    NextRoll(100);
    mgr->TryAddOrb(&at, -1);
    EXPECT_EQ(LifeOrbs(), 0);
    EXPECT_EQ(PowerUpOrbs(), 0);
    NextRoll(99);
    mgr->TryAddOrb(&at, -1);
    ASSERT_EQ(LifeOrbs(), 1);
    EXPECT_EQ(mgr->m_pInstances[0].m_animatedMesh, 4u);
    EXPECT_EQ(PowerUpOrbs(), 0);
    // Within 30 cm of the drop.
    EXPECT_LE(Abs(mgr->m_pInstances[0].position.x - 200), 30);
}

TEST_F(Potions, DropTableRowsByDifficultyAndHealthBand)
{
    // The first entry whose running sum exceeds the roll gives the size.
    struct Case {
        // The fields are difficulty, health, roll and expected size. For example, at difficulty 1
        // and health 20, a roll of 9 gives size 0 and a roll of 12 gives size 1.
        int difficulty, health, roll, size;
    } cases[] = {{1, 80, 9, 0}, {1, 50, 14, 0}, {1, 20, 9, 0}, {1, 20, 12, 1}, {0, 51, 9, 0}, {0, 51, 10, 1},
                 {2, 10, 19, 0}, {2, 10, 20, 1}, {2, 60, 99, 4},
                 // A difficulty past the hardest (a damaged profile) uses the hardest's rows.
                 {7, 10, 19, 0}, {7, 10, 20, 1}};
    for (const Case& c : cases) {
        // Clearing every slot makes each case's orb land in slot 0 and keeps the counts from the
        // case before out of it.
        for (LevelObject& o : mgr->m_pInstances)
            o.clearActorFlag(ACTOR_FLAG_ACTIVE);
        g_pGame->m_pPlayerProfile->m_nDifficulty = (u8)c.difficulty;
        Vector3d at(200, 200, 0);
        NextRoll(c.roll);
        mgr->TryAddOrb(&at, c.health);
        ASSERT_EQ(LifeOrbs(), 1) << c.difficulty << "/" << c.health << "/" << c.roll;
        EXPECT_EQ(mgr->m_pInstances[0].m_animatedMesh, (u32)c.size) << c.difficulty << "/" << c.health << "/" << c.roll;
        // Each life orb of size 0 to 3 comes with one power-up orb; a size-4 orb comes alone.
        EXPECT_EQ(PowerUpOrbs(), c.size <= 3 ? 1 : 0);
    }
}

TEST_F(Potions, CapsStopPowerUpOrbsButNotLifeOrbs)
{
    // With 1500 orbs gained in total, the roll still gives a life orb, but AddPowerUpOrb and
    // Add2StateOrb return 0 while adding nothing.
    g_pGame->m_pPlayerProfile->m_nTotalGainedOrbs = 1500;
    Vector3d at(200, 200, 0);
    NextRoll(0);
    mgr->TryAddOrb(&at, -1);
    EXPECT_EQ(LifeOrbs(), 1);
    EXPECT_EQ(PowerUpOrbs(), 0);
    EXPECT_EQ(mgr->AddPowerUpOrb(0, 0, 0, false, true), 0);
    EXPECT_EQ(mgr->Add2StateOrb(0, 0, 0, 100, 0, 0), 0);
    EXPECT_EQ(PowerUpOrbs(), 0);
    g_pGame->m_pPlayerProfile->m_nTotalGainedOrbs = 1499;
    // Below the total cap, 20 orbs per level also blocks power-up orbs; at 19, all 20 slots of the
    // run from 15 to 34 fill, and the 21st returns -1.
    g_pGame->m_pPlayerProfile->m_nOrbsPerLevel = 20;
    EXPECT_EQ(mgr->AddPowerUpOrb(0, 0, 0, false, true), 0);
    EXPECT_EQ(PowerUpOrbs(), 0);
    g_pGame->m_pPlayerProfile->m_nOrbsPerLevel = 19;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(mgr->AddPowerUpOrb(0, 0, 0, false, true), 0);
    EXPECT_EQ(mgr->AddPowerUpOrb(0, 0, 0, false, true), -1);
}

TEST_F(Potions, PlaceholdersStaySortedAndOpenWithinTwentyMetresOfTheHero)
{
    // With the hero at x 500, Update opens the placeholders from -1500 to 2500 (within 2000 either
    // side) and turns the three it opens into power-up orbs.
    hero->position = Vector3d(500, 500, 0);
    const int xs[] = {2501, -1600, 2500, -1500, 2500};
    for (int x : xs)
        ASSERT_EQ(mgr->AddOrbPCH(x, 100, 0), 0);
    ASSERT_EQ(mgr->m_nOccupiedPCHs, 5);
    const int sorted[] = {-1600, -1500, 2500, 2500, 2501};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(mgr->m_pOrbPCHs[i].x, sorted[i]);
    mgr->Update();
    EXPECT_EQ(mgr->m_pOrbPCHs[0].occupied, 1); // 2100 behind: skipped
    EXPECT_EQ(mgr->m_pOrbPCHs[1].occupied, 0); // exactly 2000 behind
    EXPECT_EQ(mgr->m_pOrbPCHs[2].occupied, 0); // exactly 2000 ahead
    EXPECT_EQ(mgr->m_pOrbPCHs[3].occupied, 0);
    EXPECT_EQ(mgr->m_pOrbPCHs[4].occupied, 1); // 2001 ahead ends the scan
    EXPECT_EQ(PowerUpOrbs(), 3);
    // Opened placeholders keep their table entries, so only MAX_ORB_PCHS - 5 more fit before
    // AddOrbPCH returns -1.
    for (int i = 5; i < PotionMgr::MAX_ORB_PCHS; ++i)
        ASSERT_EQ(mgr->AddOrbPCH(i, 0, 0), 0);
    EXPECT_EQ(mgr->AddOrbPCH(0, 0, 0), -1);
}

TEST_F(Potions, LifeOrbFliesIntoTheHeroAndHealsBySizeClass)
{
    // Maximum 100 divided by 50, 20, 5, 3 and 1 (the last capped at the maximum).
    const int heals[] = {2, 5, 20, 33, 99};
    for (int size = 0; size < 5; ++size) {
        hero->SetMaxHealthPoints(100);
        hero->SetHealthPoints(1);
        for (LevelObject& o : mgr->m_pInstances)
            o.clearActorFlag(ACTOR_FLAG_ACTIVE);
        // Each pickup is expected to raise exactly one tutorial, with id 1.
        standIn.tutorials.clear();
        // The orb is placed 250 along x from the hero. The first Update turns it to tracking;
        // within ten more it is gone, the hero is healed, and the first red splash is active.
        ASSERT_EQ(mgr->AddLifeOrb(hero->position.x + 250, hero->position.y, 0, size, false, true), 0);
        LevelObject& orb = mgr->m_pInstances[0];
        mgr->Update(); // the hero is within 3 m: it starts tracking
        ASSERT_EQ(orb.m_state, TRACKING_ZABRIN);
        for (int f = 0; f < 10 && orb.IsActive(); ++f)
            mgr->Update();
        EXPECT_FALSE(orb.IsActive());
        EXPECT_EQ(hero->GetHealthPoints(), 1 + heals[size]) << "size " << size;
        ASSERT_EQ(standIn.tutorials.size(), 1u);
        EXPECT_EQ(standIn.tutorials[0], 1);
        EXPECT_TRUE(mgr->m_pInstances[PotionMgr::FIRST_RED_SPLASH].IsActive());
    }
}

TEST_F(Potions, OrbsGiveNothingToADyingHero)
{
    // Against a dying hero the power-up orb adds nothing to m_nTotalOrbs and starts none of the
    // three blue splashes; once the hero lives, one orb adds 1 to both counters.
    standIn.heroDying = true;
    hero->SetHealthPoints(10);
    mgr->AddPowerUpOrb(hero->position.x, hero->position.y, 0, false, true);
    const u16 before = g_pGame->m_pPlayerProfile->m_nTotalOrbs;
    for (int f = 0; f < 12; ++f)
        mgr->Update();
    EXPECT_EQ(g_pGame->m_pPlayerProfile->m_nTotalOrbs, before);
    EXPECT_EQ(Active(PotionMgr::FIRST_BLUE_SPLASH, 3), 0);

    standIn.heroDying = false;
    mgr->AddPowerUpOrb(hero->position.x, hero->position.y, 0, false, true);
    for (int f = 0; f < 12; ++f)
        mgr->Update();
    EXPECT_EQ(g_pGame->m_pPlayerProfile->m_nTotalOrbs, before + 1);
    EXPECT_EQ(g_pGame->m_pPlayerProfile->m_nTotalGainedOrbs, 1);
}

TEST_F(Potions, TwoStateOrbFliesOutThenHomes)
{
    // The orb starts ORB_RADIAL at x 1000, is within 1 of the target x 1100 after ten updates, and
    // turns to tracking on the next update.
    ASSERT_EQ(mgr->Add2StateOrb(1000, 1000, 0, 1100, 1000, 0), 0);
    LevelObject& orb = mgr->m_pInstances[PotionMgr::FIRST_POWERUP_ORB];
    EXPECT_EQ(orb.m_state, ORB_RADIAL);
    for (int f = 0; f < 10; ++f)
        mgr->Update();
    EXPECT_NEAR(orb.position.x, 1100, 1);
    mgr->Update();
    EXPECT_EQ(orb.m_state, TRACKING_ZABRIN);
}

TEST_F(Potions, CheckpointPartRoundTripsAndRefusesACountAbove50)
{
    mgr->AddOrbPCH(100, 0, 0);
    mgr->AddOrbPCH(200, 0, 0);
    mgr->m_pOrbPCHs[1].occupied = 0;
    mgr->AddLifeOrb(300, 300, 0, 3, false, true);
    mgr->m_pInstances[0].m_NeedsSave = 1;
    u8 buffer[4096] = {};
    StoragePack out(buffer, sizeof buffer);
    mgr->SaveManager(&out);
    // The marker byte lets the load be checked for reading exactly its own part.
    out.WriteU8(0xEE); // what follows the part

    mgr->m_pOrbPCHs[1].occupied = 1;
    mgr->m_pInstances[0].clearActorFlag(ACTOR_FLAG_ACTIVE);
    StoragePack in(buffer, sizeof buffer);
    in.SetStoredSize(out.Size());
    mgr->LoadManager(&in);
    EXPECT_TRUE(mgr->m_pInstances[0].IsActive());
    EXPECT_EQ(mgr->m_pInstances[0].m_animatedMesh, 3u);
    EXPECT_EQ(mgr->m_pOrbPCHs[1].occupied, 0);

    // A saved count beyond the placeholders set up (up to 50) reads every flag and
    // sets those there are; the reader stays in step.
    auto part = [](u8* buffer, int size, int count, u8 flag) {
        StoragePack w(buffer, size);
        for (int i = 0; i < PotionMgr::NUM_INSTANCES; ++i)
            w.WriteU8(0), w.WriteU32(0);
        w.WriteS32(count);
        for (int i = 0; i < 60; ++i)
            w.WriteU8(i < count ? flag : 0xEE);
        return w.Size();
    };
    u8 big[4096] = {};
    // A count of 50 returns 1, sets the two placeholders that exist, and reads all 50 flags, so
    // the next byte is the first 0xEE.
    const int size50 = part(big, sizeof big, PotionMgr::MAX_ORB_PCHS, 0);
    StoragePack in50(big, sizeof big);
    in50.SetStoredSize(size50);
    EXPECT_EQ(mgr->LoadManager(&in50), 1);
    EXPECT_EQ(mgr->m_nOccupiedPCHs, 2);
    EXPECT_EQ(mgr->m_pOrbPCHs[0].occupied, 0);
    EXPECT_EQ(in50.ReadU8(), 0xEE) << "the next field follows the fifty flags";

    // A count the table cannot hold is refused, and no flag is taken from it.
    for (int count : {51, 1000000, -1}) {
        mgr->m_pOrbPCHs[0].occupied = 1;
        const int size = part(big, sizeof big, count, 0);
        StoragePack bad(big, sizeof big);
        bad.SetStoredSize(size);
        EXPECT_EQ(mgr->LoadManager(&bad), -1) << count;
        EXPECT_EQ(mgr->m_pOrbPCHs[0].occupied, 1) << count;
    }
}
