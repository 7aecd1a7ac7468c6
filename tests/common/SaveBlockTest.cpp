// The save files: framing, every rejection, and replacement that never loses a save.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "GameDirs.h"
#include "SaveWriter.h"
#include "common/FileNames.h"
#include "common/SaveBlock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Unprivileged.h"

namespace {

struct SaveBlockTest : ::testing::Test {
    GameDirs dirs;
    // The payload that BuildCheckpointBlock wraps into block; buffer has SAVE_BLOCK_MAX bytes, so
    // any accepted block fits.
    std::vector<uint8_t> pack = {0x44, 0x33, 0x22, 0x11, 2, 5, 1, 0, 9, 9, 9, 9, 1, 2, 3};
    std::vector<uint8_t> block = datakit::BuildCheckpointBlock(pack);
    std::vector<uint8_t> buffer = std::vector<uint8_t>(SAVE_BLOCK_MAX);

    int ReadCard() { return ReadBlockFromCard(const_cast<char*>(KFile_Save), buffer.data(), 43); }
};

std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t n)
{
    // A smaller n cuts the copy; the by-value parameter leaves the caller's vector intact.
    v.resize(n);
    return v;
}

std::vector<uint8_t> Patch(std::vector<uint8_t> v, size_t at, uint8_t value)
{
    // Changes one byte of a copy, so each case derives from the same good file.
    v[at] = value;
    return v;
}

// Writes the magic, length and CRC exactly as given, whatever data holds, so a header can disagree
// with its payload.
std::vector<uint8_t> ProfileFile(uint32_t length, uint32_t crc, const std::vector<uint8_t>& data)
{
    datakit::ByteWriter w;
    w.u32(datakit::kSaveMagic);
    w.u32(length);
    w.u32(crc);
    w.bytes(data);
    return w.data();
}

} // namespace

TEST_F(SaveBlockTest, CheckpointWrittenByteForByte)
{
    ASSERT_EQ(DumpBlockToCard(const_cast<char*>(KFile_Save), block.data(), int(block.size())), 0);
    // The written file must match the data kit's framing byte for byte, and reading it back must
    // return the block unchanged.
    EXPECT_EQ(dirs.Get(KFile_Save), datakit::BuildCheckpointFile(block));
    ASSERT_EQ(ReadCard(), 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
}

TEST_F(SaveBlockTest, CheckpointRejections)
{
    auto good = datakit::BuildCheckpointFile(block);
    auto oversize = block;
    oversize[2] = 0x01;
    oversize[3] = 0x3C; // S = 15361
    // The size field is read low byte first, as in the 15361 above; 3, 0 sets a size of 3, which
    // must also be refused with -101.
    auto tiny = block;
    tiny[2] = 3;
    tiny[3] = 0;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int code;
    } cases[] = {
        {"3 bytes", Cut(good, 3), -100},
        {"magic only", Cut(good, 4), -100},
        {"CRC cut", Cut(good, 7), -100},
        {"head cut", Cut(good, 10), -100},
        {"data cut", Cut(good, good.size() - 1), -100},
        {"other magic", Patch(good, 0, 0x4F), -102},
        {"flipped data byte", Patch(good, good.size() - 2, good[good.size() - 2] ^ 1), -101},
        {"flipped CRC", Patch(good, 5, good[5] ^ 0x80), -101},
        {"version 42 with its CRC", datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock(pack, 42)), -101},
        {"size 15361", datakit::BuildCheckpointFile(oversize), -101},
        {"size 3", datakit::BuildCheckpointFile(tiny), -101},
    };
    for (const Case& c : cases) {
        dirs.Put(KFile_Save, c.file);
        // Codes as checked: -100 for a file cut anywhere, -102 for another magic, -101 for a CRC
        // mismatch or a refused version or size.
        EXPECT_EQ(ReadCard(), c.code) << c.what;
        // The file is closed again: it can be removed at once.
        EXPECT_EQ(DeleteSaveFile(KFile_Save), 0) << c.what;
    }
    // With the file deleted the read reports -102, the same code as a wrong magic; a null name or
    // a null buffer gives -100.
    EXPECT_EQ(ReadCard(), -102);
    EXPECT_EQ(ReadBlockFromCard(nullptr, buffer.data(), 43), -100);
    EXPECT_EQ(ReadBlockFromCard(const_cast<char*>(KFile_Save), nullptr, 43), -100);
    EXPECT_EQ(DeleteSaveFile(nullptr), -1);
}

