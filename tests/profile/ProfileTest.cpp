// The player profile: first-start defaults, the file's field sequence and load rules,
// progress points and the checkpoint queries.
#include <gtest/gtest.h>

#include "../common/GameDirs.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "SaveWriter.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"

namespace {

struct ProfileTest : ::testing::Test {
    GameDirs dirs;
    cGame* game = nullptr;
    StorageMgr storage;
    CPlayerProfile* profile = nullptr;

    void SetUp() override
    {
        // A bare game object: only the fields the profile reads and writes matter here.
        game = new cGame();
        g_pGame = game;
        ASSERT_EQ(storage.Init(), 0);
        storage.ClearAllPacks();
        game->pStoreManager = &storage;
        profile = new CPlayerProfile();
        game->m_pPlayerProfile = profile;
    }
    void TearDown() override
    {
        game->m_pPlayerProfile = nullptr;
        game->pStoreManager = nullptr;
        delete profile;
        delete game;
        g_pGame = nullptr;
    }

    // What the game object does around the first load.
    void StartUp()
    {
        game->sound_fx = game->sound_music = game->sound_master = -1;
        game->sound_voiceActive = 1;
        game->m_joyBehaviour = 0;
        profile->m_LastNextLevel = -1;
        profile->m_LastNextMission = 0;
        profile->LoadProfile(true);
        if (game->sound_fx < 0 || game->sound_music < 0 || game->sound_master < 0) {
            game->sound_fx = 75;
            game->sound_music = 25;
            game->sound_master = 75;
        }
    }

    void PutProfile(const datakit::ProfileFields& f) { dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(datakit::BuildProfileData(f))); }
};

datakit::ProfileFields Played()
{
    datakit::ProfileFields f;
    f.maxHealthSlots = 7;
    f.hintsOn = 0;
    f.lastUnlockedLevel = 6;
    f.lastUnlockedMission = 2;
    f.lastNextLevel = 7;
    f.lastNextMission = 1;
    f.pickpocketConfiguration = 3;
    f.interrogationConfiguration = 4;
    f.totalGainedOrbs = 1234;
    f.totalOrbs = 321;
    f.orbsPerLevel = 12;
    f.swordUpgrade = 2;
    f.unlockedSkills = 0x1000FFFF;
    f.visitedSkills = 0x00F0;
    f.interrogationTutorialPlayed = 1;
    f.pickpockTutorialPlayed = 1;
    f.difficulty = 2;
    f.playedMissions[6][2] = 1;
    f.rplSwordUpgrade[6][2] = 2;
    f.rplUnlockedSkills[6][2] = 0x7F;
    f.rplHealthUpgrades[6][2] = 6;
    f.rplTotalGainedOrbs[16][4] = 999;
    f.rplTotalOrbs[0][0] = -5;
    f.tutorialFlags = 0x80000001;
    f.language = 3;
    f.deviceOrientation = 2;
    f.soundFx = 10;
    f.soundMusic = 20;
    f.soundMaster = 30;
    f.joyBehaviour = 1;
    f.voiceActive = 0;
    return f;
}

