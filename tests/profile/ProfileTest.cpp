// The player profile: first-start defaults, the file's field sequence and load rules,
// progress points and the checkpoint queries.
#include <functional>
#include <type_traits>
#include <gtest/gtest.h>

#include "../common/GameDirs.h"
#include "CPlayerProfile.h"
#include "Game.h"
#include "SaveWriter.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"

namespace {

// Each test gets a fresh game object, a storage manager with its packs cleared and a new profile
// hooked into the game object; dirs puts and reads files by their game path, and StartUp runs the
// game object's own first load.
struct ProfileTest : ::testing::Test {
    GameDirs dirs;
    cGame* game = nullptr;
    StorageMgr storage;
    CPlayerProfile* profile = nullptr;

    void SetUp() override
    {
        // A bare game object: only the fields the profile reads and writes matter here.
        game = new cGame();
        // The global is set before the storage and profile are hooked in and cleared last in
        // TearDown, so no later test sees a pointer to a deleted game object.
        g_pGame = game;
        ASSERT_EQ(storage.Init(), 0);
        // With every pack cleared, no checkpoint is present, which is why CanContinue is false on
        // a first start and after the checkpoint test clears the packs again.
        storage.ClearAllPacks();
        game->pStoreManager = &storage;
        profile = new CPlayerProfile();
        game->m_pPlayerProfile = profile;
    }
    void TearDown() override
    {
        // The game object's pointers are dropped before the profile and game are deleted; the
        // storage manager is a member and outlives both deletes.
        game->m_pPlayerProfile = nullptr;
        game->pStoreManager = nullptr;
        delete profile;
        delete game;
        g_pGame = nullptr;
    }

    // The game object's own first load.
    void StartUp() { game->LoadProfileAtStartUp(); }

    // Builds the data block from the fields, wraps it as a file with the header that the
    // damaged-file cases alter, and stores it at the options file's path.
    void PutProfile(const datakit::ProfileFields& f) { dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(datakit::BuildProfileData(f))); }
};

// Every field differs from the first-start defaults, so a loaded value can't be mistaken for a
// default; the table indexes [6][2], [16][4] and [0][0] reach inner, last and first slots of the
// 17 by 5 tables.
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
    // A negative count checks that the replay orb table keeps its sign through save and load.
    f.rplTotalOrbs[0][0] = -5;
    // Both the lowest and highest bits are set so the merge test can show the flags being OR-ed,
    // not replaced.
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

// Compares every saved field, including the ones kept on the game object; the tables are compared
// as raw bytes, so the profile's tables must have the same element types and layout as the data
// kit's.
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
    // The orientation is cast to int for the comparison with the game object's field.
    EXPECT_EQ(g.m_currentDeviceOrientation, int(f.deviceOrientation));
    EXPECT_EQ(g.sound_fx, f.soundFx);
    EXPECT_EQ(g.sound_music, f.soundMusic);
    EXPECT_EQ(g.sound_master, f.soundMaster);
    EXPECT_EQ(g.m_joyBehaviour, f.joyBehaviour);
    EXPECT_EQ(g.sound_voiceActive, f.voiceActive);
}

} // namespace

// No options file exists: the profile takes its defaults, the game object its volumes 75, 25 and
// 75, and with the unlocked level at -1 the next level and continue level both read as 1.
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

// The file is removed before saving, so the final comparison sees bytes written by SaveProfile and
// not the file put at the start.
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

// A second load (not the start-up one) over a file with lower values: difficulty keeps the higher
// 2 in memory, the interrogation flag stays 1, the pickpocket flag takes the file's 0, and the
// tutorial flags are OR-ed, 0x80000001 | 0x2 = 0x80000003.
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

// Four damaged files: first byte zeroed, one bit flipped at byte 100, data of 4097 bytes and a
// file one byte short; each is refused as a whole.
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
        // Non-default values are set before each start so the clear is visible; only the hard mode
        // bit of the skills is expected to remain.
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
    // Cut points: empty, one byte, five bytes, just before the sword upgrade, just before the
    // language, and just past the two bytes of the effects volume.
    for (int length : std::initializer_list<int>{0, 1, 5, datakit::PROFILE_SWORD_UPGRADE, datakit::PROFILE_LANGUAGE, datakit::PROFILE_SOUND_FX + 2}) {
        auto fresh = datakit::BuildProfileData({});
        dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(std::vector<uint8_t>(fresh.begin(), fresh.begin() + length)));
        CPlayerProfile other;
        game->m_pPlayerProfile = &other;
        // Volumes set to -1 show which ones the load touched.
        game->sound_fx = game->sound_music = game->sound_master = -1;
        // LoadProfile alone sets only the volumes it finds; unlike the start-up load it does not
        // reset the missing ones to defaults, so music stays -1.
        other.LoadProfile(true);
        EXPECT_EQ(other.m_nMaxHealthSlots, 5) << length;
        EXPECT_EQ(other.m_nSwordUpgrade, 0) << length;
        EXPECT_EQ(other.m_nLanguage, 255) << length;
        EXPECT_EQ(other.m_nTutorialFlags, 0u) << length;
        // The effects volume is taken only when both of its bytes lie inside the data, giving the
        // default fields' 75; any shorter cut leaves -1.
        EXPECT_EQ(game->sound_fx, length >= datakit::PROFILE_SOUND_FX + 2 ? 75 : -1) << length;
        EXPECT_EQ(game->sound_music, -1) << length;
        game->m_pPlayerProfile = profile;
    }
}