// Every refused write returns -103 before anything reaches the disk: neither save file exists
// afterwards.
TEST_F(SaveBlockTest, WriteArgumentsRefused)
{
    uint8_t b[4] = {};
    EXPECT_EQ(DumpBlockToCard(nullptr, b, 4), -103);
    EXPECT_EQ(DumpBlockToCard(const_cast<char*>(KFile_Save), nullptr, 4), -103);
    EXPECT_EQ(DumpBlockToCard(const_cast<char*>(KFile_Save), b, 0), -103);
    EXPECT_EQ(DumpBlockToCard(const_cast<char*>(KFile_Save), buffer.data(), SAVE_BLOCK_MAX + 1), -103);
    EXPECT_EQ(WriteBlockToFile(KFile_Save_Options, b, -1), -103);
    EXPECT_EQ(WriteBlockToFile(KFile_Save_Options, buffer.data(), SAVE_OPTIONS_MAX + 1), -103);
    EXPECT_FALSE(std::filesystem::exists(dirs.Host(KFile_Save)));
    EXPECT_FALSE(std::filesystem::exists(dirs.Host(KFile_Save_Options)));
}

TEST_F(SaveBlockTest, ProfileWrittenByteForByte)
{
    auto data = datakit::BuildProfileData({});
    ASSERT_EQ(data.size(), size_t(datakit::PROFILE_SIZE));
    ASSERT_EQ(WriteBlockToFile(KFile_Save_Options, data.data(), int(data.size())), 0);
    EXPECT_EQ(dirs.Get(KFile_Save_Options), datakit::BuildProfileFile(data));
    std::vector<uint8_t> got(SAVE_OPTIONS_MAX);
    int length = -1;
    // This form also reports the payload length, which must be PROFILE_SIZE.
    ASSERT_EQ(ReadBlockFromFile(KFile_Save_Options, got.data(), &length), 0);
    EXPECT_EQ(length, datakit::PROFILE_SIZE);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin()));
}

TEST_F(SaveBlockTest, ProfileRejections)
{
    // Unlike the checkpoint, a profile cut to 3 bytes gives -102 rather than -100, the same code
    // as another magic.
    auto data = datakit::BuildProfileData({});
    auto good = datakit::BuildProfileFile(data);
    std::vector<uint8_t> big(4097, 1);
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int code;
    } cases[] = {
        {"3 bytes", Cut(good, 3), -102},
        {"other magic", Patch(good, 3, 0x21), -102},
        {"length cut", Cut(good, 6), -100},
        {"CRC cut", Cut(good, 10), -100},
        {"data cut", Cut(good, good.size() - 1), -100},
        {"flipped data byte", Patch(good, 40, good[40] ^ 4), -101},
        {"length 4097", datakit::BuildProfileFile(big), -101},
        {"negative length", ProfileFile(0xFFFFFFFFu, 0, data), -101},
        {"length 0, CRC 0", ProfileFile(0, 0, {}), 0},
        {"length 0, CRC 1", ProfileFile(0, 1, {}), -101},
    };
    // A length of 4097 or 0xFFFFFFFF is refused with -101 whatever the data holds; a length of 0
    // is accepted only with CRC 0.
    for (const Case& c : cases) {
        dirs.Put(KFile_Save_Options, c.file);
        std::vector<uint8_t> got(SAVE_OPTIONS_MAX);
        EXPECT_EQ(ReadBlockFromFile(KFile_Save_Options, got.data()), c.code) << c.what;
        EXPECT_EQ(DeleteSaveFile(KFile_Save_Options), 0) << c.what;
    }
    std::vector<uint8_t> got(SAVE_OPTIONS_MAX);
    // A missing profile gives -102, and a null name gives -100.
    EXPECT_EQ(ReadBlockFromFile(KFile_Save_Options, got.data()), -102);
    EXPECT_EQ(ReadBlockFromFile(nullptr, got.data()), -100);
}

