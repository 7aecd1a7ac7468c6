// A damaged save reads as no save, and the damaged file stays as it is until the
// game writes a new save over it.
#include <gtest/gtest.h>

#include "CPlayerProfile.h"
#include "Game.h"
#include "GameDirs.h"
#include "SaveWriter.h"
#include "Storage/StorageMgr.h"
#include "common/FileNames.h"
#include "common/SaveBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Damage that each framing check meets once: cut, magic, CRC, and a block or data
// whose CRC is right but whose head is not.
std::vector<Bytes> Damaged(const Bytes& good, const Bytes& badInside)
{
    // Half the size, rounded down; the empty copy at the end covers a zero-length file.
    Bytes cut(good.begin(), good.begin() + good.size() / 2);
    Bytes magic = good;
    // One bit of the second byte, so the magic differs from the good one in one place.
    magic[1] ^= 0x40;
    Bytes crc = good;
    // The low bit of the last byte, the byte this test treats as the CRC.
    crc.back() ^= 1;
    return {cut, magic, crc, badInside, Bytes{}};
}

struct SaveRecovery : ::testing::Test {
    GameDirs dirs;
};

} // namespace

TEST_F(SaveRecovery, DamagedCheckpointReadsAsNoneAndStaysUntilTheNextSave)
{
    Bytes pack = datakit::EncodeStorageRle(Bytes(30, 9));
    Bytes good = datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(pack));
    // Framing and CRC are right, but the block's version is 42.
    Bytes wrongVersion = datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(pack, 42));
    for (const Bytes& file : Damaged(good, wrongVersion)) {
        dirs.Put(KFile_Save, file);
        StorageMgr storage;
        ASSERT_EQ(storage.Init(), 0);
        // Loading must fail and leave pack 0 empty, not half filled from the damaged file.
        EXPECT_NE(storage.LoadFromFile(), 0);
        EXPECT_EQ(storage.PackSize(0), 0) << "no checkpoint";
        EXPECT_EQ(dirs.Get(KFile_Save), file) << "loading leaves the file alone";
        // Writing over the damaged file must give a file that loads without error.
        ASSERT_EQ(storage.SaveToFile(), 0);
        ASSERT_EQ(storage.LoadFromFile(), 0) << "the new save replaces it whole";
    }
}

TEST_F(SaveRecovery, DamagedProfileReadsAsDefaultsAndStaysUntilTheNextSave)
{
    datakit::ProfileFields played;
    played.maxHealthSlots = 8;
    played.difficulty = 2;
    Bytes data = datakit::BuildProfileData(played);
    Bytes good = datakit::BuildProfileFile(data);
    // Well framed, but its data is one byte longer than SAVE_OPTIONS_MAX.
    Bytes tooLong = datakit::BuildProfileFile(Bytes(SAVE_OPTIONS_MAX + 1, 1));

    cGame* game = new cGame();
    g_pGame = game;
    ASSERT_TRUE(game->InitAppData());
    StorageMgr storage;
    ASSERT_EQ(storage.Init(), 0);
    // Kept so the game can be pointed back at them before it is deleted, once the loop's locals
    // are gone.
    StorageMgr* oldStorage = game->pStoreManager;
    CPlayerProfile* oldProfile = game->m_pPlayerProfile;
    game->pStoreManager = &storage;
    for (const Bytes& file : Damaged(good, tooLong)) {
        dirs.Put(KFile_Save_Options, file);
        CPlayerProfile profile;
        game->m_pPlayerProfile = &profile;
        // Set beforehand, so the expected 5 shows LoadProfile wrote the first-start value and did
        // not keep the old one.
        profile.m_nMaxHealthSlots = 3;
        profile.LoadProfile(true);
        EXPECT_EQ(profile.m_nMaxHealthSlots, 5) << "the first-start value";
        EXPECT_EQ(profile.m_nDifficulty, 0);
        EXPECT_EQ(dirs.Get(KFile_Save_Options), file) << "loading leaves the file alone";
        EXPECT_EQ(profile.SaveProfile(), 1);
        // SAVE_OPTIONS_MAX bytes, the largest block the profile file holds.
        Bytes stored(SAVE_OPTIONS_MAX);
        EXPECT_EQ(ReadBlockFromFile(KFile_Save_Options, stored.data()), 0) << "the new save replaces it whole";
    }
    game->pStoreManager = oldStorage;
    game->m_pPlayerProfile = oldProfile;
    delete game;
    g_pGame = nullptr;
}