void ExpectProfile(const CPlayerProfile& p, const cGame& g, const datakit::ProfileFields& f)
{
    EXPECT_EQ(p.m_nMaxHealthSlots, f.maxHealthSlots);
    EXPECT_EQ(p.m_hintsOn, f.hintsOn);
    EXPECT_EQ(p.m_LastUnlockedLevel, f.lastUnlockedLevel);
    EXPECT_EQ(p.m_LastUnlockedMission, f.lastUnlockedMission);
    EXPECT_EQ(p.m_LastNextLevel, f.lastNextLevel);
    EXPECT_EQ(p.m_LastNextMission, f.lastNextMission);
    EXPECT_EQ(p.m_pickpocketConfiguration, f.pickpocketConfiguration);
    EXPECT_EQ(p.m_interrogationConfiguration, f.interrogationConfiguration);
    EXPECT_EQ(p.m_nTotalGainedOrbs, f.totalGainedOrbs);
    EXPECT_EQ(p.m_nTotalOrbs, f.totalOrbs);
    EXPECT_EQ(p.m_nOrbsPerLevel, f.orbsPerLevel);
    EXPECT_EQ(p.m_nSwordUpgrade, f.swordUpgrade);
    EXPECT_EQ(p.m_nUnlockedSkills, f.unlockedSkills);
    EXPECT_EQ(p.m_nVisitedSkills, f.visitedSkills);
    EXPECT_EQ(p.m_interrogationTutorialPlayed, f.interrogationTutorialPlayed);
    EXPECT_EQ(p.m_pickpockTutorialPlayed, f.pickpockTutorialPlayed);
    EXPECT_EQ(p.m_nDifficulty, f.difficulty);
    EXPECT_EQ(memcmp(p.m_PlayedMissions, f.playedMissions, sizeof(f.playedMissions)), 0);
    EXPECT_EQ(memcmp(p.m_rpl_SwordUpgrade, f.rplSwordUpgrade, sizeof(f.rplSwordUpgrade)), 0);
    EXPECT_EQ(memcmp(p.m_rpl_UnlockedSkills, f.rplUnlockedSkills, sizeof(f.rplUnlockedSkills)), 0);
    EXPECT_EQ(memcmp(p.m_rpl_health_upgrades, f.rplHealthUpgrades, sizeof(f.rplHealthUpgrades)), 0);
    EXPECT_EQ(memcmp(p.m_rpl_total_gained_orbs, f.rplTotalGainedOrbs, sizeof(f.rplTotalGainedOrbs)), 0);
    EXPECT_EQ(memcmp(p.m_rpl_total_orbs, f.rplTotalOrbs, sizeof(f.rplTotalOrbs)), 0);
    EXPECT_EQ(p.m_nTutorialFlags, f.tutorialFlags);
    EXPECT_EQ(p.m_nLanguage, f.language);
    EXPECT_EQ(g.m_currentDeviceOrientation, int(f.deviceOrientation));
    EXPECT_EQ(g.sound_fx, f.soundFx);
    EXPECT_EQ(g.sound_music, f.soundMusic);
    EXPECT_EQ(g.sound_master, f.soundMaster);
    EXPECT_EQ(g.m_joyBehaviour, f.joyBehaviour);
    EXPECT_EQ(g.sound_voiceActive, f.voiceActive);
}

} // namespace

TEST_F(ProfileTest, FirstStartWithoutFiles)
{
    StartUp();
    EXPECT_EQ(profile->m_nMaxHealthSlots, 5);
    EXPECT_EQ(profile->m_hintsOn, 1);
    EXPECT_EQ(profile->m_interrogationConfiguration, 1);
    EXPECT_EQ(profile->m_nDifficulty, 0);
    EXPECT_EQ(profile->m_nLanguage, 255);
    EXPECT_EQ(profile->m_LastUnlockedLevel, -1);
    EXPECT_EQ(game->sound_fx, 75);
    EXPECT_EQ(game->sound_music, 25);
    EXPECT_EQ(game->sound_master, 75);
    EXPECT_EQ(profile->GetNextLevel(), 1);
    EXPECT_FALSE(profile->CanContinue());
    EXPECT_EQ(profile->GetContinueLevel(), 1);
    EXPECT_EQ(profile->GetContinueMission(), 0);
    EXPECT_FALSE(profile->IsCampaignInProgress());
}

TEST_F(ProfileTest, SavedFileMatchesTheDataKitByteForByte)
{
    PutProfile(Played());
    StartUp();
    ExpectProfile(*profile, *game, Played());
    auto before = dirs.Get(KFile_Save_Options);
    std::filesystem::remove(dirs.Host(KFile_Save_Options));
    EXPECT_EQ(profile->SaveProfile(), 1);
    EXPECT_EQ(dirs.Get(KFile_Save_Options), before);
}

TEST_F(ProfileTest, LoadingAgainKeepsDifficultyAndMergesFlags)
{
    PutProfile(Played());
    StartUp();
    datakit::ProfileFields older;
    older.difficulty = 0;
    older.interrogationTutorialPlayed = 0;
    older.pickpockTutorialPlayed = 0;
    older.tutorialFlags = 0x2;
    PutProfile(older);
    profile->LoadProfile(false);
    EXPECT_EQ(profile->m_nDifficulty, 2);
    EXPECT_EQ(profile->m_interrogationTutorialPlayed, 1);
    EXPECT_EQ(profile->m_pickpockTutorialPlayed, 0);
    EXPECT_EQ(profile->m_nTutorialFlags, 0x80000003u);
}