TEST_F(SaveBlockTest, InterruptedOrFailedWriteKeepsTheOldSave)
{
    ASSERT_EQ(DumpBlockToCard(const_cast<char*>(KFile_Save), block.data(), int(block.size())), 0);
    auto saved = dirs.Get(KFile_Save);

    // Broken off after the temporary file was written, before the rename: the old save
    // stays in place and reads back.
    dirs.Put("/Home/data.sav.tmp", Cut(datakit::BuildCheckpointFile(datakit::BuildCheckpointBlock({1, 2, 3})), 9));
    // The cut temporary file is ignored: the read finds the old save at its own path.
    ASSERT_EQ(ReadCard(), 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
    // Removed so that a directory can take its place in the next step.
    std::filesystem::remove(dirs.Host("/Home/data.sav.tmp"));

    // A write that cannot create its temporary file fails and touches nothing.
    std::filesystem::create_directory(dirs.Host("/Home/data.sav.tmp"));
    std::vector<uint8_t> other = datakit::BuildCheckpointBlock({7, 7, 7});
    // With a directory at the temporary path the write cannot create its file, so it returns -103,
    // and the old save keeps its bytes and still reads.
    EXPECT_EQ(DumpBlockToCard(const_cast<char*>(KFile_Save), other.data(), int(other.size())), -103);
    EXPECT_EQ(dirs.Get(KFile_Save), saved);
    ASSERT_EQ(ReadCard(), 0);
}

// A save file the player may not read: both reads give -100 (neither "no file"
// nor a damaged save) and name it with the reason, both writes give -103, and
// the file keeps its bytes, with no copy made beside it.
TEST_F(SaveBlockTest, AFileThatDoesNotOpenForReadingIsNamedAndNeverWrittenOver)
{
    std::vector<uint8_t> profile = {1, 2, 3, 4};
    const struct {
        const char* path;
        std::vector<uint8_t> onDisk;
        std::function<int()> read, write;
    } cases[] = {
        {KFile_Save, datakit::BuildCheckpointFile(block), [&] { return ReadCard(); },
         [&] { return DumpBlockToCard(const_cast<char*>(KFile_Save), block.data(), int(block.size()) - 1); }},
        {KFile_Save_Options, ProfileFile(4, 0, profile),
         [&] { return ReadBlockFromFile(KFile_Save_Options, buffer.data()); },
         [&] { return WriteBlockToFile(KFile_Save_Options, profile.data(), int(profile.size())); }},
    };
    // The checkpoint write passes one byte fewer than the file holds, so its bytes differ from the
    // disk's and the file staying untouched cannot come from the same-bytes shortcut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dirs.Put(c.path, c.onDisk);
        // permissions replaces the mode with write-for-owner only, so no read permission remains.
        std::filesystem::permissions(dirs.Host(c.path), std::filesystem::perms::owner_write);
        {
            Unprivileged player;
            ASSERT_TRUE(player.ok());
            LogCapture log;
            EXPECT_EQ(c.read(), -100);
            EXPECT_EQ(c.write(), -103);
            const std::string named = std::string("\"") + c.path + "\" is there but cannot be read (Permission denied)";
            // Exactly two log lines must each name the quoted path with its reason and say that no
            // save is written over it.
            EXPECT_EQ(log.LinesWith({named.c_str(), "no save is written over it"}), 2) << log.All();
        }
        // Read permission is restored first, so that Get can open the file to compare its bytes.
        std::filesystem::permissions(dirs.Host(c.path), std::filesystem::perms::owner_all);
        EXPECT_EQ(dirs.Get(c.path), c.onDisk);
        EXPECT_FALSE(std::filesystem::exists(dirs.Host(c.path) + ".damaged"));
    }
}

// A save of the bytes the file already holds leaves that file as it is (a load
// saves the checkpoint its loading state has just saved); a file that differs in
// any way, or is missing, is replaced.
TEST_F(SaveBlockTest, AFileThatAlreadyHoldsTheSaveIsLeftInPlace)
{
    auto dump = [&] { return DumpBlockToCard(const_cast<char*>(KFile_Save), block.data(), int(block.size())); };
    auto inode = [&] {
        struct stat st {};
        // Yields 0 when stat fails, which the check after the first dump rules out.
        return stat(dirs.Host(KFile_Save).c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const std::vector<uint8_t> file = datakit::BuildCheckpointFile(block);
    ASSERT_EQ(dump(), 0);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    ASSERT_EQ(dump(), 0);
    // An unchanged inode shows that the second identical save did not put a new file in place.
    EXPECT_EQ(inode(), first) << "the same bytes are not written again";
    EXPECT_EQ(dirs.Get(KFile_Save), file);

    std::vector<uint8_t> longer = file;
    longer.push_back(0);
    const struct {
        const char* what;
        std::vector<uint8_t> onDisk; // empty: no file
    } cases[] = {
        {"missing", {}},
        {"one byte more", longer},
        {"one byte less", Cut(file, file.size() - 1)},
        {"one byte changed", Patch(file, file.size() - 1, uint8_t(file.back() ^ 1))},
    };
    for (const auto& c : cases) {
        // Removing the file covers the missing case; every other case puts a file one byte off
        // from the save.
        if (c.onDisk.empty())
            std::filesystem::remove(dirs.Host(KFile_Save));
        else
            dirs.Put(KFile_Save, c.onDisk);
        // Each differing or missing file must end up byte-equal to the framed block.
        ASSERT_EQ(dump(), 0) << c.what;
        EXPECT_EQ(dirs.Get(KFile_Save), file) << c.what;
    }
}