// One value out of range in each of four fields: each field alone is refused and keeps its
// default, while the rest of the file, such as the total orbs of 321, is still taken.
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

// A directory at the temporary save path makes the write fail and SaveProfile return 0; once it is
// removed the same call returns 1.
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
    // From unlocked level 5, mission 1: the lower level 3 does not replace 5, yet the mission
    // becomes 2 and the next point becomes level 3, mission 3, flagging the profile for a card
    // save.
    profile->NewUnlockPoint(3, 2, 3, 3);
    EXPECT_EQ(profile->GetUnlockedLevel(), 5);
    EXPECT_EQ(profile->m_LastUnlockedMission, 2);
    EXPECT_EQ(profile->GetNextLevel(), 3);
    EXPECT_EQ(profile->GetNextMission(), 3);
    EXPECT_TRUE(profile->m_NeedsCardSave);
    profile->NewUnlockPoint(6, 0, 6, 1);
    EXPECT_EQ(profile->m_LastUnlockedMission, 0);
    EXPECT_EQ(profile->GetNextMission(), 1);
    // A stored next level of 20 reads back as 13 through GetNextLevel.
    profile->m_LastNextLevel = 20;
    EXPECT_EQ(profile->GetNextLevel(), 13);

    // With level 99 passed in, the unlocked level reads back as 13, the mission and next mission
    // as 99, while the last check shows the stored level still 6.
    profile->NewUnlockPoint(99, 99, 1, 1);
    EXPECT_EQ(profile->GetUnlockedLevel(), 13);
    EXPECT_EQ(profile->GetUnlockedMission(), 99);
    EXPECT_EQ(profile->GetNextMission(), 99);
    profile->NewUnlockPoint(12, 4, 12, 4);
    EXPECT_EQ(profile->m_LastUnlockedLevel, 6);
}

// Clear(false) keeps the hard mode unlock; only Clear(true) removes it.
TEST_F(ProfileTest, ClearAndHardMode)
{
    profile->UnlockHardMode();
    profile->Clear(false);
    EXPECT_TRUE(profile->IsHardModeUnlocked());
    profile->Clear(true);
    EXPECT_FALSE(profile->IsHardModeUnlocked());
}

// Unlocked (level, mission) pairs map to a count of combat movies, e.g. (1,1) gives 1, (1,3) gives
// 2, (9,3) gives 10, and from (10,0) up the count stays 11; with hard mode unlocked the count is
// 11 even at level -1.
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

    // Sword upgrade 0 costs 75, upgrade 1 costs 150, and from 2 on there is no next upgrade, given
    // as -1.
    const int prices[][2] = {{0, 75}, {1, 150}, {2, -1}, {3, -1}};
    for (auto& p : prices) {
        profile->m_nSwordUpgrade = static_cast<u8>(p[0]);
        EXPECT_EQ(GetNextSwordUpgradeCost(), p[1]);
    }
}

// The fifth and sixth head bytes are read as mission and level: {2, 6} gives level 6, mission 2,
// and a level byte of 0 reads as level 1; with the first byte changed the level and mission are
// still read but CanContinue is false.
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
        // Loads the checkpoint file just put, so the queries below read its pack zero.
        ASSERT_EQ(storage.LoadFromFile(), 0);
        EXPECT_EQ(profile->CanContinue(), c.canContinue);
        EXPECT_EQ(profile->GetContinueLevel(), c.level);
        EXPECT_EQ(profile->GetContinueMission(), c.mission);
        EXPECT_EQ(profile->IsCampaignInProgress(), c.inProgress);
    }
    storage.ClearAllPacks();
    EXPECT_FALSE(profile->CanContinue());
}