TEST_F(ProfileTest, DamagedFilesGiveAClearedProfile)
{
    auto good = datakit::BuildProfileFile(datakit::BuildProfileData(Played()));
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"bad magic", [&] { auto f = good; f[0] = 0; return f; }()},
        {"bad CRC", [&] { auto f = good; f[100] ^= 1; return f; }()},
        {"length 4097", datakit::BuildProfileFile(std::vector<uint8_t>(4097, 1))},
        {"cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
    };
    for (const Case& c : cases) {
        dirs.Put(KFile_Save_Options, c.file);
        profile->m_nUnlockedSkills = HARD_MODE_UNLOCKED | 0xFF;
        profile->m_nMaxHealthSlots = 8;
        StartUp();
        EXPECT_EQ(profile->m_nMaxHealthSlots, 5) << c.what;
        EXPECT_EQ(profile->m_nUnlockedSkills, u32(HARD_MODE_UNLOCKED)) << c.what; // hard mode survives
        EXPECT_EQ(game->sound_master, 75) << c.what;
    }
}

TEST_F(ProfileTest, ShortDataLeavesLaterFieldsAsInMemory)
{
    // A save with everything, then shorter files: fields beyond the stored length keep
    // the values in memory, never bytes of the earlier save left in the buffer.
    PutProfile(Played());
    StartUp();
    auto data = datakit::BuildProfileData(Played());
    for (int length : std::initializer_list<int>{0, 1, 5, datakit::PROFILE_SWORD_UPGRADE, datakit::PROFILE_LANGUAGE, datakit::PROFILE_SOUND_FX + 2}) {
        auto fresh = datakit::BuildProfileData({});
        dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(std::vector<uint8_t>(fresh.begin(), fresh.begin() + length)));
        CPlayerProfile other;
        game->m_pPlayerProfile = &other;
        game->sound_fx = game->sound_music = game->sound_master = -1;
        other.LoadProfile(true);
        EXPECT_EQ(other.m_nMaxHealthSlots, 5) << length;
        EXPECT_EQ(other.m_nSwordUpgrade, 0) << length;
        EXPECT_EQ(other.m_nLanguage, 255) << length;
        EXPECT_EQ(other.m_nTutorialFlags, 0u) << length;
        EXPECT_EQ(game->sound_fx, length >= datakit::PROFILE_SOUND_FX + 2 ? 75 : -1) << length;
        EXPECT_EQ(game->sound_music, -1) << length;
        game->m_pPlayerProfile = profile;
    }
}

TEST_F(ProfileTest, OutOfRangeValuesAreNotTaken)
{
    auto data = datakit::BuildProfileData(Played());
    data[datakit::PROFILE_SWORD_UPGRADE] = 4;
    data[datakit::PROFILE_DIFFICULTY] = 3;
    data[datakit::PROFILE_LANGUAGE] = 6;
    data[datakit::PROFILE_SOUND_FX] = 101;
    dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(data));
    StartUp();
    EXPECT_EQ(profile->m_nSwordUpgrade, 0);
    EXPECT_EQ(profile->m_nDifficulty, 0);
    EXPECT_EQ(profile->m_nLanguage, 255);
    // The refused effects volume stays unset, so the game object sets all three defaults.
    EXPECT_EQ(game->sound_fx, 75);
    EXPECT_EQ(game->sound_music, 25);
    EXPECT_EQ(profile->m_nTotalOrbs, 321);
}

TEST_F(ProfileTest, FailedSaveIsReported)
{
    StartUp();
    std::filesystem::create_directory(dirs.Host("/Home/options.sav.tmp"));
    EXPECT_EQ(profile->SaveProfile(), 0);
    std::filesystem::remove(dirs.Host("/Home/options.sav.tmp"));
    EXPECT_EQ(profile->SaveProfile(), 1);
}