namespace {

// One saved field: where it lies in the data, how wide it is, a value with a
// distinct byte in each place, and how the profile and game object hold it.
struct PinnedField {
    const char* name;
    int offset, size;
    u32 value;
    std::function<void(CPlayerProfile&, cGame&, u32)> set;
    std::function<u32(CPlayerProfile&, cGame&)> get;
};

// The expression is stringized as the field's name; set casts the value to the field's own type
// and get casts it back to u32, and the (void) casts cover whichever of p and g an expression
// leaves unused.
#define PROFILE_FIELD(off, size, value, expr) \
    {#expr, off, size, value, [](CPlayerProfile& p, cGame& g, u32 v) { (void)p; (void)g; expr = static_cast<std::remove_reference_t<decltype(expr)>>(v); }, \
        [](CPlayerProfile& p, cGame& g) { (void)p; (void)g; return static_cast<u32>(expr); }}

// The offsets of the profile data as they were laid out for the file, written out
// here by hand rather than taken from the data kit.
std::vector<PinnedField> PinnedFields()
{
    // Each table has 17 by 5 = 85 entries, so entry [16][4] is at index 84 and [1][2] at 7; the
    // byte tables start at 37, 122 and 207, the four-byte tables at 292, 632 and 972 (85 times 4 =
    // 340 apart), which puts the tutorial flags at 1312.
    return {
        PROFILE_FIELD(0, 1, 7, p.m_nMaxHealthSlots),
        PROFILE_FIELD(1, 1, 0x5A, p.m_hintsOn),
        PROFILE_FIELD(2, 4, 0x0A0B0C0D, p.m_LastUnlockedLevel),
        PROFILE_FIELD(6, 4, 0x11121314, p.m_LastUnlockedMission),
        PROFILE_FIELD(10, 4, 0x21222324, p.m_LastNextLevel),
        PROFILE_FIELD(14, 4, 0x31323334, p.m_LastNextMission),
        PROFILE_FIELD(18, 1, 0x41, p.m_pickpocketConfiguration),
        PROFILE_FIELD(19, 1, 0x42, p.m_interrogationConfiguration),
        PROFILE_FIELD(20, 2, 0x4344, p.m_nTotalGainedOrbs),
        PROFILE_FIELD(22, 2, 0x4546, p.m_nTotalOrbs),
        PROFILE_FIELD(24, 1, 0x47, p.m_nOrbsPerLevel),
        PROFILE_FIELD(25, 1, 2, p.m_nSwordUpgrade),
        PROFILE_FIELD(26, 4, 0x10203040, p.m_nUnlockedSkills),
        PROFILE_FIELD(30, 4, 0x01020304, p.m_nVisitedSkills),
        PROFILE_FIELD(34, 1, 0x51, p.m_interrogationTutorialPlayed),
        PROFILE_FIELD(35, 1, 0x52, p.m_pickpockTutorialPlayed),
        PROFILE_FIELD(36, 1, 2, p.m_nDifficulty),
        PROFILE_FIELD(37, 1, 0x61, p.m_PlayedMissions[0][0]),
        PROFILE_FIELD(37 + 84, 1, 0x62, p.m_PlayedMissions[16][4]),
        PROFILE_FIELD(122 + 7, 1, 0x63, p.m_rpl_SwordUpgrade[1][2]),
        PROFILE_FIELD(207 + 84, 1, 0x64, p.m_rpl_UnlockedSkills[16][4]),
        PROFILE_FIELD(292, 4, 0x65666768, p.m_rpl_health_upgrades[0][0]),
        PROFILE_FIELD(292 + 4 * 84, 4, 0x696A6B6C, p.m_rpl_health_upgrades[16][4]),
        PROFILE_FIELD(632 + 4 * 7, 4, 0x71727374, p.m_rpl_total_gained_orbs[1][2]),
        PROFILE_FIELD(972 + 4 * 84, 4, 0x75767778, p.m_rpl_total_orbs[16][4]),
        PROFILE_FIELD(1312, 4, 0x80402010, p.m_nTutorialFlags),
        PROFILE_FIELD(1316, 1, 4, p.m_nLanguage),
        PROFILE_FIELD(1317, 4, 3, g.m_currentDeviceOrientation),
        PROFILE_FIELD(1321, 2, 11, g.sound_fx),
        PROFILE_FIELD(1323, 2, 22, g.sound_music),
        PROFILE_FIELD(1325, 2, 33, g.sound_master),
        PROFILE_FIELD(1327, 1, 0x81, g.m_joyBehaviour),
        PROFILE_FIELD(1328, 1, 0x82, g.sound_voiceActive),
    };
}

#undef PROFILE_FIELD

// Reads from the highest byte down, so bytes 0D 0C 0B 0A at offsets 2 to 5 give 0x0A0B0C0D.
u32 LittleEndianAt(const std::vector<uint8_t>& data, int offset, int size)
{
    u32 v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | data[offset + i];
    return v;
}

} // namespace

TEST_F(ProfileTest, SavedFieldsLieAtTheirOffsets)
{
    const auto fields = PinnedFields();
    for (const PinnedField& f : fields)
        f.set(*profile, *game, f.value);
    ASSERT_EQ(profile->SaveProfile(), 1);
    auto file = dirs.Get(KFile_Save_Options);
    // A 12-byte header precedes the 1409 bytes of data, with the data's length stored at header
    // offset 4.
    ASSERT_EQ(file.size(), 12u + 1409u);
    std::vector<uint8_t> data(file.begin() + 12, file.end());
    EXPECT_EQ(LittleEndianAt(file, 4, 4), 1409u); // the stored length
    for (const PinnedField& f : fields)
        EXPECT_EQ(LittleEndianAt(data, f.offset, f.size), f.value) << f.name << " at " << f.offset;
    // Bytes after the last field up to the end of the data must be written as zero.
    for (int offset = 1329; offset < 1409; ++offset)
        EXPECT_EQ(data[offset], 0) << "reserved byte " << offset;
}

// The values are within the ranges the load accepts (sword 2, difficulty 2, language 4,
// orientation 3), and every byte not covered by a field is zero.
TEST_F(ProfileTest, LoadedFieldsComeFromTheirOffsets)
{
    const auto fields = PinnedFields();
    std::vector<uint8_t> data(1409, 0);
    for (const PinnedField& f : fields)
        for (int i = 0; i < f.size; ++i)
            data[f.offset + i] = static_cast<uint8_t>(f.value >> (8 * i));
    dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(data));
    StartUp();
    for (const PinnedField& f : fields)
        EXPECT_EQ(f.get(*profile, *game), f.value) << f.name << " at " << f.offset;
}

// A refused health slot count leaves 5 and a refused orientation leaves the preset one, while 1
// and 8 slots and orientation 5 are taken; the rest of the file loads in every case.
TEST_F(ProfileTest, HealthSlotsAndOrientationOutOfRangeAreNotTaken)
{
    struct Case {
        int offset, size;
        u32 stored;
        int slots, orientation;
    } cases[] = {
        {0, 1, 0, 5, 2},          // no slots would leave the hero no hit points
        {0, 1, 9, 5, 2},          // more than can be bought
        {0, 1, 1, 1, 2},
        {0, 1, 8, 8, 2},
        {1317, 4, 6, 7, 1},       // not an orientation of the platform
        {1317, 4, 0xFFFFFFFF, 7, 1},
        {1317, 4, 5, 7, 5},
    };
    for (const Case& c : cases) {
        datakit::ProfileFields f = Played(); // 7 slots, orientation 2
        auto data = datakit::BuildProfileData(f);
        for (int i = 0; i < c.size; ++i)
            data[c.offset + i] = static_cast<uint8_t>(c.stored >> (8 * i));
        dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(data));
        profile->m_nMaxHealthSlots = 5;
        game->m_currentDeviceOrientation = 1;
        // For the slot cases the orientation starts at 2, the file's own value, so a change can
        // come only from the slot byte under test.
        if (c.offset == 0)
            game->m_currentDeviceOrientation = 2;
        StartUp();
        EXPECT_EQ(profile->m_nMaxHealthSlots, c.slots) << c.offset << ": " << c.stored;
        EXPECT_EQ(game->m_currentDeviceOrientation, c.orientation) << c.offset << ": " << c.stored;
        EXPECT_EQ(profile->m_nTotalOrbs, 321) << "the rest of the file is taken";
    }
}

// Setting one of the three consecutive two-byte volumes to 0xFFFF makes the start-up load fall
// back to 75, 25 and 75 for all three, not only the missing one.
TEST_F(ProfileTest, OneMissingVolumeResetsAllThree)
{
    for (int which = 0; which < 3; ++which) {
        datakit::ProfileFields f = Played(); // volumes 10, 20, 30
        auto data = datakit::BuildProfileData(f);
        data[datakit::PROFILE_SOUND_FX + 2 * which] = 0xFF; // -1
        data[datakit::PROFILE_SOUND_FX + 2 * which + 1] = 0xFF;
        dirs.Put(KFile_Save_Options, datakit::BuildProfileFile(data));
        StartUp();
        EXPECT_EQ(game->sound_fx, 75) << which;
        EXPECT_EQ(game->sound_music, 25) << which;
        EXPECT_EQ(game->sound_master, 75) << which;
    }
}