TEST_F(ProfileTest, UnlockAndNextPoints)
{
    profile->m_LastUnlockedLevel = 5;
    profile->m_LastUnlockedMission = 1;
    profile->NewUnlockPoint(3, 2, 3, 3);
    EXPECT_EQ(profile->GetUnlockedLevel(), 5);
    EXPECT_EQ(profile->m_LastUnlockedMission, 2);
    EXPECT_EQ(profile->GetNextLevel(), 3);
    EXPECT_EQ(profile->GetNextMission(), 3);
    EXPECT_TRUE(profile->m_NeedsCardSave);
    profile->NewUnlockPoint(6, 0, 6, 1);
    EXPECT_EQ(profile->m_LastUnlockedMission, 0);
    EXPECT_EQ(profile->GetNextMission(), 1);
    profile->m_LastNextLevel = 20;
    EXPECT_EQ(profile->GetNextLevel(), 13);

    profile->NewUnlockPoint(99, 99, 1, 1);
    EXPECT_EQ(profile->GetUnlockedLevel(), 13);
    EXPECT_EQ(profile->GetUnlockedMission(), 99);
    EXPECT_EQ(profile->GetNextMission(), 99);
    profile->NewUnlockPoint(12, 4, 12, 4);
    EXPECT_EQ(profile->m_LastUnlockedLevel, 6);
}

TEST_F(ProfileTest, ClearAndHardMode)
{
    profile->UnlockHardMode();
    profile->Clear(false);
    EXPECT_TRUE(profile->IsHardModeUnlocked());
    profile->Clear(true);
    EXPECT_FALSE(profile->IsHardModeUnlocked());
}

TEST_F(ProfileTest, CombatMoviesAndSwordPrices)
{
    struct Case {
        int level, mission, movies;
    } cases[] = {{-1, 0, 0}, {1, 1, 1}, {1, 3, 2}, {2, 2, 3}, {9, 3, 10}, {10, 0, 11}, {13, 5, 11}};
    for (const Case& c : cases) {
        profile->m_LastUnlockedLevel = c.level;
        profile->m_LastUnlockedMission = c.mission;
        profile->RefreshLastUnlockedCombatMovie();
        EXPECT_EQ(profile->m_lastUnlockedCombatMovie, c.movies) << c.level << "," << c.mission;
    }
    profile->UnlockHardMode();
    profile->m_LastUnlockedLevel = -1;
    profile->RefreshLastUnlockedCombatMovie();
    EXPECT_EQ(profile->m_lastUnlockedCombatMovie, 11);

    const int prices[][2] = {{0, 75}, {1, 150}, {2, -1}, {3, -1}};
    for (auto& p : prices) {
        profile->m_nSwordUpgrade = static_cast<u8>(p[0]);
        EXPECT_EQ(GetNextSwordUpgradeCost(), p[1]);
    }
}

TEST_F(ProfileTest, CheckpointQueriesReadPackZero)
{
    struct Case {
        std::vector<uint8_t> head;
        bool canContinue;
        int level, mission;
        bool inProgress;
    } cases[] = {
        {{0x44, 0x33, 0x22, 0x11, 2, 6, 1, 0, 0}, true, 6, 2, true},
        {{0x44, 0x33, 0x22, 0x11, 0, 1, 1, 1, 0}, false, 1, 0, false},
        {{0x44, 0x33, 0x22, 0x11, 3, 0, 0, 0, 0}, false, 1, 3, true},
        {{0x45, 0x33, 0x22, 0x11, 2, 6, 1, 0, 0}, false, 6, 2, true},
    };
    for (const Case& c : cases) {
        dirs.Put(KFile_Save, datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(c.head)));
        ASSERT_EQ(storage.LoadFromFile(), 0);
        EXPECT_EQ(profile->CanContinue(), c.canContinue);
        EXPECT_EQ(profile->GetContinueLevel(), c.level);
        EXPECT_EQ(profile->GetContinueMission(), c.mission);
        EXPECT_EQ(profile->IsCampaignInProgress(), c.inProgress);
    }
    storage.ClearAllPacks();
    EXPECT_FALSE(profile->CanContinue());
}
